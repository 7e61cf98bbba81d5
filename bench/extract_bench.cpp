// Copying the 48 resource files of issue #1 out of the program file, with the console's
// progress rewritten after every block and byte and the program file checked first, against
// reading each entry whole and writing it plainly (what `cat` of each slice into its file
// would do). At the end: the ratio of the two from this one run.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>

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
    for (const auto& e : packed.directory) entries.push_back({e.name, e.size, e.crc});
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

// Every later start: the 48 files are present and checked, sizes and checksums, nothing copied.
void BM_CheckAllPresent(benchmark::State& state) {
  const Program& p = TheProgram();
  const fs::path out = p.dir / "present";
  fs::remove_all(out);
  fs::create_directories(out);
  RealClock clock;
  HeadlessHost host(clock);
  Machine machine(clock, host, out);
  Zv zv(machine);
  zv.resources.programFilePath = p.file.string();
  zv.resources.entries = p.entries;
  MeasureProgramFile(zv);
  RunResourcePhase(zv);
  for (auto _ : state)
    if (CheckResourceFiles(zv)) state.SkipWithError("the files copied out do not pass the check");
  state.SetBytesProcessed(state.iterations() * 850003);
}
BENCHMARK(BM_CheckAllPresent)->Unit(benchmark::kMillisecond);

void BM_PlainCopy(benchmark::State& state) {
  const Program& p = TheProgram();
  const fs::path out = p.dir / "cat";
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(out);
    fs::create_directories(out);
    state.ResumeTiming();
    const int program = ::open(p.file.c_str(), O_RDONLY);
    std::vector<std::uint8_t> entry;
    off_t at = 0;
    for (const auto& e : p.entries) {
      if (!e.name.empty()) {
        entry.resize(static_cast<std::size_t>(e.size));
        if (::pread(program, entry.data(), entry.size(), at) != e.size) state.SkipWithError("read failed");
        const int fd = ::open((out / std::string(e.name)).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (::write(fd, entry.data(), entry.size()) != e.size) state.SkipWithError("write failed");
        ::close(fd);
      }
      at += e.size;
    }
    ::close(program);
  }
  state.SetBytesProcessed(state.iterations() * 850003);
}
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond);

// Prints the table as usual, and after it the copy-out's time over the plain copy's.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    // With repetitions the median stands for the benchmark; without, its one run.
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      times_[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const auto ours = times_.find("BM_ExtractAll"), plain = times_.find("BM_PlainCopy");
    if (ours == times_.end() || plain == times_.end()) return;
    std::printf("copy-out %.2f ms, plain copy %.2f ms: ratio %.2f\n", ours->second, plain->second,
                ours->second / plain->second);
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace
}  // namespace zv

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  zv::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
