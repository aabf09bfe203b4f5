// lista_inversa cu toate obiceiurile unui compilator de Windows: nu se compileazã aici.
// Salvatã în Windows-1250, cu CR LF: „ªtefan Þuþuianu” a scris-o.
#include <conio.h>
#include <windows.h>
#include <stdio.h>

void main() {
    int v[100], n = 0, x;
    char nume[20];
    clrscr();
    system("cls");
    printf_s("Numele: ");
    gets_s(nume, 20);
    gets(nume);
    while (scanf_s("%d", &x) == 1 && x > 0)
        v[n++] = x;
    fflush(stdin);
    for (int k = n - 1; k >= 0; k--)
        printf("%d ", v[k]);
    printf("\n");
    Sleep(1000);
    getche();
    _getch();
    system("pause");
    getch();
}
