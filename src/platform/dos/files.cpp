#include "platform/dos/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/dos/cp437.h"

namespace zv {
namespace {

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

bool HasWriteBit(const std::filesystem::path& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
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

DosFile::DosFile(DosFile&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

DosFile& DosFile::operator=(DosFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

DosFile::~DosFile() {
  if (fd_ >= 0) ::close(fd_);
}

std::size_t DosFile::ReadSome(std::span<std::uint8_t> buffer, CodeSite where) {
  if (fd_ < 0) RaiseRunTimeError(DosError::kFileNotOpen, where);
  std::size_t done = 0;
  while (done < buffer.size()) {
    const ssize_t n = ::read(fd_, buffer.data() + done, buffer.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) RaiseRunTimeError(DosErrorFromErrno(errno), where);
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

void DosFile::Read(std::span<std::uint8_t> buffer, CodeSite where) {
  if (ReadSome(buffer, where) != buffer.size()) RaiseRunTimeError(DosError::kDiskReadError, where);
}

std::uint8_t DosFile::ReadByte(CodeSite where) {
  std::uint8_t b = 0;
  Read(std::span(&b, 1), where);
  return b;
}

std::size_t DosFile::WriteSome(std::span<const std::uint8_t> bytes, CodeSite where) {
  if (fd_ < 0) RaiseRunTimeError(DosError::kFileNotOpen, where);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == ENOSPC || errno == EDQUOT || errno == EFBIG)) break;  // the disk is full
    if (n < 0) RaiseRunTimeError(DosErrorFromErrno(errno), where);
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

void DosFile::Write(std::span<const std::uint8_t> bytes, CodeSite where) {
  if (WriteSome(bytes, where) != bytes.size()) RaiseRunTimeError(DosError::kDiskWriteError, where);
}

void DosFile::Seek(std::int64_t position, CodeSite where) {
  if (fd_ < 0) RaiseRunTimeError(DosError::kFileNotOpen, where);
  if (position < 0 || ::lseek(fd_, position, SEEK_SET) < 0) RaiseRunTimeError(DosError::kDiskReadError, where);
}

std::int64_t DosFile::Position(CodeSite where) const {
  if (fd_ < 0) RaiseRunTimeError(DosError::kFileNotOpen, where);
  const off_t p = ::lseek(fd_, 0, SEEK_CUR);
  if (p < 0) RaiseRunTimeError(DosErrorFromErrno(errno), where);
  return p;
}

std::int64_t DosFile::Size(CodeSite where) const {
  if (fd_ < 0) RaiseRunTimeError(DosError::kFileNotOpen, where);
  struct stat st {};
  if (::fstat(fd_, &st) != 0) RaiseRunTimeError(DosErrorFromErrno(errno), where);
  return st.st_size;
}

void DosFile::Close(CodeSite where) {
  if (fd_ < 0) RaiseRunTimeError(DosError::kFileNotOpen, where);
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) RaiseRunTimeError(DosErrorFromErrno(errno), where);
}

Files::Files(std::filesystem::path directory) : directory_(std::move(directory)) {}

std::optional<std::filesystem::path> Files::Resolve(std::string_view dosName) const {
  if (dosName.empty() || dosName.find_first_of("/\\:") != std::string_view::npos || dosName == "." ||
      dosName == "..")
    return std::nullopt;
  const std::string name = Cp437ToUtf8(dosName);
  const auto exact = directory_ / name;
  std::error_code ec;
  if (std::filesystem::exists(exact, ec)) return exact;
  for (const auto& entry : std::filesystem::directory_iterator(directory_, ec)) {
    const std::string candidate = entry.path().filename().string();
    if (SameName(candidate, name)) return entry.path();
  }
  return exact;
}

bool Files::Exists(std::string_view dosName) const {
  const auto p = Resolve(dosName);
  std::error_code ec;
  return p && std::filesystem::is_regular_file(*p, ec);
}

bool Files::IsReadOnly(std::string_view dosName) const {
  const auto p = Resolve(dosName);
  return p && Exists(dosName) && !HasWriteBit(*p);
}

int Files::TryOpen(std::string_view dosName, DosFile::Mode mode, DosFile& file) const {
  const auto path = Resolve(dosName);
  if (!path) return static_cast<int>(DosError::kPathNotFound);
  return TryOpenPath(*path, mode, file);
}

int Files::TryOpenPath(const std::filesystem::path& path, DosFile::Mode mode, DosFile& file) {
  const bool writes = mode != DosFile::Mode::kRead;
  std::error_code ec;
  const bool exists = std::filesystem::exists(path, ec);
  if (std::filesystem::is_directory(path, ec)) return static_cast<int>(DosError::kAccessDenied);
  // The permission bits are checked here, not left to open(): root may write anything.
  if (writes && exists && !HasWriteBit(path)) return static_cast<int>(DosError::kAccessDenied);
  const auto parent = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  if (writes && !exists && !HasWriteBit(parent)) return static_cast<int>(DosError::kAccessDenied);
  int flags = O_CLOEXEC;
  switch (mode) {
    case DosFile::Mode::kRead: flags |= O_RDONLY; break;
    case DosFile::Mode::kReadWrite: flags |= O_RDWR; break;
    case DosFile::Mode::kCreate: flags |= O_RDWR | O_CREAT | O_TRUNC; break;
    case DosFile::Mode::kAppend: flags |= O_WRONLY | O_APPEND; break;
  }
  const int fd = ::open(path.c_str(), flags, 0666);
  if (fd < 0) return static_cast<int>(DosErrorFromErrno(errno));
  file = DosFile(fd);
  return 0;
}

DosFile Files::Open(std::string_view dosName, DosFile::Mode mode, CodeSite where) const {
  DosFile file;
  if (const int error = TryOpen(dosName, mode, file); error != 0) RaiseRunTimeError(static_cast<DosError>(error), where);
  return file;
}

void Files::Erase(std::string_view dosName, CodeSite where) const {
  const auto path = Resolve(dosName);
  if (!path) RaiseRunTimeError(DosError::kPathNotFound, where);
  if (::unlink(path->c_str()) != 0) RaiseRunTimeError(DosErrorFromErrno(errno), where);
}

std::optional<std::vector<std::uint8_t>> Files::ReadWhole(std::string_view dosName) const {
  DosFile file;
  if (TryOpen(dosName, DosFile::Mode::kRead, file) != 0) return std::nullopt;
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

void Files::ReplaceWhole(std::string_view dosName, std::span<const std::uint8_t> bytes,
                         CodeSite where) const {
  const auto target = Resolve(dosName);
  if (!target) RaiseRunTimeError(DosError::kPathNotFound, where);
  if (Exists(dosName) && !HasWriteBit(*target)) RaiseRunTimeError(DosError::kAccessDenied, where);
  if (!HasWriteBit(directory_)) RaiseRunTimeError(DosError::kAccessDenied, where);
  auto temp = *target;
  temp += ".tmp~";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) RaiseRunTimeError(DosErrorFromErrno(errno), where);
  DosFile file(fd);
  if (file.WriteSome(bytes, where) != bytes.size()) {
    file = DosFile();
    ::unlink(temp.c_str());
    RaiseRunTimeError(DosError::kDiskWriteError, where);
  }
  const int syncError = ::fsync(file.fd_) != 0 ? errno : 0;
  file = DosFile();
  if (syncError != 0 || ::rename(temp.c_str(), target->c_str()) != 0) {
    const int error = syncError != 0 ? syncError : errno;
    ::unlink(temp.c_str());
    RaiseRunTimeError(DosErrorFromErrno(error), where);
  }
}

std::filesystem::path RunningProgramPath() {
  std::error_code ec;
  auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : path;
}

}  // namespace zv
