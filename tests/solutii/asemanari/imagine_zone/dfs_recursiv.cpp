// Zonele imaginii: fiecare punct nevizitat porneste o cautare in adancime.
#include <fstream>
using namespace std;

int n, m;
int a[50][50];
bool vazut[50][50];

void umple(int i, int j) {
    if (i < 0 || j < 0 || i >= n || j >= m)
        return;
    if (a[i][j] != 1 || vazut[i][j])
        return;
    vazut[i][j] = true;
    for (int di = -1; di <= 1; di++)
        for (int dj = -1; dj <= 1; dj++)
            if (di != 0 || dj != 0)
                umple(i + di, j + dj);
}

int main() {
    ifstream fin("imagine.in");
    ofstream fout("imagine.out");
    fin >> n >> m;
    for (int i = 0; i < n; i++)
        for (int j = 0; j < m; j++)
            fin >> a[i][j];
    int zone = 0;
    for (int i = 0; i < n; i++)
        for (int j = 0; j < m; j++)
            if (a[i][j] == 1 && !vazut[i][j]) {
                zone++;
                umple(i, j);
            }
    fout << zone << "\n";
    return 0;
}
