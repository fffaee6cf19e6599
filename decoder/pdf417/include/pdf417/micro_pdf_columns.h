// MicroPDF417 row-address columns: one row address pattern on a scan line, the column of its
// observations, the choice of left, centre and right columns, the vote on the symbol size and the
// numbering of the rows.
#pragma once

#include <cstdint>

#include "core/containers.h"
#include "core/value_types.h"
#include "pdf417/micro_pdf_tables.h"
#include "pdf417/pdf_character.h"
#include "pdf417/pdf_column.h"
#include "window/scan_window.h"

namespace DEC2DZarn {

// One row address pattern: three bars and three spaces, 10 modules.
class MicroPDFPartialScanData : public PartialScanData<6> {
 public:
  explicit MicroPDFPartialScanData(int windowMode = 0) : PartialScanData<6>(windowMode) {}
  explicit MicroPDFPartialScanData(const PartialScanData<6>& other) : PartialScanData<6>(other) {}

  // Module counts of the four edge-to-similar-edge distances (bar+space, space+bar, …).
  bool CalcUnitWidth(bool reverse, Array<int, 4>& out) const;
  bool CalcBarSymbol(bool reverse, BarSymbolForPDF& out) const;
  // One reading, both directions: true when either is a row address pattern.
  bool CalcBarSymbol(BarSymbolForPDF& forward, BarSymbolForPDF& reverse) const;

  // Table entry of a 10-bit pattern word (bars 0, spaces 1): 1-52, 65-116 or 255.
  static std::uint8_t Lookup(unsigned pattern) { return MicroPDFCharacterTable::table[(pattern >> 1) & 0xFFu]; }
  // The same pattern read from the other end.
  static unsigned Reversed(unsigned pattern);

 private:
  bool Counts(bool reverse, int (&bars)[3], int (&spaces)[3]) const;
  // The first widening trial that gives a row address (read either way when bothWays).
  bool Search(bool reverse, bool bothWays, unsigned& pattern) const;
  void Write(unsigned pattern, BarSymbolForPDF& out) const;
};

class MicroPDFVersionBallotBox {
 public:
  struct Entry {
    MicroPDFVersionTable::Element element;
    std::uint32_t votes;
  };
  static constexpr unsigned kEntries = MicroPDFVersionTable::kSizes;

  explicit MicroPDFVersionBallotBox(Entry* store) : entries(store) {}
  // Every size of the table, no votes.
  void Reset() const;
  // The most voted size with enough votes (an even symbol takes the 4- over the 3-column size
  // when the two collected the same votes); false when none passes.
  bool GetVersion(bool odd, MicroPDFVersionTable::Element& out) const;

  Entry* entries;
};

// Position of a row-address column: 0 left, 1 centre, 2 right.
enum FinderPosition : unsigned { kFinderLeft = 0, kFinderCentre = 1, kFinderRight = 2 };

// The size's row-address column at a position includes the address v (cyclically over 52).
bool IsIncluding(const MicroPDFVersionTable::Element& e, unsigned position, unsigned address);
// Enough votes for the size.
bool IsEnableCount(const MicroPDFVersionTable::Element& e, unsigned votes);

class MicroFinderColumnData : public ColumnDataWithStore<91> {
 public:
  bool reverse = false;
  bool negative = false;
  bool centre = false;
  std::uint32_t code = 0;
  std::int32_t value = 0;
  std::uint32_t contrast = 0;
  LineSegment segment{};  // the candidate that started the column, 1/256 pixel

  void Start(const FinderCandidate& candidate);
  // Appends an observation; the two closest merge so that one slot always stays free.
  void Push(const LineSegment& s, unsigned contrastIn, unsigned rowAddress, int rowNumber);
  unsigned CountRows() const;
  unsigned CountSkippedRows() const;
  // Running numbers into rows of the chosen size; observations outside its rows are removed.
  void SetRowNumbers(unsigned position, const MicroPDFVersionTable::Element& e);
  static bool CalcChebyshevDistance(const MicroFinderColumnData& a, const MicroFinderColumnData& b, unsigned& out);
};

class MicroFinderColumnDataStack {
 public:
  static constexpr unsigned kCapacity = 12;

  MicroFinderColumnData columns[kCapacity];
  unsigned count = 0;

  void Clear() { count = 0; }
  MicroFinderColumnData* PushSlot() { return count < kCapacity ? &columns[count++] : nullptr; }

  bool GetLeftCenterRightColumnDataPtr(const MicroFinderColumnData*& left, const MicroFinderColumnData*& centre,
                                       const MicroFinderColumnData*& right, bool& negative) const;
  // The same choice as writable columns, for numbering their rows once the size is known.
  bool GetLeftCenterRightColumnDataPtr(MicroFinderColumnData*& left, MicroFinderColumnData*& centre,
                                       MicroFinderColumnData*& right, bool& negative) {
    const MicroFinderColumnData *l = nullptr, *c = nullptr, *r = nullptr;
    const bool found = static_cast<const MicroFinderColumnDataStack&>(*this).GetLeftCenterRightColumnDataPtr(l, c, r, negative);
    left = l != nullptr ? &columns[IndexOf(l)] : nullptr;
    centre = c != nullptr ? &columns[IndexOf(c)] : nullptr;
    right = r != nullptr ? &columns[IndexOf(r)] : nullptr;
    return found;
  }
  bool GetMicroPDFVersion(const MicroPDFVersionBallotBox& ballot, const MicroFinderColumnData* left,
                          const MicroFinderColumnData* centre, const MicroFinderColumnData* right,
                          MicroPDFVersionTable::Element& out, Mod3OfCluster& mod3) const;
  void Push(unsigned position, const MicroPDFVersionBallotBox& ballot, const MicroFinderColumnData& column) const;
  // Data columns between two row-address columns from their spacing; false when neither 1 nor 2.
  static bool CalcDataColumnsBetween(const MicroFinderColumnData& a, const MicroFinderColumnData& b, unsigned& n);

 private:
  // Best combination for one (reverse, negative); total score 0 when none.
  std::uint64_t Choose(bool reverse, bool negative, const MicroFinderColumnData*& left,
                       const MicroFinderColumnData*& centre, const MicroFinderColumnData*& right) const;
  unsigned IndexOf(const MicroFinderColumnData* c) const { return static_cast<unsigned>(c - columns); }
};

}  // namespace DEC2DZarn
