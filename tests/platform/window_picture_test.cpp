#include "platform/video/window_picture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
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

// A picture of `w` x `h` in which neighbouring pixels differ in every byte and in both
// directions, so that a wrong weight or neighbour shows.
std::vector<std::uint32_t> Pattern(int w, int h, std::uint32_t seed = 0) {
  std::vector<std::uint32_t> p(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      p[static_cast<std::size_t>(y) * w + x] = (x * 37 + y * 11 + seed) % 256 | ((x * y + seed * 3) % 256) << 8 |
                                               ((x ^ y) * 5 % 256) << 16 | ((x * 3 + y * 97) % 256) << 24;
  return p;
}

// The blend done plainly, pixel by pixel: the window pixel's centre in 16.16 fixed point in
// the picture, its left and upper neighbours there (the edge pixels beyond the outermost
// centres), 7-bit weights, across and then down, each rounded down.
std::vector<std::uint32_t> PlainBilinear(const std::vector<std::uint32_t>& in, int w, int h, int tw, int th) {
  const auto neighbour = [](int from, int to, int i, int& index, int& weight) {
    const std::int64_t step = (std::int64_t{from} << 16) / to;
    const std::int64_t at = (step + 1) / 2 - 0x8000 + i * step;
    index = at < 0 ? 0 : std::min<int>(static_cast<int>(at >> 16), from - 2);
    weight = at < 0 ? 0 : (at >> 16) > from - 2 ? 128 : static_cast<int>((at >> 9) & 127);
  };
  const auto channel = [&](int x, int y, int k) { return static_cast<int>(in[static_cast<std::size_t>(y) * w + x] >> (8 * k) & 255); };
  std::vector<std::uint32_t> out(static_cast<std::size_t>(tw) * th);
  for (int y = 0; y < th; ++y)
    for (int x = 0; x < tw; ++x) {
      int ix, wx, iy, wy;
      neighbour(w, tw, x, ix, wx);
      neighbour(h, th, y, iy, wy);
      std::uint32_t pixel = 0;
      for (int k = 0; k < 4; ++k) {
        const int top = (channel(ix, iy, k) * (128 - wx) + channel(ix + 1, iy, k) * wx) >> 7;
        const int bottom = (channel(ix, iy + 1, k) * (128 - wx) + channel(ix + 1, iy + 1, k) * wx) >> 7;
        pixel |= static_cast<std::uint32_t>((top * (128 - wy) + bottom * wy) >> 7) << (8 * k);
      }
      out[static_cast<std::size_t>(y) * tw + x] = pixel;
    }
  return out;
}

struct ScaleCase {
  int w, h, tw, th;
};
// Fitting 1x and 2x into common windows, a window below 1x, widths that leave one to three
// pixels past a group of four, and a picture only a little smaller than the window.
constexpr ScaleCase kScaleCases[] = {{640, 480, 1067, 800}, {1280, 960, 1333, 1000}, {640, 480, 400, 300},
                                     {640, 480, 1025, 769}, {640, 480, 642, 481},   {640, 480, 1441, 1081}};

// Into a window wider than the picture, with a frame of pixels that must stay as they are.
std::vector<std::uint32_t> Scaled(LinearScaler& scaler, std::vector<std::uint32_t>& source, const ScaleCase& c,
                                  WindowPicture::Rows changed, std::vector<std::uint32_t>& window,
                                  WindowPicture::Rows* shown = nullptr) {
  const int pitch = c.tw + 3;
  if (window.empty()) window.assign(static_cast<std::size_t>(pitch) * (c.th + 2), 0xDEAD);
  const WindowPicture::Rows rows = scaler.Scale({source.data(), c.w}, c.w, c.h, changed, {window.data() + pitch + 1, pitch}, c.tw, c.th);
  if (shown) *shown = rows;
  std::vector<std::uint32_t> picture;
  for (int y = 0; y < c.th; ++y)
    picture.insert(picture.end(), window.begin() + (y + 1) * pitch + 1, window.begin() + (y + 1) * pitch + 1 + c.tw);
  return picture;
}

bool OnlyFrame(const std::vector<std::uint32_t>& window, const ScaleCase& c) {
  const int pitch = c.tw + 3;
  for (int y = 0; y < c.th + 2; ++y)
    for (int x = 0; x < pitch; ++x)
      if ((y == 0 || y > c.th || x == 0 || x > c.tw) && window[static_cast<std::size_t>(y) * pitch + x] != 0xDEAD)
        return false;
  return true;
}

TEST(LinearScaler, BlendsAsThePlainBilinearDoes) {
  for (const ScaleCase& c : kScaleCases) {
    std::vector<std::uint32_t> source = Pattern(c.w, c.h), window;
    LinearScaler scaler;
    const auto got = Scaled(scaler, source, c, {0, c.h}, window);
    EXPECT_TRUE(got == PlainBilinear(source, c.w, c.h, c.tw, c.th)) << c.w << "x" << c.h << " to " << c.tw << "x" << c.th;
    EXPECT_TRUE(OnlyFrame(window, c)) << c.tw << "x" << c.th;
  }
}

// SDL's linear stretch blends down first; the picture stays within one level of it in every
// channel.
TEST(LinearScaler, LooksAsSdlsLinearStretch) {
  for (const ScaleCase& c : kScaleCases) {
    std::vector<std::uint32_t> source = Pattern(c.w, c.h), window;
    LinearScaler scaler;
    const auto got = Scaled(scaler, source, c, {0, c.h}, window);
    std::vector<std::uint32_t> sdl(got.size());
    const auto surface = [](std::vector<std::uint32_t>& p, int w, int h) {
      return std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>(
          SDL_CreateRGBSurfaceWithFormatFrom(p.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888), SDL_FreeSurface);
    };
    auto from = surface(source, c.w, c.h), to = surface(sdl, c.tw, c.th);
    ASSERT_EQ(SDL_SoftStretchLinear(from.get(), nullptr, to.get(), nullptr), 0) << SDL_GetError();
    int worst = 0;
    for (std::size_t i = 0; i < got.size(); ++i)
      for (int k = 0; k < 4; ++k)
        worst = std::max(worst, std::abs(static_cast<int>(got[i] >> (8 * k) & 255) - static_cast<int>(sdl[i] >> (8 * k) & 255)));
    EXPECT_LE(worst, 1) << c.w << "x" << c.h << " to " << c.tw << "x" << c.th;
  }
}

// Changed rows of the picture: the window rows they reach are blended again and said, and the
// window then holds what a scaler starting afresh makes of the new picture.
TEST(LinearScaler, RedoesOnlyTheRowsAChangeReaches) {
  for (const ScaleCase& c : kScaleCases) {
    for (const WindowPicture::Rows band : {WindowPicture::Rows{0, 1}, {c.h / 2, c.h / 2 + 1}, {c.h - 1, c.h}, {7, 30}}) {
      std::vector<std::uint32_t> source = Pattern(c.w, c.h), window;
      LinearScaler scaler;
      Scaled(scaler, source, c, {0, c.h}, window);
      const std::vector<std::uint32_t> other = Pattern(c.w, c.h, 1);
      std::copy(other.begin() + band.first * c.w, other.begin() + band.last * c.w, source.begin() + band.first * c.w);
      WindowPicture::Rows shown;
      const auto after = Scaled(scaler, source, c, band, window, &shown);
      std::vector<std::uint32_t> freshWindow;
      LinearScaler fresh;
      const auto whole = Scaled(fresh, source, c, {0, c.h}, freshWindow);
      EXPECT_TRUE(after == whole) << c.tw << "x" << c.th << " rows " << band.first;
      EXPECT_TRUE(OnlyFrame(window, c));
      // The rows said are the ones whose pixels take a changed row as a neighbour.
      const auto taps = LinearScaler::Taps(c.h, c.th);
      int first = c.th, last = 0;
      for (int y = 0; y < c.th; ++y)
        if (taps[static_cast<std::size_t>(y)].index + 1 >= band.first && taps[static_cast<std::size_t>(y)].index < band.last)
          first = std::min(first, y), last = y + 1;
      EXPECT_EQ(shown.first, first) << c.tw << "x" << c.th << " rows " << band.first;
      EXPECT_EQ(shown.last, last) << c.tw << "x" << c.th << " rows " << band.first;
      EXPECT_LE(shown.last - shown.first, (band.last - band.first + 2) * c.th / c.h + 2);
    }
  }
}

// A present after one changed pixel of the screen, fitted into 1500x800 (1067x800 from 1x),
// shows what drawing the whole picture afresh shows.
TEST(LinearScaler, FittedPresentOfOneChangedRowIsTheWholeRedraw) {
  const ScaleCase c{640, 480, 1067, 800};
  std::vector<std::uint32_t> sharp(640 * 480), window;
  WindowPicture picture;
  LinearScaler scaler;
  Screen s = Picture();
  Scaled(scaler, sharp, c, picture.Update(s, true, 1, {sharp.data(), 640}), window);
  s.pixel(300, 240) ^= 0x55;
  const auto rows = picture.Update(s, true, 1, {sharp.data(), 640});
  ASSERT_EQ(rows.first, 240);
  ASSERT_EQ(rows.last, 241);
  const auto after = Scaled(scaler, sharp, c, rows, window);

  std::vector<std::uint32_t> freshSharp(640 * 480), freshWindow;
  WindowPicture freshPicture;
  LinearScaler freshScaler;
  const auto whole = Scaled(freshScaler, freshSharp, c, freshPicture.Update(s, true, 1, {freshSharp.data(), 640}), freshWindow);
  EXPECT_TRUE(after == whole);
}

// The instruction sets below the processor's best, and the best: each blends as the plain
// bilinear does, the widths' last pixels past each set's groups included.
std::vector<LinearScaler::Blends> BlendsHere() {
  std::vector<LinearScaler::Blends> sets;
  for (const auto b : {LinearScaler::Blends::kPortable, LinearScaler::Blends::kSse2, LinearScaler::Blends::kAvx2,
                       LinearScaler::Blends::kAvx512})
    if (b <= LinearScaler::Best()) sets.push_back(b);
  return sets;
}

TEST(LinearScaler, EveryInstructionSetBlendsAsThePlainBilinearDoes) {
  for (const auto blends : BlendsHere())
    for (const ScaleCase& c : kScaleCases) {
      std::vector<std::uint32_t> source = Pattern(c.w, c.h), window;
      LinearScaler scaler(blends);
      EXPECT_TRUE(Scaled(scaler, source, c, {0, c.h}, window) == PlainBilinear(source, c.w, c.h, c.tw, c.th))
          << "set " << static_cast<int>(blends) << ", " << c.w << "x" << c.h << " to " << c.tw << "x" << c.th;
      EXPECT_TRUE(OnlyFrame(window, c));
    }
}

// A 640x480 picture of indices whose neighbours differ, and 256 colours that differ in every
// byte, the top one included, so that a channel or colour taken from the wrong place shows.
struct IndexedPicture {
  std::vector<std::uint8_t> indices = std::vector<std::uint8_t>(640 * 480);
  std::array<std::uint32_t, 256> colours{};
  IndexedPicture() {
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) indices[static_cast<std::size_t>(y) * 640 + x] = static_cast<std::uint8_t>(x * 7 + y * 13 + x * y);
    for (std::size_t i = 0; i < colours.size(); ++i)
      colours[i] = static_cast<std::uint32_t>(i * 0x9E3779B1u ^ (i << 24) ^ 0x5A000000u);
  }
  // The sharp picture at `scale`: each index's colour `scale` times across and down.
  std::vector<std::uint32_t> Sharp(int scale) const {
    std::vector<std::uint32_t> sharp(static_cast<std::size_t>(640 * scale) * 480 * scale);
    for (int y = 0; y < 480 * scale; ++y)
      for (int x = 0; x < 640 * scale; ++x)
        sharp[static_cast<std::size_t>(y) * 640 * scale + x] = colours[indices[static_cast<std::size_t>(y / scale) * 640 + x / scale]];
    return sharp;
  }
};

// Into a window wider than the picture, with a frame that must stay as it is.
std::vector<std::uint32_t> ScaledFromIndices(LinearScaler& scaler, const IndexedPicture& p, int scale, const ScaleCase& c,
                                             WindowPicture::Rows changed, std::vector<std::uint32_t>& window,
                                             WindowPicture::Rows* shown = nullptr) {
  const int pitch = c.tw + 3;
  if (window.empty()) window.assign(static_cast<std::size_t>(pitch) * (c.th + 2), 0xDEAD);
  const WindowPicture::Rows rows =
      scaler.Scale(p.indices.data(), p.colours, scale, changed, {window.data() + pitch + 1, pitch}, c.tw, c.th);
  if (shown) *shown = rows;
  std::vector<std::uint32_t> picture;
  for (int y = 0; y < c.th; ++y)
    picture.insert(picture.end(), window.begin() + (y + 1) * pitch + 1, window.begin() + (y + 1) * pitch + 1 + c.tw);
  return picture;
}

// Smoothed from the indices, the window is what the plain bilinear makes of the sharp
// picture, at 1x and 2x, enlarged and shrunk, with every instruction set.
TEST(LinearScaler, SmoothsFromTheIndicesAsFromTheSharpPicture) {
  const IndexedPicture p;
  for (const auto blends : BlendsHere())
    for (const ScaleCase& c : kScaleCases) {
      const int scale = c.w / 640;
      LinearScaler scaler(blends);
      std::vector<std::uint32_t> window;
      EXPECT_TRUE(ScaledFromIndices(scaler, p, scale, c, {0, 480}, window) == PlainBilinear(p.Sharp(scale), c.w, c.h, c.tw, c.th))
          << "set " << static_cast<int>(blends) << ", " << scale << "x to " << c.tw << "x" << c.th;
      EXPECT_TRUE(OnlyFrame(window, c));
    }
}

// Changed rows of the indices: the window rows they reach are blended again and said, and the
// window then holds what a scaler starting afresh makes of the new picture; a new palette,
// all rows changed, is taken as well.
TEST(LinearScaler, RedoesOnlyTheRowsAChangeOfTheIndicesReaches) {
  for (const ScaleCase& c : {kScaleCases[0], kScaleCases[1], kScaleCases[2]}) {
    const int scale = c.w / 640;
    for (const WindowPicture::Rows band : {WindowPicture::Rows{0, 1}, {240, 241}, {479, 480}, {7, 30}}) {
      IndexedPicture p;
      LinearScaler scaler;
      std::vector<std::uint32_t> window;
      ScaledFromIndices(scaler, p, scale, c, {0, 480}, window);
      for (int y = band.first; y < band.last; ++y)
        for (int x = 0; x < 640; ++x) p.indices[static_cast<std::size_t>(y) * 640 + x] ^= 0x5A;
      WindowPicture::Rows shown;
      const auto after = ScaledFromIndices(scaler, p, scale, c, band, window, &shown);
      EXPECT_TRUE(after == PlainBilinear(p.Sharp(scale), c.w, c.h, c.tw, c.th)) << c.tw << "x" << c.th << " rows " << band.first;
      EXPECT_TRUE(OnlyFrame(window, c));
      // Every window row whose pixels changed is among the rows said, and few others are.
      const auto before = PlainBilinear(IndexedPicture().Sharp(scale), c.w, c.h, c.tw, c.th);
      for (int y = 0; y < c.th; ++y)
        if (!std::equal(after.begin() + y * c.tw, after.begin() + (y + 1) * c.tw, before.begin() + y * c.tw)) {
          EXPECT_TRUE(y >= shown.first && y < shown.last) << c.tw << "x" << c.th << " rows " << band.first << ": row " << y;
        }
      EXPECT_LE(shown.last - shown.first, (band.last - band.first + 2) * c.th / 480 + 2);
    }
    IndexedPicture p;
    LinearScaler scaler;
    std::vector<std::uint32_t> window;
    ScaledFromIndices(scaler, p, scale, c, {0, 480}, window);
    p.colours[p.indices[0]] ^= 0x00FFFFFF;
    EXPECT_TRUE(ScaledFromIndices(scaler, p, scale, c, {0, 480}, window) == PlainBilinear(p.Sharp(scale), c.w, c.h, c.tw, c.th));
  }
}

// The kept indices say which rows changed; a sharp picture drawn before them is then out of
// date, and the next Update draws it whole.
TEST(WindowPicture, KeepsTheIndicesAndThenDrawsTheSharpPictureWhole) {
  Screen s = Picture();
  WindowPicture picture;
  Window w;
  picture.Update(s, true, 2, w.target());
  s.pixel(300, 240) ^= 0x55;
  const WindowPicture::Rows one = picture.UpdateIndices(s);
  EXPECT_EQ(one.first, 240);
  EXPECT_EQ(one.last, 241);
  EXPECT_EQ(picture.indices()[240 * 640 + 300], s.pixel(300, 240));
  EXPECT_EQ(picture.colours()[s.pixel(300, 240)], DacColour(s.palette[s.pixel(300, 240)]));
  EXPECT_TRUE(picture.UpdateIndices(s).empty());
  s.palette[s.pixel(0, 0)].g ^= 0x3F;
  const WindowPicture::Rows all = picture.UpdateIndices(s);
  EXPECT_EQ(all.first, 0);
  EXPECT_EQ(all.last, 480);
  EXPECT_EQ(picture.colours()[s.pixel(0, 0)], DacColour(s.palette[s.pixel(0, 0)]));

  s.pixel(10, 10) ^= 1;
  const WindowPicture::Rows sharp = picture.Update(s, true, 2, w.target());
  EXPECT_EQ(sharp.first, 0);
  EXPECT_EQ(sharp.last, 960);
  ExpectShowsAt2x(w, s);
}

}  // namespace
}  // namespace zv
