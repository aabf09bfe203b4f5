"""The same file graded in the browser and by the command line, with the class's seed, gets the
same verdicts test by test and the same score."""

import csv
import io
import os
import subprocess
import sys
import tempfile
import shutil
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import judecator_client as jc  # noqa: E402

SOLUTII = os.path.join(jc.SOURCE, "tests", "solutii")
EVALUATOR = os.environ.get("EVALUATOR_BIN", "")
SEED, TESTS = "7", "5"
CASES = [  # (exercise, solution file): right, wrong, crashing, a missing output, a compile error
    ("lista_inversa", os.path.join(SOLUTII, "inversa.c")),
    ("lista_inversa", os.path.join(SOLUTII, "primele_1000.cpp")),
    ("lista_inversa", os.path.join(SOLUTII, "cade.cpp")),
    ("lista_inversa", os.path.join(SOLUTII, "spatii.cpp")),
    ("lista_inversa", os.path.join(SOLUTII, "nu_compileaza.cpp")),
    ("lista_inversa", os.path.join(SOLUTII, "nimic.cpp")),
    ("imagine_zone", os.path.join(SOLUTII, "alt_nume.cpp")),
    ("piata", os.path.join(jc.SOURCE, "src", "piata", "main.cpp")),
    ("piata", os.path.join(SOLUTII, "fara_fisier.cpp")),
    # Pascal and Python, the extension deciding: right, right, wrong on one rule, a syntax error
    ("lista_inversa", os.path.join(SOLUTII, "inversa.pas")),
    ("imagine_zone", os.path.join(SOLUTII, "zone.py")),
    ("lista_inversa", os.path.join(SOLUTII, "inversa_cu_zero.py")),
    ("lista_inversa", os.path.join(SOLUTII, "sintaxa.py")),
]


def command_line(exercise, path, isolated):
    """The verdicts and the score that the evaluator gives, from its CSV."""
    work = tempfile.mkdtemp(prefix="judecator-cli-")
    try:
        args = [EVALUATOR, exercise, path, "-s", SEED, "-n", TESTS, "--csv", "r.csv"]
        if not isolated:
            args.append("--fara-izolare")
        p = subprocess.run(args, cwd=work, capture_output=True, timeout=600, env=jc.child_env())
        assert p.returncode in (0, 1), p.stderr
        with open(os.path.join(work, "r.csv"), encoding="utf-8") as f:
            row = list(csv.reader(f))[1]
        return int(row[1]), row[2:]
    finally:
        shutil.rmtree(work, ignore_errors=True)


class SameVerdicts(unittest.TestCase):
    def test_browser_and_command_line(self):
        # C code in a file whose extension is in capitals, as a Windows editor may save it: C
        # on the web as at the command line, whatever the menu says.
        upper = tempfile.mkdtemp(prefix="judecator-tema-")
        self.addCleanup(shutil.rmtree, upper, True)
        shutil.copy(os.path.join(SOLUTII, "inversa.c"), os.path.join(upper, "TEMA.C"))
        cases = CASES + [("lista_inversa", os.path.join(upper, "TEMA.C"))]
        judge = jc.Judge().start()
        try:
            t = jc.set_password(judge)
            t.get("/profesor/setari")
            r = t.post("/profesor/setari", {"samanta": SEED, "teste": TESTS, "per_minute": "100"})
            self.assertEqual(r.status, 200)
            codes = jc.add_students(t, ["Ana Popescu"])
            for exercise in sorted(set(e for e, _ in cases)):
                jc.open_exercise(t, exercise)
            s = jc.log_in(judge, "Ana Popescu", codes["Ana Popescu"])
            ids = []
            for exercise, path in cases:
                with open(path, "rb") as f:
                    r = jc.submit(s, exercise, os.path.basename(path), f.read())
                self.assertEqual(r.status, 303, r.text[:300])
                ids.append(int(r.header("Location").rsplit("/", 1)[1]))
            for (exercise, path), i in zip(cases, ids):
                web = jc.wait_graded(s, i)
                points, verdicts = command_line(exercise, path, judge.isolated)
                web_verdicts = web["verdicte"] if web["compilata"] else \
                    ["Eroare de compilare"] * len(verdicts)
                self.assertEqual((web["punctaj"], web_verdicts), (points, verdicts),
                                 os.path.basename(path))
                if path.endswith("nimic.cpp"):  # it passes the tests whose answer is blank
                    self.assertIn("OK", verdicts)
                    self.assertIn("Testele trecute au răspunsul gol, pe care îl dă și un program "
                                  "care nu scrie nimic", s.get("/trimitere/%d" % i).text)
            # Pasted Pascal and Python: the menu says the language, and the page names it.
            for key, name, fixture in [("pas", "Pascal", "inversa.pas"),
                                       ("py", "Python 3", "inversa.py")]:
                with open(os.path.join(SOLUTII, fixture), encoding="utf-8") as f:
                    r = s.post("/exercitiu/lista_inversa/trimite", {"limbaj": key, "sursa": f.read()})
                self.assertEqual(r.status, 303, r.text[:300])
                i = int(r.header("Location").rsplit("/", 1)[1])
                self.assertEqual(jc.wait_graded(s, i)["punctaj"], 100, fixture)
                self.assertIn("<h2>Sursa (%s)</h2>" % name, s.get("/trimitere/%d" % i).text)
            # Python pasted with the menu left at C++: the page says which language to choose.
            with open(os.path.join(SOLUTII, "inversa.py"), encoding="utf-8") as f:
                r = s.post("/exercitiu/lista_inversa/trimite", {"limbaj": "cpp", "sursa": f.read()})
            i = int(r.header("Location").rsplit("/", 1)[1])
            self.assertEqual(jc.wait_graded(s, i)["punctaj"], 0)
            self.assertIn("Sursa pare scrisă în Python 3, dar a fost trimisă ca C++. Trimite-o din "
                          "nou ca Python 3: alege „Python 3” din listă", s.get("/trimitere/%d" % i).text)
        finally:
            judge.stop()
            judge.remove()


if __name__ == "__main__":
    unittest.main(verbosity=2)
