// fraza_litere: every character of fraza.in that is not whitespace, in a doubly linked list,
// written both ways, then again both ways once every repeated character is removed. A character
// is a UTF-8 character, so a letter such as a-breve is one node, never two bytes.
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
typedef nod* lista;

static void eroare(const std::string& mesaj) {
    std::cerr << "fraza_litere: " << mesaj << '\n';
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

static void creare(lista& prim, lista& ultim) {
    std::ifstream fin("fraza.in");
    if (!fin)
        eroare("nu se poate deschide fraza.in");
    std::string text;
    for (char c; fin.get(c);)
        text += c;
    if (fin.bad())
        eroare("nu se poate citi fraza.in");

    prim = ultim = nullptr;
    for (size_t i = 0; i < text.size();) {
        if (std::isspace(static_cast<unsigned char>(text[i]))) {
            i++;
            continue;
        }
        const size_t n = lungime_utf8(text, i);
        lista p = new nod{text.substr(i, n), nullptr, ultim};
        if (prim == nullptr)
            prim = p;
        else
            ultim->next = p;
        ultim = p;
        i += n;
    }
}

static void afish_sd(lista p) {
    for (; p != nullptr; p = p->next)
        std::cout << p->inf << " ";
    std::cout << std::endl;
}

static void afish_ds(lista p) {
    for (; p != nullptr; p = p->prev)
        std::cout << p->inf << " ";
    std::cout << std::endl;
}

int main() {
    lista prim, ultim;
    creare(prim, ultim);
    afish_sd(prim);
    afish_ds(ultim);

    // Keep the first occurrence of every character. The node after a removed one is compared
    // with p too, so adjacent repeats go as well.
    for (lista p = prim; p != nullptr; p = p->next) {
        lista q = p->next;
        while (q != nullptr) {
            if (q->inf != p->inf) {
                q = q->next;
                continue;
            }
            lista aux = q;
            q->prev->next = q->next;
            if (q->next != nullptr)
                q->next->prev = q->prev;
            else
                ultim = q->prev;
            q = q->next;
            delete aux;
        }
    }

    std::cout << std::endl;
    afish_sd(prim);
    afish_ds(ultim);
    if (!std::cout)
        eroare("nu se poate scrie iesirea");
    return 0;
}
