// Gives up before reading anything: on standard error an empty line, then two lines of message;
// exit status 1.
#include <cstdio>

int main() {
    std::fputs("\nnu pot citi numerele\nal doilea rand nu se arata\n", stderr);
    return 1;
}
