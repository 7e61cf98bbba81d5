#include "platform/web/web_host.h"

#include <emscripten.h>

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

}  // namespace

// The page (web/zv.js) keeps Module.zvPage: the canvas, the key queue and the lights.

EM_JS(void, zv_page_size, (int* width, int* height), {
  var box = Module.zvPage.fitBox();
  HEAP32[width >> 2] = box.width;
  HEAP32[height >> 2] = box.height;
});

EM_JS(int, zv_page_resized, (), { return Module.zvPage.resized() ? 1 : 0; });

EM_JS(void, zv_canvas_scale, (int scale), { Module.zvPage.setScale(scale); });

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

// Hands control to the browser for one turn of its event loop, quicker than a timer: the
// program goes on when the page's message comes back (Asyncify unwinds and rewinds it).
EM_JS(void, zv_yield, (), {
  Asyncify.handleSleep(function(wakeUp) { Module.zvPage.soon(wakeUp); });
});

WebHost::WebHost(Clock& clock, std::initializer_list<WebAudioOutput*> outputs)
    : clock_(clock), outputs_(outputs), pixels_(Screen::kWidth * Screen::kHeight), rgba_(pixels_.size() * 4) {}

void WebHost::FitToPage() {
  int width = 0, height = 0;
  zv_page_size(&width, &height);
  const int scale = LayOut(width, height, Scaling::kInteger).scale;
  if (scale != scale_) {
    scale_ = scale;
    zv_canvas_scale(scale);
  }
}

void WebHost::Draw(const Screen& screen) {
  if (scale_ == 0) FitToPage();
  if (const int graphics = screen.mode == DisplayMode::kGraphics; graphics != graphics_) {
    graphics_ = graphics;
    zv_show_mode(graphics);
  }
  // The canvas holds the picture at its own size; the page enlarges it, sharp.
  const bool blink = (clock_.Now() / 267'000) % 2 == 0;
  const WindowPicture::Rows rows = picture_.Update(screen, blink, 1, PixelTarget{pixels_.data(), Screen::kWidth});
  if (rows.empty()) return;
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
  if (until - now >= kShortestSleep) {
    // Back to the browser: it shows the canvas, plays the sound and collects the keys.
    emscripten_sleep(static_cast<unsigned>((until - now) / 1000));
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
  if (zv_page_resized()) FitToPage();
  for (WebAudioOutput* output : outputs_) output->Serve();
  TakeKeys(keys);
}

void WebHost::Diagnose(std::string_view utf8) { zv_diagnose(std::string(utf8).c_str()); }

void WebHost::Beep() { zv_beep(); }

}  // namespace zv
