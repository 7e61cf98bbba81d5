#pragma once
// The PC the program runs on: its screen, graphics library, console, keyboard, ports, files
// and clock, over one front end. Everything the magazine does to the machine goes through here.

#include <csignal>
#include <cstdint>
#include <filesystem>

#include "platform/dos/clock.h"
#include "platform/dos/console.h"
#include "platform/dos/files.h"
#include "platform/dos/keyboard.h"
#include "platform/dos/pace.h"
#include "platform/dos/ports.h"
#include "platform/host/host.h"
#include "platform/kit/sound_kit.h"
#include "platform/video/graphics.h"
#include "platform/video/screen.h"

namespace zv {

// What a signal handler records of SIGTERM, SIGINT or SIGHUP: the signal's number and how many
// came. The handler only writes these; the machine looks at them in its waits.
struct StopSignal {
  volatile std::sig_atomic_t number = 0;
  volatile std::sig_atomic_t count = 0;
  // Where the handler also writes a byte, for a host whose wait a signal does not end by
  // itself (the window's); -1 for none.
  volatile std::sig_atomic_t wake = -1;
};

// The machine keeps the pace of its services: it shows the screen through the host when a
// frame is due and hands the host's input to the keyboard while the program waits.
class Machine final : public Pace {
 public:
  // audio: the front end's sound output, where the kit's card devices play; without one only
  // the kit's "No Sound" device starts.
  Machine(Clock& clock, Host& host, std::filesystem::path directory = ".", SoundOutput* audio = nullptr);
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  Clock& clock;
  Host& host;
  Screen screen;
  Files files;
  Ports ports;
  Console console;
  Keyboard keys;
  Graphics gfx;
  SoundKit kit;  // last: it stops its playback thread before the rest goes

  // Timing services.
  void delay(unsigned milliseconds);
  TimeOfDay gettime() { return clock.WallTime(); }
  std::uint16_t random(std::uint16_t n) { return random_.Next(n); }
  void randomize();
  void outportb(std::uint16_t port, std::uint8_t value);

  // Drawing pace: pixels per second the primitives may write before the screen is shown and
  // time passes; 0 draws instantly.
  void SetDrawSpeed(std::int64_t pixelsPerSecond) {
    drawSpeed_ = pixelsPerSecond;
    gfx.SetPixelBatching(pixelsPerSecond <= 0);
  }
  std::int64_t drawSpeed() const { return drawSpeed_; }
  void Drew(std::int64_t pixels) override;
  void WaitUntil(Micros t) override { Wait(t, false); }
  void WaitForInput(Micros t) override { Wait(t, true); }
  void Tick() override;
  // Hands the host's input to the keyboard now, however little time has passed: a long run of
  // work that never waits (the copying) still looks at Ctrl+Break, the close and the signals.
  void PumpNow();
  void PresentNow() override;
  bool MoreInputPossible() const override { return host.MoreInputPossible(); }
  bool WakesForEveryRequest() const override { return host.WakesForEveryRequest(); }
  void Beep() override { host.Beep(); }
  // A line for the user outside the emulated PC: the host's diagnostics.
  void Diagnose(std::string_view utf8) { host.Diagnose(utf8); }
  std::int64_t presents() const { return presents_; }

  // Signals that ask the run to end. While "at once" is on (the resource phase) a signal ends
  // the run where it is found (Signalled); otherwise each one arrives as a window close.
  void WatchStopSignal(const StopSignal* signal) { stopSignal_ = signal; }
  void SetStopAtOnce(bool on) { stopAtOnce_ = on; }
  void CheckStopSignal();

 private:
  void Wait(Micros t, bool untilInput);
  // An unchanged picture with the same drive lights as last shown: nothing to show until the
  // program draws. The text screen is shown every frame, for its blinking.
  bool NothingToShow() const {
    return screen.mode == DisplayMode::kGraphics && !screen.changed && ports.state().motorLights() == shownLights_;
  }

  Random random_;
  std::int64_t drawSpeed_ = 0;
  std::int64_t drawBudget_ = 0;
  std::int64_t sinceTick_ = 0;
  Micros lastPresent_ = -kFrame;
  Micros lastPump_ = 0;
  std::int64_t presents_ = 0;
  int shownLights_ = 0;  // the drive lights as last shown
  const StopSignal* stopSignal_ = nullptr;
  std::sig_atomic_t stopsSeen_ = 0;
  bool stopAtOnce_ = false;
};

}  // namespace zv
