// QR Code and Micro QR photographed by the scene renderer, read through DEC2D_Main: data, AIM
// identifier, code ID, corners and polarity.
#include <ZXing/ReadBarcode.h>
#include <ZXing/TextUtfEncoding.h>
#include <gtest/gtest.h>
#include <iconv.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "qr/qr_decoder.h"
#include "qr/qr_tables.h"
#include "../scenes/qr_reader.h"
#include "qr_zint.h"
#include "../scenes/scene_fixture.h"
#include "support/alloc_counter.h"

namespace qr_scene_test {
namespace {

using qrtest::Captured;
using qrtest::Distance;
using qrtest::SceneRow;
using QrScenes = qrtest::SceneTest;

testkit::Scene Render(const SceneRow& r, const std::string& data, int level = 2) {
  return qrtest::Photograph(r, data, static_cast<std::uint32_t>(r.size * 7 + r.angle), level);
}

// Bytes that fill most of the symbol at level M.
std::string DataFor(int version) {
  std::string s = "QR " + std::to_string(version) + ":";
  const int bytes = DEC2DZarn::QRCodeModel2ErrorCorrectTable::versions[version - 1][1].data - 4;
  for (int i = 0; static_cast<int>(s.size()) < bytes; ++i) s.push_back(static_cast<char>('a' + (i * 7 + version) % 26));
  return s;
}

TEST_F(QrScenes, Model2ScenesReadWithDataIdentifierAndCorners) {
  const SceneRow rows[] = {
      {BARCODE_QRCODE, 1, 4.0, 0, 0, 0, 0.6, 6, 0, false},     {BARCODE_QRCODE, 2, 3.5, 30, 0, 0, 0.7, 8, 0.2, false},
      {BARCODE_QRCODE, 3, 4.2, 90, 0, 0, 0.7, 8, 0, false},    {BARCODE_QRCODE, 4, 3.3, 180, 10, 0, 0.8, 8, 0.3, false},
      {BARCODE_QRCODE, 5, 3.0, 270, 0, 15, 0.6, 6, 0, false},  {BARCODE_QRCODE, 7, 3.0, 10, 20, 0, 0.7, 8, 0.2, false},
      {BARCODE_QRCODE, 10, 2.5, 0, 0, 0, 0.6, 6, 0, false},    {BARCODE_QRCODE, 15, 2.5, 45, 0, 0, 0.6, 6, 0, false},
      {BARCODE_QRCODE, 25, 2.1, 0, 0, 0, 0.5, 4, 0, false},    {BARCODE_QRCODE, 40, 2.0, 0, 0, 0, 0.4, 3, 0, false},
      {BARCODE_QRCODE, 3, 4.0, 20, 0, 0, 0.7, 8, 0, true},      {BARCODE_QRCODE, 20, 2.5, 30, 20, 0, 0.5, 4, 0.2, false},
      {BARCODE_QRCODE, 30, 2.2, 0, 0, 15, 0.4, 3, 0, false},   {BARCODE_QRCODE, 12, 3.0, 200, 15, 15, 0.6, 6, 0.3, false},
  };
  for (const SceneRow& r : rows) {
    SCOPED_TRACE(testing::Message() << "version " << r.size << " angle " << r.angle << " tilt " << r.tiltX << "/"
                                    << r.tiltY << (r.invert ? " inverted" : ""));
    // Light-on-dark symbols read with the factory polarity setting (BOTH).
    const std::string data = DataFor(r.size);
    testkit::Scene s = Render(r, data);
    ASSERT_TRUE(s.ok) << s.error;
    const Captured c = qrtest::Read(s.frame.pixels);
    ASSERT_EQ(c.calls, 1);
    EXPECT_EQ(c.data, data);
    EXPECT_STREQ(c.aim, "]Q1");
    EXPECT_EQ(c.codeId, 'u');
    EXPECT_EQ(c.negative, r.invert);
    EXPECT_TRUE(c.qualityValid);
    // The redrawn symbol matches what was sampled.
    EXPECT_GT(c.qualityRatio, 65536 * 8 / 10);
    for (int i = 0; i < 4; ++i) EXPECT_LT(Distance(c.region.corner[i], s.corners[i]), 2.5 * r.module + 2) << i;
    zarn_configuration::SetDefault();
  }
}

TEST_F(QrScenes, MicroQrScenesReadPlainAndInverted) {
  struct Row {
    int version, level;
    const char* data;
    double module, angle;
    bool invert;
  };
  const Row rows[] = {
      {1, 1, "12345", 5.0, 0, false},         {2, 1, "AB12", 4.0, 30, false},
      {3, 2, "MICRO 3M", 4.0, 90, false},     {4, 1, "abcdefghijkl", 3.5, 200, false},
      {4, 3, "0123456789", 3.0, 270, false},  {3, 1, "Hi there!", 4.0, 15, true},
  };
  qrtest::Set(R"("read":{"micro_qr":true})");
  qrtest::Set(R"("readable_medium":{"positive_and_negative_codes":{"qr_code":"BOTH"}})");
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "M" << r.version << " " << r.data << " angle " << r.angle);
    const SceneRow scene{BARCODE_MICROQR, r.version, r.module, r.angle, 0, 0, 0.7, 8, 0.2, r.invert};
    testkit::Scene s = Render(scene, r.data, r.level);
    ASSERT_TRUE(s.ok) << s.error;
    const Captured c = qrtest::Read(s.frame.pixels);
    ASSERT_EQ(c.calls, 1);
    EXPECT_EQ(c.data, r.data);
    EXPECT_STREQ(c.aim, "]Q1");
    EXPECT_EQ(c.codeId, 'j');
    EXPECT_EQ(c.negative, r.invert);
    EXPECT_GT(c.qualityRatio, 65536 * 8 / 10);
    for (int i = 0; i < 4; ++i) EXPECT_LT(Distance(c.region.corner[i], s.corners[i]), 2.5 * r.module + 2) << i;
  }
}

TEST_F(QrScenes, MicroQrHeldCloseReadsSharpAndTilted) {
  // Modules of 12 to 22 pixels: a perfectly sharp drawing, and a label tilted 20 degrees whose far
  // side shrinks beyond the finder.
  struct Row {
    int version;
    const char* data;
    double module, angle, tiltX, tiltY, blur, noise;
  };
  const Row rows[] = {
      {1, "12345", 22.0, 0, 0, 0, 0, 0},           {2, "AB12CD", 18.0, 0, 0, 0, 0, 0},
      {3, "MICRO 3", 16.0, 0, 0, 0, 0, 0},         {4, "abcdefghijk", 14.0, 0, 0, 0, 0, 0},
      {1, "67890", 20.0, 0, 20, 0, 0.8, 8},        {2, "XY98ZW", 17.0, 0, 20, 0, 0.8, 8},
      {3, "TILT 20", 15.0, 0, 20, 0, 0.8, 8},      {4, "tilted label", 13.0, 0, 20, 0, 0.8, 8},
      {3, "TILT 20", 15.0, 180, 20, 0, 0.8, 8},    {4, "tilted label", 13.0, 90, 0, 20, 0, 0},
      {2, "AB12CD", 12.0, 0, 0, 20, 0.8, 8},       {4, "far side", 12.0, 270, 20, 0, 0, 0},
  };
  qrtest::Set(R"("read":{"micro_qr":true})");
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "M" << r.version << " " << r.module << " px angle " << r.angle << " tilt "
                                    << r.tiltX << "/" << r.tiltY << " blur " << r.blur);
    const SceneRow scene{BARCODE_MICROQR, r.version, r.module, r.angle, r.tiltX, r.tiltY, r.blur, r.noise, 0.2, false};
    testkit::Scene s = Render(scene, r.data, 1);
    ASSERT_TRUE(s.ok) << s.error;
    const Captured c = qrtest::Read(s.frame.pixels);
    ASSERT_EQ(c.calls, 1);
    EXPECT_EQ(c.data, r.data);
    EXPECT_EQ(c.codeId, 'j');
    for (int i = 0; i < 4; ++i) EXPECT_LT(Distance(c.region.corner[i], s.corners[i]), 2.5 * r.module + 2) << i;
  }
}

// Paints a module of the scene over with the paper (or ink) level.
void PaintModule(testkit::Scene& s, int row, int col, int level) {
  const testkit::Point c = s.ModuleCentre(row, col);
  const testkit::Point c1 = s.ModuleCentre(row, col + 1 < s.cols ? col + 1 : col - 1);
  const double half = std::hypot(c1.x - c.x, c1.y - c.y) / 2;
  for (int y = static_cast<int>(c.y - half); y <= static_cast<int>(c.y + half); ++y) {
    for (int x = static_cast<int>(c.x - half); x <= static_cast<int>(c.x + half); ++x) {
      if (x >= 0 && y >= 0 && x < s.frame.width && y < s.frame.height) {
        s.frame.pixels[static_cast<std::size_t>(y) * s.frame.width + x] = static_cast<std::uint16_t>(level);
      }
    }
  }
}

void FlipModule(testkit::Scene& s, int row, int col) { PaintModule(s, row, col, s.Module(row, col) ? 820 : 120); }

TEST_F(QrScenes, FormatBitErrorsUpToThreeInBothCopiesDecode) {
  const SceneRow r{BARCODE_QRCODE, 2, 4.0, 0, 0, 0, 0.5, 4, 0, false};
  for (int errors : {3, 4}) {
    SCOPED_TRACE(errors);
    testkit::Scene s = Render(r, "FORMAT BITS");
    ASSERT_TRUE(s.ok);
    const int n = s.rows;
    for (int i = 0; i < errors; ++i) {
      FlipModule(s, 8, i);          // top-left copy, row 8
      FlipModule(s, 8, n - 1 - i);  // second copy below the top-right finder
    }
    const Captured c = qrtest::Read(s.frame.pixels);
    EXPECT_EQ(c.calls, errors == 3 ? 1 : 0);
    if (errors == 3) {
      EXPECT_EQ(c.data, "FORMAT BITS");
    }
  }
}

TEST_F(QrScenes, MirroredFrameDecodesWithCornersOneAndThreeExchanged) {
  const SceneRow r{BARCODE_QRCODE, 4, 3.5, 20, 0, 0, 0.6, 6, 0, false};
  const std::string data = DataFor(4);
  testkit::Scene s = Render(r, data);
  ASSERT_TRUE(s.ok);
  std::vector<std::uint16_t> mirrored(s.frame.pixels.size());
  for (int y = 0; y < s.frame.height; ++y) {
    for (int x = 0; x < s.frame.width; ++x) {
      mirrored[static_cast<std::size_t>(y) * s.frame.width + x] = s.frame.At(s.frame.width - 1 - x, y);
    }
  }
  const Captured c = qrtest::Read(mirrored);
  ASSERT_EQ(c.calls, 1);
  EXPECT_EQ(c.data, data);
  // The label's corner k is the symbol's own corner k, seen in the mirror.
  for (int i = 0; i < 4; ++i) {
    const testkit::Point truth{s.frame.width - 1 - s.corners[i].x, s.corners[i].y};
    EXPECT_LT(Distance(c.region.corner[i], truth), 2.5 * r.module + 2) << i;
  }
}

TEST_F(QrScenes, PolaritySettingPicksTheSymbolsThatRead) {
  const SceneRow dark{BARCODE_QRCODE, 2, 4.0, 10, 0, 0, 0.6, 6, 0, false};
  SceneRow light = dark;
  light.invert = true;
  testkit::Scene positive = Render(dark, "POLARITY");
  testkit::Scene negative = Render(light, "POLARITY");
  struct Case {
    const char* setting;
    bool positive, negative;
  };
  for (const Case& c : {Case{"POSITIVE", true, false}, Case{"NEGATIVE", false, true}, Case{"BOTH", true, true}}) {
    SCOPED_TRACE(c.setting);
    qrtest::Set(std::string(R"("readable_medium":{"positive_and_negative_codes":{"qr_code":")") + c.setting + "\"}}");
    const Captured p = qrtest::Read(positive.frame.pixels);
    const Captured n = qrtest::Read(negative.frame.pixels);
    EXPECT_EQ(p.calls, c.positive ? 1 : 0);
    EXPECT_EQ(n.calls, c.negative ? 1 : 0);
    EXPECT_TRUE(n.calls == 0 || n.negative);
    EXPECT_TRUE(p.calls == 0 || !p.negative);
  }
}

TEST_F(QrScenes, ReadSettingsGateMicroQrAndDropNonMenuQrLabels) {
  // Micro QR off: the Micro QR vote ends the attempt.
  const SceneRow micro{BARCODE_MICROQR, 3, 4.0, 0, 0, 0, 0.6, 6, 0, false};
  testkit::Scene m = Render(micro, "MICRO", 1);
  ASSERT_TRUE(m.ok);
  qrtest::Set(R"("read":{"micro_qr":false})");
  EXPECT_EQ(qrtest::Read(m.frame.pixels).calls, 0);
  qrtest::Set(R"("read":{"micro_qr":true})");
  EXPECT_EQ(qrtest::Read(m.frame.pixels).data, "MICRO");
  // QR off: ordinary labels are dropped by the code search, menu labels still pass.
  const SceneRow qr{BARCODE_QRCODE, 3, 3.5, 0, 0, 0, 0.6, 6, 0, false};
  testkit::Scene plain = Render(qr, "NOT A MENU");
  testkit::Scene menu = Render(qr, "@MENU_ZARN@ZZ@X@ZZ@NRAZ_UNEM@");
  qrtest::Set(R"("read":{"qr_code":false})");
  EXPECT_EQ(qrtest::Read(plain.frame.pixels).calls, 0);
  EXPECT_EQ(qrtest::Read(menu.frame.pixels).calls, 1);
  qrtest::Set(R"("read":{"qr_code":true})");
  EXPECT_EQ(qrtest::Read(plain.frame.pixels).data, "NOT A MENU");
}

TEST_F(QrScenes, DecodingAllocatesNothingAndNoiseGivesNoLabel) {
  qrtest::Set(R"("read":{"micro_qr":true})");
  qrtest::Set(R"("readable_medium":{"positive_and_negative_codes":{"qr_code":"BOTH"}})");
  const SceneRow r{BARCODE_QRCODE, 10, 2.5, 30, 10, 0, 0.6, 6, 0.2, false};
  testkit::Scene s = Render(r, DataFor(10));
  ASSERT_TRUE(s.ok);
  qrtest::ExpectQuietReads(s, 11);
}

// The decoder on its own, with every setting it reads held in the test.
struct StandaloneDecoder {
  std::vector<unsigned char> scratch = std::vector<unsigned char>(2000000);
  std::vector<DEC2DZarn::GapAndThreshold> work = std::vector<DEC2DZarn::GapAndThreshold>(256 * 256);
  DEC2DZarn::VirtualArray<unsigned char> view{scratch.data(), static_cast<unsigned>(scratch.size())};
  DEC2DZarn::SharedMemoryDistributor distributor = DEC2DZarn::SharedMemoryDistributor::Over(view);
  DEC2DZarn::QRSharedWorkTable table = DEC2DZarn::QRSharedWorkTable::Over(work.data(), 256, 256);
  DEC2DZarn::FixedLengthNode anyLength{0, {}, 0, 0xFFFF};
  bool on = true, off = false;
  int both = 2;
  DEC2DZarn::QRSettings settings{};
  std::unique_ptr<DEC2DZarn::QRCodeDecoder> decoder;
  std::unique_ptr<DEC2DZarn::DecodedLabel> label{new DEC2DZarn::DecodedLabel()};

  StandaloneDecoder() {
    using DEC2DZarn::SettingRef;
    settings.qrCode = settings.microQr = settings.qrCodeAlways = settings.quality = SettingRef::Constant(&on);
    settings.fixedLength = SettingRef::Constant(&anyLength);
    settings.polarity = SettingRef::Constant(&both);
    settings.ignoreEci = SettingRef::Constant(&off);
    decoder.reset(new DEC2DZarn::QRCodeDecoder(distributor, settings, table));
  }
  std::string Text() const { return std::string(label->data, label->DataLength()); }
  bool Start(testkit::Scene& s, const DEC2DZarn::Region& r) {
    const DEC2DZarn::GrayImage image{640, 480, 640, s.frame.pixels.data(), nullptr};
    return decoder->Start(image, r, *label);
  }
};

DEC2DZarn::Region BoxAround(const testkit::Point& p, int half) {
  const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
  return DEC2DZarn::Region{{{x - half, y - half}, {x + half, y - half}, {x + half, y + half}, {x - half, y + half}}};
}

TEST(QrEntry, CandidateInsideAFoundFinderIsSkippedUntilTheNextImage) {
  StandaloneDecoder d;
  const SceneRow r{BARCODE_QRCODE, 2, 4.0, 0, 0, 0, 0.5, 4, 0, false};
  testkit::Scene s = Render(r, "ENTRY RULES");
  ASSERT_TRUE(s.ok);
  const DEC2DZarn::Region finder = BoxAround(s.ToFrame(3.5, 3.5), 16);
  ASSERT_TRUE(d.Start(s, finder));
  EXPECT_EQ(d.Text(), "ENTRY RULES");
  EXPECT_EQ(d.decoder->searchedCount(), 3u);
  // The same finder offered again in this image: skipped without a search.
  EXPECT_FALSE(d.Start(s, finder));
  EXPECT_FALSE(d.Start(s, BoxAround(s.ToFrame(s.symbol_width - 3.5, 3.5), 16)));
  EXPECT_EQ(d.decoder->searchedCount(), 3u);
  // A new image searches it again.
  d.decoder->ResetPerImage();
  EXPECT_TRUE(d.Start(s, finder));
}

TEST(QrEntry, MicroQrSettingEndsTheVoteAndPolarityGatesTheFinders) {
  StandaloneDecoder d;
  const SceneRow micro{BARCODE_MICROQR, 4, 4.0, 0, 0, 0, 0.5, 4, 0, false};
  testkit::Scene s = Render(micro, "M4 VOTE", 1);
  ASSERT_TRUE(s.ok);
  const DEC2DZarn::Region finder = BoxAround(s.ToFrame(3.5, 3.5), 16);
  d.decoder->ResetPerImage();
  ASSERT_TRUE(d.Start(s, finder));
  EXPECT_EQ(d.decoder->lastFamily, 3);
  d.settings.microQr = DEC2DZarn::SettingRef::Constant(&d.off);
  d.decoder->ResetPerImage();
  EXPECT_FALSE(d.Start(s, finder));
  d.settings.microQr = DEC2DZarn::SettingRef::Constant(&d.on);
  d.both = 1;  // light-on-dark only: this dark-on-light symbol has no finder
  d.decoder->ResetPerImage();
  EXPECT_FALSE(d.Start(s, finder));
  EXPECT_EQ(d.decoder->searchedCount(), 0u);
}

// The three finders of a dark-on-light symbol in their roles; the group keeps its own copies.
bool ThreeFinders(const DEC2DZarn::GrayImage& image, const DEC2DZarn::Region& candidate, DEC2DZarn::QRFinderGroup& g) {
  DEC2DZarn::QRFinderSearcher searcher;
  DEC2DZarn::QRFinderRegion found[3];
  auto finders = DEC2DZarn::StackInterface<DEC2DZarn::QRFinderRegion>::Over(found, 3);
  bool negative = false;
  if (!searcher.Start(image, candidate, true, false, finders, negative) || finders.Count() != 3) return false;
  DEC2DZarn::QRFinderGroup groupStorage[2];
  auto groups = DEC2DZarn::StackInterface<DEC2DZarn::QRFinderGroup>::Over(groupStorage, 2);
  if (!DEC2DZarn::QRFinderSearcher::CalcFinderPosition(finders, groups)) return false;
  g = groups[0];
  g.topLeft = &g.finder[0];
  g.topRight = &g.finder[1];
  g.bottomLeft = &g.finder[2];
  return true;
}

TEST(QrEntry, MicroVoteWithMicroQrOffEndsTheAttemptBeforeALowerModel2Vote) {
  // A Model 2 symbol whose readings also carry a Micro QR reading that outvotes Model 2.
  StandaloneDecoder d;
  const SceneRow r{BARCODE_QRCODE, 2, 4.0, 0, 0, 0, 0.5, 4, 0, false};
  testkit::Scene s = Render(r, "VOTE ORDER");
  ASSERT_TRUE(s.ok);
  const DEC2DZarn::GrayImage image{640, 480, 640, s.frame.pixels.data(), nullptr};
  DEC2DZarn::QRFinderGroup g{};
  ASSERT_TRUE(ThreeFinders(image, BoxAround(s.ToFrame(3.5, 3.5), 16), g));
  DEC2DZarn::QRFinderGroup storage[1];
  auto groups = DEC2DZarn::StackInterface<DEC2DZarn::QRFinderGroup>::Over(storage, 1);
  groups.Push(g);
  groups[0].topLeft = &groups[0].finder[0];
  groups[0].topRight = &groups[0].finder[1];
  groups[0].bottomLeft = &groups[0].finder[2];
  static DEC2DZarn::AdjustToTimingPatternSubroutine timing;
  DEC2DZarn::QRCodeVersionReader reader(timing);
  DEC2DZarn::QRCodeVersionReader::Readings readings[2] = {};
  ASSERT_EQ(reader.Start(image, g.finder[0], &g.finder[1], &g.finder[2], false, readings[0]), 1);
  ASSERT_TRUE(readings[0].model2Plain.valid);
  readings[0].model2Plain.corrected = 2;  // Model 2 votes 2
  readings[0].model2Mirrored.valid = false;
  readings[0].model1Plain.valid = readings[0].model1Mirrored.valid = false;
  readings[0].microPlain.valid = true;  // Micro QR votes 4
  readings[0].microPlain.corrected = 0;
  readings[0].microPlain.version = 4;
  d.decoder->lastFamily = 0;
  d.settings.microQr = DEC2DZarn::SettingRef::Constant(&d.off);
  EXPECT_EQ(d.decoder->Vote(image, false, groups, readings, *d.label), 0);
  EXPECT_EQ(d.decoder->lastFamily, 0);  // Model 2 was not tried
  // With Micro QR on, its reading fails on this symbol and the lower Model 2 vote reads it.
  d.settings.microQr = DEC2DZarn::SettingRef::Constant(&d.on);
  ASSERT_EQ(d.decoder->Vote(image, false, groups, readings, *d.label), 1);
  EXPECT_NE(d.decoder->lastFamily, 3);
  EXPECT_EQ(d.Text(), "VOTE ORDER");
}

TEST(QrEntry, QrCodeOffStillDecodesWhileTheFlagWordIsSet) {
  StandaloneDecoder d;
  const SceneRow r{BARCODE_QRCODE, 3, 4.0, 15, 0, 0, 0.5, 4, 0, false};
  testkit::Scene s = Render(r, "NOT A MENU LABEL");
  ASSERT_TRUE(s.ok);
  const DEC2DZarn::Region finder = BoxAround(s.ToFrame(3.5, 3.5), 16);
  d.settings.qrCode = DEC2DZarn::SettingRef::Constant(&d.off);
  ASSERT_TRUE(d.Start(s, finder));  // the code search drops the label later
  EXPECT_EQ(d.Text(), "NOT A MENU LABEL");
  // Without the flag word Model 2 is not tried; with Micro QR off as well nothing is searched.
  d.settings.qrCodeAlways = DEC2DZarn::SettingRef::Constant(&d.off);
  d.decoder->ResetPerImage();
  EXPECT_FALSE(d.Start(s, finder));
  EXPECT_EQ(d.decoder->searchedCount(), 3u);
  d.settings.microQr = DEC2DZarn::SettingRef::Constant(&d.off);
  d.decoder->ResetPerImage();
  EXPECT_FALSE(d.Start(s, finder));
  EXPECT_EQ(d.decoder->searchedCount(), 0u);
}

TEST(QrEntry, FullSearchedRegionsStackRecordsNoMore) {
  // Ninety symbols offered as candidates of one image: the first 256 finders are recorded, so an
  // early symbol is skipped when offered again while the last one, not recorded, is searched again.
  StandaloneDecoder d;
  std::vector<testkit::Scene> scenes;
  for (int i = 0; i < 90; ++i) {
    testkit::SceneOptions o;
    o.symbology = BARCODE_QRCODE;
    o.data = "S" + std::to_string(i);
    o.option_2 = 1;
    o.module = 3;
    o.quiet_zone = 4;
    // Finder centres 28 pixels apart on a grid: no finder of one scene covers another's centre.
    o.centre_x = 60 + 28 * (i % 19);
    o.centre_y = 60 + 28 * (i / 19);
    scenes.push_back(testkit::RenderScene(o));
    ASSERT_TRUE(scenes.back().ok);
  }
  for (int i = 0; i < 90; ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(d.Start(scenes[i], BoxAround(scenes[i].ToFrame(3.5, 3.5), 8)));
    EXPECT_EQ(d.Text(), "S" + std::to_string(i));
  }
  EXPECT_TRUE(d.decoder->searchedFull());
  EXPECT_EQ(d.decoder->searchedCount(), DEC2DZarn::QRFinderRegionStack::kCapacity);
  EXPECT_FALSE(d.Start(scenes[0], BoxAround(scenes[0].ToFrame(3.5, 3.5), 8)));
  EXPECT_TRUE(d.Start(scenes[89], BoxAround(scenes[89].ToFrame(3.5, 3.5), 8)));
}

TEST(QrVersionReader, VersionBlocksAreTakenWithinTwoOfTheEstimate) {
  // A version 9 symbol whose bottom-left block says 12 (three away) and top-right block says 10.
  const SceneRow r{BARCODE_QRCODE, 9, 3.0, 0, 0, 0, 0.4, 2, 0, false};
  testkit::Scene s = Render(r, DataFor(9));
  ASSERT_TRUE(s.ok);
  const int n = s.rows;
  for (int i = 0; i < 18; ++i) {
    const bool bl = (DEC2DZarn::BCHCode::versionCodewords[12 - 7] >> i) & 1u;
    const bool tr = (DEC2DZarn::BCHCode::versionCodewords[10 - 7] >> i) & 1u;
    PaintModule(s, n - 11 + i % 3, i / 3, bl ? 120 : 820);
    PaintModule(s, i / 3, n - 11 + i % 3, tr ? 120 : 820);
  }
  const DEC2DZarn::GrayImage image{640, 480, 640, s.frame.pixels.data(), nullptr};
  DEC2DZarn::QRFinderGroup g{};
  ASSERT_TRUE(ThreeFinders(image, BoxAround(s.ToFrame(3.5, 3.5), 12), g));
  unsigned estimate = 0;
  ASSERT_TRUE(DEC2DZarn::QRCodeVersionReader::CalcVersion(*g.topLeft, g.topRight, g.bottomLeft, estimate));
  EXPECT_EQ(estimate, 9u);
  static DEC2DZarn::AdjustToTimingPatternSubroutine timing;
  DEC2DZarn::QRCodeVersionReader reader(timing);
  DEC2DZarn::QRCodeVersionReader::Readings readings{};
  ASSERT_EQ(reader.Start(image, *g.topLeft, g.topRight, g.bottomLeft, false, readings), 1);
  ASSERT_TRUE(readings.model2Plain.valid);
  EXPECT_EQ(readings.model2Plain.version, 10u);
  EXPECT_EQ(readings.model2Plain.corrected, 0u);
}

TEST(QrErasures, SmudgeReadsWithErasureCandidatesAndNotWithout) {
  StandaloneDecoder d;
  testkit::SceneOptions o;
  o.symbology = BARCODE_QRCODE;
  o.data = "SMUDGE TEST DATA 0123456789 abcdefghijklmnopqrstuvwxyz";
  o.option_1 = 1;
  o.option_2 = 8;
  o.module = 3;
  o.blur = 0.5;
  o.noise = 4;
  o.quiet_zone = 4;
  testkit::Scene s = testkit::RenderScene(o);
  ASSERT_TRUE(s.ok) << s.error;
  // A flat grey smudge eleven modules across the data.
  const testkit::Point c = s.ModuleCentre(s.rows / 2 + 3, s.cols / 2 + 5);
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      if (std::hypot(x - c.x, y - c.y) < 11 * o.module) s.frame.pixels[static_cast<std::size_t>(y) * 640 + x] = 470;
    }
  }
  const DEC2DZarn::Region finder = BoxAround(s.ToFrame(3.5, 3.5), 12);
  d.decoder->useErasureCandidates = false;
  EXPECT_FALSE(d.Start(s, finder));
  d.decoder->useErasureCandidates = true;
  d.decoder->ResetPerImage();
  ASSERT_TRUE(d.Start(s, finder));
  EXPECT_EQ(d.Text(), o.data);
}

TEST(QrAlignmentGrid, HiddenFinderIsPredictedAndAStainedPatternTakesItsLines) {
  {
    // Version 8 without its top-right finder: the common-versions grid predicts that finder's
    // inner corner from the alignment patterns and is the family that reads.
    StandaloneDecoder d;
    const SceneRow r{BARCODE_QRCODE, 8, 3.0, 0, 0, 0, 0.5, 4, 0, false};
    const std::string data = DataFor(8);
    testkit::Scene s = Render(r, data);
    ASSERT_TRUE(s.ok);
    for (int row = 0; row < 8; ++row) {
      for (int col = s.cols - 8; col < s.cols; ++col) PaintModule(s, row, col, 820);
    }
    qrtest::Handle();
    zarn_configuration::SetDefault();
    const Captured c = qrtest::Read(s.frame.pixels);  // through the engine as well
    ASSERT_EQ(c.calls, 1);
    EXPECT_EQ(c.data, data);
    ASSERT_TRUE(d.Start(s, BoxAround(s.ToFrame(3.5, 3.5), 12)));
    EXPECT_EQ(d.Text(), data);
    EXPECT_EQ(d.decoder->lastFamily, 2);
    const auto& mesh = d.decoder->model2Mesh();
    EXPECT_TRUE(mesh.Cell(3, 1).placed);     // the hidden finder's inner corner, module (N - 7, 6)
    EXPECT_FALSE(mesh.Cell(3, 1).reliable);  // only predicted
    EXPECT_TRUE(mesh.Cell(2, 1).reliable);   // the alignment patterns beside it were found
    EXPECT_TRUE(mesh.Cell(3, 2).reliable);
  }
  {
    // Version 10, tilted, its centre alignment pattern under a grey stain: the lines fitted through
    // the patterns of its row and column place it; without them the grid has a hole.
    StandaloneDecoder d;
    const SceneRow r{BARCODE_QRCODE, 10, 3.0, 5, 20, 15, 0.5, 4, 0, false};
    const std::string data = DataFor(10);
    testkit::Scene s = Render(r, data);
    ASSERT_TRUE(s.ok);
    for (int row = 26; row <= 30; ++row) {
      for (int col = 26; col <= 30; ++col) PaintModule(s, row, col, 470);
    }
    const DEC2DZarn::Region finder = BoxAround(s.ToFrame(3.5, 3.5), 12);
    d.decoder->model2Mesh().useLineFits = false;
    EXPECT_FALSE(d.Start(s, finder));
    d.decoder->model2Mesh().useLineFits = true;
    d.decoder->ResetPerImage();
    const Captured c = qrtest::Read(s.frame.pixels);
    ASSERT_EQ(c.calls, 1);
    EXPECT_EQ(c.data, data);
    ASSERT_TRUE(d.Start(s, finder));
    EXPECT_EQ(d.Text(), data);
    const auto& cell = d.decoder->model2Mesh().Cell(2, 2);  // module (28, 28)
    EXPECT_EQ(cell.module.x, 28);
    EXPECT_TRUE(cell.placed);
    EXPECT_FALSE(cell.reliable);
    // Unstained, the same pattern is found.
    testkit::Scene clean = Render(r, data);
    d.decoder->ResetPerImage();
    ASSERT_TRUE(d.Start(clean, finder));
    EXPECT_TRUE(d.decoder->model2Mesh().Cell(2, 2).reliable);
  }
}

TEST(QrCurved, CylinderReadsThroughTheCurvedGridWhereTheFlatOnesFail) {
  StandaloneDecoder d;
  testkit::SceneOptions o;
  o.symbology = BARCODE_QRCODE;
  o.data = "CYLINDER curved label";
  o.option_1 = 2;
  o.option_2 = 3;
  o.module = 5;
  o.cylinder = 100;
  o.focal = 200;
  o.blur = 0.6;
  o.noise = 5;
  o.quiet_zone = 4;
  testkit::Scene s = testkit::RenderScene(o);
  ASSERT_TRUE(s.ok) << s.error;
  const DEC2DZarn::GrayImage image{640, 480, 640, s.frame.pixels.data(), nullptr};
  DEC2DZarn::QRFinderGroup g{};
  ASSERT_TRUE(ThreeFinders(image, BoxAround(s.ToFrame(3.5, 3.5), 16), g));
  static DEC2DZarn::AdjustToTimingPatternSubroutine timing;
  DEC2DZarn::QRCodeVersionReader reader(timing);
  DEC2DZarn::QRCodeVersionReader::Readings r{};
  ASSERT_EQ(reader.Start(image, *g.topLeft, g.topRight, g.bottomLeft, false, r), 1);
  ASSERT_TRUE(r.model2Plain.valid);
  // The families at the symbol's version (the finders' foreshortening misleads the estimate here).
  auto& decoder = *d.decoder;
  EXPECT_EQ(decoder.DecodeModel2SmallVersions(image, *g.topLeft, *g.topRight, *g.bottomLeft, false, 3, r.model2Plain,
                                              r.model2Mirrored, *d.label),
            0);
  EXPECT_EQ(decoder.DecodeModel2VersionOne(image, *g.topLeft, *g.topRight, *g.bottomLeft, false, 3, r.model2Plain,
                                           r.model2Mirrored, *d.label),
            0);
  ASSERT_EQ(decoder.DecodeCurvedModel2VersionOne(image, *g.topLeft, *g.topRight, *g.bottomLeft, false, 3,
                                                 r.model2Plain, r.model2Mirrored, *d.label),
            1);
  EXPECT_EQ(decoder.lastFamily, 6);
  // An upright cylinder bends the rows: the middle column was fitted to the timing row.
  EXPECT_TRUE(decoder.model2Mesh().bentAlongRows);
  EXPECT_EQ(d.Text(), o.data);
  // From the entry: the estimate's neighbour gets the curved grid as well.
  d.decoder->ResetPerImage();
  ASSERT_TRUE(d.Start(s, BoxAround(s.ToFrame(3.5, 3.5), 16)));
  EXPECT_EQ(decoder.lastFamily, 6);
  EXPECT_EQ(d.Text(), o.data);
}


// A version 1-L symbol with mask 0 carrying our own data codewords (zint has no Chinese mode): zint
// draws the function patterns and the format bits, the data and error-correction codewords are
// placed, masked and computed here as the symbology lays them out.
struct Version1L {
  static constexpr int kN = 21;
  static constexpr unsigned kData = 19, kCheck = 7;

  static bool Function(int r, int c) {
    const bool top = r <= 8, left = c <= 8;
    return (top && left) || (top && c >= kN - 8) || (left && r >= kN - 8) || r == 6 || c == 6;
  }
  // Remainder of data * x^7 by the generator (x - a^0)...(x - a^6) over GF(256), polynomial 0x11D.
  static std::vector<std::uint8_t> Check(const std::vector<std::uint8_t>& data) {
    auto mul = [](unsigned a, unsigned b) {
      unsigned p = 0;
      for (; b != 0; b >>= 1, a = (a << 1) ^ ((a & 0x80) != 0 ? 0x11D : 0)) {
        if ((b & 1) != 0) p ^= a;
      }
      return p & 0xFF;
    };
    std::vector<unsigned> g{1};
    for (unsigned i = 0, root = 1; i < kCheck; ++i, root = mul(root, 2)) {
      std::vector<unsigned> next(g.size() + 1, 0);
      for (std::size_t j = 0; j < g.size(); ++j) {
        next[j] ^= g[j];
        next[j + 1] ^= mul(g[j], root);
      }
      g = next;
    }
    std::vector<unsigned> rest(kCheck, 0);
    for (std::uint8_t d : data) {
      const unsigned factor = d ^ rest[0];
      rest.erase(rest.begin());
      rest.push_back(0);
      for (unsigned j = 0; j < kCheck; ++j) rest[j] ^= mul(g[j + 1], factor);
    }
    return std::vector<std::uint8_t>(rest.begin(), rest.end());
  }
  // A bit stream ended, filled to whole codewords and padded.
  static std::vector<std::uint8_t> Codewords(qrtest::BitWriter w) {
    w.Put(0, 4);
    while (w.bits % 8 != 0) w.Put(0, 1);
    std::vector<std::uint8_t> data(w.words.begin(), w.words.end());
    for (std::uint8_t pad = 0xEC; data.size() < kData; pad ^= 0xEC ^ 0x11) data.push_back(pad);
    return data;
  }
  static qrtest::Matrix Build(const qrtest::BitWriter& stream) {
    qrtest::Matrix m = qrtest::Encode(BARCODE_QRCODE, "a", 1, 1, 0);
    std::vector<std::uint8_t> words = Codewords(stream);
    const std::vector<std::uint8_t> check = Check(words);
    words.insert(words.end(), check.begin(), check.end());
    unsigned bit = 0;
    for (int right = kN - 1; right >= 1; right -= 2) {
      if (right == 6) right = 5;  // the vertical timing column
      const bool upward = ((right + 1) & 2) == 0;
      for (int step = 0; step < kN; ++step) {
        for (int j = 0; j < 2; ++j) {
          const int c = right - j, r = upward ? kN - 1 - step : step;
          if (Function(r, c)) continue;
          const bool on = ((words[bit / 8] >> (7 - bit % 8)) & 1) != 0;
          m.dark[static_cast<std::size_t>(r) * kN + c] = on != ((r + c) % 2 == 0);
          ++bit;
        }
      }
    }
    return m;
  }
};

std::string ToGb2312(const std::string& utf8) {
  iconv_t cd = iconv_open("GB2312", "UTF-8");
  std::string in = utf8, out(utf8.size() * 2, '\0');
  char* from = &in[0];
  char* to = &out[0];
  std::size_t left = in.size(), room = out.size();
  const std::size_t done = iconv(cd, &from, &left, &to, &room);
  iconv_close(cd);
  if (done == static_cast<std::size_t>(-1)) return {};
  out.resize(out.size() - room);
  return out;
}

TEST_F(QrScenes, HanziSegmentReadsAsGb2312Bytes) {
  // The builder first rebuilds a symbol zint made itself, module for module.
  const qrtest::Matrix zint = qrtest::Encode(BARCODE_QRCODE, "a", 1, 1, 0);
  ASSERT_TRUE(zint.ok);
  EXPECT_EQ(Version1L::Build(qrtest::BitWriter().Put(4, 4).Put(1, 8).Bytes("a")).dark, zint.dark);

  const std::string text = "\xE4\xB8\xAD\xE6\x96\x87\xE3\x80\x81";  // 中文、 (a hanzi row and a symbol row)
  const std::string gb = ToGb2312(text);
  ASSERT_EQ(gb.size(), 6u);
  qrtest::BitWriter stream;
  stream.Put(13, 4).Put(1, 4).Put(static_cast<std::uint32_t>(gb.size() / 2), 8);
  for (std::size_t i = 0; i < gb.size(); i += 2) {
    const unsigned high = static_cast<unsigned char>(gb[i]), low = static_cast<unsigned char>(gb[i + 1]);
    stream.Put((high - (high >= 0xB0 ? 0xA6 : 0xA1)) * 0x60 + (low - 0xA1), 13);
  }
  const qrtest::Matrix m = Version1L::Build(stream);

  testkit::SceneOptions o;
  o.data = "a";
  o.option_1 = 1;
  o.option_2 = 1;
  o.given_rows = o.given_cols = Version1L::kN;
  o.given_modules = m.dark;
  o.module = 5;
  o.angle = 12;
  o.blur = 0.7;
  o.noise = 6;
  o.quiet_zone = 4;
  testkit::Scene s = testkit::RenderScene(o);
  ASSERT_TRUE(s.ok) << s.error;
  // A peer reads the same picture as the same characters.
  std::vector<std::uint8_t> grey(s.frame.pixels.size());
  for (std::size_t i = 0; i < grey.size(); ++i) grey[i] = static_cast<std::uint8_t>(s.frame.pixels[i] >> 2);
  const ZXing::Result peer = ZXing::ReadBarcode(ZXing::ImageView(grey.data(), s.frame.width, s.frame.height,
                                                                 ZXing::ImageFormat::Lum));
  ASSERT_TRUE(peer.isValid());
  EXPECT_EQ(ZXing::TextUtfEncoding::ToUtf8(peer.text()), text);

  const Captured c = qrtest::Read(s.frame.pixels);
  ASSERT_EQ(c.calls, 1);
  EXPECT_EQ(c.data, gb);
  EXPECT_STREQ(c.aim, "]Q1");
}

// A symbol's modules with every data module beyond the finders, separators, format copies, timing
// patterns and (Model 2, versions 2-6) the alignment pattern drawn at random: the finder groups and
// format readings of a symbol that cannot read.
std::vector<std::uint8_t> Scribbled(const testkit::Scene& s, bool micro, std::uint32_t seed) {
  const int n = s.rows;
  auto function = [&](int r, int c) {
    if (micro) return (r < 9 && c < 9) || r == 0 || c == 0;
    const bool finder = (r < 9 && c < 9) || (r < 9 && c >= n - 8) || (r >= n - 8 && c < 9);
    const bool alignment = n > 21 && std::abs(r - (n - 7)) <= 2 && std::abs(c - (n - 7)) <= 2;
    return finder || alignment || r == 6 || c == 6;
  };
  std::mt19937 random(seed);
  std::vector<std::uint8_t> m = s.modules;
  for (int r = 0; r < n; ++r) {
    for (int c = 0; c < n; ++c) {
      if (!function(r, c)) m[static_cast<std::size_t>(r) * n + c] = static_cast<std::uint8_t>(random() & 1);
    }
  }
  return m;
}

// The options' symbol with its data scribbled over.
testkit::Scene Damaged(testkit::SceneOptions o, bool micro, std::uint32_t seed) {
  const testkit::Scene plain = testkit::RenderScene(o);
  if (!plain.ok) return plain;
  o.given_rows = plain.rows;
  o.given_cols = plain.cols;
  o.given_modules = Scribbled(plain, micro, seed);
  return testkit::RenderScene(o);
}

TEST(QrBudget, GoodSymbolReadsBehindDamagedOnesAtEveryRegionOfTheFrame) {
  // Nine spots: the corners, the edges' middles and the middle. The good symbol takes one, damaged
  // ones the first others in reading order, so that the search meets them first.
  const double xs[3] = {70, 320, 570}, ys[3] = {62, 240, 418};
  struct Family {
    int symbology;
    int versions[3];  // the good symbol's, then the damaged ones' in turn
    double module;
    const char* good;
  };
  const Family families[] = {{BARCODE_QRCODE, {2, 3, 4}, 3, "THE GOOD ONE 424242"},
                             {BARCODE_MICROQR, {4, 3, 4}, 4, "GOOD 4242"}};
  for (const Family& f : families) {
    const bool micro = f.symbology == BARCODE_MICROQR;
    auto options = [&](int spot, const std::string& data, int version) {
      testkit::SceneOptions o;
      o.symbology = f.symbology;
      o.data = data;
      o.option_1 = micro ? 1 : -1;
      o.option_2 = version;
      o.module = f.module;
      o.quiet_zone = 4;
      o.blur = 0.6;
      o.centre_x = xs[spot % 3];
      o.centre_y = ys[spot / 3];
      return o;
    };
    for (int spot = 0; spot < 9; ++spot) {
      for (const int damaged : {0, 2, 5, 8}) {
        SCOPED_TRACE(testing::Message() << (micro ? "Micro QR" : "QR") << ": good symbol at spot " << spot << " behind "
                                        << damaged << " damaged");
        testkit::Scene s = testkit::RenderScene(options(spot, f.good, f.versions[0]));
        ASSERT_TRUE(s.ok) << s.error;
        // The frames share their paper: the darker of two samples is the ink of one symbol.
        for (int other = 0, placed = 0; other < 9 && placed < damaged; ++other) {
          if (other == spot) continue;
          const testkit::Scene d = Damaged(options(other, "DAMAGED " + std::to_string(other), f.versions[1 + other % 2]),
                                           micro, 77u + other);
          ASSERT_TRUE(d.ok) << d.error;
          for (std::size_t i = 0; i < s.frame.pixels.size(); ++i) {
            s.frame.pixels[i] = std::min(s.frame.pixels[i], d.frame.pixels[i]);
          }
          ++placed;
        }
        const Captured c = qrtest::Read(s.frame.pixels);
        EXPECT_EQ(c.calls, 1);
        EXPECT_EQ(c.data, f.good);
      }
    }
  }
}

TEST(QrBudget, FormatCheckHoldsForSymbolsAndFailsOnTiles) {
  using Decoder = DEC2DZarn::QRCodeDecoder;
  // A damaged symbol's group holds: it costs none of the image's fruitless tries and grows them.
  testkit::Scene heldScene;
  DEC2DZarn::Region heldBox{};
  const SceneRow rows[] = {
      {BARCODE_QRCODE, 2, 3.0, 0, 0, 0, 0.0, 0, 0, false},   {BARCODE_QRCODE, 4, 3.0, 15, 0, 0, 0.8, 6, 0.2, false},
      {BARCODE_QRCODE, 3, 3.0, 200, 20, 0, 0.7, 6, 0, false}, {BARCODE_QRCODE, 5, 3.0, 10, 0, 0, 0.6, 4, 0, true},
      {BARCODE_MICROQR, 3, 4.0, 0, 0, 0, 0.5, 4, 0, false},  {BARCODE_MICROQR, 4, 4.0, 8, 0, 10, 0.6, 4, 0, false},
  };
  for (const SceneRow& r : rows) {
    SCOPED_TRACE(testing::Message() << "version " << r.size << (r.symbology == BARCODE_MICROQR ? " micro" : ""));
    StandaloneDecoder d;
    testkit::SceneOptions o;
    o.symbology = r.symbology;
    o.data = "FORMAT HOLDS";
    o.option_1 = r.symbology == BARCODE_MICROQR ? 1 : 2;
    o.option_2 = r.size;
    o.module = r.module;
    o.angle = r.angle;
    o.tilt_x = r.tiltX;
    o.tilt_y = r.tiltY;
    o.blur = r.blur;
    o.noise = r.noise;
    o.invert = r.invert;
    o.quiet_zone = 4;
    testkit::Scene damaged = Damaged(o, r.symbology == BARCODE_MICROQR, 5);
    ASSERT_TRUE(damaged.ok) << damaged.error;
    const DEC2DZarn::Region box = BoxAround(damaged.ToFrame(3.5, 3.5), static_cast<int>(5 * r.module));
    {
      StandaloneDecoder g;
      testkit::Scene gs = testkit::RenderScene(o);
      EXPECT_TRUE(g.Start(gs, box)) << "undamaged";
    }
    EXPECT_FALSE(d.Start(damaged, box));
    EXPECT_EQ(d.decoder->symbolsFound(), 1u);
    EXPECT_EQ(d.decoder->fruitlessGroups(), 0u);
    if (&r == &rows[0]) {
      heldScene = damaged;
      heldBox = box;
    }
  }

  // Tiles of finders, rings and squares: every group fails the check, and the tries end in the budget.
  struct Tiles {
    const char* name;
    double module, degrees;
    int kind;  // 0 finder tiles (1:1:3 square rings), 1 round rings, 2 checkerboard
  };
  const Tiles tiles[] = {{"finders 2 px", 2, 0, 0},  {"finders 2 px turned 20", 2, 20, 0}, {"finders 3 px turned 45", 3, 45, 0},
                         {"rings 3 px", 3, 0, 1},     {"rings 5 px", 5, 0, 1},              {"checkerboard 3 px turned 45", 3, 45, 2}};
  for (const Tiles& t : tiles) {
    SCOPED_TRACE(t.name);
    const double period = t.kind == 0 ? 9 * t.module : t.kind == 1 ? 14 * t.module : 2 * t.module;
    const double a = t.degrees * 3.14159265358979 / 180, ca = std::cos(a), sa = std::sin(a);
    auto ink = [&](double x, double y) {
      const double u = (x - 320) * ca + (y - 240) * sa, v = -(x - 320) * sa + (y - 240) * ca;
      const double fu = u / period - std::floor(u / period), fv = v / period - std::floor(v / period);
      if (t.kind == 2) return (fu < 0.5) != (fv < 0.5);
      if (t.kind == 1) {
        const double r = std::hypot(fu - 0.5, fv - 0.5) * period / t.module;  // in ring widths
        return r < 6 && static_cast<int>(r) % 2 == 0;
      }
      // A 7-module finder (dark ring, light ring, 3 x 3 centre) in a 9-module cell.
      const int mu = static_cast<int>(fu * 9) - 1, mv = static_cast<int>(fv * 9) - 1;
      if (mu < 0 || mu > 6 || mv < 0 || mv > 6) return false;
      const int ring = std::min(std::min(mu, 6 - mu), std::min(mv, 6 - mv));
      return ring != 1;
    };
    testkit::Scene field;
    field.frame.width = 640;
    field.frame.height = 480;
    field.frame.pixels.resize(640 * 480);
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) {
        int dark = 0;
        for (int k = 0; k < 4; ++k) dark += ink(x + 0.25 + 0.5 * (k & 1), y + 0.25 + 0.5 * (k >> 1)) ? 1 : 0;
        field.frame.pixels[static_cast<std::size_t>(y) * 640 + x] = static_cast<std::uint16_t>(820 - dark * 175);
      }
    }
    auto offerTiles = [&](StandaloneDecoder& d, unsigned symbols) {
      for (int y = 24; y < 460 && !d.decoder->Spent(); y += 12) {
        for (int x = 24; x < 620 && !d.decoder->Spent(); x += 12) {
          EXPECT_FALSE(d.Start(field, BoxAround(testkit::Point{static_cast<double>(x), static_cast<double>(y)}, 12)));
        }
      }
      EXPECT_EQ(d.decoder->symbolsFound(), symbols);
      EXPECT_TRUE(d.decoder->Spent());
    };
    StandaloneDecoder d;
    offerTiles(d, 0);
    // After a symbol that held, the tiles get the tries of one more symbol.
    StandaloneDecoder after;
    ASSERT_FALSE(after.Start(heldScene, heldBox));
    offerTiles(after, 1);
    if (t.kind == 0) {
      EXPECT_EQ(d.decoder->fruitlessGroups(), Decoder::kFruitlessGroups);
      EXPECT_EQ(after.decoder->fruitlessGroups(), Decoder::kFruitlessGroups + Decoder::kFruitlessGroupsPerSymbol);
    } else {
      EXPECT_EQ(d.decoder->fruitlessSearches(), Decoder::kFruitlessFinderSearches);
      EXPECT_EQ(after.decoder->fruitlessSearches(),
                Decoder::kFruitlessFinderSearches + Decoder::kFruitlessFinderSearchesPerSymbol);
    }
  }
}

}  // namespace
}  // namespace qr_scene_test
