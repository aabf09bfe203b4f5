#include <fstream>
#include <queue>
#include <utility>
#include <vector>
using namespace std;

// vecinii unei celule: toate cele 8 directii
const int DY[8] = {-1, -1, -1, 0, 0, 1, 1, 1};
const int DX[8] = {-1, 0, 1, -1, 1, -1, 0, 1};

int main() {
    ifstream fin("imagine.in");
    int n = 0, m = 0;
    fin >> n >> m;
    vector<vector<int>> img(n, vector<int>(m));
    for (auto& linie : img)
        for (int& x : linie)
            fin >> x;
    int zone = 0;
    for (int i = 0; i < n; i++) {
        for (int j = 0; j < m; j++) {
            if (img[i][j] != 1)
                continue;
            zone++;
            queue<pair<int, int>> coada;
            coada.push({i, j});
            img[i][j] = 0;
            while (!coada.empty()) {
                auto [a, b] = coada.front();
                coada.pop();
                for (int d = 0; d < 8; d++) {
                    int na = a + DY[d], nb = b + DX[d];
                    if (na < 0 || na >= n || nb < 0 || nb >= m)
                        continue;
                    if (img[na][nb] == 1) {
                        img[na][nb] = 0;
                        coada.push({na, nb});
                    }
                }
            }
        }
    }
    ofstream fout("imagine.out");
    fout << zone << endl;
    return 0;
}
