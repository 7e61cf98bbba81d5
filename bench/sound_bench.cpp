// The sound kit's cost: CPU time to mix one second of a module and two effect samples at 44100
// Hz, 16-bit stereo (the "core%" counter is the share of one core that playing takes) against
// libxmp rendering the same module alone, for a 16-channel S3M and for each of issue #1's six
// tunes with its two effects; and the host output's buffer, the latency of a sound the program
// starts.
//
// The 16-channel module and its samples are written by the project's own module writer: zvtrack
// next to this benchmark in the build tree (tools/zvtrack/zvtrack), or the one ZV_ZVTRACK names.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <xmp.h>

#include <array>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "figure_reporter.h"
#include "platform/host/headless_host.h"
#include "platform/host/machine.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/kit/sound_capture_output.h"

namespace {

namespace fs = std::filesystem;

fs::path Zvtrack() {
  if (const char* path = std::getenv("ZV_ZVTRACK"); path && *path) return path;
  std::error_code ec;
  return fs::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "tools" / "zvtrack" / "zvtrack";
}

// A directory with the fixtures (s3m16ch.s3m among them) and the issue's two effects.
const fs::path& Files() {
  static const fs::path dir = [] {
    std::string pattern = (fs::temp_directory_path() / "zv-sound-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return fs::path();
    const fs::path d = pattern;
    const std::string tool = Zvtrack().string();
    const std::string fixtures = "'" + tool + "' fixtures '" + d.string() + "'";
    const std::string sfx = "'" + tool + "' sfx '" + d.string() + "'";
    if (std::system(fixtures.c_str()) != 0 || std::system(sfx.c_str()) != 0) return fs::path();
    return d;
  }();
  return dir;
}

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

std::vector<std::uint8_t> ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), {});
}

// The kit playing `module` of `dir` with the two effects of `effects` looping beside it.
void MixWithEffects(benchmark::State& state, const fs::path& dir, const std::string& module, const fs::path& effects) {
  zv::VirtualClock clock;
  zv::HeadlessHost host(clock);
  zv::CaptureOutput output;
  zv::Machine machine(clock, host, dir, &output);
  zv::SoundKit& kit = machine.kit;
  kit.settings().device = zv::sound_device::kSoundBlaster;
  kit.settings().outputMode = zv::output_mode::k16BitStereo;
  kit.settings().mixingRate = 44100;
  if (kit.StartSoundSystem() != 0) return state.SkipWithError("kit did not start");
  const bool s3m = module.ends_with(".s3m");
  zv::ModulePlayer& player = kit.player(s3m ? zv::ModulePlayer::Kind::kS3m : zv::ModulePlayer::Kind::kMod);
  zv::SoundModule* song = nullptr;
  if (player.LoadSong(module, song) != 0 || kit.OpenSoundChannels(song->channels() + 2) != 0 ||
      player.StartSong(song) != 0)
    return state.SkipWithError((module + " does not play").c_str());
  zv::SoundDevice& device = *kit.ActiveSoundDevice();
  device.SetOutputGain(520);
  // Both effects loop over their whole length, so two channels mix all the time.
  int channel = 0;
  for (const char* name : {"3.voc", "reccs.wav"}) {
    const auto data = ReadAll(effects / name);
    std::uint16_t handle = 0;
    const auto length = static_cast<std::uint32_t>(data.size());
    if (device.AddSample(data, 1, length, 0, length, 64, true, true, handle) != 0 ||
        device.AssignSample(channel, handle) != 0 || device.SetChannelLevel(channel, 40) != 0 ||
        device.StartChannel(channel, 11025) != 0)
      return state.SkipWithError("an effect does not play");
    ++channel;
  }
  const unsigned frames = output.bufferFrames();
  double cpuSeconds = 0;
  for (auto _ : state) {
    const double start = ThreadCpuSeconds();
    // One second, in the buffers the host output would ask for.
    for (unsigned done = 0; done < 44100; done += frames) benchmark::DoNotOptimize(output.Pull(frames));
    cpuSeconds += ThreadCpuSeconds() - start;
  }
  // CPU seconds per second of sound, in per cent of one core.
  state.counters["core%"] = benchmark::Counter(100.0 * cpuSeconds, benchmark::Counter::kAvgIterations);
  kit.CloseSoundSystem();
}

// The peer: libxmp playing the same module into a buffer, as fast as it can.
void LibxmpAlone(benchmark::State& state, const fs::path& file) {
  xmp_context xmp = xmp_create_context();
  if (xmp_load_module(xmp, file.c_str()) != 0 || xmp_start_player(xmp, 44100, 0) != 0) {
    xmp_free_context(xmp);
    return state.SkipWithError(("libxmp does not play " + file.string()).c_str());
  }
  constexpr unsigned kFrames = 512;
  std::vector<std::int16_t> buffer(kFrames * 2);
  double cpuSeconds = 0;
  for (auto _ : state) {
    const double start = ThreadCpuSeconds();
    for (unsigned done = 0; done < 44100; done += kFrames)
      xmp_play_buffer(xmp, buffer.data(), static_cast<int>(buffer.size() * sizeof buffer[0]), 0);
    benchmark::DoNotOptimize(buffer.data());
    cpuSeconds += ThreadCpuSeconds() - start;
  }
  state.counters["core%"] = benchmark::Counter(100.0 * cpuSeconds, benchmark::Counter::kAvgIterations);
  xmp_end_player(xmp);
  xmp_release_module(xmp);
  xmp_free_context(xmp);
}

void BM_MixSecondOf16ChannelS3mAndTwoEffects(benchmark::State& state) {
  const fs::path& dir = Files();
  if (dir.empty()) return state.SkipWithError(("cannot run " + Zvtrack().string()).c_str());
  MixWithEffects(state, dir, "s3m16ch.s3m", dir);
}
BENCHMARK(BM_MixSecondOf16ChannelS3mAndTwoEffects)->Unit(benchmark::kMillisecond);

void BM_LibxmpAloneSecondOf16ChannelS3m(benchmark::State& state) {
  const fs::path& dir = Files();
  if (dir.empty()) return state.SkipWithError(("cannot run " + Zvtrack().string()).c_str());
  LibxmpAlone(state, dir / "s3m16ch.s3m");
}
BENCHMARK(BM_LibxmpAloneSecondOf16ChannelS3m)->Unit(benchmark::kMillisecond);

// Issue #1's tunes, the menu's five and GOD mode's, with the issue's click and exit sound.
constexpr std::array<const char*, 6> kIssueTunes = {"zv#1-1.mod", "zv#1-2.s3m", "zv#1-3.s3m",
                                                    "zv#1-4.s3m", "zv#1-5.s3m", "perwarez.s3m"};
const fs::path kIssue = ZV_ISSUE;

// The host output at the mixing rates of the setup: the buffer it plays is the latency.
void BM_HostOutputBuffer(benchmark::State& state) {
  if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "disk", 1);
  if (!std::getenv("SDL_DISKAUDIOFILE")) setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
  const auto rate = static_cast<unsigned>(state.range(0));
  zv::SdlAudioOutput output;
  unsigned frames = 0;
  for (auto _ : state) {
    std::string error;
    if (!output.Open(
            {rate, 2, 16}, [](std::span<std::uint8_t> out) { std::fill(out.begin(), out.end(), 0); }, error))
      return state.SkipWithError(("the host output does not open: " + error).c_str());
    frames = output.bufferFrames();
    output.Close();
  }
  state.counters["frames"] = frames;
  state.counters["latency_ms"] = 1000.0 * frames / rate;
}
BENCHMARK(BM_HostOutputBuffer)->Arg(8000)->Arg(22050)->Arg(44100)->Iterations(3)->Unit(benchmark::kMillisecond);

// After the table, the kit's cost over libxmp's alone, module by module.
void PrintRatio(const zv::bench::Figures& core) {
  const auto ratio = [&core](const std::string& what, const std::string& kit, const std::string& libxmp) {
    const auto k = core.find(kit), l = core.find(libxmp);
    if (k == core.end() || l == core.end() || l->second <= 0) return;
    std::printf("mixing a second of %-13s the kit %.3f %% of a core, libxmp alone %.3f %%: ratio %.2f\n",
                (what + ":").c_str(), k->second, l->second, k->second / l->second);
  };
  ratio("s3m16ch.s3m", "BM_MixSecondOf16ChannelS3mAndTwoEffects", "BM_LibxmpAloneSecondOf16ChannelS3m");
  for (const char* tune : kIssueTunes) ratio(tune, std::string("kit/") + tune, std::string("libxmp/") + tune);
}

}  // namespace

// Both sides of a tune play the same seconds from its start: a tune costs more where more of
// its channels sound, so sides left to choose their own number of seconds would each measure
// another stretch of it (a 4-channel tune's ratio moved between 0.9 and 1.8 so).
constexpr int kTuneSeconds = 30;

int main(int argc, char** argv) {
  for (const char* tune : kIssueTunes) {
    benchmark::RegisterBenchmark((std::string("kit/") + tune).c_str(), MixWithEffects, kIssue / "music", tune,
                                 kIssue / "sfx")
        ->Unit(benchmark::kMillisecond)
        ->Iterations(kTuneSeconds);
    benchmark::RegisterBenchmark((std::string("libxmp/") + tune).c_str(), LibxmpAlone, kIssue / "music" / tune)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(kTuneSeconds);
  }
  zv::bench::FigureReporter reporter([](const auto& run) { return zv::bench::Counter(run, "core%"); }, PrintRatio);
  return zv::bench::RunBenchmarks(argc, argv, reporter);
}
