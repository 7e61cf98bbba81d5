/*
 * Runs the emulated PC in an SDL window: it draws the screen there and turns SDL's events into key
 * bytes, quit and break requests for the Keyboard. Create builds the window, the renderer and one
 * texture for each display mode inside Impl, which holds the state and frees it. Present then
 * draws a screen and remembers it, and Pump waits for events and passes them to Handle, which may
 * redraw or save that remembered screen. Beep opens a sound output when needed, and a later
 * Present closes it once its queue is empty.
 */
#include "platform/host/sdl_host.h"

#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

#include "platform/dos/keyboard.h"
#include "platform/video/png_writer.h"
#include "platform/dos/ports.h"

namespace zv {
namespace {

constexpr std::string_view kTitle = "Zendavor #1";

// Keys that arrive as 0 and a scan code.
struct ExtendedKey {
  SDL_Keycode key;
  std::uint8_t scan;
};
constexpr ExtendedKey kExtendedKeys[] = {
    {SDLK_UP, scan::kUp},         {SDLK_DOWN, scan::kDown},         {SDLK_LEFT, scan::kLeft},
    {SDLK_RIGHT, scan::kRight},   {SDLK_HOME, scan::kHome},         {SDLK_END, scan::kEnd},
    {SDLK_PAGEUP, scan::kPageUp}, {SDLK_PAGEDOWN, scan::kPageDown}, {SDLK_INSERT, scan::kInsert},
    {SDLK_DELETE, scan::kDelete}, {SDLK_F1, scan::kF1},             {SDLK_F2, scan::kF2},
    {SDLK_F3, scan::kF3},         {SDLK_F4, scan::kF4},             {SDLK_F5, scan::kF5},
    {SDLK_F6, scan::kF6},         {SDLK_F7, scan::kF7},             {SDLK_F8, scan::kF8},
    {SDLK_F9, scan::kF9},         {SDLK_F10, scan::kF10},           {SDLK_F11, scan::kF11},
    {SDLK_F12, scan::kF12}};

// The keypad's keys when Num Lock is off.
constexpr ExtendedKey kKeypadKeys[] = {
    {SDLK_KP_8, scan::kUp},     {SDLK_KP_2, scan::kDown},     {SDLK_KP_4, scan::kLeft},
    {SDLK_KP_6, scan::kRight},  {SDLK_KP_7, scan::kHome},     {SDLK_KP_1, scan::kEnd},
    {SDLK_KP_9, scan::kPageUp}, {SDLK_KP_3, scan::kPageDown}, {SDLK_KP_0, scan::kInsert},
    {SDLK_KP_PERIOD, scan::kDelete}};

// The window's class and icon, by which desktops group it, find its .desktop entry and show it
// in their task bars. SDL reads the class from the environment when its video starts, so it is
// named there before; a class the user has set there stays.
void NameWindowClass() {
  SDL_setenv("SDL_VIDEO_X11_WMCLASS", "zendavor", 0);
  SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", "zendavor", 0);
  SDL_SetHint(SDL_HINT_APP_NAME, "Zendavor");
}

void SetIcon(SDL_Window* window, const RgbaImage* icon) {
  // The count has to match, since SDL reads width times height pixels from the buffer: a 32x32
  // icon needs 1024.
  if (!icon || icon->width <= 0 || icon->pixels.size() != static_cast<std::size_t>(icon->width) * icon->height) return;
  // The surface borrows the icon's pixels instead of copying them, so they must live until it is
  // freed. The const_cast only fits SDL's signature; the pixels are just read.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(icon->pixels.data()), icon->width,
                                                            icon->height, 32, icon->width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return;
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
}

}  // namespace

// Owns what SDL made for the window. The handles start as null or 0 and the destructor skips
// those, so Create can drop a half-built Impl at any step.
struct SdlHost::Impl {
  Impl(Clock& c, std::filesystem::path dir) : clock(c), screenshotDir(std::move(dir)) {}
  Clock& clock;
  std::filesystem::path screenshotDir;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* graphicsTexture = nullptr;
  SDL_Texture* textTexture = nullptr;
  RgbaImage image;
  // Borrowed from the last Present, not copied: the Screen must still exist when a later event
  // redraws or saves it. Null before the first Present.
  const Screen* lastScreen = nullptr;
  int lastLights = 0;
  SDL_AudioDeviceID speaker = 0;  // open while beeps are playing

  ~Impl() {
    QuietSpeaker(true);
    // Textures belong to the renderer and the renderer to the window, so they go in the reverse
    // order of their making.
    if (textTexture) SDL_DestroyTexture(textTexture);
    if (graphicsTexture) SDL_DestroyTexture(graphicsTexture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
  }

  void Draw(const Screen& screen) {
    // Ticks are milliseconds, so the phase changes every 267 ms: at 300 the quotient is 1 and
    // blinking things are hidden.
    const bool blink = (SDL_GetTicks() / 267) % 2 == 0;
    RenderScreen(screen, blink, image);
    SDL_Texture* texture = screen.mode == DisplayMode::kGraphics ? graphicsTexture : textTexture;
    SDL_UpdateTexture(texture, nullptr, image.pixels.data(), image.width * 4);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    // The largest whole multiple of 640x480 that fits, or the largest 4:3 area when none does.
    SDL_Rect dest;
    // Whole division: an output of 1300x1000 gives min(2, 2) = 2, a picture of 1280x960 placed at
    // 10, 20.
    const int scale = std::min(w / Screen::kWidth, h / Screen::kHeight);
    if (scale >= 1) {
      dest.w = Screen::kWidth * scale, dest.h = Screen::kHeight * scale;
    } else {
      // An output of 600x400 gives min(600, 533) = 533 across and 399 down.
      dest.w = std::min(w, h * 4 / 3), dest.h = dest.w * 3 / 4;
    }
    dest.x = (w - dest.w) / 2, dest.y = (h - dest.h) / 2;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    // The borders around the picture need clearing too, as SDL does not keep the last frame's
    // contents after a present.
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, &dest);
    SDL_RenderPresent(renderer);
  }

  // The PC speaker: a square wave of about 880 Hz for 150 ms, queued on an output of its own.
  void Beep() {
    constexpr int kRate = 22050, kHertz = 880, kMillis = 150;
    if (!speaker) {
      if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
      SDL_AudioSpec want{};
      want.freq = kRate;
      want.format = AUDIO_S16SYS;
      want.channels = 1;
      want.samples = 512;
      // Without a callback SDL plays what SDL_QueueAudio hands it. Allowing no changes (the last
      // 0) makes SDL convert for the device, so the tone keeps its pitch.
      speaker = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
      if (!speaker) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
      }
      SDL_PauseAudioDevice(speaker, 0);
    }
    std::vector<std::int16_t> tone(kRate * kMillis / 1000);
    // The quotient counts half periods of about 12.5 samples: samples 0 to 12 give 0 and so -4000,
    // sample 13 gives 1 and 4000.
    for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = (i * 2 * kHertz / kRate) % 2 ? 4000 : -4000;
    SDL_QueueAudio(speaker, tone.data(), static_cast<Uint32>(tone.size() * sizeof(std::int16_t)));
  }

  // Once its beeps have played the speaker's output is closed, so that the sound kit later
  // finds the host's output as it was.
  void QuietSpeaker(bool now = false) {
    // Present calls this each time, so it must do nothing while sound is still queued; `now`
    // closes the output regardless, for the destructor.
    if (!speaker || (!now && SDL_GetQueuedAudioSize(speaker) != 0)) return;
    SDL_CloseAudioDevice(speaker);
    speaker = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  void ShowLights(int lights) {
    if (lights == lastLights) return;
    lastLights = lights;
    std::string title(kTitle);
    if (lights != 0) {
      title += "   ";
      for (int drive = 0; drive < 4; ++drive) {
        title += static_cast<char>('A' + drive);
        title += (lights & (1 << drive)) ? ":\u25CF " : ":\u25CB ";
      }
    }
    SDL_SetWindowTitle(window, title.c_str());
  }

  void Screenshot() {
    if (!lastScreen) return;
    RgbaImage shot;
    RenderScreen(*lastScreen, true, shot);
    std::error_code ec;
    std::filesystem::path path;
    // Takes the first free number: with zv-0001.png and zv-0002.png there, the shot becomes
    // zv-0003.png.
    for (int n = 1; n < 10000; ++n) {
      char name[16];
      std::snprintf(name, sizeof name, "zv-%04d.png", n);
      path = screenshotDir / name;
      if (!std::filesystem::exists(path, ec)) break;
    }
    // Written under another name first, so that no one sees half a picture.
    std::string error;
    const auto partial = std::filesystem::path(path).concat(".part");
    // The rename runs only after the picture was written, and the comma makes its error code
    // decide the branch.
    if (WritePng(partial, shot, error) && (std::filesystem::rename(partial, path, ec), !ec)) {
      std::fprintf(stderr, "screenshot: %s\n", path.c_str());
    } else {
      std::fprintf(stderr, "screenshot failed: %s\n", error.c_str());
    }
  }

  void Handle(const SDL_Event& e, Keyboard& keys) {
    switch (e.type) {
      case SDL_QUIT: keys.RequestQuit(); break;
      // Typed characters arrive here, already composed by the layout; HandleKey gives no code for
      // a plain letter, or it would be typed twice.
      case SDL_TEXTINPUT: {
        const std::string bytes = TextInputToCp437(e.text.text);
        keys.PushBytes(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
        break;
      }
      case SDL_KEYDOWN: HandleKey(e.key.keysym, keys); break;
      case SDL_WINDOWEVENT:
        // Machine::PresentNow skips an unchanged graphics picture, so a window uncovered or
        // resized has to be redrawn from here.
        if (lastScreen && (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
          Draw(*lastScreen);
        break;
      default: break;
    }
  }

  void HandleKey(const SDL_Keysym& k, Keyboard& keys) {
    const bool alt = k.mod & KMOD_ALT, ctrl = k.mod & KMOD_CTRL, shift = k.mod & KMOD_SHIFT;
    // The host's own keys never reach the program.
    if (alt && (k.sym == SDLK_RETURN || k.sym == SDLK_KP_ENTER)) {
      const bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
      SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
      return;
    }
    // This and the break come before the tables and the letter rule, which would hand the program
    // F5 or byte 3.
    if (ctrl && k.sym == SDLK_F5) return Screenshot();
    if (ctrl && (k.sym == SDLK_PAUSE || k.sym == SDLK_CANCEL || k.sym == SDLK_c)) return keys.RequestBreak();
    switch (k.sym) {
      case SDLK_RETURN:
      case SDLK_KP_ENTER: return keys.PushByte(key::kEnter);
      case SDLK_ESCAPE: return keys.PushByte(key::kEsc);
      case SDLK_BACKSPACE: return keys.PushByte(key::kBackspace);
      case SDLK_TAB: return shift ? keys.PushExtended(scan::kShiftTab) : keys.PushByte(key::kTab);
      default: break;
    }
    // With either Alt held the remaining keys give no code; a character typed with AltGr comes as
    // text input.
    if (alt) return;
    for (const auto& x : kExtendedKeys)
      if (x.key == k.sym) return keys.PushExtended(x.scan);
    if (!(k.mod & KMOD_NUM))
      for (const auto& x : kKeypadKeys)
        if (x.key == k.sym) return keys.PushExtended(x.scan);
    // Ctrl+A gives 1 and Ctrl+Z 26.
    if (ctrl && k.sym >= SDLK_a && k.sym <= SDLK_z) keys.PushByte(static_cast<std::uint8_t>(k.sym - SDLK_a + 1));
  }
};

SdlHost::SdlHost(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here, where Impl is complete, because unique_ptr needs that to delete it.
SdlHost::~SdlHost() = default;

std::unique_ptr<SdlHost> SdlHost::Create(Clock& clock, std::filesystem::path screenshotDir, std::string& error,
                                         const RgbaImage* icon) {
  NameWindowClass();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  auto impl = std::make_unique<Impl>(clock, std::move(screenshotDir));
  impl->window = SDL_CreateWindow(std::string(kTitle).c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  Screen::kWidth * 2, Screen::kHeight * 2, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  // No vsync: the machine keeps its own 60 Hz retrace and drawing pace.
  if (impl->window) SetIcon(impl->window, icon);
  if (impl->window) impl->renderer = SDL_CreateRenderer(impl->window, -1, 0);
  if (impl->renderer) {
    impl->graphicsTexture = SDL_CreateTexture(impl->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                              Screen::kWidth, Screen::kHeight);
    impl->textTexture = SDL_CreateTexture(impl->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                          kTextPixelWidth, kTextPixelHeight);
  }
  // One check covers the whole chain: without a window there is no renderer, and without a
  // renderer both textures stay null. The error is read before `impl` goes, as its destructor
  // calls SDL again.
  if (!impl->graphicsTexture || !impl->textTexture) {
    error = SDL_GetError();
    return nullptr;
  }
  SDL_SetWindowMinimumSize(impl->window, Screen::kWidth / 2, Screen::kHeight / 2);
  SDL_StartTextInput();
  return std::unique_ptr<SdlHost>(new SdlHost(std::move(impl)));
}

void SdlHost::Diagnose(std::string_view utf8) {
  // A string_view need not end in a zero, so its length is passed as the precision.
  std::fprintf(stderr, "%.*s\n", static_cast<int>(utf8.size()), utf8.data());
}

void SdlHost::Beep() { impl_->Beep(); }

void SdlHost::Present(const Screen& screen, const PortState& ports) {
  impl_->QuietSpeaker();
  impl_->lastScreen = &screen;
  impl_->ShowLights(ports.motorLights());
  impl_->Draw(screen);
}

void SdlHost::Pump(Keyboard& keys, Micros until) {
  SDL_Event e;
  const Micros wait = until - impl_->clock.Now();
  // SDL waits in whole milliseconds: 16,666 microseconds give 16, and SleepUntil below covers the
  // remaining 666. A time already past gives 0, which still looks for events once.
  const int timeout = wait >= 1000 ? static_cast<int>(wait / 1000) : 0;
  if (SDL_WaitEventTimeout(&e, timeout)) {
    // Takes what else is queued without waiting and returns before `until`, so Machine::Wait can
    // notice a key at once.
    impl_->Handle(e, keys);
    while (SDL_PollEvent(&e)) impl_->Handle(e, keys);
    return;
  }
  // Less than a millisecond left: sleep it out rather than spin.
  impl_->clock.SleepUntil(until);
}

}  // namespace zv
