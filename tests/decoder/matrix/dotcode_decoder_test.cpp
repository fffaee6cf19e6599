// The DotCode decoder on photographed symbols, fed the dots a code search would find: step
// vectors, dot centres, the grid and its expansion, sampling, orientation and the corners.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "matrix/dotcode_decoder.h"
#include "support/scene.h"

namespace DEC2DZarn {
namespace {

// Renders DotCode scenes, turns their printed modules back into the dots a search would report,
// and hands these one by one to a DotCodeDecoder until it accepts a symbol. The settings are bound
// to the fixture's own members, which therefore come before the decoder and outlive it. One
// decoder and one label serve all rows of the table, so both are reset before each scene. Text,
// AIM identifier, polarity and corners are then checked against what was rendered.
struct Decoder : ::testing::Test {
  bool read = true;
  bool quality = false;
  bool ignoreEci = false;
  FixedLengthNode length{0, {}, 1, 65535};
  DotCodeSettings settings{};
  std::unique_ptr<DotCodeDecoder> decoder;
  std::unique_ptr<DecodedLabel> label{new DecodedLabel()};

  Decoder() {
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
  // The pitch is the frame distance of a one-module step, so it holds for turned symbols too. A
  // dot is taken as 0.8 of it, rounded: pitch 5 gives 4 pixels, pitch 3.2 gives 2.56 and so 3.
  const double pitch = std::hypot(s.ToFrame(1, 0).x - s.ToFrame(0, 0).x, s.ToFrame(1, 0).y - s.ToFrame(0, 0).y);
  const unsigned size = static_cast<unsigned>(std::lround(pitch * 0.8));
  for (int r = 0; r < s.rows; ++r) {
    for (int c = 0; c < s.cols; ++c) {
      if (!s.Module(r, c)) continue;
      const testkit::Point p = s.ModuleCentre(r, c);
      Dot d{};
      // Dot centres are in 1/256 pixel: a centre at x = 100.5 becomes 25728.
      d.center = Point{static_cast<std::int32_t>(std::lround(p.x * 256)), static_cast<std::int32_t>(std::lround(p.y * 256))};
      d.size = size < 2 ? 2 : size;
      d.isBlack = dark;
      d.kind = 0;
      dots.push_back(d);
    }
  }
  // The fixed seed repeats the same order on each run, while the shuffle keeps the decoder from
  // relying on dots arriving row by row.
  std::mt19937 rng(seed);
  std::shuffle(dots.begin(), dots.end(), rng);
  return dots;
}

struct Row {
  const char* data;
  double module;
  double angle;
  bool invert;
  double blur;
  double noise;
};

TEST_F(Decoder, ReadsPhotographedSymbolsFromTheirDots) {
  const Row rows[] = {
      {"DotCode 1234", 5, 0, false, 0, 0},
      {"Hello DotCode reader", 4, 0, false, 0.6, 4},
      {"Turned a little 42", 4.5, 12, false, 0.5, 3},
      {"Upside down", 5, 180, false, 0, 2},
      {"Quarter turn", 5, 90, false, 0, 2},
      {"Light dots", 5, 0, true, 0.5, 2},
      {"Small pitch 3", 3.2, 0, false, 0.4, 2},
  };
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
    // Start returns false while the dots so far give no symbol, so a false return is no failure
    // here; only running out of dots is. The first success ends the loop.
    for (const Dot& d : DotsOf(s, !row.invert, 7)) {
      ++calls;
      if (decoder->Start(image, d, *label)) {
        done = true;
        break;
      }
      if (decoder->lastStage > deepest) deepest = decoder->lastStage;
    }
    ASSERT_TRUE(done) << row.data << ": deepest stage " << deepest << " after " << calls << " dots";
    EXPECT_EQ(Text(), row.data);
    EXPECT_EQ(Aim(), "]J0");
    EXPECT_EQ(label->negative, row.invert);
    // Corners at the outer dot centres: within a module of the symbol's own corners, in order.
    for (int k = 0; k < 4; ++k) {
      const testkit::Point want = s.corners[k];
      // Label corners are compared in whole-pixel units, unlike the 1/256-pixel centres fed in.
      EXPECT_NEAR(label->region.corner[k].x, want.x, row.module) << row.data << " corner " << k;
      EXPECT_NEAR(label->region.corner[k].y, want.y, row.module) << row.data << " corner " << k;
    }
  }
}

}  // namespace
}  // namespace DEC2DZarn
