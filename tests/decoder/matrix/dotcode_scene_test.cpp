// DotCode photographed by the scene renderer, read through DEC2D_Main: the code search's dots
// reach the DotCode decoder, which reads the symbol at several dot pitches, angles and both
// polarities.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qr_reader.h"
#include "support/alloc_counter.h"

namespace {

using qrtest::Captured;

struct DotCodeScenes : ::testing::Test {
  void SetUp() override {
    qrtest::Handle();
    zarn_configuration::SetDefault();
    qrtest::Set(R"("read":{"dot_code":true})");
  }
  static void TearDownTestSuite() { zarn_configuration::SetDefault(); }
};

struct Row {
  const char* data;
  double module;
  double angle;
  bool invert;
  double blur, noise, gradient;
  bool miss;  // pinned misses, explained at the table
};

testkit::Scene Render(const Row& r) {
  testkit::SceneOptions o;
  o.symbology = BARCODE_DOTCODE;
  o.data = r.data;
  o.module = r.module;
  o.angle = r.angle;
  o.invert = r.invert;
  o.blur = r.blur;
  o.noise = r.noise;
  o.gradient = r.gradient;
  o.quiet_zone = 6;
  o.seed = static_cast<std::uint32_t>(r.module * 10 + r.angle);
  return testkit::RenderScene(o);
}

TEST_F(DotCodeScenes, ReadsThroughTheCodeSearch) {
  // Misses: an attempt starts at the sixth dot the search reports, and an area that failed is
  // not tried again in the image. "DOTCODE 0123456789" (27 x 18): the rows are grown first while
  // the columns are only nine wide; one real row shows a single dot there, and the growth stops
  // short of it. "Pitch four, turned": the search reports dots of 2 to 3 pixels, so diagonal
  // neighbours of the turned symbol lie outside the neighbour box and the dot pairs give half
  // steps. "12345678901234" (pitch 3.5): the first attempt takes steps of 1.7 modules, later ones
  // half diagonals from the pairs.
  const Row rows[] = {
      {"DOTCODE 0123456789", 5, 0, false, 0.5, 3, 0, true},
      {"Pitch four, turned", 4, 30, false, 0.6, 4, 0.2, true},
      {"Upside down", 5, 180, false, 0.5, 3, 0, false},
      {"Light on dark", 5, 270, true, 0.5, 3, 0, false},
      {"Pitch six", 6, 90, false, 0.8, 4, 0, false},
      {"12345678901234", 3.5, 0, false, 0.4, 2, 0, true},
  };
  for (const Row& r : rows) {
    testkit::Scene s = Render(r);
    ASSERT_TRUE(s.ok) << s.error;
    const Captured c = qrtest::Read(s.frame.pixels);
    if (r.miss) {
      EXPECT_EQ(c.calls, 0) << r.data << " now reads: unpin it";
      continue;
    }
    ASSERT_EQ(c.calls, 1) << r.data;
    EXPECT_EQ(c.data, r.data);
    EXPECT_EQ(c.symbology, 40u);
    EXPECT_STREQ(c.aim, "]J0");
    EXPECT_EQ(c.codeId, 'k');
    EXPECT_EQ(c.negative, r.invert) << r.data;
    for (int k = 0; k < 4; ++k) {
      EXPECT_NEAR(c.region.corner[k].x, s.corners[k].x, r.module) << r.data << " corner " << k;
      EXPECT_NEAR(c.region.corner[k].y, s.corners[k].y, r.module) << r.data << " corner " << k;
    }
  }
}

TEST_F(DotCodeScenes, OffReadsNothingAndDecodingAllocatesNothing) {
  testkit::Scene s = Render(Row{"Pitch six", 6, 90, false, 0.8, 4, 0, false});
  ASSERT_TRUE(s.ok) << s.error;
  qrtest::Set(R"("read":{"dot_code":false})");
  EXPECT_EQ(qrtest::Read(s.frame.pixels).calls, 0);
  qrtest::Set(R"("read":{"dot_code":true})");
  Captured c;
  c.data.reserve(64);
  qrtest::ReadInto(s.frame.pixels, c);  // warm up: first-use tables
  Captured d;
  d.data.reserve(64);
  testkit::AllocationCounter counter;
  qrtest::ReadInto(s.frame.pixels, d);
  EXPECT_EQ(counter.Count(), 0u);
  EXPECT_EQ(d.data, "Pitch six");
}

}  // namespace
