#include "core/waits.h"

namespace zv {

bool WaitForKey(Zv& zv, std::uint32_t n) { return n > 0 && zv.m.keys.PollFor(std::uint64_t{n} * 100 - 1); }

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
