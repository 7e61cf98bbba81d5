#pragma once
// GIF files for the decoder's tests: made by giflib's encoder, decoded by giflib for
// comparison, or put together byte by byte from a list of codes for the faulty cases.

#include <cstdint>
#include <string>
#include <vector>

namespace zv::test {

// Palette indexes, rows from the top.
struct Image {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;
  std::uint8_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

enum class Pattern {
  kPhoto,   // smooth shading with grain, as a scanned picture has
  kNoise,   // no repetition at all: the dictionary fills and is cleared again and again
  kFlat,    // one colour: strings grow as long as they get
  kStripes, // short runs
};

Image MakeImage(int width, int height, int colourBits, Pattern pattern, unsigned seed = 1);

// (red, green, blue) per entry, 8 bits each. `variant` makes different tables of one size.
std::vector<std::uint8_t> MakeTable(int colourBits, int variant = 0);

struct Encoding {
  int colourBits = 8;       // tables of 2^colourBits entries; giflib's code size follows (at least 2)
  bool interlaced = false;
  bool globalTable = true;
  bool localTable = false;
  bool gif89 = false;
  int left = 0, top = 0;    // the image's place in the descriptor
};

// The image as giflib's encoder writes it; for an interlaced encoding the rows are handed over
// in file order, which is what giflib expects.
std::string EncodeWithGiflib(const Image& image, const Encoding& encoding);
// Writes the rows as they come, top to bottom, whatever the interlace flag says.
std::string EncodeRowsInFileOrder(const Image& image, const Encoding& encoding);

// The first image of the file as giflib reads it, rows in picture order; empty when giflib
// refuses the file.
Image DecodeWithGiflib(const std::string& bytes);

// A GIF put together by hand.
struct Craft {
  std::string signature = "GIF87a";
  int width = 4, height = 2;
  int globalBits = 2;        // 0: no global table
  std::string afterTable;    // bytes between the global table and the image descriptor
  int left = 0, top = 0;
  int localBits = 0;         // 0: no local table
  bool interlaced = false;
  std::string data;          // the image data: code size byte and blocks (see Codes)
  bool trailer = true;
  std::string Bytes() const;
};

// The image data for a list of codes: the minimum code size byte, the codes packed least
// significant bit first in sub-blocks of up to 255 bytes, then the zero-length terminator
// unless `terminate` is false. Each code is written as wide as a decoder reads it: the width
// starts at minimumCodeSize + 1 and grows when the next free code reaches 2^width, below 12.
std::string Codes(int minimumCodeSize, const std::vector<int>& codes, bool terminate = true);

}  // namespace zv::test

#include <ostream>

#include "gif/gif_picture.h"

namespace zv {
// Statuses print as their number and meaning in test messages.
inline void PrintTo(GifStatus status, std::ostream* os) {
  *os << static_cast<int>(status) << " (" << GifStatusText(status) << ")";
}
}  // namespace zv
