#include "core/waits.h"

namespace zv {

bool WaitForKey(Zv& zv, std::uint32_t n) {
  for (std::uint64_t i = 1; i < std::uint64_t{n} * 100; ++i)
    if (zv.m.keys.kbhit()) return true;
  return false;
}

void DiskActivityPulse(Zv& zv) {
  constexpr std::string_view kName = "ZV.$$$";
  DosFile file = zv.m.files.Open(kName, DosFile::Mode::kCreate);
  const std::uint8_t qq[] = {'q', 'q'};
  file.Write(qq);
  file.Close();
  zv.m.files.Erase(kName);
}

}  // namespace zv
