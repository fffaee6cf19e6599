// The clock-edge profile stepped once per band against its plain form (a dividing point per
// sample): equal on random frames, including segments past the border and longer than its 256
// samples, on the host's wide lanes and one sample at a time. The clock-track sampler's stepped
// points against GetLuminance's one by one. Runs on the 32-bit target too (one sample at a time).
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "dm_timing_reference.h"

namespace DEC2DZarn {
namespace data_matrix_timing_test {
namespace {

TEST(DataMatrixTimingProfile, EqualsThePlainFormOnRandomFrames) {
  std::mt19937 random(21);
  for (int frame = 0; frame < 3; ++frame) {
    // Noise, then blocks of modules with soft edges, then full-range levels.
    const unsigned width = 320, height = 240;
    std::vector<std::uint16_t> pixels(width * height);
    for (unsigned y = 0; y < height; ++y) {
      for (unsigned x = 0; x < width; ++x) {
        unsigned v = random() % 1024;
        if (frame == 1) v = (((x / 5) ^ (y / 5)) & 1u) != 0 ? 200 + random() % 60 : 800 + random() % 60;
        if (frame == 2) v = random() % 65536;
        pixels[y * width + x] = static_cast<std::uint16_t>(v);
      }
    }
    const GrayImage image{width, height, width, pixels.data(), nullptr};
    for (bool wide : {true, false}) {
      SCOPED_TRACE(wide ? "wide lanes" : "one sample at a time");
      int compared = 0, refused = 0;
      std::vector<std::string> faults;
      dmprofile::CompareProfiles(image, random, 3000, wide, compared, refused, faults);
      EXPECT_TRUE(faults.empty()) << faults.size() << " differ, first: " << faults.front();
      EXPECT_GT(compared, 300);
      EXPECT_GT(refused, 300);
    }
  }
}

// Bands whose outer line lies exactly on the last position the frame allows, and one 1/256 or
// one line further, on frames of full 16-bit levels (the largest weighted sums): the band is
// refused exactly where the plain form refuses it and otherwise matches it line for line.
TEST(DataMatrixTimingProfile, BandsOnTheBorderEqualThePlainForm) {
  const std::int32_t w = 64, h = 48, right = (w - 2) * 256, bottom = (h - 2) * 256;
  struct Case {
    LineSegment segment;
    Vector direction;
    unsigned before, after;
    bool ok;
  };
  const Case cases[] = {
      {{{256, 256}, {right, 256}}, {0, 1000}, 0, 12, true},          // top line on the top limit
      {{{256, 256}, {right, 256}}, {0, 1000}, 1, 12, false},         // one line above it
      {{{256, 257}, {right, 257}}, {0, -1000}, 0, 1, false},         // last line 255/256 above
      {{{right, 256}, {right, bottom}}, {-3, 0}, 0, 30, true},       // on the right limit
      {{{right, 256}, {right, bottom}}, {-3, 0}, 1, 30, false},      // one line past it
      {{{256, bottom}, {right, bottom}}, {0, -7}, 3, 0, false},      // lines below the bottom
      {{{256, bottom - 768}, {right, bottom - 768}}, {0, -7}, 3, 9, true},  // reaching the bottom
      {{{256 + 5120, bottom}, {right, 256 + 5120}}, {-500, -500}, 0, 20, true},  // a diagonal
      {{{256 + 5120, bottom}, {right, 256 + 5120}}, {-500, -500}, 0, 29, false},  // its start past the left
      {{{right, bottom - 5120}, {256 + 5120, 256}}, {-500, 500}, 0, 14, true},  // the other diagonal
      {{{right - 5, bottom}, {256, 256}}, {-300, 200}, 2, 2, false}, // its end past the bottom
      {{{300, 300}, {300 + 255 * 256, 300}}, {0, 1}, 0, 5, false},   // longer than the frame
  };
  std::mt19937 random(23);
  for (int frame = 0; frame < 2; ++frame) {
    std::vector<std::uint16_t> pixels(static_cast<std::size_t>(w) * h);
    for (std::int32_t y = 0; y < h; ++y) {
      for (std::int32_t x = 0; x < w; ++x) {
        pixels[static_cast<std::size_t>(y) * w + x] =
            frame == 0 ? static_cast<std::uint16_t>(random() % 65536) : ((x ^ y) & 1) != 0 ? 65535 : 0;
      }
    }
    const GrayImage image{static_cast<unsigned>(w), static_cast<unsigned>(h), static_cast<unsigned>(w),
                          pixels.data(), nullptr};
    for (const Case& c : cases) {
      for (bool wide : {true, false}) {
        SCOPED_TRACE(testing::Message() << "frame " << frame << " segment (" << c.segment.start.x << ","
                                        << c.segment.start.y << ") band " << c.before << "+" << c.after
                                        << (wide ? " wide lanes" : " one sample at a time"));
        const dmprofile::PlainProfile plain = dmprofile::ProfilePlain(image, c.segment, c.direction, c.before, c.after);
        PickTimingEdgePointSubroutine pick;
        pick.wideLanes = wide;
        const bool ok = pick.Profile(image, c.segment, c.direction, c.before, c.after);
        EXPECT_EQ(plain.ok, c.ok);
        EXPECT_EQ(ok, plain.ok);
        EXPECT_EQ(pick.setupFailed, plain.setupFailed);
        for (unsigned k = 0; ok && k < plain.values.size(); ++k) EXPECT_EQ(pick.ProfileAt(k), plain.values[k]) << k;
      }
    }
  }
}

// Every line length from the shortest to past the 256-sample cap, so that the wide lanes end at
// every place within their last eight samples, at every angle of a full turn of 16-bit levels.
TEST(DataMatrixTimingProfile, EveryLineLengthEqualsThePlainForm) {
  std::mt19937 random(25);
  const unsigned width = 400, height = 400;
  std::vector<std::uint16_t> pixels(width * height);
  for (std::uint16_t& p : pixels) p = static_cast<std::uint16_t>(random() % 65536);
  const GrayImage image{width, height, width, pixels.data(), nullptr};
  const Point centre{200 * 256 + 77, 200 * 256 + 131};
  const Vector ways[] = {{256, 0}, {181, 181}, {0, 256}, {-99, 236}, {-256, 0}, {-181, -181}, {37, -253}, {250, 55}};
  for (std::int32_t length = 2; length <= 262; length = length < 30 || length >= 240 ? length + 1 : length + 13) {
    for (const Vector& way : ways) {
      const Point end{centre.x + static_cast<std::int32_t>(static_cast<std::int64_t>(way.x) * (length * 256 + 40) / 512),
                      centre.y + static_cast<std::int32_t>(static_cast<std::int64_t>(way.y) * (length * 256 + 40) / 512)};
      const Point start{2 * centre.x - end.x, 2 * centre.y - end.y};
      const LineSegment segment{start, end};
      const Vector across{-way.y, way.x};
      const dmprofile::PlainProfile plain = dmprofile::ProfilePlain(image, segment, across, 3, 4);
      ASSERT_TRUE(plain.ok) << length;
      for (bool wide : {true, false}) {
        PickTimingEdgePointSubroutine pick;
        pick.wideLanes = wide;
        ASSERT_TRUE(pick.Profile(image, segment, across, 3, 4));
        for (unsigned k = 0; k < plain.values.size(); ++k) {
          ASSERT_EQ(pick.ProfileAt(k), plain.values[k]) << "length " << length << " way (" << way.x << "," << way.y
                                                         << ") line " << k << (wide ? " wide" : " one at a time");
        }
      }
    }
  }
}

// Levels and scores against GetLuminance at each module's own dividing point: tracks of 1 to 144
// modules (past the wide form's batches of 64), on 10-bit and full 16-bit frames, on the host's
// wide lanes and one level at a time.
TEST(DataMatrixClockTrackLevels, EqualTheWeightedPointsOneByOne) {
  std::mt19937 random(22);
  const unsigned width = 320, height = 240;
  std::vector<std::uint16_t> pixels(width * height);
  int compared = 0, beyondBatch = 0;
  for (int c = 0; c < 6000; ++c) {
    if (c % 3000 == 0) {
      for (std::uint16_t& p : pixels) p = static_cast<std::uint16_t>(random() % (c == 0 ? 1024 : 65536));
    }
    const GrayImage image{width, height, width, pixels.data(), nullptr};
    // A skewed quadrilateral around a random centre, some reaching past the border.
    const std::int32_t cx = static_cast<std::int32_t>(random() % (width * 256)),
                       cy = static_cast<std::int32_t>(random() % (height * 256));
    const std::int32_t half = 256 * (2 + static_cast<std::int32_t>(random() % 100));
    auto jitter = [&] { return static_cast<std::int32_t>(random() % static_cast<unsigned>(half)) - half / 2; };
    const Region region{{Point{cx - half + jitter(), cy - half + jitter()}, Point{cx + half + jitter(), cy - half + jitter()},
                         Point{cx + half + jitter(), cy + half + jitter()}, Point{cx - half + jitter(), cy + half + jitter()}}};
    const unsigned most = c % 4 == 0 ? 144 : 40;
    const unsigned columns = 1 + random() % most, rows = 1 + random() % most;
    const unsigned skip = random() % 3;  // none, the top track, the right track
    for (bool wide : {true, false}) {
      SCOPED_TRACE(wide ? "wide lanes" : "one level at a time");
      TimingPatternGrid grid;
      grid.wideLanes = wide;
      if (!grid.Set(image, region, columns, rows, skip == 1, skip == 2)) continue;
      std::vector<unsigned> plain;
      if (skip != 1) {
        for (unsigned i = 1; i <= columns; ++i) plain.push_back(grid.GetLuminance(image, i, 1));
      }
      if (skip != 2) {
        for (unsigned j = skip == 1 ? 1 : 2; j <= rows; ++j) plain.push_back(grid.GetLuminance(image, columns, j));
      }
      std::uint16_t levels[2 * 144];
      ASSERT_EQ(plain.size(), grid.Levels(image, levels));
      std::int64_t sum = 0;
      for (unsigned k = 0; k < plain.size(); ++k) {
        ASSERT_EQ(plain[k], levels[k]) << "case " << c << " module " << k;
        sum += k % 2 == 0 ? -static_cast<std::int64_t>(plain[k]) : plain[k];
      }
      const int score = plain.empty() ? 0 : static_cast<int>(sum / static_cast<std::int64_t>(plain.size()));
      EXPECT_EQ(score, grid.CalcVersionPoint(image, false));
      EXPECT_EQ(-score, grid.CalcVersionPoint(image, true));
      compared += wide;
      beyondBatch += wide && (columns > 64 || rows > 65);
    }
  }
  EXPECT_GT(compared, 1000);
  EXPECT_GT(beyondBatch, 20);
}

}  // namespace
}  // namespace data_matrix_timing_test
}  // namespace DEC2DZarn
