#include "gif/gif_picture.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

namespace zv {
namespace {

// Bytes that every use writes before it reads, so not cleared first. The web build's library
// has no make_unique_for_overwrite.
std::unique_ptr<std::uint8_t[]> BytesForOverwrite(std::size_t n) {
#if defined(__cpp_lib_smart_ptr_for_overwrite)
  return std::make_unique_for_overwrite<std::uint8_t[]>(n);
#else
  return std::unique_ptr<std::uint8_t[]>(new std::uint8_t[n]);
#endif
}

constexpr std::uint8_t kImageSeparator = 0x2C;
constexpr int kMaxCodeSize = 12;
constexpr std::size_t kMaxNameLength = 255;

// The loading screen writes its texts in entries 14 and 15, so the background's table must
// not change them. The strip starts at x 220, 11 rows high, with two columns an entry while
// it is shorter than 270 columns and one after that.
constexpr int kStripLeft = 220, kStripTop = 180, kStripBottom = 190, kStripDoubleUntil = 270;

std::uint16_t Word(const std::uint8_t* bytes) { return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8); }

// Eight bytes as a number with the first byte lowest, and back.
std::uint64_t Load64(const std::uint8_t* bytes) {
  std::uint64_t v;
  std::memcpy(&v, bytes, sizeof v);
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
  return v;
}
void Store64(std::uint8_t* bytes, std::uint64_t v) {
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
  std::memcpy(bytes, &v, sizeof v);
}

// Copies a string that begins before `to`, 16 bytes a step: past the string's end the stores
// land in room that the next string overwrites. The 16 bytes of a step may overlap the bytes
// it writes, so each is loaded whole before it is stored; a string that runs into its own
// copy (the string being defined) is at least as far behind as the bytes a step needs.
void CopyString(std::uint8_t* to, const std::uint8_t* from, std::size_t length) {
  for (std::size_t i = 0; i < length; i += 16) {
    std::array<std::uint8_t, 16> piece;
    std::memcpy(piece.data(), from + i, piece.size());
    std::memcpy(to + i, piece.data(), piece.size());
  }
}

// Puts out the string of `length` characters at `from`, which the output holds whole before `to`.
void PutString(std::uint8_t* to, const std::uint8_t* from, std::size_t length) {
  Store64(to, Load64(from));
  if (length > 8) [[unlikely]]
    CopyString(to + 8, from + 8, length - 8);
}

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
  // Rows of the picture are drawn wherever they fall, as putpixel would have drawn each of
  // their pixels; rows of surplus data below it only while they can still reach the screen.
  const ViewportSettings view = gfx_.getviewsettings();
  lastRow_ = (view.clip ? view.bottom : Screen::kHeight - 1) - view.top;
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
  dataEnd_ = 0;
  blocksEnded_ = false;
  currentRow_ = 0;
  // Every picture of the magazine begins with a clear code, which sets up the dictionary. A
  // stream that begins without one is read as if it had one in front: the dictionary starts
  // as a clear code leaves it (see Decode), and the first code is taken as the code after a
  // clear code.
  nextCode_ = endCode_ + 1;
  codeLimit_ = static_cast<std::uint16_t>(1 << codeSize_);
  // The literals never change; a literal above 255 (code sizes 9 to 11) draws its low 8 bits.
  for (unsigned i = 0; i < clearCode_; ++i) entries_[i] = (i & 0xFF) | kOneCharacter;
  // The clear and end codes stand for no string: the fast code loop stops at a length of 0.
  entries_[clearCode_] = entries_[endCode_] = 0;
  return true;
}

void GifPicture::ReadBlock() {
  const std::uint8_t length = stream_.ReadByte();
  if (stream_.ok() && length > 0) stream_.Read(std::span(&data_[dataEnd_], length));
  // A failed read or the empty block ends the code stream. A block the file cannot give whole
  // gives none of its bytes.
  if (!stream_.ok()) {
    blocksEnded_ = true;
    endStatus_ = GifStatus::kStreamFailed;
  } else if (length == 0) {
    blocksEnded_ = true;
    endStatus_ = GifStatus::kDataEnded;
  } else {
    dataEnd_ += length;
  }
}

// Moves the unread bytes to the front of the buffer and reads blocks behind them while a
// whole block fits; gives where `bit` is now. kNoCode when a code of `codeSize` bits is still
// not there: the code stream has ended, and its status is recorded now that a code needed
// the bits.
std::size_t GifPicture::ReadBlocks(std::size_t bit, unsigned codeSize) {
  const std::size_t spent = bit / 8;
  std::memmove(data_.data(), &data_[spent], dataEnd_ - spent);
  dataEnd_ -= spent;
  bit %= 8;
  while (!blocksEnded_ && dataEnd_ + 255 <= kDataSize) ReadBlock();
  Store64(&data_[dataEnd_], 0);  // what a load beyond the data sees
  if (bit + codeSize <= dataEnd_ * 8) return bit;
  status_ = endStatus_;
  return kNoCode;
}

// The common case of the code loop, which calls nothing and keeps its state in locals, so that
// it stays in registers: codes of strings the dictionary holds, while their bits are in the
// buffer (a 64-bit load at any byte of it is safe), the output is short of `stop` and, while
// the dictionary grows, the codes keep their width. It ends at the first code that is anything
// else, without reading it: the caller's code by code path takes that one.
//
// One 64-bit load gives at least 57 bits from any bit on, four codes of up to 12 bits, so the
// codes come four a load and the output is looked at once for the four: it may run three
// strings past `stop`, which the slack behind the output has room for.
template <bool kGrowing>
void GifPicture::FastCodes(const std::uint8_t* data, std::size_t& bitInOut, std::size_t bitEnd,
                           unsigned codeSize,
                           std::uint8_t* out, std::size_t& filledInOut, std::size_t stop, Entry* entries,
                           unsigned& nextInOut, unsigned limit, Entry& old) {
  std::size_t b = bitInOut, filled = filledInOut;
  unsigned next = nextInOut;
  // How many codes have all their bits in the buffer, and while growing keep their width.
  std::size_t count = bitEnd > b ? (bitEnd - b) / codeSize : 0;
  if constexpr (kGrowing) count = std::min<std::size_t>(count, limit - next);
  const unsigned mask = (1u << codeSize) - 1;
  // The entry that the next code makes: the previous string with one more character.
  Entry made = old + kOneCharacter;
  // Takes the code in the low bits of `bits`; false, with nothing done, when it is not one
  // for this loop.
  const auto take = [&](std::uint64_t& bits) {
    const unsigned c = static_cast<unsigned>(bits) & mask;
    if (c >= next) return false;  // not in the dictionary yet
    const Entry e = entries[c];
    const std::size_t length = e >> 32;
    if (length == 0) return false;  // the clear or the end code
    bits >>= codeSize;
    b += codeSize;
    PutString(&out[filled], &out[static_cast<std::uint32_t>(e)], length);
    if constexpr (kGrowing) entries[next++] = made;
    made = filled | Entry{length + 1} << 32;
    filled += length;
    return true;
  };
  const auto bitsAt = [data](std::size_t bit) { return Load64(&data[bit / 8]) >> (bit % 8); };
  for (; count >= 4 && filled < stop; count -= 4) {
    std::uint64_t bits = bitsAt(b);
    if (!take(bits) || !take(bits) || !take(bits) || !take(bits)) {
      count = 0;
      break;
    }
  }
  for (; count > 0 && filled < stop; --count) {
    std::uint64_t bits = bitsAt(b);
    if (!take(bits)) break;
  }
  bitInOut = b;
  filledInOut = filled;
  nextInOut = next;
  old = made - kOneCharacter;
}

// The decoder's inner loop keeps its state in locals, none of whose addresses leaves the
// function: the output's stores could otherwise alias all of them and force them back to
// memory at each string.
void GifPicture::Decode() {
  const unsigned clear = clearCode_, end = endCode_;
  const std::size_t width = imageWidth_;
  unsigned codeSize = codeSize_;
  unsigned next = nextCode_, limit = codeLimit_;
  Entry* const entries = entries_.data();

  // Codes are read least significant bit first, each with one 64-bit load at its first byte.
  std::size_t bit = 0, bitEnd = 0;  // the next bit of the buffer, and the end of its bits
  const std::uint8_t* const data = data_.data();
  const auto readCode = [&](unsigned& code) -> bool {
    if (bit + codeSize > bitEnd) {
      bit = ReadBlocks(bit, codeSize);
      if (bit == kNoCode) return false;
      bitEnd = dataEnd_ * 8;
    }
    code = static_cast<unsigned>(Load64(&data[bit / 8]) >> (bit % 8)) & ((1u << codeSize) - 1);
    bit += codeSize;
    return true;
  };

  // The output since the last clear code, `filled` bytes of it, of which the rows from
  // `rowStart` on are not drawn yet. Full rows are drawn at once; once no row can reach the
  // screen any more, the codes are still followed to the end, for the status, but nothing more
  // is put out. Rows of no pixels give nothing to collect. Most pictures clear the dictionary
  // before their output outgrows the picture itself.
  bool drawing = width > 0 && (imageHeight_ > 0 || y_ <= lastRow_);
  std::uint8_t* out = nullptr;
  if (drawing) {
    constexpr std::size_t kFirstSize = std::size_t{1} << 20;
    outputSize_ = kLiteralBytes + std::min(width * (imageHeight_ + std::size_t{1}), kFirstSize) + kOutputSlack;
    output_ = BytesForOverwrite(outputSize_);
    out = output_.get();
    for (std::size_t i = 0; i < kLiteralBytes; ++i) out[i] = static_cast<std::uint8_t>(i);
  }
  std::size_t filled = kLiteralBytes, rowStart = kLiteralBytes;
  std::size_t frozenEnd = kLiteralBytes;  // once the dictionary is full: where its entries' strings end
  const auto putRows = [&] {
    while (drawing && filled - rowStart >= width) {
      drawing = DrawRow(&out[rowStart]);
      rowStart += width;
    }
  };
  // Room behind the output for one more string.
  const auto makeRoom = [&] {
    if (filled + kOutputSlack <= outputSize_) return;
    if (next >= kDictionarySize && rowStart > frozenEnd) {
      std::memmove(&out[frozenEnd], &out[rowStart], filled - rowStart);
      filled -= rowStart - frozenEnd;
      rowStart = frozenEnd;
      if (filled + kOutputSlack <= outputSize_) return;
    }
    outputSize_ *= 2;
    auto bigger = BytesForOverwrite(outputSize_);
    std::memcpy(bigger.get(), out, filled);
    output_ = std::move(bigger);
    out = output_.get();
  };

  // The previous string, where it stands in the output: the next entry is made from it.
  Entry old = kLiteralBytes | kOneCharacter;
  bool afterClear = true;  // see StartCodeStream
  unsigned code = 0;
  for (;;) {
    // The common case in a loop of its own, which calls nothing, so that its state stays in
    // registers: a code of a string the dictionary holds, while its bits are in the buffer,
    // the output has room and the row is not full. Whatever else comes is left to the code
    // by code path below: the code that stopped this loop is read again there.
    while (drawing && !afterClear) {
      const std::size_t stop = std::min(rowStart + width, outputSize_ - kOutputSlack + 1);
      // While the dictionary grows, the run stops at the entry that widens the codes, so
      // that neither the width nor the dictionary's end is looked at per code.
      const bool growing = next < kDictionarySize;
      const std::size_t before = filled;
      const unsigned nextBefore = next;
      if (growing)
        FastCodes<true>(data, bit, bitEnd, codeSize, out, filled, stop, entries, next, limit, old);
      else
        FastCodes<false>(data, bit, bitEnd, codeSize, out, filled, stop, entries, next, limit, old);
      bool grew = false;
      if (growing && next == limit && next != nextBefore) {
        if (next == kDictionarySize) frozenEnd = filled;
        if (codeSize < kMaxCodeSize) {
          limit *= 2;
          ++codeSize;
        } else {
          status_ = GifStatus::kDictionaryFull;
        }
        grew = true;
      } else if (!growing && filled != before) {
        status_ = GifStatus::kDictionaryFull;  // every code read with the dictionary full says so
      }
      if (filled - rowStart >= width) {
        putRows();
        continue;
      }
      if (!grew) break;
    }

    if (!readCode(code) || code == end) break;
    if (code == clear || afterClear) {
      if (code == clear) {
        codeSize = minimumCodeSize_ + 1;
        next = end + 1;
        limit = 1u << codeSize;
        bool more;
        while ((more = readCode(code)) && code == clear) {
        }
        if (!more) break;
        if (code == end) {
          status_ = GifStatus::kBadCode;
          break;
        }
        // No entry points before the clear code any more: only the row being collected stays.
        if (drawing) {
          std::memmove(&out[kLiteralBytes], &out[rowStart], filled - rowStart);
          filled -= rowStart - kLiteralBytes;
          rowStart = kLiteralBytes;
        }
      }
      afterClear = false;
      if (code >= next) code = 0;
      if (drawing) {
        makeRoom();
        out[filled] = out[static_cast<std::uint32_t>(entries[code])];
        old = filled++ | kOneCharacter;
        if (filled - rowStart >= width) putRows();
      }
      continue;
    }
    // A code beyond the string being defined is an error; it is read as that string, so that
    // only entries made since the last clear code are ever read.
    if (code > next) {
      status_ = GifStatus::kBadCode;
      code = next;
    }
    if (drawing) {
      makeRoom();
      // A known string, or the string being defined: the previous string and its own first
      // character. Either way the new entry is the previous string and this one's first
      // character, which the output holds right behind the previous string.
      const std::uint8_t* const previous = &out[static_cast<std::uint32_t>(old)];
      std::size_t length = old >> 32;
      if (code < next) {
        const Entry e = entries[code];
        length = e >> 32;
        PutString(&out[filled], &out[static_cast<std::uint32_t>(e)], length);
      } else {
        PutString(&out[filled], previous, length);
        out[filled + length++] = previous[0];
      }
      if (next < kDictionarySize) entries[next] = old + kOneCharacter;
      old = filled | Entry{length} << 32;
      filled += length;
      if (filled - rowStart >= width) putRows();
    }
    // Growth follows every new entry, never a clear code. A full dictionary takes no more
    // entries until the next clear code.
    if (next < kDictionarySize && ++next == kDictionarySize) frozenEnd = filled;
    if (next >= limit) {
      if (codeSize < kMaxCodeSize) {
        limit *= 2;
        ++codeSize;
      } else {
        status_ = GifStatus::kDictionaryFull;
      }
    }
  }
  codeSize_ = static_cast<int>(codeSize);
  nextCode_ = static_cast<std::uint16_t>(next);
  codeLimit_ = static_cast<std::uint16_t>(limit);
  output_.reset();
}

// Draws the row at the current row and moves on; false when no later row can reach the screen.
bool GifPicture::DrawRow(const std::uint8_t* row) {
  gfx_.putrow(x_, y_ + currentRow_, std::span(row, imageWidth_));
  AdvanceRow();
  // Rows below the picture only ever go further down: once one is below what can reach the
  // screen, so are all that follow.
  return currentRow_ < imageHeight_ || y_ + currentRow_ <= lastRow_;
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
