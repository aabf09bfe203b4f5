"""One pool of runs for every submission: a lone submission's tests run side by side, as many at
once as -j and never more; an older submission's tests take the free slots before a younger one's;
the submission's page says how far its grading got while it runs; one student's submissions are
graded one at a time, while another student's go ahead, and a submission regraded while it is
being graded waits for that grading; and a source graded again runs the program its first grading
compiled, when the language is the same."""

import glob
import json
import os
import sqlite3
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import judecator_client as jc  # noqa: E402
import temporar  # noqa: E402

SOLUTII = os.path.join(jc.SOURCE, "tests", "solutii")
EX = "lista_inversa"
# With one generated test: lista_inversa's 2 examples, its 11 boundary tests and 1 generated.
TESTS = 14


def read(name):
    with open(os.path.join(SOLUTII, name), "rb") as f:
        return f.read()


def class_of(judge, names):
    t, students = jc.lab_class(judge, names, EX, teste="1")
    return t, [students[n] for n in names]


def submit(student, name, data, language=None):
    student.get("/exercitiu/" + EX)
    language = language or ("c" if name.endswith(".c") else "cpp")
    r = student.post_multipart("/exercitiu/%s/trimite" % EX, {"limbaj": language},
                               {"fisier": (name, data)})
    assert r.status == 303, (r.status, r.text[:300])
    return int(r.header("Location").rsplit("/", 1)[1])


def state(client, i):
    return json.loads(client.get("/trimitere/%d.json" % i).text)


def solutions_below(root):
    """The solutions' processes running below the judge's process (never another judge's)."""
    parents, names = {}, {}
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open("/proc/%s/stat" % pid) as f:
                text = f.read()
        except OSError:
            continue
        name = text[text.index("(") + 1:text.rindex(")")]
        parents[int(pid)] = int(text[text.rindex(")") + 2:].split()[1])
        names[int(pid)] = name
    found = 0
    for pid, name in names.items():
        if name != "solutie":
            continue
        up, steps = parents.get(pid), 0
        while up and up != root and steps < 20:
            up, steps = parents.get(up), steps + 1
        found += up == root
    return found


class Pool(unittest.TestCase):
    def test_a_lone_submission_takes_every_slot(self):
        judge = jc.Judge(extra=["-j", "3"]).start()
        try:
            _, (s,) = class_of(judge, ["Ana"])
            i = submit(s, "bucla.cpp", read("bucla.cpp"))
            most, page, part, seen = 0, None, None, set()
            end = time.time() + 120
            while time.time() < end:
                most = max(most, solutions_below(judge.proc.pid))
                g = state(s, i)
                if g["stare"] == "evaluat":
                    break
                if g["stare"] == "evaluare" and "gata" in g:
                    self.assertEqual(g["teste"], TESTS)
                    seen.add(g["gata"])
                    # Test 1 loops: once it has run, it is the first failing test.
                    if g["primul_gresit"] == 1 and g["gata"] < TESTS and page is None:
                        page = s.get("/trimitere/%d" % i).text
                        part = s.get("/trimitere/%d?parte=1" % i).text
                time.sleep(0.05)
            self.assertEqual(g["stare"], "evaluat")
            self.assertEqual(g["verdicte"], ["Limita de timp depasita"] * TESTS)
            # Every loop at its 1 s limit: the tests ran three at once, and never more.
            self.assertEqual(most, 3)
            self.assertTrue(page, "pagina nu a fost vazuta in timpul evaluarii: %s" % seen)
            for text in (page, part):
                self.assertRegex(text, r"se evaluează: \d+ din 14 teste")
                self.assertIn("Primul test greșit</h2><p>Testul 1 (", text)
            self.assertIn('<noscript><meta http-equiv="refresh" content="2"></noscript>', page)
            done = s.get("/trimitere/%d" % i).text
            self.assertIn("poate are o buclă care nu se mai termină", done)
            self.assertNotIn("refresh", done)
            self.assertNotIn("se evaluează", done)
        finally:
            judge.stop()
            judge.remove()

    def test_the_oldest_submission_first(self):
        judge = jc.Judge(extra=["-j", "2"]).start()
        try:
            _, (a, b) = class_of(judge, ["Ana", "Dan"])
            older = submit(a, "incet.cpp", read("incet.cpp"))
            younger = submit(b, "incet.cpp", read("incet.cpp") + b"\n// alta\n")
            end = time.time() + 120
            samples = []
            while time.time() < end:
                x, y = state(a, older), state(b, younger)
                samples.append((x["stare"], x.get("gata"), y["stare"], y.get("gata")))
                if y["stare"] == "evaluat":
                    break
                time.sleep(0.02)
            self.assertEqual((x["stare"], y["stare"]), ("evaluat", "evaluat"))
            # While the older one compiles, the younger one's runs take the free slot; once the
            # older one's tests run, no test of the younger one starts until the older one has
            # fewer tests left than its runs that wait for a slot (two for each slot): only those
            # of the younger one's already running when the older one's tests began end.
            testing = [young_done or 0 for old, done, _, young_done in samples
                       if old == "evaluare" and 1 <= (done or 0) < TESTS - 4]
            self.assertTrue(testing, samples)
            self.assertLessEqual(testing[-1] - testing[0], 2, samples)
            self.assertEqual(state(a, older)["punctaj"], 100)
            self.assertEqual(state(b, younger)["punctaj"], 100)
        finally:
            judge.stop()
            judge.remove()


class OneOfAStudentAtATime(unittest.TestCase):
    def test_a_flood_waits_for_its_own_and_the_class_goes_first(self):
        judge = jc.Judge(extra=["-j", "3"]).start()
        try:
            _, (a, b) = class_of(judge, ["Ana", "Dan"])
            loops = [submit(a, "bucla.cpp", read("bucla.cpp")) for k in range(3)]
            # Dan sends his, right but slow, once Ana's first is past its compiling, its tests
            # holding every slot: his still has tests to run when her first ends.
            end = time.time() + 60
            while time.time() < end and state(a, loops[0]).get("gata", 0) < 1:
                time.sleep(0.05)
            right = submit(b, "incet.cpp", read("incet.cpp"))
            owner = {i: a for i in loops}
            owner[right] = b
            graded, samples, waiting, second_done = [], [], None, None
            end = time.time() + 180
            while time.time() < end and len(graded) < 4:
                now = {i: state(owner[i], i) for i in owner}
                samples.append(tuple(now[i]["stare"] for i in loops))
                if waiting is None and now[loops[0]]["stare"] == "evaluare":
                    waiting = a.get("/trimitere/%d" % loops[2]).text
                graded += [i for i in owner if now[i]["stare"] == "evaluat" and i not in graded]
                if second_done is None and right in graded:
                    second_done = now[loops[1]].get("gata") or 0
                time.sleep(0.05)
            self.assertEqual(sorted(graded), sorted(owner), samples)
            # Three workers, yet Ana's wait for each other: Dan's is graded before her second,
            # whose tests, begun after his, wait for his (none of hers had ended; one at most
            # runs beside his last ones).
            self.assertLess(graded.index(right), graded.index(loops[1]), graded)
            self.assertLess(second_done, 3, samples)
            self.assertEqual([i for i in graded if i in loops], loops)
            self.assertTrue(all(s.count("evaluare") <= 1 for s in samples), samples)
            self.assertEqual([now[i]["punctaj"] for i in loops + [right]], [0, 0, 0, 100])
            # The last one's page says whose grading it waits for (the first's, or the second's
            # if the first ended meanwhile).
            self.assertRegex(waiting, "Întâi se termină evaluarea trimiterii <a href=\"/trimitere/"
                             "(%d|%d)\">" % (loops[0], loops[1]))
        finally:
            judge.stop()
            judge.remove()

    def test_a_regrade_waits_for_the_grading_in_flight(self):
        # Two workers: before, the second took the new round at once, beside the first round.
        judge = jc.Judge(extra=["-j", "2"]).start()
        try:
            t, (a, b) = class_of(judge, ["Ana", "Dan"])
            loop = submit(a, "bucla.cpp", read("bucla.cpp"))
            end = time.time() + 60
            while time.time() < end and state(a, loop).get("gata", 0) < 1:
                time.sleep(0.05)
            t.get("/profesor/exercitii")
            r = t.post("/profesor/exercitii/%s" % EX, {"actiune": "reevalueaza", "confirmat": "da"})
            self.assertEqual(r.status, 200)
            right = submit(b, "inversa.c", read("inversa.c"))
            self.assertEqual(jc.wait_graded(b, right)["punctaj"], 100)
            db = sqlite3.connect(os.path.join(judge.data, "judecator.sqlite"), timeout=30)

            def rounds():
                return sorted(r for (r,) in db.execute(
                    "SELECT round FROM results WHERE submission_id = ?", (loop,)))
            try:
                # Its second round waited for its first, and Dan's went ahead of it.
                self.assertEqual(rounds(), [1])
                self.assertEqual(jc.wait_graded(a, loop)["punctaj"], 0)
                self.assertEqual(rounds(), [1, 2])
                self.assertEqual(db.execute("SELECT COUNT(*) FROM queue").fetchone()[0], 0)
            finally:
                db.close()
        finally:
            judge.stop()
            judge.remove()


class KeptPrograms(unittest.TestCase):
    def test_the_same_source_runs_the_same_program(self):
        judge = jc.Judge(extra=["-j", "2"]).start()
        try:
            t, (s,) = class_of(judge, ["Ana"])
            source = read("inversa.c")
            first = submit(s, "inversa.c", source)
            self.assertEqual(jc.wait_graded(s, first)["punctaj"], 100)
            kept = [p for p in glob.glob(os.path.join(tempfile.gettempdir(), "**", "programe",
                                                      "*"), recursive=True)
                    if not p.endswith(".nou")]
            self.assertEqual(len(kept), 1, kept)
            # The program kept, swapped for one that answers wrong: the same source sent again
            # runs it, and is not compiled again.
            os.chmod(kept[0], 0o700)
            with open(kept[0], "wb") as f:
                f.write(b"#!/bin/sh\necho x\n")
            again = submit(s, "inversa.c", source)
            self.assertEqual(jc.wait_graded(s, again)["punctaj"], 0)
            # Another source, or the same bytes in another language, compile on their own.
            other = submit(s, "inversa.c", source + b"\n")
            self.assertEqual(jc.wait_graded(s, other)["punctaj"], 100)
            as_cpp = submit(s, "inversa.cpp", source, "cpp")
            self.assertFalse(jc.wait_graded(s, as_cpp)["compilata"])
        finally:
            judge.stop()
            judge.remove()


if __name__ == "__main__":
    temporar.own_temporary_directory()
    unittest.main(verbosity=2)
