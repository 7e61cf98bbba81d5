// The small pictures set into article texts: the people of the magazine, the group's logo,
// the padlock of the secret files, the heading of the top 10 and the last floppy. Each has
// the size its article leaves room for, and a thin frame so it sits well on the black page.

#include <cmath>
#include <numbers>

#include "lettering.h"
#include "palette.h"
#include "pictures.h"
#include "platform/dos/cp437.h"
#include "platform/video/graphics.h"

namespace zv::art {
namespace {

// A portrait's ground: a dark backdrop shading down, framed.
void Backdrop(Canvas& c, Ramp r, int from, int to) {
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) c.Dot(x, y, Dithered(r, from + (to - from) * y / c.height(), x, y));
}

void Framed(Canvas& c, std::uint8_t light, std::uint8_t dark) {
  c.Bevel(0, 0, c.width() - 1, c.height() - 1, light, dark);
}

// A face: skin shaded from the light on the left.
void Face(Canvas& c, int cx, int cy, int rx, int ry) {
  c.Paint(c.EllipseMask(cx, cy, rx, ry), [&](int x, int y) {
    return Dithered(ramp::kSkin, 222 - std::max(0, x - cx + rx / 3) * 70 / rx - std::max(0, y - cy) * 30 / ry, x, y);
  });
}

void Eye(Canvas& c, int x, int y) {
  c.Dot(x, y, ega::kWhite), c.Dot(x + 1, y, ramp::kBrown[2]), c.Dot(x + 2, y, ega::kWhite);
}

}  // namespace

// Quv, the editor, in a rare calm moment: eyes shut, a mug of coffee, the keyboard's print
// still on his cheek.
void DrawQuv(Canvas& c) {
  Backdrop(c, ramp::kBlue, 30, 70);
  const int cx = 26, cy = 24;
  c.Polygon({{4, 48}, {10, 38}, {26, 34}, {42, 38}, {48, 48}}, ramp::kTeal[7]);  // T-shirt
  c.Line(18, 36, 34, 36, ramp::kTeal[10]);
  Face(c, cx, cy, 11, 13);
  // Hair that has not seen a comb since the first issue began.
  c.Paint(c.EllipseMask(cx, cy - 9, 14, 9).Minus(c.EllipseMask(cx + 2, cy - 1, 11, 8)), ramp::kBrown[3]);
  for (int i = 0; i < 7; ++i) {
    const int x = cx - 12 + i * 4;
    c.Polygon({{x - 2, cy - 13}, {x + 2, cy - 13}, {x - 1 + (i % 3) - 1, cy - 19 - (i % 2) * 2}}, ramp::kBrown[3]);
  }
  // Closed eyes, a content smile.
  c.Line(cx - 7, cy - 1, cx - 3, cy - 1, ramp::kBrown[2]), c.Line(cx + 3, cy - 1, cx + 7, cy - 1, ramp::kBrown[2]);
  c.Dot(cx - 8, cy - 2, ramp::kBrown[2]), c.Dot(cx + 8, cy - 2, ramp::kBrown[2]);
  c.Line(cx - 4, cy + 6, cx + 4, cy + 6, ramp::kSkin[5]);
  c.Dot(cx - 5, cy + 5, ramp::kSkin[5]), c.Dot(cx + 5, cy + 5, ramp::kSkin[5]);
  for (int i = 0; i < 3; ++i) c.Frame(cx - 9 + i * 3, cy + 2, cx - 8 + i * 3, cy + 3, ramp::kSkin[9]);  // the F, G, H
  // The mug, and its steam.
  c.Fill(44, 26, 54, 40, ega::kWhite);
  c.Frame(54, 29, 57, 36, ega::kWhite);
  c.Fill(45, 27, 53, 28, ramp::kBrown[4]);
  c.Line(40, 40, 46, 36, ramp::kSkin[11]), c.Line(40, 41, 47, 37, ramp::kSkin[11]);  // his hand round it
  for (int y = 6; y < 24; ++y) c.Dot(48 + static_cast<int>(2 * std::sin(y * 0.6)), y, ramp::kGrey[12 - (24 - y) / 4]);
  const Lettering small{0, 1, just::kLeft, just::kTop};
  c.Text(50, 2, "z", small, ramp::kIce[14]);
  c.Text(56, 0, "z", small, ramp::kIce[11]);
  Framed(c, ramp::kTeal[11], ramp::kTeal[3]);
}

// The group's logo for the credits: the ringed planet and the name in chrome.
void DrawBlorvik(Canvas& c) {
  Backdrop(c, ramp::kViolet, 8, 40);
  Scatter s(1995);
  for (int i = 0; i < 40; ++i) {
    const auto star = s.SpotBelow(c.width(), c.height(), 8);
    c.Dot(star.x, star.y, ramp::kIce[8 + star.shade]);
  }
  const int px = 36, py = 40;
  const Mask planet = c.EllipseMask(px, py, 24, 24);
  const Mask ring = c.EllipseMask(px, py + 2, 34, 8).Minus(c.EllipseMask(px, py + 2, 29, 5));
  Mask back = c.NewMask(), front = c.NewMask();
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x)
      if (ring.at(x, y)) (y < py + 2 ? back : front).set(x, y);
  c.Paint(back, ramp::kYellow[9]);
  c.Paint(planet, [&](int x, int y) {
    const int d = static_cast<int>(std::hypot(x - (px - 8), y - (py - 8)));
    return Dithered(ramp::kTeal, 236 - d * 7, x, y);
  });
  c.Paint(front, [&](int x, int y) { return Dithered(ramp::kYellow, 220 - (y - py) * 12, x, y); });
  Finish chrome;
  chrome.chrome = true, chrome.rim = ega::kBlack, chrome.shadowColour = ramp::kViolet[0], chrome.shadowOffset = 2;
  const int size = FittingSize(c, "BLORVIK", kTriplex, 5, 124, 1);
  Display(c, 135, 12, "BLORVIK", {kTriplex, size, just::kCentre, just::kTop}, 1, chrome);
  const Lettering small{0, 1, just::kCentre, just::kTop};
  c.Text(135, 52, "demócsapat"_cp, small, ramp::kIce[13]);
  c.Text(135, 63, "1995 óta"_cp, small, ramp::kFire[11]);
  Framed(c, ramp::kViolet[12], ramp::kViolet[2]);
}

// The padlock on the secret files.
void DrawLakat(Canvas& c) {
  Backdrop(c, ramp::kWine, 16, 40);
  const int cx = 24;
  // The shackle: a thick arch of steel.
  const Mask arch = c.EllipseMask(cx, 20, 14, 14).Minus(c.EllipseMask(cx, 20, 9, 9));
  Mask shackle = c.NewMask();
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x)
      if ((arch.at(x, y) && y <= 20) || (y > 20 && y < 30 && ((x >= cx - 14 && x <= cx - 10) || (x >= cx + 10 && x <= cx + 14))))
        shackle.set(x, y);
  c.Paint(shackle, [&](int x, int y) { return Dithered(ramp::kGrey, 220 - std::abs(x - cx + 6) * 12 - y, x, y); });
  // The body: brass, shaded.
  const int top = 28, bottom = 52;
  for (int y = top; y <= bottom; ++y)
    for (int x = 6; x <= 42; ++x) c.Dot(x, y, Dithered(ramp::kYellow, 230 - (x - 6) * 4 - (y - top) * 2, x, y));
  c.Line(6, top, 42, top, ramp::kYellow[15]);
  c.Line(42, top, 42, bottom, ramp::kYellow[5]);
  c.Line(6, bottom, 42, bottom, ramp::kYellow[4]);
  for (const int x : {10, 38}) c.Disc(x, top + 4, 1, ramp::kYellow[5]);
  // The keyhole.
  c.Disc(cx, 38, 3, ega::kBlack);
  c.Polygon({{cx - 2, 39}, {cx + 2, 39}, {cx + 3, 47}, {cx - 3, 47}}, ega::kBlack);
  c.Text(cx, 2, "TITOK", {0, 1, just::kCentre, just::kTop}, ramp::kRed[13]);
  Framed(c, ramp::kWine[11], ramp::kWine[2]);
}

// The heading of the top 10: the cup and the title.
void DrawLista(Canvas& c) {
  Backdrop(c, ramp::kBlue, 16, 60);
  // Rays behind the cup.
  for (int i = 0; i < 16; ++i) {
    const double a = i * std::numbers::pi / 8;
    c.Line(44, 44, 44 + static_cast<int>(60 * std::cos(a)), 44 + static_cast<int>(60 * std::sin(a)), ramp::kBlue[7]);
  }
  // The cup.
  const Mask bowl = c.EllipseMask(44, 24, 22, 26);
  Mask cup = c.NewMask();
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x)
      if (bowl.at(x, y) && y >= 14) cup.set(x, y);
  cup = cup.Plus(c.PolygonMask({{40, 48}, {48, 48}, {50, 62}, {38, 62}}));
  cup = cup.Plus(c.PolygonMask({{30, 62}, {58, 62}, {60, 70}, {28, 70}}));
  const Mask handles = c.EllipseMask(20, 26, 9, 10).Minus(c.EllipseMask(20, 26, 5, 6))
                           .Plus(c.EllipseMask(68, 26, 9, 10).Minus(c.EllipseMask(68, 26, 5, 6)));
  c.Paint(handles.Minus(bowl), ramp::kYellow[9]);
  c.Paint(cup, [&](int x, int y) { return Dithered(ramp::kYellow, 236 - std::abs(x - 38) * 6 - (y - 14) / 2, x, y); });
  c.Fill(26, 71, 62, 80, ramp::kBrown[5]);
  c.Line(26, 71, 62, 71, ramp::kBrown[10]);
  c.Text(44, 73, "97", {0, 1, just::kCentre, just::kTop}, ramp::kYellow[14]);
  // The title.
  Finish fire;
  fire.fill = ramp::kFire, fire.topLevel = 236, fire.bottomLevel = 100, fire.rim = ega::kBlack;
  Display(c, 162, 6, "TOP 10", {kTriplex, FittingSize(c, "TOP 10", kTriplex, 6, 150, 2), just::kCentre, just::kTop}, 2,
          fire);
  const Lettering script{kTriplexScript, 3, just::kCentre, just::kTop};
  c.Text(162, 58, "a nyár játékai"_cp, script, ramp::kIce[14]);
  c.Text(163, 58, "a nyár játékai"_cp, script, ramp::kIce[14]);
  Framed(c, ramp::kBlue[12], ramp::kBlue[2]);
}

// Gubor's drawing for the short story: the last floppy, labelled and signed.
void DrawGubor(Canvas& c) {
  Backdrop(c, ramp::kBrown, 40, 90);  // the desk
  const int x = 17, y = 3, s = 44;
  c.Fill(x + 3, y + 3, x + s + 3, y + s + 3, ramp::kBrown[1]);
  c.Fill(x, y, x + s, y + s, ramp::kBlue[5]);
  c.Line(x, y, x + s, y, ramp::kBlue[9]);
  c.Line(x, y, x, y + s, ramp::kBlue[9]);
  c.Polygon({{x + s - 4, y + s}, {x + s, y + s - 4}, {x + s, y + s}}, ramp::kBrown[5]);  // the clipped corner
  // The metal shutter with its window.
  c.Fill(x + 12, y, x + 34, y + 15, ramp::kGrey[11]);
  c.Line(x + 12, y + 15, x + 34, y + 15, ramp::kGrey[6]);
  c.Fill(x + 26, y + 2, x + 30, y + 12, ramp::kBlue[2]);
  // The label, written on in a hurry.
  c.Fill(x + 5, y + 21, x + s - 5, y + s - 2, ramp::kIce[15]);
  c.Text(x + 8, y + 24, "DEMO", {0, 1, just::kLeft, just::kTop}, ega::kRed);
  for (int i = 0; i < 3; ++i) c.Line(x + 8, y + 35 + i * 3, x + s - 9 - i * 5, y + 35 + i * 3, ramp::kBlue[6]);
  c.Fill(x + 4, y + s - 6, x + 7, y + s - 3, ega::kBlack);  // the write-protect hole
  // The signature.
  c.Text(c.width() - 4, c.height() - 10, "gubor"_cp, {0, 1, just::kRight, just::kTop}, ramp::kYellow[14]);
  Framed(c, ramp::kBrown[12], ramp::kBrown[2]);
}

// Pelko, the musician, lost in his headphones, the notes flying off.
void DrawPelko(Canvas& c) {
  Backdrop(c, ramp::kViolet, 20, 70);
  const int cx = 40, cy = 32;
  c.Polygon({{12, 64}, {18, 50}, {40, 44}, {62, 50}, {68, 64}}, ramp::kRed[6]);  // the shirt
  c.Fill(34, 42, 46, 48, ramp::kSkin[10]);
  Face(c, cx, cy, 14, 16);
  c.Paint(c.EllipseMask(cx, cy - 9, 16, 10).Minus(c.EllipseMask(cx + 1, cy - 2, 13, 10)), ramp::kBrown[2]);  // hair
  // Eyes shut with the beat, a whistling mouth.
  c.Line(cx - 8, cy, cx - 4, cy + 1, ramp::kBrown[1]), c.Line(cx + 4, cy + 1, cx + 8, cy, ramp::kBrown[1]);
  c.Disc(cx, cy + 8, 2, ramp::kWine[5]);
  // The headphones: band over the head, big cups.
  c.Paint(c.EllipseMask(cx, cy - 2, 19, 20).Minus(c.EllipseMask(cx, cy - 2, 16, 17)).Minus(c.EllipseMask(cx, cy + 14, 30, 14)),
          ramp::kGrey[10]);
  for (const int ex : {cx - 17, cx + 17}) {
    c.Ellipse(ex, cy + 2, 5, 8, ramp::kGrey[3]);
    c.Ellipse(ex + (ex < cx ? -1 : 1), cy + 2, 4, 7, ramp::kRed[10]);
  }
  // The cable, curling off.
  for (int t = 0; t < 40; ++t)
    c.Dot(cx + 18 + t / 2, cy + 10 + t + static_cast<int>(2 * std::sin(t * 0.9)), ramp::kGrey[5]);
  // Notes.
  const std::uint8_t note = ramp::kIce[14];
  for (const auto& [nx, ny] : {std::pair{70, 20}, std::pair{84, 8}, std::pair{76, 40}}) {
    c.Ellipse(nx, ny + 8, 3, 2, note);
    c.Line(nx + 3, ny, nx + 3, ny + 8, note);
    c.Line(nx + 3, ny, nx + 6, ny + 3, note);
  }
  Framed(c, ramp::kViolet[12], ramp::kViolet[2]);
}

// Rux, the second coder, with his soldering iron and the smoke of the resin.
void DrawRux(Canvas& c) {
  Backdrop(c, ramp::kGreen, 16, 50);
  const int cx = 28, cy = 30;
  c.Polygon({{2, 64}, {8, 50}, {28, 44}, {48, 50}, {54, 64}}, ramp::kBlue[6]);  // overalls
  c.Line(20, 46, 16, 63, ramp::kBlue[9]), c.Line(36, 46, 40, 63, ramp::kBlue[9]);
  Face(c, cx, cy, 13, 15);
  // Short red hair standing up, goggles pushed onto the forehead.
  for (int i = 0; i < 9; ++i) c.Line(cx - 12 + i * 3, cy - 11, cx - 13 + i * 3, cy - 18 + (i % 2) * 2, ramp::kFire[5]);
  c.Paint(c.EllipseMask(cx, cy - 10, 14, 6).Minus(c.EllipseMask(cx, cy - 4, 13, 6)), ramp::kFire[5]);
  c.Fill(cx - 13, cy - 10, cx + 13, cy - 8, ramp::kGrey[3]);
  c.Ellipse(cx - 6, cy - 9, 4, 3, ramp::kTeal[10]), c.Ellipse(cx + 6, cy - 9, 4, 3, ramp::kTeal[10]);
  Eye(c, cx - 7, cy), Eye(c, cx + 4, cy);
  c.Line(cx - 4, cy + 8, cx + 5, cy + 7, ramp::kSkin[5]);  // a grin
  c.Dot(cx + 6, cy + 6, ramp::kSkin[5]);
  // The iron, its tip glowing, and the smoke.
  c.ThickLine(36, 56, 54, 30, 2, ramp::kBrown[4]);
  c.Line(54, 30, 60, 22, ramp::kGrey[12]);
  c.Dot(60, 22, ramp::kFire[13]), c.Dot(61, 21, ramp::kFire[9]);
  c.Ellipse(38, 56, 4, 3, ramp::kSkin[11]);  // his hand
  for (int y = 2; y < 20; ++y) c.Dot(60 + static_cast<int>(2 * std::sin(y * 0.7)), y, ramp::kGrey[14 - (20 - y) / 3]);
  Framed(c, ramp::kGreen[12], ramp::kGreen[2]);
}

// Mirel, the proofreader: long hair, glasses, a stern look and the red pen.
void DrawMirel(Canvas& c) {
  Backdrop(c, ramp::kTeal, 20, 60);
  const int cx = 26, cy = 22;
  c.Paint(c.EllipseMask(cx, cy + 6, 17, 22), ramp::kWine[6]);  // long auburn hair behind
  c.Polygon({{6, 48}, {12, 38}, {26, 34}, {40, 38}, {46, 48}}, ramp::kPink[9]);  // the blouse
  Face(c, cx, cy, 10, 12);
  c.Paint(c.EllipseMask(cx, cy - 8, 12, 7).Minus(c.EllipseMask(cx + 3, cy - 2, 10, 8)), ramp::kWine[6]);
  // Glasses and a look over them.
  for (const int ex : {cx - 5, cx + 5}) c.Frame(ex - 3, cy - 2, ex + 3, cy + 2, ega::kBlack);
  c.Dot(cx, cy - 1, ega::kBlack);
  c.Dot(cx - 5, cy, ramp::kBrown[2]), c.Dot(cx + 5, cy, ramp::kBrown[2]);
  c.Line(cx - 8, cy - 5, cx - 3, cy - 4, ramp::kWine[3]), c.Line(cx + 3, cy - 4, cx + 8, cy - 5, ramp::kWine[3]);
  c.Line(cx - 3, cy + 7, cx + 3, cy + 7, ramp::kWine[9]);  // lips pressed together
  // The red pen, held up.
  c.ThickLine(44, 44, 52, 14, 1, ramp::kRed[12]);
  c.Line(52, 14, 53, 10, ega::kWhite);
  c.Ellipse(43, 42, 4, 3, ramp::kSkin[12]);
  Framed(c, ramp::kTeal[12], ramp::kTeal[2]);
}

}  // namespace zv::art
