/*
 * Finds the directions of the six orientation groups around the bullseye centre and stores them as
 * hexagon records. Three points per direction are sampled on a ring whose radius varies with
 * direction, and their classes form a code; runs of equal codes become possible groups.
 * PatternFind follows a hexagon over rising scales and may leave several records in Hexagon2.
 * PatternSearch works at two scales, collects triples of neighbouring directions and merges the
 * best agreeing combination into a single record. Both overwrite the shared Orien1 samples at each
 * scale and need tCenter and the ring tables set beforehand.
 */
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "legacy/engine.h"
#include "legacy/engine_state.h"
#include "legacy/line_sampler.h"
#include "legacy/maxicode_grid.h"

namespace legacy {


namespace {

// Rounded arctangents in degrees of i / 256 (0-45); 90 minus an entry gives the arctangent of 256 / i.
const std::int16_t Arctg0045[257] = {
    0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 4, 5, 5, 5, 5, 6, 6, 6, 6, 6, 7, 7, 7, 7, 8, 8, 8,
    8, 8, 9, 9, 9, 9, 10, 10, 10, 10, 10, 11, 11, 11, 11, 11, 12, 12, 12, 12, 13, 13, 13, 13, 13, 14, 14, 14, 14,
    14, 15, 15, 15, 15, 16, 16, 16, 16, 16, 17, 17, 17, 17, 17, 18, 18, 18, 18, 18, 19, 19, 19, 19, 19, 20, 20,
    20, 20, 20, 21, 21, 21, 21, 21, 22, 22, 22, 22, 22, 22, 23, 23, 23, 23, 23, 24, 24, 24, 24, 24, 25, 25, 25,
    25, 25, 25, 26, 26, 26, 26, 26, 27, 27, 27, 27, 27, 27, 28, 28, 28, 28, 28, 29, 29, 29, 29, 29, 29, 30, 30,
    30, 30, 30, 30, 31, 31, 31, 31, 31, 31, 32, 32, 32, 32, 32, 32, 32, 33, 33, 33, 33, 33, 33, 34, 34, 34, 34,
    34, 34, 35, 35, 35, 35, 35, 35, 35, 36, 36, 36, 36, 36, 36, 36, 37, 37, 37, 37, 37, 37, 37, 38, 38, 38, 38,
    38, 38, 38, 39, 39, 39, 39, 39, 39, 39, 39, 40, 40, 40, 40, 40, 40, 40, 41, 41, 41, 41, 41, 41, 41, 41, 42,
    42, 42, 42, 42, 42, 42, 42, 43, 43, 43, 43, 43, 43, 43, 43, 44, 44, 44, 44, 44, 44, 44, 44, 44, 45, 45, 45,
    45, 45};

using OrienRecord = EngineState::MaxicodeOrientationWork::OrienRecord;

EngineState::MaxicodeOrientationWork& Work() { return Engine().maxicodeOrientation; }

// A C++ remainder keeps the sign of the dividend, so -30 stays -30 and needs the extra 360 to
// become 330.
int Wrap(int d) {
  d %= 360;
  return d < 0 ? d + 360 : d;
}

// Gives the code expected 180 degrees away. Codes 1, 2 and 4 belong to no group and yield -1,
// which PatternFind uses to reject a direction. Code 5 is its own opposite, so groups 2 and 5
// cannot be told apart by code alone.
int Opposite(int code) {
  switch (code) {
    case 0: return 3;
    case 3: return 0;
    case 5: return 5;
    case 6: return 7;
    case 7: return 6;
    default: return -1;
  }
}

// Every direction unmarked, no hexagon found, each sector's threshold at its default with an empty range.
void ResetSearch() {
  Engine().NumH2 = 0;
  for (int t = 0; t < 360; ++t) Work().g_marks[t] = 1;
  for (int s = 0; s < 6; ++s) {
    Engine().Mx_Th[s] = Engine().THRESHOLD2;
    // The range starts reversed, from 1023 down to 0, so the first sample sets both ends and a
    // sector without samples fails the spread test in SettleThresholds.
    Engine().Mx_Th[6 + s] = 1023;
    Engine().Mx_Th[12 + s] = 0;
  }
}

// A sector whose samples spread wide enough takes the middle of their range as its threshold.
void SettleThresholds() {
  for (int s = 0; s < 6; ++s) {
    // A range of 200 to 400 gives a threshold of 300; with a spread of 30 or less the sector keeps
    // the threshold it had.
    if (Engine().Mx_Th[12 + s] - Engine().Mx_Th[6 + s] > 30) Engine().Mx_Th[s] = (Engine().Mx_Th[6 + s] + Engine().Mx_Th[12 + s]) / 2;
  }
}

// Computes the three sample positions for direction t, which must be 0 to 359. The first two lie
// on the direction itself at 6 and 7 times the scaled ring radius. y is subtracted because image
// rows grow downward while angles run anticlockwise.
void Orien(int t, int scale) {
  const int* R = Engine().MX_ring_radius;
  OrienRecord& o = Work().Orien1[t];
  const long long rc = (static_cast<long long>(R[t]) * MX_cos16[t]) >> 16;
  const long long rs = (static_cast<long long>(R[t]) * MX_sin16[t]) >> 16;
  o.x[0] = static_cast<int>(Engine().tCenter.x + rc * scale * 6);
  o.y[0] = static_cast<int>(Engine().tCenter.y - rs * scale * 6);
  o.x[1] = static_cast<int>(Engine().tCenter.x + rc * scale * 7);
  o.y[1] = static_cast<int>(Engine().tCenter.y - rs * scale * 7);
  // The third point uses a direction shifted by the ring's skew. Shifting by 17 instead of 16
  // halves the radius, so the factor 13 places the point at 6.5 units, between the other two.
  const int f = Wrap(t - Engine().MX_ring_skew[t]);
  const long long fc = (static_cast<long long>(R[f]) * MX_cos16[f]) >> 17;
  const long long fs = (static_cast<long long>(R[f]) * MX_sin16[f]) >> 17;
  o.x[2] = static_cast<int>(Engine().tCenter.x + fc * scale * 13);
  o.y[2] = static_cast<int>(Engine().tCenter.y - fs * scale * 13);
}

// Samples the three points and packs their classes into a code, first point in the highest bit:
// classes 1, 0, 1 give 5. The grey values also widen the range of the sector, which
// SettleThresholds evaluates later.
void Classify(int t) {
  OrienRecord& o = Work().Orien1[t];
  // Sectors are 64 degrees wide, so direction 359 still falls into sector 5 and the last sector
  // covers just 320 to 359.
  const int sector = t / 64;
  int code = 0;
  for (int i = 0; i < 3; ++i) {
    const XY_t v = ImgValueTH(o.y[i], o.x[i], t);
    o.cls[i] = static_cast<unsigned char>(v.y);
    code = code * 2 + v.y;
    Engine().Mx_Th[6 + sector] = std::min(Engine().Mx_Th[6 + sector], v.x);
    Engine().Mx_Th[12 + sector] = std::max(Engine().Mx_Th[12 + sector], v.x);
  }
  o.code = static_cast<unsigned char>(code);
}

// `last` is one past the final direction of the run, and it may exceed 359 for the copy made on
// the opposite side.
struct RunEntry {
  int middle, length, last;
};

struct RunList {
  RunEntry e[16];
  int n;
  void Push(const RunEntry& r) {
    // Runs beyond the sixteenth are dropped.
    if (n < 16) e[n++] = r;
  }
};

// Copies a run into group g of the record: the sums over the whole run, from which the grid
// location takes mean points, and the points, classes and code at its middle direction.
void FillGroup(HexagonRecord& h, int g, const RunEntry& r) {
  h.dir[g] = Wrap(r.middle);
  h.len[g] = r.length;
  h.last[g] = Wrap(r.last);
  for (int i = 0; i < 6; ++i) h.sum[g][i] = 0;
  h.count[g] = 0;
  // Counts with the unwrapped end so that a run crossing 359 stays in one piece; the index is
  // wrapped at each step.
  for (int d = r.last - r.length; d < r.last; ++d) {
    const OrienRecord& o = Work().Orien1[Wrap(d)];
    for (int p = 0; p < 3; ++p) {
      h.sum[g][2 * p] += o.x[p];
      h.sum[g][2 * p + 1] += o.y[p];
    }
    ++h.count[g];
  }
  const OrienRecord& m = Work().Orien1[h.dir[g]];
  for (int p = 0; p < 3; ++p) {
    h.px[p][g] = m.x[p];
    h.py[p][g] = m.y[p];
    h.cls[p][g] = m.cls[p];
  }
  h.code[g] = m.code;
}

}  // namespace

// Tests whether a vector is as long as the ring radius at 6 units in its own direction. Returns
// the deviation in x, and in y the direction in degrees, or -1 if the length is outside the
// tolerance.
XY_t OnCircle(XY_t v, int scale, int tol) {
  const int a = std::abs(v.x) >> 8, b = std::abs(v.y) >> 8;
  if (a == 0 && b == 0) return {0, -1};  // no direction for a null vector
  // The smaller part is divided by the larger, which keeps the table index within 0 to 256. Equal
  // parts take the second branch, where index 256 gives 90 - 45 = 45.
  int alpha =
      b < a ? Arctg0045[static_cast<long long>(b) * 256 / a] : 90 - Arctg0045[static_cast<long long>(a) * 256 / b];
  int m;
  if (v.x >= 0 && v.y <= 0) m = alpha;
  else if (v.x < 0 && v.y <= 0) m = 180 - alpha;
  else if (v.x < 0) m = 180 + alpha;
  else m = 360 - alpha;
  // In the last quadrant an angle of 0 gives 360, which must become 0 before it indexes the ring
  // table.
  m = Wrap(m);
  const long long R = Engine().MX_ring_radius[m];
  // The expected length is the sum of the horizontal and vertical parts, so it can be compared
  // with a + b without a square root.
  const long long L = static_cast<long long>(scale) * 6 * (((MX_cos16[alpha] * R) >> 16) + ((MX_sin16[alpha] * R) >> 16));
  const long long sum = static_cast<long long>(a) + b;
  const int deviation = static_cast<int>(std::llabs(sum - L / 256));
  // The tolerance is in 256ths: with an expected length of 1000 and tol = 30, the limits are 226 *
  // 1000 / 256 = 882 and 286 * 1000 / 256 = 1117.
  const bool fits = (256 - tol) * L / 65536 <= sum && sum <= (256 + tol) * L / 65536;
  return {deviation, fits ? m : -1};
}

// Tries scales 55 to 67 and stores the best hexagon of a scale. Until one is found, all directions
// stay open; after that, just the directions around the last hexagon are sampled, and the first
// scale without a match ends the search. The number of records is left in NumH2.
int PatternFind() {
  ResetSearch();
  int pass = 1;
  for (int scale = 55; scale <= 67; ++scale) {
    // A direction is handled together with its opposite, so 180 would cover the circle. The extra
    // 45 degrees let a run that crosses 180 be seen whole.
    for (int t = 0; t < 225; ++t) {
      if (Work().g_marks[t] != pass) continue;
      Orien(t, scale);
      Orien(Wrap(t + 180), scale);
      Classify(t);
      Classify(Wrap(t + 180));
    }
    RunList lists[8] = {};
    int start = -1, code = -1;
    auto close = [&](int end) {
      // Runs shorter than three directions are ignored. For a run of 40 to 45 the end is 46 and
      // the length 6, which puts the middle at 43.
      if (start >= 0 && end - start >= 3) {
        const int length = end - start;
        const RunEntry r{end - length / 2, length, end};
        const RunEntry copy{r.middle + 180, length, end + 180};
        lists[code].Push(r);
        // The run is entered under the opposite code as well, turned by 180 degrees. Entry i of
        // list 0 therefore faces entry i of list 3, and likewise for lists 7 and 6, which is why
        // i0 and i1 can index both lists below.
        lists[Opposite(code)].Push(copy);
      }
      start = -1;
    };
    for (int t = 0; t < 225; ++t) {
      const int c = Work().Orien1[t].code, oc = Work().Orien1[Wrap(t + 180)].code;
      const bool valid = Work().g_marks[t] == pass && Opposite(c) >= 0 && oc == Opposite(c);
      if (start >= 0 && (!valid || c != code)) close(t);
      if (valid && start < 0) {
        start = t;
        code = c;
      }
    }
    close(225);
    SettleThresholds();
    int built = 0;
    bool found = false;
    HexagonRecord best{};
    // Neighbouring groups are nominally 60 degrees apart; up to 45 degrees either way is accepted.
    auto in = [](int a) { return a >= 15 && a <= 105; };
    for (int i0 = 0; i0 < lists[0].n && built < 20; ++i0) {
      for (int i1 = 0; i1 < lists[7].n && built < 20; ++i1) {
        const int a01 = Wrap(lists[7].e[i1].middle - lists[0].e[i0].middle);
        if (!in(a01)) continue;
        for (int i2 = 0; i2 < lists[5].n && built < 20; ++i2) {
          const int a12 = Wrap(lists[5].e[i2].middle - lists[7].e[i1].middle);
          if (!in(a12)) continue;
          for (int i5 = 0; i5 < lists[5].n && built < 20; ++i5) {
            if (i5 == i2) continue;
            const int a50 = Wrap(lists[0].e[i0].middle - lists[5].e[i5].middle);
            if (!in(a50) || i0 >= lists[3].n || i1 >= lists[6].n) continue;
            HexagonRecord& h = Work().g_candidate;
            h = HexagonRecord{};
            FillGroup(h, 0, lists[0].e[i0]);
            FillGroup(h, 1, lists[7].e[i1]);
            FillGroup(h, 2, lists[5].e[i2]);
            FillGroup(h, 3, lists[3].e[i0]);
            FillGroup(h, 4, lists[6].e[i1]);
            FillGroup(h, 5, lists[5].e[i5]);
            // Angles of 58, 63 and 60 degrees give a deviation of 2 + 3 + 0 = 5, and the candidate
            // with the smallest sum wins.
            h.deviation = std::abs(a01 - 60) + std::abs(a12 - 60) + std::abs(a50 - 60);
            h.scale = scale;
            h.total = 0;
            for (int g = 0; g < 6; ++g) h.total += h.len[g];
            // In a regular hexagon a side is as long as the radius, so the vector between the
            // points of groups 1 and 2 can be checked against the ring.
            const XY_t v{Work().Orien1[h.dir[1]].x[0] - Work().Orien1[h.dir[2]].x[0], Work().Orien1[h.dir[1]].y[0] - Work().Orien1[h.dir[2]].y[0]};
            if (OnCircle(v, scale, 30).y < 0) continue;
            ++built;
            // The strict comparison keeps the earlier of two equally good candidates.
            if (!found || h.deviation < best.deviation) best = h;
            found = true;
          }
        }
      }
    }
    if (!found) {
      // Records thus come from consecutive scales: once one exists, a scale without a match stops
      // the loop.
      if (Engine().NumH2 != 0) break;
      continue;
    }
    Engine().Hexagon2[Engine().NumH2++] = best;
    if (Engine().NumH2 >= kHexagons) break;
    for (int g = 0; g < 3; ++g) {
      // Raises the marks around the three groups and their opposites, so that these directions
      // match the next pass number. A run with last = 50 and length 8 opens directions 41 to 54.
      for (int d = best.last[g] - best.len[g] / 2 - 5; d <= best.last[g] + 4; ++d) {
        ++Work().g_marks[Wrap(d)];
        ++Work().g_marks[Wrap(d + 180)];
      }
    }
    ++pass;
  }
  return 0;
}

namespace {

// Code expected for each group, in the order in which PatternFind fills its records. Groups three
// apart carry opposite codes.
constexpr int kGroupCode[6] = {0, 7, 5, 3, 6, 5};
constexpr int kEntries = EngineState::MaxicodeOrientationWork::kEntries;

using SearchRun = EngineState::MaxicodeOrientationWork::SearchRun;

using SearchList = EngineState::MaxicodeOrientationWork::SearchList;

using Candidate = EngineState::MaxicodeOrientationWork::Candidate;

using CandidateList = EngineState::MaxicodeOrientationWork::CandidateList;


int G(int g) { return ((g % 6) + 6) % 6; }

// 180 becomes 360, not 0; CircleDistance and the wrap in Write both treat the two as equal.
int OppositeDir(int d) { return d <= 180 ? d + 180 : d - 180; }

// Takes the shorter way round: 350 and 10 are 20 degrees apart, not 340.
int CircleDistance(int a, int b) {
  const int d = Wrap(a - b);
  return d > 180 ? 360 - d : d;
}

// 1, plus one per direction whose opposite group has a run about 180 degrees away.
int Support(const int* dirs, int g) {
  int support = 1;
  const int groups[3] = {g + 1, g, g - 1};
  for (int i = 0; i < 3; ++i) {
    const SearchList& l = Work().g_runs[kGroupCode[G(groups[i] + 3)]];
    for (int j = 0; j < l.n; ++j) {
      const int a = Wrap(l.e[j].middle - dirs[i]);
      if (a >= 171 && a <= 189) {
        ++support;
        break;
      }
    }
  }
  return support;
}

void Append(int g, int a, int b, int c) {
  CandidateList& l = Work().g_candidates[g];
  if (l.n >= kEntries - 1) return;  // room for the closing entry
  Candidate& e = l.e[l.n++];
  e.dir[0] = a;
  e.dir[1] = b;
  e.dir[2] = c;
  e.support = Support(e.dir, g);
}

// Pairs runs of groups g1 and g2. Adjacent groups lie 15-105 degrees apart and the chord between their
// points must fit the ring; groups one apart lie 75-165 degrees apart and the sum of their points about
// the centre must fit it, which gives the direction of the group between them.
void ScreenPattern(int g1, int g2, int scale, bool apart) {
  const SearchList& ps = Work().g_runs[kGroupCode[g1]];
  const SearchList& qs = Work().g_runs[kGroupCode[g2]];
  for (int i = 0; i < ps.n; ++i) {
    for (int j = 0; j < qs.n; ++j) {
      const SearchRun& p = ps.e[i];
      const SearchRun& q = qs.e[j];
      const int a = Wrap(p.middle - q.middle);
      if (apart ? (a < 75 || a > 165) : (a < 15 || a > 105)) continue;
      const OrienRecord& op = Work().Orien1[Wrap(p.middle)];
      const OrienRecord& oq = Work().Orien1[Wrap(q.middle)];
      // Both points include the centre, so it is subtracted twice to leave the sum of the two
      // radii. Without it, the difference of two points needs no such correction.
      const XY_t v = apart ? XY_t{op.x[0] + oq.x[0] - 2 * Engine().tCenter.x, op.y[0] + oq.y[0] - 2 * Engine().tCenter.y}
                           : XY_t{oq.x[0] - op.x[0], oq.y[0] - op.y[0]};
      const XY_t d = OnCircle(v, scale, 20);
      if (d.y < 0) continue;
      if (apart) {
        // The triple is stored in the order g + 1, g, g - 1. Here the middle direction is the
        // calculated one, while for adjacent groups it is the last, since the point of g minus
        // that of g + 1 points towards g - 1.
        Append(G(g2 + 1), Wrap(p.middle), d.y, Wrap(q.middle));
      } else {
        Append(g2, Wrap(p.middle), Wrap(q.middle), d.y);
      }
    }
  }
}

// The state of a combination while it is enumerated.
struct Combination {
  // Direction per group, fixed by the first candidate accepted; the others are compared with it.
  int expected[6];
  int mask;
  int score;
  const Candidate* accepted[6];
  int acceptedGroup[6];
  int count;
};

// Takes candidate e of group g into the combination if it agrees. The first one sets all six
// expected directions, using opposites for the far side; later ones must lie within 5 degrees in
// their three directions, otherwise the group is left out.
void Ang2to6(Combination& c, int g, const Candidate& e) {
  if (c.mask == 0) {
    // Closing entries have directions of 1000 and more, so choosing one means that the group
    // contributes nothing.
    if (e.dir[0] >= 360) return;
    c.expected[G(g + 1)] = e.dir[0];
    c.expected[g] = e.dir[1];
    c.expected[G(g - 1)] = e.dir[2];
    c.expected[G(g + 4)] = OppositeDir(e.dir[0]);
    c.expected[G(g + 3)] = OppositeDir(e.dir[1]);
    c.expected[G(g + 2)] = OppositeDir(e.dir[2]);
  } else {
    if (e.dir[0] >= 360) return;
    if (CircleDistance(e.dir[0], c.expected[G(g + 1)]) >= 6 || CircleDistance(e.dir[1], c.expected[g]) >= 6 ||
        CircleDistance(e.dir[2], c.expected[G(g - 1)]) >= 6) {
      return;
    }
  }
  c.mask |= 1 << g;
  // Support is at most 4, so even six groups add no more than 24. The number of agreeing groups
  // therefore outweighs support, which merely separates combinations of equal size.
  c.score += 256 + e.support;
  c.accepted[c.count] = &e;
  c.acceptedGroup[c.count] = g;
  ++c.count;
}

// Adds a combination into the result record: per group the mean direction and its sample points.
void Write(const Combination& c) {
  for (int h = 0; h < 6; ++h) {
    int values[7];
    int k = 0;
    // The expected direction comes from the first accepted candidate, so that candidate counts
    // twice in the mean.
    values[k++] = c.expected[h];
    for (int i = 0; i < c.count; ++i) {
      const Candidate& e = *c.accepted[i];
      const int g = c.acceptedGroup[i];
      const int offset = G(h - g);  // h = g + offset
      int v;
      switch (offset) {
        case 1: v = e.dir[0]; break;
        case 0: v = e.dir[1]; break;
        case 5: v = e.dir[2]; break;
        case 4: v = OppositeDir(e.dir[0]); break;
        case 3: v = OppositeDir(e.dir[1]); break;
        default: v = OppositeDir(e.dir[2]); break;
      }
      values[k++] = v;
    }
    bool low = false, high = false;
    for (int i = 0; i < k; ++i) {
      low = low || values[i] < 90;
      high = high || values[i] > 270;
    }
    long long sum = 0;
    // Directions on both sides of 0 cannot be averaged directly. When values below 90 and above
    // 270 occur together, the low ones are raised by 360: 358, 2 and 0 are summed as 358 + 362 +
    // 360 = 1080.
    for (int i = 0; i < k; ++i) sum += values[i] + (low && high && values[i] < 90 ? 360 : 0);
    const int d = Wrap(static_cast<int>((sum * StepFactor(k)) >> 12));
    const OrienRecord& o = Work().Orien1[d];
    Work().g_result.dir[h] = d;
    for (int p = 0; p < 3; ++p) {
      Work().g_result.px[p][h] = o.x[p];
      Work().g_result.py[p][h] = o.y[p];
      Work().g_result.cls[p][h] = o.cls[p];
      // Sums and count grow with each combination written, whereas direction and sample points are
      // those of the latest one.
      Work().g_result.sum[h][2 * p] += o.x[p];
      Work().g_result.sum[h][2 * p + 1] += o.y[p];
    }
    Work().g_result.code[h] = o.code;
    ++Work().g_result.count[h];
  }
}

// Goes through every choice of one candidate per group and keeps the highest score. Returns the
// mask of the groups in the last combination written, or 0 if none was. Lmax and Lcur carry over
// between scales, so a later scale has to reach the earlier score to change the result.
int Probability() {
  int written = 0;
  int index[6] = {0, 0, 0, 0, 0, 0};
  for (int g = 0; g < 6; ++g) {
    if (Work().g_candidates[g].n == 0) return 0;
  }
  for (;;) {
    Combination c{};
    for (int g = 0; g < 6; ++g) Ang2to6(c, g, Work().g_candidates[g].e[index[g]]);
    // A better score starts the result record afresh; an equal score with the same groups is added
    // to it below.
    if (c.score > Engine().Lmax) {
      Engine().Lmax = c.score;
      Work().g_result = HexagonRecord{};
      Write(c);
      written = c.mask;
      Engine().Lcur = c.mask;
    } else if (c.score == Engine().Lmax && c.mask != 0 && c.mask == Engine().Lcur) {
      Write(c);
      written = c.mask;
    }
    // Advances the indices like an odometer, group 5 fastest; when group 0 runs over as well, all
    // choices have been seen.
    int g = 5;
    while (g >= 0 && ++index[g] >= Work().g_candidates[g].n) {
      index[g] = 0;
      --g;
    }
    if (g < 0) break;
  }
  if (written != 0) {
    Engine().Hexagon2[0] = Work().g_result;
    Engine().NumH2 = Work().g_result.count[0] > 0 ? 1 : 0;  // the one record written holds every combination's sums
  }
  return written;
}

}  // namespace

// Samples all 360 directions at two scales, turns them into runs per code, derives candidate
// triples from pairs of runs and lets Probability pick the best. The outcome is in NumH2 and
// Hexagon2; the return value is 0 either way.
int PatternSearch(int /*attempt*/) {
  ResetSearch();
  for (int scale : {57, 60}) {
    int codes[360];
    for (int t = 0; t < 360; ++t) {
      Orien(t, scale);
      OrienRecord& o = Work().Orien1[t];
      const int sector = t / 64;
      int code = 0;
      bool mixed = false;
      for (int i = 0; i < 3; ++i) {
        const XY_t v = ImgSame4(o.y[i], o.x[i], t);
        Engine().Mx_Th[6 + sector] = std::min(Engine().Mx_Th[6 + sector], v.x);
        Engine().Mx_Th[12 + sector] = std::max(Engine().Mx_Th[12 + sector], v.x);
        // A negative class marks the direction as undecided. Its code becomes -1, which ends the
        // current run and starts no new one.
        if (v.y < 0) mixed = true;
        o.cls[i] = static_cast<unsigned char>(v.y < 0 ? 0 : v.y);
        code = code * 2 + (v.y > 0 ? 1 : 0);
      }
      o.code = static_cast<unsigned char>(code);
      codes[t] = mixed ? -1 : code;
    }
    for (SearchList& l : Work().g_runs) l.n = 0;
    bool firstClosed = true;
    int start = -1, code = -1;
    auto store = [&](int from, int to) {
      SearchList& l = Work().g_runs[code];
      // Here the end is inclusive, unlike in PatternFind: a run of 40 to 45 is stored with middle
      // (40 + 45 + 1) / 2 = 43.
      if (l.n < 16) l.e[l.n++] = {from, (from + to + 1) / 2, to};
    };
    for (int t = 0; t < 360; ++t) {
      const int c = codes[t];
      if (start >= 0 && c != code) {
        const int length = t - start;
        // The first run is kept whatever its length, because it may be the tail of a run that
        // began before 360 and is joined below.
        if ((length >= 3 && length <= 29) || firstClosed) store(start, t - 1);
        firstClosed = false;
        start = -1;
      }
      if (start < 0 && c >= 0) {
        start = t;
        code = c;
      }
    }
    if (start >= 0) {
      SearchList& l = Work().g_runs[code];
      if (codes[0] == code && l.n > 0 && l.e[0].start == 0) {
        // Joins the last run to the one that begins at 0. With a start of 340 and an end of 25 the
        // sum is 725, half of it is 362, and the middle becomes 2.
        const int sum = l.e[0].end + start + 360;
        l.e[0].middle = sum / 2 >= 360 ? sum / 2 - 360 : sum / 2;
        l.e[0].start = start;
      } else if (360 - start >= 3 && 360 - start <= 29) {
        store(start, 359);
      }
    }
    SettleThresholds();
    for (CandidateList& l : Work().g_candidates) l.n = 0;
    const int adjacent[6][2] = {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {0, 5}};
    const int apart[6][2] = {{1, 5}, {2, 0}, {3, 1}, {4, 2}, {5, 3}, {0, 4}};
    // For each group g this pairs g + 1 with g, and the next line pairs g + 1 with g - 1, so a
    // group's candidates come from two independent constructions.
    for (const auto& p : adjacent) ScreenPattern(p[0], p[1], scale, false);
    for (const auto& p : apart) ScreenPattern(p[0], p[1], scale, true);
    for (int g = 0; g < 6; ++g) {
      CandidateList& l = Work().g_candidates[g];
      // The closing entry lets Probability leave a group out, and it guarantees that no list is
      // empty; Append keeps the last slot free for it.
      const int closing = 1000 * (g + 1);
      l.e[l.n++] = {{closing, closing, closing}, closing};
    }
    const int mask = Probability();
    if (mask != 0) Engine().Lcur = mask;
  }
  return 0;
}

}  // namespace legacy
