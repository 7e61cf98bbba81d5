#pragma once
// The BGI-style graphics library: 640x480 in 256 colours with viewports, lines, rectangles,
// pixels, saved screen rectangles, a settable palette, the 8x8 font and stroked fonts.
// Coordinates are relative to the current viewport; nothing is ever drawn outside the screen.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/dos/console.h"
#include "platform/dos/files.h"
#include "platform/dos/pace.h"
#include "platform/video/screen.h"
#include "platform/video/stroke_font.h"

namespace zv {

// graphresult codes.
namespace gr {
constexpr int kOk = 0, kNoInitGraph = -1, kFileNotFound = -3, kInvalidDriver = -4, kFontNotFound = -8,
              kInvalidMode = -10, kInvalidFont = -13, kInvalidFontNum = -14;
}  // namespace gr

enum class Font : int { kDefault = 0, kTriplex = 1, kScript = 5, kTriplexScript = 7 };

namespace just {
constexpr int kLeft = 0, kCentre = 1, kRight = 2;  // horizontal
constexpr int kBottom = 0, kTop = 2;               // vertical; 1 is the centre there too
}  // namespace just

struct ViewportSettings {
  int left = 0, top = 0, right = Screen::kWidth - 1, bottom = Screen::kHeight - 1;
  bool clip = true;
};

// A saved screen rectangle, as getimage takes it and putimage gives it back.
struct ImageBlock {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;
};

class Graphics {
 public:
  Graphics(Screen& screen, Files& files, Pace& pace, Console& console);
  ~Graphics();

  int installuserdriver(std::string_view name);
  void initgraph(int& driver, int& mode, std::string_view path);
  int graphresult();  // the last error, which reading clears
  void closegraph();
  bool active() const { return active_; }

  int getmaxx() const { return Screen::kWidth - 1; }
  int getmaxy() const { return Screen::kHeight - 1; }
  int getmaxcolor() const { return 255; }
  void cleardevice();
  void setviewport(int x1, int y1, int x2, int y2, bool clip);
  void clearviewport();
  ViewportSettings getviewsettings() const { return view_; }

  void setcolor(std::uint8_t colour) { colour_ = colour; }
  std::uint8_t getcolor() const { return colour_; }
  // Inline: the figures of the intro, the exit and the loading screen are drawn through it.
  void putpixel(int x, int y, std::uint8_t colour) {
    Plot(x, y, colour);
    // Drawing instantly, the pixels are counted in batches: only the drawing pace needs each one.
    if (batching_ && ++batched_ < kPixelBatch) return;
    Charge(batching_ ? std::exchange(batched_, 0) : 1);
  }
  // The pixels from (x, y) to the right, each clipped as putpixel clips it, and each charged
  // to the drawing pace as putpixel charges it, drawn or not: the GIF decoder's rows.
  void putrow(int x, int y, std::span<const std::uint8_t> pixels);
  // Set by the machine with its drawing pace: batching when it draws instantly.
  void SetPixelBatching(bool on) {
    if (batched_ > 0) Charge(std::exchange(batched_, 0));
    batching_ = on;
  }
  std::uint8_t getpixel(int x, int y) const;
  void line(int x1, int y1, int x2, int y2);
  void rectangle(int x1, int y1, int x2, int y2);

  std::uint32_t imagesize(int x1, int y1, int x2, int y2) const;
  ImageBlock getimage(int x1, int y1, int x2, int y2) const;
  void putimage(int x, int y, const ImageBlock& image);  // copy mode

  // Only the low six bits of each component count. Returns at the start of the next
  // vertical retrace, as the driver's palette call waited for it.
  void setrgbpalette(int index, int red, int green, int blue);

  void settextstyle(int font, int direction, int size);
  void settextjustify(int horizontal, int vertical);
  void outtextxy(int x, int y, std::string_view cp437);
  void outtext(std::string_view cp437);  // at the current position, which moves past the text
  void moveto(int x, int y) { cpX_ = x, cpY_ = y; }
  int getx() const { return cpX_; }
  int gety() const { return cpY_; }
  int textheight(std::string_view cp437) const;
  int textwidth(std::string_view cp437) const;

 private:
  struct TextStyle {
    int font = 0, size = 1, horizontal = just::kLeft, vertical = just::kTop;
  };
  void ResetState();
  // Viewport coordinates, clipped to the viewport when clipping is on and always to the screen.
  bool InClip(int x, int y) const {
    const int sx = view_.left + x, sy = view_.top + y;
    if (static_cast<unsigned>(sx) >= Screen::kWidth || static_cast<unsigned>(sy) >= Screen::kHeight) return false;
    return !view_.clip || (sx <= view_.right && sy <= view_.bottom && x >= 0 && y >= 0);
  }
  void Plot(int x, int y, std::uint8_t colour) {
    if (!InClip(x, y)) return;
    screen_.pixels[static_cast<std::size_t>(view_.top + y) * Screen::kWidth + view_.left + x] = colour;
    screen_.changed = true;
  }
  void DrawLine(int x1, int y1, int x2, int y2, std::uint8_t colour);
  void DrawText(int x, int y, std::string_view text);
  void DrawBitmapText(int left, int top, std::string_view text);
  void DrawStrokeText(int left, int top, std::string_view text);
  const StrokeFont* strokeFont() const;
  double strokeScale() const;
  void Charge(std::int64_t pixels);

  Screen& screen_;
  Files& files_;
  Pace& pace_;
  Console& console_;
  bool active_ = false;
  int result_ = gr::kOk;
  int userDriver_ = -1;
  std::string userDriverName_;
  ViewportSettings view_;
  std::uint8_t colour_ = 255;
  int cpX_ = 0, cpY_ = 0;
  TextStyle text_;
  std::map<int, std::unique_ptr<StrokeFont>> loadedFonts_;
  static constexpr int kPixelBatch = 4096;
  bool batching_ = true;
  std::int64_t batched_ = 0;
};

}  // namespace zv
