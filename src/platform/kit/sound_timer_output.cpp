/*
 * Calls the render function from its own thread at a steady pace, into a buffer nobody reads,
 * until Close wakes and joins it.
 */
#include "platform/kit/sound_timer_output.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace zv {

bool TimerOutput::Open(const AudioFormat& format, Render render, std::string& error) {
  // Assigning to a std::thread that is still joinable would end the program.
  Close();
  if (format.rate == 0 || format.frameBytes() <= 0) {
    error = "no frames to time";
    return false;
  }
  // Nothing is heard, so there is no latency to keep short: a twentieth of a second a buffer.
  frames_ = std::max(1u, format.rate / 20);
  stop_ = false;
  // At 44100 Hz, 2205 frames last 50000 microseconds; the product, 2205000000, needs the 64-bit
  // type.
  const auto period = std::chrono::microseconds(std::int64_t{frames_} * 1'000'000 / format.rate);
  thread_ = std::thread([this, format, period, render = std::move(render)] {
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(frames_) * static_cast<std::size_t>(format.frameBytes()));
    auto next = std::chrono::steady_clock::now();
    std::unique_lock lock(mutex_);
    while (!stop_) {
      // Unlocked while rendering, so Close can set stop_ without waiting for the mix.
      lock.unlock();
      render(buffer);
      lock.lock();
      // Counted from the last deadline, not from now, so a late buffer does not slow the pace.
      next += period;
      wake_.wait_until(lock, next, [this] { return stop_; });
    }
  });
  return true;
}

void TimerOutput::Close() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

}  // namespace zv
