"""Markup and script in what a class writes, shown inert in a real browser (headless Chromium
through chromedriver): a student's name, a solution's source and a solution's output and error
stream, each holding a <script> and text that breaks out of an attribute, on every page that
shows them, the student's and the teacher's, and after the live parts have updated. No alert
opens, no global the markup sets is set, no element of it is made, and the text reads as typed.
Skipped (exit 77) where Chromium, chromedriver or python3-selenium is missing."""

import os
import re
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import chromium  # noqa: E402
import judecator_client as jc  # noqa: E402
import temporar  # noqa: E402

try:
    from selenium.common.exceptions import NoAlertPresentException
    from selenium.webdriver.common.by import By
    from selenium.webdriver.support.ui import WebDriverWait
except ImportError:  # chromium.missing() says so
    pass

SOLUTII = os.path.join(jc.SOURCE, "tests", "solutii")
EX = "lista_inversa"
NAME = "<script>window.xss_nume=1;alert(1)</script>\"'><img src=x onerror=window.xss_nume=2>"
SOURCE_MARKUP = ("// </pre><script>window.xss_sursa=1;alert(2)</script>\"'><img src=x "
                 "onerror=\"window.xss_sursa=2\">\n")
# What scrie_html.cpp writes: a line of its output, and one of its error stream.
OUTPUT_MARKUP = "\"><script>alert(3)</script>"
ERROR_MARKUP = "'><img src=x onerror=alert(4)>"
GLOBALS = ["xss_nume", "xss_sursa"]


class Inert(chromium.Pages, unittest.TestCase):
    def setUp(self):
        self.open_judge(jc.Judge())
        self.pages = 0

    def as_user(self, client):
        """The browser takes the session of an HTTP client."""
        b = self.browser
        b.get(self.judge.url + "/static/stil.css")
        b.delete_all_cookies()
        b.add_cookie({"name": "sesiune", "value": client.cookies["sesiune"], "path": "/"})

    def inert(self, path, shown=(), wait=0.0):
        """Opens the page (and lets its live parts update for `wait` seconds): nothing the
        class wrote ran or became an element, and `shown` reads as text."""
        b = self.browser
        if path:
            b.get(self.judge.url + path)
        end = time.time() + wait
        while time.time() < end:
            time.sleep(0.5)
        where = path or b.current_url
        try:
            text = b.switch_to.alert.text
            self.fail("%s: o alerta s-a deschis: %s" % (where, text))
        except NoAlertPresentException:
            pass
        self.assertEqual(b.execute_script("return [%s];" % ", ".join(
            "window.%s === undefined" % g for g in GLOBALS)), [True] * len(GLOBALS), where)
        self.assertEqual(b.execute_script(
            "return [document.querySelectorAll('img').length, document.querySelectorAll("
            "'script:not([src=\"/static/x.js\"])').length, document.querySelectorAll("
            "'[onerror]').length];"), [0, 0, 0], where)
        body = b.find_element(By.TAG_NAME, "body").text
        for text in shown:
            self.assertIn(text, body, where)
        self.pages += 1
        return body

    def test_markup_stays_text(self):
        b = self.browser
        t = jc.set_password(self.judge)
        t.get("/profesor/setari")
        self.assertEqual(t.post("/profesor/setari", {"per_minute": "100", "teste": "3"}).status,
                         200)
        jc.open_exercise(t, EX)
        # The teacher adds the student in the browser: the codes page shows the name, and
        # holds it in the CSV form's hidden field.
        self.as_user(t)
        self.inert("/profesor/elevi")
        b.find_element(By.NAME, "nume").send_keys(NAME)
        # The codes page, once the browser has left the form's page.
        chromium.press(b, b.find_element(By.CSS_SELECTOR, "main form button[type=submit]"))
        WebDriverWait(b, 60).until(lambda d: d.find_elements(By.CSS_SELECTOR, "table.coduri"))
        self.inert("", [NAME])
        code = b.find_element(By.CSS_SELECTOR, "table.coduri td.cod").text
        self.assertRegex(code, r"^[a-z2-9]{8}$")

        s = jc.log_in(self.judge, NAME, code)
        with open(os.path.join(SOLUTII, "inversa.c"), "rb") as f:
            source = SOURCE_MARKUP.encode() + f.read()
        ids = []
        for name, data in (("sursa.c", source), ("scrie_html.cpp", None)):
            if data is None:
                with open(os.path.join(SOLUTII, name), "rb") as f:
                    data = f.read()
            r = jc.submit(s, EX, name, data)
            self.assertEqual(r.status, 303, r.text[:300])
            ids.append(int(r.header("Location").rsplit("/", 1)[1]))
        marked, writes = ids

        # The student's pages: open while grading, so that the live parts update in place.
        self.as_user(s)
        self.inert("/elev", [NAME])
        self.inert("/trimitere/%d" % writes, [NAME], wait=0)
        for i in ids:
            jc.wait_graded(s, i)
        # The live part replaced by the report.
        self.inert("", ['primit "%s"' % OUTPUT_MARKUP, 'stderr: "%s"' % ERROR_MARKUP], wait=3)
        self.inert("/trimitere/%d" % marked, [SOURCE_MARKUP.strip()])
        self.inert("/trimitere/%d" % writes, ['primit "%s"' % OUTPUT_MARKUP,
                                              'stderr: "%s"' % ERROR_MARKUP])
        self.inert("/exercitiu/" + EX, [NAME])

        # The teacher's pages.
        self.as_user(t)
        user = re.search(r'trimiteri\?elev=(\d+)', t.get("/profesor/elevi").text).group(1)
        for path, shown in [
                ("/profesor", [NAME]),
                ("/profesor/elevi", [NAME]),
                ("/profesor/trimiteri", [NAME]),
                ("/profesor/trimiteri?elev=" + user, [NAME]),
                ("/trimitere/%d" % marked, [NAME, SOURCE_MARKUP.strip()]),
                ("/trimitere/%d" % writes, [NAME, OUTPUT_MARKUP, ERROR_MARKUP]),
        ]:
            self.inert(path, shown, wait=1)
        print("%d pagini deschise in Chromium: nicio alerta, niciun script rulat, textul "
              "aratat ca text" % self.pages)


if __name__ == "__main__":
    temporar.own_temporary_directory()
    why = chromium.missing()
    if why:
        print("testul in browser e sarit: lipseste " + why)
        sys.exit(77)
    unittest.main(verbosity=2)
