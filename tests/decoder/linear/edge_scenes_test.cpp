// Symbols cut by the frame's edges or lying close to them, through the whole decoder with the
// factory settings: no scan line may leave the frame (the sanitizer build reads these), and what is
// read must be right.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scene.h"
#include "tools/decode_reader.h"

namespace edge_scenes_test {
namespace {

struct Place {
  const char* name;
  double x, y;  // the symbol's centre
};

// Short symbols near a corner or an edge, cut or just inside, turned all round.
TEST(EdgeScenes, Code128AtEveryEdgeAndCornerReadsRightOrNotAtAll) {
  readerd_decode::DecodeReader reader;
  const Place places[] = {{"left", 12, 240},      {"right", 628, 240},       {"top", 320, 6},
                          {"bottom", 320, 474},   {"top left", 10, 8},       {"top right", 630, 8},
                          {"bottom left", 10, 472}, {"bottom right", 630, 472}, {"near top left", 45, 70},
                          {"near top right", 595, 60}, {"near bottom left", 50, 420}, {"near bottom right", 590, 425},
                          {"near left", 40, 240}, {"near bottom", 320, 450}};
  const struct {
    const char* text;
    double module;
  } symbols[] = {{"CUT", 2.6}, {"EDGE 128", 1.6}};
  for (const auto& symbol : symbols) {
    for (const Place& place : places) {
      for (int angle = 0; angle < 360; angle += 45) {
        testkit::SceneOptions o;
        o.symbology = BARCODE_CODE128;
        o.data = symbol.text;
        o.module = symbol.module;
        o.bar_height = 14;
        o.quiet_zone = 4;
        o.background = 420;
        o.angle = angle + 20;
        o.centre_x = place.x;
        o.centre_y = place.y;
        o.blur = 0.6;
        o.noise = 6;
        testkit::Scene s = testkit::RenderScene(o);
        ASSERT_TRUE(s.ok) << s.error;
        for (const readerd_decode::Label& label : reader.Decode(s.frame.pixels)) {
          EXPECT_EQ(label.name, "Code 128") << place.name << " " << o.angle;
          EXPECT_EQ(label.data, symbol.text) << place.name << " " << o.angle;
        }
      }
    }
  }
}

// A picture that once laid scan lines above the frame: nothing is read, nothing outside is touched.
TEST(EdgeScenes, RegressionPicturesDecodeQuietly) {
  readerd_decode::DecodeReader reader;
  for (const char* name : {"edge-candidate-1.png"}) {
    std::vector<std::uint16_t> frame;
    ASSERT_TRUE(imagefile::LoadFrame(std::string(EDGE_SCENES_DATA) + "/" + name, frame)) << name;
    EXPECT_TRUE(reader.Decode(frame).empty()) << name;
  }
}

}  // namespace
}  // namespace edge_scenes_test
