// zedo#1.exe in a web page: the magazine on the page's canvas, its reader's directory the
// browser's storage (filled by the page, web/page.js, before main runs), its program
// file the page's payload, written there under its own name.

#include <memory>
#include <string>

#include "app/startup.h"
#include "core/resources.h"
#include "platform/dos/console_dump.h"
#include "platform/web/web_audio.h"
#include "platform/web/web_host.h"
#include "sound/music.h"

#include <emscripten.h>

namespace {

// The drawing pace of a 1997 SVGA card, as in the window (the loading screen is seen drawing).
constexpr std::int64_t kPeriodDrawSpeed = 1'000'000;

// The reader whose kit the page may ask about a file of music.
zv::Zv* theReader = nullptr;

EM_JS(void, zv_program_ended, (int code, const char* text), {
  Module.zvPage.ended(code, UTF8ToString(text));
});

}  // namespace

// The page asks before a file of the reader's own music takes a track's name (web/music.js):
// the file waits in the reader's directory under this name, which no key plays, and the
// answer is the line the magazine would stop with when it played it, or "" when it plays.
// Called straight, not through ccall: while the program sleeps, ccall would wait for it.
constexpr std::string_view kWaitingMusic = "zvmusic.tmp";

extern "C" EMSCRIPTEN_KEEPALIVE const char* zv_music_problem() {
  static std::string problem;
  problem = theReader ? zv::MusicFileProblem(*theReader, kWaitingMusic) : "the magazine has not started";
  return problem.c_str();
}

int main(int argc, char** argv) {
  zv::RealClock clock;
  zv::WebAudioOutput audio(clock, true);
  auto silent = std::make_unique<zv::WebAudioOutput>(clock, false);
  zv::WebHost host(clock, {&audio, silent.get()});
  zv::Machine machine(clock, host, ".", &audio);
  // The page has no threads: "No Sound" is paced where the program waits, like the sound.
  machine.kit.UseTimerOutput(std::move(silent));
  machine.SetDrawSpeed(kPeriodDrawSpeed);
  zv::Zv zv(machine);
  zv.args.assign(argv + 1, argv + argc);
  // A link to an article (the page passes ?cikk=N as --item N); a bad number is said and the
  // menu starts at its first item.
  std::string itemError;
  zv.startItem = zv::TakeStartItem(zv.args, itemError);
  if (!itemError.empty()) host.Diagnose(itemError);
  zv.resources.programFilePath = std::string(zv::kProgramFileName);
  zv.resources.entries = zv::IssueResourceDirectory();
  zv.resources.codeWord = zv::IssueCodeWord();
  zv.resources.credits = zv::IssueCredits();

  theReader = &zv;
  const int code = zv::RunProgram(zv);
  theReader = nullptr;

  // What DOS left on the screen stays on the canvas, as the native program's terminal keeps
  // it; the page gets its text too.
  machine.PresentNow();
  zv_program_ended(code, zv::ConsoleText(machine.screen, false).c_str());
  return code;
}
