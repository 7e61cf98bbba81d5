// ZV.CFG on arbitrary bytes: the kit loads it, refuses it with a code, never crashes; what
// it loads it writes back to the same 14 bytes, and it starts a device with it.

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/host/headless_host.h"
#include "platform/host/machine.h"
#include "platform/kit/sound_capture_output.h"
#include "platform/kit/sound_settings.h"

namespace {

std::filesystem::path MakeDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "zv-fuzz-XXXXXX").string();
  if (!mkdtemp(pattern.data())) __builtin_trap();
  return pattern;
}

struct World {
  ~World() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::filesystem::path dir = MakeDirectory();
  zv::VirtualClock clock;
  zv::HeadlessHost host{clock};
  zv::CaptureOutput output;
  zv::Machine machine{clock, host, dir, &output};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static World w;
  zv::SoundKit& kit = w.machine.kit;
  {
    std::ofstream out(w.dir / "ZV.CFG", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  kit.ResetSoundSettings();
  const int code = kit.LoadSoundSettings("ZV.CFG");
  if (code == 29) {
    if (size >= zv::kSoundSettingsBytes) __builtin_trap();
    return 0;
  }
  if (code == 22) {
    if (kit.problem().empty() || kit.settings() != zv::SoundSettings{}) __builtin_trap();
    return 0;
  }
  if (code != 0 || size < zv::kSoundSettingsBytes) __builtin_trap();

  if (kit.SaveSoundSettings("COPY.CFG") != 0) __builtin_trap();
  std::ifstream in(w.dir / "COPY.CFG", std::ios::binary);
  const std::string copy((std::istreambuf_iterator<char>(in)), {});
  if (copy != std::string(reinterpret_cast<const char*>(data), zv::kSoundSettingsBytes)) __builtin_trap();

  // The No Sound device would start a timer thread for every input; the card devices play
  // into the capture here, which takes any format.
  if (kit.settings().device == zv::sound_device::kNoSound) return 0;
  if (kit.StartSoundSystem() != 0 || kit.OpenSoundChannels(18) != 0) __builtin_trap();
  if (w.output.Pull(64).size() != 64u * static_cast<unsigned>(kit.format().frameBytes())) __builtin_trap();
  kit.CloseSoundSystem();
  return 0;
}
