#pragma once
// The GIF decoder: it reads the first image of a GIF file of the current directory and draws
// it row by row straight onto the screen, relative to the current viewport, with the graphics
// layer's row operation, which clips as `putpixel` does. There is no off-screen image.
// Optionally it first loads the file's colour table into the palette and draws the palette
// strip, the loading screen's progress display.
//
// A picture is opened, drawn and disposed in one go. `open` never refuses: what goes wrong
// is recorded in `status`, the last problem found winning, and `draw` draws whatever the
// decoding yields.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "gif/buffered_stream.h"
#include "platform/dos/files.h"
#include "platform/video/graphics.h"

namespace zv {

enum class GifStatus : std::uint16_t {
  kOk = 0,
  kStreamFailed = 1,       // the file is missing, cannot be opened or ends too early
  kNotGif = 2,             // the first three bytes are not "GIF"
  kNoGlobalTable = 3,
  kNoImageDescriptor = 4,  // something else (an extension block, say) follows the global table
  kDataEnded = 5,          // a data block of length 0 while the image still needed bits
  kBadCodeSize = 7,        // minimum code size below 2 or above 9
  kBadCode = 8,            // a code above the next free code, or a clear code right before the end
  kDictionaryFull = 9,     // the dictionary is full while the codes are already 12 bits wide
  kTooWide = 10,           // wider than the 801-pixel row buffer: nothing is drawn
};

std::string_view GifStatusText(GifStatus status);

class GifPicture {
  struct Key {};  // only `open` makes pictures

 public:
  static constexpr int kDictionarySize = 4096;
  static constexpr int kRowBufferSize = 801;  // the widest row the decoder can hold

  // Darkens palette entries 8, 9, 10, 12 and 15 first when asked, then reads the file up to
  // its image data. A name without any point gets ".gif"; a name with a path separator or a
  // drive is refused by the file layer, so it reads as a missing file. `stripPosition` counts
  // the columns of the palette strip drawn so far; it only grows during a run.
  static std::unique_ptr<GifPicture> open(Files& files, Graphics& gfx, std::uint16_t& stripPosition,
                                          std::string_view name, bool applyPalette, int x, int y,
                                          bool darkenFirst);
  // Applies the palette if `open` was asked to, decodes the image and draws it with its
  // top-left pixel at (x, y) of the viewport. Freeing the picture closes its file.
  void draw();

  GifStatus status() const { return status_; }
  std::uint16_t width() const { return imageWidth_; }
  std::uint16_t height() const { return imageHeight_; }
  // The colour table in force, (red, green, blue) per entry with 8 bits each: the image's own
  // table when it has one, else the global one.
  std::span<const std::uint8_t> colourTable() const;

  GifPicture(Key, Graphics& gfx, std::uint16_t& stripPosition, bool applyPalette, int x, int y);
  GifPicture(const GifPicture&) = delete;
  GifPicture& operator=(const GifPicture&) = delete;

 private:
  using ColourTable = std::array<std::uint8_t, 256 * 3>;

  void ReadHeaders(const Files& files, std::string_view fileName);
  void ApplyPalette();
  bool StartCodeStream();
  void Decode();
  static constexpr std::size_t kNoCode = ~std::size_t{0};
  std::size_t ReadBlocks(std::size_t bit, unsigned codeSize);
  void ReadBlock();
  bool DrawRow(const std::uint8_t* row);
  void AdvanceRow();

  Graphics& gfx_;
  std::uint16_t& stripPosition_;
  const bool applyPalette_;
  const std::int16_t x_, y_;
  BufferedStream stream_;

  // The headers, as the file has them.
  std::array<std::uint8_t, 3> signature_{}, version_{};
  std::uint16_t screenWidth_ = 0, screenHeight_ = 0;
  std::uint8_t screenFlags_ = 0, backgroundIndex_ = 0, aspect_ = 0;
  ColourTable globalTable_{};
  ColourTable localTable_{};
  std::uint16_t colourCount_ = 0;  // entries of the table in force
  std::uint8_t separator_ = 0;
  std::uint16_t imageLeft_ = 0, imageTop_ = 0, imageWidth_ = 0, imageHeight_ = 0;
  std::uint8_t imageFlags_ = 0;
  bool localTableInUse_ = false;
  bool interlaced_ = false;
  std::uint8_t minimumCodeSize_ = 0;

  // The code reader: the data sub-blocks joined without their length bytes, read ahead of
  // the codes as far as the buffer has room for a whole block. Eight bytes stay behind the
  // data, so that a 64-bit load at any byte of it stays inside the buffer.
  static constexpr std::size_t kDataSize = 4096;
  std::array<std::uint8_t, kDataSize + 8> data_;  // written before it is read
  std::size_t dataEnd_ = 0;  // bytes of data_ that hold code bits
  bool blocksEnded_ = false;  // the empty block came, or the stream failed: nothing more to read
  GifStatus endStatus_ = GifStatus::kDataEnded;  // what the end means when a code needs bits past it

  // The dictionary: code size, the special codes and the entries. Every string a code stands
  // for has been put out before, whole, since the last clear code, so an entry is only where
  // in the output the string stands (low 32 bits) and its length (high 32 bits): a string is
  // put out with one 8-byte copy from there and, when longer, more. The entry made after a
  // string is the previous string and the first character of this one, which is exactly what
  // the output holds from the previous string's start on: the previous string's entry with
  // one more character. The literals stand in a table of the 256 bytes in front of the
  // output. Strings are at most 4096 characters long. Only the literals are set up front:
  // every other entry is made before any code reads it.
  int codeSize_ = 0;
  std::uint16_t clearCode_ = 0, endCode_ = 0;
  std::uint16_t nextCode_ = 0, codeLimit_ = 0;
  using Entry = std::uint64_t;
  static constexpr Entry kOneCharacter = Entry{1} << 32;
  std::array<Entry, kDictionarySize> entries_;  // written before it is read
  template <bool kGrowing>
  static void FastCodes(const std::uint8_t* data, std::size_t& bit, std::size_t bitEnd, unsigned codeSize,
                        std::uint8_t* out, std::size_t& filled, std::size_t stop, Entry* entries, unsigned& next,
                        unsigned limit, Entry& old);

  // The output since the last clear code: rows not yet drawn, and the strings the entries
  // point into, behind the literals' bytes. It grows when a long run of codes without a
  // clear code needs it to; once the dictionary is full, nothing after its last entry's
  // string is read again, and the drawn rows behind it make room. Behind the output there is
  // always room for four whole strings and the 16-byte stores of their copies (the fast code
  // loop looks at the output's end once every four codes).
  static constexpr std::size_t kOutputSlack = 4 * kDictionarySize + 32;
  static constexpr std::size_t kLiteralBytes = 256 + 16;  // a 16-byte load at any literal stays inside
  std::unique_ptr<std::uint8_t[]> output_;
  std::size_t outputSize_ = 0;  // bytes output_ has room for
  int currentRow_ = 0;  // image row (0 = top) that the next full row goes to
  std::uint8_t interlacePass_ = 0;
  int lastRow_ = 0;  // the lowest row of the viewport that can reach the screen

  GifStatus status_ = GifStatus::kOk;
};

}  // namespace zv
