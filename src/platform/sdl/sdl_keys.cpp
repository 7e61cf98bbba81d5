/*
 * Splits an SDL key event into a name, a place on the keyboard and a set of modifier flags. The
 * name comes from the keycode and so follows the user's layout; the place comes from the scancode,
 * which stays with the physical key. Both are looked up in constant tables or by arithmetic, and
 * nothing is kept between calls.
 */
#include "platform/sdl/sdl_keys.h"

namespace zv {
namespace {

// SDL's names of the keys that type no character, in the table's names.
struct Named {
  SDL_Keycode sym;
  char32_t name;
};
// The keypad digits are counted up from kKeyPad0, so the nine values after it must stay free for 1
// to 9.
constexpr Named kNamed[] = {
    {SDLK_UP, kKeyUp},         {SDLK_DOWN, kKeyDown},         {SDLK_LEFT, kKeyLeft},
    {SDLK_RIGHT, kKeyRight},   {SDLK_HOME, kKeyHome},         {SDLK_END, kKeyEnd},
    {SDLK_PAGEUP, kKeyPageUp}, {SDLK_PAGEDOWN, kKeyPageDown}, {SDLK_INSERT, kKeyInsert},
    {SDLK_F1, kKeyF1},         {SDLK_F2, kKeyF2},             {SDLK_F3, kKeyF3},
    {SDLK_F4, kKeyF4},         {SDLK_F5, kKeyF5},             {SDLK_F6, kKeyF6},
    {SDLK_F7, kKeyF7},         {SDLK_F8, kKeyF8},             {SDLK_F9, kKeyF9},
    {SDLK_F10, kKeyF10},       {SDLK_F11, kKeyF11},           {SDLK_F12, kKeyF12},
    {SDLK_PAUSE, kKeyPause},   {SDLK_CANCEL, kKeyCancel},     {SDLK_KP_ENTER, kKeyPadEnter},
    {SDLK_KP_PERIOD, kKeyPadPeriod},
    {SDLK_KP_0, kKeyPad0},     {SDLK_KP_1, kKeyPad0 + 1},     {SDLK_KP_2, kKeyPad0 + 2},
    {SDLK_KP_3, kKeyPad0 + 3}, {SDLK_KP_4, kKeyPad0 + 4},     {SDLK_KP_5, kKeyPad0 + 5},
    {SDLK_KP_6, kKeyPad0 + 6}, {SDLK_KP_7, kKeyPad0 + 7},     {SDLK_KP_8, kKeyPad0 + 8},
    {SDLK_KP_9, kKeyPad0 + 9},
};

struct Place {
  SDL_Scancode scancode;
  KeyPlace place;
};
constexpr Place kPlaces[] = {
    {SDL_SCANCODE_MINUS, KeyPlace::kMinus},         {SDL_SCANCODE_EQUALS, KeyPlace::kEquals},
    {SDL_SCANCODE_ESCAPE, KeyPlace::kEscape},       {SDL_SCANCODE_BACKSPACE, KeyPlace::kBackspace},
    {SDL_SCANCODE_TAB, KeyPlace::kTab},
};

KeyPlace PlaceOf(SDL_Scancode scancode) {
  // SDL numbers the letters A to Z and the digit row 1 to 0 in order, as the table does.
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
    return static_cast<KeyPlace>(static_cast<int>(KeyPlace::kA) + (scancode - SDL_SCANCODE_A));
  // The 0 key comes last here, as on the keyboard: it lands nine after kDigit1, not one before it.
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_0)
    return static_cast<KeyPlace>(static_cast<int>(KeyPlace::kDigit1) + (scancode - SDL_SCANCODE_1));
  for (const Place& p : kPlaces)
    if (p.scancode == scancode) return p.place;
  return KeyPlace::kOther;
}

}  // namespace

unsigned FromSdlModifiers(Uint16 mod) {
  unsigned m = 0;
  // KMOD_SHIFT and KMOD_CTRL cover the left and right keys together; the two Alt keys stay apart.
  if (mod & KMOD_SHIFT) m |= kModShift;
  if (mod & KMOD_CTRL) m |= kModCtrl;
  if (mod & KMOD_LALT) m |= kModLeftAlt;
  if (mod & KMOD_RALT) m |= kModRightAlt;
  if (mod & KMOD_NUM) m |= kModNumLock;
  return m;
}

HostKey FromSdlKey(SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod) {
  HostKey key{kKeyUnknown, PlaceOf(scancode), FromSdlModifiers(mod)};
  // A key's keycode is the character it types, unless it is one of SDL's named keys.
  if ((sym & SDLK_SCANCODE_MASK) == 0) {
    // Escape and Tab also come this way, as 27 and 9, which is why kNamed has no rows for them.
    key.name = static_cast<char32_t>(sym);
    return key;
  }
  // A key without a row keeps kKeyUnknown, but its place and modifiers are still filled in.
  for (const Named& n : kNamed)
    if (n.sym == sym) key.name = n.name;
  return key;
}

}  // namespace zv
