// The Data Matrix decoder: from the L candidate of the code search to the label. Refines the L,
// finds the clock edges opposite it, decides the size from the clock-track scores, samples the
// modules region by region and reads them through the codeword layer.
#pragma once

#include <cstdint>

#include "core/binarization.h"
#include "core/code_grid.h"
#include "core/containers.h"
#include "core/decoded_label.h"
#include "core/edge_point.h"
#include "core/value_types.h"
#include "engine/decode_option.h"
#include "engine/decoder_interfaces.h"
#include "engine/linear_front.h"
#include "datamatrix/data_matrix_clock_check.h"
#include "datamatrix/data_matrix_codeword.h"
#include "datamatrix/data_matrix_conversion.h"
#include "datamatrix/data_matrix_ecc000.h"
#include "datamatrix/data_matrix_version.h"

namespace DEC2DZarn {

// The clock-track sampler of one data region (corners in 1/256 pixel, p0 top left, p1 top
// right, p2 bottom right, p3 bottom left).
class TimingPatternGrid {
 public:
  bool Set(const GrayImage& image, const Region& region, unsigned columns, unsigned rows, bool skipTop = false,
           bool skipRight = false);
  // The same with the region's side lengths (top, right, bottom, left) as Sides measures them.
  bool Set(const GrayImage& image, const Region& region, const std::int32_t* sides, unsigned columns, unsigned rows,
           bool skipTop = false, bool skipRight = false);
  static void Sides(const Region& region, std::int32_t* sides);
  // Mean light-minus-dark contrast of the alternating tracks (negated for light-on-dark).
  int CalcVersionPoint(const GrayImage& image, bool negative) const;
  // The strict form: false when a track does not alternate clearly.
  bool CalcVersionPointSafety(const GrayImage& image, bool negative, int& score) const;
  unsigned GetLuminance(const GrayImage& image, unsigned i, unsigned j) const;
  // The luminances the scores sum, in their order (the top track, then the right one), as
  // GetLuminance gives them; answers how many (at most columns + rows).
  unsigned Levels(const GrayImage& image, std::uint16_t* levels) const;
  // Off: every level one at a time even where the host has wide lanes (for tests that compare the two).
  bool wideLanes = true;

 private:
  // Calls visit(track, level) for every module of the tracks in order, stepping the weighted
  // points instead of weighing each anew.
  template <class Visit>
  void ForEachLevel(const GrayImage& image, Visit&& visit) const;
  std::int32_t side_[4] = {};  // top, right, bottom, left
  unsigned columns_ = 0;
  unsigned rows_ = 0;
  bool skipTop_ = false;
  bool skipRight_ = false;
  LineSegment top_{};    // through the centres of the top row
  LineSegment right_{};  // through the centres of the right column
};

// Band profiles of one candidate kept for a later pick with the same arguments: the layouts of
// one outline share sides (the two-by-two's top with the two-by-one's, an inner boundary of the
// six-by-one with one of the four-by-one). Cleared for every candidate, and keyed by the frame.
class ClockProfileMemo {
 public:
  static constexpr unsigned kSlots = 256;
  // The bands the layouts fit with (25 lines and 13) fit; a wider one is not kept.
  static constexpr unsigned kMaxValues = 32;
  // The samples (lines times samples a line) a profile needs to be worth keeping.
  static constexpr std::uint32_t kLeastSamples = 400;
  // Forgets every profile (the slots stay, marked as of an older candidate).
  void Clear() { ++generation_; }
  // The stored profile with these arguments into values, if any.
  bool Find(const std::uint16_t* pixels, const LineSegment& segment, std::int64_t ux, std::int64_t uy, unsigned before,
            unsigned after, std::int32_t* values);
  // Kept in the arguments' slot, in place of what it held.
  void Store(const std::uint16_t* pixels, const LineSegment& segment, std::int64_t ux, std::int64_t uy, unsigned before,
             unsigned after, const std::int32_t* values);
  // Profiles answered from the memo since it was made (for tests).
  unsigned hits = 0;

 private:
  struct Entry {
    std::uint64_t generation;
    const std::uint16_t* pixels;
    LineSegment segment;
    std::int64_t ux, uy;
    unsigned before, after;
    std::int32_t values[kMaxValues];
  };
  static unsigned Slot(const LineSegment& segment, std::int64_t ux, std::int64_t uy, unsigned before);
  bool Matches(const Entry& e, const std::uint16_t* pixels, const LineSegment& segment, std::int64_t ux,
               std::int64_t uy, unsigned before, unsigned after) const {
    return e.generation == generation_ && e.pixels == pixels && e.segment == segment && e.ux == ux && e.uy == uy &&
           e.before == before && e.after == after;
  }
  Entry entries_[kSlots] = {};
  std::uint64_t generation_ = 1;  // the slots start as of generation 0: empty
};

// The edge of an alternating clock track beside a segment: a profile of the mean variation along
// lines parallel to the segment, the edge where it rises from the quiet side.
class PickTimingEdgePointSubroutine {
 public:
  static constexpr unsigned kMaxBand = 160;
  static constexpr unsigned kMaxPoints = 4;
  static constexpr unsigned kMaxSteps = 256;  // samples a line of the band, at most
  // segment in 1/256 pixel; direction points into the symbol; before/after in pixels.
  bool Start(const GrayImage& image, const LineSegment& segment, const Vector& direction, unsigned before,
             unsigned after, Point& result) const;
  // Every clear rise of the profile, the strongest kept (at most kMaxPoints), the last kept first.
  bool Start(const GrayImage& image, const LineSegment& segment, const Vector& direction, unsigned before,
             unsigned after, Point* points, unsigned& count) const;
  mutable bool setupFailed = false;

  // The profile alone: line k of the band (0 ... before + after) lies k - before pixels along
  // direction from the segment; its value is 16 times the mean absolute step between the
  // luminances of its dividing points. False (setupFailed set) where a line leaves the frame.
  bool Profile(const GrayImage& image, const LineSegment& segment, const Vector& direction, unsigned before,
               unsigned after) const;
  std::int32_t ProfileAt(unsigned k) const { return k <= band_ ? profile_[k] : 0; }
  // Whether this host samples eight points of a line at once (x86-64 with AVX2).
  static bool HasWideLanes();
  // Off: every sample one at a time even where the host has wide lanes (for tests that compare the two).
  bool wideLanes = true;
  // Where set, profiles are kept there and answered from there.
  ClockProfileMemo* memo = nullptr;

 private:
  static constexpr unsigned kLanes = 8;
  static constexpr std::int32_t kLeastRise = 16 * 8;
  Point ToImage(std::int64_t position) const;
  // The rises of the profile in order: their heights and edge positions (1/256 pixel from the
  // band's start).
  unsigned Rises() const;
  mutable std::int32_t rise_[kMaxBand] = {};
  mutable std::int64_t position_[kMaxBand] = {};
  mutable std::int32_t profile_[kMaxBand + 1] = {};
  // The i-th sample's offset from a line's start; the last one repeated up to a whole number of lanes.
  mutable std::int32_t offsetX_[kMaxSteps + kLanes] = {};
  mutable std::int32_t offsetY_[kMaxSteps + kLanes] = {};
  mutable std::int64_t ux_ = 0;
  mutable std::int64_t uy_ = 0;
  mutable Point centre_{};
  mutable unsigned before_ = 0;
  mutable unsigned band_ = 0;
};

// Candidate lines of a clock edge opposite the L: edge points picked near one end of it, each
// followed along the edge as a polyline and fitted.
class CalcTimingPatternPolygonalLine {
 public:
  static constexpr unsigned kCapacity = 4;
  // start: the far end of the searched leg; other: the other leg's vector (the edge runs along
  // it); direction: back along the searched leg. All in 1/256 pixel. False when the first pick fails.
  // The trace stops once the stack holds enough lines to settle the caller's answer.
  bool Start(const GrayImage& image, const Point& start, const Vector& other, const Vector& direction, Line* stack,
             unsigned& count, unsigned enough = kCapacity) const;
  PickTimingEdgePointSubroutine pick;
};

class CalcTimingEdgeLineSubroutine {
 public:
  bool Start(const GrayImage& image, const LineSegment& segment, const Vector& direction, unsigned band, Line& line,
             bool narrow) const;
  PickTimingEdgePointSubroutine pick;
};

// The edge lines fitted for one candidate, kept by all the fit reads of its arguments: the segment,
// the band, the polarity and the signs of the search direction's coordinates. A side asked for
// again (the finer layouts share outer sides with the coarser ones) is answered from here.
class EdgeLineMemo {
 public:
  explicit EdgeLineMemo(const CalcEdgeLineSubroutine& fit) : fit_(fit) {}
  void Clear() { count_ = next_ = 0; }
  bool Start(const GrayImage& image, const LineSegment& s, const Vector& side, bool falling, unsigned w, Line& line);

 private:
  struct Entry {
    LineSegment segment;
    unsigned w;
    bool falling, xPositive, yPositive;
    bool found;
    Line line;
  };
  static constexpr unsigned kEntries = 48;
  const CalcEdgeLineSubroutine& fit_;
  Entry entries_[kEntries] = {};
  unsigned count_ = 0;
  unsigned next_ = 0;  // the slot the next new side takes once all are used
};

// The quotient and remainder of a count by a fixed divisor, kept as the count steps up by one:
// the module loops walk every cell, where a division per cell cost more than the cell's work.
struct SteppedDivision {
  unsigned divisor, quotient, remainder;
  // A divisor of 0 (no version has one) steps the remainder without end instead of trapping.
  SteppedDivision(unsigned value, unsigned d)
      : divisor(d), quotient(d != 0 ? value / d : 0), remainder(d != 0 ? value % d : value) {}
  void Next() {
    if (++remainder == divisor) {
      remainder = 0;
      ++quotient;
    }
  }
};

class DataMatrixDecoder final : public AbstractLPatternDecoder, public PerImageState {
 public:
  DataMatrixDecoder(const tagDecodeOption& option, const DataMatrixSettings& settings);
  DataMatrixDecoder(const DataMatrixDecoder&) = delete;
  DataMatrixDecoder& operator=(const DataMatrixDecoder&) = delete;

  // Per-image budgets. An L whose opposite sides show an alternating clock track (ClockTrackCheck,
  // 1-12 k) is a symbol or a close imitation of one; other L's are corners of grids, text, bars and
  // finder-like tiles. Each kind has its own budget of tries in vain, so that print beside a symbol
  // never spends what the symbol's L needs.
  //
  // The L's without a clock track an image may take as far as their outlines in vain (fitting the
  // clock edges, sizing and decoding cost some 0.3 M a candidate). A symbol whose track the check
  // misses (blur, tilt, a worn track) reads within its first few L's.
  static constexpr unsigned kFruitlessOutlines = 48;
  // The L's without a clock track an image may take in vain at all: refining the L and tracing the
  // clock edges cost some 37 k each, and a field of tiles offers 800-960 L's that never reach an
  // outline. Symbols that fail the check read within their first 28.
  static constexpr unsigned kFruitlessLs = 64;
  // The L's with a clock track an image may take in vain: damaged symbols, or tiles of L's with
  // their tracks (each some 0.4 M). Eight damaged symbols offer some 24.
  static constexpr unsigned kFruitlessClockedLs = 24;
  // What each read adds to the budgets: a frame that holds symbols holds more of them and of their
  // look-alikes.
  static constexpr unsigned kLsPerRead = 16, kOutlinesPerRead = 12, kClockedLsPerRead = 16;
  void ResetPerImage() override {
    outlinesLeft_ = kFruitlessOutlines;
    lsLeft_ = kFruitlessLs;
    clockedLeft_ = kFruitlessClockedLs;
  }
  // Every read passes an outline, so with the outlines spent no L without a clock track can read either.
  bool UncheckedSpent() const { return lsLeft_ == 0 || outlinesLeft_ == 0; }
  bool Spent() const override { return UncheckedSpent() && clockedLeft_ == 0; }

  // first: from the L corner outward; second: toward the corner (pixels).
  bool Start(const GrayImage& image, const LineSegment& first, const LineSegment& second, bool negative,
             DecodedLabel& label) override;
  bool CanPreCheckCentralReading() const override { return true; }

  // What the last successful read went through.
  struct Trace {
    bool mirrored = false;
    bool meshRefit = false;
    unsigned mode = 0;
    bool curved = false;  // read through a curved layout
    bool sized = false;   // the last call found a size for some outline (set whatever the answer)
    // The last call's candidate lines of both clock edges (the second not traced, 0, when the first has none;
    // traced only until the product of the two counts passes 4).
    unsigned clockLines[2] = {0, 0};
    const DataMatrixVersion* flatSize = nullptr;  // the last call's best flat size, if any
  } trace;
  // Off: only the flat layouts are scored (for tests that compare the two).
  bool curvedLayouts = true;
  // Off: a region's corners are checked only after both its clock edges were fitted (the plain
  // order, for a test that compares the two).
  bool earlyCornerChecks = true;
  // Off: every edge line is fitted anew, also a side fitted before for the same candidate (for a
  // test that compares the two).
  bool edgeLineMemo = true;
  // Off: a region's side lengths are measured anew for every size scored on it (for a test that
  // compares the two).
  bool sideCache = true;
  // Off: every clock-edge profile of the layouts is sampled anew, also one sampled before for the
  // same candidate (for a test that compares the two).
  bool profileMemo = true;
  // The clock-edge profiles of the layouts answered from the memo since the decoder was made.
  unsigned ProfileMemoHits() const { return profiles_.hits; }

  // Whether every fitted corner of a data region lies near enough its estimate.
  static bool CheckRegion(const Region& approximate, const Region& fitted, bool narrow);
  // How far (Chebyshev, 1/256 pixel) a fitted corner may lie from its estimate.
  static std::int32_t CornerAllowance(const Region& approximate, bool narrow);

  static constexpr unsigned kMaxRegions = 36;
  struct Layout {
    unsigned across = 0;
    unsigned down = 0;
    bool valid = false;
    Region region[kMaxRegions];
  };

 private:
  unsigned outlinesLeft_ = kFruitlessOutlines;
  unsigned lsLeft_ = kFruitlessLs;
  unsigned clockedLeft_ = kFruitlessClockedLs;
  bool clocked_ = false;  // the current L passed the clock-track check
  // Start past the settings: the L refined, its clock edges traced, the outlines sized and decoded.
  bool Read(const GrayImage& image, const LineSegment& first, const LineSegment& second, bool negative,
            DecodedLabel& label);
  struct Candidate {
    bool found = false;
    int score = 0;
    const DataMatrixVersion* size = nullptr;
    Layout layout;
    Region outline{};
  };

  bool CalcRealLPattern(const GrayImage& image, const LineSegment& first, const LineSegment& second, bool dark,
                        Line& line1, Line& line2, Point& corner) const;
  // The side lengths of a layout's regions, measured once for all the sizes scored on it.
  struct RegionSides {
    std::int32_t side[kMaxRegions][4];
    std::uint64_t known = 0;
    const std::int32_t* Of(const Region* regions, unsigned k) {
      if (((known >> k) & 1u) == 0) {
        TimingPatternGrid::Sides(regions[k], side[k]);
        known |= std::uint64_t{1} << k;
      }
      return side[k];
    }
  };

  bool CalcLPattern(const Line& line1, const Line& line2, const LineSegment& first, const LineSegment& second,
                    const Point& corner, LineSegment& legA, LineSegment& legB) const;
  bool CalcRealTimingPattern(const GrayImage& image, const Region& outline, Line& top, Line& right) const;
  // One pair of clock-edge candidates: the outline, its layouts and the size they score.
  void TryOutline(const GrayImage& image, const Line& line1, const Line& line2, const Point& corner, const Line& s,
                  const Line& t, bool negative);
  static bool CheckRegion(const Region& region);
  bool InWorkingArea(const GrayImage& image, const Region& region, int margin) const;
  bool PlainSplit(const GrayImage& image, const Region& outline, unsigned across, unsigned down, Layout& layout);
  // The split with every region boundary fitted to its clock track or solid bar.
  bool CalcDataRegions(const GrayImage& image, const Region& outline, unsigned across, unsigned down, bool dark,
                       Layout& layout);
  // A finer layout from a fitted coarser one: each of its regions split, then every boundary fitted.
  bool SplitDataRegions(const GrayImage& image, const Layout& coarse, unsigned across, unsigned down, bool dark,
                        Layout& layout);
  bool FitDataRegions(const GrayImage& image, const Layout& approximate, bool dark, Layout& layout);
  void CalcVersion(const GrayImage& image, const Region& outline, bool negative);
  static void Offer(Candidate& best, int score, const DataMatrixVersion& size, const Layout& layout,
                    const Region& outline);
  bool ScoreLayout(const GrayImage& image, const DataMatrixVersion& size, const Layout& layout, RegionSides& sides,
                   bool negative, int& score) const;
  bool CalcCurvedDataRegions(const GrayImage& image, const Layout& flat, bool dark, Layout& curved);
  // sides: the curved layout's, or null to measure them here.
  bool CurvedRegionScore(const GrayImage& image, const Layout& curved, RegionSides* sides, unsigned i, unsigned j,
                         unsigned width, unsigned height, bool negative, bool strict, int& score);
  bool CalcCurvedVersionPoint(const GrayImage& image, const DataMatrixVersion& size, const Layout& curved,
                              RegionSides& sides, bool negative, int& score);
  bool CollectCurvedDataRegions(const GrayImage& image, bool negative, const DataMatrixVersion& size, Layout& curved);
  bool CollectDataRegions(const GrayImage& image, bool negative, const DataMatrixVersion& size, Layout& layout) const;
  bool CalcCodeMesh(const GrayImage& image, const DataMatrixVersion& size, const Layout& layout);
  bool DecodeMesh(const GrayImage& image, const DataMatrixVersion& size, bool negative, bool& mirrored,
                  unsigned& corrected, DecodedLabel& label);
  bool Binarize(const GrayImage& image, const DataMatrixVersion& size, bool dark, unsigned mode);
  bool DecodeAttempt(const DataMatrixVersion& size, bool& mirrored, unsigned& corrected, DecodedLabel& label);
  bool DecodeCandidate(const GrayImage& image, const Candidate& c, bool negative, DecodedLabel& label);
  void FillQuality(const DataMatrixVersion& size, bool mirrored, bool negative, unsigned corrected,
                   DecodedLabel& label);

  const tagDecodeOption& option_;
  const DataMatrixSettings& settings_;
  bool allowPositive_ = false;
  bool allowNegative_ = false;

  ClockTrackCheck clockCheck_;
  CalcEdgePositionSubroutine edgePosition_;
  CalcEdgeLineSubroutine edgeLine_;
  mutable EdgeLineMemo edgeLines_;
  // edgeLine_'s line for a side, through the memo unless it is off.
  bool EdgeLine(const GrayImage& image, const LineSegment& s, const Vector& side, bool dark, unsigned w,
                Line& line) const;
  ClockProfileMemo profiles_;
  CalcTimingEdgeLineSubroutine timingEdge_;
  CalcTimingPatternPolygonalLine polygonal_;
  Line clockA_[CalcTimingPatternPolygonalLine::kCapacity];
  Line clockB_[CalcTimingPatternPolygonalLine::kCapacity];
  unsigned clockACount_ = 0;
  unsigned clockBCount_ = 0;

  Layout layouts_[7];  // 1x1, 2x1, 4x1, 6x1, 2x2, 4x4, 6x6
  Layout approximate_;  // the split a fit starts from
  Candidate bestFlat_;
  Candidate bestCurved_;
  Layout curved_[3];  // curved 2x2 from 1x1, 4x2 from 2x1, 4x4 from 2x2
  RegionSides flatSides_[7];  // of layouts_ and curved_, for one size decision
  RegionSides curvedSides_[3];
  Line curvedTop_[kMaxRegions][2];
  Line curvedRight_[kMaxRegions][2];
  Layout working_;
  Line topEdges_[kMaxRegions];
  Line rightEdges_[kMaxRegions];

  Line gridColumnStorage_[2 * 144 + 2];
  Line gridRowStorage_[2 * 144 + 2];
  CommonCodeGrid grid_;
  Point meshStorage_[144 * 144];
  CommonCodeMesh mesh_;
  std::uint16_t plainStorage_[144 * 144];
  std::uint16_t lapStorage_[144 * 144];
  CommonLuminanceMap plainMap_;
  CommonLuminanceMap lapMap_;
  GapAndThreshold gapStorage_[37 * 37];
  CommonGapAndThresholdMap gapMap_;
  bool wholeStorage_[144 * 144];
  VariableSizeVirtualTable<bool> whole_;
  bool mappingStorage_[kDataMatrixMaxMapping * kDataMatrixMaxMapping];
  VariableSizeVirtualTable<bool> mapping_;
  // The module readings of the current candidate that failed (two modes on two meshes: at most
  // three before the last attempt).
  static constexpr unsigned kFailedReadings = 3;
  bool failedStorage_[kFailedReadings][kDataMatrixMaxMapping * kDataMatrixMaxMapping];
  unsigned failedReadings_ = 0;
  bool plainBinarized_ = false;  // the current mesh's plain luminance map was made and binarized
  bool idealStorage_[144 * 144];
  VariableSizeVirtualTable<bool> ideal_;
  BinarizationSubroutine binarization_;
  AdjustToTimingPatternSubroutine adjust_;

  std::int32_t sequenceStorage_[kDataMatrixMaxMapping * kDataMatrixMaxMapping];
  ECC200DataSequence sequence_;
  ECC200 placement_;
  unsigned placedRows_ = 0;  // the mapping size sequence_ holds the placement of (0: none)
  unsigned placedColumns_ = 0;
  DataStreamForDataMatrix stream_;
  DataMatrixCodewordReader codewords_;
  DataStreamConversionForECC200 conversion_;
  DataStreamConversionForECC000 ecc000_;
  std::uint8_t ecc000Quality_[ECC000::kStreamBytes] = {};
};

}  // namespace DEC2DZarn
