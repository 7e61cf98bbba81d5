#include "sound/volume.h"

#include <algorithm>
#include <string>

#include "core/screen_layout.h"
#include "sound/sound_config.h"

namespace zv {
namespace {

constexpr std::uint8_t kBarColour = 88;
constexpr int kBaseRow = 448;
constexpr int kRows = 64;  // above the base row
constexpr int kFirstDigitTop = 415, kSecondDigitTop = 425;
constexpr int kUpperSignY = 395, kLowerSignY = 445;

struct Bar {
  int x1, x2;    // the columns of its lines
  int labelX;    // its signs and, after the first drawing, its digits
  char up, down;
};
constexpr Bar kVolumeBar{2, 15, 5, '+', '-'};
constexpr Bar kAmplificationBar{623, 637, 626, '*', '/'};
constexpr int kVolumeDigitsX = 6;  // the first drawing puts them at the signs' x, 5

constexpr int kMaxVolume = 64, kVolumeStep = 2;
constexpr int kMinAmplification = 10, kMaxAmplification = 640, kAmplificationStep = 10;
constexpr unsigned kGainBase = 400;

void Row(Graphics& g, const Bar& bar, int i) { g.line(bar.x1, kBaseRow - i, bar.x2, kBaseRow - i); }

// Rows i = from up to `to`. A value beyond the bar's 64 rows (a hand-edited preferences file)
// fills the bar and no more.
void Rows(Graphics& g, const Bar& bar, int from, int to) {
  for (int i = from; i <= std::min(to, kRows); ++i) Row(g, bar, i);
}

// The number one character above the other, each character's top-left corner at its row.
void DrawNumber(Graphics& g, int x, int n) {
  const std::string digits = std::to_string(n);
  const int below = g.textheight("0") - 1;  // the text's y is its bottom row
  g.outtextxy(x, kFirstDigitTop + below, digits.substr(0, 1));
  if (digits.size() > 1) g.outtextxy(x, kSecondDigitTop + below, digits.substr(1, 1));
}

void DrawSigns(Graphics& g, const Bar& bar) {
  g.outtextxy(bar.labelX, kUpperSignY, std::string(1, bar.up));
  g.outtextxy(bar.labelX, kLowerSignY, std::string(1, bar.down));
}

// A bar above its base row: n rows in the bar's colour and, below the maximum, the rest black
// (row n is drawn twice and ends black; at the maximum every row keeps the colour); then its
// number and signs in white.
void DrawBody(Graphics& g, const Bar& bar, int digitsX, int n, bool belowMaximum) {
  g.setcolor(kBarColour);
  Rows(g, bar, 1, n);
  g.setcolor(0);
  if (belowMaximum) Rows(g, bar, n, kRows);
  g.setcolor(15);
  DrawNumber(g, digitsX, n);
  DrawSigns(g, bar);
}

// One bar after a change: value v shown as n, with maximum m.
void DrawBar(Zv& zv, const Bar& bar, int digitsX, int v, int n, int m) {
  Graphics& g = zv.m.gfx;
  UseArea(g, area::kWholeScreen);
  g.setcolor(kBarColour);
  if (v != 0) Row(g, bar, 0);
  DrawBody(g, bar, digitsX, n, v < m && n <= kRows);
  g.setcolor(zv.state.normalColour);
}

void DrawVolumeBar(Zv& zv) {
  DrawBar(zv, kVolumeBar, kVolumeDigitsX, zv.sound.musicVolume, zv.sound.musicVolume, kMaxVolume);
}

void DrawAmplificationBar(Zv& zv) {
  const int v = zv.sound.amplificationLevel;
  DrawBar(zv, kAmplificationBar, kAmplificationBar.labelX, v, v / 10, kMaxAmplification);
}

void Check(Zv& zv, int code) {
  zv.sound.soundError = static_cast<std::int16_t>(code);
  CheckSound(zv, code);
}

void SendVolume(Zv& zv) { Check(zv, zv.m.kit.CurrentPlayer()->SetMusicLevel(zv.sound.musicVolume & 0xFF)); }

void SendAmplification(Zv& zv) { Check(zv, zv.m.kit.ActiveSoundDevice()->SetOutputGain(zv.sound.amplificationLevel + kGainBase)); }

}  // namespace

void VolumeUp(Zv& zv) {
  if (zv.sound.musicVolume < kMaxVolume) {
    zv.sound.musicVolume += kVolumeStep;
    SendVolume(zv);
  }
  DrawVolumeBar(zv);
}

void VolumeDown(Zv& zv) {
  if (zv.sound.musicVolume >= kVolumeStep) {
    zv.sound.musicVolume -= kVolumeStep;
    SendVolume(zv);
  }
  DrawVolumeBar(zv);
  zv.m.delay(20);
}

void VolumeUpToSaved(Zv& zv) {
  SoundState& s = zv.sound;
  if (s.musicVolume < kMaxVolume && s.musicVolume + kVolumeStep <= s.savedVolume) {
    s.musicVolume += kVolumeStep;
    SendVolume(zv);
  }
  DrawVolumeBar(zv);
  zv.m.delay(20);
}

void AmplificationUp(Zv& zv) {
  if (zv.sound.amplificationLevel + kAmplificationStep <= kMaxAmplification) {
    zv.sound.amplificationLevel += kAmplificationStep;
    SendAmplification(zv);
  }
  DrawAmplificationBar(zv);
}

void AmplificationDown(Zv& zv) {
  if (zv.sound.amplificationLevel != kMinAmplification) {
    zv.sound.amplificationLevel -= kAmplificationStep;
    SendAmplification(zv);
  }
  DrawAmplificationBar(zv);
}

void DrawSoundBars(Zv& zv) {
  Graphics& g = zv.m.gfx;
  const int volume = zv.sound.musicVolume;
  const int amplification = zv.sound.amplificationLevel, shown = amplification / 10;
  UseArea(g, area::kWholeScreen);
  // The volume's digits stand at its signs' x in this first drawing only.
  DrawBody(g, kVolumeBar, kVolumeBar.labelX, volume, volume < kMaxVolume);
  // The base rows come after the "-" and run through it.
  g.setcolor(kBarColour);
  if (volume != 0) {
    Row(g, kAmplificationBar, 0);
    Row(g, kVolumeBar, 0);
  }
  DrawBody(g, kAmplificationBar, kAmplificationBar.labelX, shown, amplification < kMaxAmplification);
}

}  // namespace zv
