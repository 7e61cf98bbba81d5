/*
 * Builds GIF files in memory and reads them back with giflib. Pictures and colour tables come from
 * formulas and a seeded generator. Encode sends them through giflib's encoder, whose callback
 * appends to a string, while Craft::Bytes and Codes lay down headers, tables and packed codes by
 * hand, so a file can break the format where a test wants it to. A giflib error while encoding
 * throws; one while decoding leaves the picture empty.
 */
#include "gif_files.h"

#include <gif_lib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <stdexcept>

namespace zv::test {
namespace {

int WriteToString(GifFileType* gif, const GifByteType* bytes, int length) {
  static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
  return length;
}

struct Source {
  const std::string& bytes;
  std::size_t position = 0;
};

// Near the end fewer bytes come back than asked for, and 0 at the end, which giflib takes as a
// failed read. position never passes the size, so the subtraction cannot wrap.
int ReadFromString(GifFileType* gif, GifByteType* out, int length) {
  auto& source = *static_cast<Source*>(gif->UserData);
  const std::size_t n = std::min(static_cast<std::size_t>(length), source.bytes.size() - source.position);
  std::memcpy(out, source.bytes.data() + source.position, n);
  source.position += n;
  return static_cast<int>(n);
}

ColorMapObject* MakeMap(int colourBits, int variant) {
  const auto table = MakeTable(colourBits, variant);
  std::vector<GifColorType> colours(table.size() / 3);
  for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = {table[3 * i], table[3 * i + 1], table[3 * i + 2]};
  return GifMakeMapObject(static_cast<int>(colours.size()), colours.data());
}

void Check(int result, const char* what) {
  if (result != GIF_OK) throw std::runtime_error(std::string("giflib: ") + what + " failed");
}

std::string Encode(const Image& image, const Encoding& e, bool reorderInterlaced) {
  std::string out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, WriteToString, &error);
  if (!gif) throw std::runtime_error("giflib: EGifOpen failed");
  // Has to come before the screen descriptor, since giflib writes the signature along with it.
  EGifSetGifVersion(gif, e.gif89);
  ColorMapObject* global = e.globalTable ? MakeMap(e.colourBits, 0) : nullptr;
  ColorMapObject* local = e.localTable ? MakeMap(e.colourBits, 1) : nullptr;
  Check(EGifPutScreenDesc(gif, image.width, image.height, e.colourBits, 0, global), "EGifPutScreenDesc");
  Check(EGifPutImageDesc(gif, e.left, e.top, image.width, image.height, e.interlaced, local), "EGifPutImageDesc");
  std::vector<int> order;
  // giflib writes rows in the order it gets them, even with the interlace flag set, so the passes
  // are laid out here: for height 5 the rows go 0, 4, 2, 1, 3.
  if (e.interlaced && reorderInterlaced) {
    for (const auto& [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}})
      for (int y = start; y < image.height; y += step) order.push_back(y);
  } else {
    for (int y = 0; y < image.height; ++y) order.push_back(y);
  }
  std::vector<GifPixelType> row(static_cast<std::size_t>(image.width));
  for (const int y : order) {
    // EGifPutLine takes a pointer to writable pixels, so it gets a copy and the const picture
    // stays as it is.
    std::copy_n(image.pixels.begin() + static_cast<std::ptrdiff_t>(y) * image.width, image.width, row.begin());
    Check(EGifPutLine(gif, row.data(), image.width), "EGifPutLine");
  }
  // Closing writes the trailer and frees gif, so out is complete just from here on. The two maps
  // are still ours to free.
  Check(EGifCloseFile(gif, &error), "EGifCloseFile");
  GifFreeMapObject(global);
  GifFreeMapObject(local);
  return out;
}

void Word(std::string& out, int value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>(value >> 8 & 0xFF));
}

void Table(std::string& out, int bits, int variant) {
  for (const std::uint8_t b : MakeTable(bits, variant)) out.push_back(static_cast<char>(b));
}

}  // namespace

Image MakeImage(int width, int height, int colourBits, Pattern pattern, unsigned seed) {
  // Colour 255 stays out of every picture: the tests fill the screen with it around them.
  const int levels = std::min(1 << colourBits, 255);
  Image image{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height)};
  std::mt19937 random(seed);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      int v = 0;
      switch (pattern) {
        case Pattern::kPhoto: {
          // A slope from the top left to the bottom right with a wave on it. Wave and grain can
          // leave the range, so the clamp below is needed: at (0, 0) shade is 0 and a grain of -1
          // gives -1.
          const double shade = (x + 2.0 * y) / (width + 2.0 * height) + 0.15 * std::sin(x / 37.0) * std::cos(y / 23.0);
          v = static_cast<int>(std::lround(shade * (levels - 1))) + static_cast<int>(random() % 3) - 1;
          break;
        }
        case Pattern::kNoise: v = static_cast<int>(random() % static_cast<unsigned>(levels)); break;
        case Pattern::kFlat: v = levels - 1; break;
        // Runs of three, one colour further on each row: with 8 colours row 0 begins 000111222,
        // row 1 111222333.
        case Pattern::kStripes: v = (x / 3 + y) % levels; break;
      }
      image.pixels[static_cast<std::size_t>(y) * width + x] = static_cast<std::uint8_t>(std::clamp(v, 0, levels - 1));
    }
  return image;
}

std::vector<std::uint8_t> MakeTable(int colourBits, int variant) {
  std::vector<std::uint8_t> table;
  for (int i = 0; i < 1 << colourBits; ++i) {
    table.push_back(static_cast<std::uint8_t>(i * 37 + variant * 101));
    table.push_back(static_cast<std::uint8_t>(i * 91 + 13 + variant * 53));
    // The cast keeps the low 8 bits, so values wrap: entry 16 of variant 0 has 255 - 272 = -17,
    // stored as 239.
    table.push_back(static_cast<std::uint8_t>(255 - i * 17 + variant * 7));
  }
  return table;
}

std::string EncodeWithGiflib(const Image& image, const Encoding& encoding) { return Encode(image, encoding, true); }
std::string EncodeRowsInFileOrder(const Image& image, const Encoding& encoding) { return Encode(image, encoding, false); }

Image DecodeWithGiflib(const std::string& bytes) {
  Source source{bytes};
  int error = 0;
  GifFileType* gif = DGifOpen(&source, ReadFromString, &error);
  if (!gif) return {};
  Image image;
  if (DGifSlurp(gif) == GIF_OK && gif->ImageCount > 0) {
    const SavedImage& saved = gif->SavedImages[0];
    image.width = saved.ImageDesc.Width;
    image.height = saved.ImageDesc.Height;
    // Copied out before DGifCloseFile, which frees the saved images.
    image.pixels.assign(saved.RasterBits, saved.RasterBits + static_cast<std::size_t>(image.width) * image.height);
  }
  DGifCloseFile(gif, &error);
  return image;
}

std::string Craft::Bytes() const {
  std::string out = signature;
  Word(out, width);
  Word(out, height);
  // Bit 7 announces the table, and both size fields hold globalBits - 1: 2 gives 0x91, for four
  // entries.
  out.push_back(static_cast<char>(globalBits ? 0x80 | (globalBits - 1) << 4 | (globalBits - 1) : 0));
  out.push_back(0);  // background
  out.push_back(0);  // aspect
  if (globalBits) Table(out, globalBits, 0);
  out += afterTable;
  out.push_back(0x2C);
  Word(out, left);
  Word(out, top);
  Word(out, width);
  Word(out, height);
  out.push_back(static_cast<char>((localBits ? 0x80 | (localBits - 1) : 0) | (interlaced ? 0x40 : 0)));
  if (localBits) Table(out, localBits, 1);
  out += data;
  if (trailer) out.push_back(';');
  return out;
}

std::string Codes(int minimumCodeSize, const std::vector<int>& codes, bool terminate) {
  const int clear = 1 << minimumCodeSize, end = clear + 1;
  int width = minimumCodeSize + 1, next = end + 1;
  bool firstAfterClear = true;  // a stream without a clear code in front starts the same way
  std::string packed;
  std::uint32_t bits = 0;
  int count = 0;
  for (const int code : codes) {
    // Nothing masks the code: one too large for the current width would spill into the next. Codes
    // 4, 1, 1, 5 at size 2 pack into 0x4C, 0x0A.
    bits |= static_cast<std::uint32_t>(code) << count;
    for (count += width; count >= 8; count -= 8, bits >>= 8) packed.push_back(static_cast<char>(bits & 0xFF));
    if (code == clear) {
      // The clear code itself still went out at the old width; the reset counts from the next
      // code.
      width = minimumCodeSize + 1, next = end + 1, firstAfterClear = true;
    } else if (code != end) {
      // The first code after a clear adds no entry, as no string precedes it. At size 2 the next
      // two literals take the next free code from 6 to 8, so the fourth is written 4 bits wide.
      if (!firstAfterClear && next < 4096) ++next;
      if (!firstAfterClear && next >= 1 << width && width < 12) ++width;
      firstAfterClear = false;
    }
  }
  if (count > 0) packed.push_back(static_cast<char>(bits & 0xFF));

  std::string out(1, static_cast<char>(minimumCodeSize));
  // 600 packed bytes become blocks of 255, 255 and 90, each behind its length.
  for (std::size_t i = 0; i < packed.size(); i += 255) {
    const std::size_t n = std::min<std::size_t>(255, packed.size() - i);
    out.push_back(static_cast<char>(n));
    out += packed.substr(i, n);
  }
  if (terminate) out.push_back(0);
  return out;
}

}  // namespace zv::test
