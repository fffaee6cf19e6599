// What the matrix scene tests share: the fixture that reads through one decoder handle with the
// factory settings, and the camera that photographs a row's symbol.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "qr_reader.h"
#include "support/alloc_counter.h"

namespace qrtest {

// The factory settings before each test and after the suite.
struct SceneTest : ::testing::Test {
  void SetUp() override {
    Handle();
    zarn_configuration::SetDefault();
  }
  static void TearDownTestSuite() { zarn_configuration::SetDefault(); }
};

struct SceneRow {
  int symbology;
  int size;  // zint option_2 (QR's version); 0 = smallest
  double module;
  double angle;
  double tiltX, tiltY;
  double blur, noise, gradient;
  bool invert;
};

// The row's symbol turned, tilted, lit 30 degrees off its angle, blurred and noisy, in a quiet zone
// of 4 modules; option_1 zint's (-1 its default), seed the noise's.
inline testkit::Scene Photograph(const SceneRow& r, const std::string& data, std::uint32_t seed, int option_1 = -1) {
  testkit::SceneOptions o;
  o.symbology = r.symbology;
  o.data = data;
  o.option_1 = option_1;
  o.option_2 = r.size;
  o.module = r.module;
  o.angle = r.angle;
  o.tilt_x = r.tiltX;
  o.tilt_y = r.tiltY;
  o.blur = r.blur;
  o.noise = r.noise;
  o.gradient = r.gradient;
  o.gradient_angle = r.angle + 30;
  o.invert = r.invert;
  o.quiet_zone = 4;
  o.seed = seed;
  return testkit::RenderScene(o);
}

// How far a reported corner lies from the renderer's.
inline double Distance(const DEC2DZarn::Point& p, const testkit::Point& q) { return std::hypot(p.x - q.x, p.y - q.y); }

// The scene's one label read with nothing allocated (after a first read, which may filter the frame in
// place, settles lazily built state), and none from four frames of noise, uniform and two-level,
// drawn from seed.
inline void ExpectQuietReads(testkit::Scene& s, std::uint32_t seed) {
  Read(s.frame.pixels);
  std::vector<std::uint16_t> frame = s.frame.pixels;
  Captured c;
  c.data.reserve(8192);
  {
    testkit::AllocationCounter counter;
    ReadInto(frame, c);
    EXPECT_EQ(counter.Count(), 0u);
  }
  EXPECT_EQ(c.calls, 1);
  std::mt19937 rng(seed);
  for (int k = 0; k < 4; ++k) {
    std::vector<std::uint16_t> noise(640 * 480);
    for (auto& p : noise) p = static_cast<std::uint16_t>(k % 2 == 0 ? rng() % 1024 : ((rng() % 8) < 4 ? 100 : 900));
    const Captured n = Read(noise);
    EXPECT_EQ(n.calls, 0) << k << ": symbology " << n.symbology << " " << n.data;
  }
}

}  // namespace qrtest
