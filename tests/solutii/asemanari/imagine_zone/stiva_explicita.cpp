#include <cstdio>
#include <stack>

struct Punct {
    short l, c;
};

static char harta[52][52]; // bordata cu fundal, ca vecinii sa nu iasa afara

int main() {
    std::freopen("imagine.in", "r", stdin);
    std::freopen("imagine.out", "w", stdout);
    int N, M;
    if (std::scanf("%d%d", &N, &M) != 2) N = M = 0;
    for (int l = 1; l <= N; ++l)
        for (int c = 1; c <= M; ++c) {
            int x;
            std::scanf("%d", &x);
            harta[l][c] = (x == 1) ? '#' : '.';
        }
    long total = 0;
    std::stack<Punct> st;
    for (int l = 1; l <= N; ++l)
        for (int c = 1; c <= M; ++c) {
            if (harta[l][c] != '#') continue;
            total += 1;
            harta[l][c] = 'v';
            st.push({(short)l, (short)c});
            while (!st.empty()) {
                Punct p = st.top();
                st.pop();
                for (int u = p.l - 1; u <= p.l + 1; ++u)
                    for (int w = p.c - 1; w <= p.c + 1; ++w)
                        if (harta[u][w] == '#') {
                            harta[u][w] = 'v';
                            st.push({(short)u, (short)w});
                        }
            }
        }
    std::printf("%ld\n", total);
}
