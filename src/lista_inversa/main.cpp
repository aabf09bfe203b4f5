// lista_inversa: typed integers pushed at the front of a singly linked list until one that is 0
// or negative, then written on one line: the reverse of the typing order.
#include <cstdlib>
#include <iostream>
#include <string>

struct nod {
    int inf;
    nod* next;
};
typedef nod* lista;

static void eroare(const std::string& mesaj) {
    std::cerr << "lista_inversa: " << mesaj << '\n';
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

int main() {
    lista prim = nullptr;
    int v;
    while (citeste(v) && v > 0) {
        lista aux = new nod{v, prim};
        prim = aux;
    }
    for (lista p = prim; p != nullptr; p = p->next)
        std::cout << p->inf << " ";
    std::cout << std::endl;
    if (!std::cout)
        eroare("nu se poate scrie iesirea");
    return 0;
}
