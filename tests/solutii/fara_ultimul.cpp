// stiva_simpla that leaves out the value that ends the reading: right up to the last column.
#include <iostream>
#include <string>

int main() {
    std::string values;
    int v;
    std::cout << "iata primul element" << std::flush;
    if (std::cin >> v) {
        values = std::to_string(v);
        while (v > 0) {
            std::cout << "baga un element" << std::flush;
            if (!(std::cin >> v) || v <= 0)
                break;
            values += std::to_string(v);
        }
    }
    std::cout << values << std::endl;
}
