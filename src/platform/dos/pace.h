#pragma once
// How the machine's time passes for the services that draw, write or wait: drawing is charged
// against the drawing pace, and every wait keeps showing the screen and taking input. The
// machine (platform/host/machine.h) keeps the pace; the console, the keyboard and the graphics
// library only see this.

#include <cstdint>

#include "platform/dos/clock.h"

namespace zv {

class Pace {
 public:
  static constexpr Micros kFrame = 1'000'000 / 60;  // the 60 Hz vertical retrace

  Micros Now() { return clock_.Now(); }
  // `pixels` more written: when the drawing pace says so, the frame is shown and time passes.
  virtual void Drew(std::int64_t pixels) = 0;
  // Shows the screen when a frame's time has passed since it was last shown, and takes input.
  virtual void Tick() = 0;
  // Waits until time t, showing the screen and taking input meanwhile.
  virtual void WaitUntil(Micros t) = 0;
  // The same, but the wait also ends as soon as input comes (a key, a closed window, Ctrl+Break);
  // a pace that takes no input just waits.
  virtual void WaitForInput(Micros t) { WaitUntil(t); }
  virtual void PresentNow() = 0;
  // False when no input will ever come again (a test script that has run out).
  virtual bool MoreInputPossible() const = 0;
  // True when every request, not only a key, ends WaitForInput: WaitForInput(kNever) is then a
  // wait for input alone (see Host).
  virtual bool WakesForEveryRequest() const { return false; }
  // The PC speaker's short beep, for the bell character on the console.
  virtual void Beep() = 0;
  // Waits until the start of the next vertical retrace and shows the frame.
  void WaitForRetrace();

 protected:
  explicit Pace(Clock& clock) : clock_(clock) {}
  ~Pace() = default;

 private:
  Clock& clock_;
};

}  // namespace zv
