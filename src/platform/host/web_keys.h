#pragma once
// A key pressed in the web page, as the browser reports it, turned into the key the SDL window
// would have received for the same press, so that both front ends give the program the same
// codes through the one table in pc_keys. The browser names a key's place (KeyboardEvent.code,
// "KeyA", "ArrowUp", "Numpad8") and what it types under the layout (KeyboardEvent.key, "a",
// "ArrowUp"); SDL calls the same two things scancode and keycode. No browser here: the page
// hands over the names.

#include <SDL_keyboard.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/host/pc_keys.h"

namespace zv {

// The shift state of a key press as the page tracks it.
enum WebModifier : unsigned {
  kWebShift = 1,
  kWebCtrl = 2,
  kWebLeftAlt = 4,   // Alt: the key codes of Alt
  kWebAltGraph = 8,  // the right Alt of the layouts that type characters with it
  kWebNumLock = 16,
};

struct WebKeyPress {
  std::string_view code;  // KeyboardEvent.code
  std::string_view key;   // KeyboardEvent.key
  unsigned modifiers = 0; // WebModifier bits
};

struct SdlKeyPress {
  SDL_Keycode sym = SDLK_UNKNOWN;
  SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN;
  std::uint16_t mod = KMOD_NONE;
};

// The SDL key of a browser key press; sym and scancode unknown for keys SDL has no name for.
SdlKeyPress ToSdlKey(const WebKeyPress& press);

// What one key press gives: a key code (or one of the page's own keys) and the text it types,
// in CP437, as the SDL window's key and text input events together give them.
struct WebKeyResult {
  PcKey key;
  std::string text;
};
WebKeyResult MapWebKey(const WebKeyPress& press);

}  // namespace zv
