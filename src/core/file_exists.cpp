/*
 * Tests for a file by opening it; any open error counts as absence.
 */
#include "core/file_exists.h"

namespace zv {

bool FileExists(Zv& zv, std::string_view name) {
  DosFile file;
  if (zv.m.files.TryOpen(name, DosFile::Mode::kReadWrite, file) != DosError::kNone) return false;
  file.Close();
  return true;
}

}  // namespace zv
