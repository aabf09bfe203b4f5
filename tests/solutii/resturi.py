# stiva_resturi: lista citita, apoi dupa fiecare x cate un x % 10 pentru fiecare y de dupa el
# cu y diferit de 0 si x % y diferit de 1 (restul ca in C++, cu semnul deimpartitului).
import sys


def rest(a, b):
    r = abs(a) % abs(b)
    if a < 0:
        r = -r
    return r


cuvinte = sys.stdin.read().split()
lista = []
k = 0
while True:
    if k == 0:
        sys.stdout.write("iata primul element ")
    else:
        sys.stdout.write("baga un element ")
    if k == len(cuvinte):
        break
    x = int(cuvinte[k])
    k += 1
    lista.append(x)
    if k > 1 and x <= 0:
        break

rand = []
for x in lista:
    rand.append(str(x) + " ")
print("".join(rand))

rand = []
for i in range(len(lista)):
    x = lista[i]
    rand.append(str(x) + " ")
    for y in lista[i + 1:]:
        if y != 0 and rest(x, y) != 1:
            rand.append(str(rest(x, 10)) + " ")
print("".join(rand))
