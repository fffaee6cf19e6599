// The fast OCR G2 reader's bar-code rejection on character records.
#include "ocr/fast_ocrg2_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace DEC2DZarn {
namespace fast_ocrg2_reader_test {
namespace {

// A record of a cell at x with width w and height h, on the baseline y = 100.
CharacterOptionalData Cell(int x, int w, int h) {
  CharacterOptionalData d{};
  d.corners[0] = Point{x, 100 - h};
  d.corners[1] = Point{x + w, 100 - h};
  d.corners[2] = Point{x + w, 100};
  d.corners[3] = Point{x, 100};
  d.width = w;
  d.height = h;
  d.correlation = 60000;
  return d;
}

TEST(FastOcrG2ReaderTest, BarCodeRejection) {
  struct Case {
    const char* name;
    std::vector<CharacterOptionalData> cells;
    bool negative;
    bool bars;
  };
  const Case cases[] = {
      {"bars of one height", {Cell(0, 2, 40), Cell(5, 2, 40), Cell(10, 3, 40), Cell(15, 2, 40), Cell(20, 2, 40)}, false, true},
      {"ordinary text", {Cell(0, 20, 40), Cell(25, 20, 40), Cell(50, 3, 40), Cell(58, 20, 40), Cell(83, 20, 40)}, false, false},
      {"one narrow character", {Cell(0, 20, 40), Cell(25, 4, 40), Cell(34, 20, 40)}, false, false},
      {"thin bar shorter than its neighbour", {Cell(0, 1, 40), Cell(2, 1, 30), Cell(4, 1, 40)}, false, true},
      {"bars far apart", {Cell(0, 2, 40), Cell(30, 2, 40), Cell(60, 2, 40), Cell(90, 2, 40)}, false, false},
      {"one record", {Cell(0, 2, 40)}, false, false},
  };
  for (const Case& c : cases) {
    std::vector<CharacterOptionalData> cells = c.cells;
    auto records = StackInterface<CharacterOptionalData>::Over(cells.data(), static_cast<unsigned>(cells.size()));
    for (const auto& cell : c.cells) records.Push(cell);
    char t[8] = "IIIIIII";
    auto text = StackInterface<char>::Over(t, 8);
    EXPECT_EQ(FastOCRG2LineReader::CheckIsBarCode(false, c.negative, text, records), c.bars) << c.name;
  }
}

TEST(FastOcrG2ReaderTest, BarCoverageAndPolarity) {
  // Narrow marks, evenly tall, that cover less than 5/11 of their run: not bars on dark-on-light,
  // bars when light on dark (the coverage is not tested then).
  std::vector<CharacterOptionalData> cells = {Cell(0, 3, 40), Cell(8, 3, 40), Cell(16, 3, 40), Cell(24, 3, 40)};
  auto records = StackInterface<CharacterOptionalData>::Over(cells.data(), 4);
  for (unsigned i = 0; i < 4; ++i) records.Push(cells[i]);
  char t[4] = {'I', 'I', 'I', 'I'};
  auto text = StackInterface<char>::Over(t, 4);
  EXPECT_FALSE(FastOCRG2LineReader::CheckIsBarCode(false, false, text, records));
  EXPECT_TRUE(FastOCRG2LineReader::CheckIsBarCode(false, true, text, records));
}

}  // namespace
}  // namespace fast_ocrg2_reader_test
}  // namespace DEC2DZarn
