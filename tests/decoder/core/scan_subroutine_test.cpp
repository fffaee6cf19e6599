#include "core/scan_subroutine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>
#include <memory>
#include <vector>

#include "scene_image.h"
#include "support/alloc_counter.h"
#include "support/image_io.h"

namespace DEC2DZarn {
namespace scan_subroutine_test {
namespace {

struct Line {
  std::vector<PickLineElement> storage = std::vector<PickLineElement>(ScanSubroutine::kCapacity + 8);
  StackInterface<PickLineElement> stack = StackInterface<PickLineElement>::Over(storage.data(), ScanSubroutine::kCapacity + 8);
};

struct Runs {
  std::vector<ScanElement> storage = std::vector<ScanElement>(2048);
  StackInterface<ScanElement> stack = StackInterface<ScanElement>::Over(storage.data(), 2048);
};

class ScanSubroutineTest : public ::testing::Test {
 protected:
  // Samples at positions 0, step, 2 step, ...
  void SetLevels(const std::vector<int>& levels, int step = 1) {
    line_.stack.Clear();
    for (std::size_t i = 0; i < levels.size(); ++i) line_.stack.Push(PickLineElement{static_cast<int>(i) * step, levels[i]});
  }
  bool Scan(bool centred, unsigned divisor) {
    runs_.stack.Clear();
    return scan_->Start(image_, line_.stack, runs_.stack, centred, divisor, weak_, maxStep_);
  }

  std::unique_ptr<ScanSubroutine> scan_ = std::make_unique<ScanSubroutine>();
  GrayImage image_{0, 0, 0, nullptr, nullptr};
  Line line_;
  Runs runs_;
  bool weak_ = true;
  unsigned maxStep_ = 12345;
};

TEST_F(ScanSubroutineTest, RefusesLinesWithoutTwoEdgesToFind) {
  struct Case {
    const char* name;
    std::vector<PickLineElement> samples;
    unsigned divisor;
  };
  const Case cases[] = {
      {"one sample", {{0, 100}}, 8},
      {"repeated position", {{0, 100}, {1, 500}, {1, 100}, {2, 500}}, 8},
      {"falling position", {{0, 100}, {2, 500}, {1, 100}}, 8},
      {"ramp", {{0, 100}, {1, 200}, {2, 300}, {3, 400}}, 8},
      {"slopes within the hysteresis", {{0, 0}, {1, 600}, {2, 900}}, 1},
  };
  for (const Case& c : cases) {
    line_.stack.Clear();
    for (const PickLineElement& e : c.samples) line_.stack.Push(e);
    EXPECT_FALSE(Scan(false, c.divisor)) << c.name;
  }
  // The same three samples with a finer hysteresis do have a direction.
  line_.stack.Clear();
  for (const PickLineElement& e : std::vector<PickLineElement>{{0, 0}, {1, 600}, {2, 900}}) line_.stack.Push(e);
  EXPECT_TRUE(Scan(false, 8));
}

TEST_F(ScanSubroutineTest, SharpBarGivesThreeRunsWithCentroidEdges) {
  SetLevels({100, 100, 100, 100, 900, 900, 900, 100, 100, 100, 100}, 2);
  ASSERT_TRUE(Scan(false, 8));
  EXPECT_EQ(maxStep_, 800u);
  ASSERT_EQ(runs_.stack.Count(), 3u);
  const ScanElement& dark = runs_.stack[0];
  const ScanElement& light = runs_.stack[1];
  const ScanElement& last = runs_.stack[2];
  EXPECT_FALSE(dark.bright);
  EXPECT_TRUE(light.bright);
  EXPECT_FALSE(last.bright);
  // Not smoothed (contrast 800, one step of 800): the first run begins at the first mid position.
  EXPECT_EQ(dark.begin, 1);
  EXPECT_EQ(dark.end, 7);   // the rising step between positions 6 and 8
  EXPECT_EQ(light.begin, 7);
  EXPECT_EQ(light.end, 13);  // the falling step between positions 12 and 14
  EXPECT_EQ(last.begin, 13);
  // The centroid of the flat tail around the last entry (mids 15, 17, 19).
  EXPECT_EQ(last.end, 17);
  EXPECT_EQ(dark.level, 100);
  EXPECT_EQ(light.level, 900);
  EXPECT_EQ(last.level, 100);
}

TEST_F(ScanSubroutineTest, SmoothsLowContrastOrSoftLinesOnly) {
  struct Case {
    std::vector<int> levels;
    int firstBegin;  // mid of the first derivative entry: 1 as sampled, 2 after smoothing
  };
  const Case cases[] = {
      // contrast 300 in steps of 100: 300 >= 255 and 4 * 100 >= 300, kept as sampled
      {{100, 100, 100, 200, 300, 400, 400, 400, 300, 200, 100, 100, 100}, 1},
      // contrast 300 in steps of 60: 4 * 60 < 300, smoothed
      {{100, 100, 100, 160, 220, 280, 340, 400, 400, 400, 340, 280, 220, 160, 100, 100, 100}, 2},
      // contrast 200 < 255, smoothed
      {{100, 100, 100, 300, 300, 300, 100, 100, 100}, 2},
  };
  for (const Case& c : cases) {
    SetLevels(c.levels, 2);
    ASSERT_TRUE(Scan(false, 8));
    ASSERT_GE(runs_.stack.Count(), 2u);
    EXPECT_EQ(runs_.stack[0].begin, c.firstBegin);
  }
}

TEST_F(ScanSubroutineTest, RunLevelIsTheExtremeOfItsSamples) {
  SetLevels({500, 500, 500, 900, 900, 900, 900});
  ASSERT_TRUE(Scan(false, 8));
  ASSERT_EQ(runs_.stack.Count(), 2u);
  EXPECT_EQ(runs_.stack[0].level, 500);
  EXPECT_EQ(runs_.stack[1].level, 900);
  SetLevels({900, 900, 900, 100, 100, 50, 60, 60});
  ASSERT_TRUE(Scan(false, 8));
  ASSERT_GE(runs_.stack.Count(), 2u);
  EXPECT_TRUE(runs_.stack[0].bright);
  EXPECT_EQ(runs_.stack[0].level, 900);
  EXPECT_EQ(runs_.stack[1].level, 50);
}

TEST_F(ScanSubroutineTest, CentredModeMarksAPlateauInAnEdgeAsWeak) {
  // A rise interrupted by a short plateau in the middle of the line: the plateau ends a light
  // run whose slope minimum never fell below zero.
  std::vector<int> levels(12, 100);
  for (int v : {500, 520, 540, 900}) levels.push_back(v);
  levels.resize(28, 900);
  SetLevels(levels);
  ASSERT_TRUE(Scan(true, 0));
  EXPECT_TRUE(weak_);
  // Two plateaus in one rise make two doubtful light runs in a row: the retry with the coarser
  // hysteresis takes the rise whole and clears weak.
  std::vector<int> twice(16, 100);
  for (int v : {500, 520, 540, 700, 720, 740}) twice.push_back(v);
  twice.resize(26, 900);
  twice.resize(40, 100);
  SetLevels(twice);
  ASSERT_TRUE(Scan(true, 0));
  EXPECT_FALSE(weak_);
  EXPECT_EQ(runs_.stack.Count(), 3u);
  // A clean bar is not weak.
  std::vector<int> bar(10, 100);
  bar.resize(18, 900);
  bar.resize(28, 100);
  SetLevels(bar);
  ASSERT_TRUE(Scan(true, 0));
  EXPECT_FALSE(weak_);
  EXPECT_EQ(runs_.stack.Count(), 3u);
}

TEST_F(ScanSubroutineTest, FullElementStackFailsTheLine) {
  std::vector<int> levels;
  for (int i = 0; i < 40; ++i) levels.push_back((i / 4) % 2 ? 900 : 100);
  SetLevels(levels);
  ScanElement small[3];
  StackInterface<ScanElement> stack = StackInterface<ScanElement>::Over(small, 3);
  EXPECT_FALSE(scan_->Start(image_, line_.stack, stack, false, 8, weak_, maxStep_));
  EXPECT_EQ(stack.Count(), 3u);
}

TEST_F(ScanSubroutineTest, LinesBeyondTheWorkArraysFail) {
  std::vector<int> levels;
  for (unsigned i = 0; i < ScanSubroutine::kCapacity + 2; ++i) levels.push_back((i / 7) % 2 ? 900 : 100);
  SetLevels(levels);
  EXPECT_FALSE(Scan(false, 8));
  levels.resize(ScanSubroutine::kCapacity + 1);
  SetLevels(levels);
  EXPECT_TRUE(Scan(false, 8));
}

// Scenes: a Code 128 at 3 pixels per module under camera-like blur, noise and uneven light,
// scanned along its axis through the centre, one sample per pixel of the walk.
struct SceneCase {
  const char* name;
  double angle;
  double blur;
  double noise;
  double gradient;
  double tiltY;
  bool centred;
};

class ScanSceneTest : public ::testing::TestWithParam<SceneCase> {};

TEST_P(ScanSceneTest, FindsEveryModuleBoundaryAndZintsWidths) {
  const SceneCase& c = GetParam();
  testkit::SceneOptions o;
  o.symbology = BARCODE_CODE128;
  o.data = "Zarn-2026";
  o.module = 3;
  o.angle = c.angle;
  o.blur = c.blur;
  o.noise = c.noise;
  o.gradient = c.gradient;
  o.gradient_angle = 30;
  o.tilt_y = c.tiltY;
  o.seed = 7;
  testkit::Scene s = testkit::RenderScene(o);
  ASSERT_TRUE(s.ok) << s.error;
  GrayImage image = coretest::View(s.frame);

  // From 6 modules before the first bar to 6 after the last, along the symbol's axis.
  const double mid = s.symbol_height / 2;
  const Point from = coretest::Pixel(s.ToFrame(-6, mid));
  const Point to = coretest::Pixel(s.ToFrame(s.symbol_width + 6, mid));
  PtrLineSegment walk;
  walk.Set(image, LineSegment{from, to});
  Line line;
  Runs runs;
  auto scan = std::make_unique<ScanSubroutine>();
  bool weak = false;
  unsigned maxStep = 0;
  bool ok = false;
  {
    testkit::AllocationCounter counter;
    walk.Walk(1, [&](std::uint16_t* p, std::int32_t position) { line.stack.Push(PickLineElement{position, *p}); });
    ok = scan->Start(image, line.stack, runs.stack, c.centred, 8, weak, maxStep);
    EXPECT_EQ(counter.Count(), 0u);
  }
  ASSERT_TRUE(ok);

  // Light quiet zone, the bars and spaces, light quiet zone: one edge per module boundary.
  const std::vector<int>& widths = s.widths;
  ASSERT_EQ(runs.stack.Count(), widths.size() + 2) << c.name;
  EXPECT_TRUE(runs.stack[0].bright);
  // The true module boundaries projected on the walk, for a local module size under perspective.
  const double vx = to.x - from.x, vy = to.y - from.y;
  auto truePosition = [&](double u) {
    const testkit::Point p = s.ToFrame(u, mid);
    return (p.x - 0.5 - from.x) * vx + (p.y - 0.5 - from.y) * vy;
  };
  const double pixel = std::sqrt(vx * vx + vy * vy);
  int matching = 0;
  double u = 0;
  double worst = 0;
  for (std::size_t i = 0; i < widths.size(); ++i) {
    const ScanElement& e = runs.stack[i + 1];
    EXPECT_EQ(e.bright, i % 2 == 1);
    const double begin = truePosition(u);
    const double end = truePosition(u + widths[i]);
    worst = std::max(worst, std::fabs(e.begin - begin) / pixel);
    if (std::lround((e.end - e.begin) * widths[i] / (end - begin)) == widths[i]) ++matching;
    u += widths[i];
  }
  // Edges land within a pixel of the printed boundary.
  EXPECT_LT(worst, 1.0) << c.name;
  EXPECT_GE(matching * 100, 98 * static_cast<int>(widths.size())) << c.name << ": " << matching << " of " << widths.size();
}

INSTANTIATE_TEST_SUITE_P(Code128, ScanSceneTest,
                         ::testing::Values(SceneCase{"level", 0, 0.9, 6, 0.4, 0, false},
                                           SceneCase{"25 degrees", 25, 0.9, 6, 0.4, 0, false},
                                           SceneCase{"-25 degrees, soft", -25, 1.1, 8, 0.5, 0, false},
                                           SceneCase{"tilted", 0, 0.9, 6, 0.3, 30, false},
                                           SceneCase{"level, centred", 0, 0.9, 3, 0.4, 0, true},
                                           SceneCase{"25 degrees, centred", 25, 0.9, 3, 0.4, 0, true}),
                         [](const ::testing::TestParamInfo<SceneCase>& info) {
                           std::string name;
                           for (const char* p = info.param.name; *p; ++p) {
                             if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                           }
                           return name;
                         });

// Photographs of Code 128 labels: straight across at three heights, the runs from the first bar
// to the last must be 6 per character plus 7 for the stop, each character 11 modules wide.
TEST(ScanPhotographTest, Code128RunsFormWholeCharacters) {
  const char* root = std::getenv("READERD_TESTDATA");
  const std::string corpus = std::string(root ? root : "") + "/corpus/";
  const char* files[] = {"code128-1/3.png", "code128-1/5.png", "code128-3/1.png"};
  auto scan = std::make_unique<ScanSubroutine>();
  Line line;
  for (const char* file : files) {
    testkit::Frame frame;
    if (!testkit::LoadImageFile(corpus + file, frame)) GTEST_SKIP() << "no test data at " << corpus;
    GrayImage image = coretest::View(frame);
    for (int tenths : {3, 4, 5}) {
      const int y = frame.height * tenths / 10;
      line.stack.Clear();
      for (int x = 0; x < frame.width; ++x) line.stack.Push(PickLineElement{x * 16, frame.At(x, y)});
      for (bool centred : {false, true}) {
        Runs runs;
        bool weak = false;
        unsigned maxStep = 0;
        ASSERT_TRUE(scan->Start(image, line.stack, runs.stack, centred, 8, weak, maxStep)) << file;
        int first = 0;
        int last = static_cast<int>(runs.stack.Count()) - 1;
        while (first < last && runs.stack[first].bright) ++first;
        while (last > first && runs.stack[last].bright) --last;
        const int bars = last - first + 1;
        ASSERT_EQ((bars - 7) % 6, 0) << file << " at y " << y << ": " << bars << " runs";
        for (int c = first; c + 6 < last; c += 6) {
          double width = 0;
          for (int k = c; k < c + 6; ++k) width += runs.stack[k].end - runs.stack[k].begin;
          int modules = 0;
          for (int k = c; k < c + 6; ++k) {
            const long m = std::lround((runs.stack[k].end - runs.stack[k].begin) * 11 / width);
            EXPECT_TRUE(m >= 1 && m <= 4) << file << " run " << k;
            modules += static_cast<int>(m);
          }
          EXPECT_EQ(modules, 11) << file << " at y " << y << ", character from run " << c;
        }
      }
    }
  }
}

}  // namespace
}  // namespace scan_subroutine_test
}  // namespace DEC2DZarn
