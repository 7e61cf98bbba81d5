// Copying the 48 resource files of issue #1 out of the program file, with the console's
// progress rewritten after every block and byte, against writing the same bytes plainly
// (what `cat` of each slice into its file would do).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <fstream>

#include "core/resources.h"
#include "core/zv.h"
#include "pack.h"
#include "platform/host/headless_host.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

struct Program {
  fs::path dir = fs::temp_directory_path() / "zv-extract-bench";
  fs::path file = dir / "zedo#1.exe";
  std::vector<ResourceEntry> entries;
  pack::Packed packed;
  Program() {
    std::vector<pack::Diagnostic> diags;
    packed = *pack::PackIssue({ZV_ISSUE, ZV_GENERATED}, diags);
    for (const auto& e : packed.directory) entries.push_back({e.name, e.size});
    fs::create_directories(dir);
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(packed.container.data()),
                                                static_cast<std::streamsize>(packed.container.size()));
  }
};

const Program& TheProgram() {
  static const Program program;
  return program;
}

void BM_ExtractAll(benchmark::State& state) {
  const Program& p = TheProgram();
  const fs::path out = p.dir / "run";
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(out);
    fs::create_directories(out);
    RealClock clock;
    HeadlessHost host(clock);
    Machine machine(clock, host, out);
    Zv zv(machine);
    zv.resources.programFilePath = p.file.string();
    zv.resources.entries = p.entries;
    MeasureProgramFile(zv);
    state.ResumeTiming();
    RunResourcePhase(zv);
  }
  state.SetBytesProcessed(state.iterations() * 850003);
}
BENCHMARK(BM_ExtractAll)->Unit(benchmark::kMillisecond);

void BM_PlainCopy(benchmark::State& state) {
  const Program& p = TheProgram();
  const fs::path out = p.dir / "cat";
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(out);
    fs::create_directories(out);
    state.ResumeTiming();
    std::size_t at = 0;
    for (const auto& e : p.entries) {
      if (!e.name.empty()) {
        const int fd = ::open((out / std::string(e.name)).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (::write(fd, p.packed.container.data() + at, e.size) != e.size) state.SkipWithError("write failed");
        ::close(fd);
      }
      at += e.size;
    }
  }
  state.SetBytesProcessed(state.iterations() * 850003);
}
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zv

BENCHMARK_MAIN();
