#include "core/resources.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <string>
#include <vector>

#include "core/exits.h"
#include "core/zv.h"
#include "platform/dos/cp437.h"

namespace zv {
namespace {

constexpr std::size_t kBlock = 64;
// The copy goes block by block on the console and this many bytes at a time to the disk.
constexpr std::size_t kWriteChunk = 64 * 1024;

// Progress below the name: the count so far, then " Byte." and blanks that clear a longer
// count's tail, the cursor left behind the blanks. A copy shows it some 13 000 times; each
// time only the digits that changed are written again, which leaves the console as the whole
// text would.
class ProgressLine {
 public:
  explicit ProgressLine(Console& console) : console_(console) {}

  void Show(std::int32_t count) {
    constexpr std::string_view kUnit = " Byte.          ";
    std::array<char, 12> digits{};
    const std::string_view now(digits.data(),
                               static_cast<std::size_t>(std::to_chars(digits.begin(), digits.end(), count).ptr - digits.data()));
    if (now.size() != shown_.size()) {
      // The first count of a file, or one digit more: the whole text.
      console_.gotoxy(kColumn, kRow);
      console_.Write(std::string(now) + std::string(kUnit));
    } else {
      const auto first = static_cast<std::size_t>(std::mismatch(now.begin(), now.end(), shown_.begin()).first - now.begin());
      console_.gotoxy(kColumn + static_cast<int>(first), kRow);
      console_.Write(now.substr(first));
      console_.gotoxy(kColumn + static_cast<int>(now.size() + kUnit.size()), kRow);
    }
    shown_.assign(now);
  }

 private:
  static constexpr int kColumn = 44, kRow = 6;
  Console& console_;
  std::string shown_;
};

// Nothing is copied: one line on the console, the account on the diagnostics, the run ends.
[[noreturn]] void RefuseToCopy(Zv& zv, std::string_view cp437, const std::string& english) {
  zv.m.Diagnose(std::string(kProgramFileName) + ": " + english + "; nothing was copied out");
  FatalMessage(zv, cp437);
}

[[noreturn]] void ProgramFileDamaged(Zv& zv, const std::string& why) {
  RefuseToCopy(zv, "A program fájlja sérült, a fájlokat nem másoltam ki."_cp,
               zv.resources.programFilePath + " is damaged: " + why);
}

// The container's bytes out of the program file, every entry checked against its size and
// checksum; a program file that does not hold them stops the run.
std::vector<std::uint8_t> ReadContainer(Zv& zv) {
  const ResourceDirectory& dir = zv.resources;
  const std::int32_t total = dir.TailSize(0);
  DosFile program;
  if (const int error = Files::TryOpenPath(dir.programFilePath, DosFile::Mode::kRead, program); error != 0)
    RaiseRunTimeError(static_cast<DosError>(error));
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(total));
  program.Seek(dir.EntryOffset(1));
  if (program.ReadSome(bytes) != bytes.size() || program.Size() != dir.programFileSize)
    ProgramFileDamaged(zv, "it changed while it was being read");
  program.Close();
  std::size_t at = 0;
  for (int k = 1; k <= static_cast<int>(dir.entries.size()); ++k) {
    const ResourceEntry& e = dir.entries[k - 1];
    const auto entry = std::span(bytes).subspan(at, static_cast<std::size_t>(e.size));
    if (EntryChecksum(entry) != e.crc)
      ProgramFileDamaged(zv, "entry " + std::to_string(k) + (e.name.empty() ? "" : " (" + std::string(e.name) + ")") +
                                 " does not match its checksum");
    at += entry.size();
  }
  return bytes;
}

// The entry's bytes written into the file `name`, gathered so that the disk sees few writes
// while the console shows every block and every byte of the tail.
void CopyOut(Zv& zv, std::string_view name, std::span<const std::uint8_t> entry, const DirectoryNames* names) {
  Console& console = zv.m.console;
  console.gotoxy(1, 5);
  console.Write("Az induláshoz szükséges fájlok kimásolása:"_cp);
  console.Write(std::string(19, ' '));
  console.gotoxy(44, 5);
  console.Write(name);

  NewFile target = zv.m.files.Replace(name, {}, names);
  ProgressLine progress(console);
  const auto size = static_cast<std::int32_t>(entry.size());
  std::int32_t count = 0, written = 0;
  const auto flush = [&](std::size_t atLeast) {
    if (static_cast<std::size_t>(count - written) < atLeast || count == written) return;
    // A write that falls short means the disk is full: run-time error 101, the file unmade.
    target.file().Write(entry.subspan(static_cast<std::size_t>(written), static_cast<std::size_t>(count - written)));
    written = count;
  };
  while (count + static_cast<std::int32_t>(kBlock) <= size) {
    count += static_cast<std::int32_t>(kBlock);
    progress.Show(count);
    flush(kWriteChunk);
  }
  // The tail of fewer than 64 bytes, one byte at a time.
  while (count < size) {
    ++count;
    progress.Show(count);
  }
  flush(1);
  target.Commit(false);
}

bool ResourceFileMatches(Zv& zv, const ResourceEntry& e, const DirectoryNames* names) {
  // Asked for reading and writing, so a read-only file counts as missing.
  DosFile file;
  if (zv.m.files.TryOpen(e.name, DosFile::Mode::kReadWrite, file, names) != 0) return false;
  if (file.Size() != e.size) return false;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(e.size));
  return file.ReadSome(bytes) == bytes.size() && EntryChecksum(bytes) == e.crc;
}

bool CheckResourceFiles(Zv& zv, const DirectoryNames* names) {
  bool needed = false;
  for (const ResourceEntry& e : zv.resources.entries)
    if (!e.name.empty() && !ResourceFileMatches(zv, e, names)) needed = true;
  return needed;
}

}  // namespace

std::uint32_t EntryChecksum(std::span<const std::uint8_t> bytes) {
  uLong crc = crc32(0L, Z_NULL, 0);
  // zlib takes at most 4 GiB a call; an entry is far smaller.
  crc = crc32(crc, bytes.data(), static_cast<uInt>(bytes.size()));
  return static_cast<std::uint32_t>(crc);
}

std::int32_t ResourceDirectory::EntrySize(int k) const {
  return k >= 1 && k <= static_cast<int>(entries.size()) ? entries[k - 1].size : 0;
}

std::int32_t ResourceDirectory::TailSize(int k) const {
  std::int32_t sum = 0;
  for (int i = std::max(k + 1, 1); i <= static_cast<int>(entries.size()); ++i) sum += entries[i - 1].size;
  return sum;
}

std::vector<std::uint8_t> ReadCheckedContainer(Zv& zv) { return ReadContainer(zv); }

void MeasureProgramFile(Zv& zv) {
  ResourceDirectory& dir = zv.resources;
  // Opened for reading only: a running program's file cannot be opened for writing here.
  DosFile file;
  if (const int error = Files::TryOpenPath(dir.programFilePath, DosFile::Mode::kRead, file); error != 0)
    RaiseRunTimeError(static_cast<DosError>(error));
  dir.programFileSize = static_cast<std::int32_t>(file.Size());
  file.Close();
}

bool CheckResourceFiles(Zv& zv) {
  const DirectoryNames names = zv.m.files.ReadNames();
  return CheckResourceFiles(zv, &names);
}

void ExtractEntry(Zv& zv, std::string_view name, int k) {
  const ResourceDirectory& dir = zv.resources;
  DosFile program;
  if (const int error = Files::TryOpenPath(dir.programFilePath, DosFile::Mode::kRead, program); error != 0)
    RaiseRunTimeError(static_cast<DosError>(error));
  std::vector<std::uint8_t> entry(static_cast<std::size_t>(dir.EntrySize(k)));
  program.Seek(dir.EntryOffset(k));
  program.Read(entry);
  program.Close();
  CopyOut(zv, name, entry, nullptr);
}

void RunResourcePhase(Zv& zv) {
  const ResourceDirectory& dir = zv.resources;
  if (dir.programFileSize < dir.TailSize(0))
    ProgramFileDamaged(zv, "it is " + std::to_string(dir.programFileSize) + " bytes, too short for the " +
                               std::to_string(dir.TailSize(0)) + " bytes of the issue it carries");
  const DirectoryNames names = zv.m.files.ReadNames();
  if (!CheckResourceFiles(zv, &names)) return;
  const std::vector<std::uint8_t> container = ReadContainer(zv);
  if (!zv.m.files.DirectoryWritable())
    RefuseToCopy(zv, "Ebbe a könyvtárba nem tudok írni, a fájlokat nem másoltam ki."_cp,
                 "cannot write in the current directory (" + std::filesystem::absolute(zv.m.files.directory()).string() +
                     "); start the magazine in a directory of your own");
  zv.m.console.clrscr();
  zv.m.console.textcolor(9);
  std::size_t at = 0;
  for (const ResourceEntry& e : dir.entries) {
    const auto entry = std::span(container).subspan(at, static_cast<std::size_t>(e.size));
    if (!e.name.empty()) CopyOut(zv, e.name, entry, &names);
    at += entry.size();
  }
  zv.m.console.textcolor(15);
}

}  // namespace zv
