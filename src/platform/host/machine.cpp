#include "platform/host/machine.h"

namespace zv {

Machine::Machine(Clock& c, Host& h, std::filesystem::path directory, SoundOutput* audio)
    : Pace(c),
      clock(c),
      host(h),
      files(std::move(directory)),
      console(screen, *this),
      keys(*this, console),
      gfx(screen, files, *this, console),
      kit(files, audio) {}

void Machine::PresentNow() {
  lastPresent_ = clock.Now();
  ++presents_;
  // An unchanged picture costs nothing: the window keeps showing it (and draws it again by
  // itself when it is uncovered or resized). The text screen is shown every time, for its
  // blinking cursor and characters.
  const int lights = ports.state().shownLights();
  if (screen.mode == DisplayMode::kGraphics && !screen.changed && lights == shownLights_) return;
  screen.changed = false;
  shownLights_ = lights;
  host.Present(screen, ports.state());
}

void Machine::CheckStopSignal() {
  if (!stopSignal_ || stopSignal_->count == stopsSeen_) return;
  stopsSeen_ = stopSignal_->count;
  if (stopAtOnce_) throw Signalled{stopSignal_->number};
  keys.RequestQuit();
}

void Machine::PumpNow() {
  CheckStopSignal();
  lastPump_ = clock.Now();
  host.Pump(keys, lastPump_);
  keys.CheckRequests();
}

void Machine::Tick() {
  CheckStopSignal();
  const Micros now = clock.Now();
  if (now - lastPresent_ >= kFrame) PresentNow();
  if (now - lastPump_ >= 1000) {
    lastPump_ = now;
    host.Pump(keys, now);
    keys.CheckRequests();
  }
}

void Machine::Wait(Micros t, bool untilInput) {
  for (;;) {
    const Micros now = clock.Now();
    if (now - lastPresent_ >= kFrame) PresentNow();
    if (now >= t || (untilInput && keys.pending())) break;
    // Wake for the next frame at the latest while there is something to show, so the screen
    // keeps being shown; with nothing to show, sleep until the wait ends or input comes.
    host.Pump(keys, NothingToShow() ? t : std::min(t, lastPresent_ + kFrame));
    lastPump_ = clock.Now();
    CheckStopSignal();
    keys.CheckRequests();
  }
}

void Machine::delay(unsigned milliseconds) {
  // A wait that reads no keys: once the window is closed and the quick exit waits in the
  // buffer, the rest of it is skipped, so the program comes back to its keys in time to take
  // the quick exit within the second it is given.
  const Micros end = clock.Now() + Micros{milliseconds} * 1000;
  // The grace still counts: a program that went on waiting without ever reading its keys
  // ends when it runs out.
  if (keys.quitPending()) keys.CheckRequests();
  while (!keys.quitPending()) {
    const Micros now = clock.Now();
    if (now >= end) return;
    WaitUntil(std::min(end, now + kFrame));
  }
}

void Machine::randomize() {
  const TimeOfDay t = clock.WallTime();
  random_.Seed(static_cast<std::uint32_t>(((t.hours * 60 + t.minutes) * 60 + t.seconds) * 100 + t.hundredths) ^
               static_cast<std::uint32_t>(clock.Now()));
}

void Machine::outportb(std::uint16_t port, std::uint8_t value) {
  const int before = ports.state().shownLights();
  ports.outportb(port, value);
  if (ports.state().shownLights() != before) PresentNow();
}

void Machine::Drew(std::int64_t pixels) {
  if (drawSpeed_ <= 0) {
    // Looking at the clock costs more than a pixel; look once every few thousand.
    sinceTick_ += pixels;
    if (sinceTick_ >= 4096) {
      sinceTick_ = 0;
      Tick();
    }
    return;
  }
  drawBudget_ += pixels;
  const std::int64_t perFrame = std::max<std::int64_t>(1, drawSpeed_ / 60);
  if (drawBudget_ < perFrame) return;
  // A frame's worth of drawing is done: show it and let the frame's time pass.
  const std::int64_t frames = drawBudget_ / perFrame;
  drawBudget_ %= perFrame;
  WaitUntil(clock.Now() + frames * kFrame);
}

}  // namespace zv
