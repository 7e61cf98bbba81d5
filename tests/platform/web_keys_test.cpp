/*
 * Checks how a browser's key presses become PC codes and text. MapWebKey is given a press and must
 * return both the key code and the CP437 text, and in these rows a press with a code has no text.
 * ToHostKey is checked on its own for the name and the place it finds, the two things a national
 * layout can set at odds.
 */
#include "platform/web/web_keys.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

constexpr PcKey Byte(std::uint8_t b) { return {PcKey::Kind::kByte, b}; }
constexpr PcKey Extended(std::uint8_t s) { return {PcKey::Kind::kExtended, s}; }
constexpr PcKey None() { return {}; }
// Counts on from kA, so it holds only while the letters' places are consecutive, and c must be a
// capital: Letter('Y') is kA + 24.
constexpr KeyPlace Letter(char c) { return static_cast<KeyPlace>(static_cast<int>(KeyPlace::kA) + (c - 'A')); }

// The page's key presses give what the window gives for the same presses.
TEST(MapWebKey, GivesTheWindowsCodesAndText) {
  struct Case {
    const char* what;
    // The physical key, then what it produced as UTF-8 or a key name, then the modifier bits.
    WebKeyPress press;
    PcKey want;
    std::string text;
  };
  // The AltGr row also carries the Ctrl and left Alt bits; the right Alt must outweigh both, or @
  // would be lost to a Ctrl or Alt code.
  const Case cases[] = {
      {"Up", {"ArrowUp", "ArrowUp", 0}, Extended(0x48), ""},
      {"Ctrl+Right", {"ArrowRight", "ArrowRight", kModCtrl}, Extended(0x74), ""},
      {"PgDn", {"PageDown", "PageDown", 0}, Extended(0x51), ""},
      {"Shift+F1", {"F1", "F1", kModShift}, Extended(0x54), ""},
      {"Alt+F4", {"F4", "F4", kModLeftAlt}, Extended(0x6B), ""},
      {"Enter", {"Enter", "Enter", 0}, Byte(13), ""},
      {"keypad Enter", {"NumpadEnter", "Enter", kModNumLock}, Byte(13), ""},
      {"Esc", {"Escape", "Escape", 0}, Byte(27), ""},
      {"Backspace", {"Backspace", "Backspace", 0}, Byte(8), ""},
      {"Shift+Tab", {"Tab", "Tab", kModShift}, Extended(0x0F), ""},
      {"Ctrl+A", {"KeyA", "a", kModCtrl}, Byte(1), ""},
      {"Ctrl+Shift+A", {"KeyA", "A", kModCtrl | kModShift}, Byte(1), ""},
      {"a types a", {"KeyA", "a", 0}, None(), "a"},
      {"Shift+a types A", {"KeyA", "A", kModShift}, None(), "A"},
      {"space", {"Space", " ", 0}, None(), " "},
      // The Hungarian layout: the letters go to CP437, ő and ű as the magazine writes them.
      {"é", {"Semicolon", "\xC3\xA9", 0}, None(), "\x82"},
      {"ő", {"BracketLeft", "\xC5\x91", 0}, None(), "\x93"},
      {"ű", {"Backslash", "\xC5\xB1", 0}, None(), "\x96"},
      {"Alt+Z on QWERTZ: the place's code, no text", {"KeyY", "z", kModLeftAlt}, Extended(0x15), ""},
      {"Alt+1", {"Digit1", "1", kModLeftAlt}, Extended(0x78), ""},
      {"AltGr+Q types @", {"KeyQ", "@", kModRightAlt | kModCtrl | kModLeftAlt}, None(), "@"},
      {"keypad 8, Num Lock off", {"Numpad8", "ArrowUp", 0}, Extended(0x48), ""},
      {"keypad 8, Num Lock on: text", {"Numpad8", "8", kModNumLock}, None(), "8"},
      {"Alt+Enter", {"Enter", "Enter", kModLeftAlt}, {PcKey::Kind::kFullScreen}, ""},
      {"Ctrl+F5", {"F5", "F5", kModCtrl}, {PcKey::Kind::kScreenshot}, ""},
      {"Ctrl+C", {"KeyC", "c", kModCtrl}, {PcKey::Kind::kBreak}, ""},
      {"Ctrl+Pause", {"Pause", "Pause", kModCtrl}, {PcKey::Kind::kBreak}, ""},
      {"Shift alone", {"ShiftLeft", "Shift", kModShift}, None(), ""},
      {"a key the page cannot name", {"", "Unidentified", 0}, None(), ""},
  };
  for (const Case& c : cases) {
    const WebKeyResult got = MapWebKey(c.press);
    EXPECT_EQ(got.key, c.want) << c.what << ": got kind " << static_cast<int>(got.key.kind) << " code "
                               << int{got.key.code};
    // Checked apart from the key, since None() alone cannot tell a key that types from one that
    // does nothing, such as Shift alone.
    EXPECT_EQ(got.text, c.text) << c.what;
  }
}

// A key has the name and place the window's event for it has.
TEST(ToHostKey, NamesTheKeyAsTheWindowDoes) {
  struct Case {
    WebKeyPress press;
    // A character key is named by its code point without Shift, so "Q" gives q; the bytes C3 B6
    // decode to 0xF6. Other keys have constants, the keypad digits counting on from kKeyPad0.
    char32_t name;
    // Follows the physical key whatever it types: Digit0 stays kDigit0 even where it gives ö.
    KeyPlace place;
  };
  const Case cases[] = {
      {{"KeyY", "z", 0}, U'z', Letter('Y')},
      {{"KeyQ", "Q", kModShift}, U'q', Letter('Q')},
      {{"Delete", "Delete", 0}, kKeyDelete, KeyPlace::kOther},
      {{"Numpad5", "Clear", 0}, kKeyPad0 + 5, KeyPlace::kOther},
      {{"F11", "F11", 0}, kKeyF11, KeyPlace::kOther},
      {{"Digit0", "\xC3\xB6", 0}, U'\xF6', KeyPlace::kDigit0},
      {{"Minus", "-", 0}, U'-', KeyPlace::kMinus},
  };
  for (const Case& c : cases) {
    const HostKey k = ToHostKey(c.press);
    EXPECT_EQ(k.name, c.name) << c.press.code;
    EXPECT_EQ(k.place, c.place) << c.press.code;
  }
}

}  // namespace
}  // namespace zv
