/*
 * Checks machine time in microseconds: a delay, the record of sleeps, the time of day and seeded
 * random numbers.
 */
#include <gtest/gtest.h>

#include "test_machine.h"

namespace zv::test {
namespace {

TEST(Timing, DelayLastsItsMillisecondsAndShowsTheScreenMeanwhile) {
  TestMachine t;
  const auto presents = t.machine.presents();
  t.machine.delay(100);
  EXPECT_EQ(t.clock.Now(), 100'000);
  // 100 ms hold about six frames of a sixtieth of a second, so five leaves room for one.
  EXPECT_GE(t.machine.presents() - presents, 5);
}

TEST(Timing, VirtualClockRecordsEachSleepUntilTheRecordIsOff) {
  VirtualClock clock;
  clock.SleepFor(300);
  clock.SleepUntil(100);  // in the past: no sleep
  clock.SetSleepRecord(false);
  clock.SleepFor(500);
  clock.SetSleepRecord(true);
  clock.SleepFor(200);
  // The sleep of 500 is missing here but still counts below: 300 + 500 + 200 = 1000.
  EXPECT_EQ(clock.sleeps(), (std::vector<Micros>{300, 200}));
  EXPECT_EQ(clock.slept(), 1000);
  EXPECT_EQ(clock.Now(), 1000);
}

TEST(Timing, TimeOfDayFollowsTheClock) {
  VirtualClock clock({23, 59, 59, 50});
  // 600'000 microseconds are 60 hundredths: 59.50 + 0.60 s is 60.10, which carries through to
  // midnight.
  clock.Advance(600'000);
  const TimeOfDay t = clock.WallTime();
  EXPECT_EQ(t.hours, 0);
  EXPECT_EQ(t.minutes, 0);
  EXPECT_EQ(t.seconds, 0);
  EXPECT_EQ(t.hundredths, 10);
}

TEST(Timing, RandomStaysBelowItsBoundAndRepeatsFromASeed) {
  Random a, b;
  a.Seed(1997), b.Seed(1997);
  for (int i = 0; i < 1000; ++i) {
    const auto x = a.Next(15);
    EXPECT_LT(x, 15);
    EXPECT_EQ(x, b.Next(15));
  }
  EXPECT_EQ(a.Next(0), 0);
}

}  // namespace
}  // namespace zv::test
