/*
 * Plays a scripted run without a window. Events queue with the machine time they are due; Pump
 * hands the due ones to the keyboard or, with none due, lets the clock run on to the next event or
 * deadline. Past the time limit Pump ends the run by throwing NoMoreInput.
 */
#include "platform/host/headless_host.h"

#include <algorithm>
#include <limits>
#include <string>

#include "platform/dos/errors.h"
#include "platform/dos/keyboard.h"
#include "platform/video/png_writer.h"

namespace zv {

void HeadlessHost::Type(std::string_view bytes, Micros at) { script_.push_back({at, Kind::kBytes, std::string(bytes)}); }

void HeadlessHost::TypeExtended(std::uint8_t scanCode, Micros at) {
  script_.push_back({at, Kind::kBytes, std::string{'\0', static_cast<char>(scanCode)}});
}

void HeadlessHost::CloseWindow(Micros at) { script_.push_back({at, Kind::kQuit, {}}); }
void HeadlessHost::PressBreak(Micros at) { script_.push_back({at, Kind::kBreak, {}}); }

void HeadlessHost::Present(const Screen& screen, const PortState&) {
  ++presents_;
  if (watch_) watch_(screen);
}

void HeadlessHost::Pump(Keyboard& keys, Micros until) {
  if (clock_.Now() > timeLimit_) throw NoMoreInput{};
  if (breakWhen_ && breakWhen_()) {
    // Cleared first, so the break comes once and MoreInputPossible no longer counts on it.
    breakWhen_ = nullptr;
    keys.RequestBreak();
    return;
  }
  bool delivered = false;
  // Looks at the front alone: an event due at 100 queued behind one due at 500 waits until 500.
  while (!script_.empty() && script_.front().at <= clock_.Now()) {
    const Event e = std::move(script_.front());
    script_.pop_front();
    delivered = true;
    switch (e.kind) {
      case Kind::kBytes:
        for (const char c : e.bytes) keys.PushByte(static_cast<std::uint8_t>(c));
        break;
      case Kind::kQuit: keys.RequestQuit(); break;
      case Kind::kBreak: keys.RequestBreak(); break;
    }
  }
  if (delivered) return;
  // A long wait is not slept past the time limit: the run ends where the limit falls.
  const Micros pastLimit = timeLimit_ == std::numeric_limits<Micros>::max() ? timeLimit_ : timeLimit_ + 1;
  // With the default limit the sleep ends at 3,600,000,001 at the latest, just late enough for the
  // check below to throw.
  Micros next = std::min(until, pastLimit);
  if (!script_.empty()) next = std::min(next, script_.front().at);
  clock_.SleepUntil(next);
  if (clock_.Now() > timeLimit_) throw NoMoreInput{};
}

bool SaveScreenshot(const Screen& screen, const std::filesystem::path& path) {
  RgbaImage image;
  RenderScreen(screen, true, image);
  std::string error;
  return WritePng(path, image, error);
}

}  // namespace zv
