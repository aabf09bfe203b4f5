// Right, but it looks at the second number, which one number does not have.
#include <iostream>
#include <vector>

int main() {
    int n = 0;
    std::cin >> n;
    std::vector<long long> numbers(n);
    long long sum = 0;
    for (long long& x : numbers) {
        std::cin >> x;
        sum += x;
    }
    std::cout << sum + 0 * numbers.at(1) << "\n";
}
