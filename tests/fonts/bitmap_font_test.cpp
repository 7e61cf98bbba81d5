#include "platform/video/bitmap_font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <map>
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

// The double-line box characters, which both console fonts draw with single lines.
std::vector<std::uint8_t> DoubleLineBoxes() {
  return {0xB5, 0xB6, 0xB7, 0xB8, 0xB9, 0xBA, 0xBB, 0xBC, 0xBD, 0xBE, 0xC6, 0xC7, 0xC8, 0xC9, 0xCA,
          0xCB, 0xCC, 0xCD, 0xCE, 0xCF, 0xD0, 0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7, 0xD8};
}

struct Font8 {
  static constexpr int kHeight = 8;
  static const BitmapFont<8>& font() { return kFont8x8; }
  // What Uni2-VGA8 lacks or gets wrong, which the generator draws: ► ◄ ▲ ▼ ₧ ⌐, the Greek
  // letters, ∞ ∩ ≡ and the double-line boxes.
  static std::vector<std::uint8_t> drawn() {
    std::vector<std::uint8_t> codes = {0x10, 0x11, 0x1E, 0x1F, 0x9E, 0xA9};
    for (int c = 0xE0; c <= 0xF0; ++c)
      if (c != 0xE1 && c != 0xE6) codes.push_back(static_cast<std::uint8_t>(c));
    for (std::uint8_t c : DoubleLineBoxes()) codes.push_back(c);
    return codes;
  }
};
struct Font16 {
  static constexpr int kHeight = 16;
  static const BitmapFont<16>& font() { return kFont8x16; }
  // What Uni2-VGA16 lacks or gets wrong, which the generator draws: most symbols of
  // 0x01-0x1F, ⌂, ▓, the half blocks and the double-line boxes.
  static std::vector<std::uint8_t> drawn() {
    std::vector<std::uint8_t> codes = {0x01, 0x02, 0x03, 0x05, 0x06, 0x08, 0x09, 0x0A, 0x0B, 0x0C,
                                       0x0D, 0x0E, 0x0F, 0x10, 0x11, 0x12, 0x16, 0x17, 0x1C, 0x1D,
                                       0x1E, 0x1F, 0x7F, 0xB2, 0xDC, 0xDD, 0xDE, 0xDF};
    for (std::uint8_t c : DoubleLineBoxes()) codes.push_back(c);
    return codes;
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

TYPED_TEST(BitmapFontTest, LettersAndDigitsHaveInk) {
  const auto& font = TypeParam::font();
  for (const auto& [first, last] : {std::pair{'A', 'Z'}, {'a', 'z'}, {'0', '9'}})
    for (int c = first; c <= last; ++c) EXPECT_GT(Ink(font[c]), 4) << "'" << static_cast<char>(c) << "'";
}

// A font that stands in one shape for two characters (║ for │, ▲ for ↑) shows the wrong one.
TYPED_TEST(BitmapFontTest, EveryCharacterHasAGlyphOfItsOwn) {
  const auto& font = TypeParam::font();
  std::map<std::array<std::uint8_t, TypeParam::kHeight>, int> owner;
  for (int code = 1; code < 0xFF; ++code) {
    if (code == 0x20) continue;
    const auto [it, fresh] = owner.emplace(font[code], code);
    EXPECT_TRUE(fresh) << std::hex << "0x" << code << " has the glyph of 0x" << it->second;
  }
}

// Arms of the box-drawing characters (up, down, left, right: 0 none, 1 single, 2 double).
struct Box {
  std::uint8_t code;
  int up, down, left, right;
};
constexpr std::array<Box, 40> kBoxes = {{
    {0xB3, 1, 1, 0, 0}, {0xB4, 1, 1, 1, 0}, {0xB5, 1, 1, 2, 0}, {0xB6, 2, 2, 1, 0}, {0xB7, 0, 2, 1, 0},
    {0xB8, 0, 1, 2, 0}, {0xB9, 2, 2, 2, 0}, {0xBA, 2, 2, 0, 0}, {0xBB, 0, 2, 2, 0}, {0xBC, 2, 0, 2, 0},
    {0xBD, 2, 0, 1, 0}, {0xBE, 1, 0, 2, 0}, {0xBF, 0, 1, 1, 0}, {0xC0, 1, 0, 0, 1}, {0xC1, 1, 0, 1, 1},
    {0xC2, 0, 1, 1, 1}, {0xC3, 1, 1, 0, 1}, {0xC4, 0, 0, 1, 1}, {0xC5, 1, 1, 1, 1}, {0xC6, 1, 1, 0, 2},
    {0xC7, 2, 2, 0, 1}, {0xC8, 2, 0, 0, 2}, {0xC9, 0, 2, 0, 2}, {0xCA, 2, 0, 2, 2}, {0xCB, 0, 2, 2, 2},
    {0xCC, 2, 2, 0, 2}, {0xCD, 0, 0, 2, 2}, {0xCE, 2, 2, 2, 2}, {0xCF, 1, 0, 2, 2}, {0xD0, 2, 0, 1, 1},
    {0xD1, 0, 1, 2, 2}, {0xD2, 0, 2, 1, 1}, {0xD3, 2, 0, 0, 1}, {0xD4, 1, 0, 0, 2}, {0xD5, 0, 1, 0, 2},
    {0xD6, 0, 2, 0, 1}, {0xD7, 2, 2, 1, 1}, {0xD8, 1, 1, 2, 2}, {0xD9, 1, 0, 1, 0}, {0xDA, 0, 1, 0, 1},
}};

// The ink along one edge of a glyph: the top or bottom row, or the left or right column.
enum class Edge { kTop, kBottom, kLeft, kRight };
template <std::size_t H>
std::vector<bool> EdgeInk(const std::array<std::uint8_t, H>& g, Edge edge) {
  std::vector<bool> ink;
  if (edge == Edge::kTop || edge == Edge::kBottom) {
    const std::uint8_t row = g[edge == Edge::kTop ? 0 : H - 1];
    for (int b = 7; b >= 0; --b) ink.push_back((row >> b) & 1);
  } else {
    for (std::uint8_t row : g) ink.push_back(row & (edge == Edge::kLeft ? 0x80 : 0x01));
  }
  return ink;
}

int Runs(const std::vector<bool>& ink) {
  int runs = 0;
  for (std::size_t i = 0; i < ink.size(); ++i) runs += ink[i] && (i == 0 || !ink[i - 1]);
  return runs;
}

// Frames are drawn by putting these characters side by side, so each arm must leave its edge
// as one line or two and meet the arm of the same kind of its neighbour exactly.
TYPED_TEST(BitmapFontTest, BoxCharactersMeetTheirNeighbours) {
  const auto& font = TypeParam::font();
  for (const Box& b : kBoxes) {
    EXPECT_EQ(Runs(EdgeInk(font[b.code], Edge::kTop)), b.up) << std::hex << int(b.code);
    EXPECT_EQ(Runs(EdgeInk(font[b.code], Edge::kBottom)), b.down) << std::hex << int(b.code);
    EXPECT_EQ(Runs(EdgeInk(font[b.code], Edge::kLeft)), b.left) << std::hex << int(b.code);
    EXPECT_EQ(Runs(EdgeInk(font[b.code], Edge::kRight)), b.right) << std::hex << int(b.code);
  }
  for (const Box& a : kBoxes)
    for (const Box& b : kBoxes) {
      if (a.right && a.right == b.left) {
        EXPECT_EQ(EdgeInk(font[a.code], Edge::kRight), EdgeInk(font[b.code], Edge::kLeft))
            << std::hex << int(a.code) << " beside " << int(b.code);
      }
      if (a.down && a.down == b.up) {
        EXPECT_EQ(EdgeInk(font[a.code], Edge::kBottom), EdgeInk(font[b.code], Edge::kTop))
            << std::hex << int(a.code) << " above " << int(b.code);
      }
    }
}

// The triangles point up and down: ▲ is widest at its foot, ▼ at its head.
TYPED_TEST(BitmapFontTest, TrianglesPointUpAndDown) {
  const auto& font = TypeParam::font();
  EXPECT_GT(WidestRow(font[0x1E]), WidestRow(font[0x1F]));
  EXPECT_GT(Ink(font[0x1E]), 0);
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
