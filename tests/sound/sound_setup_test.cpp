/*
 * Drives the sound setup dialog and StartSound with scripted keys on a test machine, then inspects
 * the text screen, the kit's settings, ZV.CFG and the exit code. The dialog walks through card,
 * port, IRQ, DMA channel, mixing rate and output mode, so a script of a few Enters stops it at a
 * chosen list, where the keys run out and the drawn screen can be examined. The StartSound tests
 * cover what surrounds the dialog: a first run that is cancelled or confirmed, a later run with a
 * file, a run without sound, and refusals. Each table row gets a fresh machine, since screen,
 * settings and files would otherwise carry over.
 */
#include "sound/sound_setup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "core/exits.h"
#include "platform/dos/cp437.h"
#include "sound/sound_config.h"
#include "sound_fixtures.h"

namespace zv::test {
namespace {

// Arrow keys arrive as DOS extended keys, a zero byte and then the scan code: 'H' is 0x48, 'P' is
// 0x50. The braces list the characters, because a string literal would end at the zero.
const std::string kUp{'\0', 'H'}, kDown{'\0', 'P'};
constexpr const char* kEnter = "\r";
constexpr const char* kEsc = "\x1b";

// Takes a std::string so that the zero byte of an arrow key is repeated with the rest; n of 0
// gives an empty script.
std::string Times(int n, const std::string& key) {
  std::string s;
  for (int i = 0; i < n; ++i) s += key;
  return s;
}

// A first run's machine; `card`: whether the host has a sound output, which the kit detects
// as a Sound Blaster 16.
struct FirstRun : TestReader {
  explicit FirstRun(bool card) : TestReader(std::make_unique<CaptureOutput>(card)) {}
  // Refers into the base's machine, which is constructed before this member is initialised.
  SoundKit& kit = t.machine.kit;

  // The dialog's result, or -1 when it still waits for a key after the script.
  int Setup(const std::string& keys) {
    // The whole script is queued before the dialog starts. The settings are reset here too, so
    // what a test reads afterwards was put there by the dialog.
    t.host.Type(keys);
    kit.ResetSoundSettings();
    try {
      return RunSoundSetup(zv);
    } catch (const NoMoreInput&) {
      // The dialog was left in the middle of a wait, so the screen still shows the list or box it
      // had drawn. Tests of the layout rely on this.
      return -1;
    }
  }
  // Rows and columns count from 1 in these tests, from 0 in the screen's cells.
  const Cell& At(int column, int row) const { return t.machine.screen.cell(column - 1, row - 1); }
  // Columns from..to of a row as UTF-8.
  std::string Text(int row, int from = 1, int to = 80) const {
    std::string cp;
    for (int c = from; c <= to; ++c) cp.push_back(static_cast<char>(At(c, row).ch));
    return Cp437ToUtf8(cp);
  }
  // Unlike Text, keeps one byte per column, so an offset found in the string is a column number
  // less one. In UTF-8 a box-drawing character takes three bytes and would shift it.
  std::string Cp437Row(int row) const {
    std::string cp;
    for (int c = 1; c <= 80; ++c) cp.push_back(static_cast<char>(At(c, row).ch));
    return cp;
  }
  std::string Row(int row) const {
    std::string s = Text(row);
    // On a blank row nothing is found and npos + 1 wraps to 0, so the erase empties the string.
    return s.erase(s.find_last_not_of(' ') + 1);
  }
  // An entry of the list box, from column 11 without trailing blanks.
  std::string Entry(int row) const {
    std::string s = Text(row, 11, 70);
    return s.erase(s.find_last_not_of(' ') + 1);
  }
};

TEST(SoundSetup, KeyScriptsGiveTheirSettings) {
  // Enter takes the card, then Down moves from the preselected 220h, the second of seven entries.
  // Five steps reach "Other"; the sixth stays there.
  const std::string toOther = kEnter + Times(6, kDown) + kEnter;  // Sound Blaster 16, port "Other"
  struct Case {
    const char* name;
    bool card;
    // The keys rely on the preselections. Four Enters pass card, port, IRQ and DMA, and one Down
    // then leads from 44100Hz to "Other". In the port box "1234" stops at 123, backspace leaves
    // 12, and f makes 12F.
    std::string keys;
    // 1 when the dialog is confirmed, 0 when it is cancelled.
    int result;
    // Compared after a cancel as well: Esc in the IRQ list leaves the card and port already
    // chosen, with the IRQ still -1. Output modes run 5, 6, 9, 10 in list order, so one Up from
    // the preselected 9 gives 6.
    SoundSettings settings;
  } cases[] = {
      {"No Sound at the end of the list; Down stops at the last entry",
       false,
       Times(12, kDown) + kEnter,
       1,
       {4, 1, -1, -1, -1, 44100, 0}},
      {"Sound Blaster 16 with every preselection", true, Times(6, kEnter), 1, {3, 5, 0x220, 5, 1, 44100, 9}},
      {"Esc in the first list", true, kEsc, 0, {}},
      {"Esc in the IRQ list cancels everything",
       true,
       kEnter + std::string(kEnter) + kEsc,
       0,
       {3, 5, 0x220, -1, -1, 44100, 0}},
      {"Esc in the port input box: the port stays -1 and the IRQ follows",
       true,
       toOther + "2" + kEsc + Times(4, kEnter),
       1,
       {3, 5, -1, 5, 1, 44100, 9}},
      {"Other port in hexadecimal; a text that is not is asked again",
       true,
       toOther + "xy" + kEnter + "2a0" + kEnter + Times(4, kEnter),
       1,
       {3, 5, 0x2A0, 5, 1, 44100, 9}},
      {"Backspace takes the last character; past the limit nothing is added",
       true,
       toOther + "1234\bf" + kEnter + Times(4, kEnter),
       1,
       {3, 5, 0x12F, 5, 1, 44100, 9}},
      {"Other mixing rate: over 65535 asked again",
       true,
       Times(4, kEnter) + kDown + kEnter + "65536" + kEnter + "22222" + kEnter + kEnter,
       1,
       {3, 5, 0x220, 5, 1, 22222, 9}},
      {"Other mixing rate: empty, 0 and 3000 are asked again, 4000 is taken",
       true,
       Times(4, kEnter) + kDown + kEnter + kEnter + "0" + kEnter + "3000" + kEnter + "4000" + kEnter + kEnter,
       1,
       {3, 5, 0x220, 5, 1, 4000, 9}},
      {"Other mixing rate: above what the mixer plays is asked again",
       true,
       Times(4, kEnter) + kDown + kEnter + "49171" + kEnter + "49170" + kEnter + kEnter,
       1,
       {3, 5, 0x220, 5, 1, 49170, 9}},
      {"Esc in the mixing rate box keeps 44100",
       true,
       Times(4, kEnter) + kDown + kEnter + "8000" + kEsc + kUp + kEnter,
       1,
       {3, 5, 0x220, 5, 1, 44100, 6}},
      {"Gravis UltraSound: port and output mode only; Up stops at the first entry",
       false,
       Times(15, kUp) + kEnter + kEnter + Times(3, kDown) + kEnter,
       1,
       {0, 1, 0x220, -1, -1, 44100, 10}},
      {"Pro Audio Spectrum 16 on the device's own defaults",
       false,
       Times(3, kDown) + Times(6, kEnter),
       1,
       {1, 3, 0x388, 15, 5, 44100, 9}},
      {"Windows Sound System, last port, IRQ 15, DMA 7, 8000 Hz, 8-bit mono",
       false,
       Times(4, kDown) + kEnter + Times(3, kDown) + kEnter + Times(9, kDown) + kEnter + Times(5, kDown) + kEnter +
           Times(6, kUp) + kEnter + Times(2, kUp) + kEnter,
       1,
       {2, 1, 0xF40, 15, 7, 8000, 5}},
  };
  for (const auto& c : cases) {
    FirstRun r(c.card);
    EXPECT_EQ(r.Setup(c.keys), c.result) << c.name;
    EXPECT_EQ(r.kit.settings(), c.settings) << c.name;
  }
}

TEST(SoundSetup, FirstListOnTheBlueScreen) {
  FirstRun r(true);
  // With no keys at all the dialog stops at its first list.
  ASSERT_EQ(r.Setup(""), -1);
  EXPECT_EQ(r.Row(1), std::string(20, ' ') + "MIDAS Sound System v0.40a configuration");
  EXPECT_EQ(r.Row(24), std::string(12, ' ') + "Use arrows to select, Enter to confirm or Esc to cancel");
  // The four corners of the frame, read from columns 8 and 73 of rows 4 and 22.
  EXPECT_EQ(r.Text(4, 8, 8) + r.Text(4, 73, 73) + r.Text(22, 8, 8) + r.Text(22, 73, 73), "╔╗╚╝");
  EXPECT_EQ(r.Text(3, 8, 8) + r.Text(23, 8, 8) + r.Text(4, 7, 7) + r.Text(4, 74, 74), "    ") << "frame on rows 4-22";
  // Row 16 is left out because the highlight bar lies there: entries start on row 7 and Sound
  // Blaster 16 has index 9.
  for (int row = 1; row <= 25; ++row)
    for (int col = 1; col <= 80; ++col)
      if (row != 16) {
        // Bits 4 to 6 of a text attribute hold the background colour, and 1 is blue; the text
        // colour is masked off.
        ASSERT_EQ(r.At(col, row).attr & 0x70, 0x10) << "blue at " << col << "," << row;
      }
  // 17 characters from column 32 to 48 leave eight on each side of column 40.
  EXPECT_EQ(r.Text(5, 32, 48), "Select Sound Card") << "centred on column 40";

  const char* cards[] = {"Gravis UltraSound (GF1 hardware mixing)",
                         "Pro Audio Spectrum",
                         "Pro Audio Spectrum plus",
                         "Pro Audio Spectrum 16",
                         "Windows Sound System (Crystal/Analog CODEC)",
                         "Sound Blaster 1.0 or clone (DSP v1.xx)",
                         "Sound Blaster 1.5 (DSP v2.00)",
                         "Sound Blaster 2.0 (DSP v2.01)",
                         "Sound Blaster Pro (DSP v3.xx)",
                         "Sound Blaster 16 (DSP v4.00+)",
                         "No Sound"};
  for (int i = 0; i < 11; ++i) EXPECT_EQ(r.Entry(7 + i), cards[i]);
  // The row below the eleventh entry is blank, so the list ends there.
  EXPECT_EQ(r.Entry(18), "");
  // The detected card is highlighted, nothing else.
  EXPECT_NE(r.At(11, 16).attr, r.At(11, 15).attr);
  EXPECT_EQ(r.At(11, 15).attr, r.At(11, 17).attr);
}

TEST(SoundSetup, WithoutACardTheFirstEntryIsPreselected) {
  FirstRun r(false);
  ASSERT_EQ(r.Setup(""), -1);
  // The first entry's colours serve as the reference, and no other entry may share them.
  const std::uint8_t bar = r.At(11, 7).attr;
  for (int i = 1; i < 11; ++i) EXPECT_NE(r.At(11, 7 + i).attr, bar) << "entry " << i;
}

TEST(SoundSetup, ListsOfTheSoundBlaster) {
  struct Case {
    // Each Enter accepts one list's preselection, so n Enters leave list n + 1 on the screen.
    std::string keys;
    const char* title;
    std::vector<std::string> entries;
    int highlighted;  // index of the preselected entry
  } cases[] = {
      {kEnter, "Select Sound Card I/O Port Address", {"210h", "220h", "230h", "240h", "250h", "260h", "Other"}, 1},
      {Times(2, kEnter), "Select Sound Card IRQ Number", {"2", "3", "4", "5", "7", "9", "10", "11", "12", "15"}, 3},
      {Times(3, kEnter), "Select Sound Card DMA Channel Number", {"0", "1", "3", "5", "6", "7"}, 1},
      {Times(4, kEnter),
       "Select mixing rate",
       {"8000Hz", "11025Hz", "16000Hz", "22050Hz", "32000Hz", "38000Hz", "44100Hz", "Other"},
       6},
      {Times(5, kEnter), "Select output mode", {"8-bit mono", "8-bit stereo", "16-bit mono", "16-bit stereo"}, 2},
  };
  for (const auto& c : cases) {
    FirstRun r(true);
    ASSERT_EQ(r.Setup(c.keys), -1);
    const std::string title = c.title;
    // Works for odd and even lengths: 17 characters span columns 32 to 48, 18 span 31 to 48.
    EXPECT_EQ(r.Text(5, 40 - static_cast<int>(title.size()) / 2, 39 + static_cast<int>(title.size() + 1) / 2), title);
    const int rows = static_cast<int>(c.entries.size());
    for (int i = 0; i < rows; ++i) EXPECT_EQ(r.Entry(7 + i), c.entries[static_cast<std::size_t>(i)]) << title;
    EXPECT_EQ(r.Entry(7 + rows), "") << title;
    // The bar's colours are taken from the expected row. The loop below then asks that this row
    // alone has them, so a second highlighted entry fails too.
    const std::uint8_t bar = r.At(11, 7 + c.highlighted).attr;
    for (int i = 0; i < rows; ++i)
      EXPECT_EQ(r.At(11, 7 + i).attr == bar, i == c.highlighted) << title << " entry " << i;
  }
}

TEST(SoundSetup, InputBoxCentredWithItsPrompt) {
  FirstRun r(true);
  // No Enter follows "2A", so the box stays open with the text in it.
  ASSERT_EQ(r.Setup(kEnter + Times(6, kDown) + kEnter + "2A"), -1);
  const std::string prompt = "Enter Sound Card I/O Port Address (in HEXADECIMAL)";
  int row = 0, column = 0;
  // Stops at the first row that holds the prompt; row stays 0 when none does, which the next check
  // reports.
  for (int y = 1; y <= 25 && !row; ++y)
    if (const auto at = r.Cp437Row(y).find(prompt); at != std::string::npos) row = y, column = static_cast<int>(at) + 1;
  ASSERT_NE(row, 0) << "the prompt is shown";
  EXPECT_NEAR(column + static_cast<int>(prompt.size()) / 2, 40, 2) << "centred";
  EXPECT_NEAR(row, 13, 2);
  bool typed = false;
  // The input line may be on any of the three rows below the prompt, so its exact place in the box
  // is left open.
  for (int y = row + 1; y <= row + 3; ++y) typed |= r.Row(y).find("2A") != std::string::npos;
  EXPECT_TRUE(typed) << "the input line shows what was typed";
}

// ---- StartSound --------------------------------------------------------------------------

TEST(StartSound, CancelledFirstRunEndsWithFileDoesNotExistAndWritesNothing) {
  FirstRun r(true);
  r.t.host.Type(kEsc);
  // The function returns 0 if StartSound comes back normally, so a result of 1 shows that it did
  // not.
  EXPECT_EQ(RunGuarded(r.zv,
                       [&] {
                         StartSound(r.zv);
                         return 0;
                       }),
            1);
  EXPECT_EQ(r.Row(1), "MIDAS Error: File does not exist");
  EXPECT_EQ(r.Row(2), "") << "the text mode of the failure cleared \"Configuration NOT saved\"";
  EXPECT_TRUE(r.t.host.diagnostics().empty()) << "the next start asks again by itself";
  EXPECT_FALSE(std::filesystem::exists(r.t.dir / "ZV.CFG"));
  EXPECT_FALSE(r.kit.running());
}

TEST(StartSound, ConfirmedNoSoundWritesZvCfgAndStartsTheKit) {
  FirstRun r(false);
  // Without a card the bar starts on the first entry, and ten Downs lead to No Sound at index 10.
  r.t.host.Type(Times(10, kDown) + kEnter);
  StartSound(r.zv);
  // Device 4, card type 1, then -1 three times for port, IRQ and DMA, 44100 as 44 AC, and mode 0.
  // The explicit length keeps the zero bytes.
  EXPECT_EQ(ReadFile(r.t.dir / "ZV.CFG"), std::string("\x04\x00\x01\x00\xFF\xFF\xFF\xFF\xFF\xFF\x44\xAC\x00\x00", 14));
  EXPECT_EQ(r.Row(1), "Configuration written to ZV.CFG");
  EXPECT_TRUE(r.kit.running());
  ASSERT_NE(r.zv.m.kit.ActiveSoundDevice(), nullptr);
  EXPECT_EQ(r.zv.m.kit.ActiveSoundDevice()->number(), sound_device::kNoSound);
  EXPECT_FALSE(r.capture().isOpen()) << "No Sound mixes into its own timer";
  EXPECT_EQ(r.zv.sound.musicVolume, 64);
  EXPECT_EQ(r.zv.sound.amplificationLevel, 120);
}

// --no-sound: "No Sound" for the run, whatever ZV.CFG holds or whether it is there; no setup
// is asked, and the file is neither read nor written.
TEST(StartSound, WithoutSoundTheSettingsAreLeftAlone) {
  struct Case {
    const char* what;
    bool exists;
    std::string file;
  } cases[] = {
      {"a first run", false, ""},
      {"a card that would start", true, std::string("\x03\x00\x05\x00\x20\x02\x05\x00\x01\x00\x44\xAC\x09\x00", 14)},
      {"settings the kit refuses", true, std::string("\x07\x00\x01\x00", 4)},
  };
  for (const auto& c : cases) {
    FirstRun r(true);
    if (c.exists) r.t.WriteFile("ZV.CFG", c.file);
    // Has to be set before StartSound. The last two files make the point: one would open the card,
    // the other is four bytes long and would be refused if it were read.
    r.zv.soundOff = true;
    StartSound(r.zv);  // the script has no keys: a setup would end the test
    EXPECT_EQ(r.Row(1), "") << c.what;
    EXPECT_TRUE(r.kit.running()) << c.what;
    ASSERT_NE(r.kit.ActiveSoundDevice(), nullptr);
    EXPECT_EQ(r.kit.ActiveSoundDevice()->number(), sound_device::kNoSound) << c.what;
    EXPECT_FALSE(r.capture().isOpen()) << c.what << ": the card's output stays shut";
    EXPECT_EQ(std::filesystem::exists(r.t.dir / "ZV.CFG"), c.exists) << c.what;
    if (c.exists) {
      EXPECT_EQ(ReadFile(r.t.dir / "ZV.CFG"), c.file) << c.what;
    }
    // The gain is set even though No Sound is the device.
    EXPECT_EQ(r.kit.outputGain(), 520) << c.what;
  }
}

TEST(StartSound, LaterRunStartsTheConfiguredCardWithGain520) {
  FirstRun r(true);
  // Device 3, card type 5, port 0x220, IRQ 5, DMA 1, 44100 Hz, mode 9. The checks below find the
  // device, card type, rate and mode again in the running kit.
  r.t.WriteFile("ZV.CFG", std::string("\x03\x00\x05\x00\x20\x02\x05\x00\x01\x00\x44\xAC\x09\x00", 14));
  StartSound(r.zv);  // no dialog: the script has no keys
  EXPECT_EQ(r.Row(1), "");
  ASSERT_TRUE(r.capture().isOpen());
  EXPECT_EQ(r.capture().format(), (AudioFormat{44100, 1, 16})) << "16-bit mono";
  ASSERT_NE(r.zv.m.kit.ActiveSoundDevice(), nullptr);
  EXPECT_EQ(r.zv.m.kit.ActiveSoundDevice()->number(), sound_device::kSoundBlaster);
  EXPECT_EQ(r.kit.activeCard().cardType, 5);

  // A sample byte 0xC0 (64 above the middle) at full levels is 16384 before the gain.
  const std::vector<std::uint8_t> data(100, 0xC0);
  std::uint16_t handle = 0;
  SoundDevice& d = *r.zv.m.kit.ActiveSoundDevice();
  ASSERT_EQ(d.AddSample(data, 1, 100, 0, 0, 64, false, true, handle), 0);
  ASSERT_EQ(d.AssignSample(0, handle), 0);
  ASSERT_EQ(d.StartChannel(0, 44100), 0);
  // One frame of 16-bit mono is two bytes, which is what the copy below takes.
  const auto out = r.capture().Pull(1);
  std::int16_t v;
  std::memcpy(&v, out.data(), 2);
  // 16384 / 512 is 32, times 520 gives 16640: a gain of 512 would leave a single full-level sample
  // unchanged.
  EXPECT_EQ(v, 16384 * 520 / 512);
}

TEST(StartSound, RefusalsEndThroughTheKitsMessage) {
  // The rows fail at different stages: the first two files are refused when loaded, one for its
  // length and one for its device, while the last two are well formed and fail for want of a
  // working output.
  struct Case {
    bool output;          // whether the machine has a host sound output
    std::string refusal;  // what the host output says when it does not open
    std::string file;
    const char* line;
    // A part of the diagnostic, not the whole of it.
    const char* detail;
  } cases[] = {
      {true, "", std::string("\x04\x00\x01\x00", 4), "MIDAS Error: Unexpected end of file", "holds 4 of its 14 bytes"},
      {true, "", std::string("\x07\x00\x01\x00\xFF\xFF\xFF\xFF\xFF\xFF\x44\xAC\x00\x00", 14),
       "MIDAS Error: Invalid function arguments", "ZV.CFG: device 7"},
      {false, "", std::string("\x03\x00\x05\x00\xFF\xFF\xFF\xFF\xFF\xFF\x44\xAC\x09\x00", 14),
       "MIDAS Error: Sound Device hardware failure", "no sound output"},
      {true, "device busy", std::string("\x00\x00\x01\x00\xFF\xFF\xFF\xFF\xFF\xFF\x44\xAC\x0A\x00", 14),
       "MIDAS Error: Sound Device hardware failure", "device busy"},
  };
  for (const auto& c : cases) {
    // A null output stands for a host without sound. With a refusal text the output is there and
    // detected, but does not open.
    TestReader r(c.output ? std::make_unique<CaptureOutput>(true, c.refusal) : nullptr);
    r.t.WriteFile("ZV.CFG", c.file);
    // -1 marks a normal return from StartSound, to tell it from the failure exit.
    EXPECT_EQ(RunGuarded(r.zv,
                         [&] {
                           StartSound(r.zv);
                           return -1;
                         }),
              kFailedExit);
    // One line on the console; the kit's account and the way out on standard error.
    EXPECT_EQ(r.t.ConsoleRow(1), c.line);
    EXPECT_EQ(r.t.ConsoleRow(2), "");
    // An assertion rather than an expectation, because the next line reads element 0.
    ASSERT_EQ(r.t.host.diagnostics().size(), 1u) << c.line;
    const std::string& hint = r.t.host.diagnostics()[0];
    // A match at position 0 means the diagnostic begins with the program's name.
    EXPECT_EQ(hint.rfind("zedo#1.exe: ", 0), 0u) << hint;
    EXPECT_NE(hint.find(c.detail), std::string::npos) << hint;
    EXPECT_NE(hint.find("Delete ZV.CFG to run the sound setup again, or start with --no-sound"), std::string::npos)
        << hint;
    EXPECT_FALSE(r.t.machine.kit.running());
  }
}

}  // namespace
}  // namespace zv::test
