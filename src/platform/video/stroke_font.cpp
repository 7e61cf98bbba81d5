/*
 * Converts stroke fonts between a table of 256 glyphs and a packed byte image. Reading goes
 * through the header, the directory and the total size before it fills a glyph; writing checks the
 * font in a first pass, then emits header, directory and steps in that order. Both directions
 * share the 7-bit coordinate packing and the rule that a glyph exists when it has an advance or
 * steps. Bad input makes the reader return nothing with a message, while the writer throws.
 */
#include "platform/video/stroke_font.h"

#include <algorithm>

#include <cstddef>
#include <stdexcept>

namespace zv {

namespace {

constexpr std::array<std::uint8_t, 4> kMagic = {'Z', 'V', 'S', 'F'};
constexpr std::uint8_t kVersion = 1;
constexpr std::size_t kHeaderSize = 9;
constexpr std::size_t kRecordSize = 4;
constexpr std::size_t kStepSize = 2;
constexpr std::uint8_t kDrawFlag = 0x80;
constexpr std::uint8_t kValueBits = 0x7F;

std::string Hex(unsigned code) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  return std::string("0x") + kDigits[(code >> 4) & 0xF] + kDigits[code & 0xF];
}

// 7-bit two's complement.
std::int8_t Unpack7(std::uint8_t bits) {
  // The mask drops bit 7, so Parse can pass byte 0 with its draw flag still set. 0x3F gives 63,
  // 0x40 gives 64 - 128 = -64, and 0x7F gives -1.
  const int v = bits & kValueBits;
  return static_cast<std::int8_t>(v >= 64 ? v - 128 : v);
}

// Keeps the low seven bits, so -1 becomes 0x7F. A value out of range would wrap silently (64 would
// read back as -64), so Serialize checks the range first.
std::uint8_t Pack7(int v) { return static_cast<std::uint8_t>(v & kValueBits); }

// Reads two bytes without a bounds check; the caller must know that at + 1 lies inside the span.
unsigned Word(std::span<const std::uint8_t> bytes, std::size_t at) {
  return bytes[at] | (static_cast<unsigned>(bytes[at + 1]) << 8);
}

bool HasContent(const StrokeGlyph& g) { return g.advance != 0 || !g.steps.empty(); }

}  // namespace

std::optional<StrokeFont> StrokeFont::Parse(std::span<const std::uint8_t> bytes, std::string& error) {
  auto fail = [&error](std::string message) -> std::optional<StrokeFont> {
    error = std::move(message);
    return std::nullopt;
  };
  // Must come first: the header fields below are read at fixed offsets up to byte 8.
  if (bytes.size() < kHeaderSize)
    return fail("file is " + std::to_string(bytes.size()) + " bytes, shorter than the " + std::to_string(kHeaderSize) +
                "-byte header");
  for (std::size_t i = 0; i < kMagic.size(); ++i)
    if (bytes[i] != kMagic[i]) return fail("not a stroke font: the file does not start with \"ZVSF\"");
  if (bytes[4] != kVersion)
    return fail("stroke font version " + std::to_string(bytes[4]) + " is not supported (this reader knows 1)");

  StrokeFont font;
  font.ascent = bytes[5];
  font.descent = bytes[6];
  if (font.ascent < 1 || font.ascent > kMaxAscent)
    return fail("ascent " + std::to_string(font.ascent) + " is outside 1.." + std::to_string(kMaxAscent));
  if (font.descent > kMaxDescent)
    return fail("descent " + std::to_string(font.descent) + " is outside 0.." + std::to_string(kMaxDescent));

  const std::size_t count = Word(bytes, 7);
  if (count == 0) return fail("the font has no glyphs");
  if (count > font.glyphs.size())
    return fail("glyph count " + std::to_string(count) + " exceeds the 256 codes of a font");
  // With 2 glyphs the steps start at 9 + 2 * 4 = 17.
  const std::size_t stepsAt = kHeaderSize + count * kRecordSize;
  if (bytes.size() < stepsAt)
    return fail("the directory of " + std::to_string(count) + " glyphs needs " + std::to_string(count * kRecordSize) +
                " bytes, but only " + std::to_string(bytes.size() - kHeaderSize) + " follow the header");

  // All counts are checked against the file before anything is allocated.
  std::size_t totalSteps = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t at = kHeaderSize + i * kRecordSize;
    const unsigned code = bytes[at];
    // Strict order also rules out duplicates. A repeated code would make the second pass append
    // its steps to those of the earlier glyph.
    if (i > 0 && code <= bytes[at - kRecordSize])
      return fail("glyph " + Hex(code) + " follows glyph " + Hex(bytes[at - kRecordSize]) + ": codes must increase");
    const unsigned steps = Word(bytes, at + 2);
    if (bytes[at + 1] == 0 && steps == 0) return fail("glyph " + Hex(code) + " has neither advance nor steps");
    totalSteps += steps;
  }
  const std::size_t stepBytes = bytes.size() - stepsAt;
  // Once this holds, the second pass can read every promised step without further bounds checks.
  if (totalSteps * kStepSize > stepBytes)
    return fail("the directory promises " + std::to_string(totalSteps) + " steps (" +
                std::to_string(totalSteps * kStepSize) + " bytes), but only " + std::to_string(stepBytes) +
                " bytes follow it");
  // The resource container pads the file to its slot with zero bytes; anything else after the
  // last step is not ours.
  if (std::any_of(bytes.begin() + static_cast<std::ptrdiff_t>(stepsAt + totalSteps * kStepSize), bytes.end(),
                  [](std::uint8_t b) { return b != 0; }))
    return fail(std::to_string(stepBytes - totalSteps * kStepSize) + " bytes follow the last glyph's steps");

  // Records hold step counts, not offsets, so this position runs on from one glyph to the next and
  // the glyphs must be read in directory order.
  std::size_t at = stepsAt;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t record = kHeaderSize + i * kRecordSize;
    StrokeGlyph& g = font.glyphs[bytes[record]];
    g.advance = bytes[record + 1];
    const unsigned steps = Word(bytes, record + 2);
    g.steps.reserve(steps);
    for (unsigned s = 0; s < steps; ++s, at += kStepSize) {
      const std::uint8_t b0 = bytes[at], b1 = bytes[at + 1];
      if (b1 & ~kValueBits)
        return fail("glyph " + Hex(bytes[record]) + " step " + std::to_string(s) + " has its reserved bit set");
      const bool draw = (b0 & kDrawFlag) != 0;
      if (s == 0 && draw)
        return fail("glyph " + Hex(bytes[record]) + " starts with a draw; its first step must move the pen");
      g.steps.push_back({Unpack7(b0), Unpack7(b1), draw});
    }
  }
  // Clears a message left from an earlier call, so an empty error goes with success.
  error.clear();
  return font;
}

std::vector<std::uint8_t> StrokeFont::Serialize() const {
  if (ascent < 1 || ascent > kMaxAscent)
    throw std::invalid_argument("ascent " + std::to_string(ascent) + " is outside 1.." + std::to_string(kMaxAscent));
  if (descent < 0 || descent > kMaxDescent)
    throw std::invalid_argument("descent " + std::to_string(descent) + " is outside 0.." + std::to_string(kMaxDescent));
  // The first pass validates and counts, so nothing is written for a font that is refused and the
  // buffer can be sized exactly.
  std::size_t count = 0, totalSteps = 0;
  for (unsigned code = 0; code < glyphs.size(); ++code) {
    const StrokeGlyph& g = glyphs[code];
    if (!HasContent(g)) continue;
    if (g.steps.size() > 0xFFFF)
      throw std::invalid_argument("glyph " + Hex(code) + " has " + std::to_string(g.steps.size()) +
                                  " steps, more than 65535");
    if (!g.steps.empty() && g.steps.front().draw)
      throw std::invalid_argument("glyph " + Hex(code) + " starts with a draw");
    for (std::size_t s = 0; s < g.steps.size(); ++s) {
      const StrokeStep& step = g.steps[s];
      // An int8_t holds -128..127, more than the seven bits of the file.
      if (step.x < kMinCoordinate || step.x > kMaxCoordinate || step.y < kMinCoordinate || step.y > kMaxCoordinate)
        throw std::invalid_argument("glyph " + Hex(code) + " step " + std::to_string(s) + " at (" +
                                    std::to_string(step.x) + ", " + std::to_string(step.y) + ") is outside -64..63");
    }
    ++count;
    totalSteps += g.steps.size();
  }
  if (count == 0) throw std::invalid_argument("the font has no glyphs");

  // The put lambda does not check bounds, so this size must match what is written below: one glyph
  // of 3 steps takes 9 + 4 + 6 = 19 bytes.
  std::vector<std::uint8_t> out(kHeaderSize + count * kRecordSize + totalSteps * kStepSize);
  std::size_t at = 0;
  auto put = [&out, &at](unsigned byte) { out[at++] = static_cast<std::uint8_t>(byte); };
  for (std::uint8_t b : kMagic) put(b);
  put(kVersion);
  put(static_cast<unsigned>(ascent));
  put(static_cast<unsigned>(descent));
  // Low byte first; a full font of 256 glyphs is written as 0x00, 0x01.
  put(count & 0xFF);
  put(count >> 8);
  // Walking the table by index yields the increasing codes that Parse demands. The skip test must
  // be the one used for counting.
  for (unsigned code = 0; code < glyphs.size(); ++code) {
    const StrokeGlyph& g = glyphs[code];
    if (!HasContent(g)) continue;
    put(code);
    put(g.advance);
    put(g.steps.size() & 0xFF);
    put(g.steps.size() >> 8);
  }
  // Needs no content test, since a glyph left out of the directory has no steps to write.
  for (const StrokeGlyph& g : glyphs)
    for (const StrokeStep& step : g.steps) {
      // A draw to x = -1 gives 0x80 | 0x7F = 0xFF.
      put((step.draw ? kDrawFlag : 0u) | Pack7(step.x));
      put(Pack7(step.y));
    }
  return out;
}

// An absent glyph is an empty record, so the table entry itself is the empty glyph.
const StrokeGlyph& StrokeFont::glyph(std::uint8_t code) const { return glyphs[code]; }

// A glyph with steps but a zero advance also counts as present.
bool StrokeFont::has(std::uint8_t code) const { return HasContent(glyphs[code]); }

}  // namespace zv
