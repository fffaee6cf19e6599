// What the postal pipeline learns about one candidate symbol: the stretches of its row of bars
// (dumbbells: a run of bars on one scan line with a tracked group at an end), the length classes of
// a tracked group, candidate scan lines beyond the ends, and the state strings for the converters.
// Every capacity is fixed.
#pragma once

#include <cstdint>

#include "core/containers.h"
#include "core/scan_subroutine.h"
#include "core/value_types.h"

namespace DEC2DZarn {

// The regular-interval check's state, kept per bar: current bar, last gap, previous bar, smoothed
// level, the gap reference and the words it moves on from.
struct RegularIntervalState {
  std::uint32_t barWidth;
  std::uint32_t barLevel;
  std::uint32_t gapWidth;
  std::uint32_t gapLevel;
  std::uint32_t previousBarWidth;
  std::uint32_t smoothedLevel;
  std::uint32_t referenceGapWidth;  // 4,294,967,295 until a gap was seen
  std::uint32_t referenceGapLevel;
  std::uint32_t olderBarWidth;
  std::uint32_t previousSmoothedLevel;
  std::uint32_t olderGapWidth;
  std::uint32_t olderGapLevel;

  static RegularIntervalState Initial() {
    RegularIntervalState s{};
    s.referenceGapWidth = s.referenceGapLevel = 4294967295u;
    s.olderGapWidth = s.olderGapLevel = 4294967295u;
    return s;
  }
};

struct RegularIntervalInputData {
  bool valid;
  RegularIntervalState state;
  std::uint32_t smoothedLevel;
};

struct CommonPostalDecoderOutputData {
  static constexpr unsigned kBars = 100;
  unsigned startIndex;
  unsigned firstBar;
  unsigned lastBar;
  unsigned barCount;
  bool end;
  RegularIntervalState snapshots[kBars];
  std::uint32_t smoothedLevels[kBars];
  std::uint32_t removedCounts[kBars];
};

struct PostalBarData {
  std::uint32_t shortAverage, shortPresent, middleAverage, middlePresent, longAverage, longPresent;
  PostalBarData() { Clear(); }
  void Clear() { shortAverage = shortPresent = middleAverage = middlePresent = longAverage = longPresent = 0; }
};

struct CandidatePostalData {
  LineSegment scanLine;
  Point anchor;
  bool threeLengths;
  CandidatePostalData() : scanLine{}, anchor{}, threeLengths(false) {}
};

struct PostalDumbbellData {
  static constexpr unsigned kGroupBars = 7;
  Point endPoints[2];
  LineSegment scanLine;
  unsigned lineCount;
  PtrVector step;
  int intervalStart;
  int intervalEnd;
  unsigned barCount;
  unsigned threshold;
  unsigned halfThreshold;
  bool firstEncounter;
  RegularIntervalInputData regularInterval;
  Line sideLines[4];
  Point beginPattern[kGroupBars][5];
  Point candidatePoint;
  bool fringe[28];
  unsigned reach[4];  // end A top, end A bottom, end B top, end B bottom, in tenths of a pixel
  bool sideFlag;
  bool orientationFlag;
  unsigned beginPatternCount;
  unsigned endPatternCount;
  unsigned lengths[4];  // end A shortest, end B shortest, end A unit, end B unit
  unsigned barWidth;
  unsigned spaceWidth;
  unsigned barLevel;
  unsigned spaceLevel;

  PostalDumbbellData();
  // Copies the first beginPatternCount rows (at most seven), last row first with reverse set.
  void SetBeginPatternPoints(const Point (*rows)[5], bool reverse);
  // Each row's points before its end mark in reverse order, then the end mark (-1, 0).
  void SetBeginPatternPointsMirror(const Point (*rows)[5], bool reverse);
};

// The work record of one candidate.
struct PostalDecodeData {
  static constexpr unsigned kScanElements = 1232;
  static constexpr unsigned kPoints = 1024;  // two per row of a bar walked both ways
  static constexpr unsigned kStretches = 10;
  static constexpr unsigned kCandidates = 42;
  static constexpr unsigned kStates = 100;

  ScanElement scanStorage[kScanElements];
  StackInterface<ScanElement> scan;
  Point pointStorage[kPoints];
  StackInterface<Point> points;
  PostalDumbbellData stretchStorage[kStretches];
  StackInterface<PostalDumbbellData> stretches;
  CandidatePostalData candidateStorage[2][kCandidates];
  StackInterface<CandidatePostalData> candidates[2];
  char stateStorage[kStates];
  StackInterface<char> states;
  char workStorage[kStates];
  StackInterface<char> work;
  bool threeLengths;
  bool reversed;
  bool abort;
  unsigned lines;  // scan lines sampled by the encounters since the driver last cleared it
  Region symbolRegion;
  // The judgment's measured strings of one candidate, for a vote when none reads alone.
  static constexpr unsigned kMeasurements = 16;
  struct Measurement {
    unsigned kind;  // 2 or 3 lengths
    bool reversed;
    bool joined;  // a coarse sweep along the joined line, not stretch by stretch
    unsigned count;
    char states[kStates];
  };
  Measurement measurements[kMeasurements];
  unsigned measurementCount;

  PostalDecodeData();
  PostalDecodeData(const PostalDecodeData&) = delete;
  PostalDecodeData& operator=(const PostalDecodeData&) = delete;
  StackInterface<CandidatePostalData>& ReferCandidatePostalData(bool first) { return candidates[first ? 0 : 1]; }
};

}  // namespace DEC2DZarn
