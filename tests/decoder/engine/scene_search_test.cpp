// The code search on camera-like scenes: where the searchers put their candidates.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <cstdlib>
#include <random>

#include "doubles.h"
#include "engine/dec2d_api.h"
#include "engine/two_dimension_decoder.h"
#include "fake_settings.h"
#include "support/scene.h"

namespace enginetest {
namespace {

using K = PropertyKey;

struct Engine {
  FakeSettings settings;
  std::unique_ptr<TwoDimensionDecoder> decoder;
  LinearDouble linear;
  RegionDouble qr, aztec;
  LPatternDouble dataMatrix;
  MatrixDouble matrix;
  StackDouble pdf;
  DotDouble dot;
  explicit Engine(unsigned mode) {
    settings.Set<std::int32_t>(K::kCodeSearchMode, static_cast<std::int32_t>(mode));
    settings.Set<std::uint8_t>(K::kSearchStep, 1);
    DEC2D_SetDec2DProperty(&settings.record);
    decoder.reset(static_cast<TwoDimensionDecoder*>(DEC2D_CreateDecoderHandle()));
    aztec.symbology = SYMBOLOGY_AZTEC;
    aztec.preCheck = true;
    decoder->InstallDecoders(DecoderSlots{&linear, &matrix, &pdf, nullptr, &aztec, &dataMatrix, &dot, &qr, {}});
  }
  int Run(testkit::Frame& frame) {
    return DEC2D_Main(decoder.get(), static_cast<unsigned>(frame.width), static_cast<unsigned>(frame.height - 1),
                      static_cast<unsigned>(frame.width), frame.pixels.data(), nullptr);
  }
};

// Where a found bar region lies against the symbol's truth: the largest distance of the symbol's
// corners from the region's two long sides, and how far the region reaches past each end of the
// symbol along the reading axis.
struct Fit {
  double across = 1e9;
  double before = -1e9, after = -1e9;
};

Fit Measure(const Region& r, const testkit::Scene& scene) {
  Fit best;
  const testkit::Point* t = scene.corners.data();
  const double ux = t[1].x - t[0].x, uy = t[1].y - t[0].y, len = std::hypot(ux, uy);
  const double ax = ux / len, ay = uy / len;  // reading axis
  for (int shift : {0, 2}) {
    auto corner = [&](int i) { return r.corner[(i + shift) & 3]; };
    // Distance of a truth corner from the region's side through corners i and j.
    auto off = [&](const testkit::Point& q, int i, int j) {
      const Point a = corner(i), b = corner(j);
      const double dx = b.x - a.x, dy = b.y - a.y, l = std::hypot(dx, dy);
      return l == 0 ? 1e9 : std::fabs((q.x - a.x) * dy - (q.y - a.y) * dx) / l;
    };
    const double across = std::max(std::max(off(t[0], 0, 1), off(t[1], 0, 1)), std::max(off(t[3], 3, 2), off(t[2], 3, 2)));
    double lo = 1e9, hi = -1e9;
    for (int i = 0; i < 4; ++i) {
      const double along = (corner(i).x - t[0].x) * ax + (corner(i).y - t[0].y) * ay;
      lo = std::min(lo, along);
      hi = std::max(hi, along);
    }
    if (across < best.across) best = Fit{across, -lo, hi - len};
  }
  return best;
}

testkit::SceneOptions Code128(double angle, std::uint32_t seed) {
  testkit::SceneOptions o;
  o.symbology = BARCODE_CODE128;
  o.data = "ABCDEFGHIJ0123456789";
  o.module = 2;
  o.bar_height = 30;
  o.angle = angle;
  o.blur = 0.6;
  o.noise = 8;
  o.gradient = 0.2;
  o.seed = seed;
  return o;
}

// The bar region hugs the bars across and reaches past each end into the quiet zone by the outer
// edge search's run of bar-free positions.
TEST(SceneSearch, Code128RegionCorners) {
  std::mt19937 rng(11);
  int good = 0;
  const int trials = 200;
  for (int trial = 0; trial < trials; ++trial) {
    testkit::SceneOptions o = Code128(std::uniform_real_distribution<double>(-180, 180)(rng), trial + 1u);
    testkit::Scene scene = testkit::RenderScene(o);
    ASSERT_TRUE(scene.ok) << scene.error;
    Engine engine(kSearchHandy);
    engine.settings.On(K::kCode128);
    engine.Run(scene.frame);
    // The bar ends are found to one step of the height walk (2 px at the bar probe's first step).
    const double tolerance = std::max(4.0, 1.5 * o.module) + 2;
    bool found = false;
    for (const Region& r : engine.linear.offered) {
      const Fit f = Measure(r, scene);
      found = found || (f.across <= tolerance && f.before >= -tolerance && f.after >= -tolerance &&
                        f.before <= 40 * o.module && f.after <= 40 * o.module);
    }
    if (!found && getenv("ENGINE_DEBUG")) {
      std::printf("trial %d angle %.1f offers %zu\n", trial, o.angle, engine.linear.offered.size());
      for (const Region& r : engine.linear.offered) {
        const Fit f = Measure(r, scene);
        std::printf("  across %.1f before %.1f after %.1f\n", f.across, f.before, f.after);
      }
    }
    good += found ? 1 : 0;
  }
  EXPECT_GE(good * 100, 95 * trials);
}

TEST(SceneSearch, Code128CutByTheBorderLooksCutOff) {
  testkit::SceneOptions o = Code128(0, 5);
  o.centre_x = 40;  // the left end lies beyond the frame
  testkit::Scene scene = testkit::RenderScene(o);
  ASSERT_TRUE(scene.ok) << scene.error;
  Engine engine(kSearchMoving);
  engine.settings.On(K::kCode128);
  EXPECT_EQ(engine.Run(scene.frame), 0);
  EXPECT_EQ(engine.decoder->codeSearcher.barCodeSearcher.status, 2);
  EXPECT_EQ(engine.decoder->codeSearcher.resultState, 2);
  EXPECT_EQ(DEC2D_GetLastException(engine.decoder.get()), 1);
  EXPECT_TRUE(engine.linear.offered.empty());  // a cut-off symbol is not decoded in moving mode
}

}  // namespace
}  // namespace enginetest
