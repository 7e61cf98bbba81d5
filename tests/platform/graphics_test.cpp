/*
 * Checks the BGI-style drawing calls by the pixels, palette and clock time they leave in a test
 * machine. Drawing coordinates count from the corner of the viewport, while BoxOf and CountOf look
 * for a colour over the whole screen and give boxes whose right and bottom edges are included.
 * Tests that draw more than one shape therefore change colour or clear the screen where the shapes
 * must be told apart.
 */
#include <gtest/gtest.h>

#include "platform/video/bgi_driver.h"
#include "platform/dos/cp437.h"
#include "test_machine.h"

namespace zv::test {
namespace {

class GraphicsTest : public ::testing::Test {
 protected:
  void SetUp() override { t.StartGraphics(); }
  TestMachine t;
  Graphics& g = t.machine.gfx;
};

TEST_F(GraphicsTest, StartsOnTheWholeScreenWithTheStandardPalette) {
  const ViewportSettings v = g.getviewsettings();
  EXPECT_EQ((Box{v.left, v.top, v.right, v.bottom}), (Box{0, 0, 639, 479}));
  EXPECT_TRUE(v.clip);
  EXPECT_EQ(g.getmaxx(), 639);
  EXPECT_EQ(g.getmaxy(), 479);
  EXPECT_EQ(g.textheight("A"), 8);
  EXPECT_EQ(t.machine.screen.mode, DisplayMode::kGraphics);
  const auto& pal = t.machine.screen.palette;
  EXPECT_EQ(pal[1], (Rgb6{0, 0, 42}));
  // Components have six bits, so 63 is full strength and 21 a third of it.
  EXPECT_EQ(pal[14], (Rgb6{63, 63, 21}));
  EXPECT_EQ(pal[15], (Rgb6{63, 63, 63}));
  EXPECT_EQ(pal[31], (Rgb6{63, 63, 63}));
  EXPECT_EQ(pal[32], (Rgb6{0, 0, 63}));
  EXPECT_EQ(pal[33], (Rgb6{16, 0, 63}));
  EXPECT_EQ(pal[40], (Rgb6{63, 0, 0}));
  EXPECT_EQ(pal[104], (Rgb6{0, 0, 28}));
  EXPECT_EQ(pal[255], (Rgb6{0, 0, 0}));
  // Top-left justification: the text starts at y.
  g.setcolor(3);
  // 0xDB is the full block, which fills its 8 x 8 cell, so its box shows exactly where the text
  // was placed.
  g.outtextxy(0, 0, "\xDB");
  EXPECT_EQ(t.BoxOf(3), (Box{0, 0, 7, 7}));
}

TEST(GraphicsStart, FailsWithoutAGoodDriverFile) {
  // Every bad file is this one with a single flaw, so a refusal can be put down to that flaw. In
  // one the last palette byte becomes 0x40, which is 64 and one above the greatest component.
  const std::string good = [] {
    const auto b = Svga256Driver().Serialize();
    return std::string(b.begin(), b.end());
  }();
  struct Case {
    const char* what;
    std::string file;  // empty: no driver file at all
  } cases[] = {{"missing", ""},
               {"bad magic", "XXBGI" + good.substr(5)},
               {"truncated palette", good.substr(0, good.size() - 1)},
               {"component above 63", good.substr(0, good.size() - 1) + "\x40"},
               {"no mode 2", good.substr(0, 26) + std::string(1, '\x07') + good.substr(27)}};
  for (const auto& c : cases) {
    TestMachine t;
    if (!c.file.empty()) t.WriteFile("SVGA256.BGI", c.file);
    int driver = t.machine.gfx.installuserdriver("SVGA256"), mode = 2;
    t.machine.gfx.initgraph(driver, mode, "");
    EXPECT_NE(t.machine.gfx.graphresult(), 0) << c.what;
    EXPECT_EQ(t.machine.screen.mode, DisplayMode::kText) << c.what;
  }
}

TEST_F(GraphicsTest, LinesIncludeBothEndPointsAndStayInsideTheClip) {
  g.setcolor(5);
  g.line(2, 3, 6, 3);
  // Both ends are drawn, so 2 to 6 is five pixels; a line from a point to itself adds one more.
  EXPECT_EQ(t.CountOf(5), 5);
  g.line(9, 9, 9, 9);
  EXPECT_EQ(t.CountOf(5), 6);

  g.setviewport(100, 100, 120, 110, true);
  g.setcolor(6);
  g.line(-50, 5, 80, 5);
  // The line runs from 100 - 50 = 50 to 100 + 80 = 180 on the screen, and the clip keeps 100 to
  // 120. Without the clip the whole length is drawn, as the next box shows.
  EXPECT_EQ(t.BoxOf(6), (Box{100, 105, 120, 105}));
  g.setviewport(100, 100, 120, 110, false);
  g.setcolor(7);
  g.line(-50, 6, 80, 6);
  EXPECT_EQ(t.BoxOf(7), (Box{50, 106, 180, 106}));
}

TEST_F(GraphicsTest, NothingIsDrawnOutsideTheScreen) {
  g.setviewport(600, 450, 639, 479, false);
  g.setcolor(9);
  // With clipping off only the screen's own edges hold the line, which would run from (-100, -50)
  // to (1300, 950).
  g.line(-700, -500, 700, 500);
  g.rectangle(-10, -10, 100, 100);
  g.putpixel(50, 50, 9);
  const Box b = t.BoxOf(9);
  EXPECT_GE(b.left, 0);
  EXPECT_LE(b.right, 639);
  EXPECT_LE(b.bottom, 479);
  EXPECT_EQ(t.machine.screen.pixel(639, 479), 0) << "the putpixel at (650, 500) went nowhere";
}

TEST_F(GraphicsTest, RectangleOfHeightZeroIsOneLine) {
  g.setcolor(4);
  g.rectangle(10, 20, 30, 20);
  EXPECT_EQ(t.BoxOf(4), (Box{10, 20, 30, 20}));
  // Both long sides fall on the same row: 30 - 10 + 1 = 21 pixels.
  EXPECT_EQ(t.CountOf(4), 21);
  g.setcolor(8);
  g.rectangle(50, 50, 53, 52);
  EXPECT_EQ(t.CountOf(8), 10);  // the outline of a 4 x 3 box
  EXPECT_EQ(t.machine.screen.pixel(51, 51), 0);
}

TEST_F(GraphicsTest, SavedRectangleComesBackPixelForPixel) {
  // Fills 19 columns and 18 rows down to the last screen row, 462 + 17 = 479. The steps of 7 give
  // neighbours different values, so a shifted or mirrored copy would not match.
  for (int i = 0; i < 19 * 18; ++i) g.putpixel(i % 19, 462 + i / 19, static_cast<std::uint8_t>(i * 7));
  EXPECT_EQ(g.imagesize(0, 462, 18, 479), 4u + 19 * 18);
  const ImageBlock saved = g.getimage(0, 462, 18, 479);
  const Screen before = t.machine.screen;
  g.cleardevice();
  g.putimage(0, 462, saved);
  EXPECT_EQ(t.machine.screen.pixels, before.pixels);
}

TEST_F(GraphicsTest, PaletteTakesTheLowSixBits) {
  struct Case {
    int in;
    std::uint8_t out;
  } cases[] = {{0, 0}, {63, 63}, {64, 0}, {200, 8}, {-1, 63}};
  // The result is the value's low six bits: 200 is 3 x 64 + 8 and gives 8, and -1, with all its
  // bits set, gives 63.
  for (const auto& c : cases) {
    g.setrgbpalette(200, c.in, 1, 2);
    EXPECT_EQ(t.machine.screen.palette[200], (Rgb6{c.out, 1, 2})) << c.in;
  }
}

TEST(GraphicsPalette, CallReturnsAtTheNextRetrace) {
  struct Case {
    Micros at, returns;
  } cases[] = {{0, 16667}, {5000, 16667}, {16666, 16667}, {16667, 33334}, {1'000'000, 1'016'667}};
  // Retraces fall at sixtieths of a second rounded up, not at multiples of 16'667. The 60th is at
  // exactly 1'000'000, and a call made at that moment waits for the 61st, at 1'016'667.
  for (const auto& c : cases) {
    TestMachine t;
    t.StartGraphics();
    t.clock.SleepUntil(c.at);
    t.machine.gfx.setrgbpalette(1, 2, 3, 4);
    EXPECT_EQ(t.clock.Now(), c.returns) << c.at;
  }
}

TEST(GraphicsPace, DrawingTakesTimeAtTheSetSpeed) {
  TestMachine t;
  t.StartGraphics();
  t.machine.SetDrawSpeed(6000);  // 100 pixels a frame
  const Micros start = t.clock.Now();
  t.machine.gfx.line(0, 0, 639, 0);
  // The line's 640 pixels are six frames and 40 pixels over; 360 more make 1000, exactly ten
  // frames. The part of a frame left by one call must therefore carry over to the next.
  for (int i = 0; i < 360; ++i) t.machine.gfx.putpixel(i, 1, 1);
  EXPECT_EQ(t.clock.Now() - start, 10 * Machine::kFrame);
  t.machine.SetDrawSpeed(0);
  const Micros before = t.clock.Now();
  t.machine.gfx.line(0, 2, 639, 2);
  EXPECT_EQ(t.clock.Now(), before) << "speed 0 draws instantly";
}

TEST_F(GraphicsTest, TextIsPlacedByItsJustification) {
  struct Case {
    int h, v;
    Box box;  // of two full blocks written at (100, 50)
  } cases[] = {{0, 2, {100, 50, 115, 57}},
               {0, 0, {100, 43, 115, 50}},  // y is the bottom row
               {1, 0, {92, 43, 107, 50}},
               {1, 1, {92, 46, 107, 53}},
               {0, 1, {100, 46, 115, 53}}};
  // The two blocks are 16 wide and 8 high. Centring starts them at 100 - 8 = 92 across and 50 - 4
  // = 46 down, and with the bottom at y the top row is 50 - 7 = 43.
  for (const auto& c : cases) {
    g.cleardevice();
    g.settextjustify(c.h, c.v);
    g.setcolor(12);
    g.outtextxy(100, 50, "\xDB\xDB");
    EXPECT_EQ(t.BoxOf(12), c.box) << c.h << "/" << c.v;
  }
}

TEST_F(GraphicsTest, OuttextMovesThePenPastTheText) {
  g.settextjustify(0, 0);
  g.moveto(10, 20);
  g.setcolor(2);
  g.outtext("\xDB\xDB\xDB");
  // Three characters of 8 pixels move the pen from 10 to 34, where the next one starts and ends at
  // 41.
  EXPECT_EQ(g.getx(), 34);
  EXPECT_EQ(g.gety(), 20);
  g.outtext("\xDB");
  EXPECT_EQ(t.BoxOf(2), (Box{10, 13, 41, 20}));
}

TEST_F(GraphicsTest, ClippedTextLeavesOutCharactersThatDoNotFitWhole) {
  g.setviewport(39, 164, 620, 451, true);
  g.settextjustify(0, 0);
  g.setcolor(11);
  g.outtextxy(576, 10, "\xDB\xDB");  // the first ends at x 583 of the window, past its 581
  EXPECT_TRUE(t.BoxOf(11).empty());
  // The first block ends at 575 and fits; the second would end at 583 and is left out whole, not
  // cut at the edge.
  g.outtextxy(568, 10, "\xDB\xDB");
  EXPECT_EQ(t.BoxOf(11), (Box{39 + 568, 164 + 3, 39 + 575, 164 + 10}));
  g.setviewport(39, 164, 620, 451, false);
  g.outtextxy(576, 30, "\xDB");
  EXPECT_EQ(t.BoxOf(11).right, 39 + 583);
}

TEST_F(GraphicsTest, BitmapFontScalesWithItsSize) {
  g.settextstyle(0, 0, 3);
  // Size 3 makes each cell 3 x 8 = 24 pixels square, so two characters are 48 wide.
  EXPECT_EQ(g.textheight("x"), 24);
  EXPECT_EQ(g.textwidth("ab"), 48);
  g.setcolor(13);
  g.outtextxy(0, 0, "\xDB");
  EXPECT_EQ(t.BoxOf(13), (Box{0, 0, 23, 23}));
}

TEST_F(GraphicsTest, StrokedFontsLoadFromTheCurrentDirectory) {
  g.settextstyle(1, 0, 4);
  EXPECT_EQ(g.graphresult(), gr::kFontNotFound);
  // The size asked for is not taken either, or the height would be 4 x 8 = 32.
  EXPECT_EQ(g.textheight("h"), 8) << "the 8x8 font stays when the font file is missing";

  t.InstallFonts();
  for (const int font : {1, 5, 7}) {
    g.cleardevice();
    g.settextstyle(font, 0, 4);
    ASSERT_EQ(g.graphresult(), 0) << font;
    EXPECT_EQ(g.textheight("h"), 32);
    g.settextjustify(0, 2);
    g.setcolor(15);
    const auto text = "Cikkek címei "_cp;
    g.outtextxy(30, 80, text);
    const Box b = t.BoxOf(15);
    ASSERT_FALSE(b.empty()) << font;
    EXPECT_GE(b.left, 30);
    // The measured width takes in the space at the end of the text, so the drawn strokes must stay
    // within it.
    EXPECT_LE(b.right, 30 + g.textwidth(text));
    EXPECT_GE(b.top, 80 - 4) << "accents may rise a little above the box";
    EXPECT_LE(b.bottom, 80 + 32);
    EXPECT_GT(b.right - b.left, 100) << font;
  }
}

TEST_F(GraphicsTest, ClosingGraphicsClearsTheTextScreen) {
  // Written while graphics are on, so it must not show when text mode returns.
  t.machine.console.Write("left over");
  g.closegraph();
  EXPECT_EQ(t.machine.screen.mode, DisplayMode::kText);
  EXPECT_EQ(t.ConsoleRow(1), "");
}

}  // namespace
}  // namespace zv::test
