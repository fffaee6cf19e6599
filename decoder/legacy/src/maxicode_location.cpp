/*
 * Works out where the modules of a MaxiCode symbol lie around its bullseye, trying up to four
 * settings before giving up. ModuleLocation clears the shared tables, derives a grey threshold,
 * has the orientation hexagon measured, and runs five phases in a fixed order, because later
 * phases read points left by earlier ones. The phases communicate through the engine's tMod table
 * and its companions tModL and tModR. Typically a point is estimated from three known ones,
 * written to the ends of two or three lines, and settled by a selection over those lines. Table
 * rows 9, 14 and 15 serve as scratch space.
 */
#include <algorithm>
#include <cstring>

#include "legacy/engine.h"
#include "legacy/engine_state.h"
#include "legacy/line_sampler.h"
#include "legacy/maxicode_finder.h"
#include "legacy/maxicode_grid.h"

namespace legacy {

namespace {

// Row and column in the engine's point tables. These are table indices, not module coordinates:
// module row 4, for instance, is kept in table row 10.
struct Cell {
  int r, c;
};

// Gives a reference into the shared table, so a value assigned through it is seen by the very next
// step. The indices are used unchecked and must lie inside the table.
XY_t& T(Cell p) { return Engine().tMod[p.r][p.c]; }

// The three cells that hold each orientation group.
const Cell kGroupCells[6][3] = {{{0, 18}, {5, 12}, {6, 12}}, {{0, 12}, {1, 12}, {7, 24}}, {{1, 18}, {2, 18}, {8, 9}},
                                {{2, 12}, {3, 12}, {6, 24}}, {{3, 18}, {4, 12}, {7, 12}}, {{4, 18}, {5, 18}, {8, 21}}};

// Recipe for re-estimating one orientation group: three source cells, six coefficients taken in
// pairs as factors of Mx_Xc and Mx_Yc, and the three cells that receive the result.
struct P4Row {
  Cell p0, p1, p2;
  int w[6];
  Cell target[3];
};

// Row g rebuilds group g from the centre in {8, 15} and the points of groups g + 1 and g + 2,
// counted modulo 6. Row 0, for example, reads {0, 12} of group 1 and {1, 18} of group 2 and writes
// the three cells of group 0.
const P4Row kP4[6] = {
    {{0, 12}, {8, 15}, {1, 18}, {1, 1, 1, 3, 1, 2}, {{0, 18}, {5, 12}, {6, 12}}},
    {{2, 18}, {8, 15}, {2, 12}, {1, 1, 1, 2, 0, 2}, {{0, 12}, {1, 12}, {7, 24}}},
    {{3, 12}, {8, 15}, {3, 18}, {1, 1, 2, 1, 0, 1}, {{1, 18}, {2, 18}, {8, 9}}},
    {{3, 18}, {8, 15}, {4, 18}, {1, 1, 3, 1, 1, 0}, {{3, 12}, {2, 12}, {6, 24}}},
    {{4, 18}, {8, 15}, {0, 18}, {1, 1, 3, 2, 2, 0}, {{3, 18}, {4, 12}, {7, 12}}},
    {{0, 18}, {8, 15}, {0, 12}, {1, 1, 2, 3, 2, 1}, {{5, 18}, {4, 18}, {8, 21}}},
};

// Weights written a Xc + b Yc.
struct W {
  // Coefficients of Mx_Xc and Mx_Yc. They become a number when a point is calculated, so the
  // values those two engine fields hold at that moment count.
  int a, b;
};
// a Xc + b Yc: for a badly distorted bullseye the products leave 32 bits; kept in the int range.
int Weigh(int a, int b) {
  // The lower bound is -2147483647 rather than the smallest int, which keeps the range symmetric,
  // so a weight can be negated without overflow.
  const long long v = static_cast<long long>(a) * Engine().Mx_Xc + static_cast<long long>(b) * Engine().Mx_Yc;
  return static_cast<int>(std::max(-2147483647LL, std::min(2147483647LL, v)));
}
int Wt(W w) { return Weigh(w.a, w.b); }

// The first two weights form one pair and the third is paired with 0, the same layout Calc_P4
// passes from its table row.
XY_t E(XY_t p0, XY_t p1, XY_t p2, W d, W e, W f) { return Point4_Calc(p0, p1, p2, {Wt(d), Wt(e)}, {Wt(f), 0}); }
XY_t E(Cell p0, Cell p1, Cell p2, W d, W e, W f) { return E(T(p0), T(p1), T(p2), d, e, f); }

// The value is taken by copy, so a caller may pass one of the table's own cells even if the list
// overwrites it.
void Put(XY_t v, std::initializer_list<Cell> cells) {
  for (Cell c : cells) T(c) = v;
}

// Stores copies of two companion points for a line's start cell. It has to run before the
// selection that names this start, and moving u or v afterwards does not change the copies.
void Comp(Cell start, Cell u, Cell v) {
  Engine().tModL[start.r][start.c] = T(u);
  Engine().tModR[start.r][start.c] = T(v);
}

// One-sided form: the right entry is zeroed so that a value left by an earlier step on the same
// start cell does not linger.
void CompL(Cell start, Cell u) {
  Engine().tModL[start.r][start.c] = T(u);
  Engine().tModR[start.r][start.c] = {0, 0};
}

void CompR(Cell start, Cell v) {
  Engine().tModL[start.r][start.c] = {0, 0};
  Engine().tModR[start.r][start.c] = T(v);
}

// Widened before subtracting, since two int positions far apart can differ by more than an int
// holds.
long long D(int a, int b) { return static_cast<long long>(a) - b; }
// 682 / 1024 approximates two thirds: a difference of 3072 gives 3 * 682 = 2046 instead of 2048.
// The shift comes first, so the part of the difference below 1024 is dropped.
XY_t TwoThirds(XY_t p, XY_t q) {
  return {ClampPosition(p.x + (D(q.x, p.x) >> 10) * 682), ClampPosition(p.y + (D(q.y, p.y) >> 10) * 682)};
}
// The same factor after a shift by 12 gives about one sixth: a difference of 12288 yields 3 * 682
// = 2046 instead of 2048.
XY_t OneSixth(XY_t p, XY_t q) {
  return {ClampPosition(p.x + (D(q.x, p.x) >> 12) * 682), ClampPosition(p.y + (D(q.y, p.y) >> 12) * 682)};
}
// Continues the line from b through a by the same distance again: a = 10 and b = 7 give 13.
XY_t Reflect(XY_t a, XY_t b) { return {ClampPosition(2LL * a.x - b.x), ClampPosition(2LL * a.y - b.y)}; }

// tGroup[g] and the three cells are separate copies; after tGroup changes, this call brings the
// cells back in line.
void GroupToCells(int g) {
  for (Cell c : kGroupCells[g]) T(c) = Engine().tGroup[g];
}

}  // namespace

// Re-estimates group g in its three cells and adds the result to the running sum in tMod[9][g],
// which Phase3 averages. tGroup is left alone, so the former point can still be restored with
// GroupToCells. g must be 0 to 5.
int Calc_P4(int g) {
  const P4Row& r = kP4[g];
  const XY_t v = Point4_Calc(T(r.p0), T(r.p1), T(r.p2), {Weigh(r.w[0], r.w[1]), Weigh(r.w[2], r.w[3])},
                             {Weigh(r.w[4], r.w[5]), 0});
  for (Cell c : r.target) T(c) = v;
  Engine().tMod[9][g].x = ClampPosition(static_cast<long long>(Engine().tMod[9][g].x) + v.x);
  Engine().tMod[9][g].y = ClampPosition(static_cast<long long>(Engine().tMod[9][g].y) + v.y);
  return 0;
}

namespace {

// Notation for weights: X stands for Mx_Xc, Y for Mx_Yc and Z for zero, so 2 * X - Y becomes the
// coefficients {2, -1}.
constexpr W X{1, 0}, Y{0, 1}, Z{0, 0};
constexpr W operator+(W a, W b) { return {a.a + b.a, a.b + b.b}; }
constexpr W operator-(W a, W b) { return {a.a - b.a, a.b - b.b}; }
constexpr W operator*(int k, W a) { return {k * a.a, k * a.b}; }

// Turns the hexagon records into six group points, derives the weights from the ring radii, and
// re-estimates groups 0 and 3 from their neighbours. At least one record must exist, because the
// middle one is read.
void Phase1(int right) {
  for (int g = 0; g < 6; ++g) {
    long long sx = 0, sy = 0, n = 0;
    for (int h = 0; h < Engine().NumH2; ++h) {
      sx += Engine().Hexagon2[h].sum[g][0];
      sy += Engine().Hexagon2[h].sum[g][1];
      n += Engine().Hexagon2[h].count[g];
    }
    // Dividing the summed positions by the number of samples gives the mean point. With no samples
    // the sums are stored undivided, which avoids a division by zero.
    Engine().tGroup[g] = n == 0 ? XY_t{ClampPosition(sx), ClampPosition(sy)} : XY_t{ClampPosition(sx / n), ClampPosition(sy / n)};
    GroupToCells(g);
  }
  Engine().tMod[8][15] = Engine().tCenter;
  const HexagonRecord& mid = Engine().Hexagon2[Engine().NumH2 / 2];
  const int* R = Engine().MX_ring_radius;
  const long long r1 = R[mid.dir[1] % 360], r4 = R[(mid.dir[1] + 180) % 360];
  const long long r2 = R[mid.dir[2] % 360], r5 = R[(mid.dir[2] + 180) % 360];
  auto clampInt = [](long long v) { return static_cast<int>(std::max(-2147483647LL, std::min(2147483647LL, v))); };
  // Both weights vanish when opposite radii agree: with all four at 10, Mx_Xc is 20 * 0 = 0, Mx_Yc
  // is 2 * (100 - 100) = 0 and Mx_Cxy is 2 * 200 = 400. With r2 = 12 and r5 = 8 instead, the three
  // become 80, 80 and 240.
  Engine().Mx_Xc = clampInt((r1 + r4) * (r2 - r5));
  Engine().Mx_Yc = clampInt(2 * (r4 * r2 - r1 * r5));
  Engine().Mx_Cxy = clampInt(2 * (2 * r1 * r5 - r4 * (r2 - r5)));
  Calc_P4(0);
  Calc_P4(3);
  // Calc_P4 writes cells but not tGroup, so the two new points are copied over here.
  Engine().tGroup[0] = Engine().tMod[0][18];
  Engine().tGroup[3] = Engine().tMod[3][12];
  // Has to follow the two Calc_P4 calls, which still need the measured weights. Estimates made
  // after this line see both weights as zero when the condition holds.
  if (Engine().HALFPB == 0 && right < 3) Engine().Mx_Xc = Engine().Mx_Yc = 0;
  for (int j = 0; j < 6; ++j) Average(j, 12, 1, 6, 1);
}

// Refines the groups one after another. Steps 1 to 4 first estimate a point from the centre and
// two other points, while steps 5 and 6 start from the points already present. The order matters
// because later estimates read earlier results: step 3 uses the {0, 18} settled in step 1.
void Phase2() {
  const XY_t centre = Engine().tCenter;
  // 1
  T({0, 18}) = E(T({0, 12}), centre, T({1, 18}), X + Y, X + 3 * Y, X + 2 * Y);
  CompL({0, 12}, {1, 11});
  CompL({5, 18}, {4, 19});
  // The two lines end in {0, 18} and {5, 12}, which are both cells of group 0, so the selection
  // concerns one and the same point.
  SelectPoint(0, 12, 18, 5, 18, 12);
  Put(T({0, 18}), {{5, 12}, {6, 12}});
  Engine().tGroup[0] = T({0, 18});
  // 2
  T({3, 12}) = E(centre, T({1, 18}), T({1, 12}), Y, 2 * X + Y, X);
  CompL({2, 18}, {1, 19});
  CompR({3, 18}, {4, 11});
  SelectPoint(2, 18, 12, 3, 18, 12);
  T({6, 24}) = T({2, 12});
  Engine().tGroup[3] = T({2, 12});
  // 3
  T({5, 18}) = E(T({0, 18}), centre, T({0, 12}), X + Y, 2 * X + 3 * Y, 2 * X + Y);
  CompL({4, 12}, {3, 19});
  CompR({5, 12}, {0, 19});
  SelectPoint(4, 12, 18, 5, 12, 18);
  Put(T({5, 18}), {{4, 18}, {8, 21}});
  Engine().tGroup[5] = T({5, 18});
  // 4
  T({3, 18}) = E(T({5, 18}), centre, T({0, 18}), X + Y, 5 * X + 2 * Y, 2 * X);
  CompL({3, 12}, {2, 11});
  CompR({4, 18}, {5, 19});
  SelectPoint(3, 12, 18, 4, 18, 12);
  Engine().tGroup[4] = T({4, 12});
  Put(T({3, 18}), {{4, 12}, {7, 12}});
  // 5
  CompL({2, 12}, {3, 11});
  CompR({1, 12}, {0, 11});
  SelectPoint(2, 12, 18, 1, 12, 18);
  T({8, 9}) = T({2, 18});
  Engine().tGroup[2] = T({2, 18});
  // 6
  CompL({0, 18}, {5, 11});
  CompR({1, 18}, {2, 19});
  SelectPoint(0, 18, 12, 1, 18, 12);
  T({7, 24}) = T({0, 12});
  Engine().tGroup[1] = T({0, 12});
  // Calc_P4 reads {8, 15} as the centre in each of its table rows, so Phase3 depends on this cell.
  T({8, 15}) = Engine().tCenter;
}

// Smooths the six groups together in two rounds. A round adds six estimates per group to twice the
// old point, eight shares in total, so a shift by 3 gives the mean: an old x of 800 and six
// estimates of 808 make 1600 + 4848 = 6448, and 6448 >> 3 is 806.
void Phase3() {
  const int starts[6] = {0, 5, 4, 3, 2, 1};
  for (int round = 0; round < 2; ++round) {
    // Starting the sums afresh also discards what Calc_P4 added to them during Phase1.
    for (int g = 0; g < 6; ++g) Engine().tMod[9][g] = {ClampPosition(2LL * Engine().tGroup[g].x), ClampPosition(2LL * Engine().tGroup[g].y)};
    for (int s : starts) {
      // The double remainder keeps the index in 0 to 5 when s - i is negative: s = 0 and i = 1
      // give 5.
      for (int i = 0; i < 6; ++i) Calc_P4(((s - i) % 6 + 6) % 6);
      // The next pass within the round starts at group s - 1, whose estimate reads groups s and s
      // + 1. Restoring these two from tGroup lets that pass begin from stored points instead of
      // this pass's estimates.
      GroupToCells(s);
      GroupToCells((s + 1) % 6);
    }
    for (int g = 0; g < 6; ++g) {
      Engine().tGroup[g] = {Engine().tMod[9][g].x >> 3, Engine().tMod[9][g].y >> 3};
      Engine().tMod[9][g] = Engine().tGroup[g];
    }
  }
  for (int g = 0; g < 6; ++g) GroupToCells(g);
}

// Adds the six points just outside the hexagon. Each estimate goes into two cells, and these are
// the ends of the two lines that one of the SelectPoint calls below names: {1, 6} and {5, 6}
// belong to SelectPoint(1, 12, 6, 5, 12, 6).
void Phase4() {
  const XY_t c = Engine().tCenter;
  const XY_t* G = Engine().tGroup;
  Put(E(G[5], G[4], c, 2 * X, 4 * X + Y, 3 * X), {{5, 24}, {3, 24}});
  Put(E(G[0], G[5], c, 2 * X + Y, 3 * X + 3 * Y, 2 * X + 2 * Y), {{4, 24}, {0, 24}});
  Put(E(G[0], G[1], c, X + 2 * Y, X + 4 * Y, 3 * Y), {{1, 6}, {5, 6}});
  Put(E(G[2], G[1], c, 3 * Y, 3 * Y, 2 * Y - X), {{0, 6}, {2, 24}});
  Put(E(G[2], G[3], c, X, X + Y, Z), {{3, 6}, {1, 24}});
  Put(E(G[4], G[3], c, X, 3 * X, 2 * X - Y), {{2, 6}, {4, 6}});
  Engine().tMod[6][18] = Engine().tMod[7][18] = Engine().tCenter;
  // above side 0-1
  Comp({1, 12}, {0, 11}, {0, 13});
  Comp({5, 12}, {0, 17}, {0, 19});
  SelectPoint(1, 12, 6, 5, 12, 6);
  // Seeds the middle of table row 10, from which Phase5 works outward to both sides; row 11 gets
  // its middle the same way below.
  Engine().tMod[10][15] = Engine().tMod[1][6];
  // beyond side 1-2
  Comp({0, 12}, {1, 13}, {1, 11});
  Comp({2, 18}, {1, 19}, {1, 17});
  SelectPoint(0, 12, 6, 2, 18, 24);
  // beyond side 2-3
  Comp({1, 18}, {2, 19}, {2, 17});
  Comp({3, 12}, {2, 11}, {2, 13});
  SelectPoint(1, 18, 24, 3, 12, 6);
  // below side 3-4
  Comp({2, 12}, {3, 13}, {3, 11});
  Comp({4, 12}, {3, 19}, {3, 17});
  SelectPoint(2, 12, 6, 4, 12, 6);
  Engine().tMod[11][15] = Engine().tMod[2][6];
  // beyond side 4-5
  Comp({3, 18}, {4, 13}, {4, 11});
  Comp({5, 18}, {4, 19}, {4, 17});
  SelectPoint(3, 18, 24, 5, 18, 24);
  // beyond side 5-0
  Comp({4, 18}, {5, 19}, {5, 17});
  Comp({0, 18}, {5, 13}, {5, 11});
  SelectPoint(4, 18, 24, 0, 18, 24);
}

// A row-0 or row-32 step: P estimated, the two-thirds point placed on line r (columns `from`
// -> `to`) and in row 9 and on the outer row, then refined and copied back.
// A step along module row 0 or 32: the scratch point worked out from three cells; two thirds of the way
// from `base` to it, the end of the line from `start` (which, with `copy`, first takes base's point); the
// line and row 9 from `src` walked and their meeting chosen; `put` taken from `from`; the scratch point
// reflected through the line's end.
struct ScratchStep {
  Cell p0, p1, p2;
  W d, e, f;
  // Lies in row 14 or 15. Later table entries read it as a source, so their order is fixed: the
  // entry that writes {14, 0} needs the {14, 6} left by the entry before it.
  Cell scratch;
  bool copy;
  Cell base, start;
  // The last column of the line from start, and the last column of the matching line in row 9.
  int end, k;
  // `from` names one of the two line ends and so decides which of them supplies the final value of
  // `put`.
  Cell put, src, u1, v1, u2, v2, from;
  // With an end of 34 and a mirror of 32, the reflection lands where column 36 would be, one equal
  // step further out.
  int mirror;
};

// Steps 16 and 18-21 (row 0), 23-28 (row 32).
const ScratchStep kScratchSteps[] = {
    {{10, 15}, {10, 21}, {0, 18}, X + 3 * Y, X + 6 * Y, 4 * Y,
     {14, 18}, false, {10, 15}, {1, 6}, 2, 4, {12, 17},
     {10, 19}, {10, 13}, {10, 15}, {10, 18}, {10, 20}, {9, 4}, 4},
    {{10, 9}, {14, 12}, {10, 15}, 4 * Y - X, 7 * Y - 2 * X, 4 * Y - 2 * X,
     {14, 6}, true, {10, 9}, {7, 30}, 34, 4, {12, 7},
     {10, 5}, {10, 8}, {10, 10}, {10, 4}, {10, 6}, {9, 4}, 32},
    {{10, 3}, {14, 6}, {10, 9}, 3 * Y - 2 * X, 7 * Y - 4 * X, 4 * Y - 3 * X,
     {14, 0}, true, {10, 3}, {2, 30}, 34, 6, {12, 1},
     {7, 34}, {10, 2}, {10, 4}, {7, 33}, {7, 35}, {9, 6}, 32},
    {{14, 18}, {10, 21}, {10, 15}, X + 3 * Y, X + 7 * Y, X + 4 * Y,
     {14, 24}, true, {10, 21}, {6, 6}, 2, 4, {12, 23},
     {10, 25}, {10, 20}, {10, 22}, {10, 24}, {10, 26}, {9, 4}, 4},
    {{14, 24}, {10, 27}, {10, 21}, 2 * X + 3 * Y, 3 * X + 7 * Y, 2 * X + 4 * Y,
     {14, 30}, true, {10, 27}, {4, 30}, 34, 6, {12, 29},
     {6, 2}, {10, 26}, {10, 28}, {6, 1}, {6, 3}, {9, 6}, 32},
    {{11, 21}, {11, 15}, {3, 18}, 2 * X - Y, 5 * X - 2 * Y, 3 * X - 2 * Y,
     {15, 18}, false, {11, 15}, {2, 6}, 2, 4, {13, 17},
     {11, 19}, {11, 13}, {11, 15}, {11, 18}, {11, 20}, {9, 4}, 4},
    {{11, 15}, {11, 9}, {3, 12}, X - Y, 3 * X - 2 * Y, 2 * X - 2 * Y,
     {15, 12}, false, {11, 15}, {4, 6}, 2, 4, {13, 13},
     {11, 11}, {11, 13}, {11, 15}, {11, 10}, {11, 12}, {4, 2}, 4},
    {{11, 9}, {11, 3}, {3, 6}, Z - Y, X - 2 * Y, X - 2 * Y,
     {15, 6}, true, {11, 9}, {6, 30}, 34, 4, {13, 7},
     {11, 5}, {11, 8}, {11, 10}, {11, 4}, {11, 6}, {9, 4}, 32},
    {{11, 27}, {11, 21}, {3, 24}, 3 * X - Y, 7 * X - 2 * Y, 4 * X - 2 * Y,
     {15, 24}, true, {11, 21}, {7, 6}, 2, 4, {13, 23},
     {11, 25}, {11, 20}, {11, 22}, {11, 24}, {11, 26}, {7, 2}, 4},
    {{11, 27}, {15, 24}, {11, 21}, 4 * X - 2 * Y, 8 * X - 3 * Y, 5 * X - 2 * Y,
     {15, 30}, true, {11, 27}, {5, 30}, 34, 6, {13, 29},
     {7, 2}, {11, 26}, {11, 28}, {7, 1}, {7, 3}, {5, 34}, 32},
    {{15, 6}, {11, 3}, {11, 9}, Z - Y, X - 3 * Y, Z - 2 * Y,
     {15, 0}, true, {11, 3}, {1, 30}, 34, 6, {13, 1},
     {6, 34}, {11, 2}, {11, 4}, {6, 33}, {6, 35}, {1, 34}, 32},
};

// The scratch cell holds two different values in turn: first the rough estimate from which the
// two-thirds point is taken, and finally a point extrapolated from the refined line, which is what
// a later entry reads.
void RunScratchStep(const ScratchStep& s) {
  const XY_t P = E(s.p0, s.p1, s.p2, s.d, s.e, s.f);
  T(s.scratch) = P;
  if (s.copy) T(s.start) = T(s.base);
  Put(TwoThirds(T(s.base), P), {{s.start.r, s.end}, {9, s.k}, s.put});
  T({9, 0}) = T(s.src);
  Comp(s.start, s.u1, s.v1);
  Comp({9, 0}, s.u2, s.v2);
  SelectPoint(s.start.r, s.start.c, s.end, 9, 0, s.k);
  T(s.put) = T(s.from);
  T(s.scratch) = Reflect(T({s.start.r, s.end}), T({s.start.r, s.mirror}));
}

// Extends the grid outward until the table rows passed to ModuleSet are filled. The steps cannot
// be reordered freely, since cells are reused: row 9 is set up anew for different lines, and some
// start cells are overwritten once their old value has been read.
void Phase5() {
  // Module rows 4 and 28 at columns 9 and 21.
  T({10, 21}) = E(Cell{1, 6}, Cell{0, 24}, Cell{0, 18}, 2 * X + 2 * Y, 2 * X + 5 * Y, X + 3 * Y);
  T({10, 9}) = E(Cell{0, 6}, Cell{1, 6}, Cell{0, 12}, 3 * Y, 5 * Y - X, 3 * Y - X);
  T({11, 9}) = E(Cell{2, 6}, Cell{3, 12}, Cell{3, 18}, X, 3 * X - Y, X - Y);
  T({11, 21}) = E(Cell{3, 24}, Cell{2, 6}, Cell{3, 18}, 2 * X - Y, 5 * X - Y, 3 * X - Y);
  // 2
  Put(T({10, 9}), {{7, 30}, {9, 6}});
  // Row 9 carries a temporary third line starting at the point of {2, 24}. The estimate already
  // sits at its end {9, 6} and at the ends {7, 30} and {10, 9} of the other two lines.
  T({9, 0}) = T({2, 24});
  Comp({7, 24}, {1, 13}, {1, 11});
  Comp({10, 15}, {1, 7}, {1, 5});
  Comp({9, 0}, {2, 23}, {2, 25});
  SelectPoint3(7, 24, 30, 10, 15, 9, 9, 0, 6);
  // 3
  Put(T({10, 21}), {{6, 6}, {9, 6}});
  T({9, 0}) = T({4, 24});
  Comp({6, 12}, {5, 11}, {5, 13});
  Comp({10, 15}, {5, 5}, {5, 7});
  Comp({9, 0}, {4, 23}, {4, 25});
  SelectPoint3(6, 12, 6, 10, 15, 21, 9, 0, 6);
  // 4
  Put(T({11, 9}), {{6, 30}, {9, 6}});
  T({9, 0}) = T({3, 6});
  Comp({6, 24}, {2, 11}, {2, 13});
  Comp({11, 15}, {2, 5}, {2, 7});
  Comp({9, 0}, {3, 5}, {3, 7});
  SelectPoint3(6, 24, 30, 11, 15, 9, 9, 0, 6);
  // 5
  Put(T({11, 21}), {{7, 6}, {9, 6}});
  T({9, 0}) = T({5, 24});
  T({11, 9}) = T({6, 30});
  Comp({7, 12}, {4, 13}, {4, 11});
  Comp({11, 15}, {4, 7}, {4, 5});
  Comp({9, 0}, {5, 23}, {5, 25});
  SelectPoint3(7, 12, 6, 11, 15, 21, 9, 0, 6);
  // 6: module rows 4 and 28 at columns 3 and 27.
  T({10, 3}) = E(Cell{0, 6}, Cell{10, 9}, Cell{0, 12}, 3 * Y - X, 5 * Y - 2 * X, 3 * Y - 2 * X);
  T({10, 27}) = E(Cell{10, 21}, Cell{0, 24}, Cell{0, 18}, 2 * X + 2 * Y, 3 * X + 5 * Y, 2 * X + 3 * Y);
  T({11, 3}) = E(Cell{11, 9}, Cell{3, 6}, Cell{3, 12}, Z, X - Y, Z - Y);
  T({11, 27}) = E(Cell{3, 24}, Cell{11, 21}, Cell{3, 18}, 3 * X - Y, 6 * X - Y, 4 * X - Y);
  // 7
  T({2, 30}) = Reflect(T({2, 24}), T({2, 18}));
  Comp({2, 24}, {0, 5}, {0, 7});
  Comp({10, 9}, {7, 29}, {7, 31});
  SelectPoint(2, 24, 30, 10, 9, 3);
  // 8
  T({4, 30}) = T({10, 27});
  Comp({4, 24}, {0, 23}, {0, 25});
  Comp({10, 21}, {6, 5}, {6, 7});
  SelectPoint(4, 24, 30, 10, 21, 27);
  // 9
  T({1, 30}) = T({11, 3});
  Comp({1, 24}, {3, 7}, {3, 5});
  Comp({11, 9}, {6, 31}, {6, 29});
  SelectPoint(1, 24, 30, 11, 9, 3);
  // 10
  T({5, 30}) = T({11, 27});
  Comp({5, 24}, {3, 25}, {3, 23});
  Comp({11, 21}, {7, 7}, {7, 5});
  SelectPoint(5, 24, 30, 11, 21, 27);
  // 11
  Average(10, 3, 2, 6, 0);
  Average(11, 3, 2, 6, 0);
  Average(10, 21, 0, 6, 3);
  Average(11, 21, 0, 6, 3);
  // 12: module row 16 at columns 3 and 27.
  T({8, 3}) = E(Cell{3, 6}, Cell{0, 6}, Cell{2, 18}, 2 * Y - X, 2 * Y - X, Y - X);
  T({8, 27}) = E(Cell{0, 24}, Cell{3, 24}, Cell{5, 18}, 3 * X, 5 * X + 2 * Y, 3 * X + Y);
  // 13
  T({9, 0}) = T({1, 24});
  // Row 9 holds two temporary lines at once, columns 0 to 6 and 10 to 16, so the estimate is
  // placed at both of their ends.
  Put(T({8, 3}), {{9, 6}, {9, 16}});
  T({9, 10}) = T({2, 24});
  Comp({8, 9}, {2, 17}, {2, 19});
  Comp({9, 0}, {1, 23}, {1, 25});
  Comp({9, 10}, {2, 23}, {2, 25});
  SelectPoint3(8, 9, 3, 9, 0, 6, 9, 10, 16);
  Average(8, 3, 2, 6, 0);
  // 14
  T({9, 0}) = T({5, 24});
  Put(T({8, 27}), {{9, 6}, {9, 16}});
  T({9, 10}) = T({4, 24});
  Comp({8, 21}, {4, 19}, {4, 17});
  Comp({9, 0}, {5, 23}, {5, 25});
  Comp({9, 10}, {4, 23}, {4, 25});
  SelectPoint3(8, 21, 27, 9, 0, 6, 9, 10, 16);
  Average(8, 21, 0, 6, 3);
  // 15-22: module row 0 (row 12) with the scratch points of row 14.
  {
    const XY_t P = E(Cell{10, 9}, Cell{10, 15}, Cell{0, 12}, 3 * Y, 6 * Y - X, 4 * Y - X);
    T({14, 12}) = P;
    // Column 13 is two of the three columns from 15 to 12, hence the two-thirds point.
    T({12, 13}) = TwoThirds(T({10, 15}), P);
  }
  RunScratchStep(kScratchSteps[0]);
  // 17
  Put(T({12, 13}), {{5, 2}, {9, 4}});
  T({9, 0}) = T({10, 11});
  Comp({5, 6}, {10, 13}, {10, 15});
  Comp({9, 0}, {10, 10}, {10, 12});
  SelectPoint(5, 6, 2, 9, 0, 4);
  T({12, 13}) = T({9, 4});
  T({14, 12}) = Reflect(T({5, 2}), T({5, 4}));
  // 18-21
  for (int i = 1; i <= 4; ++i) RunScratchStep(kScratchSteps[i]);
  // 22
  Average(12, 1, 0, 6, 0);
  Average(12, 7, 0, 6, 0);
  Average(12, 13, 0, 4, 0);
  Average(12, 17, 0, 6, 0);
  Average(12, 23, 0, 6, 1);
  // 23-28: module row 32 (row 13) with the scratch points of row 15.
  for (int i = 5; i <= 10; ++i) RunScratchStep(kScratchSteps[i]);
  // 29-32: module rows 10 and 22 beyond the hexagon.
  {
    const XY_t P = E(Cell{0, 24}, Cell{8, 27}, Cell{5, 18}, 3 * X + Y, 5 * X + 3 * Y, 3 * X + 2 * Y);
    // The estimate above reads {0, 24}, so it must be taken before this cell is reused as the
    // start of a line. The three blocks that follow rely on the same order.
    T({0, 24}) = T({4, 24});
    Put(P, {{0, 30}, {9, 6}, {9, 16}});
    T({9, 0}) = T({8, 27});
    T({9, 10}) = T({10, 27});
    Comp({0, 24}, {4, 23}, {4, 25});
    Comp({9, 0}, {8, 26}, {8, 28});
    Comp({9, 10}, {4, 29}, {4, 31});
    SelectPoint3(0, 24, 30, 9, 0, 6, 9, 10, 16);
  }
  {
    const XY_t P = E(Cell{8, 27}, Cell{3, 24}, Cell{5, 18}, 3 * X, 6 * X + Y, 4 * X);
    T({3, 24}) = T({5, 24});
    Put(P, {{3, 30}, {9, 6}, {9, 16}});
    T({9, 10}) = T({11, 27});
    Comp({3, 24}, {5, 23}, {5, 25});
    Comp({9, 10}, {5, 29}, {5, 31});
    // The line from {9, 0} and its companions are those set by the preceding block, so the two
    // blocks must stay together; the next pair of blocks shares its {9, 0} in the same way.
    SelectPoint3(3, 24, 30, 9, 0, 6, 9, 10, 16);
  }
  {
    const XY_t P = E(Cell{8, 3}, Cell{0, 6}, Cell{2, 18}, 2 * Y - X, 3 * Y - 2 * X, 2 * Y - 2 * X);
    T({0, 0}) = P;
    // {0, 0} and {0, 6} are six columns apart, so one sixth of the way from the first lands on
    // column 1.
    Put(OneSixth(P, T({0, 6})), {{0, 1}, {9, 6}, {9, 15}});
    T({0, 6}) = T({2, 24});
    T({9, 0}) = T({8, 4});
    T({9, 10}) = T({2, 29});
    Comp({0, 6}, {2, 23}, {2, 25});
    Comp({9, 0}, {8, 3}, {8, 5});
    Comp({9, 10}, {2, 28}, {2, 30});
    SelectPoint3(0, 6, 1, 9, 0, 6, 9, 10, 15);
  }
  {
    const XY_t P = E(Cell{3, 6}, Cell{8, 3}, Cell{2, 18}, Y - X, Y - X, Z - X);
    T({3, 0}) = P;
    Put(OneSixth(P, T({3, 6})), {{3, 1}, {9, 6}, {9, 15}});
    T({3, 6}) = T({1, 24});
    T({9, 10}) = T({1, 29});
    Comp({3, 6}, {1, 23}, {1, 25});
    Comp({9, 10}, {1, 28}, {1, 30});
    SelectPoint3(3, 6, 1, 9, 0, 6, 9, 10, 15);
  }
  // Closing.
  Average(8, 9, 0, 12, 0);
  Average(13, 1, 0, 6, 0);
  Average(13, 7, 0, 6, 0);
  Average(13, 13, 0, 4, 0);
  Average(13, 17, 0, 6, 0);
  Average(13, 23, 0, 6, 1);
}

}  // namespace

// Runs a single phase. It relies on the tables as the earlier phases left them; `right` matters to
// phase 1 alone, and an unknown number does nothing.
void MxGridPhase(int phase, int right) {
  switch (phase) {
    case 1: Phase1(right); break;
    case 2: Phase2(); break;
    case 3: Phase3(); break;
    case 4: Phase4(); break;
    case 5: Phase5(); break;
    default: break;
  }
}

// Performs one complete attempt and returns 0 once the grid has been set, or 1 if neither search
// found a hexagon. The engine's counters and tables are reset first, so that nothing carries over
// from a previous attempt.
int ModuleLocation(int cx, int cy, int up, int down, int left, int right, int attempt) {
  Engine().NumH2 = 0;
  Engine().Lcur = 0;
  Engine().Lmax = 0;
  Engine().HALFPB = 0;
  Engine().ADJPB = 0;
  std::memset(Engine().tMod, 0, sizeof Engine().tMod);
  std::memset(Engine().tModL, 0, sizeof Engine().tModL);
  std::memset(Engine().tModR, 0, sizeof Engine().tModR);
  int min = 1023, max = 0;
  for (int y = cy - up; y <= cy + down; ++y) {
    const int v = ImgGrayValue(cx, y);
    min = std::min(min, v);
    max = std::max(max, v);
  }
  for (int x = cx - left; x <= cx + right; ++x) {
    const int v = ImgGrayValue(x, cy);
    min = std::min(min, v);
    max = std::max(max, v);
  }
  // Halfway between the darkest and brightest sample on the cross through the centre: extremes of
  // 100 and 900 give 500.
  Engine().THRESHOLD2 = Engine().THRESHOLD3 = (min + max) / 2;
  Engine().ADJPB = 1;
  // The two low bits of the attempt number select the settings: attempts 0 and 1 use METHOD1 = 1,
  // attempts 2 and 3 use 0, and TH_SELECT alternates 0, 1, 0, 1.
  Engine().METHOD1 = (attempt & 2) == 0 ? 1 : 0;
  Engine().TH_SELECT = attempt & 1;
  CenterRadii(cx, cy, up, down, left, right);
  PatternFind();
  if (Engine().NumH2 == 0) PatternSearch(attempt);
  if (Engine().NumH2 == 0) return 1;
  Phase1(right);
  Phase2();
  Phase3();
  Phase4();
  Phase5();
  // The arguments are two table rows, the number of module rows between them, and the first module
  // row. The calls chain together: table row 10 holds module row 4, and 4 + 6 = 10 is where the
  // next call starts with table row 0, until 28 + 4 = 32.
  ModuleSet(12, 10, 4, 0);
  ModuleSet(10, 0, 6, 4);
  ModuleSet(0, 8, 6, 10);
  ModuleSet(8, 3, 6, 16);
  ModuleSet(3, 11, 6, 22);
  ModuleSet(11, 13, 4, 28);
  return 0;
}

// Tries the four settings in turn. An attempt without a grid, or with a read result of -1, moves
// on to the next; another result is registered and ends the loop, and kResultNone is registered
// when all four fail.
int dec_maxi2(int /*unused*/) {
  reset_max01();
  const MxFinderRecord& f = Engine().MX_finder;
  for (int attempt = 0; attempt < 4; ++attempt) {
    // dist is ordered left, up, right, down, whereas the parameters run up, down, left, right.
    if (ModuleLocation(f.cx, f.cy, f.dist[1], f.dist[3], f.dist[0], f.dist[2], attempt) != 0) continue;
    const int read = MX_read_attempt();
    if (read == -1) continue;
    return MX_register(read);
  }
  return MX_register(kResultNone);
}

}  // namespace legacy
