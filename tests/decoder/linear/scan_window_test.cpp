#include "window/scan_window.h"

#include <gtest/gtest.h>
#include <zint.h>

#include <string>
#include <vector>

#include "line_kit.h"
#include "linear/linear_decoder_set.h"

namespace scan_window_test {
namespace {

using namespace DEC2DZarn;

// Elements from (bright, level, width) triples laid end to end, 10 units per width step.
std::vector<ScanElement> Line(std::initializer_list<std::array<int, 3>> runs) {
  std::vector<ScanElement> line;
  int x = 0;
  for (const auto& s : runs) {
    line.push_back(ScanElement{s[0] != 0, s[1], x, x + s[2] * 10, s[2]});
    x += s[2] * 10;
  }
  return line;
}

TEST(ScanWindow, ContrastMustExceedSixtyTwo) {
  for (int light : {262, 263}) {
    const auto line = Line({{1, light, 5}, {0, 200, 2}, {1, light, 2}, {0, 200, 2}, {1, light, 5}});
    PartialScanData<3> w;
    EXPECT_EQ(w.Set(linetest::At(line, 1)), light - 200 > 62) << light;
  }
}

TEST(ScanWindow, FillNeedsAnElementBeforeAndOneAfter) {
  const auto line = Line({{0, 100, 2}, {1, 800, 2}, {0, 100, 2}, {1, 800, 2}});
  PartialScanData<2> w;
  EXPECT_FALSE(w.Set(linetest::At(line, 0)));  // nothing before
  EXPECT_TRUE(w.Set(linetest::At(line, 1)));
  EXPECT_FALSE(w.Set(linetest::At(line, 2)));  // nothing after
  EXPECT_FALSE(w.ReverceSet(linetest::At(line, 3)));
  EXPECT_TRUE(w.ReverceSet(linetest::At(line, 2)));
  EXPECT_EQ(w.elements[0].begin, 20);  // still in line order
  EXPECT_EQ(w.elements[1].begin, 40);
}

TEST(ScanWindow, WeightsScaleWidthByLevelDistance) {
  // A weak dark element (level 700) between clean ones.
  const auto line = Line({{1, 900, 5}, {0, 100, 2}, {1, 900, 2}, {0, 700, 1}, {1, 900, 2}, {0, 100, 2}, {1, 900, 5}});
  PartialScanData<5> w;
  ASSERT_TRUE(w.Set(linetest::At(line, 1)));
  EXPECT_EQ(w.contrast, 800u);
  EXPECT_EQ(w.elements[0].weight, ((800 >> 2) & 0xFF) * 20 + 1);
  EXPECT_EQ(w.elements[2].weight, ((200 >> 2) & 0xFF) * 10 + 1);
  EXPECT_EQ(w.weakestBlackIndex, 2);
  EXPECT_FALSE(w.preferWhite);
}

TEST(ScanWindow, DeleteNoiseMergesASpeckIntoItsBar) {
  // bar, thin bright speck, bar, space, bar ... : the speck splits one bar in two.
  const auto line = Line({{1, 900, 9}, {0, 100, 3}, {1, 240, 1}, {0, 100, 3}, {1, 900, 4}, {0, 100, 2},
                          {1, 900, 4}, {0, 100, 2}, {1, 900, 9}});
  PartialScanData<5> w;
  ASSERT_TRUE(w.Set(linetest::At(line, 1)));
  EXPECT_TRUE(w.preferWhite);
  EXPECT_EQ(w.weakestWhiteIndex, 1);
  ASSERT_TRUE(w.DeleteNoise());
  EXPECT_EQ(w.elements[0].begin, 90);
  EXPECT_EQ(w.elements[0].end, 160);  // the two halves and the speck
  EXPECT_TRUE(w.elements[1].bright);
  EXPECT_EQ(w.elements[1].Width(), 40);
  EXPECT_FALSE(w.Delete(0, false));
}

TEST(ScanWindow, MarginCountsFromTheWindowToTheFirstIntrusion) {
  // ground, speck, quiet zone of 10, window of 3, the rest.
  const auto line = Line({{1, 900, 8}, {0, 100, 2}, {1, 900, 10}, {0, 100, 2}, {1, 900, 2}, {0, 100, 2},
                          {1, 900, 8}});
  PartialScanData<3> w;
  ASSERT_TRUE(w.Set(linetest::At(line, 3)));
  EXPECT_TRUE(w.CheckMargin(100, false, false, 0));
  EXPECT_FALSE(w.CheckMargin(101, false, false, 0));
  EXPECT_TRUE(w.CheckMargin(1000, false, false, 1));  // the line ends before a second intrusion
  EXPECT_TRUE(w.CheckMargin(80, true, false, 0));    // the line ends inside the trailing zone
}

TEST(ScanWindow, NextCharacterStepsOverTheGapInEitherDirection) {
  // Quiet zone, two characters of bar space bar space bar with a one-module gap, quiet zone.
  const auto line = Line({{1, 900, 10}, {0, 100, 1}, {1, 900, 1}, {0, 100, 3}, {1, 900, 1}, {0, 100, 1},
                          {1, 900, 1}, {0, 100, 3}, {1, 900, 1}, {0, 100, 1}, {1, 900, 1}, {0, 100, 1},
                          {1, 900, 10}});
  PartialScanData<5> w;
  ASSERT_TRUE(w.Set(linetest::At(line, 1)));
  ASSERT_TRUE(w.SetNextCharRunLengthData(0, 10000));
  EXPECT_EQ(w.elements[0].begin, line[7].begin);
  EXPECT_EQ(w.elements[4].end, line[11].end);
  // Read from the far end: the second character first, then back over the gap to the first.
  PartialScanData<5> r;
  ASSERT_TRUE(r.ReverceSet(linetest::At(line, 11)));
  EXPECT_EQ(r.elements[0].begin, line[7].begin);
  PartialScanData<5> after;
  ASSERT_TRUE(after.ReverceSetNextCharRunLengthData(r, 0, 10000));
  ASSERT_TRUE(r.ReverceSetNextCharRunLengthData(0, 10000));
  for (const PartialScanData<5>* x : {&r, &after}) {
    EXPECT_EQ(x->elements[0].begin, line[1].begin);
    EXPECT_EQ(x->elements[4].end, line[5].end);
  }
}

TEST(ScanWindow, NextCharacterAfterAnotherWindowStartsLikeItsLastElement) {
  // A window of bar space bar space: after the gap (a bar) the next character starts light.
  const auto line = Line({{1, 900, 10}, {0, 100, 1}, {1, 900, 2}, {0, 100, 1}, {1, 900, 2}, {0, 100, 1},
                          {1, 900, 2}, {0, 100, 1}, {1, 900, 2}, {0, 100, 1}, {1, 900, 10}, {0, 100, 1}});
  PartialScanData<4> first;
  ASSERT_TRUE(first.Set(linetest::At(line, 1)));
  PartialScanData<4> next;
  ASSERT_TRUE(next.SetNextCharRunLengthData(first, 0, 10000));
  EXPECT_EQ(next.elements[0].begin, line[6].begin);
  EXPECT_TRUE(next.elements[0].bright);
}

TEST(ScanWindow, BackwardSettersMirrorTheForwardOnes) {
  // Element k: 0 quiet zone [0,100], bars at odd k; 7 is [190,210], 5 [170,180], 3 [130,140].
  const auto line = Line({{1, 900, 10}, {0, 100, 2}, {1, 900, 1}, {0, 100, 1}, {1, 900, 3}, {0, 100, 1},
                          {1, 900, 1}, {0, 100, 2}, {1, 900, 1}, {0, 100, 1}, {1, 900, 10}});
  // The last bar that ends before 215, read from its end: elements 5 to 7.
  PartialScanData<3> w;
  ASSERT_TRUE(w.ReverceSet(linetest::At(line, 0), false, 215, 800, 0, 10000));
  EXPECT_EQ(w.elements[0].begin, 170);
  EXPECT_EQ(w.elements[2].end, 210);
  EXPECT_EQ(w.previousLevel, 900);  // element 8, just after the window
  PartialScanData<3> low;
  EXPECT_FALSE(low.ReverceSet(linetest::At(line, 0), false, 215, 100, 0, 10000));  // contrast 8 times too big

  struct Case {
    const char* what;
    int begin, end;  // of the new window
  };
  const Case cases[] = {{"directly before", 120, 170}, {"one element kept", 130, 180}};
  for (const Case& c : cases) {
    PartialScanData<3> next;
    const bool ok = c.begin == 120 ? next.ReverceSetNextRunLengthData(w, 0, 10000) : next.ReverceSet(w, 1, 0, 10000);
    ASSERT_TRUE(ok) << c.what;
    EXPECT_EQ(next.elements[0].begin, c.begin) << c.what;
    EXPECT_EQ(next.elements[2].end, c.end) << c.what;
  }
}

TEST(ScanWindow, MinWidthOfAnEmptyWindowIsAllOnes) {
  struct Empty : CommonPartialScanData {
    Empty() : CommonPartialScanData(nullptr, 0, 0) {}
  } e;
  EXPECT_EQ(e.GetMinWidth(), 0xFFFFFFFFu);
}

TEST(ScanWindow, CorrectLeavesALowContrastWindowAlone) {
  const auto line = Line({{1, 900, 5}, {0, 100, 2}, {1, 900, 2}, {0, 100, 2}, {1, 900, 5}});
  PartialScanData<3> w;
  ASSERT_TRUE(w.Set(linetest::At(line, 1)));
  PartialScanData<3> copy = w;
  copy.maxWhite = copy.minBlack + 3;
  PartialScanData<3> before = copy;
  copy.Correct();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(copy.elements[i].begin, before.elements[i].begin);
  w.Correct();
  EXPECT_EQ(w.elements[0].level, w.minBlack);
  EXPECT_EQ(w.elements[1].level, w.maxWhite);
}

// A window leaves its element storage as the stack had it: what a decoder reads it must have filled.
// Every decoder of the set at every candidate of camera lines reads alike after the stack beneath
// was left all zeros and all ones.
[[gnu::noinline]] void Scribble(unsigned char value) {
  volatile unsigned char junk[32768];
  for (unsigned i = 0; i < sizeof junk; ++i) junk[i] = value;
}

[[gnu::noinline]] linetest::LineRead ReadOver(unsigned char value, const BarSymbolDecoder& decoder,
                                              RateForTuningCalculator& tuning, const std::vector<ScanElement>& line,
                                              std::size_t at) {
  Scribble(value);
  return linetest::ReadLine(decoder, tuning, line, at);
}

TEST(ScanWindow, DecodersReadNoStorageTheyDidNotFill) {
  linetest::Property prop;
  RateForTuningCalculator tuning;
  const LinearDecoderSet set(prop.p, tuning);
  const struct {
    int symbology;
    const char* data;
  } symbols[] = {{BARCODE_CODE128, "Window 128"}, {BARCODE_CODE39, "WINDOW39"}, {BARCODE_CODE93, "WINDOW93"},
                 {BARCODE_CODABAR, "A1234B"},     {BARCODE_C25INTER, "12345678"}, {BARCODE_EANX, "5901234123457"},
                 {BARCODE_UPCE, "0123456"},       {BARCODE_DBAR_LTD, "0123456789012"}, {BARCODE_MSI_PLESSEY, "1234567"},
                 {BARCODE_TELEPEN, "Telepen"},    {BARCODE_CODE11, "123-45"}};
  std::vector<std::vector<ScanElement>> lines;
  for (const auto& s : symbols) {
    const auto runs = linetest::ZintRuns(s.symbology, s.data);
    ASSERT_FALSE(runs.empty()) << s.data;
    lines.push_back(linetest::MakeLine(runs, linetest::Look(2.0, 1.2, 8)));
    lines.push_back(linetest::MakeLine(runs, linetest::Look(1.6, 0.0, 0, true)));
  }
  lines.push_back(linetest::MakeLine(linetest::ZintRowRuns(BARCODE_PDF417, "Window rows", 3).at(1),
                                     linetest::Look(2.2, 0.8, 6)));
  int reads = 0;
  for (std::size_t l = 0; l < lines.size(); ++l) {
    for (std::size_t at = 1; at + 1 < lines[l].size(); ++at) {
      for (unsigned d = 0; d < set.Count(); ++d) {
        const BarSymbolDecoder& decoder = set.Decoder(d);
        const linetest::LineRead zeros = ReadOver(0x00, decoder, tuning, lines[l], at);
        const linetest::LineRead ones = ReadOver(0xFF, decoder, tuning, lines[l], at);
        const std::string where = "line " + std::to_string(l) + " at " + std::to_string(at) + " decoder " +
                                  std::to_string(d);
        ASSERT_EQ(zeros.ok, ones.ok) << where;
        ASSERT_EQ(zeros.symbols, ones.symbols) << where;
        ASSERT_EQ(zeros.reversed, ones.reversed) << where;
        ASSERT_EQ(zeros.inverted, ones.inverted) << where;
        ASSERT_EQ(zeros.text, ones.text) << where;
        ASSERT_EQ(zeros.symbology, ones.symbology) << where;
        reads += zeros.ok;
      }
    }
  }
  EXPECT_GT(reads, 10);  // symbols do read
}

}  // namespace
}  // namespace scan_window_test
