/*
 * Wraps one run of the article viewer in a change of tune: the message is drawn between starting
 * and settling the music, and pageText serves only RestoreMusic, for its format question.
 */
#include "ui/god_mode.h"

#include "core/screen_layout.h"
#include "platform/dos/cp437.h"
#include "sound/music.h"
#include "ui/article_viewer.h"
#include "ui/music_keys.h"

namespace zv {

void OpenInGodMode(Zv& zv, std::string& pageText) {
  Graphics& g = zv.m.gfx;
  StartGodModeMusic(zv);
  UseArea(g, area::kMainWindow);
  g.clearviewport();
  g.setcolor(239);
  g.outtextxy(130, 145, "Totále, fatale, brutale perverz mód aktív!"_cp);
  g.outtextxy(130, 155, " Felelôsséget SEMMIERT NEM VALLALUNK!!"_cp);
  g.setcolor(zv.state.normalColour);
  SettleGodModeMusic(zv);
  RunArticleViewer(zv);
  RestoreMusic(zv, pageText);
}

}  // namespace zv
