// Postal symbols in the camera kit's frames (a white label on a mottled ground, light falling off),
// read by the host image decoder with all eight postal codes on, the first label taken as a single
// read takes it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/camera.h"
#include "support/scene.h"
#include "tools/decode_reader.h"

namespace postal_camera_test {
namespace {

const char* kAllEight =
    R"(set "read":{"postnet":true,"planet":true,"japanese_postal":true,"netherlands_kix":true,"australian_postal":true,)"
    R"("uk_postal_customer_code":true,"intelligent_mail_barcode":true,"uk_postal_mail_mark":true})";

struct PostalCamera : ::testing::Test {
  static readerd_decode::DecodeReader& Reader() {
    static readerd_decode::DecodeReader* reader = [] {
      auto* r = new readerd_decode::DecodeReader;
      const std::string reply = r->Command(kAllEight);
      EXPECT_FALSE(reply.empty() || reply[0] != '\x06') << "settings refused";
      return r;
    }();
    return *reader;
  }
  // The first label's data, empty without one.
  static std::string Read(testkit::Scene& s) {
    const auto labels = Reader().Decode(s.frame.pixels, true);
    return labels.empty() ? std::string() : labels[0].data;
  }
};

const testkit::Condition& Named(const char* name) {
  for (const auto& c : testkit::CameraConditions())
    if (std::string(c.name) == name) return c;
  ADD_FAILURE() << "no condition " << name;
  return testkit::CameraConditions()[0];
}

std::size_t IndexOf(const char* name) {
  const auto& all = testkit::CameraConditions();
  for (std::size_t i = 0; i < all.size(); ++i)
    if (std::string(all[i].name) == name) return i;
  return 0;
}

// Frame k of a read-rate grid cell, drawn as the grid draws it.
testkit::SceneOptions GridOptions(int symbology, const char* data, double pitch, const char* condition, int k) {
  testkit::SceneOptions o;
  o.symbology = symbology;
  o.data = data;
  o.module = pitch / 2;
  o.quiet_zone = 8;
  const auto seed = static_cast<std::uint32_t>(k * 7919 + IndexOf(condition) * 104729 + pitch * 1000);
  testkit::CameraLook(o, Named(condition), seed);
  o.centre_x += (k % 5) * 3.3 - 6.6;
  o.centre_y += (k % 3) * 2.7 - 2.7;
  o.angle += (k % 4) * 0.7 - 1.0;
  return o;
}

testkit::Scene GridFrame(int symbology, const char* data, double pitch, const char* condition, int k) {
  return testkit::RenderScene(GridOptions(symbology, data, pitch, condition, k));
}

struct Symbol {
  int symbology;
  const char* data;
  const char* expected;
};

const Symbol kPostnet{BARCODE_POSTNET, "12345678901", "12345678901"};
const Symbol kPlanet{BARCODE_PLANET, "12345678901", "12345678901"};
const Symbol kJapanPost{BARCODE_JAPANPOST, "15400233-16-4-205", "15400233-16-4-205"};
const Symbol kKix{BARCODE_KIX, "1231FZ13XHS", "1231FZ13XHS"};
const Symbol kKixSuffix{BARCODE_KIX, "1012AB78X3A", "1012AB78X3A"};
const Symbol kAustralia{BARCODE_AUSPOST, "96184209", "1196184209"};
const Symbol kAustraliaCustomer{BARCODE_AUSPOST, "5912345678123", "595912345678123"};
const Symbol kRm4scc{BARCODE_RM4SCC, "LU178XE1AD", "LU178XE1AD"};
const Symbol kRm4sccLondon{BARCODE_RM4SCC, "W1J0TR01", "W1J0TR01"};
const Symbol kIntelligentMail{BARCODE_USPS_IMAIL, "01234567094987654321-01234567891", "0123456709498765432101234567891"};
const Symbol kMailmark{BARCODE_MAILMARK, "11210012341234567AB19XY1A", "11210012341234567AB19XY1A "};

// Every postal code from 4 to 8 pixels a bar pitch, upright and turned, sharp and blurred, with and
// without sensor noise, tilted; all eight on, each frame read as its own symbology's text.
TEST_F(PostalCamera, EveryCodeReadsInCameraFrames) {
  const struct {
    const Symbol* symbol;
    double pitch;
    const char* condition;
    int k = 0;  // the grid's frame
  } rows[] = {
      {&kPostnet, 4, "base"},          {&kPostnet, 4, "sharp_clean"},     {&kPostnet, 5, "rot180"},
      {&kPostnet, 6, "blur1.5"},       {&kPostnet, 6, "rot90"},           {&kPostnet, 8, "tilt35"},
      {&kPlanet, 4, "noise0"},         {&kPlanet, 5, "noise16"},          {&kPlanet, 5, "rot90"},
      {&kPlanet, 6, "blur1.5"},        {&kPlanet, 8, "rot30"},            {&kPlanet, 5, "tilt20"},
      {&kJapanPost, 4, "base"},        {&kJapanPost, 5, "sharp_clean"},   {&kJapanPost, 6, "rot30"},
      {&kJapanPost, 6, "blur1.5"},     {&kJapanPost, 8, "rot135"},        {&kJapanPost, 5, "tilt20"},
      {&kKix, 4, "noise0"},            {&kKix, 5, "rot180"},              {&kKix, 6, "blur0"},
      {&kKix, 8, "rot45"},             {&kKix, 8, "blur1.5"},             {&kKix, 5, "tilt35"},
      {&kAustralia, 4, "noise16"},     {&kAustralia, 5, "rot15"},         {&kAustralia, 6, "rot45"},
      {&kAustralia, 6, "sharp_clean"}, {&kAustralia, 8, "rot135"},        {&kAustralia, 5, "tilt20"},
      {&kRm4scc, 4, "rot180"},         {&kRm4scc, 5, "noise0"},           {&kRm4scc, 6, "rot30"},
      {&kRm4scc, 6, "blur1.5"},        {&kRm4scc, 8, "rot45"},            {&kRm4scc, 5, "tilt20"},
      {&kIntelligentMail, 4, "noise16"}, {&kIntelligentMail, 5, "sharp_clean"}, {&kIntelligentMail, 5, "blur0"},
      {&kIntelligentMail, 6, "rot90"},
      {&kIntelligentMail, 6, "sharp_clean"}, {&kIntelligentMail, 8, "rot30"}, {&kIntelligentMail, 6, "tilt35"},
      {&kMailmark, 4, "rot90"},        {&kMailmark, 5, "noise0"},         {&kMailmark, 6, "rot30"},
      {&kMailmark, 6, "blur1.5"},      {&kMailmark, 5, "rot180"},         {&kMailmark, 4, "tilt20"},
      // Turned half a quarter: bar heights from samples a pixel apart along the sweep lines, not
      // from a pixel walk that steps 1.4 pixels on the diagonal.
      {&kIntelligentMail, 5, "rot135"}, {&kJapanPost, 6, "rot135"},     {&kMailmark, 5, "rot135"},
      // Bars 16 pixels long: too short for the stacked-region search, the long and low edge group
      // goes to the postal decoder.
      {&kKix, 4, "base"},              {&kIntelligentMail, 4, "base"},
      // The bar direction of an end group's sides weighed by bar length: short tracker bars lean.
      {&kIntelligentMail, 6, "rot45"},  {&kJapanPost, 6, "rot45"},      {&kMailmark, 6, "rot45"},
      {&kAustralia, 6, "rot135"},
      // KIX, without a check, read when the joined-line and the stretch-by-stretch sweeps agree.
      {&kKix, 6, "rot135"},
      // The next scan lines also along the longest stretch: lines drawn from seven turned bars
      // point ten degrees and more off the symbol and leave it after a few bars.
      {&kIntelligentMail, 5, "rot45"},  {&kMailmark, 5, "rot45", 4},
      // A run that reaches the symbol's end past its end group, whose last bars cannot be tracked,
      // ends on the quiet zone after it.
      {&kJapanPost, 5, "rot135"},       {&kPlanet, 5, "rot135"},          {&kMailmark, 5, "rot135", 4},
      // The bar tracker's spine steps along the king move nearest the bar: turned just under 45
      // degrees, the 30-degree sectors gave a step 45 degrees off the bars.
      {&kJapanPost, 5, "rot45"},        {&kRm4scc, 5, "rot45"},           {&kMailmark, 5, "rot45"},
      {&kKix, 5, "rot30", 1},
      // A region that the frame cuts: its first scan lines reach within the averaged lines' width
      // of the frame's edge and are shortened, not refused (large symbols turned 45 degrees).
      {&kIntelligentMail, 8, "rot45", 4}, {&kJapanPost, 8, "rot135", 4}, {&kMailmark, 8, "rot45", 1},
      // Turned 44 degrees, the probe's centre lies beside the bars' ends: the belts around it reach
      // past the sections without bars before they give up.
      {&kKix, 5, "rot45", 0},
      // 4 pixels a pitch: a light speck in the quiet zone starts a run of its own that the symbol's
      // first bar breaks; the run started again there kept its first bars only when it forgot the
      // speck's level and gap.
      {&kKixSuffix, 4, "base", 11},     {&kKixSuffix, 4, "base", 31},
      // 4 pixels a pitch, sharp: the next scan lines average no more lines than half the tracker's
      // height.
      {&kIntelligentMail, 4, "blur0", 6}, {&kIntelligentMail, 4, "blur0", 14},
      {&kAustraliaCustomer, 4, "blur0", 10}, {&kAustraliaCustomer, 4, "blur0", 22}, {&kKixSuffix, 4, "sharp_clean", 31},
      // 4 pixels a pitch: bars two pixels wide measure one, each width rounded down; the pitch over
      // the first run tells them from the thinner bars whose coarse reads need a second measurement.
      {&kRm4sccLondon, 4, "blur0", 17}, {&kRm4sccLondon, 4, "sharp_clean", 35}, {&kJapanPost, 4, "rot180", 10},
      // Turned 44 degrees, a probe's centre lies beside the bars' ends: along the candidates around
      // it the sections through the ends of the short bars (tracker, ascenders, descenders) show
      // edges across the bars, and the heights and runs there go on past them.
      {&kKix, 5, "rot45", 12},         {&kKix, 5, "rot45", 16},           {&kRm4scc, 5, "rot45", 32},
      {&kRm4scc, 5, "rot45", 18},      {&kRm4scc, 5, "rot135", 9},
      // 4 pixels a pitch: the trace finds the bars in pairs a few pixels apart, each pair a short
      // group of its own; the row of them level with each other goes to the postal decoder, across
      // the frame and (turned a quarter) down it.
      {&kKix, 4, "base", 4},           {&kKix, 4, "noise0", 9},           {&kKixSuffix, 4, "sharp_clean", 14},
      {&kRm4scc, 4, "base", 9},        {&kRm4scc, 4, "rot180", 14},       {&kAustraliaCustomer, 4, "base", 26},
      {&kKix, 4, "rot90", 17},         {&kRm4sccLondon, 4, "rot90", 6},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << row.symbol->data << " pitch " << row.pitch << " " << row.condition << " frame "
                                    << row.k);
    testkit::Scene s = GridFrame(row.symbol->symbology, row.symbol->data, row.pitch, row.condition, row.k);
    ASSERT_TRUE(s.ok) << s.error;
    EXPECT_EQ(Read(s), row.symbol->expected);
  }
}

// Each code with its own switch alone reads what it reads with all eight on. A 2-state symbol
// turned 30 degrees whose coarse measurement failed was left unmeasured when no 4-state code was on.
TEST_F(PostalCamera, EachCodeAloneReadsAsWithAllEight) {
  const struct {
    const Symbol* symbol;
    const char* own;
  } codes[] = {{&kPostnet, "postnet"},          {&kPlanet, "planet"},
               {&kJapanPost, "japanese_postal"}, {&kKix, "netherlands_kix"},
               {&kAustralia, "australian_postal"}, {&kRm4scc, "uk_postal_customer_code"},
               {&kIntelligentMail, "intelligent_mail_barcode"}, {&kMailmark, "uk_postal_mail_mark"}};
  const struct {
    double pitch;
    const char* condition;
  } views[] = {{5, "rot30"}, {6, "rot15"}, {5, "base"}};
  for (const auto& code : codes) {
    for (const auto& view : views) {
      SCOPED_TRACE(testing::Message() << code.own << " pitch " << view.pitch << " " << view.condition);
      testkit::Scene s = GridFrame(code.symbol->symbology, code.symbol->data, view.pitch, view.condition, 0);
      ASSERT_TRUE(s.ok) << s.error;
      testkit::Scene again = s;
      const std::string all = Read(s);
      Reader().Command(std::string(R"(set "read":{"postnet":false,"planet":false,"japanese_postal":false,)") +
                       R"("netherlands_kix":false,"australian_postal":false,"uk_postal_customer_code":false,)" +
                       R"("intelligent_mail_barcode":false,"uk_postal_mail_mark":false})");
      Reader().Command(std::string(R"(set "read":{")") + code.own + R"(":true})");
      const std::string alone = Read(again);
      Reader().Command(kAllEight);
      EXPECT_EQ(alone, all);
      if (std::string(view.condition) != "rot30") {
        EXPECT_EQ(all, code.symbol->expected);
      }
    }
  }
}

// Bars under two pixels drop out periodically on the coarse sweep: a Planet symbol at 3.5 pixels a
// pitch, tilted, was read as the UK 4-state "777777777ESSSS", whose check a character or two
// passes. A miss is allowed; another text is not.
TEST_F(PostalCamera, ThinBarsAreNotReadAsAnotherCode) {
  for (int k : {16, 26}) {
    testkit::Scene s = GridFrame(BARCODE_PLANET, "12345678901", 3.5, "tilt20", k);
    ASSERT_TRUE(s.ok) << s.error;
    const std::string text = Read(s);
    if (text.empty()) continue;
    EXPECT_EQ(text, "12345678901") << "frame " << k;
  }
}

// A line that lost the four bars of an end character once read as the shorter text: KIX, which
// carries no check ("2500GG3025", "1231FZ1"), and RM4SCC, whose last data character then passed as
// the check character ("LU178XE1A", once the continuation line took the turned symbol's thin tracker
// band for a quiet zone, once with blurred bars). A miss is allowed; a short text is not.
TEST_F(PostalCamera, SymbolsCutAtAnEndAreNotReadShort) {
  const struct {
    int symbology;
    const char* data;
    double pitch;
    const char* condition;
    int from, to;
  } cells[] = {{BARCODE_KIX, "2500GG30250", 6, "rot15", 0, 8},   {BARCODE_KIX, "1231FZ13XHS", 5, "rot30", 0, 8},
               {BARCODE_RM4SCC, "LU178XE1AD", 5, "rot15", 75, 75}, {BARCODE_RM4SCC, "LU178XE1AD", 8, "blur1.5", 48, 48},
               // A row of low groups shorter than a whole symbol: read past it, both sweeps agreed on
               // a wrong last character ("3500AB124").
               {BARCODE_KIX, "3500AB123", 3.5, "rot180", 114, 114}};
  for (const auto& cell : cells) {
    for (int k = cell.from; k <= cell.to; ++k) {
      testkit::Scene s = GridFrame(cell.symbology, cell.data, cell.pitch, cell.condition, k);
      ASSERT_TRUE(s.ok) << s.error;
      const std::string text = Read(s);
      if (text.empty()) continue;
      EXPECT_EQ(text, cell.data) << cell.pitch << " " << cell.condition << " frame " << k;
    }
  }
}

// KIX carries no check, so a read needs two measurements of the same bars. Under a 1.5 px blur the
// tracked bar lengths fail, while the sweeps along the joined line and stretch by stretch agree.
// Turned, where one stretch covers the symbol (its joined line is the stretch's own), the sweep
// along the joined line moved by a third of the pitch at one end is the second measurement.
TEST_F(PostalCamera, KixReadsWhenBothSweepsAgree) {
  const struct {
    const char* data;
    double pitch;
    const char* condition;
    int k;
  } frames[] = {{"2500GG30250", 5, "blur1.5", 1},
                {"1231FZ13XHS", 5, "rot30", 4},
                {"1231FZ13XHS", 5, "rot135", 0},
                {"2500GG30250", 5, "rot45", 9},
                {"3500AB123", 5, "rot45", 14}};
  for (const auto& f : frames) {
    SCOPED_TRACE(testing::Message() << f.data << " pitch " << f.pitch << " " << f.condition << " frame " << f.k);
    testkit::Scene s = GridFrame(BARCODE_KIX, f.data, f.pitch, f.condition, f.k);
    ASSERT_TRUE(s.ok) << s.error;
    EXPECT_EQ(Read(s), f.data);
  }
}

// A turned Australia Post symbol at 4 pixels a pitch misread in three symbols of its customer field
// lay within two symbols of another codeword: corrected, it read "5959123456G4JKL". A miss is
// allowed; another text is not.
TEST_F(PostalCamera, MisreadSymbolsAreNotCorrectedIntoOtherData) {
  testkit::Scene s = GridFrame(BARCODE_AUSPOST, "5912345678123", 4, "rot15", 1);
  ASSERT_TRUE(s.ok) << s.error;
  const std::string text = Read(s);
  if (!text.empty()) {
    EXPECT_EQ(text, "595912345678123");
  }
}

// A mail piece with bars damaged (a bar's ascender or descender rubbed off, or one printed where
// none was): one or two damaged three-bar groups are corrected, and a read that corrected two stands
// on a second measurement of the same bars.
TEST_F(PostalCamera, AustraliaPostWithDamagedBarGroupsReads) {
  struct Damage {
    const char* name;
    std::vector<int> bars;  // bar indexes; each bar's state is changed
    double pitch;
    const char* condition;
  };
  const Damage cases[] = {
      {"one group", {10}, 5, "base"},
      {"one parity group", {60}, 6, "noise16"},
      {"two groups", {10, 30}, 5, "base"},
      {"two groups, turned", {7, 45}, 6, "rot30"},
      {"a data and a parity group", {24, 57}, 5, "tilt20"},
  };
  const char* data = "32211324Hello#Wrld";
  for (const Damage& d : cases) {
    for (int k = 0; k < 3; ++k) {
      SCOPED_TRACE(testing::Message() << d.name << " frame " << k);
      testkit::SceneOptions o = GridOptions(BARCODE_AUSPOST, data, d.pitch, d.condition, k);
      const testkit::Scene plain = testkit::RenderScene(o);
      ASSERT_TRUE(plain.ok) << plain.error;
      // Rows: ascender, tracker, descender; a bar every other column.
      ASSERT_EQ(plain.rows, 3);
      ASSERT_EQ(plain.cols, 2 * 67 - 1);
      std::vector<std::uint8_t> modules = plain.modules;
      // The ascender rubbed off or printed: full becomes a descender, a tracker an ascender.
      for (int bar : d.bars) modules[static_cast<std::size_t>(2 * bar)] ^= 1;
      o.given_rows = plain.rows;
      o.given_cols = plain.cols;
      o.given_modules = modules;
      o.keep_row_heights = true;
      testkit::Scene s = testkit::RenderScene(o);
      ASSERT_TRUE(s.ok) << s.error;
      EXPECT_EQ(Read(s), "6232211324Hello#Wrld");
    }
  }
}

}  // namespace
}  // namespace postal_camera_test
