#include <cstdio>

const int dl[] = {-1, -1, -1, 0, 0, 1, 1, 1};
const int dc[] = {-1, 0, 1, -1, 1, -1, 0, 1};
int mat[51][51], N, M;

// sterge zona din care face parte (l, c), ca sa nu mai fie numarata
void sterge(int l, int c)
{
    mat[l][c] = 0;
    for (int d = 0; d < 8; d++) {
        int ll = l + dl[d], cc = c + dc[d];
        if (ll >= 1 && ll <= N && cc >= 1 && cc <= M && mat[ll][cc] == 1)
            sterge(ll, cc);
    }
}

int main()
{
    FILE* f = fopen("imagine.in", "r");
    fscanf(f, "%d %d", &N, &M);
    for (int l = 1; l <= N; l++)
        for (int c = 1; c <= M; c++)
            fscanf(f, "%d", &mat[l][c]);
    fclose(f);
    int cate = 0;
    for (int l = 1; l <= N; l++)
        for (int c = 1; c <= M; c++)
            if (mat[l][c] == 1) {
                cate++;
                sterge(l, c);
            }
    FILE* g = fopen("imagine.out", "w");
    fprintf(g, "%d\n", cate);
    fclose(g);
    return 0;
}
