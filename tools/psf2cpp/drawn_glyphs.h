#pragma once
// Glyphs that Debian's Uni2-VGA8 and Uni2-VGA16 console fonts lack or only approximate, but
// code page 437 has. psf2cpp uses them where the font has no glyph of its own for the code point.
//
// What the fonts lack: 8x8 ► ◄ ₧ ⌐ ∞ ∩ ≡; 8x16 most symbols of 0x01-0x1F, ⌂, ▓ and the half
// blocks. What they approximate: both give ▲ ▼ the arrows ↑ ↓ and draw every double-line box
// character with single lines (psf2cpp finds these itself: the glyph belongs to another code
// page 437 character first). And Uni2-VGA8 holds the shapes of other characters under most of
// the Greek letters of 0xE0-0xEE (α shows ß, π shows ≡, δ shows Σ ...); kNotFromFont8 lists them.
//
// Pictures are rows of '#' (ink) and '.' (paper), leftmost pixel first; a 16-row cell keeps
// the symbols inside rows 2-12, where the font's capitals stand (baseline on row 11).

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace psf2cpp {

struct Drawing {
  char32_t codePoint;
  int height;                        // 8 or 16
  std::array<const char*, 16> rows;  // the first `height` are used, the rest are null
};

// clang-format off
inline constexpr std::array kDrawings = {
    // ---- 8x8 ----
    Drawing{U'►', 8, {"#.......", "###.....", "#####...", "#######.", "#####...", "###.....", "#.......", "........"}},
    Drawing{U'◄', 8, {"......#.", "....###.", "..#####.", "#######.", "..#####.", "....###.", "......#.", "........"}},
    Drawing{U'₧', 8, {"###.....", "#..#.#..", "#..####.", "###..#..", "#....#.#", "#....##.", "#.......", "........"}},
    Drawing{U'⌐', 8, {"........", "........", "........", "#######.", "##......", "##......", "........", "........"}},
    Drawing{U'∞', 8, {"........", "........", ".##..##.", "#..##..#", "#..##..#", ".##..##.", "........", "........"}},
    Drawing{U'∩', 8, {"........", "..###...", ".##.##..", "##...##.", "##...##.", "##...##.", "##...##.", "........"}},
    Drawing{U'≡', 8, {"........", ".######.", "........", ".######.", "........", ".######.", "........", "........"}},

    Drawing{U'▲', 8, {"........", "........", "...#....", "..###...", ".#####..", "#######.", "........", "........"}},
    Drawing{U'▼', 8, {"........", "........", "#######.", ".#####..", "..###...", "...#....", "........", "........"}},
    Drawing{U'α', 8, {"........", "........", ".###.##.", "##.###..", "##..#...", "##.###..", ".###.##.", "........"}},
    Drawing{U'Γ', 8, {"#######.", "##...##.", "##......", "##......", "##......", "##......", "##......", "........"}},
    Drawing{U'π', 8, {"........", "#######.", ".##.##..", ".##.##..", ".##.##..", ".##.##..", ".##.##..", "........"}},
    Drawing{U'Σ', 8, {"#######.", "##...##.", ".##.....", "..##....", ".##.....", "##...##.", "#######.", "........"}},
    Drawing{U'σ', 8, {"........", "........", ".######.", "##.##...", "##.##...", "##.##...", ".###....", "........"}},
    Drawing{U'τ', 8, {"........", "........", ".######.", "##.##...", "...##...", "...##...", "...###..", "........"}},
    Drawing{U'Φ', 8, {"..####..", "...##...", ".######.", "##.##.##", "##.##.##", ".######.", "...##...", "..####.."}},
    Drawing{U'Θ', 8, {"..###...", ".##.##..", "##...##.", "#######.", "##...##.", ".##.##..", "..###...", "........"}},
    Drawing{U'Ω', 8, {"..###...", ".##.##..", "##...##.", "##...##.", ".##.##..", ".##.##..", "###.###.", "........"}},
    Drawing{U'δ', 8, {"..####..", ".##.....", "..##....", ".#####..", "##..##..", "##..##..", ".####...", "........"}},
    Drawing{U'φ', 8, {"........", ".....##.", ".#####..", "##..###.", "##.#.##.", "###..##.", ".#####..", "##......"}},
    Drawing{U'ε', 8, {"..####..", ".##.....", "##......", "#####...", "##......", ".##.....", "..####..", "........"}},

    // ---- 8x16 ----
    Drawing{U'☺', 16, {"........", "........", ".######.", "#......#", "#.#..#.#", "#......#", "#......#", "#.####.#",
                       "#..##..#", "#......#", "#......#", ".######.", "........", "........", "........", "........"}},
    Drawing{U'☻', 16, {"........", "........", ".######.", "########", "##.##.##", "########", "########", "##....##",
                       "###..###", "########", "########", ".######.", "........", "........", "........", "........"}},
    Drawing{U'♥', 16, {"........", "........", "........", "........", ".##.##..", "#######.", "#######.", "#######.",
                       "#######.", ".#####..", "..###...", "...#....", "........", "........", "........", "........"}},
    Drawing{U'♣', 16, {"........", "........", "........", "..###...", ".#####..", ".#####..", "..###...", "##.#.##.",
                       "#######.", "##.#.##.", "...#....", "..###...", "........", "........", "........", "........"}},
    Drawing{U'♠', 16, {"........", "........", "........", "...#....", "..###...", ".#####..", "#######.", "#######.",
                       "#######.", ".#.#.#..", "...#....", "..###...", "........", "........", "........", "........"}},
    Drawing{U'○', 16, {"........", "........", "........", "........", "........", "..####..", ".##..##.", ".#....#.",
                       ".#....#.", ".##..##.", "..####..", "........", "........", "........", "........", "........"}},
    Drawing{U'♂', 16, {"........", "........", "....####", "......##", ".....#.#", "....#..#", ".####...", "##..##..",
                       "#....#..", "#....#..", "##..##..", ".####...", "........", "........", "........", "........"}},
    Drawing{U'♀', 16, {"........", "........", "..####..", ".##..##.", ".#....#.", ".#....#.", ".##..##.", "..####..",
                       "...##...", ".######.", "...##...", "...##...", "........", "........", "........", "........"}},
    Drawing{U'♪', 16, {"........", "........", "...###..", "...#.##.", "...#..##", "...#...#", "...#....", "...#....",
                       ".###....", "####....", "####....", ".##.....", "........", "........", "........", "........"}},
    Drawing{U'♫', 16, {"........", "........", "..######", "..#....#", "..######", "..#....#", "..#....#", "..#....#",
                       "..#....#", "###..###", "###..###", "##...##.", "........", "........", "........", "........"}},
    Drawing{U'☼', 16, {"........", "........", "........", "...#....", "#..#..#.", ".#####..", ".#...#..", "##...##.",
                       ".#...#..", ".#####..", "#..#..#.", "...#....", "........", "........", "........", "........"}},
    Drawing{U'►', 16, {"........", "........", "#.......", "##......", "###.....", "####....", "#####...", "######..",
                       "#####...", "####....", "###.....", "##......", "#.......", "........", "........", "........"}},
    Drawing{U'◄', 16, {"........", "........", ".....#..", "....##..", "...###..", "..####..", ".#####..", "######..",
                       ".#####..", "..####..", "...###..", "....##..", ".....#..", "........", "........", "........"}},
    Drawing{U'↕', 16, {"........", "........", "...##...", "..####..", ".######.", "...##...", "...##...", "...##...",
                       "...##...", ".######.", "..####..", "...##...", "........", "........", "........", "........"}},
    Drawing{U'▬', 16, {"........", "........", "........", "........", "........", "........", "........", "........",
                       "#######.", "#######.", "#######.", "#######.", "........", "........", "........", "........"}},
    Drawing{U'↨', 16, {"........", "........", "...##...", "..####..", ".######.", "...##...", "...##...", "...##...",
                       ".######.", "..####..", "...##...", "........", ".######.", "........", "........", "........"}},
    Drawing{U'∟', 16, {"........", "........", "........", "........", "........", "........", "##......", "##......",
                       "##......", "##......", "##......", "#######.", "........", "........", "........", "........"}},
    Drawing{U'↔', 16, {"........", "........", "........", "........", "........", "........", "..#..#..", ".##..##.",
                       "########", ".##..##.", "..#..#..", "........", "........", "........", "........", "........"}},
    Drawing{U'⌂', 16, {"........", "........", "........", "........", "...#....", "..#.#...", ".#...#..", "#.....#.",
                       "#.....#.", "#.....#.", "#.....#.", "#######.", "........", "........", "........", "........"}},
    Drawing{U'▲', 16, {"........", "........", "........", "........", "........", "...#....", "..###...", "..###...",
                       ".#####..", ".#####..", "#######.", "........", "........", "........", "........", "........"}},
    Drawing{U'▼', 16, {"........", "........", "........", "........", "........", "#######.", ".#####..", ".#####..",
                       "..###...", "..###...", "...#....", "........", "........", "........", "........", "........"}},
};
// clang-format on

// Uni2-VGA8's glyphs for these carry the shapes of other characters.
inline constexpr std::array<char32_t, 12> kNotFromFont8 = {U'α', U'Γ', U'π', U'Σ', U'σ', U'τ',
                                                           U'Φ', U'Θ', U'Ω', U'δ', U'φ', U'ε'};

constexpr bool DrawingsAreWellFormed() {
  for (const Drawing& d : kDrawings) {
    if (d.height != 8 && d.height != 16) return false;
    for (int r = 0; r < 16; ++r) {
      const char* row = d.rows[static_cast<std::size_t>(r)];
      if (r >= d.height) {
        if (row != nullptr) return false;
        continue;
      }
      if (row == nullptr || std::string_view(row).size() != 8) return false;
      for (char c : std::string_view(row))
        if (c != '#' && c != '.') return false;
    }
  }
  return true;
}
static_assert(DrawingsAreWellFormed(), "every drawing has 8 or 16 rows of eight '#' or '.'");

constexpr std::uint8_t RowBits(std::string_view row) {
  std::uint8_t bits = 0;
  for (char c : row) bits = static_cast<std::uint8_t>((bits << 1) | (c == '#' ? 1 : 0));
  return bits;
}

// The glyph drawn by rule for the block elements and shades, which look the same at any
// height: halves, the full block, and shades of one, two and three pixels in four.
template <int Height>
std::optional<std::array<std::uint8_t, Height>> BlockElement(char32_t cp) {
  std::array<std::uint8_t, Height> g{};
  for (int r = 0; r < Height; ++r) {
    const bool upper = r < Height / 2, even = r % 2 == 0;
    std::uint8_t bits;
    switch (cp) {
      case U'▀':
        bits = upper ? 0xFF : 0x00;
        break;
      case U'▄':
        bits = upper ? 0x00 : 0xFF;
        break;
      case U'█':
        bits = 0xFF;
        break;
      case U'▌':
        bits = 0xF0;
        break;
      case U'▐':
        bits = 0x0F;
        break;
      case U'░':
        bits = even ? 0x22 : 0x88;
        break;
      case U'▒':
        bits = even ? 0xAA : 0x55;
        break;
      case U'▓':
        bits = even ? 0xDD : 0x77;
        break;
      default:
        return std::nullopt;
    }
    g[static_cast<std::size_t>(r)] = bits;
  }
  return g;
}

// The box-drawing characters of code page 437 by the lines they send up, down, left and right:
// 0 none, 1 single, 2 double.
struct BoxArms {
  char32_t codePoint;
  int up, down, left, right;
};
// clang-format off
inline constexpr std::array<BoxArms, 40> kBoxes = {{
    {U'│', 1, 1, 0, 0}, {U'┤', 1, 1, 1, 0}, {U'╡', 1, 1, 2, 0}, {U'╢', 2, 2, 1, 0}, {U'╖', 0, 2, 1, 0},
    {U'╕', 0, 1, 2, 0}, {U'╣', 2, 2, 2, 0}, {U'║', 2, 2, 0, 0}, {U'╗', 0, 2, 2, 0}, {U'╝', 2, 0, 2, 0},
    {U'╜', 2, 0, 1, 0}, {U'╛', 1, 0, 2, 0}, {U'┐', 0, 1, 1, 0}, {U'└', 1, 0, 0, 1}, {U'┴', 1, 0, 1, 1},
    {U'┬', 0, 1, 1, 1}, {U'├', 1, 1, 0, 1}, {U'─', 0, 0, 1, 1}, {U'┼', 1, 1, 1, 1}, {U'╞', 1, 1, 0, 2},
    {U'╟', 2, 2, 0, 1}, {U'╚', 2, 0, 0, 2}, {U'╔', 0, 2, 0, 2}, {U'╩', 2, 0, 2, 2}, {U'╦', 0, 2, 2, 2},
    {U'╠', 2, 2, 0, 2}, {U'═', 0, 0, 2, 2}, {U'╬', 2, 2, 2, 2}, {U'╧', 1, 0, 2, 2}, {U'╨', 2, 0, 1, 1},
    {U'╤', 0, 1, 2, 2}, {U'╥', 0, 2, 1, 1}, {U'╙', 2, 0, 0, 1}, {U'╘', 1, 0, 0, 2}, {U'╒', 0, 1, 0, 2},
    {U'╓', 0, 2, 0, 1}, {U'╫', 2, 2, 1, 1}, {U'╪', 1, 1, 2, 2}, {U'┘', 1, 0, 1, 0}, {U'┌', 0, 1, 0, 1},
}};
// clang-format on

// A box-drawing glyph by rule, with the metrics of the fonts' own single lines: the vertical
// line is columns 3-4, the horizontal one the middle row (4 of 8, 7 of 16). A double line is
// two one-pixel lines, columns 2 and 5 or the rows beside the middle one.
template <int Height>
std::optional<std::array<std::uint8_t, Height>> BoxDrawing(char32_t cp) {
  const BoxArms* arms = nullptr;
  for (const BoxArms& b : kBoxes)
    if (b.codePoint == cp) arms = &b;
  if (!arms) return std::nullopt;
  const int up = arms->up, down = arms->down, left = arms->left, right = arms->right;
  constexpr int kMid = Height == 8 ? 4 : 7, kTop = kMid - 1, kBottom = kMid + 1;
  constexpr int kLeftLine = 2, kRightLine = 5;
  std::array<std::array<bool, 8>, Height> ink{};
  auto vertical = [&ink](int col, int from, int to) {
    for (int r = from; r <= to; ++r) ink[static_cast<std::size_t>(r)][static_cast<std::size_t>(col)] = true;
  };
  auto horizontal = [&ink](int row, int from, int to) {
    for (int c = from; c <= to; ++c) ink[static_cast<std::size_t>(row)][static_cast<std::size_t>(c)] = true;
  };

  const bool doubleVertical = up == 2 || down == 2, doubleHorizontal = left == 2 || right == 2;
  if (doubleVertical && doubleHorizontal) {
    // Double lines meeting double lines (╔ ╦ ╬ ...): the outline of the thick pipes the arms
    // would make; beyond the cell's edge counts as pipe, so the lines run off it.
    std::array<std::array<bool, 8>, Height> pipe{};
    auto fill = [&pipe](int r0, int r1, int c0, int c1) {
      for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) pipe[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = true;
    };
    if (up) fill(0, kBottom, kLeftLine, kRightLine);
    if (down) fill(kTop, Height - 1, kLeftLine, kRightLine);
    if (left) fill(kTop, kBottom, 0, kRightLine);
    if (right) fill(kTop, kBottom, kLeftLine, 7);
    auto inPipe = [&pipe](int r, int c) {
      return r < 0 || r >= Height || c < 0 || c >= 8 || pipe[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
    };
    for (int r = 0; r < Height; ++r)
      for (int c = 0; c < 8; ++c) {
        if (!inPipe(r, c)) continue;
        bool edge = false;
        for (int dr = -1; dr <= 1; ++dr)
          for (int dc = -1; dc <= 1; ++dc) edge = edge || !inPipe(r + dr, c + dc);
        ink[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = edge;
      }
  } else {
    // Vertical lines. A single arm that meets a double crossing stops at its near line when the
    // crossing runs straight through (╧), and closes its ends otherwise (╘).
    const bool horizontalThrough = left == 2 && right == 2;
    if (up == 2 || down == 2) {
      const int from = up ? 0 : kMid, to = down ? Height - 1 : kMid;
      vertical(kLeftLine, from, to);
      vertical(kRightLine, from, to);
    } else if (up || down) {
      int from = kMid, to = kMid;
      if (up && down)
        from = 0, to = Height - 1;
      else if (up)
        to = doubleHorizontal ? (horizontalThrough ? kTop : kBottom) : kMid;
      else
        from = doubleHorizontal ? (horizontalThrough ? kBottom : kTop) : kMid;
      if (up) from = 0;
      if (down) to = Height - 1;
      vertical(3, from, to);
      vertical(4, from, to);
    }
    // Horizontal lines, by the same rule.
    const bool verticalThrough = up == 2 && down == 2;
    if (left == 2 || right == 2) {
      const int from = left ? 0 : 3, to = right ? 7 : 4;
      horizontal(kTop, from, to);
      horizontal(kBottom, from, to);
    } else if (left || right) {
      int from = 3, to = 4;
      if (left && right)
        from = 0, to = 7;
      else if (left)
        to = doubleVertical ? (verticalThrough ? kLeftLine : kRightLine) : 4;
      else
        from = doubleVertical ? (verticalThrough ? kRightLine : kLeftLine) : 3;
      if (left) from = 0;
      if (right) to = 7;
      horizontal(kMid, from, to);
    }
  }
  std::array<std::uint8_t, Height> glyph{};
  for (int r = 0; r < Height; ++r)
    for (int c = 0; c < 8; ++c)
      if (ink[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)])
        glyph[static_cast<std::size_t>(r)] |= static_cast<std::uint8_t>(0x80 >> c);
  return glyph;
}

// Code points whose glyph is the inverse of another one's.
constexpr std::optional<char32_t> InverseOf(char32_t cp) {
  if (cp == U'◘') return U'•';
  if (cp == U'◙') return U'○';
  return std::nullopt;
}

}  // namespace psf2cpp
