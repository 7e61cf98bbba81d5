// gif2png INPUT.gif OUTPUT.png: draws a picture with the magazine's own GIF decoder at the top
// left of a black 640x480 screen, in the picture's own colours as the 6-bit palette shows
// them, writes the screen as a PNG and says what the decoder found: a picture it cannot draw
// is explained as zvpack explains it. Authors see with it what
// the magazine will show; the tests and benchmarks use it too.
//
// Exit code 0: drawn without a problem; 2: the PNG is written, but the decoder recorded a
// problem (the status says which); 1: no PNG.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "gif/gif_picture.h"
#include "picture_advice.h"
#include "platform/dos/clock.h"
#include "platform/dos/console.h"
#include "platform/dos/files.h"
#include "platform/dos/pace.h"
#include "platform/dos/cp437.h"
#include "platform/video/graphics.h"
#include "platform/video/png_writer.h"
#include "platform/video/render.h"

namespace {

// The PC as the decoder needs it to draw one picture: the screen, the files of the picture's
// directory and the graphics library, drawing at once with no window to show.
class Desk final : public zv::Pace {
 public:
  explicit Desk(const std::filesystem::path& directory)
      : zv::Pace(clock_), files(directory), console(screen, *this), gfx(screen, files, *this, console) {
    screen.mode = zv::DisplayMode::kGraphics;
  }
  void Drew(std::int64_t) override {}
  void Tick() override {}
  void WaitUntil(zv::Micros) override {}
  void PresentNow() override {}
  bool MoreInputPossible() const override { return false; }
  void Beep() override {}

 private:
  zv::VirtualClock clock_;

 public:
  zv::Screen screen;
  zv::Files files;
  zv::Console console;
  zv::Graphics gfx;
};

struct Drawn {
  zv::GifStatus status = zv::GifStatus::kOk;
  int width = 0, height = 0, colours = 0;
};

// Draws the picture onto a screen whose every pixel is `background` first.
Drawn DrawOnto(Desk& machine, const std::string& name, std::uint8_t background) {
  machine.screen.pixels.fill(background);
  std::uint16_t strip = 0;
  auto picture = zv::GifPicture::open(machine.files, machine.gfx, strip, name, false, 0, 0, false);
  picture->draw();
  Drawn d{picture->status(), picture->width(), picture->height(), 0};
  const auto table = picture->colourTable();
  d.colours = static_cast<int>(table.size() / 3);
  machine.screen.palette.fill({});
  for (std::size_t i = 0; i < table.size() / 3; ++i)
    machine.screen.palette[i] = {static_cast<std::uint8_t>(table[3 * i] >> 2), static_cast<std::uint8_t>(table[3 * i + 1] >> 2),
                                 static_cast<std::uint8_t>(table[3 * i + 2] >> 2)};
  picture.reset();
  return d;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr,
                 "usage: gif2png INPUT.gif OUTPUT.png\n"
                 "Draws the picture as the magazine does and writes the 640x480 screen as a PNG.\n"
                 "As in the magazine, a name without a point is looked for with \".gif\" added.\n");
    return 1;
  }
  const std::filesystem::path input = argv[1], output = argv[2];
  // The decoder reads files of the current directory by their DOS names.
  const auto name = zv::Utf8ToCp437(input.filename().string());
  if (!name || name->empty()) {
    std::fprintf(stderr, "gif2png: %s: the file name cannot be written in code page 437\n", argv[1]);
    return 1;
  }
  Desk machine(input.has_parent_path() ? input.parent_path() : ".");

  // Whatever the picture's colour 0 is, the screen around the picture stays black: a pixel
  // the decoder wrote is the same whichever colour the screen had before.
  const Drawn d = DrawOnto(machine, *name, 255);
  const auto firstRun = machine.screen.pixels;
  DrawOnto(machine, *name, 0);
  zv::RgbaImage image;
  zv::RenderScreen(machine.screen, true, image);
  for (std::size_t i = 0; i < firstRun.size(); ++i)
    if (firstRun[i] != machine.screen.pixels[i]) image.pixels[i] = 0xFF000000;

  std::string error;
  if (!zv::WritePng(output, image, error)) {
    std::fprintf(stderr, "gif2png: %s: %s\n", argv[2], error.c_str());
    return 1;
  }
  // A file that goes wrong is explained in zvpack's words; one that cannot be read is missing.
  std::ifstream in(input, std::ios::binary);
  const std::string bytes(std::istreambuf_iterator<char>(in), {});
  const auto problem = in ? zv::pack::ExplainPicture(bytes, d.status, d.width, argv[1]) : std::nullopt;
  if (problem) {
    // The sizes the decoder read past a broken header are none of the picture's.
    std::printf("%s: status %d: %s\n", argv[1], static_cast<int>(problem->status), problem->advice.c_str());
    return 2;
  }
  std::printf("%s: %dx%d, %d colours, status %d: %s\n", argv[1], d.width, d.height, d.colours, static_cast<int>(d.status),
              std::string(zv::GifStatusText(d.status)).c_str());
  return d.status == zv::GifStatus::kOk ? 0 : 2;
}
