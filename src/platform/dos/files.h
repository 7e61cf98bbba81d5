#pragma once
// Files as DOS saw them, in one directory (the current directory of the run): names are
// matched without regard to case, a file without any write permission bit is read-only, and
// every failure has its DOS error number.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/errors.h"

namespace zv {

class Files;

// An open file. The checked operations (Read, Write, Seek, ...) end the run with the run-time
// error report when they fail; TryOpen and the Try* calls return the DOS error instead.
class DosFile {
 public:
  enum class Mode {
    kRead,       // existing file, reading
    kReadWrite,  // existing file, reading and writing
    kCreate,     // new or emptied file, reading and writing
    kAppend,     // existing file, writing at its end, nothing truncated
  };

  DosFile() = default;
  DosFile(DosFile&& other) noexcept;
  DosFile& operator=(DosFile&& other) noexcept;
  DosFile(const DosFile&) = delete;
  DosFile& operator=(const DosFile&) = delete;
  ~DosFile();

  bool open() const { return fd_ >= 0; }
  // Reads up to buffer.size() bytes; fewer only at the end of the file.
  std::size_t ReadSome(std::span<std::uint8_t> buffer, CodeSite where = {});
  // Reads exactly buffer.size() bytes; reading past the end is run-time error 100.
  void Read(std::span<std::uint8_t> buffer, CodeSite where = {});
  std::uint8_t ReadByte(CodeSite where = {});
  // Writes the bytes and returns how many were written; a disk that fills up writes fewer.
  std::size_t WriteSome(std::span<const std::uint8_t> bytes,
                        CodeSite where = {});
  // Writes all bytes; a short write is run-time error 101.
  void Write(std::span<const std::uint8_t> bytes, CodeSite where = {});
  void Seek(std::int64_t position, CodeSite where = {});
  std::int64_t Position(CodeSite where = {}) const;
  std::int64_t Size(CodeSite where = {}) const;
  void Close(CodeSite where = {});

 private:
  friend class Files;
  explicit DosFile(int fd) : fd_(fd) {}
  int fd_ = -1;
};

class Files {
 public:
  explicit Files(std::filesystem::path directory = ".");

  // The host path for a DOS name: an existing file whose name differs only in case is the
  // same file. Names with a path separator or a drive are refused (nullopt): every name the
  // program uses is one of the current directory.
  std::optional<std::filesystem::path> Resolve(std::string_view dosName) const;
  bool Exists(std::string_view dosName) const;
  bool IsReadOnly(std::string_view dosName) const;

  // 0 when opened, else the DOS error number.
  int TryOpen(std::string_view dosName, DosFile::Mode mode, DosFile& file) const;
  DosFile Open(std::string_view dosName, DosFile::Mode mode,
               CodeSite where = {}) const;
  // The one file the program opens by a host path: its own program file.
  static int TryOpenPath(const std::filesystem::path& path, DosFile::Mode mode, DosFile& file);

  // Deletes the file; a failure is the run-time error report.
  void Erase(std::string_view dosName, CodeSite where = {}) const;

  // The whole file, or nullopt when it cannot be read.
  std::optional<std::vector<std::uint8_t>> ReadWhole(std::string_view dosName) const;
  // Replaces the file through a temporary file and a rename, so that a failed write never
  // destroys the previous copy. A failure is the run-time error report.
  void ReplaceWhole(std::string_view dosName, std::span<const std::uint8_t> bytes,
                    CodeSite where = {}) const;

  const std::filesystem::path& directory() const { return directory_; }

 private:
  std::filesystem::path directory_;
};

// The DOS error number for a host errno value.
DosError DosErrorFromErrno(int error);

// The running program's own file, from the operating system's record of it; empty when there
// is none.
std::filesystem::path RunningProgramPath();

}  // namespace zv
