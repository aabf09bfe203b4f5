# stiva_simpla: numerele in ordinea tastarii, inainte de fiecare citire un mesaj.
import sys

cuvinte = sys.stdin.read().split()
lista = []
k = 0
while True:
    if k == 0:
        sys.stdout.write("iata primul element")
    else:
        sys.stdout.write("baga un element")
    if k == len(cuvinte):
        break
    x = int(cuvinte[k])
    k += 1
    lista.append(x)
    if x <= 0:
        break

for x in lista:
    sys.stdout.write(str(x))
sys.stdout.write("\n")
