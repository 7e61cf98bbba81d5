/*
 * Checks the stroke font format in both directions, starting from one small font built in memory.
 * Serialize turns it into bytes and Parse must give back an equal font, also when zero padding
 * follows. The refusal tests each spoil a fresh copy in one place: damaged bytes make Parse return
 * nothing and fill in the error text, while a font that the format cannot hold makes Serialize
 * throw. The byte offsets used for the damage depend on the exact glyphs of the small font, so a
 * change to it means changing them too.
 */
#include "platform/video/stroke_font.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace zv {
namespace {

using Bytes = std::vector<std::uint8_t>;

// 'A' with two runs, a space, and a glyph at the corners of the coordinate range.
StrokeFont SmallFont() {
  StrokeFont f;
  f.ascent = 21;
  f.descent = 7;
  f.glyphs[' '].advance = 16;
  // A step is x, y and whether the pen draws on its way there. A step that does not draw starts a
  // new run, here the first and the fourth.
  f.glyphs['A'] = {18, {{1, 0, false}, {9, 21, true}, {17, 0, true}, {4, 7, false}, {14, 7, true}}};
  f.glyphs[0xFF] = {3, {{-64, 63, false}, {63, -64, true}, {0, 0, true}}};
  return f;
}

// Header (9) + directory of ' ', 'A', 0xFF (12) + 8 steps (16).
constexpr std::size_t kDirectory = 9, kSteps = 21;

TEST(StrokeFont, SerializeAndParseRoundTrip) {
  const StrokeFont font = SmallFont();
  const Bytes bytes = font.Serialize();
  // 21 + 8 * 2 = 37 bytes, as each step takes two.
  EXPECT_EQ(bytes.size(), kSteps + 8 * 2);
  std::string error;
  const auto parsed = StrokeFont::Parse(bytes, error);
  ASSERT_TRUE(parsed) << error;
  EXPECT_EQ(*parsed, font);
  EXPECT_EQ(parsed->Serialize(), bytes);

  // As the resource container carries it: padded to its slot with zero bytes.
  Bytes padded = bytes;
  // Only zeros may follow the last glyph; the malformed cases below add a 7 and are refused.
  padded.resize(bytes.size() + 300, 0);
  const auto fromSlot = StrokeFont::Parse(padded, error);
  ASSERT_TRUE(fromSlot) << error;
  EXPECT_EQ(*fromSlot, font);
}

TEST(StrokeFont, AbsentGlyphIsEmptyAndSpaceIsPresent) {
  std::string error;
  const auto font = StrokeFont::Parse(SmallFont().Serialize(), error);
  ASSERT_TRUE(font) << error;
  EXPECT_FALSE(font->has('B'));
  // Asking for an absent glyph is allowed and gives an empty one, so has() is what tells it from a
  // glyph that is there.
  EXPECT_EQ(font->glyph('B').advance, 0);
  EXPECT_TRUE(font->glyph('B').steps.empty());
  EXPECT_TRUE(font->has(' '));
  EXPECT_EQ(font->glyph(' ').advance, 16);
  EXPECT_EQ(font->glyph('A').steps.size(), 5u);
}

struct Malformed {
  const char* name;
  std::function<void(Bytes&)> damage;
  const char* message;
};

TEST(StrokeFont, ParseRefusesMalformedFiles) {
  // The header holds the magic in bytes 0-3, then version, ascent, descent and the glyph count,
  // low byte first: 1 and 1 make 257. A directory record is code, advance and a two-byte step
  // count, so kDirectory + 7 is the high byte for 'A', and 0xFF there claims 65285 steps. In a
  // step the top bit of the first byte means draw and that of the second is reserved; steps count
  // from 0.
  const std::vector<Malformed> cases = {
      {"empty", [](Bytes& b) { b.clear(); }, "shorter than the 9-byte header"},
      {"cut in the header", [](Bytes& b) { b.resize(6); }, "shorter than the 9-byte header"},
      {"bad magic", [](Bytes& b) { b[0] = 'X'; }, "does not start with \"ZVSF\""},
      {"other version", [](Bytes& b) { b[4] = 2; }, "version 2 is not supported"},
      {"ascent 0", [](Bytes& b) { b[5] = 0; }, "ascent 0 is outside 1..63"},
      {"ascent too big", [](Bytes& b) { b[5] = 64; }, "ascent 64 is outside"},
      {"descent too big", [](Bytes& b) { b[6] = 200; }, "descent 200 is outside"},
      {"no glyphs", [](Bytes& b) { b[7] = 0; }, "no glyphs"},
      {"more than 256 glyphs", [](Bytes& b) { b[7] = 1, b[8] = 1; }, "glyph count 257 exceeds"},
      {"directory beyond the end", [](Bytes& b) { b[7] = 200; }, "directory of 200 glyphs needs 800 bytes"},
      {"codes out of order", [](Bytes& b) { std::swap(b[kDirectory], b[kDirectory + 4]); }, "codes must increase"},
      {"code twice", [](Bytes& b) { b[kDirectory + 4] = ' '; }, "codes must increase"},
      {"record without content", [](Bytes& b) { b[kDirectory + 1] = 0; }, "has neither advance nor steps"},
      {"step count beyond the end", [](Bytes& b) { b[kDirectory + 7] = 0xFF; }, "bytes), but only 16 bytes follow"},
      {"last step cut", [](Bytes& b) { b.pop_back(); }, "but only 15 bytes follow"},
      {"bytes after the last glyph", [](Bytes& b) { b.insert(b.end(), {0, 7}); }, "2 bytes follow the last glyph"},
      {"first step draws", [](Bytes& b) { b[kSteps] |= 0x80; }, "glyph 0x41 starts with a draw"},
      {"reserved bit", [](Bytes& b) { b[kSteps + 3] |= 0x80; }, "glyph 0x41 step 1 has its reserved bit set"},
  };
  for (const Malformed& c : cases) {
    Bytes bytes = SmallFont().Serialize();
    c.damage(bytes);
    std::string error;
    EXPECT_FALSE(StrokeFont::Parse(bytes, error)) << c.name;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": got \"" << error << "\"";
  }
}

TEST(StrokeFont, SerializeRefusesWhatTheFileCannotHold) {
  // Coordinates have seven bits, -64 to 63, so 64 and -65 are the nearest values that do not fit.
  const std::vector<std::pair<const char*, std::function<void(StrokeFont&)>>> cases = {
      {"x beyond 63", [](StrokeFont& f) { f.glyphs['A'].steps[1].x = 64; }},
      {"y below -64", [](StrokeFont& f) { f.glyphs['A'].steps[1].y = -65; }},
      {"starts with a draw", [](StrokeFont& f) { f.glyphs['A'].steps[0].draw = true; }},
      {"ascent 0", [](StrokeFont& f) { f.ascent = 0; }},
      {"negative descent", [](StrokeFont& f) { f.descent = -1; }},
      {"no glyphs", [](StrokeFont& f) { f.glyphs = {}; }},
  };
  for (const auto& [name, damage] : cases) {
    StrokeFont font = SmallFont();
    damage(font);
    EXPECT_THROW(font.Serialize(), std::invalid_argument) << name;
  }
}

}  // namespace
}  // namespace zv
