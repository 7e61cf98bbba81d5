#include "platform/host/web_keys.h"

#include "platform/dos/keyboard.h"

namespace zv {
namespace {

// The browser's names of the places on the keyboard.
struct Place {
  std::string_view code;
  SDL_Scancode scancode;
};
constexpr Place kPlaces[] = {
    {"Digit1", SDL_SCANCODE_1}, {"Digit2", SDL_SCANCODE_2}, {"Digit3", SDL_SCANCODE_3},
    {"Digit4", SDL_SCANCODE_4}, {"Digit5", SDL_SCANCODE_5}, {"Digit6", SDL_SCANCODE_6},
    {"Digit7", SDL_SCANCODE_7}, {"Digit8", SDL_SCANCODE_8}, {"Digit9", SDL_SCANCODE_9},
    {"Digit0", SDL_SCANCODE_0}, {"Enter", SDL_SCANCODE_RETURN}, {"Escape", SDL_SCANCODE_ESCAPE},
    {"Backspace", SDL_SCANCODE_BACKSPACE}, {"Tab", SDL_SCANCODE_TAB}, {"Space", SDL_SCANCODE_SPACE},
    {"Minus", SDL_SCANCODE_MINUS}, {"Equal", SDL_SCANCODE_EQUALS}, {"BracketLeft", SDL_SCANCODE_LEFTBRACKET},
    {"BracketRight", SDL_SCANCODE_RIGHTBRACKET}, {"Backslash", SDL_SCANCODE_BACKSLASH},
    {"Semicolon", SDL_SCANCODE_SEMICOLON}, {"Quote", SDL_SCANCODE_APOSTROPHE}, {"Backquote", SDL_SCANCODE_GRAVE},
    {"Comma", SDL_SCANCODE_COMMA}, {"Period", SDL_SCANCODE_PERIOD}, {"Slash", SDL_SCANCODE_SLASH},
    {"IntlBackslash", SDL_SCANCODE_NONUSBACKSLASH}, {"CapsLock", SDL_SCANCODE_CAPSLOCK},
    {"F1", SDL_SCANCODE_F1}, {"F2", SDL_SCANCODE_F2}, {"F3", SDL_SCANCODE_F3}, {"F4", SDL_SCANCODE_F4},
    {"F5", SDL_SCANCODE_F5}, {"F6", SDL_SCANCODE_F6}, {"F7", SDL_SCANCODE_F7}, {"F8", SDL_SCANCODE_F8},
    {"F9", SDL_SCANCODE_F9}, {"F10", SDL_SCANCODE_F10}, {"F11", SDL_SCANCODE_F11}, {"F12", SDL_SCANCODE_F12},
    {"PrintScreen", SDL_SCANCODE_PRINTSCREEN}, {"ScrollLock", SDL_SCANCODE_SCROLLLOCK},
    {"Pause", SDL_SCANCODE_PAUSE}, {"Insert", SDL_SCANCODE_INSERT}, {"Home", SDL_SCANCODE_HOME},
    {"PageUp", SDL_SCANCODE_PAGEUP}, {"Delete", SDL_SCANCODE_DELETE}, {"End", SDL_SCANCODE_END},
    {"PageDown", SDL_SCANCODE_PAGEDOWN}, {"ArrowRight", SDL_SCANCODE_RIGHT}, {"ArrowLeft", SDL_SCANCODE_LEFT},
    {"ArrowDown", SDL_SCANCODE_DOWN}, {"ArrowUp", SDL_SCANCODE_UP}, {"NumLock", SDL_SCANCODE_NUMLOCKCLEAR},
    {"NumpadDivide", SDL_SCANCODE_KP_DIVIDE}, {"NumpadMultiply", SDL_SCANCODE_KP_MULTIPLY},
    {"NumpadSubtract", SDL_SCANCODE_KP_MINUS}, {"NumpadAdd", SDL_SCANCODE_KP_PLUS},
    {"NumpadEnter", SDL_SCANCODE_KP_ENTER}, {"Numpad1", SDL_SCANCODE_KP_1}, {"Numpad2", SDL_SCANCODE_KP_2},
    {"Numpad3", SDL_SCANCODE_KP_3}, {"Numpad4", SDL_SCANCODE_KP_4}, {"Numpad5", SDL_SCANCODE_KP_5},
    {"Numpad6", SDL_SCANCODE_KP_6}, {"Numpad7", SDL_SCANCODE_KP_7}, {"Numpad8", SDL_SCANCODE_KP_8},
    {"Numpad9", SDL_SCANCODE_KP_9}, {"Numpad0", SDL_SCANCODE_KP_0}, {"NumpadDecimal", SDL_SCANCODE_KP_PERIOD},
    {"ContextMenu", SDL_SCANCODE_APPLICATION}, {"ControlLeft", SDL_SCANCODE_LCTRL},
    {"ShiftLeft", SDL_SCANCODE_LSHIFT}, {"AltLeft", SDL_SCANCODE_LALT}, {"MetaLeft", SDL_SCANCODE_LGUI},
    {"ControlRight", SDL_SCANCODE_RCTRL}, {"ShiftRight", SDL_SCANCODE_RSHIFT}, {"AltRight", SDL_SCANCODE_RALT},
    {"MetaRight", SDL_SCANCODE_RGUI}, {"Cancel", SDL_SCANCODE_CANCEL},
};

// The keys whose SDL keycode is a character although they type none.
struct NamedKey {
  SDL_Scancode scancode;
  SDL_Keycode sym;
};
constexpr NamedKey kCharacterSyms[] = {
    {SDL_SCANCODE_RETURN, SDLK_RETURN}, {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE},
    {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE}, {SDL_SCANCODE_TAB, SDLK_TAB},
    {SDL_SCANCODE_DELETE, SDLK_DELETE},
};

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

}  // namespace

SdlKeyPress ToSdlKey(const WebKeyPress& press) {
  SdlKeyPress k;
  // "KeyA" to "KeyZ": the letters' places, in order as SDL's.
  if (press.code.size() == 4 && press.code.starts_with("Key") && press.code[3] >= 'A' && press.code[3] <= 'Z')
    k.scancode = static_cast<SDL_Scancode>(SDL_SCANCODE_A + (press.code[3] - 'A'));
  for (const Place& p : kPlaces)
    if (p.code == press.code) k.scancode = p.scancode;
  const unsigned m = press.modifiers;
  // AltGr: only the right Alt, whatever Ctrl and Alt the browser reports with it.
  if (m & kWebAltGraph) {
    k.mod = KMOD_RALT;
  } else {
    if (m & kWebCtrl) k.mod |= KMOD_LCTRL;
    if (m & kWebLeftAlt) k.mod |= KMOD_LALT;
  }
  if (m & kWebShift) k.mod |= KMOD_LSHIFT;
  if (m & kWebNumLock) k.mod |= KMOD_NUM;

  // The keypad's keys keep their own keycodes, whatever they type under Num Lock.
  const bool keypad = k.scancode >= SDL_SCANCODE_KP_DIVIDE && k.scancode <= SDL_SCANCODE_KP_PERIOD;
  if (const char32_t c = TypedCharacter(press.key); c != 0 && !keypad) {
    // A character key: its keycode is the character, letters in lower case.
    k.sym = static_cast<SDL_Keycode>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return k;
  }
  if (k.scancode == SDL_SCANCODE_UNKNOWN) return k;
  k.sym = SDL_SCANCODE_TO_KEYCODE(k.scancode);
  for (const NamedKey& n : kCharacterSyms)
    if (n.scancode == k.scancode) k.sym = n.sym;
  return k;
}

WebKeyResult MapWebKey(const WebKeyPress& press) {
  const SdlKeyPress k = ToSdlKey(press);
  WebKeyResult result{MapPcKey(k.sym, k.scancode, k.mod), {}};
  // Text as the window's text input gives it: not with Ctrl (AltGr aside), not what Alt made
  // a code of.
  const char32_t c = TypedCharacter(press.key);
  const bool ctrl = (press.modifiers & kWebCtrl) && !(press.modifiers & kWebAltGraph);
  if (c != 0 && !ctrl && !TextTakenByAlt(k.mod)) result.text = TextInputToCp437(press.key);
  return result;
}

}  // namespace zv
