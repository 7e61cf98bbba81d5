#pragma once
// The BIOS keyboard buffer: one byte per read, an extended key as 0 and then its scan code.

#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <string_view>

#include "platform/dos/console.h"
#include "platform/dos/pace.h"

namespace zv {

// Scan codes of the extended keys the program and its readers use.
namespace scan {
constexpr std::uint8_t kShiftTab = 0x0F, kF1 = 0x3B, kF2 = 0x3C, kF3 = 0x3D, kF4 = 0x3E, kF5 = 0x3F,
                       kF6 = 0x40, kF7 = 0x41, kF8 = 0x42, kF9 = 0x43, kF10 = 0x44, kHome = 0x47,
                       kUp = 0x48, kPageUp = 0x49, kLeft = 0x4B, kRight = 0x4D, kEnd = 0x4F,
                       kDown = 0x50, kPageDown = 0x51, kInsert = 0x52, kDelete = 0x53, kF11 = 0x85,
                       kF12 = 0x86;
}  // namespace scan

// A key byte in upper case, as the magazine matches letter keys: only a-z change.
constexpr std::uint8_t UpperCase(std::uint8_t key) {
  return key >= 'a' && key <= 'z' ? static_cast<std::uint8_t>(key - 'a' + 'A') : key;
}

// The bytes of the ordinary keys the program and its readers act on.
namespace key {
constexpr std::uint8_t kBackspace = 8, kTab = 9, kEnter = 13, kEsc = 27;
}  // namespace key

// Typed text (UTF-8) as the keyboard driver gives it: CP437 bytes, the Hungarian letters
// included (ő and ű as ô and û, as the magazine writes them; the capitals CP437 lacks as the
// plain letters). Characters CP437 cannot hold are dropped.
std::string TextInputToCp437(std::string_view utf8);

class Keyboard {
 public:
  Keyboard(Pace& pace, Console& console) : pace_(pace), console_(console) {}

  // Waits for a key and takes one byte.
  std::uint8_t getch();
  // Whether a byte is waiting; one poll stands for kPollMicros of the machine's time.
  bool kbhit();
  // `polls` calls of kbhit, stopping at the first that finds a byte waiting, in one wait of
  // the machine's time they stand for rather than a wake-up every millisecond.
  bool PollFor(std::uint64_t polls);

  // Front ends feed these.
  void PushByte(std::uint8_t b) { queue_.push_back(b); }
  void PushBytes(std::span<const std::uint8_t> bytes) { queue_.insert(queue_.end(), bytes.begin(), bytes.end()); }
  void PushExtended(std::uint8_t scanCode) { queue_.push_back(0), queue_.push_back(scanCode); }
  // The window was closed. Where the program has asked for it (its menu and viewer), the
  // request arrives as Shift+Tab, the quick exit, ahead of whatever was typed before; from
  // then on every poll sees a key, so the closing screen's wait ends at once. Elsewhere, or
  // when the program has not taken its quick exit after kQuitGrace, or at a second close, the
  // run ends. The machine looks at the request in every wait, not only when keys are read.
  void RequestQuit();
  // Acts on the window's requests: Ctrl+Break where checking is on (ProgramExit 255, "^C" on
  // the console), then the close. The machine calls it in every wait, so that a break ends a
  // start-up phase that only waits (the logo, the pictures fading) as one that reads keys.
  void CheckRequests();
  // The quick exit's Shift+Tab waits in the buffer, not yet taken: a wait that reads no keys
  // ends early (see Machine::delay), so the program gets to it within the grace.
  bool quitPending() const { return quitKeysLeft_ > 0; }
  static constexpr Micros kQuitGrace = 1'000'000;
  // Ctrl+Break was pressed.
  void RequestBreak();

  void SetQuitAsQuickExit(bool on) { quitAsQuickExit_ = on; }
  void SetBreakChecking(bool on) { breakChecking_ = on; }
  bool breakChecking() const { return breakChecking_; }
  bool empty() const { return queue_.empty(); }
  // A byte, a close or a break waits to be looked at.
  bool pending() const { return !queue_.empty() || quitRequested_ || quitOffered_ || breakRequested_; }
  void Clear() {
    queue_.clear();
    quitKeysLeft_ = 0;
  }

  static constexpr std::int64_t kPollMicros = 20;
  // The longest getch sleeps before it looks again whether input can still come, and at the
  // requests, on a pace that can sleep through them.
  static constexpr Micros kKeyWait = 250'000;

 private:
  void CheckQuit();

  Pace& pace_;
  Console& console_;
  std::deque<std::uint8_t> queue_;
  std::int64_t pollTime_ = 0;
  bool quitAsQuickExit_ = false;
  bool quitRequested_ = false;
  bool quitOffered_ = false;  // the quick exit's Shift+Tab was put in the buffer
  Micros quitOfferedAt_ = 0;
  int quitKeysLeft_ = 0;  // bytes of the offered Shift+Tab still in the buffer
  bool breakChecking_ = true;
  bool breakRequested_ = false;
};

}  // namespace zv
