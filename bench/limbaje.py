#!/usr/bin/python3
"""The time limits of Python and Pascal against the fixtures they were set by: each natural
solution of tests/solutii/ (the straightforward algorithm, as a student writes it) graded by the
evaluator, and the solutions of bench/limbaje/ that grow slower (O(n^2) where the natural one is
O(n)). Prints, for each, its score and its slowest test: the CPU time against its limit. A
natural one should score 100 well within its limits, a slower one should not.

    bench/limbaje.py [--build build]"""

import argparse
import html
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(HERE)
NATURAL = os.path.join(SOURCE, "tests", "solutii")
SLOWER = os.path.join(HERE, "limbaje")
CASES = [  # (exercise, folder, solution)
    ("lista_inversa", NATURAL, "inversa.py"),
    ("lista_inversa", NATURAL, "inversa.pas"),
    ("imagine_zone", NATURAL, "zone.py"),
    ("imagine_zone", NATURAL, "zone.pas"),
    ("stiva_simpla", NATURAL, "stiva.py"),
    ("stiva_simpla", NATURAL, "stiva.pas"),
    ("stiva_resturi", NATURAL, "resturi.py"),
    ("stiva_resturi", NATURAL, "resturi.pas"),
    ("ciocolata_drum", NATURAL, "ciocolata.py"),
    ("ciocolata_drum", NATURAL, "ciocolata.pas"),
    ("lista_inversa", SLOWER, "inversa_insert.py"),
    ("lista_inversa", SLOWER, "inversa_la_capat.pas"),
]
CELL = re.compile(r'title="test (\d+): ([^"]*?)\ntimp ([0-9.]+) s \(limita ([0-9.]+) s\)')


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(SOURCE, "build"))
    args = parser.parse_args()
    evaluator = os.path.join(os.path.abspath(args.build), "bin", "evaluator")
    print("%-15s %-22s %8s  %s" % ("exercitiu", "solutie", "punctaj", "cel mai lent test"))
    with tempfile.TemporaryDirectory(prefix="limbaje-") as work:
        for exercise, folder, name in CASES:
            page = os.path.join(work, "pagina.html")
            p = subprocess.run([evaluator, exercise, os.path.join(folder, name), "-j", "2",
                                "--raport", page, "--csv", os.path.join(work, "v.csv")],
                               cwd=work, capture_output=True, text=True, timeout=1800)
            if p.returncode not in (0, 1):
                print("%s %s: evaluator %d\n%s" % (exercise, name, p.returncode, p.stderr))
                return 1
            with open(page, encoding="utf-8") as f:
                cells = CELL.findall(html.unescape(f.read()))
            with open(os.path.join(work, "v.csv"), encoding="utf-8") as f:
                score = f.read().splitlines()[1].split(",")[1]
            if not cells:
                print("%-15s %-22s %8s  -" % (exercise, name, score))
                continue
            k, verdict, seconds, limit = max(cells, key=lambda c: float(c[2]))
            print("%-15s %-22s %8s  test %s: %s s din %s s, %s" %
                  (exercise, name, score, k, seconds, limit, verdict))
    return 0


if __name__ == "__main__":
    sys.exit(main())
