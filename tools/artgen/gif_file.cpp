/*
 * Turns an indexed image into the bytes of a GIF file in memory. The pixels are checked against
 * the table size first, then giflib is led through screen, image, rows and close in that order,
 * handing its output to a callback that appends to the result.
 */
#include "gif_file.h"

#include <gif_lib.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace zv::art {
namespace {

// Returning the full length tells giflib that the write succeeded; a shorter count would count as
// an error.
int Collect(GifFileType* gif, const GifByteType* bytes, int length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
  out->insert(out->end(), bytes, bytes + length);
  return length;
}

// The palette's 6-bit components spread over 0-255; the decoder's shift by two gives them back.
GifByteType Widen(std::uint8_t v) { return static_cast<GifByteType>((v << 2) | (v >> 4)); }

struct MapDeleter {
  void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

}  // namespace

std::vector<std::uint8_t> EncodeGif(const Image& image, const std::array<Rgb6, 256>& palette, int tableBits) {
  if (tableBits < 1 || tableBits > 8) throw std::runtime_error("colour table of 2^" + std::to_string(tableBits));
  const int colours = 1 << tableBits;
  // With tableBits 5 the table holds 0 to 31, so a pixel of 32 is refused.
  for (const std::uint8_t p : image.pixels)
    if (p >= colours)
      throw std::runtime_error("pixel of colour " + std::to_string(p) + " outside a table of " +
                               std::to_string(colours) + " colours");

  std::vector<GifColorType> table(colours);
  for (int i = 0; i < colours; ++i) table[i] = {Widen(palette[i].r), Widen(palette[i].g), Widen(palette[i].b)};
  std::unique_ptr<ColorMapObject, MapDeleter> map(GifMakeMapObject(colours, table.data()));
  if (!map) throw std::runtime_error("giflib: no memory for the colour table");

  std::vector<std::uint8_t> bytes;
  int error = 0;
  GifFileType* gif = EGifOpen(&bytes, Collect, &error);
  if (!gif) throw std::runtime_error(std::string("giflib: ") + GifErrorString(error));
  auto fail = [&](const char* step) {
    // The code is read before closing, because closing frees gif.
    const int code = gif->Error;
    EGifCloseFile(gif, &error);
    throw std::runtime_error(std::string("giflib, ") + step + ": " + GifErrorString(code));
  };
  // False selects GIF87a; it must be set before the screen descriptor, which writes the version
  // into the header.
  EGifSetGifVersion(gif, false);
  if (EGifPutScreenDesc(gif, image.width, image.height, tableBits, 0, map.get()) != GIF_OK) fail("screen");
  if (EGifPutImageDesc(gif, 0, 0, image.width, image.height, false, nullptr) != GIF_OK) fail("image");
  std::vector<GifPixelType> row(image.width);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) row[x] = image.at(x, y);
    if (EGifPutLine(gif, row.data(), image.width) != GIF_OK) fail("pixels");
  }
  // Closing writes the end of the file, so bytes is complete only after this call.
  if (EGifCloseFile(gif, &error) != GIF_OK) throw std::runtime_error(std::string("giflib: ") + GifErrorString(error));
  return bytes;
}

}  // namespace zv::art
