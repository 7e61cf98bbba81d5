#include "platform/web/web_host.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/dos/keyboard.h"
#include "platform/dos/ports.h"
#include "platform/web/web_keys.h"
#include "platform/video/png_writer.h"
#include "platform/video/render.h"

namespace zv {
namespace {

// Without a wait the program still hands control to the browser this often, so that the page
// shows what was drawn and takes its keys.
constexpr Micros kMostBusy = 10'000;
// The browser's timers wake no sooner than this after a chain of them; shorter waits are
// waited out in the program.
constexpr Micros kShortestSleep = 4'000;
// A picture that has stood still this long needs no wake-up every frame: the program sleeps
// up to kStillSleep at a time (a key, or the page asking it to stop, wakes it at once), so an
// idle menu costs the browser ten wake-ups a second instead of sixty. The first change after
// a still spell may come up to kStillSleep late; then the program is back at frame pace.
constexpr Micros kStill = 500'000;
constexpr Micros kStillSleep = 100'000;
// While the sound plays, the program sleeps no longer than this: what it queues before a
// sleep must last the sleep out, and the longer the queue, the later a key is heard (a
// volume step, the next tune). With the page's output buffers (page.js) a key is heard
// within about 0.4 s, as with the 0.25 s sleeps and the smaller buffers the page had.
constexpr Micros kMostSleepWithSound = 100'000;
// A wait for a key alone sleeps until one comes; the browser's timer is set no further ahead
// than this (its delay is a 32-bit count of milliseconds).
constexpr Micros kLongestSleep = 3'600'000'000;

}  // namespace

// The page (web/page.js) keeps Module.zvPage: the canvas, the key queue and the lights. The
// page sizes the canvas on the page itself; the program only fills its 640x480 pixels.

EM_JS(void, zv_canvas_put, (const std::uint8_t* rgba, int first, int last), {
  Module.zvPage.putRows(HEAPU8.subarray(rgba + first * 640 * 4, rgba + last * 640 * 4), first, last);
});

EM_JS(void, zv_show_lights, (int lights), { Module.zvPage.showLights(lights); });

// Whether the canvas shows the graphics screen or the text screen, for those who watch the page.
EM_JS(void, zv_show_mode, (int graphics), { Module.zvPage.graphics = graphics !== 0; });

// The next key press of the page's queue: its code and key names into the buffers and its
// modifiers returned; -1 when the queue is empty.
EM_JS(int, zv_next_key, (char* code, int codeSize, char* key, int keySize), {
  var press = Module.zvPage.keys.shift();
  if (!press) return -1;
  stringToUTF8(press.code, code, codeSize);
  stringToUTF8(press.key, key, keySize);
  return press.modifiers;
});

EM_JS(void, zv_toggle_full_screen, (), { Module.zvPage.toggleFullScreen(); });

EM_JS(void, zv_offer_download, (const char* path, const char* name), {
  Module.zvPage.offerFile(UTF8ToString(path), UTF8ToString(name), 'image/png');
});

EM_JS(void, zv_diagnose, (const char* line), { Module.zvPage.diagnose(UTF8ToString(line)); });

EM_JS(void, zv_beep, (), { Module.zvPage.beep(); });

// The screen as text for the page's reader (web/reader.js): the lines come joined by newlines.
EM_JS(void, zv_screen_text, (const char* heading, const char* lines, int count, int selected), {
  if (!Module.zvPage.screenText) return;
  var text = UTF8ToString(lines);
  Module.zvPage.screenText(UTF8ToString(heading), count ? text.split('\n') : [], selected);
});

// Back to the browser until `millis` have passed or the page has something for the program (a
// key, a request to stop), whichever is first.
EM_JS(void, zv_sleep, (int millis), {
  Asyncify.handleSleep(function(wakeUp) { Module.zvPage.sleep(millis, wakeUp); });
});

// The page asks the program to end (the reader took the magazine to another tab): once.
EM_JS(int, zv_stop_requested, (), {
  var page = Module.zvPage;
  if (!page.stopRequested) return 0;
  page.stopRequested = false;
  return 1;
});

// Hands control to the browser for one turn of its event loop, quicker than a timer: the
// program goes on when the page's message comes back (Asyncify unwinds and rewinds it).
EM_JS(void, zv_yield, (), {
  Asyncify.handleSleep(function(wakeUp) { Module.zvPage.soon(wakeUp); });
});

WebHost::WebHost(Clock& clock, std::initializer_list<WebAudioOutput*> outputs)
    : clock_(clock), outputs_(outputs), pixels_(Screen::kWidth * Screen::kHeight), rgba_(pixels_.size() * 4) {}

void WebHost::Draw(const Screen& screen) {
  if (const int graphics = screen.mode == DisplayMode::kGraphics; graphics != graphics_) {
    graphics_ = graphics;
    zv_show_mode(graphics);
  }
  // The canvas holds the picture at its own size; the page enlarges it.
  const bool blink = (clock_.Now() / 267'000) % 2 == 0;
  const WindowPicture::Rows rows = picture_.Update(screen, blink, 1, PixelTarget{pixels_.data(), Screen::kWidth});
  if (rows.empty()) return;
  lastChange_ = clock_.Now();
  for (int y = rows.first; y < rows.last; ++y) {
    const std::uint32_t* from = &pixels_[static_cast<std::size_t>(y) * Screen::kWidth];
    std::uint8_t* to = &rgba_[static_cast<std::size_t>(y) * Screen::kWidth * 4];
    for (int x = 0; x < Screen::kWidth; ++x, to += 4) {
      to[0] = static_cast<std::uint8_t>(from[x] >> 16);
      to[1] = static_cast<std::uint8_t>(from[x] >> 8);
      to[2] = static_cast<std::uint8_t>(from[x]);
      to[3] = 255;
    }
  }
  zv_canvas_put(rgba_.data(), rows.first, rows.last);
}

void WebHost::Present(const Screen& screen, const PortState& ports) {
  lastScreen_ = &screen;
  if (ports.driveLights() != lights_) {
    lights_ = ports.driveLights();
    zv_show_lights(lights_);
    lastChange_ = clock_.Now();
  }
  Draw(screen);
}

void WebHost::Screenshot() {
  if (!lastScreen_) return;
  RgbaImage shot;
  RenderScreen(*lastScreen_, true, shot);
  char name[16];
  std::snprintf(name, sizeof name, "zv-%04d.png", ++shots_);
  // Written outside the reader's directory: the download is where it goes.
  const std::string path = std::string("/tmp/") + name;
  std::string error;
  if (!WritePng(path, shot, error)) {
    Diagnose("screenshot failed: " + error);
    return;
  }
  zv_offer_download(path.c_str(), name);
  std::remove(path.c_str());
}

void WebHost::TakeKeys(Keyboard& keys) {
  char code[32], key[32];
  for (int modifiers; (modifiers = zv_next_key(code, sizeof code, key, sizeof key)) >= 0;) {
    const WebKeyResult r = MapWebKey({code, key, static_cast<unsigned>(modifiers)});
    switch (r.key.kind) {
      case PcKey::Kind::kNone: break;
      case PcKey::Kind::kByte: keys.PushByte(r.key.code); break;
      case PcKey::Kind::kExtended: keys.PushExtended(r.key.code); break;
      case PcKey::Kind::kFullScreen: zv_toggle_full_screen(); break;
      case PcKey::Kind::kScreenshot: Screenshot(); break;
      case PcKey::Kind::kBreak: keys.RequestBreak(); break;
    }
    keys.PushBytes(std::span(reinterpret_cast<const std::uint8_t*>(r.text.data()), r.text.size()));
  }
}

void WebHost::Pump(Keyboard& keys, Micros until) {
  Micros now = clock_.Now();
  const bool still = now - lastChange_ >= kStill && keys.empty();
  if (still) until = std::max(until, now + kStillSleep);
  const bool heard = std::any_of(outputs_.begin(), outputs_.end(), [](const WebAudioOutput* o) { return o->heard(); });
  if (heard) until = std::min(until, now + kMostSleepWithSound);
  until = std::min(until, now + kLongestSleep);
  if (until - now >= kShortestSleep) {
    // Back to the browser: it shows the canvas, plays the sound and collects the keys. The
    // sound queued first lasts the whole sleep, however long the program asked for.
    for (WebAudioOutput* output : outputs_) output->Serve(until - now);
    zv_sleep(static_cast<int>((until - now) / 1000));
    lastYield_ = clock_.Now();
  } else {
    // Shorter than the browser's timers: waited out here, as on the PC, with the browser
    // handed a moment now and then.
    while (now < until && now - lastYield_ < kMostBusy) now = clock_.Now();
    if (now - lastYield_ >= kMostBusy) {
      zv_yield();
      lastYield_ = clock_.Now();
    }
  }
  if (zv_stop_requested()) keys.RequestQuit();
  for (WebAudioOutput* output : outputs_) output->Serve(kMostBusy);
  TakeKeys(keys);
}

void WebHost::Diagnose(std::string_view utf8) { zv_diagnose(std::string(utf8).c_str()); }

void WebHost::Beep() { zv_beep(); }

void WebHost::ShowScreenText(const ScreenText& text) {
  // The screens tell at every key they wait for; the page hears only what changed.
  if (text == told_) return;
  told_ = text;
  std::string lines;
  for (std::size_t i = 0; i < text.lines.size(); ++i) lines += (i ? "\n" : "") + text.lines[i];
  zv_screen_text(text.heading.c_str(), lines.c_str(), static_cast<int>(text.lines.size()), text.selected);
}

}  // namespace zv
