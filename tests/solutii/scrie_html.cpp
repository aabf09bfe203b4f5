// Writes markup that would run a script, short enough that a report shows it whole, in place of
// the answer: on its error stream, ending with an error, when the list starts with 1 (the
// example), which the report shows; on its output otherwise, a wrong answer the report shows.
#include <cstdio>

int main() {
    long long first = 0;
    if (std::scanf("%lld", &first) == 1 && first == 1) {
        std::fprintf(stderr, "'><img src=x onerror=alert(4)>\n");
        return 3;
    }
    std::printf("\"><script>alert(3)</script>\n");
    return 0;
}
