#include "platform/host/web_keys.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

constexpr PcKey Byte(std::uint8_t b) { return {PcKey::Kind::kByte, b}; }
constexpr PcKey Extended(std::uint8_t s) { return {PcKey::Kind::kExtended, s}; }
constexpr PcKey None() { return {}; }

// The page's key presses give what the SDL window gives for the same presses.
TEST(MapWebKey, GivesTheWindowsCodesAndText) {
  struct Case {
    const char* what;
    WebKeyPress press;
    PcKey want;
    std::string text;
  };
  const Case cases[] = {
      {"Up", {"ArrowUp", "ArrowUp", 0}, Extended(0x48), ""},
      {"Ctrl+Right", {"ArrowRight", "ArrowRight", kWebCtrl}, Extended(0x74), ""},
      {"PgDn", {"PageDown", "PageDown", 0}, Extended(0x51), ""},
      {"Shift+F1", {"F1", "F1", kWebShift}, Extended(0x54), ""},
      {"Alt+F4", {"F4", "F4", kWebLeftAlt}, Extended(0x6B), ""},
      {"Enter", {"Enter", "Enter", 0}, Byte(13), ""},
      {"keypad Enter", {"NumpadEnter", "Enter", kWebNumLock}, Byte(13), ""},
      {"Esc", {"Escape", "Escape", 0}, Byte(27), ""},
      {"Backspace", {"Backspace", "Backspace", 0}, Byte(8), ""},
      {"Shift+Tab", {"Tab", "Tab", kWebShift}, Extended(0x0F), ""},
      {"Ctrl+A", {"KeyA", "a", kWebCtrl}, Byte(1), ""},
      {"Ctrl+Shift+A", {"KeyA", "A", kWebCtrl | kWebShift}, Byte(1), ""},
      {"a types a", {"KeyA", "a", 0}, None(), "a"},
      {"Shift+a types A", {"KeyA", "A", kWebShift}, None(), "A"},
      {"space", {"Space", " ", 0}, None(), " "},
      // The Hungarian layout: the letters go to CP437, ő and ű as the magazine writes them.
      {"é", {"Semicolon", "\xC3\xA9", 0}, None(), "\x82"},
      {"ő", {"BracketLeft", "\xC5\x91", 0}, None(), "\x93"},
      {"ű", {"Backslash", "\xC5\xB1", 0}, None(), "\x96"},
      {"Alt+Z on QWERTZ: the place's code, no text", {"KeyY", "z", kWebLeftAlt}, Extended(0x15), ""},
      {"Alt+1", {"Digit1", "1", kWebLeftAlt}, Extended(0x78), ""},
      {"AltGr+Q types @", {"KeyQ", "@", kWebAltGraph | kWebCtrl | kWebLeftAlt}, None(), "@"},
      {"keypad 8, Num Lock off", {"Numpad8", "ArrowUp", 0}, Extended(0x48), ""},
      {"keypad 8, Num Lock on: text", {"Numpad8", "8", kWebNumLock}, None(), "8"},
      {"Alt+Enter", {"Enter", "Enter", kWebLeftAlt}, {PcKey::Kind::kFullScreen}, ""},
      {"Ctrl+F5", {"F5", "F5", kWebCtrl}, {PcKey::Kind::kScreenshot}, ""},
      {"Ctrl+C", {"KeyC", "c", kWebCtrl}, {PcKey::Kind::kBreak}, ""},
      {"Ctrl+Pause", {"Pause", "Pause", kWebCtrl}, {PcKey::Kind::kBreak}, ""},
      {"Shift alone", {"ShiftLeft", "Shift", kWebShift}, None(), ""},
      {"a key the page cannot name", {"", "Unidentified", 0}, None(), ""},
  };
  for (const Case& c : cases) {
    const WebKeyResult got = MapWebKey(c.press);
    EXPECT_EQ(got.key, c.want) << c.what << ": got kind " << static_cast<int>(got.key.kind) << " code "
                               << int{got.key.code};
    EXPECT_EQ(got.text, c.text) << c.what;
  }
}

// A key names the same SDL key as the window's event for it.
TEST(ToSdlKey, NamesTheKeyAsSdlDoes) {
  struct Case {
    WebKeyPress press;
    SDL_Keycode sym;
    SDL_Scancode scancode;
  };
  const Case cases[] = {
      {{"KeyY", "z", 0}, SDLK_z, SDL_SCANCODE_Y},
      {{"KeyQ", "Q", kWebShift}, SDLK_q, SDL_SCANCODE_Q},
      {{"Delete", "Delete", 0}, SDLK_DELETE, SDL_SCANCODE_DELETE},
      {{"Numpad5", "Clear", 0}, SDLK_KP_5, SDL_SCANCODE_KP_5},
      {{"F11", "F11", 0}, SDLK_F11, SDL_SCANCODE_F11},
      {{"Digit0", "\xC3\xB6", 0}, static_cast<SDL_Keycode>(0xF6), SDL_SCANCODE_0},
  };
  for (const Case& c : cases) {
    const SdlKeyPress k = ToSdlKey(c.press);
    EXPECT_EQ(k.sym, c.sym) << c.press.code;
    EXPECT_EQ(k.scancode, c.scancode) << c.press.code;
  }
}

}  // namespace
}  // namespace zv
