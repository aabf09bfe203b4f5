# imagine_zone: fiecare punct nevizitat porneste o zona noua, umpluta recursiv.
import sys

sys.setrecursionlimit(10000)

with open("imagine.in") as f:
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

vizitat = [[False] * m for i in range(n)]


def umple(i, j):
    vizitat[i][j] = True
    for di in (-1, 0, 1):
        for dj in (-1, 0, 1):
            x = i + di
            y = j + dj
            if 0 <= x < n and 0 <= y < m and a[x][y] == 1 and not vizitat[x][y]:
                umple(x, y)


zone = 0
for i in range(n):
    for j in range(m):
        if a[i][j] == 1 and not vizitat[i][j]:
            zone += 1
            umple(i, j)

with open("imagine.out", "w") as g:
    g.write(str(zone) + "\n")
