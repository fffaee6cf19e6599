// GS1 composites read whole from clean close-up frames: the component above the linear part is found
// and read also when it has only a few rows.
#include <gtest/gtest.h>
#include <zint.h>

#include <string>
#include <vector>

#include "support/scene.h"
#include "tools/decode_reader.h"

namespace composite_scene_test {
namespace {

const char kComposite[] = "set \"read\":{\"gs1_composite\":true,\"code128\":true}";

// A CC-A of three or four rows two modules high: the lines that confirm its row address patterns, a
// row and two rows above and below the line that found them, partly run over the paper beside it.
TEST(CompositeScene, FewRowComponentsRead) {
  struct Case {
    const char* primary;
    const char* data;
    double module;
    double turn;
    const char* expected;
  } const cases[] = {
      {"[01]09501101530003", "[10]AB123", 3, 0, "0109501101530003\x1C" "10AB123"},
      {"[01]09501101530003", "[10]AB123", 3, 180, "0109501101530003\x1C" "10AB123"},
      {"[01]09501101530003", "[10]AB123", 3.5, 0, "0109501101530003\x1C" "10AB123"},
      {"[01]09501101530003", "[10]AB123", 3.5, 180, "0109501101530003\x1C" "10AB123"},
      {"[01]95012345678903", "[17]261231", 3, 0, "0195012345678903\x1C" "17261231"},
      {"[01]95012345678903", "[17]261231", 3, 180, "0195012345678903\x1C" "17261231"},
      {"[01]95012345678903", "[17]261231", 3.5, 0, "0195012345678903\x1C" "17261231"},
  };
  readerd_decode::DecodeReader reader;
  ASSERT_EQ(reader.Command(kComposite).substr(0, 1), "\x06");
  for (const Case& c : cases) {
    testkit::SceneOptions o;
    o.symbology = BARCODE_GS1_128_CC;
    o.input_mode = GS1_MODE;
    o.primary = c.primary;
    o.data = c.data;
    o.module = c.module;
    o.quiet_zone = 10;
    o.angle = c.turn;
    testkit::Scene s = testkit::RenderScene(o);
    ASSERT_TRUE(s.ok) << s.error;
    const std::vector<readerd_decode::Label> labels = reader.Decode(s.frame.pixels, true);
    EXPECT_EQ(labels.empty() ? std::string("no read") : labels[0].data, c.expected)
        << c.data << " at " << c.module << " px, turned " << c.turn;
  }
}

}  // namespace
}  // namespace composite_scene_test
