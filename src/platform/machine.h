#pragma once
// The PC the program runs on: its screen, graphics library, console, keyboard, ports, files
// and clock, over one front end. Everything the magazine does to the machine goes through here.

#include <cstdint>
#include <filesystem>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/ports.h"
#include "platform/screen.h"
#include "platform/sound_kit.h"

namespace zv {

class Machine {
 public:
  static constexpr Micros kFrame = 1'000'000 / 60;  // the 60 Hz vertical retrace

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
  Random& randomGenerator() { return random_; }
  void outportb(std::uint16_t port, std::uint8_t value);

  // Drawing pace: pixels per second the primitives may write before the screen is shown and
  // time passes; 0 draws instantly.
  void SetDrawSpeed(std::int64_t pixelsPerSecond) {
    drawSpeed_ = pixelsPerSecond;
    gfx.SetPixelBatching(pixelsPerSecond <= 0);
  }
  std::int64_t drawSpeed() const { return drawSpeed_; }
  void Drew(std::int64_t pixels);

  // Waits until the start of the next vertical retrace and shows the frame.
  void WaitForRetrace();
  // Waits until time t, showing the screen and taking input meanwhile.
  void WaitUntil(Micros t);
  // Shows the screen when a frame's time has passed since it was last shown, and takes input.
  void Tick();
  void PresentNow();
  std::int64_t presents() const { return presents_; }

 private:
  Random random_;
  std::int64_t drawSpeed_ = 0;
  std::int64_t drawBudget_ = 0;
  std::int64_t sinceTick_ = 0;
  Micros lastPresent_ = -kFrame;
  Micros lastPump_ = 0;
  std::int64_t presents_ = 0;
};

}  // namespace zv
