#pragma once
// The 80x25 colour text console, written at the cursor as the CRT unit did: bell, backspace,
// line feed and carriage return are controls, the screen scrolls at the bottom.

#include <cstdint>
#include <string_view>

#include "platform/dos/pace.h"
#include "platform/dos/text_screen.h"

namespace zv {

class Console {
 public:
  static constexpr int kC80 = 3;
  Console(TextScreen& screen, Pace& pace) : screen_(screen), pace_(pace) {}

  void textmode(int mode = kC80);  // 80x25 colour text, cleared, light grey on black
  void clrscr();
  void gotoxy(int column, int row);  // from 1
  int wherex() const;
  int wherey() const;
  void textcolor(int colour);  // 0-15, 128 adds blinking
  void textbackground(int colour);
  void highvideo();  // sets the intensity bit
  std::uint8_t textattr() const { return attr_; }

  void Write(std::string_view cp437);
  void WriteLine(std::string_view cp437 = {});
  void Write(long number);
  void WriteChar(std::uint8_t ch);

  int bells() const { return bells_; }
  // Characters written so far, controls included.
  long written() const { return written_; }

 private:
  void LineFeed();

  TextScreen& screen_;
  Pace& pace_;
  std::uint8_t attr_ = 0x07;
  int bells_ = 0;
  long written_ = 0;
};

}  // namespace zv
