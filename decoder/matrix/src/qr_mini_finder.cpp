/*
 * Finds the centre of a finder pattern inside a pixel rectangle by nesting depth instead of by
 * scanning for run ratios. StartPart samples the rectangle into a coarse grid and binarizes it,
 * then CalcRankMap gives each cell the number of colour changes between it and the border.
 * CalcMiniFinderPoint grows blobs from cells of a wanted rank and keeps the one nearest the
 * middle. The steps hand data on through members such as lum_, bits_, rank_ and step_, so
 * StartPart has to set them up before the others run, and its next call overwrites them.
 */
#include "core/pixel_walk.h"
#include "matrix/qr_mesh.h"

namespace DEC2DZarn {

namespace {

// Takes 64 bits because the distances are in 1/256 pixel: 200 pixels are 51200, whose square
// already exceeds 32 bits.
std::int64_t Square(std::int64_t v) { return v * v; }

}  // namespace

// contrast is written once the binarization succeeds, even if the search then fails; out is
// meaningful only on true. Points carry f fraction bits, and f may not exceed 8 because the
// distance code shifts left by 8 - f.
bool QRMiniFinderSearcher::StartPart(const GrayImage& image, const Rectangle& pixels, std::int32_t pitch,
                                     std::int32_t minContrast, bool negative, int f, Point& out,
                                     std::int32_t& contrast, int rank) const {
  const int larger = pixels.right - pixels.left > pixels.bottom - pixels.top ? pixels.right - pixels.left
                                                                            : pixels.bottom - pixels.top;
  // The longer side divided by 28 keeps the grid small. The most cells come from a span of 55,
  // where the step is still 1: 56 cells, or 64 with the margin of eight.
  const int h = larger / 28 > 1 ? larger / 28 : 1;
  // Room for the binarization's margin (three cells before, five after) inside the image.
  Rectangle r = pixels;
  const int w = static_cast<int>(image.width), ht = static_cast<int>(image.height);
  if (r.left < 3 * h) r.left = 3 * h;
  if (r.top < 3 * h) r.top = 3 * h;
  // The last sample lies five steps past the last inner cell, so this limit puts it at column w -
  // 1 at the furthest.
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
  // The sum of both edges times 128 is their midpoint in 1/256 pixel: edges 10 and 21 give 3968,
  // which is 15.5 pixels.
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
  // The bounds are inclusive and skip the margin, so cell (x, y) of bits_ belongs to lum_ at (x +
  // 3, y + 3); the later steps rely on this offset.
  const Rectangle cells{3, 3, static_cast<std::int32_t>(cw) + 2, static_cast<std::int32_t>(ch) + 2};
  // Light cells true in the symbol's sense.
  if (!CommonBinarizationSubroutine::Start(image, lum_, cells, weights, gaps, negative, bits_)) return false;
  contrast = CalcContrast();
  if (contrast < minContrast) return false;
  CalcRankMap();
  if (CalcMiniFinderPoint(rank, pitch, f, out)) return true;
  if (pitch >= 512 || rank <= 2) return false;
  // Modules under two pixels may blur the centre away: the light ring, or the outer dark ring.
  Point a, b;
  // The light ring has to cover more than the centre would, hence 2.8 times the pitch; the area
  // limit grows with its square, nearly eightfold.
  const bool fa = CalcMiniFinderPoint(rank - 1, pitch * 14 / 5, f, a);
  const bool fb = CalcMiniFinderPoint(rank - 2, pitch, f, b);
  if (!fa && !fb) return false;
  if (fa && fb) {
    // Brings a point with f fraction bits to the eight bits of middle_ before the two are
    // subtracted.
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

// Difference between the mean levels of the light and dark inner cells, without the margin. If one
// kind is absent it returns 0, so any positive minimum contrast rejects the area.
std::int32_t QRMiniFinderSearcher::CalcContrast() const {
  std::int64_t light = 0, dark = 0, nl = 0, nd = 0;
  for (unsigned y = 0; y < rows_; ++y) {
    for (unsigned x = 0; x < columns_; ++x) {
      const std::int64_t l = lum_.At(x + 3, y + 3);
      // The bits hold the symbol's sense; the levels the image's.
      if (bits_.At(x, y) != negative_) {
        light += l;
        ++nl;
      } else {
        dark += l;
        ++nd;
      }
    }
  }
  if (nl == 0 || nd == 0) return 0;
  const std::int64_t c = light / nl - dark / nd;
  return static_cast<std::int32_t>(c < 0 ? -c : c);
}

// Dark cells get odd ranks and light cells even ones. In a clean finder on a light ground the
// outer ring ends at 1, the light ring at 2 and the centre at 3.
void QRMiniFinderSearcher::CalcRankMap() const {
  const unsigned w = columns_, h = rows_;
  auto dark = [&](unsigned x, unsigned y) { return !bits_.At(x, y); };
  auto rank = [&](unsigned x, unsigned y) -> std::uint8_t& { return rank_[x + y * kMaxCells]; };
  // A first guess, too high in places: it counts colour changes down each column, so a column
  // running light, dark, light, dark gets 0, 1, 2, 3.
  for (unsigned x = 0; x < w; ++x) {
    unsigned r = dark(x, 0) ? 1 : 0;
    rank(x, 0) = static_cast<std::uint8_t>(r);
    for (unsigned y = 1; y < h; ++y) {
      if (dark(x, y) != dark(x, y - 1) && r < 250) ++r;
      rank(x, y) = static_cast<std::uint8_t>(r);
    }
  }
  // Border cells are the ground level, 0 or 1, from which the relaxation spreads inward.
  for (unsigned x = 0; x < w; ++x) {
    rank(x, 0) = dark(x, 0) ? 1 : 0;
    rank(x, h - 1) = dark(x, h - 1) ? 1 : 0;
  }
  for (unsigned y = 0; y < h; ++y) {
    rank(0, y) = dark(0, y) ? 1 : 0;
    rank(w - 1, y) = dark(w - 1, y) ? 1 : 0;
  }
  // Lower every rank by steps of two while it exceeds a four-neighbour's by two or more, until
  // nothing changes (each round lowers at least one rank, so the rounds are bounded).
  auto relax = [&](unsigned x, unsigned y, unsigned nx, unsigned ny) {
    const int a = rank(x, y), b = rank(nx, ny);
    if (a - b >= 2) {
      // Subtracting an even amount keeps the parity, and with it the colour: 5 beside 2 becomes 3,
      // not 2.
      rank(x, y) = static_cast<std::uint8_t>(a - ((a - b) / 2) * 2);
      return true;
    }
    return false;
  };
  for (int round = 0; round < 256; ++round) {
    bool changed = false;
    for (unsigned y = 0; y < h; ++y) {
      for (unsigned x = 0; x < w; ++x) {
        // The |= evaluates relax each time, where || would skip it after the first change. The
        // forward sweep carries low ranks right and down, the backward one left and up.
        if (x > 0) changed |= relax(x, y, x - 1, y);
        if (y > 0) changed |= relax(x, y, x, y - 1);
      }
    }
    for (unsigned y = h; y-- > 0;) {
      for (unsigned x = w; x-- > 0;) {
        if (x + 1 < w) changed |= relax(x, y, x + 1, y);
        if (y + 1 < h) changed |= relax(x, y, x, y + 1);
      }
    }
    if (!changed) break;
  }
}

bool QRMiniFinderSearcher::CalcMiniFinderPoint(int rank, std::int32_t pitch, int f, Point& out) const {
  // Cleared for each search, since a fallback search with another rank has to revisit the same
  // cells.
  for (unsigned i = 0; i < kMaxCells * kMaxCells; ++i) visited_[i] = false;
  bool found = false;
  std::int64_t best = 0;
  const std::int64_t shift = 8 - f;
  for (unsigned y = 0; y < rows_; ++y) {
    for (unsigned x = 0; x < columns_; ++x) {
      // A fill marks its cells even when its blob is refused, so the same blob is not grown again
      // from another of its cells.
      if (visited_[x + y * kMaxCells] || rank_[x + y * kMaxCells] != rank) continue;
      Point p;
      if (!CalcMiniFinderPointPart(x, y, rank, pitch, f, p)) continue;
      const std::int64_t d = Square((static_cast<std::int64_t>(p.x) << shift) - middle_.x) +
                             Square((static_cast<std::int64_t>(p.y) << shift) - middle_.y);
      // The strict comparison keeps the first blob in row order when two are equally near; out
      // stays untouched if none qualifies.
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
  // From rank 3 up the blob also takes in the ring around it, so blurred edge cells still count;
  // the weights below keep the ring's pull small.
  const int lowest = rank >= 3 ? rank - 1 : rank;
  unsigned top = 0, count = 0;
  bool edge = false;
  fill_[top++] = FillCell{static_cast<std::uint8_t>(x0), static_cast<std::uint8_t>(y0)};
  visited_[x0 + y0 * kMaxCells] = true;
  // First pass: the blob's extent of levels, kept in the fill order for the weighted mean.
  unsigned brightest = 0, darkest = 1023;
  // fill_ serves as a queue: count is the read position and top the write position. They meet at
  // the end, leaving count as the number of cells.
  while (count < top) {
    const FillCell c = fill_[count++];
    const unsigned l = lum_.At(c.x + 3u, c.y + 3u);
    if (l > brightest) brightest = l;
    if (l < darkest) darkest = l;
    if (c.x == 0 || c.y == 0 || c.x + 1u == columns_ || c.y + 1u == rows_) edge = true;
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const int nx = c.x + dx, ny = c.y + dy;
        if (nx < 0 || ny < 0 || nx >= static_cast<int>(columns_) || ny >= static_cast<int>(rows_)) continue;
        const unsigned i = static_cast<unsigned>(nx) + static_cast<unsigned>(ny) * kMaxCells;
        // Cells are marked when queued, not when read, so none enters twice. Diagonal neighbours
        // join too, unlike in the rank relaxation.
        if (visited_[i] || rank_[i] < lowest) continue;
        visited_[i] = true;
        if (top == kMaxFill) return false;  // cannot happen within the table, kept as a bound
        fill_[top++] = FillCell{static_cast<std::uint8_t>(nx), static_cast<std::uint8_t>(ny)};
      }
    }
  }
  // A blob touching the border may be cut off, which would shift its mean. Border ranks are 0 or
  // 1, so only fills reaching that low can end here.
  if (edge) return false;
  const std::int64_t area = static_cast<std::int64_t>(count) * step_ * step_;
  // Asks for about one module of area in pixels. A pitch of 1024 is four pixels and needs 16,
  // which a step of 2 reaches with four cells.
  if (area < static_cast<std::int64_t>(pitch) * (pitch + 4) / 65536) return false;
  // Dark in the image: odd ranks of a dark-on-light symbol, even ranks of a light-on-dark one.
  const bool darkBlob = ((rank & 1) == 1) != negative_;
  std::int64_t sw = 0, sx = 0, sy = 0;
  for (unsigned i = 0; i < count; ++i) {
    const unsigned l = lum_.At(fill_[i].x + 3u, fill_[i].y + 3u);
    // Weight grows with distance from the opposite extreme, and the 1 keeps it positive. In a dark
    // blob with levels 40 to 200, the darkest cell weighs 161 and the brightest 1.
    const std::int64_t wgt = darkBlob ? static_cast<std::int64_t>(brightest) - l + 1 : static_cast<std::int64_t>(l) - darkest + 1;
    sw += wgt;
    sx += wgt * (originX_ + (fill_[i].x + 3) * step_);
    sy += wgt * (originY_ + (fill_[i].y + 3) * step_);
  }
  if (sw == 0) return false;
  // Shifting before the division keeps the fraction: equal weights at pixels 40 and 43 with f = 8
  // give 10624, or 41.5 pixels.
  out = Point{static_cast<std::int32_t>((sx << f) / sw), static_cast<std::int32_t>((sy << f) / sw)};
  return true;
}

}  // namespace DEC2DZarn
