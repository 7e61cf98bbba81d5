#include "core/waits.h"

namespace zv {

bool WaitForKey(Zv& zv, std::uint32_t n) { return n > 0 && zv.m.keys.PollFor(std::uint64_t{n} * 100 - 1); }

void DiskActivityPulse(Zv& zv) {
  constexpr std::string_view kName = "ZV.$$$";
  DosFile file = zv.m.files.Open(kName, DosFile::Mode::kCreate);
  const std::uint8_t qq[] = {'q', 'q'};
  file.Write(qq);
  file.Close();
  zv.m.files.Erase(kName);
}

}  // namespace zv
