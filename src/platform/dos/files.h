#pragma once
// Files as DOS saw them, in one directory (the current directory of the run): names are
// matched without regard to case, a file without any write permission bit is read-only, and
// every failure has its DOS error number. Only regular files are opened, and nothing is ever
// written through a symbolic link: a write never lands outside the directory, and a FIFO or
// a device under a file's name is refused instead of waited on.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/dos/errors.h"

namespace zv {

class Files;
class NewFile;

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
  // The file's name as the messages give it.
  const std::string& name() const { return name_; }
  // Reads up to buffer.size() bytes; fewer only at the end of the file.
  std::size_t ReadSome(std::span<std::uint8_t> buffer, CodeSite where = {});
  // One read of the system: up to buffer.size() bytes, 0 only at the end of the file. A small
  // file comes whole in one call, where ReadSome needs a second to see the end.
  std::size_t ReadOnce(std::span<std::uint8_t> buffer, CodeSite where = {});
  // Reads exactly buffer.size() bytes; reading past the end is run-time error 100.
  void Read(std::span<std::uint8_t> buffer, CodeSite where = {});
  // Writes the bytes and returns how many were written; a disk that fills up writes fewer.
  std::size_t WriteSome(std::span<const std::uint8_t> bytes,
                        CodeSite where = {});
  // Writes all bytes; a short write is run-time error 101.
  void Write(std::span<const std::uint8_t> bytes, CodeSite where = {});
  void Seek(std::int64_t position, CodeSite where = {});
  std::int64_t Size(CodeSite where = {}) const;
  void Close(CodeSite where = {});

 private:
  friend class Files;
  friend class NewFile;
  DosFile(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}
  // Ends the run with the run-time error report, its English line naming this file, what was
  // being done to it and the system's reason.
  [[noreturn]] void Fail(DosError error, std::string_view doing, int systemError, CodeSite where) const;
  int fd_ = -1;
  std::string name_;
};

// A file read front to back a buffer at a time, for the readers that take one byte after
// another (the catalogue, the articles, the preferences).
class BufferedReader {
 public:
  explicit BufferedReader(DosFile& file) : file_(file) {}
  // The next byte, or nullopt at the end of the file.
  std::optional<std::uint8_t> Next(CodeSite where = {});
  // The next byte; reading past the end is run-time error 100.
  std::uint8_t ReadByte(CodeSite where = {});

 private:
  DosFile& file_;
  std::array<std::uint8_t, 4096> buffer_{};
  std::size_t at_ = 0, end_ = 0;
};

// The names of the directory, read once, so that a run of look-ups (the resource check and
// the copying) does not read the directory again for every name.
class DirectoryNames {
 public:
  // The name as the directory holds it, in whatever case; nullopt when there is none.
  std::optional<std::string> Find(std::string_view hostName) const;

 private:
  friend class Files;
  std::vector<std::string> names_;
  bool writeBit_ = false;  // the directory's write permission bit when the names were read
};

// A file being replaced: written under a temporary name beside it and put in place whole by
// Commit, so that a failed or interrupted write leaves the older file or none, never a short
// one. Dropped without Commit, the temporary file goes again.
class NewFile {
 public:
  NewFile() = default;
  NewFile(NewFile&& other) noexcept { *this = std::move(other); }
  NewFile& operator=(NewFile&& other) noexcept;
  ~NewFile();

  DosFile& file() { return file_; }
  // Closes the file and renames it into place; `sync` first makes its bytes durable. A
  // failure is the run-time error report, with the temporary file removed.
  void Commit(bool sync, CodeSite where = {});
  // The same, returning the DOS error instead (kNone when in place); `why` says what failed.
  DosError TryCommit(bool sync, std::string* why = nullptr);
  // Closes the file, leaving it under its temporary name for a later Commit (an entry's bytes
  // are all written and checked before any of them is put in place). `why` as for TryCommit.
  DosError TryFinish(bool sync, std::string* why = nullptr);
  // Puts the finished file in place; kNone when done.
  DosError TryRename(std::string* why = nullptr);
  const std::string& temporaryPath() const { return temp_; }

 private:
  friend class Files;
  void Discard();
  DosFile file_;  // named as the messages name the file, also once it is closed
  // As the system is given them: plain strings, made once each, where a filesystem path
  // would split itself into its parts again whenever it is copied or changed.
  std::string temp_, target_;
};

class Files {
 public:
  explicit Files(std::filesystem::path directory = ".");

  // The host path for a DOS name: an existing file whose name differs only in case is the
  // same file. Names with a path separator or a drive are refused (nullopt): every name the
  // program uses is one of the current directory.
  // With `names`, the directory is not read again.
  std::optional<std::filesystem::path> Resolve(std::string_view dosName,
                                               const DirectoryNames* names = nullptr) const;
  bool Exists(std::string_view dosName) const;
  bool IsReadOnly(std::string_view dosName) const;
  DirectoryNames ReadNames() const;
  // Whether files can be made here: the directory has a write permission bit (checked
  // explicitly, as for files) and the system lets this program write in it.
  bool DirectoryWritable() const;

  // kNone when opened, else the DOS error. A name that is no regular file (a directory,
  // FIFO or device), and a symbolic link opened for writing, is access denied (5).
  DosError TryOpen(std::string_view dosName, DosFile::Mode mode, DosFile& file,
                   const DirectoryNames* names = nullptr, std::string* why = nullptr) const;
  DosFile Open(std::string_view dosName, DosFile::Mode mode,
               CodeSite where = {}) const;
  // Opens an existing file for reading and writing, as TryOpen does, and reads its first bytes
  // into `out`, `filled` of them; `whole` when that is all of the file, which is closed then.
  // A larger file stays open in `file`, to be read on from byte `filled`. A small file read
  // whole under its name as written is kept (on Linux): while the system notes no change of
  // it or of its directory, opening it again copies the kept bytes and asks nothing of the
  // disk. This is for the buttons and icons, drawn again and again.
  DosError TryOpenAndRead(std::string_view dosName, DosFile& file, std::span<std::uint8_t> out,
                          std::size_t& filled, bool& whole) const;
  // The one file the program opens by a host path: its own program file.
  static DosError TryOpenPath(const std::filesystem::path& path, DosFile::Mode mode, DosFile& file,
                              std::string* why = nullptr);

  // Starts replacing the file (see NewFile). A read-only file, a name that is a directory,
  // FIFO or device, and a directory where no file can be made are access denied (5); a
  // symbolic link under the name is replaced itself, its target is never touched. kNone when
  // started, else the DOS error; `why` says what was refused, in English.
  DosError TryReplace(std::string_view dosName, NewFile& replacement, std::string* why = nullptr,
                      const DirectoryNames* names = nullptr) const;
  NewFile Replace(std::string_view dosName, CodeSite where = {},
                  const DirectoryNames* names = nullptr) const;

  // Deletes the file; a failure is the run-time error report.
  void Erase(std::string_view dosName, CodeSite where = {}) const;

  // The temporary files of this program's own naming (NAME.PID.tmp~) that a run which no longer
  // exists left behind, removed; another run's files, still being written, stay. The names of
  // what stays come back, read in the same pass over the directory.
  DirectoryNames RemoveStaleTemporaries() const;

  // The whole file, or nullopt when it cannot be read.
  std::optional<std::vector<std::uint8_t>> ReadWhole(std::string_view dosName) const;
  // Replaces the file through a temporary file and a rename, so that a failed write never
  // destroys the previous copy. A failure is the run-time error report.
  void ReplaceWhole(std::string_view dosName, std::span<const std::uint8_t> bytes,
                    CodeSite where = {}) const;
  // The same, returning the DOS error instead (kNone when in place).
  DosError TryReplaceWhole(std::string_view dosName, std::span<const std::uint8_t> bytes,
                           std::string* why = nullptr) const;

  const std::filesystem::path& directory() const { return directory_; }
  // Where the file stands on the host, as a whole path to show the user (the name it has
  // there, when it exists in another case).
  std::string ShownPath(std::string_view dosName) const;

 private:
  // The directory's names, but for those `removed` took away (true when it deleted the file).
  DirectoryNames ListNames(bool (*removed)(const std::filesystem::directory_entry&)) const;

  std::filesystem::path directory_;
};

// The DOS error number for a host errno value.
DosError DosErrorFromErrno(int error);

// The name under which this process writes a file before it is put in place as `target`:
// unique to the process, so that two runs in one directory never write into each other's.
std::filesystem::path TemporaryName(const std::filesystem::path& target);

// The running program's own file as it is opened: the system's link to it, which opens
// whatever the length of its directory's name. Empty when the system has no such link.
std::filesystem::path RunningProgramPath();
// The program file's name for messages: the path the system records, or the link itself when
// that path cannot be read (a directory name longer than the system hands out).
std::string RunningProgramName();

}  // namespace zv
