// Title pages of sections 6-10: Ubul, TP-hiba, Verseskötet, Villám, Apróhirdetések.

#include <cmath>
#include <numbers>
#include <string>

#include "lettering.h"
#include "palette.h"
#include "pictures.h"
#include "platform/dos/cp437.h"
#include "platform/video/graphics.h"

namespace zv::art {

// 6. Ubul: Quv's neighbour before his first computer, looking for the key called "any".
void DrawUbul(Canvas& c) {
  const int w = c.width(), h = c.height();
  // Wallpaper in stripes, a skirting board, the desk.
  for (int x = 0; x < w; ++x) c.Line(x, 0, x, 252, (x / 18) % 2 ? ramp::kOlive[5] : ramp::kOlive[4]);
  // The desk starts at row 253, right below the wallpaper stripes, which end at 252.
  c.Fill(0, 253, w - 1, h - 1, ramp::kBrown[7]);
  c.Line(0, 253, w - 1, 253, ramp::kBrown[12]);
  c.Line(0, 254, w - 1, 254, ramp::kBrown[10]);
  for (int y = 262; y < h; y += 14) c.Line(0, y, w - 1, y, ramp::kBrown[6]);  // grain of the desk top
  // A wall clock at two in the morning.
  const int kx = 560, ky = 40;
  c.Disc(kx, ky, 24, ramp::kBrown[4]);
  c.Disc(kx, ky, 20, ramp::kYellow[14]);
  for (int i = 0; i < 12; ++i) {
    // The angle counts clockwise from twelve, which is why sine goes with x and cosine is
    // subtracted from y. Rounding keeps the marks on the circle: i = 1 gives 8 across and 14 up,
    // where cutting off the fraction would give 13 up.
    const double a = i * std::numbers::pi / 6;
    c.Dot(kx + static_cast<int>(std::lround(16 * std::sin(a))), ky - static_cast<int>(std::lround(16 * std::cos(a))),
          ega::kBlack);
  }
  // The short hand points 60 degrees clockwise from twelve, which is two o'clock; the long one
  // points straight up.
  c.Line(kx, ky, kx + 7, ky - 4, ega::kBlack);
  c.Line(kx, ky, kx, ky - 14, ega::kBlack);

  // A party poster on the wall.
  c.Fill(536, 86, 592, 176, ega::kWhite);
  // The blue field leaves 4 pixels of the white sheet showing as a border.
  c.Fill(540, 90, 588, 172, ramp::kBlue[5]);
  c.Text(564, 100, "PARTY"_cp, kSmallCentred, ramp::kYellow[14]);
  c.Text(564, 112, "'97"_cp, kSmallCentred, ramp::kYellow[14]);
  c.Disc(564, 146, 14, ramp::kFire[8]);
  c.Line(540, 160, 588, 160, ramp::kFire[12]);
  // The computer: a beige 14-inch monitor on a desktop case, keyboard and mouse.
  const std::uint8_t beige = ramp::kSkin[13], beigeDark = ramp::kSkin[10], beigeLight = ramp::kSkin[15];
  c.Fill(290, 206, 560, 250, beige);                                        // the case
  c.Bevel(290, 206, 560, 250, beigeLight, beigeDark);
  c.Fill(480, 218, 540, 224, ramp::kGrey[3]);                               // floppy slot
  c.Fill(480, 232, 540, 238, ramp::kGrey[3]);
  c.Fill(304, 236, 314, 240, ramp::kGreen[13]);                             // power light
  c.Fill(330, 60, 520, 200, beige);                                         // the monitor
  c.Bevel(330, 60, 520, 200, beigeLight, beigeDark);
  // The foot fills the gap between the monitor's lower edge at 200 and the top of the case at 206.
  c.Fill(400, 200, 450, 206, beigeDark);
  c.Fill(346, 74, 504, 182, ramp::kGrey[4]);
  c.Fill(350, 78, 500, 178, ega::kBlue);
  c.Text(425, 110, "Nyomj meg egy"_cp, kSmallCentred, ega::kWhite);
  c.Text(425, 122, "billentyût!"_cp, kSmallCentred, ega::kWhite);
  c.Text(360, 150, "_"_cp, kSmall, ega::kWhite);
  c.Text(500, 188, "Zerbo"_cp, kSmall, beigeDark);
  c.Polygon({{300, 290}, {520, 290}, {540, 330}, {280, 330}}, beige);         // keyboard
  for (int row = 0; row < 4; ++row)
    for (int k = 0; k < 14; ++k) {
      // Each row moves 5 pixels to the right, like the staggered rows of a real keyboard. Keys are
      // 13 wide every 16 columns and 7 high every 9 rows, so the beige of the case shows between
      // them.
      const int x = 296 + row * 5 + k * 16, y = 294 + row * 9;
      c.Fill(x, y, x + 12, y + 6, beigeLight);
      c.Line(x, y + 6, x + 12, y + 6, beigeDark);
    }
  c.Fill(264, 262, 282, 288, ega::kWhite);                                   // a mug of cold coffee
  c.Frame(282, 267, 288, 280, ega::kWhite);
  c.Ellipse(273, 263, 9, 2, ramp::kBrown[3]);
  c.Ellipse(580, 310, 12, 16, ramp::kGrey[12]);                              // mouse and its tail
  // The tail starts at row 294, the top of the mouse's ellipse (310 - 16); move the two together.
  c.Line(580, 294, 572, 270, ramp::kGrey[4]);
  c.Line(572, 270, 560, 262, ramp::kGrey[4]);

  // Ubul: glasses, moustache, shirt and tie, one hand scratching his head.
  const int ux = 170;
  c.Polygon({{ux - 90, h}, {ux - 80, 250}, {ux - 40, 222}, {ux + 40, 222}, {ux + 80, 250}, {ux + 90, h}}, ega::kWhite);
  // A grey strip along the left edge of the shirt, painted over the white, gives the body a fold.
  c.Polygon({{ux - 90, h}, {ux - 80, 250}, {ux - 70, 242}, {ux - 60, h}}, ramp::kGrey[14]);
  c.Polygon({{ux - 12, 224}, {ux + 12, 224}, {ux + 6, 236}, {ux + 16, 310}, {ux, 326}, {ux - 16, 310}, {ux - 6, 236}},
            ramp::kRed[10]);
  c.Line(ux - 40, 222, ux, 246, ramp::kGrey[12]), c.Line(ux + 40, 222, ux, 246, ramp::kGrey[12]);  // collar
  // The neck comes before the head, whose ellipse then hides its upper part.
  c.Fill(ux - 20, 196, ux + 20, 226, ramp::kSkin[11]);                                              // neck
  const Mask head = c.EllipseMask(ux, 160, 52, 60);
  // Light comes from the left: the level loses 2 per pixel to the right of ux - 10 and 1 per three
  // rows downwards. At the head's right edge, halfway down, it is 226 - 124 - 20 = 82, while the
  // left side at that height keeps 206. The right ear is a shade darker for the same reason.
  c.Paint(head, [&](int x, int y) { return Dithered(ramp::kSkin, 226 - std::max(0, x - ux + 10) * 2 - (y - 100) / 3, x, y); });
  c.Ellipse(ux - 52, 164, 9, 14, ramp::kSkin[11]), c.Ellipse(ux + 52, 164, 9, 14, ramp::kSkin[10]);  // ears
  // What hair is left: a fringe round the back, above the ears.
  for (const int side : {-1, 1}) {
    // Taking away a larger ellipse that lies nearer the face leaves a crescent on the outside of
    // the head. The factor side mirrors it from left to right.
    const Mask tuft = c.EllipseMask(ux + side * 50, 140, 12, 22).Minus(c.EllipseMask(ux + side * 34, 150, 20, 40));
    c.Paint(tuft, ramp::kBrown[5]);
    for (int i = 0; i < 4; ++i) c.Line(ux + side * (44 + i * 3), 124 + i * 2, ux + side * (58 + i), 118 + i * 3, ramp::kBrown[4]);
  }
  // Eyebrows: one up, one down, the look of a man reading a manual.
  c.ThickLine(ux - 36, 134, ux - 12, 128, 1, ramp::kBrown[4]);
  c.ThickLine(ux + 10, 138, ux + 34, 140, 1, ramp::kBrown[4]);
  for (const int ex : {ux - 22, ux + 22}) {
    // Subtracting the smaller ellipse leaves a rim 3 pixels thick, so the skin inside is not
    // painted black. The lens, a pixel smaller still, goes in next.
    c.Paint(c.EllipseMask(ex, 156, 17, 14).Minus(c.EllipseMask(ex, 156, 14, 11)), ega::kBlack);
    c.Ellipse(ex, 156, 13, 10, ramp::kIce[15]);
    // The pupils sit 4 pixels right of the middle of the lenses, so he looks towards the computer.
    c.Disc(ex + 4, 157, 3, ega::kBlack);
  }
  c.Line(ux - 6, 154, ux + 6, 154, ega::kBlack);
  c.Ellipse(ux + 4, 178, 11, 13, ramp::kSkin[12]);                         // the nose
  c.Ellipse(ux + 6, 184, 6, 5, ramp::kSkin[14]);
  // Painted after the nose so that the moustache covers its lower end.
  c.Polygon({{ux - 26, 198}, {ux - 4, 190}, {ux + 4, 192}, {ux + 30, 198}, {ux + 8, 204}, {ux - 8, 204}}, ramp::kBrown[4]);
  c.Line(ux - 8, 212, ux + 10, 210, ramp::kSkin[5]);                       // mouth, puzzled
  // The arm up to the head.
  c.ThickLine(ux + 70, 252, ux + 100, 170, 13, ega::kWhite);
  // The forearm starts at the point where the upper arm ends, (ux + 100, 170), so the elbow has to
  // be moved in both lines. The hand covers the forearm's other end, and as it comes after the
  // head it lies on top of it.
  c.ThickLine(ux + 100, 170, ux + 56, 118, 11, ega::kWhite);
  c.Disc(ux + 50, 112, 14, ramp::kSkin[12]);
  c.Line(ux + 40, 104, ux + 56, 100, ramp::kSkin[8]);
  c.Line(ux + 42, 110, ux + 60, 106, ramp::kSkin[8]);

  // What he says.
  const int bx = 300, by = 6, bw = 200, bh = 44;
  // The outline is a black ellipse 2 pixels larger all round than the white one on top of it. Its
  // half-height of 28 around row 28 just reaches the top of the canvas, so a taller bubble would
  // need a larger by.
  c.Ellipse(bx + bw / 2, by + bh / 2, bw / 2 + 8, bh / 2 + 6, ega::kBlack);
  c.Ellipse(bx + bw / 2, by + bh / 2, bw / 2 + 6, bh / 2 + 4, ega::kWhite);
  // The white tail is painted over the outline and opens it where the two join. The black line
  // then redraws the tail's lower left edge.
  c.Polygon({{bx + 30, by + bh}, {bx + 60, by + bh}, {ux + 70, 96}}, ega::kWhite);
  c.Line(bx + 30, by + bh + 1, ux + 70, 96, ega::kBlack);
  c.Text(bx + bw / 2, by + 14, "Melyik gomb az a"_cp, kSmallCentred, ega::kBlack);
  c.Text(bx + bw / 2, by + 26, "\"billentyû\"?"_cp, kSmallCentred, ega::kBlack);

  Finish fire;
  fire.fill = ramp::kFire, fire.topLevel = 236, fire.bottomLevel = 90, fire.rim = ega::kBlack;
  fire.shadowColour = ramp::kOlive[1];
  Display(c, 14, 4, "UBUL", {kTriplex, 8, just::kLeft, just::kTop}, 3, fire);
  OutlinedText(c, 30, 72, "történetek"_cp, {kTriplexScript, 4, just::kLeft, just::kTop}, ramp::kFire[13], ega::kBlack);
  SectionTag(c, 6, ramp::kBrown[13]);
}

// 7. TP-hiba: the Turbo Pascal editor the moment a division by zero stops the program.
void DrawTpHiba(Canvas& c) {
  const int w = c.width(), h = c.height();
  // This blue shows through wherever the editor draws nothing, and the gaps cut into the window's
  // frame below are filled with the same colour.
  c.Fill(0, 0, w - 1, h - 1, ega::kBlue);
  // Menu bar and status line, hot letters in red.
  auto bar = [&](int y, std::string_view text) {
    c.Fill(0, y, w - 1, y + 11, ega::kLightGrey);
    c.Text(4, y + 2, text, kSmall, ega::kBlack);
    // The text is written once in black, then the first letter of each word is written again in
    // red on the same spot. A word starts at the beginning and after a space, so the F of "File"
    // at index 4 goes to x = 4 + 4 * 8 = 36. That works because a letter is one byte and 8 pixels
    // wide.
    bool hot = true;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == ' ') {
        hot = true;
        continue;
      }
      if (hot && text[i] != '~') c.Text(4 + static_cast<int>(i) * 8, y + 2, text.substr(i, 1), kSmall, ega::kRed);
      hot = false;
    }
  };
  // The first sign is given as a raw code page 437 byte, so the string needs no conversion. The
  // space after it also ends the escape; an F written directly behind it would be read as another
  // hex digit.
  bar(0, " \xF0  File  Edit  Search  Run  Compile  Debug  Tools  Options  Window  Help");
  c.Fill(0, h - 12, w - 1, h - 1, ega::kLightGrey);
  int at = 12;
  for (const auto& [key, what] : {std::pair{"F1", " Help"}, std::pair{"F2", " Save"}, std::pair{"F3", " Open"},
                                  std::pair{"Alt-F9", " Compile"}, std::pair{"F9", " Make"}, std::pair{"F10", " Menu"}}) {
    c.Text(at, h - 10, key, kSmall, ega::kRed);
    // The pen moves on by 8 pixels per letter, with 16 more between entries. "F1" takes it from 12
    // to 28, and " Help" from there to 28 + 40 + 16 = 84.
    at += 8 * static_cast<int>(std::string_view(key).size());
    c.Text(at, h - 10, what, kSmall, ega::kBlack);
    at += 8 * static_cast<int>(std::string_view(what).size()) + 16;
  }
  // The edit window: a double frame with its name.
  const int x1 = 6, y1 = 16, x2 = w - 8, y2 = h - 18;
  c.Frame(x1, y1, x2, y2, ega::kWhite);
  c.Frame(x1 + 3, y1 + 3, x2 - 3, y2 - 3, ega::kWhite);
  // Cuts a gap through both lines of the frame, at y1 and y1 + 3, before the name is written
  // there. The name's 10 letters take 80 of the 89 columns.
  c.Fill(w / 2 - 44, y1, w / 2 + 44, y1 + 6, ega::kBlue);
  c.Text(w / 2, y1 - 1, " HIBA.PAS ", kSmallCentred, ega::kWhite);
  c.Fill(x1 + 10, y1 - 1, x1 + 34, y1 + 6, ega::kBlue);
  c.Text(x1 + 12, y1 - 1, "[\xFE]", kSmall, ega::kLightGreen);
  // The error, as the editor shows it.
  c.Fill(x1 + 4, y1 + 8, x2 - 4, y1 + 19, ega::kRed);
  c.Text(x1 + 12, y1 + 10, "Error 200: Division by zero."_cp, kSmall, ega::kWhite);
  static constexpr std::string_view kCode[] = {
      "program Hiba;",
      "{ Rux kedvenc hibája, a Kódsarok kedvéért }",
      "uses Crt;",
      "var",
      "  Oszto, Eredmeny: Integer;",
      "begin",
      "  ClrScr;",
      "  Oszto := 0;",
      "  Eredmeny := 1997 div Oszto;",
      "  WriteLn('Ez már nem fut le: ', Eredmeny);",
      "end.",
  };
  for (int i = 0; i < static_cast<int>(std::size(kCode)); ++i) {
    // The strings are UTF-8 with accented letters in the comment and in the WriteLn line, while
    // Text draws code page 437. The result is dereferenced as it stands, so each line of kCode
    // must consist of characters that the code page has.
    const auto line = Utf8ToCp437(kCode[i]);
    const int y = y1 + 26 + i * 11;
    // Index 8 is the line with the division. The bar goes down before its text, which turns black
    // to stand out on cyan. The numbers 1 and 8 here and the 9 in the position below, which counts
    // from one, have to follow if lines are added to or removed from kCode.
    if (i == 8) c.Fill(x1 + 4, y - 2, x2 - 4, y + 8, ega::kCyan);
    c.Text(x1 + 12, y, *line, kSmall, i == 1 ? ega::kLightGrey : i == 8 ? ega::kBlack : ega::kYellow);
  }
  c.Text(x1 + 12, y2 - 12, "  9:22", kSmall, ega::kWhite);

  Finish fire;
  fire.fill = ramp::kFire, fire.topLevel = 236, fire.bottomLevel = 100, fire.rim = ega::kBlack, fire.dither = false;
  Display(c, 430, 170, "TP-HIBA", {kTriplex, FittingSize(c, "TP-HIBA", kTriplex, 8, 300, 3), just::kCentre, just::kTop}, 3,
          fire);
  OutlinedText(c, 440, 244, "programozás"_cp, {kTriplexScript, 4, just::kCentre, just::kTop}, ega::kWhite, ega::kBlack);
  // This page writes its own section label inside the edit window, on the row of the cursor
  // position, in place of the SectionTag call that ends most of the other pages. The 7 is part of
  // the text and has to be kept in step by hand.
  const std::string tag = "ZENDAVOR #1 * 7. rovat";
  c.Text(x2 - 12, y2 - 12, tag, {0, 1, just::kRight, just::kTop}, ega::kLightCyan);
}

// 8. Verseskötet: a moonlit night over a hill, the open book of verse on its top and the
// quill standing in it.
void DrawVerskot(Canvas& c) {
  const int w = c.width(), h = c.height();
  // The colours named on this page come from the greys, ice and violet, entries 16 to 63, because
  // its file has a table of 64 entries. A colour from a higher ramp would not fit.
  c.Fill(0, 0, w - 1, h - 1, ramp::kViolet[1]);
  Scatter s(808);
  for (int i = 0; i < 10; ++i) {
    // The limit of 220 rows keeps the stars above the hill, whose top is at row 256.
    const auto star = s.SpotBelow(w, 220, 8);
    c.Dot(star.x, star.y, ramp::kIce[8 + star.shade]);
  }
  // The moon: a disc less a disc.
  c.Paint(c.EllipseMask(520, 84, 62, 62).Minus(c.EllipseMask(552, 66, 58, 58)), ramp::kIce[13]);
  // The hill, from one edge of the frame to the other.
  c.Polygon({{0, h}, {0, 300}, {150, 268}, {300, 256}, {450, 266}, {w, 290}, {w, h}}, ramp::kViolet[4]);
  // The book, open: two pages with their lines of verse.
  const int bx = 300, by = 196;
  // The two pages are mirror images about bx and share the edge there, so a change to one outline
  // needs the same change in the other. The right page is a shade brighter.
  c.Polygon({{bx - 220, by + 14}, {bx - 110, by - 4}, {bx, by + 10}, {bx, by + 130}, {bx - 110, by + 114}, {bx - 220, by + 130}},
            ramp::kGrey[13]);
  c.Polygon({{bx + 220, by + 14}, {bx + 110, by - 4}, {bx, by + 10}, {bx, by + 130}, {bx + 110, by + 114}, {bx + 220, by + 130}},
            ramp::kGrey[14]);
  // The fold comes after the pages, which would otherwise cover it.
  c.Line(bx, by + 10, bx, by + 130, ramp::kGrey[8]);
  for (int i = 0; i < 4; ++i) {
    const int y = by + 38 + i * 20;
    // The remainders vary the line ends as in verse: on the left they stop 30, 54, 78 and 30
    // pixels from the fold, on the right at 190 and 156 by turns. The rows, 234 to 294, stay on
    // the paper between its edges.
    c.Line(bx - 190, y, bx - 30 - (i % 3) * 24, y, ramp::kGrey[8]);
    c.Line(bx + 30, y, bx + 190 - (i % 2) * 34, y, ramp::kGrey[8]);
  }
  // The quill, standing in the book's spine: a vane on each side of the shaft.
  const double nx = bx + 16, ny = by + 12, tx = bx + 120, ty = by - 150;
  std::vector<Point> left, right;
  // (ux, uy) is the unit vector along the shaft, from the lower end to the tip. Swapping its parts
  // and negating one gives the direction across the shaft, along which the vane is measured.
  const double len = std::hypot(tx - nx, ty - ny), ux = (tx - nx) / len, uy = (ty - ny) / len;
  for (int i = 0; i <= 20; ++i) {
    // The vane begins at 6% of the shaft and is widest, 26 pixels, near the middle. The angle runs
    // from 0.1 to about 2.93, inside 0 to pi, so the sine stays positive; pow with the exponent
    // 0.8 would give NaN for a negative one. The ends keep about 4 pixels at the bottom and 7.5 at
    // the tip.
    const double t = 0.06 + 0.94 * i / 20.0, width = 26 * std::pow(std::sin(std::numbers::pi * (t - 0.06) / 0.94 * 0.9 + 0.1), 0.8);
    const double px = nx + (tx - nx) * t, py = ny + (ty - ny) * t;
    // As y grows downwards and the shaft leans right, these points fall on its lower right side,
    // at 0.7 of the width. The points in right lie on the upper left at full width.
    left.push_back({static_cast<int>(px - uy * width * 0.7), static_cast<int>(py + ux * width * 0.7)});
    right.push_back({static_cast<int>(px + uy * width), static_cast<int>(py - ux * width)});
  }
  // The outline starts at the lower end of the shaft, follows one side up and returns down the
  // other. The second side is inserted backwards, or the polygon would cross itself.
  std::vector<Point> vane{{static_cast<int>(nx), static_cast<int>(ny)}};
  vane.insert(vane.end(), left.begin(), left.end());
  vane.insert(vane.end(), right.rbegin(), right.rend());
  c.Polygon(vane, ramp::kIce[13]);

  Finish ice;
  // Both levels are 224, which is 14 * 16, so the letters have the flat shade 14 from top to
  // bottom. The rim has the colour of the sky and disappears into it.
  ice.fill = ramp::kIce, ice.topLevel = 224, ice.bottomLevel = 224, ice.rim = ramp::kViolet[1];
  ice.dither = false, ice.shadow = false, ice.shine = false;
  Display(c, 24, 24, "Verseskötet"_cp, {kScript, 7, just::kLeft, just::kTop}, 1, ice);
  c.Text(40, 118, "versek és ódák"_cp, kSmall, ramp::kViolet[14]);
  SectionTag(c, 8, ramp::kViolet[14]);
}

// 9. Villám: lightning striking a processor, the hardware test.
void DrawVillam(Canvas& c) {
  // Storm clouds.
  for (const auto& [x, y, rx, ry] : {std::array{60, 10, 120, 40}, std::array{250, 0, 150, 44}, std::array{470, 14, 160, 38}})
    c.Ellipse(x, y, rx, ry, ramp::kViolet[2]);
  // Smaller, lighter ellipses over the dark ones give the clouds their volume. The four numbers
  // are the centre and the two radii.
  for (const auto& [x, y, rx, ry] : {std::array{90, 4, 90, 26}, std::array{290, 0, 110, 28}, std::array{500, 6, 110, 22}})
    c.Ellipse(x, y, rx, ry, ramp::kViolet[4]);
  // The chip with its pins and its name.
  const int cx = 190, cy = 250, half = 70;
  // Eleven pins on each side, 7 pixels wide and 12 apart, reach 63 pixels from the middle and so
  // stay within the body's 70. They touch the body's edge, and the fill that follows covers the
  // shared row or column.
  for (int i = -5; i <= 5; ++i) {
    const int p = i * 12;
    c.Fill(cx + p - 3, cy - half - 12, cx + p + 3, cy - half, ramp::kGrey[12]);
    c.Fill(cx + p - 3, cy + half, cx + p + 3, cy + half + 12, ramp::kGrey[12]);
    c.Fill(cx - half - 12, cy + p - 3, cx - half, cy + p + 3, ramp::kGrey[12]);
    c.Fill(cx + half, cy + p - 3, cx + half + 12, cy + p + 3, ramp::kGrey[12]);
  }
  c.Fill(cx - half, cy - half, cx + half, cy + half, ramp::kGrey[3]);
  c.Bevel(cx - half, cy - half, cx + half, cy + half, ramp::kGrey[7], ramp::kGrey[1]);
  c.Fill(cx - 40, cy - 40, cx + 40, cy + 40, ramp::kGrey[5]);
  c.Text(cx, cy - 14, "486DX2"_cp, kSmallCentred, ega::kWhite);
  c.Text(cx, cy + 2, "66 MHz"_cp, kSmallCentred, ramp::kGrey[12]);
  c.Disc(cx - half + 10, cy + half - 10, 3, ramp::kGrey[1]);
  // The bolt: a glow, the body and a white core.
  const std::vector<Point> bolt{{300, 0},       {268, 0},       {206, 92},      {236, 92},
                                {176, cy - 78}, {194, cy - 78}, {cx + 8, cy - 60}, {cx + 4, cy - 90},
                                {262, 112},     {230, 112},     {300, 0}};
  // The glow is the bolt's own shape grown by 3 pixels, so it must come before the bolt, and the
  // white core after it. The bolt ends at (198, 190), 10 rows inside the chip, which is why the
  // chip is drawn earlier.
  c.Paint(c.PolygonMask(bolt).Grown(3), ramp::kYellow[5]);
  c.Polygon(bolt, ega::kYellow);
  c.Line(284, 0, 220, 100, ega::kWhite), c.Line(220, 100, 247, 102, ega::kWhite), c.Line(247, 102, 188, cy - 76, ega::kWhite);
  // Eight sparks, 45 degrees apart and turned by 0.3 radians so that none is exactly level or
  // upright. They centre on the chip's upper edge and are flattened, 30 pixels across against 20
  // down.
  for (int i = 0; i < 8; ++i) {
    const double a = i * std::numbers::pi / 4 + 0.3;
    c.Line(cx + 8 + static_cast<int>(12 * std::cos(a)), cy - 70 + static_cast<int>(8 * std::sin(a)),
           cx + 8 + static_cast<int>(30 * std::cos(a)), cy - 70 + static_cast<int>(20 * std::sin(a)), ega::kYellow);
  }

  Finish gold;
  gold.fill = ramp::kYellow, gold.topLevel = 240, gold.bottomLevel = 110, gold.rim = ega::kBlack, gold.dither = false;
  Display(c, 450, 110, "Villám"_cp, {kTriplex, 8, just::kCentre, just::kTop}, 3, gold);
  OutlinedText(c, 450, 186, "hardverteszt"_cp, {kTriplexScript, 4, just::kCentre, just::kTop}, ramp::kIce[14], ega::kBlack);
  c.Text(450, 246, "hangkártya, modem, CD-ROM,"_cp, kSmallCentred, ramp::kIce[12]);
  c.Text(450, 258, "3D kártya és joystick"_cp, kSmallCentred, ramp::kIce[12]);
  SectionTag(c, 9, ramp::kYellow[12]);
}

// 10. Apróhirdetések: a cork board of notes and pins.
void DrawHirdet(Canvas& c) {
  const int w = c.width(), h = c.height();
  c.Fill(0, 0, w - 1, h - 1, ramp::kBrown[3]);
  c.Fill(10, 10, w - 11, h - 11, ramp::kBrown[8]);
  // The darker colour is passed first here, the reverse of a raised bevel, so the board lies
  // deeper than its wooden frame.
  c.Bevel(10, 10, w - 11, h - 11, ramp::kBrown[5], ramp::kBrown[11], true);
  // A note has its top left corner, its size, its two colours and four lines: a heading in double
  // size and three lines of text.
  struct Note {
    int x, y, width, height;
    std::uint8_t paper, ink;
    std::string_view lines[4];
  };
  // A text line starts 8 pixels in and takes 8 per letter, so a note 160 wide holds 18 letters
  // with an equal margin on the right. The third text line ends at y + 69, so a note must be
  // higher than that. Nothing wraps or shortens a line that is too long.
  const Note notes[] = {
      {34, 96, 160, 92, ega::kWhite, ega::kBlue, {"Eladó"_cp, "386SX, 4 mega,"_cp, "vinyó kávédarálós"_cp, "hanggal. Pf. 417"_cp}},
      {214, 112, 170, 76, ramp::kYellow[14], ega::kBlack, {"Veszek"_cp, "Sound Blastert,"_cp, "ha hallgat is."_cp, "Pf. 417"_cp}},
      {404, 92, 166, 96, ramp::kPink[13], ega::kBlue, {"Keresek"_cp, "zenészt és"_cp, "grafikust, írj a"_cp, "Blorviknak!"_cp}},
      {60, 214, 190, 92, ramp::kIce[13], ega::kBlack, {"Csere"_cp, "C64 + magnó ="_cp, "egy 2400-as modem?"_cp, "Morgó"_cp}},
      {300, 218, 180, 84, ega::kWhite, ega::kRed, {"BBS"_cp, "Pince BBS"_cp, "(37) 317-417"_cp, "22-tôl 6-ig"_cp}},
  };
  // Each note is finished before the next begins: shadow, paper, text, pin. A note that overlaps
  // an earlier one would therefore lie on top of it.
  for (const Note& n : notes) {
    c.Fill(n.x + 4, n.y + 4, n.x + n.width + 3, n.y + n.height + 3, ramp::kBrown[4]);
    c.Fill(n.x, n.y, n.x + n.width - 1, n.y + n.height - 1, n.paper);
    c.Text(n.x + n.width / 2, n.y + 12, n.lines[0], {0, 2, just::kCentre, just::kTop}, n.ink);
    // The lines go to y + 34, y + 48 and y + 62, clear of the heading, which takes rows y + 12 to
    // y + 27.
    for (int i = 1; i < 4; ++i) c.Text(n.x + 8, n.y + 20 + 14 * i, n.lines[i], kSmall, n.ink);
    c.Disc(n.x + n.width / 2, n.y + 4, 5, ramp::kRed[11]);
    c.Dot(n.x + n.width / 2 - 2, n.y + 2, ega::kWhite);
  }
  // The heading, on a strip of paper across the top.
  c.Fill(80, 22, w - 81, 78, ramp::kIce[14]);
  // The strip's shadow is a bar below it, moved 4 pixels to the right; it ends at row 82, above
  // the highest note at 92.
  c.Fill(84, 79, w - 77, 82, ramp::kBrown[4]);
  Finish red;
  // Equal levels of 176, which is 11 * 16, give flat letters in shade 11. The rim has the colour
  // of the paper strip, so no outline shows; if the strip changes colour, the rim must change with
  // it.
  red.fill = ramp::kRed, red.topLevel = 176, red.bottomLevel = 176, red.rim = ramp::kIce[14];
  red.shadow = false, red.shine = false, red.dither = false;
  Display(c, w / 2, 26, "Apróhirdetések"_cp, {kTriplex, 5, just::kCentre, just::kTop}, 1, red);
  c.Disc(92, 32, 5, ramp::kGreen[11]), c.Disc(w - 92, 32, 5, ramp::kGreen[11]);
  // Justified to the right and bottom, so the label grows away from the corner and its end stays
  // inside the frame whatever its length.
  const Lettering tag{0, 1, just::kRight, just::kBottom};
  c.Text(w - 16, h - 14, "ZENDAVOR #1 * 10. rovat"_cp, tag, ramp::kBrown[13]);
}

}  // namespace zv::art
