#pragma once
// The resource container: the issue's 50 entries laid end to end behind the program image.
// The file holds no directory of its own; the sizes and checksums are compiled in, and every
// entry is found by counting back from the end of the program file.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/code_word.h"
#include "core/credits.h"

namespace zv {

struct Zv;

// The program's own name, as its messages give it. The program file itself is found by its
// path (ResourceDirectory::programFilePath), whatever it is called and wherever it was
// started from.
inline constexpr std::string_view kProgramFileName = "zedo#1.exe";

struct ResourceEntry {
  std::string_view name;  // empty for the catalogue and the article store, read in place
  std::int32_t size = 0;
  std::uint32_t crc = 0;  // zlib's crc32 of the entry's bytes
};

// The checksum the directory carries for an entry's bytes.
std::uint32_t EntryChecksum(std::span<const std::uint8_t> bytes);

// The directory of the issue this program carries, its code word's hash and its credits,
// written by zvpack.
std::span<const ResourceEntry> IssueResourceDirectory();
const CodeWord& IssueCodeWord();
const Credits& IssueCredits();

struct ResourceDirectory {
  std::string programFilePath;  // how the program file is opened
  std::string programFileName;  // how the messages name it; the path itself when empty
  // A program file may be larger than 2 or 4 GiB (an issue behind a big image): its size and
  // the offsets in it are 64-bit; an entry itself is far smaller.
  std::int64_t programFileSize = 0;
  std::span<const ResourceEntry> entries;
  CodeWord codeWord;  // of the restricted articles
  Credits credits;    // of the closing screen and the help; blank rows when empty

  // Entries are numbered from 1.
  std::int32_t EntrySize(int k) const;
  std::int64_t TailSize(int k) const;  // the sizes of the entries behind k
  std::int64_t EntryOffset(int k) const { return programFileSize - TailSize(k) - EntrySize(k); }
  const std::string& ShownName() const { return programFileName.empty() ? programFilePath : programFileName; }
};

// Measures the program file named in the directory, before the start-up sequence; a failure
// is the run-time error report.
void MeasureProgramFile(Zv& zv);

// The first thing a run does: checks every resource file in container order and, when any is
// missing, of another size or of other bytes, copies all of them out of the program file.
// Each file is written under a temporary name of this process, its checksum taken as it is
// written; only when every entry has matched its checksum are they all put in place, so a
// damaged program file writes nothing under a resource's name (one message on the console,
// one on the diagnostics), and neither does a directory that cannot be written. When nothing
// needs copying, the catalogue's and the article store's bytes in the program file are
// checked, and a damaged one named on the diagnostics; the run goes on.
void RunResourcePhase(Zv& zv);
// The container's bytes out of the program file, every entry checked against its size and
// checksum first; a program file that does not hold them is the fatal stop the copy makes.
std::vector<std::uint8_t> ReadCheckedContainer(Zv& zv);
// True when some resource file is missing, unopenable, of another size or of other bytes.
bool CheckResourceFiles(Zv& zv);
// Copies entry k out of the program file into the file `name`, with its progress on the
// console. The file is put in place whole or not at all.
void ExtractEntry(Zv& zv, std::string_view name, int k);

}  // namespace zv
