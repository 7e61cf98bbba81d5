// mkbgi OUTPUT: writes svga256.bgi, the driver descriptor of the SVGA256 driver.

#include <cstdio>

#include "platform/video/bgi_driver.h"
#include "write_file.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: mkbgi OUTPUT\n");
    return 2;
  }
  if (!zv::tools::WriteFile(argv[1], zv::Svga256Driver().Serialize())) {
    std::fprintf(stderr, "mkbgi: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
