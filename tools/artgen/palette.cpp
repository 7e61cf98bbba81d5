/*
 * Builds the 256-entry colour table and turns a brightness level at a pixel into one entry of a
 * ramp. The EGA and fire colours are copied from fixed lists, the greys come from a formula, and
 * the thirteen hues are interpolated between three key colours. MainPalette stores every shade
 * through the same Ramp objects that Dithered and the pictures index with, so moving a ramp moves
 * its colours and its users together. Channels run from 0 to 63.
 */
#include "palette.h"

#include "canvas.h"

namespace zv::art {
namespace {

// A hue's sixteen shades through three key colours: shade 0, shade 8 and shade 15.
struct HueKeys {
  Ramp ramp;
  Rgb6 dark, middle, bright;
};

constexpr HueKeys kHues[] = {
    {ramp::kIce, {2, 4, 10}, {20, 30, 46}, {58, 61, 63}},
    {ramp::kViolet, {6, 2, 12}, {30, 14, 46}, {56, 46, 63}},
    {ramp::kBlue, {0, 2, 14}, {8, 20, 56}, {40, 52, 63}},
    {ramp::kGreen, {2, 8, 2}, {14, 38, 10}, {44, 63, 36}},
    {ramp::kTeal, {0, 6, 8}, {4, 28, 32}, {18, 52, 54}},
    {ramp::kOlive, {6, 8, 2}, {30, 34, 10}, {54, 58, 30}},
    {ramp::kYellow, {12, 10, 0}, {46, 40, 4}, {63, 63, 40}},
    {ramp::kBrown, {8, 4, 2}, {34, 20, 10}, {58, 44, 30}},
    {ramp::kSkin, {14, 7, 4}, {46, 30, 20}, {63, 54, 46}},
    {ramp::kPink, {12, 4, 8}, {50, 24, 36}, {63, 50, 56}},
    {ramp::kMagenta, {10, 0, 10}, {44, 6, 44}, {63, 40, 63}},
    {ramp::kWine, {10, 0, 4}, {40, 8, 18}, {63, 36, 40}},
    {ramp::kRed, {10, 0, 0}, {44, 4, 2}, {63, 14, 10}},
};

constexpr Rgb6 kFire[16] = {{12, 0, 0},  {20, 2, 0},  {28, 4, 0},   {36, 8, 0},   {46, 14, 0},  {55, 21, 0},
                            {63, 30, 2}, {63, 38, 4}, {63, 45, 8},  {63, 50, 14}, {63, 55, 20}, {63, 59, 28},
                            {63, 62, 36}, {63, 63, 44}, {62, 62, 52}, {63, 63, 63}};

constexpr Rgb6 kEga[16] = {{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
                           {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                           {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};

// Adding den / 2 rounds to the nearest value as long as b is not below a, which holds for each
// channel in kHues. The green of kIce at shade 3 is 4 + (26 * 3 + 4) / 8 = 14, where plain
// division would give 13.
std::uint8_t Mix(int a, int b, int num, int den) { return static_cast<std::uint8_t>(a + ((b - a) * num + den / 2) / den); }

Rgb6 Between(Rgb6 a, Rgb6 b, int num, int den) {
  return {Mix(a.r, b.r, num, den), Mix(a.g, b.g, num, den), Mix(a.b, b.b, num, den)};
}

}  // namespace

std::array<Rgb6, 256> MainPalette() {
  std::array<Rgb6, 256> pal{};
  for (int i = 0; i < 16; ++i) pal[i] = kEga[i];
  // Greys fall from the EGA white at 15 to black at 31, with a breath of blue.
  for (int s = 0; s < 16; ++s) {
    // Shade 0 gives (2, 2, 3) at entry 31 and shade 15 gives (62, 62, 63) at entry 16, because
    // kGrey counts downwards.
    const auto v = static_cast<std::uint8_t>(2 + 4 * s);
    pal[ramp::kGrey[s]] = {v, v, static_cast<std::uint8_t>(std::min(63, v + 1))};
  }
  // The second half divides by 7 because shades 9 to 15 are seven steps, so shade 15 lands exactly
  // on the bright key.
  for (const HueKeys& h : kHues)
    for (int s = 0; s < 16; ++s)
      pal[h.ramp[s]] = s <= 8 ? Between(h.dark, h.middle, s, 8) : Between(h.middle, h.bright, s - 8, 7);
  for (int s = 0; s < 16; ++s) pal[ramp::kFire[s]] = kFire[s];
  return pal;
}

// Level 100 is shade 6 with 4 sixteenths left over, so pixels whose Bayer4 threshold is below 4
// get shade 7 and the others shade 6. Pass canvas coordinates, not ones relative to a shape, or
// the pattern breaks where two areas meet.
std::uint8_t Dithered(Ramp r, int level, int x, int y) {
  level = std::clamp(level, 0, 240);
  int shade = level / 16;
  if (level % 16 > Bayer4(x, y)) ++shade;
  return r[shade];
}

}  // namespace zv::art
