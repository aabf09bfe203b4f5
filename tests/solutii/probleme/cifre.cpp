// cifre: the digits of the number in cifre.in, counted into cifre.out.
#include <fstream>
#include <string>

int main() {
    std::ifstream in("cifre.in");
    std::string number;
    in >> number;
    std::ofstream("cifre.out") << number.size() << "\n";
}
