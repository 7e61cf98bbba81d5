#!/usr/bin/python3
"""The page's idle menu in headless Chromium against two peers in the same browser: a page that
plays one steady tone through Web Audio with the page's own latencyHint (what a running
AudioContext costs by itself, served the same way) and about:blank. The three take turns, each
`runs` times for `seconds`; the CPU of all the browser's processes over each span, as a share of
one core, is printed as the median and range of each, with the ratios of the medians. The first
run's sound setup takes the Sound Blaster 16 (the menu's tune plays), or with --no-sound the
setup's No Sound (no Web Audio at all); later turns reload the page, which starts at the menu.
--by-process adds each kind of thread's share, by process kind and thread name (renderer/chromium
is the page's main thread, utility:AudioService/... the browser's sound output).
--probe counts, over one more span of the idle menu, what the page does each second (timers,
turns of its event loop, frames asked for, canvas puts, AudioContexts, sound sources and their
buffers), and how the sound was queued (breaks, the least queued); --keys N then presses a
volume key N times and prints the longest time from a key to the first sound it can change.
   web_idle.py <web directory (build-web/dist or build-web)> [seconds] [--no-sound] [--runs N]
               [--by-process] [--probe] [--keys N]"""
import os
import re
import statistics
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import browser_test  # noqa: E402

# The tone page: what any page playing sound through Web Audio costs. The latencyHint is put in
# from the page's own page.js, so the two always ask the browser for the same output buffers.
TONE_PAGE = """<!doctype html><meta charset="utf-8"><title>tone</title>
<script>
'use strict';
var ctx = new AudioContext({latencyHint: %s});
var tone = ctx.createOscillator(), level = ctx.createGain();
tone.frequency.value = 440;
level.gain.value = 0.05;
tone.connect(level).connect(ctx.destination);
tone.start();
</script>"""

# Counts what the page does, put in before any of the page's own scripts.
PROBE = """(function () {
  var p = window.zvProbe = {counts: {}, keyDelays: [], least: Infinity, breaks: 0, end: 0, keyAt: []};
  function count(name) { p.counts[name] = (p.counts[name] || 0) + 1; }
  function wrap(owner, name, label, after) {
    if (!owner || !owner[name]) return;
    var original = owner[name];
    owner[name] = function () {
      count(label);
      var result = original.apply(this, arguments);
      if (after) after.call(this, arguments, result);
      return result;
    };
  }
  wrap(window, 'setTimeout', 'setTimeout');
  wrap(window, 'setInterval', 'setInterval');
  wrap(window, 'requestAnimationFrame', 'requestAnimationFrame');
  wrap(MessagePort.prototype, 'postMessage', 'postMessage');
  wrap(CanvasRenderingContext2D.prototype, 'putImageData', 'putImageData');
  wrap(CanvasRenderingContext2D.prototype, 'drawImage', 'drawImage');
  wrap(window.BaseAudioContext && BaseAudioContext.prototype, 'createBuffer', 'createBuffer');
  wrap(window.BaseAudioContext && BaseAudioContext.prototype, 'createBufferSource', 'createBufferSource');
  wrap(window.AudioWorklet && AudioWorklet.prototype, 'addModule', 'audioWorklet.addModule');
  if (navigator.serviceWorker) wrap(navigator.serviceWorker, 'register', 'serviceWorker.register');
  var Ctx = window.AudioContext;
  if (Ctx) {
    window.AudioContext = function (options) { count('new AudioContext'); return new Ctx(options); };
    window.AudioContext.prototype = Ctx.prototype;
  }
  // Sources played one after the other: a start later than the end of the one before is a break
  // heard; how far ahead of the output each one starts is how much was queued then.
  wrap(window.AudioBufferSourceNode && AudioBufferSourceNode.prototype, 'start', 'source.start', function (args) {
    var when = args[0] || 0, now = this.context.currentTime;
    if (p.end && when > p.end + 0.001) p.breaks++;
    p.least = Math.min(p.least, when - now);
    p.end = when + this.buffer.duration;
  });
  function audio() { return window.Module && Module.zvAudio; }
  // A key's sound comes after everything queued when the program takes the key: from the key
  // to then, on the clock of what the output is sounding at that moment.
  function sounding(ctx) {
    var t = ctx.getOutputTimestamp();
    return t.contextTime + (performance.now() - t.performanceTime) / 1000;
  }
  window.addEventListener('keydown', function () {
    var a = audio();
    if (a && a.ctx) p.keyAt.push(sounding(a.ctx));
  }, true);
  p.watchKeys = function () {
    var keys = Module.zvPage.keys, shift = keys.shift;
    keys.shift = function () {
      var press = shift.call(keys), a = audio();
      // The wake-up's own queueing is done by now: the key's sound starts where that ends.
      if (press && a && a.ctx && p.keyAt.length)
        p.keyDelays.push(a.next - p.keyAt.shift());
      return press;
    };
  };
  p.reset = function () {
    p.before = p.counts;
    p.counts = {}; p.least = Infinity; p.breaks = 0;
    if (audio() && audio().stats) audio().stats(true);
  };
  p.read = function () {
    var a = audio(), s = a && a.stats ? a.stats(false) : null;
    return {counts: p.counts, before: p.before || {}, least: s ? s.least : p.least, breaks: s ? s.breaks : p.breaks,
            keyDelays: p.keyDelays, state: a && a.ctx ? a.ctx.state : null,
            baseLatency: a && a.ctx ? a.ctx.baseLatency : null};
  };
})();"""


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


def kind(pid):
    """The kind of a browser process: its --type, with the utility processes by their service."""
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as f:
            # Chromium rewrites its processes' titles: the flags are then parted by spaces.
            args = f.read().decode(errors="replace").replace("\0", " ").split()
    except OSError:
        return "?"
    flags = dict(a[2:].split("=", 1) for a in args if a.startswith("--") and "=" in a)
    name = flags.get("type", os.path.basename(args[0]) if args and args[0] else "?")
    if name == "utility":
        name += ":" + flags.get("utility-sub-type", "?").rsplit(".", 1)[-1]
    return name


def ticks(pids):
    """The CPU ticks of each thread of the processes, by (pid, tid), with its process's kind and
    its own name ("renderer/chromium" is a renderer's main thread)."""
    out = {}
    for p in pids:
        k = kind(p)
        try:
            threads = os.listdir(f"/proc/{p}/task")
        except OSError:
            continue
        for t in threads:
            try:
                with open(f"/proc/{p}/task/{t}/stat") as f:
                    stat = f.read()
            except OSError:
                continue
            name = stat[stat.index("(") + 1:stat.rindex(")")]
            fields = stat.rsplit(")", 1)[1].split()
            out[(p, t)] = (f"{k}/{name}", int(fields[11]) + int(fields[12]))
    return out


def cpu(root, seconds):
    """The share of one core all the browser's processes took over `seconds`, and each kind of
    thread's (a thread that ended meanwhile is not counted)."""
    pids = descendants(root)
    a = ticks(pids)
    time.sleep(seconds)
    b = ticks(pids + [p for p in descendants(root) if p not in pids])
    scale = 100 / os.sysconf("SC_CLK_TCK") / seconds
    kinds = {}
    for key, (name, t) in b.items():
        kinds[name] = kinds.get(name, 0) + (t - a.get(key, (name, 0))[1]) * scale
    return sum(kinds.values()), kinds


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


def latency_hint(web_dir):
    with open(os.path.join(web_dir, "page.js")) as f:
        found = re.search(r"latencyHint:\s*([^}\s]+)", f.read())
    return found.group(1) if found else "'interactive'"


def spread(values):
    return f"{statistics.median(values):.2f} % ({min(values):.2f}–{max(values):.2f})"


def probe(page, seconds, presses):
    page.js("zvProbe.watchKeys(); zvProbe.reset()")
    time.sleep(seconds)
    seen = page.js("return zvProbe.read()")
    rates = ", ".join(f"{name} {n / seconds:.1f}" for name, n in sorted(seen["counts"].items()))
    print(f"the idle menu did a second: {rates or 'nothing'}")
    made = ", ".join(f"{name} {n}" for name, n in sorted(seen["before"].items())
                     if name in ("new AudioContext", "serviceWorker.register", "audioWorklet.addModule"))
    print(f"from the page's start to the menu: {made or 'no AudioContext, no service worker'}")
    if seen["state"]:
        least = seen["least"]
        print(f"sound ({seen['state']}, base latency {seen['baseLatency']}): {seen['breaks']} breaks in "
              f"{seconds:.0f} s, least queued {least * 1000:.0f} ms" if least is not None else "nothing queued")
    for i in range(presses):
        # Between the program's wake-ups at random: the worst case is a key just after one.
        time.sleep(0.37 + (i * 0.071) % 0.2)
        page.keys("-" if i % 2 == 0 else "+")
    if presses:
        time.sleep(1)
        delays = page.js("return zvProbe.read().keyDelays")
        if delays:
            delays.sort()
            print(f"key to its first sound heard ({len(delays)} keys): median {statistics.median(delays) * 1000:.0f} ms, "
                  f"9 in 10 within {delays[max(0, len(delays) * 9 // 10 - 1)] * 1000:.0f} ms, "
                  f"longest {delays[-1] * 1000:.0f} ms")
        else:
            print("key to its first sound: no key reached the sound")


def main():
    flags = {"--no-sound": False, "--by-process": False, "--probe": False}
    args, runs, presses = [], 5, 0
    argv = iter(sys.argv[1:])
    for a in argv:
        if a in flags:
            flags[a] = True
        elif a == "--runs":
            runs = int(next(argv))
        elif a == "--keys":
            presses = int(next(argv))
        else:
            args.append(a)
    sound = not flags["--no-sound"]
    web_dir = args[0]
    seconds = float(args[1]) if len(args) > 1 else 10
    temp = tempfile.mkdtemp(prefix="zv-idle-")
    tone_dir = os.path.join(temp, "tone")
    os.mkdir(tone_dir)
    with open(os.path.join(tone_dir, "index.html"), "w") as f:
        f.write(TONE_PAGE % latency_hint(web_dir))
    tone_server = browser_test.web_serve.server(tone_dir)
    threading.Thread(target=tone_server.serve_forever, daemon=True).start()
    tone_url = f"http://127.0.0.1:{tone_server.server_address[1]}/index.html"
    page = browser_test.Page(web_dir, os.path.join(temp, "profile"), os.path.join(temp, "downloads"))
    results = {"menu": [], "tone": [], "blank": []}
    kinds = {name: {} for name in results}
    try:
        if flags["--probe"]:
            page.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": PROBE})
        root = page.driver.service.process.pid
        if sound:
            page.start_first_run()
        else:
            start_without_sound(page)
        for run in range(runs):
            for name in results:
                if name == "menu":
                    if run:
                        page.driver.get(page.url)
                        page.wait_for_menu(browser_test.MENU_TIMEOUT)
                    time.sleep(3)
                else:
                    page.driver.get(tone_url if name == "tone" else "about:blank")
                    # The browser's own process is busy for a few seconds after a page is left.
                    time.sleep(5)
                total, by_kind = cpu(root, seconds)
                results[name].append(total)
                for k, v in by_kind.items():
                    kinds[name].setdefault(k, []).append(v)
        menu, tone, blank = (statistics.median(results[n]) for n in ("menu", "tone", "blank"))
        print(f"the idle menu ({'music' if sound else 'No Sound'}) {spread(results['menu'])}, the tone page "
              f"{spread(results['tone'])}, about:blank {spread(results['blank'])} of one core "
              f"(all browser processes; medians and ranges of {runs} turns of {seconds:.0f} s each)")
        print(f"the idle menu / about:blank {menu / blank if blank else float('inf'):.2f}, "
              f"the idle menu / the tone page {menu / tone if tone else float('inf'):.2f}")
        if flags["--by-process"]:
            for name in results:
                busy = sorted(((statistics.median(v), k) for k, v in kinds[name].items()), reverse=True)
                parts = ", ".join(f"{k} {m:.2f}" for m, k in busy if m > 0)
                print(f"  {name}: {parts}")
        if flags["--probe"]:
            page.driver.get(page.url)
            page.wait_for_menu(browser_test.MENU_TIMEOUT)
            time.sleep(3)
            probe(page, seconds, presses)
    finally:
        page.close()
        tone_server.shutdown()
        browser_test.shutil.rmtree(temp, ignore_errors=True)


if __name__ == "__main__":
    main()
