#include "picture_check.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "gif/gif_picture.h"
#include "platform/dos/clock.h"
#include "platform/host/headless_host.h"
#include "platform/host/machine.h"

namespace zv::pack {
namespace {

namespace fs = std::filesystem;

// A directory of its own for the one file the decoder reads, gone with it.
class ScratchDirectory {
 public:
  ScratchDirectory() {
    std::string pattern = (fs::temp_directory_path() / "zvpack-picture-XXXXXX").string();
    if (mkdtemp(pattern.data())) path = pattern;
  }
  ~ScratchDirectory() {
    std::error_code ec;
    if (!path.empty()) fs::remove_all(path, ec);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;
  fs::path path;
};

std::string Advice(GifStatus status, const std::string& source, int width) {
  const std::string cannot = source + " cannot be drawn by the magazine: ";
  const std::string convert = std::string(kConvertHint);
  switch (status) {
    case GifStatus::kOk: return {};
    case GifStatus::kNoImageDescriptor:
      return cannot + "something other than the image (an extension block, as GIF89a files from "
                      "ImageMagick and most editors have) stands between the colour table and the image, "
                      "where the decoder reads the image; " + convert;
    case GifStatus::kNoGlobalTable:
      return cannot + "it has no global colour table, which the decoder needs; " + convert;
    case GifStatus::kTooWide:
      return cannot + "it is " + std::to_string(width) + " pixels wide and the decoder's row holds " +
             std::to_string(GifPicture::kRowBufferSize) + "; make it narrower (the main window is 602 wide) and " +
             convert;
    case GifStatus::kBadCodeSize:
      return cannot + "its minimum code size is outside 2-9; " + convert;
    case GifStatus::kNotGif:
    case GifStatus::kStreamFailed:
    case GifStatus::kDataEnded:
    case GifStatus::kBadCode:
    case GifStatus::kDictionaryFull: break;
  }
  return cannot + std::string(GifStatusText(status)) + "; " + convert;
}

// The headers by the decoder's rules: the first problem they have, or kOk.
GifStatus HeaderProblem(std::string_view bytes, int& width) {
  const auto at = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
  if (bytes.size() < 13) return GifStatus::kStreamFailed;
  if (bytes.substr(0, 3) != "GIF") return GifStatus::kNotGif;
  if (!(at(10) & 0x80)) return GifStatus::kNoGlobalTable;
  std::size_t pos = 13 + 3 * (std::size_t{2} << (at(10) & 7));
  if (bytes.size() < pos + 11) return GifStatus::kStreamFailed;
  if (at(pos) != 0x2C) return GifStatus::kNoImageDescriptor;
  width = at(pos + 5) | at(pos + 6) << 8;
  if (width > GifPicture::kRowBufferSize) return GifStatus::kTooWide;
  const std::uint8_t flags = at(pos + 9);
  pos += 10 + ((flags & 0x80) ? 3 * (std::size_t{2} << (flags & 7)) : 0);
  if (bytes.size() <= pos) return GifStatus::kStreamFailed;
  if (at(pos) < 2 || at(pos) > 9) return GifStatus::kBadCodeSize;
  return GifStatus::kOk;
}

}  // namespace

std::optional<PictureProblem> ExplainPicture(std::string_view bytes, GifStatus drawn, int drawnWidth,
                                             const std::string& source) {
  int width = 0;
  if (const GifStatus status = HeaderProblem(bytes, width); status != GifStatus::kOk)
    return PictureProblem{status, Advice(status, source, width)};
  if (drawn != GifStatus::kOk) return PictureProblem{drawn, Advice(drawn, source, drawnWidth)};
  return std::nullopt;
}

PictureCheck CheckPicture(std::string_view bytes, const std::string& source) {
  PictureCheck check;
  if (auto problem = ExplainPicture(bytes, GifStatus::kOk, 0, source)) {
    check.problem = std::move(problem->advice);
    return check;
  }
  ScratchDirectory scratch;
  if (scratch.path.empty() ||
      !(std::ofstream(scratch.path / "picture.gif", std::ios::binary) << bytes)) {
    check.problem = source + " could not be tried: no temporary folder for the decoder";
    return check;
  }
  VirtualClock clock;
  HeadlessHost host(clock);
  Machine machine(clock, host, scratch.path);
  machine.screen.mode = DisplayMode::kGraphics;
  // Every pixel the decoder writes differs from one of the two grounds it is drawn on.
  std::array<std::vector<std::uint8_t>, 2> drawn;
  for (int pass = 0; pass < 2; ++pass) {
    machine.screen.pixels.fill(pass == 0 ? 0 : 255);
    std::uint16_t strip = 0;
    auto picture = GifPicture::open(machine.files, machine.gfx, strip, "picture.gif", false, 0, 0, false);
    picture->draw();
    if (auto problem = ExplainPicture(bytes, picture->status(), picture->width(), source)) {
      check.problem = std::move(problem->advice);
      return check;
    }
    check.width = picture->width(), check.height = picture->height();
    const auto table = picture->colourTable();
    check.colours.assign(table.begin(), table.end());
    const int w = std::min<int>(picture->width(), Screen::kWidth), h = std::min<int>(picture->height(), Screen::kHeight);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) drawn[pass].push_back(machine.screen.pixels[static_cast<std::size_t>(y) * Screen::kWidth + x]);
  }
  for (std::size_t i = 0; i < drawn[0].size(); ++i)
    if (drawn[0][i] == drawn[1][i]) check.used[drawn[0][i]] = true;
  return check;
}

std::vector<int> ColoursOffPalette(const PictureCheck& picture, const PictureCheck& background) {
  std::vector<int> off;
  for (int i = 0; i < 256; ++i) {
    if (!picture.used[i]) continue;
    const std::size_t at = static_cast<std::size_t>(i) * 3;
    // The palette holds 6 bits a component: colours that differ below that are the same.
    const auto six = [](const std::vector<std::uint8_t>& t, std::size_t k) { return k < t.size() ? t[k] >> 2 : -1; };
    for (std::size_t c = 0; c < 3; ++c) {
      if (six(picture.colours, at + c) != six(background.colours, at + c)) {
        off.push_back(i);
        break;
      }
    }
  }
  return off;
}

}  // namespace zv::pack
