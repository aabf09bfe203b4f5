"""A Windows lab in a real browser (headless Chromium through chromedriver): the teacher adds a
class and prints its cards (screenshot in print media) and gets the codes' CSV; a student logs in
with every spelling of his name a Windows keyboard gives, and a wrong code is refused; his
Windows-1250, CR LF source with Windows habits is listed as written, the habits explained before
the compiler's messages (screenshot); a wrong solution's report groups its failures (screenshot).
Screenshots go to build/capturi/. Skipped (exit 77) where Chromium, chromedriver or
python3-selenium is missing."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import chromium  # noqa: E402
import judecator_client as jc  # noqa: E402
from test_laborator import NAME, VARIANTS  # noqa: E402

try:
    from selenium.webdriver.common.by import By
except ImportError:  # chromium.missing() says so
    pass

SHOTS = os.path.join(os.environ.get("BUILD_DIR", "."), "capturi")
SOLUTII = os.path.join(jc.SOURCE, "tests", "solutii")
PASSWORD = "parola-profesorului"


class WindowsLab(chromium.Pages, unittest.TestCase):
    STEP = 60

    def setUp(self):
        self.open_judge(jc.Judge())
        os.makedirs(SHOTS, exist_ok=True)

    def log_in(self, name, code):
        self.go("/")
        self.fill("nume", name)
        self.fill("cod", code)
        self.press("main form button")

    def shot(self, name, element=None):
        if element is not None:
            self.browser.execute_script("arguments[0].scrollIntoView(true); "
                                        "window.scrollBy(0, -20);", element)
        self.browser.save_screenshot(os.path.join(SHOTS, name))

    def submit(self, exercise, fixture):
        self.go("/exercitiu/" + exercise)
        self.element("fisier", By.NAME).send_keys(os.path.join(SOLUTII, fixture))
        self.press("form[action='/exercitiu/%s/trimite'] button" % exercise)
        self.until(lambda: "/trimitere/" in self.browser.current_url, "pagina trimiterii",
                   self.STEP)
        self.until(lambda: self.browser.find_elements(By.ID, "punctaj"), "rezultatul")

    def test_a_windows_lab(self):
        b = self.browser
        b.get(self.judge.url + self.judge.link)
        self.fill("parola", PASSWORD)
        self.fill("parola2", PASSWORD)
        self.press("main form button")
        self.go("/profesor/setari")
        self.fill("teste", "3")
        self.press("main form button[type=submit]")
        self.go("/profesor/exercitii")
        self.press("form[action='/profesor/exercitii/lista_inversa'] button[value=deschide]")
        self.assertIn("Exercițiul lista_inversa e deschis.", self.text())
        # The page came back at the row pressed, which holds the message too.
        self.assertTrue(self.browser.current_url.endswith("#ex-lista_inversa"),
                        self.browser.current_url)
        self.assertIn("Exercițiul lista_inversa e deschis.",
                      self.element("tr.schimbat td.mesaj").text)

        # The class list, its cards on paper and its CSV.
        self.go("/profesor/elevi")
        self.fill("nume", NAME + "\nAna Pop\nIoana Ștefănescu\n")
        self.press("main form button[type=submit]")
        rows = b.find_elements(By.CSS_SELECTOR, "table.coduri tr")[1:]
        codes = {r.find_elements(By.TAG_NAME, "td")[0].text:
                 r.find_elements(By.TAG_NAME, "td")[1].text for r in rows}
        self.assertEqual(sorted(codes), sorted([NAME, "Ana Pop", "Ioana Ștefănescu"]))
        self.assertFalse(b.find_element(By.CSS_SELECTOR, ".cartonas").is_displayed())
        b.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": "print"})
        cards = b.find_elements(By.CSS_SELECTOR, ".cartonas")
        self.assertEqual(len(cards), 3)
        address = "127.0.0.1:%d" % self.judge.port
        for card in cards:
            lines = card.text.splitlines()
            self.assertIn(lines[0], codes)
            self.assertIn("Codul: " + codes[lines[0]], lines)
            self.assertIn("Adresa: " + address, lines)
            self.assertEqual(len(card.find_elements(By.TAG_NAME, "li")), 3)
        self.assertFalse(b.find_element(By.CSS_SELECTOR, "table.coduri").is_displayed())
        self.shot("cartonase.png")
        b.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": ""})
        # The CSV the page's button downloads, on its bytes: the same form posted from here.
        client = self.judge.client()
        client.cookies = {c["name"]: c["value"] for c in b.get_cookies()}
        client.csrf = b.find_element(By.NAME, "csrf").get_attribute("value")
        value = b.find_element(By.NAME, "csv").get_attribute("value")
        body = client.post("/profesor/coduri.csv", {"csv": value}).body
        self.assertTrue(body.startswith(b"\xef\xbb\xbfnume;cod;adresa\r\n"), body[:40])
        self.assertIn(("%s;%s;%s\r\n" % (NAME, codes[NAME], address)).encode(), body)
        self.log_out()

        # Every spelling of the name, the code in capitals; a wrong code refused.
        # (A tab cannot be typed in a field: it moves to the next one.)
        for name in [v.replace("\t", " ") for v in VARIANTS]:
            self.log_in(name, codes[NAME].upper())
            self.until(lambda: b.current_url.endswith("/elev"), "intrarea ca " + repr(name),
                       self.STEP)
            self.assertIn(NAME, self.text())
            self.log_out()
        self.log_in("Stefan Tutuianu", "abcdefgh")
        self.assertIn("Numele sau codul nu sunt bune. Verifică numele", self.text())
        self.assertEqual(self.element("cod", By.NAME).get_attribute("type"), "text")
        self.assertFalse(b.current_url.endswith("/elev"))

        # A Windows source: listed as written, its habits before the compiler's messages.
        self.log_in("Stefan Tutuianu", codes[NAME])
        self.submit("lista_inversa", "conio_windows.cpp")
        habits = b.find_element(By.CSS_SELECTOR, ".obiceiuri")
        items = habits.find_elements(By.TAG_NAME, "li")
        self.assertEqual(len(items), 15)
        self.assertTrue(items[0].text.startswith("linia 3: #include <conio.h> există doar pe "
                                                 "Windows"), items[0].text)
        page = self.text()
        self.assertLess(page.index("Obiceiuri de Windows"), page.index("Eroare de compilare"))
        self.assertIn("conio_windows.cpp:3:10: fatal error: conio.h", page)
        lines = b.find_elements(By.CSS_SELECTOR, "pre.sursa .linie")
        self.assertEqual(lines[1].text, "2// Salvată în Windows-1250, cu CR LF: „Ştefan Ţuţuianu” "
                                        "a scris-o.")
        self.assertNotIn("^M", page)
        self.shot("obiceiuri.png", habits)
        self.log_out()

        # A wrong solution: its failures grouped.
        self.log_in("ana pop", codes["Ana Pop"])
        self.submit("lista_inversa", "in_ordine.cpp")
        groups = b.find_elements(By.CSS_SELECTOR, ".test")
        self.assertEqual(len(groups), 1)
        self.assertRegex(groups[0].text, r"^Testul 1 \(exemplul din enunț\): "
                                         r"Răspuns greșit\n")
        self.assertRegex(groups[0].text, r"\nîncă \d+ teste la fel: \d+, \d+")
        self.assertIn("Descarcă: intrarea (tastatura.txt) · răspunsul așteptat (consola.txt) · "
                      "ce a scris soluția (consola.txt)", groups[0].text)
        self.shot("raport_grupat.png", b.find_element(By.XPATH, "//h2[text()='Testele greșite']"))


if __name__ == "__main__":
    why = chromium.missing()
    if why:
        print("testul in browser e sarit: lipseste " + why)
        sys.exit(77)
    unittest.main(verbosity=2)
