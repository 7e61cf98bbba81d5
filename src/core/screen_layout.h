#pragma once
// The main phase's screen areas (640x480, screen coordinates) and whether drawing in them is
// clipped, and the buttons and icons of the status line. Every screen of the magazine sets its
// viewport from this table: the pages and the menu, and the music's questions too, which is
// why it stands here below them all.

#include "platform/video/graphics.h"

namespace zv {

struct ScreenArea {
  int x1, y1, x2, y2;
  bool clip;
};

namespace area {
constexpr ScreenArea kWholeScreen{0, 0, 639, 479, false};
constexpr ScreenArea kMainWindow{19, 104, 620, 461, true};
constexpr ScreenArea kMenuList{136, 181, 498, 401, false};
constexpr ScreenArea kArticleWindow{39, 164, 620, 451, true};
constexpr ScreenArea kItemNumberField{86, 464, 125, 477, false};
constexpr ScreenArea kPageCounterField{125, 464, 194, 477, false};
constexpr ScreenArea kTitleField{210, 464, 550, 477, false};
// The clock covers the item number and the page counter; the viewer redraws the number after
// it in a field three columns narrower than the bar's.
constexpr ScreenArea kClockField{86, 464, 194, 477, false};
constexpr ScreenArea kViewerItemNumberField{86, 464, 122, 477, false};
// The colour screen's leftover of the main window, cleared when it closes.
constexpr ScreenArea kColourScreenRest{19, 104, 620, 352, false};
}  // namespace area

inline void UseArea(Graphics& g, const ScreenArea& a) { g.setviewport(a.x1, a.y1, a.x2, a.y2, a.clip); }

// A rectangle of the screen, its corners included.
struct ScreenBox {
  int x1, y1, x2, y2;
};

inline ImageBlock SaveBox(Graphics& g, const ScreenBox& b) { return g.getimage(b.x1, b.y1, b.x2, b.y2); }

// The status line's buttons at its two ends: the menu's page buttons, which the viewer covers
// with its up and down buttons for as long as it is open. The down button stands one column
// right of the page button's place.
namespace button {
constexpr ScreenBox kLeft{0, 462, 18, 479};
constexpr ScreenBox kRight{621, 462, 638, 479};
constexpr int kViewerDownX = 622;
}  // namespace button

// The icons beside them: the colour screen's on the left, the export's on the right.
namespace icon {
constexpr ScreenBox kColours{29, 462, 74, 479};
constexpr ScreenBox kExport{564, 462, 609, 479};
}  // namespace icon

}  // namespace zv
