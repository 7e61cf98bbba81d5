#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "platform/dos/errors.h"
#include "test_machine.h"

namespace zv::test {
namespace {

TEST(Files, NamesMatchWithoutRegardToCase) {
  TestMachine t;
  t.WriteFile("ZV.CFG", "1234");
  const Files& f = t.machine.files;
  EXPECT_TRUE(f.Exists("zv.cfg"));
  EXPECT_TRUE(f.Exists("Zv.Cfg"));
  DosFile file = f.Open("zv.cfg", DosFile::Mode::kCreate);
  const std::string text = "rewritten";
  file.Write(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  file.Close();
  EXPECT_EQ(ReadFile(t.dir / "ZV.CFG"), "rewritten");
  EXPECT_FALSE(std::filesystem::exists(t.dir / "zv.cfg") && std::filesystem::exists(t.dir / "ZV.CFG") &&
               !std::filesystem::equivalent(t.dir / "zv.cfg", t.dir / "ZV.CFG"))
      << "a second file of another case was made";
}

TEST(Files, ReadOnlyMeansNoWritePermissionBitEvenForRoot) {
  TestMachine t;
  t.WriteFile("le.gif", "GIF87a");
  ::chmod((t.dir / "le.gif").c_str(), 0444);
  DosFile file;
  EXPECT_TRUE(t.machine.files.IsReadOnly("LE.GIF"));
  EXPECT_EQ(t.machine.files.TryOpen("le.gif", DosFile::Mode::kReadWrite, file), 5);
  EXPECT_EQ(t.machine.files.TryOpen("le.gif", DosFile::Mode::kCreate, file), 5);
  EXPECT_EQ(t.machine.files.TryOpen("le.gif", DosFile::Mode::kRead, file), 0);

  ::chmod(t.dir.c_str(), 0555);
  EXPECT_EQ(t.machine.files.TryOpen("new.txt", DosFile::Mode::kCreate, file), 5)
      << "a file cannot be made in a read-only directory";
  ::chmod(t.dir.c_str(), 0755);
}

TEST(Files, FailuresCarryTheirDosErrorNumbers) {
  TestMachine t;
  DosFile file;
  EXPECT_EQ(t.machine.files.TryOpen("nincs.gif", DosFile::Mode::kRead, file), 2);
  EXPECT_EQ(t.machine.files.TryOpen("../etc/passwd", DosFile::Mode::kRead, file), 3);
  EXPECT_EQ(t.machine.files.TryOpen("C:ZV.CFG", DosFile::Mode::kRead, file), 3);
  EXPECT_EQ(t.machine.files.TryOpen("sub\\x", DosFile::Mode::kRead, file), 3);

  t.WriteFile("short", "ab");
  file = t.machine.files.Open("short", DosFile::Mode::kRead);
  std::uint8_t buf[3];
  try {
    file.Read(buf);
    ADD_FAILURE() << "reading past the end went unnoticed";
  } catch (const RunTimeError& e) {
    EXPECT_EQ(e.code, 100);
    EXPECT_NE(e.location.find("files_test.cpp:"), std::string::npos) << e.location;
  }
  try {
    t.machine.files.Open("nincs.gif", DosFile::Mode::kRead);
    ADD_FAILURE();
  } catch (const RunTimeError& e) {
    EXPECT_EQ(e.code, 2);
  }
}

TEST(Files, ReplacingAFileLeavesNoTemporaryBehind) {
  TestMachine t;
  t.WriteFile("zv_set.ini", "old");
  const std::string text = "new";
  t.machine.files.ReplaceWhole("ZV_SET.INI", std::span(reinterpret_cast<const std::uint8_t*>(text.data()), 3));
  EXPECT_EQ(ReadFile(t.dir / "zv_set.ini"), "new");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(t.dir), {}), 1);

  ::chmod((t.dir / "zv_set.ini").c_str(), 0444);
  EXPECT_THROW(t.machine.files.ReplaceWhole("zv_set.ini", std::span(reinterpret_cast<const std::uint8_t*>(text.data()), 3)),
               RunTimeError);
  EXPECT_EQ(ReadFile(t.dir / "zv_set.ini"), "new");
}

}  // namespace
}  // namespace zv::test
