/*
 * Ties each picture's file name, size and byte budget to the function that draws it, in one
 * constant table. Callers reach the table through IssuePictures and call the draw pointer with a
 * canvas. The painters themselves are declared in the header and defined elsewhere, so adding a
 * picture takes a declaration, a definition and a row here.
 */
#include "pictures.h"

namespace zv::art {
namespace {

// Section pictures fill the main window (19,104)-(620,461).
constexpr int kSectionWidth = 602, kSectionHeight = 358;

// The buttons and icons are too small for a 256-entry table; they draw only with the EGA
// colours and the greys, the first 32 entries.
constexpr int kChromeTable = 5;
// The intro's pictures use only entries 0, 8, 10, 12 and 15 of the first sixteen.
constexpr int kIntroTable = 4;

// The fifth column limits which palette entries a painter may use: 5 bits allow entries 0-31, 6
// allow 0-63 and 7 allow 0-127. For example, DrawVerskot names greys, ice and violet, which end at
// 63, and DrawInpho goes up to teal, which ends at 111. Giving such a painter a colour from a
// higher ramp means raising its bits here too, and a larger table takes bytes from the slot.
constexpr Picture kPictures[] = {
    {"zv_alap6.gif", 640, 480, 30483, 8, DrawBackground},
    {"a_mult.gif", kSectionWidth, kSectionHeight, 32025, 8, DrawAMult},
    {"verskot.gif", kSectionWidth, kSectionHeight, 4525, 6, DrawVerskot},
    {"quv.gif", 64, 48, 2351, 8, DrawQuv},
    {"balra.gif", 18, 18, 898, kChromeTable, DrawBalra},
    {"danger.gif", 625, 153, 4686, kIntroTable, DrawDanger},
    {"fel.gif", 18, 18, 900, kChromeTable, DrawFel},
    {"fel_ins.gif", 18, 18, 896, kChromeTable, DrawFelIns},
    {"hirdet.gif", kSectionWidth, kSectionHeight, 10399, 8, DrawHirdet},
    {"homokora.gif", kSectionWidth, kSectionHeight, 5458, 6, DrawHomokora},
    {"inpho.gif", kSectionWidth, kSectionHeight, 8694, 7, DrawInpho},
    {"jatek.gif", kSectionWidth, kSectionHeight, 12884, 8, DrawJatek},
    {"jobbra.gif", 18, 18, 899, kChromeTable, DrawJobbra},
    {"joestet.gif", kSectionWidth, kSectionHeight, 9848, 8, DrawJoestet},
    {"blorvik.gif", 200, 80, 14242, 8, DrawBlorvik},
    {"blorvik2.gif", 640, 480, 6485, kIntroTable, DrawBlorvik2},
    {"lakat.gif", 48, 56, 3636, 8, DrawLakat},
    {"le.gif", 18, 18, 894, kChromeTable, DrawLe},
    {"le_ins.gif", 18, 18, 898, kChromeTable, DrawLeIns},
    {"lista.gif", 240, 90, 11277, 8, DrawLista},
    {"ment.gif", 46, 18, 997, kChromeTable, DrawMent},
    {"mr_x.gif", kSectionWidth, kSectionHeight, 12212, 8, DrawMrX},
    {"olvasok.gif", kSectionWidth, kSectionHeight, 5562, 6, DrawOlvasok},
    {"opti.gif", kSectionWidth, kSectionHeight, 5184, 7, DrawOpti},
    {"gubor.gif", 80, 60, 3795, 8, DrawGubor},
    {"porsica.gif", kSectionWidth, kSectionHeight, 19610, 8, DrawPorsica},
    {"pelko.gif", 96, 64, 5269, 8, DrawPelko},
    {"szin.gif", 46, 18, 979, kChromeTable, DrawSzin},
    {"rux.gif", 64, 64, 3558, 8, DrawRux},
    {"tp-hiba.gif", kSectionWidth, kSectionHeight, 11655, 8, DrawTpHiba},
    {"ubul.gif", kSectionWidth, kSectionHeight, 42659, 8, DrawUbul},
    {"villam.gif", kSectionWidth, kSectionHeight, 8284, 8, DrawVillam},
    {"war_had.gif", kSectionWidth, kSectionHeight, 39094, 8, DrawWarHad},
    {"mirel.gif", 56, 48, 2252, 8, DrawMirel},
};

}  // namespace

// The span points at the static table, so pointers to its rows stay valid for the whole run.
std::span<const Picture> IssuePictures() { return kPictures; }

}  // namespace zv::art
