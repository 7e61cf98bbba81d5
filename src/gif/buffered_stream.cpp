/*
 * Serves reads of any length from one buffer: Open fills it, Read drains it and calls Refill when
 * it runs dry, and a failure stays in the status until the next Open.
 */
#include "gif/buffered_stream.h"

#include <algorithm>

namespace zv {

void BufferedStream::Open(const Files& files, std::string_view dosName) {
  position_ = 0;
  status_ = files.TryOpenAndRead(dosName, file_, buffer_, filled_, whole_) == DosError::kNone ? Status::kOk
                                                                                              : Status::kOpenError;
}

bool BufferedStream::Refill() {
  position_ = filled_ = 0;
  if (whole_) return false;
  try {
    filled_ = file_.ReadOnce(buffer_);
  } catch (const RunTimeError&) {
    // The decoder tests the stream itself; an unreadable file is its error, not the run's end.
    filled_ = 0;
  }
  // End of file and a failed read both give false here, which Read turns into kReadError.
  return filled_ > 0;
}

void BufferedStream::Read(std::span<std::uint8_t> out) {
  std::size_t done = 0;
  while (status_ == Status::kOk && done < out.size()) {
    if (position_ == filled_ && !Refill()) {
      status_ = Status::kReadError;
      break;
    }
    // With 100 bytes left, a 768-byte read takes those, refills, then takes up to 668 more.
    const std::size_t n = std::min(out.size() - done, filled_ - position_);
    std::copy_n(buffer_.begin() + static_cast<std::ptrdiff_t>(position_), n, out.begin() + static_cast<std::ptrdiff_t>(done));
    position_ += n;
    done += n;
  }
  // After an earlier error the loop is skipped, so done is 0 and all of out is zeroed.
  std::fill(out.begin() + static_cast<std::ptrdiff_t>(done), out.end(), 0);
}

}  // namespace zv
