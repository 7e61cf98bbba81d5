#pragma once
// The main palette: the colour table of zv_alap6.gif, in force for the whole main phase, so
// every picture of the issue is drawn with it.
//
//   0-15     the sixteen EGA colours (14 yellow and 15 white are the ones the loading screen
//            leaves in the hardware palette; the table repeats them)
//   16-31    greys, from white at 16 down to black at 31 (17 is the code prompt)
//   32-239   thirteen ramps of sixteen shades each, dark to bright
//   240-255  fire: deep red through orange and yellow to white
//
// The system's fixed uses sit on shades picked for them: 254 the text (cream white), 246 the
// highlight (orange), 251 the ends of the warnings (pale yellow), 239 the warnings and prompt
// letters (signal red), 109 the selection bar (bright teal), 46 the selected title over its
// teal copy (ice white), 88 the sound bars (green).

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/video/screen.h"

namespace zv::art {

// Sixteen shades of one hue: shade 0 the darkest, 15 the brightest.
struct Ramp {
  int first = 0;
  int step = 1;
  constexpr std::uint8_t operator[](int shade) const {
    return static_cast<std::uint8_t>(first + step * std::clamp(shade, 0, 15));
  }
};

namespace ramp {
constexpr Ramp kGrey{31, -1};
constexpr Ramp kIce{32, 1};
constexpr Ramp kViolet{48, 1};
constexpr Ramp kBlue{64, 1};
constexpr Ramp kGreen{80, 1};
constexpr Ramp kTeal{96, 1};
constexpr Ramp kOlive{112, 1};
constexpr Ramp kYellow{128, 1};
constexpr Ramp kBrown{144, 1};
constexpr Ramp kSkin{160, 1};
constexpr Ramp kPink{176, 1};
constexpr Ramp kMagenta{192, 1};
constexpr Ramp kWine{208, 1};
constexpr Ramp kRed{224, 1};
constexpr Ramp kFire{240, 1};
}  // namespace ramp

// The EGA colours by name.
namespace ega {
constexpr std::uint8_t kBlack = 0, kBlue = 1, kGreen = 2, kCyan = 3, kRed = 4, kMagenta = 5, kBrown = 6,
                       kLightGrey = 7, kDarkGrey = 8, kLightBlue = 9, kLightGreen = 10, kLightCyan = 11,
                       kLightRed = 12, kLightMagenta = 13, kYellow = 14, kWhite = 15;
}  // namespace ega

// The entries the program itself draws with.
namespace role {
constexpr std::uint8_t kNormalText = 254, kHighlight = 246, kFrame = 109, kTitleCopy = 46, kSoundBar = 88,
                       kWarning = 239, kWarningEnd = 251, kCodePrompt = 17;
}  // namespace role

std::array<Rgb6, 256> MainPalette();

// 4x4 ordered dithering between the shades of a ramp: `level` runs from 0 (shade 0) to 240
// (shade 15) in sixteenths of a shade.
std::uint8_t Dithered(Ramp r, int level, int x, int y);

}  // namespace zv::art
