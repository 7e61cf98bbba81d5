// The intro's two pictures. The intro draws them with palette entries 8, 9, 10, 12 and 15
// blackened and then brings them up by changing those entries alone, so each picture may use
// only its few entries: 0 and 12/10 for the group's logo, 0 and 15/8 for the title.

#include <array>
#include <string_view>

#include "lettering.h"
#include "palette.h"
#include "pictures.h"
#include "platform/dos/cp437.h"
#include "platform/video/graphics.h"

namespace zv::art {
namespace {

constexpr std::uint8_t kLogo = ega::kLightRed, kCaption = ega::kLightGreen;  // entries 12 and 10
constexpr std::uint8_t kTitle = ega::kWhite, kShadow = ega::kDarkGrey;      // entries 15 and 8

// Block letters on a 5 x 7 grid.
struct BlockGlyph {
  char ch;
  std::array<std::string_view, 7> rows;
};

constexpr BlockGlyph kBlocks[] = {
    {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'N', {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'#', {".#.#.", ".#.#.", "#####", ".#.#.", "#####", ".#.#.", ".#.#."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'-', {".....", ".....", ".....", ".###.", ".....", ".....", "....."}},
    {' ', {".....", ".....", ".....", ".....", ".....", ".....", "....."}},
};

const BlockGlyph& Block(char ch) {
  for (const BlockGlyph& g : kBlocks)
    if (g.ch == ch) return g;
  return kBlocks[std::size(kBlocks) - 1];
}

// A line of block letters, `cell` pixels a grid square with a seam of `seam` pixels between
// squares, and a shadow falling `depth` pixels down and right.
void BlockLine(Canvas& c, int x, int y, std::string_view text, int cell, int seam, int depth) {
  Mask face = c.NewMask();
  for (std::size_t i = 0; i < text.size(); ++i) {
    const BlockGlyph& g = Block(text[i]);
    const int gx = x + static_cast<int>(i) * 6 * cell;
    for (int row = 0; row < 7; ++row)
      for (int col = 0; col < 5; ++col)
        if (g.rows[row][col] == '#')
          for (int py = 0; py < cell - seam; ++py)
            for (int px = 0; px < cell - seam; ++px) face.set(gx + col * cell + px, y + row * cell + py);
  }
  Mask shadow = c.NewMask();
  for (int d = 1; d <= depth; ++d) shadow = shadow.Plus(face.Shifted(d, d));
  c.Paint(shadow.Minus(face), kShadow);
  c.Paint(face, kTitle);
}

int BlockWidth(std::string_view text, int cell) { return static_cast<int>(text.size()) * 6 * cell - cell - 1; }

}  // namespace

void DrawDanger(Canvas& c) {
  constexpr std::string_view kName = "ZENDAVOR", kIssue = "#1 - 1997";
  constexpr int kBig = 13, kSmall = 5;
  BlockLine(c, (c.width() - BlockWidth(kName, kBig)) / 2 - 3, 6, kName, kBig, 1, 5);
  BlockLine(c, (c.width() - BlockWidth(kIssue, kSmall)) / 2 - 2, 112, kIssue, kSmall, 0, 3);
}

void DrawBlorvik2(Canvas& c) {
  // The emblem: a planet in outline with a ring round it, the ring passing behind the planet
  // at the top and in front of it at the bottom.
  const int cx = 320, cy = 168;
  const Mask planet = c.EllipseMask(cx, cy, 70, 70);
  Mask ring = c.EllipseMask(cx, cy + 6, 150, 34).Minus(c.EllipseMask(cx, cy + 6, 138, 26));
  Mask behind = c.NewMask(), front = c.NewMask();
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x)
      if (ring.at(x, y)) (y < cy + 6 ? behind : front).set(x, y);
  const Mask planetOutline = planet.Minus(planet.Shrunk(2));
  c.Paint(behind.Minus(planet).Edge(), kLogo);
  c.Paint(planetOutline.Minus(front.Grown(2)), kLogo);
  c.Paint(front.Edge(), kLogo);
  // Two latitude lines give the planet its roundness.
  for (const int dy : {-34, 30}) {
    const int half = 63 - std::abs(dy) / 2;
    Mask arc = c.EllipseMask(cx, cy + dy, half, 7).Edge();
    Mask keep = c.NewMask();
    for (int y = 0; y < c.height(); ++y)
      for (int x = 0; x < c.width(); ++x)
        if (arc.at(x, y) && y >= cy + dy && planet.Shrunk(4).at(x, y)) keep.set(x, y);
    c.Paint(keep.Minus(front.Grown(2)), kLogo);
  }

  // The group's name in hollow letters.
  const Lettering name{kTriplex, 10, just::kCentre, just::kTop};
  const Mask letters = c.TextMask(cx, 262, "BLORVIK", name, 4);
  c.Paint(letters.Minus(letters.Shrunk(2)), kLogo);

  // The caption, lit red at the end of the animation.
  const Lettering caption{kTriplexScript, 4, just::kCentre, just::kTop};
  c.Text(cx, 392, "bemutatja"_cp, caption, kCaption);
  c.Text(cx + 1, 392, "bemutatja"_cp, caption, kCaption);
  const Lettering small{0, 1, just::kCentre, just::kTop};
  c.Text(cx, 440, "* 1997 *", small, kCaption);
}

}  // namespace zv::art
