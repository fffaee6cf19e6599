#include <algorithm>
#include <cstdlib>

#include "core/memory.h"
#include "postal/postal_pipeline.h"

namespace DEC2DZarn {

namespace {

void RemoveRecord(StackInterface<PostalDumbbellData>* stack, unsigned index) {
  const unsigned n = stack->Count();
  if (index >= n) return;
  Memory::Delete(stack->first, n * sizeof(PostalDumbbellData), sizeof(PostalDumbbellData), index);
  stack->Pop();
}

}  // namespace

int PostalLastPatternJudgment::JudgePattern(const GrayImage& image, bool flag, PickLineToolSet* tools,
                                            PostalDecodeData* data, DecodedLabel& label) const {
  lastPass_ = kNoPass;
  StackInterface<PostalDumbbellData>& stack = data->stretches;
  // The two end records show no bars beyond the symbol.
  RemoveRecord(&stack, 0);
  stack.Pop();
  for (unsigned i = 0; i < stack.Count(); ++i) {
    if (stack[i].firstEncounter && stack[i].barCount < 10) {
      if (i != 0 && i + 1 != stack.Count()) RemoveRecord(&stack, i);
      break;
    }
  }
  if (stack.IsEmpty()) return 0;

  const bool two = propertys_->IsEnabledTypeTwoSymbol(), three = propertys_->IsEnabledTypeThreeSymbol();
  unsigned kinds[2] = {0, 0};
  unsigned kindCount = 0;
  if (data->threeLengths) {
    if (three) kinds[kindCount++] = 3;
  } else if (two) {
    kinds[kindCount++] = 2;
    if (three) kinds[kindCount++] = 3;
  } else if (three) {
    kinds[kindCount++] = 3;
  }

  // The joined line spans every stretch, so it crosses at least as many bars as the longest one. A
  // joined line that drifts off the tracker band at a tilted end loses the last bars; what is left
  // can still pass a weak check (RM4SCC read its last data character as the check character).
  unsigned longest = 0;
  for (unsigned i = 0; i < stack.Count(); ++i) longest = stack[i].barCount > longest ? stack[i].barCount : longest;
  auto wholeLine = [&]() { return data->states.Count() >= longest; };

  CommonPostalDecoderOutputData output{};
  unsigned maxStates = 0;
  PostalDumbbellData joined;
  // Carried from one bar-height call to the next through all the passes.
  LineSegment previous{};

  // The fine attempts: the joined line as found and shifted across the bars by a third of the pitch
  // at either end. Each fills the state string from tracked bar lengths.
  JointDumbbellData(stack, &joined);
  const PostalDumbbellData base = joined;
  const Point P = base.endPoints[0], Q = base.endPoints[1];
  Vector w{0, 0};
  process_->CalcApproximativeVector(image, P, Q, true, &w);
  unsigned L = base.barWidth + base.spaceWidth;
  if (L == 0) L = 1;
  const Vector off{static_cast<int>(L) * w.x / 3, static_cast<int>(L) * w.y / 3};
  const Point ends[5][2] = {{P, Q},
                            {Point{P.x + off.x, P.y + off.y}, Q},
                            {P, Point{Q.x + off.x, Q.y + off.y}},
                            {Point{P.x - off.x, P.y - off.y}, Q},
                            {P, Point{Q.x - off.x, Q.y - off.y}}};
  auto fineAttempt = [&](const Point (&e)[2], unsigned kind) {
    joined = base;
    joined.endPoints[0] = e[0];
    joined.endPoints[1] = e[1];
    ExtendedLineSegment(2 * (base.barWidth + base.spaceWidth), &joined);
    data->states.Clear();
    if (!process_->IsInImage(image, 1, joined.scanLine)) return false;
    return CalcBarHightFine(image, flag, kind == 3, kJoined, tools, joined, &output, data) != 0 && wholeLine();
  };
  // A second measurement of the same bars: a fine attempt (other than the one at index skip) that
  // gives the same string.
  auto measuredAgain = [&](unsigned kind, int skip) {
    char first[PostalDecodeData::kStates];
    const unsigned n = data->states.Count();
    for (unsigned i = 0; i < n; ++i) first[i] = data->states[i];
    const bool reversed = data->reversed;
    const Region region = data->symbolRegion;
    bool same = false;
    for (int i = 0; i < 5 && !same; ++i) {
      if (i == skip || !fineAttempt(ends[i], kind) || data->states.Count() != n || data->reversed != reversed) continue;
      same = true;
      for (unsigned j = 0; j < n && same; ++j) same = data->states[j] == first[j];
    }
    data->symbolRegion = region;
    return same;
  };
  // The bars between the symbol's tracked ends, counted at the pitch the first encounter measured
  // over its own run, agree with the string within two bars. A joined line that lost a character at
  // an end reads as a shorter text that a code without a check takes (KIX one character short).
  std::uint64_t spanLength = 0, runLength = 0;
  unsigned runBars = 0;
  for (unsigned i = 0; i < stack.Count(); ++i) {
    if (!stack[i].firstEncounter || stack[i].barCount < 8) continue;
    const auto length16 = [](const Point& a, const Point& b) {
      const std::int64_t dx = b.x - a.x, dy = b.y - a.y;
      return static_cast<std::uint64_t>(PostalIsqrt(static_cast<std::uint64_t>(256 * (dx * dx + dy * dy))));
    };
    runLength = length16(stack[i].endPoints[0], stack[i].endPoints[1]);
    runBars = stack[i].barCount;
    spanLength = length16(base.endPoints[0], base.endPoints[1]);
  }
  // Too few bars for any code switched on: no measurement can read them. A run of a few regular
  // bars in another symbol (a guard, a timing pattern) that the search hands over took every pass of
  // the judgment on ordinary frames. Two bars of margin for the estimate.
  unsigned most = 0;
  if (stack.Count() == 1) {
    most = stack[0].barCount;
  } else if (runLength != 0) {
    most = static_cast<unsigned>((spanLength * (2 * runBars - 1)) / (2 * runLength)) + 1;
  }
  if (most != 0 && !propertys_->IsApproximatelyEqualTotheBarNumber(most + 2)) return 0;
  auto countHolds = [&]() {
    if (runLength == 0) return true;
    // A run of b bars spans b - 1/2 pitches from outer edge to outer edge; in sixteenths of a bar.
    const std::uint64_t expected = (16 * spanLength * (2 * runBars - 1)) / (2 * runLength) + 8;
    const std::uint64_t n = 16ull * data->states.Count();
    return (n > expected ? n - expected : expected - n) < 48;
  };
  data->measurementCount = 0;
  // Kept before it is offered: a string of the right length that no converter takes alone.
  auto keep = [&](unsigned kind, bool joinedPass = false) {
    if (data->measurementCount >= PostalDecodeData::kMeasurements) return true;
    PostalDecodeData::Measurement& m = data->measurements[data->measurementCount++];
    m.kind = kind, m.reversed = data->reversed, m.count = data->states.Count(), m.joined = joinedPass;
    for (unsigned i = 0; i < m.count; ++i) m.states[i] = data->states[i];
    return true;
  };
  // The coarse sweep counts a bar on a sample line when it shows two dark samples. Bars under two
  // pixels show one or two depending on where they fall, so on every line the same bars drop out,
  // periodically, and the string can still pass a check of a character or two (a Planet symbol read
  // as all fives, or as the UK 4-state "777777777ESSSS"). With such bars a coarse read stands only
  // when a fine attempt measures the same string, unless error correction or a long check covers
  // it. A code without any check (KIX) always needs the second measurement: a bar misjudged at a
  // tilted end once changed its first character. So does a read that used up the code's error
  // correction (Australia Post with two symbols corrected).
  // Every read: no bar just beyond the measured symbol's ends (an RM4SCC line that stopped four
  // bars short read its last data character as the check character: "LU178XE1A").
  const unsigned quietLevel = (base.barLevel + base.spaceLevel) / 2;
  auto quietEnds = [&]() { return PostalQuietBeyondEnds(image, data->symbolRegion, data->states.Count(), quietLevel); };
  // The same string from the other coarse sweep, along the joined line against stretch by stretch:
  // sample lines of their own, so a KIX read (no check) stands on two measurements even where the
  // tracked bar lengths of the fine attempts fail (a blurred or turned symbol).
  auto sweptAgain = [&](unsigned kind, bool joinedPass) {
    // One stretch: the joined line is that stretch's own line, no second measurement.
    if (stack.Count() < 2) return false;
    const unsigned n = data->states.Count();
    for (unsigned m = 0; m < data->measurementCount; ++m) {
      const PostalDecodeData::Measurement& e = data->measurements[m];
      if (e.kind != kind || e.joined == joinedPass || e.reversed != data->reversed || e.count != n) continue;
      bool same = true;
      for (unsigned i = 0; i < n && same; ++i) same = e.states[i] == data->states[i];
      if (same) return true;
    }
    return false;
  };
  // Bars of two pixels and more. The pixel widths of bar and space are each rounded down (a pitch of
  // 4 pixels shows as 2 + 1 or 1 + 1), so the pitch over the first encounter's run decides where
  // there is one: 4 pixels and more; 3.5 pixels keeps the second measurement.
  const bool twoPixelBars = base.barWidth >= 2 ||
                            (runLength != 0 && 2 * runLength >= 60ull * (2 * runBars - 1));
  // The same string swept along the joined line moved by a third of the pitch at either end: the
  // second measurement of a symbol that one stretch covers (the joined line is then that stretch's
  // own), where the tracked bar lengths of a turned symbol fail.
  auto sweptShifted = [&](unsigned kind, BarHeightConverter::BAR_HEIGHT_JUDGE_TYPE judge) {
    char first[PostalDecodeData::kStates];
    const unsigned n = data->states.Count();
    for (unsigned i = 0; i < n; ++i) first[i] = data->states[i];
    const bool reversed = data->reversed;
    const Region region = data->symbolRegion;
    unsigned agree = 0;
    for (int i = 1; i < 5; ++i) {
      joined = base;
      joined.endPoints[0] = ends[i][0];
      joined.endPoints[1] = ends[i][1];
      ExtendedLineSegment(joined.barWidth < joined.spaceWidth ? joined.barWidth : joined.spaceWidth, &joined);
      data->states.Clear();
      if (!process_->IsInImage(image, 1, joined.scanLine)) continue;
      LineSegment side{};
      if (CalcBarHight(image, flag, kind == 3, judge, kJoined, tools, joined, stack.Count(), previous, &output, &side,
                       data) == 0)
        continue;
      bool same = data->states.Count() == n && data->reversed == reversed;
      for (unsigned j = 0; j < n && same; ++j) same = data->states[j] == first[j];
      agree += same ? 1 : 0;
    }
    // Three of the four lines: a character misjudged at a turned end reads alike on one or two of
    // them. Bars under two pixels drop out alike on every line, so no second measurement there.
    const bool same = agree >= 3 && base.barWidth + base.spaceWidth >= 4;
    data->states.Clear();
    for (unsigned i = 0; i < n; ++i) data->states.Push(first[i]);
    data->reversed = reversed;
    data->symbolRegion = region;
    return same;
  };
  auto coarseStands = [&](unsigned kind, bool joinedPass, BarHeightConverter::BAR_HEIGHT_JUDGE_TYPE judge) {
    if (kind == 3) {
      if (accepted_->NeedsSecondMeasurement())
        return sweptAgain(3, joinedPass) || sweptShifted(3, judge) || measuredAgain(3, -1);
      return twoPixelBars || accepted_->ChecksStrongly() || measuredAgain(3, -1);
    }
    return twoPixelBars || measuredAgain(2, -1);
  };

  for (unsigned kk = 0; kk < kindCount; ++kk) {
    const unsigned k = kinds[kk];
    for (unsigned j = 0; j < 4; ++j) {
      const auto judge = static_cast<BarHeightConverter::BAR_HEIGHT_JUDGE_TYPE>(j);
      data->states.Clear();
      JointDumbbellData(stack, &joined);
      ExtendedLineSegment(joined.barWidth < joined.spaceWidth ? joined.barWidth : joined.spaceWidth, &joined);
      if (process_->IsInImage(image, 1, joined.scanLine)) {
        const int ok = CalcBarHight(image, flag, k == 3, judge, kJoined, tools, joined, stack.Count(), previous, &output,
                                    &previous, data);
        if (data->states.Count() > maxStates) maxStates = data->states.Count();
        if (ok != 0 && wholeLine() && countHolds() && keep(k, true) && ConvertToCharacter(k, data, label) != 0 &&
            quietEnds() && coarseStands(k, true, judge))
          return lastPass_ = kCoarseJoined, 1;
      }
      data->states.Clear();
      bool all = true;
      for (unsigned i = 0; i < stack.Count(); ++i) {
        if (CalcBarHight(image, flag, k == 3, judge, kPerRecord, tools, stack[i], i, previous, &output, &previous,
                         data) == 0) {
          all = false;
          break;
        }
      }
      if (data->states.Count() > maxStates) maxStates = data->states.Count();
      if (all && countHolds() && keep(k) && ConvertToCharacter(k, data, label) != 0 && quietEnds() &&
          coarseStands(k, false, judge))
        return lastPass_ = kCoarsePerRecord, 1;
    }
  }

  // The fine passes run when a coarse pass saw about a symbol's bars, or, when none measured at all
  // (a 2-state symbol turned 30 degrees), when the tracked ends hold that many.
  if (!propertys_->IsApproximatelyEqualTotheBarNumber(maxStates > most ? maxStates : most)) return 0;
  static const unsigned kFineKinds[2] = {3, 2};
  for (unsigned kind : kFineKinds) {
    if (kind == 3 ? !three : !two) continue;
    for (int i = 0; i < 5; ++i) {
      if (fineAttempt(ends[i], kind) && countHolds() && keep(kind) && ConvertToCharacter(kind, data, label) != 0 &&
          quietEnds() && (!accepted_->NeedsSecondMeasurement() || measuredAgain(kind, i)))
        return lastPass_ = kFine, 1;
    }
  }
  // The 4-state measurements disagree at a bar or two (a tilted end, a thin tracker band): their
  // bar-by-bar majority, a bar without one tried both ways. A voted read stands only with error
  // correction or a long check behind it: the majority of 2-state strings of bars a pixel wide was
  // the all-fives string, which passes the check digit.
  PostalTie ties[2];
  unsigned tieCount = 0;
  if (three && PostalVoteStates(3, data, ties, &tieCount) && countHolds()) {
    char first[2];
    for (unsigned t = 0; t < tieCount; ++t) first[t] = data->states[ties[t].bar];
    for (unsigned pick = 0; pick < (1u << tieCount); ++pick) {
      for (unsigned t = 0; t < tieCount; ++t) data->states[ties[t].bar] = (pick >> t) & 1 ? ties[t].other : first[t];
      if (ConvertToCharacter(3, data, label) != 0 && accepted_->ChecksStrongly() &&
          !accepted_->NeedsSecondMeasurement() && quietEnds())
        return lastPass_ = kVoted, 1;
    }
  }
  return 0;
}

bool PostalVoteStates(unsigned kind, PostalDecodeData* data, PostalTie* ties, unsigned* tieCount) {
  *tieCount = 0;
  const unsigned n = data->measurementCount;
  // The length and direction most measurements of the kind share.
  unsigned best = n, support = 0;
  for (unsigned i = 0; i < n; ++i) {
    const PostalDecodeData::Measurement& a = data->measurements[i];
    if (a.kind != kind || a.count == 0) continue;
    unsigned same = 0;
    for (unsigned j = 0; j < n; ++j) {
      const PostalDecodeData::Measurement& b = data->measurements[j];
      same += b.kind == kind && b.count == a.count && b.reversed == a.reversed;
    }
    if (same > support) best = i, support = same;
  }
  if (support < 3) return false;
  const PostalDecodeData::Measurement& model = data->measurements[best];
  data->states.Clear();
  for (unsigned bar = 0; bar < model.count; ++bar) {
    unsigned votes[4] = {0, 0, 0, 0};
    for (unsigned j = 0; j < n; ++j) {
      const PostalDecodeData::Measurement& b = data->measurements[j];
      if (b.kind != kind || b.count != model.count || b.reversed != model.reversed) continue;
      const int s = b.states[bar];
      if (s >= 0 && s < 4) ++votes[s];
    }
    // The most frequent state, and the next one when the first has no majority.
    int winner = 0, next = -1;
    for (int s = 1; s < 4; ++s)
      if (votes[s] > votes[winner]) winner = s;
    for (int s = 0; s < 4; ++s)
      if (s != winner && votes[s] > 0 && (next < 0 || votes[s] > votes[next])) next = s;
    if (2 * votes[winner] <= support && next >= 0) {
      if (*tieCount == 2) return false;
      ties[(*tieCount)++] = PostalTie{bar, static_cast<char>(next)};
    }
    if (!data->states.Push(static_cast<char>(winner))) return false;
  }
  data->reversed = model.reversed;
  return true;
}

bool PostalQuietBeyondEnds(const GrayImage& image, const Region& region, unsigned bars, unsigned level) {
  if (bars < 2) return true;
  const Point* c = region.corner;
  // The symbol's height: the longer end side.
  const auto longest = [](const Point& a, const Point& b) { return std::abs(b.x - a.x) + std::abs(b.y - a.y); };
  const bool firstLonger = longest(c[0], c[3]) >= longest(c[1], c[2]);
  const int hx = firstLonger ? c[3].x - c[0].x : c[2].x - c[1].x, hy = firstLonger ? c[3].y - c[0].y : c[2].y - c[1].y;
  const int span = static_cast<int>(8 * (bars - 1));
  for (int end = 0; end < 2; ++end) {
    const Point& p = end == 0 ? c[0] : c[1];
    const Point& q = end == 0 ? c[3] : c[2];
    const Point& other = end == 0 ? c[1] : c[0];
    const int mx = (p.x + q.x) / 2, my = (p.y + q.y) / 2;
    const int ux = p.x - other.x, uy = p.y - other.y;  // away from the other end, the symbol's length
    for (int eighths = 6; eighths <= 12; ++eighths) {
      const int cx = mx + ux * eighths / span, cy = my + uy * eighths / span;
      // Across the whole height and a fifth more.
      const Point a{cx - 3 * hx / 5, cy - 3 * hy / 5}, b{cx + 3 * hx / 5, cy + 3 * hy / 5};
      const int steps = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y));
      for (int i = 0; i <= steps; ++i) {
        const int x = a.x + (steps == 0 ? 0 : (b.x - a.x) * i / steps);
        const int y = a.y + (steps == 0 ? 0 : (b.y - a.y) * i / steps);
        if (x < 0 || y < 0 || x >= static_cast<int>(image.width) || y >= static_cast<int>(image.height)) continue;
        if (*image.At(x, y) < level) return false;
      }
    }
  }
  return true;
}

int PostalLastPatternJudgment::ConvertToCharacter(unsigned kind, PostalDecodeData* data, DecodedLabel& label) const {
  if (kind == 3) {
    data->work.Clear();
    if (!data->states.IsEmpty()) {
      ArrayIterator<const char> backward{data->states.top, data->states.first, data->states.top, -1};
      heights_->FlipVertical(&backward, &data->work);
    }
    for (PostalConverter* c : converters_->converter) {
      if (!c->IsFourState()) continue;
      bool usedRotated = false;
      if (c->Start(data->states, data->work, &usedRotated, &label) != 0) {
        accepted_ = c;
        process_->ReverseRegion(usedRotated, &data->symbolRegion);
        return 1;
      }
    }
    return 0;
  }
  for (PostalConverter* c : converters_->converter) {
    if (c->IsFourState()) continue;
    if (c->Start(data->reversed, data->states, &label) != 0) {
      accepted_ = c;
      process_->ReverseRegion(data->reversed, &data->symbolRegion);
      return 1;
    }
  }
  return 0;
}

int PostalLastPatternJudgment::GetBlackAndWhitePoint(const GrayImage& image, bool flag, COMBINING_MODE mode,
                                                     PickLineToolSet* tools, const PostalDumbbellData& record,
                                                     ScanElements* iterator, CommonPostalDecoderOutputData* output,
                                                     PostalDecodeData* data, StackInterface<unsigned>* positions) const {
  tools->pick.Clear();
  const unsigned n = mode == kPerRecord ? record.lineCount : 1;
  const PtrVector v = mode == kPerRecord ? record.step : PtrVector{0};
  if (!process_->CombineLine(image, record.scanLine, n, v, tools)) return 0;
  if (!record.firstEncounter) {
    process_->CalcExponentialMovingAverage(record.barWidth < record.spaceWidth ? record.barWidth : record.spaceWidth,
                                           &tools->pick);
  }
  data->scan.Clear();
  unsigned contrast = 0;
  if (!PostalScanLine(*scan_, image, tools->pick, &data->scan, &contrast)) return 0;
  StackInterface<ScanElement>& scan = data->scan;
  const int count = static_cast<int>(scan.Count());
  RegularIntervalInputData block = record.regularInterval;
  int from = record.intervalStart;
  if (record.firstEncounter) {
    block.valid = true;
    from = record.intervalEnd;
  }
  if (from < 0 || from >= count) return 0;
  *iterator = ScanElements{scan.first, scan.top, scan.first + from, 1};
  unsigned minBars = 0, maxBars = 0, t = 0, t2 = 0;
  if (mode == kPerRecord) {
    minBars = maxBars = record.barCount;
    t = record.threshold;
    t2 = record.halfThreshold;
  } else {
    if (iterator->current->bright) {
      if (from + 1 >= count) return 0;
      ++iterator->current;
    }
    minBars = 5;
    t = contrast > 171 ? 85 : contrast / 2;
    t2 = contrast > 171 ? 21 : contrast / 8;
  }
  positions->Clear();
  tools->line.Set(image, record.scanLine);
  return common_->CheckRegularIntervals(image, tools->line, *iterator, flag, minBars, maxBars, t, t2, block, output,
                                        &scan, positions)
             ? 1
             : 0;
}

int PostalLastPatternJudgment::CalcBarHight(const GrayImage& image, bool flag, bool threeLengths,
                                            BarHeightConverter::BAR_HEIGHT_JUDGE_TYPE judge, COMBINING_MODE mode,
                                            PickLineToolSet* tools, const PostalDumbbellData& record, unsigned index,
                                            const LineSegment& previous, CommonPostalDecoderOutputData* output,
                                            LineSegment* sideOut, PostalDecodeData* data) const {
  unsigned positionStorage[CommonPostalDecoderOutputData::kBars];
  StackInterface<unsigned> positions = StackInterface<unsigned>::Over(positionStorage, CommonPostalDecoderOutputData::kBars);
  ScanElements it{};
  if (GetBlackAndWhitePoint(image, flag, mode, tools, record, &it, output, data, &positions) == 0) return 0;
  StackInterface<ScanElement>& scan = data->scan;
  it = ScanElements{scan.first, scan.top, scan.first, 1};
  const unsigned count = scan.Count();
  if (output->firstBar >= count || output->lastBar >= count) return 0;
  unsigned s[2] = {0, 0}, r[2] = {0, 0};
  if (judge == BarHeightConverter::kFromReach) {
    for (unsigned i = 0; i < 2; ++i) {
      s[i] = record.reach[i] < 10 ? record.lengths[0] + record.lengths[2] : record.reach[i] / 10;
      r[i] = record.reach[2 + i] < 10 ? record.lengths[1] + record.lengths[3] : record.reach[2 + i] / 10;
    }
  } else {
    const std::int32_t span = scan[count - 1].end - scan[0].begin;
    if (span <= 0 || !heights_->EstimateBarEdgeHeight(static_cast<unsigned>(span), judge, positions, s, r)) return 0;
  }
  Point ends[2] = {Point{0, 0}, Point{0, 0}};
  tools->line.CalcLineCoordPoint(image, scan[output->firstBar].begin, ends[0]);
  tools->line.CalcLineCoordPoint(image, scan[output->lastBar].end, ends[1]);
  LineSegment sideA[2] = {}, sideB[2] = {};
  heights_->CalcSideLine(image, threeLengths, record, ends, s, r, sideA, sideB);
  for (unsigned i = 0; i < 2; ++i) {
    if (!process_->IsInImage(image, 1, sideA[i]) || !process_->IsInImage(image, 1, sideB[i])) return 0;
  }
  Region& region = data->symbolRegion;
  if (mode == kPerRecord) {
    heights_->SetPostalRegion(image, record.sideFlag, index, sideA, sideB, &region);
  } else {
    region.corner[0] = sideA[0].end;
    region.corner[1] = sideB[0].end;
    region.corner[2] = sideB[1].end;
    region.corner[3] = sideA[1].end;
    if (!threeLengths) {
      if (record.orientationFlag) {
        region.corner[0] = ends[0], region.corner[1] = ends[1];
      } else {
        region.corner[3] = ends[0], region.corner[2] = ends[1];
      }
    }
  }
  unsigned overlap = 0;
  if (!heights_->CalcOverlapBarAmount(image, record, it, *output, *data, previous, *tools, &overlap)) return 0;
  *sideOut = record.sideFlag ? sideA[0] : sideB[0];
  if (output->barCount > BarHeightConverter::kMaxBars) return 0;
  if (record.intervalStart < 0 || static_cast<unsigned>(record.intervalStart) >= count) return 0;
  it.current = scan.first + record.intervalStart;
  unsigned heights[2][BarHeightConverter::kMaxBars] = {};
  heights_->CalcBarHeight(image, threeLengths, 6, s, r, record, *output, sideA, sideB, it, positions, tools, heights);
  if (!heights_->ConvertBarHightToStateValue(threeLengths, record, 6, heights[0], heights[1], output->barCount, data))
    return 0;
  return heights_->CombineStateValueData(output->barCount, record, overlap, data) ? 1 : 0;
}

int PostalLastPatternJudgment::CalcBarHightFine(const GrayImage& image, bool flag, bool threeLengths,
                                                COMBINING_MODE mode, PickLineToolSet* tools,
                                                const PostalDumbbellData& record,
                                                CommonPostalDecoderOutputData* output, PostalDecodeData* data) const {
  unsigned positionStorage[CommonPostalDecoderOutputData::kBars];
  StackInterface<unsigned> p = StackInterface<unsigned>::Over(positionStorage, CommonPostalDecoderOutputData::kBars);
  ScanElements it{};
  if (GetBlackAndWhitePoint(image, flag, mode, tools, record, &it, output, data, &p) == 0) return 0;
  const unsigned a = output->barCount;
  if (!propertys_->IsAnySymbol(a) || a > BarHeightConverter::kMaxBars || a == 0) return 0;
  StackInterface<ScanElement>& scan = data->scan;
  if (output->firstBar >= scan.Count()) return 0;
  it = ScanElements{scan.first, scan.top, scan.first + output->firstBar, 1};
  LineSegment barStorage[BarHeightConverter::kMaxBars];
  StackInterface<LineSegment> bars = StackInterface<LineSegment>::Over(barStorage, BarHeightConverter::kMaxBars);
  int widths[BarHeightConverter::kMaxBars] = {};
  const LineSegment& line = record.scanLine;
  for (unsigned k = 0; k < a; ++k) {
    if (k + 1 >= p.Count()) return 0;
    Point A{0, 0}, B{0, 0}, start{0, 0};
    A = PostalLinePoint(line, static_cast<std::int32_t>(p[k]));
    B = PostalLinePoint(line, static_cast<std::int32_t>(p[k + 1]));
    const std::int64_t mid = (static_cast<std::int64_t>(static_cast<std::int32_t>(p[k])) +
                              static_cast<std::int32_t>(p[k + 1])) / 2;
    start = PostalLinePoint(line, static_cast<std::int32_t>(mid));
    widths[k] = static_cast<int>(process_->CalcDistance(A, B));
    unsigned short threshold = 0;
    ScanElements probe = it;
    if (!frame_->GetThreshold(&probe, &threshold)) return 0;
    if (!frame_->TryContourTracking(image, line, start, static_cast<unsigned>(widths[k]), 1, &data->points, false,
                                    threshold, &bars))
      return 0;
  }
  ArrayIterator<LineSegment> barIt = ArrayIterator<LineSegment>::Forward(bars.first, bars.top);
  if (!analyzer_->AlignBardirection(a, line, &barIt)) return 0;
  data->symbolRegion.corner[0] = bars[0].start;
  data->symbolRegion.corner[1] = bars[a - 1].start;
  data->symbolRegion.corner[2] = bars[a - 1].end;
  data->symbolRegion.corner[3] = bars[0].end;
  IndexWithValue top[BarHeightConverter::kMaxBars], bottom[BarHeightConverter::kMaxBars],
      total[BarHeightConverter::kMaxBars];
  barIt = ArrayIterator<LineSegment>::Forward(bars.first, bars.top);
  if (!analyzer_->MeasureBarHeight(line, a, 10, &barIt, top, bottom, total)) return 0;
  int tops[BarHeightConverter::kMaxBars], bottoms[BarHeightConverter::kMaxBars], totals[BarHeightConverter::kMaxBars];
  for (unsigned i = 0; i < a; ++i) {
    tops[i] = top[i].value, bottoms[i] = bottom[i].value, totals[i] = total[i].value;
  }
  if (!heights_->ConvertBarLengthToStateValue(threeLengths, tops, bottoms, totals, 10, widths, a, data)) return 0;
  return heights_->CombineStateValueData(a, record, 0, data) ? 1 : 0;
}

int PostalLastPatternJudgment::JointDumbbellData(const StackInterface<PostalDumbbellData>& records,
                                                 PostalDumbbellData* joined) const {
  const unsigned n = records.Count();
  if (n == 0) return 1;
  const PostalDumbbellData& R = records[0];
  const PostalDumbbellData& T = records[n - 1];
  joined->sideFlag = false;
  joined->firstEncounter = false;
  joined->intervalStart = 0;
  if (R.sideFlag) {
    joined->endPoints[0] = R.endPoints[1];
    joined->reach[0] = R.reach[3];
    joined->reach[1] = R.reach[2];
    joined->sideLines[0] = R.sideLines[3];
    joined->lengths[0] = R.lengths[1];
    joined->lengths[2] = R.lengths[3];
  } else {
    joined->endPoints[0] = R.endPoints[0];
    joined->reach[0] = R.reach[0];
    joined->reach[1] = R.reach[1];
    joined->sideLines[0] = R.sideLines[0];
    joined->lengths[0] = R.lengths[0];
    joined->lengths[2] = R.lengths[2];
  }
  joined->barLevel = R.barLevel;
  joined->spaceLevel = R.spaceLevel;
  if (T.sideFlag) {
    joined->endPoints[1] = T.endPoints[0];
    joined->reach[2] = T.reach[1];
    joined->reach[3] = T.reach[0];
    joined->sideLines[3] = T.sideLines[0];
    joined->lengths[1] = T.lengths[0];
    joined->lengths[3] = T.lengths[2];
  } else {
    joined->endPoints[1] = T.endPoints[1];
    joined->reach[2] = T.reach[2];
    joined->reach[3] = T.reach[3];
    joined->sideLines[3] = T.sideLines[3];
    joined->lengths[1] = T.lengths[1];
    joined->lengths[3] = T.lengths[3];
  }
  unsigned bar = 4294967295u, space = 4294967295u, most = 0;
  bool orientation = false;
  for (unsigned i = 0; i < n; ++i) {
    const PostalDumbbellData& r = records[i];
    if (r.barWidth < bar) bar = r.barWidth;
    if (r.spaceWidth < space) space = r.spaceWidth;
    if (i == 0 || r.barCount > most) {
      most = r.barCount;
      orientation = r.orientationFlag != r.sideFlag;
    }
  }
  joined->barWidth = bar;
  joined->spaceWidth = space;
  joined->orientationFlag = orientation;
  joined->lineCount = 1;
  return 1;
}

int PostalLastPatternJudgment::ExtendedLineSegment(unsigned length, PostalDumbbellData* record) const {
  Point start{0, 0}, end{0, 0};
  process_->ExtendedLineSegment(LineSegment{record->endPoints[0], record->endPoints[1]}, length, &start, &end);
  record->endPoints[0] = start;
  record->endPoints[1] = end;
  record->scanLine = LineSegment{start, end};
  return 1;
}

}  // namespace DEC2DZarn
