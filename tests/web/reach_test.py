#!/usr/bin/python3
"""The page for every reader, in headless Chromium emulating a phone (390x844 at 3x, touch):
the magazine is reached and read by touch alone (the on-screen Enter through the sound setup,
a tap on Down and Enter into an article, a swipe to its next page, Esc back); the hidden text
beside the canvas equals the lines of three article pages as the issue's sources hold them;
the article saved with m is offered as UTF-8 too; the reader's own music goes into the
directory and a file the magazine could not play is refused with its line; ?cikk=N and
#cikk-N start on that item and the page links to it; with the server stopped the page comes
again from its service worker, and a new build replaces the old copy.
   reach_test.py <web build> <issue folder>   (the page served is <web build>/dist)
ZV_WEB_KEEP=<dir> keeps screenshots of the page standing and lying."""
import base64
import functools
import http.server
import json
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By

WAIT = 120  # seconds for the slowest condition: the first run's copying and sound setup
B64 = """(function (bytes) {
  let text = '';
  for (let i = 0; i < bytes.length; i += 8192) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
  return btoa(text);
})"""


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


# ---- what the issue's sources say ------------------------------------------------------

def read_argument(text, i):
    """A marker's argument as the magazine reads it: the first character either way (kept
    unless it is the point), then up to the point, 8 kept; returns (argument, index after)."""
    argument = ""
    if i < len(text):
        if text[i] != ".":
            argument += text[i]
        i += 1
    while i < len(text) and text[i] != ".":
        if len(argument) < 8:
            argument += text[i]
        i += 1
    return argument, (i + 1 if i < len(text) else i)


def as_read(line):
    """An article line as a reader hears it: the highlight switches and colour markers go, a
    picture marker becomes the picture's name."""
    out, i = "", 0
    while i < len(line):
        ch = line[i]
        if ch in "⌠⌡":
            i += 1
        elif ch == "«":
            _, i = read_argument(line, i + 1)
        elif ch == "»":
            name, i = read_argument(line, i + 1)
            out += f"[kép: {name}]"
        else:
            out += ch
            i += 1
    return out.rstrip(" ")


def article_lines(issue, item):
    entries = [line.split("\t") for line in open(os.path.join(issue, "catalogue"), encoding="utf-8").read().splitlines()
               if line and not line.startswith("#")]
    kind, source = entries[item - 1][0], entries[item - 1][1]
    if kind != "C":
        fail(f"item {item} of the catalogue is no article")
    text = open(os.path.join(issue, source), encoding="utf-8").read()
    return text[:-1].split("\n") if text.endswith("\n") else text.split("\n")


# ---- the page ----------------------------------------------------------------------------

class Server:
    def __init__(self, directory, port=0):
        connections = self.connections = set()

        class Quiet(http.server.SimpleHTTPRequestHandler):
            def setup(self):
                super().setup()
                connections.add(self.connection)

            def finish(self):
                super().finish()
                connections.discard(self.connection)

            def log_message(self, *args):
                pass
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", port), functools.partial(Quiet, directory=directory))
        self.port = self.httpd.server_address[1]
        self.running = True
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def stop(self):
        """No more answers: nor from a connection the browser opened ahead (it preconnects)."""
        if self.running:
            self.running = False
            self.httpd.shutdown()
            self.httpd.server_close()
            for connection in list(self.connections):
                try:
                    connection.shutdown(socket.SHUT_RDWR)
                except OSError:
                    pass


class Phone:
    def __init__(self, profile, port):
        self.base = f"http://127.0.0.1:{port}/index.html"
        options = Options()
        flags = ["--headless=new", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", "--autoplay-policy=no-user-gesture-required",
                 f"--user-data-dir={profile}"]
        if os.geteuid() == 0:
            flags.append("--no-sandbox")
        for f in flags:
            options.add_argument(f)
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        self.driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
        self.stand()
        self.cdp("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)

    def cdp(self, command, **args):
        return self.driver.execute_cdp_cmd(command, args)

    def stand(self):
        self.cdp("Emulation.setDeviceMetricsOverride", width=390, height=844, deviceScaleFactor=3, mobile=True)

    def lie(self):
        self.cdp("Emulation.setDeviceMetricsOverride", width=844, height=390, deviceScaleFactor=3, mobile=True,
                 screenOrientation={"type": "landscapePrimary", "angle": 90})

    def js(self, code, *args):
        return self.driver.execute_script(code, *args)

    def wait(self, condition, what, timeout=WAIT):
        end = time.time() + timeout
        while time.time() < end:
            if self.js("return !!(window.Module && Module.zvPage && Module.zvPage.exitCode !== undefined)"):
                fail(f"the magazine ended while waiting for {what}: " + str(self.js("return Module.zvPage.consoleText")))
            value = self.js("try { return " + condition + "; } catch (e) { return null; }")
            if value:
                return value
            time.sleep(0.1)
        notice = self.js("const n = document.getElementById('notice'); return n && n.textContent")
        fail(f"no {what} after {timeout} s; the screen's text: {self.screen()}; the page's notice: {notice}; "
             f"browser log: {self.driver.get_log('browser')[-8:]}")

    def open(self, query=""):
        self.driver.get(self.base + query)
        self.wait("window.Module && Module.calledRun", "started program")

    def screen(self):
        """What the hidden text beside the canvas says, as a screen reader finds it in the page."""
        return self.js("""const r = document.getElementById('reader');
            return r && {heading: r.querySelector('h2').textContent, selected: r.querySelector('.selected').textContent,
                         lines: Array.from(r.querySelectorAll('.line')).map(p => p.textContent)};""")

    def centre(self, selector):
        return self.js("""const e = document.querySelector(arguments[0]);
            if (!e) return null;
            e.scrollIntoView({block: 'center'});
            const r = e.getBoundingClientRect();
            return [r.left + r.width / 2, r.top + r.height / 2];""", selector)

    def tap(self, selector):
        at = self.centre(selector)
        if not at:
            fail(f"the page has no {selector} to tap")
        self.cdp("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": at[0], "y": at[1]}])
        self.cdp("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def key(self, code):
        self.tap(f"#keypad button[data-code='{code}']")

    def swipe(self, selector, dy):
        x, y = self.centre(selector)
        self.cdp("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y}])
        for step in range(1, 6):
            self.cdp("Input.dispatchTouchEvent", type="touchMove", touchPoints=[{"x": x, "y": y + dy * step / 5}])
        self.cdp("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def file(self, name):
        data = self.js("const p = '/zv/' + arguments[0]; if (!FS.analyzePath(p).exists) return null;"
                       "return " + B64 + "(FS.readFile(p));", name)
        return None if data is None else base64.b64decode(data)

    def keep(self, directory, name):
        if directory:
            os.makedirs(directory, exist_ok=True)
            self.driver.save_screenshot(os.path.join(directory, name))


MENU = "document.getElementById('reader').querySelector('h2').textContent.startsWith('Tartalomjegyzék')"


def heading_is(prefix):
    return f"document.getElementById('reader').querySelector('h2').textContent.startsWith({json.dumps(prefix)})"


def check_page(phone, issue, item, page):
    """The hidden text shows the article's page `page`: its lines as the sources hold them."""
    phone.wait(heading_is(f"{item}. ") + f" && document.getElementById('reader').querySelector('h2').textContent.includes(', {page}/')",
               f"page {page} of item {item} in the hidden text")
    want = [as_read(line) for line in article_lines(issue, item)[20 * (page - 1):20 * page]]
    got = phone.screen()["lines"]
    if got != want:
        fail(f"item {item}, page {page}: the hidden text differs from the article's lines:\n"
             f"  got  {got}\n  want {want}")
    return len(want)


def walk_by_touch(phone, issue, keep):
    """The first run and a walk through the magazine, by touch alone."""
    phone.open("?-n")
    if not phone.js("return document.body.classList.contains('touch') && !!document.getElementById('keypad')"):
        fail("the phone gets no on-screen keys")
    small = phone.js("""return Array.from(document.querySelectorAll('#keypad button')).map(b => b.getBoundingClientRect())
        .filter(r => r.width < 44 || r.height < 44).length""")
    if small:
        fail(f"{small} on-screen keys are smaller than a finger (44 CSS px)")
    # The sound setup (Sound Blaster 16 with every preselection): its screen, then Enter.
    phone.wait("!Module.zvPage.graphics && document.getElementById('screen').getContext('2d')"
               ".getImageData(0, 0, 640, 400).data.some((v, i) => i % 4 !== 3 && v > 0)", "sound setup on the screen")
    for _ in range(6):
        phone.key("Enter")
    phone.wait(MENU, "menu")
    start = time.time()
    phone.key("ArrowDown")
    phone.wait("document.getElementById('reader').querySelector('.selected').textContent.startsWith('Kijelölve: 2. ')",
               "the bar on item 2")
    phone.key("Enter")
    lines = check_page(phone, issue, 2, 1)
    phone.keep(keep, "phone-standing.png")
    canvas = phone.js("const r = document.getElementById('screen').getBoundingClientRect(); return [r.width, r.height];")
    if abs(canvas[0] - 390) > 1 or abs(canvas[1] - 292.5) > 1:
        fail(f"standing, the picture is {canvas} CSS px, not the width of the phone")
    phone.swipe("#screen", -150)
    lines += check_page(phone, issue, 2, 2)
    phone.key("KeyM")  # saved: cikk-2.zv, and cikk-2.txt offered beside it
    phone.wait("Module.zvPage.utf8Exports && Module.zvPage.utf8Exports['cikk-2.txt']", "the UTF-8 export")
    phone.swipe("#screen", 150)
    phone.wait(heading_is("2. ") + " && document.getElementById('reader').querySelector('h2').textContent.includes(', 1/')",
               "page 1 again after a swipe down")
    phone.key("Escape")
    phone.wait(MENU, "menu after Esc")
    walked = time.time() - start
    phone.lie()
    phone.wait("document.getElementById('screen').getBoundingClientRect().height > 380", "the picture lying")
    canvas = phone.js("const r = document.getElementById('screen').getBoundingClientRect(); return [r.width, r.height];")
    if abs(canvas[1] - 390) > 1:
        fail(f"lying, the picture is {canvas} CSS px, not the height of the phone")
    outside = phone.js("""return Array.from(document.querySelectorAll('#keypad button')).filter(b => {
        const r = b.getBoundingClientRect(); return r.right > innerWidth + 1; }).length""")
    if outside:
        fail(f"lying, {outside} on-screen keys are past the right edge")
    phone.keep(keep, "phone-lying.png")
    phone.stand()
    # A third article page, by the keys again: item 4.
    phone.key("ArrowDown")
    phone.key("ArrowDown")
    phone.wait("document.getElementById('reader').querySelector('.selected').textContent.startsWith('Kijelölve: 4. ')",
               "the bar on item 4")
    phone.key("Enter")
    lines += check_page(phone, issue, 4, 1)
    phone.key("Escape")
    phone.wait(MENU, "menu after item 4")
    return walked, lines


def check_export(phone, issue):
    saved = phone.file("cikk-2.zv")
    if not saved:
        fail("m wrote no cikk-2.zv")
    want = saved.decode("cp437").replace("ô", "ő").replace("û", "ű")
    got = phone.js("return Module.zvPage.utf8Exports['cikk-2.txt']")
    offered = phone.js("""const a = document.getElementById('utf8-export');
        return a ? [a.download, a.href] : null""")
    if not offered or offered[0] != "cikk-2.txt":
        fail(f"the page offers no cikk-2.txt: {offered}")
    linked = phone.driver.execute_async_script(
        "const done = arguments[1]; fetch(arguments[0]).then(r => r.text()).then(done, e => done(null));", offered[1])
    if got != want or linked != want:
        fail("cikk-2.txt is not cikk-2.zv read as CP437")
    # A line of the source with letters outside ASCII and no markup stands in it as written.
    plain = next((line for line in article_lines(issue, 2) if re.search(r"[^\x00-\x7f]", line)
                  and not re.search("[⌠⌡«»]", line)), None)
    if plain is None or plain not in got:
        fail(f"cikk-2.txt lacks the article's line '{plain}' in UTF-8")


def check_music(phone, temp):
    """The reader's own music by the button: a module that plays takes key 7's name, a file the
    magazine could not play or of another kind is refused with a line and nothing written."""
    module = phone.file("zv#1-1.mod")
    cases = [("sajat.MOD", module, "music#7.mod", None),
             ("ures.mod", bytes(2000), None, "Error: Unknown module format"),
             ("dal.xm", module, None, "MOD, S3M vagy MTM")]
    for name, data, written, refusal in cases:
        path = os.path.join(temp, name)
        with open(path, "wb") as f:
            f.write(data)
        before = phone.js("return FS.readdir('/zv').sort()")
        phone.js("document.getElementById('notice').textContent = '';"
                 "document.getElementById('music-file').hidden = false;")
        phone.driver.find_element(By.ID, "music-file").send_keys(path)
        if written:
            phone.wait("document.getElementById('music-dialog').open", f"the question of the key for {name}")
            phone.tap("#music-dialog button[data-slot='7']")
            phone.wait(f"FS.analyzePath('/zv/{written}').exists", written)
            if phone.file(written) != data:
                fail(f"{written} does not hold {name}")
        else:
            notice = phone.wait("document.getElementById('notice').textContent", f"the refusal of {name}")
            if refusal not in notice:
                fail(f"{name} refused with '{notice}', not '{refusal}'")
            if phone.js("return document.getElementById('music-dialog').open"):
                fail(f"{name} was not refused before the question of the key")
            if phone.js("return FS.readdir('/zv').sort()") != before:
                fail(f"{name} left files behind")
    # Key 7 asks for the format, as the magazine does on the desktop; M plays it.
    phone.key("Digit7")
    phone.wait(heading_is("A zene formátuma"), "the format question")
    if "MOD, S3M vagy MTM" not in phone.screen()["lines"][0]:
        fail(f"the format question reads {phone.screen()}")
    phone.key("KeyM")
    phone.wait(MENU, "menu after the reader's music")


def check_links(phone):
    for query, item, notice in [("?cikk=47&-n", 47, ""), ("?-n#cikk-5", 5, ""), ("?cikk=abc&-n", 1, "nem „abc”")]:
        phone.open(query)
        phone.wait(MENU, f"menu of {query}")
        page = (item - 1) // 20 + 1
        screen = phone.screen()
        if not screen["heading"].startswith(f"Tartalomjegyzék, {page}/6") or not screen["selected"].startswith(f"Kijelölve: {item}. "):
            fail(f"{query} starts on {screen['heading']} / {screen['selected']}, not item {item}")
        said = phone.js("return document.getElementById('notice').textContent")
        if notice not in said or (not notice and said):
            fail(f"{query}: the page says '{said}'")
        phone.tap("#link")
        href = phone.wait("document.getElementById('article-link') && document.getElementById('article-link').href",
                          "the link to the article")
        if not href.endswith(f"index.html?cikk={item}&-n"):
            fail(f"the link of item {item} is {href}")


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    web_build, issue = sys.argv[1:]
    # The deployable page, copied: the test builds it anew as a later build would.
    dist = os.path.join(web_build, "dist")
    for name in ("index.html", "sw.js", "manifest.webmanifest", "icon-192.png", "icon-512.png", "zv.js", "zedo#1.exe"):
        if not os.path.exists(os.path.join(dist, name)):
            fail(f"{dist} holds no {name}: make web first")
    keep = os.environ.get("ZV_WEB_KEEP")
    temp = tempfile.mkdtemp(prefix="zv-reach-")
    served = os.path.join(temp, "site")
    shutil.copytree(dist, served, ignore=shutil.ignore_patterns("*.gz", "*.br"))
    server = Server(served)
    phone = None
    try:
        phone = Phone(os.path.join(temp, "profile"), server.port)
        walked, lines = walk_by_touch(phone, issue, keep)
        check_export(phone, issue)
        check_music(phone, temp)
        check_links(phone)

        # Offline: the worker has the page's files; with the server gone the page comes again.
        files = json.loads(re.search(r"var FILES = (\[.*\]);", open(os.path.join(served, "sw.js")).read()).group(1))
        version = re.search(r"var VERSION = '(\w+)'", open(os.path.join(served, "sw.js")).read()).group(1)
        phone.wait(f"navigator.serviceWorker.controller && (window.zvCached = caches.open('zendavor-{version}')"
                   f".then(c => c.keys()).then(k => window.zvCachedCount = k.length), window.zvCachedCount === {len(files)})",
                   "the page's files in the worker's cache", 60)
        # Installable: Chromium finds nothing missing in the manifest, its icons or the worker.
        problems = phone.cdp("Page.getInstallabilityErrors")["installabilityErrors"]
        if problems:
            fail(f"the page cannot be installed: {problems}")
        size = sum(os.path.getsize(os.path.join(served, "index.html" if f == "./" else f.replace("%23", "#")))
                   for f in files if f != "./")
        server.stop()
        phone.open("?-n")
        phone.wait(MENU, "menu with the server stopped")
        answered = phone.driver.execute_async_script("const done = arguments[0];"
                                                     "fetch('nothing-here.txt').then(r => done(r.status), () => done(null));")
        if answered is not None:
            fail(f"the network was not off: a file the worker does not keep came with status {answered}")

        # A new build: another page.js, another worker, whose cache replaces the old one.
        with open(os.path.join(served, "page.js"), "a") as f:
            f.write("\n// rebuilt\n")
        names = [f.replace("%23", "#") for f in files if f != "./"]
        subprocess.run([sys.executable, os.path.join(os.path.dirname(__file__), "..", "..", "scripts", "web-offline.py"),
                        os.path.join(os.path.dirname(__file__), "..", "..", "web", "sw.js"), served] + names, check=True)
        rebuilt = re.search(r"var VERSION = '(\w+)'", open(os.path.join(served, "sw.js")).read()).group(1)
        if rebuilt == version:
            fail("a new page.js gave the same version")
        server = Server(served, server.port)
        phone.open("?-n")
        phone.wait(f"(window.zvNames = caches.keys().then(k => window.zvCaches = k.join(' ')), "
                   f"window.zvCaches === 'zendavor-{rebuilt}')", "the new build's cache alone", 60)
        phone.open("?-n")
        if not phone.driver.execute_async_script("const done = arguments[0];"
                                                 "fetch('page.js').then(r => r.text()).then(t => done(t.endsWith('// rebuilt\\n')));"):
            fail("the new build's page.js is not the one served")
        print(f"ok: by touch, menu to article, a page turned by a swipe and back in {walked:.1f} s; "
              f"the hidden text equals {lines} article lines on three pages; cikk-2.txt is UTF-8; own music "
              f"placed and bad files refused; links to items 47, 5; offline reload; a new build replaces the cache; "
              f"the page with its worker: {len(files) - 1} files, {size} bytes")
    finally:
        if phone:
            phone.driver.quit()
        server.stop()
        shutil.rmtree(temp, ignore_errors=True)


if __name__ == "__main__":
    main()
