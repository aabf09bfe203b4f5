// Spins for 1.02 s of CPU time, then answers right: just over a limit of 1 s.
#include <cstdio>
#include <ctime>
#include <vector>

int main() {
    timespec used{};
    do {
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    } while (used.tv_sec + used.tv_nsec / 1e9 < 1.02);
    std::vector<long long> values;
    for (long long x; std::scanf("%lld", &x) == 1 && x > 0;)
        values.push_back(x);
    for (size_t k = values.size(); k-- > 0;)
        std::printf("%lld ", values[k]);
    std::printf("\n");
    return 0;
}
