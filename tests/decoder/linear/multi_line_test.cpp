#include "linear/multi_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace multi_line_test {
namespace {

using namespace DEC2DZarn;

struct Rec {
  std::uint32_t pattern;
  std::int32_t begin;
  std::uint32_t moduleWidth;
  std::int32_t line;
  std::int32_t end = 0;  // 0: the begin plus 100
};

void Fill(MultiLineBlockData& block, const std::vector<Rec>& records) {
  block.Clear();
  for (const Rec& r : records) {
    const std::int32_t end = r.end != 0 ? r.end : r.begin + 100;
    block.records.Push(BlockRecord{BarSymbol{r.pattern, r.begin, end, r.moduleWidth, 300, 0}, r.line});
  }
}

TEST(MultiLineBlock, AdjustVotesFitsAndKeepsTheRecordsOnTheLines) {
  struct Case {
    const char* what;
    std::vector<Rec> records;
    bool ok;
    unsigned elementWidth;  // the winner's mean module width
    std::vector<std::int32_t> keptLines;
  };
  const Case cases[] = {
      // Four votes each: the heap sort puts the later pattern first, so Q wins and gives the width.
      {"tie",
       {{1, 100, 10, 0}, {1, 102, 10, 1}, {1, 104, 10, 2}, {1, 106, 10, 3},
        {2, 108, 20, 4}, {2, 110, 20, 5}, {2, 112, 20, 6}, {2, 114, 20, 7}},
       true, 20, {0, 1, 2, 3, 4, 5, 6, 7}},
      {"majority",
       {{1, 100, 10, 0}, {1, 102, 10, 1}, {1, 104, 10, 2}, {1, 106, 10, 3}, {1, 108, 10, 4},
        {2, 110, 20, 5}, {2, 112, 20, 6}, {2, 114, 20, 7}},
       true, 10, {0, 1, 2, 3, 4, 5, 6, 7}},
      // One record far off the others' lines is dropped and the rest stay: the lines give the
      // coordinate as a function of the line index, so the outlier cannot tip them over.
      {"outlier",
       {{1, 100, 8, 0}, {1, 102, 8, 1}, {1, 160, 8, 2}, {1, 106, 8, 3}, {1, 108, 8, 4}, {1, 110, 8, 5}},
       true, 8, {0, 1, 3, 4, 5}},
      // The end deviation of line 0 and the begin deviation of line 5 tie (8 each); the lower point
      // goes first, and without it the lines through the rest keep the four records from line 2 on.
      {"tie of deviations",
       {{1, 104, 8, 0, 306}, {1, 105, 8, 1, 300}, {1, 100, 8, 2, 303}, {1, 100, 8, 3, 302}, {1, 104, 8, 4, 311},
        {1, 108, 8, 5, 308}},
       true, 8, {2, 3, 4, 5}},
      {"three votes", {{1, 100, 8, 0}, {1, 102, 8, 1}, {1, 104, 8, 2}}, false, 0, {}},
  };
  for (const Case& c : cases) {
    MultiLineBlockData block;
    Fill(block, c.records);
    EXPECT_EQ(block.Adjust(nullptr), c.ok) << c.what;
    if (!c.ok) continue;
    EXPECT_EQ(block.elementWidth, c.elementWidth) << c.what;
    std::vector<std::int32_t> lines;
    for (const BlockRecord* r = block.records.first; r <= block.records.top; ++r) lines.push_back(r->line);
    EXPECT_EQ(lines, c.keptLines) << c.what;
  }
}

}  // namespace
}  // namespace multi_line_test
