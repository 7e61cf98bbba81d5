/*
 * Finds the first reason a GIF cannot be drawn and words it for the author. ExplainPicture walks
 * the headers with HeaderProblem, falls back on the status the caller got from drawing, and has
 * Advice turn either into a sentence.
 */
#include "picture_advice.h"

namespace zv::pack {
namespace {

std::string Advice(GifStatus status, const std::string& source, int width) {
  const std::string cannot = source + " cannot be drawn by the magazine: ";
  const std::string convert = std::string(kConvertHint);
  switch (status) {
    case GifStatus::kOk: return {};
    case GifStatus::kNoImageDescriptor:
      return cannot + "something other than the image (an extension block, as GIF89a files from "
                      "ImageMagick and most editors have) stands between the colour table and the image, "
                      "where the decoder reads the image; " + convert;
    case GifStatus::kNoGlobalTable:
      return cannot + "it has no global colour table, which the decoder needs; " + convert;
    case GifStatus::kTooWide:
      return cannot + "it is " + std::to_string(width) + " pixels wide and the decoder's row holds " +
             std::to_string(GifPicture::kRowBufferSize) + "; make it narrower (the main window is 602 wide) and " +
             convert;
    case GifStatus::kBadCodeSize:
      return cannot + "its minimum code size is outside 2-9; " + convert;
    // These have no remedy of their own and share the general sentence after the switch.
    case GifStatus::kNotGif:
    case GifStatus::kStreamFailed:
    case GifStatus::kDataEnded:
    case GifStatus::kBadCode:
    case GifStatus::kDictionaryFull: break;
  }
  return cannot + std::string(GifStatusText(status)) + "; " + convert;
}

// The headers by the decoder's rules: the first problem they have, or kOk.
GifStatus HeaderProblem(std::string_view bytes, int& width) {
  const auto at = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
  if (bytes.size() < 13) return GifStatus::kStreamFailed;
  if (bytes.substr(0, 3) != "GIF") return GifStatus::kNotGif;
  if (!(at(10) & 0x80)) return GifStatus::kNoGlobalTable;
  // The 13 bytes are signature and screen descriptor; the low three bits n of byte 10 mean 2 << n
  // colours of 3 bytes. With n = 7 that is 768 bytes, so pos is 781.
  std::size_t pos = 13 + 3 * (std::size_t{2} << (at(10) & 7));
  if (bytes.size() < pos + 11) return GifStatus::kStreamFailed;
  if (at(pos) != 0x2C) return GifStatus::kNoImageDescriptor;
  // Low byte first: 0x5A, 0x02 is 602. It is set before the width test because the advice for
  // kTooWide names it.
  width = at(pos + 5) | at(pos + 6) << 8;
  if (width > GifPicture::kRowBufferSize) return GifStatus::kTooWide;
  const std::uint8_t flags = at(pos + 9);
  pos += 10 + ((flags & 0x80) ? 3 * (std::size_t{2} << (flags & 7)) : 0);
  // A local colour table may have moved pos beyond what the earlier length check covered.
  if (bytes.size() <= pos) return GifStatus::kStreamFailed;
  if (at(pos) < 2 || at(pos) > 9) return GifStatus::kBadCodeSize;
  return GifStatus::kOk;
}

}  // namespace

std::optional<PictureProblem> ExplainPicture(std::string_view bytes, GifStatus drawn, int drawnWidth,
                                             const std::string& source) {
  int width = 0;
  // Passing kOk as `drawn` makes this a check of the headers alone, usable before anything is
  // drawn.
  if (const GifStatus status = HeaderProblem(bytes, width); status != GifStatus::kOk)
    return PictureProblem{status, Advice(status, source, width)};
  if (drawn != GifStatus::kOk) return PictureProblem{drawn, Advice(drawn, source, drawnWidth)};
  return std::nullopt;
}

}  // namespace zv::pack
