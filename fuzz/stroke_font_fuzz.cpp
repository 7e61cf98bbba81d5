// Any bytes given to the stroke font reader: it either refuses them with a message or returns a
// font that writes back to a file it reads as the same font.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/video/stroke_font.h"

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
  // Every accepted file is the writer's form, followed by nothing but zero padding.
  if (bytes.size() > size || !std::equal(bytes.begin(), bytes.end(), data) ||
      std::any_of(data + bytes.size(), data + size, [](std::uint8_t b) { return b != 0; }))
    __builtin_trap();
  return 0;
}
