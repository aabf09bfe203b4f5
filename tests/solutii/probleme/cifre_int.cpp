// cifre read into an int: wrong past 10 digits.
#include <cstdio>

int main() {
    std::FILE* in = std::fopen("cifre.in", "r");
    long long number = 0;
    if (!in || std::fscanf(in, "%lld", &number) != 1)
        return 1;
    int digits = 1;
    for (int n = static_cast<int>(number); n >= 10; n /= 10)
        digits++;
    std::FILE* out = std::fopen("cifre.out", "w");
    if (!out)
        return 1;
    std::fprintf(out, "%d\n", digits);
}
