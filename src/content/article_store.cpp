/*
 * Finds the current article by adding up the lengths of the texts before it, then splits its bytes
 * into the line buffer.
 */
#include "content/article_store.h"

#include "core/exits.h"
#include "platform/dos/cp437.h"

namespace zv {

void LoadArticle(Zv& zv) {
  LineBuffer& buffer = zv.lines;
  for (auto& line : buffer.lines) line.clear();
  DosFile file;
  if (Files::TryOpenPath(zv.resources.programFilePath, DosFile::Mode::kRead, file) != DosError::kNone)
    FatalMessage(zv, std::string(kProgramFileName) + std::string("file-t nem tudtam megnyitni."_cp));
  // The texts follow one another in catalogue order; picture items have none.
  std::uint32_t offset = 0;
  // The 16-bit lengths are held signed; the cast turns -25536 back into 40000.
  for (int n = 1; n < zv.state.currentItem; ++n)
    if (zv.catalogue.kinds[n] != ItemKind::kPicture) offset += static_cast<std::uint16_t>(zv.catalogue.numbers[n]);
  file.Seek(static_cast<std::int64_t>(zv.resources.EntryOffset(3)) + offset);
  BufferedReader in(file);

  int i = 1;
  for (;; ++i) {
    std::string line;
    std::size_t read = 0;
    std::uint8_t b = 0;
    do {
      b = in.ReadByte();
      ++read;
      // Line-end bytes are dropped but count towards kLineLength, where a longer line is split.
      if (b != '\n' && b != '\r') line.push_back(static_cast<char>(b));
    } while (b != '\n' && read < LineBuffer::kLineLength);
    buffer.lines[i] = line;
    if (line == "$Cikkeleje" || i == LineBuffer::kLines) break;
  }
  buffer.lines[i].clear();
  buffer.count = static_cast<std::int16_t>(i - 1);
  file.Close();
}

}  // namespace zv
