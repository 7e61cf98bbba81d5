#include "platform/bitmap_font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <set>
#include <vector>

namespace zv {
namespace {

template <std::size_t H>
int Ink(const std::array<std::uint8_t, H>& glyph) {
  int n = 0;
  for (std::uint8_t row : glyph) n += std::popcount(row);
  return n;
}

template <std::size_t H>
int WidestRow(const std::array<std::uint8_t, H>& glyph) {
  std::size_t best = 0;
  for (std::size_t r = 1; r < H; ++r)
    if (std::popcount(glyph[r]) > std::popcount(glyph[best])) best = r;
  return static_cast<int>(best);
}

template <typename Font>
class BitmapFontTest : public ::testing::Test {};

struct Font8 {
  static constexpr int kHeight = 8;
  static const BitmapFont<8>& font() { return kFont8x8; }
  // The code page 437 glyphs Uni2-VGA8 lacks, which the generator draws.
  static std::vector<std::uint8_t> drawn() { return {0x10, 0x11, 0x9E, 0xA9, 0xEC, 0xEF, 0xF0}; }
};
struct Font16 {
  static constexpr int kHeight = 16;
  static const BitmapFont<16>& font() { return kFont8x16; }
  // The code page 437 glyphs Uni2-VGA16 lacks, which the generator draws.
  static std::vector<std::uint8_t> drawn() {
    return {0x01, 0x02, 0x03, 0x05, 0x06, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F,
            0x10, 0x11, 0x12, 0x16, 0x17, 0x1C, 0x1D, 0x7F, 0xB2, 0xDC, 0xDD, 0xDE, 0xDF};
  }
};
using Fonts = ::testing::Types<Font8, Font16>;
TYPED_TEST_SUITE(BitmapFontTest, Fonts);

TYPED_TEST(BitmapFontTest, FullBlockIsSolidAndBlanksAreEmpty) {
  const auto& font = TypeParam::font();
  EXPECT_EQ(Ink(font[0xDB]), 8 * TypeParam::kHeight);
  for (int code : {0x00, 0x20, 0xFF}) EXPECT_EQ(Ink(font[code]), 0) << "code " << code;
}

TYPED_TEST(BitmapFontTest, HalfBlocksFillTheirHalf) {
  const auto& font = TypeParam::font();
  constexpr int h = TypeParam::kHeight;
  for (int r = 0; r < h; ++r) {
    const bool upper = r < h / 2;
    EXPECT_EQ(font[0xDF][r], upper ? 0xFF : 0x00) << "upper half, row " << r;
    EXPECT_EQ(font[0xDC][r], upper ? 0x00 : 0xFF) << "lower half, row " << r;
    EXPECT_EQ(font[0xDD][r], 0xF0) << "left half, row " << r;
    EXPECT_EQ(font[0xDE][r], 0x0F) << "right half, row " << r;
  }
}

TYPED_TEST(BitmapFontTest, ShadesGetDarker) {
  const auto& font = TypeParam::font();
  EXPECT_LT(Ink(font[0xB0]), Ink(font[0xB1]));
  EXPECT_LT(Ink(font[0xB1]), Ink(font[0xB2]));
  EXPECT_LT(Ink(font[0xB2]), Ink(font[0xDB]));
}

// The help page draws 0x18 and 0x19 as arrows pointing up and down.
TYPED_TEST(BitmapFontTest, UpArrowHasItsHeadAboveTheDownArrows) {
  const auto& font = TypeParam::font();
  EXPECT_GT(Ink(font[0x18]), 0);
  EXPECT_GT(Ink(font[0x19]), 0);
  EXPECT_LT(WidestRow(font[0x18]), WidestRow(font[0x19]));
}

TYPED_TEST(BitmapFontTest, LettersAndDigitsAreDistinctGlyphs) {
  const auto& font = TypeParam::font();
  std::set<std::array<std::uint8_t, TypeParam::kHeight>> seen;
  for (const auto& [first, last] : {std::pair{'A', 'Z'}, {'a', 'z'}, {'0', '9'}})
    for (int c = first; c <= last; ++c) {
      EXPECT_GT(Ink(font[c]), 4) << "'" << static_cast<char>(c) << "'";
      EXPECT_TRUE(seen.insert(font[c]).second) << "'" << static_cast<char>(c) << "' repeats another glyph";
    }
}

TYPED_TEST(BitmapFontTest, GlyphsTheConsoleFontLacksAreDrawn) {
  const auto& font = TypeParam::font();
  for (std::uint8_t code : TypeParam::drawn()) {
    const int ink = Ink(font[code]);
    EXPECT_GT(ink, 0) << "code " << int(code);
    EXPECT_LT(ink, 8 * TypeParam::kHeight) << "code " << int(code);
  }
  EXPECT_NE(font[0x10], font[0x11]);  // the pointers right and left
}

}  // namespace
}  // namespace zv
