// Answers after sleeping 1.5 s, past a 1 s limit of CPU time yet well inside the 3 s wall guard.
#include <cstdio>
#include <unistd.h>
#include <vector>

int main() {
    usleep(1500000);
    std::vector<long long> values;
    for (long long x; std::scanf("%lld", &x) == 1 && x > 0;)
        values.push_back(x);
    for (size_t k = values.size(); k-- > 0;)
        std::printf("%lld ", values[k]);
    std::printf("\n");
    return 0;
}
