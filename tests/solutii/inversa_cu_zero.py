# lista_inversa, dar numarul care incheie citirea intra si el in lista.
import sys

numere = []
for cuvant in sys.stdin.read().split():
    x = int(cuvant)
    numere.append(x)
    if x <= 0:
        break

numere.reverse()
print("".join(str(x) + " " for x in numere))
