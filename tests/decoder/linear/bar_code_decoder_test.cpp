#include "linear/bar_code_decoder.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "line_kit.h"
#include "support/scene.h"

namespace bar_code_decoder_test {
namespace {

using namespace DEC2DZarn;

// Samples as (position, pixel): the pixels hold x + 10 y, so each level names its pixel.
std::vector<std::array<int, 2>> Samples(const LineSegment& segment, bool manhattan) {
  static std::uint16_t pixels[10 * 10];
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) pixels[x + 10 * y] = static_cast<std::uint16_t>(x + 10 * y);
  }
  const GrayImage image{10, 10, 10, pixels, nullptr};
  PtrLineSegment walk;
  SetLineWalk(image, segment, manhattan, walk);
  PickLineElement storage[32];
  auto out = StackInterface<PickLineElement>::Over(storage, 32);
  SampleLine(walk, manhattan, out);
  std::vector<std::array<int, 2>> samples;
  for (const PickLineElement* e = out.first; e <= out.top; ++e) samples.push_back({e->position, e->level});
  return samples;
}

TEST(ScanLineSampling, FourConnectedWalksTakeTheCornerPixels) {
  struct Case {
    LineSegment segment;
    bool manhattan;
    std::vector<std::array<int, 2>> expected;
  };
  const Case cases[] = {
      // (0,0) (1,0) (2,0) (2,1) (3,1) (4,1) (4,2): every pixel of the staircase.
      {{{0, 0}, {4, 2}}, true, {{0, 0}, {4, 1}, {8, 2}, {10, 12}, {14, 13}, {18, 14}, {20, 24}}},
      // The ordinary walk steps diagonally past the corners.
      {{{0, 0}, {4, 2}}, false, {{0, 0}, {4, 1}, {10, 12}, {14, 13}, {20, 24}}},
      // No side extent, no corner: the last pixel is not followed by a step off the line.
      {{{0, 0}, {3, 0}}, true, {{0, 0}, {3, 1}, {6, 2}, {9, 3}}},
      // Mostly vertical: the main steps go down, the corners are taken before each step aside.
      {{{0, 0}, {1, 3}}, true, {{0, 0}, {3, 10}, {6, 20}, {7, 21}, {10, 31}}},
  };
  for (const Case& c : cases) EXPECT_EQ(Samples(c.segment, c.manhattan), c.expected);
}

// The sampler in its plain form: every sample pushed through the stack's guard, the walk's kind
// asked at every step.
void SampleLinePlain(const PtrLineSegment& walk, bool manhattan, StackInterface<PickLineElement>& out) {
  out.Clear();
  std::int32_t x = 0, e = walk.sideInterval / 2;
  const std::uint16_t* p = walk.pixel;
  for (;;) {
    if (!out.Push(PickLineElement{x, static_cast<std::int32_t>(*p)})) return;
    x += walk.mainAdvance;
    if (manhattan) {
      if (x > walk.squaredLength) return;
      p += walk.mainStep;
      if (walk.sideAdvance != 0 && x >= e) {
        if (!out.Push(PickLineElement{x, static_cast<std::int32_t>(*p)})) return;
        x += walk.sideAdvance;
        p += walk.sideStep;
        e += walk.sideInterval;
      }
    } else {
      p += walk.mainStep;
      if (x > e) {
        x += walk.sideAdvance;
        p += walk.sideStep;
        e += walk.sideInterval;
      }
      if (x > walk.squaredLength) return;
    }
  }
}

// Both kinds of walk at every angle and length across a noise frame, into stacks from one sample
// (full at once) to more than any walk takes: the same samples as the plain form, the same top.
TEST(ScanLineSampling, SamplesMatchThePlainForm) {
  constexpr unsigned kWidth = 97, kHeight = 61;
  static std::uint16_t pixels[kWidth * kHeight];
  std::mt19937 rng(41);
  for (std::uint16_t& v : pixels) v = static_cast<std::uint16_t>(rng() % 1024);
  const GrayImage image{kWidth, kHeight, kWidth, pixels, nullptr};
  std::vector<PickLineElement> fast(400), plain(400);
  unsigned full = 0, cornersTaken = 0;
  for (int trial = 0; trial < 6000; ++trial) {
    const LineSegment segment{{static_cast<int>(rng() % kWidth), static_cast<int>(rng() % kHeight)},
                              {static_cast<int>(rng() % kWidth), static_cast<int>(rng() % kHeight)}};
    if (segment.start == segment.end) continue;
    const bool manhattan = trial % 2 == 0;
    const unsigned capacity = trial % 3 == 0 ? 1 + rng() % 40 : 400;
    PtrLineSegment walk;
    SetLineWalk(image, segment, manhattan, walk);
    auto a = StackInterface<PickLineElement>::Over(fast.data(), capacity);
    auto b = StackInterface<PickLineElement>::Over(plain.data(), capacity);
    SampleLine(walk, manhattan, a);
    SampleLinePlain(walk, manhattan, b);
    ASSERT_EQ(a.Count(), b.Count()) << "trial " << trial;
    for (unsigned i = 0; i < b.Count(); ++i) {
      ASSERT_EQ(fast[i].position, plain[i].position) << "trial " << trial << " at " << i;
      ASSERT_EQ(fast[i].level, plain[i].level) << "trial " << trial << " at " << i;
    }
    full += b.IsFull() ? 1 : 0;
    const int dx = std::abs(segment.end.x - segment.start.x), dy = std::abs(segment.end.y - segment.start.y);
    cornersTaken += manhattan && b.Count() > static_cast<unsigned>(std::max(dx, dy)) + 1 ? 1 : 0;
  }
  EXPECT_GT(full, 500u);
  EXPECT_GT(cornersTaken, 500u);
}

// A walk taken once with its offsets, read again from first pixels moved by whole line steps (as
// the averaged neighbours and the composite line's bundle are): the samples SampleLine takes on the
// moved walk itself, also when read in place of the samples before and into shorter stacks.
TEST(ScanLineSampling, MovedWalksReadAtTheOffsetsMatchThePlainForm) {
  constexpr unsigned kWidth = 97, kHeight = 61, kMargin = 8;
  static std::uint16_t pixels[kWidth * kHeight];
  std::mt19937 rng(43);
  for (std::uint16_t& v : pixels) v = static_cast<std::uint16_t>(rng() % 1024);
  const GrayImage image{kWidth, kHeight, kWidth, pixels, nullptr};
  std::vector<PickLineElement> first(400), moved(400), plain(400);
  std::vector<std::int32_t> offsets(400, -1);
  auto inside = [&]() {
    return Point{static_cast<int>(kMargin + rng() % (kWidth - 2 * kMargin)),
                 static_cast<int>(kMargin + rng() % (kHeight - 2 * kMargin))};
  };
  struct Step {
    int x, y;
  };
  const Step steps[] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}, {1, 1}, {-1, 1}, {1, -1}, {2, -1}};
  for (int trial = 0; trial < 4000; ++trial) {
    const LineSegment segment{inside(), inside()};
    if (segment.start == segment.end) continue;
    const bool manhattan = trial % 2 == 0;
    const unsigned capacity = trial % 3 == 0 ? 1 + rng() % 40 : 400;
    const unsigned movedCapacity = trial % 5 == 0 ? 1 + rng() % capacity : capacity;
    const Step step = steps[trial % 8];
    PtrLineSegment walk;
    SetLineWalk(image, segment, manhattan, walk);
    auto a = StackInterface<PickLineElement>::Over(first.data(), capacity);
    SampleLine(walk, manhattan, a, offsets.data());
    auto b = StackInterface<PickLineElement>::Over(plain.data(), capacity);
    SampleLinePlain(walk, manhattan, b);
    ASSERT_EQ(a.Count(), b.Count()) << "trial " << trial;
    for (unsigned i = 0; i < b.Count(); ++i) {
      ASSERT_EQ(first[i].position, plain[i].position) << "trial " << trial << " at " << i;
      ASSERT_EQ(first[i].level, plain[i].level) << "trial " << trial << " at " << i;
    }
    auto m = StackInterface<PickLineElement>::Over(moved.data(), movedCapacity);
    for (int j = 1; j <= static_cast<int>(kMargin); ++j) {
      PtrLineSegment shifted = walk;
      shifted.pixel += j * (step.x + static_cast<int>(kWidth) * step.y);
      // Every second line read in place of the one before.
      if (j % 2 == 0) {
        SampleMovedLine(m, offsets.data(), shifted.pixel, m);
      } else {
        SampleMovedLine(a, offsets.data(), shifted.pixel, m);
      }
      auto c = StackInterface<PickLineElement>::Over(plain.data(), movedCapacity);
      SampleLinePlain(shifted, manhattan, c);
      ASSERT_EQ(m.Count(), c.Count()) << "trial " << trial << " line " << j;
      for (unsigned i = 0; i < c.Count(); ++i) {
        ASSERT_EQ(moved[i].position, plain[i].position) << "trial " << trial << " line " << j << " at " << i;
        ASSERT_EQ(moved[i].level, plain[i].level) << "trial " << trial << " line " << j << " at " << i;
      }
    }
  }
}

// The averaged scan line's neighbours added straight from the pixels at the walk's offsets: the
// sums Add makes of each moved walk sampled on its own, at index offsets past either end too, into
// sums as long as the line, shorter and longer.
TEST(ScanLineSampling, NeighboursAddedFromTheOffsetsMatchThePlainSums) {
  constexpr unsigned kWidth = 97, kHeight = 61, kMargin = 6;
  static std::uint16_t pixels[kWidth * kHeight];
  std::mt19937 rng(47);
  for (std::uint16_t& v : pixels) v = static_cast<std::uint16_t>(rng() % 1024);
  const GrayImage image{kWidth, kHeight, kWidth, pixels, nullptr};
  std::vector<PickLineElement> walked(400), fastSum(400), plainSum(400), line(400);
  std::vector<std::int32_t> offsets(400, -1);
  auto inside = [&]() {
    return Point{static_cast<int>(kMargin + rng() % (kWidth - 2 * kMargin)),
                 static_cast<int>(kMargin + rng() % (kHeight - 2 * kMargin))};
  };
  const int steps[] = {1, -1, static_cast<int>(kWidth), -static_cast<int>(kWidth), static_cast<int>(kWidth) + 1,
                       static_cast<int>(kWidth) - 1};
  for (int trial = 0; trial < 3000; ++trial) {
    const LineSegment segment{inside(), inside()};
    if (segment.start == segment.end) continue;
    const bool manhattan = trial % 2 == 0;
    PtrLineSegment walk;
    SetLineWalk(image, segment, manhattan, walk);
    auto w = StackInterface<PickLineElement>::Over(walked.data(), 400);
    SampleLine(walk, manhattan, w, offsets.data());
    const unsigned count = w.Count();
    // Sums as long as the line (as the scan has them), a few entries shorter or longer.
    const unsigned sums = trial % 4 == 0 ? 1 + rng() % (count + 8) : count;
    for (unsigned k = 0; k < sums; ++k) {
      fastSum[k] = plainSum[k] = PickLineElement{static_cast<std::int32_t>(rng() % 5000), static_cast<std::int32_t>(rng() % 5000)};
    }
    auto fast = StackInterface<PickLineElement>::Over(fastSum.data(), 400);
    auto plain = StackInterface<PickLineElement>::Over(plainSum.data(), 400);
    fast.top = fastSum.data() + (sums - 1);
    plain.top = plainSum.data() + (sums - 1);
    const int step = steps[trial % 6];
    for (int j = 1; j <= static_cast<int>(kMargin); ++j) {
      const int offset = static_cast<int>(rng() % 13) - 6;
      PtrLineSegment moved = walk;
      moved.pixel += j * step;
      AddMovedLine(fast, w, offsets.data(), moved.pixel, offset);
      auto l = StackInterface<PickLineElement>::Over(line.data(), 400);
      SampleLinePlain(moved, manhattan, l);
      PickLineStackForAverageScan::Add(plain, l, offset);
    }
    for (unsigned k = 0; k < sums; ++k) {
      ASSERT_EQ(fastSum[k].position, plainSum[k].position) << "trial " << trial << " at " << k;
      ASSERT_EQ(fastSum[k].level, plainSum[k].level) << "trial " << trial << " at " << k;
    }
  }
}

TEST(ScanRegion, SnapsTheLineStepByTheFoundationsSectors) {
  // The sectors split each octant at tangent 1/2: a side leaning 24 degrees from the vertical (tangent
  // 0.45) still steps straight down, and the lines are sampled as ordinary walks.
  static std::uint16_t pixels[100 * 100] = {};
  const GrayImage image{100, 100, 100, pixels, nullptr};
  struct Case {
    Region region;
    Vector step;
    bool manhattan;
    unsigned lines;
  };
  const Case cases[] = {
      {{{{20, 20}, {70, 20}, {79, 40}, {29, 40}}}, {0, 1}, false, 21},
      {{{{79, 40}, {29, 40}, {20, 20}, {70, 20}}}, {0, -1}, false, 21},
      {{{{20, 20}, {70, 20}, {70, 40}, {20, 40}}}, {0, 1}, false, 21},
      // Beyond tangent 1/2 the step turns diagonal and the lines become 4-connected walks.
      {{{{20, 20}, {70, 20}, {82, 40}, {32, 40}}}, {1, 1}, true, 21},
  };
  for (const Case& c : cases) {
    BarCodeScanRegion band{};
    ASSERT_TRUE(band.Set(image, c.region));
    EXPECT_EQ(band.lineStep.x, c.step.x);
    EXPECT_EQ(band.lineStep.y, c.step.y);
    EXPECT_EQ(band.manhattan, c.manhattan);
    EXPECT_EQ(band.lines, c.lines);
    EXPECT_EQ(band.sampleShift, 0);
  }
}

// Candidates cut by each frame edge and corner, turned every 15 degrees: wherever a band is laid,
// it lies inside the frame, since the sampler walks its lines without checking each pixel.
TEST(ScanRegion, BandsOfCandidatesAtTheFrameEdgesStayInside) {
  static std::uint16_t pixels[640 * 480] = {};
  const GrayImage image{640, 480, 640, pixels, nullptr};
  struct Place {
    const char* name;
    double x, y;
  };
  const Place places[] = {{"left", 10, 240},  {"right", 630, 240},  {"top", 320, 8},      {"bottom", 320, 470},
                          {"top left", 12, 6}, {"top right", 628, 6}, {"bottom left", 12, 474},
                          {"bottom right", 628, 474}, {"beyond left", -30, 200}, {"beyond bottom", 300, 500}};
  for (const Place& place : places) {
    int laid = 0;
    for (int degrees = 0; degrees < 360; degrees += 15) {
      for (const double length : {90.0, 260.0}) {
        const double a = degrees * 3.14159265358979 / 180, c = std::cos(a), s = std::sin(a);
        const double hx = length / 2, hy = 22;
        const double du[4] = {-hx, hx, hx, -hx}, dv[4] = {-hy, -hy, hy, hy};
        Region region;
        for (int i = 0; i < 4; ++i) {
          region.corner[i] = Point{static_cast<int>(std::lround(place.x + du[i] * c - dv[i] * s)),
                                   static_cast<int>(std::lround(place.y + du[i] * s + dv[i] * c))};
        }
        BarCodeScanRegion band{};
        if (!band.Set(image, region)) continue;
        ++laid;
        for (const Point& p : {band.p0, band.p1, band.p2, band.p3}) {
          EXPECT_TRUE(p.x >= 0 && p.x < 640 && p.y >= 0 && p.y < 480)
              << place.name << " at " << degrees << " degrees, length " << length << ": corner (" << p.x << ","
              << p.y << ")";
        }
      }
    }
    // Refusing every cut candidate would be safe but would not read a symbol half in view.
    if (place.x >= 0 && place.y < 480) {
      EXPECT_GT(laid, 0) << place.name;
    }
  }
}

// Candidates of symbols turned a degree or two whose sides the search drew leaning (a direction step
// off) out of the frame on one side: the frame cuts the two sides by different lengths. The lines
// must still run along the region's middle line, across the whole symbol, not slant through the
// middles of the cut sides and end halfway.
TEST(ScanRegion, LinesOfARegionLeaningOutOfTheFrameFollowItsMiddleLine) {
  static std::uint16_t pixels[640 * 480] = {};
  const GrayImage image{640, 480, 640, pixels, nullptr};
  struct Case {
    const char* name;
    Region region;
  };
  const Case cases[] = {
      {"both sides out", {{{45, 75}, {705, 75}, {634, 359}, {-26, 359}}}},
      {"turned 2 degrees", {{{2, 119}, {683, 141}, {637, 329}, {-43, 303}}}},
      {"right corner out", {{{240, 107}, {655, 88}, {592, 346}, {184, 333}}}},
      {"left corner out", {{{-20, 100}, {420, 110}, {360, 340}, {60, 330}}}},
  };
  for (const Case& c : cases) {
    BarCodeScanRegion band{};
    ASSERT_TRUE(band.Set(image, c.region)) << c.name;
    const Point* q = c.region.corner;
    const double mx = (q[1].x + q[2].x - q[0].x - q[3].x) / 2.0, my = (q[1].y + q[2].y - q[0].y - q[3].y) / 2.0;
    const double lx = band.p1.x - band.p0.x, ly = band.p1.y - band.p0.y;
    const double sine = (mx * ly - my * lx) / (std::hypot(mx, my) * std::hypot(lx, ly));
    EXPECT_LT(std::fabs(sine), std::sin(1.0 * 3.14159265358979 / 180)) << c.name;
    // The middle line's stretch inside the frame, and the lines as long within a few pixels.
    const double x0 = (q[0].x + q[3].x) / 2.0, x1 = (q[1].x + q[2].x) / 2.0;
    const double inside = std::fabs((std::min(x1, 639.0) - std::max(x0, 0.0)) * std::hypot(mx, my) / mx);
    EXPECT_GT(std::hypot(lx, ly), inside - 4) << c.name;
  }
}

struct Walk : ::testing::Test {
  linetest::Property property;
  std::vector<unsigned char> scratchStorage = std::vector<unsigned char>(7096076);
  VirtualArray<unsigned char> scratch{scratchStorage.data(), static_cast<unsigned>(scratchStorage.size())};
  std::unique_ptr<BarCodeDecoder> decoder = std::make_unique<BarCodeDecoder>(scratch, property.p);
  std::unique_ptr<DecodedLabel> label = std::make_unique<DecodedLabel>();

  static GrayImage Image(testkit::Scene& s) {
    return GrayImage{static_cast<unsigned>(s.frame.width), static_cast<unsigned>(s.frame.height),
                     static_cast<unsigned>(s.frame.width), s.frame.pixels.data(), nullptr};
  }
  // The candidate a bar-code search would hand over: the bars with some of their quiet zone.
  static Region Candidate(const testkit::Scene& s, double margin) {
    const testkit::Point c[4] = {s.ToFrame(-margin, 0), s.ToFrame(s.symbol_width + margin, 0),
                                 s.ToFrame(s.symbol_width + margin, s.symbol_height),
                                 s.ToFrame(-margin, s.symbol_height)};
    Region r;
    for (int i = 0; i < 4; ++i) r.corner[i] = Point{static_cast<int>(c[i].x), static_cast<int>(c[i].y)};
    return r;
  }
  int Read(testkit::Scene& s, double margin = 12) {
    return decoder->Start(Image(s), Candidate(s, margin), 4, *label, true);
  }
};

testkit::Scene Code128Scene(const std::string& text, double module, double angle, double blur, double noise,
                            double gradient = 0) {
  testkit::SceneOptions o;
  o.symbology = BARCODE_CODE128;
  o.data = text;
  o.module = module;
  o.angle = angle;
  o.blur = blur;
  o.noise = noise;
  o.gradient = gradient;
  o.bar_height = 20;
  o.quiet_zone = 14;
  return testkit::RenderScene(o);
}

struct SceneCase {
  const char* name;
  double module, angle, blur, noise, gradient;
};

class WalkScenes : public Walk, public ::testing::WithParamInterface<SceneCase> {};

TEST_P(WalkScenes, ReadsCode128AtEveryAngle) {
  const SceneCase& c = GetParam();
  testkit::Scene s = Code128Scene("Walk 128", c.module, c.angle, c.blur, c.noise, c.gradient);
  ASSERT_TRUE(s.ok) << s.error;
  ASSERT_NE(Read(s), 0);
  EXPECT_EQ(std::string(label->data, label->dataStack.Count()), "Walk 128");
  EXPECT_EQ(label->identifier.symbology, SYMBOLOGY_CODE128);
  char aim[8] = {};
  EXPECT_EQ(label->identifier.GetAIMIdentifier(aim, sizeof aim), 1);
  EXPECT_STREQ(aim, "]C0");
  EXPECT_EQ(label->identifier.GetZarnIdentifier(), 'T');
  EXPECT_EQ(label->moduleCount, 11 * 11);
  // Corner 0 lies at the symbol's start whichever way it lies in the frame.
  const testkit::Point start = s.ToFrame(0, 0);
  EXPECT_NEAR(label->region.corner[0].x, start.x, 4 * c.module + 4);
  EXPECT_NEAR(label->region.corner[0].y, start.y, s.symbol_height * c.module + 4);
}

INSTANTIATE_TEST_SUITE_P(Angles, WalkScenes,
                         ::testing::Values(SceneCase{"a0", 2.0, 0, 0.6, 8, 0}, SceneCase{"a30", 2.2, 30, 0.7, 10, 0.3},
                                           SceneCase{"a90", 1.7, 90, 0.6, 8, 0}, SceneCase{"a180", 2.5, 180, 0.8, 12, 0},
                                           SceneCase{"a270", 1.5, 270, 0.5, 6, 0.2}),
                         [](const ::testing::TestParamInfo<SceneCase>& i) { return std::string(i.param.name); });

// The symbol's own outline handed over as the candidate while the frame cuts it at each edge and
// corner: the walk reads it right or not at all, and never outside the frame.
TEST_F(Walk, CandidatesCutByTheFrameStayInside) {
  const struct {
    const char* name;
    double x, y;
  } places[] = {{"left", 30, 240},   {"right", 610, 240},    {"top", 320, 12},          {"bottom", 320, 468},
                {"top left", 25, 20}, {"top right", 615, 18}, {"bottom left", 22, 462}, {"bottom right", 618, 460}};
  for (const auto& place : places) {
    for (int angle = 0; angle < 360; angle += 25) {
      testkit::SceneOptions o;
      o.symbology = BARCODE_CODE128;
      o.data = "CUT 128";
      o.module = 1.8;
      o.bar_height = 30;
      o.angle = angle;
      o.centre_x = place.x;
      o.centre_y = place.y;
      o.blur = 0.6;
      o.noise = 6;
      testkit::Scene s = testkit::RenderScene(o);
      ASSERT_TRUE(s.ok) << s.error;
      for (const double margin : {0.0, 12.0}) {
        if (Read(s, margin) != 0) {
          EXPECT_EQ(std::string(label->data, label->dataStack.Count()), "CUT 128") << place.name << " " << angle;
        }
      }
    }
  }
}

// An upright Code 128 scene on which only the first `clean` scan lines of the walk stay readable:
// the start character is blotted out on every other pixel row the walk averages.
testkit::Scene Spotted(int clean) {
  testkit::Scene s = Code128Scene("R3", 2.5, 0, 0.3, 4);
  const testkit::Point a = s.ToFrame(0, 0);
  const Region r = Walk::Candidate(s, 12);
  const int top = r.corner[0].y, height = r.corner[3].y - top;
  // 16 lines from the top edge to the bottom edge less the averaging thickness of 4 rows.
  static const int kOrder[16] = {7, 8, 6, 9, 5, 10, 4, 11, 3, 12, 2, 13, 1, 14, 0, 15};
  std::vector<bool> keep(480, false);
  for (int i = 0; i < clean; ++i) {
    const int y = top + (kOrder[i] * (height - 4) + 7) / 15;
    for (int d = 0; d < 4; ++d) keep[y + d] = true;
  }
  for (int y = top - 2; y <= r.corner[3].y + 2; ++y) {
    if (keep[y]) continue;
    for (int x = static_cast<int>(a.x) + 3; x < static_cast<int>(a.x) + 25; ++x) s.frame.pixels[x + 640 * y] = 120;
  }
  return s;
}

TEST_F(Walk, RedundancyTwoWantsThreeAgreeingLines) {
  property.v.redundancy = 2;
  testkit::Scene two = Spotted(2), three = Spotted(3);
  decoder->OnTriggerDown();
  EXPECT_EQ(Read(two), 0);
  EXPECT_EQ(decoder->status, 1);  // seen, not confirmed
  decoder->OnTriggerDown();
  EXPECT_NE(Read(three), 0);
}

TEST_F(Walk, HistoryLastsUntilTheTrigger) {
  // One clean line per image, redundancy 1: two images agree only while the trigger stays down.
  property.v.redundancy = 1;
  testkit::Scene one = Spotted(1);
  decoder->OnTriggerDown();
  EXPECT_EQ(Read(one), 0);
  EXPECT_NE(Read(one), 0);
  decoder->OnTriggerDown();
  EXPECT_EQ(Read(one), 0);
  decoder->OnTriggerDown();
  EXPECT_EQ(Read(one), 0);
  // "SIMPLE" starts every call without history.
  property.v.decodeMode = kSimple;
  EXPECT_EQ(Read(one), 0);
  EXPECT_EQ(Read(one), 0);
}

TEST_F(Walk, HeldReadSurvivesOtherDecodersUsingTheScratch) {
  // The other decoders of the handle write the shared scratch between two bar-code calls: the read
  // held from the first image must still confirm the second.
  property.v.redundancy = 1;
  testkit::Scene one = Spotted(1);
  for (unsigned char fill : {0x00, 0xA5, 0xFF}) {
    decoder->OnTriggerDown();
    EXPECT_EQ(Read(one), 0);
    std::fill(scratchStorage.begin(), scratchStorage.end(), fill);
    EXPECT_NE(Read(one), 0) << int(fill);
    EXPECT_EQ(std::string(label->data, label->dataStack.Count()), "R3") << int(fill);
  }
}

// Every scan line of the walk has one character spoiled, a different one from line to line, so
// that no line reads whole while every character reads on most lines.
testkit::Scene Spoiled(const std::string& text, int symbols) {
  testkit::Scene s = Code128Scene(text, 2.5, 0, 0.3, 4);
  const Region r = Walk::Candidate(s, 12);
  const int top = r.corner[0].y, height = r.corner[3].y - top;
  for (int k = 0; k < 16; ++k) {
    const int y = top + (k * (height - 4) + 7) / 15;
    const int c = 1 + k % (symbols - 3);  // a data or check character
    const testkit::Point from = s.ToFrame(11.0 * c + 2, 0), to = s.ToFrame(11.0 * c + 9, 0);
    for (int row = y - 1; row < y + 5; ++row) {
      for (int x = static_cast<int>(from.x); x < static_cast<int>(to.x); ++x) s.frame.pixels[x + 640 * row] = 130;
    }
  }
  return s;
}

// The same for any symbology: characters of `runs` bars and spaces each (a gap included).
testkit::Scene SpoiledRuns(int symbology, const std::string& text, int runs) {
  testkit::SceneOptions o;
  o.symbology = symbology;
  o.data = text;
  o.module = 2.5;
  o.bar_height = 20;
  o.quiet_zone = 14;
  o.blur = 0.3;
  o.noise = 4;
  testkit::Scene s = testkit::RenderScene(o);
  std::vector<double> starts;  // module offset of every character
  double x = 0;
  for (std::size_t i = 0; i < s.widths.size(); ++i) {
    if (i % runs == 0) starts.push_back(x);
    x += s.widths[i];
  }
  starts.push_back(x);
  const int characters = static_cast<int>(starts.size()) - 1;
  const Region r = Walk::Candidate(s, 12);
  const int top = r.corner[0].y, height = r.corner[3].y - top;
  for (int k = 0; k < 16; ++k) {
    const int y = top + (k * (height - 4) + 7) / 15;
    const int c = 1 + k % (characters - 2);
    const testkit::Point from = s.ToFrame(starts[c] + 1.5, 0), to = s.ToFrame(starts[c + 1] - 1.5, 0);
    for (int row = y - 1; row < y + 5; ++row) {
      for (int px = static_cast<int>(from.x); px < static_cast<int>(to.x); ++px) s.frame.pixels[px + 640 * row] = 130;
    }
  }
  return s;
}

TEST_F(Walk, VotingReadsCode39Code93AndCodabarToo) {
  struct Case {
    int symbology;
    const char* text;
    int runs;
  };
  for (const Case& c :
       {Case{BARCODE_CODE39, "VOTE39", 10}, Case{BARCODE_CODE93, "VOTE93", 6}, Case{BARCODE_CODABAR, "A123456B", 8}}) {
    testkit::Scene s = SpoiledRuns(c.symbology, c.text, c.runs);
    ASSERT_TRUE(s.ok);
    property.v.decodeMode = kSimple;
    EXPECT_EQ(Read(s), 0) << c.text;
    property.v.decodeMode = kUseComposition;
    ASSERT_NE(Read(s), 0) << c.text;
    EXPECT_EQ(std::string(label->data, label->DataLength()), c.text);
  }
}

TEST_F(Walk, VotingReadsWhatNoSingleLineReads) {
  testkit::Scene s = Spoiled("VOTE 1234", 12);
  property.v.decodeMode = kSimple;
  EXPECT_EQ(Read(s), 0);
  property.v.decodeMode = kUseComposition;
  ASSERT_NE(Read(s), 0);
  EXPECT_EQ(std::string(label->data, label->DataLength()), "VOTE 1234");
  EXPECT_EQ(label->identifier.symbology, SYMBOLOGY_CODE128);
}

// A field walked again is decoded without the vote across its lines: what only the vote reads is not
// read then, what a line reads whole still is.
TEST_F(Walk, LineVoteOffLeavesTheLinesReads) {
  struct Case {
    bool spoiled;
    bool vote;
    bool reads;
  };
  const Case cases[] = {{true, true, true}, {true, false, false}, {false, false, true}};
  property.v.decodeMode = kUseComposition;
  for (const Case& c : cases) {
    testkit::Scene s = c.spoiled ? Spoiled("VOTE 1234", 12) : Code128Scene("VOTE 1234", 2.0, 3, 0, 4);
    ASSERT_TRUE(s.ok) << c.spoiled;
    decoder->OnTriggerDown();
    decoder->lineVote = c.vote;
    label->Reset();
    const int read = Read(s);
    EXPECT_EQ(read != 0, c.reads) << c.spoiled << " " << c.vote;
    if (read != 0) {
      EXPECT_EQ(std::string(label->data, label->DataLength()), "VOTE 1234") << c.spoiled << " " << c.vote;
    }
  }
  decoder->lineVote = true;
}

TEST_F(Walk, AveragedLinesReadModulesTooNarrowForOneLine) {
  testkit::SceneOptions o;
  o.symbology = BARCODE_CODE128;
  o.data = "HIRES 128";
  o.module = 1.2;
  o.angle = 4;
  o.bar_height = 50;  // 60 px
  o.quiet_zone = 14;
  o.blur = 1.0;  // single lines no longer resolve the narrow elements
  o.noise = 4;
  testkit::Scene s = testkit::RenderScene(o);
  ASSERT_TRUE(s.ok);
  std::uint8_t on = 1;
  property.p.detail.highResolution = SettingRef::Constant(&on);
  property.v.redundancy = 0;
  const int withAveraging = Read(s);
  const std::string text(label->data, label->DataLength());
  on = 0;
  const int without = Read(s);
  label->Reset();
  label->Append(text.data(), static_cast<unsigned>(text.size()));
  EXPECT_EQ(without, 0);
  ASSERT_NE(withAveraging, 0);
  EXPECT_EQ(std::string(label->data, label->DataLength()), "HIRES 128");
}

// Averaged lines cost a full decode each: a field stops averaging after six of them decode nothing
// while none has decoded. Which averaged lines decode depends on the blur and angle (each takes a
// different phase of the merged lines); in these scenes of 1.2 px modules, blur 1.1, the averaged
// lines in visit order with no limit (D decodes, . does not):
//   4 deg  ..D.D.D.........  two blind lines, then a read
//   8 deg  ......DDDDDDDD..  six blind lines: the pass stops before the line that would read
//   3 deg  .DD..........DDD  ten blind lines after two that decode; the third agreeing line is 13
TEST_F(Walk, AveragedPassStopsAfterABlindLeadInOnly) {
  struct Case {
    const char* name;
    double angle;
    int redundancy;  // agreeing lines wanted besides the first
    bool reads;
  };
  const Case cases[] = {
      {"short blind lead-in", 4, 0, true},
      {"six blind lines first", 8, 0, false},
      {"blind lines after decoding ones", 3, 2, true},
  };
  std::uint8_t on = 1;
  property.p.detail.highResolution = SettingRef::Constant(&on);
  for (const Case& c : cases) {
    testkit::SceneOptions o;
    o.symbology = BARCODE_CODE128;
    o.data = "HIRES 128";
    o.module = 1.2;
    o.angle = c.angle;
    o.bar_height = 50;
    o.quiet_zone = 14;
    o.blur = 1.1;
    o.noise = 4;
    testkit::Scene s = testkit::RenderScene(o);
    ASSERT_TRUE(s.ok) << c.name;
    property.v.redundancy = c.redundancy;
    decoder->OnTriggerDown();
    label->Reset();
    const int read = Read(s);
    EXPECT_EQ(read != 0, c.reads) << c.name;
    if (read != 0) {
      EXPECT_EQ(std::string(label->data, label->DataLength()), "HIRES 128") << c.name;
    }
  }
}

// The code search turns the averaged lines off for the large regions its held-close retries join,
// and for a frame's fields once one decode read them in vain (the decoder tells whether it did): a
// field that only averaged lines resolve reads nothing then, and reads again once they are back on;
// plain lines read as before.
TEST_F(Walk, AveragedLinesOffLeavesThePlainLines) {
  struct Case {
    const char* name;
    double blur;
    bool averaged;
    bool reads;
  };
  const Case cases[] = {
      {"narrow modules, averaged lines off", 1.0, false, false},
      {"narrow modules, averaged lines on", 1.0, true, true},
      {"sharp, averaged lines off", 0.0, false, true},
  };
  std::uint8_t on = 1;
  property.p.detail.highResolution = SettingRef::Constant(&on);
  property.v.redundancy = 0;
  for (const Case& c : cases) {
    testkit::SceneOptions o;
    o.symbology = BARCODE_CODE128;
    o.data = "HIRES 128";
    o.module = c.blur > 0 ? 1.2 : 2.0;
    o.angle = 4;
    o.bar_height = 50;
    o.quiet_zone = 14;
    o.blur = c.blur;
    o.noise = 4;
    testkit::Scene s = testkit::RenderScene(o);
    ASSERT_TRUE(s.ok) << c.name;
    decoder->OnTriggerDown();
    decoder->averagedLines = c.averaged;
    label->Reset();
    const int read = Read(s);
    EXPECT_EQ(read != 0, c.reads) << c.name;
    EXPECT_EQ(decoder->averagedPass, c.averaged && c.blur > 0) << c.name;
    if (read != 0) {
      EXPECT_EQ(std::string(label->data, label->DataLength()), "HIRES 128") << c.name;
    }
  }
}

// Rows a held-close retry joined go to the DataBar decoder alone (its characters gathered over the
// lines as ever): no other decoder reads a line, nor the lines together.
TEST_F(Walk, DataBarOnlyLeavesTheOtherDecodersOut) {
  struct Case {
    double module;
    bool dataBarOnly;
    bool reads;
  };
  const Case cases[] = {
      {2.0, false, true},
      {2.0, true, false},
      {1.2, false, true},  // small modules, blurred
      {1.2, true, false},
  };
  for (const Case& c : cases) {
    testkit::Scene s = Code128Scene("JOINED 128", c.module, 3, c.module < 2 ? 0.9 : 0, 4);
    ASSERT_TRUE(s.ok) << c.module;
    decoder->OnTriggerDown();
    decoder->dataBarOnly = c.dataBarOnly;
    label->Reset();
    EXPECT_EQ(Read(s) != 0, c.reads) << c.module << " " << c.dataBarOnly;
  }
  decoder->dataBarOnly = false;
}

TEST_F(Walk, BlankRegionGivesNothing) {
  testkit::Scene s = Code128Scene("X", 2.0, 0, 0, 0);
  ASSERT_TRUE(s.ok);
  std::fill(s.frame.pixels.begin(), s.frame.pixels.end(), 500);
  EXPECT_EQ(Read(s), 0);
  EXPECT_EQ(decoder->status, 0);
}

}  // namespace
}  // namespace bar_code_decoder_test
