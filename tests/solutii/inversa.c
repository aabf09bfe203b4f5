/* Right answers, in C: the values kept in an array that grows. */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>

int main(void) {
    long long* values = NULL;
    size_t count = 0, room = 0;
    long long x;
    while (scanf("%lld", &x) == 1 && x > 0) {
        if (count == room) {
            room = room ? 2 * room : 16;
            values = realloc(values, room * sizeof *values);
            if (!values)
                return 1;
        }
        values[count++] = x;
    }
    while (count > 0)
        printf("%lld ", (long long)floor((double)values[--count]));
    printf("\n");
    free(values);
    return 0;
}
