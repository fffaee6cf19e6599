// Code 11 read out of other codes' bars in whole frames: the second row of a DataBar Expanded Stacked
// symbol holds a start, two 9s and a stop by element classes when read backwards. Every linear family
// is on, as a user who switches them all on would have it; a label is the symbol's own text or nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "imagefile/load_frame.h"
#include "support/scene.h"
#include "tools/decode_reader.h"

namespace code11_scene_test {
namespace {

const char kLinearOn[] =
    R"(set "read":{"scode":true,"msi_plessey":true,"uk_plessey":true,"telepen":true,"code11":true,)"
    R"("matrix2of5":true,"chinese_post_matrix2of5":true,"korean_postal_authority":true})";

// The label's data without the group separators that GS1 data carries between fields.
std::string Plain(const std::string& data) {
  std::string out;
  for (char c : data) {
    if (c != '\x1D') out += c;
  }
  return out;
}

void ExpectRightOrNothing(const std::vector<readerd_decode::Label>& labels, const std::string& expected,
                          const std::string& what) {
  for (const readerd_decode::Label& label : labels) {
    EXPECT_NE(label.name, "Code 11") << what << ": " << readerd_decode::Describe(label);
    EXPECT_EQ(Plain(label.data), Plain(expected)) << what << ": " << readerd_decode::Describe(label);
  }
}

std::string Corpus() {
  const char* env = std::getenv("READERD_TESTDATA");
  return std::string(env != nullptr ? env : "../shared/testdata") + "/corpus/";
}

TEST(Code11Scenes, DataBarExpandedStackedPhotographIsNoCode11) {
  const std::string picture = Corpus() + "rssexpandedstacked-1/25.png";
  std::ifstream text(Corpus() + "rssexpandedstacked-1/25.txt");
  std::string expected;
  if (!text || !std::getline(text, expected)) GTEST_SKIP() << "no photograph at " << picture;
  readerd_decode::DecodeReader reader;
  ASSERT_EQ(reader.Command(kLinearOn).substr(0, 1), "\x06");
  std::vector<std::uint16_t> frame;
  for (int turns = 0; turns < 4; ++turns) {
    // As it stands in the picture, and as the reader's camera would see that label.
    ASSERT_TRUE(imagefile::LoadFrame(picture, frame, turns));
    ExpectRightOrNothing(reader.Decode(frame), expected, "as is, turned " + std::to_string(turns * 90));
    ASSERT_TRUE(imagefile::LoadCameraFrame(picture, frame, turns));
    ExpectRightOrNothing(reader.Decode(frame), expected, "camera, turned " + std::to_string(turns * 90));
  }
}

TEST(Code11Scenes, DataBarExpandedStackedDrawnIsNoCode11) {
  readerd_decode::DecodeReader reader;
  ASSERT_EQ(reader.Command(kLinearOn).substr(0, 1), "\x06");
  for (double module : {1.5, 2.0, 2.5, 3.0, 4.0}) {
    for (double blur : {0.0, 0.8}) {
      for (double angle : {0.0, 90.0, 180.0}) {
        testkit::SceneOptions o;
        o.symbology = BARCODE_DBAR_EXPSTK;
        o.input_mode = GS1_MODE;
        o.data = "[10]5678[11]001010";
        o.option_2 = 2;  // two segments a row
        o.module = module;
        o.blur = blur;
        o.angle = angle;
        testkit::Scene s = testkit::RenderScene(o);
        ASSERT_TRUE(s.ok) << s.error;
        ExpectRightOrNothing(reader.Decode(s.frame.pixels), "10567811001010",
                             std::to_string(module) + " px, blur " + std::to_string(blur) + ", turned " +
                                 std::to_string(angle));
      }
    }
  }
}

}  // namespace
}  // namespace code11_scene_test
