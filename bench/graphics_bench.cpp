// Drawing throughput in instant mode.

#include <benchmark/benchmark.h>

#include "platform/video/bgi_driver.h"
#include "platform/host/headless_host.h"
#include "platform/host/machine.h"

namespace zv {
namespace {

// The real clock, as the reader's run has it: every primitive looks at it to keep the pace.
struct Bench {
  RealClock clock;
  HeadlessHost host{clock};
  Machine machine{clock, host, "."};
  Bench() {
    machine.screen.mode = DisplayMode::kGraphics;
    machine.screen.palette = StandardVgaPalette();
  }
};

void BM_Line(benchmark::State& state) {
  Bench b;
  std::int64_t pixels = 0;
  int i = 0;
  for (auto _ : state) {
    b.machine.gfx.setcolor(static_cast<std::uint8_t>(i));
    b.machine.gfx.line(0, i % 480, 639, 479 - i % 480);  // 640 pixels
    pixels += 640;
    ++i;
  }
  state.counters["pixels/s"] = benchmark::Counter(static_cast<double>(pixels), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Line);

void BM_PutPixel(benchmark::State& state) {
  Bench b;
  std::int64_t pixels = 0;
  for (auto _ : state) {
    for (int x = 0; x < 640; ++x) b.machine.gfx.putpixel(x, static_cast<int>(pixels / 640 % 480), 7);
    pixels += 640;
  }
  state.counters["pixels/s"] = benchmark::Counter(static_cast<double>(pixels), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PutPixel);

}  // namespace
}  // namespace zv

BENCHMARK_MAIN();
