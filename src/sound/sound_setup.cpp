#include "sound/sound_setup.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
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

// One question of the dialog: a list of values by their texts, the one at `preset` selected,
// optionally ending in "Other", which asks for the value to be typed in.
template <typename T>
struct Offer {
  std::string text;
  T value;
};

struct TypedIn {
  std::string_view prompt;
  std::size_t length;
  std::function<bool(const std::string&)> valid;
  int base;
};

// False when the reader cancelled; else `value` is the one chosen, or the one typed in (kept as
// it was when the entry was left with Esc).
template <typename T>
bool Ask(SetupScreen& screen, std::string_view title, const std::vector<Offer<T>>& offers, std::size_t preset,
         T& value, const std::optional<TypedIn>& other = std::nullopt) {
  std::vector<std::string> entries;
  for (const Offer<T>& o : offers) entries.push_back(o.text);
  if (other) entries.emplace_back("Other");
  const auto choice = screen.List(title, entries, preset);
  if (!choice) return false;
  if (*choice < offers.size()) {
    value = offers[*choice].value;
  } else if constexpr (std::is_integral_v<T>) {
    if (const auto text = screen.Input(other->prompt, other->length, other->valid))
      value = static_cast<T>(Parse(*text, other->base));
  }
  return true;
}

// The offers of a table of numbers, each shown as `show` writes it.
template <typename Show>
std::vector<Offer<std::int16_t>> Numbers(std::span<const std::int16_t> values, Show show) {
  std::vector<Offer<std::int16_t>> offers;
  for (const std::int16_t v : values) offers.push_back({show(v), v});
  return offers;
}

// Where `current` stands in `values`; the first entry when it is not there.
std::size_t IndexOf(std::span<const std::int16_t> values, std::int16_t current) {
  const auto it = std::find(values.begin(), values.end(), current);
  return it == values.end() ? 0 : static_cast<std::size_t>(it - values.begin());
}

std::string Decimal(std::int16_t n) { return std::to_string(n); }

// Every card of every device, in device order; the detected one preselected, the first one
// when none was detected.
struct Card {
  std::int16_t device, type;
};

std::vector<Offer<Card>> Cards(const DetectedCard& detected, std::size_t& preselected) {
  std::vector<Offer<Card>> offers;
  preselected = 0;
  for (std::int16_t device = 0; device < sound_device::kCount; ++device) {
    const DeviceInfo& info = kSoundDevices[static_cast<std::size_t>(device)];
    for (std::size_t i = 0; i < info.cards.size(); ++i) {
      const auto type = static_cast<std::int16_t>(i + 1);
      if (detected.device != sound_device::kNoSound && device == detected.device && type == detected.cardType)
        preselected = offers.size();
      offers.push_back({std::string(info.cards[i]), {device, type}});
    }
  }
  return offers;
}

std::vector<Offer<std::uint16_t>> Rates(std::size_t& preset) {
  std::vector<Offer<std::uint16_t>> offers;
  for (const RateEntry& r : kRates) {
    if (r.rate == kPreselectedRate) preset = offers.size();
    offers.push_back({std::string(r.text), r.rate});
  }
  return offers;
}

// The modes the device offers; the last mono one preselected.
std::vector<Offer<std::uint16_t>> Modes(const DeviceInfo& device, std::size_t& preset) {
  std::vector<Offer<std::uint16_t>> offers;
  for (const ModeEntry& e : kModes) {
    if (!device.Offers(e.mode)) continue;
    if (e.mode & output_mode::kMono) preset = offers.size();
    offers.push_back({std::string(e.text), e.mode});
  }
  return offers;
}

const TypedIn kTypedPort{"Enter Sound Card I/O Port Address (in HEXADECIMAL)", 3,
                         [](const std::string& t) { return AllOf(t, IsHexDigit); }, 16};
// A rate the mixer cannot play would be refused at every start.
const TypedIn kTypedRate{"Enter Mixing Rate (in DECIMAL)", 5,
                         [](const std::string& t) {
                           return AllOf(t, IsDecimalDigit) && Parse(t, 10) >= kMinMixingRate &&
                                  Parse(t, 10) <= kMaxMixingRate;
                         },
                         10};

}  // namespace

int RunSoundSetup(Zv& zv) {
  SoundKit& kit = zv.m.kit;
  SoundSettings& s = kit.settings();
  SetupScreen screen(zv);
  screen.DrawBackground();
  const DetectedCard detected = kit.DetectCard();

  std::size_t preset = 0;
  const auto cards = Cards(detected, preset);
  Card card{s.device, s.cardType};
  if (!Ask(screen, "Select Sound Card", cards, preset, card)) return 0;
  s.device = card.device;
  s.cardType = card.type;
  const DeviceInfo& device = kSoundDevices[static_cast<std::size_t>(s.device)];
  // The device's current resources: what detection found on it, else its defaults.
  const bool found = detected.device == s.device;
  const std::int16_t port = found ? detected.port : device.defaultPort;
  const std::int16_t irq = found ? detected.irq : device.defaultIrq;
  const std::int16_t dma = found ? detected.dma : device.defaultDma;

  if (device.asksPort && !Ask(screen, "Select Sound Card I/O Port Address", Numbers(device.ports, Hex3),
                              IndexOf(device.ports, port), s.port, kTypedPort))
    return 0;
  if (device.asksIrq &&
      !Ask(screen, "Select Sound Card IRQ Number", Numbers(kSoundIrqs, Decimal), IndexOf(kSoundIrqs, irq), s.irq))
    return 0;
  if (device.asksDma && !Ask(screen, "Select Sound Card DMA Channel Number", Numbers(kSoundDmas, Decimal),
                             IndexOf(kSoundDmas, dma), s.dma))
    return 0;
  if (device.asksRate) {
    std::size_t rate = 0;
    const auto rates = Rates(rate);
    if (!Ask(screen, "Select mixing rate", rates, rate, s.mixingRate, kTypedRate)) return 0;
  }
  if (device.asksMode) {
    std::size_t lastMono = 0;
    const auto modes = Modes(device, lastMono);
    if (!Ask(screen, "Select output mode", modes, lastMono, s.outputMode)) return 0;
  }
  return 1;
}

}  // namespace zv
