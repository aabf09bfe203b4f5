// Reverses a list of up to 1000 values, and ignores the rest: right on short lists only.
#include <cstdio>

int main() {
    static int values[1000];
    int count = 0, x = 0;
    while (std::scanf("%d", &x) == 1 && x > 0)
        if (count < 1000)
            values[count++] = x;
    for (int k = count - 1; k >= 0; k--)
        std::printf("%d ", values[k]);
    std::printf("\n");
}
