#pragma once
// The two one-shot sound effects (the page-turn click and the exit sequence's sound) and the
// sound shutdown at the very end of both ways out.

#include <cstdint>
#include <string_view>

#include "core/zv.h"

namespace zv {

// The whole file as 8-bit sample data, header and all, 65519 bytes at most (a larger file is
// the kit's code 16); the kit keeps its own copy.
std::uint16_t LoadEffect(Zv& zv, std::string_view name);
// Plays on effectChannel, which then alternates between 0 and 1.
void PlayEffect(Zv& zv, std::uint16_t handle, std::uint32_t rate, int volume, int panning);
void DropEffect(Zv& zv, std::uint16_t handle);
// The click of a menu page turn.
void PlayClick(Zv& zv);

// The module discarded, each loaded sample removed once, the kit closed.
void ShutDownSound(Zv& zv);

}  // namespace zv
