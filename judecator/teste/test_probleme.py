"""A teacher's own problem in the judge, in headless Chromium: the teacher uploads a problem's
folder as a zip and sees what the check found, opens it; a student submits a wrong solution and
gets the verdicts that the evaluator gives it at the command line; a zip with ../ in a path and a
zip bomb are refused, each naming why; the problem and a built-in download as zips that hold
their folders; a new upload is the problem's next version. Skipped (exit 77) where Chromium,
chromedriver or python3-selenium is missing."""

import csv
import io
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import chromium  # noqa: E402
import judecator_client as jc  # noqa: E402

try:
    from selenium.webdriver.common.by import By
except ImportError:  # chromium.missing() says so
    pass

PASSWORD = "parola-profesorului"
PROBLEM = os.path.join(jc.SOURCE, "tests", "probleme", "suma")
WRONG = os.path.join(PROBLEM, "submissions", "wrong_answer", "int.cpp")


def zip_folder(folder, path, top):
    """The folder's files as a zip at `path`, under `top/`."""
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for root, _, files in os.walk(folder):
            for name in sorted(files):
                full = os.path.join(root, name)
                z.write(full, os.path.join(top, os.path.relpath(full, folder)))


def own_versions(data):
    """The problems kept in a judge's data folder."""
    folder = os.path.join(data, "probleme")
    return sorted(n for n in os.listdir(folder) if not n.startswith("."))


def command_line(seed, tests):
    """The evaluator's verdicts on the wrong solution, with the judge's seed and tests."""
    work = tempfile.mkdtemp(prefix="judecator-probleme-cli-")
    try:
        args = [os.environ["EVALUATOR_BIN"], PROBLEM, WRONG, "-s", str(seed), "-n", str(tests),
                "--csv", "clasa.csv"]
        if not jc.sandbox_works():
            args.append("--fara-izolare")
        subprocess.run(args, cwd=work, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       env=jc.child_env(), timeout=300)
        with open(os.path.join(work, "clasa.csv"), encoding="utf-8") as f:
            rows = list(csv.reader(f))
        return int(rows[1][1]), rows[1][2:]
    finally:
        shutil.rmtree(work, ignore_errors=True)


class Probleme(chromium.Pages, unittest.TestCase):
    STEP = 120

    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="judecator-probleme-")
        self.addCleanup(shutil.rmtree, self.work, True)
        self.open_judge(jc.Judge())

    def upload(self, path):
        """Uploads a zip on the page Probleme; the page that answers, as text."""
        self.go("/profesor/probleme")
        self.element("arhiva", By.NAME).send_keys(path)
        self.press("form[action='/profesor/probleme'] button")
        return self.text()

    def test_own_problem(self):
        b = self.browser
        b.get(self.judge.url + self.judge.link)
        self.fill("parola", PASSWORD)
        self.fill("parola2", PASSWORD)
        self.press("main form button")
        self.until(lambda: b.current_url.endswith("/profesor"), "pagina clasei", self.STEP)

        # Refused, each naming why: a path out of its folder, and a zip bomb.
        escape = os.path.join(self.work, "iesire.zip")
        with zipfile.ZipFile(escape, "w") as z:
            z.writestr("suma/data/secret/1.in", "1\n1\n")
            z.writestr("../afara.txt", "x")
        page = self.upload(escape)
        self.assertIn("Problema nu e primită", page)
        self.assertIn('calea "../afara.txt" iese din director (..)', page)
        bomb = os.path.join(self.work, "bomba.zip")
        with zipfile.ZipFile(bomb, "w", zipfile.ZIP_DEFLATED) as z:
            z.writestr("suma/data/secret/1.in", b"\0" * (65 << 20))
        self.assertLess(os.path.getsize(bomb), 1 << 20)
        page = self.upload(bomb)
        self.assertIn("Problema nu e primită", page)
        self.assertIn("bomba zip", page)
        self.assertFalse(os.path.exists(os.path.join(self.judge.data, "probleme", "suma")))

        # The problem: its check, then open.
        package = os.path.join(self.work, "suma.zip")
        zip_folder(PROBLEM, package, "suma")
        page = self.upload(package)
        self.assertIn("Problema suma e primită", page)
        summary = self.element("#rezumat").text
        self.assertIn("Problema: Suma (suma)", summary)
        self.assertIn("Teste: un exemplu, 4 teste, dintre care 1 fara raspuns", summary)
        self.assertIn("Timp: 1 s pe test; memorie: 64 MB", summary)
        self.assertIn("Model: submissions/accepted/suma.cpp", summary)
        self.go("/profesor/exercitii")
        self.press("form[action='/profesor/exercitii/suma'] button[value=deschide]")
        self.assertIn("Exercițiul suma e deschis.", self.text())
        self.go("/profesor/elevi")
        self.fill("nume", "Ana Popescu\n")
        self.press("main form button[type=submit]")
        code = self.element("table.coduri td.cod").text
        self.press("header form button")
        b.delete_all_cookies()

        # A student: the statement and its example, a wrong solution, the command line's verdicts.
        self.go("/")
        self.fill("nume", "Ana Popescu")
        self.fill("cod", code)
        self.press("main form button")
        self.until(lambda: b.current_url.endswith("/elev"), "intrarea elevului", self.STEP)
        self.press("a[href='/exercitiu/suma']")
        statement = self.element(".enunt").text
        self.assertIn("Scrieți pe ecran suma lor.", statement)
        self.element("fisier", By.NAME).send_keys(WRONG)
        self.press("form[action='/exercitiu/suma/trimite'] button")
        self.until(lambda: "/trimitere/" in b.current_url, "pagina trimiterii", self.STEP)
        self.until(lambda: b.find_elements(By.ID, "punctaj"), "rezultatul")
        points = int(b.find_element(By.ID, "punctaj").text)
        report = self.text()
        expected_points, verdicts = command_line(1, 20)
        self.assertEqual(points, expected_points, report)
        self.assertEqual(len(verdicts), 25)
        self.assertEqual(verdicts[1], "Raspuns gresit")
        self.assertIn("2 secret/1 Răspuns greșit", report)
        self.assertIn('"4000000000", primit "-294967296"', report)

        # Downloads: the problem's folder and a built-in's, as zips.
        teacher = self.judge.client()
        teacher.get("/profesor/intrare")
        self.assertEqual(teacher.post("/profesor/intrare", {"parola": PASSWORD}).status, 303)
        r = teacher.get("/profesor/probleme/suma.zip")
        self.assertEqual(r.status, 200)
        names = zipfile.ZipFile(io.BytesIO(r.body)).namelist()
        self.assertIn("suma/problem.yaml", names)
        self.assertIn("suma/data/secret/grupa2/1.ans", names)
        r = teacher.get("/profesor/probleme/zile.zip")
        self.assertEqual(r.status, 200)
        names = zipfile.ZipFile(io.BytesIO(r.body)).namelist()
        for name in ("zile/problem.yaml", "zile/enunt.md", "zile/data/sample/01.in",
                     "zile/submissions/accepted/zile.cpp"):
            self.assertIn(name, names)
        self.assertEqual(teacher.get("/profesor/probleme/nu_exista.zip").status, 404)

        # Refused by its check, naming the file at fault: an answer the model does not give,
        # and one that the checker refuses.
        def upload(name, folder, changes):
            path = os.path.join(self.work, name)
            with zipfile.ZipFile(path, "w") as z:
                for root, _, files in os.walk(folder):
                    for f in sorted(files):
                        rel = os.path.relpath(os.path.join(root, f), folder)
                        if rel not in changes:
                            z.write(os.path.join(root, f), os.path.join(name[:-4], rel))
                for rel, data in changes.items():
                    z.writestr(os.path.join(name[:-4], rel), data)
            teacher.get("/profesor/probleme")
            with open(path, "rb") as f:
                return teacher.post_multipart("/profesor/probleme", {}, {"arhiva": (name, f.read())})
        r = upload("suma2.zip", PROBLEM, {"data/secret/1.ans": "4\n"})
        self.assertEqual(r.status, 400, r.text)
        self.assertIn("modelul submissions/accepted/suma.cpp nu trece testul secret/1: "
                      "Raspuns gresit", r.text.replace("ă", "a").replace("ș", "s"))
        pair = os.path.join(jc.SOURCE, "tests", "probleme", "pereche")
        r = upload("pereche.zip", pair, {"data/secret/2.ans": "1 1\n"})
        self.assertEqual(r.status, 400, r.text)
        self.assertIn("verificatorul refuza raspunsul testului secret/2: verificatorul: "
                      "1 + 1 = 2, nu 1000000000", r.text)
        self.assertEqual(own_versions(self.judge.data), ["suma"])
        # An olympiad archive, its files at the top of the zip: named by them.
        archive = os.path.join(jc.SOURCE, "tests", "probleme", "cifre")
        path = os.path.join(self.work, "arhiva.zip")
        with zipfile.ZipFile(path, "w") as z:
            for f in sorted(os.listdir(archive)):
                z.write(os.path.join(archive, f), f)
        with open(path, "rb") as f:
            r = teacher.post_multipart("/profesor/probleme", {}, {"arhiva": ("arhiva.zip", f.read())})
        self.assertEqual(r.status, 200, r.text)
        self.assertIn("Problema cifre e primită", r.text)
        self.assertIn("Intrare: cifre.in; iesire: cifre.out", r.text)

        # A new upload: the next version, the old results kept.
        teacher.get("/profesor/probleme")
        r = teacher.post_multipart("/profesor/probleme", {}, {"arhiva": ("suma.zip",
                                                                        open(package, "rb").read())})
        self.assertEqual(r.status, 200, r.text)
        self.assertIn("Versiunea 2", r.text)
        self.assertTrue(os.path.isdir(os.path.join(self.judge.data, "probleme", "suma", "2")))
        self.assertIn("suma", teacher.get("/profesor/trimiteri").text)


if __name__ == "__main__":
    missing = chromium.missing()
    if missing:
        print("lipseste %s: testul in browser e sarit" % missing)
        sys.exit(77)
    unittest.main()
