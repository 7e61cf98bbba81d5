#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include <set>

#include "core/exits.h"
#include "core/resources.h"
#include "pack.h"
#include "test_reader.h"

namespace zv::test {
namespace {

namespace fs = std::filesystem;

// The fixture issue packed once, behind a program image of its own.
struct FixtureProgram {
  pack::Packed packed;
  std::vector<ResourceEntry> entries;
  std::string image = std::string(5000, 'X');

  FixtureProgram() {
    std::vector<pack::Diagnostic> diags;
    auto p = pack::PackIssue({ZV_FIXTURE_ISSUE, ZV_GENERATED}, diags);
    for (const auto& d : diags) ADD_FAILURE() << d.Text();
    packed = std::move(*p);
    for (const auto& e : packed.directory) entries.push_back({e.name, e.size, e.crc});
  }
  std::string Entry(const ResourceDirectory& dir, int k) const {
    return std::string(reinterpret_cast<const char*>(packed.container.data()) + (dir.EntryOffset(k) - image.size()),
                       dir.EntrySize(k));
  }
};

const FixtureProgram& Fixture() {
  static const FixtureProgram fixture;
  return fixture;
}

class ResourcesTest : public ::testing::Test, protected TestReader {
 protected:
  void SetUp() override {
    // The program file lives outside the current directory, as an installed program would.
    fs::create_directories(binDir);
    programFile = binDir / "zedo#1.exe";
    WriteProgram(programFile);
    zv.resources.programFilePath = programFile.string();
    zv.resources.entries = Fixture().entries;
    MeasureProgramFile(zv);
  }
  void TearDown() override { fs::remove_all(binDir); }
  void WriteProgram(const fs::path& p) {
    const auto& container = Fixture().packed.container;
    WriteFile(p, Fixture().image + std::string(container.begin(), container.end()));
  }
  std::set<std::string> FilesHere() const {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(t.dir)) names.insert(e.path().filename().string());
    return names;
  }
  void ExpectEveryFileCopied() {
    const auto& entries = zv.resources.entries;
    for (int k = 1; k <= static_cast<int>(entries.size()); ++k) {
      if (entries[k - 1].name.empty()) continue;
      EXPECT_EQ(ReadFile(t.dir / std::string(entries[k - 1].name)), Fixture().Entry(zv.resources, k)) << entries[k - 1].name;
    }
  }

  fs::path binDir = t.dir.string() + "-bin";
  fs::path programFile;
};

TEST_F(ResourcesTest, EntriesAreCountedBackFromTheEndOfTheProgramFile) {
  const ResourceDirectory& dir = zv.resources;
  EXPECT_EQ(dir.programFileSize, static_cast<std::int32_t>(Fixture().image.size() + 1212045));
  EXPECT_EQ(dir.EntryOffset(1), 5000);
  EXPECT_EQ(dir.TailSize(50), 0);
  EXPECT_EQ(dir.EntryOffset(50) + dir.EntrySize(50), dir.programFileSize);
  EXPECT_EQ(dir.EntrySize(10), 896);
  EXPECT_EQ(dir.EntryOffset(2), 5000 + 30483);
}

TEST_F(ResourcesTest, MissingFilesAreAllCopiedOutInContainerOrder) {
  RunResourcePhase(zv);
  ExpectEveryFileCopied();
  EXPECT_EQ(FilesHere().size(), 48u) << "the catalogue and the store are never written as files";
  EXPECT_EQ(t.ConsoleRow(5), "Az induláshoz szükséges fájlok kimásolása: svga256.bgi");
  EXPECT_EQ(t.ConsoleRow(6), std::string(43, ' ') + "7588 Byte.");
  EXPECT_EQ(t.machine.screen.cell(0, 4).attr & 0x0F, 9);
  EXPECT_EQ(t.machine.console.textattr() & 0x0F, 15);

  // In container order: no file is older than the one before it.
  auto last = fs::file_time_type::min();
  for (const auto& e : zv.resources.entries) {
    if (e.name.empty()) continue;
    const auto time = fs::last_write_time(t.dir / std::string(e.name));
    EXPECT_GE(time, last) << e.name;
    last = time;
  }
}

TEST_F(ResourcesTest, AllPresentWithTheirSizesMeansNothingIsWritten) {
  RunResourcePhase(zv);
  t.machine.console.textmode();
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
  for (const auto& name : FilesHere()) fs::last_write_time(t.dir / name, old);
  RunResourcePhase(zv);
  for (const auto& name : FilesHere()) EXPECT_EQ(fs::last_write_time(t.dir / name), old) << name;
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(t.ConsoleRow(row), "");
}

TEST_F(ResourcesTest, OneFileAByteShortRewritesThemAll) {
  RunResourcePhase(zv);
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
  for (const auto& name : FilesHere()) fs::last_write_time(t.dir / name, old);
  fs::resize_file(t.dir / "jobbra.gif", 898);
  RunResourcePhase(zv);
  ExpectEveryFileCopied();
  for (const auto& name : FilesHere()) EXPECT_GT(fs::last_write_time(t.dir / name), old) << name;
}

TEST_F(ResourcesTest, CopiesWholeBlocksAndThenTheTailByteByByte) {
  struct Case {
    int entry;
    const char* name;
    const char* progress;
  } cases[] = {{10, "fel_ins.gif", "896 Byte."}, {1, "zv_alap6.gif", "30483 Byte."}, {45, "file_id.diz", "356 Byte."}};
  for (const auto& c : cases) {
    ExtractEntry(zv, c.name, c.entry);
    EXPECT_EQ(ReadFile(t.dir / c.name), Fixture().Entry(zv.resources, c.entry)) << c.name;
    EXPECT_EQ(t.ConsoleRow(6), std::string(43, ' ') + c.progress);
  }
}

TEST_F(ResourcesTest, ProgramFileUnderAnotherNameStillWorks) {
  const fs::path other = binDir / "masik.bin";
  fs::rename(programFile, other);
  zv.resources.programFilePath = other.string();
  MeasureProgramFile(zv);
  EXPECT_TRUE(CheckResourceFiles(zv));
  RunResourcePhase(zv);
  ExpectEveryFileCopied();
  EXPECT_FALSE(CheckResourceFiles(zv));
}

TEST_F(ResourcesTest, ReadOnlyResourceCountsAsMissingAndItsRewritingStops) {
  RunResourcePhase(zv);
  ::chmod((t.dir / "le.gif").c_str(), 0444);
  EXPECT_TRUE(CheckResourceFiles(zv));
  try {
    RunResourcePhase(zv);
    ADD_FAILURE() << "a read-only resource file was rewritten";
  } catch (const RunTimeError& e) {
    EXPECT_EQ(e.code, 5);
  }
}

// The disk fills up in the second file: a limit on the size of the files this process writes
// makes write() fall short as a full disk does.
TEST_F(ResourcesTest, FullDiskStopsTheCopyWithTheRunTimeError) {
  rlimit old{};
  ::getrlimit(RLIMIT_FSIZE, &old);
  const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  small.rlim_cur = 31000;  // zv_alap6.gif fits, a_mult.gif does not
  ::setrlimit(RLIMIT_FSIZE, &small);
  const int code = RunGuarded(zv, [&] {
    RunResourcePhase(zv);
    return 0;
  });
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldSignal);
  EXPECT_EQ(code, 101);
  // On a line of its own under the copying's lines.
  EXPECT_EQ(t.ConsoleRow(7).rfind("Runtime error 101 at resources.cpp:", 0), 0u) << t.ConsoleRow(7);
  // The file written before stays whole; the one the disk could not hold is not there at all.
  EXPECT_EQ(ReadFile(t.dir / "zv_alap6.gif"), Fixture().Entry(zv.resources, 1));
  EXPECT_EQ(FilesHere(), std::set<std::string>{"zv_alap6.gif"});
}

TEST_F(ResourcesTest, MissingProgramFileIsTheRunTimeErrorReport) {
  zv.resources.programFilePath = (binDir / "nincs.exe").string();
  try {
    MeasureProgramFile(zv);
    ADD_FAILURE();
  } catch (const RunTimeError& e) {
    EXPECT_EQ(e.code, 2);
  }
}

}  // namespace
}  // namespace zv::test
