"""Hostile input, over HTTP on 127.0.0.1: each request of the tables below gets its status and a
page that says why, and leaves the database as it was (accounts, submissions, the settings, the
exercises; the queue and the results only as the workers move them); what a class's own text may
hold (quotes, SQL, markup) is stored and shown as text. Then the limits a teacher sets, each
refusal naming its limit and when to try again; login attempts past the limits per name and per
address; and 300 idle connections from another address, while others are still served, closed by the
judge by its headers' deadline. Each request tried and its answer go to BUILD_DIR/ostil.txt."""

import html
import os
import re
import socket
import sqlite3
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import judecator_client as jc  # noqa: E402
import temporar  # noqa: E402

SOLUTII = os.path.join(jc.SOURCE, "tests", "solutii")
LOG = os.path.join(os.environ.get("BUILD_DIR", "."), "ostil.txt")
SQL = "' OR '1'='1'; DROP TABLE users; --"
EX = "lista_inversa"
SUBMIT = "/exercitiu/%s/trimite" % EX


def read(name):
    with open(os.path.join(SOLUTII, name), "rb") as f:
        return f.read()


def title(reply):
    m = re.search(r"<h1>(.*?)</h1>", reply.text, re.S)
    return html.unescape(m.group(1)) if m else reply.text[:60].replace("\n", " ")


def message(reply):
    m = re.search(r'<p class="eroare">(.*?)</p>', reply.text, re.S)
    return html.unescape(m.group(1)) if m else ""


def raw(port, data, timeout=30):
    """Bytes sent as they are on a socket of its own; the reply's status and body."""
    s = socket.create_connection(("127.0.0.1", port), timeout=timeout)
    try:
        # The judge may answer and close before the whole body is sent (413): its answer counts.
        try:
            s.sendall(data)
            s.shutdown(socket.SHUT_WR)
        except (BrokenPipeError, ConnectionResetError, OSError):
            pass
        chunks = []
        end = time.time() + timeout
        while time.time() < end:
            chunk = s.recv(65536)
            if not chunk:
                break
            chunks.append(chunk)
        reply = b"".join(chunks)
    finally:
        s.close()
    head, _, body = reply.partition(b"\r\n\r\n")
    m = re.match(rb"HTTP/1\.[01] (\d+)", head)
    headers = [tuple(x.split(": ", 1)) for x in head.decode("latin-1").split("\r\n")[1:]
               if ": " in x]
    return jc.Reply(int(m.group(1)) if m else 0, headers, body)


def multipart(boundary, parts, end=True):
    out = b""
    for name, value in parts:
        out += (b"--" + boundary + b"\r\nContent-Disposition: form-data; name=\"" + name +
                b"\"\r\n\r\n" + value + b"\r\n")
    return out + (b"--" + boundary + b"--\r\n" if end else b"")


class Ostil(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # Each cleanup as soon as its part is there: they run when setUpClass fails too.
        cls.judge = jc.class_judge(cls)
        cls.log = open(LOG, "w", encoding="utf-8")
        cls.addClassCleanup(cls.log.close)
        t = jc.set_password(cls.judge)
        t.get("/profesor/setari")
        assert t.post("/profesor/setari", {"per_minute": "1000", "teste": "3"}).status == 200
        cls.teacher = t
        cls.codes = jc.add_students(t, ["Ana Popescu", "Ion Ionescu", "Elev Expirat"])
        jc.open_exercise(t, EX)
        cls.ana = jc.log_in(cls.judge, "Ana Popescu", cls.codes["Ana Popescu"])
        cls.ion = jc.log_in(cls.judge, "Ion Ionescu", cls.codes["Ion Ionescu"])
        r = jc.submit(cls.ana, EX, "inversa.c", read("inversa.c"))
        cls.mine = int(r.header("Location").rsplit("/", 1)[1])
        jc.wait_graded(cls.ana, cls.mine)
        cls.db = sqlite3.connect(os.path.join(cls.judge.data, "judecator.sqlite"), timeout=30)

    @classmethod
    def tearDownClass(cls):
        cls.db.close()

    def snapshot(self):
        """What no refused request may change (sessions and failed logins aside). The queue and
        the results are left out: the workers change them as they grade what was accepted
        before, at any moment; a row of theirs names a submission, and the submissions are
        compared whole."""
        return {table: self.db.execute("SELECT * FROM %s ORDER BY 1, 2" % table).fetchall()
                for table in ("users", "submissions", "settings", "exercises")}

    def record(self, what, reply):
        line = "%-58s -> %d %s%s" % (what, reply.status, title(reply),
                                     (": " + message(reply)) if message(reply) else "")
        self.log.write(line + "\n")
        self.log.flush()
        print(line)

    def refused(self, what, send, status, said):
        """Runs `send`, whose reply must have `status` and say `said`, changing nothing."""
        before = self.snapshot()
        r = send()
        self.record(what, r)
        self.assertIn(r.status, status if isinstance(status, tuple) else (status,), what)
        if said:
            self.assertIn(said, r.text, what)
        self.assertEqual(self.snapshot(), before, what)
        return r

    def fresh(self, who):
        """A client of `who` with a token read from the submit form."""
        c = {"ana": self.ana, "ion": self.ion, "teacher": self.teacher}[who]
        c.get("/exercitiu/" + EX)
        return c

    def test_1_bodies_and_encodings(self):
        port = self.judge.port
        ana = self.fresh("ana")
        csrf = ana.csrf.encode()
        cookie = ("sesiune=" + ana.cookies["sesiune"]).encode()

        def post(body, ctype):
            return lambda: ana.request("POST", SUBMIT, body, {"Content-Type": ctype})

        def chunked(size):
            head = (b"POST " + SUBMIT.encode() + b" HTTP/1.1\r\nHost: 127.0.0.1\r\nCookie: " +
                    cookie + b"\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                    b"Transfer-Encoding: chunked\r\nConnection: close\r\n\r\n")
            body = b"csrf=" + csrf + b"&sursa=" + b"x" * size
            framed = b"".join(b"%x\r\n%s\r\n" % (len(body[k:k + 65536]), body[k:k + 65536])
                              for k in range(0, len(body), 65536))
            return lambda: raw(port, head + framed + b"0\r\n\r\n")

        b = b"judecator"
        rows = [  # (what, send, status, what the page says)
            ("sursa de 100 KB intr-un fisier (multipart)",
             lambda: ana.post_multipart(SUBMIT, {}, {"fisier": ("a.cpp", b"/" * 100 * 1024)}),
             413, "limita este 64 KB"),
            ("corp de 400 KB, multipart",
             lambda: ana.post_multipart(SUBMIT, {}, {"fisier": ("a.cpp", b"/" * 400 * 1024)}),
             413, "depășește limita de 64 KB"),
            ("corp de 400 KB, URL-encoded", post(b"sursa=" + b"x" * 400 * 1024,
                                                 "application/x-www-form-urlencoded"),
             413, "depășește limita"),
            ("corp de 300 KB trimis pe bucati (chunked), fara lungime", chunked(300 * 1024),
             413, "depășește limita"),
            ("corp de 1 MB pe bucati: conexiunea inchisa, fara raspuns", chunked(1024 * 1024),
             0, ""),
            ("Content-Length: 10^12, corp mic",
             lambda: raw(port, b"POST " + SUBMIT.encode() + b" HTTP/1.1\r\nHost: x\r\nCookie: " +
                         cookie + b"\r\nContent-Length: 1000000000000\r\n\r\nsursa=x"),
             413, "depășește limita"),
            ("multipart fara boundary", post(b"csrf=" + csrf, "multipart/form-data"),
             400, "Formularul trimis nu a putut fi citit"),
            ("multipart cu alt boundary decat cel anuntat",
             post(multipart(b"altul", [(b"csrf", csrf), (b"sursa", b"int main(){}")]),
                  "multipart/form-data; boundary=" + b.decode()),
             400, "Formularul trimis nu a putut fi citit"),
            ("multipart taiat inainte de sfarsit",
             post(multipart(b, [(b"csrf", csrf), (b"sursa", b"int main(){}")], end=False)[:-4],
                  "multipart/form-data; boundary=judecator"),
             (400, 403), ""),
            ("multipart cu 100 de campuri",
             post(multipart(b, [(b"csrf", csrf)] + [(b"c%d" % k, b"x") for k in range(100)]),
                  "multipart/form-data; boundary=judecator"),
             400, "Formularul trimis nu a putut fi citit"),
            ("multipart, antet de parte stricat",
             post(b"--judecator\r\nContent-Disposition\r\n\r\nx\r\n--judecator--\r\n",
                  "multipart/form-data; boundary=judecator"),
             400, "Formularul trimis nu a putut fi citit"),
            ("URL-encoded cu %zz, % la sfarsit si campuri fara =",
             post(b"csrf=" + csrf + b"&sursa&limbaj=%zz&%", "application/x-www-form-urlencoded"),
             400, "Formularul trimis nu a putut fi citit"),
            ("URL-encoded fara token, cu %00 si octeti ne-UTF-8",
             post(b"sursa=%00%ff%fe&limbaj=%c0%af", "application/x-www-form-urlencoded"),
             403, "Formular expirat"),
            ("Content-Type necunoscut (text/plain)", post(b"csrf=" + csrf + b"&sursa=int",
                                                          "text/plain"),
             400, "Formularul trimis nu a putut fi citit"),
            ("metoda PUT", lambda: ana.request("PUT", SUBMIT, b"x"), 405, "doar GET și POST"),
            ("metoda DELETE pe o trimitere", lambda: ana.request("DELETE", "/trimitere/%d" %
                                                                 self.mine), 405, ""),
            ("cale de 10 000 de caractere", lambda: ana.get("/exercitiu/" + "a" * 10000),
             (404, 414), ""),
            ("cale cu ../ spre /etc/passwd",
             lambda: ana.get("/exercitiu/%s/exemplu/1/..%%2f..%%2f..%%2f..%%2fetc%%2fpasswd" % EX),
             404, "Nu există"),
            ("../ spre baza de date, prin /static/",
             lambda: ana.get("/static/..%2f..%2fjudecator.sqlite"), 404, "Fișierul cerut nu există"),
            ("pagina comuna ../README", lambda: ana.get("/pagina/..%2f..%2fREADME"), 404, ""),
            # Answered, or closed at the latest when the judge's idle timeout (30 s) ends.
            ("cerere HTTP stricata", lambda: raw(port, b"\x00\xff GARBAGE\r\n\r\n", timeout=60),
             (0, 400), ""),
        ]
        for what, send, status, said in rows:
            self.refused(what, send, status, said)
        self.assertEqual(ana.get("/elev").status, 200)

    def test_2_names_sql_and_text(self):
        t = self.teacher
        visitor = self.judge.client()
        visitor.get("/")

        def login(name, code):
            return lambda: visitor.post("/intrare", {"nume": name, "cod": code})

        def add(names):
            def send():
                t.get("/profesor/elevi")
                return t.post("/profesor/elevi", {"nume": names})
            return send

        ana = self.fresh("ana")
        rows = [
            ("intrare cu nume de octeti ne-UTF-8",
             lambda: visitor.request("POST", "/intrare", b"csrf=" + visitor.csrf.encode() +
                                     b"&nume=%ff%fe%c0%af&cod=x",
                                     {"Content-Type": "application/x-www-form-urlencoded"}),
             403, "Numele sau codul nu sunt bune"),
            ("intrare cu nume de 10 000 de caractere", login("a" * 10000, "x"), 403,
             "Numele sau codul nu sunt bune"),
            ("intrare: nume " + SQL, login(SQL, SQL), 403, "Numele sau codul nu sunt bune"),
            ("intrare: nume corect, cod " + SQL, login("Ana Popescu", SQL), 403,
             "Numele sau codul nu sunt bune"),
            ("intrare profesor: parola " + SQL,
             lambda: (visitor.get("/profesor/intrare"),
                      visitor.post("/profesor/intrare", {"parola": SQL}))[1],
             403, "Parola nu e bună"),
            ("elev nou cu nume de 10 000 de caractere", add("x" * 10000), 400, "100 de octeți"),
            ("elev nou cu nume ne-UTF-8", add(b"Nou\n\xff\xfe"), 400, ""),
            ("elev nou cu caractere de control", add("Nou\x01Elev"), 400, "caractere de control"),
            ("token CSRF " + SQL,
             lambda: ana.post(SUBMIT, {"csrf": SQL, "sursa": "int main(){}"}), 403,
             "Formular expirat"),
            ("trimitere la exercitiul lista_inversa'--",
             lambda: ana.post("/exercitiu/lista_inversa'--/trimite", {"sursa": "int main(){}"}),
             404, "Nu există"),
            ("trimiterea numarul '1 OR 1=1'", lambda: ana.get("/trimitere/1%20OR%201=1"), 404, ""),
            ("trimiterea numarul '1;DROP TABLE submissions'",
             lambda: ana.get("/trimitere/1;DROP%20TABLE%20submissions"), 404, ""),
            ("setare per_minute = '5; DROP TABLE users'",
             lambda: (t.get("/profesor/setari"),
                      t.post("/profesor/setari", {"per_minute": "5; DROP TABLE users"}))[1],
             400, "nu este un număr"),
            ("setare samanta = " + SQL,
             lambda: (t.get("/profesor/setari"), t.post("/profesor/setari", {"samanta": SQL}))[1],
             400, "nu este un număr"),
            ("exercitiu, actiune = " + SQL,
             lambda: (t.get("/profesor/exercitii"),
                      t.post("/profesor/exercitii/" + EX, {"actiune": SQL}))[1],
             400, "Acțiune necunoscută"),
            ("exercitiu, termen = " + SQL,
             lambda: (t.get("/profesor/exercitii"),
                      t.post("/profesor/exercitii/" + EX, {"actiune": "termen", "termen": SQL}))[1],
             400, "Termen greșit"),
            ("cod nou pentru elevul '1 OR 1=1'",
             lambda: (t.get("/profesor/elevi"), t.post("/profesor/elevi/1%20OR%201=1/cod", {}))[1],
             404, ""),
        ]
        for what, send, status, said in rows:
            self.refused(what, send, status, said)
        # Filters of the teacher's list of submissions with SQL in them select nothing.
        r = t.get("/profesor/trimiteri?elev=1%20OR%201=1&exercitiu=%27%20OR%20%27%27=%27")
        self.record("filtru trimiteri: elev=1 OR 1=1, exercitiu=' OR ''='", r)
        self.assertEqual((r.status, "Nicio trimitere." in r.text), (200, True))
        # A cookie with SQL in it is no session.
        c = self.judge.client()
        c.cookies["sesiune"] = SQL.replace(" ", "").replace(";", "")
        self.refused("cookie sesiune = SQL", lambda: c.get("/elev"), 303, "")

        # What a class's own text may hold is stored as text: a name with quotes and SQL, a
        # source with SQL, markup and bytes that are not UTF-8, a language field with SQL.
        name = "Robert'); DROP TABLE users;-- <b>\"x\"</b>"
        codes = jc.add_students(t, [name])
        self.assertEqual(list(codes), [name])
        s = jc.log_in(self.judge, name, codes[name])
        s.get("/exercitiu/" + EX)
        source = b"// '); DROP TABLE submissions; -- </pre><b>\xff\xfe\n" + read("inversa.c")
        r = s.post_multipart(SUBMIT, {"limbaj": "c'); DROP TABLE submissions;--"},
                             {"fisier": ("x'; DROP TABLE users;--.c", source)})
        self.record("elev si sursa cu SQL, markup si octeti ne-UTF-8 (primite ca text)", r)
        self.assertEqual(r.status, 303)
        i = int(r.header("Location").rsplit("/", 1)[1])
        self.assertEqual(jc.wait_graded(s, i)["punctaj"], 100)
        stored = self.db.execute("SELECT source, language FROM submissions WHERE id = ?",
                                 (i,)).fetchone()
        self.assertEqual(stored, (source, "c"))
        self.assertEqual(self.db.execute("SELECT COUNT(*) FROM users WHERE name = ?",
                                         (name,)).fetchone()[0], 1)
        page = t.get("/trimitere/%d" % i).text
        self.assertIn("Robert&#39;); DROP TABLE users;-- &lt;b&gt;&quot;x&quot;&lt;/b&gt;", page)
        # Bytes that are not UTF-8 are shown as Windows-1250 reads them; graded as sent.
        self.assertIn("&lt;/pre&gt;&lt;b&gt;˙ţ", page)

    def test_3_tokens_sessions_and_access(self):
        port = self.judge.port
        ana, ion, t = self.fresh("ana"), self.fresh("ion"), self.teacher
        source = {"limbaj": "cpp", "sursa": "int main() {}"}
        # A token that was good once: the session it belonged to has ended.
        old = jc.log_in(self.judge, "Ana Popescu", self.codes["Ana Popescu"])
        old.get("/exercitiu/" + EX)
        stale_token, stale_cookie = old.csrf, old.cookies["sesiune"]
        self.assertEqual(old.post("/iesire", {}).status, 303)
        # The visitor's token from before logging in.
        pre = self.judge.client()
        pre.get("/")
        before_login = pre.csrf
        pre.post("/intrare", {"nume": "Ana Popescu", "cod": self.codes["Ana Popescu"]})
        # A session past its idle time, aged in the database as a school day would.
        late = jc.log_in(self.judge, "Elev Expirat", self.codes["Elev Expirat"])
        late.get("/exercitiu/" + EX)
        self.db.execute("UPDATE sessions SET seen = seen - 13 * 3600 WHERE user_id = (SELECT id "
                        "FROM users WHERE name = 'Elev Expirat')")
        self.db.commit()

        def with_cookie(cookie, method, path, fields=None):
            c = self.judge.client()
            c.cookies["sesiune"] = cookie
            if method == "GET":
                return lambda: c.get(path)
            return lambda: c.post(path, fields, csrf=False)

        rows = [
            ("trimitere fara token CSRF", lambda: ana.post(SUBMIT, source, csrf=False), 403,
             "Formular expirat"),
            ("trimitere cu tokenul altui elev", lambda: ana.post(SUBMIT, dict(source,
                                                                              csrf=ion.csrf)),
             403, "Formular expirat"),
            ("trimitere cu tokenul unei sesiuni inchise",
             lambda: ana.post(SUBMIT, dict(source, csrf=stale_token)), 403, "Formular expirat"),
            ("trimitere cu tokenul de dinaintea intrarii",
             lambda: pre.post(SUBMIT, dict(source, csrf=before_login)), 403, "Formular expirat"),
            ("trimitere cu tokenul profesorului", lambda: ana.post(SUBMIT, dict(source,
                                                                                csrf=t.csrf)),
             403, "Formular expirat"),
            ("formularul profesorului cu tokenul unui elev",
             lambda: t.post("/profesor/elevi", {"nume": "Intrus", "csrf": ana.csrf}), 403,
             "Formular expirat"),
            ("cookie falsificat (64 de cifre hexa)", with_cookie("ab" * 32, "GET", "/elev"), 303,
             ""),
            ("cookie falsificat, trimitere",
             with_cookie("ab" * 32, "POST", SUBMIT, dict(source, csrf="cd" * 32)), 403,
             "Formular expirat"),
            ("cookie al unei sesiuni inchise", with_cookie(stale_cookie, "GET", "/elev"), 303,
             ""),
            ("cookie expirat (13 ore fara activitate)", lambda: late.get("/elev"), 303, ""),
            ("cookie expirat, trimitere cu tokenul lui",
             lambda: late.post(SUBMIT, source), 403, "Formular expirat"),
            ("cookie de 10 000 de caractere", with_cookie("a" * 10000, "GET", "/elev"),
             (303, 431), ""),
            ("cookie-ul unui elev cu tokenul altuia",
             with_cookie(ion.cookies["sesiune"], "POST", SUBMIT, dict(source, csrf=ana.csrf)),
             403, "Formular expirat"),
            ("elevul cere trimiterea altuia", lambda: ion.get("/trimitere/%d" % self.mine), 404,
             "nu este a ta"),
            ("elevul cere starea trimiterii altuia",
             lambda: ion.get("/trimitere/%d.json" % self.mine), 404, ""),
            ("elevul cere raportul trimiterii altuia",
             lambda: ion.get("/trimitere/%d?parte=1" % self.mine), 404, ""),
            ("elevul cere o trimitere care nu exista", lambda: ion.get("/trimitere/999999"), 404,
             ""),
            ("elevul cere tabelul clasei", lambda: ion.get("/profesor"), 403, "Doar profesorul"),
            ("elevul cere tabelul ca CSV", lambda: ion.get("/profesor/tabel.csv"), 403, ""),
            ("elevul cere trimiterile clasei", lambda: ion.get("/profesor/trimiteri"), 403, ""),
            ("elevul schimba setarile",
             lambda: ion.post("/profesor/setari", {"per_minute": "1"}), 403, "Doar profesorul"),
            ("elevul cere un cod nou pentru altul",
             lambda: ion.post("/profesor/elevi/1/cod", {}), 403, "Doar profesorul"),
            ("elevul deschide un exercitiu",
             lambda: ion.post("/profesor/exercitii/piata", {"actiune": "deschide"}), 403, ""),
            ("elevul cere un exercitiu inchis", lambda: ion.get("/exercitiu/piata"), 404, ""),
            ("elevul trimite la un exercitiu inchis",
             lambda: ion.post("/exercitiu/piata/trimite", source), 403,
             "Profesorul a închis exercițiul piata"),
            ("profesorul trimite ca elev", lambda: (t.get("/exercitiu/" + EX),
                                                    t.post(SUBMIT, source))[1],
             403, "Doar elevii trimit"),
            ("vizitator fara sesiune cere o trimitere",
             lambda: self.judge.client().get("/trimitere/%d" % self.mine), 303, ""),
            ("raspuns fals de antet Host si X-Forwarded-For",
             lambda: raw(port, b"GET /profesor HTTP/1.1\r\nHost: evil\r\nX-Forwarded-For: "
                         b"127.0.0.1\r\nCookie: sesiune=" + ion.cookies["sesiune"].encode() +
                         b"\r\nConnection: close\r\n\r\n"), 403, ""),
        ]
        for what, send, status, said in rows:
            self.refused(what, send, status, said)
        self.assertEqual(ana.get("/elev").status, 200)

    def test_4_limits_a_teacher_sets(self):
        t = self.teacher
        s = jc.log_in(self.judge, "Ion Ionescu", self.codes["Ion Ionescu"])

        def settings(**values):
            t.get("/profesor/setari")
            self.assertEqual(t.post("/profesor/setari", values).status, 200)

        def send(name):
            s.get("/exercitiu/" + EX)
            return jc.submit(s, EX, name, read(name))

        settings(upload_kb="1")
        r = self.refused("sursa de 2 KB cu limita de 1 KB",
                         lambda: (s.get("/exercitiu/" + EX),
                                  s.post(SUBMIT, {"sursa": "//" + "x" * 2048}))[1],
                         413, "limita este 1 KB")
        self.refused("corp de 200 KB cu limita de 1 KB",
                     lambda: s.post(SUBMIT, {"sursa": "x" * 200 * 1024}), 413,
                     "depășește limita de 1 KB")
        settings(upload_kb="64", queue_max="1")
        self.assertEqual(send("doarme.cpp").status, 303)  # waits in the queue for seconds
        r = self.refused("coada plina (limita 1)", lambda: send("inversa.c"), 429,
                         "limita cozii (1)")
        self.assertIn("Încearcă din nou peste un minut", r.text)
        self.assertEqual(r.header("Retry-After"), "60")
        settings(queue_max="500", per_minute="1")
        r = self.refused("a doua trimitere in minut (limita 1)", lambda: send("inversa.c"), 429,
                         "limita este 1 pe minut")
        self.assertRegex(r.text, r"Încearcă din nou peste (o secundă|\d+ (de )?secunde)")
        self.assertTrue(1 <= int(r.header("Retry-After")) <= 60)
        # The refused source is kept in the form, its language chosen, to send again.
        self.assertIn('<option value="c" selected>', r.text)
        kept = re.search(r'name="sursa" rows="14">(.*?)</textarea>', r.text, re.S)
        self.assertEqual(html.unescape(kept.group(1)), read("inversa.c").decode())
        settings(per_minute="1000")
        # The defaults fit a class: 5 a minute, 500 waiting, 64 KB.
        page = t.get("/profesor/setari").text
        for key, value in (("per_minute", "1000"), ("queue_max", "500"), ("upload_kb", "64")):
            self.assertIn('name="%s" min="1"' % key, page)
            self.assertRegex(page, r'name="%s" [^>]*value="%s"' % (key, value))

    def test_5_idle_connections(self):
        port = self.judge.port
        idle = []
        try:
            # From another address: one address gets a few dozen connections at once, the rest
            # closed at once.
            for k in range(300):
                s = socket.create_connection(("127.0.0.1", port), timeout=10,
                                             source_address=("127.0.0.2", 0))
                if k % 2:  # half of them start a request and never end it
                    try:
                        s.sendall(b"GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Incet: ")
                    except OSError:
                        pass
                idle.append(s)
            # The others are still served, while the 300 sit.
            c = self.judge.client()
            for k in range(20):
                r = c.get("/")
                self.assertEqual(r.status, 200)
            s = jc.log_in(self.judge, "Ana Popescu", self.codes["Ana Popescu"])
            self.assertEqual(s.get("/trimitere/%d.json" % self.mine).status, 200)
            self.log.write("300 de conexiuni inactive deschise                          -> "
                           "celelalte cereri servite (20 x 200)\n")
            # Idle ones are closed by the judge by its headers' deadline (5 s), and soon after.
            closed = 0
            end = time.time() + 90
            for s in idle:
                s.settimeout(max(0.1, end - time.time()))
                try:
                    while s.recv(4096):
                        pass
                    closed += 1
                except ConnectionResetError:
                    closed += 1
                except socket.timeout:
                    break
            self.log.write("...inchise de judecator dupa inactivitate                    -> "
                           "%d din 300\n" % closed)
            self.assertEqual(closed, 300)
        finally:
            for s in idle:
                s.close()
        self.assertEqual(self.judge.client().get("/").status, 200)

    # Last: it leaves 127.0.0.1 unable to log in for the window.
    def test_6_login_attempts(self):
        v = self.judge.client()
        v.get("/")
        for k in range(10):
            self.assertEqual(v.post("/intrare", {"nume": "Ion Ionescu", "cod": "x%d" % k}).status,
                             403)
        r = self.refused("a 11-a incercare cu acelasi nume (limita 10), codul bun",
                         lambda: v.post("/intrare", {"nume": "Ion Ionescu",
                                                     "cod": self.codes["Ion Ionescu"]}),
                         429, "cu acest nume")
        self.assertIn("Încearcă din nou peste", r.text)
        self.assertGreater(int(r.header("Retry-After")), 0)
        # Another name from the same address still gets in, until the address's limit.
        self.assertEqual(v.post("/intrare", {"nume": "Ana Popescu",
                                             "cod": self.codes["Ana Popescu"]}).status, 303)
        v = self.judge.client()
        v.get("/")
        failed = self.db.execute("SELECT COUNT(*) FROM login_failures").fetchone()[0]
        for k in range(60):
            r = v.post("/intrare", {"nume": "Necunoscut %d" % k, "cod": "x"})
            if r.status == 429:
                break
            self.assertEqual(r.status, 403)
        self.assertEqual(r.status, 429)
        self.assertEqual(failed + k, 50)
        r = self.refused("dupa 50 de incercari gresite de la aceeasi adresa, codul bun",
                         lambda: v.post("/intrare", {"nume": "Ana Popescu",
                                                     "cod": self.codes["Ana Popescu"]}),
                         429, "de la această adresă")
        self.assertGreater(int(r.header("Retry-After")), 0)


if __name__ == "__main__":
    temporar.own_temporary_directory()
    unittest.main(verbosity=2)
