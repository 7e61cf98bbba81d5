// What showing the screen in the window costs the program (its CPU time; the X server's share
// is not in it), at 2x, against copying one 1280x960 frame: the whole picture changed (a
// palette entry), one row changed, nothing changed, a text screen with one cell changed, and
// the whole picture fitted into a 1500x800 window. Needs a display (Xvfb will do); on a busy
// machine run it with --benchmark_repetitions=5, whose medians the ratios then take.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "figure_reporter.h"
#include "platform/dos/ports.h"
#include "platform/sdl/sdl_host.h"
#include "platform/video/bgi_driver.h"

namespace zv {
namespace {

constexpr int kFrameWidth = Screen::kWidth * 2, kFrameHeight = Screen::kHeight * 2;

Screen PictureScreen() {
  Screen screen;
  screen.mode = DisplayMode::kGraphics;
  screen.palette = StandardVgaPalette();
  for (std::size_t i = 0; i < screen.pixels.size(); ++i) screen.pixels[i] = static_cast<std::uint8_t>(i * 31 + i / 640);
  return screen;
}

// `change` alters the screen before each present.
template <typename Change>
void Present(benchmark::State& state, Scaling scaling, int width, int height, Screen screen, Change change) {
  RealClock clock;
  std::string error;
  // Without a display the window is SDL's offscreen one, named here as the program itself
  // would never choose it: the pixels are drawn all the same.
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  WindowSettings window{"present_bench", "present_bench", "present_bench"};
  window.scaling = scaling;
  auto host = SdlHost::Create(clock, std::move(window), error);
  if (!host) {
    state.SkipWithError(("no window: " + error).c_str());
    return;
  }
  host->Resize(width, height);
  const PortState ports;
  host->Present(screen, ports);
  int n = 0;
  for (auto _ : state) {
    change(screen, n++);
    host->Present(screen, ports);
  }
}

void BM_WholePicture(benchmark::State& state) {
  Present(state, Scaling::kInteger, kFrameWidth, kFrameHeight, PictureScreen(),
          [](Screen& s, int n) { s.palette[7].r = static_cast<std::uint8_t>(n % 64); });
}
BENCHMARK(BM_WholePicture)->Unit(benchmark::kMicrosecond);

void BM_OneRow(benchmark::State& state) {
  Present(state, Scaling::kInteger, kFrameWidth, kFrameHeight, PictureScreen(),
          [](Screen& s, int n) { s.pixel(n % 640, 240) ^= 1; });
}
BENCHMARK(BM_OneRow)->Unit(benchmark::kMicrosecond);

void BM_Unchanged(benchmark::State& state) {
  Present(state, Scaling::kInteger, kFrameWidth, kFrameHeight, PictureScreen(), [](Screen&, int) {});
}
BENCHMARK(BM_Unchanged)->Unit(benchmark::kMicrosecond);

void BM_TextCell(benchmark::State& state) {
  Present(state, Scaling::kInteger, kFrameWidth, kFrameHeight, Screen{},
          [](Screen& s, int n) { s.cell(n % 80, 12).ch = static_cast<std::uint8_t>('A' + n % 26); });
}
BENCHMARK(BM_TextCell)->Unit(benchmark::kMicrosecond);

void BM_WholePictureFitted(benchmark::State& state) {
  Present(state, Scaling::kFit, 1500, 800, PictureScreen(),
          [](Screen& s, int n) { s.palette[7].r = static_cast<std::uint8_t>(n % 64); });
}
BENCHMARK(BM_WholePictureFitted)->Unit(benchmark::kMicrosecond);

// The peer: one frame of the window's size copied once.
void BM_CopyFrame(benchmark::State& state) {
  std::vector<std::uint32_t> from(kFrameWidth * kFrameHeight, 0x123456), to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size() * sizeof from[0]);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CopyFrame)->Unit(benchmark::kMicrosecond);

// After the table, each present against copying one frame.
void PrintRatios(const bench::Figures& cpu) {
  const auto copy = cpu.find("BM_CopyFrame");
  if (copy == cpu.end()) return;
  for (const auto& [name, time] : cpu)
    if (name != copy->first)
      std::printf("%-24s %9.1f us CPU a present: %6.2f x copying one frame (%.1f us)\n", name.c_str(), time,
                  time / copy->second, copy->second);
}

}  // namespace
}  // namespace zv

int main(int argc, char** argv) {
  zv::bench::FigureReporter reporter([](const auto& run) { return run.GetAdjustedCPUTime(); }, zv::PrintRatios);
  return zv::bench::RunBenchmarks(argc, argv, reporter);
}
