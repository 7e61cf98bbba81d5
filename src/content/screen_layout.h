#pragma once
// The main phase's screen areas (640x480, screen coordinates) and whether drawing in them is
// clipped. Every screen of the magazine sets its viewport from this table.

#include "platform/graphics.h"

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
}  // namespace area

inline void UseArea(Graphics& g, const ScreenArea& a) { g.setviewport(a.x1, a.y1, a.x2, a.y2, a.clip); }

}  // namespace zv
