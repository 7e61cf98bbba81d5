// resource_start PROGRAM-FILE: what zedo#1.exe does first, on the headless machine and without
// a window: the resource phase in the current directory, out of PROGRAM-FILE (the built
// zedo#1.exe), with the program's own signal handling. Ends with the run's exit code; the
// diagnostics on standard error. The e2e tests start many at once in one directory.
#include <cstdio>

#include "app/stop_signals.h"
#include "core/exits.h"
#include "core/resources.h"
#include "core/zv.h"
#include "platform/host/headless_host.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: resource_start PROGRAM-FILE\n");
    return 2;
  }
  zv::RealClock clock;
  zv::HeadlessHost host(clock);
  zv::Machine machine(clock, host, ".");
  zv::StopSignal stop;
  zv::CatchStopSignals(stop);
  machine.WatchStopSignal(&stop);
  zv::Zv zv(machine);
  zv.resources.programFilePath = argv[1];
  zv.resources.entries = zv::IssueResourceDirectory();
  const int code = zv::RunGuarded(zv, [&zv] {
    zv::MeasureProgramFile(zv);
    zv::RunResourcePhase(zv);
    return 0;
  });
  for (const auto& line : host.diagnostics()) std::fprintf(stderr, "%s\n", line.c_str());
  return code;
}
