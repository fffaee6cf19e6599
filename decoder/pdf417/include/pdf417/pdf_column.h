// The records the stages of the PDF417 image pipeline hand to each other: sampled scan lines and
// the patterns found on them, columns of observations (one per scan line that crossed a pattern)
// with their clean-up and line fits, the codeword column geometry, the cluster order and the
// symbol parameters. Points are in 1/256 pixel unless a name says pixels.
#pragma once

#include <cstdint>

#include "core/containers.h"
#include "core/edge_point.h"
#include "core/geometry.h"
#include "core/pixel_walk.h"
#include "core/scan_subroutine.h"
#include "core/value_types.h"

namespace DEC2DZarn {

// ---------------------------------------------------------------------------------------------
// Sampled scan lines

// The work store of one sampled line: its samples, one parallel line while it is added in, and
// the run-length elements.
struct ScanBuffer {
  static constexpr unsigned kCapacity = 1232;
  PickLineElement samples[kCapacity];
  PickLineElement parallel[kCapacity];
  ScanElement elements[kCapacity];
  StackInterface<PickLineElement> sampleStack;
  StackInterface<PickLineElement> parallelStack;
  StackInterface<ScanElement> elementStack;

  void Reset() {
    sampleStack = StackInterface<PickLineElement>::Over(samples, kCapacity);
    parallelStack = StackInterface<PickLineElement>::Over(parallel, kCapacity);
    elementStack = StackInterface<ScanElement>::Over(elements, kCapacity);
  }
};

// A line through the image averaged over a band of n parallel lines (n is also the margin kept
// from the image border).
struct PDFScanLine {
  LineSegment segment{};  // pixels, trimmed to the image less the margin
  bool oblique = false;
  std::int32_t shear = 0;      // -1, 0, +1: sample shift of every second parallel line
  std::int32_t pixelStep = 0;  // step.x + stride * step.y
  Vector unitStep{};           // perpendicular to the line on the 45 degree grid
  unsigned bandWidth = 1;

  bool Set(const GrayImage& image, const LineSegment& s, unsigned n);
  // Replaces the segment (trimmed to the image less the margin), keeping the direction fields.
  bool SetCenterLine(const GrayImage& image, const LineSegment& s);
  bool PickForNormal(const GrayImage& image, ScanBuffer& buffer) const;
  bool Scan(const GrayImage& image, const ScanSubroutine& scan, ScanBuffer& buffer, unsigned& largestStep) const;
  void CalcLineCoordPoint(const GrayImage& image, std::int32_t t, Point& p) const;
  void CalcRealLineCoordPoint(const GrayImage& image, std::int32_t t, unsigned fraction, Point& p) const;
  void CalcRealLineCoord(const GrayImage& image, unsigned fraction, const Point& p, std::int32_t& t) const;
};

struct PDFScanLineWithScanBuffer {
  PDFScanLine line;
  ScanBuffer* buffer = nullptr;
  unsigned largestStep = 0;

  bool Scan(const GrayImage& image, const PDFScanLine& l, const ScanSubroutine& scan, ScanBuffer& b);
  ArrayIterator<const ScanElement> Elements() const {
    return ArrayIterator<const ScanElement>::Forward(buffer->elementStack.first, buffer->elementStack.top);
  }
};

// One start/stop or row-address pattern found on a scan line; code 0 marks an empty candidate.
struct FinderCandidate {
  std::uint32_t code = 0;
  std::int32_t value = 0;
  std::uint8_t negative = 0;
  std::uint8_t reverse = 0;
  std::uint16_t contrast = 0;
  LineSegment segment{};  // 1/256 pixel, begin and end of the pattern along the line

  static int CompareX(const FinderCandidate* a, const FinderCandidate* b);
  static int CompareY(const FinderCandidate* a, const FinderCandidate* b);
  static int CompareReverseX(const FinderCandidate* a, const FinderCandidate* b);
  static int CompareReverseY(const FinderCandidate* a, const FinderCandidate* b);
  static int CompareWidth(const FinderCandidate* a, const FinderCandidate* b);
};

// ---------------------------------------------------------------------------------------------
// Columns of observations

// One observation: the segment a pattern occupies on one scan line (seven words, heap-sortable).
struct ColumnDataElement {
  std::int8_t rowNumber;  // 0-89, 90 = not yet known
  std::uint16_t value;
  std::uint8_t contrast;  // contrast / 4
  std::uint16_t score;
  Point start;
  Point end;
  std::int32_t cluster;  // 0, 3, 6
};
static_assert(sizeof(ColumnDataElement) == 28, "seven words");

// Views of an element for the line fits (each selects the fitted point).
struct ColumnDataElementForSortX : ColumnDataElement {};
struct ColumnDataElementForSortY : ColumnDataElement {};
struct ColumnDataElementForStart : ColumnDataElement {};
struct ColumnDataElementForEnd : ColumnDataElement {};

// Interpolated reading position beyond a column, for a scan reader.
struct ScanParameter {
  PDFScanLine scanLine;
  std::int32_t innerCoord = 0;        // along scanLine, 8 fraction bits: one module inside the far edge
  std::int32_t expectedContrast = 0;  // contrast * 4 interpolated at the crossing
  unsigned codewordLength = 0;        // 17 modules along scanLine, 8 fraction bits
  std::int32_t interpolatedRow = 0;
  bool outside = false;  // the crossing lies beyond an end of the column
};

// Which row mod 3 each cluster belongs to; 3 = not assigned. Cleared: {0, 3, 3, 3}.
struct Mod3OfCluster {
  std::uint8_t count = 0;
  std::uint8_t row[3] = {3, 3, 3};  // row mod 3 of cluster 0, 3, 6

  void Clear() { *this = Mod3OfCluster{}; }
  void Push(unsigned cluster);
  // Row mod 3 of a cluster (0, 3, 6); 3 for any other cluster or an unassigned one.
  unsigned Of(int cluster) const {
    return (cluster == 0 || cluster == 3 || cluster == 6) ? row[cluster / 3] : 3u;
  }
};

// The row a reading of a cluster belongs to, given the row the neighbour predicted.
int RowOfCluster(const Mod3OfCluster& record, int cluster, int predictedRow);

class ColumnData {
 public:
  enum SortType { SortX = 0, SortY = 1 };

  StackInterface<ColumnDataElement> elements{};
  SortType sortType = SortX;
  Line centerLine{};
  std::int32_t moduleCount = 17;

  void Reset(ColumnDataElement* storage, unsigned capacity, std::int32_t modules) {
    elements = StackInterface<ColumnDataElement>::Over(storage, capacity);
    moduleCount = modules;
  }
  unsigned Count() const { return elements.Count(); }
  ColumnDataElement& operator[](unsigned i) { return elements[i]; }
  const ColumnDataElement& operator[](unsigned i) const { return elements[i]; }

  void Sort();
  void DeleteOne();
  void DeleteIrregularWidth();
  bool CheckRowNumbers() const;
  void AdjustX();
  void AdjustY();
  void Adjust() {
    if (sortType == SortX) AdjustX(); else AdjustY();
  }
  void CalcCenterLine();
  void CalcStartLine(Line& line) const;
  void CalcEndLine(Line& line) const;
  bool CalcNearlyIndex(const Line& line, unsigned& lo, std::int32_t& dlo, unsigned& hi, std::int32_t& dhi) const;
  bool CalcPickParameter(const GrayImage& image, const Line& line, unsigned& contrast, unsigned& row,
                         bool& outside) const;
  bool CalcPickParameter(const GrayImage& image, const Line& line, unsigned& row) const;
  bool CalcScanParameter(const GrayImage& image, const Line& line, ScanParameter& out, bool startSide,
                         bool longScan) const;
  bool CalcRowNumberPoint(int row, Point& p) const;
  bool CalcLineSegment(unsigned rowCount, LineSegment& segment) const;
  bool CalcChebyshevWidth(unsigned& width) const;
  bool CalcChebyshevHeight(unsigned& height) const;

  // Sort coordinate of an element's midpoint (x for SortX, y otherwise).
  std::int32_t SortCoordinate(const ColumnDataElement& e) const;
  void Remove(unsigned index);
  void RemoveRange(unsigned from, unsigned to);  // [from, to)
};

// A column that owns its element store.
template <unsigned N>
class ColumnDataWithStore : public ColumnData {
 public:
  static constexpr unsigned kCapacity = N;
  void Empty(std::int32_t modules) { Reset(store_, N, modules); }

 protected:
  ColumnDataElement store_[N];
};

// One codeword column 17 modules wide.
struct PDFColumn {
  Line firstEdge{};
  Line secondEdge{};
  Point firstCenter{};
  Point lastCenter{};
  unsigned width = 0;  // Chebyshev, 1/256 pixel
  bool narrow = false;  // width < 25.5 pixels
  Line moduleLines[17]{};

  static constexpr unsigned kNarrowWidth = 6528;
  bool CalcInnerLines();
};

class CalcFineEdgeLineSubroutine {
 public:
  explicit CalcFineEdgeLineSubroutine(const CalcEdgePositionSubroutine& position) : pick_(position) {}
  explicit CalcFineEdgeLineSubroutine(const CalcEdgePositionSubroutine* position) : pick_(position) {}
  bool Start(const GrayImage& image, const LineSegment& segment, const Vector& direction, bool polarity,
             unsigned range, Line& out) const;

 private:
  PickEdgePointSubroutine pick_;
};

class CalcPDFColumnSubroutine {
 public:
  explicit CalcPDFColumnSubroutine(const CalcEdgePositionSubroutine& position) : edge_(position), fine_(position) {}
  // Over a position subroutine carved from a scratch area (null until it is there).
  explicit CalcPDFColumnSubroutine(const CalcEdgePositionSubroutine* position) : edge_(position), fine_(position) {}
  // The column of a pattern.
  bool Start(const GrayImage& image, const ColumnData& column, unsigned unused, bool swap, PDFColumn& out) const;
  // The next codeword column beside a known one.
  bool Start(const GrayImage& image, const PDFColumn& column, const Vector& direction, unsigned mode, bool polarity,
             bool before, PDFColumn& out) const;
  // The column between two known columns.
  bool Start(const GrayImage& image, const PDFColumn& left, const PDFColumn& right, unsigned unused,
             PDFColumn& out) const;

 private:
  CalcEdgeLineSubroutine edge_;
  CalcFineEdgeLineSubroutine fine_;
};

// ---------------------------------------------------------------------------------------------
// Start/stop columns

class StartStopColumnData : public ColumnDataWithStore<91> {
 public:
  // reverse + 2 * negative of the pattern the column was started from
  std::uint32_t type = 0;
  bool stop = false;
  // Where along the scan line the pattern it was started from lies (any unit that grows along it).
  std::int64_t along = 0;

  void SetPattern(std::uint32_t pattern);
  void Push(const LineSegment& segment, unsigned contrast);
  bool CalcScanLine(const GrayImage& image, const Vector& codeVector, unsigned variant, bool half, unsigned lineIndex,
                    Line& out) const;
  bool CalcScanParameter(const GrayImage& image, const Vector& codeVector, unsigned variant, bool half,
                         unsigned lineIndex, ScanParameter& out) const;
};

class StartStopColumnDataStack {
 public:
  static constexpr unsigned kCapacity = 4;
  StartStopColumnData columns[kCapacity];
  unsigned count = 0;
  // The point of the line the symbol wanted lies at (a region's centre), in the columns' `along`
  // unit: with the patterns of several symbols on the line, the pair around it is chosen.
  bool focused = false;
  std::int64_t focus = 0;

  void Clear() {
    count = 0;
    focused = false;
  }
  StartStopColumnData* PushSlot() { return count < kCapacity ? &columns[count++] : nullptr; }
  void Pop() {
    if (count > 0) --count;
  }
  unsigned GetStartStopColumnDataPtr(unsigned type, const StartStopColumnData*& start,
                                     const StartStopColumnData*& stop) const;
  bool GetStartStopColumnDataPtr(const StartStopColumnData*& start, const StartStopColumnData*& stop,
                                 bool& negative) const;

 private:
  void LineOrder(unsigned (&order)[kCapacity]) const;
  bool FocusedPair(const StartStopColumnData*& start, const StartStopColumnData*& stop) const;
};

// ---------------------------------------------------------------------------------------------
// Row indicators and symbol parameters

// A = columns - 1, B = (rows - 1) div 3, C = 3 * level + (rows - 1) mod 3.
struct DecodeParameterForPDF {
  unsigned a = 0, b = 0, c = 0;
  unsigned rows = 0, columns = 0, level = 0;

  void Set(unsigned va, unsigned vb, unsigned vc) {
    a = va;
    b = vb;
    c = vc;
    rows = 3 * vb + (vc % 3) + 1;
    columns = va + 1;
    level = vc / 3;
  }
  unsigned ErrorCorrectionCount() const { return 2u << level; }
  // 2^(level + 1) < rows * columns
  bool Plausible() const { return level <= 9 && ErrorCorrectionCount() < rows * columns; }
};

class RowIndicatorColumnData : public ColumnDataWithStore<480> {
 public:
  bool rightSide = false;
  bool valid = false;
  unsigned a = 0, b = 0, c = 0;

  void Empty() {
    ColumnDataWithStore<480>::Empty(17);
    valid = false;
  }
  bool CheckValue(unsigned value, int cluster) const;
  void DeleteIrregular();
  bool CalcMod3OfCluster(Mod3OfCluster& out) const;
  void SetRowNumber(const Mod3OfCluster& record);
  unsigned CalcRowCount() const;
};

// A vote over keys 0-29: the key with the strictly largest positive weight decides.
struct ParameterVoteTable {
  static constexpr unsigned kCapacity = 30;
  std::int32_t key[kCapacity];
  std::int32_t weight[kCapacity];
  unsigned count = 0;

  void Clear() { count = 0; }
  void Push(int k, int w);
  bool Decide(unsigned& out) const;
};

// ---------------------------------------------------------------------------------------------
// Codeword pick

struct PDFCharacterWithScore {
  std::uint16_t value;
  std::uint16_t score;
};

// Four lines bounding a column region: top, second edge, bottom, first edge.
struct RegionBorderLine {
  Line line[4];
};

// How well 15 module levels fit a codeword pattern (65535 perfect, 0 none or flat).
class CalcSegmentScoreSubroutine {
 public:
  std::uint16_t Start(const Array<std::uint16_t, 15>& levels, bool negative, bool isShort, std::uint16_t threshold,
                      unsigned pattern, std::uint16_t& score) const;
};

}  // namespace DEC2DZarn
