#include "platform/web/web_keys.h"

#include "platform/dos/keyboard.h"

namespace zv {
namespace {

// The browser's names of the keys that type no character, by their place.
struct Named {
  std::string_view code;
  char32_t name;
};
constexpr Named kNamed[] = {
    {"ArrowUp", kKeyUp},         {"ArrowDown", kKeyDown},       {"ArrowLeft", kKeyLeft},
    {"ArrowRight", kKeyRight},   {"Home", kKeyHome},            {"End", kKeyEnd},
    {"PageUp", kKeyPageUp},      {"PageDown", kKeyPageDown},    {"Insert", kKeyInsert},
    {"Delete", kKeyDelete},      {"Enter", kKeyReturn},         {"Escape", kKeyEscape},
    {"Backspace", kKeyBackspace}, {"Tab", kKeyTab},             {"F1", kKeyF1},
    {"F2", kKeyF2},              {"F3", kKeyF3},                {"F4", kKeyF4},
    {"F5", kKeyF5},              {"F6", kKeyF6},                {"F7", kKeyF7},
    {"F8", kKeyF8},              {"F9", kKeyF9},                {"F10", kKeyF10},
    {"F11", kKeyF11},            {"F12", kKeyF12},              {"Pause", kKeyPause},
    {"Cancel", kKeyCancel},      {"NumpadEnter", kKeyPadEnter}, {"NumpadDecimal", kKeyPadPeriod},
};

struct Place {
  std::string_view code;
  KeyPlace place;
};
constexpr Place kPlaces[] = {
    {"Minus", KeyPlace::kMinus},   {"Equal", KeyPlace::kEquals},        {"Escape", KeyPlace::kEscape},
    {"Backspace", KeyPlace::kBackspace}, {"Tab", KeyPlace::kTab},
};

KeyPlace PlaceOf(std::string_view code) {
  // "KeyA" to "KeyZ" and "Digit1" to "Digit0": the letters' and the digit row's places.
  if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z')
    return static_cast<KeyPlace>(static_cast<int>(KeyPlace::kA) + (code[3] - 'A'));
  if (code.size() == 6 && code.starts_with("Digit") && code[5] >= '0' && code[5] <= '9')
    return static_cast<KeyPlace>(static_cast<int>(KeyPlace::kDigit1) + (code[5] == '0' ? 9 : code[5] - '1'));
  for (const Place& p : kPlaces)
    if (p.code == code) return p.place;
  return KeyPlace::kOther;
}

// The one character a key types, as UTF-8 in KeyboardEvent.key; 0 for a named key ("Enter",
// "ArrowUp") or anything longer.
char32_t TypedCharacter(std::string_view key) {
  if (key.empty()) return 0;
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(key[i]); };
  std::size_t length = b(0) < 0x80 ? 1 : (b(0) & 0xE0) == 0xC0 ? 2 : (b(0) & 0xF0) == 0xE0 ? 3 : (b(0) & 0xF8) == 0xF0 ? 4 : 0;
  if (length == 0 || key.size() != length) return 0;
  char32_t c = length == 1 ? b(0) : length == 2 ? b(0) & 0x1F : length == 3 ? b(0) & 0x0F : b(0) & 0x07;
  for (std::size_t i = 1; i < length; ++i) {
    if ((b(i) & 0xC0) != 0x80) return 0;
    c = (c << 6) | (b(i) & 0x3F);
  }
  return c < 0x20 || c == 0x7F ? 0 : c;
}

// What the page reports with AltGr: only the right Alt, whatever Ctrl and Alt come with it.
unsigned Modifiers(unsigned m) {
  if (m & kModRightAlt) m &= ~(kModCtrl | kModLeftAlt);
  return m;
}

}  // namespace

HostKey ToHostKey(const WebKeyPress& press) {
  HostKey k{kKeyUnknown, PlaceOf(press.code), Modifiers(press.modifiers)};
  // The keypad's digits keep their own names, whatever they type under Num Lock.
  if (press.code.size() == 7 && press.code.starts_with("Numpad") && press.code[6] >= '0' && press.code[6] <= '9') {
    k.name = kKeyPad0 + (press.code[6] - '0');
    return k;
  }
  for (const Named& n : kNamed)
    if (n.code == press.code) {
      k.name = n.name;
      return k;
    }
  // A character key: its name is the character, letters in lower case.
  const char32_t c = TypedCharacter(press.key);
  k.name = c >= U'A' && c <= U'Z' ? c - U'A' + U'a' : c;
  return k;
}

WebKeyResult MapWebKey(const WebKeyPress& press) {
  const HostKey k = ToHostKey(press);
  WebKeyResult result{MapPcKey(k), {}};
  // Text as the window's text input gives it: not with Ctrl (AltGr aside), not what Alt made
  // a code of.
  if (TypedCharacter(press.key) != 0 && !(k.modifiers & kModCtrl) && !TextTakenByAlt(k.modifiers))
    result.text = TextInputToCp437(press.key);
  return result;
}

}  // namespace zv
