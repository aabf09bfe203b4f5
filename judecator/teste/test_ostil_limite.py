"""Hostile clients against the judge's shares, over loopback: one address (127.0.0.2) that opens
1100 connections and sends their headers a line a second leaves the pages of another address
(127.0.0.1) answering within 2 s, holds at most a few dozen connections at once, and each of them
is closed at the headers' deadline though it keeps sending. Wrong codes under a classmate's name,
or wrong passwords of the teacher's, from one address lock out neither from another; logins, the
right ones too, are bounded per address; and pages answer while many logins hash. Each step and
its figures go to BUILD_DIR/ostil_limite.txt."""

import os
import resource
import threading
import socket
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import judecator_client as jc  # noqa: E402
import temporar  # noqa: E402

LOG = os.path.join(os.environ.get("BUILD_DIR", "."), "ostil_limite.txt")
OTHER = "127.0.0.2"


def open_from(address, port):
    """A connection from `address`, or None where the judge refused it at once."""
    s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    s.settimeout(5)
    s.bind((address, 0))
    try:
        s.connect(("127.0.0.1", port))
        s.sendall(b"GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n")
    except OSError:
        s.close()
        return None
    return s


def closed(s):
    """Whether the judge has closed `s` (its end read, or a reset), without waiting."""
    s.setblocking(False)
    try:
        return s.recv(4096) == b""
    except BlockingIOError:
        return False
    except OSError:
        return True


class Shares(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
        if hard != resource.RLIM_INFINITY and hard < 2400:
            raise unittest.SkipTest("too few descriptors for 1100 connections: %d" % hard)
        resource.setrlimit(resource.RLIMIT_NOFILE, (max(soft, 2400), hard))
        try:
            socket.create_connection((OTHER, 9), timeout=1).close()
        except ConnectionRefusedError:
            pass  # the address exists: nobody listens there
        except OSError as e:
            raise unittest.SkipTest("no loopback address %s here: %s" % (OTHER, e))
        cls.judge = jc.Judge().start()
        cls.log = open(LOG, "w", encoding="utf-8")
        cls.teacher = jc.set_password(cls.judge)
        cls.codes = jc.add_students(cls.teacher, ["Ana Popescu", "Ion Ionescu"])

    @classmethod
    def tearDownClass(cls):
        cls.log.close()
        cls.judge.stop()
        cls.judge.remove()

    def test_slow_connections_of_one_address(self):
        port = self.judge.port
        slow = []
        try:
            for k in range(1100):
                s = open_from(OTHER, port)
                if s:
                    slow.append(s)
            page = self.judge.client()
            longest = 0.0
            end = time.time() + 8
            turn = 0
            while time.time() < end:
                for s in slow:
                    try:
                        s.sendall(b"X-Incet-%d: o linie pe secunda\r\n" % turn)
                    except OSError:
                        pass
                turn += 1
                start = time.time()
                self.assertEqual(page.get("/").status, 200)
                longest = max(longest, time.time() - start)
                time.sleep(max(0.0, 1 - (time.time() - start)))
            left = sum(1 for s in slow if not closed(s))
            self.log.write("1100 de conexiuni incete de la %s: pagina altei adrese in cel mult "
                           "%.2f s; deschise dupa 8 s: %d\n" % (OTHER, longest, left))
            self.assertLess(longest, 2.0)
            self.assertEqual(left, 0)
            # While a few dozen sit, the same address gets no more than its share.
            held = [s for s in (open_from(OTHER, port) for k in range(100)) if s]
            time.sleep(0.5)
            open_now = [s for s in held if not closed(s)]
            self.log.write("100 de conexiuni noi de la %s: tinute %d\n" % (OTHER, len(open_now)))
            self.assertGreater(len(open_now), 0)
            self.assertLessEqual(len(open_now), 40)
            slow += held
        finally:
            for s in slow:
                s.close()
        self.assertEqual(self.judge.client().get("/").status, 200)


    def login(self, source, name, code):
        c = self.judge.client(source)
        c.get("/")
        return c.post("/intrare", {"nume": name, "cod": code})

    def set_limit(self, key, value):
        self.teacher.get("/profesor/setari")
        self.assertEqual(self.teacher.post("/profesor/setari", {key: str(value)}).status, 200)

    def test_wrong_codes_lock_out_only_their_address(self):
        for k in range(10):
            self.assertEqual(self.login("127.0.0.3", "Ana Popescu", "gresit%d" % k).status, 403)
        r = self.login("127.0.0.3", "Ana Popescu", self.codes["Ana Popescu"])
        self.assertEqual(r.status, 429)
        self.assertIn("cu acest nume de la această adresă", r.text)
        r = self.login("127.0.0.4", "Ana Popescu", self.codes["Ana Popescu"])
        self.log.write("10 coduri gresite sub numele Anei de la 127.0.0.3: codul ei bun de la "
                       "127.0.0.4 -> %d\n" % r.status)
        self.assertEqual(r.status, 303)
        # The teacher's password likewise.
        for k in range(10):
            c = self.judge.client("127.0.0.3")
            c.get("/profesor/intrare")
            self.assertEqual(c.post("/profesor/intrare", {"parola": "gresit%d" % k}).status, 403)
        c = self.judge.client("127.0.0.4")
        c.get("/profesor/intrare")
        r = c.post("/profesor/intrare", {"parola": "parola-profesorului"})
        self.log.write("10 parole gresite de la 127.0.0.3: profesorul de la 127.0.0.4 -> %d\n"
                       % r.status)
        self.assertEqual(r.status, 303)

    def test_logins_bounded_per_address(self):
        self.set_limit("logins_per_minute", 5)
        try:
            statuses = [self.login("127.0.0.5", "Ion Ionescu", self.codes["Ion Ionescu"]).status
                        for k in range(7)]
            self.log.write("7 intrari bune de la 127.0.0.5, limita 5 pe minut -> %s\n" % statuses)
            self.assertEqual(statuses, [303] * 5 + [429] * 2)
            self.assertEqual(self.login("127.0.0.6", "Ion Ionescu",
                                        self.codes["Ion Ionescu"]).status, 303)
        finally:
            self.set_limit("logins_per_minute", 100)

    def test_pages_answer_while_logins_hash(self):
        self.set_limit("logins_per_minute", 100000)
        stop = time.time() + 4
        done = []

        def loop(k):
            n = 0
            while time.time() < stop:
                try:
                    r = self.login("127.0.0.7", "Ion Ionescu", self.codes["Ion Ionescu"])
                    n += r.status == 303
                except OSError:
                    pass  # past the address's share of connections: refused
            done.append(n)

        loops = [threading.Thread(target=loop, args=(k,)) for k in range(16)]
        try:
            for t in loops:
                t.start()
            page = self.judge.client()
            longest = 0.0
            while time.time() < stop:
                start = time.time()
                self.assertEqual(page.get("/").status, 200)
                longest = max(longest, time.time() - start)
                time.sleep(0.1)
        finally:
            for t in loops:
                t.join(30)
            self.set_limit("logins_per_minute", 100)
        self.log.write("16 bucle de intrari (%d intrari in 4 s): pagina altei adrese in cel mult "
                       "%.2f s\n" % (sum(done), longest))
        self.assertLess(longest, 1.5)


if __name__ == "__main__":
    temporar.own_temporary_directory()
    unittest.main(verbosity=2)
