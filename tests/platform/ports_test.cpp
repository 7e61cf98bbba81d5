#include "platform/dos/ports.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

// The digital output register as the magazine writes it: all four motors on, the drive select
// bits from its pattern. Only the selected drive's light shines.
TEST(DriveLights, TheSelectedDriveIsLitTheOthersDim) {
  struct Case {
    std::uint8_t dor;
    int lit;
    const char* text;
  } cases[] = {
      {0xF0, 0b0001, "A:\u25CF B:\u25CB C:\u25CB D:\u25CB"},
      {0xF1, 0b0010, "A:\u25CB B:\u25CF C:\u25CB D:\u25CB"},
      {0xF2, 0b0100, "A:\u25CB B:\u25CB C:\u25CF D:\u25CB"},
      {0xF7, 0b1000, "A:\u25CB B:\u25CB C:\u25CB D:\u25CF"},  // bit 2 (reset off) is no drive
      {0x1D, 0b0000, "A:\u25CB B:\u25CB C:\u25CB D:\u25CB"},  // D selected, only A's motor on
      {0x0C, 0b0000, ""},                                   // no motor: no lights at all
  };
  for (const Case& c : cases) {
    const PortState ports{c.dor};
    EXPECT_EQ(ports.driveLights(), c.lit) << int{c.dor};
    EXPECT_EQ(DriveLightsText(ports), c.text) << int{c.dor};
  }
}

}  // namespace
}  // namespace zv
