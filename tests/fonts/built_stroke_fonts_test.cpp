// The three .chr files the build makes, as the reader will load them.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/video/stroke_font.h"
#include "test_files.h"

namespace zv {
namespace {

struct BuiltFont {
  const char* file;
  std::size_t slot;  // the file's place in the container
};

void PrintTo(const BuiltFont& f, std::ostream* os) { *os << f.file; }

class BuiltStrokeFont : public ::testing::TestWithParam<BuiltFont> {
 protected:
  void SetUp() override {
    const std::string path = std::string(ZV_FONTS_DIR) + "/" + GetParam().file;
    bytes_ = test::ReadFile<std::vector<std::uint8_t>>(path);
    ASSERT_FALSE(bytes_.empty()) << "cannot read " << path;
    std::string error;
    auto font = StrokeFont::Parse(bytes_, error);
    ASSERT_TRUE(font) << path << ": " << error;
    font_ = std::move(*font);
  }

  int Top(std::uint8_t code) const {
    int top = INT_MIN;
    for (const StrokeStep& s : font_.glyph(code).steps) top = std::max(top, int{s.y});
    return top;
  }

  std::vector<std::uint8_t> bytes_;
  StrokeFont font_;
};

TEST_P(BuiltStrokeFont, FitsItsSlotAndRoundTrips) {
  EXPECT_LE(bytes_.size(), GetParam().slot);
  EXPECT_EQ(font_.Serialize(), bytes_);
  EXPECT_GT(font_.ascent, 0);
}

TEST_P(BuiltStrokeFont, CarriesLettersDigitsAndTheDegreeSign) {
  for (const auto& [first, last] : {std::pair{'A', 'Z'}, {'a', 'z'}, {'0', '9'}})
    for (int c = first; c <= last; ++c) {
      EXPECT_FALSE(font_.glyph(static_cast<std::uint8_t>(c)).steps.empty()) << "'" << static_cast<char>(c) << "'";
      EXPECT_GT(font_.glyph(static_cast<std::uint8_t>(c)).advance, 0) << "'" << static_cast<char>(c) << "'";
    }
  EXPECT_TRUE(font_.has(' '));
  EXPECT_TRUE(font_.has(0xF8));   // °
  EXPECT_FALSE(font_.has(0x7F));  // ⌂ is not a Hershey glyph
}

// The texts the magazine draws with its stroked fonts (code page 437).
TEST_P(BuiltStrokeFont, CarriesEveryCharacterOfTheMagazinesTexts) {
  for (std::string_view text : {"Loading ZV data...", "Cikkek c\xA1mei ", "Paletta ", "h", "DISCOnnetting",
                                "Beijedt\x82l mi?", "Wan okod r\xA0..."})
    for (char c : text) EXPECT_TRUE(font_.has(static_cast<std::uint8_t>(c))) << "'" << c << "' of \"" << text << "\"";
}

// á é ó ö ô ú ü û É Ö Ü keep their letter whole and add an accent above it; í replaces the dot.
TEST_P(BuiltStrokeFont, HungarianLettersAreTheirBaseWithAnAccentAbove) {
  const std::vector<std::pair<std::uint8_t, char>> letters = {{0xA0, 'a'}, {0x82, 'e'}, {0xA2, 'o'}, {0x94, 'o'},
                                                              {0x93, 'o'}, {0xA3, 'u'}, {0x81, 'u'}, {0x96, 'u'},
                                                              {0x90, 'E'}, {0x99, 'O'}, {0x9A, 'U'}};
  for (const auto& [code, base] : letters) {
    const StrokeGlyph& accented = font_.glyph(code);
    const StrokeGlyph& plain = font_.glyph(static_cast<std::uint8_t>(base));
    ASSERT_GT(accented.steps.size(), plain.steps.size()) << "0x" << std::hex << int(code);
    EXPECT_EQ(accented.advance, plain.advance);
    EXPECT_TRUE(std::equal(plain.steps.begin(), plain.steps.end(), accented.steps.begin())) << int(code);
    const int baseTop = Top(static_cast<std::uint8_t>(base));
    for (auto s = accented.steps.begin() + static_cast<std::ptrdiff_t>(plain.steps.size()); s != accented.steps.end();
         ++s)
      EXPECT_GT(s->y, baseTop) << "0x" << std::hex << int(code) << ": the accent reaches into the letter";
  }

  // í: the stem of i, and above the small letters an accent instead of i's dot.
  const StrokeGlyph& iAcute = font_.glyph(0xA1);
  const StrokeGlyph& i = font_.glyph('i');
  EXPECT_EQ(iAcute.advance, i.advance);
  EXPECT_NE(iAcute.steps, i.steps);
  EXPECT_GT(Top(0xA1), Top('x'));
  int lowest = INT_MAX, iLowest = INT_MAX;
  for (const StrokeStep& s : iAcute.steps) lowest = std::min(lowest, int{s.y});
  for (const StrokeStep& s : i.steps) iLowest = std::min(iLowest, int{s.y});
  EXPECT_EQ(lowest, iLowest);
}

INSTANTIATE_TEST_SUITE_P(Fonts, BuiltStrokeFont,
                         ::testing::Values(BuiltFont{"trip.chr", 16677}, BuiltFont{"scri.chr", 10987},
                                           BuiltFont{"tscr.chr", 17355}),
                         [](const auto& info) { return std::string(info.param.file).substr(0, 4); });

}  // namespace
}  // namespace zv
