// Gives up before reading anything: two lines on standard error, exit status 1.
#include <cstdio>

int main() {
    std::fputs("nu pot citi numerele\nal doilea rand nu se arata\n", stderr);
    return 1;
}
