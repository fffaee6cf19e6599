/*
 * Reads DotCode codewords out of a table of sampled cells: the dots are walked in reading order,
 * packed into codewords, repaired and passed on to the data conversion. The table maps a dot
 * number to a cell, and can be mirrored, transposed or cut into parts to reach an even number of
 * columns and an odd number of rows, the shape SetDotOrder accepts. The symbol reader tries the
 * chain from both ends of the table and, with the quality setting on, redraws the table from the
 * repaired codewords. SetDotOrder must succeed before GetCoord is used, and again after the shape
 * changes.
 */
#include "dotcode/dotcode_codeword.h"

namespace DEC2DZarn {

BinarizationTableForDotCode BinarizationTableForDotCode::Over(bool* storage, unsigned maxColumns, unsigned maxRows) {
  BinarizationTableForDotCode t;
  t.table = VariableSizeVirtualTable<bool>::Over(storage, maxColumns, maxRows);
  return t;
}

// Works out where GetCoord has to jump over a corner. Positions run along the rows, half of them
// to a row, and t1, t2 and t3 are the dot numbers where the jump grows. For 6 columns and 5 rows
// half is 3, regular 9, t1 1, t2 3 and t3 8, which holds back positions 0, 2, 5, 11, 12 and 14. On
// an unfit shape the fields stay zero.
bool BinarizationTableForDotCode::SetDotOrder() {
  const unsigned w = table.columns;
  const unsigned h = table.rows;
  half = regular = t1 = t2 = t3 = 0;
  // The dot order needs six distinct corners: at least four columns and three rows.
  if (w % 2 != 0 || h % 2 != 1 || w < 4 || h < 3) return false;
  half = w / 2;
  regular = h * half - 6;
  t1 = half - 2;
  t2 = 2 * half - 3;
  t3 = h * half - half - 4;
  return true;
}

void BinarizationTableForDotCode::GetCoord(bool direction, unsigned k, unsigned& column, unsigned& row) const {
  const unsigned w = table.columns;
  const unsigned h = table.rows;
  if (k < regular) {
    const unsigned p = k < t1 ? k + 1 : (k < t2 ? k + 2 : (k < t3 ? k + 3 : k + 5));
    const unsigned r = p / half;
    row = direction ? h - 1 - r : r;
    // Odd rows start one column later, which gives the checkerboard of dot places. In the 6 by 5
    // table k = 8 becomes p = 13, hence r = 4 and column 2.
    column = 2 * (p % half) + r % 2;
    return;
  }
  // The corners skipped above, last in the order.
  static const unsigned kFromBottom[6] = {0, 1, 0, 1, 0, 1};  // 1: counted from the top for r = 0
  static const unsigned kRowStep[6] = {0, 0, 1, 1, 0, 0};
  static const unsigned kColumnBack[6] = {2, 2, 1, 1, 0, 0};
  const unsigned a = (k - regular) % 6;
  column = kColumnBack[a] == 0 ? 0 : w - kColumnBack[a];
  const bool top = (kFromBottom[a] == 1) != direction;
  row = top ? kRowStep[a] : h - 1 - kRowStep[a];
}

void BinarizationTableForDotCode::ReverseX() {
  for (unsigned r = 0; r < table.rows; ++r) {
    for (unsigned i = 0, j = table.columns; i + 1 < j; ++i) {
      --j;
      const bool t = table.At(i, r);
      table.At(i, r) = table.At(j, r);
      table.At(j, r) = t;
    }
  }
}

namespace {
// First column and row of the part and its shape for a partial-table index.
bool PartShape(unsigned index, unsigned w, unsigned h, unsigned& x0, unsigned& y0, unsigned& pw, unsigned& ph) {
  // Indices 0 and 1 drop both outer columns and the first or last row; 2 and 3 drop just the first
  // or last column. An even by even table and an odd by odd one are thus both cut to even by odd.
  // The width tests keep the unsigned subtractions from wrapping.
  if (index <= 1) {
    if (w < 2 || h < 1) return false;
    x0 = 1;
    y0 = index == 0 ? 1 : 0;
    pw = w - 2;
    ph = h - 1;
  } else {
    if (w < 1) return false;
    x0 = index == 2 ? 1 : 0;
    y0 = 0;
    pw = w - 1;
    ph = h;
  }
  return true;
}
}  // namespace

bool BinarizationTableForDotCode::ExtractPartTable(unsigned index, bool mirrored, BinarizationTableForDotCode& part) const {
  unsigned x0 = 0, y0 = 0, pw = 0, ph = 0;
  if (!PartShape(index, table.columns, table.rows, x0, y0, pw, ph) || !part.table.Reshape(pw, ph)) return false;
  for (unsigned r = 0; r < ph; ++r) {
    for (unsigned c = 0; c < pw; ++c) part.table.At(mirrored ? pw - 1 - c : c, r) = table.At(x0 + c, y0 + r);
  }
  return part.SetDotOrder();
}

void BinarizationTableForDotCode::SetPartTable(unsigned index, bool mirrored, const BinarizationTableForDotCode& part,
                                               bool noDot) {
  unsigned x0 = 0, y0 = 0, pw = 0, ph = 0;
  // Clearing comes first so that cells outside the part count as empty. A part of another shape
  // leaves the table cleared.
  for (unsigned i = 0; i < table.size; ++i) table.data[i] = noDot;
  if (!PartShape(index, table.columns, table.rows, x0, y0, pw, ph) || pw != part.table.columns || ph != part.table.rows) {
    return;
  }
  for (unsigned r = 0; r < ph; ++r) {
    for (unsigned c = 0; c < pw; ++c) table.At(x0 + c, y0 + r) = part.table.At(mirrored ? pw - 1 - c : c, r);
  }
}

bool BinarizationTableForDotCode::ExchangeXY(BinarizationTableForDotCode& other) {
  // Saved before the reshape, because the loop below still reads table.data with the old width as
  // its stride. It relies on Reshape leaving the cells in place.
  const unsigned w = table.columns;
  const unsigned h = table.rows;
  if (!other.table.Reshape(h, w) || !table.Reshape(h, w)) return false;
  for (unsigned r = 0; r < h; ++r) {
    for (unsigned c = 0; c < w; ++c) other.table.data[r + c * h] = table.data[c + r * w];
  }
  for (unsigned i = 0; i < w * h; ++i) table.data[i] = other.table.data[i];
  return true;
}

// Codeword 0 takes two dots and the others nine apiece. The total n is never a multiple of 3: a 14
// by 15 table has 105 dots and n0 = 11, and as 12 divides by 3, n stays 11, with c = 5 check and d
// = 6 data codewords.
DotCodeSize DotCodeSize::Of(unsigned columns, unsigned rows) {
  DotCodeSize s{};
  s.dots = columns * rows / 2;
  const unsigned n0 = s.dots >= 2 ? (s.dots - 2) / 9 : 0;
  s.n = (n0 + 1) % 3 == 0 ? n0 : n0 + 1;
  s.c = s.n / 3 + 2;
  s.d = s.n > s.c ? s.n - s.c : 0;
  return s;
}

bool DotCodeErrorDetection::Start(unsigned n, unsigned d, unsigned erasureCount, std::uint16_t* codewords,
                                  const std::uint16_t* erasures, unsigned& corrected) {
  corrected = 0;
  if (n > kBlock) return CorrectMultiBlock(n, d, erasureCount, codewords, erasures, corrected);
  if (erasureCount > kBlock) return false;
  for (unsigned i = 0; i < erasureCount; ++i) blockErasures_[i] = erasures[i];
  int count = 0;
  if (!rs_.CorrectErrors(codewords, static_cast<int>(n), static_cast<int>(d), static_cast<int>(erasureCount),
                         blockErasures_, 2, count)) {
    return false;
  }
  corrected = static_cast<unsigned>(count);
  return true;
}

// Codeword j belongs to block j mod B, data and check codewords alike.
bool DotCodeErrorDetection::CorrectMultiBlock(unsigned n, unsigned d, unsigned erasureCount, std::uint16_t* codewords,
                                              const std::uint16_t* erasures, unsigned& corrected) {
  const unsigned blocks = (n + kBlock - 1) / kBlock;
  for (unsigned b = 0; b < blocks; ++b) {
    // Counts the indices below n that fall to block b: for n = 11 and three blocks the shares are
    // 4, 4 and 3.
    const unsigned nb = (n + blocks - 1 - b) / blocks;
    const unsigned db = (d + blocks - 1 - b) / blocks;
    for (unsigned pos = 0; pos < nb; ++pos) block_[pos] = codewords[b + pos * blocks];
    unsigned e = 0;
    for (unsigned i = 0; i < erasureCount; ++i) {
      if (erasures[i] % blocks != b) continue;
      blockErasures_[e++] = static_cast<int>(erasures[i] / blocks);
    }
    int count = 0;
    if (!rs_.CorrectErrors(block_, static_cast<int>(nb), static_cast<int>(db), static_cast<int>(e), blockErasures_, 2,
                           count)) {
      // Earlier blocks have been written back and counted by now, so after a failure the codewords
      // are a mixture and must be read afresh.
      return false;
    }
    for (unsigned pos = 0; pos < nb; ++pos) codewords[b + pos * blocks] = block_[pos];
    corrected += static_cast<unsigned>(count);
  }
  return true;
}

bool DotCodeSymbolReader::CalcCodeWordFromBinarizationTable(const BinarizationTableForDotCode& table, bool direction,
                                                            unsigned n, unsigned c, unsigned& erasureCount) {
  erasureCount = 0;
  unsigned k = 0;
  auto dot = [&]() {
    unsigned column = 0, row = 0;
    table.GetCoord(direction, k++, column, row);
    return table.table.At(column, row) ? 1u : 0u;
  };
  // Kept in a variable because dot() advances k, and C++ doesn't fix which operand of a sum is
  // evaluated first.
  const unsigned high = dot();
  codewords_[0] = static_cast<std::uint16_t>(2 * high + dot());
  for (unsigned i = 1; i < n; ++i) {
    unsigned pattern = 0;
    for (unsigned b = 0; b < 9; ++b) pattern = pattern << 1 | dot();
    const unsigned value = DotCodePatterns::kValue[pattern];
    if (value == DotCodePatterns::kInvalid) {
      // An unknown pattern becomes an erasure at a known index, with 0 as a placeholder. Reading
      // stops once the erasures reach the number of check codewords.
      codewords_[i] = 0;
      erasures_[erasureCount++] = static_cast<std::uint16_t>(i);
      if (erasureCount >= c) return false;
    } else {
      codewords_[i] = static_cast<std::uint16_t>(value);
    }
  }
  return true;
}

void DotCodeSymbolReader::CalcCompleteBinarizationTable(bool direction, bool light, unsigned n,
                                                        BinarizationTableForDotCode& table) const {
  // Dot cells get the value of light, so dark dots are stored as false, unlike in
  // CalcCodeWordFromBinarizationTable, where true is a dot.
  const bool noDot = !light;
  for (unsigned i = 0; i < table.table.size; ++i) table.table.data[i] = noDot;
  unsigned k = 0;
  auto set = [&](bool isDot) {
    unsigned column = 0, row = 0;
    table.GetCoord(direction, k++, column, row);
    if (isDot) table.table.At(column, row) = light;
  };
  set((codewords_[0] & 2u) != 0);
  set((codewords_[0] & 1u) != 0);
  for (unsigned i = 1; i < n; ++i) {
    // These codewords are still masked, since the conversion unmasks its own copy, so the patterns
    // drawn are the printed ones.
    const unsigned pattern = DotCodePatterns::kPattern[codewords_[i] % 113];
    for (unsigned b = 9; b-- > 0;) set(((pattern >> b) & 1u) != 0);
  }
  while (k < table.Dots()) set(true);  // the filler after the last codeword is all dots
}

int DotCodeSymbolReader::DecodeBinarizationTable(bool light, BinarizationTableForDotCode& table, bool& direction,
                                                 DecodedLabel& label) {
  if (!table.SetDotOrder()) return 0;
  const DotCodeSize size = DotCodeSize::Of(table.table.columns, table.table.rows);
  if (size.n >= kCodewords || size.n < 2 || size.d < 2) return 0;
  for (int pass = 0; pass < 2; ++pass) {
    const bool r = pass == 0;
    unsigned erasureCount = 0;
    if (!CalcCodeWordFromBinarizationTable(table, r, size.n, size.c, erasureCount)) continue;
    if (!errorDetection_.Start(size.n, size.d, erasureCount, codewords_, erasures_, corrected_)) continue;
    if (conversion_.Start(codewords_, size.d, label) == 0) continue;
    direction = r;
    if (settings_.quality.Bool()) CalcCompleteBinarizationTable(r, light, size.n, table);
    return 1;
  }
  return 0;
}

}  // namespace DEC2DZarn
