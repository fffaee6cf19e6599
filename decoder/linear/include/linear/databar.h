// GS1 DataBar omnidirectional and stacked, gathered over the scan lines of one walk: every line adds
// the characters it sees beside a finder pattern to tallies indexed by that finder, and a symbol is
// written once the most frequent characters of a left and a right pair agree with their checksum.
#pragma once

#include <cstdint>

#include "core/decoded_label.h"
#include "core/geometry.h"
#include "linear/bar_symbol_decoder.h"
#include "linear/databar_values.h"

namespace DEC2DZarn {

// Checksum weights of the omnidirectional characters: left outside, left inside, right outside, right inside.
const std::uint8_t (&DataBarOmniWeights())[4][8];
const std::uint8_t (&DataBarExpandedWeights())[24][8];
const std::uint8_t (&DataBarExpandedSequences())[10][11];
// The value of a character side's four module widths (RSSCalculation::CalcRSSValue's) read from a table:
// modules 15, 16 or 17 pick the character kind, group its entry in that kind's group list (0-4), odd the
// side. Widths of 1-8 modules summing to the group side's total are read from the table, others computed.
unsigned DataBarSideValue(int modules, unsigned group, bool odd, const unsigned (&widths)[4]);
// MagnitudeAndIndex::CalcUnitWidthOf<4>(records, total, 1, maxModules, 0), a character side's split.
void DataBarSplitSide(MagnitudeAndIndex (&records)[4], unsigned total, unsigned maxModules);

// Five elements of a finder pattern.
class RSSFinderPartialScanData : public PartialScanData<5> {
 public:
  // value 0-8 omnidirectional, 9-20 expanded; reversed when it matched read backwards.
  bool CalcFinderBarSymbol(BarSymbol& out, bool& reversed) const;
  bool CalcFinderBarSymbolPart(bool reversed, BarSymbol& out) const;
};

// Eight elements of one data character beside a finder.
class RSSPartialScanData : public PartialScanData<8> {
 public:
  bool SetFromRSSFinderPartialScanData(const RSSFinderPartialScanData& finder);
  bool ReverceSetFromRSSFinderPartialScanData(const RSSFinderPartialScanData& finder);
  // The character of `modules` (15, 16 or 17); first packed with weightRow, second with pairedRow.
  bool CalcBarSymbol(int modules, unsigned weightRow, unsigned pairedRow, bool farSide, unsigned regionIndex,
                     BarSymbolForRSS& first, BarSymbolForRSS& second) const;
};

// Packed character value: bits 0-26 value x M + checksum part, 27 the far side, 28-31 the region.
struct RSSValue {
  static constexpr std::uint32_t kFar = 1u << 27;
  static std::uint32_t Low(std::uint32_t v) { return v & (kFar - 1); }
  static unsigned Region(std::uint32_t v) { return v >> 28; }
};

// The scan regions lines came from since the last reset; at most 16, as a value's index has 4 bits.
class RSSRegionCollector {
 public:
  static constexpr unsigned kCapacity = 16;
  void Clear() { count_ = 0; }
  // Index of an equal region, else of the appended one; false when full.
  bool Push(const Region& r, unsigned& index);
  const Region& Get(unsigned i) const { return regions_[i < count_ ? i : 0]; }

 private:
  Region regions_[kCapacity]{};
  unsigned count_ = 0;
};

// What was seen of one pair: two halves of tallies and records, and the finder statistics.
struct RSSPairCandidateMap {
  static constexpr unsigned kCapacity = 64;
  struct Tally {
    std::uint32_t value;
    std::uint32_t count;
  };
  struct Record {
    std::uint32_t value;
    LineSegment segment;
  };
  struct Half {
    Tally tally[kCapacity];
    unsigned tallies = 0;
    Record records[kCapacity];
    unsigned recordCount = 0;

    void AddCandidate(const BarSymbolForRSS& c);
    // Whether the character of `value`, counted over every scan region, is the reading of at least
    // as many lines as every other reading of this half together.
    bool Prevails(std::uint32_t value) const;
    // The most frequent value first.
    void Sort();
  };
  Half half[2];
  RateForTuningCalculator tuning;

  void Clear();
  // Both halves most frequent first; among values tied for the top, a left and a right character seen
  // in the same scan region first.
  void Sort();
};

// Bits most significant first out of a byte string; every read counts down what remains.
class BitReader {
 public:
  BitReader(const std::uint8_t* bytes, unsigned bits) : bytes_(bytes), remaining_(bits) {}
  unsigned Remaining() const { return remaining_; }
  // False, reading nothing, when fewer than n bits remain.
  bool Read(unsigned n, unsigned& value) {
    if (n > remaining_ || n > 24) return false;
    value = 0;
    for (unsigned i = 0; i < n; ++i, ++position_) {
      value = (value << 1) | ((bytes_[position_ / 8] >> (7 - position_ % 8)) & 1u);
    }
    remaining_ -= n;
    return true;
  }
  // The next n bits without reading them; false when fewer remain.
  bool Peek(unsigned n, unsigned& value) const {
    BitReader copy = *this;
    return copy.Read(n, value);
  }

 private:
  const std::uint8_t* bytes_;
  unsigned remaining_;
  unsigned position_ = 0;
};

class RSSDecoder {
 public:
  static constexpr std::uint32_t kSymbology = SYMBOLOGY_GS1_DATABAR;
  static constexpr unsigned kPoints = 640;

  RSSDecoder(const DecoderDetailSettings& detail, const DataBarSettings& settings) : detail_(detail), s_(settings) {}
  RSSDecoder(const RSSDecoder&) = delete;
  RSSDecoder& operator=(const RSSDecoder&) = delete;

  void Initialize() const;
  bool CalcFinderRegions(StackInterface<Region>& regions) const;
  // Where a left pair was read whole and the right finder only with its inside character (the lines
  // ended before the row did): the row on past the left pair, where the right pair lies.
  bool CalcRightPairRegion(Region& out) const;
  int ExecuteBinarization(const GrayImage& image, const Region& region, const PtrLineSegment& line,
                          const ArrayIterator<const ScanElement>& elements) const;
  int Start(DecodedLabel& label) const;
  // The data characters' bits into element strings; false on bits that end early or mean nothing.
  bool MakeExpandedData(BitReader& bits, DecodedLabel& label) const;

 private:
  using Maps = RSSPairCandidateMap[9];
  bool CheckCheckDigit(Maps& left, Maps& right, DecodedLabel& label, unsigned& modules) const;
  bool CheckPair(RSSPairCandidateMap& left, RSSPairCandidateMap& right, unsigned checksum, DecodedLabel& label,
                 unsigned& modules) const;
  bool CalcPairRegion(RSSPairCandidateMap& map, Region& out) const;
  // Appends the start (or end) points of the records of a half that hold the value.
  void CollectPoints(const RSSPairCandidateMap::Half& half, std::uint32_t value, bool ends, StackInterface<Point>& to) const;
  // Whether a left and a right pair lie as the pairs of one symbol do, in one row (oneRow) or in two.
  bool PairsOfOneSymbol(const RSSPairCandidateMap& left, const RSSPairCandidateMap& right, std::uint32_t lo,
                        std::uint32_t li, std::uint32_t ro, std::uint32_t ri, bool& oneRow) const;

  const DecoderDetailSettings& detail_;
  const DataBarSettings& s_;
  mutable RSSRegionCollector regions_;
  mutable GrayImage image_{};  // the frame of the block's lines
  bool CheckExpanded(RSSPairCandidateMap (&maps)[12], DecodedLabel& label, unsigned& modules) const;

  // Positive left, positive right, negative left, negative right.
  mutable RSSPairCandidateMap omni_[4][9];
  // Expanded pairs by finder A1 ... F2, positive and negative.
  mutable RSSPairCandidateMap expanded_[2][12];
  mutable Point leftPoints_[kPoints];
  mutable Point rightPoints_[kPoints];
};

}  // namespace DEC2DZarn
