// The legacy engine's adapter on scenes: which code each kind of try answers, the label made from
// the newest result entry (data, corners, identifier, structured append), and what it refuses.
#include "bound_engine.h"
#include "legacy/old_matrix_decoder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <zint.h>

#include "legacy_core/decode_driver.h"
#include "legacy_core/engine_state.h"
#include "legacy/engine.h"
#include "support/scene.h"

#include "../maxicode/zint_maxicode.h"

namespace old_matrix_decoder_test {

namespace {

using namespace legacy;
using DEC2DZarn::DecodedLabel;
using DEC2DZarn::GrayImage;
using DEC2DZarn::LineSegment;
using DEC2DZarn::SettingRef;

// The settings the adapter reads, backed by plain words the test changes.
struct Words {
  std::uint8_t qr = 0, microQr = 0, maxi = 1, aztec = 0, runes = 0, hanxin = 0, ignoreEci = 0;
  DEC2DZarn::FixedLengthNode maxiLength{0, {}, 1, 8000};
  DEC2DZarn::FixedLengthNode hanxinLength{0, {}, 1, 8000};
  DEC2DZarn::LegacySettings Settings() const {
    DEC2DZarn::LegacySettings s;
    s.qrCode = SettingRef::Constant(&qr);
    s.microQr = SettingRef::Constant(&microQr);
    s.maxiCode = SettingRef::Constant(&maxi);
    s.maxiFixedLength = SettingRef::Constant(&maxiLength);
    s.aztecCode = SettingRef::Constant(&aztec);
    s.aztecRunes = SettingRef::Constant(&runes);
    s.chineseSensibleCode = SettingRef::Constant(&hanxin);
    s.chineseSensibleFixedLength = SettingRef::Constant(&hanxinLength);
    s.ignoreEci = SettingRef::Constant(&ignoreEci);
    return s;
  }
};

testkit::Scene Maxi(const std::string& data, double centreX = 320, int mode = 4, const std::string& primary = "",
                    int eci = 0, int saIndex = 0, int saCount = 0) {
  testkit::SceneOptions o;
  o.symbology = BARCODE_MAXICODE;
  o.option_1 = 4;
  o.data = "layout";
  o.given_rows = 33;
  o.given_cols = 30;
  o.given_modules = legacy_test::MaxiModules(data, mode, primary, eci, saIndex, saCount);
  o.module = 3.5;
  o.angle = 10;
  o.blur = 0.6;
  o.noise = 5;
  o.centre_x = centreX;
  return testkit::RenderScene(o);
}

class OldMatrixDecoderTest : public ::testing::Test {
 protected:
  OldMatrixDecoderTest() : settings_(words_.Settings()), adapter_(settings_) {}

  GrayImage Image(testkit::Frame& f) {
    return GrayImage{static_cast<unsigned>(f.width), static_cast<unsigned>(f.height), static_cast<unsigned>(f.width),
                     f.pixels.data(), nullptr};
  }
  // The horizontal segment across the bullseye of a scene.
  static LineSegment Through(const testkit::Scene& s, int dy = 0) {
    const testkit::Point c = s.ModuleCentre(16, 14);
    const int x = static_cast<int>(c.x), y = static_cast<int>(c.y) + dy;
    return LineSegment{{x - 150, y}, {x + 150, y}};
  }
  // The adapter's code on the first segment near the bullseye that is not 5.
  int Near(const GrayImage& image, const testkit::Scene& s, DecodedLabel& label) {
    int code = OldMatrixDecoder::kNoFinder;
    for (int dy = -8; dy <= 8 && code == OldMatrixDecoder::kNoFinder; dy += 2) {
      code = adapter_.Start(image.pixels, image.width, image.height, image.stride, Through(s, dy), label);
    }
    return code;
  }
  static std::string Data(const DecodedLabel& l) { return std::string(l.data, l.DataLength()); }

  Words words_;
  DEC2DZarn::LegacySettings settings_;
  OldMatrixDecoder adapter_;
  DecodedLabel label_;
};

TEST_F(OldMatrixDecoderTest, TwoAdaptersSideBySideReadAsEachAlone) {
  // A second adapter with MaxiCode off starts its own image and tries between the fixture
  // adapter's reads: the fixture's settings, image and result table must be untouched by it.
  testkit::Scene s = Maxi("First adapter"), t = Maxi("Second adapter", 250);
  ASSERT_TRUE(s.ok && t.ok);
  GrayImage image = Image(s.frame), otherImage = Image(t.frame);
  adapter_.OnNewImage(image);
  const int first = Near(image, s, label_);
  const std::string firstData = Data(label_);
  const int firstCount = Engine().multiple_label_count;
  const int again = Near(image, s, label_);
  const std::string againData = Data(label_);
  const int againCount = Engine().multiple_label_count;
  ASSERT_EQ(first, OldMatrixDecoder::kCopied);
  EXPECT_EQ(firstData, "First adapter");

  Words offWords;
  offWords.maxi = 0;
  const DEC2DZarn::LegacySettings offSettings = offWords.Settings();
  OldMatrixDecoder other(offSettings);
  DecodedLabel otherLabel;
  adapter_.OnNewImage(image);
  EXPECT_EQ(Near(image, s, label_), first);
  EXPECT_EQ(Data(label_), firstData);
  EXPECT_EQ(Engine().multiple_label_count, firstCount);
  other.OnNewImage(otherImage);
  EXPECT_FALSE(other.Start(otherImage, Through(t), otherLabel));
  EXPECT_EQ(Engine().multiple_label_count, 0) << "the other adapter's own table";
  EXPECT_EQ(Near(image, s, label_), again);
  EXPECT_EQ(Data(label_), againData);
  EXPECT_EQ(Engine().multiple_label_count, againCount);
}

TEST_F(OldMatrixDecoderTest, EnablesDecideWhatATryDoes) {
  testkit::Scene s = Maxi("Enables decide");
  ASSERT_TRUE(s.ok) << s.error;
  GrayImage image = Image(s.frame);
  adapter_.OnNewImage(image);
  label_.Append("stale", 5);
  words_.maxi = 0;
  Engine().MULTI_PicLineInfo.count = 4242;
  EXPECT_FALSE(adapter_.Start(image, Through(s), label_));
  EXPECT_EQ(Engine().MULTI_PicLineInfo.count, 4242) << "nothing sampled with every enable off";
  EXPECT_EQ(label_.DataLength(), 0u) << "a refused try empties the label's data";
  words_.qr = 1;
  EXPECT_EQ(Near(image, s, label_), OldMatrixDecoder::kNoFinder) << "QR alone: sampled, no finder search";
  EXPECT_NE(Engine().MULTI_PicLineInfo.count, 4242);
  EXPECT_EQ(Engine().decodePhase, 0);
  words_.qr = 0;
  words_.aztec = 1;
  Engine().MULTI_PicLineInfo.count = 4242;
  EXPECT_EQ(Near(image, s, label_), OldMatrixDecoder::kNoFinder) << "Aztec alone: lines walked, nothing found";
  EXPECT_NE(Engine().MULTI_PicLineInfo.count, 4242);
  words_.aztec = 0;
  words_.maxi = 1;
  words_.maxiLength = DEC2DZarn::FixedLengthNode{1, {4}, 0, 0};
  EXPECT_EQ(Near(image, s, label_), OldMatrixDecoder::kFinderOnly) << "bullseye found, length refused";
  EXPECT_EQ(Engine().multiple_label_count, 0);
  words_.maxiLength = DEC2DZarn::FixedLengthNode{0, {}, 1, 8000};
  EXPECT_EQ(Near(image, s, label_), OldMatrixDecoder::kCopied);
  EXPECT_EQ(Data(label_), "Enables decide");
  const LineSegment far{{0, 10}, {639, 10}};
  EXPECT_EQ(adapter_.Start(image.pixels, image.width, image.height, image.stride, far, label_),
            OldMatrixDecoder::kNoFinder);
}

// The code search hands the adapter every matrix candidate, whichever matrix families are on. Only
// Han Xin and MaxiCode make a try worth its cost: without either the adapter counts as spent from the
// start and tries nothing, so a frame of finder-like tiles can end its search without it.
TEST_F(OldMatrixDecoderTest, SpentWithoutHanXinAndMaxiCode) {
  testkit::Scene s = Maxi("Spent or not");
  ASSERT_TRUE(s.ok) << s.error;
  GrayImage image = Image(s.frame);
  struct Case {
    char const* name;
    std::uint8_t qr, aztec, maxi, hanxin;
    bool spent, reads;
  } const cases[] = {
      {"QR and Aztec", 1, 1, 0, 0, true, false},
      {"nothing on", 0, 0, 0, 0, true, false},
      {"MaxiCode", 0, 0, 1, 0, false, true},
      {"MaxiCode with QR and Aztec", 1, 1, 1, 0, false, true},
      {"Han Xin", 1, 1, 0, 1, false, false},
  };
  for (Case const& c : cases) {
    words_.qr = words_.microQr = c.qr;
    words_.aztec = c.aztec;
    words_.maxi = c.maxi;
    words_.hanxin = c.hanxin;
    adapter_.OnNewImage(image);
    EXPECT_EQ(adapter_.Spent(), c.spent) << c.name;
    Engine().MULTI_PicLineInfo.count = 4242;
    bool read = false;
    for (int dy = -8; dy <= 8 && !read; dy += 2) read = adapter_.Start(image, Through(s, dy), label_);
    EXPECT_EQ(read, c.reads) << c.name;
    if (c.spent) {
      EXPECT_EQ(Engine().MULTI_PicLineInfo.count, 4242) << c.name << ": no line sampled";
    }
    if (read) {
      EXPECT_EQ(Data(label_), "Spent or not") << c.name;
    }
  }
  // With MaxiCode on, tries that read nothing are counted and each new image gets them afresh.
  words_.maxi = 1;
  words_.qr = words_.microQr = words_.aztec = words_.hanxin = 0;
  adapter_.OnNewImage(image);
  const LineSegment far{{0, 10}, {639, 10}};
  for (unsigned i = 0; i < OldMatrixDecoder::kFruitlessLineTries; ++i) {
    EXPECT_FALSE(adapter_.Spent()) << i;
    EXPECT_FALSE(adapter_.Start(image, far, label_));
  }
  EXPECT_TRUE(adapter_.Spent());
  EXPECT_FALSE(adapter_.Start(image, Through(s), label_)) << "spent: the symbol waits for the next image";
  adapter_.OnNewImage(image);
  EXPECT_FALSE(adapter_.Spent());
  bool read = false;
  for (int dy = -8; dy <= 8 && !read; dy += 2) read = adapter_.Start(image, Through(s, dy), label_);
  EXPECT_TRUE(read);
}

TEST_F(OldMatrixDecoderTest, DecodeRegionsFollowTheImage) {
  testkit::Scene s = Maxi("Regions");
  ASSERT_TRUE(s.ok);
  GrayImage image = Image(s.frame);
  adapter_.OnNewImage(image);
  adapter_.Start(image, Through(s), label_);
  EXPECT_EQ(Engine().decode_regions[0].x[0], 240);
  EXPECT_EQ(Engine().decode_regions[0].y[2], 299);
  EXPECT_EQ(Engine().decode_regions[2].x[1], 639);
  EXPECT_EQ(Engine().decode_regions[2].y[3], 479);
  std::vector<std::uint16_t> small(7 * 5, 800);
  GrayImage tiny{7, 5, 7, small.data(), nullptr};
  adapter_.OnNewImage(tiny);
  EXPECT_FALSE(adapter_.Start(tiny, LineSegment{{0, 2}, {6, 2}}, label_));
  // Halves of 7 / 8 = 0 leave the innermost region empty; the others are cut by the truncation.
  EXPECT_EQ(Engine().decode_regions[0].x[0], 0);
  EXPECT_EQ(Engine().decode_regions[0].x[1], 0);
  EXPECT_EQ(Engine().decode_regions[1].x[0], 2);
  EXPECT_EQ(Engine().decode_regions[1].x[1], 3);
  EXPECT_EQ(Engine().decode_regions[2].x[1], 5);
  EXPECT_EQ(Engine().decode_regions[2].y[3], 3);
}

TEST_F(OldMatrixDecoderTest, TheNewestEntryIsCopiedAndNoOldOneAgain) {
  // Two symbols side by side on paper: each reads on its own segment.
  testkit::Scene a = Maxi("Left parcel", 170), b = Maxi("Right parcel", 470);
  ASSERT_TRUE(a.ok && b.ok);
  for (std::size_t i = 0; i < a.frame.pixels.size(); ++i) {
    a.frame.pixels[i] = std::min(a.frame.pixels[i], b.frame.pixels[i]);
  }
  GrayImage image = Image(a.frame);
  adapter_.OnNewImage(image);
  ASSERT_EQ(Near(image, a, label_), OldMatrixDecoder::kCopied);
  EXPECT_EQ(Data(label_), "Left parcel");
  ASSERT_EQ(Near(image, b, label_), OldMatrixDecoder::kCopied);
  EXPECT_EQ(Data(label_), "Right parcel") << "the second registered entry";
  EXPECT_EQ(Engine().multiple_label_count, 2);
  // A full table refuses the next registration: nothing of the old entries is delivered again.
  const int saved = Engine().multiple_label_count;
  Engine().multiple_label_count = kMultipleLabels;
  for (int i = saved; i < kMultipleLabels; ++i) Engine().multiple_label[i] = Engine().multiple_label[0];
  label_.Append("x", 1);
  int code = OldMatrixDecoder::kNoFinder;
  for (int dy = -8; dy <= 8 && code != OldMatrixDecoder::kNotRegistered && code != OldMatrixDecoder::kCopied; dy += 2) {
    code = adapter_.Start(image.pixels, image.width, image.height, image.stride, Through(a, dy), label_);
  }
  EXPECT_EQ(code, OldMatrixDecoder::kNotRegistered);
  EXPECT_FALSE(adapter_.Start(image, Through(a), label_));
  EXPECT_EQ(label_.DataLength(), 0u);
  // The next image starts with an empty table.
  adapter_.OnNewImage(image);
  EXPECT_EQ(Engine().multiple_label_count, 0);
}

TEST_F(OldMatrixDecoderTest, IdentifierAndStructuredAppend) {
  struct Case {
    int mode;
    const char* primary;
    int eci, saIndex, saCount;
    unsigned modifier;
    const char* aim;
    tagStructuredAppend append;
  };
  const Case cases[] = {
      {2, "152382802840001", 0, 0, 0, 2, "]U1", {0, 0, 0, 0}},
      {2, "152382802840001", 7, 0, 0, 10, "]U3", {0, 0, 0, 0}},
      {4, "", 0, 0, 0, 4, "]U0", {0, 0, 0, 0}},
      {4, "", 26, 0, 0, 12, "]U2", {0, 0, 0, 0}},
      {5, "", 0, 2, 3, 5, "]U0", {1, 0, 3, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " eci " << c.eci);
    testkit::Scene s = Maxi("Identifier", 320, c.mode, c.primary, c.eci, c.saIndex, c.saCount);
    ASSERT_TRUE(s.ok) << s.error;
    GrayImage image = Image(s.frame);
    adapter_.OnNewImage(image);
    ASSERT_EQ(Near(image, s, label_), OldMatrixDecoder::kCopied);
    EXPECT_EQ(label_.identifier.symbology, SYMBOLOGY_MAXICODE);
    EXPECT_EQ(label_.identifier.modifier, c.modifier);
    char aim[8] = {};
    label_.identifier.GetAIMIdentifier(aim, sizeof aim);
    EXPECT_STREQ(aim, c.aim);
    EXPECT_EQ(label_.identifier.GetZarnIdentifier(), 'v');
    EXPECT_EQ(label_.structuredAppend.present, c.append.present);
    EXPECT_EQ(label_.structuredAppend.id, c.append.id);
    EXPECT_EQ(label_.structuredAppend.total, c.append.total);
    EXPECT_EQ(label_.structuredAppend.position, c.append.position);
    // Corners as the engine gives them, on the symbol.
    const MULTIPLE_LABEL_st& e = Engine().multiple_label[Engine().multiple_label_count - 1];
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(label_.region.corner[i].x, e.x[i]);
      EXPECT_EQ(label_.region.corner[i].y, e.y[i]);
    }
  }
}

TEST_F(OldMatrixDecoderTest, ImagesTheEngineCannotAddressAreRefused) {
  testkit::Scene s = Maxi("Refused");
  ASSERT_TRUE(s.ok);
  GrayImage image = Image(s.frame);
  adapter_.OnNewImage(image);
  ASSERT_EQ(Near(image, s, label_), OldMatrixDecoder::kCopied);
  // The same rows seen with a wider pitch, and a frame wider than the engine addresses.
  GrayImage pitched = image;
  pitched.width = 600;
  EXPECT_FALSE(adapter_.Start(pitched, Through(s), label_));
  EXPECT_EQ(label_.DataLength(), 0u);
  std::vector<std::uint16_t> wide(1281 * 4, 800);
  GrayImage tooWide{1281, 4, 1281, wide.data(), nullptr};
  Engine().MULTI_PicLineInfo.count = 4242;
  adapter_.OnNewImage(tooWide);
  EXPECT_FALSE(adapter_.Start(tooWide, LineSegment{{0, 2}, {1280, 2}}, label_));
  EXPECT_EQ(Engine().MULTI_PicLineInfo.count, 4242);
  std::vector<std::uint16_t> tall(4 * 1025, 800);
  GrayImage tooTall{4, 1025, 4, tall.data(), nullptr};
  EXPECT_FALSE(adapter_.Start(tooTall, LineSegment{{0, 1024}, {3, 1024}}, label_));
}

// Small symbols as a camera sees them, on segments through the bullseye: exact data, the corners
// the engine gives within a module and a half (and the rounding to a pixel) of the symbol's outline
// corners.
TEST_F(OldMatrixDecoderTest, SmallSymbolsAtEveryAngle) {
  struct Row {
    double module, angle, tilt, blur, noise, gradient;
    bool must;  // below 3 pixels a module the engine misses some symbols yet (printed, count pinned)
  };
  std::vector<Row> rows;
  for (int angle = 0; angle < 360; angle += 20) {
    rows.push_back({2.5 + (angle % 60) / 60.0, double(angle), 0, 0.5, 4, 0.2, false});
    rows.push_back({3.0 + (angle % 100) / 200.0, double(angle) + 10, angle % 40 == 0 ? 15.0 : 0.0, 0.7, 6, 0.3, true});
  }
  int read = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "module " << r.module << " angle " << r.angle << " tilt " << r.tilt);
    const std::string data = "Small " + std::to_string(static_cast<int>(r.angle));
    testkit::SceneOptions o;
    o.symbology = BARCODE_MAXICODE;
    o.option_1 = 4;
    o.data = data;
    o.module = r.module;
    o.angle = r.angle;
    o.tilt_x = r.tilt;
    o.blur = r.blur;
    o.noise = r.noise;
    o.gradient = r.gradient;
    o.gradient_angle = r.angle + 60;
    o.seed = static_cast<std::uint32_t>(r.angle * 3 + r.module * 8);
    testkit::Scene s = testkit::RenderScene(o);
    ASSERT_TRUE(s.ok) << s.error;
    GrayImage image = Image(s.frame);
    adapter_.OnNewImage(image);
    int code = OldMatrixDecoder::kNoFinder;
    for (int dy = -12; dy <= 12 && code != OldMatrixDecoder::kCopied; ++dy) {
      code = adapter_.Start(image.pixels, image.width, image.height, image.stride, Through(s, dy), label_);
    }
    if (code != OldMatrixDecoder::kCopied) {
      if (r.must) ADD_FAILURE() << "not read";
      std::printf("  not read: module %.2f angle %.0f\n", r.module, r.angle);
      continue;
    }
    ++read;
    EXPECT_EQ(Data(label_), data);
    for (int i = 0; i < 4; ++i) {
      double d = 1e9;
      for (int k = 0; k < 4; ++k) {
        d = std::min(d, std::hypot(label_.region.corner[i].x - s.corners[k].x, label_.region.corner[i].y - s.corners[k].y));
      }
      // The engine's corners are whole pixels: half a pixel more.
      EXPECT_LT(d, 1.5 * r.module + 0.5) << "corner " << i;
    }
  }
  std::printf("read %d of %zu\n", read, rows.size());
  EXPECT_GE(read, 26);
}

TEST_F(OldMatrixDecoderTest, TheRegionEntriesAnswerNothing) {
  testkit::Scene s = Maxi("Region entries");
  ASSERT_TRUE(s.ok);
  GrayImage image = Image(s.frame);
  const DEC2DZarn::Region r{};
  EXPECT_EQ(adapter_.Start(image, r, 0u, label_), 0);
  EXPECT_EQ(adapter_.Start(image, r, label_), 0);
}

}  // namespace

namespace {

// The engine lays its second and third scan lines one and two pitches (4 pixels) to one side of the
// segment it starts on; with MaxiCode on it first starts them one pitch back so that the middle line
// is the code search's, unless that start would leave the image.
TEST(OldMatrixDecoderCentring, TheMiddleScanLineIsTheSegmentHandedOver) {
  struct Case {
    LineSegment in, out;
  };
  const Case cases[] = {
      {{{100, 200}, {300, 200}}, {{100, 196}, {300, 196}}},  // horizontal: lines below it
      {{{300, 200}, {100, 200}}, {{300, 196}, {100, 196}}},
      {{{100, 50}, {100, 250}}, {{96, 50}, {96, 250}}},       // vertical: lines to the right
      {{{100, 100}, {200, 200}}, {{104, 96}, {204, 196}}},    // 45 degrees: lines down and left
      {{{100, 100}, {300, 150}}, {{96, 96}, {296, 146}}},     // any other slope: down and right
      {{{100, 3}, {300, 3}}, {{100, 3}, {300, 3}}},           // the start would leave the top row
      {{{2, 50}, {2, 250}}, {{2, 50}, {2, 250}}},             // ... or the first column
      {{{-30, 200}, {700, 200}}, {{-30, 196}, {700, 196}}},   // clipped by the engine either way
  };
  for (const Case& c : cases) {
    const LineSegment got = OldMatrixDecoder::CentredStart(c.in, 640, 480);
    EXPECT_EQ(got.start.x, c.out.start.x) << c.in.start.x << "," << c.in.start.y;
    EXPECT_EQ(got.start.y, c.out.start.y) << c.in.start.x << "," << c.in.start.y;
    EXPECT_EQ(got.end.x, c.out.end.x) << c.in.start.x << "," << c.in.start.y;
    EXPECT_EQ(got.end.y, c.out.end.y) << c.in.start.x << "," << c.in.start.y;
  }
}

// Small turned symbols through the line entry on the row through the bullseye centre, as the code
// search hands it: the engine's three lines straddle the bullseye, and most read.
TEST_F(OldMatrixDecoderTest, SmallBullseyeReadsOnTheLineThroughItsCentre) {
  int read = 0, total = 0;
  for (int seed = 1; seed <= 3; ++seed) {
    for (double module : {3.25, 3.5}) {
      for (int angle = 0; angle < 360; angle += 15) {
        testkit::SceneOptions o;
        o.symbology = BARCODE_MAXICODE;
        o.option_1 = 4;
        o.data = "Centre " + std::to_string(angle);
        o.module = module;
        o.angle = angle;
        o.blur = 0.6;
        o.noise = 5;
        o.quiet_zone = 4;
        o.seed = static_cast<std::uint32_t>(angle + 1 + 1000 * seed);
        testkit::Scene s = testkit::RenderScene(o);
        ASSERT_TRUE(s.ok) << s.error;
        // The bullseye sits half a module left of the symbol's middle.
        const testkit::Point c = s.ToFrame(s.symbol_width / 2 - 0.5, s.symbol_height / 2);
        const int x = static_cast<int>(c.x), y = static_cast<int>(c.y);
        GrayImage image = Image(s.frame);
        adapter_.OnNewImage(image);
        ++total;
        if (adapter_.Start(image, LineSegment{{x - 25, y}, {x + 25, y}}, label_)) {
          ++read;
          EXPECT_EQ(Data(label_), o.data);
        }
      }
    }
  }
  std::printf("read %d of %d\n", read, total);
  EXPECT_GE(read, 126);  // 104 with the engine's lines all on one side of the segment
}

}  // namespace

}  // namespace old_matrix_decoder_test
