// lista_inversa that forgets to reverse: the values in the order typed.
#include <iostream>

int main() {
    int v;
    while (std::cin >> v && v > 0)
        std::cout << v << ' ';
    std::cout << '\n';
}
