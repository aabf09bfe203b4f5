// Right answers through one call per value: 100000 values take about 40 MB of stack.
#include <cstdio>

void rest() {
    long long x;
    if (std::scanf("%lld", &x) != 1 || x <= 0)
        return;
    volatile char frame[400];
    frame[0] = 1;
    rest();
    std::printf("%lld ", x + frame[0] - 1);
}

int main() {
    rest();
    std::printf("\n");
    return 0;
}
