"""The judge in a real browser: headless Chromium driven through chromedriver. The teacher sets a
password, adds two students and opens two exercises; a student logs in, reads a statement with a
table and diacritics, submits a right solution and a wrong one, and sees 100 and the wrong one's
failing case; the other student cannot open the first one's submission; the teacher's table shows
both. Screenshots of the statement, the report and the table go to build/capturi/. Skipped (exit
77) where Chromium, chromedriver or python3-selenium is missing."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import chromium  # noqa: E402
import judecator_client as jc  # noqa: E402

try:
    from selenium.webdriver.common.by import By
except ImportError:  # chromium.missing() says so
    pass

SHOTS = os.path.join(os.environ.get("BUILD_DIR", "."), "capturi")
PASSWORD = "parola-profesorului"
RIGHT = os.path.join(jc.SOURCE, "src", "piata", "main.cpp")
WRONG = os.path.join(jc.SOURCE, "tests", "solutii", "in_ordine.cpp")


# A table in the restrictions of the installed copy's statement of piata: a statement's tables
# are what this test reads through the Markdown renderer.
TABLE = """
| mărime | limite |
|---|---|
| n | 1 ≤ n ≤ 2147483647 |
| i1, i2 | 1 ≤ i1 ≤ i2 ≤ n |
| j1, j2 | 1 ≤ j1 ≤ j2 ≤ n |
"""


def install(prefix):
    """The build installed into `prefix`, as `make install` does, its statement of piata with a
    table; the judge installed there finds the examples installed beside it."""
    subprocess.run([os.environ["CMAKE_COMMAND"], "--install", os.environ["BUILD_DIR"],
                    "--prefix", prefix], check=True, stdout=subprocess.DEVNULL, timeout=300)
    path = os.path.join(prefix, "share", "cerc_informatica", "examples", "piata", "enunt.md")
    with open(path, encoding="utf-8") as f:
        text = f.read()
    heading = "## Restricții și precizări\n"
    assert heading in text
    with open(path, "w", encoding="utf-8") as f:
        f.write(text.replace(heading, heading + TABLE + "\n"))
    return os.path.join(prefix, "bin", "judecator")


class Browser(chromium.Pages, unittest.TestCase):
    # Each cleanup is registered as soon as its part is there: they run when setUp fails too.
    def setUp(self):
        self.prefix = tempfile.mkdtemp(prefix="judecator-instalat-")
        self.addCleanup(shutil.rmtree, self.prefix, True)
        self.open_judge(jc.Judge(binary=install(self.prefix)))
        os.makedirs(SHOTS, exist_ok=True)

    # Every step waits, within a bound, for the page it leads to: a loaded machine is slow.
    STEP = 60

    def show(self, element):
        """Scrolls the page so that the element is near the top of the window."""
        self.browser.execute_script("arguments[0].scrollIntoView(true); window.scrollBy(0, -80);",
                                    element)

    def log_in(self, name, code):
        self.go("/")
        self.fill("nume", name)
        self.fill("cod", code)
        self.press("main form button")
        self.until(lambda: self.browser.current_url.endswith("/elev"), "intrarea lui " + name,
                   self.STEP)

    def submission_report(self):
        self.until(lambda: "/trimitere/" in self.browser.current_url, "pagina trimiterii",
                   self.STEP)
        # The live script replaces the state by the result, with no reload.
        self.until(lambda: self.browser.find_elements(By.ID, "punctaj"), "rezultatul")
        return self.browser.current_url

    def test_a_class_in_the_browser(self):
        b = self.browser
        # The teacher: the one-time link, two students, two exercises.
        b.get(self.judge.url + self.judge.link)
        self.fill("parola", PASSWORD)
        self.fill("parola2", PASSWORD)
        self.press("main form button")
        self.until(lambda: b.current_url.endswith("/profesor"), "pagina clasei", self.STEP)
        self.go("/profesor/elevi")
        self.fill("nume", "Ana Popescu\nȘtefan Ionescu\n")
        self.press("main form button[type=submit]")
        self.element("table.coduri")
        rows = b.find_elements(By.CSS_SELECTOR, "table.coduri tr")[1:]
        codes = {r.find_elements(By.TAG_NAME, "td")[0].text: r.find_elements(By.TAG_NAME, "td")[1].text
                 for r in rows}
        self.assertEqual(sorted(codes), ["Ana Popescu", "Ștefan Ionescu"])
        for exercise in ("piata", "lista_inversa"):
            self.go("/profesor/exercitii")
            self.press("form[action='/profesor/exercitii/%s'] button[value=deschide]" % exercise)
            self.assertIn("Exercițiul %s e deschis." % exercise, self.text())
        self.log_out()

        # The first student: the statement, a right solution uploaded, a wrong one pasted.
        self.log_in("Ana Popescu", codes["Ana Popescu"])
        self.press("a[href='/exercitiu/piata']")
        statement = self.element(".enunt")
        cells = [c.text for c in statement.find_elements(By.CSS_SELECTOR, "table td")]
        self.assertEqual(cells[:2], ["n", "1 ≤ n ≤ 2147483647"])
        self.assertIn("Restricții și precizări", statement.text)
        self.show(statement.find_element(By.CSS_SELECTOR, "table"))
        b.save_screenshot(os.path.join(SHOTS, "enunt.png"))
        self.element("fisier", By.NAME).send_keys(RIGHT)
        self.press("form[action='/exercitiu/piata/trimite'] button")
        right = self.submission_report()
        self.assertEqual(b.find_element(By.ID, "punctaj").text, "100")

        self.go("/exercitiu/lista_inversa")
        with open(WRONG, encoding="utf-8") as f:
            self.fill("sursa", f.read())
        self.press("form[action='/exercitiu/lista_inversa/trimite'] button")
        self.submission_report()
        self.assertNotEqual(b.find_element(By.ID, "punctaj").text, "100")
        report = self.text()
        self.assertIn("Testul 1 (exemplul din enunț): Răspuns greșit", report)
        self.assertIn('linia 1: așteptat "3 2 1", primit "1 2 3"', report)
        self.show(b.find_element(By.ID, "punctaj"))
        b.save_screenshot(os.path.join(SHOTS, "raport.png"))
        self.go("/elev")
        self.assertIn("100 puncte", self.text())
        self.log_out()

        # The second student cannot open it.
        self.log_in("Ștefan Ionescu", codes["Ștefan Ionescu"])
        b.get(right)
        self.assertIn("Nu există", self.text())
        self.assertNotIn("Punctaj", self.text())
        self.log_out()

        # The teacher's table shows both.
        self.go("/profesor/intrare")
        self.fill("parola", PASSWORD)
        self.press("main form button")
        self.until(lambda: b.current_url.endswith("/profesor"), "pagina clasei", self.STEP)
        self.element("#clasa")
        rows = {r.find_elements(By.TAG_NAME, "td")[0].text: r for r in
                b.find_elements(By.CSS_SELECTOR, "#clasa tr")[1:]}
        self.assertEqual(sorted(rows), ["Ana Popescu", "Ștefan Ionescu"])
        cells = rows["Ana Popescu"].find_elements(By.TAG_NAME, "td")
        self.assertEqual(cells[1].text, "100 (1)")
        self.assertEqual(cells[1].get_attribute("class"), "k-OK")
        self.assertRegex(cells[2].text, r"^\d+ \(1\)$")
        self.assertEqual(cells[2].get_attribute("class"), "k-RG")
        b.save_screenshot(os.path.join(SHOTS, "clasa.png"))


if __name__ == "__main__":
    why = chromium.missing()
    if why:
        print("testul in browser e sarit: lipseste " + why)
        sys.exit(77)
    unittest.main(verbosity=2)
