/*
 * Raises run-time errors as exceptions that carry the place in the code.
 */
#include "platform/errors.h"

#include <string_view>

namespace zv {

std::string CodeLocation(const std::source_location& where) {
  std::string_view file = where.file_name();
  if (const auto slash = file.find_last_of('/'); slash != std::string_view::npos) file.remove_prefix(slash + 1);
  return std::string(file) + ":" + std::to_string(where.line());
}

void RaiseRunTimeError(DosError error, std::source_location where) {
  throw RunTimeError{static_cast<int>(error), CodeLocation(where)};
}

}  // namespace zv
