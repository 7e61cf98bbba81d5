// artgen: draws the pictures of issue #1 and writes them as GIF files, or renders the files
// as a contact sheet of PNG screens.
//
//   artgen --fonts DIR --out DIR [--draft]                write the 34 pictures
//   artgen --art DIR --issue DIR --sheet DIR              render the contact sheet

#include <cstdio>
#include <exception>
#include <filesystem>
#include <map>
#include <string>

#include "generate.h"
#include "sheet.h"

namespace {

int Usage() {
  std::fputs(
      "usage: artgen --fonts DIR --out DIR [--draft]\n"
      "       artgen --art DIR --issue DIR --sheet DIR\n"
      "  --fonts  the folder with trip.chr, scri.chr and tscr.chr (the build's fonts/)\n"
      "  --out    where the pictures are written\n"
      "  --draft  write them even when one outgrows its slot (to look at it)\n"
      "  --sheet  where the contact sheet's PNG files are written, from the pictures in --art\n"
      "           and the catalogue and articles in --issue\n",
      stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::map<std::string, std::filesystem::path> opt;
  bool draft = false;
  for (int i = 1; i < argc; ++i) {
    const std::string key = argv[i];
    if (key == "--draft") {
      draft = true;
      continue;
    }
    if (key != "--fonts" && key != "--out" && key != "--art" && key != "--issue" && key != "--sheet") {
      std::fprintf(stderr, "artgen: unknown option %s\n", key.c_str());
      return Usage();
    }
    if (i + 1 >= argc) {
      std::fprintf(stderr, "artgen: %s needs a folder\n", key.c_str());
      return Usage();
    }
    opt[key] = argv[++i];
  }
  if (opt.contains("--out") == opt.contains("--sheet")) return Usage();
  try {
    if (opt.contains("--out")) {
      if (!opt.contains("--fonts")) return Usage();
      const auto art = zv::art::MakeAll(opt["--fonts"], draft);
      zv::art::WriteAll(art, opt["--out"]);
      for (const auto& a : art)
        std::printf("%-13s %3dx%-3d %6zu of %6zu bytes%s\n", a.picture->file, a.image.width, a.image.height,
                    a.file.size(), a.picture->slot, a.file.size() > a.picture->slot ? "  OVER ITS SLOT" : "");
    } else {
      if (!opt.contains("--art") || !opt.contains("--issue")) return Usage();
      zv::art::MakeContactSheet(opt["--art"], opt["--issue"], opt["--sheet"]);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "artgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
