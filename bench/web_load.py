#!/usr/bin/python3
"""The page's load in headless Chromium from the deployable page as make web-serve serves it:
the bytes on the wire (fresh, and on a reload), as the page saw them and as the server sent
them (bodies, with what the service worker fetches for itself), and the time to the menu with
?-n (a first run through the sound setup, then a reload that reads ZV.CFG back).
   web_load.py <web build (build-web)>"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import browser_test  # noqa: E402

# The response bodies the server sends, by path.
SENT = []
_send_header = browser_test.web_serve.Handler.send_header


def counting_send_header(self, keyword, value):
    if keyword == "Content-Length":
        SENT.append((self.path, int(value)))
    _send_header(self, keyword, value)


browser_test.web_serve.Handler.send_header = counting_send_header

WIRE = """const all = performance.getEntriesByType('navigation').concat(performance.getEntriesByType('resource'));
  return all.map(e => [e.name.split('/').pop(), e.transferSize, e.encodedBodySize, e.decodedBodySize]);"""


def report(what, entries, menu_at):
    total = sum(e[1] for e in entries)
    files = ", ".join(f"{name or 'index'} {wire}" for name, wire, _, _ in entries)
    served = sum(n for _, n in SENT)
    print(f"{what}: the page saw {total} bytes on the wire ({files}); the server sent {served} bytes of "
          f"bodies in {len(SENT)} responses; menu after {menu_at:.1f} s")
    SENT.clear()


def main():
    web_dir = os.path.join(sys.argv[1], "dist")
    temp = browser_test.tempfile.mkdtemp(prefix="zv-load-")
    page = browser_test.Page(web_dir, os.path.join(temp, "profile"), os.path.join(temp, "downloads"))
    try:
        menu_at = page.start_first_run()
        report("fresh (first run, with the setup's keys)", page.js(WIRE), menu_at)
        page.saved()
        page.driver.refresh()
        menu_at = page.wait_for_menu(browser_test.MENU_TIMEOUT)
        report("reload", page.js(WIRE), menu_at)
    finally:
        page.close()
        browser_test.shutil.rmtree(temp, ignore_errors=True)


if __name__ == "__main__":
    main()
