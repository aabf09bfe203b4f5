// stiva_simpla: typed integers appended to a singly linked list until one that is 0 or negative,
// then written on one line with nothing between them.
#include <cstdlib>
#include <iostream>
#include <string>

struct nod {
    int inf;
    nod* next;
};
typedef nod* lista;

static void eroare(const std::string& mesaj) {
    std::cerr << "stiva_simpla: " << mesaj << '\n';
    std::exit(1);
}

// Reads one typed integer. False at the end of the input, which ends the reading as the value
// that ends it would; anything but a 32-bit integer stops the program.
static bool citeste(int& v) {
    std::cin >> std::ws;
    if (std::cin.bad())
        eroare("nu se poate citi intrarea");
    if (std::cin.eof())
        return false;
    if (!(std::cin >> v))
        eroare("valoare invalida");
    return true;
}

static void afish(lista p) {
    for (; p != nullptr; p = p->next)
        std::cout << p->inf;
    std::cout << std::endl;
}

int main() {
    lista prim = nullptr, ultim = nullptr;
    int v;
    std::cout << "iata primul element";
    if (citeste(v)) {
        prim = ultim = new nod{v, nullptr};
        // Go on while the value just read is greater than 0; the one that ends the reading stays
        // in the list as its last node.
        while (v > 0) {
            std::cout << "baga un element";
            if (!citeste(v))
                break;
            ultim->next = new nod{v, nullptr};
            ultim = ultim->next;
        }
    }
    afish(prim);
    if (!std::cout)
        eroare("nu se poate scrie iesirea");
    return 0;
}
