#include "content/page_wipe.h"

namespace zv {

void PageWipe(Graphics& g) {
  const ViewportSettings v = g.getviewsettings();
  const int width = v.right - v.left + 1, bottom = v.bottom - v.top;
  // The combs start at the screen's middle column, counted from the viewport's left edge
  // whatever the viewport; each pass shifts them one column towards each other.
  const int cx = g.getmaxx() / 2;
  const auto column = [&](int x) {
    if (x >= 0 && x < width) g.line(x, 0, x, bottom);
  };
  g.setcolor(0);
  for (int pass = 0; pass <= 10; ++pass) {
    for (int j = 0; j <= g.getmaxy(); j += 10) {
      column(cx - j + pass);
      column(cx + j - pass);
    }
  }
}

void BlankViewport(Zv& zv) {
  if (zv.state.pageWipe) {
    PageWipe(zv.m.gfx);
  } else {
    zv.m.gfx.clearviewport();
  }
}

}  // namespace zv
