#include "core/waits.h"

namespace zv {

bool WaitForKey(Zv& zv, std::uint32_t n) {
  for (std::uint64_t i = 1; i < std::uint64_t{n} * 100; ++i)
    if (zv.m.keys.kbhit()) return true;
  return false;
}

void DiskActivityPulse(Zv& zv) {
  constexpr std::string_view kName = "ZV.$$$";
  // Written as every other file is: under a temporary name first, so a symbolic link under
  // the name is replaced and never followed, and a failed write leaves nothing behind.
  NewFile file = zv.m.files.Replace(kName);
  const std::uint8_t qq[] = {'q', 'q'};
  file.file().Write(qq);
  file.Commit(false);
  zv.m.files.Erase(kName);
}

}  // namespace zv
