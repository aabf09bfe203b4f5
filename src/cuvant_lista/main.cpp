// cuvant_lista: every character of cuvant.in that is not whitespace, in file order, in a doubly
// linked list written on one line. A character is a UTF-8 character, not a byte.
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

struct nod {
    std::string inf; // one character: a UTF-8 sequence, or a byte that is not part of one
    nod* next;
    nod* prev;
};
typedef nod* listad;

static void eroare(const std::string& mesaj) {
    std::cerr << "cuvant_lista: " << mesaj << '\n';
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

static void creare(listad& prim, listad& ultim) {
    std::ifstream fin("cuvant.in");
    if (!fin)
        eroare("nu se poate deschide cuvant.in");
    std::string text;
    for (char c; fin.get(c);)
        text += c;
    if (fin.bad())
        eroare("nu se poate citi cuvant.in");

    prim = ultim = nullptr;
    for (size_t i = 0; i < text.size();) {
        if (std::isspace(static_cast<unsigned char>(text[i]))) {
            i++;
            continue;
        }
        const size_t n = lungime_utf8(text, i);
        listad p = new nod{text.substr(i, n), nullptr, ultim};
        if (prim == nullptr)
            prim = p;
        else
            ultim->next = p;
        ultim = p;
        i += n;
    }
}

static void afisare(listad p) {
    for (; p != nullptr; p = p->next)
        std::cout << p->inf << " ";
    std::cout << std::endl;
}

int main() {
    listad prim, ultim;
    creare(prim, ultim);
    afisare(prim);
    if (!std::cout)
        eroare("nu se poate scrie iesirea");
    return 0;
}
