#pragma once
// A restricted article opened in GOD mode: its tune and its message, the article in the
// viewer, then the reader's music again.

#include <string>

#include "core/zv.h"

namespace zv {

void OpenInGodMode(Zv& zv, std::string& pageText);

}  // namespace zv
