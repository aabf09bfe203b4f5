// zile that writes the heading and then the five typed characters once, in the order typed. A
// character is a UTF-8 sequence, so the line holds letters of several bytes.
#include <iostream>
#include <iterator>
#include <string>

int main() {
    const std::string typed{std::istreambuf_iterator<char>(std::cin), {}};
    std::cout << "lunimartimiercurijoivineri";
    for (size_t i = 0; i < typed.size();) {
        size_t next = i + 1;
        while (next < typed.size() && (static_cast<unsigned char>(typed[next]) & 0xC0) == 0x80)
            next++;
        if (typed[i] != ' ' && typed[i] != '\n')
            std::cout << typed.substr(i, next - i) << ' ';
        i = next;
    }
    std::cout << '\n';
}
