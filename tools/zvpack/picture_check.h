#pragma once
// zvpack's look at a picture before it packs it: the magazine's own decoder draws it, and what
// the decoder cannot draw is refused with what the author can do about it.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gif/gif_picture.h"

namespace zv::pack {

struct PictureCheck {
  std::optional<std::string> problem;   // why the magazine cannot draw it, and what to do
  int width = 0, height = 0;            // of its image
  std::vector<std::uint8_t> colours;    // the colour table in force, 3 bytes an entry
  std::array<bool, 256> used{};         // the entries its pixels draw with
};

struct PictureProblem {
  GifStatus status;    // the first problem the file has
  std::string advice;  // "SOURCE cannot be drawn by the magazine: why; what to do"
};

// Why the magazine cannot draw the GIF file `bytes` (named `source` to the author), or nothing
// when it can. The headers are read by the decoder's rules first: the decoder records the
// last problem it meets, and a picture that goes wrong in its headers goes wrong in its data
// as well, so the headers' problem is the one to tell; else the problem the decoder met while
// drawing it (`drawn`, with the width it read). zvpack and gif2png both explain by it.
std::optional<PictureProblem> ExplainPicture(std::string_view bytes, GifStatus drawn, int drawnWidth,
                                             const std::string& source);

// `bytes` is a GIF file that `source` (as the manifest names it) holds.
PictureCheck CheckPicture(std::string_view bytes, const std::string& source);

// The entries `picture` draws with whose colour in its own table differs from the main
// palette's (`background`, the colour table of zv_alap6.gif): the magazine shows those
// pixels in the main palette's colours, not in the picture's.
std::vector<int> ColoursOffPalette(const PictureCheck& picture, const PictureCheck& background);

// What an author runs to make a picture the magazine draws as it should.
inline constexpr std::string_view kConvertHint =
    "convert it with zvgif (tools/zvgif: zvgif IN.png|IN.gif OUT.gif), which writes a GIF87a in the main palette";

}  // namespace zv::pack
