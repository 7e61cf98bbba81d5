#pragma once
// A key pressed in the web page, as the browser reports it, in the words of the PC key table,
// so that the page gives the program the same codes as the window. The browser names a key's
// place (KeyboardEvent.code: "KeyA", "ArrowUp", "Numpad8") and what it types under the layout
// (KeyboardEvent.key: "a", "ArrowUp"). No browser here: the page hands over the names.

#include <string>
#include <string_view>

#include "platform/host/pc_keys.h"

namespace zv {

struct WebKeyPress {
  std::string_view code;   // KeyboardEvent.code
  std::string_view key;    // KeyboardEvent.key
  unsigned modifiers = 0;  // KeyModifier bits, as the page tracks them (AltGr as the right Alt)
};

// The key table's name and place of a browser key press.
HostKey ToHostKey(const WebKeyPress& press);

// What one key press gives: a key code (or one of the page's own keys) and the text it types,
// in CP437, as the window's key and text input events together give them.
struct WebKeyResult {
  PcKey key;
  std::string text;
};
WebKeyResult MapWebKey(const WebKeyPress& press);

}  // namespace zv
