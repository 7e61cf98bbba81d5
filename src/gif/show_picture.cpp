/*
 * Draws even after a failed open; the status is read last so that decoding problems count too.
 */
#include "gif/show_picture.h"

namespace zv {

GifStatus ShowPicture(Zv& zv, std::string_view name, bool applyPalette, int x, int y, bool darkenFirst) {
  const auto picture = GifPicture::open(zv.m.files, zv.m.gfx, zv.state.paletteStrip, name, applyPalette, x, y, darkenFirst);
  picture->draw();
  return picture->status();
}

}  // namespace zv
