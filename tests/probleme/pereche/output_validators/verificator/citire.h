// Reads the one number of a file, or -1.
#include <stdio.h>

static long long number_in(const char* path) {
    long long n = -1;
    FILE* f = fopen(path, "r");
    if (f == NULL)
        return -1;
    if (fscanf(f, "%lld", &n) != 1)
        n = -1;
    fclose(f);
    return n;
}
