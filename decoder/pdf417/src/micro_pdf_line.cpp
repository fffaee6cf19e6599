// The MicroPDF417 line reader of PDFDecoder: row address patterns, one line's codewords, and the
// symbol assembled from the lines read.
#include "pdf417/pdf_decoder.h"

#include <initializer_list>

#include "pdf417/micro_pdf_tables.h"
#include "pdf417/pdf_character.h"
#include "pdf417/pdf_line_edges.h"
#include "pdf_line_geometry.h"

namespace DEC2DZarn {

using pdf_line::Abs;
using pdf_line::LineGeometry;

bool PDFDecoder::ReadRap(unsigned i, std::uint8_t& address) const {
  if (i + 6 > edgeCount_) return false;
  std::int32_t w[6];
  for (unsigned k = 0; k < 6; ++k) w[k] = edges_[i + k + 1] - edges_[i + k];
  return ReadRapWidths(w, address);
}

bool PDFDecoder::ReadRapWidths(const std::int32_t (&w)[6], std::uint8_t& address) {
  std::int64_t total = 0;
  for (unsigned k = 0; k < 6; ++k) total += w[k];
  if (total <= 0) return false;
  // Direct rounding first, then the edge-to-similar-edge reading that bar growth does not change.
  int m[6];
  auto lookUp = [&]() {
    int sum = 0;
    unsigned pattern = 0;
    for (int k = 0; k < 6; ++k) {
      if (m[k] < 1 || m[k] > 5) return false;
      sum += m[k];
      for (int j = 0; j < m[k]; ++j) pattern = pattern << 1 | static_cast<unsigned>(k % 2);
    }
    if (sum != 10) return false;
    address = MicroPDFCharacterTable::table[(pattern >> 1) & 255];
    return address != MicroPDFCharacterTable::kNone;
  };
  // No width below zero and every numerator below 10.5 totals: 32-bit divisions are exact (a 64-bit
  // one is a library call on 32-bit targets).
  const bool narrow = (w[0] | w[1] | w[2] | w[3] | w[4] | w[5]) >= 0 && total <= kRapTotal32;
  const std::uint32_t t = static_cast<std::uint32_t>(total), half = t / 2;
  if (narrow) {
    for (int k = 0; k < 6; ++k) m[k] = static_cast<int>((10u * static_cast<std::uint32_t>(w[k]) + half) / t);
  } else {
    for (int k = 0; k < 6; ++k) m[k] = static_cast<int>((10 * static_cast<std::int64_t>(w[k]) + total / 2) / total);
  }
  if (lookUp()) return true;
  int pair[5];
  if (narrow) {
    for (int k = 0; k < 5; ++k) {
      pair[k] = static_cast<int>((10u * static_cast<std::uint32_t>(w[k] + w[k + 1]) + half) / t);
    }
  } else {
    for (int k = 0; k < 5; ++k) {
      pair[k] = static_cast<int>((10 * static_cast<std::int64_t>(w[k] + w[k + 1]) + total / 2) / total);
    }
  }
  for (int firstBar = 1; firstBar <= 5; ++firstBar) {
    m[0] = firstBar;
    for (int k = 1; k < 6; ++k) m[k] = pair[k - 1] - m[k - 1];
    if (lookUp()) return true;
  }
  return false;
}

bool PDFDecoder::ReadMicroLine(bool reversed, std::int64_t x, std::int64_t y, std::int32_t dx, std::int32_t dy,
                               unsigned first, unsigned n) {
  // A left row address pattern after a quiet zone, then data codewords, perhaps a centre pattern,
  // and the right pattern with its closing bar.
  unsigned i = firstDark_ ? 0 : 1;
  std::uint8_t address = 0;
  std::int32_t module = 0;
  for (; i + 6 <= edgeCount_; i += 2) {
    // The widths first, the pattern's reading only where they fit.
    module = (edges_[i + 6] - edges_[i]) / 10;
    if (module < 256) continue;  // below half a pixel
    if (i != 0 && edges_[i] - edges_[i - 1] < module) continue;
    // A CC-A of three columns begins with a centre pattern.
    if (ReadRap(i, address) && address <= 52) break;
  }
  if (i + 6 > edgeCount_) return false;
  MicroLine line{address <= 52 ? address : std::uint8_t{0},
                 address <= 52 ? std::uint8_t{0} : static_cast<std::uint8_t>(address - MicroPDFCharacterTable::kCentre), 0, 0,
                 0, address > 52, {}, {}, {}};
  unsigned j = i + 6;
  std::int32_t end = edges_[j];
  bool closed = false;
  // The layout the last complete line of this direction had: what comes after the first pattern.
  const int side = reversed ? 1 : 0;
  std::uint8_t items[8];
  unsigned itemCount = 0;
  while (j + 6 <= edgeCount_ && line.count <= 4 && itemCount < 8) {
    const int expected = itemCount < microLayoutLength_[side] ? microLayout_[side][itemCount] : -1;
    const std::int32_t rapWidth = edges_[j + 6] - edges_[j];
    std::uint8_t a = 0;
    bool rap = line.count > 0 && expected != kLayoutData && rapWidth * 10 >= 75 * module &&
               rapWidth * 10 <= 125 * module && ReadRap(j, a);
    if (rap && a <= 52) {
      // A right pattern ends the row: its closing bar of one module, then the quiet zone.
      const bool bar = j + 7 <= edgeCount_ && (edges_[j + 7] - edges_[j + 6]) * 2 >= module &&
                       edges_[j + 7] - edges_[j + 6] <= 2 * module;
      const bool quiet = j + 7 == edgeCount_ || (j + 8 <= edgeCount_ && edges_[j + 8] - edges_[j + 7] >= 2 * module);
      rap = bar && quiet;
    }
    PdfCodewordReading cw{0, 0, false};
    std::int32_t cwWidth = 0;
    if (j + 8 <= edgeCount_) {
      cwWidth = edges_[j + 8] - edges_[j];
      if (cwWidth >= 14 * module && cwWidth <= 20 * module) {
        std::int32_t w[8];
        for (unsigned k = 0; k < 8; ++k) w[k] = edges_[j + k + 1] - edges_[j + k];
        cw = ReadCodeword(w);
      }
    }
    // Both fit: the one whose width is nearer its module count, unless the layout says.
    const bool takeRap =
        rap && (expected > kLayoutData || !cw.ok || Abs(rapWidth - 10 * module) * 17 < Abs(cwWidth - 17 * module) * 10);
    if (takeRap) {
      j += 6;
      end = edges_[j];
      if (a > 52) {
        if (line.centreSeen) break;
        line.centre = static_cast<std::uint8_t>(a - MicroPDFCharacterTable::kCentre);
        line.centreSeen = true;
        line.centreAfter = line.count;
        items[itemCount++] = kLayoutCentre;
        continue;
      }
      line.right = a;
      items[itemCount++] = kLayoutRight;
      closed = true;
      break;
    }
    const bool rapShaped = line.count > 0 && rapWidth * 10 >= 75 * module && rapWidth * 10 <= 125 * module;
    if (rapShaped && (expected > kLayoutData ||
                      (expected < 0 && !cw.ok && Abs(rapWidth - 10 * module) * 17 < Abs(cwWidth - 17 * module) * 10))) {
      // An address pattern that did not read: the centre when data follows it, else the right one.
      const bool more = j + 14 <= edgeCount_ && edges_[j + 14] - edges_[j + 6] >= 14 * module &&
                        edges_[j + 14] - edges_[j + 6] <= 20 * module;
      j += 6;
      end = edges_[j];
      if (expected == kLayoutCentre || (expected < 0 && more && !line.centreSeen)) {
        line.centreSeen = true;
        line.centreAfter = line.count;
        items[itemCount++] = kLayoutCentre;
        continue;
      }
      closed = true;
      break;
    }
    if (cwWidth < 14 * module || cwWidth > 20 * module || line.count == 4) break;
    line.value[line.count] = cw.value;
    line.cluster[line.count] = cw.cluster;
    line.ok[line.count] = cw.ok;
    ++line.count;
    items[itemCount++] = kLayoutData;
    j += 8;
    end = edges_[j];
  }
  if (line.count == 0) return false;
  if (closed && line.right != 0 && (line.left != 0 || line.centre != 0)) {
    for (unsigned k = 0; k < itemCount; ++k) microLayout_[side][k] = items[k];
    microLayoutLength_[side] = itemCount;
  }
  startFound_ = true;
  if (closed) stopFound_ = true;
  if (microLines_ < kMaxMicroLines) microLine_[microLines_++] = line;
  const LineGeometry geometry{reversed, x, y, dx, dy, first, n};
  auto point = [&geometry](std::int32_t s, std::int32_t& px, std::int32_t& py) { geometry.Point(s, px, py); };
  if (startPoints_ < kMaxStartPoints) {
    point(edges_[i], startX_[startPoints_], startY_[startPoints_]);
    // The row once the size is known.
    startRow_[startPoints_] = static_cast<std::int16_t>(address <= 52 ? -1 - static_cast<int>(address) : -1);
    ++startPoints_;
  }
  if (closed && stopPoints_ < kMaxStartPoints) {
    // The closing bar of one module.
    point(end + module, stopX_[stopPoints_], stopY_[stopPoints_]);
    ++stopPoints_;
  }
  reversedReading_ = reversed;
  moduleSum_ += module / 2;
  ++moduleCount_;
  return true;
}

bool PDFDecoder::AssembleMicro(DecodedLabel& label) {
  // The size: the one whose address columns hold the addresses the lines read, with their data
  // column count.
  unsigned best = MicroPDFVersionTable::kSizes, bestVotes = 0;
  for (unsigned s = 0; s < MicroPDFVersionTable::kSizes; ++s) {
    const MicroPDFVersionTable::Element& e = MicroPDFVersionTable::table[s];
    if (e.ccA) continue;  // a CC-A stands only above its linear part
    unsigned votes = 0;
    for (unsigned l = 0; l < microLines_; ++l) {
      const MicroLine& line = microLine_[l];
      if (line.count != e.columns) continue;
      unsigned rl = 0, rc = 0, rr = 0;
      const bool left = line.left != 0 && e.RowOf(0, line.left, rl);
      const bool centre = line.centre != 0 && e.columns >= 3 && e.RowOf(1, line.centre, rc);
      const bool right = line.right != 0 && e.RowOf(2, line.right, rr);
      votes += left + centre + right;
      if (left && right && rl == rr) votes += 2;
      if (left && centre && rl == rc) votes += 2;
    }
    if (votes > bestVotes || (votes == bestVotes && best < MicroPDFVersionTable::kSizes &&
                              e.rows < MicroPDFVersionTable::table[best].rows)) {
      best = s;
      bestVotes = votes;
    }
  }
  if (best == MicroPDFVersionTable::kSizes || bestVotes == 0) return false;
  const MicroPDFVersionTable::Element& e = MicroPDFVersionTable::table[best];
  rows_ = e.rows;
  columns_ = e.columns;
  // Row r holds the codewords of cluster 3 ((start - 1 + r) mod 3).
  const int base = (e.leftStart - 1) % 3;
  auto follow = [&](int from, unsigned cluster) {
    for (int cand : {from, from + 1, from - 1}) {
      if (cand >= 0 && cand < static_cast<int>(e.rows) && (base + cand) % 3 * 3 == static_cast<int>(cluster)) return cand;
    }
    return -1;
  };
  for (unsigned l = 0; l < microLines_; ++l) {
    const MicroLine& line = microLine_[l];
    if (line.count != e.columns) continue;
    // An address column gives the row next to it: data codeword `at` onwards and before it.
    unsigned row = 0;
    int at = -1;
    if (line.left != 0 && e.RowOf(0, line.left, row)) {
      at = 0;
    } else if (line.right != 0 && e.RowOf(2, line.right, row)) {
      at = line.count;
    } else if (line.centre != 0 && e.columns >= 3 && e.RowOf(1, line.centre, row)) {
      at = line.centreAfter;
    }
    if (at < 0) continue;
    for (int step = 1; step >= -1; step -= 2) {
      int r = static_cast<int>(row);
      for (int k = step > 0 ? at : at - 1; k >= 0 && k < line.count; k += step) {
        if (!line.ok[k]) continue;
        const int next = follow(r, line.cluster[k]);
        if (next < 0) break;
        r = next;
        VoteCell(static_cast<unsigned>(r), static_cast<unsigned>(k) + 1, line.value[k]);
      }
    }
  }
  // The start points take the rows of their left addresses, for the corners.
  for (unsigned p = 0; p < startPoints_; ++p) {
    unsigned row = 0;
    const int a = -1 - startRow_[p];
    startRow_[p] = static_cast<std::int16_t>(a > 0 && e.RowOf(0, static_cast<unsigned>(a), row) ? static_cast<int>(row) : -1);
  }
  auto codewords = StackInterface<unsigned short>::Over(codewords_, PDFErrorDetection::kCapacity);
  auto erasures = StackInterface<unsigned short>::Over(erasures_, PDFErrorDetection::kCapacity);
  for (unsigned r = 0; r < e.rows; ++r) {
    for (unsigned c = 1; c <= e.columns; ++c) {
      const Cell& cell = cells_[r * kMaxSlots + c];
      const bool known = cell.count[0] != 0 && cell.count[0] != cell.count[1];
      if (!known) erasures.PushUnguarded(static_cast<unsigned short>(codewords.Count()));
      codewords.PushUnguarded(known ? cell.value[0] : 0);
    }
  }
  if (erasures.Count() + 2 > e.ecCodewords) return false;
  if (!errorDetection_.Start(e.ecCodewords, codewords, erasures) || codewords.Count() == 0) return false;
  label.Reset();
  microModifier_ = 0;
  auto it = ArrayIterator<const unsigned short>::Forward(codewords_, codewords_ + codewords.Count() - 1);
  if (e.ccA) return convert_.convertCCA(it, label, microModifier_) != 0;
  return convert_.convertMicroPDF(it, label, microModifier_) != 0;
}

}  // namespace DEC2DZarn
