#include "pdf417/pdf_decoder.h"

#include <initializer_list>

#include "pdf417/micro_pdf_tables.h"
#include "pdf417/pdf_character.h"
#include "pdf417/pdf_line_edges.h"
#include "pdf_line_geometry.h"

namespace DEC2DZarn {

namespace {

using pdf_line::Abs;
using pdf_line::LineGeometry;

constexpr int kStop[9] = {7, 1, 1, 3, 1, 1, 1, 2, 1};

std::uint32_t ISqrt(std::uint64_t n) {
  std::uint64_t r = 0, bit = 1ULL << 62;
  while (bit > n) bit >>= 2;
  while (bit != 0) {
    if (n >= r + bit) {
      n -= r + bit;
      r = (r >> 1) + bit;
    } else {
      r >>= 1;
    }
    bit >>= 2;
  }
  return static_cast<std::uint32_t>(r);
}

std::int64_t Abs64(std::int64_t v) { return v < 0 ? -v : v; }

// Widths against module counts: each within tolerance (tenths of a module) of its count.
template <int N>
bool MatchesModules(const std::int32_t* widths, const int (&modules)[N], int total, const int (&tolerance)[N]) {
  std::int64_t t = 0;
  for (int j = 0; j < N; ++j) t += widths[j];
  if (t <= 0) return false;
  for (int j = 0; j < N; ++j) {
    if (Abs64(10 * (static_cast<std::int64_t>(total) * widths[j] - modules[j] * t)) > tolerance[j] * t) return false;
  }
  return true;
}

}  // namespace

PDFDecoder::PDFDecoder(SharedMemoryDistributor scratch, const PdfSettings* settings)
    : settings_(settings), scratch_(scratch) {
  PDFCharacterTable::Initialize();
  if (lineWork_ != nullptr) {
    samples_ = lineWork_->samples;
    prefix_ = lineWork_->prefix;
    squares_ = lineWork_->squares;
    edges_ = lineWork_->edges;
    cells_ = lineWork_->cells;
    startX_ = lineWork_->startX;
    startY_ = lineWork_->startY;
    startRow_ = lineWork_->startRow;
    stopX_ = lineWork_->stopX;
    stopY_ = lineWork_->stopY;
    fitX_ = lineWork_->fitX;
    fitY_ = lineWork_->fitY;
    microLine_ = lineWork_->microLine;
  }
}

PdfCodewordReading PDFDecoder::ReadCodeword(const std::int32_t (&w)[8]) {
  PdfCodewordReading best{0, 0, false};
  std::int64_t total = 0;
  for (std::int32_t x : w) {
    if (x <= 0) return best;
    total += x;
  }
  std::int64_t bestError = -1;
  auto consider = [&](const int (&m)[8]) {
    int sum = 0;
    for (int k = 0; k < 8; ++k) {
      if (m[k] < 1 || m[k] > 6) return;
      sum += m[k];
    }
    if (sum != 17) return;
    unsigned pattern = 0;
    for (int k = 0; k < 8; ++k) {
      for (int j = 0; j < m[k]; ++j) pattern = pattern << 1 | static_cast<unsigned>(k % 2);
    }
    const std::uint16_t value = PDFCharacterTable::Value(pattern);
    if (value == PDFCharacterTable::kNone) return;
    const int cluster = (m[0] - m[2] + m[4] - m[6] + 18) % 9;
    if (cluster % 3 != 0) return;
    std::int64_t error = 0;
    for (int k = 0; k < 8; ++k) error += Abs64(m[k] * total - 17 * static_cast<std::int64_t>(w[k]));
    if (bestError < 0 || error < bestError) {
      bestError = error;
      best = PdfCodewordReading{value, static_cast<std::uint8_t>(cluster), true};
    }
  };
  int m[8];
  // Edge-to-similar-edge sums do not change when every bar grows or shrinks alike.
  int pair[7];
  if (total <= kCodewordTotal32) {
    // Every numerator is at most 17.5 totals and fits 32 bits: no 64-bit division (a library call
    // on 32-bit targets).
    const std::uint32_t t = static_cast<std::uint32_t>(total), half = t / 2;
    for (int k = 0; k < 8; ++k) m[k] = static_cast<int>((17u * static_cast<std::uint32_t>(w[k]) + half) / t);
    for (int k = 0; k < 7; ++k) {
      pair[k] = static_cast<int>((17u * static_cast<std::uint32_t>(w[k] + w[k + 1]) + half) / t);
    }
  } else {
    for (int k = 0; k < 8; ++k) m[k] = static_cast<int>((17 * static_cast<std::int64_t>(w[k]) + total / 2) / total);
    for (int k = 0; k < 7; ++k) {
      pair[k] = static_cast<int>((17 * static_cast<std::int64_t>(w[k] + w[k + 1]) + total / 2) / total);
    }
  }
  consider(m);
  for (int first = 1; first <= 6; ++first) {
    m[0] = first;
    for (int k = 1; k < 8; ++k) m[k] = pair[k - 1] - m[k - 1];
    consider(m);
  }
  return best;
}

void PDFDecoder::MirrorEdges(unsigned n) {
  // The same edges seen from the other end of the line.
  const std::int32_t end = static_cast<std::int32_t>(n - 1) * 256 + 1;
  if ((edgeCount_ % 2) == 0) firstDark_ = !firstDark_;  // the last element's colour comes first
  for (unsigned a = 0, b = edgeCount_; a < b; ++a, --b) {
    const std::int32_t t = edges_[a];
    edges_[a] = end - edges_[b];
    edges_[b] = end - t;
  }
  if (edgeCount_ % 2 == 0) edges_[edgeCount_ / 2] = end - edges_[edgeCount_ / 2];
}

bool PDFDecoder::IsStart(unsigned i) const {
  // The first seven elements (14 modules); the closing space may run on into a covered or blank
  // first column, so it need only be wide enough.
  if (i + 8 > edgeCount_) return false;
  // The cheap width tests first: most edges of a line fail them.
  const std::int32_t total = edges_[i + 7] - edges_[i];
  if (total < 14 * 2 * 256) return false;  // below a module of one pixel
  // A quiet zone of two modules before the start.
  if (i != 0 && (edges_[i] - edges_[i - 1]) * 14 < 2 * total) return false;
  if ((edges_[i + 8] - edges_[i + 7]) * 14 * 10 < 22 * total) return false;
  std::int32_t w[7];
  for (unsigned j = 0; j < 7; ++j) w[j] = edges_[i + j + 1] - edges_[i + j];
  static constexpr int kFirst[7] = {8, 1, 1, 1, 1, 1, 1};
  static constexpr int kTolerance[7] = {20, 7, 7, 7, 7, 7, 7};
  return MatchesModules(w, kFirst, 14, kTolerance);
}

bool PDFDecoder::IsStop(unsigned i, std::int32_t module) const {
  if (i + 9 > edgeCount_) return false;
  std::int32_t w[9];
  for (unsigned j = 0; j < 9; ++j) w[j] = edges_[i + j + 1] - edges_[i + j];
  const std::int32_t total = edges_[i + 9] - edges_[i];
  if (total < 14 * module || total > 22 * module) return false;
  static constexpr int kTolerance[9] = {18, 7, 7, 10, 7, 7, 7, 8, 7};
  return MatchesModules(w, kStop, 18, kTolerance);
}

void PDFDecoder::VoteCell(unsigned row, unsigned slot, std::uint16_t value) {
  if (row >= kMaxRows || slot >= kMaxSlots) return;
  Cell& c = cells_[row * kMaxSlots + slot];
  if (c.count[0] != 0 && c.value[0] == value) {
    if (c.count[0] < 0xFFFF) ++c.count[0];
  } else if (c.count[1] != 0 && c.value[1] == value) {
    if (c.count[1] < 0xFFFF) ++c.count[1];
    if (c.count[1] > c.count[0]) {
      const Cell old = c;
      c.value[0] = old.value[1];
      c.count[0] = old.count[1];
      c.value[1] = old.value[0];
      c.count[1] = old.count[0];
    }
  } else if (c.count[0] == 0) {
    c.value[0] = value;
    c.count[0] = 1;
  } else if (c.count[1] <= 1) {
    c.value[1] = value;
    c.count[1] = 1;
  }
}

void PDFDecoder::VoteIndicator(bool left, unsigned cluster, unsigned value) {
  const unsigned v = value % 30;
  unsigned* votes = nullptr;
  if (cluster == 0) votes = left ? rowsHigh_ : columnsVote_;
  if (cluster == 3) votes = left ? ecAndRowsLow_ : rowsHigh_;
  if (cluster == 6) votes = left ? columnsVote_ : ecAndRowsLow_;
  if (votes != nullptr) ++votes[v];
}

void PDFDecoder::ClearVotes() {
  for (unsigned k = 0; k < kMaxRows * kMaxSlots; ++k) cells_[k] = Cell{{0, 0}, {0, 0}};
  for (unsigned i = 0; i < 30; ++i) rowsHigh_[i] = ecAndRowsLow_[i] = columnsVote_[i] = 0;
  startFound_ = stopFound_ = false;
  startPoints_ = stopPoints_ = 0;
  microLines_ = 0;
  lastModule_[0] = lastModule_[1] = 0;
  microLayoutLength_[0] = microLayoutLength_[1] = 0;
  sinceStart_[0] = sinceStart_[1] = 0;
  moduleSum_ = 0;
  moduleCount_ = 0;
  for (unsigned k = 0; k < kMaxSlots; ++k) previousRows_[0][k] = previousRows_[1][k] = -1;
}

bool PDFDecoder::ReadLine(bool reversed, std::int64_t x, std::int64_t y, std::int32_t dx, std::int32_t dy, unsigned first,
                          unsigned n) {
  unsigned i = firstDark_ ? 0 : 1;
  for (; i + 8 <= edgeCount_; i += 2) {
    if (IsStart(i)) break;
  }
  const int side = reversed ? 1 : 0;
  // Sample positions as distances from the line's origin, the same on every line.
  const std::int64_t origin = static_cast<std::int64_t>(first) * 256, far = static_cast<std::int64_t>(n - 1) * 256;
  auto toLine = [&](std::int64_t s) { return reversed ? origin + far - s : origin + s; };
  auto fromLine = [&](std::int64_t t) { return reversed ? origin + far - t : t - origin; };
  std::int32_t module = 0, pos = 0;
  unsigned j = 0;
  const bool predicted = i + 8 > edgeCount_;
  if (!predicted) {
    startFound_ = true;
    module = (edges_[i + 7] - edges_[i]) / 14;
    pos = edges_[i + 7] + 3 * module;
    j = i + 8;
    lastStart_[side] = toLine(pos);
    lastModule_[side] = module;
    sinceStart_[side] = 0;
  } else {
    // No start pattern (a damaged left edge): the codewords from where the neighbouring lines had
    // them, for a few rows' worth of lines.
    if (lastModule_[side] == 0 || ++sinceStart_[side] > kPredictedLines) return false;
    module = lastModule_[side];
    const std::int64_t at = fromLine(lastStart_[side]);
    if (at <= 0 || at >= edges_[edgeCount_]) return false;
    pos = static_cast<std::int32_t>(at);
    std::int32_t bestDistance = 3 * module + 1;
    for (unsigned c = firstDark_ ? 0 : 1; c < edgeCount_; c += 2) {
      const std::int32_t d = Abs(edges_[c] - pos);
      if (d < bestDistance) {
        bestDistance = d;
        j = c;
      }
    }
    if (bestDistance > 3 * module) return false;
    i = j;
  }
  modulePx_ = module / 512;
  PdfCodewordReading readings[kMaxSlots];
  unsigned slots = 0, stopSlot = 0;
  bool stop = false;
  std::int32_t lastEnd = pos;
  unsigned blank = 0;
  for (; slots < kMaxSlots; ++slots) {
    // The bar nearest the expected start of the slot.
    unsigned best = 0;
    std::int32_t bestDistance = 3 * module + 1;
    unsigned c = j >= 4 ? j - 4 : j % 2;
    while (c + 2 < edgeCount_ && edges_[c] < pos - 3 * module) c += 2;
    for (unsigned k = 0; k < 4 && c < edgeCount_; ++k, c += 2) {
      const std::int32_t d = Abs(edges_[c] - pos);
      if (d < bestDistance) {
        bestDistance = d;
        best = c;
      }
    }
    if (bestDistance > 3 * module) {
      // Nothing where a codeword should begin (covered or smudged): skip one slot, not two.
      if (++blank > 1 || pos + 17 * module >= edges_[edgeCount_]) break;
      readings[slots] = PdfCodewordReading{0, 0, false};
      pos += 17 * module;
      continue;
    }
    blank = 0;
    if (best + 8 > edgeCount_) break;
    if (IsStop(best, module)) {
      stop = true;
      stopSlot = slots;
      lastEnd = edges_[best + 9 <= edgeCount_ ? best + 9 : edgeCount_];
      break;
    }
    std::int32_t w[8];
    for (unsigned k = 0; k < 8; ++k) w[k] = edges_[best + k + 1] - edges_[best + k];
    const std::int32_t total = edges_[best + 8] - edges_[best];
    readings[slots] = PdfCodewordReading{0, 0, false};
    if (total >= 14 * module && total <= 20 * module) {
      readings[slots] = ReadCodeword(w);
      pos = edges_[best + 8];
      lastEnd = pos;
      module = (3 * module + total / 17) / 4;  // follows a gentle perspective
    } else {
      pos += 17 * module;
    }
    j = best + 8;
  }
  if (stop) stopFound_ = true;
  if (slots == 0) return true;

  // Rows: an indicator gives the row (or, without one, the row the neighbouring line read at the same
  // slot), and the cluster sequence follows the line across row borders.
  const unsigned right = stop && stopSlot >= 2 ? stopSlot - 1 : kMaxSlots;
  const unsigned end = right < kMaxSlots ? right + 1 : slots;
  int* previous = previousRows_[reversed ? 1 : 0];
  int rowAt[kMaxSlots];
  for (int& r : rowAt) r = -1;
  auto follow = [](int from, unsigned cluster) {
    const int want = static_cast<int>(cluster / 3);
    for (int cand : {from, from + 1, from - 1}) {
      if (cand >= 0 && cand % 3 == want) return cand;
    }
    return from;
  };
  auto indicatorRow = [&](unsigned k) { return static_cast<int>(3 * (readings[k].value / 30) + readings[k].cluster / 3); };
  int anchor = -1;
  if (readings[0].ok) {
    anchor = 0;
    rowAt[0] = indicatorRow(0);
    VoteIndicator(true, readings[0].cluster, readings[0].value);
  } else if (right < kMaxSlots && readings[right].ok) {
    anchor = static_cast<int>(right);
    rowAt[right] = indicatorRow(right);
  } else {
    for (unsigned k = 1; k < end && anchor < 0; ++k) {
      if (readings[k].ok && previous[k] >= 0) {
        anchor = static_cast<int>(k);
        rowAt[k] = follow(previous[k], readings[k].cluster);
      }
    }
  }
  if (right < kMaxSlots && readings[right].ok) VoteIndicator(false, readings[right].cluster, readings[right].value);
  if (anchor < 0) return true;
  for (int k = anchor + 1, r = rowAt[anchor]; k < static_cast<int>(end); ++k) {
    if (readings[k].ok) rowAt[k] = r = follow(r, readings[k].cluster);
  }
  for (int k = anchor - 1, r = rowAt[anchor]; k >= 0; --k) {
    if (readings[k].ok) rowAt[k] = r = follow(r, readings[k].cluster);
  }
  const unsigned lastData = right < kMaxSlots ? right : slots;
  for (unsigned k = 1; k < lastData; ++k) {
    if (rowAt[k] >= 0) VoteCell(static_cast<unsigned>(rowAt[k]), k, readings[k].value);
  }
  for (unsigned k = 0; k < kMaxSlots; ++k) {
    if (rowAt[k] >= 0) previous[k] = rowAt[k];
  }
  // Where the line met the symbol, for the label's corners.
  const LineGeometry geometry{reversed, x, y, dx, dy, first, n};
  auto point = [&geometry](std::int32_t s, std::int32_t& px, std::int32_t& py) { geometry.Point(s, px, py); };
  if (predicted) {
    unsigned read = 0;
    for (unsigned k = 0; k < slots; ++k) read += readings[k].ok;
    return read >= 2;
  }
  std::int32_t sx = 0, sy = 0;
  point(edges_[i], sx, sy);
  if (startPoints_ < kMaxStartPoints) {
    startX_[startPoints_] = sx;
    startY_[startPoints_] = sy;
    startRow_[startPoints_++] = static_cast<std::int16_t>(rowAt[0]);
  }
  if (stop && stopPoints_ < kMaxStartPoints) {
    point(lastEnd, stopX_[stopPoints_], stopY_[stopPoints_]);
    ++stopPoints_;
  }
  reversedReading_ = reversed;
  moduleSum_ += module / 2;  // 1/256 pixel
  ++moduleCount_;
  return true;
}

namespace {
// Least squares y = a + b x over n points, b in 1/65536; false when the x do not vary.
bool FitLine(const std::int64_t* xs, const std::int64_t* ys, unsigned n, std::int64_t& a, std::int64_t& b) {
  if (n < 2) return false;
  std::int64_t sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (unsigned i = 0; i < n; ++i) {
    sx += xs[i];
    sy += ys[i];
    sxx += xs[i] * xs[i];
    sxy += xs[i] * ys[i];
  }
  const std::int64_t nn = n, den = nn * sxx - sx * sx;
  if (den == 0) return false;
  b = ((nn * sxy - sx * sy) * 256 / den) * 256;
  a = (sy * 65536 - b * sx) / nn / 65536;
  return true;
}
}  // namespace

void PDFDecoder::CalcCorners(Region& out) {
  // The symbol in line coordinates (u along the rows, v across; half pixels): the start edge and the
  // stop edge as u = p + q v, the rows as v = a + b row, the symbol from half a row above row 0
  // to half a row below the last.
  const std::int64_t cx = centreX_ >> 8, cy = centreY_ >> 8;  // 1/256 pixel
  const std::int64_t ux = axisX_, uy = axisY_, vx = -uy, vy = ux;
  auto project = [&](std::int32_t x, std::int32_t y, std::int64_t& u, std::int64_t& v) {
    u = ((x - cx) * ux + (y - cy) * uy) / 65536 / 128;
    v = ((x - cx) * vx + (y - cy) * vy) / 65536 / 128;
  };
  unsigned n = 0;
  for (unsigned i = 0; i < startPoints_; ++i) {
    if (startRow_[i] < 0 || static_cast<unsigned>(startRow_[i]) >= rows_) continue;
    std::int64_t u = 0;
    project(startX_[i], startY_[i], u, fitY_[n]);
    fitX_[n++] = startRow_[i];
  }
  std::int64_t a = 0, b = 0;
  bool rowsFit = FitLine(fitX_, fitY_, n, a, b);
  if (rowsFit) {
    // Once more without the lines whose row was misread.
    unsigned kept = 0;
    const std::int64_t height = b < 0 ? -b : b;
    for (unsigned i = 0; i < n; ++i) {
      const std::int64_t residual = fitY_[i] * 65536 - (a * 65536 + b * fitX_[i]);
      if ((residual < 0 ? -residual : residual) > height) continue;
      fitX_[kept] = fitX_[i];
      fitY_[kept++] = fitY_[i];
    }
    rowsFit = FitLine(fitX_, fitY_, kept, a, b);
  }

  for (unsigned i = 0; i < startPoints_; ++i) project(startX_[i], startY_[i], fitY_[i], fitX_[i]);
  std::int64_t p = 0, q = 0;
  const bool startFit = FitLine(fitX_, fitY_, startPoints_, p, q);
  if (!rowsFit || !startFit) {
    for (Point& c : out.corner) c = Point{static_cast<std::int32_t>(cx / 256), static_cast<std::int32_t>(cy / 256)};
    return;
  }
  for (unsigned i = 0; i < stopPoints_; ++i) project(stopX_[i], stopY_[i], fitY_[i], fitX_[i]);
  std::int64_t p2 = 0, q2 = 0;
  if (stopPoints_ < 8 || !FitLine(fitX_, fitY_, stopPoints_, p2, q2)) {
    // No stop edge seen: the symbol's width from the mean module.
    const std::int64_t module = moduleCount_ != 0 ? moduleSum_ / static_cast<std::int64_t>(moduleCount_) : 512;
    const std::int64_t width = (17 * (static_cast<std::int64_t>(columns_) + 2) + 35) * module / 128;
    p2 = reversedReading_ ? p - width : p + width;
    q2 = q;
  }
  const std::int64_t top = a - b / 131072, bottom = a + b * (2 * static_cast<std::int64_t>(rows_) - 1) / 131072;
  auto corner = [&](std::int64_t pp, std::int64_t qq, std::int64_t v) {
    const std::int64_t u = pp + qq * v / 65536;
    // Back to the frame: half pixels along unit vectors in 1/65536 give 1/256 pixel.
    return Point{static_cast<std::int32_t>((cx + (u * ux + v * vx) / 512 + 128) / 256),
                 static_cast<std::int32_t>((cy + (u * uy + v * vy) / 512 + 128) / 256)};
  };
  out.corner[0] = corner(p, q, top);
  out.corner[1] = corner(p2, q2, top);
  out.corner[2] = corner(p2, q2, bottom);
  out.corner[3] = corner(p, q, bottom);
}

bool PDFDecoder::FitStartEdge(std::int64_t& fx, std::int64_t& fy) const {
  if (startPoints_ < 16) return false;
  // A line that runs from one row into the next can take a codeword for its first address pattern
  // and start far inside the symbol; a few such starts turn the principal axis along the rows. So the
  // edge is first fitted as a line nearly square to the last reading's lines (s across the edge on
  // t, 1/16 pixel), and while some start lies more than three modules off it, the starts beyond half
  // the worst distance are left out and the line fitted again. A clean edge is left whole.
  const std::int64_t ux = axisX_, uy = axisY_;
  auto coordinates = [&](unsigned i, std::int64_t& s, std::int64_t& t) {
    s = (startX_[i] * ux + startY_[i] * uy) / 65536 / 16;
    t = (startY_[i] * ux - startX_[i] * uy) / 65536 / 16;
  };
  struct EdgeFit {
    std::int64_t ms, mt, sst, stt, limit;  // a start is kept while |residual| * stt <= limit
  };
  auto residual = [&](const EdgeFit& f, unsigned i) {
    std::int64_t s = 0, t = 0;
    coordinates(i, s, t);
    const std::int64_t r = (s - f.ms) * f.stt - f.sst * (t - f.mt);
    return r < 0 ? -r : r;
  };
  const std::int64_t module = moduleCount_ != 0 ? moduleSum_ / static_cast<std::int64_t>(moduleCount_) / 16 : 32;
  const std::int64_t tolerance = 3 * (module < 16 ? 16 : module);
  EdgeFit filter{0, 0, 0, 0, 0};
  bool filtered = false;
  auto kept = [&](unsigned i) { return !filtered || residual(filter, i) <= filter.limit; };
  for (unsigned pass = 0; pass < 8; ++pass) {
    std::int64_t n = 0, ss = 0, st = 0;
    for (unsigned i = 0; i < startPoints_; ++i) {
      if (!kept(i)) continue;
      std::int64_t s = 0, t = 0;
      coordinates(i, s, t);
      ss += s;
      st += t;
      ++n;
    }
    if (n < 16) return false;
    EdgeFit fit{ss / n, st / n, 0, 0, 0};
    for (unsigned i = 0; i < startPoints_; ++i) {
      if (!kept(i)) continue;
      std::int64_t s = 0, t = 0;
      coordinates(i, s, t);
      fit.sst += (s - fit.ms) * (t - fit.mt);
      fit.stt += (t - fit.mt) * (t - fit.mt);
    }
    if (fit.stt == 0) break;
    std::int64_t worst = 0;
    for (unsigned i = 0; i < startPoints_; ++i) {
      if (!kept(i)) continue;
      const std::int64_t r = residual(fit, i);
      if (r > worst) worst = r;
    }
    if (worst <= tolerance * fit.stt) break;
    fit.limit = worst / 2 > tolerance * fit.stt ? worst / 2 : tolerance * fit.stt;
    filter = fit;
    filtered = true;
  }
  std::int64_t mx = 0, my = 0, count = 0;
  for (unsigned i = 0; i < startPoints_; ++i) {
    if (!kept(i)) continue;
    mx += startX_[i];
    my += startY_[i];
    ++count;
  }
  if (count < 16) return false;
  mx /= count;
  my /= count;
  // Second moments in whole pixels; the principal axis is the edge's direction.
  std::int64_t a = 0, b = 0, c = 0;
  for (unsigned i = 0; i < startPoints_; ++i) {
    if (!kept(i)) continue;
    const std::int64_t x = (startX_[i] - mx) / 16, y = (startY_[i] - my) / 16;
    a += x * x;
    b += x * y;
    c += y * y;
  }
  a /= count;
  b /= count;
  c /= count;
  const std::int64_t half = (a - c) / 2;
  const std::int64_t root = ISqrt(static_cast<std::uint64_t>(half * half + b * b));
  const std::int64_t lambda = (a + c) / 2 + root;
  std::int64_t ex = b, ey = lambda - a;
  if (ex == 0 && ey == 0) {
    ex = a >= c ? 1 : 0;
    ey = a >= c ? 0 : 1;
  }
  const std::uint32_t length = ISqrt(static_cast<std::uint64_t>(ex * ex + ey * ey));
  if (length == 0) return false;
  fx = ex * 65536 / length;
  fy = ey * 65536 / length;
  return true;
}

bool PDFDecoder::Assemble(unsigned& rows, unsigned& columns, unsigned& level) {
  auto top = [](const unsigned (&votes)[30], unsigned& at) {
    unsigned best = 0;
    for (unsigned i = 0; i < 30; ++i) {
      if (votes[i] > best) {
        best = votes[i];
        at = i;
      }
    }
    return best > 0;
  };
  unsigned high = 0, low = 0, cols = 0;
  if (!top(rowsHigh_, high) || !top(ecAndRowsLow_, low) || !top(columnsVote_, cols)) return false;
  rows = 3 * high + low % 3 + 1;
  level = low / 3;
  columns = cols + 1;
  if (level > 8 || rows < 3 || rows > kMaxRows || rows * columns > kMaxCodewords) return false;
  return (2u << level) + 1 < rows * columns;
}

bool PDFDecoder::Convert(unsigned rows, unsigned columns, unsigned level, DecodedLabel& label) {
  auto codewords = StackInterface<unsigned short>::Over(codewords_, PDFErrorDetection::kCapacity);
  auto erasures = StackInterface<unsigned short>::Over(erasures_, PDFErrorDetection::kCapacity);
  const unsigned ec = 2u << level;
  for (unsigned r = 0; r < rows; ++r) {
    for (unsigned c = 1; c <= columns; ++c) {
      const Cell& cell = cells_[r * kMaxSlots + c];
      const bool known = cell.count[0] != 0 && cell.count[0] != cell.count[1];
      if (!known) erasures.PushUnguarded(static_cast<unsigned short>(codewords.Count()));
      codewords.PushUnguarded(known ? cell.value[0] : 0);
    }
  }
  if (erasures.Count() + 2 > ec) return false;
  if (!errorDetection_.Start(ec, codewords, erasures)) return false;
  // The length descriptor counts the data codewords; any other value is a misread.
  if (codewords.Count() == 0 || codewords_[0] != codewords.Count()) return false;
  label.Reset();
  auto it = ArrayIterator<const unsigned short>::Forward(codewords_, codewords_ + codewords.Count() - 1);
  return convert_.convertNormalPDF(it, label, linked_) != 0;
}

void PDFDecoder::ScanAlong(const GrayImage& image, std::int64_t cx, std::int64_t cy, std::int64_t ux, std::int64_t uy,
                           std::int64_t vmin, std::int64_t vmax, bool negative, bool alongFit) {
  const std::int64_t vx = -uy, vy = ux;
  const std::int64_t reach = 1200;  // pixels along the line either side; clipped to the frame
  ClearVotes();
  centreX_ = cx;
  centreY_ = cy;
  axisX_ = ux;
  axisY_ = uy;
  const std::int32_t dx = static_cast<std::int32_t>(ux / 2), dy = static_cast<std::int32_t>(uy / 2);
  LineSet* set = useLineStore ? FindLineSet(cx, cy, ux, uy, keepLines_) : nullptr;
  // One line both ways; true when it met a start pattern.
  auto scan = [&](std::int64_t halfOff, bool& inFrame) {
    const std::int64_t x = cx + halfOff * vx / 2 - reach * ux, y = cy + halfOff * vy / 2 - reach * uy;
    unsigned first = 0, n = 0;
    const std::int32_t slot = static_cast<std::int32_t>(halfOff) + kMaxStep;
    StoredLine* stored = nullptr;
    if (set != nullptr) {
      if (slot >= set->lo && slot <= set->hi && (set->line[slot].flags & kStored) != 0) {
        stored = &set->line[slot];
      } else if (keepLines_) {
        // A new slot: the ones skipped on the way to it hold nothing.
        if (set->lo > set->hi) set->lo = set->hi = slot;
        for (; set->lo > slot; --set->lo) set->line[set->lo - 1].flags = 0;
        for (; set->hi < slot; ++set->hi) set->line[set->hi + 1].flags = 0;
        set->line[slot].flags = 0;
      }
    }
    if (stored != nullptr && (stored->flags & kHasEdges) != 0) {
      n = stored->n;
      first = stored->first;
      inFrame = true;
      edgeCount_ = stored->count;
      const std::int32_t* from = lineWork_->storedEdges + stored->offset;
      for (unsigned k = 0; k <= edgeCount_; ++k) edges_[k] = from[k];
      // The other polarity sees the same edges with its colours swapped (a line without edges has
      // no dark first element either way).
      const bool dark = (stored->flags & kFirstDark) != 0;
      firstDark_ = edgeCount_ > 1 && negative != ((stored->flags & kNegative) != 0) ? !dark : dark;
    } else if (stored != nullptr && stored->n < 64) {
      inFrame = stored->n > 0;
      return false;
    } else {
      n = PdfSampleLine(image, x, y, dx, dy, kMaxSamples, negative, first, samples_);
      inFrame = n > 0;
      StoredLine* keep = set != nullptr && stored == nullptr && keepLines_ ? &set->line[slot] : nullptr;
      if (keep != nullptr) *keep = StoredLine{0, 0, static_cast<std::uint16_t>(n), static_cast<std::uint16_t>(first), kStored};
      if (n < 64) return false;
      edgeCount_ = PdfFindEdges(samples_, n, prefix_, squares_, edges_, firstDark_);
      if (keep != nullptr && storedEdgeCount_ + edgeCount_ + 1 <= kStoredEdges) {
        keep->offset = storedEdgeCount_;
        keep->count = static_cast<std::uint16_t>(edgeCount_);
        keep->flags = static_cast<std::uint8_t>(kStored | kHasEdges | (firstDark_ ? kFirstDark : 0) | (negative ? kNegative : 0));
        std::int32_t* to = lineWork_->storedEdges + storedEdgeCount_;
        for (unsigned k = 0; k <= edgeCount_; ++k) to[k] = edges_[k];
        storedEdgeCount_ += edgeCount_ + 1;
      }
    }
    bool hit = micro_ ? ReadMicroLine(false, x, y, dx, dy, first, n) : ReadLine(false, x, y, dx, dy, first, n);
    MirrorEdges(n);
    if (micro_ ? ReadMicroLine(true, x, y, dx, dy, first, n) : ReadLine(true, x, y, dx, dy, first, n)) hit = true;
    return hit;
  };
  // From the centre outwards: through the region, and on past it while the lines still meet start
  // patterns, so that a region covering part of a tall symbol reads all of it, and a gap of a few
  // rows ends the symbol.
  // Lines every half pixel for small modules (as the last PDF417 line read measured them), every
  // pixel otherwise. MicroPDF417 rows may be a module or two tall, and its lines measure no module
  // here: along the rows fitted to a first reading's starts they are every half pixel (two lines to
  // a row of two pixels met too few rows whole in a turned symbol).
  const bool fine = micro_ && alongFit;
  int centreRows[kMaxSlots];
  for (int side = -1; side <= 1; side += 2) {
    unsigned misses = 0;
    if (side > 0) {
      for (unsigned k = 0; k < kMaxSlots; ++k) previousRows_[0][k] = previousRows_[1][k] = centreRows[k];
    }
    for (std::int64_t step = side < 0 ? 0 : 1; step <= 2000; ++step) {
      if (step % 2 == 1 && !fine && modulePx_ >= 2) continue;
      const std::int64_t halfOff = side * step;
      const bool inside = side < 0 ? halfOff >= 2 * vmin - 8 : halfOff <= 2 * vmax + 8;
      bool inFrame = false;
      if (scan(halfOff, inFrame)) {
        misses = 0;
      } else {
        misses += !fine && modulePx_ >= 2 ? 2 : 1;
      }
      if (step == 0) {
        for (unsigned k = 0; k < kMaxSlots; ++k) centreRows[k] = previousRows_[0][k] >= 0 ? previousRows_[0][k] : previousRows_[1][k];
      }
      const unsigned limit = 8 + 4 * static_cast<unsigned>(modulePx_);
      if (!inside && (misses > limit || !inFrame)) break;
    }
  }
}

PDFDecoder::LineSet* PDFDecoder::FindLineSet(std::int64_t cx, std::int64_t cy, std::int64_t ux, std::int64_t uy,
                                             bool create) {
  LineSet* sets = lineWork_->lineSets;
  for (unsigned k = 0; k < lineSets_; ++k) {
    if (sets[k].cx == cx && sets[k].cy == cy && sets[k].ux == ux && sets[k].uy == uy) return &sets[k];
  }
  if (!create || lineSets_ == kLineSets) return nullptr;
  LineSet& set = sets[lineSets_++];
  set.cx = cx;
  set.cy = cy;
  set.ux = ux;
  set.uy = uy;
  set.lo = 0;
  set.hi = -1;
  return &set;
}

namespace {

// A region's reading line: its centre (1/65536 pixel), the unit vector along the line through the
// middles of sides 3-0 and 1-2 (square to it when transposed; 1/65536) and how far the corners lie
// either side of that line (pixels).
struct RegionAxis {
  std::int64_t cx = 0, cy = 0, ux = 0, uy = 0, vmin = 0, vmax = 0;
};

bool AxisOf(const GrayImage& image, const Region& region, bool transpose, RegionAxis& a) {
  // Corners from the search are clamped near the frame, so that no product below can overflow.
  std::int64_t qx[4], qy[4];
  const std::int64_t spanX = 4 * static_cast<std::int64_t>(image.width) + 16;
  const std::int64_t spanY = 4 * static_cast<std::int64_t>(image.height) + 16;
  for (unsigned k = 0; k < 4; ++k) {
    const std::int64_t x = region.corner[k].x, y = region.corner[k].y;
    qx[k] = x < -spanX ? -spanX : (x > spanX ? spanX : x);
    qy[k] = y < -spanY ? -spanY : (y > spanY ? spanY : y);
  }
  a.cx = (qx[0] + qx[1] + qx[2] + qx[3]) * 65536 / 4;
  a.cy = (qy[0] + qy[1] + qy[2] + qy[3]) * 65536 / 4;
  std::int64_t ax = (qx[1] + qx[2]) - (qx[0] + qx[3]);
  std::int64_t ay = (qy[1] + qy[2]) - (qy[0] + qy[3]);
  if (ax == 0 && ay == 0) ax = 1;
  if (transpose) {
    const std::int64_t t = ax;
    ax = -ay;
    ay = t;
  }
  const std::uint32_t length = ISqrt(static_cast<std::uint64_t>(ax * ax + ay * ay));
  if (length == 0) return false;
  a.ux = ax * 65536 / length;
  a.uy = ay * 65536 / length;
  const std::int64_t vx = -a.uy, vy = a.ux;
  a.vmin = a.vmax = 0;
  for (unsigned k = 0; k < 4; ++k) {
    const std::int64_t v = ((qx[k] * 65536 - a.cx) * vx + (qy[k] * 65536 - a.cy) * vy) / 65536 / 65536;
    if (v < a.vmin) a.vmin = v;
    if (v > a.vmax) a.vmax = v;
  }
  return true;
}

}  // namespace

bool PDFDecoder::ReadRegion(const GrayImage& image, const Region& region, bool negative, bool transpose,
                            DecodedLabel& label) {
  RegionAxis axis;
  if (!AxisOf(image, region, transpose, axis)) return false;
  const std::int64_t cx = axis.cx, cy = axis.cy, ux = axis.ux, uy = axis.uy, vmin = axis.vmin, vmax = axis.vmax;
  ScanAlong(image, cx, cy, ux, uy, vmin, vmax, negative, false);
  // A symbol was seen only when the start patterns form a column over several lines and a stop
  // pattern closes one: a lone start- and stop-like run inside another symbol's modules (a long
  // Data Matrix) is no sign of a stacked symbol, and must not end the search of the image.
  if (!micro_ && startFound_ && stopFound_ && startPoints_ >= kStartColumnLines) status = 1;
  if (AssembleAndConvert(label)) return true;
  // The rows run square to the line through the start patterns' outer edges; a region a little off
  // that direction loses the far end of the outer rows, so read once more along the fitted rows.
  std::int64_t fx = 0, fy = 0;
  if (!FitStartEdge(fx, fy)) return false;
  if (fy * ux - fx * uy < 0) {  // keep the reading direction
    fx = -fx;
    fy = -fy;
  }
  const std::int64_t rx = fy, ry = -fx;
  if ((rx * uy - ry * ux) / 65536 > -131 && (rx * uy - ry * ux) / 65536 < 131) return false;
  ScanAlong(image, cx, cy, rx, ry, vmin, vmax, negative, true);
  return AssembleAndConvert(label);
}

bool PDFDecoder::AssembleAndConvert(DecodedLabel& label) {
  if (micro_) return AssembleMicro(label);
  unsigned rows = 0, columns = 0, level = 0;
  if (!Assemble(rows, columns, level)) return false;
  rows_ = rows;
  columns_ = columns;
  if (!Convert(rows, columns, level, label)) return false;
  return true;
}

bool PDFDecoder::Start(const GrayImage& image, const LineSegment& line, bool inverted, DecodedLabel& label) {
  return pipeline_.Start(image, line, inverted, label) != 0;
}

namespace {

// Some corner of the region lies within 10 pixels of the frame's edge (or beyond it).
bool NearFrameEdge(const GrayImage& image, const Region& region) {
  constexpr std::int64_t kNear = 10;
  for (const Point& p : region.corner) {
    if (p.x < kNear || p.y < kNear || p.x > static_cast<std::int64_t>(image.width) - 1 - kNear ||
        p.y > static_cast<std::int64_t>(image.height) - 1 - kNear) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool PDFDecoder::ShowsPatterns(const GrayImage& image, const Region& region) {
  if (settings_ == nullptr || lineWork_ == nullptr) return false;
  const bool pdf = settings_->pdf417.Bool(), micro = settings_->microPdf417.Bool();
  if (!pdf && !micro) return false;
  // The reading line of the image pipeline and two lines a quarter of the region's height either side
  // of it, one sample a pixel.
  RegionAxis axis;
  if (!AxisOf(image, region, false, axis)) return false;
  const std::int64_t cx = axis.cx, cy = axis.cy, ux = axis.ux, uy = axis.uy, vmin = axis.vmin, vmax = axis.vmax;
  const std::int64_t vx = -uy, vy = ux;
  const int polarity = settings_->pdf417Polarity.Enum();
  const std::int64_t reach = 800;
  for (const std::int64_t off : {std::int64_t{0}, vmin / 2, vmax / 2}) {
    const std::int64_t x = cx + off * vx - reach * ux, y = cy + off * vy - reach * uy;
    for (int pass = 0; pass < 2; ++pass) {
      const bool negative = pass == 1;
      if (negative ? polarity == 0 : polarity == 1) continue;
      unsigned first = 0;
      const unsigned n = PdfSampleLine(image, x, y, static_cast<std::int32_t>(ux), static_cast<std::int32_t>(uy),
                                       kMaxSamples, negative, first, samples_);
      if (n < 64) continue;
      edgeCount_ = PdfFindEdges(samples_, n, prefix_, squares_, edges_, firstDark_);
      for (int way = 0; way < 2; ++way) {
        if (way == 1) MirrorEdges(n);
        if ((pdf && StartWithIndicator()) || (micro && RapWithCodeword())) return true;
      }
    }
  }
  return false;
}

namespace {

// Two stretches of a line hold modules of one width (within an eighth): totals a and b of na and nb modules.
bool SameModule(std::int32_t a, int na, std::int32_t b, int nb) {
  const std::int64_t ma = static_cast<std::int64_t>(a) * nb, mb = static_cast<std::int64_t>(b) * na;
  return Abs64(ma - mb) * 8 <= (ma < mb ? ma : mb);
}

// The n elements from edge i are each within three tenths of a whole number of modules, of a
// stretch of `modules`.
bool WholeModules(const std::int32_t* edges, unsigned i, unsigned n, std::int64_t modules) {
  const std::int64_t total = edges[i + n] - edges[i];
  if (total <= 0) return false;
  for (unsigned k = 0; k < n; ++k) {
    const std::int64_t scaled = 10 * modules * (edges[i + k + 1] - edges[i + k]);
    const std::int64_t whole = (scaled + 5 * total) / (10 * total);
    if (whole < 1 || Abs64(scaled - whole * 10 * total) > 3 * total) return false;
  }
  return true;
}

}  // namespace

bool PDFDecoder::CodewordAt(unsigned i) const {
  if (i + 8 > edgeCount_) return false;
  std::int32_t w[8];
  for (unsigned j = 0; j < 8; ++j) w[j] = edges_[i + j + 1] - edges_[i + j];
  return ReadCodeword(w).ok;
}

bool PDFDecoder::StartWithIndicator() const {
  for (unsigned i = firstDark_ ? 0 : 1; i + 16 <= edgeCount_; i += 2) {
    // A start pattern and the left row indicator after it, or the right row indicator and a stop
    // pattern after it, their modules alike.
    const std::int32_t pattern = edges_[i + 8] - edges_[i], next = edges_[i + 16] - edges_[i + 8];
    if (IsStart(i) && SameModule(pattern, 17, next, 17) && CodewordAt(i + 8)) return true;
    if (i + 17 <= edgeCount_) {
      const std::int32_t stop = edges_[i + 17] - edges_[i + 8];
      if (SameModule(pattern, 17, stop, 18) && IsStop(i + 8, pattern / 17) && CodewordAt(i)) return true;
    }
  }
  return false;
}

bool PDFDecoder::RapWithCodeword() const {
  std::uint8_t address = 0;
  // Two row address patterns with one or two codewords between them, every run's modules as wide as
  // the first pattern's and every element near a whole number of them: every row of every
  // MicroPDF417 size holds such a stretch.
  for (unsigned i = firstDark_ ? 0 : 1; i + 20 <= edgeCount_; i += 2) {
    const std::int32_t rap = edges_[i + 6] - edges_[i];
    // Modules of a pixel and a half at least: at one sample a pixel, bars of random whole widths read
    // as patterns of one-pixel modules.
    if (rap < 15 * 256 || !WholeModules(edges_, i, 6, 10) || !ReadRap(i, address)) continue;
    unsigned j = i + 6;
    for (unsigned words = 0; words <= 2; ++words) {
      if (words > 0 && j + 6 <= edgeCount_ && SameModule(rap, 10, edges_[j + 6] - edges_[j], 10) &&
          WholeModules(edges_, j, 6, 10) && ReadRap(j, address)) {
        return true;
      }
      if (words == 2 || j + 8 > edgeCount_ || !SameModule(rap, 10, edges_[j + 8] - edges_[j], 17) ||
          !WholeModules(edges_, j, 8, 17) || !CodewordAt(j)) {
        break;
      }
      j += 8;
    }
  }
  return false;
}

int PDFDecoder::Start(const GrayImage& image, const Region& region, DecodedLabel& label) {
  status = 0;
  const bool patterned = ShowsPatterns(image, region);
  if (patterned ? patternedLeft_ == 0 : regionsLeft_ == 0) return 0;
  const int result = ReadOffered(image, region, label);
  if (result != 0) {
    regionsLeft_ += kRegionsPerRead;
    patternedLeft_ += kPatternedRegionsPerRead;
    lineRunsLeft_ += kLineRunsPerRead;
  } else if (patterned) {
    --patternedLeft_;
  } else {
    --regionsLeft_;
  }
  return result;
}

int PDFDecoder::ReadOffered(const GrayImage& image, const Region& region, DecodedLabel& label) {
  bool spent = false;
  if (usePipeline) {
    int result = pipeline_.Start(image, region, label);
    if (result != 0) return result;
    status = pipeline_.status;
    bool saw = pipeline_.SawFinderPatterns();
    const bool micro = settings_ != nullptr && settings_->microPdf417.Bool();
    // The five-line band of the PDF417-only search cuts off a start or stop pattern that touches the
    // frame's edge and blurs a steep symbol's patterns: a single line one pixel from the edge once
    // more where the region reaches the edge or patterns were met. (With MicroPDF417 on the search
    // ran that way already.)
    if (!micro && (saw || NearFrameEdge(image, region))) {
      result = pipeline_.StartSingleLine(image, region, label);
      if (result != 0) {
        status = 0;
        return result;
      }
      status = status != 0 ? status : pipeline_.status;
      saw = saw || pipeline_.SawFinderPatterns();
    }
    // The line reader below still reads what the pipeline does not (symbols of 1.5 pixels per
    // module, MicroPDF417 whose scan line runs along a row border), but only after a start/stop
    // pair without a label, or with MicroPDF417 on after any of its patterns: elsewhere it costs
    // some fifteen times the pipeline's time.
    if (micro ? !saw : status == 0) return 0;
    if (lineRunsLeft_ == 0) return 0;
    --lineRunsLeft_;
    spent = true;
  }
  if (settings_ == nullptr || lineWork_ == nullptr) return 0;
  // The scratch area is shared: nothing stored by an earlier call is trusted.
  lineSets_ = 0;
  storedEdgeCount_ = 0;
  const int polarity = settings_->pdf417Polarity.Enum();
  // Lines are kept only while a later pass may read them again.
  const unsigned polarities = polarity == 0 || polarity == 1 ? 1 : 2;
  unsigned passesLeft = (settings_->pdf417.Bool() ? polarities : 0) + (settings_->microPdf417.Bool() ? polarities : 0);
  for (int kind = 0; kind < 2; ++kind) {
    micro_ = kind == 1;
    if (micro_ ? !settings_->microPdf417.Bool() : !settings_->pdf417.Bool()) continue;
    for (int pass = 0; pass < 2; ++pass) {
      const bool negative = pass == 1;
      if (negative ? polarity == 0 : polarity == 1) continue;
      keepLines_ = --passesLeft > 0;
      for (bool transpose : {false, true}) {
        if (!ReadRegion(image, region, negative, transpose, label)) continue;
        if (micro_) {
          if (!LengthAllowed(settings_->microPdf417FixedLength, label.DataLength())) return 0;
          label.SetIdentifier(SYMBOLOGY_MICRO_PDF417, microModifier_);
        } else {
          if (!LengthAllowed(settings_->pdf417FixedLength, label.DataLength())) return 0;
          label.SetIdentifier(SYMBOLOGY_PDF417, 2u | (linked_ ? 1u << 8 : 0u));
        }
        label.negative = negative;
        CalcCorners(label.region);
        status = 0;
        if (spent) ++lineRunsLeft_;
        return 1;
      }
    }
  }
  return 0;
}

}  // namespace DEC2DZarn
