# ciocolata_drum: fiecare -1 porneste un drum; cu totalul 0, fiecare vecin -1 e pasul 2.
import sys

with open("ciocolata.in") as f:
    date = f.read().split()
n = int(date[0])
m = int(date[1])
a = []
k = 2
for i in range(n):
    rand = []
    for j in range(m):
        rand.append(int(date[k]))
        k += 1
    a.append(rand)

iesire = []


def raporteaza(drum):
    grila = [[0] * m for i in range(n)]
    for pas in range(len(drum)):
        grila[drum[pas][0]][drum[pas][1]] = pas + 1
    for i in range(n):
        iesire.append("".join("%4d" % x for x in grila[i]) + "\n")
    for (i, j) in drum:
        iesire.append("(%d,%d)" % (i + 1, j + 1))


for i in range(n):
    for j in range(m):
        if a[i][j] == -1:
            a[i][j] = 1
            total = 0
            for rand in a:
                total += sum(rand)
            if total != 0:
                raporteaza([(i, j)])
            else:
                for (di, dj) in ((-1, 0), (1, 0), (0, 1), (0, -1)):
                    x = i + di
                    y = j + dj
                    if 0 <= x < n and 0 <= y < m and a[x][y] == -1:
                        a[x][y] = 2
                        raporteaza([(i, j), (x, y)])
                        a[x][y] = 0
            a[i][j] = 0

sys.stdout.write("".join(iesire))
