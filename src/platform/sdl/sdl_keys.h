#pragma once
// An SDL key event in the words of the PC key table.

#include <SDL_keyboard.h>

#include "platform/host/pc_keys.h"

namespace zv {

HostKey FromSdlKey(SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod);

// The shift state SDL reports, in the key table's words.
unsigned FromSdlModifiers(Uint16 mod);

}  // namespace zv
