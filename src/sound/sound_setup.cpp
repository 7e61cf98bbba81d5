#include "sound/sound_setup.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/kit/sound_devices.h"
#include "platform/kit/sound_settings.h"

namespace zv {
namespace {

// Attributes: low nibble the character's colour, high nibble the background.
constexpr std::uint8_t kScreenAttr = 0x1F;  // white on blue
constexpr std::uint8_t kTitleAttr = 0x1E;   // yellow on blue
constexpr std::uint8_t kHelpAttr = 0x17;    // grey on blue
constexpr std::uint8_t kBarAttr = 0x30;     // black on cyan: the highlighted entry
constexpr std::uint8_t kFieldAttr = 0x70;   // black on grey: the input line

constexpr int kFrameLeft = 8, kFrameRight = 73, kFrameTop = 4, kFrameBottom = 22;
constexpr int kListTitleRow = 5, kFirstEntryRow = 7, kVisibleEntries = 14, kEntryColumn = 11;
constexpr int kCentreColumn = 40;
constexpr int kBoxTop = 11, kBoxBottom = 15;

constexpr std::string_view kTitle = "MIDAS Sound System v0.40a configuration";
constexpr std::string_view kHelp = "Use arrows to select, Enter to confirm or Esc to cancel";

struct Key {
  std::uint8_t ch = 0;
  std::uint8_t scan = 0;  // for an extended key (ch 0)
};

class SetupScreen {
 public:
  explicit SetupScreen(Zv& zv) : m_(zv.m) {}

  void DrawBackground() {
    SetAttr(kScreenAttr);
    m_.console.clrscr();
    Put(21, 1, kTitleAttr, kTitle);
    Put(13, 24, kHelpAttr, kHelp);
    DrawBox(kFrameLeft, kFrameTop, kFrameRight, kFrameBottom);
  }

  // The index chosen with Enter, or nullopt for Esc.
  std::optional<std::size_t> List(std::string_view title, const std::vector<std::string>& entries,
                                  std::size_t preselected) {
    std::size_t selected = std::min(preselected, entries.size() - 1);
    std::size_t top = 0;
    std::size_t width = 0;
    for (const auto& e : entries) width = std::max(width, e.size());
    ClearInside();
    Put(kCentreColumn - static_cast<int>(title.size() / 2), kListTitleRow, kTitleAttr, title);
    for (;;) {
      // Scrolled so that the highlight stays in sight.
      if (selected < top) top = selected;
      if (selected >= top + kVisibleEntries) top = selected - kVisibleEntries + 1;
      const std::size_t shown = std::min<std::size_t>(kVisibleEntries, entries.size() - top);
      for (std::size_t i = 0; i < kVisibleEntries; ++i) {
        const int row = kFirstEntryRow + static_cast<int>(i);
        Fill(kEntryColumn - 1, row, static_cast<int>(width) + 2, kScreenAttr);
        if (i >= shown) continue;
        const std::uint8_t attr = top + i == selected ? kBarAttr : kScreenAttr;
        Fill(kEntryColumn - 1, row, static_cast<int>(width) + 2, attr);
        Put(kEntryColumn, row, attr, entries[top + i]);
      }
      Put(kFrameRight - 2, kFirstEntryRow, kScreenAttr, top > 0 ? "\x18" : " ");
      Put(kFrameRight - 2, kFirstEntryRow + kVisibleEntries - 1, kScreenAttr,
          top + shown < entries.size() ? "\x19" : " ");

      const Key pressed = ReadKey(std::nullopt);
      if (pressed.ch == key::kEnter) return selected;
      if (pressed.ch == key::kEsc) return std::nullopt;
      if (pressed.ch == 0 && pressed.scan == scan::kUp && selected > 0) --selected;
      if (pressed.ch == 0 && pressed.scan == scan::kDown && selected + 1 < entries.size()) ++selected;
    }
  }

  // The text accepted with Enter, or nullopt for Esc. A text `valid` refuses is cleared and
  // asked for again.
  std::optional<std::string> Input(std::string_view prompt, std::size_t limit,
                                   const std::function<bool(const std::string&)>& valid) {
    const int width = static_cast<int>(std::max(prompt.size(), limit + 1)) + 6;
    const int left = kCentreColumn - width / 2, right = left + width - 1;
    for (int row = kBoxTop; row <= kBoxBottom; ++row) Fill(left, row, width, kScreenAttr);
    DrawBox(left, kBoxTop, right, kBoxBottom);
    Put(left + 3, kBoxTop + 1, kTitleAttr, prompt);
    const int field = left + 3, fieldRow = kBoxTop + 3;
    std::string text;
    std::optional<std::string> result;
    for (;;) {
      Fill(field, fieldRow, static_cast<int>(limit) + 1, kFieldAttr);
      Put(field, fieldRow, kFieldAttr, text);
      const Key pressed = ReadKey(field + static_cast<int>(text.size()));
      if (pressed.ch == key::kEnter) {
        if (valid(text)) {
          result = text;
          break;
        }
        text.clear();
      } else if (pressed.ch == key::kEsc) {
        break;
      } else if (pressed.ch == key::kBackspace) {
        if (!text.empty()) text.pop_back();
      } else if (pressed.ch >= 32 && text.size() < limit) {
        text.push_back(static_cast<char>(pressed.ch));
      }
    }
    ClearInside();
    return result;
  }

 private:
  void SetAttr(std::uint8_t attr) {
    m_.console.textcolor(attr & 0x0F);
    m_.console.textbackground((attr >> 4) & 0x07);
  }

  void Put(int column, int row, std::uint8_t attr, std::string_view text) {
    SetAttr(attr);
    m_.console.gotoxy(column, row);
    m_.console.Write(text);
  }

  void Fill(int column, int row, int width, std::uint8_t attr) {
    Put(column, row, attr, std::string(static_cast<std::size_t>(width), ' '));
  }

  void DrawBox(int left, int top, int right, int bottom) {
    const std::string bar(static_cast<std::size_t>(right - left - 1), '\xCD');
    Put(left, top, kScreenAttr, "\xC9" + bar + "\xBB");
    for (int row = top + 1; row < bottom; ++row) {
      Put(left, row, kScreenAttr, "\xBA");
      Put(right, row, kScreenAttr, "\xBA");
    }
    Put(left, bottom, kScreenAttr, "\xC8" + bar + "\xBC");
  }

  void ClearInside() {
    for (int row = kFrameTop + 1; row < kFrameBottom; ++row)
      Fill(kFrameLeft + 1, row, kFrameRight - kFrameLeft - 1, kScreenAttr);
    const std::string line(static_cast<std::size_t>(kFrameRight - kFrameLeft - 1), '\xC4');
    Put(kFrameLeft, kListTitleRow + 1, kScreenAttr, "\xC7" + line + "\xB6");
  }

  // One key; the hardware cursor stands at `cursorColumn` of the input row, or off the
  // screen. It is back on the screen when the key has come (or the wait ended otherwise),
  // so that no write ever lands outside the 80x25 cells.
  Key ReadKey(std::optional<int> cursorColumn) {
    struct CursorBack {
      Screen& screen;
      ~CursorBack() { screen.cursorColumn = 0, screen.cursorRow = 0; }
    } back{m_.screen};
    if (cursorColumn) {
      m_.console.gotoxy(*cursorColumn, kBoxTop + 3);
    } else {
      m_.screen.cursorRow = Screen::kRows;  // below the last row: not shown
    }
    Key pressed;
    pressed.ch = m_.keys.getch();
    if (pressed.ch == 0) pressed.scan = m_.keys.getch();
    return pressed;
  }

  Machine& m_;
};

std::string Hex3(std::int16_t port) {
  char text[8];
  std::snprintf(text, sizeof text, "%03Xh", static_cast<unsigned>(port) & 0xFFFu);
  return text;
}

template <typename Range, typename Value>
std::size_t IndexOf(const Range& values, Value value) {
  const auto it = std::find(std::begin(values), std::end(values), value);
  return it == std::end(values) ? 0 : static_cast<std::size_t>(it - std::begin(values));
}

bool AllOf(const std::string& text, int (*isDigit)(int)) {
  return std::all_of(text.begin(), text.end(),
                     [isDigit](char c) { return isDigit(static_cast<unsigned char>(c)) != 0; });
}

int IsHexDigit(int c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }
int IsDecimalDigit(int c) { return c >= '0' && c <= '9'; }

// An empty entry counts as 0.
unsigned long Parse(const std::string& text, int base) { return text.empty() ? 0 : std::stoul(text, nullptr, base); }

struct RateEntry {
  std::string_view text;
  std::uint16_t rate;
};
constexpr RateEntry kRates[] = {{"8000Hz", 8000},   {"11025Hz", 11025}, {"16000Hz", 16000}, {"22050Hz", 22050},
                                {"32000Hz", 32000}, {"38000Hz", 38000}, {"44100Hz", 44100}};
constexpr std::uint16_t kPreselectedRate = 44100;

struct ModeEntry {
  std::string_view text;
  std::uint16_t mode;
};
constexpr ModeEntry kModes[] = {{"8-bit mono", output_mode::k8BitMono},
                                {"8-bit stereo", output_mode::k8BitStereo},
                                {"16-bit mono", output_mode::k16BitMono},
                                {"16-bit stereo", output_mode::k16BitStereo}};

}  // namespace

int RunSoundSetup(Zv& zv) {
  SoundKit& kit = zv.m.kit;
  SoundSettings& s = kit.settings();
  SetupScreen screen(zv);
  screen.DrawBackground();
  const DetectedCard detected = kit.DetectCard();

  // Every card of every device, in device order; the detected one preselected, the first one
  // when none was detected.
  struct Card {
    std::int16_t device, type;
  };
  std::vector<std::string> names;
  std::vector<Card> cards;
  std::size_t preselected = 0;
  for (std::int16_t device = 0; device < sound_device::kCount; ++device) {
    const DeviceInfo& info = kSoundDevices[static_cast<std::size_t>(device)];
    for (std::size_t i = 0; i < info.cards.size(); ++i) {
      const auto type = static_cast<std::int16_t>(i + 1);
      if (detected.device != sound_device::kNoSound && device == detected.device && type == detected.cardType)
        preselected = cards.size();
      names.emplace_back(info.cards[i]);
      cards.push_back({device, type});
    }
  }
  const auto card = screen.List("Select Sound Card", names, preselected);
  if (!card) return 0;
  s.device = cards[*card].device;
  s.cardType = cards[*card].type;
  const DeviceInfo& device = kSoundDevices[static_cast<std::size_t>(s.device)];
  // The device's current resources: what detection found on it, else its defaults.
  const bool found = detected.device == s.device;
  const std::int16_t port = found ? detected.port : device.defaultPort;
  const std::int16_t irq = found ? detected.irq : device.defaultIrq;
  const std::int16_t dma = found ? detected.dma : device.defaultDma;

  if (device.asksPort) {
    std::vector<std::string> entries;
    for (const std::int16_t p : device.ports) entries.push_back(Hex3(p));
    entries.emplace_back("Other");
    const auto choice = screen.List("Select Sound Card I/O Port Address", entries, IndexOf(device.ports, port));
    if (!choice) return 0;
    if (*choice < device.ports.size()) {
      s.port = device.ports[*choice];
    } else if (const auto text = screen.Input("Enter Sound Card I/O Port Address (in HEXADECIMAL)", 3,
                                              [](const std::string& t) { return AllOf(t, IsHexDigit); })) {
      s.port = static_cast<std::int16_t>(Parse(*text, 16));
    }
  }
  if (device.asksIrq) {
    std::vector<std::string> entries;
    for (const std::int16_t n : kSoundIrqs) entries.push_back(std::to_string(n));
    const auto choice = screen.List("Select Sound Card IRQ Number", entries, IndexOf(kSoundIrqs, irq));
    if (!choice) return 0;
    s.irq = kSoundIrqs[*choice];
  }
  if (device.asksDma) {
    std::vector<std::string> entries;
    for (const std::int16_t n : kSoundDmas) entries.push_back(std::to_string(n));
    const auto choice = screen.List("Select Sound Card DMA Channel Number", entries, IndexOf(kSoundDmas, dma));
    if (!choice) return 0;
    s.dma = kSoundDmas[*choice];
  }
  if (device.asksRate) {
    std::vector<std::string> entries;
    std::size_t preset = 0;
    for (const RateEntry& r : kRates) {
      if (r.rate == kPreselectedRate) preset = entries.size();
      entries.emplace_back(r.text);
    }
    entries.emplace_back("Other");
    const auto choice = screen.List("Select mixing rate", entries, preset);
    if (!choice) return 0;
    if (*choice < std::size(kRates)) {
      s.mixingRate = kRates[*choice].rate;
    } else if (const auto text = screen.Input("Enter Mixing Rate (in DECIMAL)", 5, [](const std::string& t) {
                 // A rate the mixer cannot play would be refused at every start.
                 return AllOf(t, IsDecimalDigit) && Parse(t, 10) >= kMinMixingRate && Parse(t, 10) <= kMaxMixingRate;
               })) {
      s.mixingRate = static_cast<std::uint16_t>(Parse(*text, 10));
    }
  }
  if (device.asksMode) {
    std::vector<std::string> entries;
    std::vector<std::uint16_t> modes;
    std::size_t lastMono = 0;
    for (const ModeEntry& e : kModes) {
      if (!device.Offers(e.mode)) continue;
      if (e.mode & output_mode::kMono) lastMono = modes.size();
      entries.emplace_back(e.text);
      modes.push_back(e.mode);
    }
    const auto choice = screen.List("Select output mode", entries, lastMono);
    if (!choice) return 0;
    s.outputMode = modes[*choice];
  }
  return 1;
}

}  // namespace zv
