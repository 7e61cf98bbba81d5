#include "gif/gif_picture.h"

#include <algorithm>
#include <string>

namespace zv {
namespace {

constexpr std::uint8_t kImageSeparator = 0x2C;
constexpr int kMaxCodeSize = 12;
constexpr std::size_t kMaxNameLength = 255;

// The loading screen writes its texts in entries 14 and 15, so the background's table must
// not change them. The strip starts at x 220, 11 rows high, with two columns an entry while
// it is shorter than 270 columns and one after that.
constexpr int kStripLeft = 220, kStripTop = 180, kStripBottom = 190, kStripDoubleUntil = 270;

std::uint16_t Word(const std::uint8_t* bytes) { return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8); }

}  // namespace

std::string_view GifStatusText(GifStatus status) {
  switch (status) {
    case GifStatus::kOk: return "ok";
    case GifStatus::kStreamFailed: return "the file is missing, cannot be opened or ends too early";
    case GifStatus::kNotGif: return "the file does not begin with \"GIF\"";
    case GifStatus::kNoGlobalTable: return "the file has no global colour table";
    case GifStatus::kNoImageDescriptor: return "no image descriptor right after the global colour table";
    case GifStatus::kDataEnded: return "the image data ends before its end code";
    case GifStatus::kBadCodeSize: return "the minimum code size is below 2 or above 9";
    case GifStatus::kBadCode: return "a code beyond the dictionary, or a clear code right before the end code";
    case GifStatus::kDictionaryFull: return "the dictionary is full and no clear code follows";
    case GifStatus::kTooWide: return "the picture is wider than 801 pixels";
  }
  return "unknown status";
}

GifPicture::GifPicture(Key, Graphics& gfx, std::uint16_t& stripPosition, bool applyPalette, int x, int y)
    : gfx_(gfx),
      stripPosition_(stripPosition),
      applyPalette_(applyPalette),
      x_(static_cast<std::int16_t>(x)),
      y_(static_cast<std::int16_t>(y)) {}

std::unique_ptr<GifPicture> GifPicture::open(Files& files, Graphics& gfx, std::uint16_t& stripPosition,
                                             std::string_view name, bool applyPalette, int x, int y,
                                             bool darkenFirst) {
  if (darkenFirst)
    for (const int entry : {8, 9, 10, 12, 15}) gfx.setrgbpalette(entry, 0, 0, 0);

  // Every field starts cleared.
  auto picture = std::make_unique<GifPicture>(Key{}, gfx, stripPosition, applyPalette, x, y);

  // The name is a 255-character string, ".gif" included.
  std::string fileName(name.substr(0, kMaxNameLength));
  if (fileName.find('.') == std::string::npos) fileName += ".gif";
  if (fileName.size() > kMaxNameLength) fileName.resize(kMaxNameLength);

  picture->ReadHeaders(files, fileName);
  return picture;
}

void GifPicture::ReadHeaders(const Files& files, std::string_view fileName) {
  stream_.Open(files, fileName);

  std::array<std::uint8_t, 6> header{};
  stream_.Read(header);
  std::copy_n(header.begin(), 3, signature_.begin());
  std::copy_n(header.begin() + 3, 3, version_.begin());  // "87a" and "89a" alike
  if (signature_ != std::array<std::uint8_t, 3>{'G', 'I', 'F'}) status_ = GifStatus::kNotGif;

  std::array<std::uint8_t, 7> screen{};
  stream_.Read(screen);
  screenWidth_ = Word(&screen[0]);
  screenHeight_ = Word(&screen[2]);
  screenFlags_ = screen[4];
  backgroundIndex_ = screen[5];
  aspect_ = screen[6];
  if (screenFlags_ & 0x80) {
    colourCount_ = static_cast<std::uint16_t>(2 << (screenFlags_ & 7));
    stream_.Read(std::span(globalTable_.data(), colourCount_ * 3u));
  } else {
    status_ = GifStatus::kNoGlobalTable;
  }

  // No extension block is looked for: the image descriptor must follow the table directly.
  std::array<std::uint8_t, 10> descriptor{};
  stream_.Read(descriptor);
  separator_ = descriptor[0];
  imageLeft_ = Word(&descriptor[1]);  // the picture always goes to the caller's position
  imageTop_ = Word(&descriptor[3]);
  imageWidth_ = Word(&descriptor[5]);
  imageHeight_ = Word(&descriptor[7]);
  imageFlags_ = descriptor[9];
  // Checked before the separator: when something else stands in the descriptor's place, its
  // "width" means nothing and the missing descriptor is the problem to report.
  if (imageWidth_ > kRowBufferSize) status_ = GifStatus::kTooWide;
  if (separator_ != kImageSeparator) status_ = GifStatus::kNoImageDescriptor;

  if (imageFlags_ & 0x80) {
    colourCount_ = static_cast<std::uint16_t>(2 << (imageFlags_ & 7));
    stream_.Read(std::span(localTable_.data(), colourCount_ * 3u));
    localTableInUse_ = true;
  }
  if (imageFlags_ & 0x40) {
    interlaced_ = true;
    interlacePass_ = 0;
  }
  if (!stream_.ok()) status_ = GifStatus::kStreamFailed;
}

std::span<const std::uint8_t> GifPicture::colourTable() const {
  return std::span(localTableInUse_ ? localTable_ : globalTable_).first(colourCount_ * 3u);
}

void GifPicture::draw() {
  // A row that does not fit the row buffer cannot be collected: the picture is refused whole.
  if (imageWidth_ > kRowBufferSize) return;
  if (applyPalette_) ApplyPalette();
  if (StartCodeStream()) Decode();
}

void GifPicture::ApplyPalette() {
  Graphics& g = gfx_;
  const auto set = [&g](int entry, const ColourTable& table) {
    const std::uint8_t* rgb = &table[static_cast<std::size_t>(entry) * 3];
    g.setrgbpalette(entry, rgb[0] >> 2, rgb[1] >> 2, rgb[2] >> 2);
  };
  if (localTableInUse_) {
    for (int i = 0; i < colourCount_; ++i) set(i, localTable_);
    return;
  }
  std::uint16_t& strip = stripPosition_;
  for (int i = 0; i < colourCount_; ++i) {
    if (i != 14 && i != 15) set(i, globalTable_);
    g.setcolor(static_cast<std::uint8_t>(i));
    g.line(kStripLeft + strip, kStripTop, kStripLeft + strip, kStripBottom);
    ++strip;
    if (strip < kStripDoubleUntil) {
      g.line(kStripLeft + strip, kStripTop, kStripLeft + strip, kStripBottom);
      ++strip;
    }
  }
}

bool GifPicture::StartCodeStream() {
  minimumCodeSize_ = stream_.ReadByte();
  if (minimumCodeSize_ < 2 || minimumCodeSize_ > 9) status_ = GifStatus::kBadCodeSize;
  // From 12 bits on the literals alone would not leave the clear and end codes a place in the
  // 4096-entry dictionary: nothing of such a stream is decoded.
  if (minimumCodeSize_ >= kMaxCodeSize) return false;
  codeSize_ = minimumCodeSize_ + 1;
  clearCode_ = static_cast<std::uint16_t>(1 << minimumCodeSize_);
  endCode_ = clearCode_ + 1;
  bytesLeft_ = 0;
  currentRow_ = 0;
  // Every picture of the magazine begins with a clear code, which sets up the dictionary. A
  // stream that begins without one is read as if it had one in front: the dictionary starts
  // as a clear code leaves it (see Decode), and the first code is taken as the code after a
  // clear code.
  nextCode_ = endCode_ + 1;
  codeLimit_ = static_cast<std::uint16_t>(1 << codeSize_);
  // Literals are strings of one; so, until they are made, are the entries a code above the
  // next free code may reach.
  length_.fill(1);
  return true;
}

void GifPicture::ReadDataBlock() {
  const std::uint8_t length = stream_.ReadByte();
  if (stream_.ok() && length > 0) {
    block_[0] = length;
    stream_.Read(std::span(block_.data() + 1, length));
  }
  // A failed read or an empty block ends the code stream: decoding stops rather than read on.
  if (!stream_.ok()) {
    status_ = GifStatus::kStreamFailed;
    dataEnded_ = true;
  } else if (length == 0) {
    status_ = GifStatus::kDataEnded;
    dataEnded_ = true;
  }
  blockIndex_ = 1;
  bytesLeft_ = dataEnded_ ? 0 : length;
}

// The decoder's inner loop keeps its state in locals: the row buffer's byte stores could
// otherwise alias every field and force them back to memory at each pixel.
void GifPicture::Decode() {
  const unsigned clear = clearCode_, end = endCode_;
  const int width = imageWidth_;
  int codeSize = codeSize_;
  unsigned next = nextCode_, limit = codeLimit_;

  // Codes are read least significant bit first. Bytes of the current block are taken ahead
  // into `bits`; the next block is read only when a code needs bits and this one is spent.
  std::uint64_t bits = 0;
  int count = 0;
  const std::uint8_t* in = &block_[static_cast<std::size_t>(blockIndex_)];
  int left = bytesLeft_;
  bool ended = false;
  const auto readCode = [&]() -> unsigned {
    while (count < codeSize) {
      if (left <= 0) {
        ReadDataBlock();
        if (dataEnded_) {
          ended = true;
          return end;
        }
        in = &block_[1];
        left = bytesLeft_;
      }
      do {
        bits |= static_cast<std::uint64_t>(*in++) << count;
        count += 8;
      } while (--left > 0 && count <= 56);
    }
    const auto code = static_cast<unsigned>(bits & ((1u << codeSize) - 1));
    bits >>= codeSize;
    count -= codeSize;
    return code;
  };

  // The row being collected; a full row is drawn at once.
  int position = 0;
  const auto put = [&](std::uint8_t pixel) {
    if (width == 0) return;  // rows of no pixels: nothing to collect
    row_[static_cast<std::size_t>(position++)] = pixel;
    if (position == width) {
      DrawRow();
      position = 0;
    }
  };
  // Puts the string of a code and gives its first character. The chain is followed as many
  // steps as the string is long, so an entry of no known content (reached only by a code
  // above the next free code) gives pixels of no meaning but never leads out of the tables.
  const auto putString = [&](unsigned code) -> std::uint8_t {
    const int length = length_[code];
    std::uint8_t* out = width - position >= length ? &row_[static_cast<std::size_t>(position)] : stack_.data();
    for (int i = length - 1; i > 0; --i) {
      out[i] = suffix_[code];
      code = prefix_[code];
    }
    out[0] = static_cast<std::uint8_t>(code);
    if (out != stack_.data()) {
      position += length;
      if (position == width) {
        DrawRow();
        position = 0;
      }
    } else {
      for (int i = 0; i < length; ++i) put(stack_[static_cast<std::size_t>(i)]);
    }
    return out[0];
  };
  // Growth follows every new entry, never a clear code. A full dictionary takes no more
  // entries until the next clear code.
  const auto addEntry = [&](std::uint8_t first, unsigned prefix) {
    if (next < kDictionarySize) {
      suffix_[next] = first;
      prefix_[next] = static_cast<std::uint16_t>(prefix);
      length_[next] = static_cast<std::uint16_t>(std::min(length_[prefix] + 1, kDictionarySize));
      ++next;
    }
    if (next >= limit) {
      if (codeSize < kMaxCodeSize) {
        limit *= 2;
        ++codeSize;
      } else {
        status_ = GifStatus::kDictionaryFull;
      }
    }
  };

  unsigned oldCode = 0;
  std::uint8_t oldFirst = 0;  // the first character of the previous code's string
  bool afterClear = true;     // see StartCodeStream
  unsigned code = readCode();
  while (!ended && code != end) {
    if (code == clear || afterClear) {
      if (code == clear) {
        codeSize = minimumCodeSize_ + 1;
        next = end + 1;
        limit = 1u << codeSize;
        do code = readCode();
        while (!ended && code == clear);
        if (ended) break;
        if (code == end) {
          status_ = GifStatus::kBadCode;
          break;
        }
      }
      afterClear = false;
      if (code >= next) code = 0;
      oldCode = code;
      oldFirst = static_cast<std::uint8_t>(code);
      put(oldFirst);
    } else if (code < next) {
      // A known string; the new entry is the previous string and this one's first character.
      const std::uint8_t first = putString(code);
      addEntry(first, oldCode);
      oldCode = code;
      oldFirst = first;
    } else {
      // The string being defined: the previous string and its own first character. A code
      // beyond it is an error that goes the same way, into an entry of no known content.
      if (code > next) status_ = GifStatus::kBadCode;
      addEntry(oldFirst, oldCode);
      oldFirst = putString(code);
      oldCode = code;
    }
    code = readCode();
  }
  bytesLeft_ = left;
  blockIndex_ = static_cast<int>(in - block_.data());
  codeSize_ = codeSize;
  nextCode_ = static_cast<std::uint16_t>(next);
  codeLimit_ = static_cast<std::uint16_t>(limit);
}

void GifPicture::DrawRow() {
  Graphics& g = gfx_;
  const int x = x_, y = y_ + currentRow_;
  for (int i = 0; i < imageWidth_; ++i) g.putpixel(x + i, y, row_[static_cast<std::size_t>(i)]);
  AdvanceRow();
}

void GifPicture::AdvanceRow() {
  if (!interlaced_) {
    ++currentRow_;  // not held at the image height: surplus data draws on below
    return;
  }
  // Every 8th row from row 0, every 8th from row 4, every 4th from row 2, every 2nd from row 1;
  // a pass with no rows in the picture is skipped. Surplus data after the last pass draws on
  // below the picture in the last pass's steps.
  static constexpr std::array<int, 4> kStep = {8, 8, 4, 2}, kStart = {0, 4, 2, 1};
  currentRow_ += kStep[interlacePass_];
  while (currentRow_ >= imageHeight_ && interlacePass_ < 3) {
    ++interlacePass_;
    currentRow_ = kStart[interlacePass_];
  }
}

}  // namespace zv
