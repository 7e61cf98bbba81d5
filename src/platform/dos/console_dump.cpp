/*
 * Renders the cell grid in two passes: the first measures each row up to its last visible cell and
 * finds the last row in use, the second emits just that range.
 */
#include "platform/dos/console_dump.h"

#include "platform/dos/cp437.h"

namespace zv {
namespace {

// Text attribute colour (CGA order) to the ANSI colour number.
constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

std::string Sgr(std::uint8_t attr) {
  const int fg = attr & 0x0F, bg = (attr >> 4) & 0x07;
  // Attribute 0x1E, for example, gives "0;93;44": intensity picks the 90 range, and kAnsi turns 6
  // into 3 and 1 into 4.
  return "\x1b[0;" + std::to_string((fg & 8 ? 90 : 30) + kAnsi[fg & 7]) + ";" + std::to_string(40 + kAnsi[bg]) +
         (attr & 0x80 ? ";5" : "") + "m";
}

}  // namespace

std::string ConsoleText(const TextScreen& screen, bool ansi) {
  int lastRow = -1;
  std::array<int, TextScreen::kRows> width{};
  for (int row = 0; row < TextScreen::kRows; ++row) {
    for (int col = TextScreen::kColumns - 1; col >= 0; --col) {
      const Cell& c = screen.cell(col, row);
      // With colours on, a space over a non-black background is visible and must be kept.
      const bool blank = (c.ch == ' ' || c.ch == 0 || c.ch == 0xFF) && (!ansi || (c.attr & 0x70) == 0);
      if (!blank) {
        width[row] = col + 1;
        break;
      }
    }
    if (width[row] > 0) lastRow = row;
  }
  std::string out;
  for (int row = 0; row <= lastRow; ++row) {
    // Equals no attribute, so each row sets its own colours after the previous row's reset.
    int attr = -1;
    for (int col = 0; col < width[row]; ++col) {
      const Cell& c = screen.cell(col, row);
      if (ansi && c.attr != attr) {
        attr = c.attr;
        out += Sgr(c.attr);
      }
      AppendUtf8(out, c.ch == 0 ? U' ' : kCp437ToUnicode[c.ch]);
    }
    if (ansi && attr >= 0) out += "\x1b[0m";
    out += '\n';
  }
  return out;
}

}  // namespace zv
