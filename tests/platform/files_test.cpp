/*
 * Checks the DOS-like file layer against a real host directory. A test puts files, links or
 * permissions into the directory of its TestMachine by host calls, goes through Files, and then
 * looks at the host again. TryOpen and TryOpenAndRead hand back a DosError, while Open, Read and
 * ReplaceWhole report by throwing RunTimeError, so the tests look for failures in both forms.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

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
  // Creating under another case must empty and reuse ZV.CFG, so the new text is read back below
  // under the host's spelling.
  DosFile file = f.Open("zv.cfg", DosFile::Mode::kCreate);
  const std::string text = "rewritten";
  file.Write(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  file.Close();
  EXPECT_EQ(ReadFile(t.dir / "ZV.CFG"), "rewritten");
  // On a host that ignores case both names exist but are one file, hence the test for equivalence;
  // only two separate files count as a failure.
  EXPECT_FALSE(std::filesystem::exists(t.dir / "zv.cfg") && std::filesystem::exists(t.dir / "ZV.CFG") &&
               !std::filesystem::equivalent(t.dir / "zv.cfg", t.dir / "ZV.CFG"))
      << "a second file of another case was made";
}

// The path shown to the user is whole and names the file as the host does.
TEST(Files, TheShownPathIsWholeWithTheHostsName) {
  TestMachine t;
  t.WriteFile("CIKK-7.ZV", "x");
  // The directory is given as a relative path, so the whole path expected below can only come from
  // ShownPath.
  const Files relative(std::filesystem::relative(t.dir));
  EXPECT_EQ(relative.ShownPath("cikk-7.zv"), (t.dir / "CIKK-7.ZV").string());
  EXPECT_EQ(relative.ShownPath("cikk-8.zv"), (t.dir / "cikk-8.zv").string()) << "not there yet: as named";
}

TEST(Files, ReadOnlyMeansNoWritePermissionBitEvenForRoot) {
  TestMachine t;
  t.WriteFile("le.gif", "GIF87a");
  ::chmod((t.dir / "le.gif").c_str(), 0444);
  DosFile file;
  // The host lets root write to a file of mode 0444, so for a test run as root the refusals below
  // must come from looking at the permission bits, not from a failed host call.
  EXPECT_TRUE(t.machine.files.IsReadOnly("LE.GIF"));
  EXPECT_EQ(t.machine.files.TryOpen("le.gif", DosFile::Mode::kReadWrite, file), DosError::kAccessDenied);
  EXPECT_EQ(t.machine.files.TryOpen("le.gif", DosFile::Mode::kCreate, file), DosError::kAccessDenied);
  EXPECT_EQ(t.machine.files.TryOpen("le.gif", DosFile::Mode::kRead, file), DosError::kNone);

  ::chmod(t.dir.c_str(), 0555);
  // The directory's own bits decide here, since there is no file yet to look at. The mode is put
  // back to 0755 afterwards, because without write permission an ordinary user could not delete
  // what the directory holds.
  EXPECT_EQ(t.machine.files.TryOpen("new.txt", DosFile::Mode::kCreate, file), DosError::kAccessDenied)
      << "a file cannot be made in a read-only directory";
  ::chmod(t.dir.c_str(), 0755);
}

TEST(Files, FailuresCarryTheirDosErrorNumbers) {
  TestMachine t;
  DosFile file;
  EXPECT_EQ(t.machine.files.TryOpen("nincs.gif", DosFile::Mode::kRead, file), DosError::kFileNotFound);
  // Names that point elsewhere, by a slash, a drive letter or a backslash, give path not found and
  // not file not found, whether or not anything is there.
  EXPECT_EQ(t.machine.files.TryOpen("../etc/passwd", DosFile::Mode::kRead, file), DosError::kPathNotFound);
  EXPECT_EQ(t.machine.files.TryOpen("C:ZV.CFG", DosFile::Mode::kRead, file), DosError::kPathNotFound);
  EXPECT_EQ(t.machine.files.TryOpen("sub\\x", DosFile::Mode::kRead, file), DosError::kPathNotFound);

  t.WriteFile("short", "ab");
  file = t.machine.files.Open("short", DosFile::Mode::kRead);
  // One byte more than the file holds: a read that cannot fill its buffer is an error, not a short
  // result.
  std::uint8_t buf[3];
  try {
    file.Read(buf);
    ADD_FAILURE() << "reading past the end went unnoticed";
  } catch (const RunTimeError& e) {
    EXPECT_EQ(e.code, 100);
    // The location has to name the place of the failing call, here in the test, rather than the
    // code that throws.
    EXPECT_NE(e.location.find("files_test.cpp:"), std::string::npos) << e.location;
  }
  try {
    t.machine.files.Open("nincs.gif", DosFile::Mode::kRead);
    ADD_FAILURE();
  } catch (const RunTimeError& e) {
    // The same number that TryOpen returns as kFileNotFound.
    EXPECT_EQ(e.code, 2);
  }
}

TEST(Files, ReplacingAFileLeavesNoTemporaryBehind) {
  TestMachine t;
  t.WriteFile("zv_set.ini", "old");
  const std::string text = "new";
  t.machine.files.ReplaceWhole("ZV_SET.INI", std::span(reinterpret_cast<const std::uint8_t*>(text.data()), 3));
  EXPECT_EQ(ReadFile(t.dir / "zv_set.ini"), "new");
  // Counts the entries of the directory: one means that no temporary is left, and also that the
  // name in capitals did not make a second file beside zv_set.ini.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(t.dir), {}), 1);

  ::chmod((t.dir / "zv_set.ini").c_str(), 0444);
  // A rename over a file needs permission on the directory only, so the host would let a read-only
  // file be replaced; the refusal depends on a look at the file's own mode.
  EXPECT_THROW(t.machine.files.ReplaceWhole("zv_set.ini", std::span(reinterpret_cast<const std::uint8_t*>(text.data()), 3)),
               RunTimeError);
  EXPECT_EQ(ReadFile(t.dir / "zv_set.ini"), "new");
}

// A FIFO or a directory under a name is no file of the program's: every way of opening it is
// refused at once (a FIFO would hold an open or a write for ever), and it stays as it was.
TEST(Files, NamesThatAreNoRegularFileAreRefusedWithoutWaiting) {
  TestMachine t;
  ASSERT_EQ(::mkfifo((t.dir / "zv#1-2.s3m").c_str(), 0644), 0);
  std::filesystem::create_directory(t.dir / "ZV.CFG");
  // The link leads to a device, so this name is no regular file even when followed.
  std::filesystem::create_symlink("/dev/null", t.dir / "3.voc");
  const Files& f = t.machine.files;
  for (const char* name : {"zv#1-2.s3m", "ZV.CFG", "3.voc"}) {
    for (const auto mode : {DosFile::Mode::kRead, DosFile::Mode::kReadWrite, DosFile::Mode::kCreate,
                            DosFile::Mode::kAppend}) {
      DosFile file;
      EXPECT_EQ(f.TryOpen(name, mode, file), DosError::kAccessDenied) << name << " mode " << static_cast<int>(mode);
    }
    // False here does not mean that the name is free: something stands under it that is no regular
    // file.
    EXPECT_FALSE(f.Exists(name)) << name;
    const std::uint8_t bytes[] = {'q', 'q'};
    try {
      f.ReplaceWhole(name, bytes);
      // Replacing swaps the name itself, so it works for the link, whereas the FIFO and the
      // directory must throw.
      if (std::string_view(name) != "3.voc") ADD_FAILURE() << name << " was replaced";
    } catch (const RunTimeError& e) {
      EXPECT_EQ(e.code, 5) << name;
      // The detail gives the name and goes on to say what kind of thing it is.
      EXPECT_NE(e.detail.find(std::string(name) + " is a"), std::string::npos) << e.detail;
    }
  }
  EXPECT_TRUE(std::filesystem::is_fifo(t.dir / "zv#1-2.s3m"));
  EXPECT_TRUE(std::filesystem::is_directory(t.dir / "ZV.CFG"));
  EXPECT_EQ(ReadFile(t.dir / "3.voc"), "qq") << "the link to a device is replaced by a file of its own";
}

// Nothing is written through a symbolic link: opening one for writing is refused, replacing
// one replaces the link itself. Its target, inside the directory or out, is never touched.
TEST(Files, WritesNeverGoThroughALink) {
  TestMachine t;
  // Stands beside the test directory, not in it, so the test has to remove it itself at the end.
  const std::filesystem::path outside = t.dir.string() + "-outside";
  WriteFile(outside, "theirs");
  std::filesystem::create_symlink(outside, t.dir / "ZV.$$$");
  std::filesystem::create_symlink(outside, t.dir / "cikk-7.zv");
  // This link leads nowhere. A write that followed it would create the target, which is why the
  // target's absence is checked below.
  std::filesystem::create_symlink(t.dir.string() + "-nowhere", t.dir / "ZV_SET.INI");
  const Files& f = t.machine.files;
  DosFile file;
  EXPECT_EQ(f.TryOpen("ZV.$$$", DosFile::Mode::kCreate, file), DosError::kAccessDenied);
  EXPECT_EQ(f.TryOpen("ZV.$$$", DosFile::Mode::kAppend, file), DosError::kAccessDenied);
  EXPECT_EQ(f.TryOpen("ZV.$$$", DosFile::Mode::kRead, file), DosError::kNone) << "reading may follow a link";
  const std::string text = "ours";
  const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  f.ReplaceWhole("cikk-7.zv", bytes);
  f.ReplaceWhole("ZV_SET.INI", bytes);
  EXPECT_EQ(ReadFile(outside), "theirs");
  EXPECT_FALSE(std::filesystem::exists(t.dir.string() + "-nowhere"));
  for (const char* name : {"cikk-7.zv", "ZV_SET.INI"}) {
    EXPECT_FALSE(std::filesystem::is_symlink(t.dir / name)) << name;
    EXPECT_EQ(ReadFile(t.dir / name), "ours") << name;
  }
  std::filesystem::remove(outside);
}

// What a small file gives when opened and read whole: its bytes, or the DOS error.
std::string OpenAndRead(const Files& f, std::string_view name) {
  // Larger than any content used in these tests, the longest being five bytes, so a successful
  // read must report the file as whole.
  std::array<std::uint8_t, 64> out{};
  DosFile file;
  std::size_t filled = 0;
  bool whole = false;
  const DosError error = f.TryOpenAndRead(name, file, out, filled, whole);
  // The error becomes text, such as "error 5", so one string in the table below can stand for
  // either outcome.
  if (error != DosError::kNone) return "error " + std::to_string(static_cast<int>(error));
  EXPECT_TRUE(whole) << name;
  EXPECT_FALSE(file.open()) << "a file read whole is closed";
  return std::string(reinterpret_cast<const char*>(out.data()), filled);
}

// A small file read whole is kept, but whatever changes it (in place, by another name, its
// permissions, the name it stands under) is seen at the very next opening, however soon.
TEST(Files, AKeptSmallFileIsNeverOlderThanTheFile) {
  using Change = std::function<void(const std::filesystem::path& dir)>;
  // Opens without truncating and writes over the start, so with four bytes over four the name, the
  // inode and the size all stay the same. A kept copy judged by those alone would pass for
  // current.
  const auto rewrite = [](const std::filesystem::path& path, const char* bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::pwrite(fd, bytes, std::strlen(bytes), 0), static_cast<ssize_t>(std::strlen(bytes)));
    ::close(fd);
  };
  // Each row changes ikon.gif in one way and gives what the next opening must return. The lambdas
  // take the directory as an argument because every row runs in a new one.
  const struct {
    const char* what;
    Change change;
    std::string after;
  } cases[] = {
      {"rewritten in place, same size", [&](const auto& dir) { rewrite(dir / "ikon.gif", "BBBB"); }, "BBBB"},
      {"replaced by a rename", [](const auto& dir) {
         WriteFile(dir / "new", "CCCCC");
         // The name now leads to another inode, while the file that was read before is itself
         // unchanged.
         std::filesystem::rename(dir / "new", dir / "ikon.gif");
       }, "CCCCC"},
      {"changed through a link of another directory", [&](const auto& dir) {
         // The write goes through a name outside the test directory, so no name in that directory
         // is touched by it.
         const std::filesystem::path other = dir.string() + "-other";
         std::filesystem::create_directory(other);
         std::filesystem::create_hard_link(dir / "ikon.gif", other / "link");
         // The new link itself is a note of the file; read it again before the change.
         EXPECT_EQ(OpenAndRead(Files(dir), "ikon.gif"), "AAAA");
         rewrite(other / "link", "DDDD");
         std::filesystem::remove_all(other);
       }, "DDDD"},
      {"emptied", [](const auto& dir) { std::filesystem::resize_file(dir / "ikon.gif", 0); }, ""},
      {"made read-only", [](const auto& dir) { ::chmod((dir / "ikon.gif").c_str(), 0444); }, "error 5"},
      {"removed", [](const auto& dir) { std::filesystem::remove(dir / "ikon.gif"); }, "error 2"},
      {"replaced by a link", [](const auto& dir) {
         WriteFile(dir / "target", "EEEE");
         std::filesystem::remove(dir / "ikon.gif");
         // Error 5 for a link, as for the read-only file above, shows that this way of opening
         // refuses what the writing modes refuse, although a plain kRead accepts both.
         std::filesystem::create_symlink(dir / "target", dir / "ikon.gif");
       }, "error 5"},
  };
  for (const auto& c : cases) {
    // A new machine and directory for each row, so that no change carries over into the next.
    TestMachine t;
    t.WriteFile("ikon.gif", "AAAA");
    const Files& f = t.machine.files;
    EXPECT_EQ(OpenAndRead(f, "IKON.GIF"), "AAAA") << "another case opens as ever";
    // Opened again under the exact name, and then once more, so that the change below meets a copy
    // that has had every chance to be kept.
    EXPECT_EQ(OpenAndRead(f, "ikon.gif"), "AAAA");
    EXPECT_EQ(OpenAndRead(f, "ikon.gif"), "AAAA") << "kept";
    c.change(t.dir);
    EXPECT_EQ(OpenAndRead(f, "ikon.gif"), c.after) << c.what;
  }
}

}  // namespace
}  // namespace zv::test
