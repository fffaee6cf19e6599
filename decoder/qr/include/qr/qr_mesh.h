// Sampling meshes of QR symbols: the module centres of Model 2 (from the finders and the alignment
// patterns, or from lines through the finders for small and curved symbols), of Model 1 (finders,
// extension runs and the dark corner module) and of Micro QR (one finder and its timing patterns).
// Every mesh has one ring of points outside the symbol.
#pragma once

#include <cstdint>

#include "core/binarization.h"
#include "core/code_grid.h"
#include "core/containers.h"
#include "core/edge_point.h"
#include "core/value_types.h"
#include "qr/qr_finder.h"

namespace DEC2DZarn {

// One cell of the reference table: a finder corner or an alignment pattern (mini finder).
struct MiniFinderPoint {
  Point image;   // 1/256 pixel
  Point module;  // module coordinates of the cell
  std::int32_t contrast;
  std::uint8_t placed;    // the cell has an image point
  std::uint8_t reliable;  // measured in the image, usable as a reference
};

// Finds the centre of an alignment pattern (or of a single dark module) in a pixel rectangle from
// the ring structure of its binarized surroundings.
class QRMiniFinderSearcher {
 public:
  static constexpr unsigned kMaxCells = 128;
  static constexpr unsigned kMaxFill = kMaxCells * kMaxCells;

  // rank 3: the dark centre inside a light ring inside a dark ring; rank 1: a dark blob in a light
  // surround. pitch in 1/256 pixel; the point with f fraction bits.
  bool StartPart(const GrayImage& image, const Rectangle& pixels, std::int32_t pitch, std::int32_t minContrast,
                 bool negative, int f, Point& out, std::int32_t& contrast, int rank) const;
  // The ring ranks of a table of binarized cells (true where light in the symbol's sense), at most
  // kMaxCells by kMaxCells; the rank of cell (x, y) is at x + y * kMaxCells. The search's own step,
  // open to tests.
  const std::uint8_t* RankMap(const VariableSizeVirtualTable<bool>& light, unsigned columns, unsigned rows) const;
  // Tests: the rank map's first passes one cell at a time, the form of hosts without 128-bit lanes.
  bool portableRanks = false;
  // While on, StartPart answers a search it has made before on the same image from what that one
  // left (the mesh families of one candidate search the same spots again). Switching either way
  // forgets; the owner keeps it on only while the image cannot change.
  void Remember(bool on) const {
    remember_ = on;
    rememberedCount_ = 0;
    rememberedNext_ = 0;
  }

 private:
  // StartPart's search; measured tells whether contrast was written.
  bool SearchPart(const GrayImage& image, const Rectangle& pixels, std::int32_t pitch, std::int32_t minContrast,
                  bool negative, int f, Point& out, std::int32_t& contrast, int rank, bool& measured) const;
  struct Remembered {
    const std::uint16_t* pixels;
    Rectangle area;
    std::int32_t pitch, minContrast;
    int f, rank;
    bool negative;
    bool found, measured;
    std::int32_t contrast;
    Point out;
  };
  static constexpr unsigned kRemembered = 16;
  mutable Remembered remembered_[kRemembered];
  mutable unsigned rememberedCount_ = 0, rememberedNext_ = 0;
  mutable bool remember_ = false;
  struct FillCell {
    std::uint8_t x, y;
  };
  std::int32_t CalcContrast() const;
  void CalcRankMap() const;
  bool CalcMiniFinderPoint(int rank, std::int32_t pitch, int f, Point& out) const;
  bool CalcMiniFinderPointPart(unsigned x, unsigned y, int rank, std::int32_t pitch, int f, Point& out) const;

  mutable std::uint16_t lumStorage_[kMaxCells * kMaxCells];
  mutable WeightLuminance weightStorage_[kMaxCells * kMaxCells / 4 + 2 * kMaxCells];
  mutable std::uint16_t gapStorage_[kMaxCells * kMaxCells / 4 + 2 * kMaxCells];
  mutable bool bitStorage_[kMaxCells * kMaxCells];
  mutable std::uint8_t rank_[kMaxCells * kMaxCells];
  mutable bool visited_[kMaxCells * kMaxCells];
  // Per rank-map row, the cells a pass of the rank relaxation moved.
  static constexpr unsigned kRankWords = (kMaxCells + 63) / 64;
  struct MovedRow {
    std::uint64_t bits[kRankWords];
    // The first set bit at or after x (kMaxCells when none), the last at or before x (-1).
    unsigned Next(unsigned x) const;
    int Previous(int x) const;
  };
  mutable MovedRow moved_[2][kMaxCells];
  mutable FillCell fill_[kMaxFill];
  mutable CommonLuminanceMap lum_;
  mutable VariableSizeVirtualTable<bool> bits_;
  // The sampled area: step, origin of cell (0, 0) in pixels, the binarized cells' extent.
  mutable int step_ = 1, originX_ = 0, originY_ = 0;
  mutable unsigned columns_ = 0, rows_ = 0;
  mutable bool negative_ = false;
  mutable Point middle_{0, 0};  // of the clipped rectangle, 1/256 pixel
};

// A timing pattern sampled along two straight pieces that meet at a bend point.
struct QRTimingPatternGrid {
  Point start, horizontalEnd, verticalEnd;
  Point horizontalBend, verticalBend;
  std::int32_t upper, right, lower, left;
  std::int32_t horizontalMean, verticalMean;  // harmonic means of the sides across each pattern
  unsigned count;

  // From a 5 x 5 reference table: row 1 and column 1 from cell (1, 1), bending at their middle cells.
  void Set(unsigned n, const MiniFinderPoint* table, unsigned stride);
  // From a region's corners; the bends on the upper and the left side.
  void Set(unsigned n, const Region& region);
  void CalcTimingPatternScore(const GrayImage& image, bool horizontal, bool negative, std::int64_t& score) const;
};

class CalcModel2QRCodeMeshSubroutine {
 public:
  static constexpr unsigned kMaxReference = 9;
  static constexpr unsigned kMaxLines = 192;

  CalcModel2QRCodeMeshSubroutine();
  CalcModel2QRCodeMeshSubroutine(const CalcModel2QRCodeMeshSubroutine&) = delete;
  CalcModel2QRCodeMeshSubroutine& operator=(const CalcModel2QRCodeMeshSubroutine&) = delete;

  int Start(const GrayImage& image, const QRFinderRegion* ul, const QRFinderRegion* ur, const QRFinderRegion* ll,
            bool negative, unsigned version, CommonCodeMesh& mesh) const;
  int StartForSmallVersion(const GrayImage& image, const QRFinderRegion& ul, const QRFinderRegion& ur,
                           const QRFinderRegion& ll, bool negative, unsigned version, CommonCodeMesh& mesh) const;
  int StartForCurvedSmallVersion(const GrayImage& image, const QRFinderRegion& ul, const QRFinderRegion& ur,
                                 const QRFinderRegion& ll, bool negative, unsigned version,
                                 CommonCodeMesh& mesh) const;
  int StartForVersionOne(const GrayImage& image, const QRFinderRegion& ul, const QRFinderRegion& ur,
                         const QRFinderRegion& ll, bool negative, unsigned version, Region& region) const;

  // Lays the grid of one quadrilateral and writes its crossings into the mesh at offset.
  bool CalcBlockMesh(const GrayImage& image, const Region& region, const Rectangle& modules, int dx, int dy,
                     const Vector& offset, CommonCodeMesh& mesh) const;

  // Test seam: off, an alignment pattern that was not found leaves a hole in the reference table
  // instead of taking the crossing of the lines fitted through its row and column.
  bool useLineFits = true;
  // Which way the last curved build took the bend: along the rows (timing row fitted) or the columns.
  mutable bool bentAlongRows = false;

  const QRMiniFinderSearcher& searcher() const { return searcher_; }
  // The reference table of the last build, indexed (column, row).
  const MiniFinderPoint& Cell(unsigned c, unsigned r) const { return table_[c + r * kMaxReference]; }

 private:
  MiniFinderPoint& At(int c, int r) const { return table_[c + r * static_cast<int>(kMaxReference)]; }
  bool SetMainFinderPositions(const QRFinderRegion* ul, const QRFinderRegion* ur, const QRFinderRegion* ll) const;
  void CalcSearchMiniFinderSize(const QRFinderRegion* ul, const QRFinderRegion* ur, const QRFinderRegion* ll) const;
  bool CalcMiniFinders(const GrayImage& image, const QRFinderRegion* ul, const QRFinderRegion* ur,
                       const QRFinderRegion* ll, bool negative, unsigned version) const;
  bool CalcMiniFinder(int c, int r) const;
  bool SearchNextMiniFinderOnTable(int c, int r, int direction, int& c1, int& r1, int& c2, int& r2) const;
  bool CorrectMiniFinder(const GrayImage& image, int c, int r, bool negative) const;
  void Grow(const GrayImage& image, bool negative, unsigned version, unsigned* front, unsigned count) const;
  void FitLines(const GrayImage& image, bool negative, unsigned version) const;
  bool CalcCodeRegion(const GrayImage& image, int c, int r, CommonCodeMesh& mesh) const;
  bool CalcCodeRegions(const GrayImage& image, CommonCodeMesh& mesh) const;
  bool AdjustToCurvedTimingPatternForSmallVersions(const GrayImage& image, bool negative, bool rows) const;

  QRMiniFinderSearcher searcher_;
  mutable MiniFinderPoint table_[kMaxReference * kMaxReference];
  mutable int k_ = 0;  // alignment coordinates of the version
  mutable int n_ = 0;  // modules per side
  mutable std::int32_t grid_[kMaxReference] = {};
  mutable Vector searchSize_{0, 0};
  mutable std::int32_t meanContrast_ = 0;
  mutable Line columnStorage_[kMaxLines];
  mutable Line rowStorage_[kMaxLines];
  mutable CommonCodeGrid grid;
};

class CalcModel1QRCodeMeshSubroutine {
 public:
  static constexpr unsigned kMaxEdgePoints = 16;

  CalcModel1QRCodeMeshSubroutine(const CalcModel2QRCodeMeshSubroutine& blocks, const QRMiniFinderSearcher& searcher);
  int Start(const GrayImage& image, const QRFinderRegion* ul, const QRFinderRegion* ur, const QRFinderRegion* ll,
            bool negative, unsigned version, CommonCodeMesh& mesh) const;
  // Extension-run points and corner module found by the last build.
  unsigned rightPoints() const { return rightCount_; }
  unsigned lowerPoints() const { return lowerCount_; }
  bool cornerFound() const { return cornerFound_; }

 private:
  const CalcModel2QRCodeMeshSubroutine& blocks_;
  const QRMiniFinderSearcher& searcher_;
  CalcLinePositionSubroutine position_;
  PickLinePointSubroutine pick_;
  mutable Point right_[kMaxEdgePoints];
  mutable Point lower_[kMaxEdgePoints];
  mutable unsigned rightCount_ = 0, lowerCount_ = 0;
  mutable bool cornerFound_ = false;
};

class CalcMicroQRCodeMeshSubroutine {
 public:
  explicit CalcMicroQRCodeMeshSubroutine(const CalcModel2QRCodeMeshSubroutine& blocks) : blocks_(blocks) {}
  // The grid straight on from the finder, moved onto the timing patterns; foreshortened: through
  // the plane of the finder's corners, as a tilted label shows it, unmoved.
  int Start(const GrayImage& image, const QRFinderRegion& finder, bool negative, unsigned version,
            CommonCodeMesh& mesh, bool foreshortened) const;
  int Adjust(const GrayImage& image, const Region& in, bool negative, unsigned version, Region& out) const;
  int AdjustForTimingPattern(const GrayImage& image, const LineSegment& in, bool negative, unsigned version,
                             LineSegment& out) const;
  int CalcScoreForTimingPattern(const GrayImage& image, const LineSegment& segment, bool negative, unsigned version,
                                std::int32_t& score) const;

 private:
  const CalcModel2QRCodeMeshSubroutine& blocks_;
};

// The predicted finder 4 x version + 10 modules across one side of a finder (angle 0 side 1,
// 1 side 0, 2 side 3, 3 side 2), same corner order.
bool QRCalcNextFinder(const QRFinderRegion& finder, unsigned version, int angle, QRFinderRegion& out);

// Grid lines around a finder (region: its corner-module centres, six modules apart) over a module
// rectangle given relative to its centre module, with f fraction bits.
bool QRAroundFinderGrid(const GrayImage& image, const Region& region, const Rectangle& modules, int f,
                        CommonCodeGrid& grid);

}  // namespace DEC2DZarn
