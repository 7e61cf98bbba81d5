// Decode-and-draw throughput of the magazine's GIF decoder against giflib's decode into a
// buffer (DGifSlurp), on the same files in one run: a 640x480 photo-like picture made here,
// and every picture of the issue (issue/**/*.gif) once there are any. At the end the ratio of
// the two rates is printed for each file; above 1 means ours is faster. The rate of putpixel
// alone on as many pixels shows how much of ours is drawing.
//
// Ours draws through putpixel onto the screen in instant mode, with the real clock that the
// drawing primitives look at, as in the reader's run with ZV_DRAW_SPEED=0.

#include <benchmark/benchmark.h>
#include <gif_lib.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "gif/gif_picture.h"
#include "platform/host/headless_host.h"
#include "platform/host/machine.h"

namespace zv {
namespace {

int WriteToString(GifFileType* gif, const GifByteType* bytes, int length) {
  static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
  return length;
}

// Smooth shading with grain, 256 colours, as a scanned photo has.
std::string PhotoLikeGif() {
  constexpr int kWidth = 640, kHeight = 480;
  std::vector<GifColorType> colours(256);
  for (int i = 0; i < 256; ++i)
    colours[static_cast<std::size_t>(i)] = {static_cast<GifByteType>(i), static_cast<GifByteType>(255 - i / 2),
                                            static_cast<GifByteType>(i * 3)};
  ColorMapObject* map = GifMakeMapObject(256, colours.data());
  std::string out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, WriteToString, &error);
  EGifPutScreenDesc(gif, kWidth, kHeight, 8, 0, map);
  EGifPutImageDesc(gif, 0, 0, kWidth, kHeight, false, nullptr);
  std::mt19937 random(1);
  std::vector<GifPixelType> row(kWidth);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const double shade = (x + 2.0 * y) / (kWidth + 2.0 * kHeight) + 0.15 * std::sin(x / 37.0) * std::cos(y / 23.0);
      const int v = static_cast<int>(std::lround(shade * 230)) + static_cast<int>(random() % 5);
      row[static_cast<std::size_t>(x)] = static_cast<GifPixelType>(std::clamp(v, 0, 255));
    }
    EGifPutLine(gif, row.data(), kWidth);
  }
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
  return out;
}

struct Picture {
  std::string label;
  std::filesystem::path path;
  std::int64_t pixels = 0;
};

// Width times height of the first image, as giflib reads it; 0 when it cannot.
std::int64_t FirstImagePixels(const std::filesystem::path& path) {
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  if (!gif) return 0;
  std::int64_t pixels = 0;
  if (DGifSlurp(gif) == GIF_OK && gif->ImageCount > 0)
    pixels = static_cast<std::int64_t>(gif->SavedImages[0].ImageDesc.Width) * gif->SavedImages[0].ImageDesc.Height;
  DGifCloseFile(gif, &error);
  return pixels;
}

void BM_Ours(benchmark::State& state, const Picture& p) {
  RealClock clock;
  HeadlessHost host(clock);
  Machine machine(clock, host, p.path.parent_path());
  machine.screen.mode = DisplayMode::kGraphics;
  std::uint16_t strip = 0;
  const std::string name = p.path.filename().string();
  for (auto _ : state) {
    auto picture = GifPicture::open(machine.files, machine.gfx, strip, name, false, 0, 0, false);
    picture->draw();
    if (picture->status() != GifStatus::kOk) {
      state.SkipWithError(("status " + std::to_string(static_cast<int>(picture->status()))).c_str());
      return;
    }
    picture.reset();
  }
  state.counters["pixels/s"] =
      benchmark::Counter(static_cast<double>(p.pixels * state.iterations()), benchmark::Counter::kIsRate);
}

// What ours cannot go below: the same number of pixels through putpixel alone, row by row.
void BM_PutPixelAlone(benchmark::State& state, const Picture& p) {
  RealClock clock;
  HeadlessHost host(clock);
  Machine machine(clock, host, ".");
  machine.screen.mode = DisplayMode::kGraphics;
  for (auto _ : state) {
    for (std::int64_t i = 0; i < p.pixels; ++i)
      machine.gfx.putpixel(static_cast<int>(i % 640), static_cast<int>(i / 640 % 480), static_cast<std::uint8_t>(i));
  }
  state.counters["pixels/s"] =
      benchmark::Counter(static_cast<double>(p.pixels * state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Giflib(benchmark::State& state, const Picture& p) {
  for (auto _ : state) {
    int error = 0;
    GifFileType* gif = DGifOpenFileName(p.path.c_str(), &error);
    if (!gif || DGifSlurp(gif) != GIF_OK) {
      state.SkipWithError("giflib cannot read the file");
      if (gif) DGifCloseFile(gif, &error);
      return;
    }
    benchmark::DoNotOptimize(gif->SavedImages[0].RasterBits);
    DGifCloseFile(gif, &error);
  }
  state.counters["pixels/s"] =
      benchmark::Counter(static_cast<double>(p.pixels * state.iterations()), benchmark::Counter::kIsRate);
}

// Prints the table as usual, and after it ours / giflib for every file.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    // With repetitions the median stands for the file; without, its one run.
    for (const Run& run : runs) {
      const auto it = run.counters.find("pixels/s");
      if (run.error_occurred || it == run.counters.end()) continue;
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      rates_[run.run_name.function_name] = it->second.value;
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const auto& [name, ours] : rates_) {
      if (name.rfind("ours/", 0) != 0) continue;
      const std::string file = name.substr(5);
      const auto giflib = rates_.find("giflib/" + file);
      if (giflib == rates_.end()) continue;
      const auto alone = rates_.find("putpixel/" + file);
      std::printf("%-32s ours %6.1f Mpixel/s, giflib %6.1f Mpixel/s: ratio %.2f", file.c_str(), ours / 1e6,
                  giflib->second / 1e6, ours / giflib->second);
      if (alone != rates_.end()) std::printf(" (putpixel alone %.1f Mpixel/s)", alone->second / 1e6);
      std::printf("\n");
    }
  }

 private:
  std::map<std::string, double> rates_;
};

}  // namespace
}  // namespace zv

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);

  std::string pattern = (std::filesystem::temp_directory_path() / "zv-gif-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return 1;
  const std::filesystem::path scratch = pattern;

  std::vector<zv::Picture> pictures;
  const auto photo = scratch / "photo.gif";
  std::ofstream(photo, std::ios::binary) << zv::PhotoLikeGif();
  pictures.push_back({"photo640x480", photo, zv::FirstImagePixels(photo)});

  // The issue's pictures, where the source tree has them.
  const auto issue = std::filesystem::path(__FILE__).parent_path().parent_path() / "issue";
  std::error_code ec;
  if (std::filesystem::is_directory(issue, ec))
    for (const auto& entry : std::filesystem::recursive_directory_iterator(issue, ec)) {
      std::string extension = entry.path().extension().string();
      for (auto& ch : extension) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      if (extension == ".gif") pictures.push_back({entry.path().filename().string(), entry.path(), zv::FirstImagePixels(entry.path())});
    }

  for (const auto& p : pictures) {
    if (p.pixels == 0) continue;  // not a picture giflib can read
    benchmark::RegisterBenchmark(("ours/" + p.label).c_str(), zv::BM_Ours, p);
    benchmark::RegisterBenchmark(("giflib/" + p.label).c_str(), zv::BM_Giflib, p);
    benchmark::RegisterBenchmark(("putpixel/" + p.label).c_str(), zv::BM_PutPixelAlone, p);
  }

  zv::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::filesystem::remove_all(scratch, ec);
  return 0;
}
