// Writes without end.
#include <cstdio>

int main() {
    for (;;)
        std::fputs("3 2 1 ", stdout);
}
