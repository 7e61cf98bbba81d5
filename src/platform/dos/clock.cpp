/*
 * Supplies time and pseudo-random numbers. The real clock measures waits on a steady counter, so
 * changes to the system time don't disturb them, while the virtual one just moves its own counter
 * and derives the time of day from it.
 */
#include "platform/dos/clock.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace zv {
namespace {

std::int64_t SteadyMicros() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

RealClock::RealClock() : start_(SteadyMicros()) {}

Micros RealClock::Now() { return SteadyMicros() - start_; }

void RealClock::SleepUntil(Micros t) {
  const Micros d = t - Now();
  if (d > 0) std::this_thread::sleep_for(std::chrono::microseconds(d));
}

TimeOfDay RealClock::WallTime() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t secs = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&secs, &local);
  const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  return {local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(ms / 10)};
}

void VirtualClock::SleepUntil(Micros t) {
  if (t <= now_) return;
  if (recordSleeps_) sleeps_.push_back(t - now_);
  slept_ += t - now_;
  now_ = t;
}

TimeOfDay VirtualClock::WallTime() {
  const std::int64_t start = ((wallStart_.hours * 60 + wallStart_.minutes) * 60 + wallStart_.seconds) * 100 +
                             wallStart_.hundredths;
  // Counts in hundredths and wraps at midnight: a start at 12:00:00.00 plus 1,500,000 microseconds
  // gives 12:00:01.50.
  const std::int64_t t = (start + now_ / 10000) % (24 * 3600 * 100);
  return {static_cast<int>(t / 360000), static_cast<int>(t / 6000 % 60), static_cast<int>(t / 100 % 60),
          static_cast<int>(t % 100)};
}

std::uint16_t Random::Next(std::uint16_t n) {
  seed_ = seed_ * 134775813u + 1u;
  // The high half of the 64-bit product scales the seed to 0 ... n-1 without a division: seed
  // 134775814 with n = 100 gives 3.
  return static_cast<std::uint16_t>((static_cast<std::uint64_t>(seed_) * n) >> 32);
}

}  // namespace zv
