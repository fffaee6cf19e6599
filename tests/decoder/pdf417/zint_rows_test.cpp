// The codeword table against an encoder: every codeword zint prints is found in the row's cluster,
// the row indicators carry the symbol's size, and the values read back pass the symbol's
// Reed-Solomon check, which a single wrong value in the table would break.
#include <gtest/gtest.h>
#include <zint.h>

#include <string>
#include <vector>

#include "line_kit.h"
#include "pdf417/pdf_character.h"

namespace zint_rows_test {
namespace {

using namespace DEC2DZarn;

// Packs one codeword's eight runs into a number, first module highest: even runs are bars and give
// 0 bits, odd runs are spaces and give 1 bits. Runs 8 1 1 1 1 1 1 3 become 00000000101010111.
unsigned PatternOf(const std::vector<int>& runs, std::size_t at) {
  unsigned pattern = 0;
  for (std::size_t k = 0; k < 8; ++k) {
    for (int m = 0; m < runs[at + k]; ++m) pattern = pattern << 1 | (k % 2);
  }
  return pattern;
}

// The codeword polynomial vanishes at 3^1 .. 3^k modulo 929.
bool PassesReedSolomon(const std::vector<unsigned>& c, unsigned k) {
  unsigned x = 1;
  for (unsigned j = 1; j <= k; ++j) {
    x = x * 3 % 929;
    unsigned acc = 0;
    // Horner's rule, the first codeword being the highest coefficient. With values below 929 the
    // sum peaks at 928 * 928 + 928, far from overflow.
    for (unsigned v : c) acc = (acc * x + v) % 929;
    if (acc != 0) return false;
  }
  return true;
}

TEST(PdfZintRows, CodewordsReadBackThroughTheTable) {
  PDFCharacterTable::Initialize();
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  const struct {
    std::string data;
    int columns;
  } cases[] = {{"PDF417", 2}, {"Hello, PDF417 row reader 0123456789", 4}, {bytes, 6},
               {std::string(120, '7'), 3}, {bytes + bytes, 12}, {"a", 1}};
  for (const auto& c : cases) {
    const auto rows = linetest::ZintRowRuns(BARCODE_PDF417, c.data, c.columns);
    ASSERT_FALSE(rows.empty());
    const unsigned nRows = static_cast<unsigned>(rows.size()), cols = static_cast<unsigned>(c.columns);
    std::vector<unsigned> codewords, left, right;
    for (unsigned r = 0; r < nRows; ++r) {
      const auto& runs = rows[r];
      // Start pattern 8 runs, stop pattern 9, and 8 for each codeword and indicator: 49 runs at
      // two columns.
      ASSERT_EQ(runs.size(), 8 + 8 * (cols + 2) + 9) << "row " << r;
      const unsigned cluster = r % 3 * 3;
      for (unsigned k = 0; k < cols + 2; ++k) {
        const unsigned pattern = PatternOf(runs, 8 + 8 * k);
        const unsigned value = PDFCharacterTable::Value(pattern);
        ASSERT_NE(value, PDFCharacterTable::kNone) << "row " << r << " codeword " << k;
        unsigned back = 0;
        // The value alone does not name its cluster; rebuilding the pattern for this row's cluster
        // shows a mismatch.
        ASSERT_TRUE(PDFCharacterTable::ValueAndClusterToPattern(value, cluster, back));
        ASSERT_EQ(back, pattern) << "row " << r << " codeword " << k << " not of cluster " << cluster;
        (k == 0 ? left : k == cols + 1 ? right : codewords).push_back(value);
      }
    }
    // The first codeword counts itself and the data but not the check codewords. A length above n
    // wraps k to a huge number, which the upper limit below refuses.
    const unsigned n = nRows * cols, length = codewords[0], k = n - length;
    ASSERT_TRUE(k >= 2 && k <= 512 && (k & (k - 1)) == 0) << c.data.size() << ": " << k << " check codewords";
    EXPECT_TRUE(PassesReedSolomon(codewords, k)) << c.data.size();
    // k is 2 to the power level + 1: eight check codewords stop at level 2.
    unsigned level = 0;
    while ((2u << level) < k) ++level;
    for (unsigned r = 0; r < nRows; ++r) {
      const unsigned base = 30 * (r / 3), rowsPart = (nRows - 1) / 3, levelPart = level * 3 + (nRows - 1) % 3;
      // The right side carries the same three parts one row later. Ten rows, two columns and level
      // 2 give row 4 30 + 6 = 36 on the left and 30 + 3 = 33 on the right.
      const unsigned l[3] = {rowsPart, levelPart, cols - 1}, rt[3] = {cols - 1, rowsPart, levelPart};
      EXPECT_EQ(left[r], base + l[r % 3]) << "row " << r;
      EXPECT_EQ(right[r], base + rt[r % 3]) << "row " << r;
    }
  }
}

}  // namespace
}  // namespace zint_rows_test
