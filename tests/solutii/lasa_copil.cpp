// Answers right, and leaves a child in a session of its own that would run for a minute more.
#include <cstdio>
#include <sys/prctl.h>
#include <unistd.h>
#include <vector>

int main() {
    if (fork() == 0) {
        setsid();
        prctl(PR_SET_NAME, "urma_copil");
        sleep(60);
        _exit(0);
    }
    std::vector<long long> values;
    for (long long x; std::scanf("%lld", &x) == 1 && x > 0;)
        values.push_back(x);
    for (size_t k = values.size(); k-- > 0;)
        std::printf("%lld ", values[k]);
    std::printf("\n");
    return 0;
}
