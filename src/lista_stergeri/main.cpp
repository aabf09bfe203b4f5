// lista_stergeri: typed integers pushed at the front of a singly linked list until one that is 0
// or negative; then a node goes when the first digit of its value equals the last digit of the
// node before it.
#include <cstdlib>
#include <iostream>
#include <string>

struct nod {
    int inf;
    nod* next;
};
typedef nod* lista;

static void eroare(const std::string& mesaj) {
    std::cerr << "lista_stergeri: " << mesaj << '\n';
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

// The first value is stored whatever its sign; later ones only while greater than 0.
static void creare(lista& prim) {
    prim = nullptr;
    int v;
    std::cout << "Introdu prima valoare ";
    if (!citeste(v))
        return;
    prim = new nod{v, nullptr};
    std::cout << "Mai introdu inca o valoare ";
    if (!citeste(v))
        return;
    while (v > 0) {
        lista aux = new nod{v, prim};
        prim = aux;
        std::cout << "Introdu inca o valoare (ultima tb sa fie negativa)";
        if (!citeste(v))
            return;
    }
}

static void afisare(lista p) {
    for (; p != nullptr; p = p->next)
        std::cout << p->inf << " ";
    std::cout << "\n";
}

// The value itself up to 9 (negative values included), else its leading digit.
static int ultima(int a) {
    while (a > 9)
        a /= 10;
    return a;
}

int main() {
    lista prim;
    creare(prim);
    std::cout << "Iata lista ";
    afisare(prim);

    // After a deletion the walk moves on to the node that followed the deleted one, without
    // comparing it with p.
    int ok = 0;
    for (lista p = prim; p != nullptr && p->next != nullptr; p = p->next) {
        int x = ultima(p->next->inf);
        if (p->inf % 10 == x) {
            lista aux = p->next;
            p->next = aux->next;
            delete aux;
            ok = 1;
        }
    }
    if (ok == 1)
        afisare(prim);
    else
        std::cout << "nu s-au efectuat stergeri...lista este the same:) ";
    std::cout.flush();
    if (!std::cout)
        eroare("nu se poate scrie iesirea");
    return 0;
}
