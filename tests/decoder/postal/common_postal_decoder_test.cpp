#include "postal/common_postal_decoder.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace common_postal_decoder_test {
namespace {

using namespace DEC2DZarn;

// A scan line's runs built bar by bar: a leading gap, then bars and gaps of the given widths and levels.
struct Runs {
  std::vector<ScanElement> storage = std::vector<ScanElement>(300);
  StackInterface<ScanElement> scan = StackInterface<ScanElement>::Over(storage.data(), 300);
  std::int32_t at = 0;
  Runs() { Add(true, 100, 200); }
  Runs& Add(bool bright, int width, int level) {
    scan.Push(ScanElement{bright, level, at, at + width, width});
    at += width;
    return *this;
  }
  Runs& Bars(int n, int width = 30, int level = 20, int gapWidth = 30, int gapLevel = 200) {
    for (int i = 0; i < n; ++i) Add(false, width, level).Add(true, gapWidth, gapLevel);
    return *this;
  }
  CommonPostalDecoder::Elements From(unsigned index) const {
    return CommonPostalDecoder::Elements{scan.first, scan.top, scan.first + index, 1};
  }
};

struct Check {
  CommonPostalDecoder decoder;
  std::unique_ptr<CommonPostalDecoderOutputData> out{new CommonPostalDecoderOutputData()};
  unsigned storage[100] = {};
  StackInterface<unsigned> positions = StackInterface<unsigned>::Over(storage, 100);
  GrayImage image{};
  PtrLineSegment line{};

  bool Run(Runs& r, unsigned minBars, bool checkGaps = false, unsigned maxBars = 0, bool requireEnd = false,
           unsigned start = 1) {
    const RegularIntervalInputData none{false, RegularIntervalState::Initial(), 0};
    return decoder.CheckRegularIntervals(image, line, r.From(start), checkGaps, minBars, maxBars, 0, 85, 21, requireEnd,
                                         true, none, out.get(), &r.scan, &positions);
  }
  std::vector<unsigned> Positions() const { return std::vector<unsigned>(storage, storage + positions.Count()); }
};

TEST(CommonPostalDecoderTest, TenRegularBars) {
  Runs r;
  r.Bars(10);
  Check c;
  ASSERT_TRUE(c.Run(r, 5));
  EXPECT_EQ(c.out->barCount, 10u);
  EXPECT_EQ(c.out->firstBar, 1u);
  EXPECT_EQ(c.out->lastBar, 19u);
  std::vector<unsigned> expected;
  for (unsigned p = 85; p <= 625; p += 60) expected.push_back(p);
  expected.push_back(685);
  EXPECT_EQ(c.Positions(), expected);
  // maxBars 6: six bars, the seventh position (the gap after the sixth bar) entered twice.
  Runs r6;
  r6.Bars(10);
  ASSERT_TRUE(c.Run(r6, 5, false, 6));
  EXPECT_EQ(c.out->barCount, 6u);
  EXPECT_EQ(c.Positions(), (std::vector<unsigned>{85, 145, 205, 265, 325, 385, 445, 445}));
  // Bars running to the end of the elements with requireEnd: false and the end byte.
  Runs open;
  open.Bars(9).Add(false, 30, 20);
  EXPECT_FALSE(c.Run(open, 5, false, 0, true));
  EXPECT_TRUE(c.out->end);
  EXPECT_TRUE(c.Run(open, 5));
  EXPECT_EQ(c.out->barCount, 10u);
  // Fewer than minBars.
  Runs few;
  few.Bars(4);
  EXPECT_FALSE(c.Run(few, 5));
}

TEST(CommonPostalDecoderTest, WidthsAndLevels) {
  const struct {
    int width, level;
    unsigned bars;  // bars of the run before the odd bar ends it (11 when it is kept)
  } cases[] = {{45, 20, 11}, {50, 20, 5}, {18, 20, 5}, {30, 35, 5}, {30, 30, 11}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.width * 100 + k.level);
    Runs r;
    r.Bars(5).Bars(1, k.width, k.level).Bars(5);
    Check c;
    ASSERT_TRUE(c.Run(r, 5));
    EXPECT_EQ(c.out->barCount, k.bars);
  }
  // Widths growing by 30 % from bar to bar are each compared with the bar before.
  Runs grow;
  int w = 10;
  for (int i = 0; i < 8; ++i, w = w * 13 / 10) grow.Bars(1, w);
  Check c;
  ASSERT_TRUE(c.Run(grow, 5));
  EXPECT_EQ(c.out->barCount, 8u);
  // A run shorter than minBars before a wide bar starts again at it.
  Runs restart;
  restart.Bars(3).Bars(7, 50);
  ASSERT_TRUE(c.Run(restart, 5));
  EXPECT_EQ(c.out->barCount, 7u);
  EXPECT_EQ(c.out->firstBar, 7u);
  // A gap only 40 lighter than the bars ends the run at the bar before it.
  Runs dim;
  dim.Bars(6).Bars(1, 30, 20, 30, 60).Bars(3);
  ASSERT_TRUE(c.Run(dim, 5));
  EXPECT_EQ(c.out->barCount, 7u);
}

// The symbol's last bar a pixel narrower, blurred: lighter than the others but still nearer their
// level than the gaps'. It ends the run when paper or the line's end follows it; anywhere else, or
// lighter than halfway to the gaps, or narrower than the bars are alike, or wider than the bar
// before it (no narrow bar; at 3 px a pitch such a bar at a turned symbol's end cost reads), it
// stays out.
TEST(CommonPostalDecoderTest, LightLastBarBeforePaper) {
  const struct {
    const char* name;
    int width, level;
    int after;  // the gap after it (then a bar): 0 none, the line ends there
    unsigned bars;
  } cases[] = {
      {"before paper", 30, 90, 300, 11},
      {"line ends", 30, 90, 0, 11},
      {"halfway to the gaps", 30, 110, 300, 10},
      {"narrow", 18, 90, 300, 10},
      {"wider than the bars", 36, 90, 300, 10},
      {"before a gap like the others", 30, 90, 30, 10},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    for (bool checkGaps : {false, true}) {
      Runs r;
      r.Bars(10).Add(false, k.width, k.level);
      if (k.after != 0) r.Add(true, k.after, 200).Add(false, 30, 20).Add(true, 30, 200);
      Check c;
      ASSERT_TRUE(c.Run(r, 5, checkGaps));
      EXPECT_EQ(c.out->barCount, k.bars) << checkGaps;
    }
  }
}

TEST(CommonPostalDecoderTest, GapsAreCheckedOnRequest) {
  Runs r;
  r.Bars(6).Bars(1, 30, 20, 60).Bars(4);
  Check c;
  ASSERT_TRUE(c.Run(r, 5));
  EXPECT_EQ(c.out->barCount, 11u);
  Runs r2;
  r2.Bars(6).Bars(1, 30, 20, 60).Bars(4);
  ASSERT_TRUE(c.Run(r2, 5, true));
  EXPECT_EQ(c.out->barCount, 7u);  // the run ends at the bar before the wide gap
}

// A light speck in the quiet zone starts a run that the symbol's first bar breaks; the run that
// starts again there keeps all the symbol's bars. The speck's level (as the smoothed bar level) or
// the gap after it (as the gap reference) once cost the first two bars: the new run's first gap
// looked no lighter than the speck, or too narrow beside its gap.
TEST(CommonPostalDecoderTest, RunStartedAgainForgetsASpeckBeforeIt) {
  const struct {
    int speckLevel, gapWidth, gapLevel;
  } cases[] = {{210, 30, 220}, {150, 50, 200}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.speckLevel);
    Runs r;
    r.Add(false, 15, k.speckLevel).Add(true, k.gapWidth, k.gapLevel).Bars(10, 30, 100, 30, 200);
    Check c;
    ASSERT_TRUE(c.Run(r, 5, true));
    EXPECT_EQ(c.out->firstBar, 3u);
    EXPECT_EQ(c.out->barCount, 10u);
  }
}

TEST(CommonPostalDecoderTest, SplitBarsAreMerged) {
  for (int line : {25, 60}) {
    SCOPED_TRACE(line);
    Runs r;
    r.Bars(6).Add(false, 14, 20).Add(true, 2, line).Add(false, 14, 20).Add(true, 30, 200).Bars(4);
    const unsigned before = r.scan.Count();
    Check c;
    ASSERT_TRUE(c.Run(r, 5));
    if (line == 25) {
      EXPECT_EQ(c.out->barCount, 11u);
      EXPECT_EQ(r.scan.Count(), before - 2);
      EXPECT_EQ(r.storage[13].level, 21);
      EXPECT_EQ(r.storage[13].begin, 460);
      EXPECT_EQ(r.storage[13].end, 490);
    } else {
      EXPECT_EQ(c.out->barCount, 6u);
      EXPECT_EQ(r.scan.Count(), before);
    }
  }
}

TEST(CommonPostalDecoderTest, EndMarginConversionsAndAverages) {
  CommonPostalDecoder d;
  Runs r;
  r.Bars(3);                 // last bar ends at 250, its gap at 280
  r.Add(false, 10, 150);     // a faint mark in the quiet zone
  r.Add(true, 200, 400);
  // From the last bar: the faint mark is not dark enough to count, the zone runs to the end.
  EXPECT_TRUE(d.CheckEndMarginCarefully(200, 100, 300, r.From(5)));
  EXPECT_FALSE(d.CheckEndMarginCarefully(300, 100, 300, r.From(5)));
  // With a darker limit the mark counts: the zone ends at the next light gap after it.
  EXPECT_TRUE(d.CheckEndMarginCarefully(40, 200, 300, r.From(5)));
  EXPECT_FALSE(d.CheckEndMarginCarefully(41, 200, 300, r.From(5)));
  const LineSegment line{{0, 0}, {30, 40}};
  EXPECT_EQ(CommonPostalDecoder::ConvertLineCoordWidthToPixelWidth(500, line), 10u);
  EXPECT_EQ(CommonPostalDecoder::ConvertPixelWidthToLineCoordWidth(10, line), 500u);
  EXPECT_EQ(CommonPostalDecoder::ConvertLineCoordWidthToPixelWidth(500, LineSegment{{3, 3}, {3, 3}}), 0u);
  PatternInfoForPostalDecoder info{};
  Runs p;
  p.Bars(2, 30, 20).Bars(1, 60, 50);
  d.GetPatternInfo(p.From(1), &info, 3);
  EXPECT_EQ(info.barWidth, 40u);
  EXPECT_EQ(info.barLevel, 30u);
  EXPECT_EQ(info.gapWidth, 30u);
  EXPECT_EQ(info.gapLevel, 200u);
  EXPECT_TRUE(CommonPostalDecoder::CheckSimilarities(30, 45, 20, 32, 16, 10));
  EXPECT_FALSE(CommonPostalDecoder::CheckSimilarities(30, 49, 20, 20, 16, 10));
  EXPECT_FALSE(CommonPostalDecoder::CheckSimilarities(30, 30, 20, 11, 16, 10));
  // Near black a factor means nothing: a bar at level 1 against a smoothed level rounded to 0.
  EXPECT_TRUE(CommonPostalDecoder::CheckSimilarities(30, 30, 0, 1, 16, 10));
  EXPECT_TRUE(CommonPostalDecoder::CheckSimilarities(30, 30, 3, 0, 16, 10));
  EXPECT_FALSE(CommonPostalDecoder::CheckSimilarities(30, 30, 0, 40, 16, 10));
}

}  // namespace
}  // namespace common_postal_decoder_test
