/* verificator INPUT ANSWER FEEDBACK_DIR < output: 42 when the output is two positive numbers
   whose sum is n, else 43 with the reason in FEEDBACK_DIR/judgemessage.txt. */
#include "citire.h"

#include <stdio.h>
#include <string.h>

static int refuse(const char* dir, const char* message) {
    char path[4096];
    FILE* f;
    snprintf(path, sizeof path, "%s/judgemessage.txt", dir);
    f = fopen(path, "w");
    if (f != NULL) {
        fprintf(f, "%s\n", message);
        fclose(f);
    }
    return 43;
}

int main(int argc, char** argv) {
    long long n, a, b;
    char message[200], rest[2];
    if (argc != 4)
        return 1;
    n = number_in(argv[1]);
    if (n < 0 || number_in(argv[2]) < 0)
        return 1;
    if (scanf("%lld %lld", &a, &b) != 2)
        return refuse(argv[3], "nu sunt doua numere");
    if (scanf("%1s", rest) == 1)
        return refuse(argv[3], "dupa cele doua numere mai e ceva");
    if (a < 1 || b < 1)
        return refuse(argv[3], "numerele trebuie sa fie nenule");
    if (a + b != n) {
        snprintf(message, sizeof message, "%lld + %lld = %lld, nu %lld", a, b, a + b, n);
        return refuse(argv[3], message);
    }
    return 42;
}
