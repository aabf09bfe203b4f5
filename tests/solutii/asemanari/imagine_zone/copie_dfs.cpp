#include <fstream>
using namespace std;

/* tema: numaram zonele de 1 (vecini si pe diagonala) */

int linii, coloane;
int imagine[50][50];
bool marcat[50][50];

void coloreaza(int x, int y);

int main() {
    ifstream f("imagine.in");
    ofstream g("imagine.out");
    f >> linii >> coloane;
    for (int r = 0; r < linii; r++)
        for (int c = 0; c < coloane; c++)
            f >> imagine[r][c];
    int nr = 0; // cate zone am gasit
    for (int r = 0; r < linii; r++)
        for (int c = 0; c < coloane; c++)
            if (imagine[r][c] == 1 && !marcat[r][c]) {
                nr++;
                coloreaza(r, c);
            }
    g << nr << "\n";
    return 0;
}

// marcheaza tot ce se leaga de (x, y)
void coloreaza(int x, int y) {
    if (x < 0 || y < 0 || x >= linii || y >= coloane)
        return;
    if (imagine[x][y] != 1 || marcat[x][y])
        return;
    marcat[x][y] = true;
    for (int dx = -1; dx <= 1; dx++)
        for (int dy = -1; dy <= 1; dy++)
            if (dx != 0 || dy != 0)
                coloreaza(x + dx, y + dy);
}
