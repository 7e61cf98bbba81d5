// Title pages of sections 11-15: Jó estét!, Homokóra, Olvasói levelek, Tracker zene, Pörsica.

#include <cmath>
#include <numbers>

#include "lettering.h"
#include "palette.h"
#include "pictures.h"
#include "platform/dos/cp437.h"
#include "platform/video/graphics.h"

namespace zv::art {

// 11. Jó estét!: the studio microphone under a night sky, the interviews.
void DrawJoestet(Canvas& c) {
  const int w = c.width(), h = c.height();
  for (int y = 0; y < h; ++y) c.Line(0, y, w - 1, y, ramp::kBlue[std::min(5, y / 60)]);
  Scatter s(1111);
  for (int i = 0; i < 50; ++i) {
    const auto star = s.SpotBelow(w, 200, 7);
    c.Dot(star.x, star.y, ramp::kIce[9 + star.shade]);
  }
  c.Disc(520, 60, 30, ramp::kYellow[14]);
  c.Disc(510, 52, 6, ramp::kYellow[12]), c.Disc(530, 70, 4, ramp::kYellow[12]);
  // The microphone: a grille of rings, a chrome body, the stand.
  const int mx = 150, my = 130;
  c.Ellipse(mx, my, 58, 74, ramp::kGrey[5]);
  c.Ellipse(mx - 4, my - 4, 52, 68, ramp::kGrey[9]);
  for (int y = my - 62; y < my + 66; y += 6) {
    const double t = (y - my) / 70.0;
    const int half = static_cast<int>(50 * std::sqrt(std::max(0.0, 1 - t * t)));
    c.Line(mx - half, y, mx + half - 8, y, ramp::kGrey[4]);
  }
  c.Fill(mx - 64, my - 6, mx + 64, my + 6, ramp::kGrey[13]);
  c.Line(mx - 64, my - 6, mx + 64, my - 6, ega::kWhite);
  c.Fill(mx - 64, my + 5, mx + 64, my + 6, ramp::kGrey[6]);
  c.Polygon({{mx - 20, my + 70}, {mx + 20, my + 70}, {mx + 12, my + 110}, {mx - 12, my + 110}}, ramp::kGrey[10]);
  c.Fill(mx - 6, my + 110, mx + 6, h - 40, ramp::kGrey[7]);
  c.Line(mx - 6, my + 110, mx - 6, h - 40, ramp::kGrey[12]);
  c.Ellipse(mx, h - 30, 70, 14, ramp::kGrey[4]);
  c.Ellipse(mx, h - 33, 66, 11, ramp::kGrey[8]);
  // A red "on air" lamp.
  c.Fill(290, 250, 380, 276, ramp::kRed[3]);
  c.Frame(290, 250, 380, 276, ramp::kRed[8]);
  c.Text(335, 259, "adásban"_cp, kSmallCentred, ramp::kRed[15]);

  Finish fire;
  fire.fill = ramp::kFire, fire.topLevel = 240, fire.bottomLevel = 110, fire.rim = ega::kBlack, fire.dither = false;
  fire.shine = false, fire.shadowOffset = 3;
  Display(c, 410, 96, "Jó estét!"_cp, {kTriplexScript, 8, just::kCentre, just::kTop}, 2, fire);
  OutlinedText(c, 420, 180, "interjúk"_cp, {kTriplexScript, 4, just::kCentre, just::kTop}, ramp::kIce[14], ega::kBlack);
  c.Text(420, 222, "Zsebo, Nyuszi, Dr. Oktáv, Morgó,"_cp, kSmallCentred, ramp::kIce[12]);
  c.Text(420, 234, "Kapor és az öreg Dzsó"_cp, kSmallCentred, ramp::kIce[12]);
  SectionTag(c, 11, ramp::kIce[11]);
}

// 12. Homokóra: an old desk, the hourglass standing on it beside an 8-bit home computer and
// its tape recorder, three secret files on the wall: old machines and secret files. The
// slot is small, so the shapes are flat and few.
void DrawHomokora(Canvas& c) {
  const int w = c.width(), h = c.height(), desk = 286;
  // The wall, and the desk across the bottom.
  c.Fill(0, 0, w - 1, desk - 1, ramp::kViolet[2]);
  c.Fill(0, desk, w - 1, desk + 9, ega::kBrown);
  c.Line(0, desk, w - 1, desk, ramp::kGrey[9]);
  c.Fill(0, desk + 10, w - 1, h - 1, ramp::kGrey[3]);
  c.Line(0, desk + 10, w - 1, desk + 10, ramp::kGrey[1]);

  // The hourglass, from the top of the wall down to the desk.
  const int cx = 110, top = 14, bottom = desk, neck = (top + bottom) / 2;
  const std::uint8_t wood = ega::kBrown, woodLight = ramp::kGrey[9], woodDark = ramp::kGrey[2];
  for (const int y : {top, bottom - 16}) {
    c.Fill(cx - 92, y, cx + 92, y + 16, wood);
    c.Line(cx - 92, y, cx + 92, y, woodLight);
    c.Line(cx - 92, y + 16, cx + 92, y + 16, woodDark);
  }
  const std::vector<Point> upper{{cx - 70, top + 17}, {cx + 70, top + 17}, {cx + 6, neck}, {cx - 6, neck}};
  const std::vector<Point> lower{{cx - 6, neck}, {cx + 6, neck}, {cx + 70, bottom - 17}, {cx - 70, bottom - 17}};
  c.Polygon(upper, ramp::kIce[3]);
  c.Polygon(lower, ramp::kIce[3]);
  c.Polygon({{cx - 32, neck - 56}, {cx + 32, neck - 56}, {cx + 6, neck}, {cx - 6, neck}}, ega::kYellow);
  c.Polygon({{cx - 64, bottom - 17}, {cx - 28, bottom - 52}, {cx, bottom - 60}, {cx + 28, bottom - 52}, {cx + 64, bottom - 17}},
            ega::kYellow);

  // The home computer: a light grey wedge with two rows of dark keys, the tape recorder beside it.
  const int kx = 236, ky = desk - 44;
  c.Polygon({{kx, desk - 1}, {kx + 8, ky}, {kx + 196, ky}, {kx + 204, desk - 1}}, ramp::kGrey[12]);
  c.Line(kx + 8, ky, kx + 196, ky, ramp::kGrey[15]);
  c.Fill(kx + 18, ky + 8, kx + 186, ky + 32, ramp::kGrey[4]);
  for (int row = 0; row < 2; ++row) c.Line(kx + 20, ky + 15 + row * 9, kx + 184, ky + 15 + row * 9, ramp::kGrey[2]);
  const int tx = kx + 216;
  c.Fill(tx, desk - 34, tx + 110, desk - 1, ramp::kGrey[5]);
  c.Fill(tx + 10, desk - 28, tx + 66, desk - 10, ramp::kGrey[1]);
  for (const int hub : {tx + 24, tx + 52}) c.Disc(hub, desk - 19, 5, ramp::kGrey[10]);
  c.Line(tx, desk - 34, tx + 110, desk - 34, ramp::kGrey[9]);

  // The secret files on the wall: folders with a red stamp.
  for (int i = 0; i < 3; ++i) {
    const int fx = 250 + i * 118, fy = 150 + (i % 2) * 10;
    c.Fill(fx, fy, fx + 96, fy + 62, ega::kBrown);
    c.Fill(fx, fy - 6, fx + 34, fy, ega::kBrown);  // the tab
    c.Line(fx, fy, fx + 96, fy, ega::kYellow);
    c.Fill(fx + 14, fy + 22, fx + 82, fy + 32, ega::kRed);  // the stamp
  }

  Finish gold;
  gold.fill = Ramp{ega::kYellow, 0}, gold.rim = ega::kBlack;
  gold.dither = false, gold.shine = false, gold.shadow = false;
  // In the chunky letters of the screens of old.
  Display(c, 410, 36, "Homokóra"_cp, {0, 4, just::kCentre, just::kTop}, 0, gold);
  c.Text(410, 100, "régi gépek és titkos akták"_cp, kSmallCentred, ega::kLightRed);
  SectionTag(c, 12, ega::kYellow);
}

// 13. Olvasói levelek: a big letter to the magazine, its stamp and postmark, and the next
// one of the pile showing under it, on a violet ground.
void DrawOlvasok(Canvas& c) {
  const int w = c.width(), h = c.height();
  c.Fill(0, 0, w - 1, h - 1, ramp::kViolet[2]);
  // The letter under it: only a corner shows.
  c.Fill(300, 214, 520, 340, ramp::kIce[12]);
  // The letter on top, addressed to us.
  const int x1 = 24, y1 = 34, x2 = 400, y2 = 300;
  c.Fill(x1, y1, x2, y2, ramp::kGrey[14]);
  const int mid = (x1 + x2) / 2;
  c.Line(x1, y1, mid, y1 + 140, ramp::kGrey[8]);
  c.Line(x2, y1, mid, y1 + 140, ramp::kGrey[8]);
  c.Line(x1, y2, x1 + 150, y1 + 112, ramp::kGrey[10]);
  c.Line(x2, y2, x2 - 150, y1 + 112, ramp::kGrey[10]);
  // The stamp: a heart on a white square.
  const int sx = x2 - 62, sy = y1 + 14;
  c.Fill(sx, sy, sx + 44, sy + 52, ega::kWhite);
  c.Fill(sx + 4, sy + 4, sx + 40, sy + 48, ramp::kIce[6]);
  c.Disc(sx + 15, sy + 20, 7, ega::kLightRed), c.Disc(sx + 29, sy + 20, 7, ega::kLightRed);
  c.Polygon({{sx + 8, sy + 23}, {sx + 36, sy + 23}, {sx + 22, sy + 40}}, ega::kLightRed);
  // The postmark.
  c.EllipseRing(sx - 20, sy + 40, 26, 26, ramp::kGrey[5]);
  for (int k = 0; k < 3; ++k)
    for (int x = sx - 90; x < sx - 40; x += 2)
      c.Dot(x, sy + 30 + k * 10 + static_cast<int>(3 * std::sin(x * 0.25)), ramp::kGrey[5]);
  const Lettering address{0, 1, just::kLeft, just::kTop};
  c.Text(x1 + 24, y2 - 40, "Zendavor, Pf. 417"_cp, address, ega::kBlue);
  c.Text(x1 + 24, y2 - 28, "4712 Sehollak"_cp, address, ega::kBlue);

  const Lettering title{kTriplexScript, 6, just::kCentre, just::kTop};
  c.Text(506, 40, "Olvasói"_cp, title, ramp::kViolet[15]);
  c.Text(506, 104, "levelek"_cp, title, ramp::kViolet[15]);
  c.Text(506, 180, "írjatok nekünk!"_cp, kSmallCentred, ramp::kIce[14]);
  SectionTag(c, 13, ramp::kViolet[14]);
}

// 14. Tracker zene: notes, a waveform and the bars of a level meter.
void DrawOpti(Canvas& c) {
  const int w = c.width();
  // Two beamed notes.
  for (const int nx : {120, 210}) {
    c.Ellipse(nx, 220, 26, 18, ramp::kOlive[15]);
    c.Fill(nx + 20, 90, nx + 27, 218, ramp::kOlive[15]);
  }
  c.Polygon({{140, 84}, {237, 74}, {237, 100}, {140, 110}}, ramp::kOlive[15]);
  // The waveform.
  int lastY = 0;
  for (int x = 0; x < w; ++x) {
    const int y = 286 + static_cast<int>(22 * std::sin(x * 0.045) * std::sin(x * 0.011 + 0.7));
    if (x) c.Line(x - 1, lastY, x, y, ramp::kTeal[11]);
    lastY = y;
  }
  // The meter: bars of green going up into yellow and red.
  static constexpr int kLevels[] = {9, 13, 7, 11, 14, 10, 6, 12, 8, 5};
  for (int i = 0; i < 10; ++i)
    for (int k = 0; k < kLevels[i]; ++k) {
      const int x = 330 + i * 24, y = 236 - k * 10;
      c.Fill(x, y, x + 18, y + 7, k >= 12 ? ega::kLightRed : k >= 9 ? ega::kYellow : ramp::kGreen[11]);
    }
  Finish fire;
  fire.fill = Ramp{ega::kWhite, 0}, fire.rim = ega::kBlack;
  fire.dither = false, fire.shine = false, fire.shadow = false;
  Display(c, 440, 20, "Tracker zene"_cp, {kTriplex, 4, just::kCentre, just::kTop}, 1, fire);
  c.Text(440, 66, "modulok, samplek, trackerek"_cp, kSmallCentred, ramp::kIce[12]);
  SectionTag(c, 14, ramp::kTeal[10]);
}

// 15. Pörsica: the peach that gives the last section its name.
void DrawPorsica(Canvas& c) {
  const int cx = 190, cy = 196;
  const Mask peach = c.EllipseMask(cx - 40, cy, 100, 112).Plus(c.EllipseMask(cx + 40, cy, 100, 112)).Plus(
      c.EllipseMask(cx, cy + 14, 130, 100));
  c.Paint(peach, [&](int x, int y) {
    // Light from the upper left: yellow where it falls, through orange into the red blush.
    const double d = std::hypot(x - (cx - 60), y - (cy - 60)) / 220.0;
    if (d < 0.42) return Dithered(ramp::kFire, 226 - static_cast<int>(d * 260), x, y);
    if (d < 0.60) {
      const int share = static_cast<int>((d - 0.42) / 0.18 * 16);
      return share > Bayer4(x, y) ? ramp::kWine[15] : Dithered(ramp::kFire, 117, x, y);
    }
    return Dithered(ramp::kWine, 240 - static_cast<int>((d - 0.60) * 330), x, y);
  });
  // The crease down the middle.
  for (int y = cy - 100; y < cy + 100; ++y) {
    const int x = cx + static_cast<int>(10 * std::sin((y - cy) / 60.0));
    if (peach.at(x, y)) c.Dot(x, y, ramp::kWine[8]);
  }
  // Stem and leaf.
  c.ThickLine(cx, cy - 108, cx + 14, cy - 140, 3, ramp::kBrown[5]);
  const std::vector<Point> leaf{{cx + 14, cy - 136}, {cx + 60, cy - 168}, {cx + 120, cy - 160}, {cx + 80, cy - 128}};
  const Mask leafMask = c.PolygonMask(leaf).Grown(4);
  c.Paint(leafMask, [&](int x, int y) { return Dithered(ramp::kGreen, 200 - (x - cx) - (y - cy + 170), x, y); });
  c.Line(cx + 16, cy - 138, cx + 110, cy - 158, ramp::kGreen[4]);

  Finish pink;
  pink.fill = ramp::kFire, pink.topLevel = 236, pink.bottomLevel = 100, pink.rim = ramp::kWine[2];
  pink.shadowColour = ramp::kWine[1];
  Display(c, 450, 80, "Pörsica"_cp, {kTriplex, 7, just::kCentre, just::kTop}, 3, pink);
  OutlinedText(c, 450, 160, "vegyes - a vége"_cp, {kTriplexScript, 4, just::kCentre, just::kTop}, ramp::kIce[14], ega::kBlack);
  c.Text(450, 216, "viccek, teszt, greetz"_cp, kSmallCentred, ramp::kIce[12]);
  c.Text(450, 228, "és az elôzetes"_cp, kSmallCentred, ramp::kIce[12]);
  SectionTag(c, 15, ramp::kFire[10]);
}

}  // namespace zv::art
