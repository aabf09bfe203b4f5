"""Contests over HTTP, in the modes the browser test leaves out: D seconds for each student from
the first time they open it, a ranking the teacher hides, problems kept open for practice after the
end (outside the ranking), a contest's form refused whole when it is wrong, a problem of the
teacher's own among a contest's problems; and the look-alike
solutions of an exercise, by each student's last or best submission. The times are set relative
to now, in seconds, so that nothing waits minutes."""

import io
import os
import re
import sys
import time
import unittest
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import judecator_client as jc  # noqa: E402

FIXTURES = os.path.join(jc.SOURCE, "tests", "solutii", "asemanari", "lista_inversa")
OWN = os.path.join(jc.SOURCE, "tests", "probleme", "suma")
STUDENTS = ["Ana Pop", "Bogdan Ionescu"]


def source(name):
    with open(os.path.join(FIXTURES, name), "rb") as f:
        return f.read()


def visible(html):
    """The page's main text, its tags dropped."""
    main = html.split("<main>", 1)[-1]
    return re.sub(r"\s+", " ", re.sub(r"<[^>]+>", " ", main)).strip()


class Modes(unittest.TestCase):
    def setUp(self):
        self.judge = jc.Judge().start()
        self.teacher = jc.set_password(self.judge)
        self.codes = jc.add_students(self.teacher, STUDENTS)
        self.ana = jc.log_in(self.judge, "Ana Pop", self.codes["Ana Pop"])
        self.bogdan = jc.log_in(self.judge, "Bogdan Ionescu", self.codes["Bogdan Ionescu"])

    def tearDown(self):
        self.judge.stop()
        self.judge.remove()

    def contest(self, **fields):
        form = {"nume": "Proba", "problema_lista_inversa": "1"}
        form.update({k: str(v) for k, v in fields.items()})
        self.teacher.get("/profesor/concursuri")
        r = self.teacher.post("/profesor/concursuri", form)
        self.assertEqual(r.status, 303, r.text)
        return r.header("Location").rsplit("/", 1)[1]

    def graded(self, client, reply):
        self.assertEqual(reply.status, 303, reply.text)
        return jc.wait_graded(client, int(reply.header("Location").rsplit("/", 1)[1]))["punctaj"]

    def ranking(self, client, contest):
        """The ranking's rows as (place, name, total), the student's own marked with (tu)."""
        text = client.get("/concurs/%s/clasament?parte=1" % contest).text
        rows = []
        for row in re.findall(r"<tr(?: class=\"eu\")?><td class=\"numar\">.*?</tr>", text):
            cells = [visible(c) for c in re.findall(r"<td[^>]*>(.*?)</td>", row)]
            rows.append((cells[0], cells[1], cells[-2]))
        return rows

    def test_each_student_has_their_own_seconds(self):
        contest = self.contest(incepe_in=-1, sfarsit_in=3600, secunde=5)
        home = visible(self.ana.get("/elev").text)
        self.assertIn("Proba : îl poți deschide până la", home)
        self.assertIn("din clipa în care îl deschizi ai 5 secunde", home)
        # Not opened yet: its problem is not shown, and its live part does not open it.
        self.assertEqual(self.ana.get("/exercitiu/lista_inversa").status, 404)
        part = visible(self.ana.get("/concurs/%s?parte=1" % contest).text)
        self.assertIn("Ai la dispoziție 5 secunde din clipa în care deschizi concursul", part)
        self.assertEqual(self.ana.get("/exercitiu/lista_inversa").status, 404)
        # Opened: her seconds run.
        page = visible(self.ana.get("/concurs/" + contest).text)
        started = time.time()
        self.assertIn("Concursul e în desfășurare", page)
        first = jc.submit(self.ana, "lista_inversa", "a.cpp", source("lista_nod.cpp"))
        self.assertEqual(first.status, 303, first.text)
        # Opening it again changes nothing: her seconds run from the first time.
        self.ana.get("/concurs/" + contest)
        time.sleep(max(0, started + 5.5 - time.time()))
        r = jc.submit(self.ana, "lista_inversa", "a.cpp", source("lista_nod.cpp"))
        self.assertEqual(r.status, 403)
        self.assertIn("Concursul „Proba” s-a încheiat la", r.text)
        # Bogdan, who starts later, has his own 5 seconds; he reaches 100 two seconds after his
        # start, Ana at hers: she is first, their times each from their own start.
        self.assertIn("Concursul e în desfășurare",
                      visible(self.bogdan.get("/concurs/" + contest).text))
        time.sleep(2.2)
        r = jc.submit(self.bogdan, "lista_inversa", "b.cpp", source("vector.cpp"))
        self.assertEqual(self.graded(self.bogdan, r), 100)
        self.assertEqual(self.graded(self.ana, first), 100)
        self.assertEqual(self.ranking(self.bogdan, contest),
                         [("1", "Ana Pop", "100"), ("2", "Bogdan Ionescu (tu)", "100")])

    def test_hidden_ranking_and_practice_after_the_end(self):
        contest = self.contest(incepe_in=-60, sfarsit_in=-1, ascuns=1, antrenament=1)
        r = self.ana.get("/concurs/%s/clasament" % contest)
        self.assertIn("Profesorul a ascuns clasamentul acestui concurs.", visible(r.text))
        self.assertNotIn('/clasament"', self.ana.get("/concurs/%s?parte=1" % contest).text)
        self.assertIn('id="clasament"', self.teacher.get("/concurs/%s/clasament" % contest).text)
        # Ended, with practice: the problem stays open; what is sent counts in no ranking.
        self.assertIn("rămân deschise pentru antrenament",
                      visible(self.ana.get("/concurs/" + contest).text))
        self.assertEqual(self.ana.get("/exercitiu/lista_inversa").status, 200)
        r = jc.submit(self.ana, "lista_inversa", "a.cpp", source("lista_nod.cpp"))
        self.assertEqual(self.graded(self.ana, r), 100)
        self.assertEqual(self.ranking(self.teacher, contest),
                         [("1", "Ana Pop", "0"), ("1", "Bogdan Ionescu", "0")])

    def test_a_wrong_form_changes_nothing(self):
        rows = [
            ({"nume": "", "problema_lista_inversa": "1", "sfarsit_in": "60"},
             "Numele concursului lipsește"),
            ({"nume": "X", "sfarsit_in": "60"}, "Alegeți cel puțin o problemă."),
            ({"nume": "X", "problema_lista_inversa": "1", "incepe_in": "60", "sfarsit_in": "30"},
             "Sfârșitul trebuie să vină după început."),
            ({"nume": "X", "problema_lista_inversa": "1", "incepe": "mâine", "sfarsit_in": "30"},
             "Începutul „mâine” nu este o dată și o oră"),
            ({"nume": "X", "problema_lista_inversa": "1", "sfarsit_in": "60", "inghetare_sec": "90"},
             "Înghețarea ține mai mult decât concursul."),
        ]
        for fields, message in rows:
            self.teacher.get("/profesor/concursuri")
            r = self.teacher.post("/profesor/concursuri", fields)
            self.assertEqual(r.status, 400, fields)
            self.assertIn(message, visible(r.text))
        self.assertIn("Niciun concurs deocamdată.", visible(self.teacher.get("/profesor/concursuri").text))

    def test_a_problem_of_the_teachers_own(self):
        # The teacher's own problem, uploaded as a zip, is a contest's problem as a built-in is.
        package = io.BytesIO()
        with zipfile.ZipFile(package, "w", zipfile.ZIP_DEFLATED) as z:
            for root, _, files in os.walk(OWN):
                for name in sorted(files):
                    full = os.path.join(root, name)
                    z.write(full, os.path.join("suma", os.path.relpath(full, OWN)))
        self.teacher.get("/profesor/probleme")
        r = self.teacher.post_multipart("/profesor/probleme", {},
                                        {"arhiva": ("suma.zip", package.getvalue())})
        self.assertIn("Problema suma e primită", r.text)
        self.assertIn('name="problema_suma"', self.teacher.get("/profesor/concursuri").text)
        contest = self.contest(problema_suma=1, incepe_in=-1, sfarsit_in=600)
        with open(os.path.join(OWN, "submissions", "accepted", "suma.cpp"), "rb") as f:
            r = jc.submit(self.ana, "suma", "suma.cpp", f.read())
        self.assertEqual(self.graded(self.ana, r), 100)
        text = self.teacher.get("/concurs/%s/clasament?parte=1" % contest).text
        self.assertIn("<th>lista_inversa</th><th>suma</th>", text)
        self.assertEqual(self.ranking(self.teacher, contest)[0], ("1", "Ana Pop", "100"))

    def test_look_alike_by_last_or_best(self):
        jc.open_exercise(self.teacher, "lista_inversa")
        # Ana's best is a copy of Bogdan's; her last is a program of her own, which fails.
        r = jc.submit(self.bogdan, "lista_inversa", "b.cpp", source("lista_nod.cpp"))
        self.assertEqual(self.graded(self.bogdan, r), 100)
        r = jc.submit(self.ana, "lista_inversa", "a.cpp", source("copie_lista.cpp"))
        self.assertEqual(self.graded(self.ana, r), 100)
        r = jc.submit(self.ana, "lista_inversa", "a.cpp", source("recursiv.cpp").replace(b"a > 0", b"a > 1"))
        self.assertLess(self.graded(self.ana, r), 100)
        last = visible(self.teacher.get("/profesor/asemanari?din=exercitiu-lista_inversa").text)
        self.assertIn("Nicio pereche nu se aseamănă atât (perechi comparate: 1).", last)
        best = visible(self.teacher.get(
            "/profesor/asemanari?din=exercitiu-lista_inversa&prag=90&care=cea_mai_buna").text)
        self.assertIn("100% lista_inversa Ana Pop Bogdan Ionescu alături", best)
        self.assertEqual(self.ana.get("/profesor/asemanari?din=exercitiu-lista_inversa").status, 403)
        self.assertEqual(self.teacher.get("/profesor/asemanari?prag=0&din=exercitiu-x").status, 400)


if __name__ == "__main__":
    unittest.main()
