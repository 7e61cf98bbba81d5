#pragma once
// xorshift32: the pseudo-random sequence the generators draw from, the same on every machine,
// so that their files come out the same byte for byte.

#include <cstdint>

namespace zv::tools {

// Steps `state` (never 0) and returns its new value.
inline std::uint32_t XorShift32(std::uint32_t& state) {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state;
}

}  // namespace zv::tools
