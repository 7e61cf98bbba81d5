// A module file on arbitrary bytes: the players recognise it or not, and the one that does
// loads it, starts it and mixes it, or refuses it with the kit's code; never a crash.

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>

#include "platform/host/headless_host.h"
#include "platform/host/machine.h"
#include "platform/kit/sound_capture_output.h"

namespace {

std::filesystem::path MakeDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "zv-fuzz-XXXXXX").string();
  // mkdtemp replaces the X's in place, so it needs the string's own writable buffer.
  if (!mkdtemp(pattern.data())) __builtin_trap();
  return pattern;
}

// Members initialise in declaration order, so the directory, clock, host and output must stay
// above the machine that takes them, and `kit` below it. The destructor's body runs before any
// member goes, so the sound closes while the machine and output still exist.
struct World {
  World() {
    kit.settings().device = zv::sound_device::kSoundBlaster;
    if (kit.StartSoundSystem() != 0 || kit.OpenSoundChannels(18) != 0) __builtin_trap();
  }
  ~World() {
    kit.CloseSoundSystem();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::filesystem::path dir = MakeDirectory();
  zv::VirtualClock clock;
  zv::HeadlessHost host{clock};
  zv::CaptureOutput output;
  zv::Machine machine{clock, host, dir, &output};
  zv::SoundKit& kit = machine.kit;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static World w;
  const std::span bytes(data, size);
  zv::ModulePlayer* player = nullptr;
  for (zv::ModulePlayer& p : w.kit.players()) {
    // Taking more bytes than the span holds is undefined, so an input shorter than kHeaderBytes is
    // offered whole.
    if (p.RecognizesHeader(bytes.first(std::min(size, zv::ModulePlayer::kHeaderBytes)))) {
      player = &p;
      break;
    }
  }
  if (!player) return 0;
  {
    // The block's end closes the stream, so the bytes are flushed before LoadSong opens the file.
    std::ofstream out(w.dir / "fuzz.mod", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  zv::SoundModule* song = nullptr;
  const int code = player->LoadSong("fuzz.mod", song);
  if (code != 0) {
    // A refused load must also leave `song` null, since this path returns without freeing it.
    if ((code != 15 && code != 17 && code != 2) || song) __builtin_trap();
    return 0;
  }
  if (song->channels() < 1) __builtin_trap();
  const int started = player->StartSong(song);
  if (started != 0 && started != 18) __builtin_trap();
  if (started == 0) w.output.Pull(4096);
  // The world outlives this input, so the song is freed even when its start gave 18.
  if (player->FreeSong(song) != 0) __builtin_trap();
  return 0;
}
