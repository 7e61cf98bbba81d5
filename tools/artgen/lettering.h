#pragma once
// Display lettering for mastheads and title pages: the stroked fonts drawn thick, filled with
// a shaded ramp (or the sky-and-ground of chrome letters), with a rim, a shine on the upper
// edges and a drop shadow.

#include <cstdint>
#include <string_view>

#include "canvas.h"
#include "palette.h"
#include "platform/video/graphics.h"

namespace zv::art {

// The stroked fonts as a Lettering names them, and the 8x8 font's small lettering.
inline constexpr int kTriplex = static_cast<int>(Font::kTriplex);
inline constexpr int kScript = static_cast<int>(Font::kScript);
inline constexpr int kTriplexScript = static_cast<int>(Font::kTriplexScript);
inline constexpr Lettering kSmall{0, 1, just::kLeft, just::kTop};
inline constexpr Lettering kSmallCentred{0, 1, just::kCentre, just::kTop};

struct Finish {
  Ramp fill = ramp::kFire;
  int topLevel = 230, bottomLevel = 80;  // dithered levels of the ramp, 0-240, top to bottom
  bool chrome = false;                   // ice sky above the middle, brown ground below
  std::uint8_t rim = 0;                  // an outline one pixel wide
  bool shadow = true;
  std::uint8_t shadowColour = 0;
  int shadowOffset = 4;
  bool shine = true;   // white along the upper and left edges
  bool dither = true;  // false: the ramp's shades in plain bands, which packs smaller
};

// Draws the text and returns the pixels its letters cover (without rim and shadow).
Mask Display(Canvas& c, int x, int y, std::string_view text, const Lettering& how, int weight, const Finish& f);

// The largest size up to `largest` at which the text, drawn `weight` pixels thick, is at most
// `width` pixels wide.
int FittingSize(Canvas& c, std::string_view text, int font, int largest, int width, int weight);

// Script text made bolder by a second pass one pixel to the right, ringed in `outline`.
void OutlinedText(Canvas& c, int x, int y, std::string_view text, const Lettering& how, std::uint8_t colour,
                  std::uint8_t outline);

// The small tag every title page carries in its lower right corner: the magazine, its issue
// and the section's number.
void SectionTag(Canvas& c, int section, std::uint8_t colour);

}  // namespace zv::art
