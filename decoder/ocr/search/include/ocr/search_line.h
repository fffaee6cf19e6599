// The search line of the OCR G2 edge-tracer search: pairs of contour tracers walk the ink around a
// seed inside a range along the reading axis that widens one pixel per side per iteration; the
// ink per position gives the line through the characters' centres and their height. Every walk
// stays nine steps inside the frame and inside the 752 x 480 bitmaps; nothing is allocated.
#pragma once

#include <cstdint>

#include "core/containers.h"
#include "core/edge_tracer.h"
#include "core/value_types.h"
#include "ocr/cell_subroutines.h"
#include "ocr/string_search_records.h"

namespace DEC2DZarn {

class SearchLine : public StringSearcherRecords {
 public:
  using Tables = StringSearchTables<CharacterAndCorrelation>;
  using ActiveTracers = StackInterface<EdgeTracerAndDirection*>;

  enum Move : int { kDown = 0, kLeft = 1, kUp = 2, kRight = 3, kNone = -1, kEnd = -2 };
  // The move of a tracer on an edge pattern after its last move (0-3) or fresh (4, 5): kNone on
  // patterns 0 and 15, kEnd for a fresh tracer on a saddle (6, 9).
  static int NextMove(unsigned pattern, unsigned direction);

  // The settings of the participating slots the search needs.
  struct Reach {
    int maxWidth;      // percent of the height
    int separateLeft;  // percent of the height
    int separateRight;
    bool upperDowner;
    // Every participating slot turns rows of bars away (check_barcode): a line of 32 px and more
    // whose narrow range is a row of bars ends the search there.
    bool refuseBars;
  };

  // What the search yields: line and height in 1/256 pixel, range and extent in pixels.
  struct Result {
    Line line;
    int height;
    Range range;
    Range extent;
    bool bars;  // ended as a row of bars: line and height are the narrow range's
  };

  // tables: the searcher's work tables; walkers: the two end walkers.
  SearchLine(Tables& tables, EdgeTracer* walkers, std::uint32_t& nextId)
      : t_(tables), walkers_(walkers), nextId_(nextId) {}

  // Frames the bitmaps cover; a larger one is refused before any walk.
  static bool Covers(const GrayImage& image) {
    return image.width <= kBitmapWidth && image.height <= kBitmapHeight && image.width >= 20 && image.height >= 20;
  }

  // The whole search from the seed tracers already on active; false when no line could be fitted
  // or the seed lies within 9 pixels of the frame's start on the reading axis.
  bool Search(const GrayImage& image, bool vertical, const EdgeTracer& seed, const Reach& reach, ActiveTracers& active,
              Result& result) const;

  int MoveUntilRange(const GrayImage& image, bool vertical, const Range& range, int step, int height,
                     EdgeTracerAndDirection& tracer, bool narrow, Range& extent) const;
  int MoveUntilRange(const GrayImage& image, bool vertical, const Range& range, int step, int height,
                     ActiveTracers& active, bool narrow, Range& extent) const;
  static void CalcDifferential(const GrayImage& image, const EdgeTracer& tracer, bool smooth, Vector& gradient);
  static void RemoveId(std::uint32_t id, unsigned from, StackInterface<PointAndEdgePatternAndCoord>& points);
  int AddNewEdgeTracers(const GrayImage& image, bool vertical, const Range& range, int height, int step,
                        const Line& line, bool upperDowner, ActiveTracers& active) const;
  int AddAllEdgeTracers(const GrayImage& image, bool vertical, const Range& range, int height, int step,
                        const Line& line, ActiveTracers& active, bool upperDowner, Range& extent) const;
  int CalcSearchLine(const GrayImage& image, bool vertical, const Point& seed, const Range& extent, bool narrow,
                     int previousParts, int step, int& parts, int& height, Line& line) const;
  int CalcSearchLinePart(const GrayImage& image, bool vertical, const Point& seed, const Range& window, int parts,
                         int& height, Line& line) const;

  // The contours walked so far hold at least six as tall as the line (two thirds of its height
  // and more) and four times thinner than tall: bars, for text has three or four characters
  // within twice its height, not six strokes of its full height.
  bool IsRowOfBars(bool vertical, int height) const;
  // Rows of a stacked bar code joined by their separators give a line as tall as the rows together
  // whose contours are combs, not bars. Across the range, a scan parallel to the line at some depth
  // meets at least twelve dark runs, more than six per line height from the first to the last,
  // each dark again two pixels deeper: bars, for text has at most four or five strokes within its
  // height. height in 1/256 pixel.
  static bool CrossesBars(const GrayImage& image, bool vertical, const Range& range, const Line& line, int height);

  // Per seed: every tracer back on the free stack, the ink ranges empty, both bitmaps clear.
  void Reset() const;
  // Reset, both end walkers on the seed and its two tracers (id 0, state 2) on active.
  void Begin(const EdgeTracer& seed, ActiveTracers& active) const;

  // Tracers a walk takes from the pool, back on the free stack when they end.
  bool TakeTracer(EdgeTracerAndDirection*& tracer) const;

 private:
  bool IsWalked(int x, int y) const { return Tables::Bit(t_.cellsWalked, x, y); }
  static bool IsFlat(const EdgeTracer& tracer) {
    return tracer.calculator[0].flat && tracer.calculator[1].flat && tracer.calculator[2].flat &&
           tracer.calculator[3].flat;
  }
  // Moves a walker to cell (x, y), x first, with its windows.
  static void MoveWalker(const GrayImage& image, EdgeTracer& walker, int x, int y);
  static bool StepTracer(const GrayImage& image, EdgeTracer& tracer, int move);
  void StartContour(const EdgeTracer& at, std::int32_t state, ActiveTracers& active) const;

  Tables& t_;
  EdgeTracer* walkers_;
  std::uint32_t& nextId_;
};

}  // namespace DEC2DZarn
