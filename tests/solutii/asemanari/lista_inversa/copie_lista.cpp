#include <iostream>
using namespace std;

// un element al listei
struct element {
    int valoare;
    element* next;
};

int main() {
    element* prim = NULL;
    int nr;
    // citim pana la primul numar <= 0
    while (cin >> nr && nr > 0) {
        element* e = new element;
        e->valoare = nr;
        e->next = prim;
        prim = e;
    }
    for (element* e = prim; e != NULL; e = e->next)
        cout << e->valoare << " ";
    cout << "\n";
    /* eliberam memoria */
    while (prim != NULL) {
        element* t = prim;
        prim = prim->next;
        delete t;
    }
    return 0;
}
