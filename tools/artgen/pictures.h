#pragma once
// The 34 pictures of issue #1, in the order of the resource container, with the room the
// container gives each file.

#include <cstddef>
#include <span>

#include "canvas.h"

namespace zv::art {

struct Picture {
  const char* file;
  int width = 0, height = 0;
  std::size_t slot = 0;  // bytes the container holds for the file
  int tableBits = 8;     // colour table of 2^tableBits entries of the main palette
  void (*draw)(Canvas&) = nullptr;
};

std::span<const Picture> IssuePictures();

// The screen background (background.cpp).
void DrawBackground(Canvas& c);

// Status-line buttons and icons (chrome.cpp).
void DrawBalra(Canvas& c);
void DrawJobbra(Canvas& c);
void DrawFel(Canvas& c);
void DrawFelIns(Canvas& c);
void DrawLe(Canvas& c);
void DrawLeIns(Canvas& c);
void DrawSzin(Canvas& c);
void DrawMent(Canvas& c);

// Section title pages (sections_*.cpp).
void DrawAMult(Canvas& c);
void DrawJatek(Canvas& c);
void DrawMrX(Canvas& c);
void DrawInpho(Canvas& c);
void DrawWarHad(Canvas& c);
void DrawUbul(Canvas& c);
void DrawTpHiba(Canvas& c);
void DrawVerskot(Canvas& c);
void DrawVillam(Canvas& c);
void DrawHirdet(Canvas& c);
void DrawJoestet(Canvas& c);
void DrawHomokora(Canvas& c);
void DrawOlvasok(Canvas& c);
void DrawOpti(Canvas& c);
void DrawPorsica(Canvas& c);

// Pictures set into article texts (inline.cpp).
void DrawQuv(Canvas& c);
void DrawBlorvik(Canvas& c);
void DrawLakat(Canvas& c);
void DrawLista(Canvas& c);
void DrawGubor(Canvas& c);
void DrawPelko(Canvas& c);
void DrawRux(Canvas& c);
void DrawMirel(Canvas& c);

// The intro's two pictures (intro.cpp).
void DrawBlorvik2(Canvas& c);
void DrawDanger(Canvas& c);

}  // namespace zv::art
