/*
 * Checks how votes in 16 direction bins turn into peaks, into a yes or no on a bar direction, and
 * how image gradients become votes. The peak and bar tables fill the bins by hand, so their
 * expected results rest on the bins alone. The bar test is then compared with a plain reference on
 * random histograms, stopping at the first disagreement. The last test goes from pixels through
 * the sampler into the bins.
 */
#include "engine/edge_direction_histogram.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace DEC2DZarn {
namespace edge_direction_histogram_test {
namespace {

// Leaves count and largest at zero and sets just the listed bins; a bin listed twice keeps its
// last value.
EdgeDirectionHistogram With(std::vector<std::pair<int, std::uint32_t>> bins) {
  EdgeDirectionHistogram h{};
  for (auto& b : bins) h.bins[b.first] = b.second;
  return h;
}

// The elements stand in the order Analyze must give them, since the loop compares by index.
struct AnalyzeCase {
  const char* name;
  EdgeDirectionHistogram h;
  bool want;
  std::vector<CodeDirectionElement> elements;
};

TEST(EdgeDirectionHistogram, Analyze) {
  // Neighbouring bins merge: 500 in bin 7 and 500 in bin 8 give one element of strength 1000 at
  // direction 8. Bins 4 and 12 stay two elements.
  const AnalyzeCase cases[] = {
      {"empty", With({}), false, {}},
      {"uniform", With({{0, 5}, {1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}, {6, 5}, {7, 5}, {8, 5}, {9, 5}, {10, 5},
                        {11, 5}, {12, 5}, {13, 5}, {14, 5}, {15, 5}}),
       false, {}},
      {"bin 8", With({{8, 1000}}), true, {{8, 3, 1000, 4}}},
      {"bins 7 and 8", With({{7, 500}, {8, 500}}), true, {{8, 3, 1000, 4}}},
      {"bin 0", With({{0, 1000}}), true, {{16, 3, 1000, 4}}},
      {"bins 4 and 12", With({{4, 1000}, {12, 600}}), true, {{4, 3, 1000, 4}, {12, 3, 600, 4}}},
  };
  const GrayImage none{};
  for (const AnalyzeCase& c : cases) {
    CodeDirectionElement storage[16];
    auto out = StackInterface<CodeDirectionElement>::Over(storage, 16);
    EXPECT_EQ(c.h.Analyze(none, out), c.want) << c.name;
    // A wrong count must stop the test here, or the loop could index past the end of c.elements.
    ASSERT_EQ(out.Count(), c.elements.size()) << c.name;
    for (unsigned i = 0; i < out.Count(); ++i) {
      // Bin 0 is expected as direction 16, so this check accepts a whole turn's difference and the
      // next one does not.
      EXPECT_EQ(out[i].direction % 16, c.elements[i].direction % 16) << c.name;
      EXPECT_EQ(out[i].direction, c.elements[i].direction) << c.name;
      EXPECT_EQ(out[i].spread, c.elements[i].spread) << c.name;
      EXPECT_EQ(out[i].strength, c.elements[i].strength) << c.name;
      EXPECT_EQ(out[i].decoderSpread, c.elements[i].decoderSpread) << c.name;
    }
  }
}

TEST(EdgeDirectionHistogram, AnalyzeEndsOnTinySlopes) {
  // dmax - dmin below 4 leaves no hysteresis margin: the analysis ends with no peaks.
  for (int apart = 5; apart <= 8; ++apart) {
    for (int bin = 0; bin < 16; ++bin) {
      // The second bin wraps round: bin 15 with apart 5 gives bin 4. Distances past 8 would repeat
      // pairs, as 9 one way is 7 the other.
      EdgeDirectionHistogram h = With({{bin, 1}, {(bin + apart) % 16, 1}});
      CodeDirectionElement storage[16];
      auto out = StackInterface<CodeDirectionElement>::Over(storage, 16);
      EXPECT_FALSE(h.Analyze(GrayImage{}, out));
      EXPECT_EQ(out.Count(), 0u);
    }
  }
}

TEST(EdgeDirectionHistogram, DirectionBar) {
  // Rows straddle the limit. At direction 8 and tolerance 3, bins 8 and 0 both weigh 4: 100 votes
  // give near 400, while 60 opposite give 2 * 240 = 480 and fail, and 49 give 392 and pass.
  struct Case {
    EdgeDirectionHistogram h;
    int dir;
    unsigned tolerance;
    bool want;
  } cases[] = {
      {With({{8, 100}, {0, 60}}), 8, 3, false},
      {With({{8, 100}, {0, 49}}), 8, 3, true},
      {With({{8, 100}, {0, 49}}), 8, 0, true},
      {With({{8, 100}, {0, 60}}), 8, 2, false},
      {With({{12, 100}}), 8, 3, false},
      {With({{12, 100}}), 8, 4, true},
      {With({}), 8, 3, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.h.IsDirectionBar(Direction<4u>{c.dir}, c.tolerance), c.want) << c.dir << " " << c.tolerance;
    EXPECT_EQ(c.h.ExistDirectionBar(Direction<4u>{c.dir}, c.tolerance), c.want);
  }
}

// The bar test as first written: each bin's weight from the turned index, added to the near or
// the far sum by a branch.
bool PlainDirectionBar(const EdgeDirectionHistogram& h, int dir, unsigned tolerance) {
  // Row t - 3, column the steps from dir. Weights drop to 1 on both sides of the near/far border,
  // so votes there sway the answer least.
  static const std::uint8_t kWeight[4][16] = {
      {4, 3, 2, 1, 1, 2, 3, 4, 4, 4, 3, 2, 1, 1, 2, 3},
      {4, 4, 3, 2, 1, 1, 2, 3, 4, 3, 2, 1, 1, 2, 3, 4},
      {4, 4, 4, 3, 2, 1, 1, 2, 3, 2, 1, 1, 2, 3, 4, 4},
      {4, 4, 4, 4, 3, 2, 1, 1, 2, 1, 1, 2, 3, 4, 4, 4},
  };
  // Clamping to 3 to 6 keeps t - 3 within the four rows.
  const unsigned t = tolerance < 3 ? 3 : (tolerance > 6 ? 6 : tolerance);
  std::uint32_t near = 0, off = 0;
  for (int k = 0; k < 16; ++k) {
    // The mask also folds negative differences: bin 0 with dir 8 gives -8 & 15 = 8.
    const unsigned i = static_cast<unsigned>((k - dir) & 15);
    const std::uint32_t v = kWeight[t - 3][i] * h.bins[k];
    if (i <= t || i >= 16 - t) {
      near += v;
    } else {
      off += v;
    }
  }
  // Strict, so an empty histogram (0 < 0) is no bar. Sums and doubling wrap at 32 bits, and the
  // tested form must wrap alike.
  return 2 * off < near;
}

TEST(EdgeDirectionHistogram, DirectionBarMatchesThePlainForm) {
  // Histograms of one or two peaks with spread (as bars give), sparse and full random ones, and
  // bins large enough for the sums to wrap; every direction (negative and past 16 too) and
  // tolerance, both answers drawn often.
  std::mt19937 rng(20261213);
  std::uniform_int_distribution<int> bin(0, 15), kind(0, 4);
  std::uniform_int_distribution<std::uint32_t> small(0, 5000), any;
  int trues = 0, falses = 0;
  for (int trial = 0; trial < 3000; ++trial) {
    EdgeDirectionHistogram h{};
    switch (kind(rng)) {
      case 0:  // one peak with its flanks
      case 1: {  // two peaks
        // Both kinds share this body; the trial's parity picks one peak or two.
        const int peaks = trial % 2 + 1;
        for (int p = 0; p < peaks; ++p) {
          const int at = bin(rng);
          const std::uint32_t height = small(rng);
          h.bins[at] += height;
          h.bins[(at + 1) & 15] += height / 2;
          h.bins[(at + 15) & 15] += height / 3;
        }
        for (std::uint32_t& b : h.bins) b += small(rng) % 200;
        break;
      }
      case 2:
        // Draws may hit the same bin, so fewer than three can be filled.
        for (int n = 0; n < 3; ++n) h.bins[bin(rng)] = small(rng);
        break;
      case 3:
        for (std::uint32_t& b : h.bins) b = small(rng);
        break;
      default:
        for (std::uint32_t& b : h.bins) b = any(rng);
        break;
    }
    for (int dir = -20; dir < 36; ++dir) {
      for (unsigned tolerance = 0; tolerance <= 8; ++tolerance) {
        const bool want = PlainDirectionBar(h, dir, tolerance);
        ASSERT_EQ(h.IsDirectionBar(Direction<4u>{dir}, tolerance), want)
            << "trial " << trial << " dir " << dir << " tolerance " << tolerance;
        (want ? trues : falses) += 1;
      }
    }
  }
  // Guards against a lopsided draw, where a constant answer would nearly pass.
  EXPECT_GT(trues, 50000);
  EXPECT_GT(falses, 50000);
}

TEST(EdgeDirectionHistogram, GradientSampleFollowsTheEdge) {
  // A vertical edge (dark left, light right): the edge runs vertically, orientation 8.
  std::vector<std::uint16_t> pixels(16 * 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) pixels[x + 16 * y] = x < 8 ? 100 : 900;
  const GrayImage image{16, 16, 16, pixels.data(), nullptr};
  EdgeDirectionHistogram h{};
  GradientSampling g{31, &h, 1};
  // Column 7 is the last dark one, so the step beside it gives 900 - 100 = 800 votes.
  g.Sample(image, image.At(7, 5));
  g.Sample(image, image.At(2, 5));  // flat: below the threshold
  EXPECT_EQ(h.count, 1u);
  EXPECT_EQ(h.bins[8], 800u);
  EXPECT_EQ(h.largest, 800u);
}

}  // namespace
}  // namespace edge_direction_histogram_test
}  // namespace DEC2DZarn
