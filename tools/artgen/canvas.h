#pragma once
// The drawing board of the artwork: a machine of our own graphics layer (headless, virtual
// clock) whose screen a picture is drawn on, plus the few things the BGI-style calls lack:
// filled shapes, shaded fills, thick and outlined lettering. Everything ends up as palette
// indexes on the screen, from where the finished picture is taken.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/dos/clock.h"
#include "platform/host/headless_host.h"
#include "platform/host/machine.h"

namespace zv::art {

// A picture as palette indexes, row after row.
struct Image {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;

  Image() = default;
  Image(int w, int h, std::uint8_t fill = 0)
      : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, fill) {}
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  std::uint8_t at(int x, int y) const { return inside(x, y) ? pixels[Index(x, y)] : 0; }
  void set(int x, int y, std::uint8_t c) {
    if (inside(x, y)) pixels[Index(x, y)] = c;
  }
  std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y) * width + x; }
};

// The pixels a shape covers.
struct Mask {
  int width = 0, height = 0;
  std::vector<std::uint8_t> on;

  Mask() = default;
  Mask(int w, int h) : width(w), height(h), on(static_cast<std::size_t>(w) * h, 0) {}
  bool at(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height && on[static_cast<std::size_t>(y) * width + x];
  }
  void set(int x, int y, bool v = true) {
    if (x >= 0 && y >= 0 && x < width && y < height) on[static_cast<std::size_t>(y) * width + x] = v;
  }
  Mask Grown(int radius) const;   // every pixel within `radius` (a disc) of the shape
  Mask Shrunk(int radius) const;  // the pixels whose whole disc lies in the shape
  Mask Shifted(int dx, int dy) const;
  Mask Minus(const Mask& other) const;
  Mask Plus(const Mask& other) const;
  Mask Edge() const;  // pixels of the shape that touch a pixel outside it
  int top() const;    // first and last rows that hold a pixel (-1 when empty)
  int bottom() const;
};

struct Point {
  int x = 0, y = 0;
};

// How a text is set: the graphics layer's font number, size and justification.
struct Lettering {
  int font = 0;
  int size = 1;
  int horizontal = 0;  // just::kLeft
  int vertical = 2;    // just::kTop
};

class Canvas {
 public:
  // The machine works in `directory`: the stroked fonts trip.chr, scri.chr and tscr.chr are
  // read from there, and so are the pictures the GIF decoder draws.
  explicit Canvas(const std::filesystem::path& directory);

  Machine& machine() { return machine_; }
  Graphics& g() { return machine_.gfx; }
  Screen& screen() { return machine_.screen; }

  // A fresh picture of this size at the screen's top-left corner, filled with `ground`;
  // drawing is clipped to it.
  void Begin(int width, int height, std::uint8_t ground = 0);
  Image Take() const;
  int width() const { return width_; }
  int height() const { return height_; }

  std::uint8_t at(int x, int y) const;
  void Dot(int x, int y, std::uint8_t c);
  void Line(int x1, int y1, int x2, int y2, std::uint8_t c);
  void Frame(int x1, int y1, int x2, int y2, std::uint8_t c);  // rectangle outline
  void Fill(int x1, int y1, int x2, int y2, std::uint8_t c);   // solid rectangle
  void Disc(int cx, int cy, int r, std::uint8_t c);
  void Ellipse(int cx, int cy, int rx, int ry, std::uint8_t c);      // filled
  void EllipseRing(int cx, int cy, int rx, int ry, std::uint8_t c);  // outline
  void Polygon(const std::vector<Point>& corners, std::uint8_t c);   // filled, even-odd
  void ThickLine(int x1, int y1, int x2, int y2, int radius, std::uint8_t c);
  // A raised (or, with `sunken`, pressed-in) edge of `light` and `dark` around a rectangle.
  void Bevel(int x1, int y1, int x2, int y2, std::uint8_t light, std::uint8_t dark, bool sunken = false);

  // Text in one colour; `text` is CP437.
  void Text(int x, int y, std::string_view text, const Lettering& how, std::uint8_t c);
  // The pixels the text would cover, its strokes drawn `weight` pixels thick (0: as the
  // font draws them).
  Mask TextMask(int x, int y, std::string_view text, const Lettering& how, int weight = 0);
  int TextWidth(std::string_view text, const Lettering& how);

  // Colours every pixel of the mask with what `paint` gives for it.
  void Paint(const Mask& mask, const std::function<std::uint8_t(int x, int y)>& paint);
  void Paint(const Mask& mask, std::uint8_t c);
  // A mask of the picture's size, empty.
  Mask NewMask() const { return Mask(width_, height_); }
  Mask EllipseMask(int cx, int cy, int rx, int ry) const;
  Mask PolygonMask(const std::vector<Point>& corners) const;

 private:
  VirtualClock clock_;
  HeadlessHost host_{clock_};
  Machine machine_;
  int width_ = 0, height_ = 0;
};

// The threshold of 4x4 ordered dithering at a pixel, 0-15.
int Bayer4(int x, int y);

// A small deterministic generator for scattered things (stars, speckles): the same seed gives
// the same picture on every machine and from every compiler.
class Scatter {
 public:
  struct Spot {
    int x, y, shade;
  };

  explicit Scatter(std::uint32_t seed) : state_(seed) {}
  std::uint32_t Next();
  int Below(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }
  // A star: a shade below `shades`, then a row below `height`, then a column below `width`, in
  // that order. Two draws among one call's arguments would come in whatever order the compiler
  // takes them, and another compiler would scatter other stars.
  Spot SpotBelow(int width, int height, int shades) {
    const int shade = Below(shades), y = Below(height);
    return {Below(width), y, shade};
  }

 private:
  std::uint32_t state_;
};

}  // namespace zv::art
