// The Telepen start window's test, which turns most windows down on the bars' weights before any
// classification, against its plain form (both groups classified, the pattern looked up): the same
// answer, symbol and thresholds along chains of noise deletions on random lines and picture rows, and
// on windows whose bar weights sit at, just over and just under the bound. Beside it the bound's
// claim itself: no window it turns down classifies its bars as the last one alone wide.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "linear/module_width.h"
#include "linear/telepen.h"

#ifdef CORPUS_INPUTS
#include "picture_rows.h"
// The build with the pictures runs only the picture tests; every other test is its twin's.
#define SKIP_WITH_PICTURES() GTEST_SKIP() << "run by the test without pictures"
#else
#define SKIP_WITH_PICTURES() (void)0
#endif

namespace DEC2DZarn {
namespace telepen_start_differential_test {
namespace {

using LineIterator = CommonPartialScanData::LineIterator;

namespace plain {

unsigned Interleave(unsigned first, unsigned second) {
  unsigned out = 0;
  for (unsigned k = 0; k < 12; ++k) {
    const unsigned bit = k % 2 == 0 ? (first >> (5 - k / 2)) & 1u : (second >> (5 - k / 2)) & 1u;
    out = (out << 1) | bit;
  }
  return out;
}

bool BarsAloneLastWide(const CommonPartialScanData& w) {
  TwoValuePattern bars{};
  bool doubtful = false;
  return CommonTwoValuePartialScanData::CalcPattern(w, INT32_MIN, INT32_MAX, false, 0, 2, 6, 0, bars, doubtful) &&
         !doubtful && bars.pattern == 1u;
}

bool StartBarSymbol(const TelepenPartialScanData& w, BarSymbol& out, unsigned& barReference,
                    unsigned& spaceReference) {
  if (w.count != 12) return false;
  TwoValuePattern bars{}, spaces{};
  bool doubtful = false;
  if (!CommonTwoValuePartialScanData::CalcPattern(w, INT32_MIN, INT32_MAX, false, 0, 2, 6, 0, bars, doubtful) ||
      doubtful || bars.pattern != 1u) {
    return false;
  }
  if (!CommonTwoValuePartialScanData::CalcPattern(w, INT32_MIN, INT32_MAX, false, 1, 2, 6, 0, spaces, doubtful) ||
      doubtful) {
    return false;
  }
  const unsigned pattern = Interleave(bars.pattern, spaces.pattern);
  if (pattern == 0x003) {
    out.value = TelepenDecoder::kStart;
  } else if (pattern == 0x006 || pattern == 0x007) {
    out.value = TelepenDecoder::kStop;
  } else {
    return false;
  }
  barReference = bars.wideWeight - bars.narrowWeight;
  spaceReference = spaces.wideWeight - spaces.narrowWeight;
  out.begin = w.elements[0].begin;
  out.end = w.elements[11].end;
  out.moduleWidth = static_cast<std::uint32_t>((out.end - out.begin) / 16);
  out.contrast = w.contrast;
  out.flag = 0;
  return true;
}

}  // namespace plain

void ExpectSameStart(const TelepenPartialScanData& w, const std::string& where) {
  BarSymbol fast{}, slow{};
  unsigned fastBar = 7, fastSpace = 7, slowBar = 7, slowSpace = 7;
  const bool fastFound = w.CalcStartBarSymbol(fast, fastBar, fastSpace);
  const bool slowFound = plain::StartBarSymbol(w, slow, slowBar, slowSpace);
  ASSERT_EQ(fastFound, slowFound) << where;
  if (!w.LastBarMayStandAlone()) {
    ASSERT_FALSE(plain::BarsAloneLastWide(w)) << where;
  }
  if (!fastFound) return;
  ASSERT_EQ(fast.value, slow.value) << where;
  ASSERT_EQ(fast.begin, slow.begin) << where;
  ASSERT_EQ(fast.end, slow.end) << where;
  ASSERT_EQ(fast.moduleWidth, slow.moduleWidth) << where;
  ASSERT_EQ(fast.contrast, slow.contrast) << where;
  ASSERT_EQ(fastBar, slowBar) << where;
  ASSERT_EQ(fastSpace, slowSpace) << where;
}

// Every chain of deletions from every position of the line, as the start search walks it.
void ExpectSameAlongChains(const std::vector<ScanElement>& line, const std::string& what) {
  if (line.empty()) return;
  const ScanElement* first = line.data();
  const ScanElement* last = line.data() + line.size() - 1;
  for (const LineIterator& walk : {LineIterator::Forward(first, last), LineIterator::Backward(last, first)}) {
    for (std::size_t at = 0; at < line.size(); ++at) {
      LineIterator it = walk;
      it.current = walk.step > 0 ? first + at : last - at;
      TelepenPartialScanData w(12);
      if (!w.Set(it)) continue;
      for (int window = 0; window < 60; ++window) {
        ExpectSameStart(w, what + " at " + std::to_string(at) + (walk.step > 0 ? " walk+" : " walk-") + " window " +
                               std::to_string(window));
        if (::testing::Test::HasFatalFailure()) return;
        if (!w.DeleteNoise()) break;
      }
    }
  }
}

struct LineKind {
  const char* name;
  int levelSteps;  // distinct levels
  int widthRange;
  int wideEvery;   // every so many bars one three modules wide (0: widths at random)
};

std::vector<ScanElement> RandomLine(const LineKind& kind, std::mt19937& rng) {
  std::vector<ScanElement> line;
  bool bright = rng() % 2 == 0;
  std::int32_t x = 0;
  const int length = 14 + static_cast<int>(rng() % 80);
  for (int i = 0; i < length; ++i) {
    std::int32_t width = 1 + static_cast<std::int32_t>(rng() % static_cast<unsigned>(kind.widthRange));
    if (kind.wideEvery != 0) width = (i / 2) % kind.wideEvery == 0 ? 3 * kind.widthRange : kind.widthRange;
    const std::int32_t step = 1024 / kind.levelSteps;
    const std::int32_t base = static_cast<std::int32_t>(rng() % static_cast<unsigned>(kind.levelSteps)) * step;
    // Light runs lean light and dark runs dark, as on a printed line, with overlaps at few levels.
    const std::int32_t level = bright ? std::max(base, 1023 - base) : std::min(base, 1023 - base);
    line.push_back(ScanElement{bright, level, x, x + width, width});
    x += width;
    bright = !bright;
  }
  return line;
}

TEST(TelepenStartDifferential, MatchesThePlainFormAlongChainsOfRandomLines) {
  SKIP_WITH_PICTURES();
  const LineKind kinds[] = {
      {"few levels, random widths", 4, 20, 0},   {"many levels, random widths", 1024, 20, 0},
      {"many levels, narrow", 1024, 4, 0},       {"start-like, every sixth bar wide", 8, 6, 6},
      {"start-like, every other bar wide", 16, 5, 2},
  };
  std::mt19937 rng(2611);
  for (const LineKind& kind : kinds) {
    for (int trial = 0; trial < 25; ++trial) {
      ExpectSameAlongChains(RandomLine(kind, rng), std::string(kind.name) + " trial " + std::to_string(trial));
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
}

// Bar weights (elements 0, 2, ..., 10) written into a filled window: the last bar's rise over the
// one before it against a fifth of the bars' range, at the bound, one over and one under, with ties
// and a flat group; and random small weights, which tie often.
TEST(TelepenStartDifferential, MatchesThePlainFormAtTheBound) {
  SKIP_WITH_PICTURES();
  struct Case {
    const char* name;
    std::int32_t bars[6];
  };
  const Case cases[] = {
      {"start, clear", {10, 11, 10, 12, 10, 40}},
      {"rise a fifth of the range", {0, 5, 5, 5, 5, 10}},
      {"rise just under a fifth", {0, 6, 6, 6, 6, 10}},
      {"evenly rising", {0, 2, 4, 6, 8, 10}},
      {"evenly rising, last short", {0, 2, 4, 6, 9, 10}},
      {"flat", {7, 7, 7, 7, 7, 7}},
      {"last equal to the one before", {3, 1, 2, 1, 9, 9}},
      {"last falls", {3, 1, 2, 1, 9, 4}},
      {"first wide", {40, 10, 11, 10, 12, 10}},
      {"two wide", {10, 40, 10, 11, 10, 40}},
      {"large weights", {2000000000, 1, 1, 1, 1, 2000000000}},
  };
  std::mt19937 rng(313);
  std::vector<ScanElement> line;
  bool bright = false;
  std::int32_t x = 0;
  for (int i = 0; i < 20; ++i) {
    const std::int32_t width = i % 2 == 0 ? 4 + i % 3 : 4;
    line.push_back(ScanElement{bright, bright ? 900 : 100, x, x + width, width});
    x += width;
    bright = !bright;
  }
  LineIterator it = LineIterator::Forward(line.data(), line.data() + line.size() - 1);
  it.current = line.data() + 1;  // the window needs the element before it
  TelepenPartialScanData filled(12);
  ASSERT_TRUE(filled.Set(it));
  for (const Case& c : cases) {
    for (const bool mirrored : {false, true}) {
      TelepenPartialScanData w = filled;
      for (int k = 0; k < 6; ++k) w.elements[2 * k].weight = c.bars[k];
      // The spaces at random around the bars' scale, once plain, once with the last two wide.
      for (int k = 0; k < 6; ++k) w.elements[2 * k + 1].weight = mirrored && k >= 4 ? 40 : 10 + static_cast<int>(rng() % 3);
      ExpectSameStart(w, std::string(c.name) + (mirrored ? " spaces 000011" : " spaces narrow"));
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
  for (int trial = 0; trial < 20000; ++trial) {
    TelepenPartialScanData w = filled;
    const int range = 1 + trial % 9;
    for (int k = 0; k < 12; ++k) w.elements[k].weight = static_cast<std::int32_t>(rng() % static_cast<unsigned>(range));
    if (trial % 3 == 0) w.elements[10].weight += range;
    ExpectSameStart(w, "random weights trial " + std::to_string(trial));
    if (::testing::Test::HasFatalFailure()) return;
  }
}

#ifdef CORPUS_INPUTS
// Rows of real pictures cut into runs at their middle level, each run's level its extreme sample.
TEST(TelepenStartDifferential, MatchesThePlainFormOnPictureRows) {
  const std::string root = CORPUS_INPUTS;
  int pictures = 0;
  for (const char* name : {"/falsepositives-2/15.png", "/code128-2/01.png"}) {
    imagefile::Frame image;
    if (!imagefile::LoadImageFile(root + name, image)) continue;
    ++pictures;
    for (int y = 2; y + 2 < image.height; y += image.height / 6) {
      const std::vector<ScanElement> line = linetest::PictureRowRuns(image, y);
      ExpectSameAlongChains(line, std::string(name) + " row " + std::to_string(y));
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
  if (pictures == 0) GTEST_SKIP() << "no corpus at " << root;
}
#endif

}  // namespace
}  // namespace telepen_start_differential_test
}  // namespace DEC2DZarn
