// Right answers, after a tenth of a second of processor time: slow, well within the limit.
#include <cstdio>
#include <ctime>
#include <vector>

int main() {
    volatile unsigned long spin = 0;
    const std::clock_t start = std::clock();
    while (std::clock() - start < CLOCKS_PER_SEC / 10)
        spin = spin + 1;
    std::vector<long long> values;
    for (long long x; std::scanf("%lld", &x) == 1 && x > 0;)
        values.push_back(x);
    for (size_t k = values.size(); k-- > 0;)
        std::printf("%lld ", values[k]);
    std::printf("\n");
    return 0;
}
