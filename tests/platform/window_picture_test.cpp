#include "platform/video/window_picture.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/video/bgi_driver.h"

namespace zv {
namespace {

TEST(LayOut, PlacesThePictureAsEachScalingSays) {
  struct Case {
    int w, h;
    Scaling scaling;
    PictureLayout want;
  };
  const Case cases[] = {
      {1280, 960, Scaling::kInteger, {0, 0, 1280, 960, 2, false}},
      {1500, 800, Scaling::kInteger, {430, 160, 640, 480, 1, false}},  // 1x in wide borders
      {1500, 800, Scaling::kFit, {216, 0, 1067, 800, 1, true}},        // the 4:3 area, smoothed from 1x
      {2000, 1500, Scaling::kFit, {0, 0, 2000, 1500, 3, true}},
      {1920, 1440, Scaling::kFit, {0, 0, 1920, 1440, 3, false}},  // a whole multiple needs no smoothing
      {400, 300, Scaling::kInteger, {0, 0, 400, 300, 1, true}},   // below 1x: smoothed, never dropped rows
      {400, 300, Scaling::kFit, {0, 0, 400, 300, 1, true}},
      // auto: the whole multiple while its borders take at most a third of the window
      {1280, 960, Scaling::kAuto, {0, 0, 1280, 960, 2, false}},
      {1400, 1000, Scaling::kAuto, {60, 20, 1280, 960, 2, false}},
      {1300, 800, Scaling::kAuto, {116, 0, 1067, 800, 1, true}},  // 1x would leave 70% black
      {1366, 768, Scaling::kAuto, {171, 0, 1024, 768, 1, true}},
      {1440, 1280, Scaling::kAuto, {80, 160, 1280, 960, 2, false}},  // a third black, exactly
      {1441, 1280, Scaling::kAuto, {0, 99, 1441, 1081, 2, true}},   // a pixel more
      {400, 300, Scaling::kAuto, {0, 0, 400, 300, 1, true}},
  };
  for (const Case& c : cases) {
    const PictureLayout got = LayOut(c.w, c.h, c.scaling);
    EXPECT_EQ(got, c.want) << c.w << "x" << c.h << " got " << got.x << "," << got.y << " " << got.width << "x"
                           << got.height << " scale " << got.scale << " smooth " << got.smooth;
  }
}

// The first window on screens of the common sizes, with and without a window frame.
TEST(FirstWindowScale, IsTheLargestWholeMultipleThatFits) {
  struct Case {
    int w, h, frameW, frameH, want;
  } cases[] = {
      {1366, 768, 0, 0, 1},  {1366, 738, 0, 0, 1}, {1920, 1080, 0, 0, 2}, {1920, 1050, 0, 0, 2},
      {3840, 2160, 0, 0, 4}, {2560, 1920, 0, 0, 4}, {2560, 1920, 2, 30, 3}, {1280, 960, 0, 1, 1},
      {600, 400, 0, 0, 1},  // a screen below 640x480 still gets the picture at 1x
  };
  for (const Case& c : cases)
    EXPECT_EQ(FirstWindowScale(c.w, c.h, c.frameW, c.frameH), c.want) << c.w << "x" << c.h << " frame " << c.frameW
                                                                      << "x" << c.frameH;
}

TEST(ParseScaling, KnowsTheThreeNames) {
  Scaling s = Scaling::kFit;
  EXPECT_TRUE(ParseScaling("auto", s));
  EXPECT_EQ(s, Scaling::kAuto);
  EXPECT_TRUE(ParseScaling("integer", s));
  EXPECT_EQ(s, Scaling::kInteger);
  EXPECT_TRUE(ParseScaling("fit", s));
  EXPECT_EQ(s, Scaling::kFit);
  EXPECT_FALSE(ParseScaling("Fit", s));
  EXPECT_FALSE(ParseScaling("", s));
}

struct Window {
  static constexpr int kPitch = 1300;  // wider than the picture, as a window's rows may be
  std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(static_cast<std::size_t>(kPitch) * 960, 0xDEAD);
  PixelTarget target() { return {pixels.data(), kPitch}; }
  std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * kPitch + x]; }
};

// Room for the picture at 3x.
struct LargeWindow {
  static constexpr int kPitch = 1930;
  std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(static_cast<std::size_t>(kPitch) * 1440, 0xDEAD);
  PixelTarget target() { return {pixels.data(), kPitch}; }
};

Screen Picture() {
  Screen s;
  s.mode = DisplayMode::kGraphics;
  s.palette = StandardVgaPalette();
  for (std::size_t i = 0; i < s.pixels.size(); ++i) s.pixels[i] = static_cast<std::uint8_t>(i * 7 + i / 640);
  return s;
}

// The window at 2x holds the screen's own rendering, each pixel twice as wide and high.
void ExpectShowsAt2x(const Window& w, const Screen& s) {
  RgbaImage image;
  RenderScreen(s, true, image);
  for (int y = 0; y < 960; ++y)
    for (int x = 0; x < 1280; ++x) {
      const int sy = y * image.height / 960;
      ASSERT_EQ(w.at(x, y) & 0xFFFFFF, image.pixels[static_cast<std::size_t>(sy) * image.width + x / 2] & 0xFFFFFF)
          << x << "," << y;
    }
}

TEST(WindowPicture, ShowsOnlyTheRowsThatChanged) {
  Window w;
  WindowPicture picture;
  Screen s = Picture();
  EXPECT_EQ(picture.Update(s, true, 2, w.target()).last, 960);
  ExpectShowsAt2x(w, s);
  EXPECT_TRUE(picture.Update(s, true, 2, w.target()).empty());  // nothing changed: nothing to show

  s.pixel(5, 100) ^= 1;
  s.pixel(600, 102) ^= 1;
  const auto rows = picture.Update(s, true, 2, w.target());
  EXPECT_EQ(rows.first, 200);
  EXPECT_EQ(rows.last, 206);
  ExpectShowsAt2x(w, s);
  EXPECT_EQ(w.at(1280, 0), 0xDEADu);  // nothing written beside the picture

  // A palette entry changes every row that uses it.
  s.palette[7] = {63, 0, 0};
  const auto all = picture.Update(s, true, 2, w.target());
  EXPECT_EQ(all.first, 0);
  EXPECT_EQ(all.last, 960);
  ExpectShowsAt2x(w, s);
}

TEST(WindowPicture, DrawsAgainWholeAfterForgetOrAnotherScale) {
  Window w;
  WindowPicture picture;
  const Screen s = Picture();
  picture.Update(s, true, 2, w.target());
  picture.Forget();
  const auto again = picture.Update(s, true, 2, w.target());
  EXPECT_EQ(again.first, 0);
  EXPECT_EQ(again.last, 960);
  const auto smaller = picture.Update(s, true, 1, w.target());
  EXPECT_EQ(smaller.last, 480);
}

TEST(WindowPicture, StretchesTheTextScreenAndFollowsItsBlinking) {
  Window w;
  WindowPicture picture;
  Screen s;
  s.cell(0, 0) = {'A', 0x8F};  // blinking white
  s.cursorColumn = 10, s.cursorRow = 3;
  EXPECT_EQ(picture.Update(s, true, 2, w.target()).last, 960);
  ExpectShowsAt2x(w, s);
  EXPECT_TRUE(picture.Update(s, true, 2, w.target()).empty());
  EXPECT_FALSE(picture.Update(s, false, 2, w.target()).empty());  // the blink phase turned
  s.cursorColumn = 11;
  EXPECT_FALSE(picture.Update(s, false, 2, w.target()).empty());
  s.mode = DisplayMode::kGraphics;  // a new mode is drawn whole
  EXPECT_EQ(picture.Update(s, false, 2, w.target()).last, 960);
}

// After each change the window shows what a picture drawn whole shows, and only the changed
// cells' rows were drawn: at 2x and at 3x, where text rows are stretched unevenly.
TEST(WindowPicture, DrawsOnlyTheTextCellsThatLookDifferent) {
  struct Case {
    const char* what;
    void (*change)(Screen&, bool& blink);
    int firstRow, lastRow;  // text rows whose cells changed
  } cases[] = {
      {"one cell", [](Screen& s, bool&) { s.cell(40, 12) = {'Z', 0x1E}; }, 12, 13},
      {"two cells on different rows", [](Screen& s, bool&) { s.cell(0, 2).ch = 'q', s.cell(79, 20).attr = 0x4F; }, 2, 21},
      {"the cursor moves", [](Screen& s, bool&) { s.cursorColumn = 70, s.cursorRow = 24; }, 3, 25},
      {"the blink phase turns", [](Screen&, bool& blink) { blink = !blink; }, 0, 4},
  };
  for (const int scale : {2, 3}) {
    for (const Case& c : cases) {
      LargeWindow w;
      WindowPicture picture;
      Screen s;
      for (int column = 0; column < Screen::kColumns; ++column) s.cell(column, 7) = {static_cast<std::uint8_t>('a' + column % 26), 0x07};
      s.cell(5, 0) = {'B', 0x8C};  // blinking
      s.cursorColumn = 10, s.cursorRow = 3;
      bool blink = true;
      picture.Update(s, blink, scale, w.target());
      c.change(s, blink);
      const auto rows = picture.Update(s, blink, scale, w.target());
      const int height = Screen::kHeight * scale;
      EXPECT_EQ(rows.first, (c.firstRow * 16 * height + 399) / 400) << c.what << " at " << scale << "x";
      EXPECT_EQ(rows.last, (c.lastRow * 16 * height + 399) / 400) << c.what << " at " << scale << "x";
      LargeWindow whole;
      WindowPicture fresh;
      fresh.Update(s, blink, scale, whole.target());
      EXPECT_TRUE(w.pixels == whole.pixels) << c.what << " at " << scale << "x";
    }
  }
}

}  // namespace
}  // namespace zv
