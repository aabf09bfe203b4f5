"""A contest in a real browser (headless Chromium): two problems, three students. The teacher
makes a contest that starts a few seconds later (its times set relative to now, in seconds, so
that nothing waits minutes); a student sees the countdown, then only the contest's problems;
the three submit; the ranking orders them by total, a tie going to who reached it first, marks
the student's own row and updates by itself; in the last seconds it is frozen for the students
(with a note) while the teacher sees it live; after the end a submission is refused with the time
the contest ended, and the students see the final ranking. The teacher downloads it as CSV and
finds the two students whose solutions look alike, then the pair side by side. Screenshots of the
ranking (live and frozen) and of the pair go to build/capturi/. Skipped (exit 77) where
Chromium, chromedriver or python3-selenium is missing."""

import os
import re
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import chromium  # noqa: E402
import judecator_client as jc  # noqa: E402

try:
    from selenium.common.exceptions import StaleElementReferenceException
    from selenium.webdriver.common.by import By
except ImportError:  # chromium.missing() says so
    pass

SHOTS = os.path.join(os.environ.get("BUILD_DIR", "."), "capturi")
PASSWORD = "parola-profesorului"
FIXTURES = os.path.join(jc.SOURCE, "tests", "solutii", "asemanari", "lista_inversa")
STUDENTS = ["Ana Pop", "Bogdan Ionescu", "Cristina Ștefănescu"]
NAME = "Concursul de iarnă"


def source(path):
    with open(path, "rb") as f:
        return f.read()


MODEL_STACK = source(os.path.join(jc.SOURCE, "src", "stiva_simpla", "main.cpp"))


class Concurs(chromium.Pages, unittest.TestCase):
    STEP = 60

    def setUp(self):
        self.open_judge(jc.Judge())
        os.makedirs(SHOTS, exist_ok=True)

    def ranking_rows(self):
        """The ranking's rows as the browser shows them: place, name, the problems, total. The
        page's script replaces the table every 2 s: a table replaced while it is read is read
        again."""
        for attempt in range(50):
            try:
                rows = []
                for tr in self.browser.find_elements(By.CSS_SELECTOR, "#clasament tr")[1:]:
                    cells = [td.text for td in tr.find_elements(By.TAG_NAME, "td")]
                    rows.append((cells[0], cells[1], cells[2], cells[3], cells[4],
                                 tr.get_attribute("class")))
                return rows
            except StaleElementReferenceException:
                time.sleep(0.1)
        self.fail("clasamentul se schimba in timp ce e citit")

    def change(self, teacher, **times):
        """The contest's settings again, its times as seconds from now."""
        fields = {"nume": NAME, "problema_lista_inversa": "1", "problema_stiva_simpla": "1"}
        fields.update({k: str(v) for k, v in times.items()})
        teacher.get("/profesor/concursuri/%s" % self.contest)
        r = teacher.post("/profesor/concursuri/%s" % self.contest, fields)
        self.assertEqual(r.status, 200, r.text)

    def graded(self, client, reply):
        self.assertEqual(reply.status, 303, reply.text)
        submission = int(reply.header("Location").rsplit("/", 1)[1])
        return jc.wait_graded(client, submission)["punctaj"]

    def test_a_contest(self):
        b = self.browser
        teacher = jc.set_password(self.judge, PASSWORD)
        codes = jc.add_students(teacher, STUDENTS)
        jc.open_exercise(teacher, "piata")
        teacher.get("/profesor/concursuri")
        r = teacher.post("/profesor/concursuri", {
            "nume": NAME, "problema_lista_inversa": "1", "problema_stiva_simpla": "1",
            "incepe_in": "600", "sfarsit_in": "3600"})
        self.assertEqual(r.status, 303, r.text)
        self.contest = r.header("Location").rsplit("/", 1)[1]

        # Ana, in the browser: the countdown, and neither problem shown yet.
        self.go("/")
        self.fill("nume", "Ana Pop")
        self.fill("cod", codes["Ana Pop"])
        self.press("main form button")
        self.assertIn(NAME, self.text())
        self.assertIn("începe la", self.text())
        self.go("/concurs/" + self.contest)
        self.assertRegex(self.element(".numaratoare").text,
                         r"^Concursul începe la \d\d:\d\d, peste (9 min \d\d|10 min 00) s\. Problemele apar aici")
        self.go("/exercitiu/lista_inversa")
        self.assertIn("Nu există", self.text())
        # The teacher moves the start to a few seconds from now (a start this close from the
        # beginning could be over before a slow machine shows the countdown); the countdown then
        # gives way to the problems by itself, without a reload.
        self.change(teacher, incepe_in=5, sfarsit_in=3600)
        start = time.time() + 5
        self.go("/concurs/" + self.contest)
        self.until(lambda: b.find_elements(By.CSS_SELECTOR, "table.probleme"), "inceputul", 30)
        self.assertGreaterEqual(time.time(), start - 1)
        self.assertIn("Concursul e în desfășurare", self.text())
        problems = [a.text for a in b.find_elements(By.CSS_SELECTOR, "table.probleme td a")]
        self.assertEqual(problems, ["stiva_simpla", "lista_inversa"])
        # During it, her home leads to the contest, and an exercise outside it is not shown.
        self.go("/elev")
        self.assertTrue(b.current_url.endswith("/concurs/" + self.contest), b.current_url)
        self.go("/exercitiu/piata")
        self.assertIn("Nu există", self.text())

        # Bogdan reaches 100 first; then Ana, in the browser; Cristina has both problems.
        bogdan = jc.log_in(self.judge, "Bogdan Ionescu", codes["Bogdan Ionescu"])
        cristina = jc.log_in(self.judge, "Cristina Ștefănescu", codes["Cristina Ștefănescu"])
        r = jc.submit(bogdan, "stiva_simpla", "gol.cpp", b"int main() { return 0; }\n")
        self.assertEqual(self.graded(bogdan, r), 0)
        r = jc.submit(bogdan, "lista_inversa", "vector.cpp",
                      source(os.path.join(FIXTURES, "vector.cpp")))
        self.assertEqual(self.graded(bogdan, r), 100)
        time.sleep(1.2)  # the times are in seconds: Ana's is a later one
        self.go("/exercitiu/lista_inversa")
        self.element("fisier", By.NAME).send_keys(os.path.join(FIXTURES, "tablou_noduri.cpp"))
        self.press("form[action='/exercitiu/lista_inversa/trimite'] button")
        self.until(lambda: b.find_elements(By.ID, "punctaj"), "rezultatul Anei")
        self.assertEqual(b.find_element(By.ID, "punctaj").text, "100")
        r = jc.submit(cristina, "lista_inversa", "copie.cpp",
                      source(os.path.join(FIXTURES, "copie_tablou_mutata.cpp")))
        self.assertEqual(self.graded(cristina, r), 100)
        r = jc.submit(cristina, "stiva_simpla", "stiva.cpp", MODEL_STACK)
        self.assertEqual(self.graded(cristina, r), 100)
        # A submission to a problem outside the contest is refused while it runs.
        cristina.get("/concurs/" + self.contest)
        r = cristina.post_multipart("/exercitiu/piata/trimite", {"limbaj": "cpp"},
                                    {"fisier": ("p.cpp", b"int main() {}\n")})
        self.assertIn(r.status, (403, 404), r.text)

        # The ranking, live: 200, then the tie at 100 to Bogdan, who reached it first; Ana's row
        # marked as hers.
        self.go("/concurs/%s/clasament" % self.contest)
        self.until(lambda: len(self.ranking_rows()) == 3 and self.ranking_rows()[0][4] == "200",
                   "clasamentul")
        self.assertEqual(self.ranking_rows(), [
            ("1", "Cristina Ștefănescu", "100", "100", "200", ""),
            ("2", "Bogdan Ionescu", "0", "100", "100", ""),
            ("3", "Ana Pop (tu)", "", "100", "100", "eu"),
        ])
        self.assertNotIn("înghețat", self.text())
        b.save_screenshot(os.path.join(SHOTS, "clasament_live.png"))

        # The freeze: the contest now ends in 120 s, its last 118 frozen. Ana's 200 comes in it:
        # the students' ranking keeps her at 100 (with the note), the teacher's has her second.
        self.change(teacher, incepe_in=int(start - time.time()), sfarsit_in=120, inghetare_sec=118)
        time.sleep(2.2)
        self.go("/exercitiu/stiva_simpla")
        self.fill("sursa", MODEL_STACK.decode())
        self.press("form[action='/exercitiu/stiva_simpla/trimite'] button")
        self.until(lambda: b.find_elements(By.ID, "punctaj"), "al doilea rezultat al Anei")
        self.assertEqual(b.find_element(By.ID, "punctaj").text, "100")
        self.go("/concurs/%s/clasament" % self.contest)
        self.assertIn("Clasamentul e înghețat de la", self.element(".inghetat").text)
        self.assertEqual([row[1] for row in self.ranking_rows()],
                         ["Cristina Ștefănescu", "Bogdan Ionescu", "Ana Pop (tu)"])
        self.assertEqual(self.ranking_rows()[2][4], "100")
        b.save_screenshot(os.path.join(SHOTS, "clasament_inghetat.png"))
        live = teacher.get("/concurs/%s/clasament?parte=1" % self.contest).text
        names = re.findall(r"<td>([^<]+?)(?: <span|</td>)", live)
        self.assertEqual(names[:3], ["Cristina Ștefănescu", "Ana Pop", "Bogdan Ionescu"], live)
        self.assertIn("Elevii văd clasamentul înghețat", live)

        # The end, moved to a second ago: a submission is refused with the time it ended, and
        # the students see the final ranking, unfrozen.
        self.change(teacher, incepe_in=int(start - time.time()), sfarsit_in=-1, inghetare_sec=0)
        r = jc.submit(bogdan, "stiva_simpla", "stiva.cpp", MODEL_STACK)
        self.assertEqual(r.status, 403)
        self.assertIn("Concursul „%s” s-a încheiat la" % NAME, r.text)
        self.assertRegex(r.text, r"s-a încheiat la \d\d:\d\d\. Soluția nu a fost primită")
        self.go("/concurs/%s/clasament" % self.contest)
        self.until(lambda: "Clasamentul final" in self.text(), "clasamentul final", 30)
        self.assertEqual([row[1] for row in self.ranking_rows()],
                         ["Cristina Ștefănescu", "Ana Pop (tu)", "Bogdan Ionescu"])
        self.assertNotIn("înghețat", self.text())

        # The CSV: UTF-8 with its mark, fields between ';'.
        csv = teacher.get("/concurs/%s/clasament.csv" % self.contest).body
        self.assertTrue(csv.startswith(b"\xef\xbb\xbflocul;elevul;stiva_simpla;lista_inversa;"
                                       b"total;timpul\r\n"), csv)
        self.assertIn("1;Cristina Ștefănescu;100;100;200;".encode(), csv)

        # The look-alike solutions of the contest: Ana's and Cristina's, on both problems (the
        # same model pasted for stiva_simpla; for lista_inversa a copy with other names, other
        # comments and its function moved after main); none of Bogdan's, written apart.
        b.delete_all_cookies()
        self.go("/profesor/intrare")
        self.fill("parola", PASSWORD)
        self.press("main form button")
        self.go("/profesor/asemanari?concurs=" + self.contest)
        rows = b.find_elements(By.CSS_SELECTOR, "#perechi tr")[1:]
        pairs = sorted([td.text for td in tr.find_elements(By.TAG_NAME, "td")][:4] for tr in rows)
        self.assertEqual(pairs, [["100%", "stiva_simpla", "Ana Pop", "Cristina Ștefănescu"],
                                 ["80%", "lista_inversa", "Ana Pop", "Cristina Ștefănescu"]])
        row = [tr for tr in rows if "lista_inversa" in tr.text][0]
        chromium.press(b, row.find_element(By.CSS_SELECTOR, "a[href^='/profesor/asemanari/pereche']"),
                       self.STEP)
        self.assertIn("Alături: Ana Pop și Cristina Ștefănescu", self.text())
        self.assertIn("80% din sursa lui Ana Pop se găsește în a lui Cristina Ștefănescu",
                      self.text())
        # The function and main, each a part of its own colour in both.
        for side in (1, 2):
            parts = {tr.get_attribute("class") for tr in b.find_elements(
                By.CSS_SELECTOR, ".alaturi > div:nth-child(%d) tr.parte" % side)}
            self.assertEqual(parts, {"parte p0", "parte p1"})
        b.set_window_size(1366, 1000)
        b.save_screenshot(os.path.join(SHOTS, "alaturi.png"))


if __name__ == "__main__":
    why = chromium.missing()
    if why:
        print("judecator_concurs: sarit, lipseste " + why)
        sys.exit(77)
    unittest.main()
