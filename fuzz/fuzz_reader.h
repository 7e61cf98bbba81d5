#pragma once
// The magazine on the headless test machine, for the fuzz targets that drive its own
// procedures: one reader kept for all inputs, in its scratch directory, which goes with it.

#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "core/exits.h"
#include "platform/kit/sound_capture_output.h"
#include "test_reader.h"

namespace zv::fuzz {

// ZV.CFG for a Sound Blaster playing 16-bit stereo at 44100 Hz: the kit then mixes into the
// capture output, only when a target pulls, and starts no thread of its own.
inline const std::string kSoundBlasterCfg("\x03\x00\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x44\xAC\x0A\x00", 14);

struct Reader : test::TestReader {
  // Graphics mode on; with `sounding`, the fixture issue's files copied out and the sound as a
  // run starts it (first track playing, click loaded) on the Sound Blaster above.
  explicit Reader(bool sounding) : TestReader(std::make_unique<CaptureOutput>()) {
    // Retraces and delays move the virtual clock on for as long as the fuzzer runs: no
    // record of them, and no end to the machine's time.
    t.clock.SetSleepRecord(false);
    t.host.SetTimeLimit(std::numeric_limits<Micros>::max());
    t.StartGraphics();
    if (!sounding) return;
    InstallFixtureProgram();
    t.WriteFile("ZV.CFG", kSoundBlasterCfg);
    StartMusic();
  }

  // Runs `body` as the program would: -1 when it returns, otherwise the exit code of its early
  // end (a fatal stop's 0, a run-time error's number).
  int Run(const std::function<void()>& body) {
    return RunGuarded(zv, [&] {
      body();
      return -1;
    });
  }
};

// The reader of a target, made on first use and again after `Renew` (an input whose early end
// closed the sound, say).
class SharedReader {
 public:
  explicit SharedReader(bool sounding) : sounding_(sounding) {}
  Reader& operator*() {
    if (!reader_) reader_ = std::make_unique<Reader>(sounding_);
    return *reader_;
  }
  Reader* operator->() { return &**this; }
  void Renew() { reader_.reset(); }

 private:
  bool sounding_;
  std::unique_ptr<Reader> reader_;
};

}  // namespace zv::fuzz
