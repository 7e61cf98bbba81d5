// Any bytes as ZV_SET.INI: the settings load without an early end and set the music level;
// what they load is saved and loads back as the same settings.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_reader.h"
#include "ui/preferences.h"

namespace {

std::array<unsigned, 4> Settings(const zv::Zv& zv) {
  return {zv.state.normalColour, zv.state.highlightColour, zv.state.frameColour, zv.sound.musicVolume};
}

void Set(zv::Zv& zv, std::uint8_t value) {
  zv.state.normalColour = zv.state.highlightColour = zv.state.frameColour = value;
  zv.sound.musicVolume = value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static zv::fuzz::SharedReader reader(true);
  zv::fuzz::Reader& r = *reader;
  r.t.WriteFile(std::string(zv::kPreferencesFile), std::string(reinterpret_cast<const char*>(data), size));
  Set(r.zv, 7);
  if (r.Run([&] { zv::LoadPreferences(r.zv); }) != -1) __builtin_trap();
  const auto loaded = Settings(r.zv);
  // The level is the volume's low byte, which the kit plays as no more than 64.
  if (static_cast<unsigned>(r.zv.m.kit.CurrentPlayer()->musicLevel()) != std::min(loaded[3] & 0xFF, 64u))
    __builtin_trap();
  if (r.Run([&] {
        zv::SavePreferences(r.zv);
        Set(r.zv, 11);
        zv::LoadPreferences(r.zv);
      }) != -1 ||
      Settings(r.zv) != loaded)
    __builtin_trap();
  return 0;
}
