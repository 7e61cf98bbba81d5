// Any bytes as the program file, with a container of up to six entries of any size behind it,
// checksums that may not match, and the resource files in any state (missing, whole, of
// another size or content, read-only, named in another case, a directory in their place): a
// program file too short for its container, or an entry that fails its checksum, stops the run
// before anything is written; otherwise, when any file is missing or differs, the resource
// phase copies every file out of the program file and each then holds exactly its entry's
// bytes, one file per name, until a file that cannot be replaced stops it with error 5, that
// file and those behind it as they were. No temporary file is left behind.
//
// An input is: the number of entries (1 + first byte % 6), two bytes per entry (its size, and
// the state of its file, whose top bit spoils the entry's checksum), then the program file.

#include <sys/stat.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/exits.h"
#include "core/resources.h"
#include "fuzz_reader.h"

namespace {

namespace fs = std::filesystem;

enum State : std::uint8_t { kMissing, kWhole, kOtherSize, kOtherBytes, kReadOnly, kOtherCase, kInPlace, kDirectory };

constexpr std::array<const char*, 6> kNames = {"R1.BIN", "R2.BIN", "R3.BIN", "R4.BIN", "R5.BIN", "R6.BIN"};

std::string Lower(std::string name) {
  for (char& c : name) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return name;
}

void Clear(const fs::path& dir) {
  for (const char* name : kNames)
    for (const std::string& n : {std::string(name), Lower(name), zv::TemporaryName(name).string()}) {
      std::error_code ec;
      fs::permissions(dir / n, fs::perms::owner_all, ec);
      fs::remove_all(dir / n, ec);
    }
}

// The file of the entry under either case, as it stands: nothing when it is not a file.
std::optional<std::string> Contents(const fs::path& dir, const std::string& name, bool& both) {
  const bool upper = fs::is_regular_file(dir / name), lower = fs::is_regular_file(dir / Lower(name));
  both = upper && lower;
  if (!upper && !lower) return std::nullopt;
  return zv::test::ReadFile(dir / (upper ? name : Lower(name)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::size_t n = 1 + data[0] % kNames.size();
  if (size < 1 + 2 * n) return 0;
  static zv::fuzz::SharedReader reader(false);
  zv::fuzz::Reader& r = *reader;
  const fs::path& dir = r.t.dir;
  Clear(dir);

  const std::string program(reinterpret_cast<const char*>(data + 1 + 2 * n), size - 1 - 2 * n);
  static std::vector<zv::ResourceEntry> entries;
  entries.clear();
  std::vector<State> states;
  bool spoilt = false;
  for (std::size_t k = 0; k < n; ++k) {
    states.push_back(static_cast<State>(data[2 + 2 * k] % 8));
    entries.push_back({states[k] == kInPlace ? "" : kNames[k], data[1 + 2 * k]});
  }
  r.t.WriteFile("zedo#1.exe", program);
  zv::ResourceDirectory& rd = r.zv.resources;
  rd.programFilePath = (dir / "zedo#1.exe").string();
  rd.programFileSize = static_cast<std::int64_t>(program.size());
  rd.entries = entries;
  const bool tooShort = rd.TailSize(0) > rd.programFileSize;

  // The entry's bytes, for the files said to be whole; zeros where it starts before the file.
  std::vector<std::string> slices;
  for (std::size_t k = 0; k < n; ++k) {
    const std::int64_t at = rd.EntryOffset(static_cast<int>(k + 1)), length = entries[k].size;
    slices.push_back(at >= 0 ? program.substr(static_cast<std::size_t>(at), static_cast<std::size_t>(length))
                             : std::string(static_cast<std::size_t>(length), '\0'));
    const bool spoil = data[2 + 2 * k] & 0x80;
    spoilt |= spoil;
    entries[k].crc = zv::EntryChecksum(std::span(reinterpret_cast<const std::uint8_t*>(slices[k].data()), slices[k].size())) ^ spoil;
    const std::string name = kNames[k];
    switch (states[k]) {
      case kMissing: case kInPlace: break;
      case kWhole: r.t.WriteFile(name, slices[k]); break;
      case kOtherSize: r.t.WriteFile(name, slices[k] + "+"); break;
      case kOtherBytes: r.t.WriteFile(name, std::string(slices[k].size(), '\x5A')); break;
      case kReadOnly: r.t.WriteFile(name, slices[k]), fs::permissions(dir / name, fs::perms::owner_read); break;
      case kOtherCase: r.t.WriteFile(Lower(name), slices[k]); break;
      case kDirectory: fs::create_directory(dir / name); break;
    }
  }
  std::vector<std::optional<std::string>> before;
  bool both = false;
  for (std::size_t k = 0; k < n; ++k) before.push_back(Contents(dir, kNames[k], both));

  // A file matches when it can be opened for writing and holds the entry's bytes by their
  // checksum; the copy is needed when a named one does not.
  bool needed = false;
  for (std::size_t k = 0; k < n; ++k)
    needed |= states[k] != kInPlace &&
              !(states[k] != kReadOnly && before[k] == slices[k] && !(data[2 + 2 * k] & 0x80));
  if (r.Run([&] {
        if (zv::CheckResourceFiles(r.zv) != needed) __builtin_trap();
      }) != -1)
    __builtin_trap();

  // The first file that cannot be replaced ends the copy with its code.
  int expectCode = -1;
  std::size_t copied = n;
  if (tooShort || (needed && spoilt)) {
    expectCode = zv::kFailedExit, copied = 0;
  } else if (needed) {
    // Nothing is put in place before every file is written.
    for (std::size_t k = 0; k < n && expectCode == -1; ++k)
      if (states[k] == kReadOnly || states[k] == kDirectory) expectCode = 5, copied = 0;
  } else {
    copied = 0;
  }
  if (r.Run([&] { zv::RunResourcePhase(r.zv); }) != expectCode) __builtin_trap();
  for (std::size_t k = 0; k < n; ++k) {
    const auto now = Contents(dir, kNames[k], both);
    if (both || fs::exists(zv::TemporaryName(dir / std::string(kNames[k])))) __builtin_trap();
    if (states[k] == kInPlace || k >= copied) {
      if (now != before[k]) __builtin_trap();
    } else if (now != slices[k]) {
      __builtin_trap();
    }
  }
  return 0;
}
