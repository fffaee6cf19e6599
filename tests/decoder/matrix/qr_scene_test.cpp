// QR Code and Micro QR photographed by the scene renderer, read through DEC2D_Main: data, AIM
// identifier, code ID, corners and polarity.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "matrix/qr_decoder.h"
#include "matrix/qr_tables.h"
#include "qr_reader.h"
#include "support/alloc_counter.h"

namespace {

using qrtest::Captured;

// Renders QR and Micro QR scenes, some then damaged, mirrored or bent, and checks what is read
// against the scene's own geometry and data. The QrScenes tests go through the whole engine with
// qrtest::Read and steer it by global settings, which have to be put back between cases. Most of
// the later tests build a StandaloneDecoder instead, hand it a box around a finder, and look at
// internal results such as the family that read or the cells of the mesh. A decoder remembers the
// finders of an image, so those tests call ResetPerImage before offering the same finder afresh.
struct QrScenes : ::testing::Test {
  void SetUp() override {
    qrtest::Handle();
    zarn_configuration::SetDefault();
  }
  // SetUp restores the defaults only before a test of this suite, so the last test's settings
  // would otherwise stay in force for whatever suite runs next.
  static void TearDownTestSuite() { zarn_configuration::SetDefault(); }
};

// Rows are filled by position, and most fields are doubles: a value in the wrong place still
// compiles. Keep the field order and the tables in step.
struct SceneRow {
  int symbology;
  int version;  // zint option_2; 0 = smallest
  double module;
  double angle;
  double tiltX, tiltY;
  double blur, noise, gradient;
  bool invert;
};

// The level goes to zint as option_1, where 1 to 4 stand for L, M, Q and H; the default 2 matches
// the level M that DataFor sizes its text for.
testkit::Scene Render(const SceneRow& r, const std::string& data, int level = 2) {
  testkit::SceneOptions o;
  o.symbology = r.symbology;
  o.data = data;
  o.option_1 = level;
  o.option_2 = r.version;
  o.module = r.module;
  o.angle = r.angle;
  o.tilt_x = r.tiltX;
  o.tilt_y = r.tiltY;
  o.blur = r.blur;
  o.noise = r.noise;
  o.gradient = r.gradient;
  o.gradient_angle = r.angle + 30;
  o.invert = r.invert;
  o.quiet_zone = 4;
  // The seed depends on the row alone, so a row gets the same noise on each run: version 7 at 10
  // degrees gives 59.
  o.seed = static_cast<std::uint32_t>(r.version * 7 + r.angle);
  return testkit::RenderScene(o);
}

// Bytes that fill most of the symbol at level M.
std::string DataFor(int version) {
  // The version must be at least 1, as it indexes the table from version - 1. Four codewords are
  // left free for the byte-mode header, which takes 12 bits up to version 9 and 20 bits from
  // version 10. Version 1 at level M has 16 data codewords, so the text is 12 bytes: "QR 1:" and
  // seven letters.
  std::string s = "QR " + std::to_string(version) + ":";
  const int bytes = DEC2DZarn::QRCodeModel2ErrorCorrectTable::versions[version - 1][1].data - 4;
  // Lowercase letters keep the text out of the denser alphanumeric mode. The step of 7 shares no
  // factor with 26, so 26 letters pass before the sequence repeats.
  for (int i = 0; static_cast<int>(s.size()) < bytes; ++i) s.push_back(static_cast<char>('a' + (i * 7 + version) % 26));
  return s;
}

double Distance(const DEC2DZarn::Point& p, const testkit::Point& q) { return std::hypot(p.x - q.x, p.y - q.y); }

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
    SCOPED_TRACE(testing::Message() << "version " << r.version << " angle " << r.angle << " tilt " << r.tiltX << "/"
                                    << r.tiltY << (r.invert ? " inverted" : ""));
    // Only the inverted row widens the polarity setting; the others run on the defaults, which the
    // end of the loop body restores.
    if (r.invert) qrtest::Set(R"("readable_medium":{"positive_and_negative_codes":{"qr_code":"BOTH"}})");
    const std::string data = DataFor(r.version);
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
    // The allowance grows with the module size: 12 pixels at module 4, 7 pixels at module 2.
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
  // Set once for the whole table, since this loop never returns to the defaults; the last row
  // needs BOTH because it is inverted.
  qrtest::Set(R"("read":{"micro_qr":true},"readable_medium":{"positive_and_negative_codes":{"qr_code":"BOTH"}})");
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "M" << r.version << " " << r.data << " angle " << r.angle);
    const SceneRow scene{BARCODE_MICROQR, r.version, r.module, r.angle, 0, 0, 0.7, 8, 0.2, r.invert};
    testkit::Scene s = Render(scene, r.data, r.level);
    ASSERT_TRUE(s.ok) << s.error;
    const Captured c = qrtest::Read(s.frame.pixels);
    ASSERT_EQ(c.calls, 1);
    EXPECT_EQ(c.data, r.data);
    EXPECT_STREQ(c.aim, "]Q1");
    // The AIM identifier is the same one the QR Code scenes expect, so the code ID is what tells
    // the two symbologies apart here.
    EXPECT_EQ(c.codeId, 'j');
    EXPECT_EQ(c.negative, r.invert);
    EXPECT_GT(c.qualityRatio, 65536 * 8 / 10);
    for (int i = 0; i < 4; ++i) EXPECT_LT(Distance(c.region.corner[i], s.corners[i]), 2.5 * r.module + 2) << i;
  }
}

// Paints a module of the scene over with the paper (or ink) level.
void PaintModule(testkit::Scene& s, int row, int col, int level) {
  const testkit::Point c = s.ModuleCentre(row, col);
  // The distance to a neighbouring module's centre gives the local module size, tilt included. The
  // last column has no right neighbour and uses the left one.
  const testkit::Point c1 = s.ModuleCentre(row, col + 1 < s.cols ? col + 1 : col - 1);
  const double half = std::hypot(c1.x - c.x, c1.y - c.y) / 2;
  // The painted area is an upright square with both ends included: centre 100 and half 2 paint
  // pixels 98 to 102. It can therefore spill slightly into neighbouring modules, and on a turned
  // symbol it does not follow the module's edges.
  for (int y = static_cast<int>(c.y - half); y <= static_cast<int>(c.y + half); ++y) {
    for (int x = static_cast<int>(c.x - half); x <= static_cast<int>(c.x + half); ++x) {
      if (x >= 0 && y >= 0 && x < s.frame.width && y < s.frame.height) {
        s.frame.pixels[static_cast<std::size_t>(y) * s.frame.width + x] = static_cast<std::uint16_t>(level);
      }
    }
  }
}

// A dark module gets the paper level 820 and a light one the ink level 120, which suits
// dark-on-light scenes only.
void FlipModule(testkit::Scene& s, int row, int col) { PaintModule(s, row, col, s.Module(row, col) ? 820 : 120); }

// The 15-bit format code has a minimum distance of 7, so three wrong bits can be corrected and
// four cannot. Both copies are damaged alike, because an intact one could still supply the format.
TEST_F(QrScenes, FormatBitErrorsUpToThreeInBothCopiesDecode) {
  const SceneRow r{BARCODE_QRCODE, 2, 4.0, 0, 0, 0, 0.5, 4, 0, false};
  for (int errors : {3, 4}) {
    SCOPED_TRACE(errors);
    testkit::Scene s = Render(r, "FORMAT BITS");
    ASSERT_TRUE(s.ok);
    const int n = s.rows;
    for (int i = 0; i < errors; ++i) {
      // Columns 0 to 3 stay clear of column 6, where row 8 crosses the timing pattern. In version
      // 2, with n = 25, the second copy loses columns 24 down to 21.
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
      // Column x takes the pixel at width - 1 - x, so the frame is flipped left to right and its
      // rows stay in place.
      mirrored[static_cast<std::size_t>(y) * s.frame.width + x] = s.frame.At(s.frame.width - 1 - x, y);
    }
  }
  const Captured c = qrtest::Read(mirrored);
  ASSERT_EQ(c.calls, 1);
  EXPECT_EQ(c.data, data);
  // The label's corner k is the symbol's own corner k, seen in the mirror.
  for (int i = 0; i < 4; ++i) {
    // The true corner goes through the same flip: in a 640-pixel frame, x = 200 is expected at
    // 439. The index i is not changed.
    const testkit::Point truth{s.frame.width - 1 - s.corners[i].x, s.corners[i].y};
    EXPECT_LT(Distance(c.region.corner[i], truth), 2.5 * r.module + 2) << i;
  }
}

TEST_F(QrScenes, PolaritySettingPicksTheSymbolsThatRead) {
  const SceneRow dark{BARCODE_QRCODE, 2, 4.0, 10, 0, 0, 0.6, 6, 0, false};
  SceneRow light = dark;
  // Copying the dark row leaves polarity as the only difference between the two scenes, so a
  // change in the result comes from the setting.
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
    // The polarity flag says something only when a label was delivered, hence the way out for zero
    // calls.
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
  // The same frame reads once the setting is on, which shows that the refusal before it came from
  // the setting and not from a poor scene.
  EXPECT_EQ(qrtest::Read(m.frame.pixels).data, "MICRO");
  // QR off: ordinary labels are dropped by the code search, menu labels still pass.
  const SceneRow qr{BARCODE_QRCODE, 3, 3.5, 0, 0, 0, 0.6, 6, 0, false};
  testkit::Scene plain = Render(qr, "NOT A MENU");
  // Same version, module size and angle as the plain scene, so only the text can account for the
  // different outcome with QR off.
  testkit::Scene menu = Render(qr, "@MENU_ZARN@ZZ@X@ZZ@NRAZ_UNEM@");
  qrtest::Set(R"("read":{"qr_code":false})");
  EXPECT_EQ(qrtest::Read(plain.frame.pixels).calls, 0);
  EXPECT_EQ(qrtest::Read(menu.frame.pixels).calls, 1);
  qrtest::Set(R"("read":{"qr_code":true})");
  EXPECT_EQ(qrtest::Read(plain.frame.pixels).data, "NOT A MENU");
}

TEST_F(QrScenes, DecodingAllocatesNothingAndNoiseGivesNoLabel) {
  qrtest::Set(R"("read":{"micro_qr":true},"readable_medium":{"positive_and_negative_codes":{"qr_code":"BOTH"}})");
  const SceneRow r{BARCODE_QRCODE, 10, 2.5, 30, 10, 0, 0.6, 6, 0.2, false};
  testkit::Scene s = Render(r, DataFor(10));
  ASSERT_TRUE(s.ok);
  qrtest::Read(s.frame.pixels);  // first use settles lazily built state
  std::vector<std::uint16_t> frame = s.frame.pixels;
  Captured c;
  // The room is reserved before counting starts; otherwise storing the text could itself allocate
  // and spoil the count.
  c.data.reserve(8192);
  {
    testkit::AllocationCounter counter;
    qrtest::ReadInto(frame, c);
    EXPECT_EQ(counter.Count(), 0u);
  }
  // A read that gave up early might allocate nothing either, so the label must really have
  // arrived.
  EXPECT_EQ(c.calls, 1);
  std::mt19937 rng(11);
  for (int k = 0; k < 4; ++k) {
    std::vector<std::uint16_t> noise(640 * 480);
    // Even rounds spread levels evenly over 0 to 1023; odd rounds choose 100 or 900 with equal
    // chance, giving hard edges at single-pixel scale.
    for (auto& p : noise) p = static_cast<std::uint16_t>(k % 2 == 0 ? rng() % 1024 : ((rng() % 8) < 4 ? 100 : 900));
    const Captured n = qrtest::Read(noise);
    EXPECT_EQ(n.calls, 0) << k << ": symbology " << n.symbology << " " << n.data;
  }
}

// The decoder on its own, with every setting it reads held in the test.
struct StandaloneDecoder {
  // Member order matters from here on: the view, the distributor and the table are built over
  // these two buffers, and the decoder over those. Declared first, the buffers are constructed
  // first and destroyed after the decoder.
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
    // All five settings share the one variable, so clearing it would switch them all off. A test
    // that wants a single setting off points that setting at the other variable instead.
    settings.qrCode = settings.microQr = settings.qrCodeAlways = settings.quality = SettingRef::Constant(&on);
    settings.fixedLength = SettingRef::Constant(&anyLength);
    // Bound to the member by address: a test changes the polarity by assigning to the integer,
    // without touching the settings again.
    settings.polarity = SettingRef::Constant(&both);
    settings.ignoreEci = SettingRef::Constant(&off);
    decoder.reset(new DEC2DZarn::QRCodeDecoder(distributor, settings, table));
  }
  // The image size is fixed at 640 x 480, so the scene must have been rendered at that size. The
  // result lands in the label member.
  bool Start(testkit::Scene& s, const DEC2DZarn::Region& r) {
    const DEC2DZarn::GrayImage image{640, 480, 640, s.frame.pixels.data(), nullptr};
    return decoder->Start(image, r, *label);
  }
};

DEC2DZarn::Region BoxAround(const testkit::Point& p, int half) {
  // Coordinates are cut to whole pixels and the corners run clockwise from the top left. A point
  // at (100.7, 50.2) with half 16 gives a box from (84, 34) to (116, 66).
  const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
  return DEC2DZarn::Region{{{x - half, y - half}, {x + half, y - half}, {x + half, y + half}, {x - half, y + half}}};
}

TEST(QrEntry, CandidateInsideAFoundFinderIsSkippedUntilTheNextImage) {
  StandaloneDecoder d;
  const SceneRow r{BARCODE_QRCODE, 2, 4.0, 0, 0, 0, 0.5, 4, 0, false};
  testkit::Scene s = Render(r, "ENTRY RULES");
  ASSERT_TRUE(s.ok);
  // A finder is seven modules wide, so (3.5, 3.5) is the centre of the top-left one. At 4 pixels a
  // module it reaches 14 pixels from there, and 16 leaves a small margin.
  const DEC2DZarn::Region finder = BoxAround(s.ToFrame(3.5, 3.5), 16);
  ASSERT_TRUE(d.Start(s, finder));
  EXPECT_EQ(std::string(d.label->data, d.label->DataLength()), "ENTRY RULES");
  EXPECT_EQ(d.decoder->searchedCount(), 3u);
  // The same finder offered again in this image: skipped without a search.
  EXPECT_FALSE(d.Start(s, finder));
  // The top-right finder was never offered by the test, but the first attempt located it while
  // reading, so it counts as known too.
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
  // The decoder already exists at this point; the test relies on it looking at this settings
  // object when it runs, not at a copy from construction.
  d.settings.microQr = DEC2DZarn::SettingRef::Constant(&d.off);
  d.decoder->ResetPerImage();
  EXPECT_FALSE(d.Start(s, finder));
  // Micro QR is allowed again first, so that the next refusal can only come from the polarity.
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
  // A version estimate and its roles need all three finders, so any other count is a failure.
  if (!searcher.Start(image, candidate, true, false, finders, negative) || finders.Count() != 3) return false;
  DEC2DZarn::QRFinderGroup groupStorage[2];
  auto groups = DEC2DZarn::StackInterface<DEC2DZarn::QRFinderGroup>::Over(groupStorage, 2);
  if (!DEC2DZarn::QRFinderSearcher::CalcFinderPosition(finders, groups)) return false;
  g = groups[0];
  // The role pointers copied with the group still lead to storage local to this function. They are
  // pointed at the finders inside g, so g must not be copied by the caller and used after the
  // original is gone.
  g.topLeft = &g.finder[0];
  g.topRight = &g.finder[1];
  g.bottomLeft = &g.finder[2];
  return true;
}

TEST(QrVersionReader, VersionBlocksAreTakenWithinTwoOfTheEstimate) {
  // A version 9 symbol whose bottom-left block says 12 (three away) and top-right block says 10.
  const SceneRow r{BARCODE_QRCODE, 9, 3.0, 0, 0, 0, 0.4, 2, 0, false};
  testkit::Scene s = Render(r, DataFor(9));
  ASSERT_TRUE(s.ok);
  const int n = s.rows;
  for (int i = 0; i < 18; ++i) {
    // The codeword table starts at version 7, the first that carries version blocks, so version 12
    // is entry 5 and version 10 is entry 3.
    const bool bl = (DEC2DZarn::BCHCode::versionCodewords[12 - 7] >> i) & 1u;
    const bool tr = (DEC2DZarn::BCHCode::versionCodewords[10 - 7] >> i) & 1u;
    // Bit i lies at offset i % 3 across the block and i / 3 along it; the top-right block is the
    // transpose. With n = 53, bit 7 goes to row 43, column 2 at the bottom left and to row 2,
    // column 43 at the top right.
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
  // The finder spacing says 9. The block saying 12 is out of reach, while 10 is one away and is
  // taken over the estimate; zero corrected bits show it was matched exactly.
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
      // The radius is 11 * 3 = 33 pixels. Level 470 is midway between the 120 and 820 used for ink
      // and paper, so the covered modules lean to neither side.
      if (std::hypot(x - c.x, y - c.y) < 11 * o.module) s.frame.pixels[static_cast<std::size_t>(y) * 640 + x] = 470;
    }
  }
  const DEC2DZarn::Region finder = BoxAround(s.ToFrame(3.5, 3.5), 12);
  d.decoder->useErasureCandidates = false;
  EXPECT_FALSE(d.Start(s, finder));
  d.decoder->useErasureCandidates = true;
  // The failed attempt may have recorded the finders, and a candidate inside a recorded one is
  // skipped.
  d.decoder->ResetPerImage();
  ASSERT_TRUE(d.Start(s, finder));
  EXPECT_EQ(std::string(d.label->data, d.label->DataLength()), o.data);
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
    // Eight rows and columns cover the 7 x 7 finder together with its light separator.
    for (int row = 0; row < 8; ++row) {
      for (int col = s.cols - 8; col < s.cols; ++col) PaintModule(s, row, col, 820);
    }
    // This test does not use the QrScenes fixture, so it has to prepare the engine and its
    // defaults itself before calling qrtest::Read.
    qrtest::Handle();
    zarn_configuration::SetDefault();
    const Captured c = qrtest::Read(s.frame.pixels);  // through the engine as well
    ASSERT_EQ(c.calls, 1);
    EXPECT_EQ(c.data, data);
    ASSERT_TRUE(d.Start(s, BoxAround(s.ToFrame(3.5, 3.5), 12)));
    EXPECT_EQ(std::string(d.label->data, d.label->DataLength()), data);
    EXPECT_EQ(d.decoder->lastFamily, 2);
    const auto& mesh = d.decoder->model2Mesh();
    // Cells are addressed column first. For version 8, N is 49 and indices 1, 2 and 3 stand for
    // module coordinates 6, 24 and 42, so this cell is module (42, 6).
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
    // In version 10 the middle alignment pattern is centred on module 28, and its 5 x 5 modules
    // span 26 to 30.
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
    EXPECT_EQ(std::string(d.label->data, d.label->DataLength()), data);
    const auto& cell = d.decoder->model2Mesh().Cell(2, 2);  // module (28, 28)
    EXPECT_EQ(cell.module.x, 28);
    EXPECT_TRUE(cell.placed);
    // Placed but not reliable is the mark of a position worked out from other patterns instead of
    // found in the image.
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
  // The families below are handed this reading, so without a valid one their refusals would say
  // nothing about the flat grids.
  ASSERT_TRUE(r.model2Plain.valid);
  // The families at the symbol's version (the finders' foreshortening misleads the estimate here).
  auto& decoder = *d.decoder;
  // The families are called directly with version 3, bypassing the entry's own choice. A result of
  // 0 means no symbol and 1 a decoded one, so both flat grids must refuse before the curved one is
  // tried on the same finders.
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
  EXPECT_EQ(std::string(d.label->data, d.label->DataLength()), o.data);
  // From the entry: the estimate's neighbour gets the curved grid as well.
  d.decoder->ResetPerImage();
  ASSERT_TRUE(d.Start(s, BoxAround(s.ToFrame(3.5, 3.5), 16)));
  EXPECT_EQ(decoder.lastFamily, 6);
  EXPECT_EQ(std::string(d.label->data, d.label->DataLength()), o.data);
}

}  // namespace
