#include "ui/clock_and_lights.h"

#include <string>

#include "core/screen_layout.h"
#include "core/waits.h"

namespace zv {
namespace {

constexpr std::uint8_t kAllMotors = 0xF0;  // bits 4-7 of the digital output register

}  // namespace

void ShowClock(Zv& zv) {
  Graphics& g = zv.m.gfx;
  UseArea(g, area::kClockField);
  g.clearviewport();
  g.setcolor(zv.state.normalColour);
  do {
    const TimeOfDay t = zv.m.gettime();
    g.outtextxy(20, 11, std::to_string(t.hours) + ":" + std::to_string(t.minutes) + "." + std::to_string(t.seconds));
    WaitForKey(zv, 80);
    g.clearviewport();
  } while (!zv.m.keys.kbhit());
}

void BlinkDriveLights(Zv& zv) {
  ReaderState& s = zv.state;
  do {
    if (s.diskActivity) DiskActivityPulse(zv);
    zv.m.delay(70);
    zv.m.outportb(PortState::kFloppyDor, s.driveLightPattern | kAllMotors);
    // One up, reduced modulo a fresh divisor 1-100: it climbs while the divisor is larger.
    s.driveLightPattern = static_cast<std::uint8_t>((s.driveLightPattern + 1) % (zv.m.random(100) + 1));
  } while (!zv.m.keys.kbhit());
}

}  // namespace zv
