#pragma once
// GIF87a files of the issue, written with giflib: the header, one global colour table, one
// image descriptor straight behind it (the magazine's decoder looks for no extension block)
// and the LZW data.

#include <array>
#include <cstdint>
#include <vector>

#include "canvas.h"
#include "platform/video/screen.h"

namespace zv::art {

// The file of a picture whose colour table is the first 2^tableBits entries of `palette`.
// Throws std::runtime_error when a pixel lies beyond the table or giflib fails.
std::vector<std::uint8_t> EncodeGif(const Image& image, const std::array<Rgb6, 256>& palette, int tableBits);

}  // namespace zv::art
