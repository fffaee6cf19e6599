/*
 * Checks how bar extents above and below a scan line become one state value per bar, and how the
 * values of successive stretches are joined. Measured lengths go straight to states; the coarse
 * way first estimates how far bars reach, lays side lines at that distance, counts the sampling
 * lines that meet each bar and splits the counts into long and short. Both ways leave their result
 * in the work stack, from which the combining step adds to the stored states. Four-state values
 * are 0 for a full bar, 1 for an ascender, 2 for a descender and 3 for a tracker; two-state values
 * are 1 for long and 0 for short.
 */
#include "postal/bar_height_converter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "postal/common_postal_decoder.h"

namespace bar_height_converter_test {
namespace {

using namespace DEC2DZarn;

// Owns everything a converter is built from. The constructor goes in order of dependence, since
// the analyzer takes the propertys and the converter takes both; members are destroyed in reverse,
// so the converter goes before the objects it was given.
struct Kit {
  std::uint8_t imb = 1, postnet = 1;
  PostalSettings settings;
  PostalSequentialProcess process;
  std::unique_ptr<PostalPropertys> propertys;
  std::unique_ptr<PostalBarAnalyzer> analyzer;
  std::unique_ptr<BarHeightConverter> converter;
  std::unique_ptr<PostalDecodeData> data{new PostalDecodeData()};
  Kit() {
    settings.intelligentMail.read = PostalSetting::Constant(&imb);
    settings.postnet.read = PostalSetting::Constant(&postnet);
    propertys.reset(new PostalPropertys(settings));
    analyzer.reset(new PostalBarAnalyzer(process, *propertys));
    converter.reset(new BarHeightConverter(process, *analyzer, *propertys));
  }
  // Built from pointer and count because a full bar is the value 0, at which a C string would end.
  std::string Work() const { return std::string(data->work.first, data->work.Count()); }
  std::string States() const { return std::string(data->states.first, data->states.Count()); }
};

std::string Values(std::initializer_list<int> v) {
  std::string s;
  for (int x : v) s += static_cast<char>(x);
  return s;
}

TEST(BarHeightConverterTest, LevelDecisions) {
  Kit k;
  const BarHeightConverter& c = *k.converter;
  bool out[8] = {};
  const unsigned a[] = {5, 1, 5, 1};
  ASSERT_TRUE(c.CheckBarHeight(a, 4, out));
  EXPECT_EQ(std::vector<bool>(out, out + 4), (std::vector<bool>{true, false, true, false}));
  const unsigned b[] = {1, 5, 1};
  ASSERT_TRUE(c.CheckBarHeight(b, 3, out));
  EXPECT_EQ(std::vector<bool>(out, out + 3), (std::vector<bool>{false, true, false}));
  // An even ramp has no gap between short and long, so the strict check refuses it, while
  // DecideBarHeight still splits it in the middle: 0 to 2 short, 3 to 5 long.
  const unsigned ramp[] = {0, 1, 2, 3, 4, 5};
  EXPECT_FALSE(c.CheckBarHeight(ramp, 6, out));
  c.DecideBarHeight(ramp, 6, 6, out);
  EXPECT_EQ(std::vector<bool>(out, out + 6), (std::vector<bool>{false, false, false, true, true, true}));
  const unsigned three[] = {1, 5, 9};  // three levels: not clean
  EXPECT_FALSE(c.CheckBarHeight(three, 3, out));
  const unsigned equal[] = {4, 4, 4, 4};
  // The last number is the count of bars, here 4; the 6 before it stays as in the ramp. Without
  // any contrast every bar is called short and nothing fails.
  c.DecideBarHeight(equal, 6, 4, out);
  EXPECT_EQ(std::vector<bool>(out, out + 4), (std::vector<bool>(4, false)));
  // One bar has nothing to be compared with, so it is refused whatever its height.
  EXPECT_FALSE(c.CheckBarHeight(a, 1, out));
}

TEST(BarHeightConverterTest, FineFourStateLengths) {
  Kit k;
  // Tracker, ascender, descender, full, tracker, ascender, descender; extensions 2 or 6 px, width 2.
  const int top[] = {20, 60, 20, 60, 20, 60, 20}, bottom[] = {20, 20, 60, 60, 20, 20, 60};
  int total[7];
  const int widths[7] = {2, 2, 2, 2, 2, 2, 2};
  for (int i = 0; i < 7; ++i) total[i] = top[i] + bottom[i];
  // Top and bottom lengths are in tenths of a pixel (20 is 2 px), the widths in whole pixels.
  ASSERT_TRUE(k.converter->ConvertBarLengthToStateValue(true, top, bottom, total, 10, widths, 7, k.data.get()));
  // Each side is judged by itself: a short top adds 2 and a short bottom adds 1, so a tracker is 3
  // and a full bar 0.
  EXPECT_EQ(k.Work(), Values({3, 1, 2, 0, 3, 1, 2}));
  // Four trackers, then three ascenders: the bottoms never change, so every bar reaches below.
  const int top2[] = {20, 20, 20, 20, 60, 60, 60}, bottom2[] = {20, 20, 20, 20, 20, 20, 20};
  for (int i = 0; i < 7; ++i) total[i] = top2[i] + bottom2[i];
  ASSERT_TRUE(k.converter->ConvertBarLengthToStateValue(true, top2, bottom2, total, 10, widths, 7, k.data.get()));
  // With the flat bottoms taken as long, a short top gives 2 and a long one 0.
  EXPECT_EQ(k.Work(), Values({2, 2, 2, 2, 0, 0, 0}));
  // Three top levels: refused.
  const int top3[] = {20, 60, 180, 20}, bottom3[] = {20, 20, 20, 20};
  // Only the first four totals are renewed; the count of 4 in the call keeps the old ones out.
  for (int i = 0; i < 4; ++i) total[i] = top3[i] + bottom3[i];
  EXPECT_FALSE(k.converter->ConvertBarLengthToStateValue(true, top3, bottom3, total, 10, widths, 4, k.data.get()));
}

TEST(BarHeightConverterTest, FineTwoStateLengths) {
  Kit k;
  // Tops flat, bottoms 8 or 3 px: the bottoms are read, and the string is flagged reversed.
  const int top[] = {10, 10, 10, 10, 10}, bottom[] = {80, 30, 30, 80, 30}, widths[] = {4, 4, 4, 4, 4};
  int total[5];
  for (int i = 0; i < 5; ++i) total[i] = top[i] + bottom[i];
  ASSERT_TRUE(k.converter->ConvertBarLengthToStateValue(false, top, bottom, total, 10, widths, 5, k.data.get()));
  EXPECT_EQ(k.Work(), Values({1, 0, 0, 1, 0}));
  EXPECT_TRUE(k.data->reversed);
  // Top and bottom change places, which leaves the totals as they are. The data object still has
  // the flag set from the call before, so the converter has to clear it itself.
  ASSERT_TRUE(k.converter->ConvertBarLengthToStateValue(false, bottom, top, total, 10, widths, 5, k.data.get()));
  EXPECT_EQ(k.Work(), Values({1, 0, 0, 1, 0}));
  EXPECT_FALSE(k.data->reversed);
}

TEST(BarHeightConverterTest, CoarseConversionAndCombining) {
  Kit k;
  PostalDumbbellData stretch;
  // Counts of sampling lines that met each bar, out of 6 on a side: 6 is a long reach, 1 a short
  // one.
  const unsigned upper[] = {6, 1, 6, 1, 6}, lower[] = {1, 1, 6, 6, 1};
  ASSERT_TRUE(k.converter->ConvertBarHightToStateValue(true, stretch, 6, upper, lower, 5, k.data.get()));
  EXPECT_EQ(k.Work(), Values({1, 3, 0, 2, 1}));
  stretch.sideFlag = true;  // measured from the other end: upper and lower exchanged
  ASSERT_TRUE(k.converter->ConvertBarHightToStateValue(true, stretch, 6, upper, lower, 5, k.data.get()));
  // Only the sides change places, not the order of the bars: 1 and 2 are exchanged, 0 and 3 stay.
  EXPECT_EQ(k.Work(), Values({2, 3, 0, 1, 2}));
  // The first stretch goes in as it is (backwards for a record at the top end) ...
  stretch.sideFlag = false;
  k.data->work.Clear();
  for (char c : Values({0, 1, 2, 3})) k.data->work.Push(c);
  ASSERT_TRUE(k.converter->CombineStateValueData(4, stretch, 0, k.data.get()));
  EXPECT_EQ(k.States(), Values({0, 1, 2, 3}));
  // ... the next shares its first two bars with the last two stored.
  k.data->work.Clear();
  for (char c : Values({2, 3, 1, 1})) k.data->work.Push(c);
  // The overlap of 2 compares the stored tail 2, 3 with the new head 2, 3 and adds only the
  // remaining 1, 1, giving six states from two stretches of four.
  ASSERT_TRUE(k.converter->CombineStateValueData(4, stretch, 2, k.data.get()));
  EXPECT_EQ(k.States(), Values({0, 1, 2, 3, 1, 1}));
  // An overlap of 2 whose values differ rejects the stretch.
  k.data->work.Clear();
  for (char c : Values({0, 0, 2})) k.data->work.Push(c);
  // The stored tail is now 1, 1 and the new head 0, 0.
  EXPECT_FALSE(k.converter->CombineStateValueData(3, stretch, 2, k.data.get()));
  // Flip: ascenders and descenders exchanged.
  const std::string s = Values({0, 1, 2, 3});
  // Forward takes the address of the last element, not one past it, hence + 3 for four values.
  auto it = ArrayIterator<const char>::Forward(s.data(), s.data() + 3);
  char storage[4];
  auto out = StackInterface<char>::Over(storage, 4);
  k.converter->FlipVertical(&it, &out);
  EXPECT_EQ(std::string(storage, 4), Values({0, 2, 1, 3}));
}

TEST(BarHeightConverterTest, EdgeHeightEstimates) {
  Kit k;
  // A 140-pixel scan line (19,600 line units, 140 per pixel) with bars 10 pixels apart.
  unsigned storage[12];
  auto positions = StackInterface<unsigned>::Over(storage, 12);
  // The line's total is 140 * 140, so dividing a position by 140 gives pixels: steps of 1400 are
  // 10 px.
  for (unsigned i = 0; i < 12; ++i) positions.Push(700 + 1400 * i);
  unsigned first[2] = {}, second[2] = {};
  const struct {
    BarHeightConverter::BAR_HEIGHT_JUDGE_TYPE type;
    unsigned value;
  } cases[] = {{BarHeightConverter::kSpacing20, 20}, {BarHeightConverter::kSpacing26, 26}, {BarHeightConverter::kSpacing15, 15}};
  // At a spacing of 10 px the results are 20, 26 and 15, that is 2.0, 2.6 and 1.5 times the
  // spacing.
  for (const auto& c : cases) {
    ASSERT_TRUE(k.converter->EstimateBarEdgeHeight(19600, c.type, positions, first, second));
    EXPECT_EQ(first[0], c.value);
    EXPECT_EQ(first[1], c.value);
    EXPECT_EQ(second[0], c.value);
  }
  // No span or no interval: the stretch fails.
  EXPECT_FALSE(k.converter->EstimateBarEdgeHeight(0, BarHeightConverter::kSpacing20, positions, first, second));
  // Shares the storage above, so this push overwrites the first of the twelve positions; they must
  // not be used after it.
  auto one = StackInterface<unsigned>::Over(storage, 1);
  one.Push(5);
  EXPECT_FALSE(k.converter->EstimateBarEdgeHeight(19600, BarHeightConverter::kSpacing20, one, first, second));
}

// A picture of bars 4 px wide, 10 px apart, reaching `up` px above and `down` px below row 30.
struct BarPicture {
  // The image and the scan stack point into the two vectors, so a copied BarPicture would still
  // look at the original's buffers. The storage has to be declared before the stack laid over it.
  // Its 64 elements hold the leading space and up to 31 bars with their spaces.
  std::vector<std::uint16_t> pixels;
  GrayImage image;
  std::vector<ScanElement> storage = std::vector<ScanElement>(64);
  StackInterface<ScanElement> scan = StackInterface<ScanElement>::Over(storage.data(), 64);
  BarPicture(const std::vector<std::pair<int, int>>& bars, unsigned height = 60)
      : pixels(200 * height, 900), image{200, height, 200, nullptr, nullptr} {
    image.pixels = pixels.data();
    // Scan line (10, 30) -> (150, 30): 140 line units per pixel.
    scan.Push(ScanElement{true, 900, 0, 1400, 10});
    for (size_t i = 0; i < bars.size(); ++i) {
      const int x = 20 + 10 * static_cast<int>(i);
      // Both ends are included, so a reach of 12 and 12 fills rows 18 to 42. Rows outside a lower
      // picture are skipped rather than written past the buffer.
      for (int y = 30 - bars[i].first; y <= 30 + bars[i].second; ++y)
        for (int dx = 0; dx < 4; ++dx)
          if (y >= 0 && y < static_cast<int>(height)) pixels[static_cast<size_t>(y) * 200 + x + dx] = 100;
      // Positions count from x = 10, where the scan line starts: the first bar, at x = 20 to 23,
      // runs from 1400 to 1960. The space after it ends at 2800, exactly where the next bar
      // begins, so the elements leave no gaps.
      scan.Push(ScanElement{false, 100, (x - 10) * 140, (x - 6) * 140, 4});
      scan.Push(ScanElement{true, 900, (x - 6) * 140, (x) * 140, 6});
    }
  }
};

TEST(BarHeightConverterTest, HeightSweep) {
  for (unsigned height : {60u, 36u}) {  // the second picture ends 6 px above the long bars' bottoms
    SCOPED_TRACE(height);
    Kit k;
    BarPicture pic({{12, 12}, {3, 12}, {12, 3}, {3, 3}, {12, 12}, {3, 3}, {12, 3}}, height);
    CommonPostalDecoder check;
    auto out = std::unique_ptr<CommonPostalDecoderOutputData>(new CommonPostalDecoderOutputData());
    unsigned posStorage[100];
    auto positions = StackInterface<unsigned>::Over(posStorage, 100);
    GrayImage none{};
    PtrLineSegment noLine{};
    // Has to come first: it fills the bar count and the positions that the height sweep below
    // works from. It starts at the second element, the first bar.
    ASSERT_TRUE(check.CheckRegularIntervals(none, noLine, CommonPostalDecoder::Elements{pic.scan.first, pic.scan.top, pic.scan.first + 1, 1},
                                            false, 5, 0, 85, 21, false, out.get(), &pic.scan, &positions));
    ASSERT_EQ(out->barCount, 7u);
    PostalDumbbellData stretch;
    stretch.barLevel = 100, stretch.spaceLevel = 900;
    // The seventh bar covers x = 80 to 83, so 84 is its far edge, while the ends given to
    // CalcSideLine stop on its last dark pixel.
    stretch.endPoints[0] = Point{20, 30}, stretch.endPoints[1] = Point{84, 30};
    const Line vertical{10, 0, -200};  // x = 20: a side line along the bars
    stretch.sideLines[0] = vertical, stretch.sideLines[3] = Line{10, 0, -840};
    const unsigned first[2] = {12, 12}, second[2] = {12, 12};
    const Point ends[2] = {{20, 30}, {83, 30}};
    LineSegment firstPair[2], secondPair[2];
    k.converter->CalcSideLine(pic.image, true, stretch, ends, first, second, firstPair, secondPair);
    // The scan line is at row 30 and the reach is 12 px: 30 - 12 = 18 above and 30 + 12 = 42
    // below.
    EXPECT_EQ(firstPair[0].end.y, 18);  // the plus side is the upper one here
    EXPECT_EQ(firstPair[1].end.y, 42);
    std::vector<PickLineElement> a(PickLineToolSet::kCapacity), b(PickLineToolSet::kCapacity);
    // The tool set works in these two vectors, which must outlive it.
    PickLineToolSet tools(a.data(), b.data());
    unsigned counters[2][BarHeightConverter::kMaxBars];
    k.converter->CalcBarHeight(pic.image, true, 6, first, second, stretch, *out, firstPair, secondPair,
                               ArrayIterator<const ScanElement>{pic.scan.first, pic.scan.top, pic.scan.first, 1},
                               positions, &tools, counters);
    // Six lines over 12 px lie 2 px apart, so a bar reaching 3 px meets only the first and one
    // reaching 12 px meets all six.
    const unsigned up[7] = {6, 1, 6, 1, 6, 1, 6}, down[7] = {6, 6, 1, 1, 6, 1, 1};
    for (unsigned i = 0; i < 7; ++i) {
      EXPECT_EQ(counters[0][i], up[i]) << i;
      if (height == 60) {
        EXPECT_EQ(counters[1][i], down[i]) << i;
      } else {
        // The picture ends at row 35: of the lines below the scan line only rows 32 and 34 lie
        // inside, so long bars count 2 and short ones still 1.
        EXPECT_EQ(counters[1][i], down[i] == 6 ? 2u : 1u) << i;  // lines beyond the picture's bottom find nothing
      }
    }
    ASSERT_TRUE(k.converter->ConvertBarHightToStateValue(true, stretch, 6, counters[0], counters[1], 7, k.data.get()));
    // Holds for the cut picture too: lower counts of 2 against 1 still separate long from short,
    // so the split follows the counts present and not a fixed share of six.
    EXPECT_EQ(k.Work(), Values({0, 2, 1, 3, 0, 3, 1}));
    // Two-state, orientation flag clear: only the upper counters are written.
    for (auto& side : counters)
      for (unsigned& c : side) c = 77;
    k.converter->CalcBarHeight(pic.image, false, 6, first, second, stretch, *out, firstPair, secondPair,
                               ArrayIterator<const ScanElement>{pic.scan.first, pic.scan.top, pic.scan.first, 1},
                               positions, &tools, counters);
    // No count can reach 77 with six lines a side, so a 77 left over shows that the side was not
    // written.
    EXPECT_NE(counters[0][0], 77u);
    EXPECT_EQ(counters[1][0], 77u);
    stretch.orientationFlag = true;
    for (auto& side : counters)
      for (unsigned& c : side) c = 77;
    k.converter->CalcBarHeight(pic.image, false, 6, first, second, stretch, *out, firstPair, secondPair,
                               ArrayIterator<const ScanElement>{pic.scan.first, pic.scan.top, pic.scan.first, 1},
                               positions, &tools, counters);
    EXPECT_EQ(counters[0][0], 77u);
    EXPECT_EQ(counters[1][0], height == 60 ? 6u : 2u);
    // The first stretch leaves the overlap as it was.
    unsigned overlap = 0;
    // Nothing has been combined into the data yet, which makes this the first stretch. The overlap
    // has to be 0 beforehand, because the call succeeds without setting it.
    EXPECT_TRUE(k.converter->CalcOverlapBarAmount(pic.image, stretch, ArrayIterator<const ScanElement>{pic.scan.first, pic.scan.top, pic.scan.first, 1},
                                                  *out, *k.data, LineSegment{{50, 0}, {50, 59}}, tools, &overlap));
    EXPECT_EQ(overlap, 0u);
  }
}

TEST(BarHeightConverterTest, SingleDarkSampleDoesNotCount) {
  Kit k;
  ScanElement elements[3] = {{true, 900, 0, 100, 1}, {false, 100, 100, 200, 1}, {true, 900, 200, 300, 1}};
  // Pairs of position and level. Two samples fall within the bar from 100 to 200, but only the one
  // at 120 is darker than the threshold of 500; the one at 150 is already light.
  const PickLineElement samples[6] = {{0, 900}, {50, 900}, {120, 100}, {150, 900}, {220, 900}, {300, 900}};
  // The middles of the spaces on either side of the bar.
  const unsigned positions[2] = {50, 250};
  auto s = ArrayIterator<const PickLineElement>::Forward(samples, samples + 5);
  auto p = ArrayIterator<const unsigned>::Forward(positions, positions + 1);
  unsigned counters[2] = {0, 0};
  k.converter->CountUpBlackBarHeight(ArrayIterator<const ScanElement>{elements, elements + 2, elements + 1, 1}, 0, 300, 500,
                                     &s, 300, &p, counters);
  EXPECT_EQ(counters[0], 0u);
}

}  // namespace
}  // namespace bar_height_converter_test
