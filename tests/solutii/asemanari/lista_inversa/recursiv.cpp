#include <cstdio>

// Fara lista: fiecare numar se scrie dupa ce s-au scris cele tastate dupa el.
void inapoi() {
    int a;
    if (std::scanf("%d", &a) == 1 && a > 0) {
        inapoi();
        std::printf("%d ", a);
    }
}

int main() {
    inapoi();
    std::printf("\n");
}
