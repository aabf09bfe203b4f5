import sys

numere = [int(x) for x in sys.stdin.read().split()
print(numere)
