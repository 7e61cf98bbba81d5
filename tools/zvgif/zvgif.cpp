// zvgif: turns a PNG or any GIF into a picture the magazine draws as it looks: a GIF87a whose
// colour table is the main palette (the table of the zv_alap6.gif) and whose pixels are
// the palette's nearest colours. The magazine draws every picture but its background in that
// palette, whatever table the file has, and its decoder reads no extension blocks.
//
//   zvgif [--palette BACKGROUND.gif] [--dither] INPUT.png|INPUT.gif OUTPUT.gif
//
// Without --palette the main palette of issue #1 is used. Exit code 0: written; 1: not.

#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "convert.h"
#include "gif/gif_picture.h"
#include "gif_file.h"
#include "palette.h"
#include "write_file.h"

namespace {

int Usage() {
  std::fputs(
      "usage: zvgif [--palette BACKGROUND.gif] [--dither] INPUT.png|INPUT.gif OUTPUT.gif\n"
      "Writes the picture as a GIF87a in the magazine's main palette, which the magazine\n"
      "draws as it looks. --palette takes the palette from a background picture (an issue's\n"
      "zv_alap6.gif; default: issue #1's), --dither spreads the colour errors (for photos).\n",
      stderr);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string paletteFile, input, output;
  bool dither = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--dither") {
      dither = true;
    } else if (arg == "--palette" && i + 1 < argc) {
      paletteFile = argv[++i];
    } else if (!arg.empty() && arg[0] == '-' && arg.size() > 1) {
      std::fprintf(stderr, "zvgif: unknown option %s\n", argv[i]);
      return Usage();
    } else if (input.empty()) {
      input = arg;
    } else if (output.empty()) {
      output = arg;
    } else {
      return Usage();
    }
  }
  if (output.empty()) return Usage();

  std::string error;
  auto palette = zv::art::MainPalette();
  if (!paletteFile.empty()) {
    const auto read = zv::convert::ReadPalette(paletteFile, error);
    if (!read) {
      std::fprintf(stderr, "zvgif: %s: %s\n", paletteFile.c_str(), error.c_str());
      return 1;
    }
    palette = *read;
  }
  const auto image = zv::convert::ReadPicture(input, error);
  if (!image) {
    std::fprintf(stderr, "zvgif: %s: %s\n", input.c_str(), error.c_str());
    return 1;
  }
  if (image->width > zv::GifPicture::kRowBufferSize || image->width == 0 || image->height == 0 || image->height > 65535) {
    std::fprintf(stderr,
                 "zvgif: %s is %dx%d; the magazine draws pictures up to %d pixels wide (the main window is 602x358):"
                 " scale it down first, e.g. convert IN -resize 600x OUT.png\n",
                 input.c_str(), image->width, image->height, zv::GifPicture::kRowBufferSize);
    return 1;
  }
  try {
    const auto bytes = zv::art::EncodeGif(zv::convert::ToPalette(*image, palette, dither), palette, 8);
    if (const auto written = zv::tools::ReplaceFile(output, bytes); !written) {
      std::fprintf(stderr, "zvgif: cannot write %s %s\n", written.failed.c_str(), written.reason.c_str());
      return 1;
    }
    std::printf("%s: %dx%d, %zu bytes\n", output.c_str(), image->width, image->height, bytes.size());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zvgif: %s\n", e.what());
    return 1;
  }
  if (image->width > 602 || image->height > 358)
    std::fprintf(stderr, "zvgif: warning: %dx%d is larger than the main window (602x358); the magazine cuts it off\n",
                 image->width, image->height);
  return 0;
}
