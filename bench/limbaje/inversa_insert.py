# lista_inversa cu list.insert(0, x): fiecare adaugare muta toata lista, O(n^2).
import sys

lista = []
for cuvant in sys.stdin.read().split():
    x = int(cuvant)
    if x <= 0:
        break
    lista.insert(0, x)
print("".join(str(x) + " " for x in lista))
