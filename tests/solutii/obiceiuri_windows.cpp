// lista_inversa, scrisã pe un Windows în românã: salvatã în Windows-1250, cu CR LF, ºi cu
// obiceiurile lui (system("pause"), fflush(stdin)); aici se compileazã ºi dã rãspunsul bun.
#include <cstdio>
#include <cstdlib>
#include <vector>

int main() {
    std::vector<int> numere; // listã simplã: ultimul tastat se scrie primul
	int x;
    fflush(stdin);
    while (std::scanf("%d", &x) == 1 && x > 0)
        numere.push_back(x);
    for (size_t k = numere.size(); k > 0; k--)
        std::printf("%d ", numere[k - 1]);
    std::printf("\n");
    system("pause");
    return 0;
}
