#include "platform/video/window_picture.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace zv {

bool ParseScaling(std::string_view text, Scaling& scaling) {
  if (text == "auto") {
    scaling = Scaling::kAuto;
  } else if (text == "integer") {
    scaling = Scaling::kInteger;
  } else if (text == "fit") {
    scaling = Scaling::kFit;
  } else {
    return false;
  }
  return true;
}

PictureLayout LayOut(int windowWidth, int windowHeight, Scaling scaling) {
  PictureLayout layout;
  const int whole = std::min(windowWidth / Screen::kWidth, windowHeight / Screen::kHeight);
  layout.scale = std::max(whole, 1);
  const std::int64_t wholeArea = std::int64_t{Screen::kWidth} * whole * Screen::kHeight * whole;
  // Borders of more than a third of the window: the picture would sit small in the black.
  const bool mostlyBorder = 3 * wholeArea < 2 * std::int64_t{windowWidth} * windowHeight;
  if (whole >= 1 && (scaling == Scaling::kInteger || (scaling == Scaling::kAuto && !mostlyBorder))) {
    layout.width = Screen::kWidth * whole, layout.height = Screen::kHeight * whole;
  } else if (std::int64_t{windowWidth} * 3 >= std::int64_t{windowHeight} * 4) {
    // The largest 4:3 area, to the nearest pixel: a window below 1x, or fitting. Here the
    // window is wider than 4:3 and the height is all of it.
    layout.height = std::max(1, windowHeight);
    layout.width = std::max(1, std::min(windowWidth, (windowHeight * 4 + 1) / 3));
  } else {
    layout.width = std::max(1, windowWidth);
    layout.height = std::max(1, std::min(windowHeight, (windowWidth * 3 + 2) / 4));
  }
  layout.smooth = layout.width != Screen::kWidth * layout.scale;
  layout.x = (windowWidth - layout.width) / 2, layout.y = (windowHeight - layout.height) / 2;
  return layout;
}

int FirstWindowScale(int usableWidth, int usableHeight, int frameWidth, int frameHeight) {
  const int across = (usableWidth - frameWidth) / Screen::kWidth, down = (usableHeight - frameHeight) / Screen::kHeight;
  return std::max(1, std::min(across, down));
}

namespace {

// One row of true colour, each pixel `scale` times.
void Widen(const std::uint32_t* in, int width, int scale, std::uint32_t* out) {
  switch (scale) {
    case 1: std::memcpy(out, in, static_cast<std::size_t>(width) * sizeof *out); break;
    case 2:
      for (int x = 0; x < width; ++x) out[2 * x] = out[2 * x + 1] = in[x];
      break;
    case 3:
      for (int x = 0; x < width; ++x) out[3 * x] = out[3 * x + 1] = out[3 * x + 2] = in[x];
      break;
    default:
      for (int x = 0; x < width; ++x, out += scale) std::fill_n(out, scale, in[x]);
      break;
  }
}

}  // namespace

WindowPicture::Rows WindowPicture::Update(const Screen& screen, bool blinkPhase, int scale, PixelTarget target) {
  const bool whole = !valid_ || scale != scale_ || screen.mode != mode_;
  valid_ = true;
  scale_ = scale;
  mode_ = screen.mode;
  const int width = Screen::kWidth * scale;
  const auto copyRow = [&](std::uint32_t* row) {
    std::memcpy(row, row - target.pitch, static_cast<std::size_t>(width) * sizeof *row);
  };

  if (screen.mode == DisplayMode::kGraphics) {
    int first = 0, last = Screen::kHeight;  // the rows of the picture that changed
    if (!whole && screen.palette == palette_) {
      const auto same = [&](int row) {
        const std::size_t at = static_cast<std::size_t>(row) * Screen::kWidth;
        return std::memcmp(&screen.pixels[at], &pixels_[at], Screen::kWidth) == 0;
      };
      while (first < last && same(first)) ++first;
      while (last > first && same(last - 1)) --last;
      if (first == last) return {};
    }
    palette_ = screen.palette;
    const std::size_t from = static_cast<std::size_t>(first) * Screen::kWidth;
    const std::size_t to = static_cast<std::size_t>(last) * Screen::kWidth;
    std::memcpy(&pixels_[from], &screen.pixels[from], to - from);
    std::array<std::uint32_t, 256> colour;
    for (int i = 0; i < 256; ++i) colour[static_cast<std::size_t>(i)] = DacColour(screen.palette[static_cast<std::size_t>(i)]);
    std::array<std::uint32_t, Screen::kWidth> line;
    for (int y = first; y < last; ++y) {
      const std::uint8_t* in = &screen.pixels[static_cast<std::size_t>(y) * Screen::kWidth];
      std::uint32_t* row = target.pixels + static_cast<std::ptrdiff_t>(y) * scale * target.pitch;
      if (scale == 2) {
        // The common case, straight from the palette: a pixel and its twin in one store.
        for (int x = 0; x < Screen::kWidth; ++x) {
          const std::uint64_t twice = colour[in[x]] * 0x1'0000'0001ull;
          std::memcpy(row + 2 * x, &twice, sizeof twice);
        }
      } else {
        for (int x = 0; x < Screen::kWidth; ++x) line[static_cast<std::size_t>(x)] = colour[in[x]];
        Widen(line.data(), Screen::kWidth, scale, row);
      }
      for (int k = 1; k < scale; ++k) copyRow(row + static_cast<std::ptrdiff_t>(k) * target.pitch);
    }
    return {first * scale, last * scale};
  }

  return UpdateText(screen, blinkPhase, whole, target);
}

// The cells that look different from the last present are drawn again and enlarged; the rest
// of the window's picture stands. A cell looks different when it changed, when the cursor came
// or went, and, at a change of the blink phase, when it blinks or holds the cursor.
WindowPicture::Rows WindowPicture::UpdateText(const Screen& screen, bool blinkPhase, bool whole, PixelTarget target) {
  const int scale = scale_;
  const bool blinkChanged = blinkPhase != blinkPhase_;
  const bool cursorMoved = screen.cursorColumn != cursorColumn_ || screen.cursorRow != cursorRow_;
  std::array<bool, Screen::kColumns * Screen::kRows> redraw{};
  for (std::size_t i = 0; i < redraw.size(); ++i)
    redraw[i] = whole || !(screen.cells[i] == cells_[i]) || (blinkChanged && (screen.cells[i].attr & 0x80));
  const auto markCursor = [&redraw](int column, int row) {
    if (column >= 0 && column < Screen::kColumns && row >= 0 && row < Screen::kRows)
      redraw[static_cast<std::size_t>(row) * Screen::kColumns + static_cast<std::size_t>(column)] = true;
  };
  if (cursorMoved || blinkChanged) {
    markCursor(cursorColumn_, cursorRow_);
    markCursor(screen.cursorColumn, screen.cursorRow);
  }
  cells_ = screen.cells;
  cursorColumn_ = screen.cursorColumn, cursorRow_ = screen.cursorRow;
  blinkPhase_ = blinkPhase;
  if (whole) {
    RenderScreen(screen, blinkPhase, image_);
  }

  // The 400 rows of the text screen stretched to the 4:3 picture, nearest row first: window
  // row y shows text row y * 400 / height, so text rows [a, b) fill window rows from
  // ceil(a * height / 400) to ceil(b * height / 400).
  const int height = Screen::kHeight * scale;
  const auto firstWindowRow = [height](int textRow) { return (textRow * height + kTextPixelHeight - 1) / kTextPixelHeight; };
  Rows changed{height, 0};
  for (int row = 0; row < Screen::kRows; ++row) {
    const bool* line = &redraw[static_cast<std::size_t>(row) * Screen::kColumns];
    const bool* firstCell = std::find(line, line + Screen::kColumns, true);
    if (firstCell == line + Screen::kColumns) continue;
    const int from = static_cast<int>(firstCell - line);
    const int to = Screen::kColumns - static_cast<int>(std::find(std::reverse_iterator(line + Screen::kColumns),
                                                                 std::reverse_iterator(line), true) -
                                                       std::reverse_iterator(line + Screen::kColumns));
    if (!whole)
      for (int column = from; column < to; ++column)
        if (line[column]) RenderTextCell(screen, blinkPhase, column, row, image_);
    const int top = firstWindowRow(row * 16), bottom = firstWindowRow((row + 1) * 16);
    const std::ptrdiff_t left = static_cast<std::ptrdiff_t>(from) * 8 * scale;
    const std::size_t span = static_cast<std::size_t>(to - from) * 8 * scale;
    for (int y = top; y < bottom; ++y) {
      std::uint32_t* out = target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch + left;
      const int sourceRow = y * kTextPixelHeight / height;
      if (y > top && sourceRow == (y - 1) * kTextPixelHeight / height) {
        std::memcpy(out, out - target.pitch, span * sizeof *out);
      } else {
        Widen(&image_.pixels[static_cast<std::size_t>(sourceRow) * kTextPixelWidth + static_cast<std::size_t>(from) * 8],
              (to - from) * 8, scale, out);
      }
    }
    changed.first = std::min(changed.first, top), changed.last = std::max(changed.last, bottom);
  }
  if (changed.empty()) return {};
  return changed;
}

}  // namespace zv
