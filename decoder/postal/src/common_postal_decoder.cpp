#include "postal/common_postal_decoder.h"

#include "postal/sequential_process.h"

namespace DEC2DZarn {

namespace {

constexpr std::uint32_t kNone = 4294967295u;

unsigned Width(const ScanElement& e) { return e.end > e.begin ? static_cast<unsigned>(e.end - e.begin) : 0; }
unsigned Level(const ScanElement& e) { return e.level > 0 ? static_cast<unsigned>(e.level) : 0; }
unsigned Middle(const ScanElement& e) { return static_cast<unsigned>((static_cast<std::int64_t>(e.begin) + e.end) / 2); }
bool Within(unsigned v, unsigned lo, unsigned hi) { return lo <= v && v <= hi; }

// The element n steps after the current one, or nullptr past the iterator's end.
const ScanElement* Ahead(const CommonPostalDecoder::Elements& it, int n) {
  CommonPostalDecoder::Elements probe = it;
  probe.current += n * probe.step;
  return probe.HasNext() ? probe.current : nullptr;
}

// A symbol's last bar drawn a pixel narrower than the others (ink lost at a label's edge, a raster
// that rounds the last module down) shows far lighter than they do once blurred. It still ends the
// run when it is as wide as the bars before it on the line, nearer their level than the gaps', and
// paper follows it: left out, it stood beside the run's end and no end was found.
bool LightLastBar(const CommonPostalDecoder::Elements& it, const RegularIntervalState& st, std::uint32_t smoothed,
                  unsigned width, unsigned level) {
  if (st.previousBarWidth == 0 || st.referenceGapWidth == kNone || st.referenceGapLevel == kNone) return false;
  // A bar a pixel narrow never shows wider than the bar before it.
  if (8ull * width > 9ull * st.previousBarWidth) return false;
  if (!CommonPostalDecoder::CheckSimilarities(st.previousBarWidth, width, 0, 0, 16, 10)) return false;
  if (level <= smoothed || 2ull * level >= static_cast<std::uint64_t>(smoothed) + st.referenceGapLevel) return false;
  const ScanElement* after = Ahead(it, 1);
  if (after == nullptr || Ahead(it, 2) == nullptr) return true;
  return after->bright && Width(*after) >= 2 * st.referenceGapWidth;
}

}  // namespace

bool CommonPostalDecoder::CheckSimilarities(unsigned a, unsigned b, unsigned c, unsigned d, unsigned e, unsigned f) {
  const std::uint64_t A = a, B = b, E = e, F = f;
  // Levels a few counts apart are the same ink: near black a factor means nothing, and a sharp
  // print's bars at level 1 against a smoothed level that rounds down to 0 broke every run.
  constexpr unsigned kLevelSlack = 8;
  const bool level = (c > d ? c - d : d - c) <= kLevelSlack || ((5ull * c) / 8 <= d && d <= (8ull * c) / 5);
  return B * E >= A * F && A * E >= B * F && level;
}

void CommonPostalDecoder::Merge(unsigned pairs, unsigned level, Elements* it, StackInterface<ScanElement>* scan) {
  ScanElement* x = scan->first + (it->current - scan->first);
  const unsigned count = scan->Count();
  const unsigned index = static_cast<unsigned>(x - scan->first);
  ScanElement merged = x[2 * pairs];
  merged.begin = x->begin;
  merged.level = static_cast<std::int32_t>(level);
  x[0] = merged;
  for (unsigned i = index + 1; i + 2 * pairs < count; ++i) scan->first[i] = scan->first[i + 2 * pairs];
  scan->top -= 2 * pairs;
  *it = Elements{scan->first, scan->top, scan->first + index, 1};
}

bool CommonPostalDecoder::CheckSame(unsigned tolerance, unsigned refWidth, unsigned refLevel, bool, unsigned* width,
                                    unsigned* level, unsigned* removed, Elements* it,
                                    StackInterface<ScanElement>* scan) const {
  if (refWidth == 0) {
    CheckFirstNoise(tolerance, width, level, removed, it, scan);
    return true;
  }
  if (CheckSimilarities(refWidth, *width, refLevel, *level, 16, 10)) return true;
  return RecursiveCheckNoise(refWidth, width, refLevel, level, removed, it, scan);
}

bool CommonPostalDecoder::RecursiveCheckNoise(unsigned refWidth, unsigned* width, unsigned refLevel, unsigned* level,
                                              unsigned* removed, Elements* it, StackInterface<ScanElement>* scan) const {
  // Merges only walk forwards over the scan stack itself.
  if (it->step != 1 || it->first < scan->first || it->last > scan->top) return false;
  unsigned w = *width, l = *level;
  for (unsigned pairs = 1;; ++pairs) {
    const ScanElement* y = Ahead(*it, static_cast<int>(2 * pairs - 1));
    const ScanElement* z = Ahead(*it, static_cast<int>(2 * pairs));
    if (y == nullptr || z == nullptr) return false;
    // The splitting line is light, but no lighter than the bars around it.
    if (!Within(Level(*y), 5 * refLevel / 7, 7 * refLevel / 5)) return false;
    w = w + Width(*y) + Width(*z);
    l = (l + Level(*y) + Level(*z)) / 3;
    if (5ull * refWidth < 4ull * w) return false;
    if (CheckSimilarities(refWidth, w, refLevel, l, 5, 4)) {
      Merge(pairs, l, it, scan);
      *width = w, *level = l, *removed += 2 * pairs;
      return true;
    }
  }
}

bool CommonPostalDecoder::CheckFirstNoise(unsigned tolerance, unsigned* width, unsigned* level, unsigned* removed,
                                          Elements* it, StackInterface<ScanElement>* scan) const {
  if (it->step != 1 || it->first < scan->first || it->last > scan->top || !it->HasNext()) return false;
  const ScanElement* y = Ahead(*it, 1);
  const ScanElement* z = Ahead(*it, 2);
  if (y == nullptr || z == nullptr) return false;
  const unsigned lx = Level(*it->current), ly = Level(*y), lz = Level(*z);
  const int dxy = static_cast<int>(lx) - static_cast<int>(ly), dyz = static_cast<int>(ly) - static_cast<int>(lz);
  const bool close = Within(ly, 5 * lx / 6, 6 * lx / 5) && Within(ly, 10 * lx / 11, 11 * lx / 10) &&
                     Within(ly, 5 * lz / 6, 6 * lz / 5) && (dxy < 0 ? -dxy : dxy) < static_cast<int>(tolerance) &&
                     (dyz < 0 ? -dyz : dyz) < static_cast<int>(tolerance);
  if (!close) return false;
  const unsigned merged = (lx + lz) / 2;
  const std::int32_t begin = it->current->begin, end = z->end;
  Merge(1, merged, it, scan);
  *width = end > begin ? static_cast<unsigned>(end - begin) : 0;
  *level = merged, *removed += 2;
  return true;
}

bool CommonPostalDecoder::CheckRegularIntervals(const GrayImage& image, const PtrLineSegment& line,
                                                const Elements& elements, bool checkGaps, unsigned minBars,
                                                unsigned startLimit, unsigned contrast, unsigned noiseTolerance,
                                                bool requireEnd, CommonPostalDecoderOutputData* out,
                                                StackInterface<ScanElement>* scan,
                                                StackInterface<unsigned>* positions) const {
  const RegularIntervalInputData none{false, RegularIntervalState::Initial(), 0};
  return CheckRegularIntervals(image, line, elements, checkGaps, minBars, 0, startLimit, contrast, noiseTolerance,
                               requireEnd, true, none, out, scan, positions);
}

bool CommonPostalDecoder::CheckRegularIntervals(const GrayImage& image, const PtrLineSegment& line,
                                                const Elements& elements, bool checkGaps, unsigned minBars,
                                                unsigned maxBars, unsigned contrast, unsigned noiseTolerance,
                                                const RegularIntervalInputData& input,
                                                CommonPostalDecoderOutputData* out, StackInterface<ScanElement>* scan,
                                                StackInterface<unsigned>* positions) const {
  return CheckRegularIntervals(image, line, elements, checkGaps, minBars, maxBars, 0, contrast, noiseTolerance, false,
                               true, input, out, scan, positions);
}

bool CommonPostalDecoder::CheckRegularIntervals(const GrayImage&, const PtrLineSegment&, const Elements& elements,
                                                bool checkGaps, unsigned minBars, unsigned maxBars,
                                                unsigned startLimit, unsigned contrast, unsigned noiseTolerance,
                                                bool requireEnd, bool wantPositions,
                                                const RegularIntervalInputData& input,
                                                CommonPostalDecoderOutputData* out, StackInterface<ScanElement>* scan,
                                                StackInterface<unsigned>* positions) const {
  Elements it = elements;
  const bool track = wantPositions && positions != nullptr;
  out->startIndex = out->firstBar = static_cast<unsigned>(it.Index() < 0 ? 0 : it.Index());
  out->lastBar = out->firstBar;
  out->barCount = 0;
  out->end = false;
  RegularIntervalState st = input.valid ? input.state : RegularIntervalState::Initial();
  std::uint32_t smoothed = input.valid ? input.smoothedLevel : 0;
  unsigned removed = 0;
  if (startLimit != 0 && out->startIndex > startLimit) return false;
  // The run's bars are every second element from a bar.
  while (it.HasNext() && it.current->bright) it.current += it.step;

  // Success with the bars up to lastIndex; the closing position is the middle of the element after it.
  const auto succeed = [&](unsigned bars, unsigned lastIndex) {
    out->lastBar = lastIndex;
    out->barCount = bars;
    if (!track) return true;
    Elements probe = it;
    probe.current = probe.first + static_cast<int>(lastIndex) * probe.step;
    // Half a gap beyond the last bar, or the middle of the element after it when that is nearer: after
    // the symbol's last bar comes the quiet zone, and its middle, far out on a clean ground, put the
    // last bar's tracking start into the paper.
    const ScanElement& last = *probe.current;
    const unsigned gap = st.referenceGapWidth != kNone && st.referenceGapWidth != 0 ? st.referenceGapWidth : Width(last);
    const ScanElement* after = Ahead(probe, 1);
    if (probe.step > 0) {
      const unsigned edge = last.end > 0 ? static_cast<unsigned>(last.end) : 0;
      const unsigned mirrored = edge + gap / 2;
      return positions->Push(after != nullptr && Middle(*after) < mirrored ? Middle(*after) : mirrored);
    }
    const unsigned edge = last.begin > 0 ? static_cast<unsigned>(last.begin) : 0;
    const unsigned mirrored = edge > gap / 2 ? edge - gap / 2 : 0;
    return positions->Push(after != nullptr && Middle(*after) > mirrored ? Middle(*after) : mirrored);
  };

  unsigned k = 0;
  // A run started again takes its smoothed level from its new first bar and has no gap seen yet, as
  // the first run: the level and gap of what came before (a light speck in the quiet zone) made the
  // new run's first gap look no lighter or narrower than the old one, and the symbol's first bars
  // were lost.
  bool restarted = false;
  const auto forgetGaps = [](RegularIntervalState& s) {
    s.referenceGapWidth = s.referenceGapLevel = kNone;
    s.olderGapWidth = s.olderGapLevel = kNone;
  };
  for (;;) {
    if (!it.HasNext()) {
      // No next bar: the run ends at the last one accepted.
      if (requireEnd) {
        out->end = true;
        return false;
      }
      return k >= minBars && k > 0 && succeed(k, out->lastBar);
    }
    if (k >= CommonPostalDecoderOutputData::kBars) return false;
    if (restarted) smoothed = Level(*it.current), restarted = false;
    const RegularIntervalState before = st;
    out->snapshots[k] = st, out->smoothedLevels[k] = smoothed, out->removedCounts[k] = removed;
    unsigned w = Width(*it.current), l = Level(*it.current);
    st.barWidth = w, st.barLevel = l;
    bool same = false;
    if (l < st.olderGapLevel) same = CheckSame(noiseTolerance, st.previousBarWidth, smoothed, false, &w, &l, &removed, &it, scan);
    if (!same && k > 0 && LightLastBar(it, st, smoothed, w, l)) same = true;
    st.barWidth = w, st.barLevel = l;
    if (st.previousBarWidth == 0) smoothed = l;
    const unsigned index = static_cast<unsigned>(it.Index());
    bool broken = !same;
    if (index >= 2) {
      const std::uint32_t gap = Level(*(it.current - it.step)), bar = Level(*(it.current - 2 * it.step));
      if (gap - bar < contrast) broken = true;
    }
    if (broken && k > 0) {
      if (k >= minBars) return succeed(k, index - 2);
      // Too short: the run starts again at this bar.
      k = 0;
      smoothed = l;
      forgetGaps(st);
      if (startLimit != 0 && index > startLimit) return false;
      out->snapshots[0] = before, out->smoothedLevels[0] = smoothed, out->removedCounts[0] = removed;
      forgetGaps(out->snapshots[0]);
    }
    if (k == 0) {
      out->firstBar = index;
      if (track) {
        positions->Clear();
        const unsigned half = w / 2;
        const unsigned begin = it.current->begin > 0 ? static_cast<unsigned>(it.current->begin) : 0;
        if (!positions->Push(begin > half ? begin - half : begin)) return false;
      }
    } else if (track && !positions->Push(Middle(*(it.current - it.step)))) {
      return false;
    }
    ++k;
    out->lastBar = index;
    if (maxBars != 0 && k > maxBars) return succeed(maxBars, index - 2);

    // The gap after the bar.
    it.current += it.step;
    if (!it.HasNext()) continue;
    const std::uint32_t smoothedBefore = smoothed;
    smoothed = 2 * l / 3 + smoothed / 3;
    st.previousSmoothedLevel = smoothedBefore, st.smoothedLevel = smoothed;
    st.olderBarWidth = st.previousBarWidth, st.previousBarWidth = w;
    unsigned gw = Width(*it.current), gl = Level(*it.current);
    st.gapWidth = gw, st.gapLevel = gl;
    if (checkGaps) {
      const unsigned reference = st.referenceGapWidth == kNone ? 0 : st.referenceGapWidth;
      const bool ok = gl > smoothedBefore &&
                      CheckSame(noiseTolerance, reference, st.referenceGapLevel, true, &gw, &gl, &removed, &it, scan);
      st.gapWidth = gw, st.gapLevel = gl;
      if (!ok) {
        if (k >= minBars) return succeed(k, index);
        // The run starts again at the bar after the gap.
        k = 0;
        restarted = true;
        forgetGaps(st);
        it.current += it.step;
        if (startLimit != 0 && it.HasNext() && static_cast<unsigned>(it.Index()) > startLimit) return false;
        continue;
      }
    }
    st.olderGapWidth = st.referenceGapWidth, st.olderGapLevel = st.referenceGapLevel;
    st.referenceGapWidth = st.gapWidth, st.referenceGapLevel = st.gapLevel;
    it.current += it.step;
  }
}

bool CommonPostalDecoder::CheckEndMarginCarefully(unsigned margin, unsigned darkLimit, unsigned lightLimit,
                                                  const Elements& from) const {
  if (!from.HasNext()) return false;
  Elements it = from;
  const ScanElement& q = *it.current;
  const std::int64_t qEnd = q.end;
  const ScanElement* last = it.last;
  const auto far = [&](std::int64_t position) { return position - qEnd >= static_cast<std::int64_t>(margin); };
  if (!q.bright) {
    // Over the elements two at a time to the first gap at least darkLimit light.
    it.current += it.step;
    while (it.HasNext() && !(it.current->bright && Level(*it.current) >= darkLimit)) it.current += 2 * it.step;
    if (!it.HasNext()) return false;
  }
  while (it.HasNext() && (it.current->bright || Level(*it.current) >= darkLimit)) it.current += it.step;
  if (!it.HasNext()) return far(last->end);
  while (it.HasNext() && !(it.current->bright && Level(*it.current) >= lightLimit)) it.current += it.step;
  if (!it.HasNext()) return far(last->begin);
  return far(it.current->begin);
}

unsigned CommonPostalDecoder::ConvertLineCoordWidthToPixelWidth(unsigned w, const LineSegment& line) {
  const std::int64_t dx = line.end.x - line.start.x, dy = line.end.y - line.start.y;
  const unsigned n = PostalIsqrt(static_cast<std::uint64_t>(dx * dx + dy * dy));
  return n == 0 ? 0 : w / n;
}

unsigned CommonPostalDecoder::ConvertPixelWidthToLineCoordWidth(unsigned w, const LineSegment& line) {
  const std::int64_t dx = line.end.x - line.start.x, dy = line.end.y - line.start.y;
  return w * PostalIsqrt(static_cast<std::uint64_t>(dx * dx + dy * dy));
}

void CommonPostalDecoder::GetPatternInfo(const Elements& from, PatternInfoForPostalDecoder* info, unsigned bars) const {
  Elements it = from;
  std::uint64_t barW = 0, barL = 0, gapW = 0, gapL = 0;
  unsigned nb = 0, ng = 0;
  while (it.HasNext() && nb < bars) {
    const ScanElement& e = it.Next();
    if (e.bright) {
      gapW += Width(e), gapL += Level(e), ++ng;
    } else {
      barW += Width(e), barL += Level(e), ++nb;
    }
  }
  info->barLevel = nb ? static_cast<unsigned>(barL / nb) : 0;
  info->gapLevel = ng ? static_cast<unsigned>(gapL / ng) : 0;
  info->barWidth = nb ? static_cast<unsigned>(barW / nb) : 0;
  info->gapWidth = ng ? static_cast<unsigned>(gapW / ng) : 0;
}

}  // namespace DEC2DZarn
