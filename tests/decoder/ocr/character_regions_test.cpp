#include "ocr/character_regions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "search_fixture.h"

namespace DEC2DZarn {
namespace character_regions_test {
namespace {

using R = CharacterRegions;
using searchtest::ImageOf;
using searchtest::SeedOn;
using searchtest::Text;
using searchtest::Work;

// The search line, the measured points and the regions of one polarity around a seed.
struct Measured {
  Work w;
  SearchLine::Result line{};
  bool ok = false;

  Measured(testkit::Frame& frame, const EdgeTracer& seed, int maxWidth = 150) {
    GrayImage image = ImageOf(frame);
    w.line->Begin(seed, w.active);
    const SearchLine::Reach reach{maxWidth, 100, 100, false, false};
    ok = w.line->Search(image, false, seed, reach, w.active, line) &&
         R::CalcCoords(false, line.line, 0, w.tables.edgePoints) && R::CalcHeights(false, w.tables.edgePoints);
  }
  bool Regions(testkit::Frame& frame, bool negative, int minChar, bool small, bool splitUnderline) {
    GrayImage image = ImageOf(frame);
    return R::CalcRegions(image, false, negative, small, splitUnderline, minChar, line.height, line.line, 0,
                          w.tables.edgePoints, w.tables.positiveRegions);
  }
  unsigned Characters() const {
    unsigned n = 0;
    for (unsigned i = 0; i < w.tables.positiveRegions.Count(); ++i) n += w.tables.positiveRegions[i].character;
    return n;
  }
};

// The character test: with minChar 100 or less nothing passes; with 200 a region must reach above
// and below the line by more than h / 4 and less than h, and be tall or wide enough.
// Sorting the points through their keys leaves them in the very order the heap leaves them sorted
// whole, ties and all: a slanted line, points crowded on few along positions.
TEST(CharacterRegionsTest, KeyedSortKeepsTheHeapOrder) {
  static Work w;
  ASSERT_TRUE(w.laid);
  std::uint32_t state = 12345;
  auto next = [&state]() { return (state = state * 1103515245u + 12345u) >> 8; };
  for (const unsigned n : {0u, 1u, 2u, 7u, 300u, 5000u}) {
    std::vector<R::PointAndEdgePatternAndCoord> given(n);
    for (unsigned i = 0; i < n; ++i) {
      R::PointAndEdgePatternAndCoord& p = given[i];
      p = R::PointAndEdgePatternAndCoord{};
      p.point = Point{static_cast<std::int32_t>((100 + next() % 40) * 256), static_cast<std::int32_t>(next() % 60000)};
      p.id = i;  // tells apart points of equal along
    }
    for (const bool vertical : {false, true}) {
      const Line line = vertical ? Line{25600, -1000, -25600 * 320} : Line{1000, -25600, 25600 * 240};
      std::vector<R::PointAndEdgePatternAndCoord> whole(n + 1), keyed(n + 1);
      auto a = StackInterface<R::PointAndEdgePatternAndCoord>::Over(whole.data(), n + 1);
      auto b = StackInterface<R::PointAndEdgePatternAndCoord>::Over(keyed.data(), n + 1);
      for (const R::PointAndEdgePatternAndCoord& p : given) {
        a.Push(p);
        b.Push(p);
      }
      ASSERT_TRUE(R::CalcCoords(vertical, line, 0, a));
      ASSERT_TRUE(R::CalcCoords(vertical, line, 0, b, w.tables.alongKeys));
      for (unsigned i = 0; i < n; ++i) {
        ASSERT_EQ(whole[i].id, keyed[i].id) << n << " points, place " << i;
        ASSERT_EQ(whole[i].along, keyed[i].along);
        ASSERT_EQ(whole[i].across, keyed[i].across);
      }
    }
  }
}

TEST(CharacterRegionsTest, CharacterTestBounds) {
  const int h = 6400;
  struct Case {
    int minChar;
    R::Range along, across;
    bool pass;
  };
  const Case cases[] = {
      {100, {0, 3000}, {-3000, 3000}, false}, {60, {0, 3000}, {-3000, 3000}, false},
      {200, {0, 3000}, {-3000, 3000}, true},  {200, {0, 3000}, {-1600, 3000}, false},
      {200, {0, 3000}, {-1601, 3000}, true},  {200, {0, 3000}, {-3000, 6400}, false},
      {200, {0, 3000}, {-3000, 6399}, true},  {200, {0, 3000}, {-3000, 1600}, false},
      // A narrow stroke passes by its height, a low wide one by its width.
      {200, {0, 100}, {-3000, 3000}, true},   {400, {0, 1601}, {-850, 850}, true},
      {400, {0, 1600}, {-850, 850}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(R::JudgeRange(c.minChar, h, c.along, c.across), c.pass)
        << c.minChar << " " << c.along.last << " " << c.across.first << ".." << c.across.last << " w " << c.along.last;
  }
  // The hyphen test: flat, wider than 1.5 of its height and than h / 5.
  EXPECT_TRUE(R::JudgeSignHeight(h, {0, 1400}, {-400, 400}));
  EXPECT_FALSE(R::JudgeSignHeight(h, {0, 1200}, {-400, 400}));   // not wider than h / 5
  EXPECT_FALSE(R::JudgeSignHeight(h, {0, 1300}, {-500, 500}));   // not 1.5 times its height
  EXPECT_FALSE(R::JudgeSignHeight(h, {0, 6000}, {-1100, 1100}));  // not flat
  EXPECT_FALSE(R::JudgeSignHeight(h, {0, 6000}, R::Range::Empty()));
  EXPECT_TRUE(R::JudgeBiggerHeight(h, {0, 1}, {-3201, 3200}));
  EXPECT_FALSE(R::JudgeBiggerHeight(h, {0, 1}, {-3200, 3200}));
}

// Rendered text: one character region per glyph, in order, and the height of the capitals.
TEST(CharacterRegionsTest, OneRegionPerGlyph) {
  for (double angle : {0.0, 4.0}) {
    const std::string text = "HE2024TAX";
    testkit::TextScene s = Text(text, angle, 28);
    ASSERT_TRUE(s.ok) << s.error;
    EdgeTracer seed;
    ASSERT_TRUE(SeedOn(s, 4, seed));
    Measured m(s.frame, seed);
    ASSERT_TRUE(m.ok);
    ASSERT_TRUE(m.Regions(s.frame, false, 200, false, false));
    EXPECT_EQ(m.Characters(), text.size()) << angle;
    int height = 0;
    ASSERT_TRUE(R::CalcHeight(m.line.height, m.line.extent.first * 256 + 4 * 28 * 256, 200, m.w.tables.positiveRegions,
                              m.w.tables.scratchRegions, height));
    EXPECT_NEAR(height / 256.0, 28, 3) << angle;
    // Regions run along the line in order; every glyph's centre lies in its region.
    const auto& regions = m.w.tables.positiveRegions;
    unsigned g = 0;
    for (unsigned i = 0; i < regions.Count() && g < text.size(); ++i) {
      if (!regions[i].character) continue;
      const auto& box = s.corners[g++];
      const double cx = (box[0].x + box[1].x + box[2].x + box[3].x) / 4;
      EXPECT_LT(regions[i].along.first / 256.0, cx) << g;
      EXPECT_GT(regions[i].along.last / 256.0, cx) << g;
      if (i > 0) {
        EXPECT_GE(regions[i].along.first, regions[i - 1].along.first);
      }
    }
  }
}

// Two boxes joined by a thin bridge, wider together than maxWidth percent of their height, are split
// in the bridge, within half a width to a full width from the left end.
TEST(CharacterRegionsTest, SplitsTouchingGlyphsAtTheThinnestColumn) {
  testkit::Frame frame = testkit::Blank(820, 320, 200);
  auto box = [&](int x0, int y0, int x1, int y1) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) frame.pixels[static_cast<std::size_t>(y) * frame.width + x] = 120;
  };
  box(100, 85, 115, 114);  // 16 x 30
  box(116, 99, 119, 100);  // the bridge
  box(120, 85, 135, 114);
  box(150, 85, 165, 114);  // a third glyph on its own
  EdgeTracer seed;
  GrayImage image = ImageOf(frame);
  seed.Place(image, 99, 100, 1, ThresholdCalculator::kNoiseReduction);
  ASSERT_NE(seed.pattern, 0);
  Measured m(frame, seed, 70);
  ASSERT_TRUE(m.ok);
  ASSERT_TRUE(m.Regions(frame, false, 200, false, false));
  // The pair as one region over all its points, beside the third glyph's.
  auto pair = [&]() {
    auto& regions = m.w.tables.positiveRegions;
    R::RegionAndRange joined{};
    joined.character = 1;
    joined.along = R::Range{100 * 256, 135 * 256};
    joined.across = R::Range{-15 * 256, 15 * 256};
    joined.firstAlong = joined.along.first;
    joined.lastAlong = joined.along.last;
    ASSERT_TRUE(R::MakeCell(false, m.line.line, joined.along, joined.across, joined.region));
    R::RegionAndRange third = regions[regions.Count() - 1];
    regions.Clear();
    regions.Push(joined);
    regions.Push(third);
  };
  pair();
  const int h = m.line.height;
  ASSERT_TRUE(R::SplitWideRegions(image, false, false, 200, h, m.line.line, m.w.tables.edgePoints, 70,
                                  m.w.tables.positiveRegions, m.w.tables.scratchRegions));
  const auto& regions = m.w.tables.positiveRegions;
  ASSERT_EQ(regions.Count(), 3u);
  EXPECT_GE(regions[0].along.last, 115 * 256);
  EXPECT_LE(regions[0].along.last, 120 * 256);
  EXPECT_EQ(regions[1].along.first, regions[0].along.last);
  EXPECT_EQ(regions[1].along.last, 135 * 256);
  EXPECT_GE(regions[2].along.first, 148 * 256);
  // Not wide at 150 percent: nothing is cut.
  m.Regions(frame, false, 200, false, false);
  pair();
  ASSERT_TRUE(R::SplitWideRegions(image, false, false, 200, h, m.line.line, m.w.tables.edgePoints, 150,
                                  m.w.tables.positiveRegions, m.w.tables.scratchRegions));
  EXPECT_EQ(regions.Count(), 2u);
  // Halving the pair cuts it in the bridge too.
  m.Regions(frame, false, 200, false, false);
  pair();
  R::RegionAndRange a{}, b{};
  ASSERT_TRUE(R::SplitRegionToHalf(image, false, false, h, m.line.line, regions[0], m.w.tables.edgePoints, 70, a, b));
  EXPECT_GE(a.along.last, 115 * 256);
  EXPECT_LE(a.along.last, 120 * 256);
  EXPECT_EQ(a.along.first, regions[0].along.first);
  EXPECT_EQ(b.along.last, regions[0].along.last);
}

// Regions beyond a gap wider than the reach are cut away on either side of the seed's region.
TEST(CharacterRegionsTest, CutsRegionsBeyondTheSeparateDistance) {
  R::RegionAndRange storage[8];
  auto regions = StackInterface<R::RegionAndRange>::Over(storage, 8);
  // Cells along [first, last] in pixels; gaps 10, 2, 2, 10, 2.
  const int cells[][2] = {{0, 10}, {20, 30}, {32, 42}, {44, 54}, {64, 74}, {76, 86}};
  auto fill = [&]() {
    regions.Clear();
    for (const auto& c : cells) {
      R::RegionAndRange r{};
      r.character = 1;
      r.normalHeight = 1;
      r.along = R::Range{c[0] * 256, c[1] * 256};
      regions.Push(r);
    }
  };
  GrayImage none{};
  fill();
  ASSERT_TRUE(R::CutDistantRegions(none, 35 * 256, false, 0, Line{0, -1, 0}, false, 5 * 256, 5 * 256, regions));
  ASSERT_EQ(regions.Count(), 3u);
  EXPECT_EQ(regions[0].along.first, 20 * 256);
  EXPECT_EQ(regions[2].along.last, 54 * 256);
  // With distance 0 every gap cuts: only the seed's character is left.
  fill();
  ASSERT_TRUE(R::CutDistantRegions(none, 35 * 256, false, 0, Line{0, -1, 0}, false, 0, 0, regions));
  ASSERT_EQ(regions.Count(), 1u);
  EXPECT_EQ(regions[0].along.first, 32 * 256);
  // No character region past the seed: nothing to read.
  fill();
  EXPECT_FALSE(R::CutDistantRegions(none, 90 * 256, false, 0, Line{0, -1, 0}, false, 0, 0, regions));
}

// Text on a rule that touches every glyph: with the underline split no character region reaches
// over two glyphs or onto the rule beyond them, and every glyph has one.
TEST(CharacterRegionsTest, SplitUnderlineSeparatesGlyphsOnARule) {
  const std::string text = "HEXTAX";
  testkit::TextScene s = Text(text, 0, 28);
  ASSERT_TRUE(s.ok);
  const int left = static_cast<int>(s.corners.front()[3].x) - 4;
  const int right = static_cast<int>(s.corners.back()[2].x) + 4;
  const int top = static_cast<int>(s.corners.front()[3].y) + 2;
  for (int y = top; y < top + 2; ++y)
    for (int x = left; x <= right; ++x) s.frame.pixels[static_cast<std::size_t>(y) * s.frame.width + x] = 120;
  EdgeTracer seed;
  ASSERT_TRUE(SeedOn(s, 2, seed));
  Measured m(s.frame, seed);
  ASSERT_TRUE(m.ok);
  // The glyph whose box holds an along position, or -1 between glyphs.
  auto glyphAt = [&](double x) {
    for (unsigned g = 0; g < s.corners.size(); ++g) {
      if (x >= s.corners[g][0].x - 2 && x <= s.corners[g][1].x + 2) return static_cast<int>(g);
    }
    return -1;
  };
  {
    ASSERT_TRUE(m.Regions(s.frame, false, 250, false, true));
    const auto& regions = m.w.tables.positiveRegions;
    std::vector<int> seen(text.size(), 0);
    bool joined = false;
    for (unsigned i = 0; i < regions.Count(); ++i) {
      if (!regions[i].character) continue;
      const int a = glyphAt(regions[i].along.first / 256.0), b = glyphAt(regions[i].along.last / 256.0);
      if (a < 0 || a != b) {
        joined = true;
        continue;
      }
      seen[static_cast<unsigned>(a)] = 1;
    }
    EXPECT_FALSE(joined);
    for (unsigned g = 0; g < text.size(); ++g) EXPECT_EQ(seen[g], 1) << g;
  }
}

TEST(CharacterRegionsTest, CompositeCellsAndTheirReverse) {
  R::RegionAndRange storage[4];
  auto regions = StackInterface<R::RegionAndRange>::Over(storage, 4);
  const Line line{0, -1, 100 * 256};  // y = 100
  for (int i = 0; i < 3; ++i) {
    R::RegionAndRange r{};
    r.along = R::Range{(10 + 12 * i) * 256, (20 + 12 * i) * 256};
    r.across = R::Range{-(5 + i) * 256, (6 + i) * 256};
    r.firstAlong = r.along.first;
    r.lastAlong = r.along.last;
    ASSERT_TRUE(R::MakeCell(false, line, r.along, r.across, r.region));
    regions.Push(r);
  }
  R::BasicRegionAndRange cell{}, alt{};
  ASSERT_TRUE(R::CalcCompositeCharacterRegion(false, false, line, 200, 0, regions, 0, 1, cell, alt));
  EXPECT_EQ(cell.along.first, 10 * 256);
  EXPECT_EQ(cell.along.last, 32 * 256);
  EXPECT_EQ(cell.across.first, -6 * 256);
  EXPECT_EQ(cell.across.last, 7 * 256);
  EXPECT_EQ(cell.region.corner[0], (Point{10 * 256, 93 * 256}));
  EXPECT_EQ(cell.region.corner[2], (Point{32 * 256, 106 * 256}));
  // Reverse counts from the end and turns the cell by half a turn.
  ASSERT_TRUE(R::CalcCompositeCharacterRegion(true, false, line, 200, 0, regions, 0, 1, cell, alt));
  EXPECT_EQ(cell.along.first, 22 * 256);
  EXPECT_EQ(cell.along.last, 44 * 256);
  EXPECT_EQ(cell.region.corner[0], (Point{44 * 256, 107 * 256}));
  EXPECT_EQ(cell.region.corner[2], (Point{22 * 256, 92 * 256}));
  EXPECT_FALSE(R::CalcCompositeCharacterRegion(false, false, Line{1, 0, 0}, 200, 0, regions, 0, 1, cell, alt));
}

}  // namespace
}  // namespace character_regions_test
}  // namespace DEC2DZarn
