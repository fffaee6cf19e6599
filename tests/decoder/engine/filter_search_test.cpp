/*
 * Checks the searcher's image-side steps on small synthetic pictures: the scan-line test, the
 * filtered copies, contour tracing, the traced maps and the filter path's entry to the string
 * searcher. A test sets its options, settings and reader doubles before it calls Initialize, then
 * places an EdgeTracer on an edge of a drawn square and hands it to the searcher. The images
 * passed around are views on vectors owned by Picture or Canvas, so the owner has to outlive each
 * use. The traced maps live in the searcher and carry state from one call to the next, which one
 * test checks directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "doubles.h"
#include "engine/dec_filters.h"

namespace enginetest {
namespace filter_search_test {
namespace {

// The filter path's traced map holds one bit a sample, packed in 32-bit words; this is its length
// in words.
constexpr unsigned kFilterSamplesWords = CodeSearcher::kFilterSamples / 32;

// What counts is the midpoint of a segment: (100, 100)-(110, 110) has (105, 105), exactly the
// first rectangle's corner. The second rectangle is the single point (5, 0), the midpoint of the
// first segment. The last one holds none of the four midpoints.
TEST(FilterSearch, ScanLineCentres) {
  Array<LineSegment, 4> lines;
  lines[0] = LineSegment{{0, 0}, {10, 0}};
  lines[1] = LineSegment{{0, 0}, {0, 10}};
  lines[2] = LineSegment{{100, 100}, {110, 110}};
  lines[3] = LineSegment{{-10, -10}, {-20, -20}};
  EXPECT_TRUE(CodeSearcher::IsInScanLines(Rectangle{105, 105, 200, 200}, lines));
  EXPECT_TRUE(CodeSearcher::IsInScanLines(Rectangle{5, 0, 5, 0}, lines));  // inclusive borders
  EXPECT_FALSE(CodeSearcher::IsInScanLines(Rectangle{300, 300, 400, 400}, lines));
}

// Copying a Picture copies its pixels, which the filter test relies on to get an independent
// expected image.
struct Picture {
  unsigned width, height;
  std::vector<std::uint16_t> pixels;
  Picture(unsigned w, unsigned h) : width(w), height(h), pixels(w * h) {
    // A repeatable pattern over 0..1023: 0, 751, 478, ... As 7919 is odd, any 1024 consecutive
    // pixels take each value once, so neighbours differ and a filter run with wrong sizes or in
    // the wrong order is likely to show.
    for (unsigned i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint16_t>((i * 7919u) % 1024u);
  }
  GrayImage Image() { return GrayImage{width, height, width, pixels.data(), nullptr}; }
};

// Each filter's recipe inside the clamped area, the copy untouched outside it.
TEST(FilterSearch, FilteredCopies) {
  // The two widths lie on either side of the limit: 640 still takes the narrow recipes, 700 the
  // wide ones.
  for (unsigned width : {640u, 700u}) {
    SearcherFixture f;
    NoStrings strings;
    f.searcher->readers.stringSearcher = &strings;
    f.settings.On(f.settings.ocrG2Slots.read[0], f.settings.ocrG2Slots.isDot[0], f.settings.ocrSearch.g2Filter[0],
                  f.settings.ocrSearch.g2Filter[1], f.settings.ocrSearch.g2Filter[2]);
    f.settings.Set<std::int32_t>(f.settings.ocrG2Slots.filterLeft, -5);       // clamped to 0
    f.settings.Set<std::int32_t>(f.settings.ocrG2Slots.filterTop, 100);
    f.settings.Set<std::int32_t>(f.settings.ocrG2Slots.filterRight, 300);
    f.settings.Set<std::int32_t>(f.settings.ocrG2Slots.filterBottom, 9999);   // clamped to height - 1
    Picture picture(width, 120);
    const GrayImage image = picture.Image();
    f.searcher->Initialize(image, 1);
    ASSERT_TRUE(f.searcher->searchDotOcrG2Filter1 && f.searcher->searchDotOcrG2Filter3);
    Array<GrayImage, 3> images;
    ASSERT_TRUE(f.searcher->MakeFileterImages(image, images));
    const bool wide = width > 640;
    for (int i = 0; i < 3; ++i) {
      // The filters work in place on the view `w`, so `want` starts as a full copy of the source.
      // Pixels outside the area keep their source values, and one comparison of whole images
      // covers both the recipe and the untouched rest.
      Picture want = picture;
      GrayImage w = want.Image();
      // The area after clamping: -5 becomes 0, and 9999 becomes 119 in a picture 120 high.
      const int l = 0, t = 100, r = 300, b = 119;
      // The order of the steps is part of the recipe: for filters 0 and 2 a narrow image is
      // thickened first and averaged after, a wide one averaged first and then thickened with
      // doubled sizes. Swapping two calls changes the expected pixels.
      if (i == 0 && !wide) {
        DecFilters::BlackBoldCenter(w, l, t, r, b, 2, 4, true);
        DecFilters::AverageCenter(w, l, t, r, b, 2, 2);
      } else if (i == 0) {
        DecFilters::AverageCenter(w, l, t, r, b, 2, 2);
        DecFilters::BlackBoldCenter(w, l, t, r, b, 4, 8, true);
      } else if (i == 1 && !wide) {
        DecFilters::BlackBoldCenter(w, l, t, r, b, 2, 4, true);
        DecFilters::AverageCenter(w, l, t, r, b, 2, 2);
        DecFilters::BlackBoldCenter(w, l, t, r, b, 3, 4, true);
        DecFilters::WhiteBoldCenter(w, l, t, r, b, 2, 3, false);
      } else if (i == 1) {
        DecFilters::AverageCenter(w, l, t, r, b, 2, 2);
        DecFilters::BlackBoldCenter(w, l, t, r, b, 6, 6, true);
        DecFilters::AverageCenter(w, l, t, r, b, 2, 2);
      } else if (!wide) {
        DecFilters::BlackBoldCenter(w, l, t, r, b, 4, 2, true);
        DecFilters::AverageCenter(w, l, t, r, b, 2, 2);
      } else {
        DecFilters::AverageCenter(w, l, t, r, b, 2, 2);
        DecFilters::BlackBoldCenter(w, l, t, r, b, 8, 4, true);
      }
      const GrayImage& got = images[static_cast<unsigned>(i)];
      // The copy must have a buffer of its own; otherwise a filter would alter the source that the
      // next filter starts from.
      ASSERT_NE(got.pixels, image.pixels);
      EXPECT_TRUE(std::equal(want.pixels.begin(), want.pixels.end(), got.pixels)) << "filter " << i << " width " << width;
    }
    // A larger image than the buffers: no filter path.
    Picture big(800, 100);
    EXPECT_FALSE(f.searcher->MakeFileterImages(big.Image(), images));
  }
}

struct Canvas {
  std::vector<std::uint16_t> pixels = std::vector<std::uint16_t>(200 * 200, 800);
  // Both ends are inclusive and nothing is clipped, so the coordinates must stay within 0..199.
  void Fill(int left, int top, int right, int bottom) {
    for (int y = top; y <= bottom; ++y)
      for (int x = left; x <= right; ++x) pixels[y * 200 + x] = 100;
  }
  GrayImage Image() { return GrayImage{200, 200, 200, pixels.data(), nullptr}; }
};

TEST(FilterSearch, ContourTracer) {
  SearcherFixture f;
  Canvas canvas;
  canvas.Fill(60, 60, 99, 99);
  const GrayImage image = canvas.Image();
  f.searcher->Initialize(image, 1);
  EdgeTracer tracer;
  // Column 59 is the last light one before the square, so the cell placed here straddles its left
  // side. Patterns 0 and 15 have their low four bits all equal, a cell without an edge to follow.
  tracer.Place(image, 59, 80, 1, ThresholdCalculator::kNoiseReduction);
  ASSERT_NE(tracer.pattern, 0);
  ASSERT_NE(tracer.pattern, 15);
  EdgeGroup2 group{};
  ASSERT_TRUE(f.searcher->CalcEdgeGroup(image, false, tracer, CodeSearcher::kRoot4, group));
  EXPECT_TRUE(group.inside);
  EXPECT_FALSE(group.flat);
  // A side is reported at the last pixel before the change: light column 59 on the left, dark
  // column 99 on the right. The centre lies midway, (59 + 99) / 2 = 79.
  EXPECT_NEAR(group.leftmost.x, 59, 1);
  EXPECT_NEAR(group.rightmost.x, 99, 1);
  EXPECT_NEAR(group.topmost.y, 59, 1);
  EXPECT_NEAR(group.bottommost.y, 99, 1);
  EXPECT_NEAR(group.centre.x, 79, 1);
  EXPECT_GT(group.contrast, 0u);

  // Near the border the trace ends with inside false.
  Canvas edge;
  edge.Fill(2, 60, 40, 99);
  const GrayImage edgeImage = edge.Image();
  tracer.Place(edgeImage, 40, 80, 1, ThresholdCalculator::kNoiseReduction);
  // The call still answers true here; only `inside` tells that the contour came too near the
  // border. The group is reused from the first trace, where `inside` was true, so false must come
  // from this one.
  ASSERT_TRUE(f.searcher->CalcEdgeGroup(edgeImage, false, tracer, CodeSearcher::kRoot4, group));
  EXPECT_FALSE(group.inside);
}

// The traced maps are emptied for every image, the filter path's one only at step 1 outside
// fixed-mount mode: a contour traced on one image is seen on the next only then.
TEST(FilterSearch, TracedMapsStartEmptyPerImageUnlessKept) {
  struct Case {
    bool filter;
    unsigned step;
    unsigned mode;
    bool kept;
  };
  // The second row shows that the ordinary map is emptied even at step 2 in fixed-mount mode; the
  // last two show that either condition alone keeps the filter map.
  for (const Case& k : {Case{false, 1, kSearchHandy, false}, Case{false, 2, kSearchFixMount, false},
                        Case{true, 1, kSearchHandy, false}, Case{true, 2, kSearchHandy, true},
                        Case{true, 1, kSearchFixMount, true}}) {
    // A new searcher for each case, as bits left by the previous case would spoil the counts.
    SearcherFixture f;
    f.option.searchMode = k.mode;
    Canvas canvas;
    canvas.Fill(60, 60, 99, 99);
    const GrayImage image = canvas.Image();
    // Counts words with some bit set, not bits. That is enough to tell an empty map from a filled
    // one and to see that a kept map did not change.
    auto marked = [&] {
      const std::uint32_t* map = f.searcher->TracedMap(k.filter);
      return std::count_if(map, map + kFilterSamplesWords, [](std::uint32_t w) { return w != 0; });
    };
    f.searcher->Initialize(image, k.step);
    EXPECT_EQ(marked(), 0);
    EdgeTracer tracer;
    tracer.Place(image, 59, 80, 1, ThresholdCalculator::kNoiseReduction);
    EdgeGroup2 group{};
    // The filter flag chooses the map in which the contour is marked, so it must match the one
    // `marked` looks at.
    ASSERT_TRUE(f.searcher->CalcEdgeGroup(image, k.filter, tracer, CodeSearcher::kRoot4, group));
    const auto traced = marked();
    EXPECT_GT(traced, 0);
    // Stands for the arrival of the next image; nothing is traced after it, so what is counted was
    // left over.
    f.searcher->Initialize(image, k.step);
    EXPECT_EQ(marked(), k.kept ? traced : 0) << k.filter << " step " << k.step << " mode " << k.mode;
  }
}

TEST(FilterSearch, SeedsOnTheFilterPath) {
  struct Strings : StringSearcher {
    mutable std::vector<int> numbers;
    void Initialize() override {}
    bool Start(int number, const GrayImage&, const EdgeTracer&, bool, bool filtered, unsigned,
               DecodedLabel&) const override {
      // The sign carries the `filtered` flag: a call without it would show up as a negative
      // number. Answering false lets the test see that the searcher passes the refusal on.
      numbers.push_back(filtered ? number : -number);
      return false;
    }
  } strings;
  SearcherFixture f;
  f.searcher->readers.stringSearcher = &strings;
  f.settings.On(f.settings.ocrG2Slots.read[0]);  // a slot without fast mode: the string searcher reads
  Canvas canvas;
  canvas.Fill(60, 60, 99, 99);
  const GrayImage image = canvas.Image();
  f.searcher->Initialize(image, 1);
  ASSERT_TRUE(f.searcher->searchOcrG2);
  ASSERT_FALSE(f.searcher->searchFastOcrG2);
  EdgeTracer tracer;
  tracer.Place(image, 59, 80, 1, ThresholdCalculator::kNoiseReduction);
  // Filter indexes 0..2 reach the string searcher as numbers 1..3.
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(f.searcher->StartOnEdgeTracerForFilter(image, tracer, i));
  EXPECT_EQ(strings.numbers, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(f.searcher->borderMargin, 1u);
  // Without fast mode no contour is traced: no map bit is set.
  for (std::uint32_t w : f.searcher->filterTracedMap) ASSERT_EQ(w, 0u);

  // A uniform cell is refused before the string searcher.
  EdgeTracer flat;
  flat.Place(image, 20, 20, 1, ThresholdCalculator::kNoiseReduction);
  strings.numbers.clear();
  EXPECT_FALSE(f.searcher->StartOnEdgeTracerForFilter(image, flat, 0));
  EXPECT_TRUE(strings.numbers.empty());
}

}  // namespace
}  // namespace filter_search_test
}  // namespace enginetest
