// Linear symbols read through the decoder library's C interface, the way the application calls it:
// the settings tree's record registered, the singleton handle with its own decoders, settings
// changed by command frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "commands/command_language.h"
#include "core/dec2d_property.h"
#include "core/decoded_label.h"
#include "engine/dec2d_api.h"
#include "handle/addons.h"
#include "line_kit.h"
#include "settings/settings.h"
#include "support/alloc_counter.h"
#include "support/camera.h"
#include "support/scene.h"
#include "support/set_command.h"

namespace end_to_end_test {
namespace {

using namespace DEC2DZarn;

using testkit::Set;

struct Captured {
  int calls = 0;
  std::string data;
  std::uint32_t symbology = 0;
  unsigned modifier = 0;
  char aim[11] = {};
  char codeId = 0;
  Region region{};
  bool negative = false;
};

bool Capture(void* context, const tagDecodedLabel* label) {
  Captured& c = *static_cast<Captured*>(context);
  ++c.calls;
  c.data.assign(label->data, label->length);
  c.symbology = DEC2D_GetSymbology(label->identifier);
  c.modifier = DEC2D_GetModifier(label->identifier);
  DEC2D_GetAIMIdentifier(label->identifier, c.aim, sizeof c.aim);
  c.codeId = DEC2D_GetZarnIdentifier(label->identifier);
  std::memcpy(&c.region, label->region, sizeof(Region));
  c.negative = label->negative;
  return true;
}

struct Reader : ::testing::Test {
  static DEC2D_HANDLE handle;

  // The record lives as long as the singleton handle built over it: the whole program.
  static void SetUpTestSuite() {
    zarn_configuration::GetCommandLanguage();
    static const DEC2DProperty record(zarn_configuration::Root());
    DEC2D_SetDec2DProperty(&record);
    handle = DEC2D_GetSingletonDecoderHandle();
    DEC2D_ADDONS_ImplementSingletonOCR(handle);
  }
  static void TearDownTestSuite() { zarn_configuration::SetDefault(); }
  // The factory settings with every linear symbology of these tests on and one read enough.
  void SetUp() override {
    zarn_configuration::SetDefault();
    Set(R"("detail_of_decoder":{"redundancy":0,"barcode_decode_mode":"USE_MULTI_IMAGE"})");
    Set(R"("read":{"matrix2of5":true,"msi_plessey":true,"uk_plessey":true})");
    Set(R"("read":{"telepen":true,"code11":true,"korean_postal_authority":true})");
  }

  Captured Read(testkit::Scene& s) {
    Captured c;
    DEC2D_ImplementFormatter(handle, &c, 0, 0, Capture);
    DEC2D_OnTriggerDown(handle);
    DEC2D_Main(handle, 640, 479, 640, s.frame.pixels.data(), nullptr);
    return c;
  }
};

DEC2D_HANDLE Reader::handle = nullptr;

testkit::Scene Render(int symbology, const std::string& data, double module, double angle, int inputMode = DATA_MODE,
                      int option2 = 0, double quiet = 12, int outputOptions = 0, int whitespace = 0) {
  testkit::SceneOptions o;
  o.symbology = symbology;
  o.output_options = outputOptions;
  o.whitespace = whitespace;
  o.option_2 = option2;
  o.data = data;
  o.input_mode = inputMode;
  o.module = module;
  o.angle = angle;
  o.blur = 0.7;
  o.noise = 10;
  o.gradient = 0.3;
  o.gradient_angle = angle + 45;
  o.bar_height = 25;
  o.quiet_zone = quiet;
  o.seed = static_cast<std::uint32_t>(angle) + 3;
  return testkit::RenderScene(o);
}

// An evenly lit scene with a light blur and noise.
testkit::SceneOptions Even(int symbology, const std::string& data, double module, double quiet = 12) {
  testkit::SceneOptions o;
  o.symbology = symbology;
  o.data = data;
  o.module = module;
  o.quiet_zone = quiet;
  o.bar_height = 25;
  o.blur = 0.6;
  o.noise = 6;
  return o;
}

struct Row {
  const char* name;
  int symbology;
  std::string data;
  int inputMode;
  std::string expected;
  std::uint32_t number;
  const char* aim;
  char codeId;
  double module;
  int option2 = 0;
  double quiet = 12;  // modules
  const char* settings = nullptr;  // members of a "set" command
  int outputOptions = 0;           // zint's BARCODE_BIND, BARCODE_BOX ...
  int whitespace = 0;              // modules of paper inside a box
};

class Symbologies : public Reader, public ::testing::WithParamInterface<Row> {};

TEST_P(Symbologies, ReadAtEveryAngle) {
  const Row& row = GetParam();
  if (row.settings != nullptr) Set(row.settings);
  for (double angle : {0.0, 30.0, 90.0, 180.0, 270.0}) {
    testkit::Scene s = Render(row.symbology, row.data, row.module, angle, row.inputMode, row.option2, row.quiet, row.outputOptions, row.whitespace);
    ASSERT_TRUE(s.ok) << s.error;
    const Captured c = Read(s);
    ASSERT_EQ(c.calls, 1) << row.name << " at " << angle;
    EXPECT_EQ(c.data, row.expected) << angle;
    EXPECT_EQ(c.symbology, row.number);
    EXPECT_STREQ(c.aim, row.aim);
    EXPECT_EQ(c.codeId, row.codeId);
    // Corner 0 lies at the symbol's start, whichever way it lies in the frame.
    const testkit::Point start = s.ToFrame(s.layout.col_left, s.symbol_height / 2);
    const double dx = c.region.corner[0].x - start.x, dy = c.region.corner[0].y - start.y;
    const double reach = (s.symbol_height / 2 + 3) * row.module + 6;
    EXPECT_LT(dx * dx + dy * dy, reach * reach) << angle;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, Symbologies,
    ::testing::Values(
        Row{"code128", BARCODE_CODE128, "Linear 128", DATA_MODE, "Linear 128", 4, "]C0", 'T', 2.0},
        Row{"gs1_128", BARCODE_GS1_128, "[10]LOT7[21]S99", GS1_MODE, "10LOT7\x1d" "21S99", 4, "]C1", 'T', 1.8},
        Row{"code39", BARCODE_CODE39, "CODE-39 READ", DATA_MODE, "CODE-39 READ", 1, "]A0", 'V', 1.7},
        Row{"code93", BARCODE_CODE93, "Code 93", DATA_MODE, "Code 93", 17, "]G0", 'U', 2.2},
        Row{"codabar", BARCODE_CODABAR, "A40156B", DATA_MODE, "A40156B", 5, "]F0", 'R', 2.4, 0, 12,
            R"("code":{"codabar":{"transmit_start_and_stop":"UPPER_ABCD_ABCD"}})"},
        Row{"interleaved", BARCODE_C25INTER, "4902345678", DATA_MODE, "4902345678", 7, "]I0", 'N', 2.0},
        // ITF-14 digits; zint draws ITF-14 inside a bearer box with no quiet zone of its own.
        Row{"itf14", BARCODE_C25INTER, "09501101530003", DATA_MODE, "09501101530003", 7, "]I0", 'N', 1.8},
        Row{"industrial", BARCODE_C25IND, "3141592653", DATA_MODE, "3141592653", 6, "]S0", 'O', 2.0},
        Row{"matrix", BARCODE_C25STANDARD, "2718281828", DATA_MODE, "2718281828", 9, "]X0", 'Q', 2.0},
        Row{"iata", BARCODE_C25IATA, "1123581321", DATA_MODE, "1123581321", 11, "]R0", 'P', 2.0},
        // ITF-14 as printed on cartons: inside its bearer box (zint's default) with the 10-module
        // quiet zone printed inside the box, and between bearer bars above and below only.
        Row{"itf14_box", BARCODE_ITF14, "0950110153000", DATA_MODE, "09501101530003", 7, "]I0", 'N', 1.8, 0, 12,
            nullptr, 0, 10},
        Row{"itf14_bars", BARCODE_ITF14, "0950110153000", DATA_MODE, "09501101530003", 7, "]I0", 'N', 1.8, 0, 12,
            nullptr, BARCODE_BIND}),
    [](const ::testing::TestParamInfo<Row>& i) { return std::string(i.param.name); });

// Symbologies whose margins are counted in their own larger units get wider quiet zones.
#define MSI(check, transmit) \
  R"("code":{"msi_plessey":{"check_check_digit":")" check R"(","transmit_check_digit":")" transmit R"("}})"

INSTANTIATE_TEST_SUITE_P(
    MoreRows, Symbologies,
    ::testing::Values(
        Row{"code11", BARCODE_CODE11, "123-45", DATA_MODE, "123-4552", 18, "]H1", 'b', 2.0, 0, 12, R"("code":{"code11":{"check_check_digit":"CHECK_2CD","transmit_check_digit":true}})"},
        Row{"telepen_ascii", BARCODE_TELEPEN, "Telepen 1A", DATA_MODE, "Telepen 1A", 21, "]B0", 'd', 1.6, 0, 16,
            R"("code":{"telepen":{"enable_ascii_output_mode":true}})"},
        Row{"telepen_numeric", BARCODE_TELEPEN_NUM, "01234567", DATA_MODE, "01234567", 21, "]B1", 'd', 2.2, 0, 16,
            R"("code":{"telepen":{"enable_ascii_output_mode":false}})"},
        Row{"msi_none", BARCODE_MSI_PLESSEY, "80523", DATA_MODE, "80523", 20, "]X0", 'Z', 2.0, 0, 20, MSI("NOT_CHECKCD", "TRANSMIT_CD1_CD2")},
        Row{"msi_mod10", BARCODE_MSI_PLESSEY, "80523", DATA_MODE, "80523", 20, "]M1", 'Z', 1.7, 1, 20, MSI("CHECK_1CD_MOD10", "TRANSMIT_CD1")},
        Row{"msi_mod10_mod10", BARCODE_MSI_PLESSEY, "80523", DATA_MODE, "8052342", 20, "]X0", 'Z', 2.4, 2, 20,
            MSI("CHECK_2CD_MOD10_MOD10", "TRANSMIT_CD1_CD2")},
        Row{"msi_mod10_mod11", BARCODE_MSI_PLESSEY, "8052344", DATA_MODE, "8052344", 20, "]X0", 'Z', 1.8, 0, 20,
            MSI("CHECK_2CD_MOD10_MOD11", "TRANSMIT_CD1_CD2")},
        Row{"msi_mod11_mod10", BARCODE_MSI_PLESSEY, "80523", DATA_MODE, "8052383", 20, "]X0", 'Z', 2.1, 4, 20,
            MSI("CHECK_2CD_MOD11_MOD10", "TRANSMIT_CD1_CD2")},
        Row{"msi_mod11_mod11", BARCODE_MSI_PLESSEY, "8052387", DATA_MODE, "8052387", 20, "]X0", 'Z', 1.6, 0, 20,
            MSI("CHECK_2CD_MOD11_MOD11", "TRANSMIT_CD1_CD2")},
        Row{"uk_plessey", BARCODE_PLESSEY, "1A2B3C", DATA_MODE, "1A2B3CD0", 19, "]P0", 'a', 1.5, 0, 24},
        // Printed with the check digit at the right end and the data backwards: read from the check
        // digit, the text comes out in its own order.
        Row{"korean_postal", BARCODE_KOREAPOST, "123456", DATA_MODE, "123-456", 22, "]X0", 'c', 1.8, 0, 30}),
    [](const ::testing::TestParamInfo<Row>& i) { return std::string(i.param.name); });

// Retail symbols: the leading digit of UPC-A and UPC-E stays off at the factory, the check digit on.
INSTANTIATE_TEST_SUITE_P(
    RetailRows, Symbologies,
    ::testing::Values(
        Row{"ean13", BARCODE_EANX, "590123412345", DATA_MODE, "5901234123457", 13, "]E0", 'B', 2.1},
        Row{"ean13_wide", BARCODE_EANX, "400638133393", DATA_MODE, "4006381333931", 13, "]E0", 'B', 3.3},
        Row{"upca", BARCODE_UPCA, "01234567890", DATA_MODE, "012345678905", 12, "]E0", 'C', 2.3},
        Row{"upca_leading", BARCODE_UPCA, "03600029145", DATA_MODE, "0036000291452", 12, "]E0", 'C', 2.2, 0, 12,
            R"("code":{"upc_a":{"transmit_leading_digit":true}})"},
        Row{"upce", BARCODE_UPCE, "0123456", DATA_MODE, "1234565", 14, "]E0", 'D', 2.1},
        Row{"upce1", BARCODE_UPCE, "1123456", DATA_MODE, "1234562", 14, "]E0", 'D', 2.6, 0, 12, R"("read":{"upc_e1":true})"},
        Row{"upce_as_upca", BARCODE_UPCE, "0123456", DATA_MODE, "012345000065", 12, "]E0", 'C', 1.8, 0, 12,
            R"("code":{"upc_e":{"transmit_as_upc_a":true}})"},
        Row{"ean8", BARCODE_EANX, "9638507", DATA_MODE, "96385074", 15, "]E4", 'A', 2.2},
        Row{"ean8_no_check", BARCODE_EANX, "9638507", DATA_MODE, "9638507", 15, "]E4", 'A', 2.6, 0, 12,
            R"("code":{"ean8":{"transmit_check_digit":false}})"}),
    [](const ::testing::TestParamInfo<Row>& i) { return std::string(i.param.name); });

// GS1 DataBar: the characters of many lines are tallied; the data is AI 01 and the GTIN with its check.
INSTANTIATE_TEST_SUITE_P(
    DataBarRows, Symbologies,
    ::testing::Values(
        Row{"databar", BARCODE_DBAR_OMN, "0200123456789", DATA_MODE, "0102001234567893", 16, "]e0", 'y', 2.0},
        Row{"databar_small", BARCODE_DBAR_OMN, "0950110153000", DATA_MODE, "0109501101530003", 16, "]e0", 'y', 1.6},
        Row{"databar_stacked", BARCODE_DBAR_STK, "0012345678905", DATA_MODE, "0100123456789050", 16, "]e0", 'y', 2.5},
        Row{"databar_limited", BARCODE_DBAR_LTD, "1234567890123", DATA_MODE, "0112345678901231", 16, "]e0", 'y', 2.2},
        Row{"databar_no_ai", BARCODE_DBAR_OMN, "0200123456789", DATA_MODE, "02001234567893", 16, "]e0", 'y', 1.8, 0,
            12, R"("code":{"gs1_databar":{"transmit_application_identifier":false}})"}),
    [](const ::testing::TestParamInfo<Row>& i) { return std::string(i.param.name); });

// The omnidirectional stacked form's rows stand apart: its second row is found beside the finder of
// the first. (At 30 degrees it is not read yet.)
// ITF-14 in its bearer box with nothing round the box: the paper inside it is the quiet zone.
// Ten modules, the least allowed, read at the factory setting, sharp or blurred, either way
// round; eight are refused. Blur widens the narrow bars the zone is measured in.
TEST_F(Reader, Itf14BoxReadsFromItsLeastQuietZone) {
  struct Case {
    double module, blur;
    int noise, paper;
    bool reads;
  };
  const Case cases[] = {{2, 0.4, 4, 10, true},  {2, 0.8, 8, 10, true},  {2.5, 0.6, 4, 10, true},
                        {3, 0, 0, 10, true},    {3, 1.2, 12, 10, true}, {2, 0.4, 4, 8, false},
                        {2, 0.8, 8, 8, false},  {3, 0, 0, 8, false},    {3, 1.2, 12, 8, false}};
  for (const Case& c : cases) {
    for (double angle : {0.0, 180.0}) {
      testkit::SceneOptions o;
      o.symbology = BARCODE_ITF14;  // zint draws its bearer box
      o.data = "1234567890123";
      o.module = c.module;
      o.angle = angle;
      o.whitespace = c.paper;
      o.quiet_zone = 0;
      o.blur = c.blur;
      o.noise = c.noise;
      o.seed = static_cast<std::uint32_t>(c.paper + angle);
      testkit::Scene s = testkit::RenderScene(o);
      ASSERT_TRUE(s.ok) << s.error;
      const Captured r = Read(s);
      const std::string what = std::to_string(c.module) + " px, blur " + std::to_string(c.blur) + ", " +
                               std::to_string(c.paper) + " modules, at " + std::to_string(angle);
      if (!c.reads) {
        EXPECT_EQ(r.calls, 0) << what << ": " << r.data;
        continue;
      }
      EXPECT_EQ(r.calls, 1) << what;
      EXPECT_EQ(r.data, "12345678901231") << what;
    }
  }
}

TEST_F(Reader, DataBarOmniStackedReadsAcrossItsRows) {
  for (double angle : {0.0, 90.0, 180.0, 270.0}) {
    testkit::Scene s = Render(BARCODE_DBAR_OMNSTK, "0075678164125", 2.0, angle);
    ASSERT_TRUE(s.ok) << s.error;
    const Captured c = Read(s);
    EXPECT_EQ(c.calls, 1) << angle;
    EXPECT_EQ(c.data, "0100756781641252");
    EXPECT_STREQ(c.aim, "]e0");
  }
}

// Light-on-dark retail symbols are read only when the polarity setting asks for them, with flag 1;
// NEGATIVE never reads a dark-on-light one.
TEST_F(Reader, PolarityDecidesWhichRetailSymbolsRead) {
  struct Case {
    int symbology;
    const char* data;
    const char* expected;
  };
  const Case cases[] = {{BARCODE_EANX, "590123412345", "5901234123457"},
                        {BARCODE_DBAR_OMN, "0200123456789", "0102001234567893"}};
  for (const Case& k : cases) {
    for (const char* polarity : {"POSITIVE", "NEGATIVE", "BOTH"}) {
      Set(std::string(R"("readable_medium":{"positive_and_negative_codes":{"all_1d_and_composite_codes":")") +
          polarity + R"("}})");
      for (bool invert : {false, true}) {
        testkit::SceneOptions o = Even(k.symbology, k.data, 2.2);
        o.invert = invert;
        testkit::Scene s = testkit::RenderScene(o);
        ASSERT_TRUE(s.ok) << s.error;
        const Captured c = Read(s);
        const bool wanted = std::string(polarity) == "BOTH" || (std::string(polarity) == "NEGATIVE") == invert;
        ASSERT_EQ(c.calls, wanted ? 1 : 0) << k.data << " " << polarity << " invert " << invert;
        if (!wanted) continue;
        EXPECT_EQ(c.data, k.expected);
        EXPECT_EQ(c.negative, invert) << k.data << " " << polarity;
      }
    }
  }
}

// Add-ons read through the whole decoder, whatever way the symbol lies: the scan lines must reach over
// the gap to the add-on, and the add-on's digits follow the main data with the add-on identifiers
// (EAN-8 with an add-on has an AIM identifier of its own).
TEST_F(Reader, AddOnsReadAtEveryAngle) {
  Set(R"("read":{"upc_a_addon2":true,"upc_a_addon5":true,"ean13_addon2":true,"ean13_addon5":true,)"
      R"("ean8_addon2":true,"ean8_addon5":true,"upc_e_addon2":true,"upc_e_addon5":true})");
  struct Case {
    int symbology;
    const char* data;
    int gap;
    const char* expected;
    char codeId;
  };
  // UPC-E asks nine modules of quiet zone after its guard, so its add-on stands further off.
  const Case cases[] = {{BARCODE_EANX, "590123412345+12", 7, "590123412345712", 'L'},
                        {BARCODE_EANX, "590123412345+12", 12, "590123412345712", 'L'},
                        {BARCODE_EANX, "590123412345+86104", 7, "590123412345786104", 'M'},
                        {BARCODE_EANX, "590123412345+86104", 9, "590123412345786104", 'M'},
                        {BARCODE_UPCA, "01234567890+12", 9, "01234567890512", 'F'},
                        {BARCODE_UPCA, "01234567890+51299", 9, "01234567890551299", 'G'},
                        {BARCODE_EANX, "9638507+12", 7, "9638507412", 'J'},
                        {BARCODE_EANX, "9638507+86104", 7, "9638507486104", 'K'},
                        {BARCODE_UPCE, "0123456+12", 12, "123456512", 'H'}};
  for (const Case& k : cases) {
    for (double angle : {0.0, 90.0, 180.0, 270.0}) {
      testkit::Scene s = Render(k.symbology, k.data, 2.2, angle, DATA_MODE, k.gap);
      ASSERT_TRUE(s.ok) << s.error;
      const Captured c = Read(s);
      ASSERT_EQ(c.calls, 1) << k.data << " gap " << k.gap << " at " << angle;
      EXPECT_EQ(c.data, k.expected) << k.data << " gap " << k.gap << " at " << angle;
      EXPECT_STREQ(c.aim, k.codeId == 'J' || k.codeId == 'K' ? "]E7" : "]E3") << k.data;
      EXPECT_EQ(c.codeId, k.codeId) << k.data;
    }
  }
  Set(R"("read":{"upc_a_addon2":false,"upc_a_addon5":false,"ean13_addon2":false,"ean13_addon5":false,)"
      R"("ean8_addon2":false,"ean8_addon5":false,"upc_e_addon2":false,"upc_e_addon5":false})");
}

// A five-digit add-on at 2 pixels a module under a 1.5 px blur, where the thin separator after the
// second character fades so that a line sees a quiet zone there: the lines across it still read a
// third character, so it is no two-digit add-on (multi-line voting and the factory redundancy, as
// a camera frame is read).
TEST_F(Reader, AFadedSeparatorMakesNoTwoDigitAddOn) {
  Set(R"("detail_of_decoder":{"redundancy":3,"barcode_decode_mode":"USE_MULTI_IMAGE_USE_COMPOSITION"})");
  Set(R"("read":{"upc_a":false,"upc_a_addon2":true,"upc_a_addon5":true})");
  const struct {
    const char* data;
    std::uint32_t seed;  // the camera look's
    double dx, dy, angle;
  } cases[] = {{"04539100287+28847", 346081, 0, 2.7, -0.3}};
  for (const auto& k : cases) {
    testkit::SceneOptions o;
    o.symbology = BARCODE_UPCA;
    o.data = k.data;
    o.module = 2;
    o.quiet_zone = 14;
    const auto& conditions = testkit::CameraConditions();
    const auto blur = std::find_if(conditions.begin(), conditions.end(),
                                   [](const testkit::Condition& c) { return std::strcmp(c.name, "blur1.5") == 0; });
    ASSERT_NE(blur, conditions.end());
    testkit::CameraLook(o, *blur, k.seed);
    o.centre_x += k.dx;
    o.centre_y += k.dy;
    o.angle += k.angle;
    testkit::Scene s = testkit::RenderScene(o);
    ASSERT_TRUE(s.ok) << s.error;
    const Captured c = Read(s);
    if (c.calls != 0) {
      EXPECT_EQ(c.data, "04539100287528847") << k.data;
    }
  }
  Set(R"("read":{"upc_a":true,"upc_a_addon2":false,"upc_a_addon5":false})");
}

// A UPC-E asks q x 9/7 modules of quiet zone after its guard, or an add-on standing there when one is
// switched on: a 7-module gap, the closest the standard allows, gives the add-on with the factory q of
// 7 as with q = 5 (about 6.4 modules).
TEST_F(Reader, UpcEAddOnNeedsTheQuietZoneAfterItsGuard) {
  Set(R"("read":{"upc_e_addon2":true})");
  for (const auto& c : {std::make_pair(7, "123456512"), std::make_pair(5, "123456512")}) {
    Set(R"("detail_of_decoder":{"quiet_zone":)" + std::to_string(c.first) + "}");
    testkit::Scene s = Render(BARCODE_UPCE, "0123456+12", 2.2, 0.0, DATA_MODE, 7);
    ASSERT_TRUE(s.ok) << s.error;
    const Captured r = Read(s);
    ASSERT_EQ(r.calls, 1) << "quiet zone " << c.first;
    EXPECT_EQ(r.data, c.second) << "quiet zone " << c.first;
  }
}

// A DataBar Truncated photographed at two pixels a module: its right guard and the bars before it
// blur into a speck beside the run that ends like an EAN-8's guard. Eight digits read there passed
// the smart quiet zone; with or without DataBar reading, no EAN-8 may come out of it.
TEST_F(Reader, DataBarTruncatedGivesNoEan8) {
  zarn_configuration::SetDefault();
  for (const char* databar : {"true", "false"}) {
    Set(std::string(R"("read":{"gs1_databar":)") + databar + "}");
    for (double module : {1.5, 2.0, 2.5}) {
      testkit::SceneOptions o;
      o.symbology = BARCODE_DBAR_OMN;
      o.data = "9721899293160";
      o.bar_height = 13;
      o.module = module;
      testkit::CameraLook(o, testkit::CameraConditions()[0], static_cast<std::uint32_t>(36 * 7919 + module * 1000));
      o.centre_x += 1 * 3.3 - 6.6;
      o.angle += -1.0;
      testkit::Scene s = testkit::RenderScene(o);
      ASSERT_TRUE(s.ok) << s.error;
      const Captured r = Read(s);
      EXPECT_NE(r.symbology, 15u) << module << " " << r.data;  // EAN-8
      if (r.calls > 0) {
        EXPECT_EQ(r.data, "0197218992931608") << module;
      }
    }
  }
}

// The DataBar form travels in modifier bits 8 and 9: none for omnidirectional and stacked, 8 for
// Limited, 9 for Expanded.
TEST_F(Reader, DataBarFormsSetTheirModifierBits) {
  const struct {
    int symbology;
    const char* data;
    int inputMode;
    unsigned bits;
  } cases[] = {{BARCODE_DBAR_OMN, "0200123456789", DATA_MODE, 0},
               {BARCODE_DBAR_STK, "0012345678905", DATA_MODE, 0},
               {BARCODE_DBAR_LTD, "1234567890123", DATA_MODE, 1u << 8},
               {BARCODE_DBAR_EXP, "[01]90012345678908[3103]001750", GS1_MODE, 1u << 9}};
  for (const auto& k : cases) {
    for (double angle : {0.0, 180.0}) {
      testkit::Scene s = Render(k.symbology, k.data, 2.2, angle, k.inputMode);
      ASSERT_TRUE(s.ok) << s.error;
      const Captured c = Read(s);
      ASSERT_EQ(c.calls, 1) << k.data << " at " << angle;
      EXPECT_EQ(c.modifier & ((1u << 8) | (1u << 9)), k.bits) << k.data << " at " << angle;
      EXPECT_STREQ(c.aim, "]e0");
      EXPECT_EQ(c.codeId, 'y');
    }
  }
}

// Retail symbols seen at a slant: the modules shrink towards the far end of the symbol.
TEST_F(Reader, RetailSymbolsReadUnderPerspective) {
  const struct {
    int symbology;
    const char* data;
    const char* expected;
  } cases[] = {{BARCODE_EANX, "590123412345", "5901234123457"},  {BARCODE_UPCA, "01234567890", "012345678905"},
               {BARCODE_UPCE, "0123456", "1234565"},            {BARCODE_EANX, "9638507", "96385074"},
               {BARCODE_DBAR_OMN, "0200123456789", "0102001234567893"}};
  for (const auto& k : cases) {
    for (double angle : {0.0, 90.0, 180.0}) {
      for (double tilt : {-30.0, 30.0}) {
        testkit::SceneOptions o = Even(k.symbology, k.data, 2.3);
        o.angle = angle;
        o.tilt_x = tilt;
        o.tilt_y = 10;
        o.focal = 600;
        o.blur = 0.7;
        o.noise = 8;
        testkit::Scene s = testkit::RenderScene(o);
        ASSERT_TRUE(s.ok) << s.error;
        const Captured c = Read(s);
        EXPECT_EQ(c.calls, 1) << k.data << " at " << angle << " tilt " << tilt;
        if (c.calls == 1) {
          EXPECT_EQ(c.data, k.expected) << angle << " tilt " << tilt;
        }
      }
    }
  }
}

// "01", the 13 digits and their check digit: what a DataBar read of them transmits.
std::string GtinWithCheck(const std::string& digits) {
  unsigned sum = 0;
  for (int k = 0; k < 13; ++k) sum += static_cast<unsigned>(digits[k] - '0') * (k % 2 == 0 ? 3 : 1);
  return "01" + digits + static_cast<char>('0' + (10 - sum % 10) % 10);
}

// GS1 DataBar Limited read from either end, for GTINs spread over the symbol's range.
TEST_F(Reader, DataBarLimitedReadsBothWays) {
  unsigned long long n = 88172645463325252ull;
  for (int i = 0; i < 40; ++i) {
    n ^= n << 13, n ^= n >> 7, n ^= n << 17;
    std::string digits = std::to_string(n % 2000000000000ull);
    digits = std::string(13 - digits.size(), '0') + digits;
    const std::string expected = GtinWithCheck(digits);
    for (double angle : {0.0, 180.0}) {
      testkit::Scene s = Render(BARCODE_DBAR_LTD, digits, 2.2, angle);
      ASSERT_TRUE(s.ok) << s.error;
      const Captured c = Read(s);
      ASSERT_EQ(c.calls, 1) << digits << " at " << angle;
      EXPECT_EQ(c.data, expected);
      EXPECT_EQ(c.modifier, (1u << 8) | (1u << 10));
    }
  }
}

// An EAN-13 with a spot on every pixel row, each row's spot on another character: no single line
// reads it, the characters voted across the lines do.
TEST_F(Reader, SpottedEan13ReadsOnlyAcrossLines) {
  testkit::SceneOptions o;
  o.symbology = BARCODE_EANX;
  o.data = "590123412345";
  o.module = 2.5;
  o.bar_height = 30;
  o.quiet_zone = 12;
  testkit::Scene s = testkit::RenderScene(o);
  ASSERT_TRUE(s.ok) << s.error;
  // Bands of two modules' height, each with the last module of another wide bar turned light: the
  // character there reads as another one and the line fails its check.
  std::vector<int> edges;
  for (int col = 4; col + 1 < s.cols; ++col) {
    const bool data = (col >= 3 && col < 45) || (col >= 50 && col < 92);
    if (data && s.Module(0, col) && s.Module(0, col - 1) && !s.Module(0, col + 1)) edges.push_back(col);
  }
  ASSERT_GE(edges.size(), 8u);
  const int w = s.frame.width;
  for (int band = 0; 2 * band < static_cast<int>(s.symbol_height); ++band) {
    const int col = edges[static_cast<std::size_t>(band * 5) % edges.size()];
    const testkit::Point top = s.ToFrame(col, 2.0 * band), bottom = s.ToFrame(col + 1, 2.0 * band + 2);
    for (int y = static_cast<int>(top.y); y < static_cast<int>(bottom.y); ++y) {
      for (int x = static_cast<int>(top.x + 0.5); x < static_cast<int>(bottom.x + 0.5); ++x) {
        s.frame.pixels[static_cast<std::size_t>(y) * w + x] = 820;
      }
    }
  }
  Set(R"("detail_of_decoder":{"barcode_decode_mode":"SIMPLE"})");
  { const Captured z = Read(s); EXPECT_EQ(z.calls, 0) << z.data; }
  Set(R"("detail_of_decoder":{"barcode_decode_mode":"USE_COMPOSITION"})");
  const Captured c = Read(s);
  ASSERT_EQ(c.calls, 1);
  EXPECT_EQ(c.data, "5901234123457");
  EXPECT_STREQ(c.aim, "]E0");
}

// GS1 DataBar Expanded: every encodation method, single row and stacked with 2-4 pairs a row.
TEST_F(Reader, DataBarExpandedReadsEveryMethod) {
  struct Case {
    const char* method;
    const char* data;
    const char* expected;
  };
  const Case cases[] = {
      {"1", "[01]98898765432106[3202]012345[15]991231", "0198898765432106320201234515991231"},
      {"00", "[10]12A", "1012A"},
      {"00 with ISO 646", "[10]12A[21]abc!xyz", "1012A\x1d" "21abc!xyz"},
      {"0100", "[01]90012345678908[3103]001750", "01900123456789083103001750"},
      {"0101", "[01]90614141000015[3202]000150", "01906141410000153202000150"},
      {"01100", "[01]90012345678908[3922]795", "01900123456789083922795"},
      {"01101", "[01]90012345678908[3932]0401234", "019001234567890839320401234"},
      {"0111xxx", "[01]90012345678908[3102]001750[11]100312", "0190012345678908310200175011100312"},
  };
  for (const Case& c : cases) {
    for (double angle : {0.0, 180.0}) {
      testkit::Scene s = Render(BARCODE_DBAR_EXP, c.data, 2.0, angle, GS1_MODE);
      ASSERT_TRUE(s.ok) << s.error;
      const Captured got = Read(s);
      ASSERT_EQ(got.calls, 1) << c.method << " at " << angle;
      EXPECT_EQ(got.data, c.expected) << c.method;
      EXPECT_STREQ(got.aim, "]e0");
      EXPECT_EQ(got.modifier & ((1u << 8) | (1u << 9)), 1u << 9) << c.method;
    }
  }
  for (int pairs : {2, 3, 4}) {
    for (double angle : {0.0, 180.0}) {
      // Evenly lit: rows of a stacked symbol in uneven light are not all found yet.
      testkit::SceneOptions o = Even(BARCODE_DBAR_EXPSTK, "[01]98898765432106[3202]012345[15]991231", 2.0);
      o.option_2 = pairs;
      o.input_mode = GS1_MODE;
      o.angle = angle;
      o.bar_height = 34;
      testkit::Scene s = testkit::RenderScene(o);
      ASSERT_TRUE(s.ok) << s.error;
      const Captured got = Read(s);
      ASSERT_EQ(got.calls, 1) << pairs << " pairs a row at " << angle;
      EXPECT_EQ(got.data, "0198898765432106320201234515991231");
    }
  }
}

// Expanded Stacked symbols of one pair a row, nine to eleven rows, on the camera's ground, read alike
// at every quarter turn: the rows come in another order at each turn, and a character misread on one
// row ties in count with the true one of another.
TEST_F(Reader, DataBarExpandedStackedReadsAtEveryTurn) {
  // The fixed fields first, then a serial number (AI 21) of a length that fills the rows.
  const std::string data = "[01]98898765432106[3202]012345[15]991231[21]";
  const std::string sent = "019889876543210632020123451599123121";
  struct Case {
    int rows;
    std::string serial;
  };
  const Case cases[] = {{9, "A1B2C3D4E5F6"}, {10, "A1B2C3D4E5F6G7H8"}, {11, "A1B2C3D4E5F6G7H8J9K0"}};
  const testkit::Condition& look = testkit::CameraConditions()[0];
  for (const Case& c : cases) {
    for (double turn : {0.0, 90.0, 180.0, 270.0}) {
      for (std::uint32_t seed : {1u, 2u, 3u}) {
        testkit::SceneOptions o;
        o.symbology = BARCODE_DBAR_EXPSTK;
        o.input_mode = GS1_MODE;
        o.option_2 = 1;
        o.data = data + c.serial;
        o.module = 2;
        o.quiet_zone = 10;
        o.bar_height = static_cast<float>(c.rows * 16 + (c.rows - 1) * 3);
        testkit::CameraLook(o, look, seed * 7919);
        o.angle = turn;
        testkit::Scene s = testkit::RenderScene(o);
        ASSERT_TRUE(s.ok) << s.error;
        const Captured got = Read(s);
        ASSERT_EQ(got.calls, 1) << c.rows << " rows at " << turn << " seed " << seed;
        EXPECT_EQ(got.data, sent + c.serial) << c.rows << " rows at " << turn;
      }
    }
  }
}

// The UPC-A protection asks a Limited symbol for quiet zones beside its guards.
TEST_F(Reader, DataBarLimitedProtectionWantsQuietZones) {
  for (bool protect : {false, true}) {
    Set(std::string(R"("code":{"gs1_databar":{"enable_protection_for_upc_a":)") + (protect ? "true" : "false") + "}}");
    for (double quiet : {12.0, 0.0}) {
      testkit::SceneOptions o = Even(BARCODE_DBAR_LTD, "1234567890123", 2.2, quiet);
      o.background = 150;  // dark beyond the quiet zone
      testkit::Scene s = testkit::RenderScene(o);
      ASSERT_TRUE(s.ok) << s.error;
      const Captured c = Read(s);
      EXPECT_EQ(c.calls, !protect || quiet > 5 ? 1 : 0) << "protect " << protect << " quiet " << quiet;
    }
  }
}

// A DataBar carrying the composite linkage flag. With its CC-A component read, one composite label
// carries both parts: the DataBar digits, 0x1C and the component, the linear part (5) and the
// MicroPDF417 base in the composite modifier. With the component missing, the DataBar alone keeps
// its linkage bit 11 when the link flag is ignored, and is refused otherwise.
TEST_F(Reader, DataBarLinkageReadsTheComponentOrKeepsBitEleven) {
  const struct {
    const char* name;
    bool blotComponent, ignoreLink;
    int calls;
    std::uint32_t symbology;
    std::string data;
  } cases[] = {
      {"component read", false, false, 1, 39u, std::string("0102001234567893\x1c" "10ABC123")},
      {"component read, link ignored", false, true, 1, 39u, std::string("0102001234567893\x1c" "10ABC123")},
      {"component missing, link ignored", true, true, 1, 16u, "0102001234567893"},
      {"component missing", true, false, 0, 0u, ""},
  };
  for (const auto& c : cases) {
    SetUp();
    Set(std::string(R"("code":{"composite":{"ignore_link_flag":)") + (c.ignoreLink ? "true" : "false") + "}}");
    testkit::SceneOptions o;
    o.symbology = BARCODE_DBAR_OMN_CC;
    o.primary = "0200123456789";
    o.data = "[10]ABC123";
    o.input_mode = GS1_MODE;
    o.module = 2.2;
    o.quiet_zone = 12;
    o.blur = 0.6;
    testkit::Scene s = testkit::RenderScene(o);
    ASSERT_TRUE(s.ok) << s.error;
    if (c.blotComponent) {
      // Paper over every row above the DataBar's own row (the component and the separator).
      const double bottom = s.layout.row_top[static_cast<std::size_t>(s.rows - 1)];
      for (double u = -6; u <= s.symbol_width + 6; u += 0.2) {
        for (double v = -6; v < bottom; v += 0.2) {
          const testkit::Point p = s.ToFrame(u, v);
          s.frame.pixels[static_cast<std::size_t>(p.y) * s.frame.width + static_cast<std::size_t>(p.x)] = 820;
        }
      }
    }
    const Captured r = Read(s);
    ASSERT_EQ(r.calls, c.calls) << c.name;
    if (c.calls == 0) continue;
    EXPECT_EQ(r.symbology, c.symbology) << c.name;
    EXPECT_EQ(r.data, c.data) << c.name;
    if (c.symbology == 39u) {
      EXPECT_EQ(r.modifier & 7u, 5u) << c.name;          // linear part: GS1 DataBar
      EXPECT_EQ((r.modifier >> 3) & 3u, 1u) << c.name;   // component base: MicroPDF417 (CC-A)
      EXPECT_EQ((r.modifier >> 5) & 3u, 0u) << c.name;
    } else {
      EXPECT_NE(r.modifier & (1u << 11), 0u) << c.name;
    }
  }
}

TEST_F(Reader, CodablockFRowsJoin) {
  Set(R"("read":{"codablock_f":true})");
  struct Case {
    std::string text;
    int columns;
  };
  const Case cases[] = {{"Codablock F through the code search", 12},
                        {"Forty-six characters of Codablock F in 8 rows.", 0}};
  for (const Case& k : cases) {
    for (double angle : {0.0, 30.0, 90.0, 180.0, 270.0}) {
      testkit::SceneOptions o;
      o.symbology = BARCODE_CODABLOCKF;
      o.data = k.text;
      o.option_2 = k.columns;
      o.module = 2.0;
      o.angle = angle;
      o.quiet_zone = 12;
      o.blur = 0.7;
      o.noise = 10;
      o.seed = static_cast<std::uint32_t>(angle) + 5;
      testkit::Scene s = testkit::RenderScene(o);
      ASSERT_TRUE(s.ok) << s.error;
      const Captured c = Read(s);
      ASSERT_EQ(c.calls, 1) << k.text << " at " << angle << ", " << s.rows << " rows";
      EXPECT_EQ(c.data, k.text);
      EXPECT_EQ(c.symbology, 41u);
      EXPECT_STREQ(c.aim, "]O4");
      EXPECT_EQ(c.codeId, 'E');
    }
  }
}

TEST_F(Reader, CodabarCheckMethodsReadTheirOwnCharacterTables) {
  // The data "1-2" sums to 3 by TABLE_0 (digits only), 13 by TABLE_1 (character values) and 6 by
  // TABLE_2; each symbol carries the check character of the table its method is set to.
  struct Case {
    const char* type;
    const char* table;  // setting key, value
    const char* value;
    const char* data;
  };
  const Case cases[] = {
      {"CODABAR_9DR", "check_digit_9dr_character_table", "TABLE_1", "A1-24B"},
      {"CODABAR_9DSR", "check_digit_9dsr_character_table", "TABLE_1", "A1-25B"},
      {"CODABAR_9DR", "check_digit_9dr_character_table", "TABLE_2", "A1-26B"},
      {"CODABAR_9DSR", "check_digit_9dsr_character_table", "TABLE_2", "A1-23B"},
      {"CODABAR_7DR", "check_digit_7dr_character_table", "TABLE_1", "A1-26B"},
  };
  for (const Case& c : cases) {
    SetUp();
    Set(std::string(R"("code":{"codabar":{"check_check_digit":true,"transmit_start_and_stop":"UPPER_ABCD_ABCD",)") +
        R"("check_digit_type":")" + c.type + R"(",")" + c.table + R"(":")" + c.value + R"("}})");
    testkit::Scene s = Render(BARCODE_CODABAR, c.data, 2.2, 0);
    ASSERT_TRUE(s.ok) << s.error;
    const Captured got = Read(s);
    ASSERT_EQ(got.calls, 1) << c.type << " " << c.value;
    EXPECT_EQ(got.data, c.data);
    EXPECT_STREQ(got.aim, "]F2");
  }
}

TEST_F(Reader, QuietZoneOfSevenWantsTenModules) {
  for (double margin : {9.0, 10.0}) {
    testkit::SceneOptions o;
    o.symbology = BARCODE_CODE128;
    o.data = "QZ7";
    o.module = 2.0;
    o.bar_height = 25;
    o.quiet_zone = margin;
    o.background = 150;  // dark beyond the quiet zone
    // Camera-like edges: on a sharp frame of whole 2-px modules every edge lies on one pixel parity,
    // the region search (which samples every second column) ends inside the quiet zone and the dark
    // surround never reaches a scan line, whose end then counts as a clean margin.
    o.blur = 0.5;
    Set(R"("detail_of_decoder":{"smart_quiet_zone_check":{"code128":false}})");
    testkit::Scene s = testkit::RenderScene(o);
    ASSERT_TRUE(s.ok);
    EXPECT_EQ(Read(s).calls, margin >= 10 ? 1 : 0) << margin;
  }
}

// UPC/EAN want the quiet-zone setting's modules on both sides: with a dark surround one module
// closer the symbol gives no label.
TEST_F(Reader, RetailQuietZoneFollowsTheSetting) {
  Set(R"("detail_of_decoder":{"smart_quiet_zone_check":{"wpc":false},"quiet_zone":7})");
  for (const char* data : {"590123412345", "9638507"}) {
    for (double margin : {6.0, 8.0}) {
      for (double angle : {0.0, 180.0}) {
        testkit::SceneOptions o;
        o.symbology = BARCODE_EANX;
        o.data = data;
        o.module = 2.0;
        o.bar_height = 25;
        o.quiet_zone = margin;
        o.background = 150;  // dark beyond the quiet zone
        o.blur = 0.5;
        o.angle = angle;
        testkit::Scene s = testkit::RenderScene(o);
        ASSERT_TRUE(s.ok);
        EXPECT_EQ(Read(s).calls, margin >= 7 ? 1 : 0) << data << " margin " << margin << " at " << angle;
      }
    }
  }
  Set(R"("detail_of_decoder":{"smart_quiet_zone_check":{"wpc":true}})");
}

TEST_F(Reader, NoiseFramesGiveNoLabelAndAllocateNothing) {
  std::mt19937 rng(11);
  std::uint32_t noise = 2463534242u;
  std::vector<std::uint16_t> frame(640 * 480);
  Captured c;
  DEC2D_ImplementFormatter(handle, &c, 0, 0, Capture);
  const int frames = 500;
  for (int i = 0; i < frames; ++i) {
    const int base = static_cast<int>(rng() % 700);
    const int spread = static_cast<int>(rng() % 600) + 1;
    // The pixels' noise from a xorshift on a plain pointer: mt19937 per pixel was a quarter of the
    // test under the emulator and the sanitizers.
    std::uint16_t* const pixels = frame.data();
    const std::size_t count = frame.size();
    for (std::size_t k = 0; k < count; ++k) {
      noise ^= noise << 13, noise ^= noise >> 17, noise ^= noise << 5;
      pixels[k] = static_cast<std::uint16_t>((base + static_cast<int>(noise % static_cast<unsigned>(spread))) % 1024);
    }
    // Random bar-like stripes in a random region.
    const int x0 = static_cast<int>(rng() % 500), y0 = static_cast<int>(rng() % 400);
    for (int y = y0; y < y0 + 60 && y < 480; ++y)
      for (int x = x0; x < x0 + 120 && x < 640; ++x)
        if (((x * 7 + static_cast<int>(rng() % 3)) / 5) % 2 == 0) frame[x + 640 * y] = 100;
    testkit::AllocationCounter counter;
    DEC2D_OnTriggerDown(handle);
    DEC2D_Main(handle, 640, 479, 640, frame.data(), nullptr);
    EXPECT_EQ(counter.Count(), 0u);
  }
  EXPECT_EQ(c.calls, 0);
}

TEST_F(Reader, OneSymbolFrameAllocatesNothing) {
  // Code 128, an EAN-13 with an add-on read on the UPC/EAN decoder's own paths, and the DataBar
  // forms whose tallies and maps are the decoder's fixed members.
  Set(R"("read":{"ean13_addon5":true})");
  const struct {
    int symbology;
    const char* data;
    double angle;
    int inputMode;
  } symbols[] = {{BARCODE_CODE128, "no allocation", 30, DATA_MODE},
                 {BARCODE_EANX, "978073520044+51299", 0, DATA_MODE},
                 {BARCODE_DBAR_OMN, "0200123456789", 0, DATA_MODE},
                 {BARCODE_DBAR_LTD, "0950110153000", 0, DATA_MODE},
                 {BARCODE_DBAR_EXP, "[01]90012345678908[3102]001750[11]100312", 0, GS1_MODE},
                 {BARCODE_DBAR_OMNSTK, "0075678164125", 0, DATA_MODE}};
  for (const auto& symbol : symbols) {
    testkit::Scene s = Render(symbol.symbology, symbol.data, 2.0, symbol.angle, symbol.inputMode);
    ASSERT_TRUE(s.ok);
    Captured c;
    c.data.reserve(64);  // the test's own copy of the label is no allocation of the decoder's
    DEC2D_ImplementFormatter(handle, &c, 0, 0, Capture);
    testkit::AllocationCounter counter;
    DEC2D_OnTriggerDown(handle);
    DEC2D_Main(handle, 640, 479, 640, s.frame.pixels.data(), nullptr);
    EXPECT_EQ(counter.Count(), 0u) << symbol.data;
    EXPECT_EQ(c.calls, 1) << symbol.data;
  }
}

// A frame with bars drawn from module runs, for symbologies zint does not draw: each pixel covers
// its share of ink, then a [1 2 1] blur across the bars and level noise. The symbol lies
// horizontally through the centre, its start on the left at 0 degrees and on the right at 180.
struct RunScene {
  testkit::Frame frame;
  double startX = 0;
};

RunScene DrawRuns(const std::vector<int>& runs, double module, bool turned, int noise, unsigned seed) {
  int total = 0;
  for (int r : runs) total += r;
  const double width = total * module, left = (640 - width) / 2;
  std::vector<std::pair<double, double>> bars;  // ink spans in pixels
  double x = 0;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const double w = runs[i] * module;
    if (i % 2 == 0) {
      bars.emplace_back(turned ? left + width - x - w : left + x, turned ? left + width - x : left + x + w);
    }
    x += w;
  }
  std::vector<double> ink(640, 0.0);
  for (int px = 0; px < 640; ++px) {
    for (const auto& b : bars) ink[px] += std::max(0.0, std::min(px + 1.0, b.second) - std::max<double>(px, b.first));
  }
  std::vector<double> row(640);
  for (int px = 0; px < 640; ++px) {
    const double blurred = (ink[std::max(px - 1, 0)] + 2 * ink[px] + ink[std::min(px + 1, 639)]) / 4;
    row[px] = 820 - (820 - 120) * blurred;
  }
  RunScene s;
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> jitter(-noise, noise);
  const int top = 240 - static_cast<int>(15 * module), bottom = 240 + static_cast<int>(15 * module);
  for (int y = 0; y < 480; ++y) {
    for (int px = 0; px < 640; ++px) {
      const double level = (y >= top && y < bottom) ? row[px] : 820;
      s.frame.pixels[static_cast<std::size_t>(y) * 640 + px] =
          static_cast<std::uint16_t>(std::max(0, std::min(1023, static_cast<int>(level) + jitter(rng))));
    }
  }
  s.startX = turned ? left + width : left;
  return s;
}

TEST_F(Reader, SCodeAndChinesePostAtZeroAndHalfATurn) {
  struct Case {
    const char* name;
    std::vector<int> runs;
    const char* settings;
    std::string expected;
    std::uint32_t number;
    char codeId;
  };
  const Case cases[] = {
      {"scode", linetest::SCodeRuns("3141592"), R"("read":{"scode":true})", "3141592", 8, 'g'},
      {"scode as interleaved, check kept back", linetest::SCodeRuns("2468020"),
       R"("code":{"scode":{"check_check_digit":true,"transmit_check_digit":false,"transmit_as_interleaved2of5":true}})",
       "0246802", 8, 'g'},
      {"chinese post", linetest::ChinesePostRuns("2718281828"), R"("read":{"chinese_post_matrix2of5":true})",
       "2718281828", 10, 'w'},
  };
  for (const Case& c : cases) {
    Set(R"("read":{"scode":true,"chinese_post_matrix2of5":true})");
    Set(c.settings);
    for (bool turned : {false, true}) {
      RunScene s = DrawRuns(c.runs, 2.2, turned, 12, turned ? 5 : 6);
      Captured got;
      DEC2D_ImplementFormatter(handle, &got, 0, 0, Capture);
      DEC2D_OnTriggerDown(handle);
      DEC2D_Main(handle, 640, 479, 640, s.frame.pixels.data(), nullptr);
      ASSERT_EQ(got.calls, 1) << c.name << (turned ? " at 180" : " at 0");
      EXPECT_EQ(got.data, c.expected) << c.name;
      EXPECT_EQ(got.symbology, c.number) << c.name;
      EXPECT_STREQ(got.aim, "]X0") << c.name;
      EXPECT_EQ(got.codeId, c.codeId) << c.name;
      // Corner 0 at the symbol's start: the left end at 0 degrees, the right end at 180.
      EXPECT_NEAR(got.region.corner[0].x, s.startX, 12.0) << c.name << (turned ? " at 180" : " at 0");
    }
  }
}

}  // namespace

namespace {

// The finder value of five finder widths in the order of the left finder; -1 for none.
int FinderValue(const std::vector<int>& widths) {
  const int kFinders[9][5] = {{3, 8, 2, 1, 1}, {3, 5, 5, 1, 1}, {3, 3, 7, 1, 1}, {3, 1, 9, 1, 1}, {2, 7, 4, 1, 1},
                              {2, 5, 6, 1, 1}, {2, 3, 8, 1, 1}, {1, 5, 7, 1, 1}, {1, 3, 9, 1, 1}};
  for (int v = 0; v < 9; ++v) {
    if (std::equal(widths.begin(), widths.end(), kFinders[v])) return v;
  }
  return -1;
}

// Checksum 71 is the one that skips past (8, 0): its symbol carries finders (8, 1) and reads.
TEST_F(Reader, DataBarChecksumSeventyOneReads) {
  std::string digits;
  for (unsigned long long i = 0; i < 5000 && digits.empty(); ++i) {
    std::string d = std::to_string(100000 + i * 7919);
    d = std::string(13 - d.size(), '0') + d;
    const std::vector<int> runs = linetest::ZintRuns(BARCODE_DBAR_OMN, d);
    // Guard, outside character, finder, inside, inside, finder, outside, guard (its trailing space left off).
    if (runs.size() != 45) continue;
    const std::vector<int> left(runs.begin() + 10, runs.begin() + 15);
    const std::vector<int> right(runs.rbegin() + 9, runs.rbegin() + 14);
    if (FinderValue(left) == 8 && FinderValue(right) == 1) digits = d;
  }
  ASSERT_FALSE(digits.empty()) << "no symbol with checksum 71 in the range";
  const std::string expected = GtinWithCheck(digits);
  for (double angle : {0.0, 180.0}) {
    testkit::Scene s = Render(BARCODE_DBAR_OMN, digits, 2.0, angle);
    ASSERT_TRUE(s.ok) << s.error;
    const Captured c = Read(s);
    ASSERT_EQ(c.calls, 1) << digits << " at " << angle;
    EXPECT_EQ(c.data, expected);
  }
}

// Blurred retail symbols with the bars grown or thinned by the print: narrow elements never reach
// full contrast, and only their level distance, not their width, shows them as one module.
TEST_F(Reader, RetailSymbolsReadBlurredWithInkSpread) {
  const struct {
    int symbology;
    const char* data;
    const char* expected;
  } cases[] = {{BARCODE_EANX, "590123412345", "5901234123457"},
               {BARCODE_EANX, "978030640615", "9780306406157"},
               {BARCODE_UPCE, "0123456", "1234565"},
               {BARCODE_EANX, "9638507", "96385074"}};
  for (const auto& k : cases) {
    for (double module : {1.7, 2.1}) {
      for (double spread : {-0.3, 0.0, 0.3}) {
        for (double angle : {0.0, 180.0}) {
          testkit::SceneOptions o = Even(k.symbology, k.data, module);
          o.blur = 1.3;
          o.noise = 8;
          o.spread = spread;
          o.angle = angle;
          o.seed = 7;
          testkit::Scene s = testkit::RenderScene(o);
          ASSERT_TRUE(s.ok) << s.error;
          const Captured c = Read(s);
          EXPECT_EQ(c.calls, 1) << k.data << " module " << module << " spread " << spread << " at " << angle;
          if (c.calls == 1) {
            EXPECT_EQ(c.data, k.expected) << module << " spread " << spread << " at " << angle;
          }
        }
      }
    }
  }
}

// UPC-A's 1 and 7 (and 2 and 8) differ only in how the modules split between bars and spaces: a
// doubtful 7 is judged by the module sizes of the character before it. Three 7s taken for 1s in a row
// still pass the check digit (the weights 1, 3, 1 add up to 30).
TEST_F(Reader, DoubtfulSevensAreNotReadAsOnes) {
  const struct {
    double module, blur, spread, angle;
  } cases[] = {{1.6, 0.9, -0.35, 7}, {2.0, 1.4, -0.35, 0}, {2.5, 0.9, -0.35, 0},
               {2.5, 1.4, -0.35, 7}, {3.1, 1.4, -0.35, 0}, {2.0, 0.9, -0.2, 0},  {2.0, 0.9, -0.2, 7},
               {2.5, 1.4, -0.2, 0},  {2.5, 1.4, -0.2, 7},  {2.0, 1.4, 0.35, 7}};
  int seed = 0;
  for (const auto& k : cases) {
    testkit::SceneOptions o = Even(BARCODE_UPCA, "07777777777", k.module);
    o.spread = k.spread;
    o.blur = k.blur;
    o.angle = k.angle;
    o.noise = 12;
    o.gradient = 0.3;
    o.seed = static_cast<std::uint32_t>(seed++);
    testkit::Scene s = testkit::RenderScene(o);
    ASSERT_TRUE(s.ok) << s.error;
    const Captured c = Read(s);
    EXPECT_EQ(c.calls, 1) << k.module << " blur " << k.blur << " spread " << k.spread << " at " << k.angle;
    if (c.calls == 1) {
      EXPECT_EQ(c.data, "077777777770") << k.module << " blur " << k.blur << " spread " << k.spread;
    }
  }
}

}  // namespace
}  // namespace end_to_end_test
#undef MSI
