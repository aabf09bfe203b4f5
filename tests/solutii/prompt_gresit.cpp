// stiva_simpla with a typo in the prompt after the first one.
#include <iostream>
#include <string>

int main() {
    std::string values;
    int v;
    std::cout << "iata primul element" << std::flush;
    if (std::cin >> v) {
        values = std::to_string(v);
        while (v > 0) {
            std::cout << "baga un elemnet" << std::flush;
            if (!(std::cin >> v))
                break;
            values += std::to_string(v);
        }
    }
    std::cout << values << std::endl;
}
