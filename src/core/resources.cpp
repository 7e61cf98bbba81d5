#include "core/resources.h"

#if defined(ZV_HAVE_ISAL)
#include <isa-l/crc.h>
#else
#include <zlib.h>
#endif

#include <algorithm>
#include <array>
#include <charconv>
#include <memory>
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
// Every write costs the file system a time stamp and, on a journalling one, a transaction of
// its own: a quarter of a megabyte takes each of issue #1's files in one write, and goes into
// the system's cache in well under a retrace, so the count still comes once a retrace.
constexpr std::size_t kWriteChunk = 256 * 1024;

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
      // The first count of a file, or one digit more: the whole text, in one write.
      std::array<char, 12 + kUnit.size()> text{};
      const auto end = std::copy(kUnit.begin(), kUnit.end(), std::copy(now.begin(), now.end(), text.begin()));
      console_.gotoxy(kColumn, kRow);
      console_.Write(std::string_view(text.data(), static_cast<std::size_t>(end - text.begin())));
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
               zv.resources.ShownName() + " is damaged: " + why);
}

// "entry 5 (jobbra.gif) does not match its checksum"; the two entries without a name are the
// ones read in place, the catalogue and the article store.
std::string EntryMismatch(const ResourceDirectory& dir, int k) {
  const ResourceEntry& e = dir.entries[k - 1];
  const std::string entry = "entry " + std::to_string(k);
  if (!e.name.empty()) return entry + " (" + std::string(e.name) + ") does not match its checksum";
  return entry + " does not match its checksum" +
         (k == 2 ? " (it holds the catalogue)" : k == 3 ? " (it holds the article store)" : "");
}

// The directory's whole name when the system can give it (a name longer than it hands out
// is shown as it was given).
std::string ShownDirectory(const std::filesystem::path& dir) {
  std::error_code ec;
  const auto whole = std::filesystem::absolute(dir, ec);
  return ec ? dir.string() : whole.string();
}

DosFile OpenProgramFile(Zv& zv, CodeSite where = {}) {
  DosFile program;
  std::string why;
  if (const DosError error = Files::TryOpenPath(zv.resources.programFilePath, DosFile::Mode::kRead, program, &why);
      error != DosError::kNone)
    RaiseRunTimeError(error, zv.resources.ShownName() + ": " + why, where);
  return program;
}

// Read by offsets counted back from its end, a program file of another size than it was
// measured at holds the entries elsewhere, and one cut while it is read ends before them.
constexpr std::string_view kProgramFileChanged = "it changed while it was being read";

// The container for the copy, read front to back and handed out an entry at a time, each
// entry's checksum taken as it is handed out, just before its bytes go to the disk, so that
// the write finds them in the cache. One read brings as many whole entries as fit a buffer of
// a quarter of a megabyte, or of the largest entry when that is bigger: issue #1 comes in five
// reads, as fast as in one, and an issue of many megabytes needs no memory of its whole size.
// The CRC runs at many gigabytes a second: taken here it costs less than a thread of its own
// would to start and to wait for, and on one core that thread only took turns with the copy.
class EntryStream {
 public:
  explicit EntryStream(Zv& zv) : dir_(zv.resources), program_(OpenProgramFile(zv)) {
    if (program_.Size() != dir_.programFileSize) ProgramFileDamaged(zv, std::string(kProgramFileChanged));
    std::size_t largest = 0;
    for (const ResourceEntry& e : dir_.entries) largest = std::max(largest, static_cast<std::size_t>(e.size));
    capacity_ = std::min(static_cast<std::size_t>(dir_.TailSize(0)), std::max(largest, kReadAhead));
#if defined(__cpp_lib_smart_ptr_for_overwrite)
    buffer_ = std::make_unique_for_overwrite<std::uint8_t[]>(capacity_);
#else
    buffer_ = std::make_unique<std::uint8_t[]>(capacity_);
#endif
    program_.Seek(dir_.EntryOffset(1));
    sums_.reserve(dir_.entries.size());
  }

  // The bytes of the next entry, numbered from 1, with their checksum taken; nullopt when the
  // program file ends before them (it was cut after it was measured).
  std::optional<std::span<const std::uint8_t>> Next() {
    const std::size_t k = sums_.size();
    const auto size = static_cast<std::size_t>(dir_.entries[k].size);
    if (end_ - at_ < size && !Fill(k)) return std::nullopt;
    const std::span<const std::uint8_t> bytes(buffer_.get() + at_, size);
    at_ += size;
    sums_.push_back(EntryChecksum(bytes));
    return bytes;
  }

  // Why the program file cannot be copied from, when it cannot: it was cut, or the first
  // entry whose bytes do not match the directory's checksum. The entries not reached yet (a
  // copy that stopped on the way) are read first.
  std::optional<std::string> Damage() {
    while (!cut_ && sums_.size() < dir_.entries.size()) Next();
    if (cut_) return std::string(kProgramFileChanged);
    for (std::size_t k = 0; k < sums_.size(); ++k)
      if (sums_[k] != dir_.entries[k].crc) return EntryMismatch(dir_, static_cast<int>(k + 1));
    return std::nullopt;
  }

 private:
  static constexpr std::size_t kReadAhead = 256 * 1024;

  // Entry k (from 0) and the whole entries behind it that fit the buffer, in one read.
  bool Fill(std::size_t k) {
    std::size_t want = 0;
    for (std::size_t i = k; i < dir_.entries.size(); ++i) {
      const auto size = static_cast<std::size_t>(dir_.entries[i].size);
      if (want + size > capacity_) break;
      want += size;
    }
    at_ = 0;
    end_ = program_.ReadSome({buffer_.get(), want});
    cut_ = end_ != want;
    return !cut_;
  }

  const ResourceDirectory& dir_;
  DosFile program_;
  std::unique_ptr<std::uint8_t[]> buffer_;
  std::size_t capacity_ = 0, at_ = 0, end_ = 0;
  std::vector<std::uint32_t> sums_;
  bool cut_ = false;
};

// An entry on its way out: written under the temporary name.
struct Copy {
  int entry = 0;
  NewFile file;
};

// The entry's bytes written into a temporary file for `name`, with the progress on the
// console. The disk sees few writes; the console is looked at and drawn again when a retrace
// has passed, and ends each file as a block-by-block and byte-by-byte count leaves it.
// `headed`: the line before the name is on the console from the file before, and only the
// name's place is cleared; the console holds what writing the whole line again leaves.
Copy CopyOut(Zv& zv, int k, std::string_view name, std::span<const std::uint8_t> entry, const DirectoryNames* names,
             bool headed) {
  constexpr std::string_view kCopying = "Az induláshoz szükséges fájlok kimásolása:"_cp;
  Console& console = zv.m.console;
  if (headed) {
    console.gotoxy(1 + static_cast<int>(kCopying.size()), 5);
  } else {
    console.gotoxy(1, 5);
    console.Write(kCopying);
  }
  console.Write(std::string_view("                   ", 19));
  console.gotoxy(44, 5);
  console.Write(name);

  // The copying never waits: the keys and the signals are looked at once a file.
  zv.m.PumpNow();
  Copy copy{k, zv.m.files.Replace(name, {}, names)};
  ProgressLine progress(console);
  const auto size = static_cast<std::int64_t>(entry.size());
  // The count shown while the chunk is on its way: whole blocks, as the copy goes.
  Micros shownAt = zv.m.Now();
  // The count a block at a time and then the tail of fewer than 64 bytes one byte at a time
  // ends at the size itself; each chunk's count is on the console before it goes to the disk.
  const auto showFinal = [&] {
    if (size >= static_cast<std::int64_t>(kBlock)) progress.Show(static_cast<std::int32_t>(size / kBlock * kBlock));
    if (size % static_cast<std::int64_t>(kBlock) != 0) progress.Show(static_cast<std::int32_t>(size));
  };
  for (std::int64_t at = 0; at < size;) {
    const std::int64_t chunk = std::min<std::int64_t>(static_cast<std::int64_t>(kWriteChunk), size - at);
    const auto bytes = entry.subspan(static_cast<std::size_t>(at), static_cast<std::size_t>(chunk));
    at += chunk;
    if (at == size) {
      showFinal();
    } else if (zv.m.Now() - shownAt >= Pace::kFrame) {
      progress.Show(static_cast<std::int32_t>(at / static_cast<std::int64_t>(kBlock) * static_cast<std::int64_t>(kBlock)));
      shownAt = zv.m.Now();
    }
    // A write that falls short means the disk is full: run-time error 101, the file unmade.
    copy.file.file().Write(bytes);
  }
  std::string why;
  if (const DosError error = copy.file.TryFinish(false, &why); error != DosError::kNone) RaiseRunTimeError(error, why);
  return copy;
}

bool ResourceFileMatches(Zv& zv, const ResourceEntry& e, const DirectoryNames* names) {
  // Asked for reading and writing, so a read-only file counts as missing.
  DosFile file;
  if (zv.m.files.TryOpen(e.name, DosFile::Mode::kReadWrite, file, names) != DosError::kNone) return false;
  if (file.Size() != e.size) return false;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(e.size));
  return file.ReadSome(bytes) == bytes.size() && EntryChecksum(bytes) == e.crc;
}

bool CheckResourceFiles(Zv& zv, const DirectoryNames* names) {
  bool needed = false;
  for (const ResourceEntry& e : zv.resources.entries) {
    zv.m.CheckStopSignal();
    if (!e.name.empty() && !ResourceFileMatches(zv, e, names)) needed = true;
  }
  return needed;
}

// The entries read in place (the catalogue, the article store) are never copied out; a later
// start reads them where they are, so their checksums are looked at here. A damaged one is
// named on the diagnostics; the run goes on as the magazine did with whatever they hold.
void CheckEntriesReadInPlace(Zv& zv) {
  const ResourceDirectory& dir = zv.resources;
  DosFile program;
  if (Files::TryOpenPath(dir.programFilePath, DosFile::Mode::kRead, program) != DosError::kNone) return;
  std::vector<std::uint8_t> bytes;
  for (int k = 1; k <= static_cast<int>(dir.entries.size()); ++k) {
    const ResourceEntry& e = dir.entries[k - 1];
    if (!e.name.empty()) continue;
    bytes.resize(static_cast<std::size_t>(e.size));
    program.Seek(dir.EntryOffset(k));
    if (program.ReadSome(bytes) != bytes.size() || EntryChecksum(bytes) != e.crc)
      zv.m.Diagnose(std::string(kProgramFileName) + ": " + dir.ShownName() + " is damaged: " + EntryMismatch(dir, k));
  }
}

// The signals that end a run end the resource phase at once (its temporary files removed on
// the way out); afterwards they end it as a closed window does.
class StopSignalsAtOnce {
 public:
  explicit StopSignalsAtOnce(Machine& m) : m_(m) { m_.SetStopAtOnce(true); }
  ~StopSignalsAtOnce() { m_.SetStopAtOnce(false); }
  StopSignalsAtOnce(const StopSignalsAtOnce&) = delete;
  StopSignalsAtOnce& operator=(const StopSignalsAtOnce&) = delete;

 private:
  Machine& m_;
};

}  // namespace

std::uint32_t EntryChecksum(std::span<const std::uint8_t> bytes) {
#if defined(ZV_HAVE_ISAL)
  // The same CRC-32 as zlib's (gzip's), started from 0 as zlib's is.
  return crc32_gzip_refl(0, bytes.data(), bytes.size());
#else
  uLong crc = crc32(0L, Z_NULL, 0);
  // zlib takes at most 4 GiB a call; an entry is far smaller.
  crc = crc32(crc, bytes.data(), static_cast<uInt>(bytes.size()));
  return static_cast<std::uint32_t>(crc);
#endif
}

std::int32_t ResourceDirectory::EntrySize(int k) const {
  return k >= 1 && k <= static_cast<int>(entries.size()) ? entries[k - 1].size : 0;
}

std::int64_t ResourceDirectory::TailSize(int k) const {
  std::int64_t sum = 0;
  for (int i = std::max(k + 1, 1); i <= static_cast<int>(entries.size()); ++i) sum += entries[i - 1].size;
  return sum;
}

std::vector<std::uint8_t> ReadCheckedContainer(Zv& zv) {
  const ResourceDirectory& dir = zv.resources;
  DosFile program = OpenProgramFile(zv);
  std::vector<std::uint8_t> container(static_cast<std::size_t>(dir.TailSize(0)));
  program.Seek(dir.EntryOffset(1));
  if (program.ReadSome(container) != container.size() || program.Size() != dir.programFileSize)
    ProgramFileDamaged(zv, std::string(kProgramFileChanged));
  std::size_t at = 0;
  for (int k = 1; k <= static_cast<int>(dir.entries.size()); ++k) {
    const auto entry = std::span<const std::uint8_t>(container).subspan(at, static_cast<std::size_t>(dir.entries[k - 1].size));
    if (EntryChecksum(entry) != dir.entries[k - 1].crc) ProgramFileDamaged(zv, EntryMismatch(dir, k));
    at += entry.size();
  }
  return container;
}

void MeasureProgramFile(Zv& zv) {
  // Opened for reading only: a running program's file cannot be opened for writing here.
  zv.resources.programFileSize = OpenProgramFile(zv).Size();
}

bool CheckResourceFiles(Zv& zv) {
  const DirectoryNames names = zv.m.files.ReadNames();
  return CheckResourceFiles(zv, &names);
}

void ExtractEntry(Zv& zv, std::string_view name, int k) {
  const ResourceDirectory& dir = zv.resources;
  DosFile program = OpenProgramFile(zv);
  std::vector<std::uint8_t> entry(static_cast<std::size_t>(dir.EntrySize(k)));
  program.Seek(dir.EntryOffset(k));
  program.Read(entry);
  program.Close();
  Copy copy = CopyOut(zv, k, name, entry, nullptr, false);
  std::string why;
  if (const DosError error = copy.file.TryRename(&why); error != DosError::kNone) RaiseRunTimeError(error, why);
}

void RunResourcePhase(Zv& zv) {
  const StopSignalsAtOnce stopAtOnce(zv.m);
  const ResourceDirectory& dir = zv.resources;
  if (dir.programFileSize < dir.TailSize(0))
    ProgramFileDamaged(zv, "it is " + std::to_string(dir.programFileSize) + " bytes, too short for the " +
                               std::to_string(dir.TailSize(0)) + " bytes of the issue it carries");
  const DirectoryNames names = zv.m.files.RemoveStaleTemporaries();
  if (!CheckResourceFiles(zv, &names)) {
    CheckEntriesReadInPlace(zv);
    return;
  }
  if (!zv.m.files.DirectoryWritable())
    RefuseToCopy(zv, "Ebbe a könyvtárba nem tudok írni, a fájlokat nem másoltam ki."_cp,
                 "cannot write in the current directory (" + ShownDirectory(zv.m.files.directory()) +
                     "); start the magazine in a directory of your own");
  EntryStream stream(zv);
  zv.m.console.clrscr();
  zv.m.console.textcolor(9);
  std::vector<Copy> copies;
  copies.reserve(dir.entries.size());
  std::optional<std::string> damaged;
  try {
    for (int k = 1; k <= static_cast<int>(dir.entries.size()); ++k) {
      zv.m.CheckStopSignal();
      const ResourceEntry& e = dir.entries[k - 1];
      const auto entry = stream.Next();
      if (!entry) break;
      if (!e.name.empty()) copies.push_back(CopyOut(zv, k, e.name, *entry, &names, !copies.empty()));
    }
    damaged = stream.Damage();
  } catch (const RunTimeError&) {
    // A file that could not be written, from a program file that is damaged too: the damage is
    // what the reader is told of, as when it is found before anything is written.
    damaged = stream.Damage();
    if (!damaged) throw;
  }
  if (damaged) {
    // Nothing under a resource's name: the temporary files go, and the console shows only why.
    copies.clear();
    zv.m.console.textcolor(15);
    zv.m.console.clrscr();
    ProgramFileDamaged(zv, *damaged);
  }
  for (Copy& copy : copies) {
    // A signal now still ends the phase: what is put in place is whole, the rest goes.
    zv.m.CheckStopSignal();
    std::string why;
    const ResourceEntry& e = dir.entries[copy.entry - 1];
    if (const DosError error = copy.file.TryRename(&why); error != DosError::kNone && !ResourceFileMatches(zv, e, nullptr))
      RaiseRunTimeError(error, why);
  }
  zv.m.console.textcolor(15);
  zv.m.CheckStopSignal();
}

}  // namespace zv
