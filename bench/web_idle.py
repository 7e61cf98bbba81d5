#!/usr/bin/python3
"""The page's idle menu in headless Chromium against about:blank, in one browser run: the CPU
of all the browser's processes over the same span, as a share of one core. The first run's
sound setup takes the Sound Blaster 16 (the menu's tune plays), or with --no-sound the
setup's No Sound (no Web Audio at all).
   web_idle.py <web directory (build-web/dist or build-web)> [seconds] [--no-sound]"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import browser_test  # noqa: E402


def descendants(pid):
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as f:
                    fields = f.read().rsplit(")", 1)[1].split()
                children.setdefault(int(fields[1]), []).append(int(entry))
            except OSError:
                pass
    out, todo = [], [pid]
    while todo:
        p = todo.pop()
        out.append(p)
        todo.extend(children.get(p, []))
    return out


def ticks(pids):
    total = 0
    for p in pids:
        try:
            with open(f"/proc/{p}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            total += int(fields[11]) + int(fields[12])
        except OSError:
            pass
    return total


def cpu(root, seconds):
    pids = descendants(root)
    a = ticks(pids)
    time.sleep(seconds)
    b = ticks(pids + [p for p in descendants(root) if p not in pids])
    return (b - a) * 100 / os.sysconf("SC_CLK_TCK") / seconds


def start_without_sound(page):
    """The first run's setup with its last card, No Sound, below the preselected Sound Blaster
    16; Enter through the rest until the graphics screen."""
    page.driver.get(page.url)
    page.wait("window.Module && Module.calledRun", "the page did not start the program")
    time.sleep(1)
    page.keys(browser_test.Keys.ARROW_DOWN)  # from the preselected Sound Blaster 16
    for _ in range(10):
        page.keys(browser_test.Keys.ENTER)
        time.sleep(1)
        if page.js("return Module.zvPage.graphics"):
            break
    page.wait_for_menu(browser_test.MENU_TIMEOUT)


def main():
    args = [a for a in sys.argv[1:] if a != "--no-sound"]
    sound = len(args) == len(sys.argv) - 1
    web_dir = args[0]
    seconds = float(args[1]) if len(args) > 1 else 10
    temp = browser_test.tempfile.mkdtemp(prefix="zv-idle-")
    page = browser_test.Page(web_dir, os.path.join(temp, "profile"), os.path.join(temp, "downloads"))
    try:
        root = page.driver.service.process.pid
        page.driver.get("about:blank")
        time.sleep(2)
        blank = cpu(root, seconds)
        if sound:
            page.start_first_run()
        else:
            start_without_sound(page)
        time.sleep(3)
        menu = cpu(root, seconds)
        page.driver.get("about:blank")
        time.sleep(2)
        blank2 = cpu(root, seconds)
        print(f"about:blank {blank:.1f} % and {blank2:.1f} %, the idle menu ({'music' if sound else 'No Sound'}) "
              f"{menu:.1f} % of one core "
              f"(all browser processes, {seconds:.0f} s each)")
    finally:
        page.close()
        browser_test.shutil.rmtree(temp, ignore_errors=True)


if __name__ == "__main__":
    main()
