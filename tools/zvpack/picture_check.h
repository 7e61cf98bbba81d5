#pragma once
// zvpack's look at a picture before it packs it: the magazine's own decoder draws it, and what
// the decoder cannot draw is refused with what the author can do about it.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "picture_advice.h"

namespace zv::pack {

struct PictureCheck {
  std::optional<std::string> problem;   // why the magazine cannot draw it, and what to do
  int width = 0, height = 0;            // of its image
  std::vector<std::uint8_t> colours;    // the colour table in force, 3 bytes an entry
  std::array<bool, 256> used{};         // the entries its pixels draw with
};

// `bytes` is a GIF file that `source` (as the manifest names it) holds.
PictureCheck CheckPicture(std::string_view bytes, const std::string& source);

// The entries `picture` draws with whose colour in its own table differs from the main
// palette's (`background`, the colour table of zv_alap6.gif): the magazine shows those
// pixels in the main palette's colours, not in the picture's.
std::vector<int> ColoursOffPalette(const PictureCheck& picture, const PictureCheck& background);

}  // namespace zv::pack
