// The engine search's fast forms against their plain forms, kept here as the reference: bit-identical
// on random inputs and on rendered frames.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "engine/edge_direction_histogram.h"
#include "support/scene.h"

namespace DEC2DZarn {
namespace {

namespace reference {

// The square-scale direction index with a branch per octant test, as first written.
unsigned AngleValue(int dx, int dy, unsigned bits) {
  const int f = 1 << (bits - 3);
  const int ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
  int base = 0, m = 0, t = 0;
  if (ay < ax) {
    base = f - 1, m = dx, t = -dy;
  } else {
    base = 3 * f - 1, m = -dy, t = -dx;
  }
  if (m < 0) {
    base += 1 << (bits - 1);
    m = -m;
    t = -t;
  }
  int value = base, h = m >> 1, acc = 0;
  for (int s = f; s != 0; s >>= 1) {
    if (t < acc) {
      value -= s;
      acc -= h;
    } else {
      acc += h;
    }
    h >>= 1;
  }
  return static_cast<unsigned>(value);
}

void Sample(const GradientSampling& g, const GrayImage& image, const std::uint16_t* p) {
  const int s = static_cast<int>(g.spacing);
  const int below = s * static_cast<int>(image.stride);
  const int a = p[0], b = p[s], c = p[below], d = p[below + s];
  const int gy = a + b - c - d, gx = b + d - a - c;
  const unsigned magnitude = static_cast<unsigned>((gy < 0 ? -gy : gy) + (gx < 0 ? -gx : gx)) >> 1;
  if (magnitude <= g.threshold) return;
  EdgeDirectionHistogram& h = *g.histogram;
  h.bins[AngleValue(gy, gx, 5) & 15u] += magnitude;
  if (magnitude > h.largest) h.largest = magnitude;
  h.count += 1;
  h.secondCount += 1;
}

}  // namespace reference

void ExpectSameHistogram(const EdgeDirectionHistogram& got, const EdgeDirectionHistogram& want, const char* what) {
  for (int k = 0; k < 16; ++k) ASSERT_EQ(got.bins[k], want.bins[k]) << what << " bin " << k;
  ASSERT_EQ(got.largest, want.largest) << what;
  ASSERT_EQ(got.count, want.count) << what;
  ASSERT_EQ(got.secondCount, want.secondCount) << what;
}

// Every gradient a 2 x 2 sample of 10-bit levels can have, and random wide ones.
TEST(SearchDifferential, OrientationClassEqualsTheBranchingAngle) {
  for (int gy = -2046; gy <= 2046; ++gy) {
    for (int gx = -2046; gx <= 2046; ++gx) {
      ASSERT_EQ(OrientationClass(gy, gx), reference::AngleValue(gy, gx, 5) & 15u) << gy << " " << gx;
    }
  }
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> wide(-(1 << 24), 1 << 24);
  for (int i = 0; i < 1000000; ++i) {
    const int gy = wide(rng) >> (rng() % 24), gx = wide(rng) >> (rng() % 24);
    ASSERT_EQ(OrientationClass(gy, gx), reference::AngleValue(gy, gx, 5) & 15u) << gy << " " << gx;
  }
}

std::vector<std::vector<std::uint16_t>> Frames() {
  std::vector<std::vector<std::uint16_t>> frames;
  std::mt19937 rng(3);
  std::vector<std::uint16_t> noise(640 * 480);
  for (auto& p : noise) p = static_cast<std::uint16_t>(rng() % 1024);
  frames.push_back(noise);
  const int symbologies[] = {BARCODE_QRCODE, BARCODE_DATAMATRIX, BARCODE_CODE128};
  for (int i = 0; i < 3; ++i) {
    testkit::SceneOptions o;
    o.symbology = symbologies[i];
    o.data = "SEARCH 0123456789";
    o.module = 2.5 + i;
    o.angle = 17 + 31 * i;
    o.blur = 0.6;
    o.noise = 6;
    testkit::Scene scene = testkit::RenderScene(o);
    EXPECT_TRUE(scene.ok) << scene.error;
    if (scene.ok) frames.push_back(scene.frame.pixels);
  }
  return frames;
}

TEST(SearchDifferential, GradientSampleEqualsThePlainForm) {
  for (std::vector<std::uint16_t>& pixels : Frames()) {
    const GrayImage image{640, 480, 640, pixels.data(), nullptr};
    for (std::uint32_t spacing = 1; spacing <= 3; ++spacing) {
      for (std::uint32_t threshold : {0u, 31u, 120u}) {
        EdgeDirectionHistogram fast{}, plain{};
        const GradientSampling g{threshold, &fast, spacing}, r{threshold, &plain, spacing};
        for (int y = 0; y + 3 < 480; ++y) {
          for (int x = 0; x + 3 < 640; ++x) {
            g.Sample(image, image.At(x, y));
            reference::Sample(r, image, image.At(x, y));
          }
        }
        ExpectSameHistogram(fast, plain, "frame");
      }
    }
  }
}

}  // namespace
}  // namespace DEC2DZarn
