// zvtrack: compiles the notation of NOTATION.md into MOD, S3M and MTM files, and writes the
// issue's effect samples and the module fixtures of the tests.

#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures.h"
#include "notation.h"
#include "sfx.h"
#include "write_file.h"

namespace {

constexpr const char* kUsage =
    "usage: zvtrack build SOURCE OUTPUT   compile a notation source into a module\n"
    "       zvtrack sfx OUTDIR            write 3.voc and reccs.wav\n"
    "       zvtrack fixtures OUTDIR       write the module fixtures of the tests\n";

// Turns a false from WriteFile into an exception, so that main's one handler reports the path and
// ends with status 1.
void Write(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  if (!zv::tools::WriteFile(path, bytes)) throw std::runtime_error("cannot write " + path.string());
}

// The source is read in binary, so line ends reach the compiler as they stand, and it drops a '\r'
// itself. The module is built in full before Write is called, so a faulty source leaves an
// existing output file as it was.
int Build(const std::string& source, const std::string& output) {
  std::ifstream in(source, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + source);
  std::ostringstream text;
  text << in.rdbuf();
  Write(output, zv::modwriter::BuildModule(text.str(), source));
  return 0;
}

int Sfx(const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir);
  Write(dir / "3.voc", zv::modwriter::MakePageTurnVoc());
  Write(dir / "reccs.wav", zv::modwriter::MakeSwitchOffWav());
  return 0;
}

}  // namespace

// The arguments are counted without the program's name. Status 0 means success and 1 an exception,
// such as a notation error or a failed write; a wrong command or argument count prints the usage
// and gives 2.
int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  try {
    if (args.size() == 3 && args[0] == "build") return Build(args[1], args[2]);
    if (args.size() == 2 && args[0] == "sfx") return Sfx(args[1]);
    if (args.size() == 2 && args[0] == "fixtures") {
      zv::modwriter::WriteFixtures(args[1]);
      return 0;
    }
    std::cerr << kUsage;
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "zvtrack: " << e.what() << '\n';
    return 1;
  }
}
