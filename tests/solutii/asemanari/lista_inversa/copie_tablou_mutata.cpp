#include <iostream>

// Lista tinuta in doi vectori: valorile si legaturile.
const int N = 100001;
int info[N], leg[N];

void pune_primul(int v);

int primul = -1, cate = 0;

int main() {
    int nr;
    while (std::cin >> nr) {
        if (nr <= 0)
            break;
        pune_primul(nr);
    }
    for (int k = primul; k != -1; k = leg[k])
        std::cout << info[k] << ' ';
    std::cout << std::endl;
}

/* adaugarea la inceputul listei */
void pune_primul(int v) {
    info[cate] = v;
    leg[cate] = primul;
    primul = cate++;
}
