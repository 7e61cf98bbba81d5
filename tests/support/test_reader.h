#pragma once
// The magazine on the test machine: the machine, the reader's context on it and, for the tests
// that listen to the sound kit, the host's sound output.

#include <memory>
#include <string>
#include <vector>

#include "core/resources.h"
#include "core/zv.h"
#include "platform/kit/sound_capture_output.h"
#include "test_machine.h"

namespace zv::test {

class TestReader {
 public:
  // No sound output: only the kit's "No Sound" device starts.
  TestReader() = default;
  // `output` as the host's sound output, where the kit's card devices play; a CaptureOutput
  // lets the test pull the mix.
  explicit TestReader(std::unique_ptr<SoundOutput> output);

  std::unique_ptr<SoundOutput> sound;  // made before the machine, whose kit plays into it
  TestMachine t{sound.get()};
  Zv zv{t.machine};

  // The sound output as the CaptureOutput it was made as; throws for any other.
  CaptureOutput& capture() const;

  // zedo#1.exe in the current directory: a program image with the fixture issue's container
  // behind it, and the resource directory pointing at it. With `extracted`, the 48 resource
  // files are already copied out.
  void InstallFixtureProgram(bool extracted = true);
  // zedo#1.exe made to order: 10 bytes of image, then this catalogue text and article store as
  // the container's entries 2 and 3, and a short picture entry behind them.
  void InstallProgram(const std::string& catalogue, const std::string& store);

  // The selection bar on a catalogue item, with the menu page that shows it.
  void Select(int item);

  // The sound as a run starts it, from the fixture program's files: the kit on the card ZV.CFG
  // names (written for No Sound when there is none), the first track playing, the click loaded.
  void StartMusic();

 private:
  std::vector<ResourceEntry> programEntries_;
};

}  // namespace zv::test
