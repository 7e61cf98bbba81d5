// Decode-and-draw throughput of the magazine's GIF decoder against two peers on the same files
// in one run: giflib (DGifSlurp from memory into its own buffer) and stb_image
// (stbi_load_from_memory, which also expands the palette into RGBA). The files: the issue's
// pictures (issue/**/*.gif) in two groups, full-size (at least 600 pixels wide: the screen,
// section and article pictures) and small (buttons and icons), and four generated 640x480
// pictures: noise, photo-like, flat and an interlaced photo-like one. One iteration decodes
// every file of its group. Then the 18x18 button once more, this time the whole of what one
// button costs: open, draw and dispose for ours, open, slurp and close of the file for giflib,
// load from the file for stb_image; beside it what the file layer's own open and close cost,
// which ours pays only the first time: it keeps a small file it has read whole and, while the
// system notes no change of it, opens it again without the disk.
//
// Ours draws onto the screen with the instant drawing pace, as in the reader's run with
// ZV_DRAW_SPEED=0, with the real clock that the drawing pace looks at. At the end the ratios
// of the rates are printed: above 1 means ours is faster.

#include <benchmark/benchmark.h>
#include <gif_lib.h>
#include <stb_image.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "figure_reporter.h"
#include "gif/gif_picture.h"
#include "platform/host/headless_host.h"
#include "platform/host/machine.h"

namespace zv {
namespace {

int WriteToString(GifFileType* gif, const GifByteType* bytes, int length) {
  static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
  return length;
}

enum class Pattern { kNoise, kPhoto, kFlat };

// A 640x480 picture with a 256-entry table; an interlaced one gets its rows in file order.
std::string MakeGif(Pattern pattern, bool interlaced) {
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
  EGifPutImageDesc(gif, 0, 0, kWidth, kHeight, interlaced, nullptr);
  std::mt19937 random(1);
  std::vector<GifPixelType> pixels(static_cast<std::size_t>(kWidth) * kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      int v = 0;
      switch (pattern) {
        case Pattern::kNoise: v = static_cast<int>(random() % 256); break;
        case Pattern::kFlat: v = 77; break;
        case Pattern::kPhoto: {
          // Smooth shading with grain, as a scanned photo has.
          const double shade = (x + 2.0 * y) / (kWidth + 2.0 * kHeight) + 0.15 * std::sin(x / 37.0) * std::cos(y / 23.0);
          v = static_cast<int>(std::lround(shade * 230)) + static_cast<int>(random() % 5);
          break;
        }
      }
      pixels[static_cast<std::size_t>(y) * kWidth + x] = static_cast<GifPixelType>(std::clamp(v, 0, 255));
    }
  std::vector<int> order;
  if (interlaced) {
    for (const auto& [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}})
      for (int y = start; y < kHeight; y += step) order.push_back(y);
  } else {
    for (int y = 0; y < kHeight; ++y) order.push_back(y);
  }
  for (const int y : order) EGifPutLine(gif, &pixels[static_cast<std::size_t>(y) * kWidth], kWidth);
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
  return out;
}

struct File {
  std::string name;  // in the scratch directory, which is ours's current directory
  std::filesystem::path path;
  std::string bytes;
  int width = 0, height = 0;
};

struct Group {
  std::string label;
  std::vector<File> files;
  std::int64_t pixels = 0;
};

struct Source {
  const std::string& bytes;
  std::size_t position = 0;
};

int ReadFromMemory(GifFileType* gif, GifByteType* out, int length) {
  auto& source = *static_cast<Source*>(gif->UserData);
  const std::size_t n = std::min(static_cast<std::size_t>(length), source.bytes.size() - source.position);
  std::memcpy(out, source.bytes.data() + source.position, n);
  source.position += n;
  return static_cast<int>(n);
}

// The size of the first image, as giflib reads it; false when it cannot.
bool ReadSize(File& file) {
  Source source{file.bytes};
  int error = 0;
  GifFileType* gif = DGifOpen(&source, ReadFromMemory, &error);
  if (!gif) return false;
  const bool ok = DGifSlurp(gif) == GIF_OK && gif->ImageCount > 0;
  if (ok) file.width = gif->SavedImages[0].ImageDesc.Width, file.height = gif->SavedImages[0].ImageDesc.Height;
  DGifCloseFile(gif, &error);
  return ok;
}

void SetRate(benchmark::State& state, std::int64_t unitsPerIteration) {
  state.counters["rate"] =
      benchmark::Counter(static_cast<double>(unitsPerIteration * state.iterations()), benchmark::Counter::kIsRate);
}

// The machine that ours draws on: the reader's own, drawing instantly.
struct Reader {
  RealClock clock;
  HeadlessHost host{clock};
  Machine machine;
  explicit Reader(const std::filesystem::path& directory) : machine(clock, host, directory) {
    machine.screen.mode = DisplayMode::kGraphics;
    machine.SetDrawSpeed(0);
  }
};

bool DrawOurs(Reader& r, const File& file, benchmark::State& state) {
  std::uint16_t strip = 0;
  auto picture = GifPicture::open(r.machine.files, r.machine.gfx, strip, file.name, false, 0, 0, false);
  picture->draw();
  if (picture->status() != GifStatus::kOk) {
    state.SkipWithError((file.name + ": status " + std::to_string(static_cast<int>(picture->status()))).c_str());
    return false;
  }
  return true;
}

void BM_Ours(benchmark::State& state, const Group& g, const std::filesystem::path& directory) {
  Reader r(directory);
  for (auto _ : state)
    for (const File& f : g.files)
      if (!DrawOurs(r, f, state)) return;
  SetRate(state, g.pixels);
}

void BM_Giflib(benchmark::State& state, const Group& g) {
  for (auto _ : state)
    for (const File& f : g.files) {
      Source source{f.bytes};
      int error = 0;
      GifFileType* gif = DGifOpen(&source, ReadFromMemory, &error);
      if (!gif || DGifSlurp(gif) != GIF_OK) {
        state.SkipWithError((f.name + ": giflib cannot read it").c_str());
        if (gif) DGifCloseFile(gif, &error);
        return;
      }
      benchmark::DoNotOptimize(gif->SavedImages[0].RasterBits);
      DGifCloseFile(gif, &error);
    }
  SetRate(state, g.pixels);
}

void BM_Stb(benchmark::State& state, const Group& g) {
  for (auto _ : state)
    for (const File& f : g.files) {
      int w = 0, h = 0, channels = 0;
      stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(f.bytes.data()),
                                              static_cast<int>(f.bytes.size()), &w, &h, &channels, 0);
      if (!pixels) {
        state.SkipWithError((f.name + ": stb_image cannot read it").c_str());
        return;
      }
      benchmark::DoNotOptimize(pixels);
      stbi_image_free(pixels);
    }
  SetRate(state, g.pixels);
}

// One button the way the magazine shows it, and the same file through the peers' own file
// calls. The rate counts buttons.
void BM_OursButton(benchmark::State& state, const File& f, const std::filesystem::path& directory) {
  Reader r(directory);
  for (auto _ : state)
    if (!DrawOurs(r, f, state)) return;
  SetRate(state, 1);
}

void BM_GiflibButton(benchmark::State& state, const File& f) {
  for (auto _ : state) {
    int error = 0;
    GifFileType* gif = DGifOpenFileName(f.path.c_str(), &error);
    if (!gif || DGifSlurp(gif) != GIF_OK) {
      state.SkipWithError("giflib cannot read the button");
      if (gif) DGifCloseFile(gif, &error);
      return;
    }
    benchmark::DoNotOptimize(gif->SavedImages[0].RasterBits);
    DGifCloseFile(gif, &error);
  }
  SetRate(state, 1);
}

void BM_StbButton(benchmark::State& state, const File& f) {
  for (auto _ : state) {
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load(f.path.c_str(), &w, &h, &channels, 0);
    if (!pixels) {
      state.SkipWithError("stb_image cannot read the button");
      return;
    }
    benchmark::DoNotOptimize(pixels);
    stbi_image_free(pixels);
  }
  SetRate(state, 1);
}

// The file layer's part of ours: opening the button by its DOS name and closing it again.
void BM_FilesOpen(benchmark::State& state, const File& f, const std::filesystem::path& directory) {
  Files files(directory);
  for (auto _ : state) {
    DosFile file;
    if (files.TryOpen(f.name, DosFile::Mode::kReadWrite, file) != DosError::kNone) {
      state.SkipWithError("the file layer cannot open the button");
      return;
    }
  }
  SetRate(state, 1);
}

// After the table, ours against each peer for every group, and the button's whole cost.
void PrintRatios(const bench::Figures& rates) {
  const auto rate = [&rates](const std::string& name) {
    const auto it = rates.find(name);
    return it == rates.end() ? 0.0 : it->second;
  };
  std::printf("\n%-22s %12s %12s %12s %10s %10s\n", "Mpixel/s", "ours", "giflib", "stb_image", "/giflib", "/stb");
  for (const auto& [name, ours] : rates) {
    if (name.rfind("ours/", 0) != 0 || name == "ours/button18x18") continue;
    const std::string group = name.substr(5);
    const double giflib = rate("giflib/" + group), stb = rate("stb/" + group);
    std::printf("%-22s %12.1f %12.1f %12.1f %10.2f %10.2f\n", group.c_str(), ours / 1e6, giflib / 1e6, stb / 1e6,
                giflib > 0 ? ours / giflib : 0.0, stb > 0 ? ours / stb : 0.0);
  }
  const double ours = rate("ours/button18x18"), giflib = rate("giflib/button18x18"), stb = rate("stb/button18x18");
  const double open = rate("files-open/button18x18");
  if (ours > 0 && giflib > 0 && stb > 0) {
    std::printf("\n%-22s %12s %12s %12s %10s %10s\n", "us per button", "ours", "giflib", "stb_image", "/giflib", "/stb");
    std::printf("%-22s %12.2f %12.2f %12.2f %10.2f %10.2f\n", "button18x18", 1e6 / ours, 1e6 / giflib, 1e6 / stb,
                ours / giflib, ours / stb);
    if (open > 0)
      std::printf("%-22s %12.2f   (the file layer's open and close, which ours pays once)\n", "  files", 1e6 / open);
  }
}

}  // namespace
}  // namespace zv

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);

  std::string pattern = (std::filesystem::temp_directory_path() / "zv-gif-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return 1;
  const std::filesystem::path scratch = pattern;

  // Every file goes into the scratch directory under a name of its own.
  int made = 0;
  const auto add = [&](zv::Group& group, std::string bytes) {
    zv::File file{"g" + std::to_string(made++) + ".gif", {}, std::move(bytes)};
    file.path = scratch / file.name;
    if (!zv::ReadSize(file)) return;  // not a picture giflib can read
    std::ofstream(file.path, std::ios::binary) << file.bytes;
    group.pixels += static_cast<std::int64_t>(file.width) * file.height;
    group.files.push_back(std::move(file));
  };

  std::vector<zv::Group> groups;
  zv::Group full{"issue-full-size", {}}, small{"issue-small", {}};
  const auto issue = std::filesystem::path(__FILE__).parent_path().parent_path() / "issue";
  std::error_code ec;
  std::vector<std::filesystem::path> issueFiles;
  if (std::filesystem::is_directory(issue, ec))
    for (const auto& entry : std::filesystem::recursive_directory_iterator(issue, ec)) {
      std::string extension = entry.path().extension().string();
      for (auto& ch : extension) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      if (extension == ".gif") issueFiles.push_back(entry.path());
    }
  std::sort(issueFiles.begin(), issueFiles.end());
  zv::File button;
  for (const auto& path : issueFiles) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    zv::Group probe;
    add(probe, std::move(bytes));
    if (probe.files.empty()) continue;
    zv::File& f = probe.files.front();
    if (f.width == 18 && f.height == 18 && button.name.empty()) button = f;
    zv::Group& into = f.width >= 600 ? full : small;
    into.pixels += probe.pixels;
    into.files.push_back(std::move(f));
  }
  for (zv::Group* g : {&full, &small})
    if (!g->files.empty()) groups.push_back(std::move(*g));
  for (const auto& [label, pattern, interlaced] :
       {std::tuple{"noise640x480", zv::Pattern::kNoise, false}, {"photo640x480", zv::Pattern::kPhoto, false},
        {"flat640x480", zv::Pattern::kFlat, false}, {"interlaced640x480", zv::Pattern::kPhoto, true}}) {
    zv::Group g{label, {}};
    add(g, zv::MakeGif(pattern, interlaced));
    groups.push_back(std::move(g));
  }

  for (const auto& g : groups) {
    benchmark::RegisterBenchmark(("ours/" + g.label).c_str(), zv::BM_Ours, g, scratch);
    benchmark::RegisterBenchmark(("giflib/" + g.label).c_str(), zv::BM_Giflib, g);
    benchmark::RegisterBenchmark(("stb/" + g.label).c_str(), zv::BM_Stb, g);
  }
  if (!button.name.empty()) {
    benchmark::RegisterBenchmark("ours/button18x18", zv::BM_OursButton, button, scratch);
    benchmark::RegisterBenchmark("giflib/button18x18", zv::BM_GiflibButton, button);
    benchmark::RegisterBenchmark("stb/button18x18", zv::BM_StbButton, button);
    benchmark::RegisterBenchmark("files-open/button18x18", zv::BM_FilesOpen, button, scratch);
  }

  zv::bench::FigureReporter reporter([](const auto& run) { return zv::bench::Counter(run, "rate"); }, zv::PrintRatios);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::filesystem::remove_all(scratch, ec);
  return reporter.failed() ? 1 : 0;
}
