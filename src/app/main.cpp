// zedo#1.exe: the magazine in its window. It works in the directory it is started from, as
// the DOS original did. --help and --version are answered before anything else: no window
// opens and no file is written.

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/startup.h"
#include "app/stop_signals.h"
#include "app/window_icon.h"
#include "core/resources.h"
#include "platform/dos/console_dump.h"
#include "platform/dos/files.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_host.h"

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

constexpr std::string_view kHelp =
    "Usage: zedo#1.exe [-n]\n"
    "       zedo#1.exe --help | --version\n"
    "\n"
    "Zendavor #1, a Hungarian disk magazine of 1997, in a window. It works in the directory\n"
    "it is started from, as on DOS: the first start there copies out its resource files and\n"
    "asks for a sound card. The launcher `zendavor' starts it in ~/.local/share/zendavor.\n"
    "\n"
    "  -n         skip the intro (only as the first argument; any other argument is ignored)\n"
    "  --help     show this help and end\n"
    "  --version  show the version and end\n"
    "\n"
    "Files it writes in the current directory:\n"
    "  the 48 resource files  pictures, music, samples, fonts, the graphics driver and two\n"
    "             texts, copied out of the program when any is missing or damaged\n"
    "  ZV.CFG     the sound settings, written by the sound setup on the first start;\n"
    "             delete it to run the setup again\n"
    "  ZV_SET.INI the colours and the music volume, saved with b, read back with r and at start\n"
    "  cikk-N.zv  the article N, saved with m\n"
    "  ZV.$$$     a short-lived file of the disk activity (w)\n"
    "\n"
    "Environment:\n"
    "  ZV_DRAW_SPEED=N        drawing pace in pixels per second (default 1000000, like a\n"
    "                         1997 SVGA card); 0 draws instantly\n"
    "  ZV_SCREENSHOTS=DIR     where Ctrl+F5 writes zv-NNNN.png (default: the current directory)\n"
    "  ZV_SCALE=integer|fit   integer (default): the largest whole-number 4:3 scale that fits;\n"
    "                         fit: sharp scaling that fills the window\n"
    "  SDL_VIDEODRIVER, SDL_AUDIODRIVER  SDL's own choice of drivers\n"
    "\n"
    "Window keys, which never reach the magazine:\n"
    "  Alt+Enter            full screen on and off\n"
    "  Ctrl+F5              screenshot of the emulated screen (640x480, or the text screen)\n"
    "  Ctrl+C, Ctrl+Break   end the program while it starts (ignored from the menu on)\n"
    "  closing the window   the quick exit in the menu and the articles, elsewhere the end\n"
    "\n"
    "In the magazine F1 shows its keys; Esc leaves it, Shift+Tab is the quick exit.\n"
    "See zendavor(6).\n";

constexpr std::string_view kVersion = "zedo#1.exe (Zendavor #1) " ZV_VERSION "\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "--version")) {
    const std::string_view text = std::string_view(argv[1]) == "--help" ? kHelp : kVersion;
    std::fwrite(text.data(), 1, text.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  zv::RealClock clock;
  const char* shots = std::getenv("ZV_SCREENSHOTS");
  std::string error;
  zv::WindowSettings window{"Zendavor #1", "zendavor", "Zendavor", shots && *shots ? shots : ".", WindowScaling(),
                            &zv::WindowIcon()};
  auto host = zv::SdlHost::Create(clock, std::move(window), error);
  if (!host) {
    std::fprintf(stderr, "%s: cannot open the window: %s\n", zv::kProgramFileName.data(), error.c_str());
    return 1;
  }
  // The sound kit's card devices play through the host's sound output.
  zv::SdlAudioOutput audio;
  zv::Machine machine(clock, *host, ".", &audio);
  machine.SetDrawSpeed(DrawSpeed());
  zv::StopSignal stopSignal;
  zv::CatchStopSignals(stopSignal);
  machine.WatchStopSignal(&stopSignal);
  zv::Zv zv(machine);
  zv.args.assign(argv + 1, argv + argc);
  // The whole path: a host path may be longer than DOS's 255 characters and must still name
  // the file the issue is read from.
  zv.resources.programFilePath = zv::RunningProgramPath().string();
  zv.resources.programFileName = zv::RunningProgramName();
  zv.resources.entries = zv::IssueResourceDirectory();
  zv.resources.codeWord = zv::IssueCodeWord();

  const int code = zv::RunProgram(zv);

  // What DOS would have left on the screen stays in the terminal.
  const std::string text = zv::ConsoleText(machine.screen, isatty(STDOUT_FILENO) != 0);
  // A text screen that could not be written (standard output on a full disk, a closed pipe)
  // is a failed run too.
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
    std::fprintf(stderr, "%s: cannot write the text screen to standard output: %s\n", zv::kProgramFileName.data(),
                 std::strerror(errno));
    return code == 0 ? 1 : code;
  }
  return code;
}
