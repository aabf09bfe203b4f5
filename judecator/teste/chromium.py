"""Headless Chromium for the judge's browser tests, driven by Debian's chromedriver."""
import os
import shutil
import tempfile
import time

CHROMIUM, DRIVER = "/usr/bin/chromium", "/usr/bin/chromedriver"
try:
    from selenium import webdriver
    from selenium.common.exceptions import StaleElementReferenceException, WebDriverException
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.by import By
    from selenium.webdriver.support import expected_conditions as ready
    from selenium.webdriver.support.ui import WebDriverWait
except ImportError:
    webdriver = None


def missing():
    """What the browser tests lack here, or None."""
    if webdriver is None:
        return "python3-selenium"
    for path in (CHROMIUM, DRIVER):
        if not os.access(path, os.X_OK):
            return path
    return None


def start():
    """A headless browser at a lab screen's size, with a fresh profile. Its profile and its
    temporary folder, where Chromium puts its unix sockets, are in a short folder of its own
    under /tmp, since a socket's path has at most 107 bytes and a test's temporary folder may be
    deep in a checkout; the folder goes when the browser quits."""
    short = tempfile.mkdtemp(prefix="chromium-", dir="/tmp" if os.path.isdir("/tmp") else None)
    profile = os.path.join(short, "profil")
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    # Without the background-networking flags Chromium keeps calling out on a closed network.
    for arg in ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update",
                "--disable-sync", "--user-data-dir=" + profile,
                "--window-size=1366,768", "--lang=ro"]:
        options.add_argument(arg)
    # Chromium will not start as root with its own sandbox; users run it without this flag.
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    try:
        service = Service(DRIVER, env=dict(os.environ, TMPDIR=short))
        browser = webdriver.Chrome(service=service, options=options)
    except BaseException:
        shutil.rmtree(short, ignore_errors=True)
        raise
    quit = browser.quit

    def quit_and_clean():
        try:
            quit()
        finally:
            shutil.rmtree(short, ignore_errors=True)
    browser.quit = quit_and_clean
    browser.set_page_load_timeout(60)
    return browser


def press(browser, button, seconds=60):
    """Clicks a form's button, then waits until the page it sends to has replaced this one: a
    mark left on this page's window is gone and the new page has loaded. Chromium may answer a
    question about an element of a page being replaced with an error of its own, hence no
    question about the old page's elements."""
    browser.execute_script("window.paginaVeche = true;")
    button.click()
    WebDriverWait(browser, seconds, ignored_exceptions=(WebDriverException,)).until(
        lambda b: b.execute_script(
            "return !window.paginaVeche && document.readyState === 'complete';"))


class Pages:
    """The steps of a browser test on the judge's pages, for a unittest.TestCase that sets
    self.judge and self.browser (open_judge does both); STEP bounds each step's wait."""
    STEP = 60

    def open_judge(self, judge):
        """Starts the judge and a browser; each is stopped when the test ends, setUp's failure
        included, since each cleanup is registered as soon as its part is there."""
        self.judge = judge
        self.addCleanup(judge.remove)
        self.addCleanup(judge.stop)
        judge.start()
        self.browser = start()
        self.addCleanup(self.browser.quit)

    def element(self, selector, by=None):
        """The element, once the page has it (a CSS selector, or `by` another locator)."""
        return WebDriverWait(self.browser, self.STEP).until(
            ready.presence_of_element_located((by or By.CSS_SELECTOR, selector)))

    def go(self, path):
        self.browser.get(self.judge.url + path)
        self.element("body", By.TAG_NAME)

    def fill(self, field, text):
        element = self.element(field, By.NAME)
        element.clear()
        element.send_keys(text)

    def press(self, selector):
        """Presses a form's button and waits for the page it sends to."""
        press(self.browser, self.element(selector), self.STEP)
        self.element("body", By.TAG_NAME)

    def until(self, check, what, seconds=300):
        end = time.time() + seconds
        while time.time() < end:
            try:
                if check():
                    return
            except StaleElementReferenceException:
                pass  # the page's script replaced what the check was reading: look again
            time.sleep(0.3)
        self.fail("in %d s nu s-a intamplat: %s" % (seconds, what))

    def text(self):
        return self.element("body", By.TAG_NAME).text

    def log_out(self):
        self.press("header form button")
        self.browser.delete_all_cookies()
