#pragma once
// The headless test machine: a PC with a virtual clock, scripted keys and its own empty
// current directory, which it removes again.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dos/clock.h"
#include "platform/host/headless_host.h"
#include "core/resources.h"
#include "platform/host/machine.h"

namespace zv {
struct Zv;
}

namespace zv::test {

// A file's bytes (empty when it cannot be read).
std::string ReadFile(const std::filesystem::path& path);

struct Box {
  int left = 0, top = 0, right = -1, bottom = -1;  // empty when right < left
  bool empty() const { return right < left; }
  friend bool operator==(const Box&, const Box&) = default;
};

class TestMachine {
 public:
  TestMachine();
  ~TestMachine();

  std::filesystem::path dir;
  VirtualClock clock;
  HeadlessHost host{clock};
  Machine machine{clock, host, MakeDirectory()};

  void WriteFile(const std::string& name, const std::string& bytes) const;
  void InstallDriver() const;  // svga256.bgi
  void InstallFonts() const;   // trip.chr, scri.chr, tscr.chr
  void StartGraphics();        // driver installed, mode 2 entered
  // zedo#1.exe in the current directory: a program image with the fixture issue's container
  // behind it, and the context's resource directory pointing at it. With `extracted`, the 48
  // resource files are already copied out.
  void InstallFixtureProgram(Zv& zv, bool extracted = true);
  // zedo#1.exe made to order: 10 bytes of image, then this catalogue text and article store as
  // the container's entries 2 and 3, and a short picture entry behind them.
  void InstallProgram(Zv& zv, const std::string& catalogue, const std::string& store);

  // Screen coordinates of every pixel of a colour, as their bounding box and count.
  Box BoxOf(std::uint8_t colour) const;
  int CountOf(std::uint8_t colour) const;
  // A console row as UTF-8 without its trailing blanks (rows from 1).
  std::string ConsoleRow(int row) const;

 private:
  std::filesystem::path MakeDirectory();
  std::vector<ResourceEntry> programEntries_;
};

}  // namespace zv::test
