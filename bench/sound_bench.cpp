// The sound kit's cost: CPU time to mix one second of a 16-channel S3M and two effect samples
// at 44100 Hz, 16-bit stereo (the "core%" counter is the share of one core that playing takes)
// against libxmp rendering the same module alone, and the host output's buffer, the latency of
// a sound the program starts.
//
// The module and the samples are written by the project's own module writer: zvtrack next to
// this benchmark in the build tree (tools/zvtrack/zvtrack), or the one ZV_ZVTRACK names.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <xmp.h>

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

// A directory with the fixtures (s3m16ch.s3m among them) and the two effects.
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

void BM_MixSecondOf16ChannelS3mAndTwoEffects(benchmark::State& state) {
  const fs::path& dir = Files();
  if (dir.empty()) return state.SkipWithError(("cannot run " + Zvtrack().string()).c_str());
  zv::VirtualClock clock;
  zv::HeadlessHost host(clock);
  zv::CaptureOutput output;
  zv::Machine machine(clock, host, dir, &output);
  zv::SoundKit& kit = machine.kit;
  kit.settings().device = zv::sound_device::kSoundBlaster;
  kit.settings().outputMode = zv::output_mode::k16BitStereo;
  kit.settings().mixingRate = 44100;
  if (kit.StartSoundSystem() != 0 || kit.OpenSoundChannels(18) != 0) return state.SkipWithError("kit did not start");
  zv::SoundDevice& device = *kit.ActiveSoundDevice();
  device.SetOutputGain(520);
  zv::ModulePlayer& s3m = kit.player(zv::ModulePlayer::Kind::kS3m);
  zv::SoundModule* song = nullptr;
  if (s3m.LoadSong("s3m16ch.s3m", song) != 0 || song->channels() != 16 || s3m.StartSong(song) != 0)
    return state.SkipWithError("the 16-channel S3M does not play");
  // Both effects loop over their whole length, so two channels mix all the time.
  int channel = 0;
  for (const char* name : {"3.voc", "reccs.wav"}) {
    const auto data = ReadAll(dir / name);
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
BENCHMARK(BM_MixSecondOf16ChannelS3mAndTwoEffects)->Unit(benchmark::kMillisecond);

// The peer: libxmp playing the same module into a buffer, as fast as it can.
void BM_LibxmpAloneSecondOf16ChannelS3m(benchmark::State& state) {
  const fs::path& dir = Files();
  if (dir.empty()) return state.SkipWithError(("cannot run " + Zvtrack().string()).c_str());
  xmp_context xmp = xmp_create_context();
  if (xmp_load_module(xmp, (dir / "s3m16ch.s3m").c_str()) != 0 || xmp_start_player(xmp, 44100, 0) != 0) {
    xmp_free_context(xmp);
    return state.SkipWithError("libxmp does not play the 16-channel S3M");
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
BENCHMARK(BM_LibxmpAloneSecondOf16ChannelS3m)->Unit(benchmark::kMillisecond);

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

// After the table, the kit's cost over libxmp's alone.
void PrintRatio(const zv::bench::Figures& core) {
  double kit = 0, libxmp = 0;
  for (const auto& [name, share] : core) (name.find("Libxmp") != std::string::npos ? libxmp : kit) = share;
  if (kit > 0 && libxmp > 0)
    std::printf("mixing a second: the kit %.3f %% of a core, libxmp alone %.3f %%: ratio %.2f\n", kit, libxmp,
                kit / libxmp);
}

}  // namespace

int main(int argc, char** argv) {
  zv::bench::FigureReporter reporter([](const auto& run) { return zv::bench::Counter(run, "core%"); }, PrintRatio);
  return zv::bench::RunBenchmarks(argc, argv, reporter);
}
