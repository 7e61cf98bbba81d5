#include "sequences/exit_animation.h"

#include <array>

#include "core/screen_layout.h"
#include "sound/effects.h"
#include "sound/sound_config.h"

namespace zv {
namespace {

constexpr int kStars = 210, kFrames = 161;

void Palette15(Graphics& g, int v) { g.setrgbpalette(15, v, v, v); }

// The title flashes with everything else drawn in colour 15.
void FlashingTitle(Zv& zv) {
  Machine& m = zv.m;
  Graphics& g = m.gfx;
  g.settextstyle(7, 0, 8);
  g.settextjustify(1, 1);
  g.setcolor(15);
  g.outtextxy((g.getmaxx() + 1) / 2 - 20, 130, "DISCOnnetting");
  constexpr std::array<std::pair<int, unsigned>, 5> kFlashes = {{{63, 100}, {0, 200}, {63, 200}, {0, 100}, {63, 200}}};
  for (const auto& [v, wait] : kFlashes) {
    Palette15(g, v);
    m.delay(wait);
  }
  for (int i = 0; i < 3; ++i) {
    Palette15(g, 0);
    m.delay(10);
    Palette15(g, 63);
    m.delay(10);
  }
}

// A television switched off: the frame grows along the edges, the picture collapses to the
// middle line, the line shrinks to a dot.
void SwitchedOff(Zv& zv) {
  Machine& m = zv.m;
  Graphics& g = m.gfx;
  const int cx = g.getmaxx() / 2, cy = g.getmaxy() / 2, right = g.getmaxx(), bottom = g.getmaxy();
  g.setcolor(15);
  g.putpixel(cx, bottom, 15), g.putpixel(cx, 0, 15);
  for (int i = 1; i <= cx; ++i) {
    g.putpixel(cx - i, bottom, 15), g.putpixel(cx + i, bottom, 15);
    g.putpixel(cx - i, 0, 15), g.putpixel(cx + i, 0, 15);
    m.delay(4);
  }
  g.putpixel(0, cy, 15), g.putpixel(right, cy, 15);
  for (int i = 1; i <= cy; ++i) {
    g.putpixel(0, cy - i, 15), g.putpixel(0, cy + i, 15);
    g.putpixel(right, cy - i, 15), g.putpixel(right, cy + i, 15);
    m.delay(4);
  }
  const auto across = [&](int y, std::uint8_t colour) {
    g.setcolor(colour);
    g.rectangle(0, y, right, y);
  };
  for (int i = cy; i >= 1; --i) {
    across(cy - i, 15), across(cy + i, 15);
    across(cy - 1 - i, 0), across(cy + 1 + i, 0);
  }
  across(cy, 0), across(cy - 1, 0), across(cy + 1, 0);
  across(cy, 15);
  for (int i = cx; i >= 1; --i) {
    g.putpixel(cx - 1 - i, cy, 0), g.putpixel(cx + 1 + i, cy, 0);
    m.delay(4);
  }
  across(cy, 0);
  g.putpixel(cx, cy, 15);
  g.setcolor(15);
  m.delay(100);
}

// The dot fades out with the music (64 acts as 0: the first step is black) and comes back.
void DotAndMusicFade(Zv& zv) {
  Machine& m = zv.m;
  Graphics& g = m.gfx;
  SoundState& s = zv.sound;
  for (int i = 64; i >= 1; --i) {
    Palette15(g, i);
    if (s.musicVolume >= 2) {
      s.musicVolume -= 2;
      CheckSound(zv, zv.m.kit.CurrentPlayer()->SetMusicLevel(s.musicVolume & 0xFF));
    }
    m.delay(5);
  }
  for (int i = 1; i <= 63; ++i) {
    Palette15(g, i);
    m.delay(5);
  }
}

struct Star {
  std::int16_t dx, dy, x, y;
};

// 210 stars from the middle, each a pixel that moves on by its velocity every frame; what
// leaves the screen is not drawn.
void Stars(Zv& zv) {
  Machine& m = zv.m;
  Graphics& g = m.gfx;
  const auto cx = static_cast<std::int16_t>(g.getmaxx() / 2), cy = static_cast<std::int16_t>(g.getmaxy() / 2);
  m.randomize();
  std::array<Star, kStars> stars{};
  for (Star& s : stars) {
    s.dx = static_cast<std::int16_t>(m.random(50) - 25);
    s.dy = static_cast<std::int16_t>(m.random(50) - 25);
    s.x = cx, s.y = cy;
  }
  g.setrgbpalette(0, 0, 0, 0);
  for (int frame = 0; frame < kFrames; ++frame) {
    for (Star& s : stars) {
      g.putpixel(s.x - s.dx, s.y - s.dy, 0);
      s.x = static_cast<std::int16_t>(s.x + s.dx);
      s.y = static_cast<std::int16_t>(s.y + s.dy);
      g.putpixel(s.x - s.dx, s.y - s.dy, 15);
    }
    m.delay(20);
  }
}

}  // namespace

void RunExitAnimation(Zv& zv) {
  Machine& m = zv.m;
  Graphics& g = m.gfx;
  UseArea(g, area::kWholeScreen);
  FlashingTitle(zv);
  zv.sound.exitSample = LoadEffect(zv, "reccs.wav");
  SwitchedOff(zv);
  DotAndMusicFade(zv);
  // The whole background white, then the sound.
  g.setrgbpalette(0, 63, 63, 63);
  m.delay(100);
  PlayEffect(zv, zv.sound.exitSample, 11025, 40, 0);
  Stars(zv);
}

}  // namespace zv
