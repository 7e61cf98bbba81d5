#pragma once
// Whether a file of the current directory is there for the magazine: opened for reading and
// writing, so that a read-only file counts as missing.

#include <string_view>

#include "core/zv.h"

namespace zv {

bool FileExists(Zv& zv, std::string_view name);

}  // namespace zv
