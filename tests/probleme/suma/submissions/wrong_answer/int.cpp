// The sum in an int: wrong once it passes 2^31.
#include <iostream>

int main() {
    int n = 0;
    std::cin >> n;
    unsigned sum = 0;
    for (int k = 0; k < n; k++) {
        int x = 0;
        std::cin >> x;
        sum += static_cast<unsigned>(x);
    }
    std::cout << static_cast<int>(sum) << "\n";
}
