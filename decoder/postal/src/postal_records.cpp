/*
 * Sets up the working storage of a postal read and copies groups of bar points into a stretch
 * record. Both copy methods take their row count from beginPatternCount, so it must be set first.
 * A row holds up to five points, and an x of -1 ends it early.
 */
#include "postal/postal_records.h"

namespace DEC2DZarn {

PostalDumbbellData::PostalDumbbellData()
    : endPoints{},
      scanLine{},
      lineCount(0),
      step{0},
      intervalStart(0),
      intervalEnd(0),
      barCount(0),
      threshold(0),
      halfThreshold(0),
      firstEncounter(false),
      regularInterval{false, RegularIntervalState{}, 0},
      sideLines{},
      beginPattern{},
      candidatePoint{},
      fringe{},
      reach{},
      sideFlag(false),
      orientationFlag(false),
      beginPatternCount(0),
      endPatternCount(0),
      lengths{},
      barWidth(0),
      spaceWidth(0),
      barLevel(0),
      spaceLevel(0) {}

// With reverse and three bars, row 0 takes source row 2. All five points are copied, end mark
// included; rows from n on keep their old contents.
void PostalDumbbellData::SetBeginPatternPoints(const Point (*rows)[5], bool reverse) {
  const unsigned n = beginPatternCount < kGroupBars ? beginPatternCount : kGroupBars;
  for (unsigned i = 0; i < n; ++i) {
    const Point* source = rows[reverse ? n - 1 - i : i];
    for (unsigned j = 0; j < 5; ++j) beginPattern[i][j] = source[j];
  }
}

// Turns the points within each row end for end. The source must not be beginPattern itself, as
// points would be overwritten before they are read.
void PostalDumbbellData::SetBeginPatternPointsMirror(const Point (*rows)[5], bool reverse) {
  const unsigned n = beginPatternCount < kGroupBars ? beginPatternCount : kGroupBars;
  for (unsigned i = 0; i < n; ++i) {
    const Point* source = rows[i];
    Point* row = beginPattern[reverse ? n - 1 - i : i];
    // Stopping at 4 leaves the fifth slot for the end mark: a, b, c, -1 becomes c, b, a, -1.
    unsigned k = 0;
    while (k < 4 && source[k].x != -1) ++k;
    for (unsigned j = 0; j < k; ++j) row[j] = source[k - 1 - j];
    row[k] = Point{-1, 0};
  }
}

PostalDecodeData::PostalDecodeData()
    : scanStorage{},
      scan(StackInterface<ScanElement>::Over(scanStorage, kScanElements)),
      pointStorage{},
      points(StackInterface<Point>::Over(pointStorage, kPoints)),
      stretchStorage{},
      stretches(StackInterface<PostalDumbbellData>::Over(stretchStorage, kStretches)),
      candidateStorage{},
      candidates{StackInterface<CandidatePostalData>::Over(candidateStorage[0], kCandidates),
                 StackInterface<CandidatePostalData>::Over(candidateStorage[1], kCandidates)},
      stateStorage{},
      states(StackInterface<char>::Over(stateStorage, kStates)),
      workStorage{},
      work(StackInterface<char>::Over(workStorage, kStates)),
      threeLengths(false),
      reversed(false),
      abort(false),
      lines(0),
      symbolRegion{},
      measurements{},
      measurementCount(0) {}

}  // namespace DEC2DZarn
