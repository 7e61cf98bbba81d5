// Any bytes given to the stroke font reader: it either refuses them with a message or returns a
// font that writes back to a file it reads as the same font.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/stroke_font.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  const auto font = zv::StrokeFont::Parse(std::span<const std::uint8_t>(data, size), error);
  if (!font) {
    if (error.empty()) __builtin_trap();
    return 0;
  }
  const auto bytes = font->Serialize();
  const auto again = zv::StrokeFont::Parse(bytes, error);
  if (!again || !(*again == *font)) __builtin_trap();
  // Every accepted file is already in the one form the writer produces.
  if (bytes.size() != size || !std::equal(bytes.begin(), bytes.end(), data)) __builtin_trap();
  return 0;
}
