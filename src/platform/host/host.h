#pragma once
// The wall between the program and the machine it runs on: a front end shows the screen and
// delivers the keys. The SDL window is one front end, the headless test machine another.

#include <string_view>

#include "platform/dos/clock.h"
#include "platform/video/screen.h"

namespace zv {

class Keyboard;
struct PortState;

class Host {
 public:
  virtual ~Host() = default;
  // Shows the screen as it is now (the drive lights beside it).
  virtual void Present(const Screen& screen, const PortState& ports) = 0;
  // Hands pending input to the keyboard, waiting for input until time `until` at the latest.
  virtual void Pump(Keyboard& keys, Micros until) = 0;
  // False when no input will ever come again (a test script that has run out).
  virtual bool MoreInputPossible() const = 0;
  // A line for the user beside the emulated screen (standard error of the window's program).
  virtual void Diagnose(std::string_view utf8) = 0;
  // The PC speaker's beep, heard through the host's sound output.
  virtual void Beep() = 0;
};

}  // namespace zv
