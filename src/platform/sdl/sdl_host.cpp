#include "platform/sdl/sdl_host.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/dos/keyboard.h"
#include "platform/sdl/quiet_alsa.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/video/png_writer.h"
#include "platform/dos/ports.h"

namespace zv {
namespace {

// The window's class and icon, by which desktops group it, find its .desktop entry and show it
// in their task bars. SDL reads the class from the environment when its video starts, so it is
// named there before; a class the user has set there stays.
void NameWindowClass(const WindowSettings& settings) {
  SDL_setenv("SDL_VIDEO_X11_WMCLASS", settings.windowClass.c_str(), 0);
  SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", settings.windowClass.c_str(), 0);
  SDL_SetHint(SDL_HINT_APP_NAME, settings.appName.c_str());
}

void SetIcon(SDL_Window* window, const RgbaImage* icon) {
  if (!icon || icon->width <= 0 || icon->pixels.size() != static_cast<std::size_t>(icon->width) * icon->height) return;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(icon->pixels.data()), icon->width,
                                                            icon->height, 32, icon->width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return;
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
}

// The video drivers that show a window. Left to itself SDL falls back, without a display, to
// one that draws nowhere, and the reader would wait for a window that never comes. A driver
// the user names in SDL_VIDEODRIVER is taken as named (the tests name the invisible ones).
constexpr std::array<std::string_view, 2> kVisibleDrivers = {"x11", "wayland"};
constexpr int kVideoAttempts = 5, kVideoRetryMillis = 20;
constexpr std::string_view kNoDisplay = "no display: set DISPLAY or WAYLAND_DISPLAY, or run it from a desktop";

// A Wayland display is reached through XDG_RUNTIME_DIR, or a socket's whole path; without
// either the Wayland library would only complain on stderr of its own.
bool WaylandReachable() {
  const char* runtime = SDL_getenv("XDG_RUNTIME_DIR");
  const char* display = SDL_getenv("WAYLAND_DISPLAY");
  return (runtime && *runtime) || (display && display[0] == '/');
}

bool StartVideo(std::string& error) {
  const char* named = SDL_getenv("SDL_VIDEODRIVER");
  if (named && *named) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    error = std::string("cannot open the window: ") + SDL_GetError();
    return false;
  }
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const char* driver = SDL_GetVideoDriver(i);
    if (!driver || std::find(kVisibleDrivers.begin(), kVisibleDrivers.end(), driver) == kVisibleDrivers.end()) continue;
    if (std::string_view(driver) == "wayland" && !WaylandReachable()) continue;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
    // An X server that is there resets a new connection now and then (Xvfb about one in six
    // when they come fast); it takes the next. One that is not there refuses every time.
    for (int attempt = 0; attempt < kVideoAttempts; ++attempt) {
      if (attempt > 0) SDL_Delay(kVideoRetryMillis);
      if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    }
  }
  error = kNoDisplay;
  return false;
}

// The area of the first display the desktop leaves to windows (without its panels), or the
// whole display when it does not say.
SDL_Rect UsableArea() {
  SDL_Rect area{0, 0, Screen::kWidth, Screen::kHeight};
  if (SDL_GetDisplayUsableBounds(0, &area) != 0 || area.w <= 0 || area.h <= 0) SDL_GetDisplayBounds(0, &area);
  return area;
}

// The window at the largest whole multiple of the picture that fits the usable area with its
// frame, centred there. The frame is known only once the window is shown, and only from some
// window managers; until then it counts as none.
void PlaceFirstWindow(SDL_Window* window) {
  const SDL_Rect area = UsableArea();
  int top = 0, left = 0, bottom = 0, right = 0;
  SDL_PumpEvents();
  if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
  const int scale = FirstWindowScale(area.w, area.h, left + right, top + bottom);
  const int width = Screen::kWidth * scale, height = Screen::kHeight * scale;
  SDL_SetWindowSize(window, width, height);
  SDL_SetWindowPosition(window, area.x + left + std::max(0, (area.w - width - left - right) / 2),
                        area.y + top + std::max(0, (area.h - height - top - bottom) / 2));
}

// The pipe a signal handler writes a byte to, to end the window's wait: the process's own,
// opened once and never closed, so that a late signal never writes to a closed descriptor or
// to another file that has taken its number. Its writing end never blocks: a full pipe has a
// wake-up waiting already. {-1, -1} when the system gives no pipe.
const std::array<int, 2>& SignalPipe() {
  static const std::array<int, 2> pipe = [] {
    std::array<int, 2> ends{-1, -1};
    if (pipe2(ends.data(), O_CLOEXEC) != 0) return std::array<int, 2>{-1, -1};
    fcntl(ends[1], F_SETFL, fcntl(ends[1], F_GETFL) | O_NONBLOCK);
    return ends;
  }();
  return pipe;
}

// A signal does not end SDL's wait (it polls again after the interruption). This thread reads
// the signal pipe and pushes an event for each wake-up, which does.
class SignalWaker {
 public:
  SignalWaker() : type_(SDL_RegisterEvents(1)) {
    if (type_ == static_cast<Uint32>(-1)) type_ = SDL_USEREVENT;
    if (SignalPipe()[0] < 0) return;
    try {
      thread_ = std::thread([this] {
        for (;;) {
          char bytes[64];
          const ssize_t n = read(SignalPipe()[0], bytes, sizeof bytes);
          if (n < 0 && errno == EINTR) continue;
          if (n <= 0 || stopping_) return;
          SDL_Event wake{};
          wake.type = type_;
          SDL_PushEvent(&wake);
        }
      });
    } catch (const std::system_error&) {
      // No thread: the window's waits look for signals now and then, as without a handler.
    }
  }
  SignalWaker(const SignalWaker&) = delete;
  SignalWaker& operator=(const SignalWaker&) = delete;
  ~SignalWaker() {
    if (!thread_.joinable()) return;
    stopping_ = true;
    while (write(SignalPipe()[1], "", 1) < 0 && errno == EINTR) {
    }
    thread_.join();
  }

  bool working() const { return thread_.joinable(); }

 private:
  Uint32 type_;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace

struct SdlHost::Impl {
  Impl(Clock& c, std::filesystem::path dir, Scaling s) : clock(c), screenshotDir(std::move(dir)), scaling(s) {}
  Clock& clock;
  std::filesystem::path screenshotDir;
  const Scaling scaling;
  std::string title;
  bool beeps = true;  // false: the speaker stays silent
  SDL_Window* window = nullptr;
  // The window's own pixels, until it changes size. The picture is enlarged straight into
  // them, and smoothed to its area by `smoother` straight from the screen's colour indices,
  // which redoes only the window rows that changed rows reach. The sharp picture is kept in
  // `sharp` only for the text screen smoothed to the area (by `smoother` too), and for
  // window pixels that are not 32-bit, which SDL scales it into.
  SDL_Surface* surface = nullptr;
  SDL_Surface* sharp = nullptr;
  PictureLayout layout;
  WindowPicture picture;
  LinearScaler smoother;
  const Screen* lastScreen = nullptr;
  int lastLights = 0;
  SDL_AudioDeviceID speaker = 0;  // open while beeps are playing
  // Started when a signal handler takes the pipe's writing end.
  std::unique_ptr<SignalWaker> signalWaker;

  ~Impl() {
    signalWaker.reset();  // before SDL, whose event queue it writes to
    QuietSpeaker(true);
    if (sharp) SDL_FreeSurface(sharp);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
  }

  static bool Direct(const SDL_Surface* s) {
    return s->format->format == SDL_PIXELFORMAT_RGB888 || s->format->format == SDL_PIXELFORMAT_ARGB8888;
  }

  // Shows what changed of the screen since the last present; nothing at all when nothing did.
  void Draw(const Screen& screen) {
    bool whole = false;
    if (!surface) {
      surface = SDL_GetWindowSurface(window);
      if (!surface) return;
      whole = true;
    }
    const PictureLayout l = LayOut(surface->w, surface->h, scaling);
    const bool direct = !l.smooth && Direct(surface);
    const bool smoothIndices = l.smooth && Direct(surface) && screen.mode == DisplayMode::kGraphics;
    if (whole || !(l == layout)) {
      layout = l;
      picture.Forget();
      smoother.Forget();
      whole = true;
      SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    }
    if (smoothIndices) {
      DrawSmoothed(picture.UpdateIndices(screen), whole, l);
      return;
    }
    const int width = Screen::kWidth * l.scale, height = Screen::kHeight * l.scale;
    if (!direct && (!sharp || sharp->w != width || sharp->h != height)) {
      if (sharp) SDL_FreeSurface(sharp);
      sharp = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
      if (!sharp) return;
      picture.Forget();
    }
    SDL_Surface* into = direct ? surface : sharp;
    if (SDL_MUSTLOCK(into) && SDL_LockSurface(into) != 0) return;
    PixelTarget target{static_cast<std::uint32_t*>(into->pixels), into->pitch / 4};
    if (direct) target.pixels += static_cast<std::ptrdiff_t>(l.y) * target.pitch + l.x;
    const bool blink = (SDL_GetTicks() / 267) % 2 == 0;
    const WindowPicture::Rows rows = picture.Update(screen, blink, l.scale, target);
    if (SDL_MUSTLOCK(into)) SDL_UnlockSurface(into);
    if (rows.empty() && !whole) return;

    SDL_Rect area{l.x, l.y, l.width, l.height};
    if (direct) {
      area.y += rows.first, area.h = rows.last - rows.first;
    } else if (l.smooth && Direct(surface)) {
      if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
      PixelTarget window{static_cast<std::uint32_t*>(surface->pixels), surface->pitch / 4};
      window.pixels += static_cast<std::ptrdiff_t>(l.y) * window.pitch + l.x;
      const WindowPicture::Rows shown = smoother.Scale(PixelTarget{static_cast<std::uint32_t*>(sharp->pixels), sharp->pitch / 4},
                                                       sharp->w, sharp->h, rows, window, l.width, l.height);
      if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
      area.y += shown.first, area.h = shown.last - shown.first;
    } else if (!l.smooth || SDL_SoftStretchLinear(sharp, nullptr, surface, &area) != 0) {
      SDL_BlitScaled(sharp, nullptr, surface, &area);  // pixels of another format, converted
    }
    Show(area, whole);
  }

  // The picture smoothed to the window's area from the kept colour indices, whose rows
  // `rows` changed.
  void DrawSmoothed(WindowPicture::Rows rows, bool whole, const PictureLayout& l) {
    if (rows.empty() && !whole) return;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    PixelTarget window{static_cast<std::uint32_t*>(surface->pixels), surface->pitch / 4};
    window.pixels += static_cast<std::ptrdiff_t>(l.y) * window.pitch + l.x;
    const WindowPicture::Rows shown =
        smoother.Scale(picture.indices(), picture.colours(), l.scale, rows, window, l.width, l.height);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    Show(SDL_Rect{l.x, l.y + shown.first, l.width, shown.last - shown.first}, whole);
  }

  void Show(const SDL_Rect& area, bool whole) {
    if (whole) {
      SDL_UpdateWindowSurface(window);
    } else if (area.h > 0) {
      SDL_UpdateWindowSurfaceRects(window, &area, 1);
    }
  }

  // The PC speaker: a square wave of about 880 Hz for 150 ms, queued on an output of its own.
  void Beep() {
    constexpr int kRate = 22050, kHertz = 880, kMillis = 150;
    if (!speaker) {
      QuietAlsa();
      if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
      SDL_AudioSpec want{};
      want.freq = kRate;
      want.format = AUDIO_S16SYS;
      want.channels = 1;
      want.samples = 512;
      speaker = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
      if (!speaker) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
      }
      SDL_PauseAudioDevice(speaker, 0);
    }
    std::vector<std::int16_t> tone(kRate * kMillis / 1000);
    for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = (i * 2 * kHertz / kRate) % 2 ? 4000 : -4000;
    SDL_QueueAudio(speaker, tone.data(), static_cast<Uint32>(tone.size() * sizeof(std::int16_t)));
  }

  // Once its beeps have played the speaker's output is closed, so that the sound kit later
  // finds the host's output as it was.
  void QuietSpeaker(bool now = false) {
    if (!speaker || (!now && SDL_GetQueuedAudioSize(speaker) != 0)) return;
    SDL_CloseAudioDevice(speaker);
    speaker = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  void ShowLights(const PortState& ports) {
    if (ports.shownLights() == lastLights) return;
    lastLights = ports.shownLights();
    const std::string lights = DriveLightsText(ports);
    SDL_SetWindowTitle(window, (lights.empty() ? title : title + "   " + lights).c_str());
  }

  void Screenshot() {
    if (!lastScreen) return;
    RgbaImage shot;
    RenderScreen(*lastScreen, true, shot);
    std::error_code ec;
    std::filesystem::path path;
    for (int n = 1; n < 10000; ++n) {
      char name[16];
      std::snprintf(name, sizeof name, "zv-%04d.png", n);
      path = screenshotDir / name;
      if (!std::filesystem::exists(path, ec)) break;
    }
    // Written under another name first, so that no one sees half a picture.
    std::string error;
    const auto partial = std::filesystem::path(path).concat(".part");
    if (WritePng(partial, shot, error) && (std::filesystem::rename(partial, path, ec), !ec)) {
      std::fprintf(stderr, "screenshot: %s\n", path.c_str());
    } else {
      // The picture was written but could not be given its name: the system says why.
      if (error.empty()) {
        error = "cannot rename " + partial.string() + " to " + path.filename().string() + ": " + ec.message();
        std::filesystem::remove(partial, ec);
      }
      std::fprintf(stderr, "screenshot failed: %s\n", error.c_str());
    }
  }

  void Handle(const SDL_Event& e, Keyboard& keys) {
    switch (e.type) {
      case SDL_QUIT: keys.RequestQuit(); break;
      case SDL_TEXTINPUT: {
        if (TextTakenByAlt(FromSdlModifiers(static_cast<Uint16>(SDL_GetModState())))) break;
        const std::string bytes = TextInputToCp437(e.text.text);
        keys.PushBytes(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
        break;
      }
      case SDL_KEYDOWN: HandleKey(e.key.keysym, keys); break;
      case SDL_WINDOWEVENT:
        // A new size needs new pixels; an uncovered window only needs them shown again.
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          surface = nullptr;
          if (lastScreen) Draw(*lastScreen);
        } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED && surface) {
          SDL_UpdateWindowSurface(window);
        }
        break;
      default: break;
    }
  }

  void HandleKey(const SDL_Keysym& k, Keyboard& keys) {
    const PcKey key = MapPcKey(FromSdlKey(k.sym, k.scancode, k.mod));
    switch (key.kind) {
      case PcKey::Kind::kNone: break;
      case PcKey::Kind::kByte: keys.PushByte(key.code); break;
      case PcKey::Kind::kExtended: keys.PushExtended(key.code); break;
      case PcKey::Kind::kFullScreen: {
        const bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        break;
      }
      case PcKey::Kind::kScreenshot: Screenshot(); break;
      case PcKey::Kind::kBreak: keys.RequestBreak(); break;
    }
  }
};

SdlHost::SdlHost(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SdlHost::~SdlHost() = default;

std::unique_ptr<SdlHost> SdlHost::Create(Clock& clock, WindowSettings settings, std::string& error) {
  // The window's pixels are ours to fill: no GL driver is loaded to find out whether one would
  // be faster, for a picture that changes a few rows at a time.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  NameWindowClass(settings);
  if (!StartVideo(error)) return nullptr;
  auto impl = std::make_unique<Impl>(clock, settings.screenshotDir, settings.scaling);
  impl->title = settings.title;
  impl->beeps = settings.speaker;
  const SDL_Rect area = UsableArea();
  const int scale = FirstWindowScale(area.w, area.h);
  const int width = Screen::kWidth * scale, height = Screen::kHeight * scale;
  impl->window = SDL_CreateWindow(settings.title.c_str(), area.x + std::max(0, (area.w - width) / 2),
                                  area.y + std::max(0, (area.h - height) / 2), width, height,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (impl->window) {
    SetIcon(impl->window, settings.icon);
    PlaceFirstWindow(impl->window);
  }
  if (!impl->window || !(impl->surface = SDL_GetWindowSurface(impl->window))) {
    error = std::string("cannot open the window: ") + SDL_GetError();
    return nullptr;
  }
  impl->surface = nullptr;  // taken again at the first present, which draws the borders
  SDL_SetWindowMinimumSize(impl->window, Screen::kWidth / 2, Screen::kHeight / 2);
  SDL_StartTextInput();
  return std::unique_ptr<SdlHost>(new SdlHost(std::move(impl)));
}

void SdlHost::Diagnose(std::string_view utf8) {
  std::fprintf(stderr, "%.*s\n", static_cast<int>(utf8.size()), utf8.data());
}

void SdlHost::Beep() {
  if (impl_->beeps) impl_->Beep();
}

void SdlHost::Resize(int width, int height) {
  SDL_SetWindowSize(impl_->window, width, height);
  impl_->surface = nullptr;
}

void SdlHost::Present(const Screen& screen, const PortState& ports) {
  impl_->QuietSpeaker();
  impl_->lastScreen = &screen;
  impl_->ShowLights(ports);
  impl_->Draw(screen);
}

int SdlHost::SignalWakeDescriptor() {
  if (!impl_->signalWaker) impl_->signalWaker = std::make_unique<SignalWaker>();
  return impl_->signalWaker->working() ? SignalPipe()[1] : -1;
}

bool SdlHost::WakesForEveryRequest() const { return impl_->signalWaker && impl_->signalWaker->working(); }

void SdlHost::Pump(Keyboard& keys, Micros until) {
  SDL_Event e;
  const Micros wait = until - impl_->clock.Now();
  // A wait for a key alone has no end (kNever): it is cut to the longest SDL takes, some 24 days.
  const int timeout = wait >= 1000 ? static_cast<int>(std::min<Micros>(wait / 1000, INT_MAX)) : 0;
  if (SDL_WaitEventTimeout(&e, timeout)) {
    impl_->Handle(e, keys);
    while (SDL_PollEvent(&e)) impl_->Handle(e, keys);
    return;
  }
  // Less than a millisecond left: sleep it out rather than spin.
  impl_->clock.SleepUntil(until);
}

}  // namespace zv
