/*
 * Recognises the row address patterns of MicroPDF417 and works out from columns of them which
 * symbol size was scanned. A six-element scan becomes a ten-module pattern by way of edge
 * distances, and found patterns are gathered into columns. The column stack picks the best left,
 * centre and right column for one direction and polarity, and the addresses in them vote for each
 * size that could contain them. The ballot then yields the size, from which the row-to-cluster
 * relation follows. Votes build up in entries shared through const methods, so Reset has to come
 * before the votes for a symbol and GetVersion after them.
 */
#include "pdf417/micro_pdf_columns.h"

#include <initializer_list>

#include "core/binary_heap.h"
#include "core/geometry.h"

namespace DEC2DZarn {

namespace {

const PartialScanElement& Read(const CommonPartialScanData& w, bool reverse, int k) {
  return w.elements[reverse ? w.count - 1 - k : k];
}

// Draws bars as zero bits and spaces as ones, first element highest: bars 2, 1, 1 with spaces 2,
// 3, 1 give 0011011101.
unsigned PatternWord(const int (&bars)[3], const int (&spaces)[3], int& modules) {
  unsigned pattern = 0;
  modules = 0;
  for (unsigned i = 0; i < 3; ++i) {
    for (int m = 0; m < bars[i]; ++m) pattern <<= 1;
    for (int m = 0; m < spaces[i]; ++m) pattern = pattern << 1 | 1u;
    modules += bars[i] + spaces[i];
  }
  return pattern;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// One row address pattern

bool MicroPDFPartialScanData::CalcUnitWidth(bool reverse, Array<int, 4>& out) const {
  if (count != 6) return false;
  MagnitudeAndIndexForPDF a[3], b[3];
  for (unsigned j = 0; j < 3; ++j) {
    const PartialScanElement& bar = Read(*this, reverse, static_cast<int>(2 * j));
    const PartialScanElement& space = Read(*this, reverse, static_cast<int>(2 * j + 1));
    // The last space is paired with the first bar, so both lists cover all six elements once and
    // each can be shared out over 10 modules.
    const PartialScanElement& next = Read(*this, reverse, j == 2 ? 0 : static_cast<int>(2 * j + 2));
    a[j] = {2 * j, static_cast<std::uint32_t>(bar.weight + space.weight),
            static_cast<std::uint32_t>(bar.Width() + space.Width()), 0};
    b[j] = {2 * j + 1, static_cast<std::uint32_t>(space.weight + next.weight),
            static_cast<std::uint32_t>(space.Width() + next.Width()), 0};
  }
  for (MagnitudeAndIndexForPDF* list : {a, b}) {
    const VirtualArray<MagnitudeAndIndexForPDF> records{list, 3};
    MagnitudeAndIndexForPDF::Sort<MagnitudeAndIndexForPDF::CompareMagnitude>(records);
    MagnitudeAndIndexForPDF::CalcUnitWidth(records, 10, 2, 6, 0);
    // Returns the records to scan order; the sort by magnitude would otherwise mix up which count
    // belongs to which pair.
    MagnitudeAndIndexForPDF::Sort<MagnitudeAndIndexForPDF::CompareIndex>(records);
  }
  out[0] = static_cast<int>(a[0].moduleCount);
  out[1] = static_cast<int>(b[0].moduleCount);
  out[2] = static_cast<int>(a[1].moduleCount);
  out[3] = static_cast<int>(b[1].moduleCount);
  return true;
}

bool MicroPDFPartialScanData::Counts(bool reverse, int (&bars)[3], int (&spaces)[3]) const {
  Array<int, 4> t{};
  if (!CalcUnitWidth(reverse, t)) return false;
  // The four sums fix the differences between bars but not their absolute width, so x holds bars
  // up to a common offset and h lifts the narrowest to 1. Sums 4, 3, 4, 4 give x = -7, -8, -8 and
  // h = 9: bars 2, 1, 1 and spaces 2, 3, 1.
  const int ta0 = t[0], tb0 = t[1], ta1 = t[2], tb1 = t[3];
  const int x[3] = {-(tb0 + tb1), -(ta0 + tb1), -(ta0 + ta1)};
  int h = 0;
  for (int v : x) {
    if (1 - v > h) h = 1 - v;
  }
  for (unsigned i = 0; i < 3; ++i) bars[i] = x[i] + h;
  spaces[0] = ta0 + tb0 + tb1 - h;
  spaces[1] = ta0 + ta1 + tb1 - h;
  spaces[2] = 10 - h;
  for (int s : spaces) {
    if (s < 1) return false;
  }
  return true;
}

void MicroPDFPartialScanData::Write(unsigned pattern, BarSymbolForPDF& out) const {
  out.pattern = pattern;
  out.kind = 0;
  out.begin = elements[0].begin;
  out.end = elements[count - 1].end;
  // A pattern spans ten modules; begin and end stay in scan order even for a reversed reading.
  out.moduleWidth = static_cast<std::uint32_t>(out.end - out.begin) / 10u;
  out.contrast = contrast;
}

// Gives the pattern as read from the other end. Reversing the bits would put a space first, so
// they are also inverted: 0011011101 becomes 0100010011.
unsigned MicroPDFPartialScanData::Reversed(unsigned pattern) {
  unsigned r = 0;
  for (unsigned i = 0; i < 10; ++i) r |= ((pattern >> i) & 1u) << (9 - i);
  return ~r & 0x3FFu;
}

bool MicroPDFPartialScanData::Search(bool reverse, bool bothWays, unsigned& pattern) const {
  int bars[3], spaces[3];
  if (!Counts(reverse, bars, spaces)) return false;
  // Every bar one module wider, every space one narrower, until a row address pattern appears.
  for (;;) {
    int modules = 0;
    pattern = PatternWord(bars, spaces, modules);
    if (modules != 10) return false;
    if (Lookup(pattern) != MicroPDFCharacterTable::kNone) return true;
    // The pattern stays the forward one even when only its reversed form is in the table.
    if (bothWays && Lookup(Reversed(pattern)) != MicroPDFCharacterTable::kNone) return true;
    for (unsigned i = 0; i < 3; ++i) {
      // The step keeps each bar and space sum, and so the total of 10, which is why the measured
      // sums cannot tell these candidates apart. The search ends when a space would vanish.
      ++bars[i];
      if (--spaces[i] < 1) return false;
    }
  }
}

bool MicroPDFPartialScanData::CalcBarSymbol(bool reverse, BarSymbolForPDF& out) const {
  unsigned pattern = 0;
  if (!Search(reverse, false, pattern)) return false;
  Write(pattern, out);
  return true;
}

// One search serves both directions. Success means at least one of the two patterns is a row
// address, not necessarily both.
bool MicroPDFPartialScanData::CalcBarSymbol(BarSymbolForPDF& forward, BarSymbolForPDF& reverse) const {
  unsigned pattern = 0;
  if (!Search(false, true, pattern)) return false;
  Write(pattern, forward);
  Write(Reversed(pattern), reverse);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Sizes and votes

bool IsIncluding(const MicroPDFVersionTable::Element& e, unsigned position, unsigned address) {
  if (e.columns < 3) {
    if (position == kFinderCentre) return false;
    // Sizes under three columns have no centre finder; halving the position closes the gap it
    // leaves between left and right.
    position /= 2;
  }
  // Addresses run cyclically from 1 to 52, so a low one may belong past the wrap. With start 50
  // and 8 rows, address 3 becomes 55 and lies inside 50 to 57.
  const unsigned start = e.leftStart + position * e.step;
  unsigned v = address;
  if (v == 0) return false;
  while (v < start) v += 52;
  return v < start + e.rows;
}

// Sets the least votes relative to the rows: as many as the rows for one or two columns, one and a
// half times as many for four. A size with 4 columns and 20 rows needs 30. Three columns need the
// higher share unless ccA is 1.
bool IsEnableCount(const MicroPDFVersionTable::Element& e, unsigned votes) {
  const unsigned rows = e.rows;
  switch (e.columns) {
    case 1:
    case 2:
      return 2 * votes >= 2 * rows;
    case 3:
      return 2 * votes >= (3u - e.ccA) * rows;
    case 4:
      return 2 * votes >= 3 * rows;
    default:
      return false;
  }
}

// Restores both the zero votes and the table order, since GetVersion sorts the entries in place.
void MicroPDFVersionBallotBox::Reset() const {
  for (unsigned k = 0; k < kEntries; ++k) entries[k] = Entry{MicroPDFVersionTable::table[k], 0};
}

namespace {

// Nearer the heap's top = less wanted, so that popping everything leaves the most wanted first.
int LessWanted(const MicroPDFVersionBallotBox::Entry* a, const MicroPDFVersionBallotBox::Entry* b) {
  if (a->votes != b->votes) return a->votes < b->votes ? -1 : 1;
  if (a->element.rows != b->element.rows) return a->element.rows > b->element.rows ? -1 : 1;
  if (a->element.columns != b->element.columns) return a->element.columns > b->element.columns ? -1 : 1;
  return 0;
}

static_assert(sizeof(MicroPDFVersionBallotBox::Entry) % 4 == 0, "ballot entries are whole words");

}  // namespace

// Sorts by most votes, then fewest rows, then fewest columns, and takes the first size with enough
// votes.
bool MicroPDFVersionBallotBox::GetVersion(bool odd, MicroPDFVersionTable::Element& out) const {
  BinaryHeap<Entry> heap(entries, kEntries, LessWanted);
  for (unsigned k = 0; k < kEntries; ++k) heap.Push();
  for (unsigned k = 0; k < kEntries; ++k) heap.Pop();
  unsigned chosen = kEntries;
  for (unsigned k = 0; k < kEntries; ++k) {
    if (IsEnableCount(entries[k].element, entries[k].votes)) {
      chosen = k;
      break;
    }
  }
  if (chosen == kEntries) return false;
  // Sizes with equal rows and votes may differ only in columns, and the smaller count sorts first.
  // An even gap between the finders speaks for the next entry instead.
  if (chosen + 1 < kEntries && !odd && entries[chosen + 1].votes == entries[chosen].votes &&
      entries[chosen + 1].element.rows == entries[chosen].element.rows) {
    ++chosen;
  }
  out = entries[chosen].element;
  const unsigned v = entries[chosen].votes, rows = out.rows;
  // The entry stepped to above has not been through IsEnableCount, so the final choice is tested
  // here.
  switch (out.columns) {
    case 1:
      return 2 * v >= rows;
    case 2:
      return v >= rows;
    case 3:
      return out.ccA ? v >= rows : 3 * v >= 2 * rows;
    case 4:
      return 3 * v >= 2 * rows;
    default:
      return false;
  }
}

// ---------------------------------------------------------------------------------------------
// Columns of row addresses

void MicroFinderColumnData::Start(const FinderCandidate& candidate) {
  Empty(10);
  reverse = candidate.reverse != 0;
  negative = candidate.negative != 0;
  centre = candidate.code >= MicroPDFCharacterTable::kCentre;
  code = candidate.code;
  value = candidate.value;
  contrast = candidate.contrast;
  segment = candidate.segment;
}

void MicroFinderColumnData::Push(const LineSegment& s, unsigned contrastIn, unsigned rowAddress, int rowNumber) {
  ColumnDataElement e{};
  e.rowNumber = static_cast<std::int8_t>(rowNumber);
  e.value = static_cast<std::uint16_t>(rowAddress);
  // Contrast is stored at a quarter of its scale and capped to fit a byte: 1100 becomes 275 and is
  // kept as 255.
  e.contrast = static_cast<std::uint8_t>((contrastIn >> 2) > 255 ? 255 : contrastIn >> 2);
  e.score = 1;
  // Swapping the ends of a reversed segment makes the stored start and end follow the reading
  // direction.
  e.start = reverse ? s.end : s.start;
  e.end = reverse ? s.start : s.end;
  e.cluster = 0;
  if (!elements.Push(e)) return;
  while (elements.IsFull() && Count() >= 2) DeleteOne();
}

// Counts runs of equal row numbers, not distinct rows: 3, 3, 4, 3 counts as three.
unsigned MicroFinderColumnData::CountRows() const {
  const unsigned n = Count();
  unsigned runs = 0;
  for (unsigned i = 0; i < n; ++i) {
    if (i == 0 || elements[i].rowNumber != elements[i - 1].rowNumber) ++runs;
  }
  return runs;
}

unsigned MicroFinderColumnData::CountSkippedRows() const {
  unsigned skipped = 0;
  for (unsigned i = 1; i < Count(); ++i) {
    const int a = elements[i - 1].rowNumber, b = elements[i].rowNumber;
    // Repeats skip nothing, and a step away from number 0 is left out. Otherwise a step from 5 to
    // 8, or back from 8 to 5, adds two.
    if (a == b || a == 0) continue;
    skipped += static_cast<unsigned>((b > a ? b - a : a - b) - 1);
  }
  return skipped;
}

// Turns cyclic addresses held in rowNumber into rows counted from 0, and drops those outside the
// symbol. It must run once per filling, since afterwards rowNumber is no longer an address.
void MicroFinderColumnData::SetRowNumbers(unsigned position, const MicroPDFVersionTable::Element& e) {
  if (e.columns < 3) position /= 2;
  const int s = static_cast<int>((e.leftStart + position * e.step) % 52u);
  const int rows = e.rows;
  unsigned kept = 0;
  for (unsigned i = 0; i < Count(); ++i) {
    ColumnDataElement el = elements[i];
    int d = el.rowNumber - s;
    if (d < 0) {
      // Undoes the wrap at 52: with start 50, address 3 gives -47 and then row 5. The other branch
      // serves a start of 0, where address 52 becomes row 0.
      d += 52;
    } else if (d >= rows) {
      d -= 52;
    }
    if (d < 0 || d >= rows) continue;
    el.rowNumber = static_cast<std::int8_t>(d);
    // Packs the kept elements forward in their old order; kept never passes i, so no unread
    // element is overwritten.
    elements[kept++] = el;
  }
  while (Count() > kept) elements.Pop();
}

bool MicroFinderColumnData::CalcChebyshevDistance(const MicroFinderColumnData& a, const MicroFinderColumnData& b,
                                                  unsigned& out) {
  Point ma{}, mb{};
  Geometry::CalcCenterPoint(a.segment.start, a.segment.end, ma);
  Geometry::CalcCenterPoint(b.segment.start, b.segment.end, mb);
  // Measured between the midpoints of the two segments, as the larger of the horizontal and
  // vertical offsets.
  out = static_cast<unsigned>(Geometry::CalcChebyshevDistance(ma, mb));
  return true;
}

// ---------------------------------------------------------------------------------------------
// Choice of columns

std::uint64_t MicroFinderColumnDataStack::Choose(bool reverse, bool negative, const MicroFinderColumnData*& left,
                                                 const MicroFinderColumnData*& centre,
                                                 const MicroFinderColumnData*& right) const {
  left = centre = right = nullptr;
  const MicroFinderColumnData *c = nullptr, *s1 = nullptr, *s2 = nullptr;
  std::uint64_t cs = 0, a = 0, b = 0;
  for (unsigned k = 0; k < count; ++k) {
    const MicroFinderColumnData& col = columns[k];
    if (col.reverse != reverse || col.negative != negative) continue;
    // Rows weigh 65536 each, so height decides only between equal row counts as long as height /
    // 256 stays below that.
    std::uint64_t score = static_cast<std::uint64_t>(col.CountRows()) * 65536u;
    unsigned height = 0;
    if (col.CalcChebyshevHeight(height)) score += height / 256;
    if (col.centre) {
      if (c == nullptr || score > cs) {
        c = &col;
        cs = score;
      }
    } else if (s1 == nullptr || score > a) {
      // The former best side column moves down to second place, so the two best survive whatever
      // the stack order.
      s2 = s1;
      b = a;
      s1 = &col;
      a = score;
    } else if (s2 == nullptr || score > b) {
      s2 = &col;
      b = score;
    }
  }
  // "before" is earlier in the stack; read backwards the left column comes after the right one.
  auto ordered = [&](const MicroFinderColumnData* x, const MicroFinderColumnData* y) {
    if (x == nullptr || y == nullptr) {
      left = x != nullptr ? x : y;
      return;
    }
    const bool xFirst = IndexOf(x) < IndexOf(y);
    left = (xFirst != reverse) ? x : y;
    right = (xFirst != reverse) ? y : x;
  };
  // Compares places in the stack, so it needs a chosen centre; reading backwards turns the answer
  // round.
  auto onLeftSide = [&](const MicroFinderColumnData* x) { return (IndexOf(x) < IndexOf(c)) != reverse; };
  if (c == nullptr) {
    ordered(s1, s2);
    return a + b;
  }
  if (s1 == nullptr) {
    // A centre without any side column counts only in the reversed reading.
    if (!reverse || cs == 0) return 0;
    centre = c;
    return cs;
  }
  if (s2 == nullptr) {
    centre = c;
    (onLeftSide(s1) ? left : right) = s1;
    return a + cs;
  }
  const bool l1 = onLeftSide(s1), l2 = onLeftSide(s2);
  // One side column on each side of the centre is the full layout, so all three scores count.
  if (l1 != l2) {
    centre = c;
    left = l1 ? s1 : s2;
    right = l1 ? s2 : s1;
    return a + b + cs;
  }
  // With both side columns left of the centre the three cannot form one symbol, so the centre is
  // given up.
  if (l1) {
    ordered(s1, s2);
    return a + b;
  }
  // With both on the right, the weaker side column is dropped if the centre outscores it;
  // otherwise the centre goes.
  if (b < cs) {
    centre = c;
    right = s1;
    return a + cs;
  }
  ordered(s1, s2);
  return a + b;
}

bool MicroFinderColumnDataStack::GetLeftCenterRightColumnDataPtr(const MicroFinderColumnData*& left,
                                                                 const MicroFinderColumnData*& centre,
                                                                 const MicroFinderColumnData*& right,
                                                                 bool& negative) const {
  std::uint64_t best = 0;
  left = centre = right = nullptr;
  negative = false;
  const bool combos[4][2] = {{false, false}, {true, false}, {false, true}, {true, true}};
  for (const auto& combo : combos) {
    const MicroFinderColumnData *l = nullptr, *c = nullptr, *r = nullptr;
    const std::uint64_t total = Choose(combo[0], combo[1], l, c, r);
    // Only a strictly higher total replaces the best, so on a tie the earlier combination stays.
    // The results point into the stack's own columns.
    if (total > best) {
      best = total;
      left = l;
      centre = c;
      right = r;
      negative = combo[1];
    }
  }
  return best > 0;
}

bool MicroFinderColumnDataStack::CalcDataColumnsBetween(const MicroFinderColumnData& a, const MicroFinderColumnData& b,
                                                        unsigned& n) {
  unsigned w1 = 0, w2 = 0, d = 0;
  if (!a.CalcChebyshevWidth(w1) || !b.CalcChebyshevWidth(w2)) return false;
  MicroFinderColumnData::CalcChebyshevDistance(a, b, d);
  const std::int64_t s = static_cast<std::int64_t>(w1) + w2;
  // The mean finder width s / 2 stands for 10 modules and a data column takes 17, so one column is
  // s * 17 / 20 wide.
  const std::int64_t unit = s * 17 / 20;
  if (unit == 0) return false;
  // Takes one finder width off the centre distance and adds half a column to round. With widths of
  // 100 the unit is 170: distance 270 gives 255 / 170 = 1, and 440 gives 2.
  const std::int64_t numerator = s * 17 / 40 - s / 2 + d;
  n = numerator < 0 ? 0u : static_cast<unsigned>(numerator / unit);
  return n == 1 || n == 2;
}

// Every element votes, so an address seen twice counts twice, and one address may support many
// sizes.
void MicroFinderColumnDataStack::Push(unsigned position, const MicroPDFVersionBallotBox& ballot,
                                      const MicroFinderColumnData& column) const {
  for (unsigned i = 0; i < column.Count(); ++i) {
    const unsigned address = column[i].value;
    for (unsigned k = 0; k < MicroPDFVersionBallotBox::kEntries; ++k) {
      if (IsIncluding(ballot.entries[k].element, position, address)) ++ballot.entries[k].votes;
    }
  }
}

bool MicroFinderColumnDataStack::GetMicroPDFVersion(const MicroPDFVersionBallotBox& ballot,
                                                    const MicroFinderColumnData* left,
                                                    const MicroFinderColumnData* centre,
                                                    const MicroFinderColumnData* right,
                                                    MicroPDFVersionTable::Element& out, Mod3OfCluster& mod3) const {
  bool odd = true;
  if (left != nullptr) {
    if (centre == nullptr && right == nullptr) return false;
    const MicroFinderColumnData* second = centre != nullptr ? centre : right;
    unsigned n = 0;
    if (!CalcDataColumnsBetween(*left, *second, n)) {
      // If the gap to the centre fits neither one nor two data columns, the right column is tried
      // as the neighbour instead.
      if (second != centre || right == nullptr || !CalcDataColumnsBetween(*left, *right, n)) return false;
    }
    // One data column after the left finder points to an odd column count, two to an even one.
    // Without a left column odd stays true and GetVersion keeps its first choice.
    odd = n == 1;
    Push(kFinderLeft, ballot, *left);
  }
  if (centre != nullptr) Push(kFinderCentre, ballot, *centre);
  if (right != nullptr) Push(kFinderRight, ballot, *right);
  if (!ballot.GetVersion(odd, out)) return false;
  const unsigned b = (out.leftStart + 2u) % 3u;  // (start - 1) mod 3
  mod3.count = 3;
  // Entry k is the row, modulo 3, whose left address less one leaves remainder k. With leftStart
  // 8, b is 1 and the entries are 2, 0, 1: row 2 has address 10, and 9 leaves 0.
  mod3.row[0] = static_cast<std::uint8_t>((3 - b) % 3);
  mod3.row[1] = static_cast<std::uint8_t>((4 - b) % 3);
  mod3.row[2] = static_cast<std::uint8_t>((5 - b) % 3);
  return true;
}

}  // namespace DEC2DZarn
