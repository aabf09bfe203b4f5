#!/usr/bin/python3
"""The web judge against the evaluator, on lista_inversa.

Throughput: the same solutions (copies of the fixture solutions, one set per student, each copy
with a comment of its student's, so that none is a program the judge kept) graded by a judge
started with -j N, each submitted by its student over HTTP, and by one
`evaluator lista_inversa ... -j N` on the same files. Prints the submissions graded per minute of
each, from the first submission to the last verdict; with --runde R, the two take turns R times and
each round is printed, then the median, so that a machine whose load changes weighs on both alike.

Latency: one submission alone on an idle judge (a right one, one that loops, one right but slow),
from its POST to its verdict, against `evaluator lista_inversa F -s 1 -n 20 -j N` on the same file
(the judge's seed and tests), --repetari R times each, taking turns, then the median; each
submission's source differs by a comment, so that no compiled program is reused. The judge's
answers are made once, before the first measured submission; the evaluator runs the model on
every grading. Per test: the judge's cost (the time to the verdict times the runs at once, over
the tests) against its floor, the solution's own CPU time on the test (the mean the judge stored)
plus the start of an empty sandbox (bwrap around /bin/true, measured in the same run).

Everything runs on 127.0.0.1, in temporary folders that go at the end.

    bench/judecator.py [--build build] [-j N] [--elevi K] [--runde R] [--repetari R]
                       [--doar debit|latenta]"""

import argparse
import json
import os
import shutil
import subprocess
import sqlite3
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


def student_copy(name, k):
    """Student k's copy of a fixture: its own bytes, as students' sources are, so that the judge
    compiles each one as the evaluator does."""
    return read(name) + ("\n/* elevul %d */\n" % k).encode()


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
        for k, c in enumerate(clients):
            for name in FILES:
                r = jc.submit(c, "lista_inversa", name, student_copy(name, k))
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
                    f.write(student_copy(name, k))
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


LATENCY = [("corecta", "inversa.c"), ("bucla", "bucla.cpp"), ("lenta, corecta", "incet.cpp")]


def median(values):
    ordered = sorted(values)
    return ordered[len(ordered) // 2]


def unique_source(name, k):
    """The fixture with a comment of its own: the same program, a source never graded before."""
    return read(name) + ("\n/* masurarea %d, %s */\n" % (k, time.time())).encode()


def web_seconds(client, data_db, name, source):
    """From the POST to the verdict seen on the submission's state; its tests' CPU times."""
    start = time.time()
    r = jc.submit(client, "lista_inversa", name, source)
    assert r.status == 303, (r.status, r.text[:300])
    i = int(r.header("Location").rsplit("/", 1)[1])
    end = start + 600
    while time.time() < end:
        state = json.loads(client.get("/trimitere/%d.json" % i).text)
        if state["stare"] == "evaluat":
            break
        time.sleep(0.02)
    seconds = time.time() - start
    db = sqlite3.connect(data_db, timeout=30)
    try:
        cpu = [x for (x,) in db.execute("SELECT seconds FROM result_tests WHERE submission_id = ? "
                                        "ORDER BY k", (i,))]
    finally:
        db.close()
    return seconds, cpu


def command_line_seconds(evaluator, jobs, name, source, isolated):
    work = tempfile.mkdtemp(prefix="judecator-latenta-")
    try:
        with open(os.path.join(work, name), "wb") as f:
            f.write(source)
        args = [evaluator, "lista_inversa", name, "-s", "1", "-n", "20", "-j", str(jobs)]
        if not isolated:
            args.append("--fara-izolare")
        start = time.time()
        subprocess.run(args, cwd=work, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       timeout=600)
        return time.time() - start
    finally:
        shutil.rmtree(work, ignore_errors=True)


def empty_sandbox_seconds(count=10):
    """The median start of a sandbox like a run's, around /bin/true."""
    work = tempfile.mkdtemp(prefix="judecator-sandbox-")
    try:
        args = [shutil.which("bwrap") or "bwrap", "--unshare-all", "--as-pid-1",
                "--die-with-parent", "--new-session", "--cap-drop", "ALL"]
        for d in ["/usr", "/bin", "/sbin", "/lib", "/lib32", "/lib64", "/libx32"]:
            if os.path.islink(d):
                args += ["--symlink", os.readlink(d), d]
            elif os.path.isdir(d):
                args += ["--ro-bind", d, d]
        args += ["--proc", "/proc", "--dev", "/dev", "--tmpfs", "/tmp", "--bind", work, "/lucru",
                 "--chdir", "/lucru", "--clearenv", "--", "/bin/true"]
        times = []
        for _ in range(count):
            start = time.time()
            subprocess.run(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)
            times.append(time.time() - start)
        return median(times)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def latency(evaluator, jobs, repeats, isolated):
    judge = jc.Judge(extra=["-j", str(jobs)], isolated=isolated).start()
    try:
        t = jc.set_password(judge)
        t.get("/profesor/setari")
        t.post("/profesor/setari", {"per_minute": "1000", "queue_max": "100000"})
        codes = jc.add_students(t, ["Elev"])
        jc.open_exercise(t, "lista_inversa")
        c = jc.log_in(judge, "Elev", codes["Elev"])
        db = os.path.join(judge.data, "judecator.sqlite")
        web_seconds(c, db, "inversa.c", unique_source("inversa.c", -1))  # the model's answers
        sandbox = empty_sandbox_seconds() if isolated else 0.0
        rows = []
        for what, name in LATENCY:
            web, cli, cpu = [], [], []
            for k in range(repeats):
                source = unique_source(name, k)
                seconds, times = web_seconds(c, db, name, source)
                web.append(seconds)
                cpu += times
                cli.append(command_line_seconds(evaluator, jobs, name, source, isolated))
            tests = max(1, len(cpu) // repeats)
            rows.append((what, name, median(web), median(cli), tests, sum(cpu) / max(1, len(cpu))))
    finally:
        judge.stop()
        judge.remove()
    print("latenta: o trimitere singura, -j %d, samanta 1, -n 20 (mediana din %d)%s" %
          (jobs, repeats, "" if isolated else ", fara izolare"))
    print("%-26s %10s %10s %7s | pe test: %9s %9s %9s" %
          ("solutia", "judecator", "evaluator", "raport", "judecator", "evaluator", "podea"))
    for what, name, web, cli, tests, cpu in rows:
        slots = min(jobs, tests)
        print("%-26s %8.2f s %8.2f s %6.1fx | %7s %7.3f s %7.3f s %7.3f s (%.3f procesor + %.3f "
              "sandbox, %d teste)" %
              ("%s (%s)" % (what, name), web, cli, web / cli, "", web * slots / tests,
               cli * slots / tests, cpu + sandbox, cpu, sandbox, tests))


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    p.add_argument("--build", default=os.path.join(SOURCE, "build"))
    p.add_argument("-j", type=int, default=os.cpu_count() or 2)
    p.add_argument("--elevi", type=int, default=10)
    p.add_argument("--runde", type=int, default=1)
    p.add_argument("--repetari", type=int, default=5, help="masurarile latentei, fiecare solutie")
    p.add_argument("--doar", choices=["debit", "latenta"], help="doar o parte")
    a = p.parse_args()
    jc.BIN = os.path.abspath(os.path.join(a.build, "bin", "judecator"))
    evaluator = os.path.abspath(os.path.join(a.build, "bin", "evaluator"))
    isolated = jc.sandbox_works()
    if a.doar != "debit":
        latency(evaluator, a.j, a.repetari, isolated)
    if a.doar == "latenta":
        return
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
