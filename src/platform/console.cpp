/*
 * Keeps a text screen: characters go into the machine's cell grid at its cursor, coloured by the
 * current attribute byte. Both Write overloads end in WriteChar, which handles control codes and
 * wrapping and leaves scrolling to LineFeed. The screen stores the cursor from zero, callers count
 * from one.
 */
#include "platform/console.h"

#include <string>

#include "platform/machine.h"

namespace zv {

void Console::textmode(int /*mode: 80x25 colour is the only one*/) {
  Screen& s = machine_.screen;
  s.mode = DisplayMode::kText;
  attr_ = 0x07;
  clrscr();
}

void Console::clrscr() {
  Screen& s = machine_.screen;
  s.cells.fill(Cell{' ', attr_});
  s.cursorColumn = s.cursorRow = 0;
  machine_.Tick();
}

void Console::gotoxy(int column, int row) {
  // A position outside the screen is ignored, leaving the cursor where it was.
  if (column < 1 || column > Screen::kColumns || row < 1 || row > Screen::kRows) return;
  machine_.screen.cursorColumn = column - 1;
  machine_.screen.cursorRow = row - 1;
}

int Console::wherex() const { return machine_.screen.cursorColumn + 1; }
int Console::wherey() const { return machine_.screen.cursorRow + 1; }

// Replaces bits 0 to 3 and bit 7 but keeps the background in bits 4 to 6: 0x17 with colour 14
// becomes 0x1E.
void Console::textcolor(int colour) { attr_ = static_cast<std::uint8_t>((attr_ & 0x70) | (colour & 0x8F)); }
void Console::textbackground(int colour) {
  attr_ = static_cast<std::uint8_t>((attr_ & 0x8F) | ((colour & 0x07) << 4));
}
void Console::highvideo() { attr_ |= 0x08; }
void Console::normvideo() { attr_ = 0x07; }

void Console::LineFeed() {
  Screen& s = machine_.screen;
  if (s.cursorRow < Screen::kRows - 1) {
    ++s.cursorRow;
    return;
  }
  // On the bottom row the text moves up instead; the forward copy works because its destination
  // starts before its source.
  std::copy(s.cells.begin() + Screen::kColumns, s.cells.end(), s.cells.begin());
  std::fill(s.cells.end() - Screen::kColumns, s.cells.end(), Cell{' ', attr_});
}

void Console::WriteChar(std::uint8_t ch) {
  Screen& s = machine_.screen;
  switch (ch) {
    case 7: ++bells_; return;
    case 8:
      if (s.cursorColumn > 0) --s.cursorColumn;
      return;
    case 10: LineFeed(); return;
    case 13: s.cursorColumn = 0; return;
    default: break;
  }
  s.cell(s.cursorColumn, s.cursorRow) = Cell{ch, attr_};
  // Filling the last column wraps at once, so a character in the bottom right corner scrolls the
  // screen.
  if (++s.cursorColumn == Screen::kColumns) {
    s.cursorColumn = 0;
    LineFeed();
  }
}

void Console::Write(std::string_view cp437) {
  for (const char ch : cp437) WriteChar(static_cast<std::uint8_t>(ch));
  machine_.Tick();
}

void Console::WriteLine(std::string_view cp437) {
  Write(cp437);
  WriteChar(13);
  WriteChar(10);
}

void Console::Write(long number) { Write(std::to_string(number)); }

}  // namespace zv
