#!/usr/bin/python3
"""The magazine's web page in Chromium (headless, through chromedriver, served compressed as
make web-serve serves build-web/dist) against the native program in a window under Xvfb: both
start as a first run with -n, the page goes through the sound setup (which writes ZV.CFG), both
reach the menu and get the same key script (down, down, Enter into an article, Down to its next
page, Esc back to the menu). The page's canvas and its Ctrl+F5 screenshot must equal the native
program's Ctrl+F5 screenshot pixel for pixel; the music must be playing through Web Audio; the
exported article is offered as a download. Then the page alone: the browser's keys are left to
it (F5 among them) and the magazine's taken; the whole picture is on the page at any window
size and zoom; after a reload ZV.CFG and the export are still there and the menu comes without
the setup; a second tab takes the magazine over and both tabs' exports are kept; a refused save
is shown in the page until the storage takes the files again; the quick exit leaves its one
closing screen and Read again starts the magazine without a reload.
   browser_test.py <web build> <native zedo#1.exe> <xclose>
ZV_WEB_KEEP=<dir> keeps the pictures compared."""
import base64
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
import importlib  # noqa: E402
web_serve = importlib.import_module("web-serve")

from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

# The key script: (selenium key, xdotool key, seconds to let it act, whether the screen is
# compared then).
SCRIPT = [
    (Keys.ARROW_DOWN, "Down", 1.0, False),
    (Keys.ARROW_DOWN, "Down", 1.0, False),
    (Keys.ENTER, "Return", 4.0, False),
    (Keys.ARROW_DOWN, "Down", 3.0, True),  # the viewer's next page
    ("m", "m", 2.0, False),  # the article exported: cikk-N.zv
    (Keys.ESCAPE, "Escape", 4.0, True),
]
MENU_TIMEOUT = 120


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def decode_png(data):
    """The pixels of an 8-bit, non-interlaced RGB or RGBA PNG as (width, height, RGB bytes)."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        length = int.from_bytes(data[pos:pos + 4], "big")
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height = int.from_bytes(body[0:4], "big"), int.from_bytes(body[4:8], "big")
            depth, colour, interlace = body[8], body[9], body[12]
            if depth != 8 or colour not in (2, 6) or interlace:
                raise ValueError(f"PNG of depth {depth}, colour type {colour}, interlace {interlace}")
            bpp = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
    raw, stride = zlib.decompress(idat), width * bpp
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b, c = prev[i], prev[i - bpp] if i >= bpp else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    pixels = b"".join(rows)
    if bpp == 4:
        pixels = bytes(v for i, v in enumerate(pixels) if i % 4 != 3)
    return width, height, pixels


def encode_png(width, height, rgb):
    def chunk(kind, body):
        return len(body).to_bytes(4, "big") + kind + body + zlib.crc32(kind + body).to_bytes(4, "big")
    raw = b"".join(b"\0" + rgb[y * width * 3:(y + 1) * width * 3] for y in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", width.to_bytes(4, "big") + height.to_bytes(4, "big") +
            bytes([8, 2, 0, 0, 0])) + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def shows_menu(width, rgb):
    """The volume bar's base row, drawn just before the menu, in a colour of its own (the text
    screen's pictures are shorter)."""
    at = (448 * width + 8) * 3
    return width == 640 and len(rgb) == 640 * 480 * 3 and rgb[at:at + 3] not in (b"\0\0\0", b"\xff\xff\xff")


def first_difference(a, b):
    for i in range(0, min(len(a), len(b)), 3):
        if a[i:i + 3] != b[i:i + 3]:
            return i // 3
    return None


# ---- the page ---------------------------------------------------------------------------

# Bytes as base64, in chunks, so that no call gets more arguments than the engine allows.
B64 = """(function (bytes) {
  let text = '';
  for (let i = 0; i < bytes.length; i += 8192) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
  return btoa(text);
})"""


class Page:
    def __init__(self, web_dir, profile, downloads):
        # The deployable page, as make web-serve serves it: compressed.
        self.server = web_serve.server(web_dir)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.url = f"http://127.0.0.1:{self.server.server_address[1]}/index.html?-n"
        options = Options()
        for a in ["--headless=new", "--no-sandbox", "--disable-gpu", "--window-size=1400,1100",
                  "--autoplay-policy=no-user-gesture-required", f"--user-data-dir={profile}"]:
            options.add_argument(a)
        options.add_experimental_option("prefs", {"download.default_directory": downloads,
                                                  "download.prompt_for_download": False})
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        self.driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)

    def close(self):
        self.driver.quit()
        self.server.shutdown()

    def js(self, code, *args):
        return self.driver.execute_script(code, *args)

    def canvas(self):
        data = self.js("const c = document.getElementById('screen');"
                       "return [c.width, c.height, " + B64 + "(new Uint8Array(c.getContext('2d').getImageData(0, 0, c.width, c.height).data.buffer))];")
        width, height, rgba = data[0], data[1], base64.b64decode(data[2])
        return width, height, bytes(v for i, v in enumerate(rgba) if i % 4 != 3)

    def menu_pixel(self):
        return self.js("const p = document.getElementById('screen').getContext('2d').getImageData(8, 448, 1, 1).data;"
                       "return [p[0], p[1], p[2]];")

    def wait_for_menu(self, timeout):
        end = time.time() + timeout
        while time.time() < end:
            if self.js("return !!(window.Module && Module.zvPage.exitCode !== undefined)"):
                fail("the magazine ended before its menu: " + str(self.js("return Module.zvPage.consoleText")))
            if self.js("return Module.zvPage.graphics") and self.menu_pixel() not in ([0, 0, 0], [255, 255, 255]):
                return self.js("return performance.now()") / 1000
            time.sleep(0.1)
        fail("the page did not reach the menu; browser log: " + str(self.driver.get_log("browser")[-10:]))

    def start_first_run(self):
        """The page opened as a first run: the sound setup (Sound Blaster 16 with every
        preselection) writes ZV.CFG; the seconds to the menu."""
        self.driver.get(self.url)
        for _ in range(300):
            if self.js("return !!(window.Module && Module.calledRun)"):
                break
            time.sleep(0.1)
        else:
            fail("the page did not start the program: " + self.js("return document.getElementById('status').textContent"))
        time.sleep(1)
        self.keys(*([Keys.ENTER] * 6))
        return self.wait_for_menu(MENU_TIMEOUT)

    def wait(self, condition, what, timeout=30):
        """Waits until the page's JavaScript `condition` is true; its value."""
        end = time.time() + timeout
        while time.time() < end:
            value = self.js("return " + condition)
            if value:
                return value
            time.sleep(0.1)
        fail(f"{what}; browser log: {self.driver.get_log('browser')[-5:]}")

    def saved(self):
        """Waits until the page has written what changed; the names in the browser's storage."""
        self.wait("!Module.zvPage.store.pending() && !Module.zvPage.store.saving", "the page did not finish saving")
        return self.driver.execute_async_script("Module.zvPage.store.storedNames().then(arguments[0])")

    def keys(self, *keys):
        ActionChains(self.driver).send_keys(*keys).perform()

    def screenshot(self):
        before = self.js("const s = Module.zvPage.lastScreenshot; return s ? " + B64 + "(s) : null")
        ActionChains(self.driver).key_down(Keys.CONTROL).send_keys(Keys.F5).key_up(Keys.CONTROL).perform()
        for _ in range(50):
            shot = self.js("const s = Module.zvPage.lastScreenshot; return s ? " + B64 + "(s) : null")
            if shot and shot != before:
                return base64.b64decode(shot)
            time.sleep(0.1)
        fail("Ctrl+F5 gave the page no screenshot")

    def file(self, name):
        data = self.js("const p = '/zv/' + arguments[0]; if (!FS.analyzePath(p).exists) return null;"
                       "return " + B64 + "(FS.readFile(p));", name)
        return None if data is None else base64.b64decode(data)


# ---- the native program -----------------------------------------------------------------

class Native:
    def __init__(self, program, work, cfg):
        self.work, self.run, self.shots = work, os.path.join(work, "run"), os.path.join(work, "shots")
        os.makedirs(self.run)
        os.makedirs(self.shots)
        shutil.copy(program, self.run)
        with open(os.path.join(self.run, "ZV.CFG"), "wb") as f:
            f.write(cfg)
        display = next(n for n in range(161, 230) if not os.path.exists(f"/tmp/.X11-unix/X{n}")
                       and not os.path.exists(f"/tmp/.X{n}-lock"))
        self.env = dict(os.environ, DISPLAY=f":{display}", ZV_SCREENSHOTS=self.shots, SDL_AUDIODRIVER="dummy")
        self.xvfb = subprocess.Popen(["Xvfb", f":{display}", "-screen", "0", "1400x1050x24", "-nolisten", "tcp"],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(100):
            if os.path.exists(f"/tmp/.X11-unix/X{display}"):
                break
            time.sleep(0.1)
        self.app = subprocess.Popen(["./zedo#1.exe", "-n"], cwd=self.run, env=self.env,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        self.window = None
        for _ in range(200):
            found = subprocess.run(["xdotool", "search", "--name", "^Zendavor #1"], env=self.env,
                                   capture_output=True, text=True).stdout.split()
            if found:
                self.window = found[0]
                break
            time.sleep(0.1)
        if not self.window:
            fail("the native program's window did not appear")

    def key(self, name):
        subprocess.run(["xdotool", "key", "--window", self.window, name], env=self.env, check=True)

    def screenshot(self):
        before = set(os.listdir(self.shots))
        self.key("ctrl+F5")
        for _ in range(50):
            new = sorted(set(os.listdir(self.shots)) - before)
            new = [n for n in new if n.endswith(".png")]
            if new:
                time.sleep(0.1)
                with open(os.path.join(self.shots, new[-1]), "rb") as f:
                    return f.read()
            time.sleep(0.1)
        fail("Ctrl+F5 gave the native program no screenshot")

    def wait_for_menu(self, timeout):
        end = time.time() + timeout
        while time.time() < end:
            width, _, rgb = decode_png(self.screenshot())
            if shows_menu(width, rgb):
                return
            time.sleep(0.2)
        fail("the native program did not reach the menu")

    def close(self, xclose):
        if self.app.poll() is None:
            subprocess.run([xclose, self.window], env=self.env)
            try:
                self.app.wait(10)
            except subprocess.TimeoutExpired:
                self.app.kill()
        self.xvfb.terminate()
        self.xvfb.wait()


# Keys the page leaves to the browser and keys it takes for the magazine: (key, code,
# modifiers, taken).
KEYS = [
    ("F5", "F5", {}, False), ("r", "KeyR", {"ctrlKey": True}, False), ("=", "Equal", {"ctrlKey": True}, False),
    ("-", "Minus", {"ctrlKey": True}, False), ("F11", "F11", {}, False), ("l", "KeyL", {"ctrlKey": True}, False),
    ("f", "KeyF", {"ctrlKey": True}, False), ("Tab", "Tab", {}, False),
    ("Tab", "Tab", {"shiftKey": True}, True), ("F5", "F5", {"ctrlKey": True}, True), ("ArrowDown", "ArrowDown", {}, True),
    ("F1", "F1", {}, True), ("m", "KeyM", {}, True), ("Enter", "Enter", {"altKey": True}, True),
    ("Escape", "Escape", {}, True), ("+", "NumpadAdd", {}, True),
]


def check_keys(page):
    """Each key dispatched on the canvas: the page takes it (prevents the browser's action) or
    leaves it. What it queued for the magazine is taken back before the program runs."""
    got = page.js("""const canvas = document.getElementById('screen'); canvas.focus();
        return arguments[0].map(([key, code, mods]) => {
          const e = new KeyboardEvent('keydown', Object.assign({key, code, bubbles: true, cancelable: true}, mods));
          const before = Module.zvPage.keys.length;
          canvas.dispatchEvent(e);
          Module.zvPage.keys.length = before;
          return e.defaultPrevented;
        });""", [[k, c, m] for k, c, m, _ in KEYS])
    wrong = [f"{'+'.join(list(m) + [k])} {'taken' if g else 'left'}" for (k, _, m, want), g in zip(KEYS, got) if g != want]
    if wrong:
        fail("the page handles keys wrongly: " + ", ".join(wrong))


# Windows (CSS width, height, device pixel ratio) and the picture's size on them in device
# pixels: the largest whole multiple that fits above the bar, below 1x smoothly fitted.
FITS = [(500, 400, 1, (496, 372)), (800, 600, 1, (640, 480)), (1400, 1100, 1, (1280, 960)),
        (1000, 800, 1.5, (1280, 960)), (1400, 1100, 1.25, (1280, 960))]


def check_fit(page):
    for width, height, ratio, want in FITS:
        page.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                    {"width": width, "height": height, "deviceScaleFactor": ratio, "mobile": False})
        box = page.wait(f"""(() => {{ const r = document.getElementById('screen').getBoundingClientRect();
            const bar = document.getElementById('bar').getBoundingClientRect();
            const d = devicePixelRatio;
            const f = Module.zvPage.fittedTo;
            return f[0] === {width} && f[1] === {height} && f[2] === {ratio} && [r.left * d, r.top * d, r.width * d, r.height * d, bar.top * d]; }})()""",
                        f"the page did not take the size {width}x{height} at {ratio}x")
        left, top, w, h, bar_top = box
        shown = (round(w), round(h))
        aligned = all(abs(v - round(v)) < 0.01 for v in (left, top, w, h))
        inside = left >= 0 and top >= 0 and left + w <= width * ratio + 0.01 and top + h <= bar_top + 0.01
        if shown != want or not aligned or not inside:
            fail(f"at {width}x{height}, {ratio}x the picture is {w}x{h} at ({left},{top}) device pixels "
                 f"(the bar at {bar_top}); want {want[0]}x{want[1]}, whole pixels, all of it above the bar")
    page.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})


def check_two_tabs(page, exported):
    """A second tab says the magazine is open in the first and takes it over; the first saves
    and ends. Both tabs' exports are kept."""
    first = page.driver.current_window_handle
    page.driver.switch_to.new_window("tab")
    second = page.driver.current_window_handle
    page.driver.get(page.url)
    page.wait("!document.getElementById('panel').hidden && document.getElementById('panel-text').textContent.includes('another tab')",
              "the second tab did not say that the magazine is open in another tab")
    if page.js("return Module.calledRun"):
        fail("the second tab started the magazine beside the first")
    page.js("document.getElementById('panel-button').click()")
    page.wait_for_menu(MENU_TIMEOUT)
    # An article of its own: the fourth item's.
    page.keys(Keys.ARROW_DOWN, Keys.ARROW_DOWN, Keys.ARROW_DOWN, "m")
    mine = page.wait(f"Module.zvPage.downloads.find(d => /^cikk-\\d+\\.zv$/.test(d) && d !== '{exported}')",
                     "the second tab exported no other article")
    stored = page.saved()
    if exported not in stored or mine not in stored:
        fail(f"the two tabs' exports {exported} and {mine} are not both stored: {stored}")
    page.driver.switch_to.window(first)
    page.wait("Module.zvPage.exitCode !== undefined && !document.getElementById('panel').hidden",
              "the first tab did not end and say that the magazine is open elsewhere")
    page.driver.switch_to.window(second)
    return second


def check_storage_refused(page, origin):
    """The site's data cleared mid-run while the storage takes nothing: one line in the page
    says which file could not be saved, until a save succeeds again, which writes every file
    the storage lost."""
    page.driver.execute_cdp_cmd("Storage.overrideQuotaForOrigin", {"origin": origin, "quotaSize": 1024})
    page.driver.execute_cdp_cmd("Storage.clearDataForOrigin", {"origin": origin, "storageTypes": "all"})
    page.keys("b")
    line = page.wait("(t => !t.hidden && t.textContent)(document.getElementById('save-trouble'))",
                     "a refused save gave no line in the page")
    if not re.fullmatch(r"Could not save \S+( and \d+ other files?)? — your browser's storage refused it\.", line):
        fail(f"the line for a refused save reads {line!r}")
    page.driver.execute_cdp_cmd("Storage.overrideQuotaForOrigin", {"origin": origin})
    page.wait("document.getElementById('save-trouble').hidden", "the line stayed after the storage took the files again")
    stored = page.saved()
    if "ZV_SET.INI" not in stored or "ZV.CFG" not in stored:
        fail(f"after the storage came back it holds {stored}")


def check_quick_exit_and_again(page):
    """Shift+Tab: the canvas keeps the closing screen as DOS left it, nothing over it; Read
    again starts the magazine anew in the same page."""
    origin = page.js("return performance.timeOrigin")
    ActionChains(page.driver).key_down(Keys.SHIFT).send_keys(Keys.TAB).key_up(Keys.SHIFT).perform()
    page.wait("Module.zvPage.exitCode === 0", "the quick exit did not end the magazine")
    covered = page.js("""const c = document.getElementById('screen').getBoundingClientRect();
        const points = [[0.5, 0.5], [0.2, 0.3], [0.8, 0.7]];
        return points.filter(([x, y]) => document.elementFromPoint(c.left + c.width * x, c.top + c.height * y).id !== 'screen').length;""")
    if covered or page.js("return Module.zvPage.graphics"):
        fail("after the quick exit the closing screen is not what the page shows")
    text = page.js("return Module.zvPage.consoleText")
    _, _, rgb = page.canvas()
    if not text.strip() or rgb == bytes(len(rgb)):
        fail("the quick exit left no closing screen")
    page.js("document.getElementById('again').click()")
    page.wait_for_menu(MENU_TIMEOUT)
    if page.js("return performance.timeOrigin") != origin:
        fail("Read again reloaded the page")


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    web_build, program, xclose = sys.argv[1:]
    web_dir = os.path.join(web_build, "dist")
    for name in ("index.html", "page.js", "store.js", "zv.js", "zedo#1.exe", "favicon.png", "zedo#1.exe.gz", "zv.js.gz"):
        if not os.path.exists(os.path.join(web_dir, name)):
            fail(f"{web_dir} holds no {name}: make web first")
    keep = os.environ.get("ZV_WEB_KEEP")
    temp = tempfile.mkdtemp(prefix="zv-web-")
    page = native = None
    try:
        page = Page(web_dir, os.path.join(temp, "profile"), os.path.join(temp, "downloads"))
        menu_at = page.start_first_run()
        # The program file and the script came compressed; the favicon is the program's icon.
        sent = page.js("return Object.fromEntries(performance.getEntriesByType('resource').map("
                       "e => [decodeURIComponent(e.name.split('/').pop()), [e.encodedBodySize, e.decodedBodySize]]))")
        for name in ("zedo#1.exe", "zv.js"):
            if name not in sent or not 0 < sent[name][0] < sent[name][1] * 0.6:
                fail(f"{name} was not sent compressed: {sent.get(name)}")
        if page.js("return document.querySelector('link[rel=icon]').href.split('/').pop()") != "favicon.png" or \
                "favicon.png" not in sent or sent["favicon.png"][1] == 0:
            fail("the page has no favicon")
        cfg = page.file("ZV.CFG")
        if cfg is None or len(cfg) != 14:
            fail(f"the setup wrote no ZV.CFG of 14 bytes: {cfg!r}")

        # The music, heard: Web Audio plays, fed with sound that is not silence.
        time.sleep(1)
        audio = page.js("const a = Module.zvAudio; return a && a.ctx ? [a.ctx.state, a.next, a.peak || 0] : null")
        if not audio or audio[0] != "running" or audio[2] < 0.01:
            fail(f"no music through Web Audio: {audio}")

        web = []  # (Ctrl+F5 screenshot, canvas) at each comparison
        for key, _, pause, compared in SCRIPT:
            page.keys(key)
            time.sleep(pause)
            if compared:
                web.append((decode_png(page.screenshot()), page.canvas()))

        # The native program, from the same ZV.CFG, with the same keys.
        native = Native(program, os.path.join(temp, "native"), cfg)
        native.wait_for_menu(MENU_TIMEOUT)
        time.sleep(1)
        natives = []
        for _, key, pause, compared in SCRIPT:
            native.key(key)
            time.sleep(pause)
            if compared:
                natives.append(decode_png(native.screenshot()))
        native.close(xclose)
        native = None

        for n, (want, (got_shot, got_canvas)) in enumerate(zip(natives, web), 1):
            if keep:
                os.makedirs(keep, exist_ok=True)
                for name, picture in (("native", want), ("web-screenshot", got_shot), ("web-canvas", got_canvas)):
                    with open(os.path.join(keep, f"{n}-{name}.png"), "wb") as f:
                        f.write(encode_png(*picture))
            for what, got in (("the page's Ctrl+F5 screenshot", got_shot), ("the page's canvas", got_canvas)):
                if got[:2] != want[:2]:
                    fail(f"picture {n}: {what} is {got[0]}x{got[1]}, the native screenshot {want[0]}x{want[1]}")
                at = first_difference(got[2], want[2])
                if at is not None:
                    fail(f"picture {n}: {what} differs from the native screenshot first at "
                         f"({at % want[0]},{at // want[0]})")
        # The export is in the reader's directory and was offered as a download.
        downloads = page.js("return Module.zvPage.downloads")
        exported = next((d for d in downloads if re.fullmatch(r"cikk-\d+\.zv", d)), None)
        if not exported or not page.file(exported):
            fail(f"no exported article was offered as a download: {downloads}")
        # The script went into an article and back: the pictures differ, the last is the menu.
        if natives[0][2] == natives[1][2] or not shows_menu(natives[1][0], natives[1][2]):
            fail("the key script did not go into an article and back to the menu")

        check_keys(page)
        check_fit(page)

        # F5 is the browser's: a real F5 reaches the page untaken (headless Chromium has no
        # browser keys of its own to act on it, so the reload is asked of the driver). ZV.CFG
        # is read back from the browser's storage and no setup waits for keys; the program
        # file is not kept there.
        stored = page.saved()
        if "zedo#1.exe" in stored or "ZV.CFG" not in stored:
            fail(f"the storage holds {stored}")
        page.js("window.zvF5 = []; window.addEventListener('keydown', e => { if (e.code === 'F5')"
                " zvF5.push([e.isTrusted, e.defaultPrevented, Module.zvPage.keys.length]); });")
        page.keys(Keys.F5)
        f5 = page.wait("zvF5.length && zvF5[0]", "F5 did not reach the page")
        if f5 != [True, False, 0]:
            fail(f"F5 was taken from the browser (trusted, prevented, queued: {f5})")
        page.driver.refresh()
        reload_menu_at = page.wait_for_menu(MENU_TIMEOUT)
        if page.file("ZV.CFG") != cfg:
            fail("ZV.CFG did not survive the reload")
        if not page.file(exported):
            fail(f"{exported} did not survive the reload")

        second = check_two_tabs(page, exported)
        check_storage_refused(page, origin=page.url.split("/index.html")[0])
        check_quick_exit_and_again(page)
        size = os.path.getsize(os.path.join(web_dir, "zedo#1.exe")) + os.path.getsize(os.path.join(web_dir, "zv.js"))
        print(f"ok: canvas and screenshot equal the native screenshot; ZV.CFG survives a reload; "
              f"menu after {menu_at:.1f} s (first run, with the setup), {reload_menu_at:.1f} s (reload); "
              f"payload {size} bytes")
    finally:
        if native:
            native.close(xclose)
        if page:
            page.close()
        shutil.rmtree(temp, ignore_errors=True)


if __name__ == "__main__":
    main()
