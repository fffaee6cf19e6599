// The gap binarization's faster loops against its plain form, kept here as the oracle: window
// records from sorted levels and the cell test through CalcWhiteOrBlack, on random maps of 10-bit
// levels with few or many distinct values, wider levels, and every window shape up to 64 cells.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "core/binarization.h"

namespace DEC2DZarn {
namespace {

// ---- The plain form, as it stood before its loops were tightened. ----

void PlainGapAndThreshold(const CommonLuminanceMap& map, const Point& p, const Vector& size, GapAndThreshold& out) {
  std::vector<int> a;
  for (int y = p.y; y < p.y + size.y; ++y) {
    for (int x = p.x; x < p.x + size.x; ++x) {
      if (a.size() < BinarizationSubroutine::kMaxWindowCells) a.push_back(map.At(static_cast<unsigned>(x), static_cast<unsigned>(y)));
    }
  }
  const int n = static_cast<int>(a.size());
  for (int i = 1; i < n; ++i) {
    const int v = a[static_cast<unsigned>(i)];
    int j = i;
    for (; j > 0 && a[static_cast<unsigned>(j - 1)] > v; --j) a[static_cast<unsigned>(j)] = a[static_cast<unsigned>(j - 1)];
    a[static_cast<unsigned>(j)] = v;
  }
  out.gap = 0;
  out.threshold = n > 0 ? static_cast<std::uint16_t>(a[0]) : 0;
  for (int i = 0; i + 1 < n; ++i) {
    const std::uint16_t d = static_cast<std::uint16_t>(a[static_cast<unsigned>(i + 1)] - a[static_cast<unsigned>(i)]);
    if (d >= out.gap) {
      out.gap = d;
      out.threshold = static_cast<std::uint16_t>((a[static_cast<unsigned>(i)] + a[static_cast<unsigned>(i + 1)]) / 2);
    }
  }
}

// Start's gap method: windows tiling r from its top left, the last pulled back; then every cell.
bool PlainStart(const BinarizationSubroutine& b, const CommonLuminanceMap& map, const Rectangle& r, const Vector& size,
                bool invert, std::vector<GapAndThreshold>& records, std::vector<bool>& bits) {
  if (r.left - 1 < 0 || r.top - 1 < 0 || r.right + 1 >= static_cast<int>(map.columns) ||
      r.bottom + 1 >= static_cast<int>(map.rows) || size.x * size.y > 64) {
    return false;
  }
  const int nc = (r.right - r.left) / size.x + 1, nl = (r.bottom - r.top) / size.y + 1;
  records.assign(static_cast<unsigned>(nc * nl), GapAndThreshold{0, 0});
  for (int l = 0; l < nl; ++l) {
    const int y = std::min(r.top + l * size.y, r.bottom - size.y + 1);
    for (int c = 0; c < nc; ++c) {
      const int x = std::min(r.left + c * size.x, r.right - size.x + 1);
      if (x < 0 || y < 0) return false;
      PlainGapAndThreshold(map, Point{x, y}, size, records[static_cast<unsigned>(c + l * nc)]);
    }
  }
  bits.clear();
  for (int y = r.top; y <= r.bottom; ++y) {
    for (int x = r.left; x <= r.right; ++x) {
      bool light = false;
      b.CalcWhiteOrBlack(map, records[static_cast<unsigned>((x - r.left) / size.x + (y - r.top) / size.y * nc)],
                         Point{x, y}, light);
      bits.push_back(invert != light);
    }
  }
  return true;
}

// ---- Comparison. ----

TEST(BinarizationDifferentialTest, RecordsAndCellsEqualThePlainFormOnRandomMaps) {
  std::mt19937 random(2718);
  auto binarization = std::make_unique<BinarizationSubroutine>();
  std::vector<std::uint16_t> levels(40 * 40);
  std::vector<GapAndThreshold> recordStorage(40 * 40), plainRecords;
  std::unique_ptr<bool[]> bitStorage(new bool[40 * 40]());
  std::vector<bool> plainBits;
  int compared = 0;
  for (int trial = 0; trial < 4000; ++trial) {
    const unsigned columns = 3 + random() % 38, rows = 3 + random() % 38;
    auto map = CommonLuminanceMap::Over(levels.data(), columns, rows);
    // Module-like levels from a few values (many ties), a smooth spread, or wide 16-bit levels.
    const unsigned kind = random() % 4;
    const unsigned distinct = 1 + random() % 6;
    std::vector<unsigned> palette(distinct);
    for (unsigned& v : palette) v = random() % 1024;
    for (unsigned i = 0; i < columns * rows; ++i) {
      unsigned v = kind == 0 ? palette[random() % distinct] : random() % 1024;
      if (kind == 1) v = 200 + random() % 60 + (random() % 2) * 400;
      if (kind == 3 && random() % 50 == 0) v = 1024 + random() % 64512;
      levels[i] = static_cast<std::uint16_t>(v);
    }
    const Vector size{1 + static_cast<int>(random() % 8), 1 + static_cast<int>(random() % 8)};
    const int left = random() % 8 == 0 ? 0 : 1 + static_cast<int>(random() % 3);
    const int top = random() % 8 == 0 ? 0 : 1 + static_cast<int>(random() % 3);
    // Mostly inside the one-cell margin; now and then reaching past it (a refusal).
    const int spanX = random() % 8 == 0 ? static_cast<int>(columns) : static_cast<int>(columns) - 1 - left;
    const int spanY = random() % 8 == 0 ? static_cast<int>(rows) : static_cast<int>(rows) - 1 - top;
    const Rectangle r{left, top, left + static_cast<int>(random() % static_cast<unsigned>(spanX > 1 ? spanX : 1)),
                      top + static_cast<int>(random() % static_cast<unsigned>(spanY > 1 ? spanY : 1))};
    const bool invert = random() % 2 == 0;
    auto gapMap = CommonGapAndThresholdMap::Over(recordStorage.data(), 40, 40);
    auto bits = VariableSizeVirtualTable<bool>::Over(bitStorage.get(), 40, 40);
    const bool fast = binarization->Start(GrayImage{0, 0, 0, nullptr, nullptr}, map, r, gapMap, size, invert, bits);
    const bool plain = PlainStart(*binarization, map, r, size, invert, plainRecords, plainBits);
    ASSERT_EQ(fast, plain) << "trial " << trial;
    if (!fast) continue;
    ASSERT_EQ(gapMap.columns * gapMap.rows, plainRecords.size()) << "trial " << trial;
    for (unsigned i = 0; i < plainRecords.size(); ++i) {
      ASSERT_EQ(gapMap.data[i].gap, plainRecords[i].gap) << "trial " << trial << " window " << i;
      ASSERT_EQ(gapMap.data[i].threshold, plainRecords[i].threshold) << "trial " << trial << " window " << i;
    }
    ASSERT_EQ(bits.columns * bits.rows, plainBits.size()) << "trial " << trial;
    for (unsigned i = 0; i < plainBits.size(); ++i) ASSERT_EQ(bits.data[i], plainBits[i]) << "trial " << trial << " cell " << i;
    ++compared;
  }
  EXPECT_GT(compared, 1500);
}

}  // namespace
}  // namespace DEC2DZarn
