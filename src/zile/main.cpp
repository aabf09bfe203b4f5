// zile: after the five weekday prompts, one character typed for each, every sequence x[1..5] of
// values 1..7 that valid accepts, written as the characters of those values in increasing
// lexicographic order.
#include <cstdlib>
#include <iostream>
#include <string>

int x[10];        // x[k] = the value at position k, for k = 1..5
std::string s[8]; // s[v] = the character typed after prompt v (one UTF-8 character)
std::string rest; // bytes read past a broken UTF-8 sequence; each stands alone

static void eroare(const std::string& mesaj) {
    std::cerr << "zile: " << mesaj << '\n';
    std::exit(1);
}

// Bytes of the UTF-8 character that starts text[i]: a valid sequence of 2 to 4 bytes, or 1 for
// an ASCII byte or a byte that starts no complete, valid sequence.
static size_t lungime_utf8(const std::string& text, size_t i) {
    const unsigned char b = text[i];
    const size_t n = b >= 0xC2 && b <= 0xDF   ? 2
                     : b >= 0xE0 && b <= 0xEF ? 3
                     : b >= 0xF0 && b <= 0xF4 ? 4
                                              : 1;
    if (i + n > text.size())
        return 1;
    // The second byte's range also rules out overlong forms, surrogates and values past U+10FFFF.
    const unsigned char lo = b == 0xE0 ? 0xA0 : b == 0xF0 ? 0x90 : 0x80;
    const unsigned char hi = b == 0xED ? 0x9F : b == 0xF4 ? 0x8F : 0xBF;
    for (size_t k = 1; k < n; k++) {
        const unsigned char u = text[i + k];
        if (u < (k == 1 ? lo : 0x80) || u > (k == 1 ? hi : 0xBF))
            return 1;
    }
    return n;
}

// Reads one character, skipping whitespace; false at the end of the input.
static bool citeste_caracter(std::string& ch) {
    if (rest.empty()) {
        std::cin >> std::ws;
        const int b = std::cin.get();
        if (b == EOF)
            return false;
        rest = static_cast<char>(b);
        // Take the continuation bytes that may follow; a lead byte tells how many at most.
        const size_t n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        while (rest.size() < n && std::cin.peek() >= 0x80 && std::cin.peek() <= 0xBF)
            rest += static_cast<char>(std::cin.get());
    }
    const size_t n = lungime_utf8(rest, 0);
    ch = rest.substr(0, n);
    rest.erase(0, n);
    return true;
}

// x[1..k] may be kept: every value before position k is at most 3, and two neighbouring values
// add up to at most 4.
static int valid(int k) {
    for (int i = 1; i < k; i++)
        if (x[i] > 3)
            return 0;
    if (k > 1 && x[k - 1] + x[k] > 4)
        return 0;
    return 1;
}

static void afisare() {
    for (int i = 1; i <= 5; i++)
        std::cout << s[x[i]] << " ";
    std::cout << "\n";
}

static void back(int k) {
    for (x[k] = 1; x[k] <= 7; x[k]++)
        if (valid(k)) {
            if (k == 5)
                afisare();
            else
                back(k + 1);
        }
}

int main() {
    const char* zile[5] = {"luni", "marti", "miercuri", "joi", "vineri"};
    for (int v = 1; v <= 5; v++) {
        std::cout << zile[v - 1] << std::flush;
        if (!citeste_caracter(s[v]))
            eroare("intrarea s-a terminat inainte de al cincilea caracter");
    }
    back(1);
    std::cout.flush();
    if (!std::cout)
        eroare("nu se poate scrie iesirea");
    return 0;
}
