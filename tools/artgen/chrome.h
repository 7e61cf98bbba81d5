#pragma once
// The status line's buttons and icons. The background carries them at rest; the small button
// pictures show them pressed (or, for the viewer, turned up and down), so both are drawn by
// the same code. Only the EGA colours and the greys are used: the button files carry a
// colour table of 32 entries.

#include "canvas.h"

namespace zv::art {

enum class Arrow { kLeft, kRight, kUp, kDown };

constexpr int kButtonSize = 18;                   // the arrow buttons are 18 x 18
constexpr int kIconWidth = 46, kIconHeight = 18;  // the colour-screen and export icons

// An 18 x 18 arrow button with its top-left corner at (x, y).
void ArrowButton(Canvas& c, int x, int y, Arrow arrow, bool pressed);
// The colour-screen icon: six paint pots, lit while the colour screen is open.
void ColourIcon(Canvas& c, int x, int y, bool active);
// The export icon: a page going onto a floppy, lit while the article is written.
void SaveIcon(Canvas& c, int x, int y, bool active);

}  // namespace zv::art
