#include <iostream>

const int MAX = 100001;
int val[MAX], urmator[MAX];
int varf = -1, folosite = 0;

void adauga_in_fata(int x) {
    val[folosite] = x;
    urmator[folosite] = varf;
    varf = folosite++;
}

int main() {
    int t;
    while (std::cin >> t) {
        if (t <= 0)
            break;
        adauga_in_fata(t);
    }
    for (int i = varf; i != -1; i = urmator[i])
        std::cout << val[i] << ' ';
    std::cout << std::endl;
}
