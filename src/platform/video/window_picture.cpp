#include "platform/video/window_picture.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
// On x86-64 the scaler also has AVX2 and AVX-512 blends, taken when the processor has them.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define ZV_HAVE_X86_BLENDS 1
#include <immintrin.h>
#endif

namespace zv {

bool ParseScaling(std::string_view text, Scaling& scaling) {
  if (text == "auto") {
    scaling = Scaling::kAuto;
  } else if (text == "integer") {
    scaling = Scaling::kInteger;
  } else if (text == "fit") {
    scaling = Scaling::kFit;
  } else {
    return false;
  }
  return true;
}

PictureLayout LayOut(int windowWidth, int windowHeight, Scaling scaling) {
  PictureLayout layout;
  const int whole = std::min(windowWidth / Screen::kWidth, windowHeight / Screen::kHeight);
  layout.scale = std::max(whole, 1);
  const std::int64_t wholeArea = std::int64_t{Screen::kWidth} * whole * Screen::kHeight * whole;
  // Borders of more than a third of the window: the picture would sit small in the black.
  const bool mostlyBorder = 3 * wholeArea < 2 * std::int64_t{windowWidth} * windowHeight;
  if (whole >= 1 && (scaling == Scaling::kInteger || (scaling == Scaling::kAuto && !mostlyBorder))) {
    layout.width = Screen::kWidth * whole, layout.height = Screen::kHeight * whole;
  } else if (std::int64_t{windowWidth} * 3 >= std::int64_t{windowHeight} * 4) {
    // The largest 4:3 area, to the nearest pixel: a window below 1x, or fitting. Here the
    // window is wider than 4:3 and the height is all of it.
    layout.height = std::max(1, windowHeight);
    layout.width = std::max(1, std::min(windowWidth, (windowHeight * 4 + 1) / 3));
  } else {
    layout.width = std::max(1, windowWidth);
    layout.height = std::max(1, std::min(windowHeight, (windowWidth * 3 + 2) / 4));
  }
  layout.smooth = layout.width != Screen::kWidth * layout.scale;
  layout.x = (windowWidth - layout.width) / 2, layout.y = (windowHeight - layout.height) / 2;
  return layout;
}

int FirstWindowScale(int usableWidth, int usableHeight, int frameWidth, int frameHeight) {
  const int across = (usableWidth - frameWidth) / Screen::kWidth, down = (usableHeight - frameHeight) / Screen::kHeight;
  return std::max(1, std::min(across, down));
}

namespace {

// One row of the picture through its palette. Eight indices come in one load: the colours
// are looked up one by one, so each load spared counts.
void LookUp(const std::uint8_t* in, const std::uint32_t* colours, int width, std::uint32_t* out) {
  int x = 0;
  for (; x + 8 <= width; x += 8) {
    std::uint64_t eight;
    std::memcpy(&eight, in + x, sizeof eight);
    for (int k = 0; k < 8; ++k) out[x + k] = colours[eight >> (8 * k) & 255];
  }
  for (; x < width; ++x) out[x] = colours[in[x]];
}

// One row of true colour, each pixel `scale` times.
void Widen(const std::uint32_t* in, int width, int scale, std::uint32_t* out) {
  switch (scale) {
    case 1: std::memcpy(out, in, static_cast<std::size_t>(width) * sizeof *out); break;
    case 2:
      for (int x = 0; x < width; ++x) out[2 * x] = out[2 * x + 1] = in[x];
      break;
    case 3:
      for (int x = 0; x < width; ++x) out[3 * x] = out[3 * x + 1] = out[3 * x + 2] = in[x];
      break;
    default:
      for (int x = 0; x < width; ++x, out += scale) std::fill_n(out, scale, in[x]);
      break;
  }
}

}  // namespace

// The rows of the picture that differ from the kept one, which takes them in; all of them when
// `whole` or when the palette changed.
WindowPicture::Rows WindowPicture::ChangedPictureRows(const Screen& screen, bool whole) {
  int first = 0, last = Screen::kHeight;
  const bool samePalette = !whole && screen.palette == palette_;
  if (samePalette) {
    const auto same = [&](int row) {
      const std::size_t at = static_cast<std::size_t>(row) * Screen::kWidth;
      return std::memcmp(&screen.pixels[at], &pixels_[at], Screen::kWidth) == 0;
    };
    while (first < last && same(first)) ++first;
    while (last > first && same(last - 1)) --last;
    if (first == last) return {};
  } else {
    palette_ = screen.palette;
    for (std::size_t i = 0; i < colours_.size(); ++i) colours_[i] = DacColour(palette_[i]);
  }
  const std::size_t from = static_cast<std::size_t>(first) * Screen::kWidth;
  const std::size_t to = static_cast<std::size_t>(last) * Screen::kWidth;
  std::memcpy(&pixels_[from], &screen.pixels[from], to - from);
  return {first, last};
}

WindowPicture::Rows WindowPicture::Update(const Screen& screen, bool blinkPhase, int scale, PixelTarget target) {
  const bool whole = !valid_ || scale != scale_ || screen.mode != mode_;
  valid_ = true;
  scale_ = scale;
  mode_ = screen.mode;
  if (screen.mode != DisplayMode::kGraphics) return UpdateText(screen, blinkPhase, whole, target);

  const Rows rows = ChangedPictureRows(screen, whole);
  const int width = Screen::kWidth * scale;
  std::array<std::uint32_t, Screen::kWidth> line;
  for (int y = rows.first; y < rows.last; ++y) {
    const std::uint8_t* in = &pixels_[static_cast<std::size_t>(y) * Screen::kWidth];
    std::uint32_t* row = target.pixels + static_cast<std::ptrdiff_t>(y) * scale * target.pitch;
    if (scale == 2) {
      // The common case, straight from the palette: a pixel and its twin in one store.
      for (int x = 0; x < Screen::kWidth; ++x) {
        const std::uint64_t twice = colours_[in[x]] * 0x1'0000'0001ull;
        std::memcpy(row + 2 * x, &twice, sizeof twice);
      }
    } else if (scale == 1) {
      LookUp(in, colours_.data(), Screen::kWidth, row);
    } else {
      LookUp(in, colours_.data(), Screen::kWidth, line.data());
      Widen(line.data(), Screen::kWidth, scale, row);
    }
    for (int k = 1; k < scale; ++k) {
      std::uint32_t* copy = row + static_cast<std::ptrdiff_t>(k) * target.pitch;
      std::memcpy(copy, copy - target.pitch, static_cast<std::size_t>(width) * sizeof *copy);
    }
  }
  return {rows.first * scale, rows.last * scale};
}

WindowPicture::Rows WindowPicture::UpdateIndices(const Screen& screen) {
  const bool whole = !valid_ || screen.mode != mode_;
  valid_ = true;
  scale_ = 0;
  mode_ = screen.mode;
  return ChangedPictureRows(screen, whole);
}

// The cells that look different from the last present are drawn again and enlarged; the rest
// of the window's picture stands. A cell looks different when it changed, when the cursor came
// or went, and, at a change of the blink phase, when it blinks or holds the cursor.
WindowPicture::Rows WindowPicture::UpdateText(const Screen& screen, bool blinkPhase, bool whole, PixelTarget target) {
  const int scale = scale_;
  const bool blinkChanged = blinkPhase != blinkPhase_;
  const bool cursorMoved = screen.cursorColumn != cursorColumn_ || screen.cursorRow != cursorRow_;
  std::array<bool, Screen::kColumns * Screen::kRows> redraw{};
  for (std::size_t i = 0; i < redraw.size(); ++i)
    redraw[i] = whole || !(screen.cells[i] == cells_[i]) || (blinkChanged && (screen.cells[i].attr & 0x80));
  const auto markCursor = [&redraw](int column, int row) {
    if (column >= 0 && column < Screen::kColumns && row >= 0 && row < Screen::kRows)
      redraw[static_cast<std::size_t>(row) * Screen::kColumns + static_cast<std::size_t>(column)] = true;
  };
  if (cursorMoved || blinkChanged) {
    markCursor(cursorColumn_, cursorRow_);
    markCursor(screen.cursorColumn, screen.cursorRow);
  }
  cells_ = screen.cells;
  cursorColumn_ = screen.cursorColumn, cursorRow_ = screen.cursorRow;
  blinkPhase_ = blinkPhase;
  if (whole) {
    RenderScreen(screen, blinkPhase, image_);
  }

  // The 400 rows of the text screen stretched to the 4:3 picture, nearest row first: window
  // row y shows text row y * 400 / height, so text rows [a, b) fill window rows from
  // ceil(a * height / 400) to ceil(b * height / 400).
  const int height = Screen::kHeight * scale;
  const auto firstWindowRow = [height](int textRow) { return (textRow * height + kTextPixelHeight - 1) / kTextPixelHeight; };
  Rows changed{height, 0};
  for (int row = 0; row < Screen::kRows; ++row) {
    const bool* line = &redraw[static_cast<std::size_t>(row) * Screen::kColumns];
    const bool* firstCell = std::find(line, line + Screen::kColumns, true);
    if (firstCell == line + Screen::kColumns) continue;
    const int from = static_cast<int>(firstCell - line);
    const int to = Screen::kColumns - static_cast<int>(std::find(std::reverse_iterator(line + Screen::kColumns),
                                                                 std::reverse_iterator(line), true) -
                                                       std::reverse_iterator(line + Screen::kColumns));
    if (!whole)
      for (int column = from; column < to; ++column)
        if (line[column]) RenderTextCell(screen, blinkPhase, column, row, image_);
    const int top = firstWindowRow(row * 16), bottom = firstWindowRow((row + 1) * 16);
    const std::ptrdiff_t left = static_cast<std::ptrdiff_t>(from) * 8 * scale;
    const std::size_t span = static_cast<std::size_t>(to - from) * 8 * scale;
    for (int y = top; y < bottom; ++y) {
      std::uint32_t* out = target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch + left;
      const int sourceRow = y * kTextPixelHeight / height;
      if (y > top && sourceRow == (y - 1) * kTextPixelHeight / height) {
        std::memcpy(out, out - target.pitch, span * sizeof *out);
      } else {
        Widen(&image_.pixels[static_cast<std::size_t>(sourceRow) * kTextPixelWidth + static_cast<std::size_t>(from) * 8],
              (to - from) * 8, scale, out);
      }
    }
    changed.first = std::min(changed.first, top), changed.last = std::max(changed.last, bottom);
  }
  if (changed.empty()) return {};
  return changed;
}

// The pixel centres of `to` pixels laid over `from` in 16.16 fixed point, to the same rounding
// as SDL's (and pixman's): the step rounded down, the first centre at half a step less half a pixel.
std::vector<LinearScaler::Tap> LinearScaler::Taps(int from, int to) {
  std::vector<Tap> taps(static_cast<std::size_t>(to));
  const std::int64_t step = (std::int64_t{from} << 16) / to;
  std::int64_t at = (step + 1) / 2 - 0x8000;
  for (Tap& tap : taps) {
    if (at < 0) {
      tap = {0, 0};  // before the first centre: the first pixel
    } else if ((at >> 16) > from - 2) {
      tap = {from - 2, 128};  // past the last centre: the last pixel
    } else {
      tap = {static_cast<int>(at >> 16), static_cast<int>((at >> 9) & 127)};
    }
    at += step;
  }
  return taps;
}

namespace {

using Blends = LinearScaler::Blends;

#ifdef ZV_HAVE_X86_BLENDS
// Sixty-four bytes at a time, each byte of one row beside its byte of the other, both weighed
// and added in one step; the weights are 1 to 127 (a row of weight 0 or 128 is copied). Says
// how many bytes it blended.
__attribute__((target("avx512bw"))) std::size_t BlendRowsAvx512(const std::uint8_t* a, const std::uint8_t* b,
                                                                int weight, std::size_t bytes, std::uint8_t* out) {
  const __m512i weights = _mm512_set1_epi16(static_cast<short>(weight << 8 | (128 - weight)));
  std::size_t i = 0;
  for (; i + 64 <= bytes; i += 64) {
    const __m512i x = _mm512_loadu_si512(a + i), y = _mm512_loadu_si512(b + i);
    const __m512i lo = _mm512_srli_epi16(_mm512_maddubs_epi16(_mm512_unpacklo_epi8(x, y), weights), 7);
    const __m512i hi = _mm512_srli_epi16(_mm512_maddubs_epi16(_mm512_unpackhi_epi8(x, y), weights), 7);
    _mm512_storeu_si512(out + i, _mm512_packus_epi16(lo, hi));
  }
  return i;
}

// The same thirty-two bytes at a time, from byte `i` on.
__attribute__((target("avx2"))) std::size_t BlendRowsAvx2(const std::uint8_t* a, const std::uint8_t* b, int weight,
                                                          std::size_t i, std::size_t bytes, std::uint8_t* out) {
  const __m256i weights = _mm256_set1_epi16(static_cast<short>(weight << 8 | (128 - weight)));
  for (; i + 32 <= bytes; i += 32) {
    const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + i));
    const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + i));
    const __m256i lo = _mm256_srli_epi16(_mm256_maddubs_epi16(_mm256_unpacklo_epi8(x, y), weights), 7);
    const __m256i hi = _mm256_srli_epi16(_mm256_maddubs_epi16(_mm256_unpackhi_epi8(x, y), weights), 7);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_packus_epi16(lo, hi));
  }
  return i;
}

// A permutation of bytes across the register. The plain intrinsic fills its unused operand
// with GCC's "undefined" value, of which GCC 12 then warns; with a full mask it is zero.
__attribute__((target("avx512bw,avx512vbmi"))) inline __m512i PermuteBytes(__m512i order, __m512i bytes) {
  return _mm512_maskz_permutexvar_epi8(~__mmask64{0}, order, bytes);
}

// Sixteen window pixels at a time, up to `end`, from the sixteen picture pixels from the
// first one's left neighbour, which one load brings: a permutation sets each channel of a
// left neighbour beside the same channel of its right one, eight pixels to a register, and one
// step weighs and adds them. The registers hold the pixels in the order the packing sorts.
__attribute__((target("avx512bw,avx512vbmi"))) int BlendAcrossAvx512(const std::uint32_t* in,
                                                                    const LinearScaler::Tap* taps,
                                                                    const std::uint8_t* shuffles,
                                                                    const std::uint8_t* weights, int end,
                                                                    std::uint32_t* out) {
  int x = 0;
  for (; x < end; x += 16, shuffles += 128, weights += 128) {
    const __m512i pixels = _mm512_loadu_si512(in + taps[x].index);
    const __m512i lo = _mm512_srli_epi16(
        _mm512_maddubs_epi16(PermuteBytes(_mm512_loadu_si512(shuffles), pixels), _mm512_loadu_si512(weights)), 7);
    const __m512i hi = _mm512_srli_epi16(_mm512_maddubs_epi16(PermuteBytes(_mm512_loadu_si512(shuffles + 64), pixels),
                                                              _mm512_loadu_si512(weights + 64)),
                                         7);
    _mm512_storeu_si512(out + x, _mm512_packus_epi16(lo, hi));
  }
  return x;
}

// Window pixels `at` .. `at` + 3 as 16-bit channels, in groups of `kGroup`: a group's
// neighbours lie in the four picture pixels from its first left neighbour, which one load
// brings; a shuffle sets each channel of a left neighbour beside the same channel of its right
// one, and one step weighs and adds them.
template <int kGroup>
__attribute__((target("avx2"))) inline __m256i FourAcross(const std::uint32_t* in, const LinearScaler::Tap* taps,
                                                          const std::uint8_t* shuffles, const std::uint8_t* weights,
                                                          int at) {
  const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + taps[at].index));
  const __m256i pixels =
      kGroup == 4 ? _mm256_broadcastsi128_si256(low)
                  : _mm256_inserti128_si256(_mm256_castsi128_si256(low),
                                            _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + taps[at + 2].index)), 1);
  const __m256i paired = _mm256_shuffle_epi8(pixels, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(shuffles + 8 * at)));
  return _mm256_srli_epi16(
      _mm256_maddubs_epi16(paired, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weights + 8 * at))), 7);
}

// Eight window pixels at a time from window pixel `x` (a multiple of eight) on, stopping
// before a group's four picture pixels would reach past the row. Says where it stopped.
template <int kGroup>
__attribute__((target("avx2"))) int BlendAcrossAvx2(const std::uint32_t* in, int inWidth, const LinearScaler::Tap* taps,
                                                    const std::uint8_t* shuffles, const std::uint8_t* weights, int x,
                                                    int width, std::uint32_t* out) {
  for (; x + 8 <= width && taps[x + 8 - kGroup].index + 4 <= inWidth; x += 8) {
    // The packing interleaves the halves of the two groups of four; the permutation sorts them.
    const __m256i both = _mm256_packus_epi16(FourAcross<kGroup>(in, taps, shuffles, weights, x),
                                             FourAcross<kGroup>(in, taps, shuffles, weights, x + 4));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), _mm256_permute4x64_epi64(both, 0xD8));
  }
  return x;
}

// The interleaving of four planes into pixels works within 16-byte lanes: it makes pixel
// 16m + 4l + t of the planes' byte 16l + 4m + t. Indices put in this order come out in theirs.
constexpr std::array<std::uint8_t, 64> kPlaneOrder = [] {
  std::array<std::uint8_t, 64> order{};
  for (int lane = 0; lane < 4; ++lane)
    for (int m = 0; m < 4; ++m)
      for (int t = 0; t < 4; ++t) order[static_cast<std::size_t>(16 * lane + 4 * m + t)] = static_cast<std::uint8_t>(16 * m + 4 * lane + t);
  return order;
}();

// Sixty-four pixels of the picture through its palette at a time, from `planes`: the palette's
// first channel for all 256 colours, then the second, the third and the fourth. Each channel
// of all 64 is looked up in two permutations of 128 bytes, and the four are interleaved into
// pixels. Says how many pixels it made.
__attribute__((target("avx512bw,avx512vbmi"))) inline __m512i LookUpPlane(const __m512i* plane, __m512i indices,
                                                                          __mmask64 upper) {
  return _mm512_mask_blend_epi8(upper, _mm512_permutex2var_epi8(plane[0], indices, plane[1]),
                                _mm512_permutex2var_epi8(plane[2], indices, plane[3]));
}

__attribute__((target("avx512bw,avx512vbmi"))) int LookUpAvx512(const std::uint8_t* in, const std::uint8_t* planes,
                                                               int width, std::uint32_t* out) {
  __m512i table[16];
  for (int i = 0; i < 16; ++i) table[i] = _mm512_loadu_si512(planes + 64 * i);
  const __m512i order = _mm512_loadu_si512(kPlaneOrder.data());
  int x = 0;
  for (; x + 64 <= width; x += 64) {
    const __m512i indices = PermuteBytes(order, _mm512_loadu_si512(in + x));
    const __mmask64 upper = _mm512_movepi8_mask(indices);
    const __m512i c0 = LookUpPlane(table, indices, upper), c1 = LookUpPlane(table + 4, indices, upper);
    const __m512i c2 = LookUpPlane(table + 8, indices, upper), c3 = LookUpPlane(table + 12, indices, upper);
    const __m512i low01 = _mm512_unpacklo_epi8(c0, c1), high01 = _mm512_unpackhi_epi8(c0, c1);
    const __m512i low23 = _mm512_unpacklo_epi8(c2, c3), high23 = _mm512_unpackhi_epi8(c2, c3);
    _mm512_storeu_si512(out + x, _mm512_unpacklo_epi16(low01, low23));
    _mm512_storeu_si512(out + x + 16, _mm512_unpackhi_epi16(low01, low23));
    _mm512_storeu_si512(out + x + 32, _mm512_unpacklo_epi16(high01, high23));
    _mm512_storeu_si512(out + x + 48, _mm512_unpackhi_epi16(high01, high23));
  }
  return x;
}
#endif

// Each byte of the two rows blended, `weight` of 128 of the second: the row down.
void BlendRows(const std::uint8_t* a, const std::uint8_t* b, int weight, std::size_t bytes, std::uint8_t* out,
               [[maybe_unused]] Blends blends) {
  std::size_t i = 0;
#ifdef ZV_HAVE_X86_BLENDS
  if (blends == Blends::kAvx512) i = BlendRowsAvx512(a, b, weight, bytes, out);
  if (blends >= Blends::kAvx2) i = BlendRowsAvx2(a, b, weight, i, bytes, out);
#endif
#ifdef __SSE2__
  const __m128i zero = _mm_setzero_si128();
  const __m128i va = _mm_set1_epi16(static_cast<short>(128 - weight)), vb = _mm_set1_epi16(static_cast<short>(weight));
  for (; blends >= Blends::kSse2 && i + 16 <= bytes; i += 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
    const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
    const __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(x, zero), va),
                                     _mm_mullo_epi16(_mm_unpacklo_epi8(y, zero), vb));
    const __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(x, zero), va),
                                     _mm_mullo_epi16(_mm_unpackhi_epi8(y, zero), vb));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(_mm_srli_epi16(lo, 7), _mm_srli_epi16(hi, 7)));
  }
#endif
  // 255 * 128 fits 16 bits: the compiler may blend eight or sixteen bytes at a time.
  const auto wa = static_cast<std::uint16_t>(128 - weight), wb = static_cast<std::uint16_t>(weight);
  for (; i < bytes; ++i) out[i] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(a[i] * wa + b[i] * wb) >> 7);
}

// One row blended across to the columns' taps, from window pixel `x` on.
void BlendAcross(const std::uint32_t* in, const LinearScaler::Tap* taps, [[maybe_unused]] const std::uint16_t* weights,
                 int x, int width, std::uint32_t* out, [[maybe_unused]] Blends blends) {
#ifdef __SSE2__
  // Four window pixels at a time: each pixel's two neighbours in one load, their channels
  // widened to 16 bits and weighed, the two halves added.
  const __m128i zero = _mm_setzero_si128();
  const auto pair = [&](int at) {
    const __m128i both = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + taps[at].index));
    return _mm_mullo_epi16(_mm_unpacklo_epi8(both, zero),
                           _mm_loadu_si128(reinterpret_cast<const __m128i*>(weights + 8 * static_cast<std::ptrdiff_t>(at))));
  };
  for (; blends >= Blends::kSse2 && x + 4 <= width; x += 4) {
    const __m128i p0 = pair(x), p1 = pair(x + 1), p2 = pair(x + 2), p3 = pair(x + 3);
    const __m128i s01 = _mm_srli_epi16(_mm_add_epi16(_mm_unpacklo_epi64(p0, p1), _mm_unpackhi_epi64(p0, p1)), 7);
    const __m128i s23 = _mm_srli_epi16(_mm_add_epi16(_mm_unpacklo_epi64(p2, p3), _mm_unpackhi_epi64(p2, p3)), 7);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(s01, s23));
  }
#endif
  for (; x < width; ++x) {
    std::uint8_t a[4], b[4], c[4];
    std::memcpy(a, in + taps[x].index, 4);
    std::memcpy(b, in + taps[x].index + 1, 4);
    const int wb = taps[x].weight, wa = 128 - wb;
    for (int k = 0; k < 4; ++k) c[k] = static_cast<std::uint8_t>((a[k] * wa + b[k] * wb) >> 7);
    std::memcpy(out + x, c, 4);
  }
}

}  // namespace

// For the blends that take window pixels in groups of four or two: per window pixel, where in
// the four picture pixels from its group's first left neighbour each channel of each of its
// neighbours lies, and the weights as signed bytes. A pixel on a neighbour's centre (a weight
// of 0 or 128, beyond a signed byte) takes that neighbour twice at 64. Groups of four when
// their neighbours lie within four pixels, as they do when the picture is enlarged by half or
// more; else of two, which need the picture shrunk to no less than half; else none.
void LinearScaler::GroupColumns() {
  for (const int group : {4, 2}) {
    groupShuffles_.clear(), groupWeights_.clear();
    acrossGroup_ = group;
    for (std::size_t at = 0; at < columns_.size() && acrossGroup_; ++at) {
      const Tap tap = columns_[at];
      const int base = columns_[at - at % static_cast<std::size_t>(group)].index;
      int left = tap.index - base, right = left + 1, wl = 128 - tap.weight, wr = tap.weight;
      if (tap.weight == 0 || tap.weight == 128) {
        left = right = tap.weight ? right : left;
        wl = wr = 64;
      }
      if (right > 3) acrossGroup_ = 0;
      for (int k = 0; k < 4; ++k) {
        groupShuffles_.push_back(static_cast<std::uint8_t>(4 * left + k));
        groupShuffles_.push_back(static_cast<std::uint8_t>(4 * right + k));
        groupWeights_.push_back(static_cast<std::uint8_t>(wl));
        groupWeights_.push_back(static_cast<std::uint8_t>(wr));
      }
    }
    if (acrossGroup_) return;
  }
  groupShuffles_.clear(), groupWeights_.clear();
}

std::vector<LinearScaler::Tap> LinearScaler::TapsOfEnlarged(int from, int scale, int to) {
  std::vector<Tap> taps = Taps(from * scale, to);
  for (Tap& tap : taps) {
    int left = tap.index / scale, right = (tap.index + 1) / scale;
    if (tap.weight == 0) right = left;
    if (tap.weight == 128) left = right;
    if (left != right) {
      tap.index = left;
    } else {
      tap = left > from - 2 ? Tap{from - 2, 128} : Tap{left, 0};
    }
  }
  return taps;
}

LinearScaler::Blends LinearScaler::Best() {
#ifdef ZV_HAVE_X86_BLENDS
  static const Blends best = __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi") ? Blends::kAvx512
                             : __builtin_cpu_supports("avx2")                                            ? Blends::kAvx2
                                                                                                         : Blends::kSse2;
  return best;
#elif defined(__SSE2__)
  return Blends::kSse2;
#else
  return Blends::kPortable;
#endif
}

// For the blends that take window pixels sixteen at a time: per group, where in the sixteen
// picture pixels from its first left neighbour each channel of each of its neighbours lies,
// and the weights, as for the groups of four. The groups go on while their neighbours lie
// within the sixteen pixels, as they do when the picture is enlarged, and those pixels within
// the row.
void LinearScaler::GroupColumnsBy16() {
  wideShuffles_.clear(), wideWeights_.clear();
  wideEnd_ = 0;
  for (std::size_t group = 0; 16 * (group + 1) <= columns_.size(); ++group) {
    const int base = columns_[16 * group].index;
    if (base + 16 > sourceWidth_) return;
    std::array<std::uint8_t, 128> shuffles{}, weights{};
    for (std::size_t p = 0; p < 16; ++p) {
      const Tap tap = columns_[16 * group + p];
      int left = tap.index - base, right = left + 1, wl = 128 - tap.weight, wr = tap.weight;
      if (tap.weight == 0 || tap.weight == 128) {
        left = right = tap.weight ? right : left;
        wl = wr = 64;
      }
      if (right > 15) return;
      // Pixels 4l and 4l + 1 go to lane l of the first register, 4l + 2 and 4l + 3 to lane l
      // of the second; the packing puts the two lanes side by side.
      const std::size_t at = p % 4 / 2 * 64 + p / 4 * 16 + p % 2 * 8;
      for (std::size_t k = 0; k < 4; ++k) {
        shuffles[at + 2 * k] = static_cast<std::uint8_t>(4 * left + static_cast<int>(k));
        shuffles[at + 2 * k + 1] = static_cast<std::uint8_t>(4 * right + static_cast<int>(k));
        weights[at + 2 * k] = static_cast<std::uint8_t>(wl);
        weights[at + 2 * k + 1] = static_cast<std::uint8_t>(wr);
      }
    }
    wideShuffles_.insert(wideShuffles_.end(), shuffles.begin(), shuffles.end());
    wideWeights_.insert(wideWeights_.end(), weights.begin(), weights.end());
    wideEnd_ = static_cast<int>(16 * (group + 1));
  }
}

bool LinearScaler::Prepare(int sourceWidth, int sourceHeight, int scale, int width, int height) {
  if (sourceWidth == sourceWidth_ && sourceHeight == sourceHeight_ && scale == scale_ && width == width_ &&
      height == height_)
    return false;
  sourceWidth_ = sourceWidth, sourceHeight_ = sourceHeight, scale_ = scale, width_ = width, height_ = height;
  columns_ = scale ? TapsOfEnlarged(sourceWidth, scale, width) : Taps(sourceWidth, width);
  rows_ = scale ? TapsOfEnlarged(sourceHeight, scale, height) : Taps(sourceHeight, height);
  columnWeights_.resize(columns_.size() * 8);
  for (std::size_t x = 0; x < columns_.size(); ++x) {
    std::fill_n(&columnWeights_[8 * x], 4, static_cast<std::uint16_t>(128 - columns_[x].weight));
    std::fill_n(&columnWeights_[8 * x + 4], 4, static_cast<std::uint16_t>(columns_[x].weight));
  }
  GroupColumns();
  GroupColumnsBy16();
  across_.assign(2 * static_cast<std::size_t>(width), 0);
  return true;
}

WindowPicture::Rows LinearScaler::Scale(PixelTarget source, int sourceWidth, int sourceHeight,
                                        WindowPicture::Rows changed, PixelTarget target, int width, int height) {
  if (Prepare(sourceWidth, sourceHeight, 0, width, height)) changed = {0, sourceHeight};
  return ScaleRows([&](int row) { return source.pixels + static_cast<std::ptrdiff_t>(row) * source.pitch; }, changed,
                   target);
}

WindowPicture::Rows LinearScaler::Scale(const std::uint8_t* indices, const std::array<std::uint32_t, 256>& colours,
                                        int scale, WindowPicture::Rows changed, PixelTarget target, int width,
                                        int height) {
  if (Prepare(Screen::kWidth, Screen::kHeight, scale, width, height)) changed = {0, Screen::kHeight};
  line_.resize(Screen::kWidth);
#ifdef ZV_HAVE_X86_BLENDS
  if (blends_ == Blends::kAvx512) {
    for (std::size_t i = 0; i < colours.size(); ++i)
      for (std::size_t c = 0; c < 4; ++c) planes_[256 * c + i] = static_cast<std::uint8_t>(colours[i] >> (8 * c));
  }
#endif
  return ScaleRows(
      [&](int row) {
        const std::uint8_t* in = indices + static_cast<std::ptrdiff_t>(row) * Screen::kWidth;
        int x = 0;
#ifdef ZV_HAVE_X86_BLENDS
        if (blends_ == Blends::kAvx512) x = LookUpAvx512(in, planes_.data(), Screen::kWidth, line_.data());
#endif
        LookUp(in + x, colours.data(), Screen::kWidth - x, line_.data() + x);
        return static_cast<const std::uint32_t*>(line_.data());
      },
      changed, target);
}

// `rowOf(row)` gives a row of the source in true colour, good until the next call.
template <typename RowOf>
WindowPicture::Rows LinearScaler::ScaleRows(RowOf rowOf, WindowPicture::Rows changed, PixelTarget target) {
  const int width = width_;
  changed.first = std::max(changed.first, 0), changed.last = std::min(changed.last, sourceHeight_);
  if (changed.empty()) return {};
  const auto blendAcross = [&](int row, std::uint32_t* out) {
    const std::uint32_t* in = rowOf(row);
    int x = 0;
#ifdef ZV_HAVE_X86_BLENDS
    if (blends_ == Blends::kAvx512)
      x = BlendAcrossAvx512(in, columns_.data(), wideShuffles_.data(), wideWeights_.data(), wideEnd_, out);
    if (blends_ >= Blends::kAvx2 && acrossGroup_ == 4)
      x = BlendAcrossAvx2<4>(in, sourceWidth_, columns_.data(), groupShuffles_.data(), groupWeights_.data(), x, width, out);
    if (blends_ >= Blends::kAvx2 && acrossGroup_ == 2)
      x = BlendAcrossAvx2<2>(in, sourceWidth_, columns_.data(), groupShuffles_.data(), groupWeights_.data(), x, width, out);
#endif
    BlendAcross(in, columns_.data(), columnWeights_.data(), x, width, out, blends_);
  };
  // Picture rows blended across, each in the slot of its row's parity: the window rows go down
  // the picture, so the two rows a window row blends are the last two made, or made now. A
  // window row on a picture row's centre is that row blended across, made straight into the
  // window, where the next window row finds it.
  std::array<int, 2> made{-1, -1};
  std::array<const std::uint32_t*, 2> where{};
  const auto acrossRow = [&](int row, std::uint32_t* into) {
    const std::size_t slot = static_cast<std::size_t>(row) % 2;
    if (made[slot] != row) blendAcross(row, into), made[slot] = row, where[slot] = into;
    return where[slot];
  };
  const auto slot = [&](int row) { return &across_[static_cast<std::size_t>(row) % 2 * static_cast<std::size_t>(width)]; };

  // The window rows that take a changed row as either neighbour; the taps only ever go down.
  const auto first = std::partition_point(rows_.begin(), rows_.end(),
                                          [&](const Tap& t) { return t.index + 1 < changed.first; });
  const auto last = std::partition_point(first, rows_.end(), [&](const Tap& t) { return t.index < changed.last; });
  const std::size_t bytes = static_cast<std::size_t>(width) * sizeof(std::uint32_t);
  for (auto tap = first; tap != last; ++tap) {
    std::uint32_t* out = target.pixels + static_cast<std::ptrdiff_t>(tap - rows_.begin()) * target.pitch;
    if (tap->weight == 0 || tap->weight == 128) {
      const std::uint32_t* row = acrossRow(tap->index + tap->weight / 128, out);
      if (row != out) std::memcpy(out, row, bytes);
    } else {
      const auto* upper = reinterpret_cast<const std::uint8_t*>(acrossRow(tap->index, slot(tap->index)));
      const auto* lower = reinterpret_cast<const std::uint8_t*>(acrossRow(tap->index + 1, slot(tap->index + 1)));
      BlendRows(upper, lower, tap->weight, bytes, reinterpret_cast<std::uint8_t*>(out), blends_);
    }
  }
  return {static_cast<int>(first - rows_.begin()), static_cast<int>(last - rows_.begin())};
}

}  // namespace zv
