#include <iostream>
using namespace std;

struct nod {
    int info;
    nod* urm;
};

int main() {
    nod* cap = NULL;
    int x;
    while (cin >> x && x > 0) {
        nod* p = new nod;
        p->info = x;
        p->urm = cap;
        cap = p;
    }
    for (nod* p = cap; p != NULL; p = p->urm)
        cout << p->info << " ";
    cout << "\n";
    while (cap != NULL) {
        nod* q = cap;
        cap = cap->urm;
        delete q;
    }
    return 0;
}
