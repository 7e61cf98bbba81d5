#include "platform/dos/pace.h"

namespace zv {

void Pace::WaitForRetrace() {
  const std::int64_t next = Now() * 60 / 1'000'000 + 1;  // retrace k starts at k/60 s
  WaitUntil((next * 1'000'000 + 59) / 60);
  PresentNow();
}

}  // namespace zv
