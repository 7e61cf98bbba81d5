/*
 * Draws lines, pixel rows, text and saved rectangles as palette indexes into the pixel array of
 * the shared Screen. A program calls installuserdriver, then initgraph, which loads the palette
 * from the driver file, switches the screen to graphics and resets the drawing state. Lines,
 * images and text go through Plot, which shifts by the viewport and clips; putrow does the same
 * sums for a whole row at once. Drawing work is then charged to Pace as a pixel count. Failures in
 * initgraph and settextstyle are kept in result_ until graphresult reads them.
 */
#include "platform/video/graphics.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/video/bgi_driver.h"
#include "platform/video/bitmap_font.h"

namespace zv {
namespace {

constexpr int kUserDriverBase = 10;
// A stroked font's height, ascender to descender, is this many pixels per size step.
constexpr int kStrokePixelsPerSize = 8;

const char* StrokeFontFile(int font) {
  switch (font) {
    case 1: return "trip.chr";
    case 2: return "litt.chr";
    case 3: return "sans.chr";
    case 4: return "goth.chr";
    case 5: return "scri.chr";
    case 6: return "simp.chr";
    case 7: return "tscr.chr";
    case 8: return "lcom.chr";
    case 9: return "euro.chr";
    case 10: return "bold.chr";
    default: return nullptr;
  }
}

}  // namespace

Graphics::Graphics(Screen& screen, Files& files, Pace& pace, Console& console)
    : screen_(screen), files_(files), pace_(pace), console_(console) {}
Graphics::~Graphics() = default;

// Only remembers the name; no file is read until initgraph. The number returned is the one
// initgraph must be given, and a second call replaces the earlier name.
int Graphics::installuserdriver(std::string_view name) {
  userDriverName_ = std::string(name);
  userDriver_ = kUserDriverBase;
  return userDriver_;
}

// All checks come before the first write to the screen, so a failed call leaves the display and
// drawing state as they were. A failure puts the same code in result_ and in the caller's driver
// variable; mode is never changed.
void Graphics::initgraph(int& driver, int& mode, std::string_view path) {
  auto fail = [&](int code) {
    result_ = code;
    driver = code;
  };
  if (driver != userDriver_ || userDriverName_.empty()) return fail(gr::kInvalidDriver);
  std::string file(path);
  // The path may come with or without its closing separator: "C:\BGI" and the name SVGA256 give
  // "C:\BGI\SVGA256.BGI". An empty path gets no separator, which leaves the bare file name.
  if (!file.empty() && file.back() != '\\' && file.back() != '/') file += '\\';
  file += userDriverName_ + ".BGI";
  const auto bytes = files_.ReadWhole(file);
  if (!bytes) return fail(gr::kFileNotFound);
  std::string error;
  const auto parsed = BgiDriver::Parse(*bytes, error);
  if (!parsed) return fail(gr::kInvalidDriver);
  const BgiMode* m = parsed->mode(mode);
  if (!m) return fail(gr::kInvalidMode);
  // The driver file may list other sizes, but the pixel array is fixed at 640x480, so only a mode
  // of exactly that size can be started.
  if (m->width != Screen::kWidth || m->height != Screen::kHeight) return fail(gr::kInvalidMode);

  screen_.palette = parsed->palette;
  screen_.pixels.fill(0);
  screen_.mode = DisplayMode::kGraphics;
  screen_.changed = true;
  active_ = true;
  result_ = gr::kOk;
  ResetState();
  pace_.PresentNow();
}

// Back to the whole screen with clipping on, colour 255, and font 0 at size 1, justified left and
// top. Stroked fonts already loaded stay in loadedFonts_.
void Graphics::ResetState() {
  view_ = ViewportSettings{};
  colour_ = static_cast<std::uint8_t>(getmaxcolor());
  cpX_ = cpY_ = 0;
  text_ = TextStyle{};
}

int Graphics::graphresult() {
  const int r = result_;
  result_ = gr::kOk;
  return r;
}

// Without the check on active_, a call outside graphics would wipe the text screen.
void Graphics::closegraph() {
  if (!active_) return;
  active_ = false;
  loadedFonts_.clear();
  // Setting the text mode again clears the text screen, as the BIOS mode switch did.
  console_.textmode();
}

// Clears the whole screen whatever the viewport is, and leaves the viewport set. Clearing is
// charged at an eighth of the pixels: 640 x 480 / 8 = 38400.
void Graphics::cleardevice() {
  screen_.pixels.fill(0);
  screen_.changed = true;
  cpX_ = cpY_ = 0;
  Charge(Screen::kWidth * Screen::kHeight / 8);
}

// Corners may come in any order and lie off the screen. After clamping and sorting, left <= right
// and top <= bottom hold within the screen, which clearviewport relies on when it fills rows
// without a bounds check.
void Graphics::setviewport(int x1, int y1, int x2, int y2, bool clip) {
  x1 = std::clamp(x1, 0, getmaxx()), x2 = std::clamp(x2, 0, getmaxx());
  y1 = std::clamp(y1, 0, getmaxy()), y2 = std::clamp(y2, 0, getmaxy());
  view_ = {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2), clip};
  cpX_ = cpY_ = 0;
}

void Graphics::clearviewport() {
  for (int y = view_.top; y <= view_.bottom; ++y)
    std::fill_n(&screen_.pixel(view_.left, y), view_.right - view_.left + 1, 0);
  screen_.changed = true;
  cpX_ = cpY_ = 0;
  Charge(static_cast<std::int64_t>(view_.right - view_.left + 1) * (view_.bottom - view_.top + 1) / 8);
}

// Works out the offsets first to last that are visible and copies them in one go. With a clipped
// viewport spanning columns 100 to 199, x = -5 and 200 pixels, sx is 95, first becomes 5 and last
// 199 - 95 = 104, so 100 pixels land in columns 100 to 199.
void Graphics::putrow(int x, int y, std::span<const std::uint8_t> pixels) {
  // The part of the row that lands, as offsets into it; wide, so no sum of far positions wraps.
  const std::int64_t count = static_cast<std::int64_t>(pixels.size());
  const std::int64_t sx = std::int64_t{view_.left} + x, sy = std::int64_t{view_.top} + y;
  std::int64_t first = std::max<std::int64_t>(0, -sx), last = std::min(count, Screen::kWidth - sx) - 1;
  bool onScreen = sy >= 0 && sy < Screen::kHeight;
  if (view_.clip) {
    onScreen = onScreen && y >= 0 && sy <= view_.bottom;
    first = std::max<std::int64_t>(first, -std::int64_t{x});
    last = std::min<std::int64_t>(last, view_.right - sx);
  }
  if (onScreen && first <= last) {
    std::copy(pixels.begin() + first, pixels.begin() + last + 1, &screen_.pixel(static_cast<int>(sx + first), static_cast<int>(sy)));
    screen_.changed = true;
  }
  // The full count is charged, including clipped pixels. batched_ is shared with putpixel, and
  // since a row is added at once the total handed over can exceed kPixelBatch.
  if (!batching_) return Charge(count);
  batched_ += count;
  if (batched_ >= kPixelBatch) Charge(std::exchange(batched_, 0));
}

// Reads relative to the viewport but ignores its clipping: a point outside the viewport still
// gives its screen pixel, and only points off the screen give 0.
std::uint8_t Graphics::getpixel(int x, int y) const {
  const int sx = view_.left + x, sy = view_.top + y;
  if (sx < 0 || sy < 0 || sx >= Screen::kWidth || sy >= Screen::kHeight) return 0;
  return screen_.pixel(sx, sy);
}

// Bresenham's algorithm for all directions, both ends included. err tracks the distance from the
// ideal line, and one pass may step in x, y or both. From (0,0) to (3,1), dx = 3, dy = -1 and err
// starts at 2; the pixels are (0,0), (1,0), (2,1), (3,1), and 3 + 1 = 4 are charged. Clipped
// pixels count too.
void Graphics::DrawLine(int x1, int y1, int x2, int y2, std::uint8_t colour) {
  const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    Plot(x1, y1, colour);
    if (x1 == x2 && y1 == y2) break;
    const int e2 = 2 * err;
    if (e2 >= dy) err += dy, x1 += sx;
    if (e2 <= dx) err += dx, y1 += sy;
  }
  Charge(std::max(dx, -dy) + 1);
}

void Graphics::line(int x1, int y1, int x2, int y2) { DrawLine(x1, y1, x2, y2, colour_); }

void Graphics::rectangle(int x1, int y1, int x2, int y2) {
  // A rectangle without width or height is one line; drawing four sides would go over the same
  // pixels again and charge for them twice.
  if (y1 == y2 || x1 == x2) return DrawLine(x1, y1, x2, y2, colour_);
  DrawLine(x1, y1, x2, y1, colour_);
  DrawLine(x2, y1, x2, y2, colour_);
  DrawLine(x2, y2, x1, y2, colour_);
  DrawLine(x1, y2, x1, y1, colour_);
}

// Corners may be in any order and both are included: (0,0) to (9,4) is 10 x 5 pixels, so 54 bytes.
std::uint32_t Graphics::imagesize(int x1, int y1, int x2, int y2) const {
  const std::uint32_t w = std::abs(x2 - x1) + 1, h = std::abs(y2 - y1) + 1;
  return 4 + w * h;  // width and height words, then one byte a pixel
}

// Reads through getpixel, so the block keeps its full size even where it hangs over the screen
// edge; those pixels are 0.
ImageBlock Graphics::getimage(int x1, int y1, int x2, int y2) const {
  ImageBlock block;
  block.width = std::abs(x2 - x1) + 1;
  block.height = std::abs(y2 - y1) + 1;
  block.pixels.resize(static_cast<std::size_t>(block.width) * block.height);
  const int left = std::min(x1, x2), top = std::min(y1, y2);
  for (int y = 0; y < block.height; ++y)
    for (int x = 0; x < block.width; ++x)
      block.pixels[static_cast<std::size_t>(y) * block.width + x] = getpixel(left + x, top + y);
  return block;
}

void Graphics::putimage(int x, int y, const ImageBlock& image) {
  for (int row = 0; row < image.height; ++row)
    for (int col = 0; col < image.width; ++col)
      Plot(x + col, y + row, image.pixels[static_cast<std::size_t>(row) * image.width + col]);
  // Plot charges nothing itself, so the whole image is charged here once, clipped parts included.
  Charge(static_cast<std::int64_t>(image.width) * image.height);
}

void Graphics::setrgbpalette(int index, int red, int green, int blue) {
  // The cast wraps the index to 0-255, so 256 sets entry 0 and no index can leave the palette.
  screen_.palette[static_cast<std::uint8_t>(index)] = {static_cast<std::uint8_t>(red & 63),
                                                       static_cast<std::uint8_t>(green & 63),
                                                       static_cast<std::uint8_t>(blue & 63)};
  screen_.changed = true;
  pace_.WaitForRetrace();
}

// The style changes only once the font is available, so a failure leaves both font and size alone.
// A stroked font is parsed on first use and kept by its number until closegraph.
void Graphics::settextstyle(int font, int /*direction: only horizontal text is drawn*/, int size) {
  size = std::clamp(size, 1, 10);
  if (font == 0) {
    text_.font = 0, text_.size = size;
    return;
  }
  const char* file = StrokeFontFile(font);
  if (!file) {
    result_ = gr::kInvalidFontNum;
    return;
  }
  if (!loadedFonts_.contains(font)) {
    const auto bytes = files_.ReadWhole(file);
    if (!bytes) {
      // The font stays as it was, as the library did when a font file was missing.
      result_ = gr::kFontNotFound;
      return;
    }
    std::string error;
    auto parsed = StrokeFont::Parse(*bytes, error);
    if (!parsed) {
      result_ = gr::kInvalidFont;
      return;
    }
    loadedFonts_[font] = std::make_unique<StrokeFont>(std::move(*parsed));
  }
  // This must come after the font is in loadedFonts_: strokeScale, textwidth and DrawStrokeText
  // use the result of strokeFont without testing it.
  text_.font = font, text_.size = size;
}

void Graphics::settextjustify(int horizontal, int vertical) {
  text_.horizontal = std::clamp(horizontal, 0, 2);
  text_.vertical = std::clamp(vertical, 0, 2);
}

const StrokeFont* Graphics::strokeFont() const {
  const auto it = loadedFonts_.find(text_.font);
  return it == loadedFonts_.end() ? nullptr : it->second.get();
}

// Pixels per font unit. A font of 32 units from ascender to descender at size 2 gives 16 / 32 =
// 0.5. The lower bound of 1 prevents a division by zero.
double Graphics::strokeScale() const {
  const StrokeFont* f = strokeFont();
  const int units = std::max(1, f->ascent + f->descent);
  return static_cast<double>(kStrokePixelsPerSize * text_.size) / units;
}

int Graphics::textheight(std::string_view) const {
  return text_.font == 0 ? 8 * text_.size : kStrokePixelsPerSize * text_.size;
}

int Graphics::textwidth(std::string_view text) const {
  if (text_.font == 0) return static_cast<int>(text.size()) * 8 * text_.size;
  const StrokeFont* f = strokeFont();
  int units = 0;
  // char may be signed, so the cast is needed for codes from 128 up. The advances are summed in
  // font units and rounded once, which keeps rounding errors from adding up per character.
  for (const char ch : text) units += f->glyph(static_cast<std::uint8_t>(ch)).advance;
  return static_cast<int>(std::lround(units * strokeScale()));
}

void Graphics::DrawText(int x, int y, std::string_view text) {
  const int w = textwidth(text), h = textheight(text);
  // Right-justified text ends just left of x: with w = 40 and x = 100 it covers columns 60 to 99.
  // Bottom-justified text includes row y: with h = 16 and y = 100 it covers rows 85 to 100.
  const int left = text_.horizontal == just::kCentre ? x - w / 2 : text_.horizontal == just::kRight ? x - w : x;
  const int top = text_.vertical == just::kTop ? y : text_.vertical == 1 ? y - h / 2 : y - h + 1;
  if (text_.font == 0) {
    DrawBitmapText(left, top, text);
  } else {
    DrawStrokeText(left, top, text);
  }
}

void Graphics::DrawBitmapText(int left, int top, std::string_view text) {
  const int n = text_.size, cell = 8 * n;
  std::int64_t drawn = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The place comes from the index, so a skipped character leaves its gap and the later ones do
    // not shift.
    const int x0 = left + static_cast<int>(i) * cell;
    // With clipping on, a character that does not fit the viewport whole is left out.
    if (view_.clip && (x0 < 0 || top < 0 || view_.left + x0 + cell - 1 > view_.right ||
                       view_.top + top + cell - 1 > view_.bottom))
      continue;
    const auto& glyph = kFont8x8[static_cast<std::uint8_t>(text[i])];
    for (int row = 0; row < 8; ++row)
      for (int col = 0; col < 8; ++col) {
        if (!(glyph[row] & (0x80 >> col))) continue;
        // Each set font pixel becomes an n x n block. Clear bits are not drawn, so the background
        // shows through, and they are not charged.
        for (int dy = 0; dy < n; ++dy)
          for (int dx = 0; dx < n; ++dx) Plot(x0 + col * n + dx, top + row * n + dy, colour_);
        drawn += n * n;
      }
  }
  Charge(drawn);
}

void Graphics::DrawStrokeText(int left, int top, std::string_view text) {
  const StrokeFont* f = strokeFont();
  const double scale = strokeScale();
  // Glyph heights count upwards from the baseline while screen rows count downwards, hence the
  // subtraction for py below.
  const int baseline = top + static_cast<int>(std::lround(f->ascent * scale));
  // The pen stays fractional and only end points are rounded, so the spacing does not drift over a
  // long text.
  double penX = left;
  for (const char ch : text) {
    const StrokeGlyph& g = f->glyph(static_cast<std::uint8_t>(ch));
    int lastX = 0, lastY = 0;
    for (const StrokeStep& step : g.steps) {
      const int px = static_cast<int>(std::lround(penX + step.x * scale));
      const int py = baseline - static_cast<int>(std::lround(step.y * scale));
      // A step without draw only moves the pen. DrawLine charges each stroke, so nothing is
      // charged here.
      if (step.draw) DrawLine(lastX, lastY, px, py, colour_);
      lastX = px, lastY = py;
    }
    penX += g.advance * scale;
  }
}

void Graphics::outtextxy(int x, int y, std::string_view text) { DrawText(x, y, text); }

void Graphics::outtext(std::string_view text) {
  DrawText(cpX_, cpY_, text);
  // The position moves on only for left-justified text, as the library did.
  if (text_.horizontal == just::kLeft) cpX_ += textwidth(text);
}

void Graphics::Charge(std::int64_t pixels) { pace_.Drew(pixels); }

}  // namespace zv
