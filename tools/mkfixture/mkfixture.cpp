// mkfixture MANIFEST OUT-DIR: writes a small fixture issue with every file the manifest names:
// a tiny valid file of each kind, a catalogue of 119 entries and short articles. Tests pack it.

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "fixtures.h"
#include "pack.h"
#include "sfx.h"
#include "write_file.h"

namespace {

namespace fs = std::filesystem;

// A 1x1 GIF87a: two colours, one black pixel, its trailer.
const std::vector<std::uint8_t> kTinyGif = {'G',  'I',  'F',  '8',  '7',  'a',  1,    0,    1,    0,    0x80, 0,
                                            0,    0,    0,    0,    0xFF, 0xFF, 0xFF, 0x2C, 0,    0,    0,    0,
                                            1,    0,    1,    0,    0,    2,    2,    0x44, 0x01, 0,    0x3B};

// 64 samples of a square wave, as an 8000 Hz VOC and a 22050 Hz WAV.
std::vector<std::uint8_t> TinyVoc() {
  std::vector<std::uint8_t> samples;
  for (int i = 0; i < 64; ++i) samples.push_back(i % 8 < 4 ? 0x90 : 0x70);
  return zv::modwriter::VocFile(samples, 8000);
}

std::vector<std::uint8_t> TinyWav() {
  std::vector<std::uint8_t> samples;
  for (int i = 0; i < 64; ++i) samples.push_back(i % 16 < 8 ? 0xA0 : 0x60);
  return zv::modwriter::WavFile(samples, 22050);
}

std::vector<std::uint8_t> FileFor(const std::string& name) {
  using zv::modwriter::Format;
  const auto ext = name.substr(name.find_last_of('.') + 1);
  if (ext == "gif") return kTinyGif;
  if (ext == "mod") return zv::modwriter::ModuleWithChannels(Format::kMod, 4);
  // GOD mode's tune is waited for until its second order: it gets there at once.
  if (name == "perwarez.s3m") return zv::modwriter::FastSong(2);
  if (ext == "s3m") return zv::modwriter::ModuleWithChannels(Format::kS3m, 8);
  if (ext == "mtm") return zv::modwriter::SmallMtm();
  if (ext == "voc") return TinyVoc();
  if (ext == "wav") return TinyWav();
  const std::string text = "Fixture issue: " + name + "\n";
  return {text.begin(), text.end()};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: mkfixture MANIFEST OUT-DIR\n");
    return 2;
  }
  const fs::path out = argv[2];
  std::vector<zv::pack::Diagnostic> diags;
  const auto manifest = zv::pack::ReadManifest(argv[1], diags);
  for (const auto& d : diags) std::fprintf(stderr, "%s\n", d.Text().c_str());
  if (manifest.empty()) return 1;
  fs::create_directories(out);
  fs::copy_file(argv[1], out / "manifest", fs::copy_options::overwrite_existing);
  // The settings (its code word) and credits as they stand beside the manifest.
  for (const char* file : {"settings", "credits"})
    fs::copy_file(fs::path(argv[1]).parent_path() / file, out / file, fs::copy_options::overwrite_existing);
  bool ok = true;
  for (const auto& e : manifest) {
    if (e.source == "catalogue" || e.source == "store" || e.source.rfind("build:", 0) == 0) continue;
    fs::create_directories((out / e.source).parent_path());
    ok = zv::tools::WriteFile(out / e.source, FileFor(e.name)) && ok;
  }
  // 15 sections of one picture item and six or seven articles each: 119 entries.
  fs::create_directories(out / "articles");
  std::string catalogue = "# The fixture issue's catalogue.\n";
  int item = 0;
  for (int slot = 1; slot <= 15; ++slot) {
    catalogue += "P\t" + std::to_string(slot) + "\t\xE2\x8C\xA0Rovat " + std::to_string(slot) + "\n";
    ++item;
    const int articles = slot <= 14 ? 7 : 6;
    for (int a = 0; a < articles; ++a, ++item) {
      const std::string file = "articles/cikk" + std::to_string(item) + ".txt";
      catalogue += std::string(slot == 12 && a >= 1 ? "B" : "C") + "\t" + file + "\tCikk " + std::to_string(item) + "\n";
      std::string text = "Cikk " + std::to_string(item) + "\n\nA teszt kiadv\xC3\xA1ny sz\xC3\xB6vege.\n";
      ok = zv::tools::WriteFile(out / file, text) && ok;
    }
  }
  ok = zv::tools::WriteFile(out / "catalogue", catalogue) && ok;
  if (!ok) {
    std::fprintf(stderr, "mkfixture: cannot write %s\n", out.string().c_str());
    return 1;
  }
  return 0;
}
