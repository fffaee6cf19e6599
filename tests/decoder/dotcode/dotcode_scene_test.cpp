// DotCode photographed by the scene renderer, read through DEC2D_Main: the code search's dots
// reach the DotCode decoder, which reads the symbol at several dot pitches, angles and both
// polarities.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../scenes/qr_reader.h"
#include "../scenes/scene_fixture.h"
#include "support/alloc_counter.h"
#include "support/camera.h"

namespace dotcode_scene_test {
namespace {

using qrtest::Captured;

struct DotCodeScenes : qrtest::SceneTest {
  void SetUp() override {
    SceneTest::SetUp();
    qrtest::Set(R"("read":{"dot_code":true})");
  }
};

struct Row {
  const char* data;
  double module;
  double angle;
  bool invert;
  double blur, noise, gradient;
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
  // "DOTCODE 0123456789" (27 x 18) has an outer row with a single dot among the nine columns
  // confirmed when the rows are grown: it is found when the rows are probed again across all
  // columns. At pitch 4 turned and at pitch 3.5 the search's dots hold no right triangle: the
  // steps come from neighbour pairs, half diagonals at these sizes.
  const Row rows[] = {
      {"DOTCODE 0123456789", 5, 0, false, 0.5, 3, 0},
      {"Pitch four, turned", 4, 30, false, 0.6, 4, 0.2},
      {"Upside down", 5, 180, false, 0.5, 3, 0},
      {"Light on dark", 5, 270, true, 0.5, 3, 0},
      {"Pitch six", 6, 90, false, 0.8, 4, 0},
      {"12345678901234", 3.5, 0, false, 0.4, 2, 0},
      {"Pitch 3", 3, 0, false, 0.4, 2, 0},
      {"Light, pitch 4 at 45", 4, 45, true, 0.5, 3, 0.1},
      {"Pitch 4.5 at 200", 4.5, 200, false, 0.6, 3, 0.3},
  };
  for (const Row& r : rows) {
    testkit::Scene s = Render(r);
    ASSERT_TRUE(s.ok) << s.error;
    const Captured c = qrtest::Read(s.frame.pixels);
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

// The camera kit's look (a white label on a mottled ground, light falling off) over dot pitches,
// blur from none to 1.5 px, noise-free and noisy frames, tilt and rotation. At 4 px a 1.5 px blur
// hides the nearest neighbours: the search's pairs are whole diagonals.
TEST_F(DotCodeScenes, CameraFramesAcrossPitchBlurNoiseTiltAndRotation) {
  struct Row {
    double pitch;
    testkit::Condition condition;
    const char* data;
  };
  const Row rows[] = {
      {3, {"sharp", 0, 8, 0, 0}, "PARCEL-7781-X"},
      {3, {"sharp, noise-free", 0, 0, 0, 0}, "Camera frame 42"},
      {3, {"noise 16", 0.8, 16, 0, 0}, "AZTEC 1234"},
      {3, {"turned 45", 0.8, 8, 45, 0}, "ZARN 0123456789"},
      {4, {"sharp, noise-free", 0, 0, 0, 0}, "mixed Case; 99 bottles"},
      {4, {"blur 1.5", 1.5, 8, 0, 0}, "PARCEL-7781-X"},
      {4, {"blur 1.5, noise-free", 1.5, 0, 0, 0}, "Camera frame 42"},
      {4, {"blur 1.5", 1.5, 8, 0, 0}, "ZARN 0123456789"},
      {4, {"blur 1.5", 1.5, 8, 0, 0}, "http://example.com/a?b=7"},
      {4, {"blur 1.5", 1.5, 8, 0, 0}, "mixed Case; 99 bottles"},
      {4, {"blur 1.5", 1.5, 8, 0, 0}, "AZTEC 1234"},
      {4, {"turned 30", 0.8, 8, 30, 0}, "AZTEC 1234"},
      {4, {"tilt 35", 0.8, 8, 0, 35}, "http://example.com/a?b=7"},
      {4, {"turned 135", 0.8, 8, 135, 0}, "ZARN 0123456789"},
      {4, {"upside down", 0.8, 8, 180, 0}, "PARCEL-7781-X"},
      {5, {"blur 1.5, tilt 20", 1.5, 8, 0, 20}, "mixed Case; 99 bottles"},
      {5, {"turned 135", 0.8, 8, 135, 0}, "PARCEL-7781-X"},
      {5, {"turned 45", 0.8, 8, 45, 0}, "http://example.com/a?b=7"},
      {6, {"sharp, noise-free, turned 90", 0, 0, 90, 0}, "Camera frame 42"},
      // At 3 px a 1.5 px blur merges the dots into blobs: their dips are the dots, fainter than
      // sharp print.
      {3, {"blur 1.5", 1.5, 8, 0, 0}, "PARCEL-7781-X"},
      {3, {"blur 1.5", 1.5, 8, 0, 0}, "AZTEC 1234"},
      {3, {"blur 1.5", 1.5, 8, 0, 0}, "http://example.com/a?b=7"},
      {3, {"blur 1.5", 1.5, 8, 0, 0}, "ZARN 0123456789"},
      {3, {"blur 1.5", 1.5, 8, 0, 0}, "mixed Case; 99 bottles"},
      {3, {"blur 1.5, noise-free", 1.5, 0, 0, 0}, "PARCEL-7781-X"},
      {3, {"blur 1.5, noise-free", 1.5, 0, 0, 0}, "mixed Case; 99 bottles"},
      // Turned, 2.5 px dots touch their diagonal neighbours.
      {2.5, {"turned 30", 0.8, 8, 30, 0}, "http://example.com/a?b=7"},
      {2.5, {"turned 30", 0.8, 8, 30, 0}, "ZARN 0123456789"},
      {2.5, {"turned 135", 0.8, 8, 135, 0}, "AZTEC 1234"},
      {2.5, {"turned 135", 0.8, 8, 135, 0}, "Camera frame 42"},
  };
  std::uint32_t seed = 1;
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.condition.name) + " at " + std::to_string(r.pitch));
    testkit::SceneOptions o;
    o.symbology = BARCODE_DOTCODE;
    o.data = r.data;
    o.module = r.pitch;
    o.quiet_zone = 4;
    testkit::CameraLook(o, r.condition, seed++);
    testkit::Scene s = testkit::RenderScene(o);
    ASSERT_TRUE(s.ok) << s.error;
    const Captured c = qrtest::Read(s.frame.pixels);
    EXPECT_EQ(c.calls, 1);
    EXPECT_EQ(c.data, r.data);
  }
}

TEST_F(DotCodeScenes, TwoInOneFrame) {
  testkit::SceneOptions o;
  o.symbology = BARCODE_DOTCODE;
  o.module = 4;
  o.quiet_zone = 6;
  o.blur = 0.5;
  o.noise = 3;
  o.data = "LEFT ONE";
  o.centre_x = 170;
  const testkit::Scene a = testkit::RenderScene(o);
  o.data = "RIGHT TWO 2";
  o.centre_x = 470;
  o.angle = 15;
  o.module = 5;
  const testkit::Scene b = testkit::RenderScene(o);
  ASSERT_TRUE(a.ok && b.ok);
  std::vector<std::uint16_t> both(a.frame.pixels.size());
  for (std::size_t i = 0; i < both.size(); ++i) both[i] = std::min(a.frame.pixels[i], b.frame.pixels[i]);
  std::vector<std::string> read;
  DEC2D_HANDLE h = qrtest::Handle();
  DEC2D_ImplementFormatter(h, &read, 0, 0, qrtest::RecordAndRefuse);
  DEC2D_OnTriggerDown(h);
  DEC2D_Main(h, 640, 480, 640, both.data(), nullptr);
  std::sort(read.begin(), read.end());
  EXPECT_EQ(read, (std::vector<std::string>{"LEFT ONE", "RIGHT TWO 2"}));
}

// The good symbol reads wherever it stands, behind damaged ones: each damaged grid grows to its
// symbol's outline and is decoded once, spending no budget a later symbol needs, and a lattice
// fitted to dots of two symbols seeds its grid round the newest dot only.
TEST_F(DotCodeScenes, GoodSymbolReadsBehindDamagedOnesAtEveryRegion) {
  testkit::SceneOptions o;
  o.symbology = BARCODE_DOTCODE;
  o.module = 4;
  o.quiet_zone = 3;
  o.blur = 0.5;
  o.noise = 3;
  // A third of the dots flipped, only where a dot may stand (every other position, as the dots' own):
  // lattice and outline kept, data past correction.
  qrtest::ExpectGoodReadsAmongDamaged(o, {0, 5, 6}, [](const testkit::Scene& plain, std::uint32_t& r,
                                                       std::vector<std::uint8_t>& m) {
    for (int i = 0; i < plain.rows * plain.cols; ++i) {
      const bool flip = (qrtest::NextRandom(r) >> 16) % 3 == 0;
      if (flip && (i / plain.cols + i % plain.cols) % 2 == (plain.Module(0, 0) ? 0 : 1)) m[static_cast<std::size_t>(i)] ^= 1;
    }
  });
}

// A symbol that reads alone reads in a frame it shares with other print whose dots the search
// finds on the same rings: a screen of larger dots, whose size then rules the frame's dots, or
// other matrix symbols, whose modules pass as dots and mix with the symbol's.
TEST_F(DotCodeScenes, ReadsInAFrameItSharesAsAlone) {
  struct Other {
    int symbology;
    const char* data;
    double module, x, y;
  };
  const struct {
    const char* what;
    double module, x, y;
    bool screen;  // a screen of round dots, 3 pixels across at a pitch of 7, below the symbol
    std::vector<Other> others;
  } cases[] = {
      {"beside a dot screen", 2, 70, 114, true, {}},
      {"among matrix symbols",
       3,
       66,
       337,
       false,
       {{BARCODE_AZTEC, "ldmJX6DfgwaVYI8w5s9i", 3, 70, 62},
        {BARCODE_MAXICODE, "9TaFhKB6eL", 2, 278, 55},
        {BARCODE_QRCODE, "Joph4HrGwP32JQptZcLb", 3, 482, 259},
        {BARCODE_DATAMATRIX, "6qQmAAjY2BlOWv", 3, 505, 434},
        {BARCODE_PDF417, "6CJ5BCf7JkF5Oc9b7Jnt", 2, 214, 158},
        {BARCODE_HANXIN, "al7u5s7U6sMXWK0f4PL", 3, 575, 115}}},
  };
  for (const auto& c : cases) {
    testkit::SceneOptions o;
    o.symbology = BARCODE_DOTCODE;
    o.data = "Shared frame 42";
    o.module = c.module;
    o.centre_x = c.x;
    o.centre_y = c.y;
    o.quiet_zone = 3;
    o.blur = 0.4;
    o.noise = 2;
    testkit::Scene alone = testkit::RenderScene(o);
    ASSERT_TRUE(alone.ok) << alone.error;
    std::vector<std::uint16_t> shared = alone.frame.pixels;
    EXPECT_EQ(qrtest::ReadAll(alone.frame.pixels), std::vector<std::string>{"Shared frame 42"}) << c.what << ", alone";
    if (c.screen) {
      // Every other row set off by half the pitch.
      for (int row = 0, cy = 176; cy < 292; ++row, cy += 7) {
        for (int cx = row % 2 == 0 ? 2 : 5; cx < 142; cx += 7) {
          for (int dy = -2; dy <= 2; ++dy) {
            for (int dx = -2; dx <= 2; ++dx) {
              if (dx * dx + dy * dy <= 3) shared[static_cast<std::size_t>(cy + dy) * 640 + cx + dx] = 150;
            }
          }
        }
      }
    }
    for (const Other& other : c.others) {
      testkit::SceneOptions p = o;
      p.symbology = other.symbology;
      p.data = other.data;
      p.module = other.module;
      p.centre_x = other.x;
      p.centre_y = other.y;
      const testkit::Scene s = testkit::RenderScene(p);
      ASSERT_TRUE(s.ok) << s.error;
      for (std::size_t i = 0; i < shared.size(); ++i) shared[i] = std::min(shared[i], s.frame.pixels[i]);
    }
    const std::vector<std::string> read = qrtest::ReadAll(shared);
    EXPECT_EQ(std::count(read.begin(), read.end(), "Shared frame 42"), 1) << c.what;
    for (const std::string& label : read) {
      bool known = label == "Shared frame 42";
      for (const Other& other : c.others) known = known || label == other.data;
      EXPECT_TRUE(known) << c.what << ": " << label;
    }
  }
}

TEST_F(DotCodeScenes, OffReadsNothingAndDecodingAllocatesNothing) {
  testkit::Scene s = Render(Row{"Pitch six", 6, 90, false, 0.8, 4, 0});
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
}  // namespace dotcode_scene_test
