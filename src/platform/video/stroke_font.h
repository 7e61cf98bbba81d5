#pragma once
// Stroked fonts (trip.chr, scri.chr, tscr.chr): each glyph is a pen path of straight lines.
//
// File layout, all numbers little-endian:
//
//   offset   size   field
//   0        4      magic "ZVSF"
//   4        1      version, 1
//   5        1      ascent: height of capitals above the baseline, 1..63 units
//   6        1      descent: depth of the lowest stroke below the baseline, 0..63 units
//   7        2      glyph count n, 1..256
//   9        4 * n  directory, one record per glyph, codes strictly increasing:
//                     +0 code (CP437 byte), +1 advance (units), +2 step count (16 bits)
//   9 + 4n   2 * s  the steps of every glyph, glyph after glyph in directory order;
//                   s is the sum of the step counts; only zero bytes (the container's
//                   padding) may follow the last step.
//
// A step is two bytes:
//   byte 0: bit 7 = draw flag, bits 0-6 = x
//   byte 1: bit 7 = 0 (reserved), bits 0-6 = y
// x and y are 7-bit two's complement numbers (-64..63). A step with the draw flag draws a
// line from the pen to (x, y); without it the pen is lifted and moved there. The first step of
// a glyph is a move, since the pen has no place before it. A glyph without steps (the space)
// still has an advance; a record with neither is refused.
//
// One unit is one pixel of the font at its base size; the graphics layer scales it.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zv {

// One step of a glyph's pen path, in the font's units: x grows right from the glyph's left
// edge, y grows UP from the baseline. draw=false moves the pen, draw=true draws a line to (x,y).
struct StrokeStep {
  std::int8_t x;
  std::int8_t y;
  bool draw;
  bool operator==(const StrokeStep&) const = default;
};

struct StrokeGlyph {
  std::uint8_t advance = 0;
  std::vector<StrokeStep> steps;
  bool operator==(const StrokeGlyph&) const = default;
};

class StrokeFont {
 public:
  // Coordinates a file can hold, and the limits of ascent and descent.
  static constexpr int kMinCoordinate = -64;
  static constexpr int kMaxCoordinate = 63;
  static constexpr int kMaxAscent = 63;
  static constexpr int kMaxDescent = 63;

  // Reads a font file. On failure returns nothing and says why in `error`.
  static std::optional<StrokeFont> Parse(std::span<const std::uint8_t> bytes, std::string& error);

  // The file image of this font. Throws std::invalid_argument when the font holds something the
  // file cannot (a coordinate outside -64..63, a glyph that starts with a draw, an ascent
  // outside 1..63, more than 65535 steps in one glyph, no glyph at all).
  std::vector<std::uint8_t> Serialize() const;

  const StrokeGlyph& glyph(std::uint8_t code) const;  // an empty glyph (advance 0) when absent
  bool has(std::uint8_t code) const;

  bool operator==(const StrokeFont&) const = default;

  int ascent = 0;   // height of capitals above the baseline, in units
  int descent = 0;  // depth of descenders below the baseline, in units (positive number)
  std::array<StrokeGlyph, 256> glyphs{};
};

}  // namespace zv
