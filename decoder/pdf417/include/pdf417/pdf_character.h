// One PDF417 character on a scan line: the start and stop patterns and the 17-module codewords,
// read from a window of eight elements in either direction, and the codeword pattern table.
#pragma once

#include <cstdint>

#include "core/binary_heap.h"
#include "core/containers.h"
#include "window/scan_window.h"

namespace DEC2DZarn {

// What a recognition found. kind is the cluster (0, 3, 6) of a codeword, or 7/2 for a start and
// 6/3 for a stop pattern read forward/backward.
struct BarSymbolForPDF {
  std::uint32_t pattern;
  std::uint32_t kind;
  std::int32_t begin;
  std::int32_t end;
  std::uint32_t moduleWidth;
  std::uint32_t contrast;
};

class PDFCharacterTable {
 public:
  static constexpr unsigned kCodewords = 929;
  static constexpr unsigned kEntries = 32768;
  static constexpr std::uint16_t kNone = 0xFFFF;

  PDFCharacterTable() {}
  // Fills the process-wide table; later calls find it filled and return at once.
  static void Initialize();
  // The full 17-bit pattern of a value in cluster 0, 3 or 6.
  static bool ValueAndClusterToPattern(unsigned value, unsigned cluster, unsigned& pattern);
  // Codeword value of a 17-bit pattern, kNone when it is no codeword.
  static std::uint16_t Value(std::uint32_t pattern) { return pattern >> 17 ? kNone : table[pattern >> 1]; }

  static std::uint16_t table[kEntries];
  static const std::uint16_t kClusterPatterns[3][kCodewords];
};

// One element (or bar-space pair) while modules are counted.
struct MagnitudeAndIndexForPDF {
  std::uint32_t index;
  std::uint32_t magnitude;
  std::uint32_t rawWidth;
  std::uint32_t moduleCount;

  static int CompareMagnitude(const MagnitudeAndIndexForPDF* a, const MagnitudeAndIndexForPDF* b) {
    return static_cast<int>(b->magnitude) - static_cast<int>(a->magnitude);
  }
  static int CompareRawWidth(const MagnitudeAndIndexForPDF* a, const MagnitudeAndIndexForPDF* b) {
    return static_cast<int>(b->rawWidth) - static_cast<int>(a->rawWidth);
  }
  static int CompareIndex(const MagnitudeAndIndexForPDF* a, const MagnitudeAndIndexForPDF* b) {
    return static_cast<int>(b->index) - static_cast<int>(a->index);
  }
  // Ascending by the comparator's field: the heap's comparisons and swaps, equal records left where
  // the heap leaves them, the comparison inlined.
  template <typename Compare>
  static void Sort(VirtualArray<MagnitudeAndIndexForPDF> records, Compare compare) {
    HeapSortInPlace(records.data, records.count, compare);
  }
  template <int (*compare)(const MagnitudeAndIndexForPDF*, const MagnitudeAndIndexForPDF*)>
  static void Sort(VirtualArray<MagnitudeAndIndexForPDF> records) {
    HeapSortInPlace(records.data, records.count,
                    [](const MagnitudeAndIndexForPDF* a, const MagnitudeAndIndexForPDF* b) { return compare(a, b); });
  }

  // Shares total modules over the records by their weights, each within [minimum, maximum].
  static void CalcUnitWidth(VirtualArray<MagnitudeAndIndexForPDF> records, unsigned total, unsigned minimum,
                            unsigned maximum, int bias);
  static void CalcPattern(VirtualArray<MagnitudeAndIndexForPDF> bars, VirtualArray<MagnitudeAndIndexForPDF> spaces,
                          bool reverse, unsigned& pattern);
};

// Start and stop patterns; the stop's closing one-module bar lies outside the window.
class PDFFinderPartialScanData : public PartialScanData<8> {
 public:
  explicit PDFFinderPartialScanData(int windowMode = 0) : PartialScanData<8>(windowMode) {}
  // The same eight elements seen as a possible start or stop pattern.
  explicit PDFFinderPartialScanData(const PartialScanData<8>& other) : PartialScanData<8>(other) {}
  bool IsStartCode(bool reverse) const;
  bool IsStopCode(bool reverse) const;
  bool CalcStartStopBarSymbol(bool reverse, BarSymbolForPDF& out) const;
  // Both reading directions at once, as CalcStartStopBarSymbol(false, out[0]) and (true, out[1]):
  // bit 0 set when the forward read holds, bit 1 when the backward one does.
  unsigned CalcStartStopBarSymbols(BarSymbolForPDF (&out)[2]) const;

 private:
  bool Matches(bool reverse, const int (&modules)[8], unsigned qDivisor, unsigned rDivisor) const;
};

// One sample of a line picked across a character: line coordinate and grey level.
struct PickLineSample {
  std::int32_t coordinate;
  std::uint16_t level;
};

// One codeword character.
class PDFPartialScanData : public PartialScanData<8> {
 public:
  // Counts in ascending element-weight order.
  struct CharacterCandidate {
    std::uint32_t barTotal;
    std::uint32_t spaceTotal;
    std::uint32_t barMaximum;
    std::uint32_t spaceMaximum;
    std::uint32_t cluster;
    std::uint32_t bars[4];
    std::uint32_t spaces[4];
  };

  explicit PDFPartialScanData(int windowMode = 0) : PartialScanData<8>(windowMode) {}
  // Large modules: counts from the edge-to-similar-edge distances; true when every space keeps a
  // module and they sum to 17.
  bool CalcUnitWidth(bool reverse, Array<int, 4>& bars, Array<int, 4>& spaces) const;
  bool CalcBarSymbolForBigger(bool reverse, BarSymbolForPDF& out) const;
  // Reads the character and measures how well its modules fit the grey levels along the picked
  // line: quality 65,280 for a perfect fit, 32,512 for none, 0 when the levels run against it.
  bool CalcBarSymbol(const StackInterface<PickLineSample>& line, bool bigger, bool reverse, bool inverted,
                     BarSymbolForPDF& out, unsigned short& quality) const;
  // Small modules: counts shared out by element weights.
  bool CalcBarSymbolForSmaller(bool reverse, BarSymbolForPDF& out) const;
  static void SelectCharacterCandidate(const CharacterCandidate& first, const CharacterCandidate& second,
                                       const Array<int, 4>& barWeights, const Array<int, 4>& spaceWeights,
                                       CharacterCandidate& winner);
};

}  // namespace DEC2DZarn
