// Writes an answer to imagine.txt instead of imagine.out, and a line on the console.
#include <cstdio>

int main() {
    std::FILE* f = std::fopen("imagine.txt", "w");
    if (f == nullptr)
        return 1;
    std::fputs("0\n", f);
    std::fclose(f);
    std::puts("gata");
}
