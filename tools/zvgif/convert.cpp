/*
 * Decodes a PNG, or the first image of a GIF, to plain RGB and maps such a picture onto 256 VGA
 * colours. ReadPicture picks the decoder from the file's leading bytes, and both decoders fill an
 * RgbImage row by row from the top. ReadPalette takes 6-bit colours from a GIF's table, and
 * ToPalette compares pixels with those colours widened back to 8 bits. Failures while reading come
 * back as nullopt with the reason in the caller's error string.
 */
#include "convert.h"

#include <gif_lib.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace zv::convert {
namespace {

// A file shorter than the magic makes the read fail, so it counts as no match, as does a file that
// cannot be opened.
bool StartsWith(const std::filesystem::path& file, std::string_view magic) {
  std::ifstream in(file, std::ios::binary);
  std::string head(magic.size(), '\0');
  return in.read(head.data(), static_cast<std::streamsize>(head.size())) && head == magic;
}

std::optional<RgbImage> ReadPng(const std::filesystem::path& file, std::string& error) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, file.c_str())) {
    error = png.message;
    return std::nullopt;
  }
  // Asking for RGBA makes libpng convert whatever the file holds to four 8-bit components, so the
  // loop below deals with one layout only.
  png.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, rgba.data(), 0, nullptr)) {
    error = png.message;
    png_image_free(&png);
    return std::nullopt;
  }
  RgbImage image{static_cast<int>(png.width), static_cast<int>(png.height), {}};
  image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
  // Scaling by alpha equals laying the pixel over black: 200 at alpha 128 gives 200 * 128 / 255 =
  // 100.
  for (std::size_t i = 0; i < image.pixels.size(); ++i)
    for (int c = 0; c < 3; ++c) image.pixels[i][c] = static_cast<std::uint8_t>(rgba[4 * i + c] * rgba[4 * i + 3] / 255);
  return image;
}

// Closing also frees the saved images and colour tables, so pointers into them hold only while the
// GifHandle lives.
struct GifCloser {
  void operator()(GifFileType* gif) const {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};
using GifHandle = std::unique_ptr<GifFileType, GifCloser>;

GifHandle OpenGif(const std::filesystem::path& file, std::string& error) {
  int code = 0;
  GifHandle gif(DGifOpenFileName(file.c_str(), &code));
  if (!gif) error = GifErrorString(code);
  return gif;
}

std::optional<RgbImage> ReadGif(const std::filesystem::path& file, std::string& error) {
  GifHandle gif = OpenGif(file, error);
  if (!gif) return std::nullopt;
  // DGifSlurp leaves the rows of an interlaced image in their order on the screen.
  if (DGifSlurp(gif.get()) != GIF_OK) {
    error = GifErrorString(gif->Error);
    return std::nullopt;
  }
  if (gif->ImageCount < 1) {
    error = "the GIF holds no image";
    return std::nullopt;
  }
  const SavedImage& frame = gif->SavedImages[0];
  const ColorMapObject* map = frame.ImageDesc.ColorMap ? frame.ImageDesc.ColorMap : gif->SColorMap;
  if (!map) {
    error = "the GIF has no colour table";
    return std::nullopt;
  }
  GraphicsControlBlock control{};
  // This value is negative, so no pixel index equals it when the image has no graphics control
  // extension.
  control.TransparentColor = NO_TRANSPARENT_COLOR;
  DGifSavedExtensionToGCB(gif.get(), 0, &control);
  RgbImage image{frame.ImageDesc.Width, frame.ImageDesc.Height, {}};
  image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
  for (std::size_t i = 0; i < image.pixels.size(); ++i) {
    const int index = frame.RasterBits[i];
    // The resize has already zeroed the pixels, so skipping one leaves it black. The second test
    // keeps an index beyond a short table from reading past its end.
    if (index == control.TransparentColor || index >= map->ColorCount) continue;  // black
    const GifColorType& c = map->Colors[index];
    image.pixels[i] = {c.Red, c.Green, c.Blue};
  }
  return image;
}

// A component as the VGA's 6-bit DAC shows it, back on the 0-255 scale.
int Shown(std::uint8_t six) { return six << 2 | six >> 4; }

}  // namespace

std::optional<RgbImage> ReadPicture(const std::filesystem::path& file, std::string& error) {
  if (StartsWith(file, "\x89PNG")) return ReadPng(file, error);
  if (StartsWith(file, "GIF")) return ReadGif(file, error);
  std::ifstream in(file, std::ios::binary);
  error = in ? "neither a PNG nor a GIF file" : "cannot be read";
  return std::nullopt;
}

std::optional<std::array<Rgb6, 256>> ReadPalette(const std::filesystem::path& gifFile, std::string& error) {
  // Opening already reads the global colour table, so no image has to be decoded here.
  GifHandle gif = OpenGif(gifFile, error);
  if (!gif) return std::nullopt;
  if (!gif->SColorMap) {
    error = "the GIF has no global colour table";
    return std::nullopt;
  }
  std::array<Rgb6, 256> palette{};
  for (int i = 0; i < gif->SColorMap->ColorCount && i < 256; ++i) {
    const GifColorType& c = gif->SColorMap->Colors[i];
    palette[i] = {static_cast<std::uint8_t>(c.Red >> 2), static_cast<std::uint8_t>(c.Green >> 2),
                  static_cast<std::uint8_t>(c.Blue >> 2)};
  }
  return palette;
}

art::Image ToPalette(const RgbImage& image, const std::array<Rgb6, 256>& palette, bool dither) {
  std::array<std::array<int, 3>, 256> shown;
  for (int i = 0; i < 256; ++i) shown[i] = {Shown(palette[i].r), Shown(palette[i].g), Shown(palette[i].b)};
  // Distances are weighted as the eye weighs red, green and blue.
  const auto nearest = [&](const std::array<int, 3>& rgb) {
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < 256; ++i) {
      const long dr = rgb[0] - shown[i][0], dg = rgb[1] - shown[i][1], db = rgb[2] - shown[i][2];
      const long d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
      // The strict comparison keeps the lowest index among equals; -1 marks that nothing has been
      // compared yet.
      if (bestDistance < 0 || d < bestDistance) best = i, bestDistance = d;
    }
    return static_cast<std::uint8_t>(best);
  };
  art::Image out(image.width, image.height);
  // The error carried to the current row and the next, in 16ths.
  std::vector<std::array<int, 3>> here(image.width + 2), below(image.width + 2);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const auto& p = image.pixels[static_cast<std::size_t>(y) * image.width + x];
      std::array<int, 3> want;
      // Slot x + 1 belongs to pixel x. The spare slot at each end takes the error pushed past the
      // row's edges, so the writes below need no bounds test.
      for (int c = 0; c < 3; ++c) want[c] = std::clamp(p[c] + (dither ? here[x + 1][c] / 16 : 0), 0, 255);
      const std::uint8_t index = nearest(want);
      out.set(x, y, index);
      if (!dither) continue;
      for (int c = 0; c < 3; ++c) {
        // The error is measured from the clamped value, so what clamping cut off is not carried
        // on. An error of 16 hands on 7, 3, 5 and 1.
        const int e = want[c] - shown[index][c];
        here[x + 2][c] += 7 * e;
        below[x][c] += 3 * e;
        below[x + 1][c] += 5 * e;
        below[x + 2][c] += e;
      }
    }
    std::swap(here, below);
    // Errors are added to this row, so the values already used must be cleared first.
    std::fill(below.begin(), below.end(), std::array<int, 3>{});
  }
  return out;
}

}  // namespace zv::convert
