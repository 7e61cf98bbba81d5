#include "platform/host/pc_keys.h"

#include "platform/dos/keyboard.h"

namespace zv {
namespace {

// The keys that arrive as 0 and a scan code, with the code each shift state gives. Shift
// leaves the grey keys as they are.
struct ExtendedKey {
  SDL_Keycode sym;
  std::uint8_t plain, shift, ctrl, alt;
};
constexpr ExtendedKey kExtendedKeys[] = {
    {SDLK_UP, scan::kUp, scan::kUp, 0x8D, 0x98},
    {SDLK_DOWN, scan::kDown, scan::kDown, 0x91, 0xA0},
    {SDLK_LEFT, scan::kLeft, scan::kLeft, 0x73, 0x9B},
    {SDLK_RIGHT, scan::kRight, scan::kRight, 0x74, 0x9D},
    {SDLK_HOME, scan::kHome, scan::kHome, 0x77, 0x97},
    {SDLK_END, scan::kEnd, scan::kEnd, 0x75, 0x9F},
    {SDLK_PAGEUP, scan::kPageUp, scan::kPageUp, 0x84, 0x99},
    {SDLK_PAGEDOWN, scan::kPageDown, scan::kPageDown, 0x76, 0xA1},
    {SDLK_INSERT, scan::kInsert, scan::kInsert, 0x92, 0xA2},
    {SDLK_DELETE, scan::kDelete, scan::kDelete, 0x93, 0xA3},
    {SDLK_F1, scan::kF1, 0x54, 0x5E, 0x68},
    {SDLK_F2, scan::kF2, 0x55, 0x5F, 0x69},
    {SDLK_F3, scan::kF3, 0x56, 0x60, 0x6A},
    {SDLK_F4, scan::kF4, 0x57, 0x61, 0x6B},
    {SDLK_F5, scan::kF5, 0x58, 0x62, 0x6C},
    {SDLK_F6, scan::kF6, 0x59, 0x63, 0x6D},
    {SDLK_F7, scan::kF7, 0x5A, 0x64, 0x6E},
    {SDLK_F8, scan::kF8, 0x5B, 0x65, 0x6F},
    {SDLK_F9, scan::kF9, 0x5C, 0x66, 0x70},
    {SDLK_F10, scan::kF10, 0x5D, 0x67, 0x71},
    {SDLK_F11, scan::kF11, 0x87, 0x89, 0x8B},
    {SDLK_F12, scan::kF12, 0x88, 0x8A, 0x8C},
};

// The keypad's keys when Num Lock is off: the grey keys' codes, Shift and Ctrl alike (Alt
// with the keypad composed a character code on the PC, which the magazine never used).
struct KeypadKey {
  SDL_Keycode sym;
  SDL_Keycode grey;
};
constexpr KeypadKey kKeypadKeys[] = {
    {SDLK_KP_8, SDLK_UP},     {SDLK_KP_2, SDLK_DOWN},     {SDLK_KP_4, SDLK_LEFT},
    {SDLK_KP_6, SDLK_RIGHT},  {SDLK_KP_7, SDLK_HOME},     {SDLK_KP_1, SDLK_END},
    {SDLK_KP_9, SDLK_PAGEUP}, {SDLK_KP_3, SDLK_PAGEDOWN}, {SDLK_KP_0, SDLK_INSERT},
    {SDLK_KP_PERIOD, SDLK_DELETE}};

// Alt with the letter and digit keys: the scan code of the key's place on the keyboard.
constexpr std::uint8_t kAltLetters[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                          0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                          0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
constexpr std::uint8_t kAltDigits[10] = {0x78, 0x79, 0x7A, 0x7B, 0x7C, 0x7D, 0x7E, 0x7F, 0x80, 0x81};

constexpr PcKey Byte(std::uint8_t b) { return {PcKey::Kind::kByte, b}; }
constexpr PcKey Extended(std::uint8_t scanCode) { return {PcKey::Kind::kExtended, scanCode}; }

PcKey AltKey(SDL_Scancode scancode) {
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) return Extended(kAltLetters[scancode - SDL_SCANCODE_A]);
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_0) return Extended(kAltDigits[scancode - SDL_SCANCODE_1]);
  switch (scancode) {
    case SDL_SCANCODE_MINUS: return Extended(0x82);
    case SDL_SCANCODE_EQUALS: return Extended(0x83);
    case SDL_SCANCODE_ESCAPE: return Extended(0x01);
    case SDL_SCANCODE_BACKSPACE: return Extended(0x0E);
    case SDL_SCANCODE_TAB: return Extended(0xA5);
    default: return {};
  }
}

}  // namespace

bool TextTakenByAlt(std::uint16_t mod) { return (mod & KMOD_LALT) != 0; }

PcKey MapPcKey(SDL_Keycode sym, SDL_Scancode scancode, std::uint16_t mod) {
  const bool anyAlt = mod & KMOD_ALT, alt = mod & KMOD_LALT, ctrl = mod & KMOD_CTRL, shift = mod & KMOD_SHIFT;
  // The window's own keys first.
  if (anyAlt && (sym == SDLK_RETURN || sym == SDLK_KP_ENTER)) return {PcKey::Kind::kFullScreen};
  if (ctrl && sym == SDLK_F5) return {PcKey::Kind::kScreenshot};
  if (ctrl && (sym == SDLK_PAUSE || sym == SDLK_CANCEL || sym == SDLK_c)) return {PcKey::Kind::kBreak};

  if (!(mod & KMOD_NUM))
    for (const auto& k : kKeypadKeys)
      if (k.sym == sym) sym = k.grey;
  for (const auto& k : kExtendedKeys)
    if (k.sym == sym) return Extended(alt ? k.alt : ctrl ? k.ctrl : shift ? k.shift : k.plain);
  if (alt) return AltKey(scancode);
  switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Byte(ctrl ? 10 : key::kEnter);
    case SDLK_ESCAPE: return Byte(key::kEsc);
    case SDLK_BACKSPACE: return Byte(ctrl ? 127 : key::kBackspace);
    case SDLK_TAB: return shift ? Extended(scan::kShiftTab) : ctrl ? Extended(0x94) : Byte(key::kTab);
    default: break;
  }
  if (ctrl && sym >= SDLK_a && sym <= SDLK_z) return Byte(static_cast<std::uint8_t>(sym - SDLK_a + 1));
  return {};
}

}  // namespace zv
