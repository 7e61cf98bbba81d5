#pragma once
// Time for the whole program: a real clock for the reader, a virtual one for tests, where
// sleeping advances time at once and every sleep is recorded (unless the record is off).

#include <cstdint>
#include <limits>
#include <vector>

namespace zv {

using Micros = std::int64_t;
// A time never reached: a wait until it ends only for input.
inline constexpr Micros kNever = std::numeric_limits<Micros>::max();

struct TimeOfDay {
  int hours = 0, minutes = 0, seconds = 0, hundredths = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual Micros Now() = 0;  // monotonic, from the start of the run
  virtual void SleepUntil(Micros t) = 0;
  virtual TimeOfDay WallTime() = 0;
  void SleepFor(Micros d) { SleepUntil(Now() + d); }
};

class RealClock final : public Clock {
 public:
  RealClock();
  Micros Now() override;
  void SleepUntil(Micros t) override;
  TimeOfDay WallTime() override;

 private:
  std::int64_t start_;
};

class VirtualClock final : public Clock {
 public:
  explicit VirtualClock(TimeOfDay wall = {12, 0, 0, 0}) : wallStart_(wall) {}
  Micros Now() override { return now_ += step_; }
  void SleepUntil(Micros t) override;
  // Every look at the clock costs this much time, as on a real machine: a phase that never
  // sleeps (copying files out) still lets the front end look at its keys now and then.
  void SetStep(Micros perLook) { step_ = perLook; }
  TimeOfDay WallTime() override;
  void Advance(Micros d) { now_ += d; }
  // The time of day at the start of the run.
  void SetWallStart(TimeOfDay wall) { wallStart_ = wall; }
  // Total time spent sleeping, and each sleep's length.
  Micros slept() const { return slept_; }
  const std::vector<Micros>& sleeps() const { return sleeps_; }
  // Whether each sleep goes into sleeps(); a run of millions of sleeps turns this off to keep
  // its memory flat. The total goes on.
  void SetSleepRecord(bool on) { recordSleeps_ = on; }

 private:
  Micros now_ = 0;
  Micros step_ = 0;
  Micros slept_ = 0;
  bool recordSleeps_ = true;
  std::vector<Micros> sleeps_;
  TimeOfDay wallStart_;
};

// Turbo-Pascal-like pseudo-random numbers: one 32-bit linear congruential seed.
class Random {
 public:
  void Seed(std::uint32_t seed) { seed_ = seed; }
  std::uint32_t seed() const { return seed_; }
  // 0 ... n-1; 0 when n is 0.
  std::uint16_t Next(std::uint16_t n);

 private:
  std::uint32_t seed_ = 0;
};

}  // namespace zv
