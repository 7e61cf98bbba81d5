// Copying the 48 resource files of issue #1 out of the program file, with the console's
// progress and every entry's checksum, against reading each entry whole and writing it plainly
// (what `cat` of each slice into its file would do); the same for an issue of 4.44 MB, issue
// #1's entries each repeated to some five times their size (a bigger issue's pictures and
// music). At the end: the ratios of the two from this one run (medians when repeated), and
// for issue #1 the ratio of the least a copy under the copy-out's rules can take.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <array>
#include <map>
#include <span>

#include "core/exits.h"
#include "core/resources.h"
#include "figure_reporter.h"
#include "core/zv.h"
#include "pack.h"
#include "platform/host/headless_host.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

// The 48 files' bytes of the large issue, against issue #1's 850 003.
constexpr std::int64_t kLargeIssueFiles = 4'440'000;

struct Program {
  fs::path dir;
  fs::path file;
  pack::Packed packed;  // the entries' names point into it
  std::vector<ResourceEntry> entries;
  std::vector<std::uint8_t> container;
  std::int64_t fileBytes = 0;  // of the 48 files, without the catalogue and the store

  // `filesBytes` 0: issue #1 as packed; else its entries each repeated over a size that makes
  // the 48 files that many bytes.
  Program(const char* name, std::int64_t filesBytes) : dir(fs::absolute(fs::temp_directory_path() / name)), file(dir / "zedo#1.exe") {
    std::vector<pack::Diagnostic> diags;
    packed = *pack::PackIssue({ZV_ISSUE, ZV_GENERATED}, diags);
    std::int64_t issueFiles = 0;
    for (const auto& e : packed.directory)
      if (!e.name.empty()) issueFiles += e.size;
    std::size_t at = 0;
    for (const auto& e : packed.directory) {
      const auto bytes = std::span(packed.container).subspan(at, static_cast<std::size_t>(e.size));
      at += bytes.size();
      std::size_t size = bytes.size();
      if (filesBytes > 0 && !e.name.empty()) size = static_cast<std::size_t>(e.size * filesBytes / issueFiles);
      for (std::size_t i = 0; i < size; ++i) container.push_back(bytes[i % bytes.size()]);
      const auto entry = std::span(container).last(size);
      entries.push_back({e.name, static_cast<std::int32_t>(size), EntryChecksum(entry)});
      if (!e.name.empty()) fileBytes += static_cast<std::int64_t>(size);
    }
    fs::create_directories(dir);
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(container.data()),
                                                static_cast<std::streamsize>(container.size()));
  }
};

const Program& TheProgram() {
  static const Program program("zv-extract-bench", 0);
  return program;
}

const Program& TheLargeProgram() {
  static const Program program("zv-extract-bench-large", kLargeIssueFiles);
  return program;
}

// Both copies run as the magazine does, in the directory they fill with names of it ("."), so
// that neither pays for walking a long path once or twice a file.
void EnterNewDirectory(const Program& p, const fs::path& out) {
  fs::current_path(p.dir);
  fs::remove_all(out);
  fs::create_directories(out);
  fs::current_path(out);
}

void ExtractAll(benchmark::State& state, const Program& p) {
  const fs::path out = p.dir / "run";
  for (auto _ : state) {
    state.PauseTiming();
    EnterNewDirectory(p, out);
    RealClock clock;
    HeadlessHost host(clock);
    Machine machine(clock, host, ".");
    Zv zv(machine);
    zv.resources.programFilePath = p.file.string();
    zv.resources.entries = p.entries;
    MeasureProgramFile(zv);
    state.ResumeTiming();
    const int code = RunGuarded(zv, [&zv] {
      RunResourcePhase(zv);
      return 0;
    });
    if (code != 0) state.SkipWithError(host.diagnostics().empty() ? "the copy-out stopped" : host.diagnostics()[0].c_str());
  }
  state.SetBytesProcessed(state.iterations() * p.fileBytes);
}
void BM_ExtractAll(benchmark::State& state) { ExtractAll(state, TheProgram()); }
BENCHMARK(BM_ExtractAll)->Unit(benchmark::kMillisecond);
void BM_ExtractLargeIssue(benchmark::State& state) { ExtractAll(state, TheLargeProgram()); }
BENCHMARK(BM_ExtractLargeIssue)->Unit(benchmark::kMillisecond);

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
  state.SetBytesProcessed(state.iterations() * p.fileBytes);
}
BENCHMARK(BM_CheckAllPresent)->Unit(benchmark::kMillisecond);

// The copy-out's peers: each named entry read and written under its name (the plain copy),
// and the least a copy can do under the copy-out's rules, as a yardstick between the two: the
// same reads and writes, but each file under a temporary name made new (O_EXCL) and every one
// renamed only after the last is written, and the catalogue and the article store read too,
// every entry's checksum taken. What the copy-out takes beyond that is its own.
void CopyEntries(benchmark::State& state, const Program& p, const char* into, bool underTheRules) {
  const fs::path out = p.dir / into;
  std::vector<std::string> temporary, named;
  for (const auto& e : p.entries)
    if (!e.name.empty()) temporary.push_back(std::string(e.name) + ".1.tmp~"), named.emplace_back(e.name);
  const int flags = underTheRules ? O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC : O_WRONLY | O_CREAT | O_TRUNC;
  for (auto _ : state) {
    state.PauseTiming();
    EnterNewDirectory(p, out);
    state.ResumeTiming();
    const int program = ::open(p.file.c_str(), O_RDONLY);
    std::vector<std::uint8_t> entry;
    off_t at = 0;
    std::size_t file = 0;
    std::uint32_t sums = 0;
    for (const auto& e : p.entries) {
      if (underTheRules || !e.name.empty()) {
        entry.resize(static_cast<std::size_t>(e.size));
        if (::pread(program, entry.data(), entry.size(), at) != e.size) state.SkipWithError("read failed");
        if (underTheRules) sums ^= EntryChecksum(entry);
      }
      if (!e.name.empty()) {
        const auto& name = underTheRules ? temporary[file] : named[file];
        ++file;
        const int fd = ::open(name.c_str(), flags, underTheRules ? 0666 : 0644);
        if (::write(fd, entry.data(), entry.size()) != e.size) state.SkipWithError("write failed");
        ::close(fd);
      }
      at += e.size;
    }
    if (underTheRules)
      for (std::size_t i = 0; i < named.size(); ++i) ::rename(temporary[i].c_str(), named[i].c_str());
    benchmark::DoNotOptimize(sums);
    ::close(program);
  }
  state.SetBytesProcessed(state.iterations() * p.fileBytes);
}
void BM_PlainCopy(benchmark::State& state) { CopyEntries(state, TheProgram(), "cat", false); }
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond);
void BM_PlainCopyLargeIssue(benchmark::State& state) { CopyEntries(state, TheLargeProgram(), "cat", false); }
BENCHMARK(BM_PlainCopyLargeIssue)->Unit(benchmark::kMillisecond);
void BM_LeastUnderTheRules(benchmark::State& state) { CopyEntries(state, TheProgram(), "least", true); }
BENCHMARK(BM_LeastUnderTheRules)->Unit(benchmark::kMillisecond);

// After the table, the copy-out's time over the plain copy's.
void PrintRatio(const bench::Figures& times) {
  constexpr std::array<std::array<const char*, 3>, 2> kPairs = {{
      {"issue #1 (850 KB)", "BM_ExtractAll", "BM_PlainCopy"},
      {"the large issue (4.44 MB)", "BM_ExtractLargeIssue", "BM_PlainCopyLargeIssue"},
  }};
  for (const auto& [what, oursName, plainName] : kPairs) {
    const auto ours = times.find(oursName), plain = times.find(plainName);
    if (ours == times.end() || plain == times.end()) continue;
    std::printf("%s: copy-out %.2f ms, plain copy %.2f ms: ratio %.2f\n", what, ours->second, plain->second,
                ours->second / plain->second);
  }
  const auto least = times.find("BM_LeastUnderTheRules"), plain = times.find("BM_PlainCopy");
  if (least != times.end() && plain != times.end())
    std::printf("issue #1, the least under the copy-out's rules: %.2f ms: ratio %.2f\n", least->second,
                least->second / plain->second);
}

}  // namespace
}  // namespace zv

int main(int argc, char** argv) {
  zv::bench::FigureReporter reporter([](const auto& run) { return run.GetAdjustedRealTime(); }, zv::PrintRatio);
  return zv::bench::RunBenchmarks(argc, argv, reporter);
}
