#pragma once
// The wall between the program and the machine it runs on: a front end shows the screen and
// delivers the keys. The SDL window is one front end, the headless test machine another.

#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/clock.h"
#include "platform/video/screen.h"

namespace zv {

class Keyboard;
struct PortState;

// What a screen of the magazine shows, as text (UTF-8, markup gone): for the reader who does
// not see the picture, such as a screen reader beside the web page's canvas.
struct ScreenText {
  std::string heading;             // what the screen is: "Tartalomjegyzék, 1/6. oldal"
  std::vector<std::string> lines;  // its lines, top to bottom
  int selected = -1;               // the line under the selection bar, or -1

  bool operator==(const ScreenText&) const = default;
};

class Host {
 public:
  virtual ~Host() = default;
  // Shows the screen as it is now (the drive lights beside it).
  virtual void Present(const Screen& screen, const PortState& ports) = 0;
  // Hands pending input to the keyboard, waiting for input until time `until` at the latest.
  virtual void Pump(Keyboard& keys, Micros until) = 0;
  // False when no input will ever come again (a test script that has run out).
  virtual bool MoreInputPossible() const = 0;
  // True when Pump's wait ends at once for every request, not only for keys: a closed window,
  // Ctrl+Break, a stop. A wait for a key then needs no deadline at all; a front end that
  // cannot be woken so (the headless machine's, a window no signal handler can wake) is looked
  // at again now and then.
  virtual bool WakesForEveryRequest() const { return false; }
  // A line for the user beside the emulated screen (standard error of the window's program).
  virtual void Diagnose(std::string_view utf8) = 0;
  // The PC speaker's beep, heard through the host's sound output.
  virtual void Beep() = 0;
  // The magazine's screens tell what they show whenever they wait for a key; a front end with
  // nobody to read it to ignores it.
  virtual void ShowScreenText(const ScreenText&) {}
};

}  // namespace zv
