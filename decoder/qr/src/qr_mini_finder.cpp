#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/pixel_walk.h"
#include "qr/qr_mesh.h"

namespace DEC2DZarn {

namespace {

std::int64_t Square(std::int64_t v) { return v * v; }

#if defined(__SSE2__)
// Lanes 7 ... 0 of eight 16-bit lanes.
inline __m128i Reversed(__m128i v) {
  return _mm_shuffle_epi32(_mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0x1B), 0x1B), 0x4E);
}

// A first pass of the rank relaxation over one interior row (cells 1 ... last, forward against
// the cell before, backward against the cell after, both against across), eight cells at a time
// in 16-bit lanes; cells that move get their bit in moved. The step against across goes first
// (the two steps commute). Along the row a step keeps its cell's parity, so cell i's value is
// c(i) = min(a(i), c(i - 1) + d(i)) with d(i) = 1 where the parities of cells i - 1 and i differ:
// with D the running sum of d, c(i) - D(i) is the running least of a(k) - D(k) and of the value
// before the block, taken as a running greatest of 2^14 - (a(k) - D(k)) (shifted-in zeros never
// win). Ranks stay below 250, so every sum fits.
template <bool Forward>
void LanePass(std::uint8_t* row, const std::uint8_t* across, unsigned last, std::uint64_t* moved, unsigned words) {
  const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1), top = _mm_set1_epi16(0x4000);
  const __m128i lane = _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7);
  unsigned before = Forward ? row[0] : row[last + 1];  // the value before the block, in pass order
  unsigned x = Forward ? 1 : last;                     // the block's first cell in pass order
  for (unsigned left = last; left > 0;) {
    const unsigned n = left < 8 ? left : 8;
    // The block's lowest cell: a backward block may reach back before the row (into the row above).
    const int low = Forward ? static_cast<int>(x) : static_cast<int>(x) - 7;
    const __m128i plain = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + low)), zero);
    const __m128i passed = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(across + low)), zero);
    const __m128i a = Forward ? plain : Reversed(plain);
    const __m128i b = Forward ? passed : Reversed(passed);
    const __m128i stepped = _mm_min_epi16(a, _mm_add_epi16(b, _mm_and_si128(_mm_xor_si128(a, b), one)));
    __m128i d = _mm_and_si128(_mm_xor_si128(a, _mm_or_si128(_mm_slli_si128(a, 2), _mm_cvtsi32_si128(static_cast<int>(before)))), one);
    d = _mm_add_epi16(d, _mm_slli_si128(d, 2));
    d = _mm_add_epi16(d, _mm_slli_si128(d, 4));
    d = _mm_add_epi16(d, _mm_slli_si128(d, 8));
    __m128i g = _mm_sub_epi16(top, _mm_sub_epi16(stepped, d));
    g = _mm_max_epi16(g, _mm_slli_si128(g, 2));
    g = _mm_max_epi16(g, _mm_slli_si128(g, 4));
    g = _mm_max_epi16(g, _mm_slli_si128(g, 8));
    g = _mm_max_epi16(g, _mm_set1_epi16(static_cast<short>(0x4000 - before)));
    const __m128i real = _mm_cmplt_epi16(lane, _mm_set1_epi16(static_cast<short>(n)));
    __m128i out = _mm_add_epi16(_mm_sub_epi16(top, g), d);
    out = _mm_or_si128(_mm_and_si128(real, out), _mm_andnot_si128(real, a));
    before = static_cast<unsigned>(_mm_extract_epi16(out, 7));
    if (!Forward) out = Reversed(out);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(row + low), _mm_packus_epi16(out, zero));
    // Lanes past the row kept their values, so no bit is set for them.
    std::uint64_t bits = ~static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(_mm_cmpeq_epi16(out, plain), zero))) & 0xFFu;
    const unsigned first = low < 0 ? 0u : static_cast<unsigned>(low);
    if (low < 0) bits >>= -low;
    const unsigned k = first >> 6, shift = first & 63;
    moved[k] |= bits << shift;
    if (shift > 56 && k + 1 < words) moved[k + 1] |= bits >> (64 - shift);
    x = Forward ? x + 8 : x - 8;
    left -= n;
  }
}
#endif

}  // namespace

unsigned QRMiniFinderSearcher::MovedRow::Next(unsigned x) const {
  for (unsigned k = x >> 6; k < kRankWords; ++k) {
    std::uint64_t b = bits[k];
    if (k == x >> 6) b &= ~std::uint64_t{0} << (x & 63);
    if (b != 0) return k * 64 + static_cast<unsigned>(__builtin_ctzll(b));
  }
  return kMaxCells;
}

int QRMiniFinderSearcher::MovedRow::Previous(int x) const {
  if (x < 0) return -1;
  for (int k = x >> 6; k >= 0; --k) {
    std::uint64_t b = bits[k];
    if (k == x >> 6) b &= ~std::uint64_t{0} >> (63 - (x & 63));
    if (b != 0) return k * 64 + 63 - __builtin_clzll(b);
  }
  return -1;
}

bool QRMiniFinderSearcher::StartPart(const GrayImage& image, const Rectangle& pixels, std::int32_t pitch,
                                     std::int32_t minContrast, bool negative, int f, Point& out,
                                     std::int32_t& contrast, int rank) const {
  bool measured = false;
  if (!remember_) return SearchPart(image, pixels, pitch, minContrast, negative, f, out, contrast, rank, measured);
  for (unsigned i = 0; i < rememberedCount_; ++i) {
    const Remembered& m = remembered_[i];
    if (m.pixels != image.pixels || !(m.area == pixels) || m.pitch != pitch || m.minContrast != minContrast ||
        m.f != f || m.rank != rank || m.negative != negative) {
      continue;
    }
    if (m.measured) contrast = m.contrast;
    if (m.found) out = m.out;
    return m.found;
  }
  Remembered m{image.pixels, pixels, pitch, minContrast, f, rank, negative, false, false, contrast, out};
  m.found = SearchPart(image, pixels, pitch, minContrast, negative, f, m.out, m.contrast, rank, m.measured);
  if (m.measured) contrast = m.contrast;
  if (m.found) out = m.out;
  remembered_[rememberedNext_] = m;
  rememberedNext_ = (rememberedNext_ + 1) % kRemembered;
  if (rememberedCount_ < kRemembered) ++rememberedCount_;
  return m.found;
}

bool QRMiniFinderSearcher::SearchPart(const GrayImage& image, const Rectangle& pixels, std::int32_t pitch,
                                      std::int32_t minContrast, bool negative, int f, Point& out,
                                      std::int32_t& contrast, int rank, bool& measured) const {
  const int larger = pixels.right - pixels.left > pixels.bottom - pixels.top ? pixels.right - pixels.left
                                                                            : pixels.bottom - pixels.top;
  const int h = larger / 28 > 1 ? larger / 28 : 1;
  // Room for the binarization's margin (three cells before, five after) inside the image.
  Rectangle r = pixels;
  const int w = static_cast<int>(image.width), ht = static_cast<int>(image.height);
  if (r.left < 3 * h) r.left = 3 * h;
  if (r.top < 3 * h) r.top = 3 * h;
  if (r.right > w - 5 * h - 1) r.right = w - 5 * h - 1;
  if (r.bottom > ht - 5 * h - 1) r.bottom = ht - 5 * h - 1;
  if (r.right < r.left || r.bottom < r.top) return false;
  const unsigned cw = static_cast<unsigned>((r.right - r.left) / h + 1);
  const unsigned ch = static_cast<unsigned>((r.bottom - r.top) / h + 1);
  if (cw + 8 > kMaxCells || ch + 8 > kMaxCells || cw < 3 || ch < 3) return false;
  step_ = h;
  originX_ = r.left - 3 * h;
  originY_ = r.top - 3 * h;
  columns_ = cw;
  rows_ = ch;
  negative_ = negative;
  middle_ = Point{(r.left + r.right) * 128, (r.top + r.bottom) * 128};
  lum_ = CommonLuminanceMap::Over(lumStorage_, cw + 8, ch + 8);
  for (unsigned y = 0; y < ch + 8; ++y) {
    for (unsigned x = 0; x < cw + 8; ++x) {
      lum_.At(x, y) = *image.At(originX_ + static_cast<int>(x) * h, originY_ + static_cast<int>(y) * h);
    }
  }
  CommonWeightLuminanceMap weights = CommonWeightLuminanceMap::Over(weightStorage_, 70, 70);
  CommonLuminanceMap gaps = CommonLuminanceMap::Over(gapStorage_, 70, 70);
  bits_ = VariableSizeVirtualTable<bool>::Over(bitStorage_, kMaxCells, kMaxCells);
  const Rectangle cells{3, 3, static_cast<std::int32_t>(cw) + 2, static_cast<std::int32_t>(ch) + 2};
  // Light cells true in the symbol's sense.
  if (!CommonBinarizationSubroutine::Start(image, lum_, cells, weights, gaps, negative, bits_)) return false;
  contrast = CalcContrast();
  measured = true;
  if (contrast < minContrast) return false;
  CalcRankMap();
  if (CalcMiniFinderPoint(rank, pitch, f, out)) return true;
  if (pitch >= 512 || rank <= 2) return false;
  // Modules under two pixels may blur the centre away: the light ring, or the outer dark ring.
  Point a, b;
  const bool fa = CalcMiniFinderPoint(rank - 1, pitch * 14 / 5, f, a);
  const bool fb = CalcMiniFinderPoint(rank - 2, pitch, f, b);
  if (!fa && !fb) return false;
  if (fa && fb) {
    const std::int64_t shift = 8 - f;
    auto distance = [&](const Point& p) {
      return Square((static_cast<std::int64_t>(p.x) << shift) - middle_.x) +
             Square((static_cast<std::int64_t>(p.y) << shift) - middle_.y);
    };
    out = distance(a) <= distance(b) ? a : b;
  } else {
    out = fa ? a : b;
  }
  return true;
}

const std::uint8_t* QRMiniFinderSearcher::RankMap(const VariableSizeVirtualTable<bool>& light, unsigned columns,
                                                  unsigned rows) const {
  if (columns == 0 || rows == 0 || columns > kMaxCells || rows > kMaxCells || light.columns < columns ||
      light.rows < rows) {
    return nullptr;
  }
  bits_ = VariableSizeVirtualTable<bool>::Over(bitStorage_, kMaxCells, kMaxCells);
  for (unsigned y = 0; y < rows; ++y) {
    for (unsigned x = 0; x < columns; ++x) bits_.At(x, y) = light.At(x, y);
  }
  columns_ = columns;
  rows_ = rows;
  CalcRankMap();
  return rank_;
}

std::int32_t QRMiniFinderSearcher::CalcContrast() const {
  // Sums of all levels and of those under true bits, per row in 32 bits (at most kMaxCells
  // levels below 2^16), without a branch per cell; the bits hold the symbol's sense, the levels
  // the image's.
  std::int64_t all = 0, marked = 0, n = 0, nm = 0;
  for (unsigned y = 0; y < rows_; ++y) {
    const std::uint16_t* const level = &lum_.At(3, y + 3);
    const bool* const bit = &bits_.At(0, y);
    std::uint32_t rowAll = 0, rowMarked = 0, rowCount = 0;
    for (unsigned x = 0; x < columns_; ++x) {
      const std::uint32_t b = bit[x] ? 1u : 0u;
      rowAll += level[x];
      rowMarked += level[x] * b;
      rowCount += b;
    }
    all += rowAll;
    marked += rowMarked;
    nm += rowCount;
    n += columns_;
  }
  const std::int64_t light = negative_ ? all - marked : marked, nl = negative_ ? n - nm : nm;
  const std::int64_t dark = all - light, nd = n - nl;
  if (nl == 0 || nd == 0) return 0;
  const std::int64_t c = light / nl - dark / nd;
  return static_cast<std::int32_t>(c < 0 ? -c : c);
}

void QRMiniFinderSearcher::CalcRankMap() const {
  const unsigned w = columns_, h = rows_;
  auto dark = [&](unsigned x, unsigned y) { return !bits_.At(x, y); };
  auto rank = [&](unsigned x, unsigned y) -> std::uint8_t& { return rank_[x + y * kMaxCells]; };
  // Down each column, the count of colour changes so far; row by row, over the table's own stride.
  const bool* const bits = bits_.data;
  const unsigned stride = bits_.columns;
  for (unsigned x = 0; x < w; ++x) rank_[x] = bits[x] ? 0 : 1;
  for (unsigned y = 1; y < h; ++y) {
    const bool* cur = bits + y * stride;
    const bool* up = cur - stride;
    std::uint8_t* r = rank_ + y * kMaxCells;
    const std::uint8_t* above = r - kMaxCells;
    unsigned x = 0;
    // A count grows by at most one a row, so under kMaxCells rows it stays below the cap of 250:
    // eight cells at a time as bytes (bools are bytes of 0 or 1, and no byte can carry).
    static_assert(kMaxCells < 250, "column counts stay below their cap");
    for (; x + 8 <= w; x += 8) {
      std::uint64_t a, c, u;
      std::memcpy(&a, above + x, 8);
      std::memcpy(&c, cur + x, 8);
      std::memcpy(&u, up + x, 8);
      a += c ^ u;
      std::memcpy(r + x, &a, 8);
    }
    for (; x < w; ++x) {
      const unsigned v = above[x];
      r[x] = static_cast<std::uint8_t>(cur[x] != up[x] && v < 250 ? v + 1 : v);
    }
  }
  for (unsigned x = 0; x < w; ++x) {
    rank(x, 0) = dark(x, 0) ? 1 : 0;
    rank(x, h - 1) = dark(x, h - 1) ? 1 : 0;
  }
  for (unsigned y = 0; y < h; ++y) {
    rank(0, y) = dark(0, y) ? 1 : 0;
    rank(w - 1, y) = dark(w - 1, y) ? 1 : 0;
  }
  if (w < 3 || h < 3) return;
  // Lower every rank by steps of two while it exceeds a four-neighbour's by two or more: forward
  // passes in raster order against the left and upper neighbours, backward passes against the
  // right and lower ones, until a round of both changes nothing (at most 256 rounds). One step
  // against neighbour b is min(a, b + ((a ^ b) & 1)); it keeps the parity of a, so the steps
  // against the two neighbours commute. Border ranks (0 or 1) never move, and a rank that moves
  // stays settled against its own neighbours. After the first pass of each direction a cell
  // settled in its last pass of the same direction needs a step only when the neighbour it is
  // stepped against has moved since: the upper (lower) row in the pass before or in this one, the
  // left (right) cell in the pass before or just now. The other cells are skipped: the ranks after
  // every pass are those of a pass over all cells. A pass that changes nothing after a pass of the
  // other direction leaves every rank settled against all four neighbours, so the passes still to
  // come would change nothing either.
  // Both steps at once: b + ((a ^ b) & 1), the least value from b up with a's parity, never falls
  // as b grows, so the two steps give a lowered to the nearer of the two neighbours.
  auto lower = [](unsigned a, unsigned b1, unsigned b2) {
    const unsigned b = b1 < b2 ? b1 : b2;
    const unsigned c = b + ((a ^ b) & 1u);
    return c < a ? c : a;
  };
  constexpr unsigned kWords = kRankWords;
  // Cells that moved in the previous pass and in the current one, a bit per column.
  MovedRow* before = moved_[0];
  MovedRow* now = moved_[1];
  const unsigned last = w - 2;  // the last interior column
  MovedRow interior{};
  for (unsigned x = 1; x <= last; ++x) interior.bits[x >> 6] |= std::uint64_t{1} << (x & 63);
  for (unsigned pass = 0; pass < 512; ++pass) {
    const bool forward = pass % 2 == 0;
    bool any = false;
    now[0] = now[h - 1] = MovedRow{};
    for (unsigned i = 1; i + 1 < h; ++i) {
      const unsigned y = forward ? i : h - 1 - i;
      const unsigned passed = forward ? y - 1 : y + 1;
      std::uint8_t* row = rank_ + y * kMaxCells;
      const std::uint8_t* across = rank_ + passed * kMaxCells;
      MovedRow& mark = now[y];
      mark = MovedRow{};
      auto step = [&](unsigned x, unsigned beside) {
        const unsigned a = row[x];
        const unsigned b = lower(a, beside, across[x]);
        if (b == a) return false;
        row[x] = static_cast<std::uint8_t>(b);
        mark.bits[x >> 6] |= std::uint64_t{1} << (x & 63);
        return true;
      };
      if (pass < 2) {
#if defined(__SSE2__)
        if (!portableRanks) {
          if (forward) {
            LanePass<true>(row, across, last, mark.bits, kWords);
          } else {
            LanePass<false>(row, across, last, mark.bits, kWords);
          }
        } else
#endif
        if (forward) {
          for (unsigned x = 1; x <= last; ++x) step(x, row[x - 1]);
        } else {
          for (unsigned x = last; x >= 1; --x) step(x, row[x + 1]);
        }
      } else {
        MovedRow want;
        const MovedRow& own = before[y];
        for (unsigned k = 0; k < kWords; ++k) {
          std::uint64_t side;
          if (forward) {
            side = (own.bits[k] << 1) | (k > 0 ? own.bits[k - 1] >> 63 : 0);
          } else {
            side = (own.bits[k] >> 1) | (k + 1 < kWords ? own.bits[k + 1] << 63 : 0);
          }
          want.bits[k] = (side | before[passed].bits[k] | now[passed].bits[k]) & interior.bits[k];
        }
        if (forward) {
          unsigned x = want.Next(1);
          while (x <= last) {
            // A cell that moves sends the next one a step too.
            x = step(x, row[x - 1]) ? x + 1 : want.Next(x + 1);
          }
        } else {
          int x = want.Previous(static_cast<int>(last));
          while (x >= 1) {
            x = step(static_cast<unsigned>(x), row[x + 1]) ? x - 1 : want.Previous(x - 1);
          }
        }
      }
      for (unsigned k = 0; k < kWords; ++k) any = any || mark.bits[k] != 0;
    }
    if (!any && pass > 0) break;
    MovedRow* t = before;
    before = now;
    now = t;
  }
}

bool QRMiniFinderSearcher::CalcMiniFinderPoint(int rank, std::int32_t pitch, int f, Point& out) const {
  // The fill never leaves the binarized cells.
  for (unsigned y = 0; y < rows_; ++y) {
    std::fill(visited_ + y * kMaxCells, visited_ + y * kMaxCells + columns_, false);
  }
  bool found = false;
  std::int64_t best = 0;
  const std::int64_t shift = 8 - f;
  // Eight ranks at a time: a word holding no byte equal to the rank is passed over (the zero-byte
  // test may also flag a byte above a true match, never miss one).
  const std::uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
  const std::uint64_t wanted = ones * static_cast<std::uint8_t>(rank);
  const bool fits = rank >= 0 && rank <= 255;
  for (unsigned y = 0; y < rows_; ++y) {
    for (unsigned x = 0; x < columns_; ++x) {
      if (fits && (x & 7) == 0 && x + 8 <= columns_) {
        std::uint64_t word;
        std::memcpy(&word, rank_ + x + y * kMaxCells, 8);
        const std::uint64_t t = word ^ wanted;
        if (((t - ones) & ~t & highs) == 0) {
          x += 7;
          continue;
        }
      }
      if (visited_[x + y * kMaxCells] || rank_[x + y * kMaxCells] != rank) continue;
      Point p;
      if (!CalcMiniFinderPointPart(x, y, rank, pitch, f, p)) continue;
      const std::int64_t d = Square((static_cast<std::int64_t>(p.x) << shift) - middle_.x) +
                             Square((static_cast<std::int64_t>(p.y) << shift) - middle_.y);
      if (!found || d < best) {
        best = d;
        out = p;
        found = true;
      }
    }
  }
  return found;
}

bool QRMiniFinderSearcher::CalcMiniFinderPointPart(unsigned x0, unsigned y0, int rank, std::int32_t pitch, int f,
                                                  Point& out) const {
  const int lowest = rank >= 3 ? rank - 1 : rank;
  unsigned top = 0, count = 0;
  bool edge = false;
  fill_[top++] = FillCell{static_cast<std::uint8_t>(x0), static_cast<std::uint8_t>(y0)};
  visited_[x0 + y0 * kMaxCells] = true;
  // First pass: the blob's extent of levels, kept in the fill order for the weighted mean.
  unsigned brightest = 0, darkest = 1023;
  while (count < top) {
    const FillCell c = fill_[count++];
    const unsigned l = lum_.At(c.x + 3u, c.y + 3u);
    if (l > brightest) brightest = l;
    if (l < darkest) darkest = l;
    if (c.x == 0 || c.y == 0 || c.x + 1u == columns_ || c.y + 1u == rows_) {
      edge = true;
    } else {
      // Inside the border: all eight neighbours lie in the table, met in the same order.
      const unsigned at = c.x + c.y * kMaxCells;
      for (const unsigned i : {at - kMaxCells - 1, at - kMaxCells, at - kMaxCells + 1, at - 1, at + 1, at + kMaxCells - 1,
                               at + kMaxCells, at + kMaxCells + 1}) {
        if (visited_[i] || rank_[i] < lowest) continue;
        visited_[i] = true;
        if (top == kMaxFill) return false;  // cannot happen within the table, kept as a bound
        fill_[top++] = FillCell{static_cast<std::uint8_t>(i % kMaxCells), static_cast<std::uint8_t>(i / kMaxCells)};
      }
      continue;
    }
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const int nx = c.x + dx, ny = c.y + dy;
        if (nx < 0 || ny < 0 || nx >= static_cast<int>(columns_) || ny >= static_cast<int>(rows_)) continue;
        const unsigned i = static_cast<unsigned>(nx) + static_cast<unsigned>(ny) * kMaxCells;
        if (visited_[i] || rank_[i] < lowest) continue;
        visited_[i] = true;
        if (top == kMaxFill) return false;  // cannot happen within the table, kept as a bound
        fill_[top++] = FillCell{static_cast<std::uint8_t>(nx), static_cast<std::uint8_t>(ny)};
      }
    }
  }
  if (edge) return false;
  const std::int64_t area = static_cast<std::int64_t>(count) * step_ * step_;
  if (area < static_cast<std::int64_t>(pitch) * (pitch + 4) / 65536) return false;
  // Dark in the image: odd ranks of a dark-on-light symbol, even ranks of a light-on-dark one.
  const bool darkBlob = ((rank & 1) == 1) != negative_;
  std::int64_t sw = 0, sx = 0, sy = 0;
  for (unsigned i = 0; i < count; ++i) {
    const unsigned l = lum_.At(fill_[i].x + 3u, fill_[i].y + 3u);
    const std::int64_t wgt = darkBlob ? static_cast<std::int64_t>(brightest) - l + 1 : static_cast<std::int64_t>(l) - darkest + 1;
    sw += wgt;
    sx += wgt * (originX_ + (fill_[i].x + 3) * step_);
    sy += wgt * (originY_ + (fill_[i].y + 3) * step_);
  }
  if (sw == 0) return false;
  out = Point{static_cast<std::int32_t>((sx << f) / sw), static_cast<std::int32_t>((sy << f) / sw)};
  return true;
}

}  // namespace DEC2DZarn
