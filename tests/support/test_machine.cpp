/*
 * Gives a test a machine working in a fresh temporary directory, which goes away with the object.
 * Construction makes the directory before the machine that receives it. The file and driver
 * helpers fill that directory, and the screen queries read the machine's pixels and cells without
 * changing them.
 */
#include "test_machine.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/video/bgi_driver.h"
#include "platform/dos/cp437.h"

namespace zv::test {

std::filesystem::path TestMachine::MakeDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "zv-test-XXXXXX").string();
  // mkdtemp overwrites the X's in place, so pattern holds the real name afterwards.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a test directory");
  dir = pattern;
  return dir;
}

// MakeDirectory assigns dir while machine is being initialised, which works only because dir is
// declared before machine.
TestMachine::TestMachine(SoundOutput* audio) : machine(clock, host, MakeDirectory(), audio) {}

TestMachine::~TestMachine() {
  std::error_code ec;
  std::filesystem::permissions(dir, std::filesystem::perms::owner_all, ec);
  std::filesystem::remove_all(dir, ec);
}

void TestMachine::WriteFile(const std::string& name, std::string_view bytes) const {
  test::WriteFile(dir / name, bytes);
}

void TestMachine::WriteFile(const std::string& name, std::span<const std::uint8_t> bytes) const {
  test::WriteFile(dir / name, bytes);
}

void TestMachine::InstallDriver() const {
  WriteFile("svga256.bgi", Svga256Driver().Serialize());
}

void TestMachine::InstallFonts() const {
  for (const char* name : {"trip.chr", "scri.chr", "tscr.chr"})
    std::filesystem::copy_file(std::filesystem::path(ZV_FONTS_DIR) / name, dir / name,
                               std::filesystem::copy_options::overwrite_existing);
}

void TestMachine::StartGraphics() {
  InstallDriver();
  int driver = machine.gfx.installuserdriver("SVGA256");
  int mode = 2;
  machine.gfx.initgraph(driver, mode, "");
  ASSERT_EQ(machine.gfx.graphresult(), 0);
}

Box TestMachine::BoxOf(std::uint8_t colour) const {
  // Starts inside out, so the first match sets all four edges; with no match right stays -1 and an
  // empty Box results.
  Box b{Screen::kWidth, Screen::kHeight, -1, -1};
  for (int y = 0; y < Screen::kHeight; ++y)
    for (int x = 0; x < Screen::kWidth; ++x)
      if (machine.screen.pixel(x, y) == colour) {
        b.left = std::min(b.left, x), b.top = std::min(b.top, y);
        b.right = std::max(b.right, x), b.bottom = std::max(b.bottom, y);
      }
  return b.right < 0 ? Box{} : b;
}

int TestMachine::CountOf(std::uint8_t colour) const {
  int n = 0;
  for (const auto p : machine.screen.pixels) n += p == colour;
  return n;
}

std::string TestMachine::ConsoleRow(int row) const {
  std::string cp;
  for (int col = 0; col < Screen::kColumns; ++col) cp.push_back(static_cast<char>(machine.screen.cell(col, row - 1).ch));
  // On an all-blank row find_last_not_of gives npos, and adding 1 wraps to 0, so everything is
  // erased.
  cp.erase(cp.find_last_not_of(' ') + 1);
  return Cp437ToUtf8(cp);
}

}  // namespace zv::test
