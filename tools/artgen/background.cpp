// zv_alap6.gif, the screen of the main phase: the masthead above, the main window in the
// middle with a metal pillar on each side (the sound bars sit in their recesses), and the
// status line below with its buttons, icons and text fields.

#include "chrome.h"
#include "lettering.h"
#include "palette.h"
#include "pictures.h"
#include "platform/dos/cp437.h"
#include "platform/video/graphics.h"

namespace zv::art {
namespace {

constexpr int kMastheadBottom = 103;                 // the masthead is rows 0-103
constexpr int kWindowLeft = 19, kWindowRight = 620;  // the main window (19,104)-(620,461)
constexpr int kWindowBottom = 461;
constexpr int kStatusTop = 462;

const Ramp kMetal = ramp::kGrey;

// A night sky over the magazine's name: copper-bar blue, a scatter of stars.
void Sky(Canvas& c) {
  for (int y = 0; y <= kMastheadBottom; ++y)
    for (int x = 0; x < 640; ++x) c.Dot(x, y, Dithered(ramp::kBlue, 8 + y * 84 / kMastheadBottom, x, y));
  Scatter s(1997);
  for (int i = 0; i < 90; ++i) {
    const int x = s.Below(640), y = s.Below(kMastheadBottom - 8);
    const int kind = s.Below(10);
    c.Dot(x, y, kind < 6 ? ramp::kIce[9 + s.Below(5)] : ega::kWhite);
    if (kind == 9) {  // a few twinkle
      c.Dot(x - 1, y, ramp::kIce[10]), c.Dot(x + 1, y, ramp::kIce[10]);
      c.Dot(x, y - 1, ramp::kIce[10]), c.Dot(x, y + 1, ramp::kIce[10]);
    }
  }
}

void Masthead(Canvas& c) {
  Sky(c);
  const Lettering logo{kTriplex, 10, just::kLeft, just::kTop};
  Finish chrome;
  chrome.chrome = true;
  chrome.rim = ramp::kIce[1];
  chrome.shadowColour = ramp::kBlue[1];
  Display(c, 20, 8, "ZENDAVOR", logo, 2, chrome);

  // The issue number in fire, and the particulars under it.
  const Lettering script{kTriplexScript, 7, just::kLeft, just::kTop};
  Finish fire;
  fire.fill = ramp::kFire, fire.topLevel = 230, fire.bottomLevel = 80;
  fire.rim = ramp::kFire[2], fire.shadowColour = ramp::kBlue[1], fire.shadowOffset = 3, fire.shine = false;
  Display(c, 526, 6, "#1", script, 2, fire);

  const Lettering small{0, 1, just::kLeft, just::kTop};
  c.Text(518, 72, "diskmagazin"_cp, small, ramp::kIce[13]);
  c.Text(510, 84, "1997 augusztus"_cp, small, ramp::kFire[11]);
  c.Text(34, 86, "a Blorvik lapja - játék, demó, zene, kód, hírek"_cp, small, ramp::kIce[11]);

  // The masthead's lower edge: a chrome rail.
  constexpr int kRail[] = {13, 10, 7, 4};
  for (int i = 0; i < 4; ++i) c.Line(0, 99 + i, 639, 99 + i, kMetal[kRail[i]]);
  c.Line(0, kMastheadBottom, 639, kMastheadBottom, ramp::kTeal[9]);
}

// The metal pillars beside the main window: a turned column, light in the middle.
void Pillar(Canvas& c, int x1, int x2) {
  constexpr int kShades[] = {5, 8, 10, 12, 13, 14, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 3};
  const int w = x2 - x1 + 1;
  for (int i = 0; i < w; ++i) c.Line(x1 + i, kMastheadBottom + 1, x1 + i, kWindowBottom, kMetal[kShades[i * 17 / w]]);
  // Rivets, down to the names of the sound bars.
  for (int y = 124; y < 330; y += 48) {
    const int cx = x1 + w / 2;
    c.Disc(cx, y, 2, kMetal[6]);
    c.Dot(cx - 1, y - 1, ega::kWhite);
  }
}

// The recess of a sound bar, and its name written down the pillar above it.
void SoundBarRecess(Canvas& c, int x1, int x2, std::string_view name) {
  c.Fill(x1, 383, x2, 449, ega::kBlack);
  c.Bevel(x1 - 1, 382, x2 + 1, 450, kMetal[14], kMetal[2], true);
  const Lettering small{0, 1, just::kLeft, just::kTop};
  const int x = (x1 + x2) / 2 - 3;
  const int top = 374 - 10 * static_cast<int>(name.size());
  for (std::size_t i = 0; i < name.size(); ++i) {
    const int y = top + 10 * static_cast<int>(i);
    c.Text(x + 1, y + 1, name.substr(i, 1), small, kMetal[15]);
    c.Text(x, y, name.substr(i, 1), small, kMetal[1]);
  }
}

void WindowEdge(Canvas& c) {
  // A teal line round the main window, as the selection bar is drawn.
  c.Line(kWindowLeft - 1, kMastheadBottom, kWindowLeft - 1, kWindowBottom, ramp::kTeal[9]);
  c.Line(kWindowRight + 1, kMastheadBottom, kWindowRight + 1, kWindowBottom, ramp::kTeal[9]);
}

void StatusLine(Canvas& c) {
  constexpr int kRows[] = {14, 12, 10, 10, 9, 9, 9, 8, 8, 8, 7, 7, 7, 6, 6, 5, 4, 2};
  for (int i = 0; i < 18; ++i) c.Line(0, kStatusTop + i, 639, kStatusTop + i, kMetal[kRows[i]]);
  // The text fields are cleared to black by the program; each sits in a sunken slot.
  auto field = [&](int x1, int x2) {
    c.Fill(x1, 464, x2, 477, ega::kBlack);
    c.Bevel(x1 - 1, 463, x2 + 1, 478, kMetal[15], kMetal[3], true);
  };
  field(86, 194);   // item number and page counter (the clock uses both)
  field(210, 550);  // the title of the selected item
  // Page buttons: the left one fills x 0-17 and x 18 is a black gap; the right one's tile
  // (621-638) has a black rim, and x 639 stays black for the viewer's down button at 622.
  ArrowButton(c, 0, kStatusTop, Arrow::kLeft, false);
  c.Line(18, kStatusTop, 18, 479, ega::kBlack);
  ArrowButton(c, 621, kStatusTop, Arrow::kRight, false);
  c.Line(639, kStatusTop, 639, 479, ega::kBlack);
  ColourIcon(c, 29, kStatusTop, false);
  SaveIcon(c, 564, kStatusTop, false);
}

}  // namespace

void DrawBackground(Canvas& c) {
  Masthead(c);
  Pillar(c, 0, kWindowLeft - 2);
  Pillar(c, kWindowRight + 2, 639);
  SoundBarRecess(c, 2, 15, "HANG"_cp);
  SoundBarRecess(c, 623, 637, "ERÖ"_cp);
  WindowEdge(c);
  c.Fill(kWindowLeft, kMastheadBottom + 1, kWindowRight, kWindowBottom, ega::kBlack);
  StatusLine(c);
}

}  // namespace zv::art
