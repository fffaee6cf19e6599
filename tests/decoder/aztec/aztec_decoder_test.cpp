// The Aztec decoder on camera-like frames from the scene kit, handed a candidate quadrilateral on
// the outer edge of one bullseye ring as the code search finds them: compact and full-range
// symbols of one to four layers and runes, turned, tilted, blurred, noisy and inverted.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "aztec/aztec_decoder.h"
#include "support/alloc_counter.h"
#include "support/scene.h"

namespace DEC2DZarn {
namespace aztec_decoder_test {
namespace {

struct Decoder : ::testing::Test {
  FixedLengthNode length{0, {}, 0, 0xFFFF};
  bool ignoreEci = false, aztec = true, runes = true, quality = true;
  AztecSettings settings{};
  std::vector<unsigned char> scratch = std::vector<unsigned char>(1u << 20);
  std::unique_ptr<AztecCodeDecoder> decoder;
  std::unique_ptr<DecodedLabel> label{new DecodedLabel()};

  Decoder() {
    settings.ignoreEci = SettingRef::Constant(&ignoreEci);
    settings.fixedLength = SettingRef::Constant(&length);
    settings.aztecCode = SettingRef::Constant(&aztec);
    settings.aztecRunes = SettingRef::Constant(&runes);
    settings.quality = SettingRef::Constant(&quality);
    SharedMemoryDistributor d = SharedMemoryDistributor::Over(
        VirtualArray<unsigned char>{scratch.data(), static_cast<unsigned>(scratch.size())});
    decoder.reset(new AztecCodeDecoder(d, settings));
  }

  static GrayImage Image(testkit::Scene& s) {
    return GrayImage{static_cast<unsigned>(s.frame.width), static_cast<unsigned>(s.frame.height),
                     static_cast<unsigned>(s.frame.width), s.frame.pixels.data(), nullptr};
  }
  // The outer edge of bullseye ring k as the code search hands it over: whole pixels, corners
  // clockwise on screen from the top-left.
  static Region Ring(const testkit::Scene& s, int k) {
    const double c = s.symbol_width / 2;
    const double r = k + 0.5;
    const double u[4] = {c - r, c + r, c + r, c - r}, v[4] = {c - r, c - r, c + r, c + r};
    Region region;
    for (int i = 0; i < 4; ++i) {
      const testkit::Point p = s.ToFrame(u[i], v[i]);
      region.corner[i] = Point{static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))};
    }
    return region;
  }
  bool Read(testkit::Scene& s, int ring) {
    decoder->ResetPerImage();
    return decoder->Start(Image(s), Ring(s, ring), *label);
  }
  std::string Text() const { return std::string(label->data, label->DataLength()); }
};

testkit::SceneOptions Aztec(const std::string& data, int size, double module) {
  testkit::SceneOptions o;
  o.symbology = BARCODE_AZTEC;
  o.data = data;
  o.option_2 = size;
  o.module = module;
  return o;
}

TEST_F(Decoder, LowLayerSymbolsReadFromEveryBullseyeRing) {
  struct Case {
    int size;
    double module;
    std::vector<int> rings;
  };
  const Case cases[] = {
      {1, 4, {0, 1, 2, 3}}, {2, 3.5, {1, 2, 3}}, {3, 3, {2, 3}}, {4, 2.5, {1, 3}},
      {5, 4, {1, 3, 4, 5}}, {6, 3, {2, 4, 5}},  {7, 3, {3, 5}},  {8, 2.5, {4, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    const std::string data = "Size " + std::to_string(c.size);
    testkit::Scene s = testkit::RenderScene(Aztec(data, c.size, c.module));
    ASSERT_TRUE(s.ok) << s.error;
    for (int ring : c.rings) {
      SCOPED_TRACE(ring);
      ASSERT_TRUE(Read(s, ring));
      EXPECT_EQ(Text(), data);
      EXPECT_STREQ(label->identifier.aim, "]z0");
      EXPECT_FALSE(label->negative);
      EXPECT_TRUE(label->tuningResult.valid);
      for (int i = 0; i < 4; ++i) {
        const testkit::Point& want = s.corners[static_cast<std::size_t>(i)];
        EXPECT_NEAR(label->region.corner[i].x, want.x, c.module + 1) << i;
        EXPECT_NEAR(label->region.corner[i].y, want.y, c.module + 1) << i;
      }
    }
  }
}

// Filled most of the way, so that the outer layers carry data.
std::string Filler(unsigned length) {
  std::string s;
  for (unsigned i = 0; s.size() < length; ++i) s.push_back(static_cast<char>('A' + (i * 7) % 26));
  return s;
}

TEST_F(Decoder, HighLayerSymbolsReadCellByCell) {
  struct Case {
    int layers;
    double module;
    unsigned length;
  };
  const Case cases[] = {{5, 4, 100}, {6, 4, 130}, {7, 3.5, 170}, {9, 3.5, 250}, {12, 3, 400},
                        {13, 3, 450}, {20, 2.6, 900}, {21, 2.5, 1000}, {27, 2.5, 1400}, {28, 2.5, 1500},
                        {32, 2.8, 1800}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layers);
    const std::string data = Filler(c.length);
    testkit::Scene s = testkit::RenderScene(Aztec(data, c.layers + 4, c.module));
    ASSERT_TRUE(s.ok) << s.error;
    for (int ring : {3, 5}) {
      SCOPED_TRACE(ring);
      ASSERT_TRUE(Read(s, ring));
      EXPECT_EQ(Text(), data);
      for (int i = 0; i < 4; ++i) {
        const testkit::Point& want = s.corners[static_cast<std::size_t>(i)];
        EXPECT_NEAR(label->region.corner[i].x, want.x, c.module + 1) << i;
        EXPECT_NEAR(label->region.corner[i].y, want.y, c.module + 1) << i;
      }
    }
  }
}

// On a cylinder the cells of one flat mesh drift apart; split along the curvature they read.
TEST_F(Decoder, CurvedHighLayerSymbolsReadThroughSplitCells) {
  struct Case {
    int layers;
    double module, radius;
    unsigned length;
    int path;
  };
  const Case cases[] = {{9, 3.0, 400, 450, 4}, {9, 3.0, 200, 450, 5}, {17, 2.8, 130, 700, 5}, {32, 2.4, 160, 1600, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.layers << " layers, radius " << c.radius);
    const std::string data = Filler(c.length);
    testkit::SceneOptions o = Aztec(data, c.layers + 4, c.module);
    o.cylinder = c.radius;
    testkit::Scene s = testkit::RenderScene(o);
    ASSERT_TRUE(s.ok) << s.error;
    decoder->lastPath = 0;
    ASSERT_TRUE(Read(s, 5));
    EXPECT_EQ(Text(), data);
    EXPECT_EQ(decoder->lastPath, c.path);
  }
}

// The line-by-line sampler of curved compact symbols on its own: a finder grid from the scene's
// ring 3, the table it fills decoded by the codeword layer, flat and on a tight cylinder.
TEST_F(Decoder, CurvedCompactSamplerFillsTheTableLineByLine) {
  std::unique_ptr<RSdecodingOfAztec> rs(new RSdecodingOfAztec());
  DataStreamConversionForAztecCode conversion(settings);
  std::unique_ptr<AztecCodewordLayer> layer(new AztecCodewordLayer(*rs, conversion));
  std::unique_ptr<bool[]> cells(new bool[27 * 27]);
  std::unique_ptr<CalcCurvedCompactTableSubroutine> curved(new CalcCurvedCompactTableSubroutine());
  for (int layers = 1; layers <= 4; ++layers) {
    for (double radius : {0.0, 90.0}) {
      SCOPED_TRACE(testing::Message() << layers << " layers, radius " << radius);
      const std::string data = Filler(static_cast<unsigned>(layers * 10));
      testkit::SceneOptions o = Aztec(data, layers, 4);
      o.cylinder = radius;
      testkit::Scene s = testkit::RenderScene(o);
      ASSERT_TRUE(s.ok) << s.error;
      Region ring = Ring(s, 3);
      for (Point& p : ring.corner) p = Point{p.x * 256, p.y * 256};
      AztecFinderGrid finder;
      finder.compact = true;
      finder.SetGrid(ring, 3);
      // Whatever the table held before (here every module wrong) does not enter the result.
      BinarizationTableForAztec table = BinarizationTableForAztec::Over(cells.get(), 27, 27);
      const int h = 2 * layers + 5, n = 2 * h + 1;
      ASSERT_TRUE(table.Reshape(static_cast<unsigned>(n), static_cast<unsigned>(n)));
      for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
          table.At(static_cast<unsigned>(x), static_cast<unsigned>(y)) = !s.Module(n - 1 - y, x);
        }
      }
      Region corners{};
      curved->Start(Image(s), false, h, finder, table, corners);
      // The data codeword count from the printed mode message (upright).
      bool ringCells[11 * 11];
      BinarizationTableForAztec ringTable = BinarizationTableForAztec::Over(ringCells, 11, 11);
      for (int y = 0; y < 11; ++y) {
        for (int x = 0; x < 11; ++x) ringTable.At(static_cast<unsigned>(x), static_cast<unsigned>(y)) = s.Module(h + 5 - y, h - 5 + x);
      }
      unsigned long long bits = 0;
      ASSERT_TRUE(AztecModeTable::CalcModeBits(ringTable, true, bits));
      ModeMessageInformation info{};
      ASSERT_TRUE(info.SetModeMessageData(static_cast<unsigned>(layers), static_cast<unsigned>((bits >> 20) & 63) + 1, true));
      int wrong = 0;
      for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
          const int ax = x - h < 0 ? h - x : x - h, ay = y - h < 0 ? h - y : y - h;
          if (ax <= 5 && ay <= 5) continue;  // the bullseye and mode ring are not this path's
          wrong += table.At(static_cast<unsigned>(x), static_cast<unsigned>(y)) != s.Module(n - 1 - y, x);
        }
      }
      // Tracked corner columns may carry a few wrong modules; the correction takes them.
      EXPECT_LT(wrong, 40);
      ASSERT_EQ(layer->DecodeBinarizationTable(info.layers, info.width, info.total, info.data, true, table, *label), 1);
      EXPECT_EQ(Text(), data);
      for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(corners.corner[i].x, s.corners[static_cast<std::size_t>(i)].x, 6) << i;
        EXPECT_NEAR(corners.corner[i].y, s.corners[static_cast<std::size_t>(i)].y, 6) << i;
      }
    }
  }
}

TEST_F(Decoder, CameraConditionsAndPolarity) {
  struct Case {
    const char* name;
    double angle, tilt, blur, noise, gradient;
    bool invert;
  };
  const Case cases[] = {
      {"30 degrees", 30, 0, 0, 0, 0, false},   {"90 degrees", 90, 0, 0, 0, 0, false},
      {"180 degrees", 180, 0, 0, 0, 0, false}, {"270 degrees", 270, 0, 0, 0, 0, false},
      {"tilted", 10, 20, 0, 0, 0, false},      {"blurred", 0, 0, 0.9, 0, 0, false},
      {"noisy", 0, 0, 0, 30, 0, false},        {"uneven light", 0, 0, 0, 0, 0.5, false},
      {"light on dark", 15, 0, 0.5, 8, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testkit::SceneOptions o = Aztec("Camera " + std::string(c.name), 3, 3.2);
    o.angle = c.angle;
    o.tilt_x = c.tilt;
    o.blur = c.blur;
    o.noise = c.noise;
    o.gradient = c.gradient;
    o.invert = c.invert;
    testkit::Scene s = testkit::RenderScene(o);
    ASSERT_TRUE(s.ok) << s.error;
    ASSERT_TRUE(Read(s, 3));
    EXPECT_EQ(Text(), o.data);
    EXPECT_EQ(label->negative, c.invert);
  }
}

TEST_F(Decoder, QualityRecordFallsForANoisyCopy) {
  testkit::SceneOptions o = Aztec("Quality", 2, 4);
  testkit::Scene clean = testkit::RenderScene(o);
  o.noise = 90;
  o.blur = 0.8;
  testkit::Scene noisy = testkit::RenderScene(o);
  ASSERT_TRUE(clean.ok && noisy.ok);
  ASSERT_TRUE(Read(clean, 3));
  ASSERT_TRUE(label->tuningResult.valid);
  const int cleanRatio = label->tuningResult.ratio;
  EXPECT_GT(cleanRatio, 65536 * 8 / 10);
  ASSERT_TRUE(Read(noisy, 3));
  ASSERT_TRUE(label->tuningResult.valid);
  EXPECT_LT(label->tuningResult.ratio, cleanRatio);
  // Without the quality word the record stays invalid.
  quality = false;
  ASSERT_TRUE(Read(clean, 3));
  EXPECT_FALSE(label->tuningResult.valid);
}

TEST_F(Decoder, RunesOnlyWithTheirSetting) {
  testkit::SceneOptions o;
  o.symbology = BARCODE_AZRUNE;
  o.data = "173";
  o.module = 5;
  o.angle = 60;
  testkit::Scene s = testkit::RenderScene(o);
  ASSERT_TRUE(s.ok) << s.error;
  ASSERT_TRUE(Read(s, 3));
  EXPECT_EQ(Text(), "173");
  EXPECT_STREQ(label->identifier.aim, "]zC");
  EXPECT_TRUE(label->tuningResult.valid);
  runes = false;
  EXPECT_FALSE(Read(s, 3));

  // Runes alone refuse a normal symbol, its region still recorded.
  runes = true;
  aztec = false;
  testkit::Scene normal = testkit::RenderScene(Aztec("NORMAL", 1, 4));
  ASSERT_TRUE(normal.ok);
  EXPECT_FALSE(Read(normal, 3));
  EXPECT_EQ(decoder->searchedCount(), 1u);
  runes = false;
  EXPECT_FALSE(Read(normal, 3));
  EXPECT_EQ(decoder->searchedCount(), 0u);
}

TEST_F(Decoder, RegionsBeyondTheSearchedStackAreReadNotRecorded) {
  // One small symbol placed anew for each candidate, all in one image's bookkeeping: the first
  // 256 regions are recorded, the 257th still reads and leaves the stack as it was.
  decoder->ResetPerImage();
  testkit::SceneOptions o = Aztec("Many", 1, 3);
  o.quiet_zone = 1;
  int placed = 0;
  for (int y = 30; y <= 450 && placed < 257; y += 24) {
    for (int x = 30; x <= 610 && placed < 257; x += 24, ++placed) {
      o.centre_x = x;
      o.centre_y = y;
      testkit::Scene s = testkit::RenderScene(o);
      ASSERT_TRUE(s.ok) << s.error;
      ASSERT_TRUE(decoder->Start(Image(s), Ring(s, 3), *label)) << "symbol " << placed << " at " << x << "," << y;
      EXPECT_EQ(Text(), "Many");
      EXPECT_EQ(decoder->searchedCount(), placed < 256 ? static_cast<unsigned>(placed + 1) : 256u);
    }
  }
  EXPECT_EQ(placed, 257);
}

TEST_F(Decoder, RegionInsideAReadSymbolIsRefusedAtOnce) {
  testkit::Scene s = testkit::RenderScene(Aztec("ONCE", 2, 4));
  ASSERT_TRUE(s.ok);
  ASSERT_TRUE(Read(s, 3));
  EXPECT_EQ(decoder->searchedCount(), 1u);
  // A second candidate of the same image, on another ring.
  EXPECT_FALSE(decoder->Start(Image(s), Ring(s, 1), *label));
  EXPECT_EQ(decoder->searchedCount(), 1u);
}

// Regions that give no mode message use up the image's tries: once they are spent the decoder takes
// no region, a good symbol's included, until the next image (the code search may stop offering them).
TEST_F(Decoder, FruitlessCandidatesEndTheImage) {
  testkit::Scene s = testkit::RenderScene(Aztec("SPENT", 2, 4));
  ASSERT_TRUE(s.ok) << s.error;
  // A square of bare paper in the frame's corner, away from the symbol.
  const Region paper{{{8, 8}, {40, 8}, {40, 40}, {8, 40}}};
  for (const unsigned fruitless : {AztecCodeDecoder::kFruitlessCandidates - 1, AztecCodeDecoder::kFruitlessCandidates}) {
    decoder->ResetPerImage();
    for (unsigned i = 0; i < fruitless; ++i) ASSERT_FALSE(decoder->Start(Image(s), paper, *label)) << i;
    const bool spent = fruitless == AztecCodeDecoder::kFruitlessCandidates;
    EXPECT_EQ(decoder->Spent(), spent) << fruitless;
    EXPECT_EQ(decoder->Start(Image(s), Ring(s, 3), *label), !spent) << fruitless;
    if (!spent) {
      EXPECT_EQ(Text(), "SPENT");
    }
  }
  EXPECT_TRUE(Read(s, 3));
}

// A one-layer compact symbol with its data layer (the two outer module rings) scrambled, mode
// message intact; with the corners of its first ring dark too, its bullseye misreads four modules of
// 81: the mode message still reads, but finds no symbol (as a checkerboard's squares give such
// messages).
testkit::SceneOptions Scrambled(const testkit::Scene& plain, bool darkFirstRing) {
  testkit::SceneOptions o = Aztec("SPENT", 1, 4);
  o.given_rows = plain.rows;
  o.given_cols = plain.cols;
  o.given_modules = plain.modules;
  const int n = plain.cols, c = n / 2;
  for (int r = 0; r < n; ++r) {
    for (int k = 0; k < n; ++k) {
      const bool data = r < 2 || k < 2 || r >= n - 2 || k >= n - 2;
      if (data && (3 * r + k) % 4 == 0) o.given_modules[static_cast<std::size_t>(r * n + k)] ^= 1;
      const bool corner = std::abs(r - c) == 1 && std::abs(k - c) == 1;
      if (darkFirstRing && corner) o.given_modules[static_cast<std::size_t>(r * n + k)] = 1;
    }
  }
  return o;
}

// Symbols whose mode message reads round a bullseye that finds no symbol, and whose data does not
// read, use up the image's data decodes: once they are spent the decoder takes no region, a good
// symbol's included, until the next image, unless the image has shown a symbol. Damaged symbols
// whose bullseye holds spend nothing, and each renews the candidates' budget: the good symbol after
// them reads.
TEST_F(Decoder, VainDataDecodesAfterUnfoundMessagesEndTheImage) {
  const testkit::Scene plain = testkit::RenderScene(Aztec("SPENT", 1, 4));
  ASSERT_TRUE(plain.ok) << plain.error;
  const Region paper{{{8, 8}, {40, 8}, {40, 40}, {8, 40}}};
  constexpr unsigned kData = AztecCodeDecoder::kFruitlessDataDecodes;
  struct Case {
    unsigned found, unfound;  // scrambled symbols whose bullseye holds, then ones whose does not
    bool spent;
  };
  const Case cases[] = {{0, kData - 1, false}, {0, kData, true}, {kData + 2, 0, false}, {1, kData, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.found << " found, " << c.unfound << " unfound");
    decoder->ResetPerImage();
    // Each scrambled symbol in a place of its own, all in one image's bookkeeping; a found one after
    // all but one of the candidates' budget spent on bare paper.
    for (unsigned i = 0; i < c.found + c.unfound; ++i) {
      const bool found = i < c.found;
      testkit::SceneOptions o = Scrambled(plain, !found);
      o.centre_x = 60 + 70 * i;
      testkit::Scene s = testkit::RenderScene(o);
      ASSERT_TRUE(s.ok) << s.error;
      for (unsigned k = 0; found && k + 1 < AztecCodeDecoder::kFruitlessCandidates; ++k) {
        ASSERT_FALSE(decoder->Start(Image(s), paper, *label)) << k;
      }
      ASSERT_FALSE(decoder->Start(Image(s), Ring(s, 3), *label)) << i;
      // Recorded: its mode message read.
      ASSERT_EQ(decoder->searchedCount(), i + 1) << i;
    }
    EXPECT_EQ(decoder->Spent(), c.spent);
    testkit::SceneOptions good = Aztec("SPENT", 1, 4);
    good.centre_y = 360;
    testkit::Scene s = testkit::RenderScene(good);
    ASSERT_TRUE(s.ok) << s.error;
    // Found symbols renewed the candidates' budget: it holds one more bare square than it did.
    if (c.found != 0 && c.unfound == 0) {
      EXPECT_FALSE(decoder->Start(Image(s), paper, *label));
    }
    EXPECT_EQ(decoder->Start(Image(s), Ring(s, 3), *label), !c.spent);
    if (!c.spent) {
      EXPECT_EQ(Text(), "SPENT");
    }
    EXPECT_TRUE(Read(s, 3));
  }
}

TEST_F(Decoder, NothingIsAllocatedWhileDecoding) {
  testkit::Scene s = testkit::RenderScene(Aztec("No allocation", 5, 3));
  ASSERT_TRUE(s.ok);
  decoder->ResetPerImage();
  const GrayImage image = Image(s);
  const Region region = Ring(s, 3);
  testkit::AllocationCounter allocations;
  const bool read = decoder->Start(image, region, *label);
  EXPECT_EQ(allocations.Count(), 0u);
  EXPECT_TRUE(read);
}

}  // namespace
}  // namespace aztec_decoder_test
}  // namespace DEC2DZarn
