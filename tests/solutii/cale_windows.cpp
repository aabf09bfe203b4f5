// Writes its answer to a file named as the path it has on Windows, C:\teme\imagine.out: on
// Linux one file of that name, not imagine.out.
#include <cstdio>

int main() {
    std::FILE* f = std::fopen("C:\\teme\\imagine.out", "w");
    if (f == nullptr)
        return 1;
    std::fputs("0\n", f);
    return std::fclose(f) == 0 ? 0 : 1;
}
