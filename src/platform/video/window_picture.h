#pragma once
// The picture a window shows of the screen, kept between presents so that a present costs
// only what changed: the rows of the 640x480 picture that differ from the ones last shown are
// turned into true colour and enlarged into the window's pixels; an unchanged screen costs a
// comparison. Of the text screen only the cells that look different are drawn again: a changed
// cell, the cursor's old and new cell, and at a change of the blink phase the blinking cells. No SDL here: the window hands over its pixels.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/video/render.h"
#include "platform/video/screen.h"

namespace zv {

// How the 4:3 picture fills the window. kInteger: the largest whole multiple of 640x480 that
// fits, centred in black borders. kFit: the largest 4:3 area of the window, reached from the
// largest whole multiple with one smoothing step, so the pixels stay sharp. kAuto: the whole
// multiple, unless its borders would take more than a third of the window; then the fit.
enum class Scaling { kAuto, kInteger, kFit };

// "auto", "integer" or "fit"; false for anything else.
bool ParseScaling(std::string_view text, Scaling& scaling);

struct PictureLayout {
  int x = 0, y = 0, width = 0, height = 0;  // where the picture goes in the window
  int scale = 1;        // the whole multiple the sharp picture is drawn at, at least 1
  bool smooth = false;  // the sharp picture is smoothed to the area (fitting, or a window below 1x)
  friend bool operator==(const PictureLayout&, const PictureLayout&) = default;
};

PictureLayout LayOut(int windowWidth, int windowHeight, Scaling scaling);

// The whole multiple of 640x480 a new window opens at: the largest whose window, with its
// frame of `frameWidth` x `frameHeight` around it, fits the area the desktop leaves free; at
// least 1.
int FirstWindowScale(int usableWidth, int usableHeight, int frameWidth = 0, int frameHeight = 0);

// 32-bit pixels, 0x..RRGGBB, `pitch` pixels a row.
struct PixelTarget {
  std::uint32_t* pixels = nullptr;
  int pitch = 0;
};

class WindowPicture {
 public:
  // Rows [first, last) of the sharp picture that changed; empty when none.
  struct Rows {
    int first = 0, last = 0;
    bool empty() const { return first >= last; }
  };

  // Brings the sharp picture (640x480 times `scale`) in `target` up to date with the screen
  // and says which of its rows changed. After Forget everything counts as changed.
  Rows Update(const Screen& screen, bool blinkPhase, int scale, PixelTarget target);
  void Forget() { valid_ = false; }

  // For a window that smooths the picture straight from its colour indices, with no sharp
  // picture in between: brings the kept picture (`indices`, 640x480, and `colours`, its
  // palette in true colour) up to date with the screen's, which is in graphics mode, and says
  // which of its 480 rows changed. A sharp picture drawn before is stale then, and the next
  // Update draws it whole.
  Rows UpdateIndices(const Screen& screen);
  const std::uint8_t* indices() const { return pixels_.data(); }
  const std::array<std::uint32_t, 256>& colours() const { return colours_; }

 private:
  Rows ChangedPictureRows(const Screen& screen, bool whole);
  Rows UpdateText(const Screen& screen, bool blinkPhase, bool whole, PixelTarget target);

  bool valid_ = false;
  int scale_ = 0;  // the whole multiple the sharp picture in the target is drawn at; 0 for none
  DisplayMode mode_ = DisplayMode::kText;
  std::array<std::uint8_t, Screen::kWidth * Screen::kHeight> pixels_{};
  std::array<Rgb6, 256> palette_{};
  std::array<std::uint32_t, 256> colours_{};  // `palette_` as DacColour gives it
  std::array<Cell, Screen::kColumns * Screen::kRows> cells_{};
  int cursorColumn_ = -1, cursorRow_ = -1;
  bool blinkPhase_ = false;
  RgbaImage image_;
};

// Smooths a 32-bit picture to another size with the pixel centres and weights of SDL's linear
// stretch, so that the fitted window looks as SDL draws it: pixel centres map onto pixel
// centres, the edge pixels hold beyond the outermost centres, and each window pixel is a 7-bit
// fixed-point blend of its four nearest picture pixels, each channel alike. Here the rows are
// blended across first and then down, rounding down after each (SDL blends down first), so a
// pixel may come out one level darker or lighter than SDL's. When only some rows of the
// picture changed, only the window rows they reach are made again, from the whole picture.
class LinearScaler {
 public:
  // The instructions the blends are made with: the best the processor has, or, to try the
  // others, one below it. Each makes the same pixels.
  enum class Blends { kPortable, kSse2, kAvx2, kAvx512 };
  static Blends Best();
  explicit LinearScaler(Blends blends = Best()) : blends_(blends) {}

  // Rows `changed` of `source` (`sourceWidth` x `sourceHeight`, at least 2x2, the whole
  // picture) differ from the last call; recomputes the pixels of `target` (`width` x `height`)
  // that depend on them and says which rows those are. A new size, or a call after Forget,
  // recomputes all of them.
  WindowPicture::Rows Scale(PixelTarget source, int sourceWidth, int sourceHeight, WindowPicture::Rows changed,
                            PixelTarget target, int width, int height);
  // The same for the 640x480 picture `indices` through `colours`, as if it were enlarged
  // `scale` times first (and pixel for pixel what Update and the call above make of it);
  // `changed` are rows of the 640x480 picture.
  WindowPicture::Rows Scale(const std::uint8_t* indices, const std::array<std::uint32_t, 256>& colours, int scale,
                            WindowPicture::Rows changed, PixelTarget target, int width, int height);
  void Forget() { sourceWidth_ = 0; }

  // Where one pixel of the result takes its two neighbours from: pixels `index` and
  // `index + 1`, the second weighing `weight` of 128.
  struct Tap {
    int index = 0, weight = 0;
    friend bool operator==(const Tap&, const Tap&) = default;
  };
  static std::vector<Tap> Taps(int from, int to);

 private:
  // Taps of `from` pixels enlarged `scale` times, to `to` pixels; from the enlarged pixels
  // they are taken from the ones they repeat (blending a pixel with itself changes nothing).
  static std::vector<Tap> TapsOfEnlarged(int from, int scale, int to);
  // Sets the taps up for a new size; false when they are set up for this one already.
  bool Prepare(int sourceWidth, int sourceHeight, int scale, int width, int height);
  template <typename RowOf>
  WindowPicture::Rows ScaleRows(RowOf rowOf, WindowPicture::Rows changed, PixelTarget target);
  void GroupColumns();
  void GroupColumnsBy16();

  int sourceWidth_ = 0, sourceHeight_ = 0, width_ = 0, height_ = 0;
  int scale_ = 0;  // how many times the source is enlarged first; 0 for a 32-bit source
  std::vector<std::uint32_t> line_;  // one row of the indexed source in true colour
  std::vector<Tap> columns_, rows_;
  std::vector<std::uint16_t> columnWeights_;  // per column: 128 - weight four times, then weight four times
  int acrossGroup_ = 0;  // see GroupColumns
  std::vector<std::uint8_t> groupShuffles_, groupWeights_;
  std::vector<std::uint32_t> across_;  // room for two rows of the source blended to `width_` pixels
  Blends blends_;
  int wideEnd_ = 0;  // see GroupColumnsBy16
  std::vector<std::uint8_t> wideShuffles_, wideWeights_;
  [[maybe_unused]] std::array<std::uint8_t, 1024> planes_{};  // an indexed source's colours by channel, for AVX-512
};

}  // namespace zv
