// Answers right after two seconds of sleep, using almost no CPU time.
#include <cstdio>
#include <unistd.h>
#include <vector>

int main() {
    std::scanf("\xEF\xBB\xBF"); // a byte order mark at the start is no value
    sleep(2);
    std::vector<long long> values;
    for (long long x; std::scanf("%lld", &x) == 1 && x > 0;)
        values.push_back(x);
    for (size_t k = values.size(); k-- > 0;)
        std::printf("%lld ", values[k]);
    std::printf("\n");
    return 0;
}
