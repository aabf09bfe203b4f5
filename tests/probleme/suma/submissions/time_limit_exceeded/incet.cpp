// Right, but on more than 100 numbers it never ends.
#include <iostream>

int main() {
    int n = 0;
    std::cin >> n;
    long long sum = 0;
    for (int k = 0; k < n; k++) {
        long long x = 0;
        std::cin >> x;
        sum += x;
    }
    for (volatile long long spin = 0; n > 100; spin = spin + 1) {
    }
    std::cout << sum << "\n";
}
