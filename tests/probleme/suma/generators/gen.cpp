// gen SEED: one input of up to 5 numbers, the same for the same seed.
#include <cstdio>
#include <cstdlib>
#include <random>

int main(int argc, char** argv) {
    if (argc != 2)
        return 1;
    std::mt19937 random(static_cast<unsigned>(std::strtoul(argv[1], nullptr, 10)));
    const int n = 1 + static_cast<int>(random() % 5);
    std::printf("%d\n", n);
    for (int k = 0; k < n; k++)
        std::printf("%s%d", k ? " " : "", static_cast<int>(random() % 2001) - 1000);
    std::printf("\n");
}
