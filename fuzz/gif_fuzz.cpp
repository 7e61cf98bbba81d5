// Any bytes as a picture file: the decoder opens and draws it, palette and strip included,
// without reading or writing outside its tables and without hanging, and ends with one of its
// status codes.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "gif/gif_picture.h"
#include "platform/dos/clock.h"
#include "platform/host/headless_host.h"
#include "platform/host/machine.h"

namespace {

// The current directory of the runs, removed again when the fuzzer ends.
struct Scratch {
  std::filesystem::path dir;
  Scratch() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zv-gif-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    dir = pattern;
  }
  ~Scratch() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

const std::filesystem::path& Directory() {
  static const Scratch scratch;
  return scratch.dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::ofstream(Directory() / "fuzz.gif", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

  // One machine for all inputs; the palette's retraces move its clock on without end, so the
  // clock keeps no record of them.
  static zv::VirtualClock clock;
  clock.SetSleepRecord(false);
  static zv::HeadlessHost host(clock);
  static zv::Machine machine(clock, host, Directory());
  host.SetTimeLimit(std::numeric_limits<zv::Micros>::max());
  machine.screen.mode = zv::DisplayMode::kGraphics;
  std::uint16_t strip = 0;
  auto picture = zv::GifPicture::open(machine.files, machine.gfx, strip, "FUZZ", true, 3, 5, true);
  picture->draw();
  const auto status = static_cast<int>(picture->status());
  picture.reset();
  if (status < 0 || status > 10 || status == 6) __builtin_trap();
  return 0;
}
