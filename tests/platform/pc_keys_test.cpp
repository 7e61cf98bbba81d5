/*
 * Checks how SDL key presses become PC key codes. FromSdlKey turns a row's key, place and
 * modifiers into a host key, and MapPcKey turns that into the code compared with the row. The
 * presses are plain constants, so no window or event queue is needed. A second test asks, from the
 * modifiers alone, when Alt takes a press's text away.
 */
#include "platform/host/pc_keys.h"
#include "platform/sdl/sdl_keys.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

constexpr PcKey Byte(std::uint8_t b) { return {PcKey::Kind::kByte, b}; }
constexpr PcKey Extended(std::uint8_t s) { return {PcKey::Kind::kExtended, s}; }
// A press without a code: its character comes as text, as for a alone, or it has no code to give,
// as for Alt+. below.
constexpr PcKey None() { return {}; }

// The window's key events, named as SDL names them, through the table.
TEST(MapPcKey, GivesTheCodesThePcGave) {
  struct Case {
    const char* what;
    SDL_Keycode sym;
    SDL_Scancode scancode;
    // Num Lock is a bit here like Shift, so keypad 8 is Up (0x48) without it and has no code with
    // it.
    std::uint16_t mod;
    PcKey want;
  };
  // Codes run on within a group: Alt+F1 is 0x68, so Alt+F4 is 0x68 + 3 = 0x6B. Shift+F12 leaves
  // its run: counting from Shift+F1 at 0x54 would give 0x5F, not 0x88. Ctrl+C is a break, not the
  // byte 3 that counting from Ctrl+A = 1 would give.
  const Case cases[] = {
      {"Right", SDLK_RIGHT, SDL_SCANCODE_RIGHT, KMOD_NONE, Extended(0x4D)},
      {"Ctrl+Right", SDLK_RIGHT, SDL_SCANCODE_RIGHT, KMOD_LCTRL, Extended(0x74)},
      {"Ctrl+Left", SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_RCTRL, Extended(0x73)},
      {"Ctrl+Up", SDLK_UP, SDL_SCANCODE_UP, KMOD_LCTRL, Extended(0x8D)},
      {"Alt+Down", SDLK_DOWN, SDL_SCANCODE_DOWN, KMOD_LALT, Extended(0xA0)},
      {"Shift+Up is Up", SDLK_UP, SDL_SCANCODE_UP, KMOD_LSHIFT, Extended(0x48)},
      {"Ctrl+PgDn", SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, KMOD_LCTRL, Extended(0x76)},
      {"F1", SDLK_F1, SDL_SCANCODE_F1, KMOD_NONE, Extended(0x3B)},
      {"Shift+F1", SDLK_F1, SDL_SCANCODE_F1, KMOD_LSHIFT, Extended(0x54)},
      {"Ctrl+F10", SDLK_F10, SDL_SCANCODE_F10, KMOD_LCTRL, Extended(0x67)},
      {"Alt+F4", SDLK_F4, SDL_SCANCODE_F4, KMOD_LALT, Extended(0x6B)},
      {"Shift+F12", SDLK_F12, SDL_SCANCODE_F12, KMOD_LSHIFT, Extended(0x88)},
      {"Alt+Ctrl+F1: Alt wins", SDLK_F1, SDL_SCANCODE_F1, KMOD_LALT | KMOD_LCTRL, Extended(0x68)},
      {"Alt+Shift+M", SDLK_m, SDL_SCANCODE_M, KMOD_LALT | KMOD_LSHIFT, Extended(0x32)},
      // The key where a Hungarian keyboard has its Z: Alt gives the scan code of the place.
      {"Alt+Z on QWERTZ", SDLK_z, SDL_SCANCODE_Y, KMOD_LALT, Extended(0x15)},
      {"Alt+1", SDLK_1, SDL_SCANCODE_1, KMOD_LALT, Extended(0x78)},
      {"Alt+0", SDLK_0, SDL_SCANCODE_0, KMOD_LALT, Extended(0x81)},
      {"Alt+.", SDLK_PERIOD, SDL_SCANCODE_PERIOD, KMOD_LALT, None()},
      {"AltGr+Q types its character", SDLK_q, SDL_SCANCODE_Q, KMOD_RALT, None()},
      {"AltGr+Right is Right", SDLK_RIGHT, SDL_SCANCODE_RIGHT, KMOD_RALT, Extended(0x4D)},
      {"keypad 8, Num Lock off", SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NONE, Extended(0x48)},
      {"Ctrl+keypad 6, Num Lock off", SDLK_KP_6, SDL_SCANCODE_KP_6, KMOD_LCTRL, Extended(0x74)},
      {"keypad 8, Num Lock on: text", SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NUM, None()},
      {"Enter", SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_NONE, Byte(13)},
      {"Ctrl+Enter", SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LCTRL, Byte(10)},
      {"Esc", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE, Byte(27)},
      {"Tab", SDLK_TAB, SDL_SCANCODE_TAB, KMOD_NONE, Byte(9)},
      {"Shift+Tab", SDLK_TAB, SDL_SCANCODE_TAB, KMOD_RSHIFT, Extended(0x0F)},
      {"Ctrl+A", SDLK_a, SDL_SCANCODE_A, KMOD_LCTRL, Byte(1)},
      {"a alone: text", SDLK_a, SDL_SCANCODE_A, KMOD_NONE, None()},
      {"Alt+Enter", SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_RALT, {PcKey::Kind::kFullScreen}},
      {"Ctrl+F5", SDLK_F5, SDL_SCANCODE_F5, KMOD_LCTRL, {PcKey::Kind::kScreenshot}},
      {"Ctrl+C", SDLK_c, SDL_SCANCODE_C, KMOD_LCTRL, {PcKey::Kind::kBreak}},
      {"Ctrl+Pause", SDLK_PAUSE, SDL_SCANCODE_PAUSE, KMOD_RCTRL, {PcKey::Kind::kBreak}},
  };
  for (const Case& c : cases) {
    const PcKey got = MapPcKey(FromSdlKey(c.sym, c.scancode, c.mod));
    EXPECT_EQ(got, c.want) << c.what << ": got kind " << static_cast<int>(got.kind) << " code " << int{got.code};
  }
}

// The right Alt must leave the text alone: AltGr+Q has no code in the table above, so without its
// text the press would give nothing.
TEST(TextTakenByAlt, OnlyTheLeftAlt) {
  EXPECT_TRUE(TextTakenByAlt(FromSdlModifiers(KMOD_LALT | KMOD_LSHIFT)));
  EXPECT_FALSE(TextTakenByAlt(FromSdlModifiers(KMOD_RALT)));
  EXPECT_FALSE(TextTakenByAlt(FromSdlModifiers(KMOD_LSHIFT)));
}

}  // namespace
}  // namespace zv
