/*
 * Tries a picture out by drawing it with the real decoder on a headless machine, and compares
 * colour tables. CheckPicture records the size, the colour table and the entries used;
 * ColoursOffPalette takes two such results and lists the used entries whose colours differ.
 */
#include "picture_check.h"

#include <fstream>

#include "gif/gif_picture.h"
#include "platform/dos/clock.h"
#include "platform/dos/scratch_directory.h"
#include "platform/host/headless_host.h"
#include "platform/host/machine.h"

namespace zv::pack {

PictureCheck CheckPicture(std::string_view bytes, const std::string& source) {
  PictureCheck check;
  if (auto problem = ExplainPicture(bytes, GifStatus::kOk, 0, source)) {
    check.problem = std::move(problem->advice);
    return check;
  }
  ScratchDirectory scratch("zvpack-picture");
  // The temporary stream closes at the end of this condition, so the file is complete before the
  // decoder opens it.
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
    // Only what fits the screen can be read back, so entries used solely beyond its edges are not
    // marked.
    const int w = std::min<int>(picture->width(), Screen::kWidth), h = std::min<int>(picture->height(), Screen::kHeight);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) drawn[pass].push_back(machine.screen.pixels[static_cast<std::size_t>(y) * Screen::kWidth + x]);
  }
  // A pixel written with colour 5 reads 5 in both passes, while an untouched one reads 0 and then
  // 255. Both lists were filled in the same row order, so their indexes match.
  for (std::size_t i = 0; i < drawn[0].size(); ++i)
    if (drawn[0][i] == drawn[1][i]) check.used[drawn[0][i]] = true;
  return check;
}

// Each entry is listed once, in ascending order. A component beyond a table's end reads as -1, so
// an entry only one table has counts as different. 252 and 255 both shift to 63 and match.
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
