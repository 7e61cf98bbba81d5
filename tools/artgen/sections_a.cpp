// Title pages of sections 1-5: Kezdet, Játékok, Mr. X rovata, Inpho, War-Had.

#include <cmath>
#include <numbers>

#include "lettering.h"
#include "palette.h"
#include "pictures.h"
#include "platform/dos/cp437.h"
#include "platform/video/graphics.h"

namespace zv::art {
namespace {

// Scatters count dots over the full width, above the row bottom.
void Stars(Canvas& c, std::uint32_t seed, int count, int bottom) {
  Scatter s(seed);
  for (int i = 0; i < count; ++i) {
    // Column, row and then shade are taken from one sequence, so an extra draw or a changed order
    // moves the stars that follow.
    const int x = s.Below(c.width()), y = s.Below(bottom);
    c.Dot(x, y, ramp::kIce[8 + s.Below(8)]);
  }
}

}  // namespace

// 1. Kezdet: the sun rising over a grid plain, the first morning of the magazine.
void DrawAMult(Canvas& c) {
  const int w = c.width(), horizon = 212, cx = w / 2;
  // Sky: violet night above, wine and fire towards the horizon.
  for (int y = 0; y < horizon; ++y)
    for (int x = 0; x < w; ++x) {
      // The three bands have their own level ranges: violet climbs from 8 to 107, wine from 70 to
      // 188 and fire from 60 to 166. Each divisor is the height of its band (110, 70 and 32 rows),
      // so moving a border or the horizon means changing the divisor with it.
      std::uint8_t col;
      if (y < 110) col = Dithered(ramp::kViolet, 8 + y * 100 / 110, x, y);
      else if (y < 180) col = Dithered(ramp::kWine, 70 + (y - 110) * 120 / 70, x, y);
      else col = Dithered(ramp::kFire, 60 + (y - 180) * 110 / 32, x, y);
      c.Dot(x, y, col);
    }
  // The limit of 90 rows keeps the stars in the violet band and above the top of the sun at row
  // 106.
  Stars(c, 101, 70, 90);
  // The sun, cut by the stripes of the horizon.
  const Mask sun = c.EllipseMask(cx, horizon - 10, 96, 96);
  // Returning c.at(x, y) leaves the pixel as it was, which is how the sky shows through the
  // stripes and how the sun ends at the horizon.
  c.Paint(sun, [&](int x, int y) {
    const int fromHorizon = horizon - y;
    if (y >= horizon) return c.at(x, y);
    // A stripe starts at each multiple of 14 rows above the horizon and gets thicker further down:
    // 2 rows at 56, 3 at 42, 4 at 28 and 6 at 14. Above 70 rows the disc is whole.
    if (fromHorizon < 70 && fromHorizon % 14 < (70 - fromHorizon) / 10 + 1) return c.at(x, y);
    // The level falls from 236 at the sun's top row, 106, to 118 just above the horizon.
    return Dithered(ramp::kFire, 236 - (y - (horizon - 106)) * 120 / 106, x, y);
  });
  // Far hills against the sun.
  std::vector<Point> hills{{0, horizon}};
  // The two sines add at most 12 either way, so the ridge stays between 2 and 26 rows above the
  // horizon and the polygon does not dip into the plain.
  for (int x = 0; x <= w; x += 30) hills.push_back({x, horizon - 6 - static_cast<int>(8 + 7 * std::sin(x * 0.05) + 5 * std::sin(x * 0.13))});
  hills.push_back({w, horizon});
  c.Polygon(hills, ramp::kViolet[1]);
  // The plain: black, with a grid running to the vanishing point.
  c.Fill(0, horizon, w - 1, c.height() - 1, ega::kBlack);
  // The square term spreads the rows apart towards the viewer: 213, 214 and 216 at first, then 351
  // for k = 24. The next one would be 362, past the 358 rows of the canvas, and ends the loop.
  // Shades brighten with k and reach 15 at k = 20.
  for (int k = 1; k < 40; ++k) {
    const int y = horizon + k * k / 5 + k;
    if (y >= c.height()) break;
    c.Line(0, y, w - 1, y, ramp::kMagenta[std::min(15, 5 + k / 2)]);
  }
  // Each line starts 12 pixels from its neighbour at the horizon and ends 120 apart below the
  // canvas. The outermost ones end at x = 301 +/- 1920, so this depends on Line clipping what
  // falls outside.
  for (int k = -16; k <= 16; ++k) c.Line(cx + k * 12, horizon, cx + k * 120, c.height() + 40, ramp::kMagenta[9]);
  // Drawn after the grid so that it covers the upper ends of the lines.
  c.Line(0, horizon, w - 1, horizon, ramp::kFire[12]);

  Finish chrome;
  chrome.chrome = true, chrome.rim = ramp::kViolet[0], chrome.shadowColour = ega::kBlack;
  Display(c, cx, 14, "KEZDET", {kTriplex, 10, just::kCentre, just::kTop}, 3, chrome);
  const Lettering script{kScript, 4, just::kCentre, just::kTop};
  const Mask greeting = c.TextMask(cx, 270, "Üdvözöl a Zendavor!"_cp, script, 1);
  // The mask grown by 2 pixels goes down first as a black outline; the letters then cover its
  // middle. In the other order the greeting would vanish.
  c.Paint(greeting.Grown(2), ega::kBlack);
  c.Paint(greeting, ramp::kFire[13]);
  const Lettering small{0, 1, just::kCentre, just::kTop};
  // A black plate keeps the grid from running through the small letters. The 44 letters of 8
  // pixels take 352 of its 369 columns, so a longer text needs a wider plate.
  c.Fill(cx - 184, 314, cx + 184, 329, ega::kBlack);
  c.Text(cx, 318, "elôszó * billentyûk * a készítôk * a Blorvik"_cp, small, ramp::kIce[12]);
  SectionTag(c, 1, ramp::kMagenta[12]);
}

// 2. Játékok: a joystick and a screen of a platform game.
void DrawJatek(Canvas& c) {
  // These stars cover the whole canvas, so they have to come before the monitor and the joystick,
  // which hide those behind them.
  Stars(c, 202, 60, c.height());
  // The game screen: a monitor frame with a level in it.
  const int sx = 300, sy = 96, sw = 272, sh = 196;
  c.Fill(sx - 10, sy - 10, sx + sw + 9, sy + sh + 9, ramp::kGrey[6]);
  // The outer bevel has its light colour first and the inner one has the two swapped, so the frame
  // stands out while the screen looks sunk into it.
  c.Bevel(sx - 10, sy - 10, sx + sw + 9, sy + sh + 9, ramp::kGrey[11], ramp::kGrey[2]);
  c.Bevel(sx - 2, sy - 2, sx + sw + 1, sy + sh + 1, ramp::kGrey[2], ramp::kGrey[11]);
  c.Fill(sx, sy, sx + sw - 1, sy + sh - 1, ramp::kBlue[4]);
  // Clouds, platforms of bricks, coins, the hero and a monster.
  for (const Point cl : {Point{sx + 30, sy + 24}, Point{sx + 170, sy + 40}}) {
    c.Ellipse(cl.x, cl.y, 22, 8, ramp::kIce[13]);
    c.Ellipse(cl.x + 14, cl.y - 6, 12, 8, ramp::kIce[14]);
  }
  // Draws n bricks of 16 by 12 pixels side by side from the top left corner (x, y). The light top
  // edge, the dark right edge and the joints are painted over each brick's fill.
  auto bricks = [&](int x, int y, int n) {
    for (int i = 0; i < n; ++i) {
      const int bx = x + i * 16;
      c.Fill(bx, y, bx + 15, y + 11, ramp::kBrown[8]);
      c.Line(bx, y, bx + 15, y, ramp::kBrown[12]);
      c.Line(bx + 15, y, bx + 15, y + 11, ramp::kBrown[3]);
      c.Line(bx, y + 5, bx + 15, y + 5, ramp::kBrown[3]);
      c.Line(bx + 7, y, bx + 7, y + 5, ramp::kBrown[3]);
    }
  };
  for (int x = sx; x < sx + sw; x += 16) {
    // The screen is 272 wide, exactly 17 blocks of 16; the min keeps the last block inside the
    // frame if the width stops being a multiple of 16.
    c.Fill(x, sy + sh - 20, std::min(sx + sw - 1, x + 15), sy + sh - 1, ramp::kGreen[5]);
    c.Line(x, sy + sh - 20, std::min(sx + sw - 1, x + 15), sy + sh - 20, ramp::kGreen[12]);
  }
  bricks(sx + 40, sy + 120, 5);
  bricks(sx + 168, sy + 84, 4);
  for (int i = 0; i < 4; ++i) {
    c.Ellipse(sx + 178 + i * 14, sy + 70, 3, 5, ramp::kYellow[13]);
    c.Line(sx + 178 + i * 14, sy + 67, sx + 178 + i * 14, sy + 73, ramp::kYellow[8]);
  }
  // The hero is ours: Floppi, a walking diskette with a metal shutter for a hat, his label
  // for a face, white gloves and red sneakers, in big pixels.
  static constexpr std::string_view kHero[] = {
      ".DDDMMMMDD..", ".DDDMKMMDDD.", ".DDDMKMMDDD.", ".DDDMMMMDDD.", ".DDDDDDDDDD.",
      "WDWWWWWWWWDW", "WDWKWWWWKWDW", ".DWKWWWWKWD.", ".DWWWWWWWWD.", ".DWWKWWKWWD.",
      ".DWWWKKWWWD.", ".DDDDDDDDDD.", "...KK..KK...", "..RRR..RRR..",
  };
  // Paints each letter of the rows as a square of scale pixels. The caller passes the number of
  // rows in n, which must not exceed the array.
  auto sprite = [&](const std::string_view* rows, int n, int x, int y, int scale) {
    for (int r = 0; r < n; ++r)
      for (int k = 0; k < static_cast<int>(rows[r].size()); ++k) {
        std::uint8_t col = 0;
        switch (rows[r][k]) {
          case 'R': col = ramp::kRed[12]; break;
          case 'G': col = ramp::kGreen[10]; break;
          case 'W': col = ega::kWhite; break;
          case 'K': col = ega::kBlack; break;
          case 'D': col = ramp::kGrey[3]; break;
          case 'M': col = ramp::kGrey[11]; break;
          // This continues the loop over the letters, so a dot or an unlisted letter paints
          // nothing and the background stays visible.
          default: continue;
        }
        c.Fill(x + k * scale, y + r * scale, x + k * scale + scale - 1, y + r * scale + scale - 1, col);
      }
  };
  // Fourteen rows at scale 4 are 56 pixels high, so from sy + 64 the sneakers end right on top of
  // the bricks at sy + 120. A new scale or row count needs a new y.
  sprite(kHero, 14, sx + 70, sy + 64, 4);
  static constexpr std::string_view kMonster[] = {
      "..GGGG..", ".GGGGGG.", "GWKGGWKG", "GGGGGGGG", "GG.GG.GG", ".G....G.",
  };
  sprite(kMonster, 6, sx + 200, sy + sh - 44, 3);
  // The score line.
  const Lettering small{0, 1, just::kLeft, just::kTop};
  c.Text(sx + 6, sy + 4, "SCORE 001997"_cp, small, ega::kWhite);
  c.Text(sx + sw - 70, sy + 4, "LIVES 3"_cp, small, ega::kYellow);

  // The joystick: a black base, a stick with a red knob, two fire buttons.
  const int jx = 150, jy = 290;
  // The joystick is built from back to front: base, top plate, collar, stick, knob. Each part
  // covers the lower end of the one before.
  c.Ellipse(jx, jy + 22, 110, 22, ramp::kGrey[1]);
  c.Polygon({{jx - 100, jy - 10}, {jx + 100, jy - 10}, {jx + 110, jy + 22}, {jx - 110, jy + 22}}, ramp::kGrey[3]);
  c.Ellipse(jx, jy - 10, 100, 18, ramp::kGrey[5]);
  c.EllipseRing(jx, jy - 10, 100, 18, ramp::kGrey[8]);
  c.Ellipse(jx, jy - 12, 26, 7, ramp::kGrey[1]);
  c.ThickLine(jx, jy - 12, jx + 34, jy - 150, 6, ramp::kGrey[2]);
  c.ThickLine(jx - 3, jy - 14, jx + 31, jy - 150, 1, ramp::kGrey[7]);
  const Mask knob = c.EllipseMask(jx + 38, jy - 164, 26, 24);
  c.Paint(knob, [&](int x, int y) {
    // The brightest point lies 10 pixels left of and 12 above the knob's centre. The level drops
    // by 5 per pixel from there, to about 36 at the far edge some 40 pixels away, which makes the
    // flat ellipse look round.
    const int d = static_cast<int>(std::hypot(x - (jx + 28), y - (jy - 176)));
    return Dithered(ramp::kRed, 236 - d * 5, x, y);
  });
  for (const int bx : {jx - 64, jx + 60}) {
    // The dark ellipse, 3 pixels lower, stays visible as the side of the button under its bright
    // cap.
    c.Ellipse(bx, jy - 12, 13, 5, ramp::kRed[4]);
    c.Ellipse(bx, jy - 15, 13, 5, ramp::kRed[11]);
  }

  Finish green;
  green.fill = ramp::kGreen, green.topLevel = 236, green.bottomLevel = 90, green.rim = ramp::kGreen[1];
  Display(c, 24, 8, "Játékok"_cp, {kTriplex, 9, just::kLeft, just::kTop}, 3, green);
  const Lettering centred{0, 1, just::kCentre, just::kTop};
  c.Text(sx + sw / 2, sy + sh + 22, "tesztek * pontozás * top 10 * csalások"_cp, centred, ramp::kGreen[12]);
  SectionTag(c, 2, ramp::kGreen[9]);
}

// 3. Mr. X rovata: a man in a hat against a brick wall, lit from below, a question mark.
void DrawMrX(Canvas& c) {
  const int w = c.width(), h = c.height();
  // Bricks, lit in rings round the pool of light behind the man.
  auto ring = [](int x, int y) {
    // The distance is measured in units of an ellipse 200 wide and 160 high to each side of (236,
    // 190), so 1.0 is its edge. The pixel (336, 190) has d = 0.5 and falls in ring 2.
    const double d = std::hypot((x - 236) / 200.0, (y - 190) / 160.0);
    return d < 0.45 ? 3 : d < 0.72 ? 2 : d < 1.0 ? 1 : 0;
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Odd rows are shifted by 26, half of a 52-pixel brick, so the upright joints of
      // neighbouring rows do not line up.
      const int row = y / 20, bx = (x + (row % 2) * 26) % 52, by = y % 20;
      const int r = ring(x, y);
      const bool mortar = bx == 0 || by == 0;
      // Mortar is one shade darker than the brick in the same ring, 0-3 against 1-4, so the joints
      // show even in the darkest part.
      c.Dot(x, y, mortar ? ramp::kWine[r] : ramp::kWine[1 + r]);
    }
  // The man: hat, collar turned up, coat.
  const int mx = 236;
  const std::uint8_t sil = ega::kBlack;
  // The body parts share one black and merge into a single silhouette, so their order among
  // themselves does not matter. The hat band and the eyes must come after them.
  c.Polygon({{mx - 120, h}, {mx - 92, 250}, {mx - 40, 214}, {mx + 40, 214}, {mx + 92, 250}, {mx + 120, h}}, sil);
  c.Polygon({{mx - 46, 222}, {mx - 30, 170}, {mx + 30, 170}, {mx + 46, 222}}, sil);
  c.Ellipse(mx, 150, 34, 42, sil);
  c.Ellipse(mx, 112, 78, 13, sil);
  c.Polygon({{mx - 44, 112}, {mx - 38, 62}, {mx, 52}, {mx + 38, 62}, {mx + 44, 112}}, sil);
  c.Fill(mx - 42, 94, mx + 42, 104, ramp::kWine[5]);  // the hat band
  c.Ellipse(mx - 14, 150, 6, 3, ega::kWhite), c.Ellipse(mx + 14, 150, 6, 3, ega::kWhite);
  c.Dot(mx - 14, 150, ega::kBlack), c.Dot(mx + 14, 150, ega::kBlack);
  // The question mark.
  Finish gold;
  gold.fill = ramp::kYellow, gold.topLevel = 240, gold.bottomLevel = 120, gold.rim = ega::kBlack, gold.dither = false;
  Display(c, 470, 70, "?", {kTriplex, 10, just::kCentre, just::kTop}, 6, gold);
  Finish red;
  red.fill = ramp::kRed, red.topLevel = 236, red.bottomLevel = 120, red.rim = ega::kBlack, red.dither = false;
  Display(c, 416, 204, "MR. X", {kTriplex, 6, just::kLeft, just::kTop}, 2, red);
  const Lettering script{kTriplexScript, 5, just::kLeft, just::kTop};
  // Writing the word again one pixel to the right thickens its thin strokes.
  c.Text(440, 262, "rovata"_cp, script, ramp::kYellow[13]);
  c.Text(441, 262, "rovata"_cp, script, ramp::kYellow[13]);
  const Lettering small{0, 1, just::kLeft, just::kTop};
  c.Text(416, 312, "Hogy ki ô? Titok."_cp, small, ramp::kWine[13]);
  SectionTag(c, 3, ramp::kWine[12]);
}

// 4. Inpho: a wire globe with a satellite, and the news running along the bottom.
void DrawInpho(Canvas& c) {
  const int gx = 170, gy = 158, r = 118;
  // The globe: a dark sea lit from the upper left, under a wire net.
  c.Disc(gx, gy, r, ramp::kTeal[1]);
  // The lit disc reaches about 51 + 62 = 113 pixels from the globe's centre, so it stays inside
  // the radius of 118.
  c.Disc(gx - 34, gy - 38, 62, ramp::kTeal[2]);
  // Each parallel is a ring moved up by r * sin and narrowed to r * cos, flattened to 0.22 of its
  // width as if seen slightly from above. At 50 degrees that is 90 pixels up, 75 wide and 17 high
  // to each side. The + 1 keeps the height above zero.
  for (int lat = -50; lat <= 50; lat += 50) {
    const double a = lat * std::numbers::pi / 180;
    c.EllipseRing(gx, gy - static_cast<int>(r * std::sin(a)), static_cast<int>(r * std::cos(a)),
                  static_cast<int>(r * std::cos(a) * 0.22) + 1, ramp::kTeal[8]);
  }
  for (int lon = 0; lon < 180; lon += 45) {
    // The half-width of a meridian shrinks with its cosine: 118 at 0 degrees, 83 at 45 and 0 at
    // 90, where the ring is reduced to the vertical axis.
    const int rx = static_cast<int>(std::abs(r * std::cos(lon * std::numbers::pi / 180)));
    c.EllipseRing(gx, gy, rx, r, ramp::kTeal[9]);
  }
  // The same circle as the meridian at 0 degrees, painted again in a brighter shade as the globe's
  // outline.
  c.EllipseRing(gx, gy, r, r, ramp::kTeal[12]);
  // An orbit and a satellite on it.
  c.EllipseRing(gx, gy + 10, r + 60, 34, ramp::kIce[8]);
  const int sx = gx + 128, sy = gy + 40;
  c.Fill(sx - 6, sy - 5, sx + 6, sy + 5, ramp::kGrey[12]);
  c.Fill(sx - 26, sy - 3, sx - 9, sy + 3, ramp::kBlue[10]);
  c.Fill(sx + 9, sy - 3, sx + 26, sy + 3, ramp::kBlue[10]);
  c.Line(sx - 8, sy, sx + 8, sy, ramp::kGrey[14]);
  c.Line(sx, sy - 5, sx, sy - 12, ramp::kGrey[14]);
  c.Disc(sx, sy - 13, 2, ega::kLightRed);

  Finish teal;
  teal.fill = ramp::kTeal, teal.topLevel = 240, teal.bottomLevel = 110, teal.rim = ramp::kTeal[1];
  teal.dither = false;
  Display(c, 448, 46, "INPHO", {kTriplex, 8, just::kCentre, just::kTop}, 3, teal);
  Finish ice;
  ice.fill = ramp::kIce, ice.topLevel = 240, ice.bottomLevel = 140, ice.rim = ramp::kIce[2];
  ice.dither = false;
  Display(c, 448, 116, "Hírek"_cp, {kTriplex, 5, just::kCentre, just::kTop}, 2, ice);
  const Lettering small{0, 1, just::kCentre, just::kTop};
  c.Text(448, 176, "a nyár hírei, gépek, gyorsítók,"_cp, small, ramp::kIce[12]);
  c.Text(448, 188, "a szcéna és a top 10"_cp, small, ramp::kIce[12]);
  // The ticker.
  c.Fill(0, 300, c.width() - 1, 322, ramp::kBlue[3]);
  // The two lines sit just outside the band, which fills rows 300 to 322.
  c.Line(0, 299, c.width() - 1, 299, ramp::kBlue[10]);
  c.Line(0, 323, c.width() - 1, 323, ramp::kBlue[10]);
  const Lettering tick{0, 1, just::kLeft, just::kTop};
  c.Text(4, 308, "+++ Pentium II +++ Deep Blue +++ Pathfinder +++ 56k? +++"_cp, tick, ega::kYellow);
  SectionTag(c, 4, ramp::kTeal[9]);
}

// 5. War-Had: the demoscene's plasma, coarse as a 1997 effect, under chrome letters.
void DrawWarHad(Canvas& c) {
  const int w = c.width(), h = c.height();
  constexpr int kBlock = 2;
  // One value is computed for each 2 by 2 block and filled in. The canvas has even sides, 602 by
  // 358, so no block is cut off.
  for (int by = 0; by < h; by += kBlock)
    for (int bx = 0; bx < w; bx += kBlock) {
      const double x = bx, y = by;
      const double v = std::sin(x / 57.0) + std::sin(y / 40.0) + std::sin((x + y) / 77.0) +
                       std::sin(std::hypot(x - 300, y - 180) / 44.0);
      // Four sines put v between -4 and 4, so the product runs from 0 to 64 and goes round the
      // colour cycle twice. For v = 1 it is 40, which leaves step 8.
      const int step = static_cast<int>((v + 4) * 8) % 32;  // 0-31 round a cycle
      // Magenta is read backwards, so bright meets bright at steps 15 and 16 and dark meets dark
      // at 31 and 0. Read forwards, it would leave hard edges in the plasma.
      const std::uint8_t col = step < 16 ? ramp::kViolet[step] : ramp::kMagenta[31 - step];
      c.Fill(bx, by, bx + kBlock - 1, by + kBlock - 1, col);
    }
  Finish chrome;
  chrome.chrome = true, chrome.rim = ega::kBlack, chrome.shadowColour = ega::kBlack, chrome.shadowOffset = 5;
  Display(c, w / 2, 70, "WAR-HAD", {kTriplex, 10, just::kCentre, just::kTop}, 3, chrome);
  const Lettering script{kTriplexScript, 6, just::kCentre, just::kTop};
  // Five black copies, each shifted by 2 pixels, make an outline that keeps the script readable on
  // the plasma. The white letters have to follow them.
  for (const Point d : {Point{-2, 0}, Point{2, 0}, Point{0, -2}, Point{0, 2}, Point{2, 2}})
    c.Text(w / 2 + d.x, 170 + d.y, "demoscene"_cp, script, ega::kBlack);
  c.Text(w / 2, 170, "demoscene"_cp, script, ega::kWhite);
  // A second white copy one pixel to the right thickens the strokes.
  c.Text(w / 2 + 1, 170, "demoscene"_cp, script, ega::kWhite);
  const Lettering small{0, 1, just::kCentre, just::kTop};
  c.Fill(w / 2 - 170, 276, w / 2 + 170, 292, ega::kBlack);
  c.Text(w / 2, 281, "partyk * demók * 64k intrók * a nagy háború"_cp, small, ramp::kFire[13]);
  SectionTag(c, 5, ega::kWhite);
}

}  // namespace zv::art
