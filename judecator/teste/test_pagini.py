"""HTTP-level tests of the judge's pages and forms, through a client over a loopback socket: the
teacher's first link and login, the class list and its codes, the students' login, statements,
examples and submissions, and each refusal: a wrong code, a CSRF token missing or wrong, a
student asking for another's submission or a teacher's page, a body over the limit, a limit of
submissions or of login attempts; a second judge on the same folder, a judge without sandbox."""

import csv
import io
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import judecator_client as jc  # noqa: E402

SOLUTII = os.path.join(jc.SOURCE, "tests", "solutii")
EXAMPLES = os.path.join(jc.SOURCE, "examples")
PASSWORD = "parola-profesorului"
NAMES = ["Ana Popescu", "Ion Ionescu", "Radu <script>alert(1)</script> \"x\"", "Maria Țăran"]

# Students whose state one test changes alone: RATED sends up to the teacher's limit a minute,
# LOCKED fails their code until the judge makes them wait.
RATED, LOCKED = "Elena Stan", "Vlad Rusu"


class FirstLink(unittest.TestCase):
    """The teacher's first visit, on a judge of its own: the link it prints works once."""

    def test_first_link_and_teacher_login(self):
        j = jc.Judge()
        self.addCleanup(j.remove)
        self.addCleanup(j.stop)
        j.start()
        self.assertIsNotNone(j.link, j.lines)
        t = j.client()
        r = t.get(j.link)
        self.assertEqual(r.status, 200)
        token = j.link.split("=", 1)[1]
        rows = [  # (password, again, status, what the page says)
            ("scurta", "scurta", 200, "cel puțin 8 caractere"),
            (PASSWORD, PASSWORD + "x", 200, "Cele două parole diferă"),
        ]
        for a, b, status, said in rows:
            r = t.post("/initializare", {"cod": token, "parola": a, "parola2": b})
            self.assertEqual(r.status, status)
            self.assertIn(said, r.text)
        r = t.post("/initializare", {"cod": token, "parola": PASSWORD, "parola2": PASSWORD})
        self.assertEqual((r.status, r.header("Location")), (303, "/profesor"))
        cookie = r.header("Set-Cookie")
        for part in ("HttpOnly", "SameSite=Strict", "Path=/"):
            self.assertIn(part, cookie)
        # Once used, the link is refused, to anyone.
        other = j.client()
        self.assertEqual(other.get(j.link).status, 403)
        # The teacher's login: a wrong password, then the right one.
        t2 = j.client()
        t2.get("/profesor/intrare")
        r = t2.post("/profesor/intrare", {"parola": "alta-parola"})
        self.assertEqual(r.status, 403)
        self.assertIn("Parola nu e bună", r.text)
        r = t2.post("/profesor/intrare", {"parola": PASSWORD})
        self.assertEqual((r.status, r.header("Location")), (303, "/profesor"))
        self.assertEqual(t2.get("/profesor").status, 200)


class Pagini(unittest.TestCase):
    """One judge for the class: a teacher, the students of NAMES, RATED and LOCKED, and
    lista_inversa and piata open. A test changes only what no other test reads, or puts it back,
    so that each passes alone and in any order."""

    @classmethod
    def setUpClass(cls):
        cls.judge = jc.class_judge(cls)
        cls.teacher = jc.set_password(cls.judge, PASSWORD)
        cls.codes = jc.add_students(cls.teacher, NAMES + [RATED, LOCKED])
        for name in ("lista_inversa", "piata"):
            jc.open_exercise(cls.teacher, name)

    def student(self, name):
        return jc.log_in(self.judge, name, self.codes[name])

    def test_students_and_codes(self):
        t = self.teacher
        self.assertEqual(sorted(self.codes), sorted(NAMES + [RATED, LOCKED]))
        for code in self.codes.values():
            self.assertRegex(code, r"^[a-z2-9]{8}$")
        self.assertEqual(len(set(self.codes.values())), len(self.codes))
        # The codes as CSV, from the codes page's form.
        t.get("/profesor/elevi")
        page = t.post("/profesor/elevi", {"nume": "Dan Marin"})
        m = re.search(r'name="csv" value="([^"]*)"', page.text)
        import html
        r = t.post("/profesor/coduri.csv", {"csv": html.unescape(m.group(1))})
        self.assertEqual(r.header("Content-Type"), "text/csv; charset=utf-8")
        self.assertTrue(r.body.startswith(b"\xef\xbb\xbf"))
        rows = list(csv.reader(io.StringIO(r.body[3:].decode()), delimiter=";"))
        self.assertEqual(rows[0], ["nume", "cod", "adresa"])
        self.assertEqual(rows[1][0], "Dan Marin")
        # A list with a name twice, or two that fold alike, or not text, adds no one.
        before = t.get("/profesor/elevi").text.count("Cod nou")
        for names in ["Nou Doi\nNou Doi", "Nou Unu\nnou  unu", b"Nou Trei\n\xff", "x" * 10000]:
            r = t.post("/profesor/elevi", {"nume": names})
            self.assertEqual(r.status, 400, names[:40])
            self.assertIn("Niciun elev nu a fost adăugat" if len(names) < 100 else "100 de octeți",
                          r.text)
        self.assertEqual(t.get("/profesor/elevi").text.count("Cod nou"), before)

    def test_student_login(self):
        j = self.judge
        s = j.client()
        self.assertEqual(s.get("/").status, 200)
        rows = [  # (name, code)
            ("Ana Popescu", "gresit12"),
            ("Nimeni", self.codes["Ana Popescu"]),
            ("Ana Popescu", ""),
        ]
        for name, code in rows:
            r = s.post("/intrare", {"nume": name, "cod": code})
            self.assertEqual(r.status, 403, name)
            self.assertIn("Numele sau codul nu sunt bune", r.text)
        r = s.post("/intrare", {"nume": "Maria Țăran", "cod": self.codes["Maria Țăran"]})
        self.assertEqual((r.status, r.header("Location")), (303, "/elev"))
        home = s.get("/elev")
        self.assertEqual(home.status, 200)
        self.assertIn('href="/exercitiu/piata"', home.text)
        self.assertNotIn('href="/exercitiu/majuscule"', home.text)
        # A session that logs out is gone.
        r = s.post("/iesire", {})
        self.assertEqual(r.status, 303)
        self.assertEqual(s.get("/elev").status, 303)

    def test_statements_and_examples(self):
        s = self.student("Ana Popescu")
        r = s.get("/exercitiu/piata")
        self.assertEqual(r.status, 200)
        self.assertIn("<h2>Restricții și precizări</h2>", r.text)
        self.assertIn("<pre><code>1 2 3 4\n4 1 2 3\n", r.text)
        self.assertIn('<details id="reguli"', r.text)
        self.assertIn('<a href="#reguli">regulile comune</a>', r.text)
        self.assertIn('enctype="multipart/form-data"', r.text)
        r = s.get("/exercitiu/piata/exemplu/1/piata.in")
        self.assertEqual(r.body, jc.read(os.path.join(EXAMPLES, "piata", "piata.in")))
        self.assertIn("attachment", r.header("Content-Disposition"))
        r = s.get("/exercitiu/lista_inversa/exemplu/2/tastatura.txt")
        self.assertEqual(r.body, jc.read(os.path.join(EXAMPLES, "lista_inversa", "exemplul2",
                                                   "tastatura.txt")))
        for path in ["/exercitiu/majuscule", "/exercitiu/nu_exista",
                     "/exercitiu/piata/exemplu/1/enunt.md", "/exercitiu/piata/exemplu/9/piata.in",
                     "/exercitiu/piata/exemplu/1/..%2F..%2FCMakeLists.txt",
                     "/exercitiu/majuscule/exemplu/1/tastatura.txt"]:
            self.assertEqual(s.get(path).status, 404, path)

    # Ana Popescu's are the only submissions of lista_inversa this test does not make itself,
    # and the only ones of hers.
    def test_submit_report_and_access(self):
        ana, ion = self.student("Ana Popescu"), self.student("Ion Ionescu")
        ana.get("/exercitiu/lista_inversa")
        r = ana.post("/exercitiu/lista_inversa/trimite",
                     {"limbaj": "c", "sursa": jc.read(os.path.join(SOLUTII, "inversa.c")).decode()})
        right = jc.submission_of(r)
        wrong = jc.submission_of(jc.submit(ana, "lista_inversa", "in_ordine.cpp",
                                        jc.read(os.path.join(SOLUTII, "in_ordine.cpp"))))
        broken = jc.submission_of(jc.submit(ana, "lista_inversa", "nu_compileaza.cpp",
                                         jc.read(os.path.join(SOLUTII, "nu_compileaza.cpp"))))
        self.assertEqual(jc.wait_graded(ana, right)["punctaj"], 100)
        state = jc.wait_graded(ana, wrong)
        self.assertLess(state["punctaj"], 100)
        self.assertEqual(state["verdicte"][0], "Raspuns gresit")
        self.assertFalse(jc.wait_graded(ana, broken)["compilata"])
        r = ana.get("/trimitere/%d" % wrong)
        self.assertIn('<td>exemplul din enunț</td><td class="k-RG">', r.text)
        self.assertRegex(r.text, r'<td class="numar">\d\.\d\d s / 1\.00 s</td><td '
                                 r'class="numar">\d+\.\d MB / 256 MB</td>')
        self.assertIn("așteptat &quot;3 2 1&quot;, primit &quot;1 2 3&quot;", r.text)
        self.assertIn("intrarea tastată", r.text)
        self.assertIn("data-gata", r.text)
        r = ana.get("/trimitere/%d" % broken)
        self.assertIn("Eroare de compilare", r.text)
        self.assertIn("nedeclarat", r.text)
        # Her own list says each verdict in words, not by its colour alone.
        r = ana.get("/elev")
        self.assertIn('<td class="k-EC">0 puncte · eroare de compilare</td>', r.text)
        self.assertIn('puncte · răspuns greșit</td>', r.text)
        # Another student gets no page of it, nor its state; a student no teacher's page.
        for path in ["/trimitere/%d" % right, "/trimitere/%d.json" % right,
                     "/trimitere/%d?parte=1" % right, "/trimitere/999999"]:
            self.assertEqual(ion.get(path).status, 404, path)
        for path in ["/profesor", "/profesor/elevi", "/profesor/tabel.csv", "/profesor/setari"]:
            self.assertEqual(ion.get(path).status, 403, path)
        visitor = self.judge.client()
        for path in ["/elev", "/trimitere/%d" % right, "/profesor", "/exercitiu/piata"]:
            r = visitor.get(path)
            self.assertEqual((r.status, r.header("Location")), (303, "/"), path)
        # The teacher sees every submission with its code, and the class table.
        r = self.teacher.get("/trimitere/%d" % right)
        self.assertEqual(r.status, 200)
        self.assertIn("Ana Popescu", r.text)
        self.assertIn("realloc", r.text)
        table = self.teacher.get("/profesor?parte=1").text
        self.assertRegex(table, r'<td>Ana Popescu</td><td></td><td class="k-OK" '
                                r'title="toate testele bune"><a [^>]*>100</a> '
                                r'<span class="mic">\(3\)</span>')
        # The legend names every kind a cell may have, a grading that failed too, each in the
        # colours the style sheet gives its cells.
        legend = re.search(r'<p class="legenda">.*?</p>', self.teacher.get("/profesor").text)
        kinds = re.findall(r'<span class="k-(\w+)">([^<]*)</span>', legend.group(0))
        self.assertEqual(kinds, [("OK", "toate testele bune"), ("RG", "răspuns greșit"),
                                 ("LT", "limită de timp"), ("LM", "limită de memorie"),
                                 ("EE", "eroare la execuție"), ("FL", "fișier lipsă"),
                                 ("EC", "eroare de compilare"),
                                 ("EI", "evaluarea nu s-a putut face"),
                                 ("asteapta", "… în coadă sau în evaluare")])
        style = self.teacher.get("/static/stil.css").text
        for kind, _ in kinds[:-1]:
            self.assertRegex(style, r"\ntd\.k-%s, \.legenda \.k-%s \{ background: #[0-9a-f]+;"
                             % (kind, kind))
        self.assertIn(".k-EI { background: #999; color: #fff; }", style)
        table = self.teacher.get("/profesor/tabel.csv").body
        self.assertTrue(table.startswith(b"\xef\xbb\xbf"))
        rows = list(csv.reader(io.StringIO(table[3:].decode()), delimiter=";"))
        self.assertEqual(rows[0], ["elev", "piata", "piata trimiteri", "lista_inversa",
                                   "lista_inversa trimiteri"])
        self.assertIn(["Ana Popescu", "", "0", "100", "3"], rows)

    def test_csrf(self):
        ion = self.student("Ion Ionescu")
        other = self.student("Maria Țăran")
        ion.get("/exercitiu/piata")
        source = {"limbaj": "cpp", "sursa": "int main() {}"}
        count = self.teacher.get("/profesor/trimiteri").text.count('href="/trimitere/')
        rows = [  # (csrf sent, or None for none)
            None,
            "0" * 64,
            other.csrf,
            ion.csrf[:-1],
        ]
        for token in rows:
            fields = dict(source)
            if token is not None:
                fields["csrf"] = token
            r = ion.post("/exercitiu/piata/trimite", fields, csrf=False)
            self.assertEqual(r.status, 403, token)
            self.assertIn("Formular expirat", r.text)
        # A login form posted without the visitor's token, and a teacher's form.
        visitor = self.judge.client()
        r = visitor.post("/intrare", {"nume": "Ion Ionescu", "cod": self.codes["Ion Ionescu"]})
        self.assertEqual(r.status, 403)
        r = self.teacher.post("/profesor/elevi", {"nume": "Intrus", "csrf": ion.csrf})
        self.assertEqual(r.status, 403)
        self.assertEqual(self.teacher.get("/profesor/trimiteri").text.count('href="/trimitere/'),
                         count)
        self.assertNotIn("Intrus", self.teacher.get("/profesor/elevi").text)

    # Maria Țăran sends nothing in the other tests.
    def test_bodies_over_the_limit(self):
        s = self.student("Maria Țăran")
        s.get("/exercitiu/piata")
        big = b"// " + b"x" * (64 * 1024) + b"\nint main() {}\n"
        r = jc.submit(s, "piata", "mare.cpp", big)
        self.assertEqual(r.status, 413)
        self.assertIn("limita este 64 KB", r.text)
        huge = b"x" * (400 * 1024)
        r = s.post_multipart("/exercitiu/piata/trimite", {}, {"fisier": ("a.cpp", huge)})
        self.assertEqual(r.status, 413)
        r = s.request("POST", "/exercitiu/piata/trimite", b"sursa=" + huge,
                      {"Content-Type": "application/x-www-form-urlencoded"})
        self.assertEqual(r.status, 413)
        # A multipart body cut before its end, and an empty source.
        s.get("/exercitiu/piata")
        r = s.request("POST", "/exercitiu/piata/trimite",
                      b"--b\r\nContent-Disposition: form-data; name=\"csrf\"\r\n\r\n" +
                      s.csrf.encode() + b"\r\n--b\r\nContent-Disposition: form-data; "
                      b"name=\"sursa\"\r\n\r\nint main",
                      {"Content-Type": "multipart/form-data; boundary=b"})
        self.assertIn(r.status, (400, 403))
        r = s.post("/exercitiu/piata/trimite", {"limbaj": "cpp", "sursa": "  \n"})
        self.assertEqual(r.status, 400)
        self.assertNotIn("Maria", self.teacher.get("/profesor/trimiteri").text)

    # The limits are put back as they were, whatever happens; RATED and LOCKED are its own.
    def test_limits_a_teacher_sets(self):
        t = self.teacher
        page = t.get("/profesor/setari").text
        before = {key: re.search(r'name="%s" min="\d+" max="\d+" value="(\d+)"' % key,
                                 page).group(1) for key in ("per_minute", "login_per_name")}

        def put_back():
            t.get("/profesor/setari")
            self.assertEqual(t.post("/profesor/setari", before).status, 200)
        self.addCleanup(put_back)
        r = t.post("/profesor/setari", {"per_minute": "2", "login_per_name": "3"})
        self.assertEqual(r.status, 200)
        self.assertIn('id="per_minute" name="per_minute" min="1" max="1000" value="2"', r.text)
        r = t.post("/profesor/setari", {"per_minute": "0"})
        self.assertEqual(r.status, 400)
        s = self.student(RATED)
        s.get("/exercitiu/piata")
        for k in range(2):
            r = s.post("/exercitiu/piata/trimite", {"limbaj": "cpp", "sursa": "int main() {}"})
            self.assertEqual(r.status, 303)
        r = s.post("/exercitiu/piata/trimite", {"limbaj": "cpp", "sursa": "int main() {}"})
        self.assertEqual(r.status, 429)
        self.assertIn("limita este 2 pe minut", r.text)
        self.assertIn('<a href="/exercitiu/piata">Înapoi la exercițiul piata</a>', r.text)
        self.assertTrue(1 <= int(r.header("Retry-After")) <= 60)
        # Three wrong codes for a name, then even the right one waits.
        v = self.judge.client()
        v.get("/")
        for k in range(3):
            self.assertEqual(v.post("/intrare", {"nume": LOCKED, "cod": "x"}).status, 403)
        r = v.post("/intrare", {"nume": LOCKED, "cod": self.codes[LOCKED]})
        self.assertEqual(r.status, 429)
        self.assertIn("cu acest nume", r.text)
        self.assertGreater(int(r.header("Retry-After")), 0)

    def test_headers_and_escaping(self):
        t = self.teacher
        r = t.get("/profesor")
        csp = r.header("Content-Security-Policy")
        for part in ("default-src 'none'", "script-src 'self'", "frame-ancestors 'none'"):
            self.assertIn(part, csp)
        self.assertEqual(r.header("X-Content-Type-Options"), "nosniff")
        self.assertNotIn("<script>alert", r.text)
        self.assertIn("Radu &lt;script&gt;alert(1)&lt;/script&gt; &quot;x&quot;", r.text)
        s = self.student(NAMES[2])
        s.get("/exercitiu/piata")
        r = s.post("/exercitiu/piata/trimite",
                   {"limbaj": "cpp", "sursa": "</pre><script>alert(2)</script>\xff"})
        page = s.get(r.header("Location")).text
        self.assertNotIn("<script>alert", page)
        self.assertIn("&lt;/pre&gt;&lt;script&gt;alert(2)&lt;/script&gt;", page)
        self.assertEqual(s.get("/static/x.js").header("Content-Type"),
                         "text/javascript; charset=utf-8")
        self.assertNotRegex(page, r"<script>[^<]")

    # Regrades lista_inversa with a right and a wrong submission of its own among the others;
    # the deadline and the closing are those of zile, which it opens itself and leaves closed.
    def test_regrade_deadline_and_closing(self):
        t = self.teacher
        ion = self.student("Ion Ionescu")
        right = jc.submission_of(jc.submit(ion, "lista_inversa", "inversa.c",
                                        jc.read(os.path.join(SOLUTII, "inversa.c"))))
        wrong = jc.submission_of(jc.submit(ion, "lista_inversa", "in_ordine.cpp",
                                        jc.read(os.path.join(SOLUTII, "in_ordine.cpp"))))
        for i in (right, wrong):
            jc.wait_graded(ion, i)
        listed = "/profesor/trimiteri?exercitiu=lista_inversa"
        ids = sorted(set(int(x) for x in re.findall(r'href="/trimitere/(\d+)"',
                                                    t.get(listed).text)))
        self.assertIn(right, ids)
        t.get("/profesor/exercitii")
        r = t.post("/profesor/exercitii/lista_inversa", {"actiune": "reevalueaza", "termen": ""})
        self.assertEqual(r.status, 200)
        self.assertIn("Toate cele %d trimiteri ale exercițiului lista_inversa intră din nou"
                      % len(ids), r.text)
        r = t.post("/profesor/exercitii/lista_inversa", {"actiune": "reevalueaza",
                                                         "confirmat": "da"})
        self.assertEqual(r.status, 200)
        self.assertIn("%d trimiteri ale exercițiului lista_inversa sunt în coadă" % len(ids),
                      r.text)
        points = {i: jc.wait_graded(t, i)["punctaj"] for i in ids}
        self.assertEqual(points[right], 100)
        self.assertLess(points[wrong], 100)
        # A deadline passed refuses; a closed exercise is gone for the students.
        jc.open_exercise(t, "zile")
        t.post("/profesor/exercitii/zile", {"actiune": "termen", "termen": "2000-01-01T10:00"})
        s = self.student("Ana Popescu")
        s.get("/exercitiu/zile")
        r = s.post("/exercitiu/zile/trimite", {"limbaj": "cpp", "sursa": "int main() {}"})
        self.assertEqual(r.status, 403)
        self.assertIn("Termenul exercițiului zile a trecut", r.text)
        t.post("/profesor/exercitii/zile", {"actiune": "inchide", "termen": ""})
        self.assertEqual(s.get("/exercitiu/zile").status, 404)


class Start(unittest.TestCase):
    def test_second_judge_and_no_sandbox(self):
        first = jc.Judge(isolated=False).start()
        try:
            p = subprocess.run([jc.BIN, "--date", first.data, "--port", "0", "--fara-izolare"],
                               capture_output=True, timeout=60)
            self.assertEqual(p.returncode, 1)
            self.assertIn(b"alt judecator (pid %d) foloseste deja directorul" % first.proc.pid,
                          p.stderr)
            self.assertEqual(first.client().get("/").status, 200)
        finally:
            first.stop()
            first.remove()
        data = tempfile.mkdtemp(prefix="judecator-test-")
        try:
            env = dict(os.environ, PATH="/nu/exista")
            p = subprocess.run([jc.BIN, "--date", data, "--port", "0"], capture_output=True,
                               timeout=60, env=env)
            self.assertEqual(p.returncode, 1)
            self.assertIn(b"solutiile nu pot fi izolate: bwrap lipseste (pachetul bubblewrap); "
                          b"instalati pachetul bubblewrap, sau porniti cu --fara-izolare", p.stderr)
            self.assertIn(b"--fara-izolare", p.stderr)
            self.assertEqual(os.listdir(data), [])
        finally:
            shutil.rmtree(data, ignore_errors=True)
        rows = [  # (arguments, exit status, what it says, on stdout or stderr)
            ([], 2, b"lipseste --date"),
            (["--date", "x", "--port", "70000"], 2, b"--port cere un numar intre 0 si 65535"),
            (["--nu"], 2, b"argument necunoscut"),
            (["--help"], 0, b"Utilizare: judecator --date DIR"),
        ]
        for args, status, said in rows:
            p = subprocess.run([jc.BIN] + args, capture_output=True, timeout=60)
            self.assertEqual(p.returncode, status, args)
            self.assertIn(said, p.stdout + p.stderr)


if __name__ == "__main__":
    unittest.main(verbosity=2)
