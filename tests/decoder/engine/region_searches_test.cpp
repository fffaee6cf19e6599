#include <gtest/gtest.h>

#include <vector>

#include "doubles.h"

namespace enginetest {
namespace region_searches_test {
namespace {

struct Flat {
  std::vector<std::uint16_t> pixels = std::vector<std::uint16_t>(300 * 300, 600);
  GrayImage Image() { return GrayImage{300, 300, 300, pixels.data(), nullptr}; }
};

TEST(RegionSearches, StackRegionFromTwoSides) {
  SearcherFixture f;
  Flat flat;
  const GrayImage image = flat.Image();
  f.Init(300, 300);
  Region region{};
  // Nothing offered before: no pairing.
  EXPECT_FALSE(f.searcher->SearchStackRegion(image, LineSegment{{10, 100}, {10, 200}}, 1, region));
  EXPECT_EQ(f.searcher->stackAxes.ring.count, 0u);

  f.searcher->stackSegments.ring.Push(LineSegment{{110, 100}, {110, 200}});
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
  g.searcher->stackSegments.ring.Push(LineSegment{{50, 100}, {50, 200}});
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
    f.searcher->stackSegments.ring.Push(LineSegment{{110, 100}, {110, 140}});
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

// Bar fields that show the bar decoder nothing use up the frame's budget for them: once two have, the
// plan hands it no more (a frame of text or stubs stops early); fields it saw something in renew it.
TEST(RegionSearches, BlindBarFieldsStopTheDecodes) {
  struct Row {
    std::int32_t status;  // what the bar decoder reports for every field
    std::size_t decoded;  // fields handed to it
  } rows[] = {{0, CodeSearcher::kBlindDecodes}, {1, 4}};
  for (const Row& r : rows) {
    SearcherFixture f;
    f.option.windowValid = false;
    std::vector<std::uint16_t> pixels(640 * 480, 700);
    // Four fields of bars 2-6 pixels wide, 80 pixels tall, one in each quarter of the frame.
    const Point centres[] = {{150, 120}, {490, 120}, {150, 360}, {490, 360}};
    static constexpr int kWidths[] = {2, 4, 2, 6, 4, 2, 2, 6, 2, 4, 6, 2, 4, 2, 2, 4, 6, 2};
    for (const Point& c : centres) {
      int x = c.x - 60;
      for (unsigned i = 0; i < sizeof kWidths / sizeof kWidths[0]; ++i) {
        if (i % 2 == 0) {
          for (int y = c.y - 40; y < c.y + 40; ++y)
            for (int k = 0; k < kWidths[i]; ++k) pixels[static_cast<std::size_t>(y) * 640 + x + k] = 100;
        }
        x += kWidths[i];
      }
    }
    const GrayImage image{640, 480, 640, pixels.data(), nullptr};
    f.searcher->Initialize(image, 1);
    f.bar.status = r.status;
    for (const Point& c : centres) {
      CodeDirectionElement storage[1] = {};
      auto elements = StackInterface<CodeDirectionElement>::Over(storage, 1);
      elements.Push(CodeDirectionElement{8, 3, 100, 4});
      f.searcher->Start(image, elements, PtrPoint{image.At(c.x - 20, c.y)});
    }
    EXPECT_EQ(f.bar.offered.size(), r.decoded) << r.status;
  }
}

}  // namespace
}  // namespace region_searches_test
}  // namespace enginetest
