#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <unistd.h>
#include <zlib.h>

#include <array>
#include <csignal>
#include <fstream>
#include <numeric>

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

// The directory's checksums are zlib's crc32, whichever routine takes them here: a program
// file packed by one build is checked by the other. Lengths around the wide routines' strides
// and their tails, from an address that is not aligned.
TEST(EntryChecksum, IsZlibsCrc32ForEveryLengthAndAlignment) {
  std::vector<std::uint8_t> bytes(70000 + 3);
  std::iota(bytes.begin(), bytes.end(), std::uint8_t{7});
  for (std::size_t i = 0; i < bytes.size(); i += 97) bytes[i] ^= 0xA5;
  constexpr std::array<std::size_t, 12> kLengths = {0, 1, 3, 15, 16, 31, 63, 64, 65, 255, 4103, 70000};
  for (const std::size_t offset : {std::size_t{0}, std::size_t{3}}) {
    for (const std::size_t length : kLengths) {
      const auto entry = std::span<const std::uint8_t>(bytes).subspan(offset, length);
      const auto zlibs = static_cast<std::uint32_t>(crc32(crc32(0L, Z_NULL, 0), entry.data(), static_cast<uInt>(entry.size())));
      EXPECT_EQ(EntryChecksum(entry), zlibs) << length << " bytes from offset " << offset;
    }
  }
}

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
    EXPECT_EQ(e.detail, "cannot replace le.gif: it is read-only (it has no write permission bit)");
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
  // Nothing is put in place before every entry is written: neither the file written before
  // nor the one the disk could not hold is there, nor any temporary file.
  EXPECT_TRUE(FilesHere().empty());
  ASSERT_EQ(t.host.diagnostics().size(), 1u);
  EXPECT_NE(t.host.diagnostics()[0].find("cannot write a_mult.gif: "), std::string::npos) << t.host.diagnostics()[0];
}

TEST_F(ResourcesTest, ProgressLineEndsEveryStepAsTheWholeTextWould) {
  // The cursor stands behind the blanks, where writing the count and " Byte.          " leaves it.
  ExtractEntry(zv, "zv_alap6.gif", 1);
  EXPECT_EQ(t.machine.console.wherex(), 44 + 5 + 16);
  EXPECT_EQ(t.machine.console.wherey(), 6);
}

// A resource file of the right size with other bytes (left by an older, damaged copy) is
// copied again: the check compares the bytes' checksum too.
TEST_F(ResourcesTest, AFileOfTheRightSizeWithOtherBytesRewritesThemAll) {
  RunResourcePhase(zv);
  std::string damaged = ReadFile(t.dir / "fel.gif");
  damaged[100] = static_cast<char>(damaged[100] ^ 0x55);
  WriteFile(t.dir / "fel.gif", damaged);
  EXPECT_TRUE(CheckResourceFiles(zv));
  RunResourcePhase(zv);
  ExpectEveryFileCopied();
}

// Whatever the program file holds, nothing is copied out of one that is not the program the
// directory describes: one line on the console, one on the diagnostics, no file written.
TEST_F(ResourcesTest, ADamagedProgramFileIsRefusedBeforeAnythingIsWritten) {
  const std::string good = Fixture().image + std::string(Fixture().packed.container.begin(), Fixture().packed.container.end());
  std::string flipped = good;
  flipped[good.size() - 1212045 + 200000] ^= 0x01;  // inside entry 3, the article store
  const struct Case {
    const char* what;
    std::string bytes;
    const char* why;
  } cases[] = {
      {"empty", "", "too short"},
      {"one byte", "X", "too short"},
      {"the image alone", Fixture().image, "too short"},
      {"cut in half", good.substr(0, good.size() / 2), "too short"},
      {"one byte short", good.substr(0, good.size() - 1), "does not match its checksum"},
      {"one byte long", good + "X", "does not match its checksum"},
      {"one bit changed", flipped, "entry 3 does not match its checksum"},
  };
  for (const Case& c : cases) {
    TestReader r;
    WriteFile(programFile, c.bytes);
    r.zv.resources.programFilePath = programFile.string();
    r.zv.resources.entries = Fixture().entries;
    MeasureProgramFile(r.zv);
    EXPECT_EQ(RunGuarded(r.zv, [&] {
                RunResourcePhase(r.zv);
                return -1;
              }),
              kFailedExit)
        << c.what;
    EXPECT_EQ(r.t.ConsoleRow(1), "A program fájlja sérült, a fájlokat nem másoltam ki.") << c.what;
    EXPECT_EQ(std::distance(fs::directory_iterator(r.t.dir), {}), 0) << c.what;
    ASSERT_EQ(r.t.host.diagnostics().size(), 1u) << c.what;
    EXPECT_NE(r.t.host.diagnostics()[0].find(c.why), std::string::npos) << r.t.host.diagnostics()[0];
  }
}

TEST_F(ResourcesTest, ADirectoryThatCannotBeWrittenIsRefusedBeforeAnythingIsCopied) {
  ::chmod(t.dir.c_str(), 0555);
  const int code = RunGuarded(zv, [&] {
    RunResourcePhase(zv);
    return -1;
  });
  ::chmod(t.dir.c_str(), 0755);
  EXPECT_EQ(code, kFailedExit);
  EXPECT_EQ(t.ConsoleRow(1), "Ebbe a könyvtárba nem tudok írni, a fájlokat nem másoltam ki.");
  EXPECT_TRUE(FilesHere().empty());
  ASSERT_EQ(t.host.diagnostics().size(), 1u);
  EXPECT_NE(t.host.diagnostics()[0].find("cannot write in the current directory"), std::string::npos)
      << t.host.diagnostics()[0];
}

// A resource linked elsewhere is replaced by the file itself; what it pointed at is untouched.
TEST_F(ResourcesTest, ALinkedResourceIsReplacedAndItsTargetLeftAlone) {
  const fs::path outside = binDir / "elsewhere.gif";
  WriteFile(outside, "not to be overwritten");
  fs::create_symlink(outside, t.dir / "fel.gif");
  RunResourcePhase(zv);
  ExpectEveryFileCopied();
  EXPECT_FALSE(fs::is_symlink(t.dir / "fel.gif"));
  EXPECT_EQ(ReadFile(outside), "not to be overwritten");
}

// A FIFO under a resource's name would hold every open and write; it is refused with the
// run-time error report and a line that says why, and the copy stops there.
TEST_F(ResourcesTest, AFifoUnderAResourcesNameIsRefusedNotWaitedOn) {
  ASSERT_EQ(::mkfifo((t.dir / "zv#1-2.s3m").c_str(), 0644), 0);
  const int code = RunGuarded(zv, [&] {
    RunResourcePhase(zv);
    return 0;
  });
  EXPECT_EQ(code, 5);
  EXPECT_TRUE(fs::is_fifo(t.dir / "zv#1-2.s3m"));
  ASSERT_EQ(t.host.diagnostics().size(), 1u);
  EXPECT_NE(t.host.diagnostics()[0].find("zv#1-2.s3m is a FIFO"), std::string::npos) << t.host.diagnostics()[0];
}

// A program file larger than 2 and 4 GiB (an image with a hole before the issue): its size
// and offsets are 64-bit, and the files come out right.
TEST_F(ResourcesTest, AProgramFileOfMoreThanFourGibibytesWorks) {
  const auto& container = Fixture().packed.container;
  for (const std::int64_t hole : {std::int64_t{3} << 30, std::int64_t{9} << 29}) {
    TestReader r;
    {
      std::ofstream out(programFile, std::ios::binary | std::ios::trunc);
      out.write(Fixture().image.data(), static_cast<std::streamsize>(Fixture().image.size()));
      out.seekp(hole);
      out.write(reinterpret_cast<const char*>(container.data()), static_cast<std::streamsize>(container.size()));
      ASSERT_TRUE(out.good());
    }
    r.zv.resources.programFilePath = programFile.string();
    r.zv.resources.entries = Fixture().entries;
    MeasureProgramFile(r.zv);
    EXPECT_EQ(r.zv.resources.programFileSize, hole + static_cast<std::int64_t>(container.size()));
    EXPECT_EQ(RunGuarded(r.zv, [&] {
                RunResourcePhase(r.zv);
                return 0;
              }),
              0)
        << hole << ": " << (r.t.host.diagnostics().empty() ? "" : r.t.host.diagnostics()[0]);
    EXPECT_EQ(ReadFile(r.t.dir / "zv_alap6.gif"), Fixture().Entry(zv.resources, 1)) << hole;
    EXPECT_EQ(ReadFile(r.t.dir / "file_id.diz"), Fixture().Entry(zv.resources, 45)) << hole;
  }
}

// A later start finds the catalogue or the article store damaged in the program file: the
// diagnostics name the entry, and the run goes on.
TEST_F(ResourcesTest, ALaterStartNamesADamagedEntryReadInPlace) {
  RunResourcePhase(zv);
  const std::string good = Fixture().image + std::string(Fixture().packed.container.begin(), Fixture().packed.container.end());
  struct Case {
    std::int64_t at;  // a byte of the entry
    const char* says;
  } cases[] = {{zv.resources.EntryOffset(2) + 10, "entry 2 does not match its checksum (it holds the catalogue)"},
               {zv.resources.EntryOffset(3) + 1000, "entry 3 does not match its checksum (it holds the article store)"}};
  for (const Case& c : cases) {
    std::string damaged = good;
    damaged[static_cast<std::size_t>(c.at)] ^= 0x20;
    WriteFile(programFile, damaged);
    TestReader r;
    for (const auto& name : FilesHere()) fs::copy_file(t.dir / name, r.t.dir / name);
    r.zv.resources.programFilePath = programFile.string();
    r.zv.resources.entries = Fixture().entries;
    MeasureProgramFile(r.zv);
    EXPECT_NO_THROW(RunResourcePhase(r.zv)) << c.says;
    ASSERT_EQ(r.t.host.diagnostics().size(), 1u) << c.says;
    EXPECT_NE(r.t.host.diagnostics()[0].find(c.says), std::string::npos) << r.t.host.diagnostics()[0];
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(r.t.ConsoleRow(row), "") << "nothing copied";
  }
}

// What a killed run left (its number no longer a process) goes at the next start; a file a
// running start is still writing stays.
TEST_F(ResourcesTest, StaleTemporaryFilesGoAndAnotherRunsStay) {
  const std::string dead = "le.gif.2147483646.tmp~", alive = "le.gif." + std::to_string(::getppid()) + ".tmp~";
  WriteFile(t.dir / dead, "left by a killed run");
  WriteFile(t.dir / alive, "being written");
  RunResourcePhase(zv);
  EXPECT_FALSE(fs::exists(t.dir / dead));
  EXPECT_EQ(ReadFile(t.dir / alive), "being written");
  fs::remove(t.dir / alive);
  ExpectEveryFileCopied();
}

// A signal in the resource phase ends it where it is found: exit code 128 + its number, and
// the temporary files go with it.
TEST_F(ResourcesTest, AStopSignalEndsThePhaseAndItsTemporaryFilesGo) {
  StopSignal signal;
  t.machine.WatchStopSignal(&signal);
  signal.number = SIGTERM;
  signal.count = 1;
  EXPECT_EQ(RunGuarded(zv, [&] {
              RunResourcePhase(zv);
              return 0;
            }),
            128 + SIGTERM);
  EXPECT_TRUE(FilesHere().empty());
  // Later the same signal arrives as a closed window.
  signal.count = 2;
  t.machine.SetStopAtOnce(false);
  EXPECT_THROW(t.machine.delay(100), HostQuit);
}

// Whatever the umask, the copies can be written by their owner, so the next start takes them.
TEST_F(ResourcesTest, UnderAUmaskWithoutWriteBitsTheCopiesStayWritable) {
  const mode_t old = ::umask(0222);
  RunResourcePhase(zv);
  ::umask(old);
  for (const auto& name : FilesHere()) {
    struct stat st {};
    ASSERT_EQ(::stat((t.dir / name).c_str(), &st), 0);
    EXPECT_TRUE(st.st_mode & S_IWUSR) << name;
  }
  EXPECT_FALSE(CheckResourceFiles(zv));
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
