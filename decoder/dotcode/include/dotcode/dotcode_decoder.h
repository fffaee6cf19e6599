// The DotCode decoder: collects the code search's dots call by call, derives the symbol's step
// vectors, its dot centres and their grid, grows the grid to the quiet zone, samples it and reads
// the dots in the symbol's orientation. Points and vectors are in 1/256 pixel.
#pragma once

#include <cstdint>

#include "core/binarization.h"
#include "core/code_grid.h"
#include "core/containers.h"
#include "core/decoded_label.h"
#include "core/edge_point.h"
#include "core/frame_color.h"
#include "core/value_types.h"
#include "engine/decoder_interfaces.h"
#include "engine/dot.h"
#include "engine/linear_front.h"
#include "dotcode/dotcode_codeword.h"

namespace DEC2DZarn {

// A refined dot centre; key is the sort's scratch (three words, as the heap sorts them).
struct DotCenter {
  std::int32_t x;
  std::int32_t y;
  std::int32_t key;
};

struct DotsRegion {
  Region corners;
  int count;
};

struct NearDotVector {
  Vector v;
  int contrast;
};

// Steps s0..s3: s0 along the more horizontal axis, s2 = -s0, s3 = -s1.
struct StepVectors {
  Vector s[4];
};

class CalcDotCenterSubroutine {
 public:
  // Four passes alternating between the two axes.
  bool Start(const GrayImage& image, const Point& p, const StepVectors& steps, bool light, unsigned f, Point& centre) const;
  // One pass: the midpoint of the edges towards p + a and p + b.
  bool Start(const GrayImage& image, const Point& p, const Vector& a, const Vector& b, bool light, unsigned f,
             Point& centre) const;

 private:
  CalcEdgePointSubroutine edge_;
};

class CalcStepVectorSubroutine {
 public:
  static constexpr unsigned kNearVectors = 32;
  static constexpr unsigned kNeighbours = 8;
  static constexpr unsigned kGuessCentres = 12;
  static constexpr unsigned kWideAfter = 32;  // centres without a neighbour before the box widens

  explicit CalcStepVectorSubroutine(const CalcDotCenterSubroutine& centre) : centre_(centre) {}

  bool Start(const GrayImage& image, unsigned modeSize, bool light, unsigned start, StackInterface<Point>& centres,
             StepVectors& steps);
  // The centre pairs the fits have weighed since the last call: the fit's work, which grows with the
  // square of the collection.
  unsigned TakePairs() {
    const unsigned n = pairs_;
    pairs_ = 0;
    return n;
  }
  // The probes of the image for neighbours the fits have made since the last call.
  unsigned TakeProbes() {
    const unsigned n = probes_;
    probes_ = 0;
    return n;
  }

 private:
  using IndexList = StackInterface<unsigned>;
  bool CalcIndexStack(unsigned c, unsigned n, bool exclusion, IndexList& list);
  void SearchSmallestTriangle(unsigned b, bool incremental);
  void SearchNewSmallestTriangle(unsigned j, unsigned b);
  void SearchRightTriangle(unsigned a, unsigned b, const IndexList& list, bool exclusion);
  void PushVectorStack(Point& p1, Point& p2);
  void ResetVectorStack(int contrast);
  bool CorrectDetachedPoints(Point& p1, Point& p2, Vector& v) const;
  static bool CalcStepVectorsFromTriangle(const Point* t, bool hypotenuse, StepVectors& steps);
  bool CalcStepVectorsFromTriangle(StepVectors& steps);
  bool CalcRealTriangle(bool hypotenuse, Point* refined, StepVectors& steps) const;
  int CalcStepVectorFromContrast(const Vector& u, int threshold, unsigned from, NearDotVector& found);
  bool CalcStepVectorFromContrast(const Vector& g, int threshold, unsigned from, bool five, NearDotVector& found);
  bool CalcStepVectorsFromDetachedVectors(unsigned probe, StepVectors& steps);
  struct LatticeCounts {
    unsigned odd, even, mixed, off;
  };
  LatticeCounts CountLattice(const Vector& v1, const Vector& v2) const;
  bool HalfDiagonals(const Vector& v1, const Vector& v2) const;
  // 0 the steps do not explain the collected centres, 1 they do, 2 with diagonal neighbours.
  int ExplainsCentres(const StepVectors& steps) const;
  bool FitToCentres(StepVectors& steps) const;
  unsigned IsolatedCentres(const StepVectors& steps, unsigned& examined) const;
  static bool NearlySquare(const Vector& v1, const Vector& v2);
  bool InImage(const Point& p) const;
  bool InBox(const Point& centre, const Point& p) const;
  unsigned Luminance(const Point& p) const;

  const CalcDotCenterSubroutine& centre_;
  mutable unsigned pairs_ = 0;
  unsigned probes_ = 0;
  // Kept between the calls of one dot collection.
  std::uint32_t smallestDistance_ = 0xFFFFFFFFu;
  int largestContrast_ = 256;
  NearDotVector nearStorage_[kNearVectors] = {};
  StackInterface<NearDotVector> near_ = StackInterface<NearDotVector>::Over(nearStorage_, kNearVectors);
  bool lowContrast_ = false;
  bool wide_ = false;  // the neighbour box widened for dots well apart
  // One call's inputs and its best triangle.
  const GrayImage* image_ = nullptr;
  StackInterface<Point>* centres_ = nullptr;
  bool light_ = false;
  std::int32_t h_ = 0;
  unsigned start_ = 0;
  std::uint32_t bestHypotenuse_ = 0xFFFFFFFFu;
  Point triangle_[3] = {};
  unsigned listStorage_[3][kNeighbours] = {};
};

// The grid of dot positions: family 1 along s1 (one segment per column, increasing x), family 2
// along s0 (one per row, increasing y). Position (i, j) may hold a dot when (i + j) % 2 == parity.
class DataDotGrid {
 public:
  static constexpr unsigned kSegments = 128;

  StackInterface<LineSegment> family1 = StackInterface<LineSegment>::Over(storage1_, kSegments);
  StackInterface<LineSegment> family2 = StackInterface<LineSegment>::Over(storage2_, kSegments);
  bool parity = false;
  unsigned first1 = 0;
  unsigned first2 = 0;
  unsigned last1 = 0;
  unsigned last2 = 0;
  unsigned minSpacing = 128;

  DataDotGrid() = default;
  DataDotGrid(const DataDotGrid&) = delete;
  DataDotGrid& operator=(const DataDotGrid&) = delete;

  void Clear();
  bool ResetOutline(const Region& r);
  bool CalcPoint(unsigned i, unsigned j, Point& p) const;
  bool PushTempOuterSegment(const GrayImage& image, bool end, bool first);
  bool PushOuterSegment(const Line& line, bool end, bool first);
  void CorrectCrossSegment(const Point& c, bool end, bool first, unsigned j);
  void DeleteOuterSegment();
  // Drops a family's unconfirmed segments, so that its sides can be probed again.
  bool DropOuterSegments(bool first);
  unsigned Extent1() const { return last1 - first1 + 1; }
  unsigned Extent2() const { return last2 - first2 + 1; }
  // The outline: first segment's start, last segment's start and end, first segment's end.
  Region Outline() const;

  static bool Insert(StackInterface<LineSegment>& s, unsigned index, const LineSegment& segment);
  static void Delete(StackInterface<LineSegment>& s, unsigned index);

 private:
  bool PushTempOuterSegment(const GrayImage& image, bool end, StackInterface<LineSegment>& a,
                            StackInterface<LineSegment>& b);
  bool ExpandCrossSegmentStack(const Line& n, bool end, StackInterface<LineSegment>& b, LineSegment& segment) const;
  bool CorrectSecondOuterSegment(const StackInterface<LineSegment>& b, const Line& k, bool end,
                                 StackInterface<LineSegment>& a);
  void CorrectCrossTempSegments(bool end, unsigned count, unsigned j, int step, StackInterface<LineSegment>& s);

  LineSegment storage1_[kSegments] = {};
  LineSegment storage2_[kSegments] = {};
};

class CalcFirstDataDotGridSubroutine {
 public:
  bool Start(const StepVectors& steps, const Vector& minHalf, const Vector& maxHalf, StackInterface<DotCenter>& centres,
             DataDotGrid& grid) const;

 private:
  bool CalcTempEdgeLineArray(const StackInterface<DotCenter>& centres, const Vector& s1, const Vector& s0,
                             Line* lines) const;
  static void SortDotCenterStack(const Line& line, StackInterface<DotCenter>& centres);
  static void CalcBorderLines(const Point& p, Line& line, const Vector& v1, const Vector& v2, Line& b1, Line& b2);
  static bool IsInnerBorder(const Line& b1, const Line& b2, bool flag, const Point& p, bool& inside);
  bool CalcSegmentStack(const StackInterface<DotCenter>& centres, const Vector& v1, const Vector& v2, Line w,
                        const LineSegment& reference, const Line& startLine, const Line& endLine, bool flag,
                        StackInterface<LineSegment>& out) const;
  static void CalcTempSize(const Region& r, const Vector& s1, const Vector& s0, unsigned& n0, unsigned& n1);
  bool InsertSegmentStack(const StackInterface<LineSegment>& other, const StackInterface<DotCenter>& centres,
                          const Vector& minHalf, const Vector& maxHalf, StackInterface<LineSegment>& target) const;
  static bool InsertSegmentStack(unsigned b, unsigned count, StackInterface<LineSegment>& stack);
  static bool CalcOddScoreOnSegment(const StackInterface<LineSegment>& a, const StackInterface<LineSegment>& b,
                                    const StackInterface<DotCenter>& centres, const Vector& minHalf,
                                    const Vector& maxHalf, unsigned k, int& score);
  static bool CalcBlankInSameParity(const DataDotGrid& grid, const StackInterface<DotCenter>& centres,
                                    const Vector& minHalf, const Vector& maxHalf, bool& parity);
};

// The collected dots of one image.
struct DotStack {
  static constexpr unsigned kDots = 64;
  static constexpr unsigned kMinimum = 6;

  Dot storage[kDots] = {};
  StackInterface<Dot> dots = StackInterface<Dot>::Over(storage, kDots);
  unsigned maxSize = 0;
  unsigned histogram[64] = {};
  unsigned darkCount = 0;
  unsigned totalCount = 0;
  bool majorityDark = false;
  unsigned modeSize = 0;
  unsigned meanSize = 0;  // 1/256 pixel

  void Reset();
  void PushDot(const Dot& dot);
  bool SetStandard();
  bool CalcModeSize();
  bool IsLegalSize(unsigned i) const;
  bool IsEnableSeparate(unsigned i) const;
};

// The dots of one neighbourhood, gathered call by call until their lattice fits: a frame's dots
// come in the order of the search's rings, those of several symbols and of other print on the
// same ring interleaved, and a collection of them all fits no lattice.
struct DotCollection {
  static constexpr unsigned kTempCentres = 128;
  // A dot belongs to a collection that holds a dot of its colour within this many dot sizes.
  static constexpr unsigned kReach = 5;

  DotStack dotStack;
  Point tempStorage[kTempCentres] = {};
  StackInterface<Point> tempCentres = StackInterface<Point>::Over(tempStorage, kTempCentres);
  unsigned attemptMarker = 0;
  CalcStepVectorSubroutine stepVectors;
  unsigned fed = 0;         // when it last took a dot
  unsigned passedOver = 0;  // dots still to pass over after a cheap fit in vain
  // The frame's collection: the neighbourhood that holds all its dots, 0 none yet, past the last
  // collection when they lie in several.
  unsigned sole = 0;

  explicit DotCollection(const CalcDotCenterSubroutine& centre) : stepVectors(centre) {}
  DotCollection(const DotCollection&) = delete;
  DotCollection& operator=(const DotCollection&) = delete;

  void Reset();
  bool Empty() const { return dotStack.dots.Count() == 0; }
  bool Holds(const Dot& dot) const;
};

class DotCodeDecoder final : public AbstractDotDecoder, public PerImageState {
 public:
  static constexpr unsigned kTempCentres = DotCollection::kTempCentres;
  // The frame's collection and the neighbourhoods gathered at once: a ring of the search crosses
  // several symbols and blobs of print; a dot near none of them takes the place of the smallest,
  // least recently fed.
  static constexpr unsigned kCollections = 8;
  static constexpr unsigned kCentres = 128;
  static constexpr unsigned kRegions = 128;
  static constexpr unsigned kSearchedRegions = 256;
  static constexpr unsigned kMeshSide = DataDotGrid::kSegments;

  explicit DotCodeDecoder(const DotCodeSettings& settings);
  DotCodeDecoder(const DotCodeDecoder&) = delete;
  DotCodeDecoder& operator=(const DotCodeDecoder&) = delete;

  bool Start(const GrayImage& image, const Dot& dot, DecodedLabel& label) override;
  bool Reads() const override { return settings_.read.Bool(); }
  void ResetPerImage() override;
  // The neighbourhoods work only while the frame's collection has grids left.
  bool Spent() const override { return gridsLeft_[0] == 0; }
  // A candidate is a collection of dots whose lattice fits (steps that explain its centres); its
  // grid is set up and grown, and a grid that grows to a symbol's outline is decoded. The budgets
  // below bound the work on candidates that fail on the way, and grow with what the frame holds.
  //
  // The dot grids an image may set up in vain, short of a symbol's outline: a checkerboard, a field
  // of dots or a moire fits a lattice at nearly every square, each grid some 0.5-2 M instructions.
  // A grid that grows to an outline, read or not (a damaged symbol), is given back, and its outline
  // is not searched again; a symbol's own grid grows from its first seeds.
  static constexpr unsigned kFruitlessGrids = 12;
  // More of them for each symbol read: a frame that holds symbols holds more (a sheet of labels).
  static constexpr unsigned kGridsPerRead = 4;
  // The centre pairs the lattice fits of an image may weigh before anything fits to an outline. A
  // symbol's first dots give its lattice (a few hundred to a few thousand pairs before it read, in
  // the photographs and drawn frames); a collection of 64 centres of other print weighs some
  // 150,000 as it grows, about 9 M instructions, and a moire of two gratings offers 17,000 dots.
  // Past it a collection holds kCheapCentres, is fitted once and, fitted in vain, passes over the
  // next kCheapPassedOver dots: every symbol still in the frame is looked for, from its first dots,
  // at a few thousand instructions a dot.
  static constexpr unsigned kFruitlessLatticePairs = 1u << 17;
  // As many more for each grid grown to an outline and each symbol read.
  static constexpr unsigned kLatticePairsPerSymbol = 1u << 17;
  // The neighbourhoods' own, in grids and in centre pairs and probes of the image: a symbol's
  // neighbourhood fits at its first dots, some hundred of them.
  static constexpr unsigned kNeighbourhoodGrids = 2;
  static constexpr unsigned kNeighbourhoodPairs = 1u << 14;
  static constexpr unsigned kCheapCentres = 8;
  static constexpr unsigned kCheapPassedOver = 8;
  // The grid's seeds: the collected centres within this many steps of the newest (whose dot
  // completed the fit). Alike symbols side by side share a lattice, and a grid seeded across two
  // grows over neither.
  static constexpr unsigned kCollectionReach = 24;

  // Whether the image's fruitless fits are spent, for tests.
  bool FitsBounded() const { return latticePairsLeft_[0] <= 0; }

  // The stages, open to tests.
  int DecodeDataDotGrid(const GrayImage& image, bool light, DecodedLabel& label);
  bool CalcCodeMesh(unsigned p, unsigned q);
  int DecodeBinarizationTable(unsigned p, unsigned q, DecodedLabel& label);
  // A table cell's grid position: (i, j) = origin + x * (ix, jx) + y * (iy, jy).
  struct TableMap {
    int i0, j0;
    int ix, jx;  // per table column
    int iy, jy;  // per table row
    void Position(unsigned x, unsigned y, unsigned& i, unsigned& j) const {
      i = static_cast<unsigned>(i0 + ix * static_cast<int>(x) + iy * static_cast<int>(y));
      j = static_cast<unsigned>(j0 + jx * static_cast<int>(x) + jy * static_cast<int>(y));
    }
    // The map of a table whose cell (x, y) is this table's (ox + xx x + xy y, oy + yx x + yy y).
    TableMap Then(int ox, int xx, int xy, int oy, int yx, int yy) const {
      return TableMap{i0 + ix * ox + iy * oy, j0 + jx * ox + jy * oy, ix * xx + iy * yx,
                      jx * xx + jy * yx,      ix * xy + iy * yy,      jx * xy + jy * yy};
    }
    TableMap Mirrored(unsigned w) const { return Then(static_cast<int>(w) - 1, -1, 0, 0, 0, 1); }
    TableMap Transposed() const { return Then(0, 0, 1, 0, 1, 0); }
    // The part ExtractPartTable takes (index 0-3, rows mirrored or not) of a w-column table.
    TableMap Part(unsigned index, bool mirrored, unsigned w) const {
      const int x0 = index == 3 ? 0 : 1;
      const int y0 = index == 0 ? 1 : 0;
      const int pw = static_cast<int>(index <= 1 ? w - 2 : w - 1);
      return mirrored ? Then(x0 + pw - 1, -1, 0, y0, 0, 1) : Then(x0, 1, 0, y0, 0, 1);
    }
  };
  void CalcSymbolRegion(const TableMap& map, unsigned w, unsigned h, bool direction, Region& region) const;
  bool CalcDotContrast(const GrayImage& image, const Point& p, const StepVectors& steps, bool light, int threshold,
                       int& contrast) const;
  bool CalcDotCenterStack(const GrayImage& image, bool light, int& minContrast);
  bool CorrectStepVectors();
  bool ExpandDataDotGrid(const GrayImage& image, bool light, int margin, int& minContrast);
  // Whether a grid of e1 x e2 confirmed lines can hold a symbol.
  static bool SizeAllowed(unsigned e1, unsigned e2);
  void CalcRectangleVectors();

  DataDotGrid grid;
  StepVectors steps{};
  Vector minHalf{0, 0};
  Vector maxHalf{0, 0};
  SearchedRegionStack searched{};
  // The budgets above, of the frame's collection [0] and of the neighbourhoods [1].
  unsigned gridsLeft_[2] = {kFruitlessGrids, kNeighbourhoodGrids};
  std::int64_t latticePairsLeft_[2] = {kFruitlessLatticePairs, kNeighbourhoodPairs};
  StackInterface<DotCenter> centres = StackInterface<DotCenter>::Over(centreStorage_, kCentres);
  // The collection being fed; the frame's collection between calls.
  DotCollection& Collection() { return collections_[active_]; }
  BinarizationTableForDotCode table;
  bool lastDirection = false;
  // Which way the last attempt went, for tests: 0 none, else the last stage reached (11 to 17).
  unsigned lastStage = 0;

 private:
  void KeepCentresNearNewest();
  bool SetTempDotCenterStack();
  bool PushTempDotCenterStack(unsigned i);
  void ResetCollection();
  void SelectCollection(const Dot& dot);
  bool Gather(const GrayImage& image, const Dot& dot, DecodedLabel& label);
  bool DeleteNoiseDot(const GrayImage& image, bool light, int threshold, int& minContrast);
  bool SearchInnerDot(const GrayImage& image, bool light, int& minContrast);
  int SearchInnerDotPass(const GrayImage& image, bool light, const Vector* offsets, unsigned& start, int& minContrast);
  bool CalcTempRegions(Region& outer, Region& inner) const;
  bool PushNewDotCenter(const GrayImage& image, bool light, const Point& q, int threshold);
  bool IsNewDotCenter(const Point& q) const;
  void DeleteCentre(unsigned i);
  bool DeleteIsolatedDots();
  bool UniteDotsRegion(DotsRegion& a, DotsRegion& b, bool& united) const;
  bool CorrectStepVector(const Vector& v, Vector& result) const;
  bool ExpamdAllSideGrid(const GrayImage& image, bool light, int margin, int& minContrast);
  bool ExpamdTwoSideGrid(const GrayImage& image, bool light, bool first, int margin, int& minContrast);
  bool SearchSideDot(const GrayImage& image, bool light, bool end, bool first, int margin, int& minContrast,
                     unsigned& misses);
  bool Binarize(const GrayImage& image, bool laplacian, bool light);
  bool InImage(const GrayImage& image, const Point& p) const;

  const DotCodeSettings& settings_;
  CalcDotCenterSubroutine centre_;
  DotCollection collections_[kCollections] = {DotCollection{centre_}, DotCollection{centre_}, DotCollection{centre_},
                                              DotCollection{centre_}, DotCollection{centre_}, DotCollection{centre_},
                                              DotCollection{centre_}, DotCollection{centre_}};
  unsigned active_ = 0;         // the collection being fed
  unsigned neighbourhood_ = 0;  // the neighbourhood that took the last dot, 0 none
  unsigned dotNeighbourhood_ = 0;  // this dot's, 0 none
  unsigned fedClock_ = 0;
  CalcFirstDataDotGridSubroutine firstGrid_;
  DotCodeSymbolReader reader_;
  BinarizationSubroutine binarization_;
  Region searchedStorage_[kSearchedRegions] = {};
  DotCenter centreStorage_[kCentres] = {};
  DotsRegion regionStorage_[kRegions] = {};
  StackInterface<DotsRegion> regions_ = StackInterface<DotsRegion>::Over(regionStorage_, kRegions);
  Point meshStorage_[kMeshSide * kMeshSide] = {};
  CommonCodeMesh mesh_{};
  std::uint16_t plainStorage_[kMeshSide * kMeshSide] = {};
  std::uint16_t lapStorage_[kMeshSide * kMeshSide] = {};
  CommonLuminanceMap plain_{};
  CommonLuminanceMap lap_{};
  GapAndThreshold gapStorage_[(kMeshSide / 4 + 1) * (kMeshSide / 4 + 1)] = {};
  CommonGapAndThresholdMap gaps_{};
  bool tableStorage_[kMeshSide * kMeshSide] = {};
  bool partStorage_[kMeshSide * kMeshSide] = {};
  bool swapStorage_[kMeshSide * kMeshSide] = {};
  BinarizationTableForDotCode part_{};
  BinarizationTableForDotCode swap_{};
  bool lightImage_ = false;
  TableMap meshMap_{0, 0, 1, 0, 0, 1};
  Region outer_{};  // the growth's bounds around the first centres
  Region inner_{};
};

}  // namespace DEC2DZarn
