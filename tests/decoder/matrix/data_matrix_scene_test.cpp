// Data Matrix photographed by the scene renderer, read through DEC2D_Main: data, identifier,
// corners and polarity over sizes, angles and print and optics faults.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "dm_symbols.h"
#include "qr_reader.h"
#include "support/alloc_counter.h"

namespace {

using qrtest::Captured;

struct DmScenes : ::testing::Test {
  void SetUp() override {
    qrtest::Handle();
    zarn_configuration::SetDefault();
  }
  static void TearDownTestSuite() { zarn_configuration::SetDefault(); }
};

struct SceneRow {
  int size;  // zint option_2
  double module;
  double angle;
  double tiltX, tiltY;
  double blur, noise, gradient;
  bool invert;
};

testkit::Scene Render(const SceneRow& r, const std::string& data) {
  testkit::SceneOptions o;
  o.symbology = BARCODE_DATAMATRIX;
  o.data = data;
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
  o.seed = static_cast<std::uint32_t>(r.size * 7 + r.angle);
  return testkit::RenderScene(o);
}

// Text that fills most of the size.
std::string DataFor(int size) {
  const dmtest::Matrix probe = dmtest::Encode("1", size);
  const DEC2DZarn::DataMatrixVersion* v = dmtest::FindVersion(probe.rows, probe.columns);
  std::string s = "D" + std::to_string(size);
  const unsigned length = v != nullptr && v->dataCodewords > 4 ? s.size() + 2 * (v->dataCodewords - 4) : 4;
  for (unsigned i = 0; s.size() < length; ++i) s.push_back(static_cast<char>('0' + (i * 7 + size) % 10));
  return s;
}

// The decoder places sample x at the renderer's pixel centre x + 0.5, and a label corner is that
// position truncated: label x stands for renderer positions [x + 0.5, x + 1.5).
double Distance(const DEC2DZarn::Point& p, const testkit::Point& q) {
  return std::hypot(p.x + 1.0 - q.x, p.y + 1.0 - q.y);
}

// Every size, each at a few module sizes and angles, with the camera's faults.
TEST_F(DmScenes, EverySizeReadsWithExactDataAndCorners) {
  std::vector<SceneRow> rows;
  for (int size = 1; size <= 48; ++size) {
    const dmtest::Matrix probe = dmtest::Encode("1", size);
    const int extent = probe.columns > probe.rows ? probe.columns : probe.rows;
    // As large as the frame allows, at most 6 pixels a module, at least 1.5.
    const double largest = std::min(6.0, 400.0 / (extent + 8));
    const double smallest = std::max(1.5, 40.0 / extent);
    const double angles[] = {0, 30, 90, 180, 270};
    rows.push_back({size, largest, angles[size % 5], 0, 0, 0.5, 6, 0.2, false});
    rows.push_back({size, (largest + smallest) / 2, angles[(size + 2) % 5], 0, 0, 0.7, 10, 0, false});
  }
  int failures = 0;
  for (const SceneRow& r : rows) {
    const std::string data = DataFor(r.size);
    testkit::Scene s = Render(r, data);
    ASSERT_TRUE(s.ok) << s.error;
    const Captured c = qrtest::Read(s.frame.pixels);
    const bool ok = c.calls == 1 && c.data == data;
    if (!ok) ++failures;
    EXPECT_TRUE(ok) << "size " << r.size << " module " << r.module << " angle " << r.angle << ": " << c.calls;
    if (!ok) continue;
    EXPECT_STREQ(c.aim, "]d1");
    EXPECT_EQ(c.codeId, 't');
    EXPECT_FALSE(c.negative);
    for (int k = 0; k < 4; ++k) {
      EXPECT_LE(Distance(c.region.corner[k], s.corners[k]), 1.25)
          << "size " << r.size << " corner " << k << " at " << c.region.corner[k].x << "," << c.region.corner[k].y
          << " truth " << s.corners[k].x << "," << s.corners[k].y;
    }
  }
  EXPECT_EQ(failures, 0);
}

}  // namespace
