// majuscule: the words of a typed line, each on its own line with its first letter in upper case.
// Every character outside the 52 basic Latin letters separates words.
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

const std::string litere = "qwertyuiopasdfghjklzxcvbnmQWERTYUIOPASDFGHJKLZXCVBNM";

static void eroare(const std::string& mesaj) {
    std::cerr << "majuscule: " << mesaj << '\n';
    std::exit(1);
}

int main() {
    std::string s;
    std::getline(std::cin, s); // the whole line, however long; nothing read leaves it empty
    if (std::cin.bad())
        eroare("nu se poate citi intrarea");

    for (size_t i = 0; i < s.size(); i++)
        if (litere.find(s[i]) == std::string::npos)
            s[i] = ' ';

    // Only letters and spaces are left, so strtok can split the line in place.
    for (char* p = std::strtok(s.data(), " "); p != nullptr; p = std::strtok(nullptr, " ")) {
        p[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(p[0])));
        std::cout << p << std::endl;
    }
    if (!std::cout)
        eroare("nu se poate scrie iesirea");
    return 0;
}
