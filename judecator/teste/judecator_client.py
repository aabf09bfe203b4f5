"""What the judge's tests share: a judge started on a fresh data folder on 127.0.0.1 and a free
port, stopped at the end, and a small HTTP client over a loopback socket that keeps its cookies,
reads the CSRF token of the last page and follows no redirect by itself."""

import http.client
import os
import re
import select
import shutil
import signal
import subprocess
import tempfile
import time
import urllib.parse
import uuid

BIN = os.environ.get("JUDECATOR_BIN", "")
SOURCE = os.environ.get("SOURCE_DIR", "")


def child_env():
    """The environment of a judge or an evaluator that a test starts."""
    env = dict(os.environ)
    if os.environ.get("SANITIZED"):
        # As the evaluator's tests start it: a sanitizer build of a model leaks its list nodes,
        # and the runs take the sanitizer settings of the program that starts them.
        env["ASAN_OPTIONS"] = "detect_leaks=0"
    return env


class Judge:
    """A judge process on its own data folder (a new temporary one unless given)."""

    def __init__(self, data=None, extra=(), isolated=None, binary=None):
        self.binary = binary or BIN
        self.own = data is None
        self.data = data or tempfile.mkdtemp(prefix="judecator-test-")
        self.extra = list(extra)
        self.isolated = isolated
        self.proc = None
        self.url = None
        self.link = None
        self.port = None
        self.lines = []

    def start(self, timeout=30):
        """Starts it; with `isolated` None, in the sandbox where this machine has one."""
        if self.isolated is None:
            self.isolated = sandbox_works()
        args = [self.binary, "--date", self.data, "--port", "0"] + self.extra
        if not self.isolated:
            args.append("--fara-izolare")
        self.proc = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                     env=child_env())
        deadline = time.time() + timeout
        buffer = b""
        while time.time() < deadline and self.url is None:
            ready, _, _ = select.select([self.proc.stdout], [], [], 0.5)
            if not ready:
                if self.proc.poll() is not None:
                    break
                continue
            chunk = os.read(self.proc.stdout.fileno(), 4096)
            if not chunk:
                break
            buffer += chunk
            for line in buffer.decode("utf-8", "replace").splitlines():
                m = re.search(r"asculta la (http://127\.0\.0\.1:(\d+))/", line)
                if m:
                    self.url, self.port = m.group(1), int(m.group(2))
        # The link line follows the listening line at once, when there is one.
        end = time.time() + 2
        while time.time() < end and b"profesorul" not in buffer:
            ready, _, _ = select.select([self.proc.stdout], [], [], 0.2)
            if ready:
                chunk = os.read(self.proc.stdout.fileno(), 4096)
                if not chunk:
                    break
                buffer += chunk
            elif b"asculta" in buffer:
                break
        text = buffer.decode("utf-8", "replace")
        self.lines = text.splitlines()
        m = re.search(r"parola la http://127\.0\.0\.1:\d+(/initializare\?cod=[0-9a-f]+)", text)
        self.link = m.group(1) if m else None
        if self.url is None:
            err = self.proc.stderr.read().decode("utf-8", "replace") if self.proc.poll() is not None else ""
            self.stop()  # one that started too slowly is not left running
            raise RuntimeError("judecatorul nu a pornit: " + text + err)
        return self

    def kill(self):
        if self.proc and self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait(timeout=30)

    def stop(self):
        if self.proc and self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(timeout=60)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait(timeout=30)
        if self.proc:
            self.proc.stdout.close()
            self.proc.stderr.close()

    def remove(self):
        if self.own:
            shutil.rmtree(self.data, ignore_errors=True)

    def client(self, source=None):
        return Client(self.port, source)


def class_judge(cls, **options):
    """A judge started for a test class, stopped and its folder removed after the class, on
    every path (the cleanups run when setUpClass fails too)."""
    judge = Judge(**options)
    cls.addClassCleanup(judge.remove)
    cls.addClassCleanup(judge.stop)
    judge.start()
    return judge


_sandbox = []


def sandbox_works():
    """Whether the judge starts with its sandbox here (it refuses at once when it cannot)."""
    if not _sandbox:
        data = tempfile.mkdtemp(prefix="judecator-izolare-")
        try:
            proc = subprocess.Popen([BIN, "--date", data, "--port", "0"], env=child_env(),
                                    stdout=subprocess.PIPE, stderr=subprocess.PIPE)
            ready, _, _ = select.select([proc.stdout], [], [], 20)
            line = proc.stdout.readline() if ready else b""
            if proc.poll() is None:
                proc.terminate()
            _, err = proc.communicate(timeout=30)
            _sandbox.append(b"asculta" in line and b"nu pot fi izolate" not in err)
        finally:
            shutil.rmtree(data, ignore_errors=True)
    return _sandbox[0]


class Reply:
    def __init__(self, status, headers, body):
        self.status = status
        self.headers = headers
        self.body = body
        self.text = body.decode("utf-8", "replace")

    def header(self, name):
        for k, v in self.headers:
            if k.lower() == name.lower():
                return v
        return None


class Client:
    """One browser's worth of state: its cookies and the CSRF token of the last page read."""

    def __init__(self, port, source=None):
        self.port = port
        self.source = (source, 0) if source else None  # another loopback address to come from
        self.cookies = {}
        self.csrf = None

    def request(self, method, path, body=None, headers=None, timeout=30):
        c = http.client.HTTPConnection("127.0.0.1", self.port, timeout=timeout,
                                       source_address=self.source)
        h = dict(headers or {})
        if self.cookies:
            h["Cookie"] = "; ".join(k + "=" + v for k, v in self.cookies.items())
        try:
            c.request(method, path, body=body, headers=h)
            r = c.getresponse()
            reply = Reply(r.status, r.getheaders(), r.read())
        finally:
            c.close()
        for k, v in reply.headers:
            if k.lower() == "set-cookie":
                name, _, rest = v.partition("=")
                value = rest.split(";")[0]
                if "Max-Age=0" in v:
                    self.cookies.pop(name, None)
                else:
                    self.cookies[name] = value
        m = re.search(r'name="csrf" value="([0-9a-f]+)"', reply.text)
        if m:
            self.csrf = m.group(1)
        return reply

    def get(self, path):
        return self.request("GET", path)

    def post(self, path, fields, csrf=True):
        fields = dict(fields)
        if csrf and self.csrf and "csrf" not in fields:
            fields["csrf"] = self.csrf
        body = urllib.parse.urlencode(fields).encode()
        return self.request("POST", path, body,
                            {"Content-Type": "application/x-www-form-urlencoded"})

    def post_multipart(self, path, fields, files, csrf=True):
        fields = dict(fields)
        if csrf and self.csrf and "csrf" not in fields:
            fields["csrf"] = self.csrf
        boundary = "----judecator" + uuid.uuid4().hex
        parts = []
        for k, v in fields.items():
            parts.append(("--%s\r\nContent-Disposition: form-data; name=\"%s\"\r\n\r\n" % (boundary, k)).encode()
                         + (v if isinstance(v, bytes) else v.encode()) + b"\r\n")
        for k, (filename, data) in files.items():
            parts.append(("--%s\r\nContent-Disposition: form-data; name=\"%s\"; filename=\"%s\"\r\n"
                          "Content-Type: application/octet-stream\r\n\r\n" % (boundary, k, filename)).encode()
                         + data + b"\r\n")
        body = b"".join(parts) + ("--%s--\r\n" % boundary).encode()
        return self.request("POST", path, body,
                            {"Content-Type": "multipart/form-data; boundary=" + boundary})


def set_password(judge, password="parola-profesorului"):
    """The teacher's first visit: the one-time link, then the password; a logged-in client."""
    t = judge.client()
    t.get(judge.link)
    r = t.post("/initializare", {"cod": judge.link.split("=", 1)[1], "parola": password,
                                 "parola2": password})
    assert r.status == 303, (r.status, r.text)
    return t


def add_students(teacher, names):
    """Adds the students; their codes as the codes page shows them, by name."""
    teacher.get("/profesor/elevi")
    r = teacher.post("/profesor/elevi", {"nume": "\n".join(names)})
    assert r.status == 200, (r.status, r.text)
    import html
    rows = re.findall(r'<tr><td>([^<]*)</td><td class="cod">([^<]*)</td></tr>', r.text)
    return {html.unescape(n): c for n, c in rows}


def open_exercise(teacher, name):
    teacher.get("/profesor/exercitii")
    r = teacher.post("/profesor/exercitii/" + name, {"actiune": "deschide", "termen": ""})
    assert r.status == 200, (r.status, r.text)


def log_in(judge, name, code):
    s = judge.client()
    s.get("/")
    r = s.post("/intrare", {"nume": name, "cod": code})
    assert r.status == 303, (r.status, r.text)
    return s


def lab_class(judge, names, exercise, **settings):
    """A teacher with these settings (1000 submissions a minute unless said), the students of
    `names` logged in and `exercise` open: the teacher and each student's session by name."""
    t = set_password(judge)
    t.get("/profesor/setari")
    values = {"per_minute": "1000"}
    values.update(settings)
    r = t.post("/profesor/setari", values)
    assert r.status == 200, r.text[:300]
    codes = add_students(t, names)
    open_exercise(t, exercise)
    return t, {n: log_in(judge, n, codes[n]) for n in names}


def submit(student, exercise, filename, data):
    student.get("/exercitiu/" + exercise)
    r = student.post_multipart("/exercitiu/%s/trimite" % exercise,
                               {"limbaj": "c" if filename.endswith(".c") else "cpp"},
                               {"fisier": (filename, data)})
    return r


def wait_graded(client, submission, timeout=300):
    """The submission's state once graded, polled a bounded number of times."""
    import json
    end = time.time() + timeout
    while time.time() < end:
        r = client.get("/trimitere/%d.json" % submission)
        state = json.loads(r.text)
        if state["stare"] == "evaluat":
            return state
        time.sleep(0.3)
    raise AssertionError("trimiterea %d nu a fost evaluata in %d s" % (submission, timeout))


def read(path):
    """A file's bytes."""
    with open(path, "rb") as f:
        return f.read()


def submission_of(reply):
    """The number of the submission that a reply to a submission sends to."""
    m = re.fullmatch(r"/trimitere/(\d+)", reply.header("Location") or "")
    assert m, (reply.status, reply.header("Location"), reply.text[:500])
    return int(m.group(1))
