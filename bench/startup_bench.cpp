// Start-up to the main menu's first page (with -n, drawing instantly, No Sound), held against
// the waits the program asks for on the way (its delays and retraces): on the virtual clock
// nothing else passes time, so its run is the measure of the waits; then the real clock with no
// window, and the real clock in the window when there is a display. The ratio says what the
// start-up costs beyond its deliberate waits; 1.00 is nothing.
// Each is run on a later start (the resource files already there) and on a first start,
// which copies them out first. With --tiny only the virtual clock's runs, which take no real
// time: the check that the benchmark still works.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "app/startup.h"
#include "core/resources.h"
#include "core/zv.h"
#include "pack.h"
#include "platform/host/headless_host.h"
#include "platform/host/machine.h"
#include "platform/sdl/sdl_host.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

Micros StartOnce(Clock& clock, Host& host, const fs::path& dir, const fs::path& program,
                 const std::vector<ResourceEntry>& entries) {
  Machine machine(clock, host, dir);
  machine.SetDrawSpeed(0);
  Zv zv(machine);
  zv.args = {"-n"};
  zv.resources.programFilePath = program.string();
  zv.resources.entries = entries;
  const Micros start = clock.Now();
  StartUpToMenu(zv);
  const Micros took = clock.Now() - start;
  machine.kit.CloseSoundSystem();
  return took;
}

}  // namespace
}  // namespace zv

int main(int argc, char** argv) {
  using namespace zv;
  const bool tiny = argc > 1 && std::string_view(argv[1]) == "--tiny";
  std::vector<pack::Diagnostic> diagnostics;
  const auto packed = pack::PackIssue({ZV_ISSUE, ZV_GENERATED}, diagnostics);
  if (!packed) {
    std::fprintf(stderr, "startup_bench: issue #1 does not pack\n");
    return 1;
  }
  std::vector<ResourceEntry> entries;
  for (const auto& e : packed->directory) entries.push_back({e.name, e.size, e.crc});

  const fs::path dir = fs::temp_directory_path() / "zv-startup-bench";
  const auto fresh = [&](bool extracted) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "zedo#1.exe", std::ios::binary)
        .write(reinterpret_cast<const char*>(packed->container.data()), static_cast<std::streamsize>(packed->container.size()));
    // A later run's sound settings: No Sound, so no setup dialog waits for keys.
    std::ofstream(dir / "ZV.CFG", std::ios::binary).write("\4\0\1\0\377\377\377\377\377\377\104\254\0\0", 14);
    if (extracted) {
      RealClock clock;
      HeadlessHost host(clock);
      Machine machine(clock, host, dir);
      Zv zv(machine);
      zv.resources.programFilePath = (dir / "zedo#1.exe").string();
      zv.resources.entries = entries;
      MeasureProgramFile(zv);
      RunResourcePhase(zv);
    }
  };

  std::printf("%-34s %10s %10s %7s\n", "start-up to the menu", "took (s)", "waits (s)", "ratio");
  Micros waits = 1;
  const auto report = [&waits](const std::string& what, Micros took) {
    std::printf("%-34s %10.3f %10.3f %7.3f\n", what.c_str(), static_cast<double>(took) / 1e6,
                static_cast<double>(waits) / 1e6, static_cast<double>(took) / static_cast<double>(waits));
  };
  for (const bool extracted : {true, false}) {
    const std::string start = extracted ? "later start" : "first start";
    {
      fresh(extracted);
      VirtualClock clock;
      clock.SetSleepRecord(false);
      HeadlessHost host(clock);
      waits = StartOnce(clock, host, dir, dir / "zedo#1.exe", entries);
      report(start + ", virtual clock", waits);
    }
    if (tiny) continue;
    {
      fresh(extracted);
      RealClock clock;
      HeadlessHost host(clock);
      report(start + ", real clock", StartOnce(clock, host, dir, dir / "zedo#1.exe", entries));
    }
    if (std::getenv("DISPLAY")) {
      fresh(extracted);
      RealClock clock;
      std::string error;
      auto host = SdlHost::Create(clock, {"startup_bench", "startup_bench", "startup_bench", dir}, error);
      if (!host) {
        std::fprintf(stderr, "startup_bench: no window: %s\n", error.c_str());
        continue;
      }
      report(start + ", real clock, window", StartOnce(clock, *host, dir, dir / "zedo#1.exe", entries));
    }
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
  return 0;
}
