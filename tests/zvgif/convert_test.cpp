/*
 * Checks the conversion of RGB pictures to the main palette: exact colours, dithering, and a round
 * trip through the GIF encoder and the picture check. Expected values are worked out in 8-bit
 * colour, so palette entries pass through Shown before they are compared.
 */
#include <gtest/gtest.h>

#include "convert.h"
#include "gif_file.h"
#include "palette.h"
#include "picture_check.h"

namespace zv::convert {
namespace {

// Widens 6 bits to 8 by repeating the top two bits at the bottom, so the range is filled: 63 gives
// 252 | 3 = 255, and 32 gives 128 | 2 = 130.
std::uint8_t Shown(std::uint8_t six) { return static_cast<std::uint8_t>(six << 2 | six >> 4); }

RgbImage Filled(int w, int h, std::array<std::uint8_t, 3> rgb) {
  return {w, h, std::vector<std::array<std::uint8_t, 3>>(static_cast<std::size_t>(w) * h, rgb)};
}

TEST(Zvgif, EveryColourOfThePaletteKeepsItsEntryTheFirstOfEquals) {
  const auto palette = art::MainPalette();
  for (int i = 0; i < 256; ++i) {
    const Rgb6 c = palette[i];
    const auto out = ToPalette(Filled(1, 1, {Shown(c.r), Shown(c.g), Shown(c.b)}), palette, false);
    // Equal colours may occur more than once, so the lowest index is expected; the search stops at
    // i at the latest.
    int first = 0;
    while (!(palette[first] == c)) ++first;
    EXPECT_EQ(out.at(0, 0), first) << "entry " << i;
  }
}

TEST(Zvgif, DitheringKeepsTheAverageColourThatOneEntryCannot) {
  // Grey 100 lies between two of the palette's greys.
  const auto palette = art::MainPalette();
  const auto image = Filled(64, 64, {100, 100, 100});
  const auto average = [&](const art::Image& out) {
    double sum = 0;
    for (const std::uint8_t p : out.pixels) sum += Shown(palette[p].g);
    return sum / static_cast<double>(out.pixels.size());
  };
  const auto flat = ToPalette(image, palette, false);
  EXPECT_TRUE(std::all_of(flat.pixels.begin(), flat.pixels.end(), [&](std::uint8_t p) { return p == flat.pixels[0]; }));
  // Without this gap the dithering check below could pass with no dithering at all.
  EXPECT_GT(std::abs(average(flat) - 100), 2.0);
  EXPECT_NEAR(average(ToPalette(image, palette, true)), 100, 1.0);
}

TEST(Zvgif, ItsGifIsDrawnByTheMagazineInItsOwnColours) {
  const auto palette = art::MainPalette();
  // The gradients stay within a byte: 39 * 6 = 234 and 19 * 12 = 228.
  RgbImage image{40, 20, {}};
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) image.pixels.push_back({static_cast<std::uint8_t>(x * 6), static_cast<std::uint8_t>(y * 12), 90});
  const auto bytes = art::EncodeGif(ToPalette(image, palette, true), palette, 8);
  const std::string file(bytes.begin(), bytes.end());
  EXPECT_EQ(file.substr(0, 6), "GIF87a");

  // One pixel is enough here, as this picture only supplies the palette to compare with.
  const auto background = art::EncodeGif(art::Image(1, 1), palette, 8);
  const auto check = pack::CheckPicture(file, "art/x.gif");
  ASSERT_FALSE(check.problem) << *check.problem;
  EXPECT_TRUE(pack::ColoursOffPalette(check, pack::CheckPicture(std::string(background.begin(), background.end()), "bg")).empty());
}

}  // namespace
}  // namespace zv::convert
