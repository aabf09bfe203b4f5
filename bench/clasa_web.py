#!/usr/bin/python3
"""A class on the web judge: K students log in and submit M solutions each of lista_inversa (a mix
of right, wrong, slow and crashing ones from tests/solutii/) at random moments of a window, while
each polls its pages, and the teacher the class table. It reports the submissions accepted,
graded, lost and graded twice, the pages' latency (median and 99th percentile) while the workers
are busy, the time until the last verdict, and compares the class table with the evaluator's
grading of the same files with the same seed at the command line. Everything runs on 127.0.0.1,
in temporary folders that go at the end; every wait is bounded.

    bench/clasa_web.py [--build build] [--elevi 30] [--trimiteri 5] [--fereastra 60] [-j N]
                       [--teste 20] [--scurt]

Exit status: 0 when nothing is lost, nothing graded twice and the tables agree; 1 otherwise;
77 when the judge is not built."""

import argparse
import csv
import io
import json
import os
import random
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(SOURCE, "judecator", "teste"))
os.environ.setdefault("SOURCE_DIR", SOURCE)
import judecator_client as jc  # noqa: E402
import temporar  # noqa: E402

EXERCISE = "lista_inversa"
# A student's k-th solution is POOL[(student + k) % len(POOL)]: every kind comes up, and the
# students' best scores differ. Each one's verdict does not depend on the machine's load.
POOL = ["inversa.c", "in_ordine.cpp", "incet.cpp", "cade.cpp", "primele_1000.cpp",
        "nu_compileaza.cpp", "spatii.cpp"]
SEED = 7


def read(name):
    with open(os.path.join(SOURCE, "tests", "solutii", name), "rb") as f:
        return f.read()


def percentile(values, p):
    if not values:
        return float("nan")
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(p / 100.0 * len(ordered)))]


class Class:
    """The state the students' threads share: what each submitted and saw, under one lock."""

    def __init__(self):
        self.lock = threading.Lock()
        self.accepted = []     # (student name, solution file, id)
        self.refused = []      # (student name, status, page's first words)
        self.polls = []        # (start, seconds, path)
        self.submits = []      # (start, seconds)
        self.graded_at = {}    # id -> when its verdict was first seen
        self.regressed = set()  # ids seen graded, then not graded again
        self.errors = []


def student(judge, cls, name, code, files, window, start, deadline, rng):
    """Logs in, submits its files at random moments of the window, polls its pages."""
    try:
        s = jc.log_in(judge, name, code)
        s.get("/exercitiu/" + EXERCISE)
        moments = sorted(rng.uniform(0, window) for _ in files)
        mine = []
        seen = {}
        k = 0
        while time.time() < deadline:
            now = time.time() - start
            if k < len(files) and now >= moments[k]:
                s.get("/exercitiu/" + EXERCISE)
                t0 = time.time()
                r = jc.submit(s, EXERCISE, files[k], read(files[k]))
                with cls.lock:
                    cls.submits.append((t0, time.time() - t0))
                    if r.status == 303:
                        i = int(r.header("Location").rsplit("/", 1)[1])
                        cls.accepted.append((name, files[k], i))
                        mine.append(i)
                    else:
                        cls.refused.append((name, r.status, r.text[:200]))
                k += 1
                continue
            for path in ["/elev?parte=1"] + ["/trimitere/%d.json" % i for i in mine[-1:]] + \
                    ["/trimitere/%d.json" % i for i in mine if seen.get(i) != "evaluat"][:2]:
                t0 = time.time()
                r = s.get(path)
                t1 = time.time()
                with cls.lock:
                    cls.polls.append((t0, t1 - t0, path))
                if r.status != 200:
                    with cls.lock:
                        cls.errors.append("%s %s: %d" % (name, path, r.status))
                    continue
                if path.endswith(".json"):
                    state = json.loads(r.text)
                    i = state["id"]
                    with cls.lock:
                        if state["stare"] == "evaluat":
                            cls.graded_at.setdefault(i, t1)
                        elif seen.get(i) == "evaluat":
                            cls.regressed.add(i)
                    seen[i] = state["stare"]
            if k == len(files) and all(seen.get(i) == "evaluat" for i in mine):
                return
            time.sleep(rng.uniform(0.5, 1.5))
    except Exception as e:  # a thread's failure is reported, not lost
        with cls.lock:
            cls.errors.append("%s: %r" % (name, e))


def teacher_polls(t, cls, stop):
    while not stop.wait(2):
        t0 = time.time()
        r = t.get("/profesor?parte=1")
        with cls.lock:
            cls.polls.append((t0, time.time() - t0, "/profesor?parte=1"))
            if r.status != 200:
                cls.errors.append("profesor: %d" % r.status)


def command_line_table(evaluator, accepted, tests, jobs, isolated):
    """The evaluator's grading of the same files: each student's best score and count."""
    work = tempfile.mkdtemp(prefix="clasa-web-cli-")
    try:
        paths, owner = [], {}
        for k, (name, filename, i) in enumerate(accepted):
            folder = os.path.join(work, "t%04d" % i)
            os.makedirs(folder)
            with open(os.path.join(folder, filename), "wb") as f:
                f.write(read(filename))
            rel = os.path.join("t%04d" % i, filename)
            paths.append(rel)
            owner[rel] = name
        args = [evaluator, EXERCISE] + paths + ["-s", str(SEED), "-n", str(tests), "-j",
                                                str(jobs), "--csv", "clasa.csv"]
        if not isolated:
            args.append("--fara-izolare")
        started = time.time()
        p = subprocess.run(args, cwd=work, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                           timeout=1800, env=jc.child_env())
        seconds = time.time() - started
        if p.returncode not in (0, 1):
            raise RuntimeError("evaluatorul: " + p.stderr.decode("utf-8", "replace")[-500:])
        table = {}
        with open(os.path.join(work, "clasa.csv"), encoding="utf-8") as f:
            for row in list(csv.reader(f))[1:]:
                name = owner[row[0]]
                best, count = table.get(name, (-1, 0))
                table[name] = (max(best, int(row[1])), count + 1)
        return table, seconds
    finally:
        shutil.rmtree(work, ignore_errors=True)


def web_table(t):
    # UTF-8 with a byte order mark and ';' between fields, as a Romanian spreadsheet reads it.
    rows = list(csv.reader(io.StringIO(t.get("/profesor/tabel.csv").body.decode("utf-8-sig")),
                           delimiter=";"))
    column = rows[0].index(EXERCISE)
    table = {}
    for row in rows[1:]:
        if int(row[column + 1]):
            table[row[0].lstrip("'")] = (int(row[column]) if row[column] else -1,
                                         int(row[column + 1]))
    return table


def run(a):
    rng = random.Random(a.samanta)
    judge = jc.Judge(extra=["-j", str(a.j)]).start()
    cls = Class()
    try:
        t = jc.set_password(judge)
        t.get("/profesor/setari")
        r = t.post("/profesor/setari", {"samanta": str(SEED), "teste": str(a.teste)})
        assert r.status == 200, r.text[:300]
        names = ["Elev %02d" % k for k in range(a.elevi)]
        codes = jc.add_students(t, names)
        jc.open_exercise(t, EXERCISE)
        start = time.time()
        deadline = start + a.fereastra + a.asteptare
        threads = []
        for k, name in enumerate(names):
            files = [POOL[(k + m) % len(POOL)] for m in range(a.trimiteri)]
            threads.append(threading.Thread(
                target=student, args=(judge, cls, name, codes[name], files, a.fereastra, start,
                                      deadline, random.Random(rng.random()))))
        stop = threading.Event()
        watcher = threading.Thread(target=teacher_polls, args=(t, cls, stop))
        for th in threads + [watcher]:
            th.start()
        for th in threads:
            th.join(max(1, deadline + 30 - time.time()))
        stop.set()
        watcher.join(30)

        db = sqlite3.connect(os.path.join(judge.data, "judecator.sqlite"), timeout=30)
        try:
            results = dict(db.execute("SELECT submission_id, COUNT(*) FROM results "
                                      "GROUP BY submission_id").fetchall())
            stored = {i for (i,) in db.execute("SELECT id FROM submissions")}
            integrity = db.execute("PRAGMA integrity_check").fetchone()[0]
        finally:
            db.close()
        web = web_table(t)
    finally:
        judge.stop()
        judge.remove()

    ids = [i for _, _, i in cls.accepted]
    lost = [i for i in ids if i not in stored or results.get(i, 0) == 0]
    twice = sorted({i for i in ids if results.get(i, 0) > 1} | cls.regressed)
    graded = [i for i in ids if results.get(i, 0) >= 1]
    first = min((p[0] for p in cls.polls), default=start)
    last = max(cls.graded_at.values(), default=float("nan"))
    busy = [p[1] for p in cls.polls if first <= p[0] <= last]
    cli, cli_seconds = command_line_table(os.path.join(a.build, "bin", "evaluator"),
                                          cls.accepted, a.teste, a.j, judge.isolated)

    print("%s, %d elevi x %d trimiteri in %d s, %d teste, samanta %d, -j %d%s" %
          (EXERCISE, a.elevi, a.trimiteri, a.fereastra, a.teste, SEED, a.j,
           "" if judge.isolated else ", fara izolare"))
    print("trimiteri primite        %d (refuzate %d)" % (len(ids), len(cls.refused)))
    print("evaluate                 %d" % len(graded))
    print("pierdute                 %d" % len(lost))
    print("evaluate de doua ori     %d" % len(twice))
    print("pagini cerute            %d (%d cat lucrau evaluatorii)" % (len(cls.polls), len(busy)))
    print("latenta paginilor        p50 %.3f s, p99 %.3f s, cea mai mare %.3f s" %
          (percentile(busy, 50), percentile(busy, 99), max(busy, default=float("nan"))))
    sent = [d for _, d in cls.submits]
    print("trimiterea (POST)        p50 %.3f s, p99 %.3f s" % (percentile(sent, 50),
                                                            percentile(sent, 99)))
    print("ultima trimitere         la %.1f s de la inceput" %
          (max((t0 for t0, _ in cls.submits), default=start) - start))
    print("ultimul verdict          la %.1f s de la inceput" % (last - start))
    print("evaluatorul, aceleasi fisiere: %.1f s" % cli_seconds)
    print("baza de date             integrity_check: %s" % integrity)
    same = web == cli
    print("tabelul clasei           %s linia de comanda (%d elevi)" %
          ("la fel ca" if same else "DIFERIT de", len(cli)))
    problems = []
    if not same:
        for name in sorted(set(web) | set(cli)):
            if web.get(name) != cli.get(name):
                problems.append("%s: judecator %s, evaluator %s" %
                                (name, web.get(name), cli.get(name)))
    problems += ["refuzata: %s %d %s" % r for r in cls.refused]
    problems += cls.errors
    if lost:
        problems.append("pierdute: %s" % lost)
    if twice:
        problems.append("de doua ori: %s" % twice)
    if integrity != "ok":
        problems.append("integrity_check: " + integrity)
    for line in problems:
        print("  " + line)
    return 0 if not problems else 1


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    p.add_argument("--build", default=os.path.join(SOURCE, "build"))
    p.add_argument("--elevi", type=int, default=30)
    p.add_argument("--trimiteri", type=int, default=5)
    p.add_argument("--fereastra", type=int, default=60, help="secundele in care trimit")
    p.add_argument("--asteptare", type=int, default=600,
                   help="cat se asteapta, dupa fereastra, ultimul verdict")
    p.add_argument("-j", type=int, default=min(6, os.cpu_count() or 2))
    p.add_argument("--teste", type=int, default=20)
    p.add_argument("--samanta", type=int, default=1, help="a momentelor trimiterilor")
    p.add_argument("--scurt", action="store_true", help="5 elevi x 2 trimiteri in 10 s, 5 teste")
    a = p.parse_args()
    if a.scurt:
        a.elevi, a.trimiteri, a.fereastra, a.teste = 5, 2, 10, 5
        a.j = min(a.j, 4)
    jc.BIN = os.path.join(a.build, "bin", "judecator")
    if not os.access(jc.BIN, os.X_OK):
        print("clasa_web: %s lipseste (judecatorul nu e construit); sarit" % jc.BIN)
        return 77
    temporar.own_temporary_directory(a.build)
    return run(a)


if __name__ == "__main__":
    sys.exit(main())
