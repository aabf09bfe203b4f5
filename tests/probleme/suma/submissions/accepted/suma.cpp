// The model: the sum in 64 bits.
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
    std::cout << sum << "\n";
}
