// mkbgi OUTPUT: writes svga256.bgi, the driver descriptor of the SVGA256 driver.

#include <cstdio>
#include <fstream>

#include "platform/video/bgi_driver.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: mkbgi OUTPUT\n");
    return 2;
  }
  const auto bytes = zv::Svga256Driver().Serialize();
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    std::fprintf(stderr, "mkbgi: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
