#include "gif/show_picture.h"

namespace zv {

GifStatus ShowPicture(Zv& zv, std::string_view name, bool applyPalette, int x, int y, bool darkenFirst) {
  auto picture = GifPicture::open(zv.m, zv.gif, name, applyPalette, x, y, darkenFirst);
  picture->draw();
  const GifStatus status = picture->status();
  GifPicture::dispose(picture);
  return status;
}

}  // namespace zv
