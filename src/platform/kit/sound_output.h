#pragma once
// Where the kit's mix goes: the host's sound output (the SDL front end), a timer that throws
// the mix away (the "No Sound" device), or a capture the tests read. An output calls the mix
// from a thread of its own, the place of the DOS kit's timer interrupt.

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace zv {

struct AudioFormat {
  unsigned rate = 44100;  // frames per second
  int channels = 2;       // 1 mono, 2 stereo
  int bits = 16;          // 8: unsigned bytes, 16: signed native-endian words
  int frameBytes() const { return channels * bits / 8; }
  friend bool operator==(const AudioFormat&, const AudioFormat&) = default;
};

class SoundOutput {
 public:
  // Fills the buffer with whole frames of the opened format.
  using Render = std::function<void(std::span<std::uint8_t>)>;

  virtual ~SoundOutput() = default;
  // Whether the output can be opened at all: the kit's card detection.
  virtual bool Detect() = 0;
  // Starts calling `render`; false with the reason in `error` when the output refuses.
  virtual bool Open(const AudioFormat& format, Render render, std::string& error) = 0;
  // Stops calling `render`; no call runs any more when it returns. Harmless when closed.
  virtual void Close() = 0;
  // Frames in one buffer of the open output: the output's latency.
  virtual unsigned bufferFrames() const = 0;
};

// Frames per buffer for a rate: the power of two that holds 10 ms of sound.
constexpr unsigned BufferFramesFor(unsigned rate) {
  unsigned frames = 64;
  while (frames * 100 < rate) frames *= 2;
  return frames;
}

}  // namespace zv
