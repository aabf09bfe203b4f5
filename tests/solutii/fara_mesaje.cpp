// stiva_simpla without its prompts: only the values, on a line far shorter than the model's.
#include <iostream>

int main() {
    int v;
    if (std::cin >> v) {
        std::cout << v;
        while (v > 0 && std::cin >> v)
            std::cout << v;
    }
    std::cout << std::endl;
}
