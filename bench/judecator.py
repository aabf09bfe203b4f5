#!/usr/bin/python3
"""The web judge's throughput against the evaluator's: the same solutions (copies of the fixture
solutions of lista_inversa, one set per student) graded by a judge started with -j N, each
submitted by its student over HTTP, and by one `evaluator lista_inversa ... -j N` on the same
files. Prints the submissions graded per minute of each, from the first submission to the last
verdict; with --runde R, the two take turns R times and each round is printed, then the median,
so that a machine whose load changes weighs on both alike. Everything runs on 127.0.0.1, in
temporary folders that go at the end.

    bench/judecator.py [--build build] [-j N] [--elevi K] [--runde R]"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(SOURCE, "judecator", "teste"))
os.environ.setdefault("SOURCE_DIR", SOURCE)
import judecator_client as jc  # noqa: E402

FILES = ["inversa.c", "in_ordine.cpp", "primele_1000.cpp", "spatii.cpp", "recursiv.cpp",
         "cade.cpp"]


def read(name):
    with open(os.path.join(SOURCE, "tests", "solutii", name), "rb") as f:
        return f.read()


def judge_minutes(jobs, students, isolated):
    judge = jc.Judge(extra=["-j", str(jobs)], isolated=isolated).start()
    try:
        t = jc.set_password(judge)
        t.get("/profesor/setari")
        t.post("/profesor/setari", {"per_minute": "1000", "queue_max": "100000"})
        names = ["Elev %02d" % k for k in range(students)]
        codes = jc.add_students(t, names)
        jc.open_exercise(t, "lista_inversa")
        clients = [jc.log_in(judge, n, codes[n]) for n in names]
        for c in clients:
            c.get("/exercitiu/lista_inversa")
        start = time.time()
        ids = []
        for c in clients:
            for name in FILES:
                r = jc.submit(c, "lista_inversa", name, read(name))
                ids.append((c, int(r.header("Location").rsplit("/", 1)[1])))
        for c, i in ids:
            jc.wait_graded(c, i, timeout=3600)
        return (time.time() - start) / 60, len(ids)
    finally:
        judge.stop()
        judge.remove()


def command_line_minutes(evaluator, jobs, students, isolated):
    work = tempfile.mkdtemp(prefix="judecator-bench-")
    try:
        paths = []
        for k in range(students):
            folder = os.path.join(work, "elev%02d" % k)
            os.makedirs(folder)
            for name in FILES:
                with open(os.path.join(folder, name), "wb") as f:
                    f.write(read(name))
                paths.append(os.path.join("elev%02d" % k, name))
        args = [evaluator, "lista_inversa"] + paths + ["-j", str(jobs)]
        if not isolated:
            args.append("--fara-izolare")
        start = time.time()
        subprocess.run(args, cwd=work, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       timeout=3600)
        return (time.time() - start) / 60, len(paths)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    p.add_argument("--build", default=os.path.join(SOURCE, "build"))
    p.add_argument("-j", type=int, default=os.cpu_count() or 2)
    p.add_argument("--elevi", type=int, default=10)
    p.add_argument("--runde", type=int, default=1)
    a = p.parse_args()
    jc.BIN = os.path.join(a.build, "bin", "judecator")
    evaluator = os.path.join(a.build, "bin", "evaluator")
    isolated = jc.sandbox_works()
    print("lista_inversa, %d elevi x %d solutii, -j %d%s" %
          (a.elevi, len(FILES), a.j, "" if isolated else ", fara izolare"))
    rates = {"judecatorul (HTTP)": [], "evaluatorul -j %d" % a.j: []}
    for k in range(a.runde):
        for what, (minutes, count) in [
                ("judecatorul (HTTP)", judge_minutes(a.j, a.elevi, isolated)),
                ("evaluatorul -j %d" % a.j,
                 command_line_minutes(evaluator, a.j, a.elevi, isolated))]:
            rates[what].append(count / minutes)
            print("%-22s %4d trimiteri in %6.1f s: %6.1f pe minut" %
                  (what, count, minutes * 60, count / minutes))
    if a.runde > 1:
        for what, values in rates.items():
            print("%-22s mediana: %6.1f pe minut" % (what, sorted(values)[len(values) // 2]))


if __name__ == "__main__":
    main()
