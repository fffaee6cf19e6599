#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "doubles.h"
#include "grating.h"
#include "support/scene.h"

namespace enginetest {
namespace region_searches_test {
namespace {

struct Flat {
  std::vector<std::uint16_t> pixels = std::vector<std::uint16_t>(300 * 300, 600);
  GrayImage Image() { return GrayImage{300, 300, 300, pixels.data(), nullptr}; }
};

// A linear symbol's widths (2-6 pixels) by turns, bar first.
constexpr int kWidths[] = {2, 4, 2, 6, 4, 2, 2, 6, 2, 4, 6, 2, 4, 2, 2, 4, 6, 2};

// Bars of those widths, dark on light, over x in [left, right) and y in [top, bottom) of a 640-wide frame.
void DrawBars(std::vector<std::uint16_t>& pixels, int left, int top, int right, int bottom) {
  for (int y = top; y < bottom; ++y) {
    for (int x = left, i = 0; x < right; x += kWidths[i % 18], ++i) {
      for (int k = 0; k < kWidths[i % 18] && x + k < right; ++k) {
        if (i % 2 == 0) pixels[static_cast<std::size_t>(y) * 640 + x + k] = 100;
      }
    }
  }
}

// Plain paper filling a 640 x 480 frame, with bars drawn where asked.
struct Paper {
  std::vector<std::uint16_t> pixels = std::vector<std::uint16_t>(640 * 480, 700);
  Paper& Bars(int left, int top, int right, int bottom) {
    DrawBars(pixels, left, top, right, bottom);
    return *this;
  }
  GrayImage Image() { return GrayImage{640, 480, 640, pixels.data(), nullptr}; }
};

// The search from a seed whose edges run across upright bars.
void StartAcrossBars(SearcherFixture& f, const GrayImage& image, Point seed) {
  CodeDirectionElement storage[1] = {};
  auto elements = StackInterface<CodeDirectionElement>::Over(storage, 1);
  elements.Push(CodeDirectionElement{8, 3, 100, 4});
  f.searcher->Start(image, elements, PtrPoint{image.At(seed.x, seed.y)});
}

// Bars drawn over [left, right) x [top, bottom) of plain paper and searched from a seed at their
// centre, in the plan or after it, with no central window: the fixture keeps what the doubles saw.
void SearchDrawnBars(SearcherFixture& f, int left, int top, int right, int bottom, bool afterPlan) {
  f.option.windowValid = false;
  Paper paper;
  const GrayImage image = paper.Bars(left, top, right, bottom).Image();
  f.searcher->Initialize(image, 1);
  f.searcher->afterPlan = afterPlan;
  StartAcrossBars(f, image, Point{(left + right) / 2, (top + bottom) / 2});
}

TEST(RegionSearches, StackRegionFromTwoSides) {
  SearcherFixture f;
  Flat flat;
  const GrayImage image = flat.Image();
  f.Init(300, 300);
  Region region{};
  // Nothing offered before: no pairing.
  EXPECT_FALSE(f.searcher->SearchStackRegion(image, LineSegment{{10, 100}, {10, 200}}, 1, region));
  EXPECT_EQ(f.searcher->stackAxes.ring.count, 0u);

  f.searcher->PushStackSide(LineSegment{{110, 100}, {110, 200}});
  // The stacked searcher finds nothing on a flat image, but the region is written and the axis kept.
  EXPECT_FALSE(f.searcher->SearchStackRegion(image, LineSegment{{10, 100}, {10, 200}}, 1, region));
  EXPECT_EQ(region, (Region{{{10, 200}, {110, 200}, {110, 100}, {10, 100}}}));
  EXPECT_EQ(f.searcher->stackAxes.ring.count, 1u);
  // A later side crossed by that axis inside its bounding rectangle is not paired.
  region = Region{};
  EXPECT_FALSE(f.searcher->SearchStackRegion(image, LineSegment{{60, 100}, {60, 200}}, 1, region));
  EXPECT_EQ(region, Region{});

  // Centres nearer than 64 steps do not pair.
  SearcherFixture g;
  g.Init(300, 300);
  g.searcher->PushStackSide(LineSegment{{50, 100}, {50, 200}});
  EXPECT_FALSE(g.searcher->SearchStackRegion(image, LineSegment{{10, 100}, {10, 200}}, 1, region));
  EXPECT_EQ(g.searcher->stackAxes.ring.count, 0u);
}

TEST(RegionSearches, SideLengthsMustBeAlike) {
  struct Row {
    int length;
    bool pairs;
  } rows[] = {{30, true}, {29, false}};
  for (const Row& r : rows) {
    SearcherFixture f;
    Flat flat;
    f.Init(300, 300);
    f.searcher->PushStackSide(LineSegment{{110, 100}, {110, 140}});
    Region region{};
    f.searcher->SearchStackRegion(flat.Image(), LineSegment{{10, 100}, {10, 100 + r.length}}, 1, region);
    EXPECT_EQ(f.searcher->stackAxes.ring.count, r.pairs ? 1u : 0u) << r.length;
  }
}

TEST(RegionSearches, ElementSearchNeedsExactlyOneElement) {
  SearcherFixture f;
  Flat flat;
  const GrayImage image = flat.Image();
  f.Init(300, 300);
  CodeDirectionElement storage[16] = {};
  auto elements = StackInterface<CodeDirectionElement>::Over(storage, 16);
  f.searcher->resultState = 5;
  EXPECT_FALSE(f.searcher->Start(image, elements, PtrPoint{image.At(150, 150)}));
  EXPECT_EQ(f.searcher->resultState, 0);
  elements.Push(CodeDirectionElement{8, 3, 100, 4});
  elements.Push(CodeDirectionElement{0, 3, 90, 4});
  EXPECT_FALSE(f.searcher->Start(image, elements, PtrPoint{image.At(150, 150)}));
  EXPECT_EQ(f.searcher->resultState, 0);
}

// The probe square trigger: a luminance drop of more than 63 between two samples of the middle row
// makes the square analysed; its samples are then kept for the next square.
TEST(RegionSearches, CentralProbeTrigger) {
  struct Row {
    int low;
    bool analysed;
  } rows[] = {{600, false}, {537, false}, {536, true}};
  for (const Row& r : rows) {
    SearcherFixture f;
    Flat flat;
    for (int y = 0; y < 300; ++y)
      for (int x = 0; x < 300; ++x) flat.pixels[y * 300 + x] = static_cast<std::uint16_t>((x / 3) % 2 == 0 ? 600 : r.low);
    const GrayImage image = flat.Image();
    f.Init(300, 300);
    EXPECT_FALSE(f.searcher->Start(image, Rectangle{100, 100, 119, 119}));
    EXPECT_EQ(f.searcher->analysisPending, r.analysed) << r.low;
  }
}

// Field searches that find no field use up the frame's budgets for them: over short sharp bar stubs
// (no field anywhere) the walks along the stubs' rows spend the cross sections a frame's walks may
// sample in vain, and the searches from further seeds stop (an around search in the middle of its
// candidates too); a frame whose searches find fields renews the budgets, and there the count of
// around searches in vain ends them. The retries after the plan walk within a smaller budget of their
// own. The next frame gets budgets of its own.
TEST(RegionSearches, FruitlessFieldSearchesStop) {
  struct Row {
    bool stubs;           // short stubs everywhere, or long bars across the frame
    bool afterPlan;       // the seeds tried again once the plan has read nothing
    unsigned fieldsFound;  // bar fields the searches found
  } rows[] = {{true, false, 0}, {false, false, 1}, {true, true, 0}};
  // One searcher for both frames, as one handle reads frame after frame: each starts afresh.
  SearcherFixture f;
  f.option.windowValid = false;
  for (const Row& r : rows) {
    std::vector<std::uint16_t> pixels(640 * 480, 700);
    // Stubs: bars 2 pixels wide and 2 apart, 24 pixels tall, rows 1 pixel apart; else bars of 2-6
    // pixels over the whole height.
      for (int y = 0; y < 480; ++y) {
      int x = 8, i = 0;
      while (x < 632) {
        const int w = r.stubs ? 2 : kWidths[i % 18];
        const bool bar = r.stubs ? (y % 25 != 24) && i % 2 == 0 : i % 2 == 0;
        for (int k = 0; k < w && x + k < 632; ++k) {
          if (bar) pixels[static_cast<std::size_t>(y) * 640 + x + k] = 100;
        }
        x += w;
        ++i;
      }
    }
    const GrayImage image{640, 480, 640, pixels.data(), nullptr};
    f.searcher->Initialize(image, 1);
    f.searcher->afterPlan = r.afterPlan;
    for (int k = 0; k < 12; ++k) {
      const Point seed{100 + 40 * (k % 6), 140 + 200 * (k / 6)};
      StartAcrossBars(f, image, seed);
    }
    // Twelve seeds, every one a search around it but for the fields found: a budget ends them.
    EXPECT_EQ(f.searcher->fieldsFound, r.fieldsFound) << r.stubs << r.afterPlan;
    if (r.stubs) {
      // Spent, and passed by less than one walk along a row (an around search stops between tries);
      // the retries after the plan have a budget of their own.
      const unsigned spent = r.afterPlan ? f.searcher->afterPlanWalkMisses : f.searcher->walkMisses;
      const unsigned budget = r.afterPlan ? CodeSearcher::kAfterPlanWalkMisses : CodeSearcher::kWalkMisses;
      EXPECT_EQ(r.afterPlan ? f.searcher->walkMisses : f.searcher->afterPlanWalkMisses, 0u) << r.afterPlan;
      EXPECT_GE(spent, budget) << r.afterPlan;
      EXPECT_LT(spent, budget + 2048) << r.afterPlan;
      EXPECT_LT(f.searcher->aroundMisses, CodeSearcher::kAroundMisses) << r.afterPlan;
    } else {
      EXPECT_EQ(f.searcher->aroundMisses, CodeSearcher::kAroundMisses + 4 * r.fieldsFound);
    }
  }
}

// Seeds on a grating that fills the frame from edge to edge sample no cross section: no symbol lies
// there, a postal one neither (its band's run ends at its first and last bars). Seeds on a grating with
// paper at one side walk.
TEST(RegionSearches, SeedsOnAGratingFillingTheFrameWalkNothing) {
  struct Row {
    bool postal;
    int margin;  // paper left of the bars
    bool walks;
  } rows[] = {{false, 0, false}, {true, 0, false}, {false, 24, true}, {true, 24, true}};
  SearcherFixture f;
  f.option.windowValid = false;
  for (const Row& r : rows) {
    std::vector<std::uint16_t> pixels(640 * 480, 760);
    for (int y = 0; y < 480; ++y)
      for (int x = r.margin; x < 640; ++x)
        if ((x / 3) % 2 == 0) pixels[static_cast<std::size_t>(y) * 640 + x] = 100;
    const GrayImage image{640, 480, 640, pixels.data(), nullptr};
    f.searcher->Initialize(image, 1);
    if (r.postal) f.searcher->searchKinds |= KindBit(CandidateKind::kPostal);
    for (int k = 0; k < 12; ++k) StartAcrossBars(f, image, Point{100 + 40 * (k % 6), 140 + 200 * (k / 6)});
    const unsigned sampled = f.searcher->barCodeSearcher.heightAnalysis.sections;
    if (r.walks) {
      EXPECT_GT(sampled, 0u) << r.postal << " " << r.margin;
    } else {
      EXPECT_EQ(sampled, 0u);
      EXPECT_EQ(f.searcher->aroundMisses + f.searcher->fieldsFound, 0u);
    }
  }
}

// Rows of finder-like tiles filling the frame give bar fields as long as the frame whose lines the bar
// decoder would cut by the thousand, to no avail: with no postal family on (a postal symbol's bars repeat
// too) none is offered to it, with one on they go to the postal decoder alone, while a field of bars
// beside the tiles still goes to every decoder.
TEST(RegionSearches, RowsOfTilesGoToNoBarDecode) {
  static constexpr int kHanXin[] = {1, 1, 1, 1, 3};
  struct Row {
    const char* name;
    bool postal, bars;
    bool tilesOffered;  // a field in the tiles offered to the bar decoder
  } rows[] = {
      {"han xin finders", false, false, false},
      {"han xin finders, a postal family on", true, false, true},
      {"han xin finders, bars beside them", false, true, false},
  };
  for (const Row& r : rows) {
    std::vector<std::uint16_t> pixels(640 * 480);
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x)
        pixels[static_cast<std::size_t>(y) * 640 + x] = static_cast<std::uint16_t>(
            820 - 690 * TileCover(x, y, kHanXin, 2, 0) / 16);
    if (r.bars) {
      for (int y = 360; y < 480; ++y)
        for (int x = 0; x < 640; ++x) pixels[static_cast<std::size_t>(y) * 640 + x] = 700;
      DrawBars(pixels, 200, 390, 440, 450);
    }
    const GrayImage image{640, 480, 640, pixels.data(), nullptr};
    SearcherFixture f;
    f.option.windowValid = false;
    f.searcher->Initialize(image, 1);
    if (r.postal) f.searcher->searchKinds |= KindBit(CandidateKind::kPostal);
    // Seeds in the middle of the second and fifth rows of tiles.
    for (int k = 0; k < 6; ++k) StartAcrossBars(f, image, Point{100 + 80 * k, k < 3 ? 45 : 135});
    if (r.bars) StartAcrossBars(f, image, Point{320, 420});
    bool tiles = false, bars = false;
    for (std::size_t i = 0; i < f.bar.offered.size(); ++i) {
      const bool inTiles = f.bar.offered[i].corner[0].y < 360;
      (inTiles ? tiles : bars) = true;
      EXPECT_EQ(f.bar.postalOnlyAt[i], inTiles) << r.name << " offer " << i;
    }
    EXPECT_EQ(tiles, r.tilesOffered) << r.name;
    EXPECT_EQ(bars, r.bars) << r.name;
  }
}

// Averaged lines are the dearest part of a bar decode: once one decode has read them in vain, the
// frame's other fields are decoded without them. The next frame has its own.
TEST(RegionSearches, AveragedLinesInVainOnceAFrame) {
  struct Row {
    bool readsAveraged;
    std::vector<bool> allowed;  // the switch at the three fields' decodes
  } rows[] = {{true, {true, false, false}}, {false, {true, true, true}}};
  // Three fields of bars, one above the other.
  Paper paper;
  for (int band = 0; band < 3; ++band) paper.Bars(100, 40 + 160 * band, 540, 120 + 160 * band);
  const GrayImage image = paper.Image();
  for (const Row& r : rows) {
    SearcherFixture f;
    f.option.windowValid = false;
    f.bar.readsAveraged = r.readsAveraged;
    for (int frame = 0; frame < 2; ++frame) {
      f.searcher->Initialize(image, 1);
      f.bar.averagedAllowed.clear();
      for (int band = 0; band < 3; ++band) {
        StartAcrossBars(f, image, Point{320, 80 + 160 * band});
      }
      EXPECT_EQ(f.bar.averagedAllowed, r.allowed) << r.readsAveraged << " frame " << frame;
    }
  }
}

// Once the plan has read nothing, a field under twelve pixels high (text, hatching) is decoded without
// averaged lines; a taller one keeps them, and during the plan every field does.
TEST(RegionSearches, AfterThePlanThinFieldsWithoutAveragedLines) {
  struct Row {
    int height;  // of the bars
    bool afterPlan;
    bool allowed;  // averaged lines at the field's decode
  } rows[] = {
      {8, true, false},
      {8, false, true},
      {40, true, true},
  };
  for (const Row& r : rows) {
    SearcherFixture f;
    SearchDrawnBars(f, 160, 240 - r.height / 2, 480, 240 + r.height / 2, r.afterPlan);
    ASSERT_EQ(f.bar.averagedAllowed.size(), 1u) << r.height << " " << r.afterPlan;
    EXPECT_EQ(f.bar.averagedAllowed[0], r.allowed) << r.height << " " << r.afterPlan;
  }
}

// Once the search plan has read nothing, its seeds set aside look for symbols held close: a large
// field that does not span half the frame is no such symbol and goes to no decoder, where the bar
// decoder spent the most on fields it could not read. A field spanning half the frame, or a small one,
// is decoded, and during the plan every field is.
TEST(RegionSearches, AfterThePlanLargeFieldsOnlyWhereTheySpanHalfTheFrame) {
  struct Row {
    int left, top, right, bottom;  // the bars
    bool afterPlan;
    bool decoded;
  } rows[] = {
      {100, 100, 540, 380, true, true},    // spans half the frame
      {220, 60, 420, 420, true, false},    // large, a third of the frame
      {220, 60, 420, 420, false, true},    // the same during the plan
      {220, 200, 420, 260, true, true},    // small
  };
  for (const Row& r : rows) {
    SearcherFixture f;
    SearchDrawnBars(f, r.left, r.top, r.right, r.bottom, r.afterPlan);
    EXPECT_EQ(f.bar.offered.empty(), !r.decoded) << r.left << " " << r.top << " " << r.afterPlan;
  }
}

// A field far thinner than long that runs off the frame at both ends, a bar cut at each, is a row of
// bar-like print (stubs in rows fill frames with them), not a symbol: it goes to no decoder. The same
// row with paper at both ends is decoded.
TEST(RegionSearches, ThinRowsAcrossTheFrameNotDecoded) {
  struct Row {
    int left, top, right, bottom;  // the bars
    bool decoded;
  } rows[] = {
      {0, 236, 640, 244, false},   // 8 pixels high, edge to edge
      {0, 232, 640, 248, false},   // 16 pixels high, edge to edge
      {40, 236, 600, 244, true},   // 8 pixels high, paper at both ends
  };
  for (const Row& r : rows) {
    SearcherFixture f;
    SearchDrawnBars(f, r.left, r.top, r.right, r.bottom, false);
    EXPECT_EQ(f.bar.offered.empty(), !r.decoded) << r.left << " " << r.top << " " << r.right << " " << r.bottom;
  }
}

// A read field stands as searched, so that seeds over the symbol it read search nothing more. A label
// whose corners enclose no area (a stacked DataBar's row pair read as bars gives a line across the rows,
// reaching rows beyond the pair) covers the field, out as far as the line reaches; a label with corners
// of its own covers what they enclose.
TEST(RegionSearches, ALabelWithoutAreaCoversTheFieldItWasReadIn) {
  struct Row {
    int beyond;      // the line label's reach below the field; -1: the label is the field's corners
    Point point;     // a point of the frame
    bool searched;   // it lies in a searched region after the read
  } rows[] = {
      {0, {260, 230}, true},     // in the field, off the line
      {0, {260, 300}, false},    // below the field
      {60, {260, 300}, true},    // below the field, where the line reaches
      {60, {260, 350}, false},   // past the line's reach
      {-1, {260, 230}, true},    // an ordinary label over the field
      {-1, {260, 300}, false},
  };
  Paper paper;
  const GrayImage image = paper.Bars(220, 200, 420, 260).Image();
  for (const Row& r : rows) {
    SearcherFixture f;
    f.option.windowValid = false;
    f.bar.answer = 1;
    f.bar.lineLabelBeyond = r.beyond;
    f.searcher->Initialize(image, 1);
    StartAcrossBars(f, image, Point{320, 230});
    ASSERT_EQ(f.bar.offered.size(), 1u);
    const bool searched = f.searcher->searchedRegions.AnyNewestFirst(
        [&](const Region& q) { return Geometry::IsIncluding(q, r.point); });
    EXPECT_EQ(searched, r.searched) << r.beyond << " " << r.point.x << "," << r.point.y;
  }
}

// The bar decodes in which the decoder sees nothing are one budget over the plan and the retries
// after it: rows of bar stubs spend it in the plan, and the seeds set aside find the same rows. A field
// whose middle lines read (the cheap check) is decoded whatever the budget, and a decode whose plain
// lines read is not charged to it.
TEST(RegionSearches, FruitlessBarDecodesOneBudgetWithTheRetries) {
  struct Row {
    bool afterPlan;
    unsigned misses, hits;  // fruitless decodes so far, and decodes that saw or read something
    bool shows;             // the field passes the cheap check
    bool decoded;
    unsigned charged;       // fruitless decodes after it
  } rows[] = {
      {false, CodeSearcher::kBarMisses - 1, 0, false, true, CodeSearcher::kBarMisses},
      {false, CodeSearcher::kBarMisses - 1, 0, true, true, CodeSearcher::kBarMisses - 1},
      {false, CodeSearcher::kBarMisses, 0, false, false, CodeSearcher::kBarMisses},
      {false, CodeSearcher::kBarMisses, 0, true, true, CodeSearcher::kBarMisses},
      {true, CodeSearcher::kBarMisses - 1, 0, false, true, CodeSearcher::kBarMisses},
      {true, CodeSearcher::kBarMisses, 0, false, false, CodeSearcher::kBarMisses},
      {true, CodeSearcher::kBarMisses, 0, true, true, CodeSearcher::kBarMisses},
      {true, CodeSearcher::kBarMisses, 1, false, true, CodeSearcher::kBarMisses + 1},  // two more for one that saw
  };
  Paper paper;
  const GrayImage image = paper.Bars(220, 200, 420, 260).Image();
  for (const Row& r : rows) {
    SearcherFixture f;
    f.option.windowValid = false;
    f.searcher->Initialize(image, 1);
    f.searcher->afterPlan = r.afterPlan;
    f.searcher->barMisses = r.misses;
    f.searcher->barHits = r.hits;
    f.bar.shows = r.shows;
    StartAcrossBars(f, image, Point{320, 230});
    EXPECT_EQ(f.bar.offered.empty(), !r.decoded) << r.afterPlan << " " << r.misses << " " << r.hits << " " << r.shows;
    EXPECT_EQ(f.searcher->barMisses, r.charged) << r.afterPlan << " " << r.misses << " " << r.hits << " " << r.shows;
  }
}

// A tall field the bar decoder saw but could not read is joined with the row beside it (a stacked
// DataBar held close): the joined rows go to the DataBar decoder alone, the field itself, offered
// first, to every decoder. Without a row beside it nothing is joined.
TEST(RegionSearches, JoinedRowsGoToTheDataBarDecoderAlone) {
  struct Row {
    bool rowAbove;
    bool joined;  // an offer spans both rows
  } rows[] = {{true, true}, {false, false}};
  for (const Row& r : rows) {
    SearcherFixture f;
    f.option.windowValid = false;
    f.bar.seen = 1;
    Paper paper;
    if (r.rowAbove) paper.Bars(120, 140, 520, 220);
    const GrayImage image = paper.Bars(120, 232, 520, 312).Image();
    f.searcher->Initialize(image, 1);
    f.searcher->searchStacked = true;
    StartAcrossBars(f, image, Point{320, 272});
    ASSERT_FALSE(f.bar.offered.empty()) << r.rowAbove;
    EXPECT_FALSE(f.bar.dataBarOnlyAt[0]) << r.rowAbove;
    bool joined = false;
    for (std::size_t i = 0; i < f.bar.offered.size(); ++i) {
      const Region& q = f.bar.offered[i];
      const bool both = std::min(q.corner[0].y, q.corner[1].y) < 200 && std::max(q.corner[2].y, q.corner[3].y) > 260;
      joined = joined || both;
      EXPECT_EQ(f.bar.dataBarOnlyAt[i], both) << r.rowAbove << " offer " << i;
    }
    EXPECT_EQ(joined, r.joined) << r.rowAbove;
  }
}

// A field left unread is walked again, once the plan has read nothing, with a quiet zone wide enough
// to cross a gap of some four mean elements: grown by the bars beyond the gap it is decoded again, without
// the vote across its lines (its first decode took it). Without bars beyond the gap it is not decoded again.
TEST(RegionSearches, FieldWalkedAgainIsDecodedWithoutTheVote) {
  struct Row {
    bool barsBeyond;
    bool decodedAgain;
  } rows[] = {{true, true}, {false, false}};
  for (const Row& r : rows) {
    SearcherFixture f;
    f.option.windowValid = false;
    f.bar.seen = 1;
    Paper paper;
    paper.Bars(160, 200, 400, 280);
    // A gap of 14 pixels, some four of the bars' mean elements: the first walk stops at it.
    if (r.barsBeyond) paper.Bars(414, 200, 500, 280);
    const GrayImage image = paper.Image();
    f.searcher->Initialize(image, 1);
    StartAcrossBars(f, image, Point{280, 240});
    ASSERT_EQ(f.bar.offered.size(), 1u) << r.barsBeyond;
    EXPECT_TRUE(f.bar.lineVoteAt[0]);
    EXPECT_LT(std::max(f.bar.offered[0].corner[1].x, f.bar.offered[0].corner[2].x), 450) << r.barsBeyond;
    f.searcher->TrySetAsideSeeds(image);
    bool again = false;
    for (std::size_t i = 1; i < f.bar.offered.size(); ++i) {
      const Region& q = f.bar.offered[i];
      const bool grown = std::max(q.corner[1].x, q.corner[2].x) > 500;
      again = again || grown;
      EXPECT_EQ(f.bar.lineVoteAt[i], !grown) << r.barsBeyond << " offer " << i;
    }
    EXPECT_EQ(again, r.decodedAgain) << r.barsBeyond;
  }
}

// A field found around a seed goes to the bar decoder alone: once the frame's fruitless bar decodes are
// spent, no around search is made (a frame of striped print spent some 25 M instructions on them).
TEST(RegionSearches, NoAroundSearchOnceBarDecodesAreSpent) {
  struct Row {
    unsigned misses;      // fruitless bar decodes so far
    std::uint32_t vain;   // line elements they cut
    bool around;          // a search around the seed made
  } rows[] = {
      {CodeSearcher::kBarMisses - 1, 0, true},
      {CodeSearcher::kBarMisses, 0, false},
      {0, CodeSearcher::kBarVainElements, false},
  };
  Paper paper;
  const GrayImage image = paper.Bars(220, 200, 420, 260).Image();
  for (const Row& r : rows) {
    SearcherFixture f;
    f.option.windowValid = false;
    f.option.searchMode = kSearchHandy;
    f.searcher->Initialize(image, 1);
    f.searcher->barMisses = r.misses;
    f.searcher->barVainElements = r.vain;
    // On paper just below the bars: no field runs through the seed.
    StartAcrossBars(f, image, Point{320, 268});
    EXPECT_EQ(f.searcher->aroundMisses + f.searcher->fieldsFound, r.around ? 1u : 0u) << r.misses << " " << r.vain;
  }
}

// A MicroPDF417 of thin rows at 4 px a module.
testkit::Scene MicroPdfRows() {
  testkit::SceneOptions o;
  o.symbology = BARCODE_MICROPDF417;
  o.data = "MICROPDF417 ROWS 0123456789";
  o.option_2 = 2;
  o.module = 4;
  o.quiet_zone = 4;
  return testkit::RenderScene(o);
}

// A field a sixteenth of its stacked region's height or less, in the region's middle half, can be a
// stacked DataBar's separator held close: the bar decoder then reads the whole region's rows. The
// rows of a MicroPDF417 (its family off) are as thin and give such fields over a region of many rows:
// in the plan the region is not decoded as bars, once the plan has read nothing it is.
TEST(RegionSearches, SeparatorRowsRetryOnlyAfterThePlan) {
  const testkit::Scene scene = MicroPdfRows();
  ASSERT_TRUE(scene.ok) << scene.error;
  std::vector<std::uint16_t> pixels = scene.frame.pixels;
  const GrayImage image{640, 480, 640, pixels.data(), nullptr};
  for (const bool afterPlan : {false, true}) {
    SearcherFixture f;
    f.option.windowValid = false;
    f.searcher->Initialize(image, 1);
    f.searcher->searchStacked = true;
    f.searcher->afterPlan = afterPlan;
    StartAcrossBars(f, image, Point{320, 241});
    // The row's field, then (after the plan only) the region over every row.
    ASSERT_FALSE(f.bar.offered.empty());
    const auto height = [](const Region& r) { return std::abs(r.corner[3].y - r.corner[0].y); };
    const int row = height(f.bar.offered[0]);
    unsigned regions = 0;
    for (const Region& r : f.bar.offered) regions += height(r) >= 16 * row ? 1u : 0u;
    EXPECT_EQ(regions, afterPlan ? 1u : 0u) << afterPlan;
  }
}

// Once the plan has read nothing, a field found around a seed set aside inside a stacked region that
// both decoders had whole in the plan (the stacked decoder the region, the bar decoder a row's field
// along its length), neither seeing anything, is another of its rows (a MicroPDF417 with its family
// off, some 2 M instructions a row): it goes to the DataBar decoder alone (a composite's linear row).
// Where the bar decoder saw something in the row, or in the plan, the other decoders have it too.
TEST(RegionSearches, RowsAroundSeedsInABarrenStackedRegionReadAsDataBar) {
  const testkit::Scene scene = MicroPdfRows();
  ASSERT_TRUE(scene.ok) << scene.error;
  std::vector<std::uint16_t> pixels = scene.frame.pixels;
  const GrayImage image{640, 480, 640, pixels.data(), nullptr};
  struct Row {
    int seen;          // the status the bar decoder reports for a field it cannot read
    bool afterPlan;    // the second seed is one set aside, searched once the plan has read nothing
    bool codablockF;   // Codablock F on: its rows are read one by one as bars
    bool dataBarOnly;  // its field goes to the DataBar decoder alone
  } rows[] = {{0, true, false, true}, {1, true, false, false}, {0, false, false, false}, {0, true, true, false}};
  for (const Row& r : rows) {
    SearcherFixture f;
    if (r.codablockF) f.settings.On(f.settings.codablockF.read);
    f.option.windowValid = false;
    f.searcher->Initialize(image, 1);
    f.searcher->searchStacked = true;
    f.bar.seen = r.seen;
    // The plan: a seed on a middle row finds the row's field and the region over every row.
    StartAcrossBars(f, image, Point{320, 241});
    ASSERT_EQ(f.stack.offered.size(), 1u);
    ASSERT_EQ(f.bar.offered.size(), 1u);
    EXPECT_FALSE(f.bar.dataBarOnlyAt[0]);
    // Then a seed three rows up, off any row's middle: no field through it, one found around it.
    f.searcher->afterPlan = r.afterPlan;
    StartAcrossBars(f, image, Point{322, 198});
    ASSERT_GE(f.bar.offered.size(), 2u) << r.seen << " " << r.afterPlan << " " << r.codablockF;
    EXPECT_EQ(f.bar.dataBarOnlyAt[1], r.dataBarOnly) << r.seen << " " << r.afterPlan << " " << r.codablockF;
    EXPECT_FALSE(f.bar.dataBarOnly);
  }
}

}  // namespace
}  // namespace region_searches_test
}  // namespace enginetest
