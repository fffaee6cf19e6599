// The 2 x 2 edge tracer with its four sliding local-threshold windows, and the edge searcher that
// walks a tracer along a segment and reports every cell where the walk crosses an edge.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/value_types.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DEC2D_HAS_ASAN 1
#endif
#endif
#ifndef DEC2D_HAS_ASAN
#define DEC2D_HAS_ASAN 0
#endif

namespace DEC2DZarn {

class PtrManhattanLineSegment;
class MeasureMap;

// One local-threshold window: 4 x 4 gradient-weighted mid levels, 2s apart, slid incrementally.
class ThresholdCalculator {
 public:
  enum PickType : std::int32_t {
    kWeightedMean = 1,  // 3 x 3 weighted mean
    kBlackBold = 2,     // black-bold luminance
    kNoiseReduction = 0 // any other value: noise-reduction luminance
  };

  // The measures as their parts of the total (see FromCode) in a ring of rows and of columns: a
  // slide overwrites the leaving line and moves the ring's start instead of shifting the other
  // twelve cells, and takes the leaving parts as they are instead of unpacking their codes again.
  std::uint64_t cell[4][4];
  std::uint8_t firstRow = 0, firstColumn = 0;  // where the window's top row and left column are kept
  bool flat;
  std::uint64_t total;  // high 32 bits: the contrast sum
  PtrPoint origin;      // top-left sample point of the window
  std::uint16_t threshold;
  PickType pickType;
  int step;
  MeasureMap* map = nullptr;  // shared cell measures, when the window lies on the map's lattice
  std::uint32_t binding = 0;  // the map's binding the window was placed under
  std::int32_t column = 0;    // the origin's lattice position on the map
  std::int32_t row = 0;

  // The same as an assignment. Sanitizer builds copy field by field, checked inline, instead of
  // calling their memcpy for each window the tracer copies at a step (a sixth of a blank frame).
  void CopyFrom(const ThresholdCalculator& o) {
#if defined(__SANITIZE_ADDRESS__) || DEC2D_HAS_ASAN
    for (int j = 0; j < 4; ++j) {
      cell[j][0] = o.cell[j][0];
      cell[j][1] = o.cell[j][1];
      cell[j][2] = o.cell[j][2];
      cell[j][3] = o.cell[j][3];
    }
    firstRow = o.firstRow;
    firstColumn = o.firstColumn;
    flat = o.flat;
    total = o.total;
    origin = o.origin;
    threshold = o.threshold;
    pickType = o.pickType;
    step = o.step;
    map = o.map;
    binding = o.binding;
    column = o.column;
    row = o.row;
#else
    *this = o;
#endif
  }
  // The measure of the window's row j and column i, 0 to 3 from the top-left, as its part of the total.
  std::uint64_t Cell(int j, int i) const { return cell[(j + firstRow) & 3][(i + firstColumn) & 3]; }
  // Fills the window centred on c; answers flat. A bound map serves and keeps the cell measures.
  bool Initialize(const GrayImage& image, const Point& c, PickType type, unsigned s, MeasureMap* shared = nullptr);
  // Slide the window by 2s; answer flat.
  bool MoveRight(const GrayImage& image);
  bool MoveLeft(const GrayImage& image);
  bool MoveDowner(const GrayImage& image);
  bool MoveUpper(const GrayImage& image);

  // The cell measure at sample point p (exposed for the module binarization's twin measure).
  static std::uint64_t Measure(const GrayImage& image, const std::uint16_t* p, PickType type, int s);
  // Packs a pair of levels with its strength the way a cell does; 0 below the contrast floor.
  static std::uint64_t PackPair(unsigned e, unsigned c, unsigned d) { return FromCode(PairCode(e, c, d)); }
  // The same pair as a short code: 0 below the contrast floor, else 0x10000 | w << 8 | mid level.
  static std::uint32_t PairCode(unsigned e, unsigned c, unsigned d) {
    const unsigned h = e > c ? e - c : c - e;
    const unsigned v = e > d ? e - d : d - e;
    const bool vertical = h < v;
    const unsigned strength = vertical ? v : h;
    const unsigned partner = vertical ? d : c;
    const std::uint32_t w = (strength >> 2) & 255u;
    const std::uint32_t m = ((e + partner) >> 3) & 255u;
    return strength <= 63 ? 0u : (0x10000u | (w << 8) | m);
  }
  // The code's part of a window total. The zero code's w field is 0 already and the mask of its
  // flag bit clears the low part: no select, which the compiler turned into a branch taken at
  // random along an edge.
  static std::uint64_t FromCode(std::uint32_t code) {
    const std::uint32_t w = (code >> 8) & 255u, m = code & 255u;
    const std::uint32_t nonzero = 0u - (code >> 16);
    const std::uint32_t low = ((w - 15) * (m * 4096u + 1u)) & nonzero;
    return (static_cast<std::uint64_t>(w) << 32) | low;
  }
  // a / b for a < 2^20 and b < 2^12 by a multiply with b's reciprocal (0 for b = 0): the window's
  // mean level takes one at every slide, and a division costs several multiplies.
  static std::uint32_t SmallQuotient(std::uint32_t a, std::uint32_t b);
  // The four measure codes of the line of sample points from q, 2s apart, down when vertical, else
  // across. portable: one pick at a time, the only form where the host has no 128-bit lanes.
  static void LineMeasures(const GrayImage& image, const std::uint16_t* q, PickType type, int s, bool vertical,
                           bool portable, std::uint32_t out[4]);
  // The measure codes of the sample points a and b (the same point or two), as a window measures
  // one or two missing points of a line. portable: one pick at a time.
  static void PairMeasures(const GrayImage& image, const std::uint16_t* a, const std::uint16_t* b, PickType type,
                           int s, bool portable, std::uint32_t out[2]);
  // Smoothed luminance of one pixel for a calculator pick type.
  static unsigned Pick(const GrayImage& image, const std::uint16_t* p, PickType type);
  // The same with the type fixed at compile time (T is one of the three enumerators).
  template <PickType T>
  static unsigned PickAs(const GrayImage& image, const std::uint16_t* p);

 private:
  friend class EdgeTracer;
  template <bool kHorizontal, bool kForward>
  bool Slide(const GrayImage& image);
  // The four cell measure codes of the line from q (lattice point c, r) across or down.
  template <bool kVerticalLine>
  void LineCodes(const GrayImage& image, const std::uint16_t* q, std::int32_t c, std::int32_t r,
                 std::uint32_t out[4]) const;
  template <bool kVerticalLine>
  void LineCodesOffLattice(const GrayImage& image, const std::uint16_t* q, std::int32_t c, std::int32_t r,
                           std::uint32_t out[4]) const;
  // Measures the codes knownMask lacks (index: their map points, kept when mapped).
  template <bool kVerticalLine>
  void MeasureMissing(const GrayImage& image, const std::uint16_t* q, unsigned knownMask, const std::int32_t index[4],
                      bool mapped, std::uint32_t out[4]) const;
  // The measures knownMask lacks, each alone (at most two).
  template <PickType T>
  void MeasureAlone(const GrayImage& image, const std::uint16_t* q, std::ptrdiff_t gap, unsigned knownMask,
                    const std::int32_t index[4], std::uint32_t out[4]) const;
  bool Summarize();
};

// The cell measures of one image on the sample lattice of one step (every 2s across and down from
// the image's corner), each computed once: neighbouring windows, the four windows of a tracer and
// contours walked again share them. It holds only while the image is unchanged: Bind forgets when
// the image, step or pick type differ, and the owner forgets at the start of every search. Each
// forgetting starts a new binding, so windows placed before no longer read the map.
class MeasureMap {
 public:
  static constexpr std::int32_t kMaxSamples = 376 * 240;  // the lattice of a 752 x 480 image at step 1

  void Forget();
  void Bind(const GrayImage& image, int s, ThresholdCalculator::PickType type);
  bool Serves(const GrayImage& image, int s, ThresholdCalculator::PickType type) const {
    return bound && image.pixels == pixels && image.stride == stride && image.width == width &&
           image.height == height && s == step && type == pickType;
  }
  std::uint32_t Binding() const { return binding; }
  // Whether a window placed under binding b reads this map on this image (its step and pick type
  // were checked when it was placed).
  bool Current(const GrayImage& image, std::uint32_t b) const {
    return b == binding && image.pixels == pixels && image.stride == stride;
  }
  // Index of lattice point (c, r), or kOff off the lattice (never known).
  static constexpr std::int32_t kOff = kMaxSamples;
  std::int32_t Index(std::int32_t c, std::int32_t r) const {
    return (static_cast<std::uint32_t>(c) < static_cast<std::uint32_t>(columns) &&
            static_cast<std::uint32_t>(r) < static_cast<std::uint32_t>(rows))
               ? r * columns + c
               : kOff;
  }
  // Whether the line of four points from (c, r) across (down) lies on the lattice.
  bool Holds(std::int32_t c, std::int32_t r, bool vertical) const {
    // Unsigned: a negative position lies beyond every limit.
    return static_cast<std::uint32_t>(c) < (vertical ? static_cast<std::uint32_t>(columns) : lineColumns) &&
           static_cast<std::uint32_t>(r) < (vertical ? lineRows : static_cast<std::uint32_t>(rows));
  }
  std::int32_t Columns() const { return columns; }
  std::int32_t Rows() const { return rows; }
  // The entry of a point known to measure no contrast under the current binding.
  std::uint32_t ZeroEntry() const { return stamp << kCodeBits; }
  // A point's entry: the code (17 bits, see PairCode) under the stamp of the binding that kept it.
  // Entries of earlier bindings read as unknown, so forgetting clears nothing.
  std::uint32_t Entry(std::int32_t i) const { return entries[i]; }
  bool Known(std::uint32_t entry) const { return entry >> kCodeBits == stamp; }
  // Whether all four entries are known, in one test.
  bool AllKnown(std::uint32_t e0, std::uint32_t e1, std::uint32_t e2, std::uint32_t e3) const {
    const std::uint32_t z = ZeroEntry();
    return ((e0 ^ z) | (e1 ^ z) | (e2 ^ z) | (e3 ^ z)) >> kCodeBits == 0;
  }
  // Bit k set when entry k is known. A known entry differs from the zero entry in its code bits
  // only: one compare each, on the differences AllKnown takes as well.
  unsigned KnownMask(std::uint32_t e0, std::uint32_t e1, std::uint32_t e2, std::uint32_t e3) const {
    const std::uint32_t z = ZeroEntry(), limit = 1u << kCodeBits;
    return static_cast<unsigned>((e0 ^ z) < limit) | static_cast<unsigned>((e1 ^ z) < limit) << 1 |
           static_cast<unsigned>((e2 ^ z) < limit) << 2 | static_cast<unsigned>((e3 ^ z) < limit) << 3;
  }
  static std::uint32_t Code(std::uint32_t entry) { return entry & ((1u << kCodeBits) - 1); }
  void Keep(std::int32_t i, std::uint32_t code) {
    if (i != kOff) entries[i] = stamp << kCodeBits | code;
  }
  // A zero code at an index known to lie on the lattice.
  void KeepZeroOn(std::int32_t i) { entries[i] = ZeroEntry(); }

 private:
  static constexpr unsigned kCodeBits = 17;
  static constexpr std::uint32_t kLastStamp = (1u << (32 - kCodeBits)) - 1;
  bool bound = false;
  std::uint32_t binding = 1;
  std::uint32_t stamp = 1;  // 1 to kLastStamp; entry 0 is never known
  const std::uint16_t* pixels = nullptr;
  unsigned width = 0, height = 0, stride = 0;
  int step = 0;
  ThresholdCalculator::PickType pickType = ThresholdCalculator::kNoiseReduction;
  std::int32_t columns = 0, rows = 0;
  std::uint32_t lineColumns = 0, lineRows = 0;  // first columns (rows) where a line of four across (down) no longer fits
  std::uint32_t entries[kMaxSamples + 1] = {};  // the last one, for kOff, stays 0
};

// The map when it already serves the image at this step and pick type, else null. A tracer placed
// with it shares the measures; one placed with a map that does not serve would rebind it.
inline MeasureMap* Serving(MeasureMap* map, const GrayImage& image, int s, ThresholdCalculator::PickType type) {
  return map != nullptr && map->Serves(image, s, type) ? map : nullptr;
}

// 3 x 3 weighted mean (1 2 1 / 2 4 2 / 1 2 1) >> 4 around p.
inline unsigned WeightedMeanLuminance(const GrayImage& image, const std::uint16_t* p) {
  const std::ptrdiff_t r = static_cast<std::ptrdiff_t>(image.stride);
  const unsigned sum = p[-r - 1] + 2u * p[-r] + p[-r + 1] + 2u * p[-1] + 4u * p[0] + 2u * p[1] + p[r - 1] +
                       2u * p[r] + p[r + 1];
  return sum >> 4;
}

template <ThresholdCalculator::PickType T>
inline unsigned ThresholdCalculator::PickAs(const GrayImage& image, const std::uint16_t* p) {
  if (T == kWeightedMean) return WeightedMeanLuminance(image, p);
  if (T == kBlackBold) return PtrPoint{const_cast<std::uint16_t*>(p)}.GetBlackBoldLuminance(image);
  return PtrPoint{const_cast<std::uint16_t*>(p)}.GetNoiseReductionLuminance(image, 1);
}

class EdgeTracer {
 public:
  ThresholdCalculator calculator[4];  // 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right
  PtrPoint pixel;                     // the cell's top-left sample
  int x;
  int y;
  std::uint8_t pattern;  // 8 top-left, 4 top-right, 2 bottom-left, 1 bottom-right: bright bits
  bool invalid;
  // Whether x / step (y / step) is odd, kept at each step: x and y stay multiples of the step, and a
  // division at steps above 2 costs more than the rest of a move.
  bool oddX = false;
  bool oddY = false;
  ThresholdCalculator::PickType pickType;
  int step;

  // A map, when given, is bound to the image and shared by the windows (and by tracer copies).
  void Place(const GrayImage& image, int px, int py, int s, ThresholdCalculator::PickType type,
             MeasureMap* map = nullptr);
  // Each move answers the new pattern as well, so that a walk choosing its next move from it need
  // not wait for the stored copy.
  unsigned MoveRight(const GrayImage& image);
  unsigned MoveLeft(const GrayImage& image);
  unsigned MoveDown(const GrayImage& image);
  unsigned MoveUp(const GrayImage& image);
  // One step across and one down or up (dx, dy = +-1) with the pattern set once, at the end: the
  // windows depend only on the position, so the order of the two moves does not matter.
  void MoveDiagonal(const GrayImage& image, int dx, int dy);

  void SetEdgePattern(const GrayImage& image);
  bool CalcEdgePoint(const GrayImage& image, unsigned fractionBits, Point& point) const;

 private:
  // One step of s without the pattern.
  template <bool kHorizontal, bool kForward>
  void Step(const GrayImage& image);
  // Smoothed corner sample minus its threshold: top-left, top-right, bottom-left, bottom-right.
  void Differences(const GrayImage& image, int d[4], const ThresholdCalculator* used[4]) const;
  template <ThresholdCalculator::PickType T>
  void DifferencesAs(const GrayImage& image, int d[4], const ThresholdCalculator* used[4]) const;
  template <ThresholdCalculator::PickType T>
  void SetEdgePatternAs(const GrayImage& image);
  template <ThresholdCalculator::PickType T>
  void SetSmoothedEdgePattern(const GrayImage& image);
  // MoveDiagonal from an even column and an odd row.
  template <bool kDown>
  void DiagonalFromOddRow(const GrayImage& image, int dx);
  // SetEdgePattern, written into the moves; answers the pattern.
  unsigned UpdatePattern(const GrayImage& image);
};

// The pixels the noise-reduction picks of a run of n lattice points from pixel (x, y) at step 1 read
// lie in a box: columns x - 1 to x + 3 and rows y - 1 to y + 2n + 1 for a column run, rows and
// columns swapped for a row run. Whether the box lies inside the image (as its wide reading needs:
// n >= 3, a column box read 8 wide) and whether all its levels lie within 63: no pair of the run
// is then strong enough, all its codes are zero.
inline bool RunBoxFits(const GrayImage& image, int x, int y, int n, bool vertical) {
  if (n < 3 || x < 1 || y < 1) return false;
  const std::int64_t w = image.width, h = image.height;
  return vertical ? x + 6 < w && y + 2 * n + 1 < h : x + 2 * n + 1 < w && y + 3 < h;
}
bool RunBoxIsFlat(const GrayImage& image, int x, int y, int n, bool vertical);

// A tracer walked diagonally on a bound map's lattice, as the ring walk takes it. Where no cell of
// the four windows' reach measures any contrast, all four windows are flat whatever else they hold:
// the walk then takes only the measures entering that reach (kept on the map) and slides no window;
// it places the tracer afresh, from the map, where a cell with contrast comes within reach. A placed
// tracer equals the one walked there, so the cells that need one see the same tracer.
class DiagonalWalk {
 public:
  void Start(const GrayImage& image, int px, int py, int s, ThresholdCalculator::PickType type, MeasureMap& map,
             EdgeTracer& tracer);
  // Whether the four windows at the current cell are flat for sure. False while a tracer is placed:
  // the tracer then tells.
  bool Quiet() { return !placed && (plainForm ? QuietHereAs<true>() : QuietHereAs<false>()); }
  // Answers Quiet by the straightforward form from here on (the oracle of the tests).
  void UsePlainForm() { plainForm = true; }
  // The tracer at the current cell, placed first when the walk holds none.
  const EdgeTracer& Tracer();
  void Advance(int dx, int dy) {
    if (placed) {
      MovePlaced(dx, dy);
    } else {
      x += dx * step;
      y += dy * step;
      qx += dx;
      qy += dy;
    }
  }
  int X() const { return x; }
  int Y() const { return y; }

 private:
  // kPlain: the map asked whether it serves at every cell; else only when its binding changed since
  // it last served the walk (whatever changes what a map serves starts a new binding).
  template <bool kPlain>
  bool QuietHereAs();
  // Moves the placed tracer, or leaves it behind after a run of flat cells.
  void MovePlaced(int dx, int dy);
  // Whether every point of a lattice line measures zero; measures those the map does not know.
  bool LineIsZero(std::int32_t c, std::int32_t r, int n, bool vertical);
  // The same for a line with the given points unknown (bit k for point k), the rest known.
  [[gnu::noinline]] bool UnknownLineIsZero(std::int32_t c, std::int32_t r, int n, bool vertical, unsigned unknown);
  void MeasureRun(std::int32_t c, std::int32_t r, int n, bool vertical, std::uint32_t* codes);

  const GrayImage* image = nullptr;
  MeasureMap* map = nullptr;
  EdgeTracer* tracer = nullptr;
  ThresholdCalculator::PickType pickType = ThresholdCalculator::kNoiseReduction;
  int step = 1;
  int x = 0, y = 0;
  int qx = 0, qy = 0;   // x / step and y / step, kept at each move: QuietHere divides by no step
  bool plainForm = false;
  bool served = false;              // the map served this walk under servedBinding
  std::uint32_t servedBinding = 0;
  bool placed = false;  // the tracer stands on the current cell
  int flatRun = 0;      // consecutive placed cells with all four windows flat
  // The lattice box of the windows' reach when all of it was last found zero (quiet is false).
  bool quiet = false;
  std::int32_t box[4] = {0, 0, 0, 0};  // first and last column, first and last row
};

struct PointAndEdgePattern {
  Point point;
  std::uint8_t pattern;

  // The heap order: b.y - a.y, or b.x - a.x on equal rows.
  static int ComparePoint(const PointAndEdgePattern* a, const PointAndEdgePattern* b);
};

class AbstractEdgeTracerSubroutine {
 public:
  // Nonzero stops the edge search and becomes its result.
  virtual int Start(const GrayImage& image, bool rising, const EdgeTracer& tracer) const = 0;

 protected:
  ~AbstractEdgeTracerSubroutine() = default;
};

class EdgeSearcher {
 public:
  int Start(const GrayImage& image, const LineSegment& segment,
            const AbstractEdgeTracerSubroutine& subroutine, unsigned s) const;
  int Start(const GrayImage& image, const PtrManhattanLineSegment& walk,
            const AbstractEdgeTracerSubroutine& subroutine, unsigned s) const;
  int Start(const GrayImage& image, const PtrPoint& point) const;

  mutable PtrPoint previous{nullptr};
  mutable EdgeTracer tracer;
  mutable EdgeTracer found;
  mutable const AbstractEdgeTracerSubroutine* subroutine = nullptr;
  mutable unsigned step = 0;
  // Cell measures its tracer shares where they serve (set by the owner; none by default).
  MeasureMap* measures = nullptr;
};

}  // namespace DEC2DZarn
