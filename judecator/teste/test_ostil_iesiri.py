"""What a hostile class leaves, over loopback: a compiler flood keeps its report page under 1 MB
and the database under 5 MB larger, its messages cut at 64 KB saying so; a source of very many
short lines keeps its page under 1 MB, showing its first lines and the whole to download; a
compiled program or bytes that are not text are refused before compiling; a compile bomb ends at
the compile limit, which the report names; 2000 visits without a cookie add no row; the teacher's
pages answer only from the judge's own machine unless --profesor-din-retea opens them; a killed
judge's scratch folder is gone after its next start and stop, and the data folder and the
database are the judge's user's alone. Each step and its figures go to
BUILD_DIR/ostil_iesiri.txt."""

import os
import re
import signal
import sqlite3
import stat
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import judecator_client as jc  # noqa: E402
import temporar  # noqa: E402

SOLUTII = os.path.join(jc.SOURCE, "tests", "solutii")
LOG = os.path.join(os.environ.get("BUILD_DIR", "."), "ostil_iesiri.txt")
EX = "lista_inversa"
NETWORK = "127.0.0.9"  # taken by the judge as another machine of the lab


def read(name):
    with open(os.path.join(SOLUTII, name), "rb") as f:
        return f.read()


def database_bytes(data):
    return sum(os.path.getsize(os.path.join(data, f)) for f in os.listdir(data)
               if f.startswith("judecator.sqlite"))


def scratch_of(data):
    """The judge's scratch folder for a data folder: FNV-1a of its path, in the temporary
    folder."""
    h = 14695981039346656037
    for b in os.path.realpath(data).encode():
        h = ((h ^ b) * 1099511628211) % (1 << 64)
    return os.path.join(tempfile.gettempdir(), "judecator-%016x" % h)


class Leftovers(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        os.environ["JUDECATOR_PROBA_ADRESE_DIN_RETEA"] = NETWORK
        cls.judge = jc.Judge().start()
        cls.log = open(LOG, "w", encoding="utf-8")
        cls.teacher = jc.set_password(cls.judge)
        cls.teacher.get("/profesor/setari")
        assert cls.teacher.post("/profesor/setari", {"per_minute": "1000",
                                                     "teste": "1"}).status == 200
        cls.codes = jc.add_students(cls.teacher, ["Ana Popescu", "Ion Ionescu"])
        jc.open_exercise(cls.teacher, EX)
        cls.ana = jc.log_in(cls.judge, "Ana Popescu", cls.codes["Ana Popescu"])

    @classmethod
    def tearDownClass(cls):
        cls.log.close()
        cls.judge.stop()
        cls.judge.remove()

    def graded(self, filename, data):
        r = jc.submit(self.ana, EX, filename, data)
        self.assertEqual(r.status, 303, r.text)
        n = int(r.header("Location").rsplit("/", 1)[1])
        jc.wait_graded(self.ana, n)
        return n, self.ana.get("/trimitere/%d" % n)

    def test_compiler_flood(self):
        before = database_bytes(self.judge.data)
        # 8000 lines, each an error of a few lines on a name of its own: megabytes of messages.
        flood = (b"int main() {\n" + b"".join(b"n%d;\n" % k for k in range(8000)) +
                 b"}\n")
        n, page = self.graded("potop.cpp", flood)
        grown = database_bytes(self.judge.data) - before
        self.log.write("potop de mesaje ale compilatorului (%d KB de sursa): pagina %d KB, baza "
                       "+%d KB\n" % (len(flood) // 1024, len(page.body) // 1024, grown // 1024))
        self.assertEqual(page.status, 200)
        self.assertIn("Eroare de compilare", page.text)
        self.assertIn("mesajele compilatorului sunt taiate aici", page.text)
        self.assertLess(len(page.body), 1 << 20)
        self.assertLess(grown, 5 << 20)

    def test_many_short_lines(self):
        # 21000 short lines: one numbered line each made a 2 MB page; each is an error, whose
        # message names the file by the student's name, which escapes to five times its length.
        name = "&" * 96 + ".cpp"
        source = b"a;\n" * 21000
        n, page = self.graded(name, source)
        text = page.text
        cut = re.search("Sursa e prea lungă pentru o pagină: aici se văd doar primele "
                        "(\\d+)(?: de)? rânduri, din 21000 de rânduri. Toată sursa e în fișierul "
                        "ei: <a href=\"/trimitere/%d/sursa\">descarcă sursa</a>" % n, text)
        self.log.write("21000 de randuri scurte (%d KB de sursa): pagina %d KB, %s randuri "
                       "aratate\n" % (len(source) // 1024, len(page.body) // 1024,
                                      cut.group(1) if cut else "toate"))
        self.assertEqual(page.status, 200)
        self.assertLess(len(page.body), 1 << 20)
        self.assertTrue(cut, text[-2000:])
        shown = int(cut.group(1))
        self.assertIn('<span class="linie" id="L%d"><a class="nr" href="#L%d">%d</a>a;\n</span>'
                      "</pre>" % (shown, shown, shown), text)
        self.assertIn("Eroare de compilare", text)
        r = self.ana.get("/trimitere/%d/sursa" % n)
        self.assertEqual((r.status, r.body), (200, source))
        self.assertEqual(r.header("Content-Disposition"),
                         'attachment; filename="trimiterea-%d.cpp"' % n)
        ion = jc.log_in(self.judge, "Ion Ionescu", self.codes["Ion Ionescu"])
        self.assertEqual(ion.get("/trimitere/%d/sursa" % n).status, 404)

    def test_not_text_refused(self):
        with open("/bin/true", "rb") as f:
            elf = f.read()[:60000]
        for name, data in (("program.cpp", elf), ("del.cpp", b"\x7f" * 60000)):
            r = jc.submit(self.ana, EX, name, data)
            self.log.write("%s (%d KB, nu e text) -> %d\n" % (name, len(data) // 1024, r.status))
            self.assertEqual(r.status, 400, name)
            self.assertIn("nu este un fișier sursă", r.text)

    def test_compile_bomb_ends_at_its_limit(self):
        self.teacher.get("/profesor/setari")
        self.assertEqual(self.teacher.post("/profesor/setari",
                                           {"compile_seconds": "1"}).status, 200)
        try:
            start = time.time()
            n, page = self.graded("bomba.cpp", read("bomba_compilare.cpp"))
            took = time.time() - start
        finally:
            self.teacher.get("/profesor/setari")
            self.teacher.post("/profesor/setari", {"compile_seconds": "10"})
        self.log.write("bomba de compilare, limita 1 s: evaluata in %.1f s\n" % took)
        self.assertIn("compilarea a fost oprita la limita ei de 1 s de procesor", page.text)

    def test_visits_without_a_cookie_add_no_rows(self):
        db = sqlite3.connect(os.path.join(self.judge.data, "judecator.sqlite"), timeout=30)
        try:
            count = lambda: db.execute("SELECT COUNT(*) FROM sessions").fetchone()[0]  # noqa
            before = count()
            for k in range(2000):
                self.assertEqual(self.judge.client().get("/").status, 200)
            after = count()
        finally:
            db.close()
        self.log.write("2000 de vizite fara cookie: sesiuni %d -> %d\n" % (before, after))
        self.assertEqual(after, before)
        # A visitor's form still carries its token: a login from a fresh visit works.
        jc.log_in(self.judge, "Ion Ionescu", self.codes["Ion Ionescu"])

    def test_teacher_pages_from_this_machine_only(self):
        lab = self.judge.client(NETWORK)
        for path in ("/profesor/intrare", "/profesor", "/initializare"):
            r = lab.get(path)
            self.assertEqual(r.status, 403, path)
            self.assertIn("--profesor-din-retea", r.text)
        self.assertEqual(lab.get("/").status, 200)  # the students' pages answer
        self.assertEqual(self.teacher.get("/profesor").status, 200)
        opened = jc.Judge(extra=["--profesor-din-retea"]).start()
        try:
            self.assertIn("--profesor-din-retea", opened.lines[0])
            self.assertEqual(opened.client(NETWORK).get("/profesor/intrare").status, 200)
        finally:
            opened.stop()
            opened.remove()
        self.log.write("paginile profesorului de la %s: 403; cu --profesor-din-retea: 200\n"
                       % NETWORK)

    def test_scratch_folder_and_rights(self):
        judge = jc.Judge().start()
        data = judge.data
        try:
            scratch = scratch_of(data)
            self.assertTrue(os.path.isdir(scratch), scratch)
            t = jc.set_password(judge)
            codes = jc.add_students(t, ["Ana Popescu"])
            jc.open_exercise(t, EX)
            ana = jc.log_in(judge, "Ana Popescu", codes["Ana Popescu"])
            self.assertEqual(jc.submit(ana, EX, "doarme.cpp", read("doarme.cpp")).status, 303)
            end = time.time() + 60
            grading = lambda: [n for n in os.listdir(scratch) if n != "programe"]  # noqa
            while time.time() < end and not grading():
                time.sleep(0.05)
            left = os.listdir(scratch)
            self.assertTrue(grading())
            judge.kill()
            self.assertEqual(os.listdir(scratch), left)
            # As an older judge left them: readable by all.
            os.chmod(data, 0o755)
            os.chmod(os.path.join(data, "judecator.sqlite"), 0o644)
            judge = jc.Judge(data=data).start()
            for name in left:  # the compiled programs' folder is made again at the start
                if name != "programe":
                    self.assertFalse(os.path.exists(os.path.join(scratch, name)), name)
            for path, mode in ((data, 0o700), (os.path.join(data, "judecator.sqlite"), 0o600),
                               (scratch, 0o700)):
                self.assertEqual(stat.S_IMODE(os.stat(path).st_mode), mode, path)
            judge.stop()
            self.assertFalse(os.path.exists(scratch))
            self.log.write("dupa SIGKILL, %s: %d intrari; dupa repornire si oprire: sters\n"
                           % (os.path.basename(scratch), len(left)))
        finally:
            judge.kill()
            judge.stop()
            jc.shutil.rmtree(data, ignore_errors=True)


if __name__ == "__main__":
    temporar.own_temporary_directory()
    unittest.main(verbosity=2)
