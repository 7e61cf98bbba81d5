/*
 * Writes bytes to disk and reports failure through the returned WriteResult, with ReplaceFile
 * building on WriteFile.
 */
#include "write_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace zv::tools {

WriteResult WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so a late write error still shows in the check below.
  out.close();
  if (!out) return {path, {}};
  return {};
}

WriteResult ReplaceFile(const std::filesystem::path& path, std::string_view bytes) {
  const auto temporary = std::filesystem::path(path).concat(".tmp");
  if (!WriteFile(temporary, bytes)) return {temporary, {}};
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    // The reason is copied before std::remove, which may change errno.
    WriteResult failure{temporary, std::strerror(errno)};
    std::remove(temporary.c_str());
    return failure;
  }
  return {};
}

}  // namespace zv::tools
