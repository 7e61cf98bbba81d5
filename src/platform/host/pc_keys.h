#pragma once
// What a key pressed on the host's keyboard gives the program: the byte or the extended code
// (0 then a scan code) the PC's BIOS gave for the same key and shift state, or one of the
// window's own keys, which never reach the program. Typed characters come separately, as text
// input (see TextInputToCp437); this only covers the keys text input does not. Each front end
// names its keys in the table's words (HostKey), so the window and the page give the same codes.

#include <cstdint>

namespace zv {

// What the layout makes of a key: the character it types (letters in lower case; Enter '\r',
// Esc 27, Backspace 8, Tab 9, Delete 127), or one of the keys that type none.
enum KeyName : char32_t {
  kKeyUnknown = 0,
  kKeyReturn = U'\r',
  kKeyEscape = 27,
  kKeyBackspace = 8,
  kKeyTab = 9,
  kKeyDelete = 127,
  // The named keys lie above every character.
  kKeyUp = 0x110000,
  kKeyDown,
  kKeyLeft,
  kKeyRight,
  kKeyHome,
  kKeyEnd,
  kKeyPageUp,
  kKeyPageDown,
  kKeyInsert,
  kKeyF1,
  kKeyF2,
  kKeyF3,
  kKeyF4,
  kKeyF5,
  kKeyF6,
  kKeyF7,
  kKeyF8,
  kKeyF9,
  kKeyF10,
  kKeyF11,
  kKeyF12,
  kKeyPause,
  kKeyCancel,
  kKeyPadEnter,
  kKeyPadPeriod,
  kKeyPad0,  // kKeyPad0 + n is the keypad's digit n
  kKeyPad9 = kKeyPad0 + 9,
};

// Where a key sits, for the few places Alt gives a code of (Alt with a letter gives the key's
// position, as the PC did, whatever the layout types there).
enum class KeyPlace : std::uint8_t {
  kOther,
  kA,  // kA + n is the n-th letter's place on a US keyboard
  kZ = kA + 25,
  kDigit1,  // the digit row, 1 to 9 and then 0
  kDigit0 = kDigit1 + 9,
  kMinus,
  kEquals,
  kEscape,
  kBackspace,
  kTab,
};

// The shift state of a key press. Only the left Alt is Alt: the right one is AltGr on the
// layouts that have one, typing its characters as text.
enum KeyModifier : unsigned {
  kModShift = 1,
  kModCtrl = 2,
  kModLeftAlt = 4,
  kModRightAlt = 8,
  kModNumLock = 16,
};

struct HostKey {
  char32_t name = kKeyUnknown;  // a KeyName, or the character the key types
  KeyPlace place = KeyPlace::kOther;
  unsigned modifiers = 0;  // KeyModifier bits
};

struct PcKey {
  enum class Kind {
    kNone,        // nothing for the program (or text input gives it)
    kByte,        // `code` is an ordinary key byte
    kExtended,    // 0, then `code`
    kFullScreen,  // the window's Alt+Enter
    kScreenshot,  // the window's Ctrl+F5
    kBreak,       // Ctrl+Break (Ctrl+C and Ctrl+Pause alike)
  };
  Kind kind = Kind::kNone;
  std::uint8_t code = 0;
  friend bool operator==(const PcKey&, const PcKey&) = default;
};

PcKey MapPcKey(const HostKey& key);

// Whether typed text arriving now belongs to a key that MapPcKey already gave as a code (Alt
// with a letter or digit): the text is then not typed as well.
inline bool TextTakenByAlt(unsigned modifiers) { return (modifiers & kModLeftAlt) != 0; }

}  // namespace zv
