// Which way round a line is read: upright lines by default, upside-down ones instead with upside_down,
// both with double_sided; with vertical_read the same for lines turned a quarter clockwise (running
// down the frame) instead of upright ones. Through the decode
// entry with the add-on installed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addon_fixture.h"
#include "support/set_command.h"

namespace DEC2DZarn {
namespace reading_direction_test {
namespace {

using addontest::AddonReader;
using testkit::Set;

AddonReader& Reader() {
  static AddonReader* reader = new AddonReader();
  return *reader;
}

// The line upright, turned half round, or turned a quarter so that it runs down or up the frame.
enum class Way { kUpright, kUpsideDown, kDownwards, kUpwards };

testkit::Frame Line(const std::string& text, Way way) {
  testkit::TextOptions t;
  t.manifest = OCR_MANIFEST;
  t.table = "OCR_B";
  t.text = text;
  t.height = 22;
  t.pitch = 1.0;
  t.scene.blur = 0.8;
  t.scene.noise = 8;
  t.scene.gradient = 0.2;
  const double angles[] = {0, 180, 90, -90};
  t.scene.angle = angles[static_cast<int>(way)];
  const testkit::TextScene s = testkit::RenderText(t);
  EXPECT_TRUE(s.ok) << s.error;
  return s.frame;
}

// Each row: the three settings, then whether an upright, an upside-down, a downward and an upward
// line is read.
TEST(OcrReadingDirectionTest, SettingsChooseTheDirectionsRead) {
  AddonReader& reader = Reader();
  Set(R"("read":{"ocrb":true})");
  struct Row {
    bool upsideDown, doubleSided, vertical;
    bool read[4];
  };
  const Row rows[] = {
      {false, false, false, {true, false, false, false}},
      {true, false, false, {false, true, false, false}},
      {false, true, false, {true, true, false, false}},
      {true, true, false, {true, true, false, false}},
      {false, false, true, {false, false, true, false}},
      {true, false, true, {false, false, false, true}},
      {false, true, true, {false, false, true, true}},
  };
  const std::string text = "40063813";
  const Way ways[4] = {Way::kUpright, Way::kUpsideDown, Way::kDownwards, Way::kUpwards};
  for (const Row& row : rows) {
    Set(std::string(R"("code":{"ocr":{"upside_down":)") + (row.upsideDown ? "true" : "false") +
        R"(,"double_sided":)" + (row.doubleSided ? "true" : "false") + R"(,"vertical_read":)" +
        (row.vertical ? "true" : "false") + "}}");
    for (int w = 0; w < 4; ++w) {
      std::vector<std::string> texts;
      for (const AddonReader::Read& r : reader.Decode(Line(text, ways[w]))) texts.push_back(r.second);
      if (row.read[w]) {
        ASSERT_EQ(texts.size(), 1u) << row.upsideDown << row.doubleSided << row.vertical << " " << w;
        EXPECT_EQ(texts[0], text);
      } else {
        EXPECT_TRUE(texts.empty()) << row.upsideDown << row.doubleSided << row.vertical << " " << w << ": "
                                   << (texts.empty() ? "" : texts[0]);
      }
    }
  }
  Set(R"("code":{"ocr":{"upside_down":false,"double_sided":false,"vertical_read":false}})");
  Set(R"("read":{"ocrb":false})");
}

}  // namespace
}  // namespace reading_direction_test
}  // namespace DEC2DZarn
