#pragma once
// Why the magazine's decoder cannot draw a picture, and what the author can do about it: the
// words zvpack refuses a picture with and gif2png explains it in. It needs the decoder's
// rules only, not the magazine.

#include <optional>
#include <string>
#include <string_view>

#include "gif/gif_picture.h"

namespace zv::pack {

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

// What an author runs to make a picture the magazine draws as it should.
inline constexpr std::string_view kConvertHint =
    "convert it with zvgif (tools/zvgif: zvgif IN.png|IN.gif OUT.gif), which writes a GIF87a in the main palette";

}  // namespace zv::pack
