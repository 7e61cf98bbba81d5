/*
 * Writes to the text console of a test machine and checks the cells, cursor and attributes left
 * behind, and the terminal text made from the last screen. ConsoleRow and gotoxy count from 1,
 * while the screen's cells and cursor fields count from 0.
 */
#include <gtest/gtest.h>

#include "platform/dos/console_dump.h"
#include "platform/dos/cp437.h"
#include "test_machine.h"

namespace zv::test {
namespace {

class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override { c.textmode(); }
  TestMachine t;
  Console& c = t.machine.console;
};

TEST_F(ConsoleTest, ControlsMoveTheCursorInsteadOfPrinting) {
  c.Write("AB\bC\x07");
  // The backspace only steps back onto B, and C then overwrites it; the bell takes no cell.
  EXPECT_EQ(t.ConsoleRow(1), "AC");
  EXPECT_EQ(c.bells(), 1);
  // X replaces A and leaves the cursor in column 2, where the line feed keeps it for Y.
  c.Write("\rX\nY");
  EXPECT_EQ(t.ConsoleRow(1), "XC");
  EXPECT_EQ(t.ConsoleRow(2), " Y") << "line feed keeps the column";
  c.gotoxy(1, 3);
  c.Write("\b!");
  EXPECT_EQ(t.ConsoleRow(3), "!") << "backspace stops at the first column";
}

TEST_F(ConsoleTest, WritesWrapAtTheRightEdgeAndScrollAtTheBottom) {
  c.gotoxy(79, 1);
  c.Write("abc");
  EXPECT_EQ(t.ConsoleRow(1).substr(78), "ab");
  EXPECT_EQ(t.ConsoleRow(2), "c");
  // Each row gets its own number, so a scroll by one row shows as 25 on row 24.
  for (int i = 3; i <= 25; ++i) {
    c.gotoxy(1, i);
    c.Write(static_cast<long>(i));
  }
  c.WriteLine();
  EXPECT_EQ(t.ConsoleRow(1), "c");
  EXPECT_EQ(t.ConsoleRow(24), "25");
  EXPECT_EQ(t.ConsoleRow(25), "");
  EXPECT_EQ(c.wherey(), 25);
}

// The sound setup hides the cursor below the last row; a break's "^C" written then lands on the
// last row, not past the cells.
TEST_F(ConsoleTest, ACursorParkedOffTheScreenWritesOnTheLastRow) {
  t.machine.screen.cursorRow = TextScreen::kRows;
  t.machine.screen.cursorColumn = 71;
  c.Write("^C");
  EXPECT_EQ(t.ConsoleRow(25), std::string(71, ' ') + "^C");
}

TEST_F(ConsoleTest, ColoursSetTheAttributeOfWhatFollows) {
  c.textcolor(9);
  c.Write("a");
  c.textcolor(1);
  // High intensity adds 8 to the colour: 1 + 8 = 9, the same attribute as the first cell.
  c.highvideo();
  c.Write("b");
  c.textcolor(15 + 128);
  c.Write("c");
  EXPECT_EQ(t.machine.screen.cell(0, 0).attr, 0x09);
  EXPECT_EQ(t.machine.screen.cell(1, 0).attr, 0x09);
  EXPECT_EQ(t.machine.screen.cell(2, 0).attr, 0x8F);
  c.textmode();
  EXPECT_EQ(c.textattr(), 0x07);
  EXPECT_EQ(t.ConsoleRow(1), "");
}

TEST_F(ConsoleTest, FinalScreenGoesToTheTerminalAsUtf8) {
  c.WriteLine("Súlyos hiba!"_cp);
  c.WriteLine();
  c.Write("fômenü  "_cp);
  // Trailing blanks and the empty rows below are dropped, but the empty row between the texts
  // stays.
  EXPECT_EQ(ConsoleText(t.machine.screen, false), "Súlyos hiba!\n\nfômenü\n");
  c.textmode();
  EXPECT_EQ(ConsoleText(t.machine.screen, false), "");
  c.textcolor(14);
  c.Write("x");
  // Colour 14 is 8 + 6; ANSI swaps red and blue, so 6 becomes 3 and the bright code is 90 + 3 =
  // 93.
  EXPECT_EQ(ConsoleText(t.machine.screen, true), "\x1b[0;93;40mx\x1b[0m\n");
}

}  // namespace
}  // namespace zv::test
