#include <algorithm>
#include <cstdlib>

#include "core/memory.h"
#include "postal/postal_pipeline.h"

namespace DEC2DZarn {

namespace {

Point PointAt(const LineSegment& line, std::int32_t coordinate) { return PostalLinePoint(line, coordinate); }

unsigned Difference(unsigned a, unsigned b) { return a > b ? a - b : b - a; }

// Dark pixels a pitch to either side of the line, from half a pitch to one and a half past the edge of
// its last bar (line coordinates): the line may have left a turned symbol's thin tracker band, so
// that the bars still to come look like a quiet zone on it. An RM4SCC symbol that lost its last
// character so read its last data character as the check character.
bool BarsBesideTheEnd(const GrayImage& image, const LineSegment& line, std::int32_t lastEnd, std::int32_t pitch,
                      unsigned level) {
  const std::int64_t dx = line.end.x - line.start.x, dy = line.end.y - line.start.y;
  const std::int64_t length = PostalIsqrt(static_cast<std::uint64_t>(dx * dx + dy * dy));
  if (length == 0 || pitch <= 0) return false;
  const Point from = PostalLinePoint(line, lastEnd + pitch / 2), to = PostalLinePoint(line, lastEnd + 3 * pitch / 2);
  const std::int64_t h = std::max<std::int64_t>(2, CommonPostalDecoder::ConvertLineCoordWidthToPixelWidth(
                                                       static_cast<unsigned>(pitch), line));
  for (const int side : {-1, 1}) {
    const int ox = static_cast<int>(-side * h * dy / length), oy = static_cast<int>(side * h * dx / length);
    const Point a{from.x + ox, from.y + oy}, b{to.x + ox, to.y + oy};
    const int steps = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y));
    for (int i = 0; i <= steps; ++i) {
      const int x = a.x + (steps == 0 ? 0 : (b.x - a.x) * i / steps);
      const int y = a.y + (steps == 0 ? 0 : (b.y - a.y) * i / steps);
      if (x < 0 || y < 0 || x >= static_cast<int>(image.width) || y >= static_cast<int>(image.height)) continue;
      if (*image.At(x, y) < level) return true;
    }
  }
  return false;
}

// Paper that must follow a group's last bar for the symbol to end there: a pitch and a half. A line
// that stops at the frame's edge sees no more paper than the frame holds (a symbol held close, its
// quiet zone partly outside the frame); there, paper over the next bar's place, a gap and half a
// bar, shows that no bar follows, as bars come at one pitch.
unsigned EndMargin(const GrayImage& image, const LineSegment& line, unsigned lineCount,
                   const PatternInfoForPostalDecoder& pattern) {
  const unsigned margin = 3 * (pattern.barWidth + pattern.gapWidth) / 2;
  const int edge = static_cast<int>(lineCount) + 4;
  const Point& p = line.end;
  const bool atFrameEdge = p.x <= edge || p.y <= edge || p.x >= static_cast<int>(image.width) - 1 - edge ||
                           p.y >= static_cast<int>(image.height) - 1 - edge;
  return atFrameEdge ? std::min(margin, pattern.gapWidth + pattern.barWidth / 2) : margin;
}

// The new end group's lines again, each turned to the direction of the longest stretch read so
// far: the boundaries fitted to seven turned bars can point ten or fifteen degrees off the symbol,
// and such a line leaves the bars after a few of them, while a long regular run lies along them.
void AddAxisCandidates(const PostalSequentialProcess& process, const GrayImage& image,
                       const StackInterface<PostalDumbbellData>& stack, unsigned margin,
                       StackInterface<CandidatePostalData>* candidates) {
  const PostalDumbbellData* longest = nullptr;
  for (unsigned i = 0; i < stack.Count(); ++i) {
    const PostalDumbbellData& r = stack[i];
    if (r.scanLine.start == r.scanLine.end) continue;
    if (longest == nullptr || r.barCount > longest->barCount) longest = &r;
  }
  if (longest == nullptr) return;
  const std::int64_t ax = longest->scanLine.end.x - longest->scanLine.start.x,
                     ay = longest->scanLine.end.y - longest->scanLine.start.y;
  const std::int64_t reach = std::max(std::abs(ax), std::abs(ay));
  if (reach == 0) return;
  const int extent = static_cast<int>(image.width + image.height);
  RectangleBorder border{};
  process.GetMarginImageRectangle(image, margin, &border);
  const unsigned made = candidates->Count();
  for (unsigned i = 0; i < made; ++i) {
    CandidatePostalData c = (*candidates)[i];
    const LineSegment& s = c.scanLine;
    const std::int64_t dx = s.end.x - s.start.x, dy = s.end.y - s.start.y;
    const int sense = dx * ax + dy * ay < 0 ? -1 : 1;
    const Point far{static_cast<int>(s.start.x + sense * ax * extent / reach),
                    static_cast<int>(s.start.y + sense * ay * extent / reach)};
    LineSegment cut{};
    if (!Geometry::TrimLineSegment(LineSegment{s.start, far}, border, cut)) continue;
    c.scanLine = cut;
    bool known = false;
    for (unsigned j = 0; j < candidates->Count() && !known; ++j) {
      const LineSegment& o = (*candidates)[j].scanLine;
      known = o.start == cut.start && o.end == cut.end;
    }
    if (!known && !candidates->Push(c)) return;
  }
}

}  // namespace

int PostalSecondEncounter::CheckCandidateScanLine(const GrayImage& image, const LineSegment& line, const Point& anchor,
                                                  unsigned lineCount, const PostalDumbbellData& record, bool strict,
                                                  unsigned groupCount, unsigned* threshold, unsigned* count,
                                                  CommonPostalDecoderOutputData* output,
                                                  PatternInfoForPostalDecoder* pattern, ScanElements* iterator,
                                                  PickLineToolSet* tools, StackInterface<unsigned>* positions,
                                                  PostalDecodeData* data) const {
  ++data->lines;
  PtrVector v{};
  process_->CalcApproximativeVector(image, line.start, line.end, true, &v);
  if (!process_->CombineLine(image, line, lineCount, v, tools)) return 0;
  process_->CalcExponentialMovingAverage(record.barWidth < record.spaceWidth ? record.barWidth : record.spaceWidth,
                                         &tools->pick);
  data->scan.Clear();
  positions->Clear();
  unsigned contrast = 0;
  if (!PostalScanLine(*scan_, image, tools->pick, &data->scan, &contrast)) return 0;
  if (data->scan.IsEmpty()) return 0;
  *threshold = contrast > 171 ? 85 : contrast / 2;

  StackInterface<ScanElement>& scan = data->scan;
  *iterator = ScanElements{scan.first, scan.top, scan.first, 1};
  const std::int32_t h = static_cast<std::int32_t>(
      CommonPostalDecoder::ConvertPixelWidthToLineCoordWidth(process_->CalcDistance(line.start, anchor), line));
  const unsigned n = scan.Count();
  unsigned at = n;
  for (unsigned i = 0; i < n; ++i) {
    if (scan[i].end >= h) {
      at = i;
      break;
    }
  }
  if (at < n && scan[at].bright) {
    if (at == 0) {
      at = 2 < n ? 2 : n;
    } else {
      at -= 1;
    }
  }
  iterator->current = scan.first + at;
  tools->line.Set(image, line);
  if (!common_->CheckRegularIntervals(image, tools->line, *iterator, strict, groupCount > 0 ? groupCount - 1 : 0, 3,
                                      *threshold, *threshold / 2, true, output, &scan, positions)) {
    if (output->end) data->abort = true;
    return 0;
  }
  // The check may have merged elements: the iterator runs over the stack as it is now.
  *iterator = ScanElements{scan.first, scan.top, scan.first, 1};
  const unsigned U = output->barCount;
  if (U > 100 || U == 0) return 0;
  *count = U < 7 ? U : 7;
  const int from = static_cast<int>(output->lastBar) - 2 * static_cast<int>(*count) + 2;
  if (from < 0 || output->lastBar >= scan.Count()) return 0;
  iterator->current = scan.first + from;
  common_->GetPatternInfo(*iterator, pattern, *count);
  const unsigned W = CommonPostalDecoder::ConvertLineCoordWidthToPixelWidth(pattern->barWidth, line);
  const unsigned S = CommonPostalDecoder::ConvertLineCoordWidthToPixelWidth(pattern->gapWidth, line);
  const unsigned Z = record.barWidth, Y = record.spaceWidth;
  const bool spacesAgree = (5u * Y < 6u * S && 5u * S < 6u * Y) || Difference(Y, S) < 4;
  if (!spacesAgree && strict) return 0;
  if (5u * Z < 6u * W && 5u * W < 6u * Z) return 1;
  return Difference(Z, W) < 4 ? 1 : 0;
}

int PostalSecondEncounter::NextEncount(const GrayImage& image, unsigned lineCount, bool atTop, bool strict,
                                       const PtrVector& step, bool* end, PickLineToolSet* tools,
                                       PostalDecodeData* data) const {
  StackInterface<PostalDumbbellData>& stack = data->stretches;
  const unsigned records = stack.Count();
  if (records < 2) return 0;
  PostalDumbbellData& R = atTop ? stack[records - 1] : stack[0];
  PostalDumbbellData& N = atTop ? stack[records - 2] : stack[1];
  StackInterface<CandidatePostalData>& candidates = data->ReferCandidatePostalData(R.sideFlag);
  const unsigned n = R.beginPatternCount;
  // The candidate lines run along the middle of the tracker, the part every bar crosses; the lines
  // averaged into them stay within its inner half. Three or five lines of a tall region over a
  // tracker a few pixels high (4 pixels a pitch) showed the tracker bars far lighter than the others,
  // and no candidate held a regular row.
  const unsigned half = R.lengths[0] == 0 ? lineCount : std::max(1u, R.lengths[0] / 2);
  const unsigned lines = half < lineCount ? half : lineCount;

  unsigned positionStorage[CommonPostalDecoderOutputData::kBars];
  StackInterface<unsigned> positions = StackInterface<unsigned>::Over(positionStorage, CommonPostalDecoderOutputData::kBars);
  CommonPostalDecoderOutputData output{};
  PatternInfoForPostalDecoder pattern{};
  ScanElements it{};
  unsigned threshold = 0, count = 0;
  int best = -1;
  unsigned bestU = 0;
  unsigned shortList[PostalDecodeData::kCandidates];
  unsigned shortCount = 0;
  const auto consider = [&](unsigned from) {
    for (unsigned i = from; i < candidates.Count(); ++i) {
      const CandidatePostalData& c = candidates[i];
      if (c.scanLine.start == c.scanLine.end) continue;
      if (!CheckCandidateScanLine(image, c.scanLine, c.anchor, lines, R, strict, n, &threshold, &count, &output,
                                  &pattern, &it, tools, &positions, data))
        continue;
      const unsigned U = output.barCount;
      if (best < 0 || U > bestU) best = static_cast<int>(i), bestU = U;
      if (U <= 7 && shortCount < PostalDecodeData::kCandidates) shortList[shortCount++] = i;
    }
  };
  consider(0);
  // No line ran past the group: the lines drawn from its bars' boundaries may have left the tracker
  // (a group whose bar lengths mislead them: six degrees off on a Mailmark fitted into the frame, its
  // region starting inside the symbol). The lines along the longest run read so far are tried too.
  if (best < 0 || bestU <= n) {
    const unsigned tried = candidates.Count();
    AddAxisCandidates(*process_, image, stack, lineCount, &candidates);
    consider(tried);
  }
  if (best < 0) return 0;
  const CandidatePostalData chosen = candidates[static_cast<unsigned>(best)];
  CheckCandidateScanLine(image, chosen.scanLine, chosen.anchor, lines, R, strict, n, &threshold, &count, &output,
                         &pattern, &it, tools, &positions, data);
  const unsigned U = output.barCount;
  R.endPoints[0] = chosen.scanLine.start;
  R.endPoints[1] = chosen.scanLine.end;
  R.candidatePoint = chosen.anchor;
  if (bestU > n) {
    data->threeLengths = chosen.threeLengths;
  } else {
    bool all = true;
    for (unsigned i = 0; i < shortCount; ++i) all = all && candidates[shortList[i]].threeLengths;
    data->threeLengths = all;
  }
  R.scanLine = chosen.scanLine;
  R.lineCount = lines;
  R.step = step;
  R.intervalStart = static_cast<int>(output.startIndex);
  R.barCount = U;
  R.threshold = threshold;
  R.halfThreshold = threshold / 2;
  frame_->CalcFringeStateValue(&R, &N);
  if (output.lastBar >= data->scan.Count()) return 0;
  it.current = data->scan.first + output.lastBar;

  if (U == n || U + 1 == n) {
    // No bars beyond the group: the symbol ends here when a quiet zone follows.
    const unsigned margin = EndMargin(image, chosen.scanLine, lines, pattern);
    const unsigned level = (pattern.barLevel + pattern.gapLevel) / 2;
    if (!common_->CheckEndMarginCarefully(margin, level, level, it)) return 0;
    const std::int32_t pitch = static_cast<std::int32_t>(pattern.barWidth + pattern.gapWidth);
    if (BarsBesideTheEnd(image, chosen.scanLine, it.current->end, pitch, level)) return 0;
    *end = true;
    return 1;
  }

  // A run that goes past its end group to the symbol's end: when the new group there cannot be
  // tracked (the short bars of a turned symbol's last characters), the end stands on the quiet zone
  // after the run, with the far end taking the near end's bar direction and reach. An empty record
  // closes that end of the stack.
  const auto endsHere = [&]() {
    const unsigned margin = EndMargin(image, chosen.scanLine, lines, pattern);
    const unsigned level = (pattern.barLevel + pattern.gapLevel) / 2;
    ScanElements at = it;
    if (!common_->CheckEndMarginCarefully(margin, level, level, at)) return 0;
    const std::int32_t pitch = static_cast<std::int32_t>(pattern.barWidth + pattern.gapWidth);
    if (BarsBesideTheEnd(image, chosen.scanLine, it.current->end, pitch, level)) return 0;
    if (stack.IsFull()) return 0;
    R.endPoints[1] = PointAt(chosen.scanLine, it.current->end);
    R.endPatternCount = R.beginPatternCount;
    R.sideLines[2] = R.sideLines[0];
    R.sideLines[3] = R.sideLines[1];
    R.lengths[1] = R.lengths[0];
    R.lengths[3] = R.lengths[2];
    R.reach[2] = R.reach[0];
    R.reach[3] = R.reach[1];
    PostalDumbbellData closing;
    closing.sideFlag = !atTop;
    if (atTop) {
      stack.Push(closing);
    } else {
      stack.Advance();
      Memory::Insert(stack.first, stack.Count() * sizeof(PostalDumbbellData), sizeof(PostalDumbbellData), 0, &closing);
    }
    *end = true;
    return 1;
  };

  // Track the new end group backward from the run's last bar.
  ScanElements back{it.last, it.first, it.current, -it.step};
  tools->line.Set(image, chosen.scanLine);
  const LineSegment& line = chosen.scanLine;
  R.endPoints[1] = PointAt(line, back.current->end);
  LineSegment barStorage[PostalBarAnalyzer::kGroupBars];
  StackInterface<LineSegment> bars = StackInterface<LineSegment>::Over(barStorage, PostalBarAnalyzer::kGroupBars);
  int pos = static_cast<int>(positions.Count()) - 1;
  const int total = static_cast<int>(data->scan.Count());
  for (unsigned k = 0; k < count; ++k) {
    const ScanElement& bar = *back.current;
    const unsigned dist = process_->CalcDistance(PointAt(line, bar.end), PointAt(line, bar.end + (bar.end - bar.begin)));
    if (pos < 1) return endsHere();
    const std::int64_t mid = (static_cast<std::int64_t>(static_cast<std::int32_t>(positions[pos - 1])) +
                              static_cast<std::int32_t>(positions[pos])) / 2;
    const Point start = PointAt(line, static_cast<std::int32_t>(mid));
    unsigned short t = 0;
    if (!frame_->GetThreshold(&back, &t)) return endsHere();
    if (!frame_->TryContourTracking(image, line, start, dist, 1, &data->points, true, t, &bars)) return endsHere();
    const int after = static_cast<int>(back.current - data->scan.first) - 2;
    if (after < 0 || after >= total) return endsHere();
    back.current = data->scan.first + after;
    --pos;
  }
  const Point edge = PointAt(line, (back.current + 2)->begin);
  PostalDumbbellData added;
  added.sideFlag = !atTop;
  if (!frame_->CalcNextScanLineSegment(image, line, count, true, edge, R.endPoints[1], lineCount, &bars, &added,
                                       &data->ReferCandidatePostalData(!atTop)))
    return endsHere();
  AddAxisCandidates(*process_, image, stack, lineCount, &data->ReferCandidatePostalData(!atTop));
  R.endPatternCount = added.beginPatternCount;
  R.sideLines[3] = added.sideLines[1];
  R.sideLines[2] = added.sideLines[0];
  R.orientationFlag = added.orientationFlag;
  R.lengths[1] = added.lengths[0];
  R.lengths[3] = added.lengths[2];
  R.reach[2] = added.reach[0];
  R.reach[3] = added.reach[1];
  added.barWidth = CommonPostalDecoder::ConvertLineCoordWidthToPixelWidth(pattern.barWidth, line);
  added.spaceWidth = CommonPostalDecoder::ConvertLineCoordWidthToPixelWidth(pattern.gapWidth, line);
  added.barLevel = pattern.barLevel;
  added.spaceLevel = pattern.gapLevel;
  if (stack.IsFull()) return 0;
  if (atTop) {
    stack.Push(added);
  } else {
    stack.Advance();
    Memory::Insert(stack.first, stack.Count() * sizeof(PostalDumbbellData), sizeof(PostalDumbbellData), 0, &added);
  }
  return 1;
}

}  // namespace DEC2DZarn
