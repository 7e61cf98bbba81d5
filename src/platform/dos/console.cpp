/*
 * Puts bytes into the cells of a shared TextScreen, at a cursor stored there from 0 while callers
 * count from 1. Strings pass through WriteChar byte by byte; it acts on control codes and leaves
 * moving down and scrolling to LineFeed. A cell takes the attribute current when it is written, so
 * colour calls change nothing already shown.
 */
#include "platform/dos/console.h"

#include <algorithm>
#include <string>

namespace zv {

void Console::textmode(int /*mode: 80x25 colour is the only one*/) {
  TextScreen& s = screen_;
  s.mode = DisplayMode::kText;
  // Must come before clrscr, which fills the cells with the current attribute.
  attr_ = 0x07;
  clrscr();
}

void Console::clrscr() {
  TextScreen& s = screen_;
  s.cells.fill(Cell{' ', attr_});
  s.cursorColumn = s.cursorRow = 0;
  pace_.Tick();
}

void Console::gotoxy(int column, int row) {
  // A position outside the screen is ignored whole: gotoxy(81, 5) changes neither column nor row.
  if (column < 1 || column > TextScreen::kColumns || row < 1 || row > TextScreen::kRows) return;
  screen_.cursorColumn = column - 1;
  screen_.cursorRow = row - 1;
}

int Console::wherex() const { return screen_.cursorColumn + 1; }
int Console::wherey() const { return screen_.cursorRow + 1; }

// Keeps the background bits and replaces the blink bit too: 0x9F with colour 4 gives 0x14, no
// longer blinking.
void Console::textcolor(int colour) { attr_ = static_cast<std::uint8_t>((attr_ & 0x70) | (colour & 0x8F)); }
void Console::textbackground(int colour) {
  attr_ = static_cast<std::uint8_t>((attr_ & 0x8F) | ((colour & 0x07) << 4));
}
void Console::highvideo() { attr_ |= 0x08; }

void Console::LineFeed() {
  TextScreen& s = screen_;
  if (s.cursorRow < TextScreen::kRows - 1) {
    ++s.cursorRow;
    return;
  }
  // The forward copy suits these overlapping ranges because the destination starts first.
  std::copy(s.cells.begin() + TextScreen::kColumns, s.cells.end(), s.cells.begin());
  std::fill(s.cells.end() - TextScreen::kColumns, s.cells.end(), Cell{' ', attr_});
}

void Console::WriteChar(std::uint8_t ch) {
  TextScreen& s = screen_;
  ++written_;
  switch (ch) {
    case 7:
      ++bells_;
      pace_.Beep();
      return;
    case 8:
      if (s.cursorColumn > 0) --s.cursorColumn;
      return;
    case 10: LineFeed(); return;
    case 13: s.cursorColumn = 0; return;
    default: break;
  }
  // A cursor parked off the screen to hide it (the sound setup does) writes on the last row,
  // never outside the 80x25 cells.
  s.cursorRow = std::clamp(s.cursorRow, 0, TextScreen::kRows - 1);
  s.cursorColumn = std::clamp(s.cursorColumn, 0, TextScreen::kColumns - 1);
  s.cell(s.cursorColumn, s.cursorRow) = Cell{ch, attr_};
  // Wraps at once, so filling the bottom right cell scrolls the screen.
  if (++s.cursorColumn == TextScreen::kColumns) {
    s.cursorColumn = 0;
    LineFeed();
  }
}

void Console::Write(std::string_view cp437) {
  for (const char ch : cp437) WriteChar(static_cast<std::uint8_t>(ch));
  pace_.Tick();
}

void Console::WriteLine(std::string_view cp437) {
  Write(cp437);
  WriteChar(13);
  WriteChar(10);
}

void Console::Write(long number) { Write(std::to_string(number)); }

}  // namespace zv
