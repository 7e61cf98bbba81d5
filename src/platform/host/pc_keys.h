#pragma once
// What a key pressed on the host's keyboard gives the program: the byte or the extended code
// (0 then a scan code) the PC's BIOS gave for the same key and shift state, or one of the
// window's own keys, which never reach the program. Typed characters come separately, as text
// input (see TextInputToCp437); this only covers the keys text input does not.

#include <SDL_keyboard.h>

#include <cstdint>

namespace zv {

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

// `sym` is the key as the layout names it, `scancode` where it sits (Alt with a letter gives the
// key's position, as the PC did), `mod` the shift state. Only the left Alt is Alt: the right
// one is AltGr on the layouts that have one, typing its characters as text.
PcKey MapPcKey(SDL_Keycode sym, SDL_Scancode scancode, std::uint16_t mod);

// Whether typed text arriving now belongs to a key that MapPcKey already gave as a code (Alt
// with a letter or digit): the text is then not typed as well.
bool TextTakenByAlt(std::uint16_t mod);

}  // namespace zv
