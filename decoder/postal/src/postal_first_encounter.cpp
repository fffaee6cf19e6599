/*
 * Looks along one scan line for a row of regularly spaced bars and prepares both of its ends for
 * being followed further. FirstEncount combines the lines, derives a threshold from the contrast,
 * finds a first bar and has the interval check count the row. It then tracks the contours of up to
 * seven bars at each end, giving up bars where tracking fails. The left end, the middle and the
 * right end are pushed in that order, only after both ends have succeeded; the middle collects
 * many of its values from the two end records.
 */
#include "postal/postal_pipeline.h"

namespace DEC2DZarn {

namespace {

Point PointAt(const LineSegment& line, std::int32_t coordinate) { return PostalLinePoint(line, coordinate); }

// Index of an element pointer within the stack, counted from its first element.
int IndexOf(const StackInterface<ScanElement>& scan, const ScanElement* e) { return static_cast<int>(e - scan.first); }

}  // namespace

int PostalFirstEncounter::FirstEncount(const GrayImage& image, const LineSegment& scanLine, unsigned lineCount,
                                       bool flag, const PtrVector& step, unsigned minCount, PickLineToolSet* tools,
                                       unsigned* bestCount, PostalDecodeData* data) const {
  if (!process_->CombineLine(image, scanLine, lineCount, step, tools)) return 0;
  data->stretches.Clear();
  data->scan.Clear();
  unsigned contrast = 0;
  if (!PostalScanLine(*scan_, image, tools->pick, &data->scan, &contrast)) return 0;
  if (data->scan.Count() < 2) return 0;
  // Half the contrast, but at most 85: a contrast of 100 gives 50, one of 200 gives 85.
  const unsigned t = contrast > 171 ? 85 : contrast / 2;

  // The first bar that stands out from the run before it, in the first half of the line.
  StackInterface<ScanElement>& scan = data->scan;
  const unsigned count = scan.Count();
  int firstBar = -1;
  for (unsigned i = 1; i < count; ++i) {
    const int diff = scan[i].level - scan[i - 1].level;
    if (static_cast<unsigned>(diff < 0 ? -diff : diff) >= t && !scan[i].bright) {
      firstBar = static_cast<int>(i);
      break;
    }
  }
  if (firstBar < 0) return 0;
  if (scan[firstBar].begin >= scan[count - 1].end / 2) return 0;

  tools->line.Set(image, scanLine);
  unsigned positionStorage[CommonPostalDecoderOutputData::kBars];
  StackInterface<unsigned> positions = StackInterface<unsigned>::Over(positionStorage, CommonPostalDecoderOutputData::kBars);
  static_assert(sizeof(CommonPostalDecoderOutputData) < 16384, "the check's output lives on the stack");
  CommonPostalDecoderOutputData output{};
  {
    const ScanElements it{scan.first, scan.top, scan.first + firstBar, 1};
    if (!common_->CheckRegularIntervals(image, tools->line, it, flag, 5, 0, t, t / 4, false, &output, &scan, &positions))
      return 0;
  }
  const unsigned H = output.barCount;
  // The decoder passes its best count so far as minCount, so a line with fewer bars is dropped and
  // one with as many still goes on.
  if (H < minCount || H > 100 || H == 0) return 0;
  const int J = static_cast<int>(output.firstBar), K = static_cast<int>(output.lastBar);
  // The interval check is handed the scan to write to, so the bounds are compared with its count
  // now, not with the one taken before.
  if (J < 0 || K >= static_cast<int>(scan.Count()) || J > K) return 0;

  PostalDumbbellData ends[2];
  PostalDumbbellData middle;
  middle.scanLine = scanLine;
  middle.lineCount = lineCount;
  middle.step = step;
  middle.intervalStart = middle.intervalEnd = J;
  middle.barCount = H;
  middle.threshold = t;
  middle.halfThreshold = t / 4;
  middle.regularInterval.valid = true;
  middle.regularInterval.state = output.snapshots[0];
  middle.regularInterval.smoothedLevel = output.smoothedLevels[0];
  unsigned d = 0;

  LineSegment barStorage[PostalBarAnalyzer::kGroupBars];
  StackInterface<LineSegment> bars = StackInterface<LineSegment>::Over(barStorage, PostalBarAnalyzer::kGroupBars);
  int S0 = J, S1 = K;
  Point outer[2] = {Point{0, 0}, Point{0, 0}};
  int lastAnswer = 0;
  const int positionCount = static_cast<int>(positions.Count());
  for (unsigned s = 0; s < 2; ++s) {
    PostalDumbbellData& record = ends[s];
    unsigned R = H < 7 ? H : 7;
    const int dir = s == 0 ? 1 : -1;
    ScanElements it{};
    it.first = s == 0 ? scan.first : scan.top;
    it.last = s == 0 ? scan.top : scan.first;
    it.step = dir;
    int pos = s == 0 ? 0 : positionCount - 1;  // position list entry of the start bar
    PatternInfoForPostalDecoder pattern{};
    for (;;) {
      const int start = s == 0 ? S0 : S1;
      // The bars of a row lie two elements apart, so seven bars from element 4 end at 16. The
      // right group may not run back past S0, which the left side may have moved inwards.
      if (s == 0 ? S0 + 2 * (static_cast<int>(R) - 1) > K : S1 - 2 * (static_cast<int>(R) - 1) < S0) return 0;
      it.current = scan.first + start;
      outer[s] = s == 0 ? PointAt(scanLine, it.current->begin) : PointAt(scanLine, it.current->end);
      common_->GetPatternInfo(it, &pattern, R);
      record.sideFlag = s == 0;
      bars.Clear();
      unsigned k = 0;
      bool failed = false;
      for (; k < R; ++k) {
        const ScanElement& bar = *it.current;
        const std::int32_t w = bar.end - bar.begin;
        const std::int32_t Z = s == 0 ? bar.begin : bar.end;
        // This is the bar's width in pixels. On the right side Z + w lies outside the bar, which
        // does no harm as only the length is used.
        const unsigned dist = process_->CalcDistance(PointAt(scanLine, Z), PointAt(scanLine, Z + w));
        const int next = pos + dir;
        if (pos < 0 || pos >= positionCount || next < 0 || next >= positionCount) return 0;
        // Tracking starts halfway between this bar's entry and the next one inwards, so a bar
        // without that neighbour ends the search. The sum is taken in 64 bits because two 32-bit
        // positions can overflow.
        const std::int64_t mid = (static_cast<std::int64_t>(static_cast<std::int32_t>(positions[pos])) +
                                  static_cast<std::int32_t>(positions[next])) / 2;
        const Point startPoint = PointAt(scanLine, static_cast<std::int32_t>(mid));
        unsigned short threshold = 0;
        if (!frame_->GetThreshold(&it, &threshold)) return 0;
        if (!frame_->TryContourTracking(image, scanLine, startPoint, dist, 1, &data->points, s == 1, threshold,
                                        &bars)) {
          failed = true;
          break;
        }
        const int here = IndexOf(scan, it.current);
        const int after = here + 2 * dir;
        if (after < 0 || after >= static_cast<int>(scan.Count())) return 0;
        it.current = scan.first + after;
        pos = next;
      }
      if (!failed) break;
      // Five or six tracked bars are enough for a group. A failure at the third bar (k = 2)
      // instead gives up three bars and moves the start by six elements.
      if (k >= 5) {
        R = k;
        break;
      }
      // Give up the bars from the start bar to the failed one and start again further in.
      if (middle.barCount < k + 1) return 0;
      middle.barCount -= k + 1;
      if (s == 0) {
        S0 += 2 * static_cast<int>(k + 1);
        // d counts the bars given up on the left and selects the state that the interval check
        // saved for the new first bar. On the right only S1 moves, and the middle's saved state
        // stays as it is.
        const unsigned dNew = d + k + 1;
        if (dNew >= CommonPostalDecoderOutputData::kBars) return 0;
        middle.intervalStart += 2 * static_cast<int>(k + 1);
        middle.intervalEnd = middle.intervalStart + static_cast<int>(output.removedCounts[d]);
        middle.regularInterval.valid = true;
        middle.regularInterval.state = output.snapshots[dNew];
        middle.regularInterval.smoothedLevel = output.smoothedLevels[dNew];
        d = dNew;
      } else {
        S1 -= 2 * static_cast<int>(k + 1);
      }
      const int after = IndexOf(scan, it.current) + 2 * dir;
      if (after < 0 || after >= static_cast<int>(scan.Count())) return 0;
      // pos still stands on the failed bar, so one step takes it to the bar that the new S0 or S1
      // names.
      pos += dir;
    }
    // The inner edge of the group: the far edge of its last tracked bar.
    const ScanElement& last = *(it.current - 2 * dir);
    // Both ways out of the loop leave it.current one bar beyond the last tracked one, hence the
    // step back by two elements.
    const Point edge = s == 0 ? PointAt(scanLine, last.end) : PointAt(scanLine, last.begin);
    lastAnswer = frame_->CalcNextScanLineSegment(image, scanLine, R, s == 1, edge, outer[s], lineCount, &bars, &record,
                                                 &data->candidates[s]);
    if (lastAnswer == 0) return 0;
    record.barWidth = CommonPostalDecoder::ConvertLineCoordWidthToPixelWidth(pattern.barWidth, scanLine);
    record.spaceWidth = CommonPostalDecoder::ConvertLineCoordWidthToPixelWidth(pattern.gapWidth, scanLine);
    record.barLevel = pattern.barLevel;
    record.spaceLevel = pattern.gapLevel;
    if (s == 0) {
      // The order matters: the middle gets the begin pattern first and then serves as the source
      // of the record's mirrored one. Bar widths and levels of the middle come from this left end
      // only.
      middle.beginPatternCount = record.beginPatternCount;
      middle.SetBeginPatternPoints(record.beginPattern, false);
      record.SetBeginPatternPointsMirror(middle.beginPattern, true);
      middle.barWidth = record.barWidth, middle.spaceWidth = record.spaceWidth;
      middle.barLevel = record.barLevel, middle.spaceLevel = record.spaceLevel;
      middle.sideLines[0] = record.sideLines[1];
      middle.sideLines[1] = record.sideLines[0];
      middle.lengths[0] = record.lengths[0];
      middle.lengths[2] = record.lengths[2];
      middle.reach[0] = record.reach[0], middle.reach[1] = record.reach[1];
      record.reach[0] = record.reach[1] = 0;
    } else {
      // What the right record calls its beginning is the end of the middle. Its lengths and reach
      // go to the places that the left side did not fill, and reach is then cleared here as it was
      // there.
      middle.endPatternCount = record.beginPatternCount;
      middle.sideLines[3] = record.sideLines[1];
      middle.sideLines[2] = record.sideLines[0];
      middle.lengths[1] = record.lengths[0];
      middle.lengths[3] = record.lengths[2];
      middle.orientationFlag = record.orientationFlag;
      middle.reach[2] = record.reach[0], middle.reach[3] = record.reach[1];
      record.reach[0] = record.reach[1] = 0;
    }
  }
  middle.endPoints[0] = outer[0];
  middle.endPoints[1] = outer[1];
  middle.sideFlag = false;
  middle.firstEncounter = true;
  if (!data->stretches.Push(ends[0]) || !data->stretches.Push(middle) || !data->stretches.Push(ends[1])) return 0;
  // Only a line that got this far raises the best count, which then becomes the minimum for the
  // lines after it.
  if (middle.barCount > *bestCount) *bestCount = middle.barCount;
  return lastAnswer;
}

}  // namespace DEC2DZarn
