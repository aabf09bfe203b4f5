# lista_inversa: fiecare numar se pune la inceputul unei liste inlantuite.
import sys


class Nod:
    def __init__(self, valoare, urmator):
        self.valoare = valoare
        self.urmator = urmator


cap = None
for cuvant in sys.stdin.read().split():
    x = int(cuvant)
    if x <= 0:
        break
    cap = Nod(x, cap)

bucati = []
p = cap
while p is not None:
    bucati.append(str(p.valoare) + " ")
    p = p.urmator
print("".join(bucati))
