#include "test_machine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "core/resources.h"
#include "core/zv.h"
#include "pack.h"
#include "platform/video/bgi_driver.h"
#include "platform/dos/cp437.h"

namespace zv::test {

std::filesystem::path TestMachine::MakeDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "zv-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a test directory");
  dir = pattern;
  return dir;
}

TestMachine::TestMachine() = default;

TestMachine::~TestMachine() {
  std::error_code ec;
  std::filesystem::permissions(dir, std::filesystem::perms::owner_all, ec);
  std::filesystem::remove_all(dir, ec);
}

void TestMachine::WriteFile(const std::string& name, const std::string& bytes) const {
  std::ofstream(dir / name, std::ios::binary) << bytes;
}

void TestMachine::InstallDriver() const {
  const auto bytes = Svga256Driver().Serialize();
  WriteFile("svga256.bgi", std::string(bytes.begin(), bytes.end()));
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

namespace {

struct FixtureProgram {
  std::string bytes;
  std::vector<std::string> names;
  std::vector<ResourceEntry> entries;
  FixtureProgram() {
    std::vector<pack::Diagnostic> diags;
    const auto packed = pack::PackIssue({ZV_FIXTURE_ISSUE_DIR, ZV_GENERATED_DIR}, diags);
    if (!packed) throw std::runtime_error("the fixture issue does not pack");
    bytes = std::string(4096, '\x90') + std::string(packed->container.begin(), packed->container.end());
    names.reserve(packed->directory.size());
    for (const auto& e : packed->directory) {
      names.push_back(e.name);
      entries.push_back({names.back(), e.size});
    }
  }
};

}  // namespace

void TestMachine::InstallFixtureProgram(Zv& zv, bool extracted) {
  static const FixtureProgram program;
  WriteFile("zedo#1.exe", program.bytes);
  zv.resources.programFilePath = (dir / "zedo#1.exe").string();
  zv.resources.entries = program.entries;
  zv.resources.programFileSize = static_cast<std::int32_t>(program.bytes.size());
  if (!extracted) return;
  std::size_t at = program.bytes.size();
  for (auto e = program.entries.rbegin(); e != program.entries.rend(); ++e) {
    at -= static_cast<std::size_t>(e->size);
    if (!e->name.empty()) WriteFile(std::string(e->name), program.bytes.substr(at, static_cast<std::size_t>(e->size)));
  }
}

void TestMachine::InstallProgram(Zv& zv, const std::string& catalogue, const std::string& store) {
  programEntries_ = {{"", 10},
                     {"", static_cast<std::int32_t>(catalogue.size())},
                     {"", static_cast<std::int32_t>(store.size())},
                     {"x.gif", 6}};
  const std::string file = std::string(10, 'I') + catalogue + store + "GIF87a";
  WriteFile("zedo#1.exe", file);
  zv.resources.entries = programEntries_;
  zv.resources.programFileSize = static_cast<std::int32_t>(file.size());
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

Box TestMachine::BoxOf(std::uint8_t colour) const {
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
  cp.erase(cp.find_last_not_of(' ') + 1);
  return Cp437ToUtf8(cp);
}

}  // namespace zv::test
