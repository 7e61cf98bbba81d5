#include "platform/dos/files.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/inotify.h>
#include <sys/ioctl.h>
#define ZV_CHANGE_NOTES 1
#endif

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <csignal>
#include <mutex>
#include <utility>

#include "platform/dos/cp437.h"

namespace zv {
namespace {

constexpr mode_t kWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

bool HasWriteBit(const std::filesystem::path& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 && (st.st_mode & kWriteBits) != 0;
}

constexpr int kAccessDenied = static_cast<int>(DosError::kAccessDenied);
constexpr int kFileNotFound = static_cast<int>(DosError::kFileNotFound);

std::string KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISLNK(mode)) return "a symbolic link";
  return "not a regular file";
}

void Say(std::string* why, const std::filesystem::path& path, const std::string& what) {
  if (why) *why = path.filename().string() + " is " + what + ", not a regular file; it was left alone";
}

std::string Reason(int systemError) { return std::strerror(systemError); }

// The account of a refusal or a failure, unless a more specific one was already given.
void Explain(std::string* why, const std::string& text) {
  if (why && why->empty()) *why = text;
}

std::string DirectoryName(const std::filesystem::path& dir) {
  return dir.empty() || dir == "." ? "the current directory" : "the directory " + dir.string();
}

// The process's umask, read once (setting it back at once): every file is made with 0666 and
// comes out with what the umask leaves.
mode_t ProcessUmask() {
  static const mode_t mask = [] {
    const mode_t m = ::umask(022);
    ::umask(m);
    return m;
  }();
  return mask;
}

// A file this program makes is the reader's to change again, whatever the umask: a copy that
// came out read-only would be refused by every later start.
void KeepOwnerWritable(int fd) {
  const mode_t made = 0666 & ~ProcessUmask();
  if ((made & (S_IRUSR | S_IWUSR)) != (S_IRUSR | S_IWUSR)) ::fchmod(fd, made | S_IRUSR | S_IWUSR);
}

// A descriptor closed unless handed on.
struct Fd {
  int fd = -1;
  explicit Fd(int f) : fd(f) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
  int release() { return std::exchange(fd, -1); }
};

// Small files read whole, kept. Before such a file is opened the system is asked to note every
// change of it (through any of its names) and of every name in its directory, and the first
// note forgets everything kept: what is kept is always what the file holds now. Asking whether
// a note came is one cheap call, where opening, reading and closing the file again are three
// dear ones (and a stamp of the file to compare would be one dear one). Where the system takes
// no such notes, nothing is kept. A file changed through a memory map is not noted; no tool
// that makes pictures writes them so.
class KeptFiles {
 public:
  static KeptFiles& Shared() {
    static KeptFiles kept;
    return kept;
  }

  // The kept bytes of the file at `path`, copied into `out`; nullopt when not kept.
  std::optional<std::size_t> Find(const std::string& path, std::span<std::uint8_t> out) {
#ifdef ZV_CHANGE_NOTES
    std::lock_guard lock(mutex_);
    ForgetIfNoted();
    for (const Kept& k : kept_)
      if (k.path == path && k.bytes.size() <= out.size()) {
        std::copy(k.bytes.begin(), k.bytes.end(), out.begin());
        return k.bytes.size();
      }
#else
    (void)path, (void)out;
#endif
    return std::nullopt;
  }

  // Asks for notes of the file at `path` and of its directory, before it is opened; true when
  // its bytes, read from now on, may be kept.
  bool Watch(const std::filesystem::path& directory, const std::string& path) {
#ifdef ZV_CHANGE_NOTES
    std::lock_guard lock(mutex_);
    ForgetIfNoted();
    if (notes_ < 0) notes_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // Not IN_CLOSE_WRITE: this program's own opening for reading and writing would give one.
    constexpr std::uint32_t kChanges = IN_MODIFY | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_DONT_FOLLOW;
    return notes_ >= 0 &&
           ::inotify_add_watch(notes_, directory.empty() ? "." : directory.c_str(),
                               kChanges | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ONLYDIR) >= 0 &&
           ::inotify_add_watch(notes_, path.c_str(), kChanges) >= 0;
#else
    (void)directory, (void)path;
    return false;
#endif
  }

  void Keep(const std::string& path, std::span<const std::uint8_t> bytes) {
    std::lock_guard lock(mutex_);
    auto it = std::find_if(kept_.begin(), kept_.end(), [&path](const Kept& k) { return k.path == path; });
    if (it == kept_.end()) {
      // The oldest goes when all places are taken: an issue's buttons and icons fit many times over.
      if (kept_.size() < kMost) {
        it = kept_.emplace(kept_.end());
      } else {
        it = kept_.begin() + static_cast<std::ptrdiff_t>(next_);
        next_ = (next_ + 1) % kMost;
      }
    }
    it->path = path;
    it->bytes.assign(bytes.begin(), bytes.end());
  }

 private:
  static constexpr std::size_t kMost = 64;
  struct Kept {
    std::string path;
    std::vector<std::uint8_t> bytes;
  };

  KeptFiles() {
#ifdef ZV_CHANGE_NOTES
    // A child of fork shares the parent's notes; reading them would take them from the parent.
    ::pthread_atfork(nullptr, nullptr, [] { Shared().forked_ = true; });
#endif
  }

#ifdef ZV_CHANGE_NOTES
  // Any note, of any file or name watched, forgets everything; so does a fork.
  void ForgetIfNoted() {
    if (notes_ < 0) return;
    int queued = 0;
    if (!forked_.exchange(false) && ::ioctl(notes_, FIONREAD, &queued) == 0 && queued == 0) return;
    ::close(notes_);  // and with it every watch
    notes_ = -1;
    kept_.clear();
    next_ = 0;
  }
#endif

  std::mutex mutex_;
#ifdef ZV_CHANGE_NOTES
  std::atomic<bool> forked_ = false;
  int notes_ = -1;  // the system's notes, asked for since the last forgetting
#endif
  std::vector<Kept> kept_;
  std::size_t next_ = 0;
};

// Opens an existing regular file: one open and one fstat. The open does not wait (a FIFO
// would hold it until a writer came) and, for writing, does not follow a symbolic link;
// whatever it finds that is no regular file is refused. O_NONBLOCK changes nothing for a
// regular file afterwards.
// The path comes as a plain string: a picture's button is opened many times a second, and a
// filesystem path splits itself into its parts whenever it is made.
int OpenExisting(const std::string& path, DosFile::Mode mode, int& fdOut, std::string* why,
                 std::int64_t* size = nullptr) {
  const bool writes = mode != DosFile::Mode::kRead;
  int flags = O_CLOEXEC | O_NONBLOCK | (writes ? O_NOFOLLOW : 0);
  switch (mode) {
    case DosFile::Mode::kRead: flags |= O_RDONLY; break;
    case DosFile::Mode::kReadWrite:
    case DosFile::Mode::kCreate: flags |= O_RDWR; break;
    case DosFile::Mode::kAppend: flags |= O_WRONLY | O_APPEND; break;
  }
  // Built only for a refusal.
  const auto shownName = [&path] { return std::filesystem::path(path).filename().string(); };
  const auto opening = [&] { return "cannot open " + shownName() + (writes ? " for writing: " : ": "); };
  Fd fd(::open(path.c_str(), flags));
  if (fd.fd < 0) {
    const int error = errno;
    if (error == ELOOP && writes) Say(why, path, "a symbolic link");
    if (error == EISDIR) Say(why, path, "a directory");
    if (error == ENXIO || error == ENODEV) Say(why, path, "a FIFO or a device");
    if (why) Explain(why, opening() + Reason(error));
    return error == ENXIO || error == ENODEV ? kAccessDenied : static_cast<int>(DosErrorFromErrno(error));
  }
  struct stat st {};
  if (::fstat(fd.fd, &st) != 0) {
    const int error = errno;
    if (why) Explain(why, opening() + Reason(error));
    return static_cast<int>(DosErrorFromErrno(error));
  }
  if (!S_ISREG(st.st_mode)) {
    Say(why, path, KindOf(st.st_mode));
    return kAccessDenied;
  }
  // The permission bits are checked here, not left to open(): root may write anything.
  if (writes && (st.st_mode & kWriteBits) == 0) {
    if (why) Explain(why, opening() + "it is read-only (it has no write permission bit)");
    return kAccessDenied;
  }
  if (mode == DosFile::Mode::kCreate && ::ftruncate(fd.fd, 0) != 0) {
    const int error = errno;
    Explain(why, "cannot empty " + shownName() + ": " + Reason(error));
    return static_cast<int>(DosErrorFromErrno(error));
  }
  if (size) *size = st.st_size;
  fdOut = fd.release();
  return 0;
}

// Makes a new file that must not exist yet, in a directory that has its write bit.
int CreateNew(const std::filesystem::path& path, int& fdOut, std::string* why) {
  const auto parent = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  const std::string creating = "cannot create " + path.filename().string() + " in " + DirectoryName(parent) + ": ";
  if (!HasWriteBit(parent)) {
    Explain(why, creating + "it is read-only (it has no write permission bit)");
    return kAccessDenied;
  }
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) {
    const int error = errno;
    Explain(why, creating + Reason(error));
    return static_cast<int>(DosErrorFromErrno(error));
  }
  KeepOwnerWritable(fd);
  fdOut = fd;
  return 0;
}

// The process's number in a temporary name, and back.
constexpr std::string_view kTempSuffix = ".tmp~";

std::optional<long> TemporaryOwner(std::string_view name) {
  if (name.size() <= kTempSuffix.size() || !name.ends_with(kTempSuffix)) return std::nullopt;
  name.remove_suffix(kTempSuffix.size());
  const auto dot = name.find_last_of('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == name.size()) return std::nullopt;
  long pid = 0;
  const auto digits = name.substr(dot + 1);
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
  if (error != std::errc() || end != digits.data() + digits.size() || pid <= 0) return std::nullopt;
  return pid;
}

// directory / name, for a name of the directory itself (no separator in it), without making
// a filesystem path of it. In the current directory the name alone: the system then has no
// "." to walk through on every open and rename.
std::string HostPath(const std::filesystem::path& directory, const std::string& name) {
  if (directory.native() == ".") return name;
  std::string path = directory.native();
  if (!path.empty() && path.back() != '/') path += '/';
  path += name;
  return path;
}

bool ValidName(std::string_view dosName) {
  return !dosName.empty() && dosName.find_first_of("/\\:") == std::string_view::npos && dosName != "." &&
         dosName != "..";
}

}  // namespace

DosError DosErrorFromErrno(int error) {
  switch (error) {
    case ENOENT: return DosError::kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG: return DosError::kPathNotFound;
    case EMFILE:
    case ENFILE: return DosError::kTooManyOpenFiles;
    case EBADF: return DosError::kInvalidHandle;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return DosError::kDiskWriteError;
    case EIO: return DosError::kDiskReadError;
    default: return DosError::kAccessDenied;  // EACCES, EPERM, EROFS, EISDIR, ETXTBSY ...
  }
}

DosFile::DosFile(DosFile&& other) noexcept : fd_(other.fd_), name_(std::move(other.name_)) { other.fd_ = -1; }

DosFile& DosFile::operator=(DosFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    name_ = std::move(other.name_);
    other.fd_ = -1;
  }
  return *this;
}

void DosFile::Fail(DosError error, std::string_view doing, int systemError, CodeSite where) const {
  std::string detail = "cannot " + std::string(doing) + " " + (name_.empty() ? std::string("a file") : name_) + ": ";
  if (systemError != 0) {
    detail += Reason(systemError);
  } else if (error == DosError::kDiskReadError) {
    detail += "it ends before the bytes the program reads";
  } else if (error == DosError::kDiskWriteError) {
    detail += "the disk is full";
  } else {
    detail += "the file is not open";
  }
  RaiseRunTimeError(error, std::move(detail), where);
}

DosFile::~DosFile() {
  if (fd_ >= 0) ::close(fd_);
}

std::size_t DosFile::ReadSome(std::span<std::uint8_t> buffer, CodeSite where) {
  if (fd_ < 0) Fail(DosError::kFileNotOpen, "read", 0, where);
  std::size_t done = 0;
  while (done < buffer.size()) {
    const ssize_t n = ::read(fd_, buffer.data() + done, buffer.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Fail(DosErrorFromErrno(errno), "read", errno, where);
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

std::size_t DosFile::ReadOnce(std::span<std::uint8_t> buffer, CodeSite where) {
  if (fd_ < 0) Fail(DosError::kFileNotOpen, "read", 0, where);
  for (;;) {
    const ssize_t n = ::read(fd_, buffer.data(), buffer.size());
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno != EINTR) Fail(DosErrorFromErrno(errno), "read", errno, where);
  }
}

void DosFile::Read(std::span<std::uint8_t> buffer, CodeSite where) {
  if (ReadSome(buffer, where) != buffer.size()) Fail(DosError::kDiskReadError, "read", 0, where);
}

std::size_t DosFile::WriteSome(std::span<const std::uint8_t> bytes, CodeSite where) {
  if (fd_ < 0) Fail(DosError::kFileNotOpen, "write", 0, where);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == ENOSPC || errno == EDQUOT || errno == EFBIG)) break;  // the disk is full
    if (n < 0) Fail(DosErrorFromErrno(errno), "write", errno, where);
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

void DosFile::Write(std::span<const std::uint8_t> bytes, CodeSite where) {
  errno = 0;
  if (WriteSome(bytes, where) != bytes.size()) Fail(DosError::kDiskWriteError, "write", errno, where);
}

void DosFile::Seek(std::int64_t position, CodeSite where) {
  if (fd_ < 0) Fail(DosError::kFileNotOpen, "seek in", 0, where);
  if (position < 0) Fail(DosError::kDiskReadError, "seek in", EINVAL, where);
  if (::lseek(fd_, position, SEEK_SET) < 0) Fail(DosError::kDiskReadError, "seek in", errno, where);
}

std::int64_t DosFile::Size(CodeSite where) const {
  if (fd_ < 0) Fail(DosError::kFileNotOpen, "measure", 0, where);
  struct stat st {};
  if (::fstat(fd_, &st) != 0) Fail(DosErrorFromErrno(errno), "measure", errno, where);
  return st.st_size;
}

void DosFile::Close(CodeSite where) {
  if (fd_ < 0) Fail(DosError::kFileNotOpen, "close", 0, where);
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) Fail(DosErrorFromErrno(errno), "close", errno, where);
}

std::optional<std::uint8_t> BufferedReader::Next(CodeSite where) {
  if (at_ == end_) {
    end_ = file_.ReadSome(buffer_, where);
    at_ = 0;
    if (end_ == 0) return std::nullopt;
  }
  return buffer_[at_++];
}

std::uint8_t BufferedReader::ReadByte(CodeSite where) {
  const auto b = Next(where);
  if (!b) RaiseRunTimeError(DosError::kDiskReadError, where);
  return *b;
}

Files::Files(std::filesystem::path directory) : directory_(std::move(directory)) {}

std::optional<std::string> DirectoryNames::Find(std::string_view hostName) const {
  for (const auto& name : names_)
    if (name == hostName) return name;
  for (const auto& name : names_)
    if (SameName(name, hostName)) return name;
  return std::nullopt;
}

DirectoryNames Files::ListNames(bool (*removed)(const std::filesystem::directory_entry&)) const {
  DirectoryNames names;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(directory_, ec))
    if (!removed(entry)) names.names_.push_back(entry.path().filename().string());
  names.writeBit_ = HasWriteBit(directory_);
  return names;
}

DirectoryNames Files::ReadNames() const {
  return ListNames([](const std::filesystem::directory_entry&) { return false; });
}

bool Files::DirectoryWritable() const {
  return HasWriteBit(directory_) && ::access(directory_.c_str(), W_OK | X_OK) == 0;
}

std::string Files::ShownPath(std::string_view dosName) const {
  const auto path = Resolve(dosName).value_or(directory_ / std::string(dosName));
  std::error_code ec;
  const auto whole = std::filesystem::absolute(path, ec);
  return (ec ? path : whole).lexically_normal().string();
}

std::optional<std::filesystem::path> Files::Resolve(std::string_view dosName, const DirectoryNames* names) const {
  if (!ValidName(dosName)) return std::nullopt;
  const std::string name = Cp437ToUtf8(dosName);
  if (names) {
    const auto found = names->Find(name);
    return directory_ / (found ? *found : name);
  }
  const auto exact = directory_ / name;
  struct stat st {};
  if (::lstat(exact.c_str(), &st) == 0) return exact;
  return directory_ / ReadNames().Find(name).value_or(name);
}

bool Files::Exists(std::string_view dosName) const {
  DosFile file;
  return TryOpen(dosName, DosFile::Mode::kRead, file) == DosError::kNone;
}

bool Files::IsReadOnly(std::string_view dosName) const {
  const auto p = Resolve(dosName);
  struct stat st {};
  return p && ::stat(p->c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & kWriteBits) == 0;
}

DosError Files::TryOpen(std::string_view dosName, DosFile::Mode mode, DosFile& file, const DirectoryNames* names,
                        std::string* why) const {
  if (!ValidName(dosName)) return DosError::kPathNotFound;
  const std::string name = Cp437ToUtf8(dosName);
  int fd = -1;
  int error = kFileNotFound;
  // The name as written first, then a file of it in another case; a new file takes the name
  // as written.
  const auto found = names ? names->Find(name) : std::optional<std::string>(name);
  if (found) error = OpenExisting(HostPath(directory_, *found), mode, fd, why);
  if (error == kFileNotFound && !names) {
    if (const auto other = ReadNames().Find(name); other && *other != name)
      error = OpenExisting(HostPath(directory_, *other), mode, fd, why);
  }
  if (error == kFileNotFound && mode == DosFile::Mode::kCreate) {
    if (why) why->clear();
    error = CreateNew(directory_ / name, fd, why);
  }
  if (error != 0) return static_cast<DosError>(error);
  file = DosFile(fd, name);
  return DosError::kNone;
}

DosError Files::TryOpenAndRead(std::string_view dosName, DosFile& file, std::span<std::uint8_t> out,
                               std::size_t& filled, bool& whole) const {
  filled = 0;
  whole = false;
  file = DosFile();
  if (!ValidName(dosName)) return DosError::kPathNotFound;
  const std::string name = Cp437ToUtf8(dosName);
  const std::string path = HostPath(directory_, name);
  KeptFiles& kept = KeptFiles::Shared();
  if (const auto n = kept.Find(path, out)) {
    filled = *n;
    whole = true;
    return DosError::kNone;
  }
  bool keep = kept.Watch(directory_, path);
  int fd = -1;
  std::int64_t size = 0;
  int error = OpenExisting(path, DosFile::Mode::kReadWrite, fd, nullptr, &size);
  if (error == kFileNotFound) {
    // Under another case of the name, as TryOpen finds it; such a file is not kept.
    keep = false;
    if (const auto other = ReadNames().Find(name); other && *other != name)
      error = OpenExisting(HostPath(directory_, *other), DosFile::Mode::kReadWrite, fd, nullptr, &size);
  }
  if (error != 0) return static_cast<DosError>(error);
  file = DosFile(fd, name);
  if (size >= static_cast<std::int64_t>(out.size())) return DosError::kNone;
  // A small file: read to the size it had when opened (one read), or until `out` is full should
  // it have grown meanwhile. A failed read is left to the next read of the file, which reports it.
  while (filled < out.size()) {
    const ssize_t n = ::read(fd, out.data() + filled, out.size() - filled);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return DosError::kNone;
    filled += static_cast<std::size_t>(n);
    if (n == 0 || filled == static_cast<std::size_t>(size)) {
      whole = true;
      break;
    }
  }
  if (!whole) return DosError::kNone;
  file = DosFile();
  if (keep) kept.Keep(path, out.first(filled));
  return DosError::kNone;
}

DosError Files::TryOpenPath(const std::filesystem::path& path, DosFile::Mode mode, DosFile& file, std::string* why) {
  int fd = -1;
  int error = OpenExisting(path.native(), mode, fd, why);
  if (error == kFileNotFound && mode == DosFile::Mode::kCreate) {
    if (why) why->clear();
    error = CreateNew(path, fd, why);
  }
  if (error != 0) return static_cast<DosError>(error);
  file = DosFile(fd, path.string());
  return DosError::kNone;
}

DosFile Files::Open(std::string_view dosName, DosFile::Mode mode, CodeSite where) const {
  DosFile file;
  std::string why;
  if (const DosError error = TryOpen(dosName, mode, file, nullptr, &why); error != DosError::kNone)
    RaiseRunTimeError(error, why, where);
  return file;
}

void Files::Erase(std::string_view dosName, CodeSite where) const {
  const auto path = Resolve(dosName);
  if (!path) RaiseRunTimeError(DosError::kPathNotFound, "cannot delete " + Cp437ToUtf8(dosName) + ": not a name of this directory", where);
  if (::unlink(path->c_str()) != 0) {
    const int error = errno;
    RaiseRunTimeError(DosErrorFromErrno(error), "cannot delete " + path->filename().string() + ": " + Reason(error), where);
  }
}

DirectoryNames Files::RemoveStaleTemporaries() const {
  return ListNames([](const std::filesystem::directory_entry& entry) {
    const auto owner = TemporaryOwner(entry.path().filename().string());
    // A number that is a process no longer there: its run was killed before it could clean up.
    if (!owner || *owner == static_cast<long>(::getpid()) || ::kill(static_cast<pid_t>(*owner), 0) == 0 ||
        errno != ESRCH)
      return false;
    struct stat st {};
    return ::lstat(entry.path().c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::unlink(entry.path().c_str()) == 0;
  });
}

namespace {

// ".PID.tmp~": the number asked of the system once per process; a child of fork asks again.
const std::string& TemporarySuffix() {
  static std::string suffix;
#ifdef __EMSCRIPTEN__
  constexpr bool forgetOnFork = true;  // no fork in a browser
#else
  static const bool forgetOnFork = [] { return ::pthread_atfork(nullptr, nullptr, [] { suffix.clear(); }) == 0; }();
#endif
  if (suffix.empty() || !forgetOnFork) {
    suffix.assign(1, '.');
    suffix += std::to_string(::getpid());
    suffix += kTempSuffix;
  }
  return suffix;
}

}  // namespace

std::filesystem::path TemporaryName(const std::filesystem::path& target) {
  auto temp = target;
  temp += TemporarySuffix();
  return temp;
}

std::optional<std::vector<std::uint8_t>> Files::ReadWhole(std::string_view dosName) const {
  DosFile file;
  if (TryOpen(dosName, DosFile::Mode::kRead, file) != DosError::kNone) return std::nullopt;
  struct stat st {};
  if (::fstat(file.fd_, &st) != 0) return std::nullopt;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(st.st_size));
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::read(file.fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::nullopt;
    done += static_cast<std::size_t>(n);
  }
  return bytes;
}

DosError Files::TryReplace(std::string_view dosName, NewFile& replacement, std::string* why,
                           const DirectoryNames* names) const {
  if (!ValidName(dosName)) return DosError::kPathNotFound;
  // The file's name on the host. A name the directory did not hold when its names were read
  // is not looked at again: should another run put a file there meanwhile, the rename
  // replaces it whole.
  std::string shown;
  bool listed = true;
  if (names) {
    shown = Cp437ToUtf8(dosName);
    if (auto found = names->Find(shown)) shown = std::move(*found);
    else listed = false;
  } else {
    shown = Resolve(dosName)->filename().string();
  }
  const std::string target = HostPath(directory_, shown);
  // What stands under the name now, looked at and not followed: a symbolic link is replaced
  // itself, anything else that is no regular file stays and the write is refused.
  struct stat st {};
  const int looked = !listed ? ENOENT : ::lstat(target.c_str(), &st) == 0 ? 0 : errno;
  if (looked == 0) {
    if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
      Say(why, target, KindOf(st.st_mode));
      return DosError::kAccessDenied;
    }
    if (S_ISREG(st.st_mode) && (st.st_mode & kWriteBits) == 0) {
      Explain(why, "cannot replace " + shown + ": it is read-only (it has no write permission bit)");
      return DosError::kAccessDenied;
    }
  } else if (looked != ENOENT) {
    Explain(why, "cannot look at " + shown + ": " + Reason(looked));
    return DosErrorFromErrno(looked);
  }
  // A run of replacements with the names read once looks at the directory's bit once too.
  if (!(names ? names->writeBit_ : HasWriteBit(directory_))) {
    Explain(why, "cannot write " + shown + " in " + DirectoryName(directory_) +
                     ": it is read-only (it has no write permission bit)");
    return DosError::kAccessDenied;
  }
  // The temporary name is this process's own and made new, never opened through whatever a
  // killed run left there; another run writing the same file beside it has a name of its own.
  std::string temp = target + TemporarySuffix();
  constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
  int fd = ::open(temp.c_str(), kFlags, 0666);
  // Only a run of this same number, long gone, can have left this name.
  if (fd < 0 && errno == EEXIST && ::unlink(temp.c_str()) == 0) fd = ::open(temp.c_str(), kFlags, 0666);
  if (fd < 0) {
    const int error = errno;
    Explain(why, "cannot write " + shown + " in " + DirectoryName(directory_) + ": " + Reason(error));
    return DosErrorFromErrno(error);
  }
  KeepOwnerWritable(fd);
  replacement = NewFile();
  replacement.file_ = DosFile(fd, std::move(shown));
  replacement.temp_ = std::move(temp);
  replacement.target_ = target;
  return DosError::kNone;
}

NewFile Files::Replace(std::string_view dosName, CodeSite where, const DirectoryNames* names) const {
  NewFile replacement;
  std::string why;
  if (const DosError error = TryReplace(dosName, replacement, &why, names); error != DosError::kNone)
    RaiseRunTimeError(error, why, where);
  return replacement;
}

DosError Files::TryReplaceWhole(std::string_view dosName, std::span<const std::uint8_t> bytes, std::string* why) const {
  NewFile replacement;
  if (const DosError error = TryReplace(dosName, replacement, why); error != DosError::kNone) return error;
  try {
    replacement.file().Write(bytes);
  } catch (const RunTimeError& e) {
    if (why) *why = e.detail;
    return static_cast<DosError>(e.code);
  }
  return replacement.TryCommit(true, why);
}

void Files::ReplaceWhole(std::string_view dosName, std::span<const std::uint8_t> bytes,
                         CodeSite where) const {
  NewFile replacement = Replace(dosName, where);
  replacement.file().Write(bytes, where);
  replacement.Commit(true, where);
}

NewFile& NewFile::operator=(NewFile&& other) noexcept {
  if (this != &other) {
    Discard();
    file_ = std::move(other.file_);
    temp_ = std::move(other.temp_);
    target_ = std::move(other.target_);
    other.temp_.clear();
  }
  return *this;
}

NewFile::~NewFile() { Discard(); }

void NewFile::Discard() {
  file_ = DosFile();
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}

DosError NewFile::TryFinish(bool sync, std::string* why) {
  if (!file_.open()) return DosError::kFileNotOpen;
  const std::string& shown = file_.name();
  int error = sync && ::fsync(file_.fd_) != 0 ? errno : 0;
  const int fd = std::exchange(file_.fd_, -1);
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0) {
    Explain(why, "cannot write " + shown + ": " + Reason(error));
    Discard();
    return DosErrorFromErrno(error);
  }
  return DosError::kNone;
}

DosError NewFile::TryRename(std::string* why) {
  if (temp_.empty()) return DosError::kFileNotOpen;
  if (::rename(temp_.c_str(), target_.c_str()) != 0) {
    const int error = errno;
    Explain(why, "cannot put " + file_.name() + " in place: " + Reason(error));
    Discard();
    return DosErrorFromErrno(error);
  }
  temp_.clear();
  return DosError::kNone;
}

DosError NewFile::TryCommit(bool sync, std::string* why) {
  if (const DosError error = TryFinish(sync, why); error != DosError::kNone) return error;
  return TryRename(why);
}

void NewFile::Commit(bool sync, CodeSite where) {
  std::string why;
  if (const DosError error = TryCommit(sync, &why); error != DosError::kNone) RaiseRunTimeError(error, why, where);
}

std::filesystem::path RunningProgramPath() {
  // Opened by this link, the file needs no name: a directory name of any length will do.
  constexpr const char* kLink = "/proc/self/exe";
  return ::access(kLink, F_OK) == 0 ? std::filesystem::path(kLink) : std::filesystem::path();
}

std::string RunningProgramName() {
  std::error_code ec;
  auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string("the program file (/proc/self/exe)") : path.string();
}

}  // namespace zv
