/*
 * Gathers the rows of a Codablock F symbol, each decoded as Code 128, and joins them into one
 * label. AddCode128DecodeResult works out a row's number and check values from its bar symbols and
 * stores its text; rows may come in any order, but only the first one tells how many there are.
 * Once Whole holds, Start joins the texts and verifies the check sums. The rows stay stored
 * between calls, so Clear must run before another symbol is collected.
 */
#include "linear/codablock_f.h"

#include "linear/code128.h"

namespace DEC2DZarn {

bool RowOfCodablockF::Set(std::uint32_t number, unsigned mod, unsigned kind, const StackInterface<char>& source,
                          const Region& where, unsigned first, unsigned second) {
  // The first kind characters of the text are the row indicator and are left out. The size is
  // tested before anything is changed, so a refused row leaves the stored one intact.
  const unsigned length = source.Count();
  if (length < kind || length - kind > text.Capacity()) return false;
  symbology = number;
  modifier = mod;
  filled = true;
  region = where;
  trailerBytes = (mod & (1u << 11)) != 0 ? 4 : 2;
  k1 = first;
  k2 = second;
  text.Clear();
  for (unsigned i = kind; i < length; ++i) text.PushUnguarded(source.first[i]);
  return true;
}

CodablockFDecoder::CodablockFDecoder(SharedMemoryDistributor& scratch, const CodablockFSettings& group) : group_(group) {
  for (RowOfCodablockF& row : rows_) {
    char* storage = scratch.Take<char>(RowOfCodablockF::kTextBytes);
    if (storage != nullptr) row.text = StackInterface<char>::Over(storage, RowOfCodablockF::kTextBytes);
  }
}

void CodablockFDecoder::Clear() const {
  for (RowOfCodablockF& row : rows_) {
    row.text.Clear();
    row.filled = false;
  }
  firstRowSeen_ = false;
}

// The third symbol holds the total in the first row and the row number in the others. With s of 98
// or 100, v = 66 means 4 rows, so this is row 1, while v = 12 gives no total and means row 3. A
// valid total takes precedence over the computed row.
bool CodablockFDecoder::CalcTotalRowsAndRowNumber(bool reversed, const StackInterface<BarSymbol>& bars,
                                                  unsigned& kind, int& rows, int& row) {
  if (bars.Count() < 4 || InReadingOrder(bars, reversed, 0).value != 379) return false;
  const unsigned s = Code128Decoder::ValueOf(InReadingOrder(bars, reversed, 1).value);
  const int v = static_cast<int>(Code128Decoder::ValueOf(InReadingOrder(bars, reversed, 2).value));
  if (s == 99) {
    kind = 2;
    rows = v + 2;
    row = v - 41;
  } else if (s == 98 || s == 100) {
    kind = 1;
    rows = (v >= 64 && v <= 95) ? v - 62 : (v < 11 ? v + 34 : 0);
    row = (v >= 11 && v <= 15) ? v - 9 : ((v >= 26 && v <= 63) ? v - 19 : 0);
  } else {
    return false;
  }
  if (rows >= 2 && rows <= kRows) {
    row = 1;
    return true;
  }
  return row >= 1 && row <= kRows;
}

// The two check values stand before the Code 128 check character and the stop. Without modifier
// bit 11, symbol values map onto 0 to 85, as 70 to 6 and 30 to 52. The sums are taken modulo 86,
// so 86 marks a value that can never match.
bool CodablockFDecoder::CalcK1K2(unsigned modifier, bool reversed, const StackInterface<BarSymbol>& bars,
                                 unsigned& k1, unsigned& k2) const {
  auto k = [&](unsigned c) -> unsigned {
    if ((modifier & (1u << 11)) != 0) return c < 86 ? c : 86;
    if (c <= 15) return c + 32;
    if (c >= 26 && c <= 63) return c + 22;
    if (c >= 64 && c <= 95) return c - 64;
    return 86;
  };
  const unsigned n = bars.Count();
  k1 = n >= 4 ? k(Code128Decoder::ValueOf(InReadingOrder(bars, reversed, n - 4).value)) : 86;
  k2 = n >= 3 ? k(Code128Decoder::ValueOf(InReadingOrder(bars, reversed, n - 3).value)) : 86;
  return true;
}

bool CodablockFDecoder::AddCode128DecodeResult(std::uint32_t symbology, unsigned modifier,
                                               const StackInterface<char>& text, const Region& region,
                                               bool reversed, const StackInterface<BarSymbol>& bars) const {
  if (!group_.read.Bool() || symbology != Code128Decoder::kCodablockFRow) return false;
  unsigned kind = 0;
  int rows = 0, row = 0;
  if (!CalcTotalRowsAndRowNumber(reversed, bars, kind, rows, row)) return false;
  unsigned k1 = 0, k2 = 0;
  CalcK1K2(modifier, reversed, bars, k1, k2);
  // A row longer than its buffer is refused rather than cut.
  if (!rows_[row - 1].Set(symbology, modifier, kind, text, region, k1, k2)) return false;
  // Set only after the row has been stored, so firstRowSeen_ implies that totalRows_ is valid.
  if (row == 1 && rows >= 2) {
    totalRows_ = rows;
    firstRowSeen_ = true;
  }
  return true;
}

bool CodablockFDecoder::Whole() const {
  if (!firstRowSeen_) return false;
  for (int r = 0; r < totalRows_; ++r) {
    if (!rows_[r].filled) return false;
  }
  return true;
}

bool CodablockFDecoder::Start(DecodedLabel& label) const {
  if (!firstRowSeen_) return false;
  label.Reset();
  for (int r = 0; r < totalRows_; ++r) {
    const RowOfCodablockF& row = rows_[r];
    if (!row.filled || !label.Append(row.text.first, row.text.Count())) return false;
  }
  const RowOfCodablockF& last = rows_[totalRows_ - 1];
  // Only the last row's check values cover the message; their text bytes must go before the length
  // and the sums are computed.
  for (unsigned i = 0; i < last.trailerBytes; ++i) {
    if (!label.dataStack.Pop()) return false;
  }
  const unsigned d = label.DataLength();
  if (!LengthAllowed(group_.fixedLength, d)) return false;
  // Both sums weight the bytes by position, from 1 and from 0. For "AB", s1 is 65 + 2 * 66 = 197,
  // which leaves 25, and s2 is 66.
  std::uint64_t s1 = 0, s2 = 0;
  for (unsigned i = 0; i < d; ++i) {
    const unsigned x = static_cast<unsigned char>(label.data[i]);
    s1 += static_cast<std::uint64_t>(i + 1) * x;
    s2 += static_cast<std::uint64_t>(i) * x;
  }
  if (last.k1 != s1 % 86 || last.k2 != s2 % 86) return false;
  // The region runs from the first row's first two corners to the last row's other two.
  label.region.corner[0] = rows_[0].region.corner[0];
  label.region.corner[1] = rows_[0].region.corner[1];
  label.region.corner[2] = last.region.corner[2];
  label.region.corner[3] = last.region.corner[3];
  label.SetIdentifier(static_cast<tagSymbology>(rows_[0].symbology), rows_[0].modifier);
  return true;
}

}  // namespace DEC2DZarn
