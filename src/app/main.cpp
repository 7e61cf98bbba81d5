// zedo#1.exe: the magazine in its window. It works in the directory it is started from, as
// the DOS original did. --help, --version and --export-html are answered before anything
// else, without a window: the first two write no file, the export only its site.

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/site_export.h"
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

// ZV_SCALE: "auto" (the default: whole multiples, unless their borders would take more than a
// third of the window), "integer" (whole multiples in borders, always) or "fit" (the window
// filled, sharp pixels smoothed once).
zv::Scaling WindowScaling() {
  const char* text = std::getenv("ZV_SCALE");
  zv::Scaling scaling = zv::Scaling::kAuto;
  if (text && *text && !zv::ParseScaling(text, scaling))
    std::fprintf(stderr, "%s: ZV_SCALE=%s is not \"auto\", \"integer\" or \"fit\"; using auto\n",
                 zv::kProgramFileName.data(), text);
  return scaling;
}

// --no-sound anywhere on the command line, or ZV_NOSOUND=1: silent for this run. The option is
// taken out of the magazine's arguments, so "-n" still counts as the first.
bool SoundOff(std::vector<std::string>& args) {
  const auto option = std::remove(args.begin(), args.end(), std::string("--no-sound"));
  const bool named = option != args.end();
  args.erase(option, args.end());
  const char* text = std::getenv("ZV_NOSOUND");
  if (!text || !*text || std::string_view(text) == "0") return named;
  if (std::string_view(text) == "1") return true;
  std::fprintf(stderr, "%s: ZV_NOSOUND=%s is neither 1 nor 0; the sound is as ZV.CFG says\n",
               zv::kProgramFileName.data(), text);
  return named;
}

constexpr std::string_view kHelp =
    "Usage: zedo#1.exe [--no-sound] [--item N] [-n]\n"
    "       zedo#1.exe --help | --version\n"
    "       zedo#1.exe --export-html DIR [--code-word WORD]\n"
    "\n"
    "Zendavor #1, a Hungarian disk magazine of 1997, in a window. It works in the directory\n"
    "it is started from, as on DOS: the first start there copies out its resource files and\n"
    "asks for a sound card. The launcher `zendavor' starts it in ~/.local/share/zendavor.\n"
    "\n"
    "  -n         skip the intro (only as the first of the magazine's arguments; any other\n"
    "             argument is ignored)\n"
    "  --item N   start with item N (1 to 119) under the menu's bar, on its page\n"
    "  --no-sound this run without sound, as with the \"No Sound\" card: no setup is asked\n"
    "             and ZV.CFG is neither read nor written\n"
    "  --help     show this help and end\n"
    "  --version  show the version and end\n"
    "  --export-html DIR  write the issue as a static web site into DIR (made when missing;\n"
    "             an earlier export there is replaced): index.html as the menu, a page for\n"
    "             every article, the pictures as PNG, file_id.diz and hello!.txt in UTF-8\n"
    "  --code-word WORD   with --export-html: the restricted articles too, when WORD is\n"
    "             the issue's code word\n"
    "\n"
    "Files it writes in the current directory:\n"
    "  the 48 resource files  pictures, music, samples, fonts, the graphics driver and two\n"
    "             texts, copied out of the program when any is missing or damaged\n"
    "  ZV.CFG     the sound settings, written by the sound setup on the first start;\n"
    "             delete it to run the setup again\n"
    "  ZV_SET.INI the colours and the music volume, saved with b, read back with r and at start\n"
    "  cikk-N.zv  the article N, saved with m\n"
    "  ZV.$$$     a short-lived file of the disk activity (w)\n"
    "m and b say on standard error what they saved and where.\n"
    "\n"
    "Environment:\n"
    "  ZV_DRAW_SPEED=N        drawing pace in pixels per second (default 1000000, like a\n"
    "                         1997 SVGA card); 0 draws instantly\n"
    "  ZV_SCREENSHOTS=DIR     where Ctrl+F5 writes zv-NNNN.png (default: the current directory)\n"
    "  ZV_SCALE=auto|integer|fit  auto (default): the largest whole-number 4:3 scale that\n"
    "                         fits, or the sharp fit where that would leave more than a third\n"
    "                         of the window black; integer: always the whole-number scale;\n"
    "                         fit: sharp scaling that fills the window\n"
    "  ZV_NOSOUND=1           the same as --no-sound\n"
    "  ZV_DEBUG=1             let the sound library's own complaints through to stderr\n"
    "  SDL_VIDEODRIVER, SDL_AUDIODRIVER  SDL's own choice of drivers; without the first the\n"
    "                         window opens on X11 or Wayland, or the program says there is no\n"
    "                         display and ends\n"
    "\n"
    "The way out of each screen:\n"
    "  the main menu          Esc (the exit animation), Shift+Tab (the quick exit)\n"
    "  an article             Esc or Enter, back to the menu\n"
    "  the key help (F1)      any key\n"
    "  a section picture      any key\n"
    "  the colour screen (s)  s again (1 Q, 2 W, 3 E step the colours)\n"
    "  the clock (o)          any key, which then acts\n"
    "  a restricted article   answer the warning and the code word, each with Enter\n"
    "  the music question     M, S or T for mod, s3m or mtm; another key chooses none (after\n"
    "                         a restricted article the issue's first tune comes back)\n"
    "\n"
    "Window keys, which never reach the magazine:\n"
    "  Alt+Enter            full screen on and off\n"
    "  Ctrl+F5              screenshot of the emulated screen (640x480, or the text screen)\n"
    "  Ctrl+C, Ctrl+Break   end the program at any moment before the main menu (ignored there\n"
    "                       and after)\n"
    "  closing the window   the quick exit in the menu and the articles, elsewhere the end\n"
    "\n"
    "In the magazine F1 shows its keys.\n"
    "See zendavor(6).\n";

constexpr std::string_view kVersion = "zedo#1.exe (Zendavor #1) " ZV_VERSION "\n";

// zedo#1.exe --export-html DIR [--code-word WORD]
int ExportHtml(int argc, char** argv) {
  const bool withWord = argc == 5 && std::string_view(argv[3]) == "--code-word";
  if (argc != 3 && !withWord) {
    std::fprintf(stderr, "usage: %s --export-html DIR [--code-word WORD]\n", zv::kProgramFileName.data());
    return 1;
  }
  zv::ResourceDirectory resources;
  resources.programFilePath = zv::RunningProgramPath().string();
  resources.entries = zv::IssueResourceDirectory();
  resources.codeWord = zv::IssueCodeWord();
  resources.credits = zv::IssueCredits();
  zv::SiteOptions options{argv[2], withWord ? std::optional<std::string>(argv[4]) : std::nullopt};
  std::string error;
  if (const int code = zv::ExportSite(resources, options, error); code != 0) {
    std::fprintf(stderr, "%s: --export-html: %s\n", zv::kProgramFileName.data(), error.c_str());
    return code;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "--version")) {
    const std::string_view text = std::string_view(argv[1]) == "--help" ? kHelp : kVersion;
    std::fwrite(text.data(), 1, text.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  if (argc > 1 && std::string_view(argv[1]) == "--export-html") return ExportHtml(argc, argv);
  // Like --help, a bad --item is answered before anything starts.
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string itemError;
  const int startItem = zv::TakeStartItem(args, itemError);
  if (!itemError.empty()) {
    std::fprintf(stderr, "%s: %s\n", zv::kProgramFileName.data(), itemError.c_str());
    return 2;
  }
  const bool soundOff = SoundOff(args);
  zv::RealClock clock;
  const char* shots = std::getenv("ZV_SCREENSHOTS");
  std::string error;
  zv::WindowSettings window{"Zendavor #1", "zendavor", "Zendavor", shots && *shots ? shots : ".", WindowScaling(),
                            &zv::WindowIcon()};
  // Silent means the PC speaker's beeps too.
  window.speaker = !soundOff;
  auto host = zv::SdlHost::Create(clock, std::move(window), error);
  if (!host) {
    std::fprintf(stderr, "%s: %s\n", zv::kProgramFileName.data(), error.c_str());
    return 1;
  }
  // The sound kit's card devices play through the host's sound output.
  zv::SdlAudioOutput audio;
  zv::Machine machine(clock, *host, ".", &audio);
  machine.SetDrawSpeed(DrawSpeed());
  zv::StopSignal stopSignal;
  // A signal ends the window's wait for a key at once, so that the wait needs no deadline.
  stopSignal.wake = host->SignalWakeDescriptor();
  zv::CatchStopSignals(stopSignal);
  machine.WatchStopSignal(&stopSignal);
  zv::Zv zv(machine);
  zv.args = std::move(args);
  zv.startItem = startItem;
  zv.soundOff = soundOff;
  // The whole path: a host path may be longer than DOS's 255 characters and must still name
  // the file the issue is read from.
  zv.resources.programFilePath = zv::RunningProgramPath().string();
  zv.resources.programFileName = zv::RunningProgramName();
  zv.resources.entries = zv::IssueResourceDirectory();
  zv.resources.codeWord = zv::IssueCodeWord();
  zv.resources.credits = zv::IssueCredits();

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
