"""Faults the judge survives, on 127.0.0.1: killed with SIGKILL at twenty random moments of a
graded load and started again each time, every accepted submission ends with exactly one result
and the database is whole, while a second judge on the same folder refuses, saying why; its data
folder on a small filesystem that fills up (as root, in a mount namespace of its own; skipped
otherwise), a submission refused with a page that says so, nothing accepted lost, and the judge
working again once there is room; solutions that fork without end, flood their output or sleep,
while the other students' pages still answer and the grading of the rest goes on."""

import errno
import http.client
import json
import os
import random
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import judecator_client as jc  # noqa: E402
import temporar  # noqa: E402

SOLUTII = os.path.join(jc.SOURCE, "tests", "solutii")
EX = "lista_inversa"
MIX = ["inversa.c", "in_ordine.cpp", "cade.cpp", "nu_compileaza.cpp", "spatii.cpp", "incet.cpp"]
# The most any page may take to answer while the workers are busy: the load bench's 99th
# percentile is a few milliseconds; this bound only says that a page is not held up.
SLOW_PAGE = 3.0


def read(name):
    with open(os.path.join(SOLUTII, name), "rb") as f:
        return f.read()


def drain(judge):
    """Reads the judge's error stream as it comes, so that a full pipe never stops it."""
    lines = []

    def run():
        for line in iter(judge.proc.stderr.readline, b""):
            lines.append(line.decode("utf-8", "replace"))
    threading.Thread(target=run, daemon=True).start()
    return lines


def submit(student, name, data=None):
    """The submission's id when it was accepted, else None (the judge may be dying)."""
    try:
        student.get("/exercitiu/" + EX)
        r = jc.submit(student, EX, name, read(name) if data is None else data)
    except (OSError, ValueError, http.client.HTTPException):
        return None
    if r.status == 303:
        return int(r.header("Location").rsplit("/", 1)[1])
    return None


def results_of(data):
    db = sqlite3.connect(os.path.join(data, "judecator.sqlite"), timeout=30)
    try:
        integrity = db.execute("PRAGMA integrity_check").fetchone()[0]
        stored = [i for (i,) in db.execute("SELECT id FROM submissions ORDER BY id")]
        results = dict(db.execute("SELECT s.id, COUNT(r.submission_id) FROM submissions s LEFT "
                                  "JOIN results r ON r.submission_id = s.id GROUP BY s.id"))
        queued = db.execute("SELECT COUNT(*) FROM queue").fetchone()[0]
        tests = dict(db.execute("SELECT submission_id, COUNT(*) FROM result_tests "
                                "GROUP BY submission_id"))
    finally:
        db.close()
    return integrity, stored, results, queued, tests


class Kills(unittest.TestCase):
    def test_twenty_kills_during_a_graded_load(self):
        rng = random.Random(int(os.environ.get("SAMANTA_CADERI", "31")))
        judge = jc.Judge(extra=["-j", "3"]).start()
        data = judge.data
        accepted = []
        refusals = []
        try:
            names = ["Elev %d" % k for k in range(6)]
            _, students = jc.lab_class(judge, names, EX, teste="3")
            clients = list(students.values())
            for k in range(12):
                i = submit(clients[k % len(clients)], MIX[k % len(MIX)])
                self.assertIsNotNone(i)
                accepted.append(i)
            for kill in range(20):
                if kill in (4, 14):
                    p = subprocess.run([jc.BIN, "--date", data, "--port", "0", "--fara-izolare"],
                                       capture_output=True, timeout=60, env=jc.child_env())
                    refusals.append((p.returncode, p.stderr))
                # A few more submissions, racing the kill: accepted only when answered so.
                who, what = rng.choice(clients), [rng.choice(MIX) for k in range(3)]
                racing = threading.Thread(target=lambda: accepted.extend(
                    i for i in (submit(who, name) for name in what) if i))
                racing.start()
                time.sleep(rng.uniform(0.05, 1.5))
                judge.kill()
                racing.join(60)
                judge.stop()
                judge = jc.Judge(data=data).start()
                for c in clients:
                    c.port = judge.port
            for c in clients:
                self.assertEqual(c.get("/elev").status, 200)  # the sessions outlive the kills
            end = time.time() + 600
            while time.time() < end and results_of(data)[3] > 0:
                time.sleep(0.5)
        finally:
            judge.stop()
        try:
            for code, err in refusals:
                self.assertEqual(code, 1)
                self.assertIn(b"alt judecator (pid", err)
                self.assertIn(b"foloseste deja directorul", err)
            integrity, stored, results, queued, tests = results_of(data)
            print("20 opriri cu SIGKILL: %d trimiteri primite, %d in baza, %d cu un rezultat; "
                  "integrity_check %s" % (len(accepted), len(stored),
                                          sum(1 for n in results.values() if n == 1), integrity))
            self.assertEqual(integrity, "ok")
            self.assertEqual(queued, 0)
            self.assertTrue(set(accepted) <= set(stored))
            self.assertEqual({i: results[i] for i in stored}, {i: 1 for i in stored})
            # Each graded whole: every compiled submission has a row for each of the same tests
            # (the examples, the boundary tests, then the 3 generated ones).
            self.assertEqual(len(set(tests.values())), 1, tests)
            self.assertGreater(min(tests.values()), 3)
        finally:
            shutil.rmtree(data, ignore_errors=True)


def children_of(pid):
    found = []
    for task in os.listdir("/proc/%d/task" % pid):
        with open("/proc/%d/task/%s/children" % (pid, task)) as f:
            found += [int(c) for c in f.read().split()]
    return found


class DeadRunner(unittest.TestCase):
    def test_runner_killed_during_a_grading(self):
        judge = jc.Judge(extra=["-j", "1"]).start()
        data = judge.data
        try:
            _, students = jc.lab_class(judge, ["Ana"], EX, teste="3")
            ana = students["Ana"]
            first = submit(ana, "incet.cpp")
            self.assertIsNotNone(first)
            end = time.time() + 60
            while time.time() < end and json.loads(ana.get(
                    "/trimitere/%d.json" % first).text)["stare"] != "evaluare":
                time.sleep(0.05)
            time.sleep(0.3)
            # The judge's one child is its runner, which forks the runs.
            runners = children_of(judge.proc.pid)
            self.assertEqual(len(runners), 1, runners)
            os.kill(runners[0], signal.SIGKILL)
            code = judge.proc.wait(timeout=60)
            err = judge.proc.stderr.read().decode("utf-8", "replace")
            self.assertEqual(code, 1, err)
            self.assertIn("procesul care ruleaza solutiile nu mai exista (ucis de semnalul "
                          "SIGKILL)", err)
            _, _, results, queued, _ = results_of(data)
            self.assertEqual((results[first], queued), (0, 1))  # no grade for runs not made
            judge.stop()
            judge = jc.Judge(data=data).start()
            ana.port = judge.port
            self.assertEqual(jc.wait_graded(ana, first, timeout=300)["punctaj"], 100)
            second = submit(ana, "inversa.c")
            self.assertEqual(jc.wait_graded(ana, second, timeout=300)["punctaj"], 100)
        finally:
            judge.stop()
            shutil.rmtree(data, ignore_errors=True)


class FullDisk(unittest.TestCase):
    def test_data_on_a_full_filesystem(self):
        if os.geteuid() != 0:
            self.skipTest("doar ca root: un tmpfs mic se monteaza intr-un spatiu de montare "
                          "propriu (unshare -m)")
        p = subprocess.run(["unshare", "-m", "--propagation", "private", sys.executable,
                            os.path.abspath(__file__), "FullDisk.inside"],
                           env=dict(os.environ, CADERI_IN_SPATIU="1"), capture_output=True,
                           timeout=600)
        out = p.stdout.decode("utf-8", "replace") + p.stderr.decode("utf-8", "replace")
        print(out)
        if p.returncode == 77:
            self.skipTest(out.strip().splitlines()[-1])
        self.assertEqual(p.returncode, 0, out)

    def inside(self):
        if not os.environ.get("CADERI_IN_SPATIU"):
            self.skipTest("ruleaza doar in spatiul de montare al testului de mai sus")
        folder = tempfile.mkdtemp(prefix="judecator-plin-")
        # Room for a wrong answer's result with its kept files (several MB) twice, in the
        # write-ahead log and in the database its checkpoint grows: graded before the filler
        # comes, it would otherwise hold the room the recovery needs.
        m = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=32m", "tmpfs", folder],
                           capture_output=True)
        if m.returncode != 0:
            print("sarit: nu se poate monta un tmpfs: " + m.stderr.decode())
            sys.exit(77)
        try:
            self.full_disk(folder)
        finally:
            subprocess.run(["umount", "-l", folder])
            os.rmdir(folder)

    def full_disk(self, folder):
        judge = jc.Judge(data=os.path.join(folder, "date"), extra=["-j", "2"]).start()
        errors = drain(judge)
        try:
            self.fill_and_free(judge, folder, errors)
        except BaseException:
            # Why the judge did not grade or answer: its own words, printed with the failure.
            print("erorile judecatorului:\n" + "".join(errors[-200:]))
            raise

    def fill_and_free(self, judge, folder, errors):
        try:
            t, students = jc.lab_class(judge, ["Ana Popescu"], EX, teste="3")
            ana = students["Ana Popescu"]
            accepted = [submit(ana, "inversa.c"), submit(ana, "in_ordine.cpp")]
            self.assertNotIn(None, accepted)
            filler = os.path.join(folder, "umplutura")
            # Unbuffered: the bytes that did not fit are not written again at the close.
            with open(filler, "wb", buffering=0) as f:
                try:
                    for k in range(1000):  # 64 MB at most, in 64 KB steps
                        f.write(b"\0" * 65536)
                        f.flush()
                except OSError as e:
                    self.assertEqual(e.errno, errno.ENOSPC)
            # Sources big enough that the database must grow to hold them: some may still fit
            # in the room its files had, then it refuses.
            big = b"// " + b"x" * 60000 + b"\n" + read("inversa.c")
            refused = None
            for k in range(40):
                ana.get("/exercitiu/" + EX)
                r = ana.post_multipart("/exercitiu/%s/trimite" % EX, {}, {"fisier": ("a.c", big)})
                if r.status == 303:
                    accepted.append(int(r.header("Location").rsplit("/", 1)[1]))
                    continue
                refused = r
                break
            self.assertIsNotNone(refused, "discul plin, dar trimiterile sunt primite")
            print("disc plin: trimiterea -> %d, %s" % (refused.status, refused.text[
                refused.text.find("<h1>") + 4:refused.text.find("</h1>")]))
            self.assertEqual(refused.status, 503)
            self.assertIn("discul e plin", refused.text)
            self.assertEqual(refused.header("Retry-After"), "60")
            _, stored, _, _, _ = results_of(judge.data)
            self.assertEqual(stored, accepted)  # nothing half-stored, nothing accepted lost
            # The pages still answer while the disk is full.
            self.assertEqual(ana.get("/elev").status, 200)
            self.assertEqual(t.get("/profesor").status, 200)
            os.remove(filler)
            accepted.append(submit(ana, "spatii.cpp"))
            self.assertIsNotNone(accepted[-1], "nu primeste trimiteri dupa ce s-a facut loc")
            points = [jc.wait_graded(ana, i, timeout=300)["punctaj"] for i in accepted]
            self.assertEqual(points[0], 100)
            self.assertLess(points[1], 100)
            self.assertEqual(set(points[2:]), {100})
        finally:
            judge.stop()
        integrity, stored, results, queued, _ = results_of(judge.data)
        self.assertEqual((integrity, queued), ("ok", 0))
        self.assertEqual(stored, accepted)
        self.assertEqual(set(results.values()), {1})
        print("dupa eliberare: %d trimiteri, fiecare cu un rezultat; integrity_check %s; "
              "erorile judecatorului: %d randuri" % (len(stored), integrity, len(errors)))


class Runaway(unittest.TestCase):
    def test_runaway_solutions(self):
        judge = jc.Judge(extra=["-j", "4"]).start()
        drain(judge)
        try:
            names = ["Fugar", "Ana", "Ion", "Maria"]
            t, students = jc.lab_class(judge, names, EX, teste="3")
            # The forks' children named for this run alone, so that another run's do not count.
            children = "furca_%08x" % random.getrandbits(32)
            forks = read("furca.cpp").replace(b'"furca_copil"', b'"%s"' % children.encode())
            bad = {name: submit(students["Fugar"], name, forks if name == "furca.cpp" else None)
                   for name in ("furca.cpp", "scrie_mult.cpp", "doarme.cpp")}
            good = {}
            for k, n in enumerate(names[1:]):
                for name in ("inversa.c", "in_ordine.cpp"):
                    good[(n, name)] = submit(students[n], name)
            self.assertNotIn(None, list(bad.values()) + list(good.values()))
            latencies, states, overlap = [], {}, 0
            end = time.time() + 600
            while time.time() < end:
                runaways = [json.loads(students["Fugar"].get("/trimitere/%d.json" % i).text)
                            ["stare"] for i in bad.values()]
                if "evaluare" in runaways and any(states.get(i, {}).get("stare") in (
                        "evaluare", "evaluat") for i in good.values()):
                    overlap += 1
                for (n, name), i in good.items():
                    for path in ("/elev?parte=1", "/trimitere/%d.json" % i):
                        t0 = time.time()
                        r = students[n].get(path)
                        latencies.append(time.time() - t0)
                        self.assertEqual(r.status, 200, path)
                        if path.endswith(".json"):
                            states[i] = json.loads(r.text)
                t0 = time.time()
                self.assertEqual(t.get("/profesor?parte=1").status, 200)
                latencies.append(time.time() - t0)
                if all(states.get(i, {}).get("stare") == "evaluat" for i in good.values()):
                    break
                time.sleep(0.3)
            for (n, name), i in good.items():
                if name == "inversa.c":
                    self.assertEqual(states[i]["punctaj"], 100, n)
                else:
                    self.assertLess(states[i]["punctaj"], 100, n)
            graded_bad = {name: jc.wait_graded(students["Fugar"], i, timeout=600)
                          for name, i in bad.items()}
            latencies.sort()
            print("fugare: %s; paginile celorlalti: %d cereri, p50 %.3f s, p99 %.3f s, cea mai "
                  "mare %.3f s; de %d ori ceilalti evaluati cat se evaluau fugarii" %
                  ({n: (g["punctaj"], g["verdicte"][:1]) for n, g in graded_bad.items()},
                   len(latencies), latencies[len(latencies) // 2],
                   latencies[int(0.99 * len(latencies))], latencies[-1], overlap))
            self.assertLess(latencies[-1], SLOW_PAGE)
            # The rest was being graded while the runaways still were.
            self.assertGreater(overlap, 0)
            for name, g in graded_bad.items():
                self.assertEqual(g["punctaj"], 0, name)
            # The flood's report stays small, and no child of the forks is left.
            page = t.get("/trimitere/%d" % bad["scrie_mult.cpp"])
            self.assertLess(len(page.body), 200 * 1024)
            left = []
            for pid in os.listdir("/proc"):
                try:
                    with open("/proc/%s/comm" % pid) as f:
                        if f.read().strip() == children:
                            left.append(pid)
                except OSError:
                    pass
            self.assertEqual(left, [])
        finally:
            judge.stop()
            judge.remove()


if __name__ == "__main__":
    if not os.environ.get("CADERI_IN_SPATIU"):
        temporar.own_temporary_directory()
    if len(sys.argv) > 1 and sys.argv[1] == "FullDisk.inside":
        FullDisk("inside").inside()
        sys.exit(0)
    unittest.main(verbosity=2)
