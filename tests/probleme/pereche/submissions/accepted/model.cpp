// The model: 1 and n - 1.
#include <iostream>

int main() {
    long long n = 0;
    std::cin >> n;
    std::cout << 1 << " " << n - 1 << "\n";
}
