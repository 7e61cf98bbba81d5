#pragma once
// The front end of the test machine: no window, a script of keys typed at given times, and
// the screen readable (and savable as PNG) at any moment.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/host.h"

namespace zv {

class HeadlessHost final : public Host {
 public:
  explicit HeadlessHost(Clock& clock) : clock_(clock) {}

  // The script: bytes typed (or the window closed, or Ctrl+Break) once the machine's time
  // reaches `at`. Events keep their order.
  void Type(std::string_view bytes, Micros at = 0);
  void TypeExtended(std::uint8_t scanCode, Micros at = 0);
  void CloseWindow(Micros at = 0);
  void PressBreak(Micros at = 0);
  // Ctrl+Break at the first look at the keys (every wait looks) when `condition` holds: for a
  // phase that is known by what it shows rather than by its time.
  void PressBreakWhen(std::function<bool()> condition) { breakWhen_ = std::move(condition); }
  // A program that is still waiting after this much machine time has hung: the run ends.
  void SetTimeLimit(Micros limit) { timeLimit_ = limit; }

  void Present(const Screen& screen, const PortState& ports) override;
  void Pump(Keyboard& keys, Micros until) override;
  bool MoreInputPossible() const override { return !script_.empty() || breakWhen_ != nullptr; }
  void Diagnose(std::string_view utf8) override { diagnostics_.emplace_back(utf8); }
  const std::vector<std::string>& diagnostics() const { return diagnostics_; }
  void Beep() override { ++beeps_; }
  int beeps() const { return beeps_; }

  std::int64_t presents() const { return presents_; }
  // Shows `watch` the screen at every present: a test sees the frames as a monitor would.
  void WatchPresents(std::function<void(const Screen&)> watch) { watch_ = std::move(watch); }

  // The screen texts told so far, a new one only when it differs from the one before.
  void ShowScreenText(const ScreenText& text) override {
    if (screenTexts_.empty() || !(screenTexts_.back() == text)) screenTexts_.push_back(text);
  }
  const std::vector<ScreenText>& screenTexts() const { return screenTexts_; }

 private:
  enum class Kind { kBytes, kQuit, kBreak };
  struct Event {
    Micros at;
    Kind kind;
    std::string bytes;
  };
  Clock& clock_;
  std::deque<Event> script_;
  std::function<bool()> breakWhen_;
  Micros timeLimit_ = 3'600'000'000;
  std::int64_t presents_ = 0;
  std::function<void(const Screen&)> watch_;
  std::vector<std::string> diagnostics_;
  int beeps_ = 0;
  std::vector<ScreenText> screenTexts_;
};

// Saves the screen as the monitor would show it (blinking things visible).
bool SaveScreenshot(const Screen& screen, const std::filesystem::path& path);

}  // namespace zv
