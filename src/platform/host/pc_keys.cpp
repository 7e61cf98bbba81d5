/*
 * Translates one key press of a front end into what the program or the window gets, by a chain of
 * checks in which the first match wins: the window's keys and the break, the extended keys (keypad
 * keys are first renamed to grey ones), Alt by the key's place, then the control bytes. A press
 * that matches nothing gives kNone, which leaves it to text input. No state is kept between
 * presses, so the order of the checks carries the rules.
 */
#include "platform/host/pc_keys.h"

#include "platform/dos/keyboard.h"

namespace zv {
namespace {

// The keys that arrive as 0 and a scan code, with the code each shift state gives. Shift
// leaves the grey keys as they are.
struct ExtendedKey {
  char32_t name;
  std::uint8_t plain, shift, ctrl, alt;
};
constexpr ExtendedKey kExtendedKeys[] = {
    {kKeyUp, scan::kUp, scan::kUp, 0x8D, 0x98},
    {kKeyDown, scan::kDown, scan::kDown, 0x91, 0xA0},
    {kKeyLeft, scan::kLeft, scan::kLeft, 0x73, 0x9B},
    {kKeyRight, scan::kRight, scan::kRight, 0x74, 0x9D},
    {kKeyHome, scan::kHome, scan::kHome, 0x77, 0x97},
    {kKeyEnd, scan::kEnd, scan::kEnd, 0x75, 0x9F},
    {kKeyPageUp, scan::kPageUp, scan::kPageUp, 0x84, 0x99},
    {kKeyPageDown, scan::kPageDown, scan::kPageDown, 0x76, 0xA1},
    {kKeyInsert, scan::kInsert, scan::kInsert, 0x92, 0xA2},
    {kKeyDelete, scan::kDelete, scan::kDelete, 0x93, 0xA3},
    {kKeyF1, scan::kF1, 0x54, 0x5E, 0x68},
    {kKeyF2, scan::kF2, 0x55, 0x5F, 0x69},
    {kKeyF3, scan::kF3, 0x56, 0x60, 0x6A},
    {kKeyF4, scan::kF4, 0x57, 0x61, 0x6B},
    {kKeyF5, scan::kF5, 0x58, 0x62, 0x6C},
    {kKeyF6, scan::kF6, 0x59, 0x63, 0x6D},
    {kKeyF7, scan::kF7, 0x5A, 0x64, 0x6E},
    {kKeyF8, scan::kF8, 0x5B, 0x65, 0x6F},
    {kKeyF9, scan::kF9, 0x5C, 0x66, 0x70},
    {kKeyF10, scan::kF10, 0x5D, 0x67, 0x71},
    {kKeyF11, scan::kF11, 0x87, 0x89, 0x8B},
    {kKeyF12, scan::kF12, 0x88, 0x8A, 0x8C},
};

// The keypad's keys when Num Lock is off: the grey keys' codes, Shift and Ctrl alike (Alt
// with the keypad composed a character code on the PC, which the magazine never used).
struct KeypadKey {
  char32_t name;
  // Must be a name listed in kExtendedKeys, since that table turns it into a code.
  char32_t grey;
};
constexpr KeypadKey kKeypadKeys[] = {
    {kKeyPad0 + 8, kKeyUp},     {kKeyPad0 + 2, kKeyDown},     {kKeyPad0 + 4, kKeyLeft},
    {kKeyPad0 + 6, kKeyRight},  {kKeyPad0 + 7, kKeyHome},     {kKeyPad0 + 1, kKeyEnd},
    {kKeyPad0 + 9, kKeyPageUp}, {kKeyPad0 + 3, kKeyPageDown}, {kKeyPad0, kKeyInsert},
    {kKeyPadPeriod, kKeyDelete}};

// Alt with the letter and digit keys: the scan code of the key's place on the keyboard.
constexpr std::uint8_t kAltLetters[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                          0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                          0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
// In the order of KeyPlace, 1 to 9 and then 0: the last entry, 0x81, belongs to the 0 key.
constexpr std::uint8_t kAltDigits[10] = {0x78, 0x79, 0x7A, 0x7B, 0x7C, 0x7D, 0x7E, 0x7F, 0x80, 0x81};

constexpr PcKey Byte(std::uint8_t b) { return {PcKey::Kind::kByte, b}; }
constexpr PcKey Extended(std::uint8_t scanCode) { return {PcKey::Kind::kExtended, scanCode}; }

PcKey AltKey(KeyPlace place) {
  const auto at = static_cast<int>(place);
  if (place >= KeyPlace::kA && place <= KeyPlace::kZ) return Extended(kAltLetters[at - static_cast<int>(KeyPlace::kA)]);
  if (place >= KeyPlace::kDigit1 && place <= KeyPlace::kDigit0)
    return Extended(kAltDigits[at - static_cast<int>(KeyPlace::kDigit1)]);
  switch (place) {
    case KeyPlace::kMinus: return Extended(0x82);
    case KeyPlace::kEquals: return Extended(0x83);
    case KeyPlace::kEscape: return Extended(0x01);
    case KeyPlace::kBackspace: return Extended(0x0E);
    case KeyPlace::kTab: return Extended(0xA5);
    default: return {};
  }
}

}  // namespace

PcKey MapPcKey(const HostKey& press) {
  const unsigned mod = press.modifiers;
  // The right Alt counts for full screen alone; the code tables below look at the left one.
  const bool anyAlt = mod & (kModLeftAlt | kModRightAlt), alt = mod & kModLeftAlt, ctrl = mod & kModCtrl,
             shift = mod & kModShift;
  char32_t name = press.name;
  // The window's own keys first.
  if (anyAlt && (name == kKeyReturn || name == kKeyPadEnter)) return {PcKey::Kind::kFullScreen};
  // Has to come before the table, where Ctrl+F5 would give 0x62.
  if (ctrl && name == kKeyF5) return {PcKey::Kind::kScreenshot};
  // Has to come before the letter rule at the end, which would turn Ctrl+C into byte 3.
  if (ctrl && (name == kKeyPause || name == kKeyCancel || name == U'c')) return {PcKey::Kind::kBreak};

  // Renames and goes on: keypad 8 becomes kKeyUp, and the next loop gives its code for the shift
  // state held.
  if (!(mod & kModNumLock))
    for (const auto& k : kKeypadKeys)
      if (k.name == name) name = k.grey;
  // With several modifiers held Alt wins over Ctrl, and Ctrl over Shift: Ctrl+Shift+F1 gives 0x5E.
  for (const auto& k : kExtendedKeys)
    if (k.name == name) return Extended(alt ? k.alt : ctrl ? k.ctrl : shift ? k.shift : k.plain);
  if (alt) return AltKey(press.place);
  switch (name) {
    case kKeyReturn:
    case kKeyPadEnter: return Byte(ctrl ? 10 : key::kEnter);
    case kKeyEscape: return Byte(key::kEsc);
    case kKeyBackspace: return Byte(ctrl ? 127 : key::kBackspace);
    case kKeyTab: return shift ? Extended(scan::kShiftTab) : ctrl ? Extended(0x94) : Byte(key::kTab);
    default: break;
  }
  // Ctrl+A gives 1 and Ctrl+Z 26.
  if (ctrl && name >= U'a' && name <= U'z') return Byte(static_cast<std::uint8_t>(name - U'a' + 1));
  return {};
}

}  // namespace zv
