#pragma once
// The main phase's sound on the test machine: the fixture issue's files copied out, ZV.CFG
// naming a card, the kit started as a run starts it, the first track playing and the click
// loaded, and graphics mode on.

#include <functional>
#include <memory>
#include <string>

#include "core/exits.h"
#include "sound/effects.h"
#include "sound/music.h"
#include "sound/sound_config.h"
#include "sound_fixtures.h"
#include "test_reader.h"

namespace zv::test {

// ZV.CFG for a Sound Blaster playing 16-bit stereo at 44100 Hz.
inline const std::string kSoundBlasterCfg("\x03\x00\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x44\xAC\x0A\x00", 14);

struct SoundingReader : TestReader {
  // With `captured`, the kit plays a Sound Blaster into a capture output that mixes only when
  // the test pulls, so what the channels do stays put; otherwise No Sound.
  explicit SoundingReader(bool captured = false)
      : TestReader(captured ? std::make_unique<CaptureOutput>() : nullptr) {
    InstallFixtureProgram();
    if (captured) t.WriteFile("ZV.CFG", kSoundBlasterCfg);
    StartMusic();
    t.StartGraphics();
    t.machine.gfx.settextjustify(0, 0);
  }
  SoundKit& kit() { return t.machine.kit; }
  // A file of the reader's own music: a copy of the second track.
  void CopyModule(const std::string& name) const { t.WriteFile(name, ReadFile(t.dir / "zv#1-2.s3m")); }
  // Runs `body` as the program would, turning its early end into the exit code.
  int Run(const std::function<void()>& body) {
    return RunGuarded(zv, [&] {
      body();
      return -1;
    });
  }
};

}  // namespace zv::test
