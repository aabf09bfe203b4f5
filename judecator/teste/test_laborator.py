"""A lab of Windows machines, over HTTP: names logged in as children type them (no diacritics,
the cedilla letters, any case, any blanks) and codes in any case; the class list pasted again,
and refused with its text kept; the codes as cards and as a CSV with a BOM and ';'; "Cod nou"
asking first; a Windows-1250 source with CR LF listed as written, its Windows habits explained
before the compiler's messages, which name the student's file; failures grouped, every failing
test's files downloadable, cut at 1 MB."""

import csv
import html
import io
import os
import re
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import judecator_client as jc  # noqa: E402

SOLUTII = os.path.join(jc.SOURCE, "tests", "solutii")
NAME = "Ștefan Țuțuianu"
# As a child types it: without diacritics, with the cedilla letters of Windows' legacy Romanian
# keyboard, in capitals, in lower case, with tabs and runs of spaces.
VARIANTS = ["Stefan Tutuianu", "\u015etefan \u0162u\u0163uianu", "ȘTEFAN ȚUȚUIANU",
            "ștefan țuțuianu", "  stefan \t  TUTUIANU ", "S\u0326tefan T\u0326ut\u0326uianu"]



class Laborator(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.judge = jc.class_judge(cls)
        cls.teacher = jc.set_password(cls.judge)
        cls.teacher.get("/profesor/setari")
        r = cls.teacher.post("/profesor/setari", {"teste": "3"})
        assert r.status == 200, r.text
        cls.codes = jc.add_students(cls.teacher, [NAME, "Ana Pop"])
        jc.open_exercise(cls.teacher, "lista_inversa")

    def login(self, name, code):
        s = self.judge.client()
        s.get("/")
        return s, s.post("/intrare", {"nume": name, "cod": code})

    def test_1_names_and_codes_as_typed(self):
        code = self.codes[NAME]
        self.assertRegex(code, r"^[a-hjkmnp-z2-9]{8}$")
        for name in VARIANTS + [NAME]:
            for typed in (code, code.upper(), " " + code[:4] + " " + code[4:].upper()):
                _, r = self.login(name, typed)
                self.assertEqual((r.status, r.header("Location")), (303, "/elev"), (name, typed))
        # A wrong code, another's code, a name that is not in the class: refused, saying what
        # to check; the code field shows what is typed.
        for name, typed in [(NAME, "abcdefgh"), ("Stefan Tutuianu", self.codes["Ana Pop"]),
                            ("Stefan Tutuian", code)]:
            _, r = self.login(name, typed)
            self.assertEqual(r.status, 403, name)
            self.assertIn("Verifică numele: cel de pe cartonașul tău", r.text)
            self.assertIn("cele 8 caractere de pe cartonaș", r.text)
            self.assertIn('<input type="text" id="cod" name="cod"', r.text)
            self.assertIn('value="%s"' % html.escape(name, quote=True), r.text)

    def test_2_the_list_pasted_again(self):
        t = self.teacher
        t.get("/profesor/elevi")
        r = t.post("/profesor/elevi", {"nume": "Stefan Tutuianu\nana pop\nIon Nou\n"})
        self.assertEqual(r.status, 200)
        self.assertIn("Erau deja în clasă și își păstrează codul: Ștefan Țuțuianu (scris "
                      "„Stefan Tutuianu”), Ana Pop (scris „ana pop”).", r.text)
        new = dict(re.findall(r'<tr><td>([^<]*)</td><td class="cod">([^<]*)</td></tr>', r.text))
        self.assertEqual(list(new), ["Ion Nou"])
        # The old codes still work.
        self.assertEqual(self.login(NAME, self.codes[NAME])[1].status, 303)
        # Two names that fold alike, in the list or against the class: refused, naming both,
        # the pasted text kept in its box.
        pasted = "Maria Ionescu\nMaria Ionescu Doi\nmaria  ionescu\n"
        # (A browser sends a text area's line breaks as CR LF.)
        r = t.post("/profesor/elevi", {"nume": pasted.replace("\n", "\r\n")})
        self.assertEqual(r.status, 400)
        self.assertIn("Numele „Maria Ionescu” și „maria  ionescu” se scriu la fel", r.text)
        self.assertIn(">" + html.escape(pasted) + "</textarea>", r.text)
        self.assertNotIn("Maria Ionescu Doi</td>", t.get("/profesor/elevi").text)

    def test_3_cards_and_csv(self):
        t = self.teacher
        t.get("/profesor/elevi")
        r = t.post("/profesor/elevi", {"nume": "Ioana Ștefănescu"})
        code = re.search(r'<td class="cod">([^<]*)</td>', r.text).group(1)
        address = "127.0.0.1:%d" % self.judge.port
        card = re.search(r'<div class="cartonas">(.*?)</div>', r.text).group(1)
        self.assertIn('<p class="nume">Ioana Ștefănescu</p>', card)
        self.assertIn('Codul: <b class="cod">%s</b>' % code, card)
        self.assertIn('Adresa: <b class="adresa">%s</b>' % address, card)
        self.assertEqual(card.count("<li>"), 3)
        # Started on 127.0.0.1 (as the tests are), the page says the lab cannot reach it.
        self.assertIn("Judecătorul ascultă doar pe acest calculator", r.text)
        self.assertIn("porniți-l cu --adresa 0.0.0.0", r.text)
        value = html.unescape(re.search(r'name="csv" value="([^"]*)"', r.text).group(1))
        r = t.post("/profesor/coduri.csv", {"csv": value})
        self.assertEqual(r.body, ("\ufeffnume;cod;adresa\r\nIoana Ștefănescu;%s;%s\r\n"
                                  % (code, address)).encode())
        table = t.get("/profesor/tabel.csv").body
        self.assertTrue(table.startswith("\ufeffelev;lista_inversa;lista_inversa trimiteri\r\n"
                                         .encode()), table[:80])
        self.assertIn("Ștefan Țuțuianu;".encode(), table)

    def test_4_new_code_asks_first(self):
        t = self.teacher
        page = t.get("/profesor/elevi").text
        ana = re.search(r'<td>Ana Pop</td>.*?action="(/profesor/elevi/\d+/cod)"', page).group(1)
        r = t.post(ana, {})
        self.assertEqual(r.status, 200)
        self.assertIn("Cod nou pentru Ana Pop?", r.text)
        self.assertIn('name="confirmat" value="da"', r.text)
        ana_before, r = self.login("Ana Pop", self.codes["Ana Pop"])
        self.assertEqual(r.status, 303)
        r = t.post(ana, {"confirmat": "da"})
        new = re.search(r'<td class="cod">([^<]*)</td>', r.text).group(1)
        self.assertNotEqual(new, self.codes["Ana Pop"])
        self.assertEqual(self.login("Ana Pop", self.codes["Ana Pop"])[1].status, 403)
        self.assertEqual(self.login("ana pop", new)[1].status, 303)
        type(self).codes["Ana Pop"] = new
        # Her browser, logged in with the old code, is told why it is at the login again, once.
        self.assertEqual(ana_before.get("/elev").header("Location"), "/")
        told = "Ai fost scos din judecător: profesorul ți-a dat un cod nou"
        self.assertIn(told, ana_before.get("/").text)
        self.assertNotIn(told, ana_before.get("/").text)
        out, r = self.login(NAME, self.codes[NAME])
        out.get("/elev")
        self.assertEqual(out.post("/iesire", {}).status, 303)
        self.assertNotIn(told, out.get("/").text)  # who logged out knows why

    def test_5_windows_sources_as_written(self):
        s, _ = self.login(NAME, self.codes[NAME])
        works = jc.submission_of(jc.submit(s, "lista_inversa", "Tema 1.cpp",
                                        jc.read(os.path.join(SOLUTII, "obiceiuri_windows.cpp"))))
        broken = jc.submission_of(jc.submit(s, "lista_inversa", "Tema1.cpp",
                                         jc.read(os.path.join(SOLUTII, "conio_windows.cpp"))))
        bom = jc.submission_of(jc.submit(s, "lista_inversa", "bom.cpp",
                                      b"\xef\xbb\xbfint main() { return 0; }\r\n"))
        self.assertEqual(jc.wait_graded(s, works)["punctaj"], 100)
        self.assertFalse(jc.wait_graded(s, broken)["compilata"])
        jc.wait_graded(s, bom)
        page = s.get("/trimitere/%d" % works).text
        habits = page.index('<div class="obiceiuri">')
        self.assertLess(habits, page.index("Punctaj"))
        self.assertIn('<li><a href="#L10">linia 10</a>: fflush(stdin) golește tastatura', page)
        self.assertIn('<li><a href="#L16">linia 16</a>: system(&quot;pause&quot;)', page)
        self.assertIn("Sursa (C++, Tema 1.cpp)", page)
        self.assertIn("e arătată ca Windows-1250", page)
        self.assertIn('<span class="linie" id="L8"><a class="nr" href="#L8">8</a>    '
                      'std::vector&lt;int&gt; numere; // listă simplă: ultimul tastat se scrie '
                      'primul\n</span>', page)
        self.assertNotIn("^M", page)
        self.assertNotIn("\\x", page)
        page = s.get("/trimitere/%d" % broken).text
        habits = page.index('<div class="obiceiuri">')
        self.assertLess(habits, page.index("Eroare de compilare"))
        self.assertEqual(page.count("<li><a href=\"#L"), 15)
        self.assertIn('<a href="#L3">Tema1.cpp:3</a>:10: fatal error: conio.h', page)
        self.assertNotIn("solutie.cpp", page)
        self.assertIn("„Ştefan Ţuţuianu” a scris-o", page)
        page = s.get("/trimitere/%d" % bom).text
        self.assertIn('<a class="nr" href="#L1">1</a>int main() { return 0; }\n</span>', page)
        self.assertNotIn("\ufeff", page)
        # The bytes graded are the bytes sent: the teacher's view is the same listing.
        self.assertIn("listă simplă", self.teacher.get("/trimitere/%d" % works).text)

    def test_6_failures_grouped_and_downloadable(self):
        s, _ = self.login("Ana Pop", self.codes["Ana Pop"])
        wrong = jc.submission_of(jc.submit(s, "lista_inversa", "in_ordine.cpp",
                                        jc.read(os.path.join(SOLUTII, "in_ordine.cpp"))))
        state = jc.wait_graded(s, wrong)
        failed = [k + 1 for k, v in enumerate(state["verdicte"]) if v != "OK"]
        self.assertGreaterEqual(len(failed), 2, state)
        page = s.get("/trimitere/%d" % wrong).text
        self.assertIn("Testul %d (exemplul din enunț): Răspuns greșit" % failed[0],
                      page)
        more = "un test" if len(failed) == 2 else "%d teste" % (len(failed) - 1)
        self.assertRegex(page, r'<p class="la-fel">încă %s la fel: <span id="test%d"'
                         % (more, failed[1]))
        self.assertEqual(page.count("<h3 id=\"test"), 1, page)
        self.assertNotIn("Raspuns gresit", page)
        # The tests' descriptions too, word by word.
        self.assertIn("<td>o valoare, apoi sfârșitul intrării</td>", page)
        self.assertNotIn("sfarsit", page)
        base = "/trimitere/%d/test/%d/" % (wrong, failed[0])
        example = os.path.join(jc.SOURCE, "examples", "lista_inversa")
        for link, expected in [("intrare/tastatura.txt", jc.read(os.path.join(example, "tastatura.txt"))),
                               ("asteptat/consola.txt", jc.read(os.path.join(example, "consola.txt"))),
                               ("primit/consola.txt", None)]:
            self.assertIn('href="%s%s"' % (base, link), page)
            r = s.get(base + link)
            self.assertEqual(r.status, 200, link)
            self.assertIn("attachment", r.header("Content-Disposition"))
            if expected is not None:
                self.assertEqual(r.body, expected, link)
        # A tab of a shown input is blanks, not ^I; the difference keeps the solution's own ^I.
        tab = jc.submission_of(jc.submit(s, "lista_inversa", "tab_gresit.cpp",
                                      jc.read(os.path.join(SOLUTII, "tab_gresit.cpp"))))
        jc.wait_graded(s, tab)
        page = s.get("/trimitere/%d" % tab).text
        self.assertIn("intrarea tastată:\n  11  3^K^L-2\n", page)
        self.assertIn('primit &quot;11^I3^K^L-2&quot;', page)
        # Another student gets none of them.
        other, _ = self.login(NAME, self.codes[NAME])
        self.assertEqual(other.get(base + "intrare/tastatura.txt").status, 404)
        # A runaway writer: what it wrote is cut at 1 MB, with a line that says so.
        runaway = jc.submission_of(jc.submit(s, "lista_inversa", "scrie_mult.cpp",
                                          jc.read(os.path.join(SOLUTII, "scrie_mult.cpp"))))
        jc.wait_graded(s, runaway, timeout=600)
        page = s.get("/trimitere/%d" % runaway).text
        self.assertIn("(tăiat la 1 MB)", page)
        r = s.get("/trimitere/%d/test/1/primit/consola.txt" % runaway)
        self.assertEqual(r.body[:12], b"3 2 1 3 2 1 ")
        self.assertRegex(r.body[-100:].decode(), r"\n--- taiat aici: fisierul are \d+ de octeti, "
                                                 r"aici sunt primii 1048576 ---\n$")
        self.assertEqual(len(r.body.split(b"\n--- taiat")[0]), 1 << 20)

    def test_7_the_teachers_pages(self):
        t = self.teacher
        page = t.get("/profesor/exercitii").text
        # Titles beside the names; each row's form comes back to its row, with its message.
        self.assertIn('<tr id="ex-piata"><td><a href="/exercitiu/piata">piata</a></td><td>', page)
        self.assertIn('action="/profesor/exercitii/piata"', page)
        r = t.post("/profesor/exercitii/piata", {"actiune": "termen", "termen": "2001-02-03T10:00"})
        self.assertIn('<tr id="ex-piata" class="schimbat">', r.text)
        self.assertIn("Atenție: termenul a trecut deja", r.text)
        t.post("/profesor/exercitii/piata", {"actiune": "termen", "termen": ""})
        # A submission just after the exercise was closed says so.
        jc.open_exercise(t, "piata")
        s, _ = self.login(NAME, self.codes[NAME])
        s.get("/exercitiu/piata")
        t.get("/profesor/exercitii")
        t.post("/profesor/exercitii/piata", {"actiune": "inchide", "termen": ""})
        r = s.post("/exercitiu/piata/trimite", {"limbaj": "cpp", "sursa": "int main() {}"})
        self.assertEqual(r.status, 403)
        self.assertIn("Profesorul a închis exercițiul piata", r.text)
        # The examples: the input before the output.
        page = s.get("/exercitiu/lista_inversa").text
        self.assertLess(page.index("/exemplu/1/tastatura.txt"), page.index("/exemplu/1/consola.txt"))
        # The class table's live part holds the queue's counters; a filtered list says so, and
        # the verdicts in words.
        self.assertIn('<p id="coada">În coadă: ', t.get("/profesor?parte=1").text)
        page = t.get("/profesor/trimiteri?exercitiu=lista_inversa").text
        self.assertIn("Doar trimiterile la exercițiul lista_inversa. "
                      '<a href="/profesor/trimiteri">Toate trimiterile</a>', page)
        self.assertRegex(page, r'<td class="k-RG">\d+ · răspuns greșit</td>')
        # The rules below a statement: the link to them opens their box.
        self.assertIn("box.open = true", t.get("/static/x.js").text)


if __name__ == "__main__":
    unittest.main(verbosity=2)
