// The DotCode decoder on photographed symbols, fed the dots a code search would find: step
// vectors, dot centres, the grid and its expansion, sampling, orientation and the corners.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "dotcode/dotcode_decoder.h"
#include "support/scene.h"

namespace DEC2DZarn {
namespace dotcode_decoder_test {
namespace {

struct DotCodeDecoding : ::testing::Test {
  bool read = true;
  bool quality = false;
  bool ignoreEci = false;
  FixedLengthNode length{0, {}, 1, 65535};
  DotCodeSettings settings{};
  std::unique_ptr<DotCodeDecoder> decoder;
  std::unique_ptr<DecodedLabel> label{new DecodedLabel()};

  DotCodeDecoding() {
    settings.read = SettingRef::Constant(&read);
    settings.quality = SettingRef::Constant(&quality);
    settings.ignoreEci = SettingRef::Constant(&ignoreEci);
    settings.fixedLength = SettingRef::Constant(&length);
    decoder.reset(new DotCodeDecoder(settings));
  }
  std::string Text() const { return std::string(label->data, label->DataLength()); }
  std::string Aim() const {
    char aim[8] = {};
    label->identifier.GetAIMIdentifier(aim, sizeof aim);
    return aim;
  }
};

// The dots a code search reports for a scene: one per printed dot, in a shuffled order.
std::vector<Dot> DotsOf(const testkit::Scene& s, bool dark, unsigned seed) {
  std::vector<Dot> dots;
  const double pitch = std::hypot(s.ToFrame(1, 0).x - s.ToFrame(0, 0).x, s.ToFrame(1, 0).y - s.ToFrame(0, 0).y);
  const unsigned size = static_cast<unsigned>(std::lround(pitch * 0.8));
  for (int r = 0; r < s.rows; ++r) {
    for (int c = 0; c < s.cols; ++c) {
      if (!s.Module(r, c)) continue;
      const testkit::Point p = s.ModuleCentre(r, c);
      Dot d{};
      d.center = Point{static_cast<std::int32_t>(std::lround(p.x * 256)), static_cast<std::int32_t>(std::lround(p.y * 256))};
      d.size = size < 2 ? 2 : size;
      d.isBlack = dark;
      d.kind = 0;
      dots.push_back(d);
    }
  }
  std::mt19937 rng(seed);
  std::shuffle(dots.begin(), dots.end(), rng);
  if (seed == 0) {  // as a search finds them: outwards from the middle
    const testkit::Point m = s.ToFrame(s.symbol_width / 2, s.symbol_height / 2);
    auto d2 = [&](const Dot& d) { return std::hypot(d.center.x / 256.0 - m.x, d.center.y / 256.0 - m.y); };
    std::stable_sort(dots.begin(), dots.end(), [&](const Dot& a, const Dot& b) { return d2(a) < d2(b); });
  }
  return dots;
}

struct Row {
  const char* data;
  double module;
  double angle;
  bool invert;
  double blur;
  double noise;
  bool centralMiss;  // pinned: see below
};

TEST_F(DotCodeDecoding, ReadsPhotographedSymbolsFromTheirDots) {
  const Row rows[] = {
      {"DotCode 1234", 5, 0, false, 0, 0, false},
      {"DOTCODE 0123456789", 5, 0, false, 0.5, 3, false},
      {"Hello DotCode reader", 4, 0, false, 0.6, 4, false},
      {"Turned a little 42", 4.5, 12, false, 0.5, 3, false},
      {"Upside down", 5, 180, false, 0, 2, false},
      {"Quarter turn", 5, 90, false, 0, 2, false},
      {"Light dots", 5, 0, true, 0.5, 2, false},
      {"Small pitch 3", 3.2, 0, false, 0.4, 2, false},
  };
  for (const unsigned order : {7u, 0u}) {
  for (const Row& row : rows) {
    testkit::SceneOptions o;
    o.symbology = BARCODE_DOTCODE;
    o.data = row.data;
    o.module = row.module;
    o.angle = row.angle;
    o.invert = row.invert;
    o.blur = row.blur;
    o.noise = row.noise;
    o.quiet_zone = 6;
    const testkit::Scene s = testkit::RenderScene(o);
    ASSERT_TRUE(s.ok) << s.error;
    GrayImage image{640, 480, 640, const_cast<std::uint16_t*>(s.frame.pixels.data()), nullptr};
    decoder->ResetPerImage();
    label->Reset();
    bool done = false;
    unsigned calls = 0, deepest = 0;
    for (const Dot& d : DotsOf(s, !row.invert, order)) {
      ++calls;
      if (decoder->Start(image, d, *label)) {
        done = true;
        break;
      }
      if (decoder->lastStage > deepest) deepest = decoder->lastStage;
    }
    if (order == 0 && row.centralMiss) {
      EXPECT_FALSE(done) << row.data << " now reads: unpin it";
      continue;
    }
    EXPECT_TRUE(done) << row.data << " order " << order << ": deepest stage " << deepest << " after " << calls << " dots";
    if (!done) continue;
    EXPECT_EQ(Text(), row.data);
    EXPECT_EQ(Aim(), "]J0");
    EXPECT_EQ(label->negative, row.invert);
    // Corners at the outer dot centres: within a module of the symbol's own corners, in order.
    for (int k = 0; k < 4; ++k) {
      const testkit::Point want = s.corners[k];
      EXPECT_NEAR(label->region.corner[k].x, want.x, row.module) << row.data << " corner " << k;
      EXPECT_NEAR(label->region.corner[k].y, want.y, row.module) << row.data << " corner " << k;
    }
  }
  }
}

testkit::Scene Symbol(const char* data, double module, bool invert = false) {
  testkit::SceneOptions o;
  o.symbology = BARCODE_DOTCODE;
  o.data = data;
  o.module = module;
  o.invert = invert;
  o.quiet_zone = 6;
  return testkit::RenderScene(o);
}

// Dots of print that fit no lattice spend the image's fruitless fits; past them each collection is
// fitted once at a symbol's first dots, and a symbol after that print still reads from its dots.
TEST_F(DotCodeDecoding, PastTheFruitlessFitsASymbolStillReads) {
  const struct {
    const char* data;
    double module, angle;
  } rows[] = {
      {"AFTER THE PRINT", 5, 0},
      {"Turned 12", 4.5, 12},
      {"Quarter 90", 5, 90},
  };
  for (const auto& row : rows) {
    testkit::SceneOptions o;
    o.symbology = BARCODE_DOTCODE;
    o.data = row.data;
    o.module = row.module;
    o.angle = row.angle;
    o.quiet_zone = 6;
    o.centre_x = 470;
    o.blur = 0.4;
    const testkit::Scene s = testkit::RenderScene(o);
    ASSERT_TRUE(s.ok) << s.error;
    std::vector<std::uint16_t> pixels = s.frame.pixels;
    // Speckle left of the symbol: round dots of the symbol's size at random places.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> x(20, 300), y(20, 460);
    std::vector<Dot> print;
    for (int k = 0; k < 3000; ++k) {
      const int cx = x(rng), cy = y(rng);
      for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
          if (dx * dx + dy * dy <= 4) pixels[static_cast<std::size_t>(cy + dy) * 640 + cx + dx] = 150;
        }
      }
      Dot d{};
      d.center = Point{cx * 256, cy * 256};
      d.size = 4;
      d.isBlack = true;
      print.push_back(d);
    }
    GrayImage image{640, 480, 640, pixels.data(), nullptr};
    decoder->ResetPerImage();
    for (const Dot& d : print) EXPECT_FALSE(decoder->Start(image, d, *label)) << row.data;
    EXPECT_TRUE(decoder->FitsBounded()) << row.data;
    bool read = false;
    for (const Dot& d : DotsOf(s, true, 0)) {
      if (decoder->Start(image, d, *label)) {
        read = true;
        break;
      }
    }
    EXPECT_TRUE(read) << row.data;
    EXPECT_EQ(read ? Text() : "", row.data);
  }
}

TEST_F(DotCodeDecoding, EntryCollectsDotsBeforeAnAttempt) {
  const testkit::Scene s = Symbol("ENTRY 42", 5);
  ASSERT_TRUE(s.ok) << s.error;
  GrayImage image{640, 480, 640, const_cast<std::uint16_t*>(s.frame.pixels.data()), nullptr};
  const std::vector<Dot> dots = DotsOf(s, true, 3);

  read = false;  // nothing collected, and the code search is told to make no dot candidates
  EXPECT_FALSE(decoder->Reads());
  for (int i = 0; i < 8; ++i) EXPECT_FALSE(decoder->Start(image, dots[i], *label));
  EXPECT_EQ(decoder->Collection().dotStack.dots.Count(), 0u);
  read = true;
  EXPECT_TRUE(decoder->Reads());

  decoder->ResetPerImage();
  for (int i = 0; i < 5; ++i) {
    EXPECT_FALSE(decoder->Start(image, dots[i], *label));
    EXPECT_EQ(decoder->lastStage, 0u);
    EXPECT_EQ(decoder->Collection().tempCentres.Count(), 0u) << "no attempt before the sixth dot";
  }
  EXPECT_EQ(decoder->Collection().dotStack.maxSize, 24u);  // 640 x 480: min(32, 24)
  decoder->Start(image, dots[5], *label);
  EXPECT_EQ(decoder->Collection().dotStack.modeSize, dots[0].size);

  // A light dot among dark ones is the minority colour: no attempt, nothing added.
  decoder->ResetPerImage();
  for (int i = 0; i < 5; ++i) decoder->Start(image, dots[i], *label);
  const unsigned before = decoder->Collection().tempCentres.Count();
  Dot light = dots[6];
  light.isBlack = false;
  EXPECT_FALSE(decoder->Start(image, light, *label));
  EXPECT_EQ(decoder->Collection().tempCentres.Count(), before);

  // Once read, the symbol's area is searched: its other dots answer 0 at once. The quality
  // record compares the redrawn symbol with the plain samples.
  quality = true;
  decoder->ResetPerImage();
  bool done = false;
  for (const Dot& d : dots) {
    if (decoder->Start(image, d, *label)) {
      done = true;
      break;
    }
  }
  ASSERT_TRUE(done);
  EXPECT_EQ(Text(), "ENTRY 42");
  EXPECT_TRUE(label->tuningResult.valid);
  EXPECT_GT(label->tuningResult.ratio, 3 * 65536 / 4) << "a clean print correlates well";
  const unsigned searched = decoder->searched.Count();
  EXPECT_GE(searched, 1u);
  for (const Dot& d : dots) EXPECT_FALSE(decoder->Start(image, d, *label));
  EXPECT_EQ(decoder->Collection().dotStack.dots.Count(), 0u);
  EXPECT_EQ(decoder->searched.Count(), searched);
}

bool ReadAll(DotCodeDecoder& decoder, const testkit::Scene& s, bool dark, DecodedLabel& label) {
  GrayImage image{640, 480, 640, const_cast<std::uint16_t*>(s.frame.pixels.data()), nullptr};
  decoder.ResetPerImage();
  label.Reset();
  for (const Dot& d : DotsOf(s, dark, 3)) {
    if (decoder.Start(image, d, label)) return true;
  }
  return false;
}

TEST_F(DotCodeDecoding, QualityRecordFallsForANoisyCopy) {
  quality = true;
  testkit::SceneOptions o;
  o.symbology = BARCODE_DOTCODE;
  o.data = "Quality 77";
  o.module = 5;
  o.quiet_zone = 6;
  o.blur = 0.4;
  const testkit::Scene clean = testkit::RenderScene(o);
  o.noise = 90;
  o.blur = 0.9;
  const testkit::Scene noisy = testkit::RenderScene(o);
  ASSERT_TRUE(clean.ok && noisy.ok);
  ASSERT_TRUE(ReadAll(*decoder, clean, true, *label));
  ASSERT_TRUE(label->tuningResult.valid);
  const int cleanRatio = label->tuningResult.ratio;
  ASSERT_TRUE(ReadAll(*decoder, noisy, true, *label));
  EXPECT_EQ(Text(), "Quality 77");
  ASSERT_TRUE(label->tuningResult.valid);
  EXPECT_LT(label->tuningResult.ratio, cleanRatio);
  quality = false;
  ASSERT_TRUE(ReadAll(*decoder, clean, true, *label));
  EXPECT_FALSE(label->tuningResult.valid);
}

TEST_F(DotCodeDecoding, EmptyBandMustLieInTheFrame) {
  // The grid grows three empty lines past the last dots on every side; a symbol whose band of
  // empty lines would leave the frame is refused, the same symbol further in reads.
  testkit::SceneOptions o;
  o.symbology = BARCODE_DOTCODE;
  o.data = "Edge band";
  o.module = 5;
  o.quiet_zone = 1;
  const testkit::Scene probe = testkit::RenderScene(o);
  ASSERT_TRUE(probe.ok) << probe.error;
  const double half = probe.symbol_width * o.module / 2;
  for (const double gap : {1.5, 8.0}) {  // modules of paper between the symbol and the frame's edge
    o.centre_x = 640 - half - gap * o.module;
    const testkit::Scene s = testkit::RenderScene(o);
    ASSERT_TRUE(s.ok) << s.error;
    EXPECT_EQ(ReadAll(*decoder, s, true, *label), gap > 4) << gap << " modules to the edge";
  }
}

TEST_F(DotCodeDecoding, ReadsMirroredPrints) {
  for (const char* data : {"Mirror 1", "Mirrored DotCode 12345", "ABC"}) {
    testkit::Scene s = Symbol(data, 5);
    ASSERT_TRUE(s.ok) << s.error;
    // The frame seen in a mirror: x runs the other way, and so do the dots.
    std::vector<std::uint16_t> flipped(s.frame.pixels.size());
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) flipped[y * 640 + x] = s.frame.pixels[y * 640 + 639 - x];
    }
    GrayImage image{640, 480, 640, flipped.data(), nullptr};
    decoder->ResetPerImage();
    bool done = false;
    for (Dot d : DotsOf(s, true, 5)) {
      d.center.x = 640 * 256 - d.center.x;
      if (decoder->Start(image, d, *label)) {
        done = true;
        break;
      }
    }
    ASSERT_TRUE(done) << data;
    EXPECT_EQ(Text(), data);
  }
}

TEST_F(DotCodeDecoding, TwoSymbolsInOneFrame) {
  testkit::SceneOptions o;
  o.symbology = BARCODE_DOTCODE;
  o.module = 4;
  o.quiet_zone = 6;
  o.data = "LEFT ONE";
  o.centre_x = 170;
  const testkit::Scene a = testkit::RenderScene(o);
  o.data = "RIGHT TWO 2";
  o.centre_x = 470;
  o.angle = 10;
  const testkit::Scene b = testkit::RenderScene(o);
  ASSERT_TRUE(a.ok && b.ok);
  std::vector<std::uint16_t> both(a.frame.pixels.size());
  for (std::size_t i = 0; i < both.size(); ++i) both[i] = std::min(a.frame.pixels[i], b.frame.pixels[i]);
  GrayImage image{640, 480, 640, both.data(), nullptr};
  // The search reports the dots of both, mixed.
  const std::vector<Dot> da = DotsOf(a, true, 1), db = DotsOf(b, true, 2);
  std::vector<Dot> dots;
  for (std::size_t i = 0; i < da.size() || i < db.size(); ++i) {
    if (i < da.size()) dots.push_back(da[i]);
    if (i < db.size()) dots.push_back(db[i]);
  }
  decoder->ResetPerImage();
  std::vector<std::string> read;
  for (const Dot& d : dots) {
    if (decoder->Start(image, d, *label)) read.push_back(Text());
  }
  std::sort(read.begin(), read.end());
  EXPECT_EQ(read, (std::vector<std::string>{"LEFT ONE", "RIGHT TWO 2"}));
}

// Rotations put the diagonal neighbours anywhere within 1.41 modules along an axis: the
// neighbour box must reach them for the step vectors to form.
TEST_F(DotCodeDecoding, ReadsAtAnyAngle) {
  for (double angle : {20.0, 30.0, 45.0, 60.0, 135.0, 210.0, 300.0}) {
    for (double module : {4.0, 5.0}) {
      testkit::SceneOptions o;
      o.symbology = BARCODE_DOTCODE;
      o.module = module;
      o.quiet_zone = 6;
      o.data = "Angle test 123";
      o.angle = angle;
      o.blur = 0.5;
      o.noise = 2;
      const testkit::Scene s = testkit::RenderScene(o);
      ASSERT_TRUE(s.ok) << s.error;
      GrayImage image{640, 480, 640, const_cast<std::uint16_t*>(s.frame.pixels.data()), nullptr};
      for (unsigned order : {7u, 0u}) {
        decoder->ResetPerImage();
        bool done = false;
        for (const Dot& d : DotsOf(s, true, order)) {
          if (decoder->Start(image, d, *label)) {
            done = true;
            break;
          }
        }
        EXPECT_TRUE(done) << angle << " degrees, pitch " << module << ", order " << order;
        if (done) {
          EXPECT_EQ(Text(), "Angle test 123");
        }
      }
    }
  }
}

TEST_F(DotCodeDecoding, PairsAndTrianglesGiveTheirDots) {
  std::vector<std::uint16_t> blank(640 * 480, 800);
  GrayImage image{640, 480, 640, blank.data(), nullptr};
  auto dot = [](int x, int y, unsigned size, unsigned kind) {
    Dot d{};
    d.center = Point{x * 256, y * 256};
    d.size = size;
    d.isBlack = true;
    d.kind = kind;
    d.second = Point{(x - 3) * 256, y * 256};
    d.third = Point{(x + 3) * 256, y * 256};
    return d;
  };
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(decoder->Start(image, dot(100 + 40 * i, 100, 4, 0), *label));
  EXPECT_FALSE(decoder->Start(image, dot(100, 200, 8, 1), *label));  // twice the mode: its two dots
  EXPECT_EQ(decoder->Collection().tempCentres.Count(), 7u);
  EXPECT_FALSE(decoder->Start(image, dot(200, 200, 4, 2), *label));  // a triangle: centre and two dots
  EXPECT_EQ(decoder->Collection().tempCentres.Count(), 10u);
  EXPECT_FALSE(decoder->Start(image, dot(300, 200, 9, 0), *label));  // neither: nothing
  EXPECT_EQ(decoder->Collection().tempCentres.Count(), 10u);
  // At mode 3 a blob of 4 passes as one dot and as two touching ones: it is one dot, else its
  // halves, a pixel or two apart, make the smallest triangle.
  decoder->ResetPerImage();
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(decoder->Start(image, dot(100 + 40 * i, 300, 3, 0), *label));
  EXPECT_FALSE(decoder->Start(image, dot(100, 400, 4, 1), *label));
  ASSERT_EQ(decoder->Collection().tempCentres.Count(), 6u);
  EXPECT_EQ(decoder->Collection().tempCentres.first[5].x, 100 * 256);
}

// Dots as a code search reports them when it skips the surroundings of each find: no three of
// them form a right triangle, so the steps come from pairs of neighbours alone.
std::vector<Dot> WithoutTriangles(const std::vector<Dot>& dots, double box) {
  std::vector<Dot> kept;
  auto near = [&](const Dot& a, const Dot& b) {
    return std::abs(a.center.x - b.center.x) <= box * 256 && std::abs(a.center.y - b.center.y) <= box * 256;
  };
  auto right = [](const Dot& a, const Dot& b, const Dot& c) {
    const double ux = b.center.x - a.center.x, uy = b.center.y - a.center.y;
    const double vx = c.center.x - a.center.x, vy = c.center.y - a.center.y;
    const double lu = std::hypot(ux, uy), lv = std::hypot(vx, vy);
    if (lu == 0 || lv == 0 || 3 * lu < 2 * lv || 3 * lv < 2 * lu) return false;
    return std::abs(ux * vx + uy * vy) / (lu * lv) < 0.5;
  };
  for (const Dot& d : dots) {
    bool triangle = false;
    for (size_t i = 0; i < kept.size() && !triangle; ++i) {
      for (size_t j = i + 1; j < kept.size() && !triangle; ++j) {
        const Dot& a = kept[i];
        const Dot& b = kept[j];
        if (!(near(d, a) || near(d, b) || near(a, b))) continue;
        triangle = right(d, a, b) || right(a, b, d) || right(b, d, a);
      }
    }
    if (!triangle) kept.push_back(d);
  }
  return kept;
}

TEST_F(DotCodeDecoding, StepsFromNeighbourPairsWithoutATriangle) {
  // Upright, the neighbour box holds diagonal neighbours (half diagonals); at 45 degrees it holds
  // those two modules apart along an axis as well.
  struct Case {
    double module, angle;
  };
  for (const Case& c : {Case{4, 0}, Case{3.5, 0}, Case{5, 0}, Case{4, 30}, Case{4, 45}, Case{5, 120}}) {
    testkit::SceneOptions o;
    o.symbology = BARCODE_DOTCODE;
    o.data = "Pairs only 42";
    o.module = c.module;
    o.angle = c.angle;
    o.blur = 0.5;
    o.noise = 2;
    o.quiet_zone = 6;
    const testkit::Scene s = testkit::RenderScene(o);
    ASSERT_TRUE(s.ok) << s.error;
    GrayImage image{640, 480, 640, const_cast<std::uint16_t*>(s.frame.pixels.data()), nullptr};
    const std::vector<Dot> all = DotsOf(s, true, 3);
    const std::vector<Dot> dots = WithoutTriangles(all, 2.0 * all.front().size);
    decoder->ResetPerImage();
    label->Reset();
    bool done = false;
    for (const Dot& d : dots) {
      if (decoder->Start(image, d, *label)) {
        done = true;
        break;
      }
    }
    ASSERT_TRUE(done) << c.module << " px at " << c.angle << " degrees, " << dots.size() << " dots";
    EXPECT_EQ(Text(), "Pairs only 42");
    // One module along each axis, not half a diagonal.
    for (int k = 0; k < 2; ++k) {
      EXPECT_NEAR(std::hypot(decoder->steps.s[k].x, decoder->steps.s[k].y) / 256.0, c.module, 0.25)
          << c.module << " px at " << c.angle << " degrees, step " << k;
    }
  }
}

TEST_F(DotCodeDecoding, ModeSizeFromTheHistogram) {
  DotStack stack;
  stack.maxSize = 24;
  auto dot = [](unsigned size, unsigned kind, bool dark) {
    Dot d{};
    d.size = size;
    d.kind = kind;
    d.isBlack = dark;
    return d;
  };
  for (unsigned size : {4u, 4u, 5u, 4u, 3u}) stack.PushDot(dot(size, 0, true));
  stack.PushDot(dot(8, 1, true));  // a pair of twice the size counts twice at half its size
  stack.PushDot(dot(4, 0, false));
  ASSERT_TRUE(stack.SetStandard());
  EXPECT_TRUE(stack.majorityDark);
  EXPECT_EQ(stack.totalCount, 8u);
  EXPECT_EQ(stack.modeSize, 4u);
  EXPECT_TRUE(stack.IsLegalSize(2));    // 5
  EXPECT_TRUE(stack.IsEnableSeparate(5));
  EXPECT_FALSE(stack.IsEnableSeparate(0));
  DotStack few;
  few.maxSize = 24;
  for (int i = 0; i < 5; ++i) few.PushDot(dot(4, 0, true));
  EXPECT_FALSE(few.SetStandard());  // fewer than six of the majority colour
}

TEST(DotCodeSizeRuleOfTheGrid, ExtentsThatHoldASymbol) {
  struct Case {
    unsigned e1, e2;
    bool allowed;
  };
  const Case cases[] = {{9, 9, true}, {4, 19, true}, {6, 12, true}, {8, 9, false}, {7, 9, false},
                        {3, 40, false}, {8, 8, false}, {19, 4, true}};
  for (const Case& k : cases) EXPECT_EQ(DotCodeDecoder::SizeAllowed(k.e1, k.e2), k.allowed) << k.e1 << "x" << k.e2;
}

}  // namespace
}  // namespace dotcode_decoder_test
}  // namespace DEC2DZarn
