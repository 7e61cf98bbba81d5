/*
 * Both raising functions throw a RunTimeError carrying the DOS number and the call site as
 * CodeLocation formats it, so control does not come back to the caller.
 */
#include "platform/dos/errors.h"

#include <string_view>
#include <utility>

namespace zv {

std::string CodeLocation(const CodeSite& where) {
  std::string_view file = where.file;
  // A name without a slash stays whole.
  if (const auto slash = file.find_last_of('/'); slash != std::string_view::npos) file.remove_prefix(slash + 1);
  return std::string(file) + ":" + std::to_string(where.line);
}

void RaiseRunTimeError(DosError error, CodeSite where) {
  throw RunTimeError{static_cast<int>(error), CodeLocation(where), {}};
}

void RaiseRunTimeError(DosError error, std::string detail, CodeSite where) {
  throw RunTimeError{static_cast<int>(error), CodeLocation(where), std::move(detail)};
}

}  // namespace zv
