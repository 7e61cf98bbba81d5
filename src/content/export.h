#pragma once
// The article export: the current item's text saved as a plain text file, cikk-N.zv, for the
// reader to keep or print.

#include "core/zv.h"

namespace zv {

// Writes the current item's text, read afresh out of the program file, under a header of
// title and catalogue number into cikk-N.zv in the current directory, replacing any older copy;
// the status line's export icon shows while it writes. Pictures have no text: nothing happens.
void ExportArticle(Zv& zv);

}  // namespace zv
