// Postal symbols photographed by the scene renderer and read through DEC2D_Main as the application
// reads them, with the add-ons installed: data, AIM identifier, code ID, symbology and corners in
// reading order. Bar pitches 4.4 to 6 pixels (a module of 2.2 to 3), every quarter turn and 30
// degrees, mild perspective, blur, noise and uneven light.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "../scenes/qr_reader.h"

namespace postal_scene_test {
namespace {

using qrtest::Captured;

const char* kAllEight =
    R"("read":{"postnet":true,"planet":true,"japanese_postal":true,"netherlands_kix":true,"australian_postal":true,)"
    R"("uk_postal_customer_code":true,"intelligent_mail_barcode":true,"uk_postal_mail_mark":true})";

struct PostalScenes : ::testing::Test {
  void SetUp() override {
    qrtest::Handle();  // with the add-ons installed
    zarn_configuration::SetDefault();
    qrtest::Set(kAllEight);
  }
  static void TearDownTestSuite() { zarn_configuration::SetDefault(); }
};

struct Symbol {
  int symbology;
  const char* data;
  const char* expected;
  char codeId;
  std::uint32_t tag;
};

const Symbol kPostnet{BARCODE_POSTNET, "12345678901", "12345678901", '3', 24};
const Symbol kPlanet{BARCODE_PLANET, "12345678901", "12345678901", '6', 25};
const Symbol kJapanPost{BARCODE_JAPANPOST, "15400233-16-4-205", "15400233-16-4-205", '2', 23};
const Symbol kKix{BARCODE_KIX, "1231FZ13XHS", "1231FZ13XHS", '1', 26};
const Symbol kAustralia{BARCODE_AUSPOST, "96184209", "1196184209", '4', 27};
const Symbol kAustraliaCustomer{BARCODE_AUSPOST, "5912345678123", "595912345678123", '4', 27};
const Symbol kAustraliaReply{BARCODE_AUSREPLY, "12345678", "4512345678", '4', 27};
const Symbol kAustraliaRouting{BARCODE_AUSROUTE, "34567890", "8734567890", '4', 27};
const Symbol kAustraliaRedirect{BARCODE_AUSREDIRECT, "98765432", "9298765432", '4', 27};
const Symbol kRm4scc{BARCODE_RM4SCC, "LU178XE1AD", "LU178XE1AD", '7', 28};
const Symbol kIntelligentMail{BARCODE_USPS_IMAIL, "01234567094987654321-01234567891", "0123456709498765432101234567891",
                              '0', 29};
const Symbol kMailmark{BARCODE_MAILMARK, "11210012341234567AB19XY1A", "11210012341234567AB19XY1A ", '8', 28};

struct View {
  double module, angle, tilt, gradient;
};

testkit::Scene Render(const Symbol& s, const View& v, bool invert = false) {
  testkit::SceneOptions o;
  o.symbology = s.symbology;
  o.data = s.data;
  o.module = v.module;
  o.angle = v.angle;
  o.tilt_x = v.tilt;
  o.blur = 0.5;
  o.noise = 4;
  o.gradient = v.gradient;
  o.gradient_angle = v.angle + 30;
  o.invert = invert;
  o.quiet_zone = 6;
  o.seed = static_cast<std::uint32_t>(v.angle * 7 + v.module * 3);
  return testkit::RenderScene(o);
}

// The corners in reading order: the first edge runs along the symbol's reading direction and the
// region lies over the symbol.
void ExpectReadingOrder(const DEC2DZarn::Region& r, const testkit::Scene& s, double module) {
  const double ux = s.corners[1].x - s.corners[0].x, uy = s.corners[1].y - s.corners[0].y;
  const double rx = r.corner[1].x - r.corner[0].x, ry = r.corner[1].y - r.corner[0].y;
  EXPECT_GT((ux * rx + uy * ry) / (std::hypot(ux, uy) * std::hypot(rx, ry)), 0.95);
  double cx = 0, cy = 0, tx = 0, ty = 0;
  for (int i = 0; i < 4; ++i) cx += r.corner[i].x / 4.0, cy += r.corner[i].y / 4.0;
  for (int i = 0; i < 4; ++i) tx += s.corners[i].x / 4, ty += s.corners[i].y / 4;
  EXPECT_LT(std::hypot(cx - tx, cy - ty), 4 * module + 4);
  EXPECT_LT(std::hypot(r.corner[0].x - s.corners[0].x, r.corner[0].y - s.corners[0].y), s.symbol_height * module);
}

TEST_F(PostalScenes, EveryPostalSymbologyReads) {
  struct Row {
    const Symbol* symbol;
    View view;
  } rows[] = {
      {&kPostnet, {2.5, 0, 0, 0}},           {&kPostnet, {2.5, 90, 8, 0.2}},        {&kPostnet, {3, 180, 0, 0}},
      {&kPlanet, {3, 30, 0, 0}},             {&kPlanet, {2.4, 270, 0, 0}},          {&kPlanet, {3, 90, 8, 0.2}},
      {&kJapanPost, {3, 270, 0, 0}},         {&kJapanPost, {3, 180, 8, 0.2}},       {&kJapanPost, {2.5, 90, 8, 0.2}},
      {&kKix, {2.25, 0, 0, 0}},              {&kKix, {2.2, 180, 0, 0}},             {&kKix, {3, 90, 0, 0}},
      {&kKix, {2.2, 270, 0, 0}},             {&kAustralia, {2.25, 90, 0, 0}},       {&kAustralia, {2.5, 180, 0, 0}},
      {&kAustralia, {3, 0, 8, 0.2}},         {&kRm4scc, {2.2, 270, 0, 0}},          {&kRm4scc, {2.5, 180, 0, 0}},
      {&kRm4scc, {3, 30, 0, 0}},           {&kRm4scc, {3, 0, 0, 0}},              {&kIntelligentMail, {2.2, 90, 0, 0}},
      {&kIntelligentMail, {2.3, 180, 8, 0.2}}, {&kMailmark, {3, 0, 0, 0}},        {&kMailmark, {2.25, 90, 0, 0}},
      {&kMailmark, {2.25, 180, 0, 0}},       {&kAustraliaCustomer, {3, 30, 0, 0}},  {&kAustraliaCustomer, {2.5, 90, 0, 0}},
      {&kAustraliaReply, {2.5, 0, 8, 0.2}},  {&kAustraliaRouting, {2.2, 270, 0, 0}}, {&kAustraliaRedirect, {2.5, 90, 0, 0}},
      {&kIntelligentMail, {2.5, 30, 0, 0}},  {&kMailmark, {3, 30, 0, 0}},
  };
  for (const Row& row : rows) {
    const Symbol& sym = *row.symbol;
    const View& v = row.view;
    SCOPED_TRACE(testing::Message() << sym.data << " module " << v.module << " angle " << v.angle << " tilt " << v.tilt);
    testkit::Scene s = Render(sym, v);
    ASSERT_TRUE(s.ok) << s.error;
    const Captured c = qrtest::Read(s.frame.pixels);
    EXPECT_EQ(c.calls, 1);
    if (c.calls != 1) continue;
    EXPECT_EQ(c.data, sym.expected);
    EXPECT_STREQ(c.aim, "]X0");
    EXPECT_EQ(c.codeId, sym.codeId);
    EXPECT_EQ(c.symbology, sym.tag);
    EXPECT_FALSE(c.negative);
    ExpectReadingOrder(c.region, s, v.module);
  }
}

// Clean prints: black bars on white paper, no blur and no noise, at whole pixels per module, and the
// same with a slight blur. The quiet zone's middle once served as the last bar's position (the
// tracking started in the paper), and a next scan line that ran into clean paper had a flat middle
// half and gave no runs: only noise made these read.
TEST_F(PostalScenes, CleanPrintsReadWithTheirOwnSwitchAndWithAllEight) {
  const struct {
    const Symbol* symbol;
    const char* own;
  } symbols[] = {{&kPostnet, "postnet"},          {&kPlanet, "planet"},
                 {&kJapanPost, "japanese_postal"}, {&kKix, "netherlands_kix"},
                 {&kAustralia, "australian_postal"}, {&kRm4scc, "uk_postal_customer_code"},
                 {&kIntelligentMail, "intelligent_mail_barcode"}};
  const struct {
    double module, blur;
  } looks[] = {{2, 0}, {3, 0}, {4, 0}, {4, 0.8}};
  for (const auto& sym : symbols) {
    for (const auto& look : looks) {
      SCOPED_TRACE(testing::Message() << sym.symbol->data << " module " << look.module << " blur " << look.blur);
      testkit::SceneOptions o;
      o.symbology = sym.symbol->symbology;
      o.data = sym.symbol->data;
      o.module = look.module;
      o.blur = look.blur;
      o.quiet_zone = 40 / look.module;
      o.dark = 0;
      o.light = 1020;
      testkit::Scene s = testkit::RenderScene(o);
      ASSERT_TRUE(s.ok) << s.error;
      for (bool alone : {true, false}) {
        zarn_configuration::SetDefault();
        qrtest::Set(alone ? std::string(R"("read":{")") + sym.own + R"(":true})" : std::string(kAllEight));
        const Captured c = qrtest::Read(s.frame.pixels);
        EXPECT_EQ(c.calls, 1) << (alone ? "alone" : "all eight");
        EXPECT_EQ(c.data, sym.symbol->expected) << (alone ? "alone" : "all eight");
        EXPECT_EQ(c.symbology, sym.symbol->tag) << (alone ? "alone" : "all eight");
      }
    }
  }
  qrtest::Set(kAllEight);
}

// Sharp prints whose ink is not quite zero: the bars' level 1 against a smoothed level that rounded
// down to 0 failed the level comparison of every bar, and a symbol drawn at 5 pixels a module (the
// picture loader's ink) read nothing. And symbols held close, filling the frame with a quiet zone of
// two or three modules: the candidate lines stop at the frame's edge a little past the last bar,
// where no pitch and a half of paper fits; a line through the ascenders that ended in that paper
// counted as bars running off the frame and gave up the whole region.
TEST_F(PostalScenes, SharpPrintsAndCloseUpsRead) {
  const struct {
    const Symbol* symbol;
    double module, quiet;
    int dark;
  } rows[] = {
      {&kKix, 2.5, 10, 1},        {&kRm4scc, 2.5, 10, 1},     {&kAustralia, 2.5, 10, 1},
      {&kKix, 3.5, 10, 2},        {&kRm4scc, 3.5, 10, 2},     {&kIntelligentMail, 2.5, 10, 1},
      {&kRm4scc, 6.5, 2.5, 0},    {&kRm4scc, 6.4, 3.0, 0},    {&kAustralia, 8, 2.5, 0},
      {&kAustralia, 7.8, 3.0, 0}, {&kKix, 6.8, 2.0, 0},       {&kKix, 6.5, 2.5, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << r.symbol->data << " module " << r.module << " quiet " << r.quiet << " dark "
                                    << r.dark);
    testkit::SceneOptions o;
    o.symbology = r.symbol->symbology;
    o.data = r.symbol->data;
    o.module = r.module;
    o.quiet_zone = r.quiet;
    o.dark = r.dark;
    o.light = 1020;
    testkit::Scene s = testkit::RenderScene(o);
    ASSERT_TRUE(s.ok) << s.error;
    const Captured c = qrtest::Read(s.frame.pixels);
    EXPECT_EQ(c.calls, 1);
    EXPECT_EQ(c.data, r.symbol->expected);
    EXPECT_EQ(c.symbology, r.symbol->tag);
  }
}

// A 4-state symbol at 30 degrees once lost the bar tracking at the ends (the spine's step, taken
// from 30-degree sectors, ran 30 to 45 degrees off the bars) and read nothing.
TEST_F(PostalScenes, ThirtyDegreeSymbolReads) {
  testkit::Scene s = Render(kAustralia, View{2.2, 30, 0, 0});
  ASSERT_TRUE(s.ok) << s.error;
  const Captured c = qrtest::Read(s.frame.pixels);
  EXPECT_EQ(c.calls, 1);
  EXPECT_EQ(c.data, kAustralia.expected);
}

// Reads that fail today, kept so that a change shows: Japan Post at 30 degrees and 4.4 pixels a
// pitch.
TEST_F(PostalScenes, PinnedMisses) {
  testkit::Scene s = Render(kJapanPost, View{2.2, 30, 0, 0});
  ASSERT_TRUE(s.ok) << s.error;
  EXPECT_EQ(qrtest::Read(s.frame.pixels).calls, 0) << kJapanPost.data;
}

TEST_F(PostalScenes, InvertedSymbolsAreNotRead) {
  for (const Symbol* sym : {&kKix, &kAustralia, &kPostnet}) {
    testkit::Scene s = Render(*sym, View{3, 0, 0, 0}, true);
    ASSERT_TRUE(s.ok) << s.error;
    EXPECT_EQ(qrtest::Read(s.frame.pixels).calls, 0) << sym->data;
  }
}

TEST_F(PostalScenes, EachReadSettingSwitchesItsSymbology) {
  const struct {
    const Symbol* symbol;
    const char* off;
  } rows[] = {
      {&kKix, R"("read":{"netherlands_kix":false})"},
      {&kAustralia, R"("read":{"australian_postal":false})"},
      {&kRm4scc, R"("read":{"uk_postal_customer_code":false})"},
      {&kPostnet, R"("read":{"postnet":false})"},
  };
  const View views[] = {{2.25, 0, 0, 0}, {2.5, 180, 0, 0}, {3, 0, 0, 0}, {2.5, 0, 0, 0}};
  for (unsigned i = 0; i < 4; ++i) {
    testkit::Scene s = Render(*rows[i].symbol, views[i]);
    ASSERT_TRUE(s.ok) << s.error;
    ASSERT_EQ(qrtest::Read(s.frame.pixels).calls, 1) << rows[i].symbol->data;
    qrtest::Set(rows[i].off);
    EXPECT_EQ(qrtest::Read(s.frame.pixels).calls, 0) << rows[i].symbol->data;
    qrtest::Set(kAllEight);
  }
}

// The postal decoder comes first on every bar and stacked candidate: with all eight on, linear and
// PDF417 symbols read as they do without it.
TEST_F(PostalScenes, LinearAndStackedSymbolsReadTheSameWithAllEightOn) {
  const struct {
    int symbology;
    const char* data;
    double module, angle;
  } rows[] = {
      {BARCODE_CODE128, "POSTAL-0123", 2.5, 0},   {BARCODE_CODE128, "ABC123", 3, 90},
      {BARCODE_EANX, "4901234567894", 3, 180},    {BARCODE_CODE39, "CODE39", 2.5, 30},
      {BARCODE_PDF417, "PDF417 beside postal", 2.5, 0}, {BARCODE_UPCA, "01234567890", 3, 270},
  };
  for (const auto& r : rows) {
    testkit::SceneOptions o;
    o.symbology = r.symbology;
    o.data = r.data;
    o.module = r.module;
    o.angle = r.angle;
    o.blur = 0.5;
    o.noise = 4;
    testkit::Scene s = testkit::RenderScene(o);
    ASSERT_TRUE(s.ok) << s.error;
    zarn_configuration::SetDefault();
    const Captured off = qrtest::Read(s.frame.pixels);
    qrtest::Set(kAllEight);
    const Captured on = qrtest::Read(s.frame.pixels);
    EXPECT_EQ(on.calls, off.calls) << r.data;
    EXPECT_EQ(on.data, off.data) << r.data;
    EXPECT_EQ(on.symbology, off.symbology) << r.data;
    EXPECT_GT(off.calls, 0) << r.data;
  }
}

TEST_F(PostalScenes, DecodingAllocatesNothing) {
  testkit::Scene s = Render(kKix, View{2.25, 0, 0, 0});
  ASSERT_TRUE(s.ok) << s.error;
  Captured c;
  EXPECT_EQ(qrtest::AllocationsOfAWarmRead(s.frame.pixels, c), 0u);
  EXPECT_EQ(c.calls, 1);
}

// Views that once gave a wrong text: a damaged 37-bar Australia Post string corrected into a
// 36-bar Mailmark, and an RM4SCC line that lost its last four bars, check character and stop bar,
// so that the last data character passed as the check.
TEST_F(PostalScenes, DamagedStringsAreNotReadAsAnotherText) {
  const struct {
    const Symbol* symbol;
    View view;
  } rows[] = {{&kAustralia, {2.75, 30, 0, 0}}, {&kRm4scc, {2.95, 0, 0, 0}}};
  for (const auto& row : rows) {
    testkit::Scene s = Render(*row.symbol, row.view);
    ASSERT_TRUE(s.ok) << s.error;
    const Captured c = qrtest::Read(s.frame.pixels);
    if (c.calls == 0) continue;
    EXPECT_EQ(c.data, row.symbol->expected);
    EXPECT_EQ(c.symbology, row.symbol->tag);
  }
}

// A reader never sends a wrong text: over bar pitches 2.5 to 6 pixels and the five angles every
// read of every postal symbol is its data; a miss is allowed. Bars one pixel wide (pitch 3.6) once
// gave a coarse 2-state string of lost tall bars that passed Planet's check digit: "55555555555".
// A KIX symbol, which carries no check, once read "2231FZ13XHS" at pitch 5.9 and 30 degrees. The
// floors sit a little under today's counts (1,029 of 1,620 views; the misses are mostly pitches
// under 3.4 pixels, where the code search hands over no candidate, and 30 degrees), so that a change
// that loses reads shows.
TEST_F(PostalScenes, NoPitchOrAngleGivesAWrongRead) {
  const struct {
    const Symbol* symbol;
    unsigned floor;
  } rows[] = {{&kPostnet, 130},   {&kPlanet, 132},          {&kJapanPost, 98}, {&kKix, 104},
              {&kAustralia, 107},  {&kRm4scc, 105},           {&kIntelligentMail, 89},
              {&kMailmark, 102},   {&kAustraliaCustomer, 100}};
  const double angles[] = {0, 30, 90, 180, 270};
  unsigned reads = 0, views = 0;
  for (const auto& row : rows) {
    const Symbol* sym = row.symbol;
    unsigned symbolReads = 0;
    for (int tenth = 25; tenth <= 60; ++tenth) {
      for (double angle : angles) {
        const View v{tenth / 20.0, angle, 0, 0};
        testkit::Scene s = Render(*sym, v);
        ASSERT_TRUE(s.ok) << s.error;
        const Captured c = qrtest::Read(s.frame.pixels);
        ++views;
        if (c.calls == 0) continue;
        ++reads, ++symbolReads;
        EXPECT_EQ(c.data, sym->expected) << sym->data << " pitch " << tenth / 10.0 << " angle " << angle;
        EXPECT_EQ(c.symbology, sym->tag) << sym->data << " pitch " << tenth / 10.0 << " angle " << angle;
      }
    }
    std::printf("postal sweep: %s %u of 180 views read\n", sym->data, symbolReads);
    EXPECT_GE(symbolReads, row.floor) << sym->data;
  }
  std::printf("postal sweep: %u of %u views read\n", reads, views);
  EXPECT_GE(reads, 980u);
}

}  // namespace
}  // namespace postal_scene_test
