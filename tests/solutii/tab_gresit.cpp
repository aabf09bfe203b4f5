// lista_inversa, right but on an input with a tab, where it writes the input back: the only
// failing test is the one whose input holds a tab.
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

int main() {
    const std::string input((std::istreambuf_iterator<char>(std::cin)),
                            std::istreambuf_iterator<char>());
    if (input.find('\t') != std::string::npos) {
        std::cout << input;
        return 0;
    }
    std::istringstream in(input);
    std::vector<long long> values;
    long long x;
    while (in >> x && x > 0)
        values.push_back(x);
    for (size_t k = values.size(); k > 0; k--)
        std::cout << values[k - 1] << ' ';
    std::cout << '\n';
}
