/*
 * Builds display text from masks and repeated text passes, painted back to front so that later
 * layers cover earlier ones.
 */
#include "lettering.h"

#include <algorithm>
#include <string>

#include "platform/video/graphics.h"

namespace zv::art {

Mask Display(Canvas& c, int x, int y, std::string_view text, const Lettering& how, int weight, const Finish& f) {
  const Mask letters = c.TextMask(x, y, text, how, weight);
  const int top = letters.top(), bottom = letters.bottom();
  // Kept at 1 or more because the shading below divides by it.
  const int span = std::max(1, bottom - top);
  const Mask rim = letters.Grown(1);
  if (f.shadow) c.Paint(rim.Shifted(f.shadowOffset, f.shadowOffset).Minus(rim), f.shadowColour);
  c.Paint(rim.Minus(letters), f.rim);
  if (f.chrome) {
    // For letters spanning rows 0 to 40 the horizon is row 22: the sky falls from level 240 to 97
    // at row 21, and the ground climbs from 69 at row 23 to 230 at row 40.
    const int horizon = top + span * 11 / 20;
    c.Paint(letters, [&](int px, int py) {
      if (py < horizon) return Dithered(ramp::kIce, 240 - (py - top) * 150 / std::max(1, horizon - top), px, py);
      if (py == horizon) return ramp::kIce[15];
      return Dithered(ramp::kBrown, 60 + (py - horizon) * 170 / std::max(1, bottom - horizon), px, py);
    });
  } else {
    c.Paint(letters, [&](int px, int py) {
      const int level = f.topLevel + (f.bottomLevel - f.topLevel) * (py - top) / span;
      // Without dithering, level 230 gives entry 14 and level 80 entry 4; only even entries are
      // used, so bands are 32 levels high.
      return f.dither ? Dithered(f.fill, level, px, py) : f.fill[level / 32 * 2];
    });
  }
  if (f.shine) c.Paint(letters.Minus(letters.Shifted(0, 1)).Minus(letters.Shifted(1, 0)), ega::kWhite);
  return letters;
}

int FittingSize(Canvas& c, std::string_view text, int font, int largest, int width, int weight) {
  // The margin is the weight on both sides plus two pixels for the rim. Size 1 is returned even
  // when the text is still too wide.
  int size = largest;
  while (size > 1 && c.TextWidth(text, {font, size, just::kLeft, just::kTop}) + 2 * weight + 2 > width) --size;
  return size;
}

void OutlinedText(Canvas& c, int x, int y, std::string_view text, const Lettering& how, std::uint8_t colour,
                  std::uint8_t outline) {
  // These six offsets surround the pair of passes at x and x + 1, and must come first so the
  // colour lands on top.
  for (const Point d : {Point{-1, 0}, Point{2, 0}, Point{0, -1}, Point{1, 1}, Point{0, 1}, Point{1, -1}})
    c.Text(x + d.x, y + d.y, text, how, outline);
  c.Text(x, y, text, how, colour);
  c.Text(x + 1, y, text, how, colour);
}

void SectionTag(Canvas& c, int section, std::uint8_t colour) {
  const std::string tag = "ZENDAVOR #1 * " + std::to_string(section) + ". rovat";
  const Lettering small{0, 1, just::kRight, just::kBottom};
  c.Text(c.width() - 6, c.height() - 5, tag, small, colour);
}

}  // namespace zv::art
