// zedo#1.exe: the magazine in its window. It works in the directory it is started from, as
// the DOS original did.

#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/startup.h"
#include "core/resources.h"
#include "platform/dos/console_dump.h"
#include "platform/dos/files.h"
#include "platform/host/sdl_audio.h"
#include "platform/host/sdl_host.h"

namespace {

// The pace of drawing on a 1997 SVGA card, in pixels per second, so that the undelayed line
// animations and the pictures are seen drawing as they were: the loading screen's line
// animation writes about 2.2 million pixels and so takes some two seconds, its closing lines
// about 37 frames.
constexpr std::int64_t kPeriodDrawSpeed = 1'000'000;

std::int64_t DrawSpeed() {
  const char* text = std::getenv("ZV_DRAW_SPEED");
  if (!text || !*text) return kPeriodDrawSpeed;
  std::int64_t value = 0;
  const std::string_view s = text;
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (error != std::errc() || end != s.data() + s.size() || value < 0) {
    std::fprintf(stderr, "%s: ZV_DRAW_SPEED=%s is not a number of pixels per second; using %lld\n",
                 zv::kProgramFileName.data(), text, static_cast<long long>(kPeriodDrawSpeed));
    return kPeriodDrawSpeed;
  }
  return value;
}

// ZV_SCALE: "integer" (whole multiples in borders, the default) or "fit" (the window filled,
// sharp pixels smoothed once).
zv::Scaling WindowScaling() {
  const char* text = std::getenv("ZV_SCALE");
  zv::Scaling scaling = zv::Scaling::kInteger;
  if (text && *text && !zv::ParseScaling(text, scaling))
    std::fprintf(stderr, "%s: ZV_SCALE=%s is neither \"integer\" nor \"fit\"; using integer\n",
                 zv::kProgramFileName.data(), text);
  return scaling;
}

}  // namespace

int main(int argc, char** argv) {
  zv::RealClock clock;
  const char* shots = std::getenv("ZV_SCREENSHOTS");
  std::string error;
  auto host = zv::SdlHost::Create(clock, shots && *shots ? shots : ".", error, WindowScaling());
  if (!host) {
    std::fprintf(stderr, "%s: cannot open the window: %s\n", zv::kProgramFileName.data(), error.c_str());
    return 1;
  }
  // The sound kit's card devices play through the host's sound output.
  zv::SdlAudioOutput audio;
  zv::Machine machine(clock, *host, ".", &audio);
  machine.SetDrawSpeed(DrawSpeed());
  zv::Zv zv(machine);
  zv.args.assign(argv + 1, argv + argc);
  // The whole path: a host path may be longer than DOS's 255 characters and must still name
  // the file the issue is read from.
  zv.resources.programFilePath = zv::RunningProgramPath().string();
  zv.resources.entries = zv::IssueResourceDirectory();
  zv.resources.codeWord = zv::IssueCodeWord();

  const int code = zv::RunProgram(zv);

  // What DOS would have left on the screen stays in the terminal.
  const std::string text = zv::ConsoleText(machine.screen, isatty(STDOUT_FILENO) != 0);
  std::fwrite(text.data(), 1, text.size(), stdout);
  return code;
}
