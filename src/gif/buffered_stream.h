#pragma once
// A file read through a buffer, the way the picture decoder reads its GIF files: 32 KiB a read,
// one call of the system each, so that a small button comes whole in a single read and
// a full-size picture takes a few reads and not a hundred.
// A small file comes whole with the opening, and one drawn before is not read from the disk
// again while it stays as it was (the file layer keeps it).
// The stream never ends the run: a file that cannot be opened or read leaves the stream in an
// error state that its owner looks at, and every read from then on gives zero bytes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/dos/files.h"

namespace zv {

class BufferedStream {
 public:
  static constexpr std::size_t kBufferSize = 32768;

  enum class Status {
    kOk,
    kOpenError,  // the file is missing, read-only, a directory, or its name is refused
    kReadError,  // a read went past the end of the file, or the file could not be read
  };

  // Opens an existing file for reading and writing, as the stream layer's open mode did: a
  // read-only file does not open.
  void Open(const Files& files, std::string_view dosName);

  // Fills `out` from the file; what the file cannot give is zero and sets the read error.
  void Read(std::span<std::uint8_t> out);
  std::uint8_t ReadByte() {
    if (position_ < filled_) return buffer_[position_++];
    std::uint8_t b = 0;
    Read(std::span(&b, 1));
    return b;
  }

  Status status() const { return status_; }
  bool ok() const { return status_ == Status::kOk; }

 private:
  // Reads the next piece of the file into the buffer; false when there is none.
  bool Refill();

  DosFile file_;
  bool whole_ = false;  // the buffer holds the whole file: there is nothing more to read
  Status status_ = Status::kOpenError;
  std::array<std::uint8_t, kBufferSize> buffer_;  // written before it is read
  std::size_t position_ = 0;  // next byte of the buffer to give
  std::size_t filled_ = 0;    // bytes of the buffer that hold file data
};

}  // namespace zv
