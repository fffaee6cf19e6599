#include "engine/bar_code_searcher.h"
#include "engine/stack_code_searcher.h"

#include "core/geometry.h"
#include "grating.h"
#include "support/scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace DEC2DZarn {
namespace bar_code_searcher_test {
namespace {

constexpr unsigned kSize = 160;

// Bars of period 3 over the rows [top, bottom) and columns [left, right) on a light ground: vertical
// bars, or horizontal ones when `flat`.
struct BarField {
  std::vector<std::uint16_t> pixels;
  BarField(int left, int right, int top, int bottom, bool flat = false) : pixels(kSize * kSize, 900) {
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) pixels[x + y * kSize] = ((flat ? y : x) / 3) % 2 == 0 ? 100 : 900;
  }
  GrayImage Image() { return GrayImage{kSize, kSize, kSize, pixels.data(), nullptr}; }
};

struct Searcher {
  GradientSampling sampling{31, nullptr, 1};
  Region searched[32], labels[32];
  RingStackInterface<Region> searchedRing = RingStackInterface<Region>::Over(searched, 32);
  RingStackInterface<Region> labelRing = RingStackInterface<Region>::Over(labels, 32);
  BarCodeSearcher bar{sampling, searchedRing, labelRing};
};

// A libzint symbol on a mid-grey ground with 6 modules of paper, at a look: turned, blurred, noisy, lit
// unevenly, the ground mottled.
testkit::Scene RenderSymbol(int symbology, const char* data, double module, double angle, double blur, double noise,
                            double gradient = 0, double mottle = 0) {
  testkit::SceneOptions o;
  o.symbology = symbology;
  o.data = data;
  o.module = module;
  o.angle = angle;
  o.blur = blur;
  o.noise = noise;
  o.gradient = gradient;
  o.ground_mottle = mottle;
  o.background = 600;
  o.quiet_zone = 6;
  return testkit::RenderScene(o);
}

// A rendered scene's frame as the searcher sees it.
GrayImage ImageOf(const testkit::Scene& scene) {
  return GrayImage{static_cast<unsigned>(scene.frame.width), static_cast<unsigned>(scene.frame.height),
                   static_cast<unsigned>(scene.frame.width), const_cast<std::uint16_t*>(scene.frame.pixels.data()),
                   nullptr};
}

// A point of a rendered symbol, in parts of its width and height, in the frame.
Point InFrame(const testkit::Scene& scene, double u, double v) {
  const testkit::Point p = scene.ToFrame(u * scene.symbol_width, v * scene.symbol_height);
  return Point{static_cast<std::int32_t>(p.x + 0.5), static_cast<std::int32_t>(p.y + 0.5)};
}

// The next height segment is judged against the previous one also when the caller lets the answer
// overwrite it in place, as the walk across the bars does.
TEST(BarCodeSearcher, NextHeightSegmentAgainstThePrevious) {
  struct Case {
    const char* name;
    int previousTop, previousBottom;  // the previous segment at x = 50
    bool want;
  } cases[] = {
      {"same height", 10, 89, true},
      {"far shorter before", 46, 54, false},  // 79 > max(4 * 8 / 3, 8 + 4)
      {"far longer before", -100, 199, false},  // 79 < 299 - 16
  };
  BarField field(10, 90, 10, 90);
  const GrayImage image = field.Image();
  const RectangleBorder border = RectangleBorder::FromImage(image, 0);
  const Direction<4u> dir{8};
  for (const Case& c : cases) {
    Searcher s;
    const LineSegment previous{{50, c.previousTop}, {50, c.previousBottom}};
    LineSegmentWithWidth separate{};
    EXPECT_EQ(s.bar.CalcNextBarHeightSegment(image, border, dir, 3, 4, 1, previous, Vector{-4, 0}, separate), c.want)
        << c.name;
    LineSegmentWithWidth inPlace{previous, 0};
    EXPECT_EQ(s.bar.CalcNextBarHeightSegment(image, border, dir, 3, 4, 1, inPlace.lineSegment, Vector{-4, 0}, inPlace),
              c.want)
        << c.name << " in place";
  }
}

// The region hugs the bar ends and reaches past the outer bars into the quiet zone; its corners run
// clockwise. Upright bars (orientation
// 8) step left first and start at the top left; lying bars (orientation 0) start at the top right.
TEST(BarCodeSearcher, RegionCorners) {
  struct Case {
    const char* name;
    bool flat;
    int dir;
    Point first;  // where corner 0 lies: -1 at the low end of the axis, +1 at the high end
  } cases[] = {
      {"upright bars", false, 8, {-1, -1}},
      {"lying bars", true, 0, {1, -1}},
  };
  for (const Case& c : cases) {
    // The bars span 36..62 across and 25..74 along.
    BarField field = c.flat ? BarField(25, 75, 36, 66, true) : BarField(36, 66, 25, 75);
    const GrayImage image = field.Image();
    Searcher s;
    Region region{};
    ASSERT_TRUE(s.bar.Start(image, RectangleBorder::FromImage(image, 1), PtrPoint{image.At(50, 50)},
                            Direction<4u>{c.dir}, 1, 3, region))
        << c.name;
    EXPECT_EQ(s.bar.status, 0) << c.name;
    // Coordinates across and along the bars, whatever their orientation.
    auto across = [&](const Point& p) { return c.flat ? p.y : p.x; };
    auto along = [&](const Point& p) { return c.flat ? p.x : p.y; };
    int lowAcross = 1000, highAcross = -1000, lowAlong = 1000, highAlong = -1000;
    for (const Point& p : region.corner) {
      lowAcross = std::min(lowAcross, across(p));
      highAcross = std::max(highAcross, across(p));
      lowAlong = std::min(lowAlong, along(p));
      highAlong = std::max(highAlong, along(p));
    }
    EXPECT_LT(lowAcross, 36) << c.name;
    EXPECT_GT(highAcross, 62) << c.name;
    EXPECT_NEAR(lowAlong, 25, 1) << c.name;
    EXPECT_NEAR(highAlong, 74, 1) << c.name;
    // Corner 0 at the expected end, then clockwise on the image (y downward).
    const Point& p0 = region.corner[0];
    EXPECT_EQ(p0.x, c.first.x < 0 ? std::min({region.corner[1].x, region.corner[2].x, region.corner[3].x, p0.x})
                                  : std::max({region.corner[1].x, region.corner[2].x, region.corner[3].x, p0.x}))
        << c.name;
    EXPECT_EQ(p0.y, std::min({region.corner[1].y, region.corner[2].y, region.corner[3].y, p0.y})) << c.name;
    long twiceArea = 0;
    for (int i = 0; i < 4; ++i) {
      const Point& a = region.corner[i];
      const Point& b = region.corner[(i + 1) & 3];
      twiceArea += static_cast<long>(a.x) * b.y - static_cast<long>(b.x) * a.y;
    }
    EXPECT_GT(twiceArea, 0) << c.name << ": clockwise with y downward";
  }
}

// Tolerances up to 8 are searched (5 and below count as 3); 9 and more fail at once.
TEST(BarCodeSearcher, ToleranceGate) {
  BarField field(30, 130, 25, 75);
  const GrayImage image = field.Image();
  for (const auto& c : {std::make_pair(0u, true), std::make_pair(5u, true), std::make_pair(8u, true),
                        std::make_pair(9u, false), std::make_pair(12u, false)}) {
    Searcher s;
    Region region{};
    EXPECT_EQ(s.bar.Start(image, RectangleBorder::FromImage(image, 1), PtrPoint{image.At(50, 50)}, Direction<4u>{8}, 1,
                          c.first, region),
              c.second)
        << c.first;
  }
}

// 4-state bars turned 45 degrees (running up and to the right), softened by a 3 x 3 mean: full,
// ascender, tracker and descender bars in turn, 6 pixels a pitch. Sections through the ends of the
// short bars show edges across the bars over several positions; passing over them (as the search
// around a probe does), the height through the middle reaches the ends of the long bars. Uniform
// bars measure the same.
TEST(BarCodeSearcher, FourStateBarsTurned45DegreesMeasureToTheLongBarsEnds) {
  const int c = 80, reach = 16;  // the long bars run from c - reach to c + reach along them
  for (const bool fourState : {true, false}) {
    std::vector<std::uint16_t> sharp(kSize * kSize, 900);
    for (int y = 0; y < static_cast<int>(kSize); ++y) {
      for (int x = 0; x < static_cast<int>(kSize); ++x) {
        const int across = x + y - 2 * c + 60, along = (x - y) / 2;  // along: pixels from the middle, up-right
        if (across < 0 || across >= 120 || across % 6 >= 3) continue;
        int from = -reach, to = reach;  // full bar
        if (fourState) {
          switch ((across / 6) % 4) {
            case 1: from = -3; break;            // ascender
            case 2: from = -3, to = 3; break;    // tracker
            case 3: to = 3; break;               // descender
          }
        }
        if (along >= from && along <= to) sharp[x + y * kSize] = 100;
      }
    }
    std::vector<std::uint16_t> pixels(sharp);
    for (int y = 1; y + 1 < static_cast<int>(kSize); ++y)
      for (int x = 1; x + 1 < static_cast<int>(kSize); ++x) {
        unsigned sum = 0;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) sum += sharp[x + dx + (y + dy) * kSize];
        pixels[x + y * kSize] = static_cast<std::uint16_t>(sum / 9);
      }
    const GrayImage image{kSize, kSize, kSize, pixels.data(), nullptr};
    Searcher s;
    s.bar.heightAnalysis.shortBarEnds = true;
    LineSegmentWithWidth out{};
    ASSERT_TRUE(s.bar.heightAnalysis.Start(image, RectangleBorder::FromImage(image, 1), PtrPoint{image.At(c, c)},
                                           Direction<4u>{4}, 1, 3, out, 24))
        << fourState;
    // Each end lies within two pixels of a long bar's end, up-right and down-left of the middle.
    const LineSegment& h = out.lineSegment;
    EXPECT_NEAR(h.end.x - c, reach, 2) << fourState;
    EXPECT_NEAR(c - h.end.y, reach, 2) << fourState;
    EXPECT_NEAR(c - h.start.x, reach, 2) << fourState;
    EXPECT_NEAR(h.start.y - c, reach, 2) << fourState;
  }
}

// Perfectly sharp upright bars four pixels a module: every edge lies between an odd and an even column, so a
// section's samples (a pixel wide, two apart) see all of them or none, depending on where the section
// starts. Either way the height runs from the bars' top to their bottom; blocks of "print" under the bars
// (edges every way, the contrast of the bars) still end it.
TEST(BarCodeSearcher, SharpUprightBarsMeasureTheirHeightWhereverTheSectionStarts) {
  const int top = 30, bottom = 110, left = 24, right = 136;
  const int widths[] = {1, 2, 1, 3, 2, 1, 1, 4, 3, 1, 2, 2, 1, 3, 1, 2};  // modules, bar and space by turns
  for (const bool print : {false, true}) {
    std::vector<std::uint16_t> pixels(kSize * kSize, 900);
    int x = left;
    for (int i = 0; x < right; x += 4 * widths[i % 16], ++i) {
      if (i % 2 != 0) continue;
      for (int y = top; y < bottom; ++y)
        for (int u = x; u < x + 4 * widths[i % 16] && u < right; ++u) pixels[u + y * kSize] = 100;
    }
    if (print) {
      // Outlined blocks 10 x 14 pixels, 4 apart, two pixels under the bars.
      for (int bx = left; bx + 10 <= right; bx += 14)
        for (int y = bottom + 2; y < bottom + 16; ++y)
          for (int u = bx; u < bx + 10; ++u) {
            const bool rim = y < bottom + 4 || y >= bottom + 14 || u < bx + 2 || u >= bx + 8;
            if (rim) pixels[u + y * kSize] = 100;
          }
    }
    const GrayImage image{kSize, kSize, kSize, pixels.data(), nullptr};
    for (int c = 76; c < 84; ++c) {
      Searcher s;
      LineSegmentWithWidth out{};
      const std::string where = std::string(print ? "print under the bars" : "bars alone") + ", start at x " +
                                std::to_string(c);
      ASSERT_TRUE(s.bar.heightAnalysis.Start(image, RectangleBorder::FromImage(image, 1), PtrPoint{image.At(c, 70)},
                                             Direction<4u>{8}, 2, 3, out, 32))
          << where;
      const LineSegment& h = out.lineSegment;
      EXPECT_NEAR(std::min(h.start.y, h.end.y), top, 4) << where;
      EXPECT_NEAR(std::max(h.start.y, h.end.y), bottom - 1, 4) << where;
    }
  }
}

// The same sharp samples on a matrix symbol: a grid of modules two pixels square on even pixels hides its
// edges from the section through the start both ways, as sharp bars do, but it is no bar field; moved half a
// step along its columns it shows the edges between its rows, on both sides and further on. The separator
// between the two rows of a stacked DataBar symbol is such a grid, three modules high: a start in it still
// measures the height of both rows.
TEST(BarCodeSearcher, SharpModuleGridIsNoBarFieldButASeparatorBetweenBarRowsIs) {
  const int left = 20, right = 140;
  std::mt19937 random(7);
  // Module widths of the bars, the same above and below the separator (2 px a module, bar and space by turns).
  std::vector<int> edges{left};
  while (edges.back() < right) edges.push_back(std::min(right, edges.back() + 2 * (1 + static_cast<int>(random() % 3))));
  auto barAt = [&](int x) {
    for (std::size_t i = 0; i + 1 < edges.size(); ++i)
      if (x >= edges[i] && x < edges[i + 1]) return i % 2 == 0;
    return false;
  };
  struct Case {
    const char* name;
    bool grid;  // a matrix symbol's modules; else bar rows with a separator
    int top, bottom;  // the height wanted (grid: none taller than half the symbol)
  } cases[] = {
      {"module grid", true, 20, 140},
      {"bar rows and their separator", false, 30, 115},
  };
  std::vector<bool> cells(60 * 60);
  for (std::size_t i = 0; i < cells.size(); ++i) cells[i] = (random() & 1) != 0;
  for (const Case& c : cases) {
    std::vector<std::uint16_t> pixels(kSize * kSize, 900);
    for (int y = 20; y < 140; ++y) {
      for (int x = left; x < right; ++x) {
        bool dark;
        if (c.grid) {
          dark = cells[(x - left) / 2 + 60 * ((y - 20) / 2)] || x < left + 2 || y >= 138;  // the solid finder sides
        } else if (y < 30 || y >= 116) {
          dark = false;
        } else if (y >= 70 && y < 76) {
          dark = ((x - left) / 2 + (y - 70) / 2) % 2 == 0;  // alternating modules, shifted each module row
        } else {
          dark = barAt(x);
        }
        if (dark) pixels[x + y * kSize] = 100;
      }
    }
    const GrayImage image{kSize, kSize, kSize, pixels.data(), nullptr};
    for (int at = 0; at < 16; ++at) {
      // On the grid, starts whose section sees none of its edges (from an even column the samples straddle
      // the columns at every section alike, half step or not), on both parities of its rows; on the
      // separator's module rows, from every column.
      const int x = c.grid ? 61 + 2 * (at % 4) : 60 + at % 8, y = c.grid ? 80 + (at / 4) % 2 : 72 + 2 * (at / 8);
      Searcher s;
      LineSegmentWithWidth out{};
      const std::string where =
          std::string(c.name) + ", start at (" + std::to_string(x) + "," + std::to_string(y) + ")";
      const bool measured = s.bar.heightAnalysis.Start(image, RectangleBorder::FromImage(image, 1),
                                                       PtrPoint{image.At(x, y)}, Direction<4u>{8}, 2, 3, out, 32);
      const LineSegment& h = out.lineSegment;
      const int high = std::max(h.start.y, h.end.y) - std::min(h.start.y, h.end.y);
      if (c.grid) {
        EXPECT_FALSE(measured && high > (c.bottom - c.top) / 2) << where << ": height " << high;
      } else {
        ASSERT_TRUE(measured) << where;
        EXPECT_NEAR(std::min(h.start.y, h.end.y), c.top, 4) << where;
        EXPECT_NEAR(std::max(h.start.y, h.end.y), c.bottom, 4) << where;
      }
    }
  }
}

// The outer edge search walks outwards one step at a time and ends after a run of failLimit bar-free
// positions, at the position that completed the run: it crosses a gap shorter than the run to bars
// beyond it (an add-on, say) and gives up inside a longer one. The run counts steps, not pixels.
TEST(BarCodeSearcher, OuterEdgeRunCountsSteps) {
  struct Case {
    const char* name;
    int gap;  // bar-free pixels between the two fields; 0: no second field
    unsigned failLimit;
    bool crosses;  // the search ends beyond the second field
  } cases[] = {
      {"quiet ground", 0, 16, false},
      {"short gap", 6, 16, true},
      {"long gap", 20, 16, false},
      {"long gap, longer run", 20, 30, true},
  };
  for (const Case& c : cases) {
    // The first field spans 10..39, the second 20 pixels from the gap on; bars along y 25..74.
    BarField field(10, 40, 25, 75);
    const int secondEnd = 40 + c.gap + 20;
    if (c.gap != 0) {
      for (int y = 25; y < 75; ++y)
        for (int x = 40 + c.gap; x < secondEnd; ++x) field.pixels[x + y * kSize] = (x / 3) % 2 == 0 ? 100 : 900;
    }
    const GrayImage image = field.Image();
    Searcher s;
    Line lineA, lineB, start, out;
    LineSegment{{0, 24}, {159, 24}}.CalcLine(lineA);
    LineSegment{{0, 75}, {159, 75}}.CalcLine(lineB);
    LineSegment{{25, 24}, {25, 75}}.CalcLine(start);
    out = start;
    ASSERT_TRUE(s.bar.heightAnalysis.Start(image, lineA, lineB, RectangleBorder::FromImage(image, 1), 0, start,
                                           Vector{2, 0}, Direction<4u>{8}, 3, c.failLimit, out))
        << c.name;
    Point at;
    ASSERT_TRUE(Geometry::CalcCrossPoint(out, lineA, at)) << c.name;
    const int lastBars = c.crosses ? secondEnd : 40;
    EXPECT_GE(at.x, lastBars) << c.name;
    EXPECT_LE(at.x, lastBars + 2 * static_cast<int>(c.failLimit)) << c.name;
    if (c.gap != 0 && !c.crosses) {
      EXPECT_LT(at.x, secondEnd) << c.name;
    }
  }
}

// Perfectly sharp bars whose edges all fall between the lines the search lays, a step of 2 apart:
// the check's own samples, half a step wide, see none of them, and its runs fail all across the
// field. The edges that samples moved back over the whole step see carry the run on, however long the
// field is beyond the start (modules of 2 pixels: 40 positions, the run's limit 16), and ground
// without edges four elements wide ends it. The field spans 11 (or 10) to its length on; the search
// from inside reaches past its end and stops in the quiet ground after it.
TEST(BarCodeSearcher, OuterEdgeSeesSharpEdgesBetweenItsLines) {
  struct Case {
    const char* name;
    int left, width;  // the first bar's left column and every bar's and space's width
    int length;
  } cases[] = {
      {"bars 4 wide, edges at odd columns", 11, 4, 88},
      {"bars 4 wide, edges at even columns", 10, 4, 88},
      {"bars 6 wide, edges at odd columns", 11, 6, 88},
      {"bars 8 wide, edges at odd columns", 11, 8, 88},
      {"bars 2 wide, edges at odd columns, past the run's limit", 11, 2, 120},
      {"bars 2 wide, edges at even columns, past the run's limit", 10, 2, 120},
  };
  for (const Case& c : cases) {
    std::vector<std::uint16_t> pixels(kSize * kSize, 900);
    const int right = c.left + c.length;
    for (int y = 25; y < 75; ++y)
      for (int x = c.left; x < right; ++x) pixels[x + y * kSize] = ((x - c.left) / c.width) % 2 == 0 ? 100 : 900;
    const GrayImage image{kSize, kSize, kSize, pixels.data(), nullptr};
    Searcher s;
    Line lineA, lineB, start, out;
    LineSegment{{0, 24}, {159, 24}}.CalcLine(lineA);
    LineSegment{{0, 75}, {159, 75}}.CalcLine(lineB);
    LineSegment{{51, 24}, {51, 75}}.CalcLine(start);
    out = start;
    s.bar.heightAnalysis.quietRun = static_cast<unsigned>(4 * c.width);
    s.bar.heightAnalysis.runLimit = static_cast<unsigned>(8 * c.width);
    ASSERT_TRUE(s.bar.heightAnalysis.Start(image, lineA, lineB, RectangleBorder::FromImage(image, 1), 0, start,
                                           Vector{2, 0}, Direction<4u>{8}, 3, 8, out))
        << c.name;
    Point at;
    ASSERT_TRUE(Geometry::CalcCrossPoint(out, lineA, at)) << c.name;
    EXPECT_GE(at.x, right) << c.name;
    EXPECT_LE(at.x, right + 4 * c.width + 2) << c.name;
  }
}

// The mean element width along a segment, in sixteenths of a pixel: the segment's length over the
// elements it passes whole (not the first, where the turns are not yet known, nor the last); noise
// below an eighth of the contrast and light falling off along the segment add none. A segment that
// leaves the frame or passes fewer than two elements gives 0.
TEST(BarCodeSearcher, MeanElementWidth) {
  struct Case {
    const char* name;
    int width;     // of every bar and space; 0: no bars
    int noise;     // added to every other pixel
    bool falloff;  // light falling to 40 % at x = 120
    Point from, to;
    unsigned want;
  } cases[] = {
      {"elements 5 wide", 5, 0, false, {20, 50}, {120, 50}, 16 * 100 / 19},
      {"elements 8 wide, noisy", 8, 60, false, {20, 50}, {116, 50}, 16 * 96 / 11},
      {"elements 5 wide, light falling off", 5, 0, true, {20, 50}, {120, 50}, 16 * 100 / 19},
      {"no bars", 0, 0, false, {20, 50}, {120, 50}, 0},
      {"leaves the frame", 5, 0, false, {20, 50}, {170, 50}, 0},
  };
  for (const Case& c : cases) {
    std::vector<std::uint16_t> pixels(kSize * kSize, 900);
    for (int y = 0; y < static_cast<int>(kSize); ++y)
      for (int x = 0; x < static_cast<int>(kSize); ++x) {
        const bool dark = c.width != 0 && ((x + c.width - 20 % c.width) / c.width) % 2 == 1;
        const int level = (dark ? 300 : 900) - ((x & 1) != 0 ? c.noise : 0);
        pixels[x + y * kSize] = static_cast<std::uint16_t>(c.falloff ? level * (200 - x) / 200 : level);
      }
    const GrayImage image{kSize, kSize, kSize, pixels.data(), nullptr};
    EXPECT_EQ(MeanElementWidth16(image, c.from, c.to), c.want) << c.name;
  }
}

// The frame's edge ends the outer edge search. Behind a run of bar-free positions as long as the
// quiet run the symbol has ended there; bars up to the edge are cut by it.
TEST(BarCodeSearcher, FrameEdgeAfterAQuietRun) {
  struct Case {
    const char* name;
    int fieldEnd;       // the bars' last column + 1
    unsigned quietRun;  // pixels; 0: not used
    bool ended;
  } cases[] = {
      {"paper to the edge", 120, 30, true},
      {"paper to the edge, no quiet run asked", 120, 0, false},
      {"bars to the edge", 159, 30, false},
  };
  for (const Case& c : cases) {
    BarField field(10, c.fieldEnd, 25, 75);
    const GrayImage image = field.Image();
    Searcher s;
    Line lineA, lineB, start, out;
    LineSegment{{0, 24}, {159, 24}}.CalcLine(lineA);
    LineSegment{{0, 75}, {159, 75}}.CalcLine(lineB);
    LineSegment{{60, 24}, {60, 75}}.CalcLine(start);
    out = start;
    s.bar.heightAnalysis.quietRun = c.quietRun;
    // A run far longer than the paper beside the bars: only the frame's edge ends the walk.
    EXPECT_EQ(s.bar.heightAnalysis.Start(image, lineA, lineB, RectangleBorder::FromImage(image, 1), 0, start,
                                         Vector{2, 0}, Direction<4u>{8}, 3, 60, out),
              c.ended)
        << c.name;
  }
}

// A walk that meets the frame's border is cut off only while the bars still run up to it: bars that
// ended more than half the walk's limit of positions before the border ended inside the frame, even
// where the symbol's quiet run is longer than the paper left beside them.
TEST(BarCodeSearcher, OuterEdgeAtTheFramesBorder) {
  struct Case {
    const char* name;
    int barsEnd;  // first column without bars; the frame's last column is 159, the walk's 158
    unsigned failLimit;
    bool endedInside;
  } cases[] = {
      {"bars up to the border", 160, 16, false},
      {"bars to 3 pixels from the border", 157, 16, false},
      {"bars to 10 pixels from the border", 150, 16, true},
      {"bars to 14 pixels from the border", 146, 16, true},
      {"bars to 30 pixels from the border", 130, 16, true},
      {"bars up to the border, a long limit", 160, 40, false},
      {"bars to 3 pixels from the border, a long limit", 157, 40, false},
      {"bars to 14 pixels from the border, a long limit", 146, 40, false},
      {"bars to 30 pixels from the border, a long limit", 130, 40, true},
  };
  for (const Case& c : cases) {
    BarField field(10, c.barsEnd, 25, 75);
    const GrayImage image = field.Image();
    Searcher s;
    Line lineA, lineB, start, out;
    LineSegment{{0, 24}, {159, 24}}.CalcLine(lineA);
    LineSegment{{0, 75}, {159, 75}}.CalcLine(lineB);
    LineSegment{{100, 24}, {100, 75}}.CalcLine(start);
    out = start;
    s.bar.heightAnalysis.quietRun = 1000;
    EXPECT_EQ(s.bar.heightAnalysis.Start(image, lineA, lineB, RectangleBorder::FromImage(image, 1), 0, start,
                                         Vector{1, 0}, Direction<4u>{8}, 3, c.failLimit, out),
              c.endedInside)
        << c.name;
    Point at;
    ASSERT_TRUE(Geometry::CalcCrossPoint(out, lineA, at)) << c.name;
    EXPECT_GE(at.x, std::min(c.barsEnd, 158) - 1) << c.name;
  }
}

// Of three segments the end whose length lies farther from the first measurement goes; a tie drops
// the last one.
TEST(BarCodeSearcher, DropFartherEnd) {
  struct Case {
    int first, middle, last;
    int keptFirst, keptLast;
  } cases[] = {
      {40, 52, 60, 40, 52},  // 10 and 10: the last goes
      {40, 52, 55, 52, 55},  // 5 is below 10: the first goes
      {49, 52, 60, 49, 52},
  };
  for (const Case& c : cases) {
    LineSegmentWithWidth segments[3] = {{{{0, 0}, {0, c.first}}, 1}, {{{4, 0}, {4, c.middle}}, 2},
                                        {{{8, 0}, {8, c.last}}, 3}};
    unsigned n = 3;
    DropFartherEnd(segments, n, 50);
    ASSERT_EQ(n, 2u);
    EXPECT_EQ(segments[0].lineSegment.end.y, c.keptFirst) << c.first << " " << c.last;
    EXPECT_EQ(segments[1].lineSegment.end.y, c.keptLast) << c.first << " " << c.last;
  }
}

}  // namespace
namespace {

// The cross-section analysis as first written: the extremes updated in the analysis one pixel at a
// time through the cross walk, then the section judged.
bool PlainCrossSection(const StackHeightAnalysis& a, const CyclePatternSegment<5u>& cross, const PtrPoint& at) {
  unsigned variation = 0;
  int previous = -1;
  cross.Walk(cross.start.pixel, [&](std::uint16_t* p) {
    const unsigned v = *p;
    if (v > a.runMax) a.runMax = v;
    if (v < a.runMin) a.runMin = v;
    if (previous >= 0) variation += static_cast<unsigned>(previous > static_cast<int>(v) ? previous - static_cast<int>(v)
                                                                                        : static_cast<int>(v) - previous);
    previous = static_cast<int>(v);
    return false;
  });
  const unsigned contrast = a.runMax - a.runMin;
  if (a.runMax < a.runMin || contrast < 127 || 3 * contrast < a.maxContrast) {
    a.failCount += 1;
    return a.failCount == a.failLimit;
  }
  *a.lastGood = at;
  if (4 * a.maxContrast < 5 * contrast) a.maxContrast = contrast;
  a.contrastSum += contrast;
  a.contrastCount += 1;
  a.variationSum += variation;
  a.runMax = 0;
  a.runMin = 0xFFFFFFFFu;
  a.failCount = 0;
  return false;
}

}  // namespace

// A cross section taken with the extremes in locals leaves the analysis as the walk one pixel at a
// time does: answers, extremes (kept across failing sections), sums, failures and the last good
// point, over runs of sections on noise, bars and a flat frame.
TEST(StackHeightAnalysis, CrossSectionsAsThePlainWalk) {
  std::mt19937 random(20261213);
  struct Frame {
    const char* name;
    std::vector<std::uint16_t> pixels;
  };
  std::vector<Frame> frames;
  auto noise = [&](const char* name, unsigned mask) {
    Frame f{name, std::vector<std::uint16_t>(kSize * kSize)};
    for (std::uint16_t& v : f.pixels) v = static_cast<std::uint16_t>(random() & mask);
    frames.push_back(std::move(f));
  };
  noise("10-bit noise", 0x3FF);
  noise("16-bit noise", 0xFFFF);
  noise("low noise", 0x7F);  // under the least contrast: every section fails
  frames.push_back(Frame{"bars", BarField(20, 140, 20, 140).pixels});
  frames.push_back(Frame{"flat bars", BarField(20, 140, 20, 140, true).pixels});
  frames.push_back(Frame{"flat", std::vector<std::uint16_t>(kSize * kSize, 500)});
  for (Frame& f : frames) {
    for (int trial = 0; trial < 300; ++trial) {
      StackHeightAnalysis fast, plain;
      PtrPoint goodFast{nullptr}, goodPlain{nullptr};
      fast.lastGood = &goodFast;
      plain.lastGood = &goodPlain;
      fast.failLimit = plain.failLimit = 1 + random() % 4;
      fast.maxContrast = plain.maxContrast = random() % 3 == 0 ? 0 : random() % 2000;
      if (trial % 2 == 1) {  // extremes left by earlier failing sections
        fast.runMax = plain.runMax = random() % 1200;
        fast.runMin = plain.runMin = random() % 1200;
      }
      for (int section = 0; section < 12; ++section) {
        // A section moves at most one pixel each way per unit of its length: 40 units from the
        // middle stay inside the frame.
        const unsigned x = 40 + random() % 80, y = 40 + random() % 80;
        PtrPoint start{f.pixels.data() + x + y * kSize};
        CyclePatternSegment<5u> cross;
        const unsigned length = section == 0 && trial % 7 == 0 ? 0 : random() % 41;
        cross.Set(kSize, start, random() % 32, length, random() % 5);
        GrayImage image{kSize, kSize, kSize, f.pixels.data(), nullptr};
        const bool a = fast.Start(image, cross, start), b = PlainCrossSection(plain, cross, start);
        const std::string where = std::string(f.name) + " trial " + std::to_string(trial) + " section " +
                                  std::to_string(section) + " count " + std::to_string(cross.count);
        ASSERT_EQ(a, b) << where;
        ASSERT_EQ(fast.runMax, plain.runMax) << where;
        ASSERT_EQ(fast.runMin, plain.runMin) << where;
        ASSERT_EQ(fast.failCount, plain.failCount) << where;
        ASSERT_EQ(fast.maxContrast, plain.maxContrast) << where;
        ASSERT_EQ(fast.contrastSum, plain.contrastSum) << where;
        ASSERT_EQ(fast.contrastCount, plain.contrastCount) << where;
        ASSERT_EQ(fast.variationSum, plain.variationSum) << where;
        ASSERT_EQ(goodFast.pixel, goodPlain.pixel) << where;
      }
    }
  }
}


// A postal symbol's field (bars of one width at one pitch, two to four heights) is told from a linear
// symbol's (elements of several widths, bars of one height), over the whole symbol or over a band of it
// such as the search finds (the short bars, or a 4-state symbol's tracker), photographed sharp and clean
// or turned, blurred and noisy on a mottled ground.
TEST(BarCodeSearcher, EvenBarsOfUnequalHeightsAreAPostalSymbolsField) {
  struct Case {
    const char* name;
    int symbology;
    const char* data;
    double module;
    double top, bottom;  // the field's band, in fractions of the symbol's height
    bool want;
  } cases[] = {
      {"postnet", BARCODE_POSTNET, "12345678901", 3, 0, 1, true},
      {"postnet, short bars", BARCODE_POSTNET, "12345678901", 3, 0.65, 1, true},
      {"4-state mail", BARCODE_USPS_IMAIL, "01234567094987654321", 3, 0, 1, true},
      {"4-state mail, tracker", BARCODE_USPS_IMAIL, "01234567094987654321", 3, 0.3, 0.7, true},
      {"4-state, 4 px", BARCODE_USPS_IMAIL, "01234567094987654321", 4, 0, 1, true},
      {"royal 4-state", BARCODE_RM4SCC, "W1J0TR01ABCDEF", 3, 0, 1, true},
      {"kix, tracker", BARCODE_KIX, "2500GG30250ABC", 3, 0.35, 0.65, true},
      {"australia post", BARCODE_AUSPOST, "96184209", 3, 0, 1, true},
      {"code 128", BARCODE_CODE128, "HELLO12345WORLD", 2, 0, 1, false},
      {"code 128, band", BARCODE_CODE128, "HELLO12345WORLD", 2, 0.4, 0.6, false},
      {"ean-13", BARCODE_EANX, "590123412345", 2, 0, 1, false},
      {"upc-a, long outer bars", BARCODE_UPCA, "72527270270", 2, 0, 1, false},
      {"interleaved 2 of 5", BARCODE_C25INTER, "12345678901234", 2, 0, 1, false},
      {"industrial 2 of 5", BARCODE_C25IND, "1234567890", 1.5, 0, 1, false},
      {"codabar", BARCODE_CODABAR, "A1234567890B", 1.5, 0, 1, false},
      {"msi", BARCODE_MSI_PLESSEY, "12345678901234", 1.5, 0, 1, false},
      {"msi, band", BARCODE_MSI_PLESSEY, "12345678901234", 2, 0.4, 0.6, false},
      {"msi, 1.3 px", BARCODE_MSI_PLESSEY, "12345678901234", 1.3, 0, 1, false},
      {"plessey", BARCODE_PLESSEY, "12345678ABCDEF", 1.5, 0, 1, false},
      {"pharmacode", BARCODE_PHARMA, "123456", 1.5, 0, 1, false},
      {"code 39", BARCODE_CODE39, "CODE39TEST", 1.5, 0, 1, false},
      {"code 11", BARCODE_CODE11, "0123456789", 1.5, 0, 1, false},
  };
  struct Look {
    const char* name;
    double angle, blur, noise, gradient, mottle;
  } looks[] = {
      {"sharp", 0, 0, 0, 0, 0},
      {"turned", 20, 0.8, 8, 0.3, 40},
      {"turned far, blurred", -35, 1.0, 16, 0.4, 60},
  };
  for (const Case& c : cases) {
    for (const Look& l : looks) {
      const testkit::Scene scene =
          RenderSymbol(c.symbology, c.data, c.module, l.angle, l.blur, l.noise, l.gradient, l.mottle);
      ASSERT_TRUE(scene.ok) << c.name << ": " << scene.error;
      const GrayImage image = ImageOf(scene);
      auto at = [&](double u, double v) { return InFrame(scene, u, v); };
      const Region field{{at(0, c.top), at(1, c.top), at(1, c.bottom), at(0, c.bottom)}};
      EXPECT_EQ(EvenBarsOfUnequalHeights(image, field), c.want) << c.name << ", " << l.name;
    }
  }
}


// Each of the three marks is needed: bars at one pitch and of one width, and heights that differ. Drawn
// sharp, 3 px a module, 44 bars whose heights run through four levels (full, ascender, descender,
// tracker) or are all full.
TEST(BarCodeSearcher, EvenBarsOfUnequalHeightsNeedsOneWidthOnePitchAndUnequalHeights) {
  struct Case {
    const char* name;
    int bar[2];    // bar widths in modules, by turns (one value twice: all alike)
    int space[2];  // the spaces after them
    bool heights;  // four heights; else all full
    bool want;
  } cases[] = {
      {"even bars, four heights", {1, 1}, {1, 1}, true, true},
      {"even bars, one height", {1, 1}, {1, 1}, false, false},
      {"bars of two widths at one pitch", {1, 2}, {2, 1}, true, false},
      {"bars of one width at two pitches", {1, 1}, {1, 3}, true, false},
  };
  constexpr int kWide = 480, kHigh = 120, kModule = 3;
  for (const Case& c : cases) {
    std::vector<std::uint16_t> pixels(kWide * kHigh, 850);
    int x = 20;
    for (int i = 0; i < 44; ++i) {
      const int level = c.heights ? (i * 7 + i / 3) % 4 : 0;  // 0 full, 1 ascender, 2 descender, 3 tracker
      const int top = level == 0 || level == 1 ? 30 : 50, bottom = level == 0 || level == 2 ? 90 : 70;
      for (int y = top; y < bottom; ++y)
        for (int k = 0; k < c.bar[i % 2] * kModule; ++k) pixels[x + k + y * kWide] = 120;
      x += (c.bar[i % 2] + c.space[i % 2]) * kModule;
    }
    const GrayImage image{kWide, kHigh, kWide, pixels.data(), nullptr};
    // The field the search finds about the tracker.
    const Region field{{{10, 50}, {x + 10, 50}, {x + 10, 70}, {10, 70}}};
    EXPECT_EQ(EvenBarsOfUnequalHeights(image, field), c.want) << c.name;
  }
}

// A libzint symbol of even data, drawn at `module` pixels.
struct EvenSymbol {
  const char* name;
  int symbology;
  const char* data;
  double module;
};

// Each symbol drawn sharp, turned, turned far and blurred, and quarter-turned; its field as the search
// finds it and one reaching a module into the quiet zone at each end, either way along (from MSI's stop
// the zeros' run goes on to its start): check(image, field, what).
template <std::size_t N, typename Check>
void ForEachSymbolField(const EvenSymbol (&symbols)[N], Check check) {
  struct Look {
    const char* name;
    double angle, blur, noise;
  } const looks[] = {{"sharp", 0, 0, 0},
                     {"turned", 20, 0.8, 8},
                     {"turned far, blurred", -35, 1.0, 16},
                     {"quarter-turned", 90, 0, 0}};
  for (const EvenSymbol& c : symbols) {
    for (const Look& l : looks) {
      const testkit::Scene scene = RenderSymbol(c.symbology, c.data, c.module, l.angle, l.blur, l.noise);
      ASSERT_TRUE(scene.ok) << c.name << ": " << scene.error;
      const GrayImage image = ImageOf(scene);
      auto at = [&](double u, double v) { return InFrame(scene, u, v); };
      for (const double out : {0.0, 1.0}) {
        const double u0 = -out / scene.symbol_width, u1 = 1 + out / scene.symbol_width;
        const std::string what = std::string(c.name) + ", " + l.name + ", " + std::to_string(out);
        check(image, Region{{at(u0, 0), at(u1, 0), at(u1, 1), at(u0, 1)}}, what);
        check(image, Region{{at(u1, 1), at(u0, 1), at(u0, 0), at(u1, 0)}}, what + ", from the end");
      }
    }
  }
}

// A field of even bars is a grating, not a symbol, only where the run holds from one end to the other:
// every linear family's start or stop breaks it at an end, however even its data (MSI or Plessey of
// zeros: bars of one width, spaces of another; Telepen of DEL characters: narrow bars and spaces;
// Interleaved 2 of 5 of zeros), and Pharmacode has at most 16 bars. Drawn by libzint, sharp and turned,
// blurred and noisy; gratings drawn here (even, a third dark, turned) are.
TEST(BarCodeSearcher, EvenGratingIsNoLinearSymbolsField) {
  const EvenSymbol symbols[] = {
      {"msi of zeros", BARCODE_MSI_PLESSEY, "000000000000000000", 2},
      {"msi of zeros, 1.5 px", BARCODE_MSI_PLESSEY, "000000000000000000", 1.5},
      {"plessey of zeros", BARCODE_PLESSEY, "0000000000000", 2},
      {"telepen of DEL", BARCODE_TELEPEN, "\x7f\x7f\x7f\x7f\x7f\x7f\x7f\x7f\x7f\x7f", 2},
      {"telepen of DEL, 1.5 px", BARCODE_TELEPEN, "\x7f\x7f\x7f\x7f\x7f\x7f\x7f\x7f\x7f\x7f", 1.5},
      {"pharmacode of 16 narrow bars", BARCODE_PHARMA, "65535", 2},
      {"pharmacode of 16 wide bars", BARCODE_PHARMA, "131070", 2},
      {"interleaved 2 of 5 of zeros", BARCODE_C25INTER, "00000000000000000000", 2},
      {"industrial 2 of 5", BARCODE_C25IND, "0000000000", 2},
      {"matrix 2 of 5", BARCODE_C25STANDARD, "0000000000", 2},
      {"code 39", BARCODE_CODE39, "IIIIIIIIII", 2},
      {"codabar", BARCODE_CODABAR, "A0000000000000B", 2},
      {"code 11", BARCODE_CODE11, "0000000000", 2},
      {"code 128", BARCODE_CODE128, "0000000000000000", 2},
      {"ean-13", BARCODE_EANX, "000000000000", 2},
  };
  ForEachSymbolField(symbols, [](const GrayImage& image, const Region& field, const std::string& what) {
    EXPECT_FALSE(EvenGrating(image, field)) << what;
  });
  struct Grating {
    const char* name;
    double period, dark, degrees;
  } gratings[] = {{"2 px", 2, 0.5, 0}, {"3 px", 3, 0.5, 0}, {"6 px turned", 6, 0.5, 12},
                  {"10 px", 10, 0.5, 0}, {"5 px, a third dark, turned", 5, 0.3, 12}};
  constexpr int kWide = 640, kHigh = 200;
  for (const Grating& g : gratings) {
    std::vector<std::uint16_t> pixels(kWide * kHigh);
    for (int y = 0; y < kHigh; ++y)
      for (int x = 0; x < kWide; ++x)
        pixels[x + y * kWide] =
            static_cast<std::uint16_t>(820 - 700 * enginetest::GratingCover(x, y, g.period, g.dark, g.degrees) / 16);
    const GrayImage image{kWide, kHigh, kWide, pixels.data(), nullptr};
    // The field the search finds: the frame's width, a band of the bars' height.
    const Region field{{{2, 60}, {kWide - 3, 60}, {kWide - 3, 140}, {2, 140}}};
    EXPECT_TRUE(EvenGrating(image, field)) << g.name;
  }
}

// A row of finder-like tiles is the same few widths over and over, and a linear symbol of repeated data
// is not: its start, stop and check characters repeat none of the data's, whatever the module, turn or
// blur. Tiles drawn here: Han Xin finders, Aztec bullseyes and QR finders in rows, at 2 and 3 pixels a
// module, the field one row of them across the frame.
TEST(BarCodeSearcher, RepeatedTilesAreNoLinearSymbolsField) {
  const EvenSymbol symbols[] = {
      {"code 128 of one letter", BARCODE_CODE128, "AAAAAAAAAAAAAAAA", 2},
      {"code 128 of one letter, 1.5 px", BARCODE_CODE128, "AAAAAAAAAAAAAAAA", 1.5},
      {"code 39 of one letter", BARCODE_CODE39, "AAAAAAAAAAAA", 2},
      {"code 93 of one letter", BARCODE_CODE93, "AAAAAAAAAAAA", 2},
      {"codabar of zeros", BARCODE_CODABAR, "A0000000000000A", 2},
      {"interleaved 2 of 5 of zeros", BARCODE_C25INTER, "00000000000000000000", 2},
      {"industrial 2 of 5 of zeros", BARCODE_C25IND, "0000000000", 2},
      {"ean-13 of zeros", BARCODE_EANX, "000000000000", 2},
      {"ean-13 of zeros, 1.5 px", BARCODE_EANX, "000000000000", 1.5},
      {"ean-8 of zeros", BARCODE_EANX, "0000000", 2},
      {"msi of zeros", BARCODE_MSI_PLESSEY, "000000000000000000", 2},
      {"telepen of DEL", BARCODE_TELEPEN, "\x7f\x7f\x7f\x7f\x7f\x7f\x7f\x7f\x7f\x7f", 2},
      {"code 11 of zeros", BARCODE_CODE11, "0000000000", 2},
  };
  ForEachSymbolField(symbols, [](const GrayImage& image, const Region& field, const std::string& what) {
    EXPECT_FALSE(RepeatedTiles(image, field)) << what;
  });
  static constexpr int kHanXin[] = {1, 1, 1, 1, 3}, kBullseye[] = {1, 1, 1, 1, 1, 1, 1}, kQr[] = {1, 1, 3};
  struct Tiles {
    const char* name;
    int size;  // modules from a tile's edge to its centre
    int (*cover)(int, int, double);
    double module;
  } tiles[] = {
      {"han xin finders, 2 px", 7, [](int x, int y, double m) { return enginetest::TileCover(x, y, kHanXin, m, 0); }, 2},
      {"han xin finders, 3 px", 7, [](int x, int y, double m) { return enginetest::TileCover(x, y, kHanXin, m, 0); }, 3},
      {"bullseyes, 2 px", 7, [](int x, int y, double m) { return enginetest::TileCover(x, y, kBullseye, m, 0); }, 2},
      {"bullseyes, 3 px", 7, [](int x, int y, double m) { return enginetest::TileCover(x, y, kBullseye, m, 0); }, 3},
      {"qr finders, 2 px", 5, [](int x, int y, double m) { return enginetest::TileCover(x, y, kQr, m, 0); }, 2},
  };
  constexpr int kWide = 640, kHigh = 200;
  for (const Tiles& t : tiles) {
    std::vector<std::uint16_t> pixels(kWide * kHigh);
    for (int y = 0; y < kHigh; ++y)
      for (int x = 0; x < kWide; ++x)
        pixels[x + y * kWide] = static_cast<std::uint16_t>(820 - 690 * t.cover(x, y, t.module) / 16);
    const GrayImage image{kWide, kHigh, kWide, pixels.data(), nullptr};
    // The field the search finds: the frame's width, a band inside the second row of tiles.
    const int pitch = static_cast<int>((2 * t.size + 1) * t.module);
    const int top = pitch + static_cast<int>(t.module), bottom = pitch + static_cast<int>((2 * t.size - 1) * t.module);
    const Region field{{{2, top}, {kWide - 3, top}, {kWide - 3, bottom}, {2, bottom}}};
    EXPECT_TRUE(RepeatedTiles(image, field)) << t.name;
  }
}

// The ring walk's look along a line: how far the run of one width holds, 0 where a width ends it too
// soon, -1 where the line ends first. Drawn sharp: bars and spaces in pixels, 2 px of paper before them.
TEST(BarCodeSearcher, GratingAheadFollowsOneRunOfOneWidth) {
  struct Case {
    const char* name;
    std::vector<int> widths;  // bar, space, bar, ... from x = 20
    int x;                    // the point looked from
    int want;                 // > 0: more than this many pixels ahead
  };
  auto even = [](int n, int bar, int space) {
    std::vector<int> w;
    for (int i = 0; i < n; ++i) w.push_back(i % 2 == 0 ? bar : space);
    return w;
  };
  auto then = [](std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const Case cases[] = {
      {"120 elements of 2 px", even(120, 2, 2), 40, 150},
      {"bars of 1, spaces of 2", even(120, 1, 2), 40, 100},
      {"bars of 3 and 4 px", then(even(20, 3, 3), even(80, 4, 3)), 40, 200},
      {"a start before the point, the run after it", then({6, 2, 6, 2}, even(100, 2, 2)), 60, 100},
      {"a wide bar after 20 elements", then(even(20, 2, 2), then({8}, even(60, 2, 2))), 30, 0},
      {"widths of 1 to 3 modules at 2 px", {2, 4, 2, 2, 6, 2, 4, 4, 2, 6, 2, 2, 4, 2, 6, 4, 2, 2, 4, 6, 2, 4, 2, 2, 6, 2, 4,
                                            2, 2, 4, 6, 2, 2, 4, 2, 6, 4, 2, 2, 2, 4, 6, 2, 4, 2, 2, 6, 2, 4, 2},
       30, 0},
      {"too few elements before the frame's edge", even(200, 4, 4), 500, -1},
  };
  constexpr int kWide = 520, kHigh = 20;
  for (const Case& c : cases) {
    std::vector<std::uint16_t> pixels(kWide * kHigh, 820);
    int x = 20;
    for (std::size_t i = 0; i < c.widths.size() && x < kWide; ++i) {
      for (int k = 0; k < c.widths[i] && x < kWide; ++k, ++x) {
        if (i % 2 == 0)
          for (int y = 0; y < kHigh; ++y) pixels[x + y * kWide] = 120;
      }
    }
    const GrayImage image{kWide, kHigh, kWide, pixels.data(), nullptr};
    const int got = GratingAhead(image, c.x, 10, 1, 0);
    if (c.want > 0) {
      EXPECT_GT(got, c.want) << c.name;
    } else {
      EXPECT_EQ(got, c.want) << c.name;
    }
  }
}


// A seed whose pixel row or column is one run of one width from the frame's edge to its edge lies on a
// grating: at any turn and under light falling off across the frame. Not where the run stops short of an
// edge (paper beyond it), nor where a wider bar breaks it, nor anywhere on a symbol whose start and stop
// are in the frame, even the runs of narrow elements of MSI of zeros or Telepen of DEL (each held whole in
// the frame: one cut at both ends has no start or stop to read).
TEST(BarCodeSearcher, SeedInGratingOnlyWhereOneRunFillsTheFrame) {
  struct Grating {
    const char* name;
    double period, degrees;
    int margin;   // paper left of the bars
    int wideAt;   // a bar 4 periods wide from this x (0: none)
    bool want;
  } gratings[] = {
      {"3 px across", 3, 90, 0, 0, true},       {"4 px upright", 4, 0, 0, 0, true},
      {"6 px turned 37", 6, 37, 0, 0, true},    {"10 px turned 37", 10, 37, 0, 0, true},
      {"2 px turned 20", 2, 20, 0, 0, true},    {"6 px, paper at the left", 6, 0, 24, 0, false},
      {"4 px, a wide bar", 4, 0, 0, 320, false},
  };
  constexpr int kWide = 640, kHigh = 480;
  for (const Grating& g : gratings) {
    std::vector<std::uint16_t> pixels(kWide * kHigh);
    for (int y = 0; y < kHigh; ++y)
      for (int x = 0; x < kWide; ++x) {
        int cover = x < g.margin ? 0 : enginetest::GratingCover(x, y, g.period, 0.5, g.degrees);
        if (g.wideAt != 0 && x >= g.wideAt && x < g.wideAt + 4 * g.period) cover = 16;
        // Light falling off by a quarter across the frame.
        const int light = 820 - 200 * x / kWide;
        pixels[x + y * kWide] = static_cast<std::uint16_t>(light - (light - 100) * cover / 16);
      }
    const GrayImage image{kWide, kHigh, kWide, pixels.data(), nullptr};
    for (int k = 0; k < 9; ++k) {
      const int x = 80 + 240 * (k % 3), y = 60 + 180 * (k / 3);
      EXPECT_EQ(SeedInGrating(image, x, y), g.want) << g.name << " at " << x << "," << y;
    }
  }
  const EvenSymbol symbols[] = {
      {"msi of zeros", BARCODE_MSI_PLESSEY, "00000000000000", 2},
      {"telepen of DEL", BARCODE_TELEPEN, "\x7f\x7f\x7f\x7f\x7f\x7f\x7f\x7f\x7f\x7f\x7f\x7f", 2},
      {"telepen of DEL, 1.5 px", BARCODE_TELEPEN, "\x7f\x7f\x7f\x7f\x7f\x7f\x7f\x7f\x7f\x7f\x7f\x7f", 1.5},
      {"interleaved 2 of 5 of zeros", BARCODE_C25INTER, "00000000000000000000", 2},
      {"code 128", BARCODE_CODE128, "0000000000000000", 2},
  };
  struct Look {
    const char* name;
    double angle, blur, noise;
  } looks[] = {
      {"sharp", 0, 0, 0}, {"turned", 20, 0.8, 8}, {"turned far, blurred", -35, 1.0, 16}, {"across", 90, 0.5, 4}};
  for (const EvenSymbol& c : symbols) {
    for (const Look& l : looks) {
      const testkit::Scene scene = RenderSymbol(c.symbology, c.data, c.module, l.angle, l.blur, l.noise);
      ASSERT_TRUE(scene.ok) << c.name << ": " << scene.error;
      const GrayImage image = ImageOf(scene);
      for (int k = 1; k < 20; ++k) {
        const Point p = InFrame(scene, k / 20.0, 0.5);
        EXPECT_FALSE(SeedInGrating(image, p.x, p.y)) << c.name << ", " << l.name << ", " << k;

      }
    }
  }
}


}  // namespace bar_code_searcher_test
}  // namespace DEC2DZarn
