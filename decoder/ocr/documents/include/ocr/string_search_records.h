// The records and work tables of the OCR G2 edge-tracer string search. Positions of edge points,
// lines and cells are in 1/256 pixel; "along" is the position on the search line, "across" the
// signed distance from it (positive above a horizontal line, right of a vertical one).
#pragma once

#include <cstdint>

#include "core/containers.h"
#include "core/edge_tracer.h"
#include "core/value_types.h"
#include "ocr/document_records.h"

namespace DEC2DZarn {

struct StringSearcherRecords {
  struct Range {
    std::int32_t first;
    std::int32_t last;
    static constexpr Range Empty() { return Range{2147483647, -2147483647 - 1}; }
  };

  // One contour tracer. direction: last move 0 down, 1 left, 2 up, 3 right; 4 and 5 a fresh tracer
  // in either sense. state: 2 a seed not yet out of range, 1 the low end, 0 the high end.
  struct EdgeTracerAndDirection {
    EdgeTracer tracer;
    std::uint32_t direction;
    std::int32_t state;
    std::uint32_t id;
    std::int32_t limit;  // along (pixels) not to be overshot by more than a character height
    bool narrowFlag;     // refreshed in the narrow phase: its points survive a drop
  };

  // Ink extents of one one-pixel column: strong edges darker on the positive-across side (A) and on
  // the negative-across side (B), and the along extent.
  struct HeightRange {
    std::int32_t lowestA;
    std::int32_t highestB;
    std::int32_t lowestB;
    std::int32_t highestA;
    std::int32_t lowestAlong;
    std::int32_t highestAlong;
  };

  struct PointAndEdgePatternAndCoord {
    Point point;
    std::uint32_t pattern;
    std::int32_t gradient;  // |gx| + |gy|
    std::uint32_t id;       // the contour it lies on
    std::int32_t along;
    std::int32_t across;
    HeightRange heights;
  };

  struct PointAndHeight {
    Point point;  // position on the line axis, centre of the ink across it
    std::int32_t height;
  };

  struct BasicRegionAndRange {
    Region region;
    Range across;
    Range along;
    std::int32_t firstAlong;
    std::int32_t lastAlong;
  };

  struct RegionAndRange {
    std::uint8_t character;     // passes the character test
    std::uint8_t normalHeight;  // not taller than the search height
    Region region;
    Range across;
    Range along;
    std::int32_t firstAlong;
    std::int32_t lastAlong;
    std::uint8_t alternative;  // the run's own across range gives a cell worth reading too
    BasicRegionAndRange alternativeCell;
  };

  struct CharacterAndRegionAndRange {
    char character;
    std::int32_t correlation;
    Region region;
    Range across;
    Range along;
    std::int32_t firstAlong;
    std::int32_t lastAlong;
  };

  // A pending point of one tracer walk with the cell it was taken in.
  struct PendingPoint {
    PointAndEdgePatternAndCoord point;
    std::int32_t x;
    std::int32_t y;
  };

  struct PreviousLine {
    Line line;
    std::int32_t height;
  };

  // An edge point's along coordinate and its place: the points are ordered by these, and moved
  // once, instead of being moved whole at every step of the sort.
  struct AlongKey {
    std::int32_t along;
    std::uint32_t index;
  };

  static constexpr unsigned kTracers = 64;
  static constexpr unsigned kPendingPoints = 256;
  static constexpr unsigned kFitPoints = 256;
  static constexpr unsigned kPositions = 752;  // along the line axis; also the per-table capacity
  static constexpr unsigned kBitmapWidth = 752;
  static constexpr unsigned kBitmapHeight = 480;
  static constexpr unsigned kBitmapBytes = kBitmapWidth * kBitmapHeight / 8;
  static constexpr unsigned kEdgePoints = 48128;
  static constexpr unsigned kSlots = 7;
  static constexpr unsigned kCandidates = 64;
};

// The work tables laid over the scratch area from its first byte, in this order. Candidate is the
// recognition's character-and-correlation record.
template <class Candidate>
struct StringSearchTables : StringSearcherRecords {
  // A per-region candidate list over its own block of kCandidates.
  struct CharacterReadingData {
    StackInterface<Candidate> candidates;
  };

  EdgeTracerAndDirection* tracerPool = nullptr;
  StackInterface<EdgeTracerAndDirection*> freeTracers{};
  StackInterface<PendingPoint> pendingPoints{};
  StackInterface<Point> fitPoints{};
  VirtualArray<Range> ink{};
  StackInterface<PointAndHeight> stretches{};
  std::uint8_t* pointsTaken = nullptr;  // bit y * 752 + x
  std::uint8_t* cellsWalked = nullptr;
  StackInterface<PointAndEdgePatternAndCoord> edgePoints{};
  StackInterface<RegionAndRange> positiveRegions{};
  StackInterface<RegionAndRange> negativeRegions{};
  StackInterface<RegionAndRange> scratchRegions{};
  StackInterface<RegionAndRange> workRegions{};
  CharacterAndRegionAndRange* slotResultsA = nullptr;  // kPositions per slot 1..7
  CharacterAndRegionAndRange* slotResultsB = nullptr;
  StackInterface<CharacterAndRegionAndRange> smartRun{};
  StackInterface<CharacterAndRegionAndRange> smartBestRun{};
  StackInterface<CharacterReadingData> candidateLists{};
  Candidate* candidateBlocks = nullptr;  // kCandidates per region of candidateLists
  StackInterface<Candidate> fontCandidates{};
  StackInterface<CharacterOptionalData> characters{};
  VirtualArray<AlongKey> alongKeys{};  // one per edge point
  unsigned usedBytes = 0;

  // Lays every table out from the start of area; false, with nothing usable, when it does not fit.
  bool Lay(const VirtualArray<unsigned char>& area) {
    SharedMemoryDistributor d = SharedMemoryDistributor::Over(area);
    tracerPool = d.Take<EdgeTracerAndDirection>(kTracers);
    auto** freeSlots = d.Take<EdgeTracerAndDirection*>(kTracers);
    auto* pending = d.Take<PendingPoint>(kPendingPoints);
    auto* fit = d.Take<Point>(kFitPoints);
    auto* inkBlock = d.Take<Range>(kPositions);
    auto* stretchBlock = d.Take<PointAndHeight>(kPositions);
    pointsTaken = d.Take<std::uint8_t>(kBitmapBytes);
    cellsWalked = d.Take<std::uint8_t>(kBitmapBytes);
    auto* edges = d.Take<PointAndEdgePatternAndCoord>(kEdgePoints);
    RegionAndRange* regions[4];
    for (auto& r : regions) r = d.Take<RegionAndRange>(kPositions);
    slotResultsA = d.Take<CharacterAndRegionAndRange>(kSlots * kPositions);
    slotResultsB = d.Take<CharacterAndRegionAndRange>(kSlots * kPositions);
    auto* run = d.Take<CharacterAndRegionAndRange>(kPositions);
    auto* best = d.Take<CharacterAndRegionAndRange>(kPositions);
    auto* lists = d.Take<CharacterReadingData>(kPositions);
    candidateBlocks = d.Take<Candidate>(kPositions * kCandidates);
    auto* font = d.Take<Candidate>(kCandidates);
    auto* records = d.Take<CharacterOptionalData>(kPositions);
    auto* keys = d.Take<AlongKey>(kEdgePoints);
    if (keys == nullptr ||tracerPool == nullptr || freeSlots == nullptr || pending == nullptr || fit == nullptr ||
        inkBlock == nullptr || stretchBlock == nullptr || pointsTaken == nullptr || cellsWalked == nullptr ||
        edges == nullptr || regions[0] == nullptr || regions[1] == nullptr || regions[2] == nullptr ||
        regions[3] == nullptr || slotResultsA == nullptr || slotResultsB == nullptr || run == nullptr ||
        best == nullptr || lists == nullptr || candidateBlocks == nullptr || font == nullptr || records == nullptr) {
      *this = StringSearchTables();
      return false;
    }
    freeTracers = StackInterface<EdgeTracerAndDirection*>::Over(freeSlots, kTracers);
    pendingPoints = StackInterface<PendingPoint>::Over(pending, kPendingPoints);
    fitPoints = StackInterface<Point>::Over(fit, kFitPoints);
    ink = VirtualArray<Range>{inkBlock, kPositions};
    stretches = StackInterface<PointAndHeight>::Over(stretchBlock, kPositions);
    edgePoints = StackInterface<PointAndEdgePatternAndCoord>::Over(edges, kEdgePoints);
    positiveRegions = StackInterface<RegionAndRange>::Over(regions[0], kPositions);
    negativeRegions = StackInterface<RegionAndRange>::Over(regions[1], kPositions);
    scratchRegions = StackInterface<RegionAndRange>::Over(regions[2], kPositions);
    workRegions = StackInterface<RegionAndRange>::Over(regions[3], kPositions);
    smartRun = StackInterface<CharacterAndRegionAndRange>::Over(run, kPositions);
    smartBestRun = StackInterface<CharacterAndRegionAndRange>::Over(best, kPositions);
    candidateLists = StackInterface<CharacterReadingData>::Over(lists, kPositions);
    fontCandidates = StackInterface<Candidate>::Over(font, kCandidates);
    characters = StackInterface<CharacterOptionalData>::Over(records, kPositions);
    alongKeys = VirtualArray<AlongKey>{keys, kEdgePoints};
    usedBytes = d.offset;
    return true;
  }

  // The result stack of slot 1..7 (any other number: slot 7) over its block of table A or B.
  StackInterface<CharacterAndRegionAndRange> SlotResults(int slot, bool opposite) const {
    const unsigned s = slot >= 1 && slot <= 7 ? static_cast<unsigned>(slot) : 7u;
    CharacterAndRegionAndRange* base = opposite ? slotResultsB : slotResultsA;
    return StackInterface<CharacterAndRegionAndRange>::Over(base + (s - 1) * kPositions, kPositions);
  }
  // The candidate block of region i of the per-region lists.
  StackInterface<Candidate> CandidateBlock(unsigned i) const {
    return StackInterface<Candidate>::Over(candidateBlocks + (i < kPositions ? i : kPositions - 1) * kCandidates,
                                           kCandidates);
  }
  // Bit of cell (x, y) in a bitmap; false outside 752 x 480.
  static bool Bit(const std::uint8_t* bitmap, int x, int y) {
    if (x < 0 || y < 0 || x >= static_cast<int>(kBitmapWidth) || y >= static_cast<int>(kBitmapHeight)) return false;
    const unsigned i = static_cast<unsigned>(y) * kBitmapWidth + static_cast<unsigned>(x);
    return (bitmap[i >> 3] >> (i & 7)) & 1u;
  }
  static bool SetBit(std::uint8_t* bitmap, int x, int y) {
    if (x < 0 || y < 0 || x >= static_cast<int>(kBitmapWidth) || y >= static_cast<int>(kBitmapHeight)) return false;
    const unsigned i = static_cast<unsigned>(y) * kBitmapWidth + static_cast<unsigned>(x);
    bitmap[i >> 3] = static_cast<std::uint8_t>(bitmap[i >> 3] | (1u << (i & 7)));
    return true;
  }
};

}  // namespace DEC2DZarn
