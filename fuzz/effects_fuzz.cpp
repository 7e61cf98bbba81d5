// Any bytes as an effect sample: the click loads (a file over 65519 bytes stops with the kit's
// message instead), plays on the next effect channel into the mix and is dropped again, and the
// kit holds as many samples as before.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_reader.h"
#include "sound/effects.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static zv::fuzz::SharedReader reader(true);
  zv::fuzz::Reader& r = *reader;
  zv::SoundKit& kit = r.t.machine.kit;
  r.t.WriteFile("FUZZ.VOC", std::string(reinterpret_cast<const char*>(data), size));
  const int samples = kit.samplesInUse();
  std::uint16_t handle = 0;
  const int code = r.Run([&] { handle = zv::LoadEffect(r.zv, "FUZZ.VOC"); });
  if (code != -1) {
    // Too large for the kit: its message, and the sound closed, so the next input starts anew.
    if (size <= 65519 || code != zv::kFailedExit) __builtin_trap();
    reader.Renew();
    return 0;
  }
  const int channel = r.zv.sound.effectChannel;
  if (size > 65519 || kit.samplesInUse() != samples + 1 ||
      r.Run([&] { zv::PlayEffect(r.zv, handle, 8000 + 64u * (size ? data[0] : 0), 40, 0); }) != -1 ||
      r.zv.sound.effectChannel != 1 - channel)
    __builtin_trap();
  r.capture().Pull(512);
  if (r.Run([&] { zv::DropEffect(r.zv, handle); }) != -1 || kit.samplesInUse() != samples) __builtin_trap();
  return 0;
}
