#include "platform/dos/keyboard.h"

#include "platform/dos/cp437.h"
#include "platform/dos/errors.h"

namespace zv {

std::string TextInputToCp437(std::string_view utf8) {
  std::string out;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto c = cp437_detail::NextCodePoint(utf8, i);
    if (!c) break;
    std::optional<std::uint8_t> b;
    switch (*c) {
      case U'Á': b = 'A'; break;
      case U'Í': b = 'I'; break;
      case U'Ó': b = 'O'; break;
      case U'Ú': b = 'U'; break;
      case U'Ő': b = 0x99; break;  // Ö
      case U'Ű': b = 0x9A; break;  // Ü
      default: b = UnicodeToCp437(*c); break;
    }
    if (b) out.push_back(static_cast<char>(*b));
  }
  return out;
}

void Keyboard::RequestQuit() { quitRequested_ = true; }
void Keyboard::RequestBreak() { breakRequested_ = true; }

void Keyboard::CheckRequests() {
  if (breakRequested_) {
    breakRequested_ = false;
    if (breakChecking_) {
      // Ctrl+Break ends the program where checking is on, as the CRT unit did.
      console_.WriteLine("^C");
      throw ProgramExit{255};
    }
  }
  CheckQuit();
}

void Keyboard::CheckQuit() {
  if (quitOffered_ && pace_.Now() - quitOfferedAt_ >= kQuitGrace) throw HostQuit{};
  if (!quitRequested_) return;
  quitRequested_ = false;
  if (!quitAsQuickExit_ || quitOffered_) throw HostQuit{};
  quitOffered_ = true;
  quitOfferedAt_ = pace_.Now();
  // The keys typed ahead would only delay the way out.
  queue_.clear();
  PushExtended(scan::kShiftTab);
  quitKeysLeft_ = 2;
}

std::uint8_t Keyboard::getch() {
  CheckRequests();
  while (queue_.empty()) {
    // The quick exit was offered and passed over: nothing else will come.
    if (quitOffered_) throw HostQuit{};
    if (!pace_.MoreInputPossible()) throw NoMoreInput{};
    // Where every request wakes the machine, nothing needs looking at until one comes: an idle
    // screen costs no wake-ups at all.
    pace_.WaitForInput(pace_.WakesForEveryRequest() ? kNever : pace_.Now() + kKeyWait);
    CheckRequests();
  }
  const std::uint8_t b = queue_.front();
  queue_.pop_front();
  if (quitKeysLeft_ > 0) --quitKeysLeft_;
  return b;
}

bool Keyboard::kbhit() {
  CheckRequests();
  // Polls are counted in machine time, so a loop of n polls lasts as long on any host.
  const Micros now = pace_.Now();
  pollTime_ = std::max(pollTime_, now) + kPollMicros;
  if (pollTime_ - now >= 1000) {
    pace_.WaitUntil(pollTime_);
  } else {
    pace_.Tick();
  }
  CheckRequests();
  return !queue_.empty() || quitOffered_;
}

bool Keyboard::PollFor(std::uint64_t polls) {
  CheckRequests();
  const Micros end = std::max(pollTime_, pace_.Now()) + static_cast<Micros>(polls) * kPollMicros;
  const auto found = [this] { return !queue_.empty() || quitOffered_; };
  while (!found() && pace_.Now() < end) {
    pace_.WaitForInput(end);
    CheckRequests();
  }
  // The polls went as far as the key that ended them.
  pollTime_ = found() ? std::min(end, std::max(pollTime_, pace_.Now())) : end;
  return found();
}

}  // namespace zv
