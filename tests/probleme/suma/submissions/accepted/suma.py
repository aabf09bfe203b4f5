# The sum, in Python: its integers have no bound.
import sys

numbers = sys.stdin.read().split()
n = int(numbers[0])
print(sum(int(x) for x in numbers[1:n + 1]))
