#include "ui/preferences.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "content/number.h"
#include "platform/dos/cp437.h"
#include "platform/dos/files.h"
#include "sound/sound_config.h"

namespace zv {
namespace {

constexpr std::string_view kHeader = "A Zendavor egyedi beállításai: "_cp;
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::size_t kLabelLength = 32;
constexpr std::size_t kValueLength = 5;  // characters of a value kept; the rest are dropped

constexpr std::array<std::string_view, 4> kLabels = {
    "Normál szöveg szine   {0-255} = "_cp,
    "Kiemelt szöveg szine  {0-255} = "_cp,
    "Inverz keret & háttér {0-255} = "_cp,
    "Hangerô               {0-64}  = "_cp,
};
static_assert(kLabels[0].size() == kLabelLength && kLabels[1].size() == kLabelLength &&
              kLabels[2].size() == kLabelLength && kLabels[3].size() == kLabelLength);

// The file read one character at a time (through a buffer). Past the end of the file every
// read gives nothing, so a short file stops the reading instead of failing it.
class PreferencesReader {
 public:
  explicit PreferencesReader(DosFile& file) : in_(file) {}

  bool Next(char& c) {
    if (ended_) return false;
    const auto b = in_.Next();
    if (!b) {
      ended_ = true;
      return false;
    }
    c = static_cast<char>(*b);
    return true;
  }

  void SkipLine() {
    for (char c = 0; Next(c) && c != '\n';) {
    }
  }

  void Skip(std::size_t count) {
    for (char c = 0; count > 0 && Next(c); --count) {
    }
  }

  // The text before the next full stop, its first five characters kept; nullopt when the
  // file ends before the full stop.
  std::optional<std::string> Value() {
    std::string text;
    for (char c = 0; Next(c);) {
      if (c == '.') return text;
      if (text.size() < kValueLength) text += c;
    }
    return std::nullopt;
  }

 private:
  BufferedReader in_;
  bool ended_ = false;
};

// A value's number, blanks before it skipped; nullopt when it does not convert.
std::optional<std::int32_t> Number(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  return ConvertNumber(first == std::string_view::npos ? std::string_view() : text.substr(first));
}

}  // namespace

void SavePreferences(Zv& zv) {
  const std::array<unsigned, 4> values = {zv.state.normalColour, zv.state.highlightColour, zv.state.frameColour,
                                          zv.sound.musicVolume};
  std::string text;
  text.append(kHeader).append(kLineEnd);
  text.append(kLineEnd);
  for (std::size_t i = 0; i < kLabels.size(); ++i)
    text.append(kLabels[i]).append(std::to_string(values[i])).append(".").append(kLineEnd);
  zv.m.files.ReplaceWhole(kPreferencesFile, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  // The magazine shows nothing of it: the terminal says where it went.
  zv.m.Diagnose(std::string(kProgramFileName) + ": colours and music volume saved in " +
                zv.m.files.ShownPath(kPreferencesFile));
}

void LoadPreferences(Zv& zv) {
  DosFile file = zv.m.files.Open(kPreferencesFile, DosFile::Mode::kRead);
  PreferencesReader in(file);
  in.SkipLine();
  in.SkipLine();
  in.Skip(kLabelLength);
  // After each value: its line end and the next line's label.
  constexpr std::size_t kToNextValue = kLineEnd.size() + kLabelLength;
  std::uint8_t* const colours[] = {&zv.state.normalColour, &zv.state.highlightColour, &zv.state.frameColour};
  // A file that ends early gives no more values: those read completely before its end stay
  // applied, the unfinished one and the rest keep their settings, and the level below is
  // sent all the same.
  for (std::uint8_t* colour : colours) {
    if (const auto text = in.Value())
      if (const auto n = Number(*text)) *colour = static_cast<std::uint8_t>(*n);
    in.Skip(kToNextValue);
  }
  // Kept as read even beyond 64: the volume bar draws no more than its 65 rows, and the kit
  // plays a level above 64 as 64.
  if (const auto text = in.Value())
    if (const auto n = Number(*text)) zv.sound.musicVolume = static_cast<std::uint16_t>(*n);
  CheckSound(zv, zv.m.kit.CurrentPlayer()->SetMusicLevel(static_cast<std::uint8_t>(zv.sound.musicVolume)));
  file.Close();
}

}  // namespace zv
