#include "core/resources.h"

#include <array>
#include <string>

#include "core/zv.h"
#include "platform/dos/cp437.h"

namespace zv {
namespace {

constexpr std::size_t kBlock = 64;

// Progress below the name: the count so far, then " Byte." and blanks that clear a longer
// count's tail.
void ShowProgress(Console& console, std::int32_t count) {
  console.gotoxy(44, 6);
  console.Write(static_cast<long>(count));
  console.Write(" Byte.          ");
}

}  // namespace

std::int32_t ResourceDirectory::EntrySize(int k) const {
  return k >= 1 && k <= static_cast<int>(entries.size()) ? entries[k - 1].size : 0;
}

std::int32_t ResourceDirectory::TailSize(int k) const {
  std::int32_t sum = 0;
  for (int i = std::max(k + 1, 1); i <= static_cast<int>(entries.size()); ++i) sum += entries[i - 1].size;
  return sum;
}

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
  bool needed = false;
  for (const ResourceEntry& e : zv.resources.entries) {
    if (e.name.empty()) continue;
    // Asked for reading and writing, so a read-only file counts as missing.
    DosFile file;
    if (zv.m.files.TryOpen(e.name, DosFile::Mode::kReadWrite, file) != 0) {
      needed = true;
      continue;
    }
    if (file.Size() != e.size) needed = true;
    file.Close();
  }
  return needed;
}

void ExtractEntry(Zv& zv, std::string_view name, int k) {
  Console& console = zv.m.console;
  const ResourceDirectory& dir = zv.resources;
  console.gotoxy(1, 5);
  console.Write("Az induláshoz szükséges fájlok kimásolása:"_cp);
  console.Write(std::string(19, ' '));
  console.gotoxy(44, 5);
  console.Write(name);

  const std::int32_t size = dir.EntrySize(k);
  DosFile program;
  if (const int error = Files::TryOpenPath(dir.programFilePath, DosFile::Mode::kRead, program); error != 0)
    RaiseRunTimeError(static_cast<DosError>(error));
  program.Seek(dir.EntryOffset(k));
  DosFile target = zv.m.files.Open(name, DosFile::Mode::kCreate);

  std::array<std::uint8_t, kBlock> block;
  std::int32_t count = 0;
  while (count + static_cast<std::int32_t>(kBlock) <= size) {
    program.Read(block);
    const std::size_t written = target.WriteSome(block);
    // A block written only in part means the disk is full: the copy ends here.
    if (written != kBlock) RaiseRunTimeError(DosError::kDiskWriteError);
    count += static_cast<std::int32_t>(written);
    ShowProgress(console, count);
  }
  const std::int64_t position = program.Position();
  program.Close();
  target.Close();
  if (count == size) return;

  // The tail of fewer than 64 bytes, one byte at a time onto the end of the file.
  if (const int error = Files::TryOpenPath(dir.programFilePath, DosFile::Mode::kRead, program); error != 0)
    RaiseRunTimeError(static_cast<DosError>(error));
  target = zv.m.files.Open(name, DosFile::Mode::kAppend);
  program.Seek(position);
  while (count < size) {
    const std::uint8_t b = program.ReadByte();
    if (target.WriteSome(std::span(&b, 1)) != 1) RaiseRunTimeError(DosError::kDiskWriteError);
    ++count;
    ShowProgress(console, count);
  }
  program.Close();
  target.Close();
}

void RunResourcePhase(Zv& zv) {
  if (!CheckResourceFiles(zv)) return;
  zv.m.console.clrscr();
  zv.m.console.textcolor(9);
  for (int k = 1; k <= static_cast<int>(zv.resources.entries.size()); ++k) {
    const ResourceEntry& e = zv.resources.entries[k - 1];
    if (!e.name.empty()) ExtractEntry(zv, e.name, k);
  }
  zv.m.console.textcolor(15);
}

}  // namespace zv
