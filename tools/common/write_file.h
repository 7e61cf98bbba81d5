#pragma once
// Writing a tool's output file. Each tool says in its own words what could not be written.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace zv::tools {

struct WriteResult {
  std::filesystem::path failed;  // empty once written; else the file that could not be written
  std::string reason;            // why a temporary could not be renamed over its output
  explicit operator bool() const { return failed.empty(); }
};

// Writes `bytes` to `path`, replacing what is there.
WriteResult WriteFile(const std::filesystem::path& path, std::string_view bytes);

// Writes `bytes` beside `path` (with ".tmp" added to the name) and renames that over it, so a
// failed run never leaves half a file. A temporary that cannot be renamed is removed; `failed`
// names it either way.
WriteResult ReplaceFile(const std::filesystem::path& path, std::string_view bytes);

inline std::string_view AsChars(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}
inline WriteResult WriteFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  return WriteFile(path, AsChars(bytes));
}
inline WriteResult ReplaceFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  return ReplaceFile(path, AsChars(bytes));
}

}  // namespace zv::tools
