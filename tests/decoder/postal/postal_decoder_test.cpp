// The postal decoder's driver: the enabled test before any pixel, the wrappers that hand on every
// candidate it leaves, the number of scan lines it tries, the abort that ends them, and a read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/postal_adapters.h"
#include "postal/postal_decoder.h"
#include "support/alloc_counter.h"
#include "support/scene.h"

namespace postal_decoder_test {
namespace {

using namespace DEC2DZarn;

// The eight read switches as constants a test sets.
struct Reads {
  std::uint8_t on[8] = {};  // IMb, KIX, Japan Post, Postnet, Australia Post, Planet, UK, Mailmark
  std::uint8_t zero = 0;
  DecoderSettings Family() const {
    DecoderSettings f{};
    SettingRef* reads[8] = {&f.postalIntelligentMail.read, &f.postalKix.read,    &f.postalJapanPost.read,
                            &f.postalPostnet.read,         &f.postalAustraliaPost.read, &f.postalPlanet.read,
                            &f.postalUkPostal.read,        &f.postalMailmark.read};
    for (unsigned i = 0; i < 8; ++i) *reads[i] = SettingRef::Constant(&on[i]);
    return f;
  }
};

struct Frame {
  std::vector<std::uint16_t> pixels;
  GrayImage image{};
  Frame(unsigned w, unsigned h, std::uint16_t level) : pixels(static_cast<std::size_t>(w) * h, level) {
    image.width = w, image.height = h, image.stride = w, image.pixels = pixels.data();
  }
  void Fill(int x0, int y0, int x1, int y1, std::uint16_t level) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) pixels[static_cast<std::size_t>(y) * image.width + x] = level;
  }
};

Region Box(int x0, int y0, int x1, int y1) { return Region{{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}}; }

// A postal symbol as a camera sees it, with six modules of paper round it.
testkit::Scene Symbol(int symbology, const char* data, double module) {
  testkit::SceneOptions o;
  o.symbology = symbology;
  o.data = data;
  o.module = module;
  o.blur = 0.5;
  o.noise = 4;
  o.quiet_zone = 6;
  return testkit::RenderScene(o);
}

GrayImage ImageOf(testkit::Scene& s) {
  return GrayImage{static_cast<unsigned>(s.frame.width), static_cast<unsigned>(s.frame.height),
                   static_cast<unsigned>(s.frame.width), s.frame.pixels.data(), nullptr};
}

TEST(PostalDriver, AllEightOffAnswersAtOnceAndTheWrappedDecodersSeeEveryCandidate) {
  Reads reads;
  PostalAddon addon(reads.Family());
  // No pixels at all: a read of one would crash.
  GrayImage none{};
  none.width = 640, none.height = 480, none.stride = 640;
  DecodedLabel label;
  testkit::AllocationCounter allocations;
  EXPECT_EQ(addon.EntryAsStackCode(none, Box(100, 100, 300, 140), label), 0);
  EXPECT_EQ(addon.EntryAsBarCode(none, Box(100, 100, 300, 140), label), 0);
  EXPECT_EQ(addon.Decoder().LastTrace().tries, 0u);
  EXPECT_EQ(allocations.Count(), 0u);

  struct Stack : AbstractStackCodeDecoder {
    int calls = 0;
    int Start(const GrayImage&, const Region&, DecodedLabel&) override { return ++calls, 0; }
  } stack;
  struct Bar : AbstractBarCodeDecoder {
    int calls = 0;
    int Start(const GrayImage&, const Region&, unsigned, DecodedLabel&) override { return ++calls, 0; }
  } bar;
  StackAndPostalCodeDecoder stackWrapper(stack);
  BarAndPostalCodeDecoder barWrapper(bar);
  stackWrapper.postal = barWrapper.postal = &addon;
  for (int i = 0; i < 5; ++i) {
    stackWrapper.Start(none, Box(10 * i, 10, 10 * i + 200, 60), label);
    barWrapper.Start(none, Box(10 * i, 10, 10 * i + 200, 60), 0, label);
  }
  EXPECT_EQ(stack.calls, 5);
  EXPECT_EQ(bar.calls, 5);
}

TEST(PostalDriver, FiveScanLinesOrTenWhenTheShortSidesDiffer) {
  Reads reads;
  reads.on[0] = 1;
  PostalAddon addon(reads.Family());
  Frame blank(320, 240, 800);
  DecodedLabel label;
  struct Case {
    Region region;
    unsigned tries;
  } cases[] = {
      {Box(40, 100, 280, 140), 5},                              // equal short sides
      {Region{{{40, 100}, {280, 96}, {280, 144}, {40, 140}}}, 5},   // 40 against 48: 6 * 40 = 5 * 48
      {Region{{{40, 100}, {280, 95}, {280, 145}, {40, 140}}}, 10},  // 40 against 50
  };
  for (const Case& c : cases) {
    EXPECT_EQ(addon.EntryAsStackCode(blank.image, c.region, label), 0);
    EXPECT_EQ(addon.Decoder().LastTrace().tries, c.tries);
    EXPECT_EQ(addon.EntryAsBarCode(blank.image, c.region, label), 0);
    EXPECT_EQ(addon.Decoder().LastTrace().tries, c.tries);
  }
  // A region outside the work rectangle on every side, and one with a side of length 0.
  EXPECT_EQ(addon.EntryAsStackCode(blank.image, Box(0, 0, 2, 2), label), 0);
  EXPECT_EQ(addon.Decoder().LastTrace().tries, 0u);
  EXPECT_EQ(addon.EntryAsStackCode(blank.image, Region{{{50, 50}, {50, 50}, {200, 80}, {200, 50}}}, label), 0);
  EXPECT_EQ(addon.Decoder().LastTrace().tries, 0u);
  // Regions less than five times as long as high hold no postal symbol: no scan line is tried.
  for (const Region& r : {Box(40, 100, 200, 140), Box(40, 60, 280, 110), Box(100, 20, 150, 220)}) {
    EXPECT_EQ(addon.EntryAsBarCode(blank.image, r, label), 0);
    EXPECT_EQ(addon.Decoder().LastTrace().tries, 0u);
  }
  EXPECT_EQ(addon.EntryAsBarCode(blank.image, Box(100, 10, 140, 230), label), 0);  // 40 by 220
  EXPECT_EQ(addon.Decoder().LastTrace().tries, 5u);
}

// Two-length bars (tall and short, bottoms aligned) across the whole frame: the run never ends, so
// the continuation lines reach the frame's edge inside the bars and the region is given up at once.
TEST(PostalDriver, ARunToTheEndOfTheLineAbortsTheRegion) {
  Reads reads;
  reads.on[3] = reads.on[5] = 1;  // Postnet and Planet
  PostalAddon addon(reads.Family());
  Frame grating(400, 200, 820);
  for (int x = 2, i = 0; x + 3 < 400; x += 8, ++i) grating.Fill(x, i % 3 == 0 ? 60 : 90, x + 3, 130, 120);
  DecodedLabel label;
  EXPECT_EQ(addon.EntryAsStackCode(grating.image, Box(40, 95, 360, 135), label), 0);
  const auto& t = addon.Decoder().LastTrace();
  EXPECT_EQ(t.firstEncounters, 1u);
  EXPECT_EQ(t.tries, 1u);
  EXPECT_EQ(t.judgments, 0u);
}

// The paths of a read: the scan line that found the row, the encounters and the measurement whose
// string a converter accepted; the label's corners are the measured symbol, not the candidate.
TEST(PostalDriver, AReadGoesThroughTheEncountersAndTheJudgment) {
  Reads reads;
  for (auto& r : reads.on) r = 1;
  PostalAddon addon(reads.Family());
  const struct {
    int symbology;
    const char* data;
    double module;
    const char* expected;
    unsigned tries;
    PostalLastPatternJudgment::Pass pass;
  } rows[] = {
      {BARCODE_KIX, "1231FZ13XHS", 2.2, "1231FZ13XHS", 1, PostalLastPatternJudgment::kCoarseJoined},
      {BARCODE_KIX, "1231FZ13XHS", 3.0, "1231FZ13XHS", 1, PostalLastPatternJudgment::kCoarseJoined},
  };
  for (const auto& row : rows) {
    testkit::Scene s = Symbol(row.symbology, row.data, row.module);
    ASSERT_TRUE(s.ok) << s.error;
    GrayImage image = ImageOf(s);
    addon.NewImage();
    // The candidate: the symbol and its quiet zone.
    const double grow = 4 * row.module;
    const Region candidate = Box(static_cast<int>(s.corners[0].x - grow), static_cast<int>(s.corners[0].y - grow),
                                 static_cast<int>(s.corners[2].x + grow), static_cast<int>(s.corners[2].y + grow));
    DecodedLabel label;
    ASSERT_EQ(addon.EntryAsStackCode(image, candidate, label), 1) << row.module;
    EXPECT_EQ(std::string(label.data, label.DataLength()), row.expected);
    const auto& t = addon.Decoder().LastTrace();
    EXPECT_EQ(t.tries, row.tries);
    EXPECT_EQ(t.firstEncounters, 1u);
    EXPECT_EQ(t.judgments, 1u);
    EXPECT_EQ(t.pass, row.pass);
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(label.region.corner[i].x, s.corners[i].x, 3 * row.module) << i;
      EXPECT_NEAR(label.region.corner[i].y, s.corners[i].y, 3 * row.module + 8) << i;
    }
  }
}

// Rows of bars at three heights (a 4-state code's look) too short for any symbol, beside a symbol: the
// image's fruitless lines spent on them, each further row gets the first lines only, and the symbol,
// whose middle line shows its whole row, still reads. A read adds to the budget, a candidate on the
// symbol read stands read, and the next image starts afresh.
TEST(PostalDriver, OnceAnImagesFruitlessLinesAreSpentOnlyARowAsLongAsASymbolIsFollowed) {
  Reads reads;
  for (auto& r : reads.on) r = 1;
  PostalAddon addon(reads.Family());
  using Driver = HeightFluctuationBarsDecoder;
  const double module = 2.5;
  testkit::Scene s = Symbol(BARCODE_KIX, "1231FZ13XHS", module);
  ASSERT_TRUE(s.ok) << s.error;
  GrayImage image = ImageOf(s);
  const std::uint16_t paper = s.frame.pixels[10 * image.width + 10];
  const std::uint16_t ink = static_cast<std::uint16_t>(paper / 5);
  // Six rows of 16 bars, 3 pixels wide at a pitch of 8, tracker, ascender and descender lengths.
  std::vector<Region> rows;
  for (int k = 0; k < 6; ++k) {
    const int x0 = 30 + (k % 3) * 200, y0 = k < 3 ? 40 : 400;
    for (int b = 0; b < 16; ++b) {
      const int kind = (b * 7 + k) % 4;  // full, ascender, descender, tracker
      const int top = kind == 0 || kind == 1 ? y0 : y0 + 6, bottom = kind == 0 || kind == 2 ? y0 + 18 : y0 + 12;
      for (int y = top; y <= bottom; ++y)
        for (int x = x0 + 8 * b; x < x0 + 8 * b + 3; ++x) s.frame.pixels[static_cast<std::size_t>(y) * image.width + x] = ink;
    }
    rows.push_back(Box(x0 - 8, y0 - 4, x0 + 8 * 16 + 4, y0 + 22));
  }
  const double grow = 4 * module;
  const Region symbol = Box(static_cast<int>(s.corners[0].x - grow), static_cast<int>(s.corners[0].y - grow),
                            static_cast<int>(s.corners[2].x + grow), static_cast<int>(s.corners[2].y + grow));
  DecodedLabel label;
  addon.NewImage();
  addon.EntryAsStackCode(image, rows[0], label);
  const unsigned full = addon.Decoder().LastTrace().lines;
  ASSERT_GT(full, Driver::kCheckLines);
  for (int pass = 0; pass < 400 && addon.Decoder().FruitlessLinesLeft() > 0; ++pass) {
    for (const Region& r : rows) {
      const unsigned before = addon.Decoder().FruitlessLinesLeft();
      EXPECT_EQ(addon.EntryAsStackCode(image, r, label), 0);
      EXPECT_FALSE(addon.Decoder().LastTrace().shown);
      EXPECT_EQ(addon.Decoder().FruitlessLinesLeft(), before - std::min(before, addon.Decoder().LastTrace().lines));
    }
  }
  ASSERT_EQ(addon.Decoder().FruitlessLinesLeft(), 0u) << "the rows spend the budget";
  for (const Region& r : rows) {
    EXPECT_EQ(addon.EntryAsStackCode(image, r, label), 0);
    EXPECT_TRUE(addon.Decoder().LastTrace().spent);
    EXPECT_LE(addon.Decoder().LastTrace().lines, Driver::kCheckLines);
  }
  ASSERT_EQ(addon.EntryAsStackCode(image, symbol, label), 1);
  EXPECT_EQ(std::string(label.data, label.DataLength()), "1231FZ13XHS");
  EXPECT_TRUE(addon.Decoder().LastTrace().shown);
  EXPECT_EQ(addon.Decoder().FruitlessLinesLeft(), Driver::kLinesPerRead);
  // A candidate centred on the symbol read: no line is sampled again.
  EXPECT_EQ(addon.EntryAsBarCode(image, symbol, label), 0);
  EXPECT_TRUE(addon.Decoder().LastTrace().readBefore);
  EXPECT_EQ(addon.Decoder().LastTrace().lines, 0u);
  // The next image: the first row is followed as far as before, and the symbol reads again.
  addon.NewImage();
  EXPECT_EQ(addon.EntryAsStackCode(image, rows[0], label), 0);
  EXPECT_EQ(addon.Decoder().LastTrace().lines, full);
  EXPECT_FALSE(addon.Decoder().LastTrace().spent);
  EXPECT_EQ(addon.EntryAsStackCode(image, symbol, label), 1);
}

// Outside input: random bars and noise under random quadrilaterals (some reaching off the frame),
// every symbology on. The decoder must stay inside the frame and its work areas (the sanitizer
// build checks) and allocate nothing.
TEST(PostalDriver, RandomFramesAndRegionsStayInBounds) {
  Reads reads;
  for (auto& r : reads.on) r = 1;
  PostalAddon addon(reads.Family());
  std::mt19937 rng(45);
  DecodedLabel label;
  unsigned deep = 0;
  std::size_t decodingAllocations = 0;
  testkit::AllocationCounter allocations;
  for (int n = 0; n < 300; ++n) {
    const unsigned w = 24 + rng() % 200, h = 24 + rng() % 160;
    Frame f(w, h, static_cast<std::uint16_t>(600 + rng() % 300));
    const int pitch = 2 + static_cast<int>(rng() % 6);
    for (int x = static_cast<int>(rng() % 8); x + 1 < static_cast<int>(w); x += pitch) {
      const int top = static_cast<int>(rng() % (h / 2)), bottom = static_cast<int>(h / 2 + rng() % (h / 2));
      f.Fill(x, top, x + (pitch > 3 ? 1 : 0), bottom, static_cast<std::uint16_t>(rng() % 300));
    }
    for (auto& p : f.pixels) p = static_cast<std::uint16_t>(std::min<int>(1023, p + static_cast<int>(rng() % 60)));
    Region r;
    for (auto& c : r.corner) {
      c.x = static_cast<int>(rng() % (w + 40)) - 20;
      c.y = static_cast<int>(rng() % (h + 40)) - 20;
    }
    allocations.Reset();
    addon.NewImage();  // each frame a new image, its work not bounded by the frames before
    addon.EntryAsStackCode(f.image, r, label);
    deep += addon.Decoder().LastTrace().firstEncounters;
    // A band across the bars, long and low as a postal symbol's candidate is.
    const int band = std::max(2, static_cast<int>(w) / 12);
    addon.EntryAsBarCode(f.image, Box(2, static_cast<int>(h) / 2 - band, static_cast<int>(w) - 3, static_cast<int>(h) / 2 + band),
                         label);
    deep += addon.Decoder().LastTrace().firstEncounters;
    decodingAllocations += allocations.Count();
  }
  EXPECT_GT(deep, 20u);  // the frames reach the encounters, not only the first checks
  EXPECT_EQ(decodingAllocations, 0u);
}

}  // namespace
}  // namespace postal_decoder_test
