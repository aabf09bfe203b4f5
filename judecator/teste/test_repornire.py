"""A judge killed with submissions in its queue (one of them being graded) and started again on
the same data folder grades each of them, and each exactly once: one result for each, the queue
empty, the database whole."""

import os
import sqlite3
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import judecator_client as jc  # noqa: E402

SOLUTII = os.path.join(jc.SOURCE, "tests", "solutii")
FILES = ["inversa.c", "in_ordine.cpp", "primele_1000.cpp", "spatii.cpp", "nu_compileaza.cpp",
         "recursiv.cpp"]


def read(name):
    with open(os.path.join(SOLUTII, name), "rb") as f:
        return f.read()


class Repornire(unittest.TestCase):
    def test_queue_survives_a_kill(self):
        judge = jc.Judge(extra=["-j", "1"]).start()
        try:
            t = jc.set_password(judge)
            t.get("/profesor/setari")
            self.assertEqual(t.post("/profesor/setari", {"per_minute": "100"}).status, 200)
            codes = jc.add_students(t, ["Ana Popescu"])
            jc.open_exercise(t, "lista_inversa")
            s = jc.log_in(judge, "Ana Popescu", codes["Ana Popescu"])
            ids = []
            for name in FILES:
                r = jc.submit(s, "lista_inversa", name, read(name))
                self.assertEqual(r.status, 303, r.text[:300])
                ids.append(int(r.header("Location").rsplit("/", 1)[1]))
            judge.kill()
            db = sqlite3.connect(os.path.join(judge.data, "judecator.sqlite"))
            waiting = db.execute("SELECT COUNT(*) FROM queue").fetchone()[0]
            db.close()
            # One worker grades one at a time: most of them were still waiting when it died.
            self.assertGreaterEqual(waiting, len(FILES) - 2)

            again = jc.Judge(data=judge.data).start()
            try:
                self.assertIsNone(again.link)  # the password is set: no new link
                s2 = jc.log_in(again, "Ana Popescu", codes["Ana Popescu"])
                points = [jc.wait_graded(s2, i)["punctaj"] for i in ids]
                self.assertEqual(points[0], 100)
                self.assertEqual(points[4], 0)
            finally:
                again.stop()
            self.assertEqual(again.proc.returncode, 0)
            db = sqlite3.connect(os.path.join(judge.data, "judecator.sqlite"))
            try:
                self.assertEqual(db.execute("PRAGMA integrity_check").fetchone()[0], "ok")
                self.assertEqual(db.execute("SELECT COUNT(*) FROM queue").fetchone()[0], 0)
                rows = db.execute("SELECT s.id, COUNT(r.submission_id) FROM submissions s LEFT "
                                  "JOIN results r ON r.submission_id = s.id GROUP BY s.id "
                                  "ORDER BY s.id").fetchall()
                self.assertEqual(rows, [(i, 1) for i in ids])
                tests = dict(db.execute("SELECT submission_id, COUNT(*) FROM result_tests "
                                        "GROUP BY submission_id").fetchall())
                self.assertEqual(sorted(tests), [i for k, i in enumerate(ids) if k != 4])
                # lista_inversa's 2 examples, its 11 boundary tests and 20 generated ones.
                self.assertEqual(set(tests.values()), {33})
            finally:
                db.close()
        finally:
            judge.remove()


if __name__ == "__main__":
    unittest.main(verbosity=2)
