// fraza_cuvinte: the words of the first line of fraza.in in a doubly linked list, written both
// ways, then again both ways once every repeated word is removed.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

struct nod {
    std::string inf; // the word, whole, however long
    nod* next;
    nod* prev;
};
typedef nod* lista;

const std::string separatori = ", /";

static void eroare(const std::string& mesaj) {
    std::cerr << "fraza_cuvinte: " << mesaj << '\n';
    std::exit(1);
}

static void creare(lista& prim, lista& ultim) {
    std::ifstream fin("fraza.in");
    if (!fin)
        eroare("nu se poate deschide fraza.in");
    std::string s;
    std::getline(fin, s); // the whole first line; an empty file leaves it empty
    if (fin.bad())
        eroare("nu se poate citi fraza.in");
    if (!s.empty() && s.back() == '\r')
        s.pop_back(); // a CR LF line end reads like LF

    prim = ultim = nullptr;
    size_t start = s.find_first_not_of(separatori);
    while (start != std::string::npos) {
        size_t sfarsit = s.find_first_of(separatori, start);
        if (sfarsit == std::string::npos)
            sfarsit = s.size();
        lista p = new nod{s.substr(start, sfarsit - start), nullptr, ultim};
        if (prim == nullptr)
            prim = p;
        else
            ultim->next = p;
        ultim = p;
        start = s.find_first_not_of(separatori, sfarsit);
    }
}

static void afisare_st_dr(lista p) {
    for (; p != nullptr; p = p->next)
        std::cout << p->inf << " ";
    std::cout << std::endl;
}

static void afisare_dr_st(lista p) {
    for (; p != nullptr; p = p->prev)
        std::cout << p->inf << " ";
    std::cout << std::endl;
}

int main() {
    lista prim, ultim;
    creare(prim, ultim);
    std::cout << "iata lista initiala afisata cap coada: \n";
    afisare_st_dr(prim);
    std::cout << "iata lista initiala afisata coada cap: \n";
    afisare_dr_st(ultim);

    // Keep the first occurrence of every word. The node after a removed one is compared with p
    // too, so adjacent repeats go as well.
    for (lista p = prim; p != nullptr && p->next != nullptr; p = p->next) {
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

    std::cout << "iata lista finala afisata cap coada: \n";
    afisare_st_dr(prim);
    std::cout << "iata lista finala afisata coada cap: \n";
    afisare_dr_st(ultim);
    if (!std::cout)
        eroare("nu se poate scrie iesirea");
    return 0;
}
