#pragma once
// The benchmarks' reporter: the usual table, and after it the ratios a benchmark program
// prints from the figures of its one run. A benchmark that stops with an error makes the
// program's exit status 1, so that a broken benchmark is seen. Each benchmark's figure is taken from its run, or
// from its median when it is repeated (--benchmark_repetitions), which on a busy machine is
// the one to trust.

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zv::bench {

using Figures = std::map<std::string, double>;  // by benchmark name

class FigureReporter : public benchmark::ConsoleReporter {
 public:
  using Figure = std::function<std::optional<double>(const Run&)>;
  FigureReporter(Figure figure, std::function<void(const Figures&)> summary)
      : figure_(std::move(figure)), summary_(std::move(summary)) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) {
        failed_ = true;
        continue;
      }
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      if (const auto value = figure_(run)) figures_[run.run_name.function_name] = *value;
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    summary_(figures_);
  }
  bool failed() const { return failed_; }

 private:
  Figure figure_;
  std::function<void(const Figures&)> summary_;
  Figures figures_;
  bool failed_ = false;
};

// A counter of the run, when it has it.
inline std::optional<double> Counter(const benchmark::BenchmarkReporter::Run& run, const std::string& name) {
  const auto it = run.counters.find(name);
  if (it == run.counters.end()) return std::nullopt;
  return it->second.value;
}

// Runs the registered benchmarks with the reporter; the body of a benchmark program's main.
inline int RunBenchmarks(int argc, char** argv, FigureReporter& reporter) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return reporter.failed() ? 1 : 0;
}

}  // namespace zv::bench
