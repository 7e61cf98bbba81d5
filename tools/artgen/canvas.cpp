/*
 * Draws shapes and lettering as palette indexes on the screen of a headless machine, from which
 * Take copies the finished picture. Begin comes first: it sets the size that masks, clipping and
 * Take rely on. Simple shapes go straight to the graphics layer, while ellipses, thick lines and
 * outlined lettering are built as a Mask, reshaped if need be, and coloured by Paint. Mask
 * operations return a new mask and leave their source alone, so they can be chained.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/video/graphics.h"
#include "xorshift.h"

namespace zv::art {
namespace {

// The offsets of a disc of the given radius.
std::vector<Point> DiscOffsets(int radius) {
  std::vector<Point> d;
  // The extra radius / 2 rounds the disc out: radius 2 allows a squared distance of 5, giving all
  // of the 5x5 square but its corners, 21 offsets. Radius 1 gives a plus of 5, and radius 0 the
  // pixel itself.
  for (int dy = -radius; dy <= radius; ++dy)
    for (int dx = -radius; dx <= radius; ++dx)
      if (dx * dx + dy * dy <= radius * radius + radius / 2) d.push_back({dx, dy});
  return d;
}

// Spans of a polygon on row y (pixel centres at y + 0.5), as [from, to] pairs.
std::vector<std::pair<int, int>> PolygonSpans(const std::vector<Point>& p, int y) {
  std::vector<double> xs;
  const double cy = y + 0.5;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const Point a = p[i], b = p[(i + 1) % p.size()];
    // Corners have whole coordinates and cy ends in .5, so no corner lies on the scan line and
    // level edges never count. A closed outline therefore gives an even number of crossings.
    if ((a.y <= cy && b.y > cy) || (b.y <= cy && a.y > cy))
      xs.push_back(a.x + (cy - a.y) * (b.x - a.x) / static_cast<double>(b.y - a.y));
  }
  std::sort(xs.begin(), xs.end());
  std::vector<std::pair<int, int>> spans;
  for (std::size_t i = 0; i + 1 < xs.size(); i += 2) {
    // A pixel belongs to the span when its centre does: crossings at 2.0 and 5.0 give pixels 2 to
    // 4. Crossings at 2.6 and 3.2 hold no centre, give 3 to 2, and are dropped.
    const int from = static_cast<int>(std::ceil(xs[i] - 0.5)), to = static_cast<int>(std::floor(xs[i + 1] - 0.5));
    if (from <= to) spans.emplace_back(from, to);
  }
  return spans;
}

}  // namespace

// Reads this mask and writes another, so pixels just added do not grow in turn. What falls outside
// the mask is cut off by set.
Mask Mask::Grown(int radius) const {
  Mask out(width, height);
  const auto disc = DiscOffsets(radius);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      if (!at(x, y)) continue;
      for (const Point d : disc) out.set(x + d.x, y + d.y);
    }
  return out;
}

// Outside the mask counts as empty, so a shape touching the border shrinks from that side too.
Mask Mask::Shrunk(int radius) const {
  Mask out(width, height);
  const auto disc = DiscOffsets(radius);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      if (!at(x, y)) continue;
      bool all = true;
      for (const Point d : disc)
        if (!at(x + d.x, y + d.y)) {
          all = false;
          break;
        }
      out.set(x, y, all);
    }
  return out;
}

Mask Mask::Shifted(int dx, int dy) const {
  Mask out(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (at(x, y)) out.set(x + dx, y + dy);
  return out;
}

// Pixels are paired by index, not by position, so both masks must have the same width for the rows
// to line up.
Mask Mask::Minus(const Mask& other) const {
  Mask out = *this;
  for (std::size_t i = 0; i < out.on.size() && i < other.on.size(); ++i)
    if (other.on[i]) out.on[i] = 0;
  return out;
}

Mask Mask::Plus(const Mask& other) const {
  Mask out = *this;
  for (std::size_t i = 0; i < out.on.size() && i < other.on.size(); ++i)
    if (other.on[i]) out.on[i] = 1;
  return out;
}

// Only the four direct neighbours count, not the diagonal ones. A shape running off the mask gets
// an edge along the border.
Mask Mask::Edge() const {
  Mask out(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (at(x, y) && (!at(x - 1, y) || !at(x + 1, y) || !at(x, y - 1) || !at(x, y + 1))) out.set(x, y);
  return out;
}

int Mask::top() const {
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (at(x, y)) return y;
  return -1;
}

int Mask::bottom() const {
  for (int y = height - 1; y >= 0; --y)
    for (int x = 0; x < width; ++x)
      if (at(x, y)) return y;
  return -1;
}

// The clock and the host are declared before the machine in the class, so both exist when it is
// built from them.
Canvas::Canvas(const std::filesystem::path& directory) : machine_(clock_, host_, directory) {
  machine_.screen.mode = DisplayMode::kGraphics;
}

void Canvas::Begin(int width, int height, std::uint8_t ground) {
  width_ = width, height_ = height;
  // The whole screen is cleared, not just the new picture's area, so nothing of a larger earlier
  // picture remains.
  machine_.screen.pixels.fill(0);
  g().setviewport(0, 0, width - 1, height - 1, true);
  if (ground != 0) Fill(0, 0, width - 1, height - 1, ground);
}

Image Canvas::Take() const {
  Image img(width_, height_);
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) img.set(x, y, machine_.screen.pixel(x, y));
  return img;
}

std::uint8_t Canvas::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return machine_.screen.pixel(x, y);
}

void Canvas::Dot(int x, int y, std::uint8_t c) { g().putpixel(x, y, c); }

void Canvas::Line(int x1, int y1, int x2, int y2, std::uint8_t c) {
  g().setcolor(c);
  g().line(x1, y1, x2, y2);
}

void Canvas::Frame(int x1, int y1, int x2, int y2, std::uint8_t c) {
  g().setcolor(c);
  g().rectangle(x1, y1, x2, y2);
}

// Both corners are included, and the rows may be given in either order.
void Canvas::Fill(int x1, int y1, int x2, int y2, std::uint8_t c) {
  g().setcolor(c);
  for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y) g().line(x1, y, x2, y);
}

void Canvas::Disc(int cx, int cy, int r, std::uint8_t c) { Ellipse(cx, cy, r, r, c); }

void Canvas::Ellipse(int cx, int cy, int rx, int ry, std::uint8_t c) { Paint(EllipseMask(cx, cy, rx, ry), c); }

void Canvas::EllipseRing(int cx, int cy, int rx, int ry, std::uint8_t c) {
  Paint(EllipseMask(cx, cy, rx, ry).Edge(), c);
}

Mask Canvas::EllipseMask(int cx, int cy, int rx, int ry) const {
  Mask m = NewMask();
  // One radius of zero or less is enough to reduce the ellipse to a single pixel, whatever the
  // other is.
  if (rx <= 0 || ry <= 0) {
    m.set(cx, cy);
    return m;
  }
  for (int dy = -ry; dy <= ry; ++dy) {
    // Adding ry to the divisor keeps t above zero on the end rows, so they do not shrink to a
    // point. With both radii 2, row 2 has t = 1 - 4/6 and a half width of 1, so the rows are 3, 5,
    // 5, 5 and 3 pixels wide.
    const double t = 1.0 - (dy * dy) / static_cast<double>(ry * ry + ry);
    const int half = t <= 0 ? 0 : static_cast<int>(std::lround(rx * std::sqrt(t)));
    for (int dx = -half; dx <= half; ++dx) m.set(cx + dx, cy + dy);
  }
  return m;
}

Mask Canvas::PolygonMask(const std::vector<Point>& corners) const {
  Mask m = NewMask();
  // These start values make the row loop empty when there are no corners.
  int top = height_, bottom = -1;
  for (const Point p : corners) top = std::min(top, p.y), bottom = std::max(bottom, p.y);
  for (int y = std::max(0, top); y <= std::min(height_ - 1, bottom); ++y)
    for (const auto& [from, to] : PolygonSpans(corners, y))
      for (int x = from; x <= to; ++x) m.set(x, y);
  return m;
}

// Covers the same spans as PolygonMask, but draws them directly.
void Canvas::Polygon(const std::vector<Point>& corners, std::uint8_t c) {
  int top = height_, bottom = -1;
  for (const Point p : corners) top = std::min(top, p.y), bottom = std::max(bottom, p.y);
  g().setcolor(c);
  for (int y = std::max(0, top); y <= std::min(height_ - 1, bottom); ++y)
    for (const auto& [from, to] : PolygonSpans(corners, y)) g().line(from, y, to, y);
}

void Canvas::ThickLine(int x1, int y1, int x2, int y2, int radius, std::uint8_t c) {
  Mask m = NewMask();
  // Stepping along the longer axis leaves no gaps: (0,0) to (4,2) takes 4 steps through rows 0, 1,
  // 1, 2, 2. Equal ends give 0 steps, which the tests below keep out of the division.
  const int steps = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
  for (int i = 0; i <= steps; ++i) {
    const int x = steps ? x1 + static_cast<int>(std::lround((x2 - x1) * i / static_cast<double>(steps))) : x1;
    const int y = steps ? y1 + static_cast<int>(std::lround((y2 - y1) * i / static_cast<double>(steps))) : y1;
    m.set(x, y);
  }
  Paint(radius > 0 ? m.Grown(radius) : m, c);
}

void Canvas::Bevel(int x1, int y1, int x2, int y2, std::uint8_t light, std::uint8_t dark, bool sunken) {
  const std::uint8_t topLeft = sunken ? dark : light, bottomRight = sunken ? light : dark;
  // The four lines leave the top-right and bottom-left corners, where light meets dark, as they
  // were.
  Line(x1, y1, x2 - 1, y1, topLeft);
  Line(x1, y1, x1, y2 - 1, topLeft);
  Line(x1 + 1, y2, x2, y2, bottomRight);
  Line(x2, y1 + 1, x2, y2, bottomRight);
}

void Canvas::Text(int x, int y, std::string_view text, const Lettering& how, std::uint8_t c) {
  g().settextstyle(how.font, 0, how.size);
  g().settextjustify(how.horizontal, how.vertical);
  g().setcolor(c);
  g().outtextxy(x, y, text);
}

int Canvas::TextWidth(std::string_view text, const Lettering& how) {
  g().settextstyle(how.font, 0, how.size);
  return g().textwidth(text);
}

Mask Canvas::TextMask(int x, int y, std::string_view text, const Lettering& how, int weight) {
  // Drawn on the screen in a colour of its own, read back, and the picture put back.
  const auto saved = machine_.screen.pixels;
  const ViewportSettings view = g().getviewsettings();
  machine_.screen.pixels.fill(0);
  // The full viewport keeps text coordinates equal to screen coordinates while the mask is read;
  // the caller's viewport returns below. Font, justification and colour stay changed, so text
  // calls set their own.
  g().setviewport(0, 0, g().getmaxx(), g().getmaxy(), false);
  Text(x, y, text, how, 1);
  Mask m = NewMask();
  for (int py = 0; py < height_; ++py)
    for (int px = 0; px < width_; ++px)
      if (machine_.screen.pixel(px, py)) m.set(px, py);
  machine_.screen.pixels = saved;
  g().setviewport(view.left, view.top, view.right, view.bottom, view.clip);
  // The weight is a radius: a one-pixel stroke grown by 1 becomes three pixels wide.
  return weight > 0 ? m.Grown(weight) : m;
}

// Calls `paint` only for covered pixels, row by row, with picture coordinates; a mask of another
// size is cut to the common area.
void Canvas::Paint(const Mask& mask, const std::function<std::uint8_t(int x, int y)>& paint) {
  for (int y = 0; y < std::min(mask.height, height_); ++y)
    for (int x = 0; x < std::min(mask.width, width_); ++x)
      if (mask.at(x, y)) g().putpixel(x, y, paint(x, y));
}

void Canvas::Paint(const Mask& mask, std::uint8_t c) {
  Paint(mask, [c](int, int) { return c; });
}

int Bayer4(int x, int y) {
  static constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  // The pattern repeats every 4 pixels: (5, 2) reads row 2, column 1, which is 11. Each threshold
  // occurs once per 4x4 tile, so a test for less than 4 passes on 4 pixels in 16.
  return kBayer[y & 3][x & 3];
}

// Draws share one state, so adding, dropping or reordering one changes what later draws give.
std::uint32_t Scatter::Next() { return tools::XorShift32(state_); }

}  // namespace zv::art
