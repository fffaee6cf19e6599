// The Code 93 character recognition against its straightforward form (module splits put back in
// position order by sorting), and the start/stop search's early refusal against "the full reading,
// then the value compared": on every window of camera lines of Code 93 symbols, on the windows their
// noise deletions leave, and on windows with random weights (equal ones included).
#include <gtest/gtest.h>
#include <zint.h>

#include <cstdint>
#include <random>
#include <vector>

#include "line_kit.h"
#include "linear/code93.h"
#include "linear/module_width.h"

namespace DEC2DZarn {
namespace {

namespace reference {

struct Split {
  int bars[3];
  int spaces[3];
};

Split Distribute(const MagnitudeAndIndex* bars, const MagnitudeAndIndex* spaces, unsigned barTotal) {
  MagnitudeAndIndex b[3] = {bars[0], bars[1], bars[2]}, s[3] = {spaces[0], spaces[1], spaces[2]};
  VirtualArray<MagnitudeAndIndex> bv{b, 3}, sv{s, 3};
  MagnitudeAndIndex::CalcUnitWidth(bv, barTotal, 1, 4, 0);
  MagnitudeAndIndex::CalcUnitWidth(sv, 9 - barTotal, 1, 4, 0);
  MagnitudeAndIndex::SortByIndex(bv);
  MagnitudeAndIndex::SortByIndex(sv);
  Split out;
  for (int i = 0; i < 3; ++i) {
    out.bars[i] = static_cast<int>(b[i].moduleCount);
    out.spaces[i] = static_cast<int>(s[i].moduleCount);
  }
  return out;
}

bool CalcBarSymbol(const CommonPartialScanData& w, bool reversed, BarSymbol& out) {
  const int barParity = reversed ? 1 : 0;
  MagnitudeAndIndex bars[3], spaces[3];
  int barWidths[3], spaceWidths[3];
  for (int i = 0; i < 6; ++i) {
    const PartialScanElement& e = w.elements[i];
    const MagnitudeAndIndex r{i, 0, e.weight, e.Width(), e.length};
    if (i % 2 == barParity) {
      bars[i / 2] = r;
      barWidths[i / 2] = e.Width();
    } else {
      spaces[i / 2] = r;
      spaceWidths[i / 2] = e.Width();
    }
  }
  VirtualArray<MagnitudeAndIndex> bv{bars, 3}, sv{spaces, 3};
  MagnitudeAndIndex::SortByMagnitude(bv);
  MagnitudeAndIndex::SortByMagnitude(sv);
  const Split a = Distribute(bars, spaces, 3), b = Distribute(bars, spaces, 4), c = Distribute(bars, spaces, 5),
              d = Distribute(bars, spaces, 6);
  Split first, second, result;
  Code93PartialScanData::SelectPatternCandidate(a.bars, a.spaces, c.bars, c.spaces, barWidths, spaceWidths,
                                                first.bars, first.spaces);
  Code93PartialScanData::SelectPatternCandidate(b.bars, b.spaces, d.bars, d.spaces, barWidths, spaceWidths,
                                                second.bars, second.spaces);
  auto sum = [](const int* v) { return v[0] + v[1] + v[2]; };
  if (sum(first.bars) == 3 && sum(second.bars) == 6) {
    const bool even = d.bars[0] == 2 && d.bars[1] == 2 && d.bars[2] == 2;
    result = even ? a : d;
  } else {
    Code93PartialScanData::SelectPatternCandidate(first.bars, first.spaces, second.bars, second.spaces, barWidths,
                                                  spaceWidths, result.bars, result.spaces);
  }
  MagnitudeAndIndex pb[3], ps[3];
  for (int i = 0; i < 3; ++i) {
    pb[i] = MagnitudeAndIndex{2 * i + barParity, static_cast<std::uint32_t>(result.bars[i]), 0, 0, 0};
    ps[i] = MagnitudeAndIndex{2 * i + 1 - barParity, static_cast<std::uint32_t>(result.spaces[i]), 0, 0, 0};
  }
  unsigned value = 0;
  if (!MagnitudeAndIndex::CalcPattern(VirtualArray<const MagnitudeAndIndex>{pb, 3},
                                      VirtualArray<const MagnitudeAndIndex>{ps, 3}, reversed, value)) {
    return false;
  }
  out.value = value;
  out.begin = w.elements[0].begin;
  out.end = w.elements[5].end;
  out.moduleWidth = static_cast<std::uint32_t>((out.end - out.begin) / 9);
  out.contrast = w.contrast;
  out.flag = 0;
  return true;
}

}  // namespace reference

struct Counts {
  unsigned reads = 0, starts = 0;
};

void ExpectSame(const Code93PartialScanData& w, Counts& n) {
  for (bool reversed : {false, true}) {
    BarSymbol fast{}, plain{}, start{};
    const bool ok = w.CalcBarSymbol(reversed, fast);
    ASSERT_EQ(ok, reference::CalcBarSymbol(w, reversed, plain));
    const bool isStart = w.CalcStartStopBarSymbol(reversed, start);
    ASSERT_EQ(isStart, ok && plain.value == Code93Decoder::kStartStop);
    if (!ok) continue;
    ++n.reads;
    ASSERT_EQ(fast.value, plain.value);
    EXPECT_EQ(fast.begin, plain.begin);
    EXPECT_EQ(fast.end, plain.end);
    EXPECT_EQ(fast.moduleWidth, plain.moduleWidth);
    EXPECT_EQ(fast.contrast, plain.contrast);
    if (!isStart) continue;
    ++n.starts;
    EXPECT_EQ(start.value, plain.value);
    EXPECT_EQ(start.begin, plain.begin);
    EXPECT_EQ(start.end, plain.end);
  }
}

TEST(Code93Differential, RecognitionMatchesThePlainFormOnCameraLines) {
  const char* texts[] = {"CODE 93", "12345", "A-Z $/+%", "abc"};
  Counts n;
  for (const char* text : texts) {
    const auto runs = linetest::ZintRuns(BARCODE_CODE93, text);
    for (const linetest::LineLook& look : linetest::CameraLooks()) {
      const auto line = linetest::MakeLine(runs, look);
      for (std::size_t at = 1; at + 7 < line.size(); ++at) {
        Code93PartialScanData w;
        if (!w.Set(linetest::At(line, at))) continue;
        int rounds = 0;
        do {
          ExpectSame(w, n);
        } while (++rounds < 8 && w.DeleteNoise());
      }
    }
  }
  EXPECT_GT(n.reads, 1000u);
  EXPECT_GT(n.starts, 20u);
}

TEST(Code93Differential, RecognitionMatchesThePlainFormOnRandomWeights) {
  std::mt19937 random(93);
  const auto line = linetest::MakeLine(linetest::ZintRuns(BARCODE_CODE93, "RANDOM"), linetest::Look(2.0, 0, 0));
  Counts n;
  for (int trial = 0; trial < 60000; ++trial) {
    Code93PartialScanData w;
    ASSERT_TRUE(w.Set(linetest::At(line, 13 + trial % 20)));
    // Small ranges make equal weights common; some windows are start/stop-like by construction.
    const int range = trial % 3 == 0 ? 4 : (trial % 3 == 1 ? 40 : 4000);
    static const int kStartModules[6] = {1, 1, 1, 1, 4, 1};
    for (int k = 0; k < w.count; ++k) {
      const int modules = trial % 4 == 0 ? kStartModules[(trial / 4) % 2 == 0 ? k : 5 - k] : 1 + static_cast<int>(random() % 4);
      w.elements[k].begin = k == 0 ? 0 : w.elements[k - 1].end;
      w.elements[k].end = w.elements[k].begin + modules * 8 + static_cast<std::int32_t>(random() % 5);
      w.elements[k].weight = trial % 4 == 0 ? modules * 100 + static_cast<std::int32_t>(random() % range)
                                            : static_cast<std::int32_t>(random() % range) + 1;
    }
    ExpectSame(w, n);
  }
  EXPECT_GT(n.reads, 10000u);
  EXPECT_GT(n.starts, 1000u);
}

}  // namespace
}  // namespace DEC2DZarn
