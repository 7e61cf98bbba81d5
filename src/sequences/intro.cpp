#include "sequences/intro.h"

#include <string_view>

#include "core/file_exists.h"
#include "core/graphics_mode.h"
#include "core/waits.h"
#include "gif/show_picture.h"
#include "platform/dos/cp437.h"

namespace zv {
namespace {

// Pictures are drawn invisible (their entries darkened first) and shown by the palette alone.
void DrawHidden(Zv& zv, std::string_view name, int x, int y) { ShowPicture(zv, name, false, x, y, true); }

// A DOS extender that starts and then fails, and the garbage it leaves. A key ends it at the
// next key test and stays unread.
void ImitatedExtender(Zv& zv) {
  Machine& m = zv.m;
  Console& c = m.console;
  m.randomize();
  c.textcolor(m.random(14) + 1);
  c.highvideo();
  c.clrscr();
  c.WriteLine("Zendavor #1 - a lemezújság, amelyet a floppy is szívesen olvas"_cp);
  c.WriteLine("(C) 1997 Blorvik. Minden jog fenntartva."_cp);
  m.delay(3000);
  if (m.keys.kbhit()) return;
  c.WriteLine();
  DiskActivityPulse(zv);
  c.textcolor(7);
  c.WriteLine("DOS/4GW Protected Mode Run-time Version 1.95");
  c.WriteLine("Copyright (c) Rational Systems, Inc. 1990-1993");
  DiskActivityPulse(zv);
  WaitForKey(zv, 3000);
  c.WriteLine();
  c.WriteLine("DOS/4GW fatal error (1004): syntax is DOS/4GW <executable.xxx>");
  c.WriteLine();
  if (m.keys.kbhit()) return;
  for (int i = 0; i < 800; ++i) {
    if (m.random(50) == 1) DiskActivityPulse(zv);
    if (m.random(5) == 1) m.delay(50);
    // Any code but 255; the bell beeps, backspace, line feed and carriage return act.
    c.WriteChar(static_cast<std::uint8_t>(m.random(255)));
  }
}

// A text in colour 1 at the middle, faded in and out through entry 1 alone; a waiting key cuts
// it short after a step, the text staying.
void FadingMessage(Zv& zv, std::string_view text) {
  Machine& m = zv.m;
  Graphics& g = m.gfx;
  g.setcolor(1);
  g.outtextxy(300, 220, text);
  for (int i = 1; i <= 63; ++i) {
    g.setrgbpalette(1, 200, i, i);  // the red's low six bits: 8
    m.delay(5);
    if (m.keys.kbhit()) return;
  }
  WaitForKey(zv, 100);
  for (int i = 63; i >= 1; --i) {
    g.setrgbpalette(1, 200, i, i);
    m.delay(5);
    if (m.keys.kbhit()) return;
  }
  g.cleardevice();
}

// The group's logo (entry 12) and its caption (entry 10); the keyboard is not looked at.
void LogoAnimation(Zv& zv) {
  Machine& m = zv.m;
  Graphics& g = m.gfx;
  DrawHidden(zv, "blorvik2.gif", 0, 0);
  for (int i = 1; i <= 21; ++i) {
    g.setrgbpalette(12, i, 3 * i, i);
    m.delay(100);
  }
  m.delay(2000);
  g.setrgbpalette(0, 63, 63, 63);
  m.delay(60);
  g.setrgbpalette(12, 63, 63, 63);
  g.setrgbpalette(0, 0, 0, 0);
  g.setrgbpalette(12, 21, 63, 21);
  g.setrgbpalette(10, 63, 21, 21);
  m.delay(2000);
  for (int flash = 0; flash < 2; ++flash) {
    g.setrgbpalette(0, 63, 63, 63);
    m.delay(60);
    g.setrgbpalette(0, 0, 0, 0);
    m.delay(40);
  }
  for (int i = 21; i >= 1; --i) {
    g.setrgbpalette(12, i, 3 * i, i);
    g.setrgbpalette(10, 3 * i, i, i);
    m.delay(50);
  }
}

// The title picture: its letters (entry 15) and their shadow (entry 8) in and out.
void TitlePicture(Zv& zv) {
  Machine& m = zv.m;
  Graphics& g = m.gfx;
  g.cleardevice();
  DrawHidden(zv, "danger.gif", 10, 167);
  const auto step = [&](int i) {
    g.setrgbpalette(15, 2 * i + 2, 2 * i + 2, 2 * i + 2);
    g.setrgbpalette(8, i, i, i);
    m.delay(40);
  };
  for (int i = 1; i <= 26; ++i) step(i);
  m.delay(2000);
  for (int i = 26; i >= 1; --i) step(i);
}

bool FirstRun(Zv& zv) { return !FileExists(zv, "zv.cfg"); }

}  // namespace

void RunIntro(Zv& zv) {
  if (FirstRun(zv)) ImitatedExtender(zv);
  StartGraphics(zv);
  zv.m.gfx.settextstyle(7, 0, 5);
  zv.m.gfx.settextjustify(1, 1);
  if (FirstRun(zv)) {
    FadingMessage(zv, "Beijedtél mi?"_cp);
    FadingMessage(zv, "Wan okod rá..."_cp);
  }
  if (!FirstRun(zv)) LogoAnimation(zv);
  TitlePicture(zv);
  zv.m.gfx.closegraph();
  zv.m.console.textmode(Console::kC80);
}

}  // namespace zv
