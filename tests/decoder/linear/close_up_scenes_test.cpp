// Linear symbols held close: large modules, the symbol with its quiet zone filling most of the frame,
// drawn perfectly sharp as well as blurred and turned a little. Through the whole decoder: each must
// read, and read right.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scene.h"
#include "tools/decode_reader.h"

namespace close_up_scenes_test {
namespace {

struct Symbol {
  const char* name;
  int symbology;
  const char* data;
  const char* expected;  // the label's data
  const char* settings;  // switches the family on; empty when the factory reads it
  double module;
  float height;  // modules; 0: zint's own
};

const Symbol kSymbols[] = {
    // A perfectly sharp edge between two sampled positions was seen by none of them, and runs
    // without bars were counted in pixels, not in the symbol's modules.
    {"Code 128, 3.8 px, 10 modules high", BARCODE_CODE128, "ABCDEFGHIJ", "ABCDEFGHIJ", "", 3.8, 10},
    {"Code 128, 3.8 px, 20 modules high", BARCODE_CODE128, "ABCDEFGHIJ", "ABCDEFGHIJ", "", 3.8, 20},
    {"Code 128, 3.8 px, 30 modules high", BARCODE_CODE128, "ABCDEFGHIJ", "ABCDEFGHIJ", "", 3.8, 30},
    {"Code 128, 3.8 px, 50 modules high", BARCODE_CODE128, "ABCDEFGHIJ", "ABCDEFGHIJ", "", 3.8, 50},
    {"Code 128 digits, 4.75 px", BARCODE_CODE128, "0123456789", "0123456789", "", 4.75, 50},
    {"Code 128 digits, 5.25 px", BARCODE_CODE128, "01234567", "01234567", "", 5.25, 50},
    {"Code 128 digits, 6 px", BARCODE_CODE128, "01234567", "01234567", "", 6, 50},
    {"EAN-13, 5 px", BARCODE_EANX, "590123412345", "5901234123457", "", 5, 0},
    {"EAN-13, 5.5 px", BARCODE_EANX, "400638133393", "4006381333931", "", 5.5, 0},
    {"Code 39, 7 px", BARCODE_CODE39, "C9", "C9", "", 7, 40},
    {"Interleaved 2 of 5, 4 px", BARCODE_C25INTER, "8672394438", "8672394438",
     R"(set "read":{"interleaved2of5":true})", 4, 40},
    {"Interleaved 2 of 5, 7 px", BARCODE_C25INTER, "146599", "146599", R"(set "read":{"interleaved2of5":true})", 7,
     40},
    {"Codabar, 8 px", BARCODE_CODABAR, "A12B", "12", R"(set "read":{"codabar":true})", 8, 40},
    {"Code 93, 8 px", BARCODE_CODE93, "C9", "C9", R"(set "read":{"code93":true})", 8, 40},
};

struct Look {
  const char* name;
  double blur, noise, angle;
};

const Look kLooks[] = {{"sharp", 0, 0, 0}, {"blurred 0.8 px, turned 3 degrees", 0.8, 8, 3}};

TEST(CloseUpScenes, LargeModulesFillingTheFrameRead) {
  for (const Symbol& symbol : kSymbols) {
    readerd_decode::DecodeReader reader;
    if (symbol.settings[0] != '\0') reader.Command(symbol.settings);
    for (const Look& look : kLooks) {
      testkit::SceneOptions o;
      o.symbology = symbol.symbology;
      o.data = symbol.data;
      o.module = symbol.module;
      o.bar_height = symbol.height;
      o.quiet_zone = 10;
      o.angle = look.angle;
      o.blur = look.blur;
      o.noise = look.noise;
      testkit::Scene s = testkit::RenderScene(o);
      ASSERT_TRUE(s.ok) << symbol.name << ": " << s.error;
      // The symbol with its quiet zone spans 60-100 % of the frame's width.
      const double span = (s.symbol_width + 2 * o.quiet_zone) * o.module;
      ASSERT_LE(span, testkit::kFrameWidth) << symbol.name;
      ASSERT_GE(span, 0.6 * testkit::kFrameWidth) << symbol.name;
      std::vector<readerd_decode::Label> labels = reader.Decode(s.frame.pixels);
      if (labels.size() != 1u) {
        ADD_FAILURE() << symbol.name << ", " << look.name << ": " << labels.size() << " labels";
        continue;
      }
      EXPECT_EQ(labels[0].data, symbol.expected) << symbol.name << ", " << look.name;
    }
  }
}

}  // namespace
}  // namespace close_up_scenes_test
