// The product-key reader on five rendered groups in the product-key font.
#include "ocr/product_key_reader.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "reader_fixture.h"

namespace DEC2DZarn {
namespace product_key_reader_test {
namespace {

using readertest::Image;
using readertest::Lines;
using readertest::Reading;

// Renders a spaced key, groups its character boxes into five lines and passes image and lines to a
// ProductKeyLineReader, then checks the text, region and JSON in the label. Key supplies the
// reader, Groups the scene and lines. The space setting lives outside both, so a change reaches a
// reader already built.
const char kKey[] = "BCDFG HJKMP QRTVW XY234 6789B";

struct Key {
  Reading reading;
  std::unique_ptr<ProductKeyLineReader> reader;
  explicit Key(bool json = false) {
    InsertingSpace(true);
    reader = std::make_unique<ProductKeyLineReader>(reading.scratch, *reading.strings, json);
  }
  // Writes the shared settings, not this object. The constructor turns the setting on, so a test
  // that leaves it off does not affect the next Key.
  static void InsertingSpace(bool on) {
    ocrtest::Set(std::string(R"("code":{"ocr":{"inserting_space":)") + ocrtest::OnOff(on) + "}}");
  }
};

struct Groups {
  testkit::TextScene scene;
  std::unique_ptr<Lines> lines;
  explicit Groups(const std::string& key) {
    testkit::TextOptions o;
    o.manifest = OCR_MANIFEST;
    o.table = "WIN_PRODUCT_KEY";
    o.text = key;
    o.height = 18;  // 29 cells fit the frame
    o.pitch = 1.0;
    o.scene.blur = 0.7;
    o.scene.noise = 5;
    scene = testkit::RenderText(o);
    EXPECT_TRUE(scene.ok) << scene.error;
    std::vector<std::pair<unsigned, unsigned>> runs;
    // Boxes are counted without the blanks, so group 1 starts at box 5 although its first
    // character is at text index 6.
    for (unsigned g = 0; g < 5; ++g) runs.emplace_back(g * 5, 5);
    lines = std::make_unique<Lines>(scene, runs);
  }
};

std::string Data(const DecodedLabel& label) { return std::string(label.data, label.DataLength()); }

TEST(ProductKeyReaderTest, GroupsWithAndWithoutHyphens) {
  Key t;
  Groups g(kKey);
  DecodedLabel label;
  const GrayImage image = Image(g.scene.frame);
  ASSERT_TRUE(t.reader->Start(image, g.lines->Stack(), true, false, label)) << Data(label);
  EXPECT_EQ(Data(label), "BCDFG-HJKMP-QRTVW-XY234-6789B");
  EXPECT_EQ(static_cast<int>(label.identifier.symbology), 53);
  EXPECT_NEAR(label.region.corner[0].x, g.scene.corners[0][0].x, 3);
  EXPECT_NEAR(label.region.corner[1].x, g.scene.corners.back()[1].x, 3);
  // Stack() copies the lines afresh on each call, so this second reading starts from a full set.
  ASSERT_TRUE(t.reader->Start(image, g.lines->Stack(), false, false, label));
  EXPECT_EQ(Data(label), "BCDFGHJKMPQRTVWXY2346789B");
  // Without the blanks between the groups the text has 25 characters: no key.
  t.InsertingSpace(false);
  EXPECT_FALSE(t.reader->Start(image, g.lines->Stack(), true, false, label));
}

TEST(ProductKeyReaderTest, GroupsOutOfPlaceRefused) {
  Key t;
  // Still 25 characters and four blanks, 29 in all. Blanks fall at 4, 11, 17 and 23 instead of 5,
  // 11, 17 and 23, so only position can refuse it.
  Groups g("BCDF GHJKMP QRTVW XY234 6789B");  // first blank at 4
  std::vector<std::pair<unsigned, unsigned>> runs = {{0, 4}, {4, 6}, {10, 5}, {15, 5}, {20, 5}};
  Lines lines(g.scene, runs);
  DecodedLabel label;
  EXPECT_FALSE(t.reader->Start(Image(g.scene.frame), lines.Stack(), true, false, label));
}

TEST(ProductKeyReaderTest, JsonSwitchFixedAtConstruction) {
  Key t(true);
  Groups g(kKey);
  DecodedLabel label;
  ASSERT_TRUE(t.reader->Start(Image(g.scene.frame), g.lines->Stack(), true, false, label));
  rapidjson::Document d;
  d.Parse(label.data, label.DataLength());
  ASSERT_FALSE(d.HasParseError()) << Data(label);
  EXPECT_EQ(std::string(d["output_data"].GetString()), "BCDFG-HJKMP-QRTVW-XY234-6789B");
  // One rate per key character: the text is 29 long, but its four hyphens have none.
  EXPECT_EQ(d["ocr_match_rate"].Size(), 25u);
}

}  // namespace
}  // namespace product_key_reader_test
}  // namespace DEC2DZarn
