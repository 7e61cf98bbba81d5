// mkicon PICTURE.gif X Y W H SIZE OUT.png [OUT.cpp]: the program's icon, cut from one of the
// issue's pictures. The picture is drawn with the magazine's own decoder in its own colours,
// the W x H square at (X, Y) of it is cut out and scaled to SIZE x SIZE (each pixel the
// average of the picture's pixels under it), and written as a PNG for the desktop and, when
// asked, as a C++ source of the pixels for the window (`zv::WindowIcon()`).

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>

#include "gif/gif_picture.h"
#include "platform/dos/clock.h"
#include "platform/dos/cp437.h"
#include "platform/host/headless_host.h"
#include "platform/host/machine.h"
#include "platform/video/png_writer.h"
#include "platform/video/render.h"
#include "write_file.h"

namespace {

bool Number(std::string_view text, int& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && value >= 0;
}

int Usage() {
  std::fputs("usage: mkicon PICTURE.gif X Y W H SIZE OUT.png [OUT.cpp]\n", stderr);
  return 2;
}

// The C++ source of the window's icon.
std::string IconSource(const zv::RgbaImage& icon, const std::string& from) {
  std::ostringstream out;
  out << "// The window's icon, cut from " << from << " by mkicon.\n\n#include \"app/window_icon.h\"\n\n"
      << "namespace zv {\n\nconst RgbaImage& WindowIcon() {\n  static const RgbaImage icon{" << icon.width << ", "
      << icon.height << ", {\n";
  for (std::size_t i = 0; i < icon.pixels.size(); ++i) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08X,", icon.pixels[i]);
    out << (i % 8 == 0 ? "      " : " ") << hex << (i % 8 == 7 ? "\n" : "");
  }
  out << "  }};\n  return icon;\n}\n\n}  // namespace zv\n";
  return out.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 8 && argc != 9) return Usage();
  int x = 0, y = 0, w = 0, h = 0, size = 0;
  if (!Number(argv[2], x) || !Number(argv[3], y) || !Number(argv[4], w) || !Number(argv[5], h) ||
      !Number(argv[6], size) || w == 0 || h == 0 || size == 0 || size > 1024)
    return Usage();
  const std::filesystem::path input = argv[1];
  const auto name = zv::Utf8ToCp437(input.filename().string());
  if (!name) {
    std::fprintf(stderr, "mkicon: %s: the file name cannot be written in code page 437\n", argv[1]);
    return 1;
  }
  zv::VirtualClock clock;
  zv::HeadlessHost host(clock);
  zv::Machine machine(clock, host, input.has_parent_path() ? input.parent_path() : ".");
  machine.screen.mode = zv::DisplayMode::kGraphics;
  std::uint16_t strip = 0;
  auto picture = zv::GifPicture::open(machine.files, machine.gfx, strip, *name, false, 0, 0, false);
  picture->draw();
  if (picture->status() != zv::GifStatus::kOk) {
    std::fprintf(stderr, "mkicon: %s: %s\n", argv[1], std::string(zv::GifStatusText(picture->status())).c_str());
    return 1;
  }
  if (x + w > picture->width() || y + h > picture->height()) {
    std::fprintf(stderr, "mkicon: %s is %dx%d; the square %d,%d %dx%d lies outside it\n", argv[1], picture->width(),
                 picture->height(), x, y, w, h);
    return 1;
  }
  const auto table = picture->colourTable();
  for (std::size_t i = 0; i < table.size() / 3; ++i)
    machine.screen.palette[i] = {static_cast<std::uint8_t>(table[3 * i] >> 2), static_cast<std::uint8_t>(table[3 * i + 1] >> 2),
                                 static_cast<std::uint8_t>(table[3 * i + 2] >> 2)};
  zv::RgbaImage screen;
  zv::RenderScreen(machine.screen, true, screen);

  // Each icon pixel averages an 8 x 8 grid of samples of the square beneath it.
  constexpr int kSamples = 8;
  zv::RgbaImage icon{size, size, std::vector<std::uint32_t>(static_cast<std::size_t>(size) * size)};
  for (int iy = 0; iy < size; ++iy) {
    for (int ix = 0; ix < size; ++ix) {
      unsigned sum[3] = {};
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const int px = x + (ix * kSamples + sx) * w / (size * kSamples);
          const int py = y + (iy * kSamples + sy) * h / (size * kSamples);
          const std::uint32_t p = screen.pixels[static_cast<std::size_t>(py) * screen.width + px];
          for (int c = 0; c < 3; ++c) sum[c] += (p >> (16 - 8 * c)) & 0xFF;
        }
      }
      std::uint32_t p = 0xFF000000;
      for (int c = 0; c < 3; ++c) p |= (sum[c] / (kSamples * kSamples)) << (16 - 8 * c);
      icon.pixels[static_cast<std::size_t>(iy) * size + ix] = p;
    }
  }
  std::string error;
  if (!zv::WritePng(argv[7], icon, error)) {
    std::fprintf(stderr, "mkicon: %s: %s\n", argv[7], error.c_str());
    return 1;
  }
  if (argc == 9 && !zv::tools::ReplaceFile(argv[8], IconSource(icon, input.filename().string()))) {
    std::fprintf(stderr, "mkicon: cannot write %s\n", argv[8]);
    return 1;
  }
  return 0;
}
