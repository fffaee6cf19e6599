#include "linear/multi_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace DEC2DZarn;

struct Rec {
  std::uint32_t pattern;
  std::int32_t begin;
  std::uint32_t moduleWidth;
  std::int32_t line;
};

void Fill(MultiLineBlockData& block, const std::vector<Rec>& records) {
  block.Clear();
  for (const Rec& r : records) {
    block.records.Push(BlockRecord{BarSymbol{r.pattern, r.begin, r.begin + 100, r.moduleWidth, 300, 0}, r.line});
  }
}

TEST(MultiLineBlock, AdjustVotesFitsAndKeepsTheRecordsOnTheLines) {
  struct Case {
    const char* what;
    std::vector<Rec> records;
    bool ok;
    unsigned elementWidth;  // the winner's mean module width
    unsigned kept;
  };
  const Case cases[] = {
      // Four votes each: the heap sort puts the later pattern first, so Q wins and gives the width.
      {"tie",
       {{1, 100, 10, 0}, {1, 102, 10, 1}, {1, 104, 10, 2}, {1, 106, 10, 3},
        {2, 108, 20, 4}, {2, 110, 20, 5}, {2, 112, 20, 6}, {2, 114, 20, 7}},
       true, 20, 8},
      {"majority",
       {{1, 100, 10, 0}, {1, 102, 10, 1}, {1, 104, 10, 2}, {1, 106, 10, 3}, {1, 108, 10, 4},
        {2, 110, 20, 5}, {2, 112, 20, 6}, {2, 114, 20, 7}},
       true, 10, 8},
      // One record far off the others' lines is dropped and the rest stay: the lines give the
      // coordinate as a function of the line index, so the outlier cannot tip them over.
      {"outlier",
       {{1, 100, 8, 0}, {1, 102, 8, 1}, {1, 160, 8, 2}, {1, 106, 8, 3}, {1, 108, 8, 4}, {1, 110, 8, 5}},
       true, 8, 5},
      {"three votes", {{1, 100, 8, 0}, {1, 102, 8, 1}, {1, 104, 8, 2}}, false, 0, 0},
  };
  for (const Case& c : cases) {
    MultiLineBlockData block;
    Fill(block, c.records);
    EXPECT_EQ(block.Adjust(nullptr), c.ok) << c.what;
    if (!c.ok) continue;
    EXPECT_EQ(block.elementWidth, c.elementWidth) << c.what;
    EXPECT_EQ(block.records.Count(), c.kept) << c.what;
  }
}

}  // namespace
