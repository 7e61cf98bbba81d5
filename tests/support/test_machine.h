#pragma once
// The headless test machine: a PC with a virtual clock, scripted keys and its own empty
// current directory, which it removes again.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "platform/dos/clock.h"
#include "platform/host/headless_host.h"
#include "platform/host/machine.h"
#include "test_files.h"

namespace zv::test {

struct Box {
  int left = 0, top = 0, right = -1, bottom = -1;  // empty when right < left
  bool empty() const { return right < left; }
  friend bool operator==(const Box&, const Box&) = default;
};

class TestMachine {
 public:
  // audio: the host's sound output, where the kit's card devices play (see Machine).
  explicit TestMachine(SoundOutput* audio = nullptr);
  ~TestMachine();

  std::filesystem::path dir;
  VirtualClock clock;
  HeadlessHost host{clock};
  Machine machine;

  // A file of the current directory made anew with these bytes.
  void WriteFile(const std::string& name, std::string_view bytes) const;
  void WriteFile(const std::string& name, std::span<const std::uint8_t> bytes) const;
  void InstallDriver() const;  // svga256.bgi
  void InstallFonts() const;   // trip.chr, scri.chr, tscr.chr
  void StartGraphics();        // driver installed, mode 2 entered

  // Screen coordinates of every pixel of a colour, as their bounding box and count.
  Box BoxOf(std::uint8_t colour) const;
  int CountOf(std::uint8_t colour) const;
  // A console row as UTF-8 without its trailing blanks (rows from 1).
  std::string ConsoleRow(int row) const;

 private:
  std::filesystem::path MakeDirectory();
};

}  // namespace zv::test
