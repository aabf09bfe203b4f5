#include <iostream>
#include <vector>

int main()
{
    std::ios::sync_with_stdio(false);
    std::vector<int> numbers;
    for (int k; std::cin >> k;) {
        if (k <= 0) break;
        numbers.push_back(k);
    }
    for (auto it = numbers.rbegin(); it != numbers.rend(); ++it)
        std::cout << *it << ' ';
    std::cout << '\n';
}
