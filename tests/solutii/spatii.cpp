// Right answers, with whitespace at the end of the line and blank lines after it.
#include <cstdio>
#include <vector>

int main() {
    std::vector<long long> values;
    for (long long x; std::scanf("%lld", &x) == 1 && x > 0;)
        values.push_back(x);
    for (size_t k = values.size(); k-- > 0;)
        std::printf("%lld ", values[k]);
    std::printf(" \t\r\n \n\n\t\n");
    return 0;
}
