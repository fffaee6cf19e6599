/*
 * Turns the sampled modules of a QR symbol into corrected data codewords. First a sequence table
 * is built in which a cell holds the stream bit its module carries, or -1 for none; bit b means
 * codeword b / 8, b % 8 places below its top bit. Model 2 interleaving is undone in that
 * numbering, so the readers fill the stream block after block. The same mapping can be kept from
 * bit to module index, which must be built with the same mirrored flag as the modules read through
 * it. The correction routines then repair the stream in place and cut its count to the data
 * codewords.
 */
#include "qr/qr_codeword.h"

#include <algorithm>
#include <initializer_list>

#include "core/binary_heap.h"
#include "qr/qr_tables.h"

namespace DEC2DZarn {

namespace {

// Both corners are inclusive, and the part beyond the table is cut off, so callers may pass
// rectangles that overlap each other or reach the edge.
void Fill(VariableSizeVirtualTable<int>& t, unsigned left, unsigned top, unsigned right, unsigned bottom, int value) {
  for (unsigned y = top; y <= bottom && y < t.rows; ++y) {
    for (unsigned x = left; x <= right && x < t.columns; ++x) t.At(x, y) = value;
  }
}

// Zero means a free cell here. The table has to be cleared before the function patterns are
// marked, because the placement passes take whatever is not -1 as room for data.
void Clear(VariableSizeVirtualTable<int>& t) { std::fill(t.data, t.data + t.size, 0); }

// Corner blocks, timing lines and both format areas, shared by Model 2 and Model 1.
void SetFindersTimingAndFormat(VariableSizeVirtualTable<int>& t) {
  const unsigned n = t.columns;
  // Each finder is 7 modules wide and has a light separator line towards the symbol, hence the 8 x
  // 8 corner blocks. The lower right corner has no finder and is left free.
  Fill(t, 0, 0, 7, 7, -1);
  Fill(t, n - 8, 0, n - 1, 7, -1);
  Fill(t, 0, n - 8, 7, n - 1, -1);
  // The timing lines are marked over their whole length. Their ends run through the corner blocks,
  // which does no harm as all of these cells get -1.
  Fill(t, 0, 6, n - 1, 6, -1);
  Fill(t, 6, 0, 6, n - 1, -1);
  // Row 8 and column 8 next to the upper left finder hold one copy of the format bits, and the two
  // strips starting at n - 8 hold the second copy.
  Fill(t, 0, 8, 8, 8, -1);
  Fill(t, 8, 0, 8, 8, -1);
  Fill(t, n - 8, 8, n - 1, 8, -1);
  Fill(t, 8, n - 8, 8, n - 1, -1);
}

// The zigzag over column pairs from the right; skipColumn6 for Model 2. visit(x, y) per module.
template <typename Visit>
void Zigzag(unsigned n, bool skipColumn6, Visit visit) {
  bool upward = true;
  // Symbol sides are odd, so n - 1 is even. With n = 21 and the skip the pairs start at 20, 18,
  // ... 8, then 6 becomes 5 and 3 and 1 follow, which steps over the vertical timing line. Without
  // the skip, n = 11 gives 10, 8, 6, 4, 2, and column 0, the Micro timing line, is not visited.
  for (int right = static_cast<int>(n) - 1; right >= 1; right -= 2) {
    if (skipColumn6 && right == 6) right = 5;
    // Function modules are visited too. The visitor has to pass over them without advancing its
    // bit counter, or every later bit would shift.
    for (unsigned step = 0; step < n; ++step) {
      const unsigned y = upward ? n - 1 - step : step;
      visit(static_cast<unsigned>(right), y);
      visit(static_cast<unsigned>(right - 1), y);
    }
    upward = !upward;
    if (!skipColumn6 && right == 2) break;
  }
}

// The Model 2 data bits along the zigzag, codeword map[k / 8] bit k % 8 for the k-th free cell, -1
// past the codewords; with kPositions each bit's module index (transposed when kMirrored) as well.
template <bool kPositions, bool kMirrored>
void PlaceModel2(const int* map, unsigned codewords, VariableSizeVirtualTable<int>& t, std::uint16_t* positions) {
  unsigned k = 0;
  const unsigned n = t.columns, limit = 8 * codewords;
  Zigzag(n, true, [&](unsigned x, unsigned y) {
    int& cell = t.At(x, y);
    // Leaves k unchanged, so the bit stream continues in the next free cell after a function
    // pattern.
    if (cell == -1) return;
    if (k < limit) {
      // map turns the codeword's place in the symbol into its place in the stream. If map[1] is
      // 15, the ninth free cell (k = 8) gets bit 120, the top bit of stream codeword 15.
      const int v = map[k / 8] * 8 + static_cast<int>(k % 8);
      cell = v;
      // The index addresses the module array as sampled. In a mirrored symbol the module for table
      // cell (x, y) lies at column y, row x, hence x * n + y.
      if (kPositions) positions[v] = static_cast<std::uint16_t>(kMirrored ? x * n + y : y * n + x);
    } else {
      // Free cells left after the last codeword are remainder bits. They are marked like function
      // modules so that the readers ignore them.
      cell = -1;
    }
    ++k;
  });
}

// The Model 1 data bits, in their column groups from the right, bit b for the b-th free cell from
// bit 4 on (-1 past the codewords); with kPositions each bit's module index (transposed when
// kMirrored) as well.
template <bool kPositions, bool kMirrored>
void PlaceModel1(unsigned codewords, VariableSizeVirtualTable<int>& t, std::uint16_t* positions) {
  const int n = static_cast<int>(t.columns);
  // The limit counts from bit 0 although placement starts at bit 4, so codeword 0 takes four cells
  // and each later one eight.
  const int limit = 8 * static_cast<int>(codewords);
  int b = 4;  // the first codeword's four high bits are not in the symbol
  auto place = [&](int x, int y) {
    int& cell = t.At(static_cast<unsigned>(x), static_cast<unsigned>(y));
    if (cell == -1) return;
    if (b < limit) {
      cell = b;
      if (kPositions) positions[b] = static_cast<std::uint16_t>(kMirrored ? x * n + y : y * n + x);
    } else {
      cell = -1;
    }
    ++b;
  };
  // The two rightmost columns start at n - 3 because the 2 x 2 block in the lower right corner
  // belongs to the function patterns.
  for (int y = n - 3; y >= 0; --y) {
    place(n - 1, y);
    place(n - 2, y);
  }
  // All column groups run upwards; unlike the Model 2 zigzag the direction does not alternate.
  for (int y = n - 1; y >= 0; --y) {
    place(n - 3, y);
    place(n - 4, y);
  }
  // Groups four columns wide are read row by row from right to left. With n = 21 they start at 16
  // and 12 and cover columns 16 to 9, so a side of 4 * version + 17 always ends exactly at column
  // 9.
  for (int right = n - 5; right >= 9; right -= 4) {
    for (int y = n - 1; y >= 0; --y) {
      for (int x = right; x > right - 4; --x) place(x, y);
    }
  }
  // The remaining pairs are 8/7, 5/4, 3/2 and 1/0. Column 6 is missing because the timing line
  // fills it completely.
  for (int right : {8, 5, 3, 1}) {
    for (int y = n - 1; y >= 0; --y) {
      place(right, y);
      place(right - 1, y);
    }
  }
}

}  // namespace

// Marks everything in a Model 2 symbol that is not data. The table must already have the symbol's
// size and be cleared, since cells outside the patterns are not touched.
void CalcDataSequenceSubroutineForQRCode::SetFunctionPatternModel2(unsigned version, VariableSizeVirtualTable<int>& t) {
  const unsigned n = t.columns;
  SetFindersTimingAndFormat(t);
  if (version >= 2 && version <= 40) {
    const MiniFinderPositionTable::Entry& e = MiniFinderPositionTable::miniFinderPositionTable[version - 1];
    const int last = e.count - 1;
    for (int i = 0; i <= last; ++i) {
      for (int j = 0; j <= last; ++j) {
        // These three combinations of first and last coordinate fall on the finders, where no
        // alignment pattern is drawn. With two coordinates only the pattern at (last, last)
        // remains.
        if ((i == 0 && j == 0) || (i == 0 && j == last) || (i == last && j == 0)) continue;
        const unsigned cx = static_cast<unsigned>(e.position[i]), cy = static_cast<unsigned>(e.position[j]);
        // An alignment pattern is 5 x 5 modules around its centre; a centre at 18 blocks columns
        // 16 to 20. Patterns on the timing lines overlap cells that are already -1.
        Fill(t, cx - 2, cy - 2, cx + 2, cy + 2, -1);
      }
    }
  }
  // From version 7 on the version word appears twice, as a block 3 wide and 6 high left of the
  // upper right finder and as its transposed copy above the lower left one.
  if (version >= 7) {
    Fill(t, n - 11, 0, n - 9, 5, -1);
    Fill(t, 0, n - 11, 5, n - 9, -1);
  }
}

// Marks the Model 1 patterns: the shared ones, the extension runs along the right and lower edges,
// and the corner block. The table must be sized and cleared before.
void CalcDataSequenceSubroutineForQRCode::SetFunctionPatternModel1(unsigned version, VariableSizeVirtualTable<int>& t) {
  const unsigned n = t.columns;
  SetFindersTimingAndFormat(t);
  // Runs of four end before the corner block, so version 1 has none.
  for (unsigned start = (version % 2 == 0) ? 13 : 17; start + 4 <= n - 2; start += 8) {
    // Each run is 4 modules long and 2 deep and recurs every 8 modules on both edges. For version
    // 2 with n = 25 the run 13 to 16 fits, while the next start, 21, fails as 25 is greater than
    // 23.
    Fill(t, start, n - 2, start + 3, n - 1, -1);
    Fill(t, n - 2, start, n - 1, start + 3, -1);
  }
  Fill(t, n - 2, n - 2, n - 1, n - 1, -1);
}

void CalcDataSequenceSubroutineForQRCode::SetFunctionPatternMicro(unsigned, VariableSizeVirtualTable<int>& t) {
  const unsigned n = t.columns;
  Fill(t, 0, 0, 8, 8, -1);
  Fill(t, 9, 0, n - 1, 0, -1);
  Fill(t, 0, 9, 0, n - 1, -1);
}

void CalcDataSequenceSubroutineForQRCode::SetDataSequencePatternModel2(const int* map, unsigned codewords,
                                                                       VariableSizeVirtualTable<int>& t,
                                                                       std::uint16_t* positions, bool mirrored) const {
  const unsigned n = t.columns;
  if (positions == nullptr) {
    PlaceModel2<false, false>(map, codewords, t, positions);
    return;
  }
  // n * n is one past the last module index and stands for a bit no cell holds. Filling first
  // gives every entry a defined value, even when the free cells run out before the codewords do.
  std::fill(positions, positions + 8 * codewords, static_cast<std::uint16_t>(n * n));
  if (mirrored) {
    PlaceModel2<true, true>(map, codewords, t, positions);
  } else {
    PlaceModel2<true, false>(map, codewords, t, positions);
  }
}

void CalcDataSequenceSubroutineForQRCode::SetDataSequencePatternModel1(unsigned codewords,
                                                                       VariableSizeVirtualTable<int>& t,
                                                                       std::uint16_t* positions, bool mirrored) const {
  if (positions == nullptr) {
    PlaceModel1<false, false>(codewords, t, positions);
    return;
  }
  // Bits 0 to 3 keep this n * n marker for good, since placement starts at bit 4. The stream
  // readers then deliver them as zero.
  std::fill(positions, positions + 8 * codewords, static_cast<std::uint16_t>(t.columns * t.columns));
  if (mirrored) {
    PlaceModel1<true, true>(codewords, t, positions);
  } else {
    PlaceModel1<true, false>(codewords, t, positions);
  }
}

void CalcDataSequenceSubroutineForQRCode::SetDataSequencePatternMicro(unsigned data, unsigned codewords, bool halfLast,
                                                                      VariableSizeVirtualTable<int>& t) const {
  const int limit = 8 * static_cast<int>(codewords);
  // The stream index of the fourth bit in the last data codeword. With 3 data codewords this is
  // 19: bits 16 to 19 are placed and the next cell gets bit 24, the start of error correction.
  // Bits 20 to 23 have no cell and stay zero in the stream.
  const int halfAt = 8 * static_cast<int>(data) - 5;
  int b = 0;
  Zigzag(t.columns, false, [&](unsigned x, unsigned y) {
    int& cell = t.At(x, y);
    if (cell == -1) return;
    cell = b < limit ? b : -1;
    // The last data codeword of M1 and M3 has four bits only.
    b = (halfLast && b == halfAt) ? 8 * static_cast<int>(data) : b + 1;
  });
}

bool CalcDataSequenceSubroutineForQRCode::StartForModel2(unsigned version, const QRFormatInformation& format,
                                                         VariableSizeVirtualTable<int>& table, unsigned& count) {
  // Without a positions array only the table is produced. The table is the same for plain and
  // mirrored symbols, so the mirrored flag has no effect here.
  return StartForModel2(version, format, table, count, nullptr, false);
}

bool CalcDataSequenceSubroutineForQRCode::StartForModel2(unsigned version, const QRFormatInformation& format,
                                                         VariableSizeVirtualTable<int>& table, unsigned& count,
                                                         std::uint16_t* positions, bool mirrored) {
  // Returns false for a version outside 1 to 40 or when the table cannot take the symbol's size;
  // count is then not written.
  if (version < 1 || version > 40) return false;
  const unsigned n = QRSymbolSize(QRModel::kModel2, version);
  if (!table.Reshape(n, n)) return false;
  const QRCodeModel2ErrorCorrectTable::Entry& e =
      QRCodeModel2ErrorCorrectTable::versions[version - 1][LevelIndexFromFormat(format.level)];
  const int g1 = e.blocks1, g2 = e.blocks2, d1 = e.data1, d2 = e.data2, ec = e.ec1;
  const int blocks = g1 + g2;
  unsigned s = 0;
  // Builds the map from symbol order to stream order. The symbol carries the first codeword of
  // every block, then the second ones, while the stream holds whole blocks. With two blocks of 15
  // and two of 16 data codewords the map begins 0, 15, 30, 46, 1, 16.
  for (int i = 0; i < d1; ++i) {
    for (int j = 0; j < blocks; ++j) interleave_[s++] = j < g1 ? j * d1 + i : g1 * d1 + (j - g1) * d2 + i;
  }
  // Blocks of the second group are one codeword longer, and these last codewords follow once the
  // short blocks are used up. In the example of 15 and 16 they are stream places 45 and 61.
  for (int k = 0; k < g2; ++k) interleave_[s++] = g1 * d1 + k * d2 + d2 - 1;
  // Error correction codewords are interleaved the same way, but all blocks have equally many. In
  // the stream they lie behind all data, block j starting at e.data + j * ec.
  for (int i = 0; i < ec; ++i) {
    for (int j = 0; j < blocks; ++j) interleave_[s++] = e.data + j * ec + i;
  }
  count = s;
  Clear(table);
  // The order matters: patterns first, then data, because the placement finds its free cells by
  // the absence of -1.
  SetFunctionPatternModel2(version, table);
  SetDataSequencePatternModel2(interleave_, count, table, positions, mirrored);
  return true;
}

bool CalcDataSequenceSubroutineForQRCode::StartForModel1(unsigned version, const QRFormatInformation& format,
                                                         VariableSizeVirtualTable<int>& table, unsigned& count) {
  return StartForModel1(version, format, table, count, nullptr, false);
}

bool CalcDataSequenceSubroutineForQRCode::StartForModel1(unsigned version, const QRFormatInformation& format,
                                                         VariableSizeVirtualTable<int>& table, unsigned& count,
                                                         std::uint16_t* positions, bool mirrored) {
  if (version < 1 || version > 14) return false;
  const unsigned n = QRSymbolSize(QRModel::kModel1, version);
  if (!table.Reshape(n, n)) return false;
  const QRCodeModel1ErrorCorrectTable::Entry& e =
      QRCodeModel1ErrorCorrectTable::versions[version - 1][LevelIndexFromFormat(format.level)];
  // The remainder codewords are counted as they occupy cells of the symbol. They end up behind
  // data and error correction in the stream, where the correction does not read them. Model 1
  // blocks are not interleaved, so no map is needed.
  count = static_cast<unsigned>(e.data + e.ec + e.remainder);
  Clear(table);
  SetFunctionPatternModel1(version, table);
  SetDataSequencePatternModel1(count, table, positions, mirrored);
  return true;
}

bool CalcDataSequenceSubroutineForQRCode::StartForMicro(unsigned version, const MicroQRFormatInformation& format,
                                                        VariableSizeVirtualTable<int>& table, unsigned& count) {
  if (version < 1 || version > 4) return false;
  const unsigned n = QRSymbolSize(QRModel::kMicro, version);
  if (!table.Reshape(n, n)) return false;
  const MicroQRCodeErrorCorrectTable::Entry& e = MicroQRCodeErrorCorrectTable::For(version, format.level);
  count = static_cast<unsigned>(e.data + e.ec);
  Clear(table);
  SetFunctionPatternMicro(version, table);
  // Versions 1 and 3 are M1 and M3, the two whose last data codeword is a half one.
  SetDataSequencePatternMicro(static_cast<unsigned>(e.data), count, version == 1 || version == 3, table);
  return true;
}

// Picks the codewords whose light and dark modules differ least as candidates for erasures. Each
// codeword gets a contrast, a heap sort orders them, and those under a quarter of the median are
// listed by stream index, weakest first. The correction adds them in that order, so the sorting is
// part of the result.
bool CalcErasureIndexSubroutine::Start(bool negative, const VariableLengthVirtualArray<BitAndLuminance>& bits,
                                       VariableLengthVirtualArray<unsigned short>& candidates) {
  unsigned count = bits.length / 8;
  // Codewords beyond the work array's capacity are left out of both the median and the candidates.
  if (count > kMaxCandidates) count = kMaxCandidates;
  candidates.length = 0;
  if (count == 0) return true;
  BinaryHeap<Contrast> heap(work_, kMaxCandidates, [](const Contrast* a, const Contrast* b) {
    // The largest contrast on top, so that popping leaves the array rising.
    return b->contrast < a->contrast ? -1 : (a->contrast < b->contrast ? 1 : 0);
  });
  for (unsigned c = 0; c < count; ++c) {
    int light = 0, dark = 0, nl = 0, nd = 0;
    for (unsigned b = 0; b < 8; ++b) {
      const BitAndLuminance& e = bits[c * 8 + b];
      if (e.bit) {
        light += e.luminance;
        ++nl;
      } else {
        dark += e.luminance;
        ++nd;
      }
    }
    // A codeword whose eight modules all read the same has nothing to compare and gets contrast 0.
    // It therefore becomes a candidate as soon as the median is at least 4.
    int contrast = (nl == 0 || nd == 0) ? 0 : light / nl - dark / nd;
    // In a negative symbol the modules read as light are the darker ones in the image, so the
    // difference is turned round to be positive for a good codeword.
    if (negative) contrast = -contrast;
    // The entry is written at the end of the heap's own storage and Push then sorts it in, so c
    // must run in step with the heap's count.
    work_[c] = Contrast{c, contrast};
    heap.Push();
  }
  while (heap.count > 0) heap.Pop();
  // The median of the rising array sets the scale, which makes the limit follow the image's
  // overall contrast. With a median of 80, codewords below 20 are taken.
  const int m = work_[count / 2].contrast;
  unsigned n = 0;
  while (n < count && work_[n].contrast < m / 4) ++n;
  for (unsigned i = 0; i < n; ++i) candidates[i] = static_cast<unsigned short>(work_[i].index);
  candidates.length = n;
  return true;
}

namespace {

// i is the row and j the column. A true condition means the module was inverted when the symbol
// was made. Values above 7 fall to the last case, in line with the clamping of the table lookups.
constexpr bool MaskBit(unsigned mask, unsigned i, unsigned j) {
  switch (mask) {
    case 0: return (i + j) % 2 == 0;
    case 1: return i % 2 == 0;
    case 2: return j % 3 == 0;
    case 3: return (i + j) % 3 == 0;
    case 4: return (i / 2 + j / 3) % 2 == 0;
    case 5: return (i * j) % 2 + (i * j) % 3 == 0;
    case 6: return ((i * j) % 2 + (i * j) % 3) % 2 == 0;
    default: return ((i + j) % 2 + (i * j) % 3) % 2 == 0;
  }
}

// Every mask repeats after 12 modules along both axes (periods 2 and 3; 4 and 6 for mask 4): bit j
// of row i holds the mask's condition at (i, j) for i and j below 12.
struct MaskPatterns {
  std::uint16_t rows[8][12];
};

// Runs at compile time. For mask 2, for example, every row becomes 0x249, with bits 0, 3, 6 and 9
// set; mask 1 gives 0xFFF in even rows and 0 in odd ones.
constexpr MaskPatterns BuildMaskPatterns() {
  MaskPatterns p{};
  for (unsigned m = 0; m < 8; ++m) {
    for (unsigned i = 0; i < 12; ++i) {
      for (unsigned j = 0; j < 12; ++j) {
        if (MaskBit(m, i, j)) p.rows[m][i] = static_cast<std::uint16_t>(p.rows[m][i] | (1u << j));
      }
    }
  }
  return p;
}

constexpr MaskPatterns kMaskPatterns = BuildMaskPatterns();

// The mask's conditions as bytes, inverted (1 where the condition does not hold), along module row
// y % 12 of a plain [0] or mirrored [1] symbol: a module's byte xor this is 1 where it reads dark.
// A mirrored symbol's module (x, y) takes the condition of cell (y, x).
struct LightMaskRows {
  std::uint8_t rows[8][2][12][QRCodewordLayer::kPositionSide];
};

constexpr LightMaskRows BuildLightMaskRows() {
  LightMaskRows t{};
  for (unsigned m = 0; m < 8; ++m) {
    for (unsigned y = 0; y < 12; ++y) {
      // The rows are written out to the full side length, not just 12 entries, so that the reader
      // can combine a whole module row byte by byte without wrapping its column.
      for (unsigned x = 0; x < QRCodewordLayer::kPositionSide; ++x) {
        t.rows[m][0][y][x] = MaskBit(m, y, x % 12) ? 0 : 1;
        t.rows[m][1][y][x] = MaskBit(m, x % 12, y) ? 0 : 1;
      }
    }
  }
  return t;
}

constexpr LightMaskRows kLightMaskRows = BuildLightMaskRows();

}  // namespace

bool QRCodewordLayer::MaskCondition(unsigned mask, unsigned i, unsigned j) { return MaskBit(mask, i, j); }

unsigned QRCodewordLayer::MaskRow(unsigned mask, unsigned i) { return kMaskPatterns.rows[mask < 8 ? mask : 7][i % 12]; }

// Removes the mask from light/dark modules: where the condition holds the value is inverted. The
// remainders modulo 12 are carried along as counters that fall back to 0 after 11. Module rows are
// taken as packed, one directly after the other.
void QRCodewordLayer::Masking(bool mirrored, unsigned mask, const VirtualTable<bool>& in,
                              VariableSizeVirtualTable<bool>& out) {
  if (!out.Reshape(in.columns, in.rows)) return;
  const std::uint16_t* rows = kMaskPatterns.rows[mask < 8 ? mask : 7];
  for (unsigned y = 0, ry = 0; y < in.rows; ++y, ry = ry == 11 ? 0 : ry + 1) {
    const bool* from = &in.data[y * in.columns];
    bool* to = &out.data[y * out.columns];
    if (mirrored) {
      // The condition at (x, y): row x, column y of the pattern.
      for (unsigned x = 0, rx = 0; x < in.columns; ++x, rx = rx == 11 ? 0 : rx + 1) {
        to[x] = from[x] != (((rows[rx] >> ry) & 1u) != 0);
      }
    } else {
      const unsigned row = rows[ry];
      for (unsigned x = 0, rx = 0; x < in.columns; ++x, rx = rx == 11 ? 0 : rx + 1) {
        to[x] = from[x] != (((row >> rx) & 1u) != 0);
      }
    }
  }
}

void QRCodewordLayer::MaskingForMicro(bool mirrored, unsigned mask, const VirtualTable<bool>& in,
                                      VariableSizeVirtualTable<bool>& out) {
  // The four Micro masks use the conditions of Model 2 masks 1, 4, 6 and 7, so Micro mask 0
  // inverts even rows. The lookup keeps just the low two bits of the mask.
  static const unsigned kModel2Mask[4] = {1, 4, 6, 7};
  Masking(mirrored, kModel2Mask[mask & 3], in, out);
}

// Collects codewords from modules that are already unmasked. Fails without touching the stream
// when the sizes disagree, the table is not square or count exceeds the stream's capacity.
bool QRCodewordLayer::CalcDataStream(bool mirrored, const VirtualTable<int>& sequence, const VirtualTable<bool>& unmasked,
                                     unsigned count, DataStreamForQRCode& stream) {
  if (count > DataStreamForQRCode::kCapacity || sequence.columns != unmasked.columns ||
      sequence.rows != unmasked.rows || sequence.columns != sequence.rows) {
    return false;
  }
  stream.count = count;
  // Bits are only ORed in below, so the codewords have to start at zero; a bit without a cell
  // stays zero.
  for (unsigned i = 0; i < count; ++i) stream.codewords[i] = 0;
  for (unsigned y = 0; y < unmasked.rows; ++y) {
    for (unsigned x = 0; x < unmasked.columns; ++x) {
      const int b = mirrored ? sequence.At(y, x) : sequence.At(x, y);
      // Besides -1 this skips bits of codewords at or past count, so a smaller count than the
      // table was built for reads a shortened stream.
      if (b < 0 || static_cast<unsigned>(b) / 8 >= count) continue;
      // A dark module sets its bit; selected, as module values follow no pattern a guess could.
      const std::uint16_t bit = static_cast<std::uint16_t>((unmasked.At(x, y) ? 0u : 128u) >> (b % 8));
      stream.codewords[b / 8] |= bit;
    }
  }
  return true;
}

// Gives the stream that Masking followed by CalcDataStream would give, in one pass and without an
// intermediate table.
bool QRCodewordLayer::CalcMaskedDataStream(bool mirrored, unsigned mask, const VirtualTable<int>& sequence,
                                           const VirtualTable<bool>& modules, unsigned count,
                                           DataStreamForQRCode& stream) {
  if (count > DataStreamForQRCode::kCapacity || sequence.columns != modules.columns ||
      sequence.rows != modules.rows || sequence.columns != sequence.rows) {
    return false;
  }
  stream.count = count;
  for (unsigned i = 0; i < count; ++i) stream.codewords[i] = 0;
  // Along the table's rows either way: a mirrored symbol's module (x, y) is read at table cell
  // (y, x), so the modules are walked down a column there. The mask's condition at cell (c, r)
  // is bit c % 12 of pattern row r % 12 in both cases.
  const std::uint16_t* const pattern = kMaskPatterns.rows[mask < 8 ? mask : 7];
  const unsigned n = sequence.columns;
  const std::uint32_t limit = 8 * count;
  for (unsigned r = 0, pr = 0; r < n; ++r, pr = pr == 11 ? 0 : pr + 1) {
    const int* const cells = &sequence.data[r * sequence.columns];
    // For table row r a mirrored symbol is read down module column r, one full row of modules per
    // step.
    const bool* module = mirrored ? &modules.data[r] : &modules.data[r * modules.columns];
    const std::size_t step = mirrored ? modules.columns : 1;
    const unsigned row = pattern[pr];
    for (unsigned c = 0, pc = 0; c < n; ++c, pc = pc == 11 ? 0 : pc + 1, module += step) {
      const std::uint32_t b = static_cast<std::uint32_t>(cells[c]);
      if (b >= limit) continue;  // negative cells wrap past any limit
      // Dark after unmasking: the sampled module equals the mask's condition.
      const bool dark = *module == (((row >> pc) & 1u) != 0);
      stream.codewords[b >> 3] = static_cast<std::uint16_t>(stream.codewords[b >> 3] | ((dark ? 128u : 0u) >> (b & 7u)));
    }
  }
  return true;
}

// Derives the bit-to-module list from a finished sequence table, with the same n * n marker for
// bits no cell holds as the placement passes use.
bool QRCodewordLayer::CalcBitPositions(bool mirrored, const VirtualTable<int>& sequence, unsigned count,
                                       std::uint16_t* positions) {
  const unsigned n = sequence.columns;
  if (count > DataStreamForQRCode::kCapacity || n != sequence.rows || n > kPositionSide) return false;
  const std::uint32_t limit = 8 * count;
  const std::uint16_t none = static_cast<std::uint16_t>(n * n);
  for (std::uint32_t b = 0; b < limit; ++b) positions[b] = none;
  for (unsigned r = 0; r < n; ++r) {
    const int* const cells = &sequence.data[r * n];
    for (unsigned c = 0; c < n; ++c) {
      const std::uint32_t b = static_cast<std::uint32_t>(cells[c]);
      if (b >= limit) continue;
      // Two cells claiming the same bit cannot be expressed in this list, so such a table is
      // refused. The positions are then partly filled and must not be used.
      if (positions[b] != none) return false;
      positions[b] = static_cast<std::uint16_t>(mirrored ? c * n + r : r * n + c);
    }
  }
  return true;
}

// Reads the stream through the position list: all modules are unmasked into bytes first, then
// eight lookups make one codeword. dark needs room for n * n + 1 bytes and positions for 8 * count
// entries made with the same mirrored flag. For sides above kPositionSide it falls back to the
// table walk and uses neither.
bool QRCodewordLayer::CalcMaskedDataStreamAt(bool mirrored, unsigned mask, const std::uint16_t* positions,
                                             const VirtualTable<int>& sequence, const VirtualTable<bool>& modules,
                                             unsigned count, std::uint8_t* dark, DataStreamForQRCode& stream) {
  const unsigned n = sequence.columns;
  if (n > kPositionSide) return CalcMaskedDataStream(mirrored, mask, sequence, modules, count, stream);
  if (count > DataStreamForQRCode::kCapacity || n != modules.columns || sequence.rows != modules.rows ||
      n != sequence.rows) {
    return false;
  }
  stream.count = count;
  const std::uint8_t(&light)[12][kPositionSide] = kLightMaskRows.rows[mask < 8 ? mask : 7][mirrored ? 1 : 0];
  for (unsigned y = 0, py = 0; y < n; ++y, py = py == 11 ? 0 : py + 1) {
    const std::uint8_t* const from = reinterpret_cast<const std::uint8_t*>(&modules.data[y * n]);
    const std::uint8_t* const row = light[py];
    std::uint8_t* const to = dark + y * n;
    // The module's byte is 1 for light and the mask byte is 1 where the condition fails. A light
    // module under a true condition gives 1 ^ 0 = 1, dark once unmasked.
    for (unsigned x = 0; x < n; ++x) to[x] = static_cast<std::uint8_t>(from[x] ^ row[x]);
  }
  // The n * n marker points at this extra byte, so missing bits read as 0 and the loop below needs
  // no test for them.
  dark[n * n] = 0;  // bits no cell holds
  for (unsigned w = 0; w < count; ++w) {
    const std::uint16_t* const p = positions + 8 * w;
    stream.codewords[w] = static_cast<std::uint16_t>(
        (dark[p[0]] << 7) | (dark[p[1]] << 6) | (dark[p[2]] << 5) | (dark[p[3]] << 4) | (dark[p[4]] << 3) |
        (dark[p[5]] << 2) | (dark[p[6]] << 1) | dark[p[7]]);
  }
  return true;
}

// Sorts each module's value and sampled luminance into stream order, eight entries per codeword,
// as the erasure search expects them. Needs room for 8 * count entries and a luminance map with
// one ring of points around the symbol.
bool QRCodewordLayer::CalcBitAndLuminance(const VirtualTable<int>& sequence, const VirtualTable<bool>& modules,
                                          const CommonLuminanceMap& map, unsigned count, bool mirrored,
                                          VariableLengthVirtualArray<BitAndLuminance>& bits, unsigned capacity) {
  if (8 * count > capacity || map.columns < modules.columns + 2 || map.rows < modules.rows + 2) return false;
  bits.length = 8 * count;
  for (unsigned i = 0; i < bits.length; ++i) bits[i] = BitAndLuminance{false, 0};
  for (unsigned y = 0; y < modules.rows; ++y) {
    for (unsigned x = 0; x < modules.columns; ++x) {
      const int b = mirrored ? sequence.At(y, x) : sequence.At(x, y);
      if (b < 0 || static_cast<unsigned>(b) >= bits.length) continue;
      // The map includes the outer ring, so module (x, y) lies at (x + 1, y + 1) in it.
      bits[static_cast<unsigned>(b)] = BitAndLuminance{modules.At(x, y), map.At(x + 1, y + 1)};
    }
  }
  return true;
}

// The same result as CalcBitAndLuminance, but walking the bits instead of the cells. The positions
// already contain the transposition, so mirrored matters only for the fallback, which also takes n
// = 0 before the division below.
bool QRCodewordLayer::CalcBitAndLuminanceAt(const std::uint16_t* positions, const VirtualTable<int>& sequence,
                                            const VirtualTable<bool>& modules, const CommonLuminanceMap& map,
                                            unsigned count, bool mirrored,
                                            VariableLengthVirtualArray<BitAndLuminance>& bits, unsigned capacity) {
  const unsigned n = sequence.columns;
  if (n != sequence.rows || n != modules.columns || n != modules.rows || n == 0 || n > kPositionSide) {
    return CalcBitAndLuminance(sequence, modules, map, count, mirrored, bits, capacity);
  }
  if (8 * count > capacity || map.columns < modules.columns + 2 || map.rows < modules.rows + 2) return false;
  bits.length = 8 * count;
  // A module's row p / n by a multiply: with p below 2^16 and n below 2^16 the rounded-up
  // reciprocal's error never reaches the next integer.
  const std::uint64_t reciprocal = 0xFFFFFFFFu / n + 1u;
  const std::uint32_t none = n * n, stride = map.columns;
  for (unsigned b = 0; b < bits.length; ++b) {
    const std::uint32_t p = positions[b];
    if (p == none) {
      bits[b] = BitAndLuminance{false, 0};
      continue;
    }
    // With n = 21 the reciprocal is 204522253; p = 65 gives row 3, and 65 - 63 leaves column 2.
    const std::uint32_t y = static_cast<std::uint32_t>((p * reciprocal) >> 32), x = p - y * n;
    bits[b] = BitAndLuminance{modules.data[p], map.data[(y + 1) * stride + x + 1]};
  }
  return true;
}

// Rewrites the data from the first 236 or 17 on as the alternating pad sequence and returns that
// index, or -1 if neither value occurs. Codewords 64, 236, 99, 5 become 64, 236, 17, 236. This is
// a guess, as both values may also be real data, so the caller has to keep a copy.
int QRCodewordLayer::RestorePad(std::uint16_t* block, unsigned k) {
  for (unsigned i = 0; i < k; ++i) {
    if (block[i] == 236 || block[i] == 17) {
      std::uint16_t next = block[i] == 236 ? 17 : 236;
      for (unsigned j = i + 1; j < k; ++j) {
        block[j] = next;
        next = next == 236 ? 17 : 236;
      }
      return static_cast<int>(i);
    }
  }
  return -1;
}

bool QRCodewordLayer::CorrectErrors(std::uint16_t* block, unsigned n, unsigned k, unsigned p, int& corrected) {
  return CorrectErrors(nullptr, 0, block, n, k, p, corrected);
}

// The general form for a single call: the pad retry is allowed and the syndromes are worked out
// anew.
bool QRCodewordLayer::CorrectErrors(int* erasures, unsigned erasureCount, std::uint16_t* block, unsigned n, unsigned k,
                                    unsigned p, int& corrected) {
  return CorrectErrors(erasures, erasureCount, block, n, k, p, true, false, corrected);
}

// Corrects one block of n codewords, k of them data, in place. If the plain attempt fails, a
// second one assumes that the data ends in pad codewords. On failure block and erasures are as
// they were passed in. known says that syndromes_ already belongs to exactly this block content.
bool QRCodewordLayer::CorrectErrors(int* erasures, unsigned erasureCount, std::uint16_t* block, unsigned n, unsigned k,
                                    unsigned p, bool padRetry, bool known, int& corrected) {
  if (n > kBlockCapacity || k > n || erasureCount > kBlockCapacity) return false;
  std::copy(block, block + n, backup_);
  std::copy(erasures, erasures + erasureCount, erasureBackup_);
  const int np = static_cast<int>(n), kp = static_cast<int>(k), pp = static_cast<int>(p);
  // A failed attempt is put back from backup_ below, so with the syndromes known it may be refused
  // before the root search.
  const bool refuse = known && refuseEarly;
  if (refuse ? rs_.CorrectOrRefuse(block, np, kp, static_cast<int>(erasureCount), erasures, pp, syndromes_, corrected)
      : known ? rs_.CorrectErrors(block, np, kp, static_cast<int>(erasureCount), erasures, pp, syndromes_, corrected)
              : rs_.CorrectErrors(block, np, kp, static_cast<int>(erasureCount), erasures, pp, corrected)) {
    return true;
  }
  auto restore = [&]() {
    std::copy(backup_, backup_ + n, block);
    std::copy(erasureBackup_, erasureBackup_ + erasureCount, erasures);
  };
  // The pad search must see the received codewords and the full erasure list, not what the failed
  // attempt left behind.
  restore();
  const int pad = padRetry ? RestorePad(block, k) : -1;
  if (pad < 0) {
    restore();
    return false;
  }
  // Erasures inside the rewritten pad area are known now.
  unsigned kept = 0;
  for (unsigned i = 0; i < erasureCount; ++i) {
    const int q = erasures[i];
    // The codeword at pad itself was not rewritten and stays an erasure if it was one. With pad =
    // 5 and k = 19, erasures 3, 5, 9 and 20 shrink to 3, 5 and 20.
    if (!(pad < q && q < kp)) erasures[kept++] = q;
  }
  // The rewritten block is the same for every erasure count tried on one block, so its syndromes
  // are computed once. padKnown_ has to be reset whenever a new block begins.
  if (known && !padKnown_) {
    padValid_ = rs_.Syndromes(block, np, kp, padSyndromes_);
    padKnown_ = true;
  }
  if (refuse && padValid_ ? rs_.CorrectOrRefuse(block, np, kp, static_cast<int>(kept), erasures, pp, padSyndromes_, corrected)
      : known && padValid_ ? rs_.CorrectErrors(block, np, kp, static_cast<int>(kept), erasures, pp, padSyndromes_, corrected)
                           : rs_.CorrectErrors(block, np, kp, static_cast<int>(kept), erasures, pp, corrected)) {
    return true;
  }
  restore();
  return false;
}

bool QRCodewordLayer::CorrectDataStreamModel2(unsigned version, const QRFormatInformation& format,
                                              DataStreamForQRCode& stream) {
  const VariableLengthVirtualArray<unsigned short> none{nullptr, 0};
  return CorrectDataStreamModel2(version, format, none, stream);
}

// Corrects one block whose data and error correction codewords lie apart in the stream. It tries
// without erasures first and then adds the candidates of this block one at a time, in list order,
// until an attempt succeeds or the limit is reached. The stream is written on success only.
bool QRCodewordLayer::CorrectBlockWithCandidates(std::uint16_t* s, unsigned dataStart, unsigned ecStart, unsigned k,
                                                 unsigned e, unsigned p,
                                                 const VariableLengthVirtualArray<unsigned short>& candidates) {
  const unsigned n = k + e;
  // Candidates are stream indices over all blocks; the number falling into this one bounds how
  // many erasures can be added.
  unsigned inBlock = 0;
  for (unsigned c = 0; c < candidates.length; ++c) {
    const unsigned q = candidates[c];
    if ((q >= dataStart && q < dataStart + k) || (q >= ecStart && q < ecStart + e)) ++inBlock;
  }
  // The retry after the pad sequence rewrites the data from the first pad codeword on and drops
  // the erasures there: the same word for every erasure count, so when the candidate added last
  // lies in that area the retry repeats the one before, which failed.
  int pad = -1;
  for (unsigned i = 0; i < k; ++i) {
    if (s[dataStart + i] == 236 || s[dataStart + i] == 17) {
      pad = static_cast<int>(i);
      break;
    }
  }
  // Every attempt starts from the same received block, and its pad retry from the same restored one:
  // a failed attempt leaves the block as it was given.
  std::copy(s + dataStart, s + dataStart + k, block_);
  std::copy(s + ecStart, s + ecStart + e, block_ + k);
  // The received block does not change between attempts, so one syndrome calculation serves all of
  // them.
  const bool known = n <= kBlockCapacity && rs_.Syndromes(block_, static_cast<int>(n), static_cast<int>(k), syndromes_);
  padKnown_ = false;
  for (unsigned t = 0;; ++t) {
    // The attempt without erasures is always made. After that t stays below e - 2: with 10 error
    // correction codewords at most 7 erasures are tried, as each one uses up correction capacity.
    if (t > 0 && (t + 2 >= e || t > inBlock)) return false;
    unsigned m = 0;
    for (unsigned c = 0; c < candidates.length && m < t; ++c) {
      const unsigned q = candidates[c];
      if (q >= dataStart && q < dataStart + k) {
        erasures_[m++] = static_cast<int>(q - dataStart);
      } else if (q >= ecStart && q < ecStart + e) {
        // Erasures are given as places in the joined block, error correction behind the data. With
        // k = 15, dataStart 15 and ecStart 80, candidate 17 becomes 2 and candidate 82 becomes 17.
        erasures_[m++] = static_cast<int>(k + q - ecStart);
      }
    }
    // The newest candidate lies in the area the pad retry would overwrite, so it would be dropped
    // there and the retry would equal the previous one. Only the retry is skipped; the plain
    // attempt still uses the new erasure.
    const bool repeatRetry = m > 0 && m == t && pad >= 0 && pad < erasures_[m - 1] && erasures_[m - 1] < static_cast<int>(k);
    int corrected = 0;
    if (CorrectErrors(erasures_, m, block_, n, k, p, !repeatRetry, known, corrected)) {
      std::copy(block_, block_ + k, s + dataStart);
      std::copy(block_ + k, block_ + n, s + ecStart);
      return true;
    }
    if (candidates.length == 0) return false;
  }
}

// Corrects all blocks in turn and stops at the first that fails. Blocks before it are then already
// corrected in the stream, while count still has its old value.
bool QRCodewordLayer::CorrectDataStreamModel2(unsigned version, const QRFormatInformation& format,
                                              const VariableLengthVirtualArray<unsigned short>& candidates,
                                              DataStreamForQRCode& stream) {
  if (version < 1 || version > 40) return false;
  const QRCodeModel2ErrorCorrectTable::Entry& e =
      QRCodeModel2ErrorCorrectTable::versions[version - 1][LevelIndexFromFormat(format.level)];
  if (stream.count < static_cast<unsigned>(e.data + e.ec)) return false;
  const unsigned blocks = static_cast<unsigned>(e.blocks1 + e.blocks2);
  for (unsigned j = 0; j < blocks; ++j) {
    const bool first = j < static_cast<unsigned>(e.blocks1);
    const unsigned k = static_cast<unsigned>(first ? e.data1 : e.data2);
    const unsigned ec = static_cast<unsigned>(e.ec1);
    // The same layout the interleaving map was built for: with two blocks of 15 before blocks of
    // 16, block 3 starts at 30 + 16 = 46.
    const unsigned dataStart = first ? j * k : static_cast<unsigned>(e.blocks1 * e.data1) + (j - e.blocks1) * k;
    const unsigned ecStart = static_cast<unsigned>(e.data) + j * ec;
    if (!CorrectBlockWithCandidates(stream.codewords, dataStart, ecStart, k, ec,
                                    static_cast<unsigned>(first ? e.p1 : e.p2), candidates)) {
      return false;
    }
  }
  // The data codewords of all blocks are contiguous at the front, so cutting the count is enough
  // to drop the error correction.
  stream.count = static_cast<unsigned>(e.data);
  return true;
}

bool QRCodewordLayer::CorrectDataStreamModel1(unsigned version, const QRFormatInformation& format,
                                              DataStreamForQRCode& stream) {
  if (version < 1 || version > 14) return false;
  const QRCodeModel1ErrorCorrectTable::Entry& e =
      QRCodeModel1ErrorCorrectTable::versions[version - 1][LevelIndexFromFormat(format.level)];
  // The stream may be longer than data and error correction together, because the reader also
  // delivers the remainder codewords.
  if (stream.count < static_cast<unsigned>(e.data + e.ec)) return false;
  const VariableLengthVirtualArray<unsigned short> none{nullptr, 0};
  const unsigned k = static_cast<unsigned>(e.dataPerBlock), ec = static_cast<unsigned>(e.ecPerBlock);
  for (unsigned j = 0; j < static_cast<unsigned>(e.blocks); ++j) {
    // With an empty candidate list each block gets one attempt without erasures and its pad retry.
    if (!CorrectBlockWithCandidates(stream.codewords, j * k, static_cast<unsigned>(e.data) + j * ec, k, ec,
                                    static_cast<unsigned>(e.p), none)) {
      return false;
    }
  }
  stream.count = static_cast<unsigned>(e.data);
  return true;
}

bool QRCodewordLayer::CorrectDataStreamMicro(unsigned version, const MicroQRFormatInformation& format,
                                             DataStreamForQRCode& stream) {
  if (version < 1 || version > 4) return false;
  const MicroQRCodeErrorCorrectTable::Entry& e = MicroQRCodeErrorCorrectTable::For(version, format.level);
  const unsigned n = static_cast<unsigned>(e.data + e.ec);
  if (stream.count < n) return false;
  int corrected = 0;
  // A Micro symbol is a single block that lies in the stream as data followed by error correction,
  // so it is corrected right there, without erasures and without a pad retry.
  if (!rs_.CorrectErrors(stream.codewords, static_cast<int>(n), e.data, 0, erasures_, e.p, corrected)) return false;
  stream.count = static_cast<unsigned>(e.data);
  return true;
}

}  // namespace DEC2DZarn
