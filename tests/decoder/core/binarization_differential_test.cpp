// The gap binarization's faster loops against its plain form, kept here as the oracle: window
// records from sorted levels and the cell test through CalcWhiteOrBlack, on random maps of 10-bit
// levels with few or many distinct values, wider levels, and every window shape up to 64 cells.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/binarization.h"
#include "core/edge_tracer.h"
#include "support/image_io.h"

namespace DEC2DZarn {
namespace binarization_differential_test {
namespace {

// ---- The plain form, as it stood before its loops were tightened. ----

void PlainGapAndThreshold(const CommonLuminanceMap& map, const Point& p, const Vector& size, GapAndThreshold& out) {
  // Levels are gathered row by row, so a window with more cells than the store holds loses its
  // last ones. With a store of 64, a 9 x 8 window keeps seven full rows and one cell of the
  // eighth. The faster loops must leave out the same cells.
  std::vector<int> a;
  for (int y = p.y; y < p.y + size.y; ++y) {
    for (int x = p.x; x < p.x + size.x; ++x) {
      if (a.size() < BinarizationSubroutine::kMaxWindowCells) a.push_back(map.At(static_cast<unsigned>(x), static_cast<unsigned>(y)));
    }
  }
  const int n = static_cast<int>(a.size());
  // Ascending order puts the levels that can bound a gap next to each other and keeps the
  // differences below from going negative.
  for (int i = 1; i < n; ++i) {
    const int v = a[static_cast<unsigned>(i)];
    int j = i;
    for (; j > 0 && a[static_cast<unsigned>(j - 1)] > v; --j) a[static_cast<unsigned>(j)] = a[static_cast<unsigned>(j - 1)];
    a[static_cast<unsigned>(j)] = v;
  }
  out.gap = 0;
  // A window of one cell keeps this start: gap 0 and its own level as threshold. An empty window
  // gives 0 and 0.
  out.threshold = n > 0 ? static_cast<std::uint16_t>(a[0]) : 0;
  for (int i = 0; i + 1 < n; ++i) {
    const std::uint16_t d = static_cast<std::uint16_t>(a[static_cast<unsigned>(i + 1)] - a[static_cast<unsigned>(i)]);
    // Equal gaps go to the later, brighter pair. For 10, 50, 90 both gaps are 40, and the
    // threshold ends at (50 + 90) / 2 = 70, not 30.
    if (d >= out.gap) {
      out.gap = d;
      // The sum is formed in int, so two 16-bit levels near 65535 do not wrap before the halving,
      // which rounds down.
      out.threshold = static_cast<std::uint16_t>((a[static_cast<unsigned>(i)] + a[static_cast<unsigned>(i + 1)]) / 2);
    }
  }
}

// Start's gap method: windows tiling r from its top left, the last pulled back; then every cell.
bool PlainStart(const BinarizationSubroutine& b, const CommonLuminanceMap& map, const Rectangle& r, const Vector& size,
                bool invert, std::vector<GapAndThreshold>& records, std::vector<bool>& bits) {
  // The rectangle includes its right and bottom cells. It needs one cell of map on each side
  // because the cell test looks at the four neighbours. Both sides of size must be at least 1, as
  // they divide below.
  if (r.left - 1 < 0 || r.top - 1 < 0 || r.right + 1 >= static_cast<int>(map.columns) ||
      r.bottom + 1 >= static_cast<int>(map.rows) || size.x * size.y > 64) {
    return false;
  }
  // This rounds the cell count up to whole windows: 10 cells with windows 4 wide give 9 / 4 + 1 =
  // 3.
  const int nc = (r.right - r.left) / size.x + 1, nl = (r.bottom - r.top) / size.y + 1;
  records.assign(static_cast<unsigned>(nc * nl), GapAndThreshold{0, 0});
  for (int l = 0; l < nl; ++l) {
    // The last band is moved up to end on r.bottom, so it may overlap the one before it.
    const int y = std::min(r.top + l * size.y, r.bottom - size.y + 1);
    for (int c = 0; c < nc; ++c) {
      const int x = std::min(r.left + c * size.x, r.right - size.x + 1);
      // A window wider or taller than the rectangle can be pulled back past the map's edge: right
      // 3 and width 8 give a start of -4. Records written before this return are left as they are,
      // so they mean nothing after false.
      if (x < 0 || y < 0) return false;
      PlainGapAndThreshold(map, Point{x, y}, size, records[static_cast<unsigned>(c + l * nc)]);
    }
  }
  bits.clear();
  for (int y = r.top; y <= r.bottom; ++y) {
    for (int x = r.left; x <= r.right; ++x) {
      bool light = false;
      // The record follows from the cell's offset, not from which windows cover it. With 10 cells
      // and windows 4 wide, the last window starts at offset 6, yet cells 6 and 7 still use window
      // 1, and only 8 and 9 use window 2.
      b.CalcWhiteOrBlack(map, records[static_cast<unsigned>((x - r.left) / size.x + (y - r.top) / size.y * nc)],
                         Point{x, y}, light);
      // Without invert a true bit means light; with it, a true bit means dark.
      bits.push_back(invert != light);
    }
  }
  return true;
}

// The common method: pair measures of every second cell, 4 x 4 sums, one threshold per 2 x 2 cells.
bool PlainCommonStart(const CommonLuminanceMap& map, const Rectangle& r, bool invert, std::vector<std::uint16_t>& thresholds,
                      std::vector<bool>& bits) {
  // The margins follow from the pair samples: they start three cells before the rectangle, end at
  // most three past it, and each pair reads two cells further, hence five after.
  if (r.left > r.right || r.top > r.bottom || r.left - 3 < 0 || r.top - 3 < 0 || r.right + 5 >= static_cast<int>(map.columns) ||
      r.bottom + 5 >= static_cast<int>(map.rows)) {
    return false;
  }
  // One sample per two cells, with three extra so that the 4 x 4 sums fit: a rectangle 12 cells
  // wide gives 17 / 2 + 1 = 9 samples.
  const unsigned nc = static_cast<unsigned>((r.right - r.left + 6) / 2 + 1);
  const unsigned nr = static_cast<unsigned>((r.bottom - r.top + 6) / 2 + 1);
  std::vector<std::uint64_t> w(nc * nr);
  auto level = [&](int x, int y) { return static_cast<unsigned>(map.At(static_cast<unsigned>(x), static_cast<unsigned>(y))); };
  for (unsigned j = 0; j < nr; ++j) {
    for (unsigned i = 0; i < nc; ++i) {
      const int x = r.left - 3 + 2 * static_cast<int>(i), y = r.top - 3 + 2 * static_cast<int>(j);
      // One measure combines the pair to the right and the pair below, both two cells apart. Its
      // 64 bits hold a weight in the upper half and, in the lower half, a count in the low 12 bits
      // with a level sum above it.
      w[i + j * nc] = ThresholdCalculator::PackPair(level(x, y), level(x + 2, y), level(x, y + 2));
    }
  }
  // A 4-wide sum fits at three fewer places than there are samples, which leaves one place per 2 x
  // 2 cells: 9 samples give 6 thresholds for 12 cells.
  const unsigned tc = nc - 3, tr = nr - 3;
  thresholds.assign(tc * tr, 0);
  for (unsigned j = 0; j < tr; ++j) {
    for (unsigned i = 0; i < tc; ++i) {
      std::uint64_t sum = 0;
      for (unsigned b = 0; b < 4; ++b) {
        // Adding the packed words adds their fields at once. This works only while the sixteen
        // counts together stay below 4096; past that they would carry into the level sum.
        for (unsigned a = 0; a < 4; ++a) sum += w[i + a + (j + b) * nc];
      }
      const std::uint32_t packed = static_cast<std::uint32_t>(sum), weight = static_cast<std::uint32_t>(sum >> 32);
      const std::uint32_t count = packed & 4095u;
      // The mean is cut to a whole number before the scaling, so thresholds are multiples of 4. A
      // window with no weight or no count gets 0, and then any cell above level 0 is light.
      thresholds[i + j * tc] = ((weight & 0xFFFFu) == 0 || count == 0) ? 0 : static_cast<std::uint16_t>(((packed >> 12) / count) * 4u);
    }
  }
  bits.clear();
  for (int y = r.top; y <= r.bottom; ++y) {
    for (int x = r.left; x <= r.right; ++x) {
      // The shifts send offsets 0 and 1 to the first threshold, 2 and 3 to the second, and so on.
      const unsigned t = thresholds[static_cast<unsigned>((x - r.left) >> 1) + static_cast<unsigned>((y - r.top) >> 1) * tc];
      // The comparison is strict: a level equal to its threshold counts as dark.
      bits.push_back(invert != (t < level(x, y)));
    }
  }
  return true;
}

// The quality rating as first written: class sums cell by cell, then the centred spread.
void PlainInnerProduct(const CommonLuminanceMap& map, const std::vector<bool>& bits, unsigned columns, unsigned rows,
                       int border, long long& product, long long& q, std::int64_t& n) {
  std::int64_t sumTrue = 0, sumFalse = 0, nTrue = 0, nFalse = 0;
  for (unsigned y = 0; y < rows; ++y) {
    for (unsigned x = 0; x < columns; ++x) {
      // Bit (0, 0) belongs to map cell (border, border); the two tables differ in size, so they
      // must not share an index.
      const int l = map.At(static_cast<unsigned>(border) + x, static_cast<unsigned>(border) + y);
      if (bits[x + y * columns]) {
        sumTrue += l;
        ++nTrue;
      } else {
        sumFalse += l;
        ++nFalse;
      }
    }
  }
  product = 0;
  q = 0;
  n = nTrue + nFalse;
  // With one class empty there is no second mean to centre on, and the division below would be by
  // zero. Product and spread stay 0, while n is already set.
  if (nTrue == 0 || nFalse == 0) return;
  // The centre lies halfway between the class means, not at the mean of the cells, so a small
  // class weighs as much as a large one.
  const std::int64_t mid = (sumTrue / nTrue + sumFalse / nFalse) >> 1;
  // Light cells above the centre and dark cells below it add to the product; cells on the wrong
  // side subtract. For 18 cells at 900 marked true and 18 at 100 marked false, the centre is 500
  // and the product 36 * 400 = 14400.
  product = (sumTrue - nTrue * mid) + (nFalse * mid - sumFalse);
  for (unsigned y = 0; y < rows; ++y) {
    for (unsigned x = 0; x < columns; ++x) {
      // The spread takes in both classes alike, so wrong bits change it only through the centre.
      const std::int64_t d = map.At(static_cast<unsigned>(border) + x, static_cast<unsigned>(border) + y) - mid;
      q += d * d;
    }
  }
}

// ---- Comparison. ----

TEST(BinarizationDifferentialTest, RecordsAndCellsEqualThePlainFormOnRandomMaps) {
  // The seed is fixed, so a reported trial number can be run again. Adding or removing a draw
  // shifts the trials after it.
  std::mt19937 random(2718);
  auto binarization = std::make_unique<BinarizationSubroutine>();
  std::vector<std::uint16_t> levels(40 * 40);
  std::vector<GapAndThreshold> recordStorage(40 * 40), plainRecords;
  std::unique_ptr<bool[]> bitStorage(new bool[40 * 40]());
  std::vector<bool> plainBits;
  int compared = 0;
  for (int trial = 0; trial < 4000; ++trial) {
    // Three is the smallest side that still leaves a cell inside the one-cell margin; 40, the
    // largest, matches the storage.
    const unsigned columns = 3 + random() % 38, rows = 3 + random() % 38;
    auto map = CommonLuminanceMap::Over(levels.data(), columns, rows);
    // Module-like levels from a few values (many ties), a smooth spread, wide 16-bit levels, or
    // levels about 2^14 (where the cell lanes hand a row back to the one-at-a-time form).
    const unsigned kind = random() % 5;
    // With a single value the map is flat, so the windows must give gap 0 and that value as
    // threshold.
    const unsigned distinct = 1 + random() % 6;
    std::vector<unsigned> palette(distinct);
    for (unsigned& v : palette) v = random() % 1024;
    for (unsigned i = 0; i < columns * rows; ++i) {
      unsigned v = kind == 0 ? palette[random() % distinct] : random() % 1024;
      // Two separate bands, 200 to 259 and 600 to 659, give most windows one clear gap.
      if (kind == 1) v = 200 + random() % 60 + (random() % 2) * 400;
      if (kind == 3 && random() % 50 == 0) v = 1024 + random() % 64512;
      if (kind == 4) v = random() % 2 == 0 ? 12000 + random() % 20000 : random() % 16384;
      levels[i] = static_cast<std::uint16_t>(v);
    }
    // Sides of 1 to 8 keep the window within 64 cells, so refusals here come from the rectangle or
    // from a window pulled past the edge.
    const Vector size{1 + static_cast<int>(random() % 8), 1 + static_cast<int>(random() % 8)};
    const int left = random() % 8 == 0 ? 0 : 1 + static_cast<int>(random() % 3);
    const int top = random() % 8 == 0 ? 0 : 1 + static_cast<int>(random() % 3);
    // Mostly inside the one-cell margin; now and then reaching past it (a refusal).
    const int spanX = random() % 8 == 0 ? static_cast<int>(columns) : static_cast<int>(columns) - 1 - left;
    const int spanY = random() % 8 == 0 ? static_cast<int>(rows) : static_cast<int>(rows) - 1 - top;
    // The span is raised to at least 1 before the cast: zero would divide by zero, and a negative
    // value would turn into a huge unsigned one.
    const Rectangle r{left, top, left + static_cast<int>(random() % static_cast<unsigned>(spanX > 1 ? spanX : 1)),
                      top + static_cast<int>(random() % static_cast<unsigned>(spanY > 1 ? spanY : 1))};
    const bool invert = random() % 2 == 0;
    // These views start at full storage size and Start leaves them at the size it used. Both runs
    // below share them, so the second begins with the shape set by the first.
    auto gapMap = CommonGapAndThresholdMap::Over(recordStorage.data(), 40, 40);
    auto bits = VariableSizeVirtualTable<bool>::Over(bitStorage.get(), 40, 40);
    const bool plain = PlainStart(*binarization, map, r, size, invert, plainRecords, plainBits);
    // Cells and windows in lanes where the host has them, then one at a time (the other targets' form).
    for (const bool portable : {false, true}) {
      binarization->portableCells = portable;
      binarization->portableWindows = portable;
      // The refill wipes out the bits of the previous run. Otherwise a cell that the second run
      // failed to write would still hold the first run's answer.
      for (unsigned i = 0; i < 40 * 40; ++i) bitStorage[i] = (i % 3) == 0;
      // The plain form takes no image, so with an empty one here the results have to come from the
      // map alone.
      const bool fast = binarization->Start(GrayImage{0, 0, 0, nullptr, nullptr}, map, r, gapMap, size, invert, bits);
      ASSERT_EQ(fast, plain) << "trial " << trial;
      // After an agreed refusal there is nothing to compare, since the plain records may be only
      // partly filled.
      if (!fast) continue;
      ASSERT_EQ(gapMap.columns * gapMap.rows, plainRecords.size()) << "trial " << trial;
      // Records are checked before bits, so a later bit mismatch points to the cell test rather
      // than to a wrong threshold.
      for (unsigned i = 0; i < plainRecords.size(); ++i) {
        ASSERT_EQ(gapMap.data[i].gap, plainRecords[i].gap) << "trial " << trial << " window " << i;
        ASSERT_EQ(gapMap.data[i].threshold, plainRecords[i].threshold) << "trial " << trial << " window " << i;
      }
      ASSERT_EQ(bits.columns * bits.rows, plainBits.size()) << "trial " << trial;
      for (unsigned i = 0; i < plainBits.size(); ++i) {
        ASSERT_EQ(bits.data[i], plainBits[i]) << "trial " << trial << " cell " << i << " portable " << portable;
      }
      compared += portable ? 0 : 1;
    }
    // The object is kept for all trials, and PlainStart calls its cell test. Putting the flags
    // back gives the next trial's plain run the same settings.
    binarization->portableCells = false;
    binarization->portableWindows = false;
  }
  // Guards against a test that passes because nearly everything was refused. Only the first of the
  // two runs is counted, so this is a number of trials.
  EXPECT_GT(compared, 1500);
}

TEST(BinarizationDifferentialTest, WindowRecordEqualsThePlainFormWhateverTheWindowSize) {
  // Windows taken one at a time, as a caller other than Start may: empty ones, the largest that
  // fits the level store, and larger ones whose levels past the store are left out; 10-bit maps
  // and maps with a wide level somewhere.
  const Vector sizes[] = {{0, 3}, {3, 0}, {-2, 4}, {1, 1}, {2, 1}, {4, 4}, {16, 1}, {17, 1}, {5, 5}, {4, 8}, {7, 7},
                          {8, 8}, {64, 1}, {1, 64}, {9, 8}, {8, 9}, {65, 1}, {16, 5}, {12, 12}};
  std::mt19937 random(1414);
  auto binarization = std::make_unique<BinarizationSubroutine>();
  std::vector<std::uint16_t> levels(80 * 80);
  // Random positions reach 7 and sides reach 65, so a window ends by cell 72 and stays inside the
  // 80 x 80 map.
  auto map = CommonLuminanceMap::Over(levels.data(), 80, 80);
  for (int trial = 0; trial < 300; ++trial) {
    // The cycles of three and four trials combine, so over twelve trials each level pattern occurs
    // with and without wide levels.
    const bool wideLevel = trial % 3 == 2;
    // Spread levels, a narrow band (many repeats), or a lattice (equal largest gaps: ties to the later pair).
    const int kind = trial % 4;
    for (auto& v : levels) {
      v = static_cast<std::uint16_t>(kind == 0 ? random() % 1024 : kind == 1 ? 300 + random() % 8 : 100 + 37 * (random() % 8));
    }
    for (const Vector& size : sizes) {
      // Now and then in the map's last corner, where the window's rows end with the map's data.
      const bool corner = random() % 4 == 0 && size.x > 0 && size.y > 0 && size.x <= 80 && size.y <= 80;
      const Point p = corner ? Point{80 - size.x, 80 - size.y}
                             : Point{static_cast<int>(random() % 8), static_cast<int>(random() % 8)};
      if (wideLevel && size.x > 0 && size.y > 0) {
        // Wide cells stay in the map for the sizes that follow in the same trial, so later windows
        // may hold several. In an oversized window the wide cell may also fall among those left
        // out.
        map.At(static_cast<unsigned>(p.x + static_cast<int>(random() % static_cast<unsigned>(size.x))),
               static_cast<unsigned>(p.y + static_cast<int>(random() % static_cast<unsigned>(size.y)))) =
            static_cast<std::uint16_t>(1024 + random() % 64512);
      }
      GapAndThreshold expected{};
      PlainGapAndThreshold(map, p, size, expected);
      // In lanes where the host has them, then from the level bitmap (the other targets' form).
      for (const bool portable : {false, true}) {
        // Only the window flag matters here, as no cell is classified. The plain function does not
        // use the object, so the flag needs no reset.
        binarization->portableWindows = portable;
        GapAndThreshold actual{};
        binarization->CalcGapAndThreshold(map, p, size, actual);
        ASSERT_EQ(expected.gap, actual.gap) << "trial " << trial << " size " << size.x << "x" << size.y << " portable " << portable;
        ASSERT_EQ(expected.threshold, actual.threshold)
            << "trial " << trial << " size " << size.x << "x" << size.y << " portable " << portable;
      }
    }
  }
}

TEST(BinarizationDifferentialTest, RecordsAndCellsEqualThePlainFormOnPictures) {
  // Camera frames as level maps: a QR-like texture, a QR code and a Data Matrix, binarized whole
  // and over random rectangles with the decoders' window shapes and a few others. The frames'
  // levels step by four, so every second trial reads the mean of four pixels (as a sampler between
  // pixels does), whose gaps may be odd.
  const char* root = std::getenv("READERD_TESTDATA");
  // With the variable unset the path becomes /corpus/, and the load below ends in a skip unless
  // the pictures are there.
  const std::string corpus = std::string(root ? root : "") + "/corpus/";
  const char* files[] = {"falsepositives-2/01.png", "qrcode-1/1.png", "datamatrix-1/0123456789.png"};
  const Vector sizes[] = {{5, 5}, {4, 4}, {8, 8}, {7, 3}, {1, 16}};
  std::mt19937 random(4242);
  auto binarization = std::make_unique<BinarizationSubroutine>();
  std::vector<GapAndThreshold> plainRecords;
  std::vector<bool> plainBits;
  for (const char* file : files) {
    testkit::Frame frame;
    // The skip leaves the whole test at the first picture that fails to load; the later ones are
    // not tried.
    if (!testkit::LoadImageFile(corpus + file, frame)) GTEST_SKIP() << "no test data at " << corpus;
    const unsigned columns = static_cast<unsigned>(frame.width), rows = static_cast<unsigned>(frame.height);
    std::vector<std::uint16_t> between(columns * rows);
    for (unsigned y = 0; y < rows; ++y) {
      for (unsigned x = 0; x < columns; ++x) {
        // At the last column and row the neighbour is the pixel itself, which keeps the reads
        // inside the frame.
        const unsigned x1 = x + 1 < columns ? x + 1 : x, y1 = y + 1 < rows ? y + 1 : y;
        // Levels 400, 404, 404 and 404 give 1612 / 4 = 403, a value that the frame's own steps of
        // four cannot produce.
        between[x + y * columns] = static_cast<std::uint16_t>(
            (frame.At(static_cast<int>(x), static_cast<int>(y)) + frame.At(static_cast<int>(x1), static_cast<int>(y)) +
             frame.At(static_cast<int>(x), static_cast<int>(y1)) + frame.At(static_cast<int>(x1), static_cast<int>(y1))) / 4);
      }
    }
    std::vector<GapAndThreshold> recordStorage(columns * rows);
    std::unique_ptr<bool[]> bitStorage(new bool[columns * rows]());
    for (int trial = 0; trial < 12; ++trial) {
      // The first five trials take the whole frame once with each shape. Five is odd, so when a
      // shape returns five trials later it reads the other of the two level maps.
      const Vector size = sizes[static_cast<unsigned>(trial) % 5];
      Rectangle r{1, 1, frame.width - 2, frame.height - 2};
      if (trial >= 5) {
        // Left runs from 1 to columns - 2, and the right edge stops at columns - 2 too, so the
        // margin holds. A narrow rectangle near the edge can still be refused when its window is
        // pulled back below 0.
        const int left = 1 + static_cast<int>(random() % (columns - 2)), top = 1 + static_cast<int>(random() % (rows - 2));
        r = Rectangle{left, top, left + static_cast<int>(random() % (columns - 1 - static_cast<unsigned>(left))),
                      top + static_cast<int>(random() % (rows - 1 - static_cast<unsigned>(top)))};
      }
      const bool invert = trial % 3 == 1;
      auto map = CommonLuminanceMap::Over(trial % 2 == 0 ? frame.pixels.data() : between.data(), columns, rows);
      const bool plain = PlainStart(*binarization, map, r, size, invert, plainRecords, plainBits);
      for (const bool portable : {false, true}) {
        binarization->portableCells = portable;
        binarization->portableWindows = portable;
        // The views are made anew for each run because Start leaves them at the size it used.
        auto gapMap = CommonGapAndThresholdMap::Over(recordStorage.data(), columns, rows);
        auto bits = VariableSizeVirtualTable<bool>::Over(bitStorage.get(), columns, rows);
        const bool fast = binarization->Start(GrayImage{0, 0, 0, nullptr, nullptr}, map, r, gapMap, size, invert, bits);
        ASSERT_EQ(fast, plain) << file << " trial " << trial;
        if (!fast) continue;
        ASSERT_EQ(gapMap.columns * gapMap.rows, plainRecords.size()) << file << " trial " << trial;
        for (unsigned i = 0; i < plainRecords.size(); ++i) {
          ASSERT_EQ(gapMap.data[i].gap, plainRecords[i].gap) << file << " trial " << trial << " window " << i;
          ASSERT_EQ(gapMap.data[i].threshold, plainRecords[i].threshold) << file << " trial " << trial << " window " << i;
        }
        ASSERT_EQ(bits.columns * bits.rows, plainBits.size()) << file << " trial " << trial;
        for (unsigned i = 0; i < plainBits.size(); ++i) {
          ASSERT_EQ(bits.data[i], plainBits[i]) << file << " trial " << trial << " cell " << i << " portable " << portable;
        }
      }
    }
  }
}

TEST(BinarizationDifferentialTest, CommonMethodEqualsThePlainFormOnRandomMaps) {
  std::mt19937 random(1618);
  std::vector<std::uint16_t> levels(70 * 70), thresholdStorage(40 * 40), plainThresholds;
  std::vector<WeightLuminance> weightStorage(40 * 40);
  std::unique_ptr<bool[]> bitStorage(new bool[70 * 70]());
  std::vector<bool> plainBits;
  int compared = 0;
  for (int trial = 0; trial < 3000; ++trial) {
    // Nine is the smallest side that can hold a cell with three before it and five after it.
    const unsigned columns = 9 + random() % 62, rows = 9 + random() % 62;
    auto map = CommonLuminanceMap::Over(levels.data(), columns, rows);
    // Dark and light patches with noise, plain noise, or a flat area (every pair under the floor).
    const unsigned kind = random() % 3;
    const unsigned dark = random() % 400, light = dark + random() % 620, patch = 1 + random() % 5;
    for (unsigned y = 0; y < rows; ++y) {
      for (unsigned x = 0; x < columns; ++x) {
        unsigned v = ((x / patch + y / patch) % 2 == 0 ? dark : light) + random() % 40;
        if (kind == 1) v = random() % 1024;
        if (kind == 2) v = dark + random() % 30;
        // Patches can reach 399 + 619 + 39 = 1057, so levels are cut back to the 10-bit range.
        levels[x + y * columns] = static_cast<std::uint16_t>(v > 1023 ? 1023 : v);
      }
    }
    // Mostly inside the margin (three cells before, five after); now and then past it.
    const int left = random() % 8 == 0 ? 2 : 3 + static_cast<int>(random() % 2);
    const int top = random() % 8 == 0 ? 2 : 3 + static_cast<int>(random() % 2);
    // The usual span puts the right edge at columns - 6 at most, whose fifth cell onward is the
    // last in the map. It cannot wrap below zero: 9 columns and left 4 give exactly 0, which is
    // then raised to 1.
    const unsigned spanX = random() % 8 == 0 ? columns - 6 : columns - 5 - static_cast<unsigned>(left);
    const unsigned spanY = random() % 8 == 0 ? rows - 6 : rows - 5 - static_cast<unsigned>(top);
    const Rectangle r{left, top, left + static_cast<int>(random() % (spanX > 0 ? spanX : 1)),
                      top + static_cast<int>(random() % (spanY > 0 ? spanY : 1))};
    const bool invert = random() % 2 == 0;
    auto weights = CommonWeightLuminanceMap::Over(weightStorage.data(), 40, 40);
    auto thresholds = CommonLuminanceMap::Over(thresholdStorage.data(), 40, 40);
    auto bits = VariableSizeVirtualTable<bool>::Over(bitStorage.get(), 70, 70);
    const bool fast =
        CommonBinarizationSubroutine::Start(GrayImage{0, 0, 0, nullptr, nullptr}, map, r, weights, thresholds, invert, bits);
    const bool plain = PlainCommonStart(map, r, invert, plainThresholds, plainBits);
    ASSERT_EQ(fast, plain) << "trial " << trial;
    if (!fast) continue;
    ASSERT_EQ(thresholds.columns * thresholds.rows, plainThresholds.size()) << "trial " << trial;
    for (unsigned i = 0; i < plainThresholds.size(); ++i) {
      ASSERT_EQ(thresholds.data[i], plainThresholds[i]) << "trial " << trial << " window " << i;
    }
    ASSERT_EQ(bits.columns * bits.rows, plainBits.size()) << "trial " << trial;
    for (unsigned i = 0; i < plainBits.size(); ++i) ASSERT_EQ(bits.data[i], plainBits[i]) << "trial " << trial << " cell " << i;
    ++compared;
  }
  // As above, makes sure that refusals have not used up most of the trials.
  EXPECT_GT(compared, 2000);
}

TEST(BinarizationDifferentialTest, InnerProductEqualsThePlainFormOnRandomTables) {
  std::mt19937 random(1414);
  std::vector<std::uint16_t> levels(260 * 260);
  std::unique_ptr<bool[]> bitStorage(new bool[256 * 256]());
  for (int trial = 0; trial < 400; ++trial) {
    const unsigned columns = 1 + random() % (trial % 10 == 0 ? 256 : 40), rows = 1 + random() % (trial % 10 == 0 ? 256 : 40);
    const int border = static_cast<int>(random() % 3);
    // The map is four wider and higher than the bits, which leaves room for a border of up to 2 on
    // both sides and gives the tables different row lengths.
    auto map = CommonLuminanceMap::Over(levels.data(), columns + 4, rows + 4);
    const bool wide = random() % 4 == 0;
    for (unsigned i = 0; i < (columns + 4) * (rows + 4); ++i) {
      levels[i] = static_cast<std::uint16_t>(wide ? random() % 65536 : random() % 1024);
    }
    // Mostly bits that follow the levels (a real rating), now and then random or all one class.
    const unsigned kind = random() % 4;
    std::vector<bool> plainBits(columns * rows);
    auto bits = VariableSizeVirtualTable<bool>::Over(bitStorage.get(), columns, rows);
    for (unsigned y = 0; y < rows; ++y) {
      for (unsigned x = 0; x < columns; ++x) {
        const unsigned l = map.At(x + static_cast<unsigned>(border), y + static_cast<unsigned>(border));
        // Kind 1 leaves one class empty and so takes the path without a centre; kind 0 ignores the
        // levels, so its product may be negative.
        const bool b = kind == 0 ? random() % 2 == 0 : (kind == 1 ? true : l > (wide ? 32768u : 512u));
        bits.At(x, y) = b;
        plainBits[x + y * columns] = b;
      }
    }
    long long product = -1;
    // Starts at -1 so that a ratio left unwritten cannot pass the check for 0 below.
    int ratio = -1;
    signed char angle = 0;
    BinarizationSubroutine::CalcInnerProduct(map, bits, product, ratio, angle, border);
    long long expected = 0, q = 0;
    std::int64_t n = 0;
    PlainInnerProduct(map, plainBits, columns, rows, border, expected, q, n);
    ASSERT_EQ(product, expected) << "trial " << trial;
    // The ratio follows from the product and the spread as before.
    if (expected > 0 && q != 0) {
      // An integer square root by Newton's method, starting from v and falling until it stops: 10
      // goes to 5, then 3, and stays. The condition above keeps v from being 0, which would divide
      // by zero.
      std::uint64_t v = static_cast<std::uint64_t>(q * n), x = v;
      for (;;) {
        const std::uint64_t y = (x + v / x) / 2;
        if (y >= x) break;
        x = y;
      }
      // The scale is 65536 for a perfect match: 14400 over a root of 14400 gives exactly that. The
      // division cuts off the fraction, so the order of the operations matters.
      ASSERT_EQ(ratio, static_cast<int>(expected * 65536 / static_cast<std::int64_t>(x))) << "trial " << trial;
    } else {
      ASSERT_EQ(ratio, 0) << "trial " << trial;
    }
  }
}

}  // namespace
}  // namespace binarization_differential_test
}  // namespace DEC2DZarn
