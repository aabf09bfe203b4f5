/* Another right answer: the two halves. */
#include <stdio.h>

int main(void) {
    long long n = 0;
    if (scanf("%lld", &n) != 1)
        return 1;
    printf("%lld %lld\n", n / 2, n - n / 2);
    return 0;
}
