// The payment-slip reader on a rendered two-line band: 39 upper characters over lower positions
// 5 to 43.
#include "ocr/shuno_daiko_reader.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "reader_fixture.h"

namespace DEC2DZarn {
namespace shuno_daiko_reader_test {
namespace {

using readertest::Image;
using readertest::Lines;
using readertest::Reading;
using readertest::Render;

// Both strings satisfy the reader's checks as they stand, since the first two cases below must be
// read. The upper line has 39 characters and the lower 44.
const std::string kUpper = "281234567890123456789012345678901234567";
const std::string kLower = "71900012345678901234567890123456789012345670";

// A reader over the process-wide payment-slip settings. Those settings outlive a test, so the
// constructor turns reading on and JSON off again, whatever the test before it left behind. The
// reading member stands before the reader because members are initialised in that order and the
// reader's initialiser uses it.
struct Slip {
  Reading reading;
  std::unique_ptr<ShunoDaikoReader> reader =
      std::make_unique<ShunoDaikoReader>(reading.scratch, *reading.strings, ocrtest::Settings().paymentSlip);
  Slip() {
    Read(true);
    Json(false);
  }
  static void Read(bool on) {
    ocrtest::Set(std::string(R"("read":{"payment_handling_ocr":)") + ocrtest::OnOff(on) + "}");
  }
  static void Json(bool on) {
    ocrtest::Set(std::string(R"("code":{"ocr":{"enable_payment_handring_json_format":)") + ocrtest::OnOff(on) + "}}");
  }
};

std::string Data(const DecodedLabel& label) { return std::string(label.data, label.DataLength()); }

// Renders both lines with five blanks before the upper one, which puts upper character 0 over
// lower position 5. The blanks take no entry in the scene's corners, so entries 0 to 38 are the
// upper line and 39 to 82 the lower; the two start and count pairs given to Lines rely on this.
struct Band {
  testkit::TextScene scene;
  std::unique_ptr<Lines> lines;
  Band(const std::string& upper, const std::string& lower, double angle = 0) {
    scene = Render("     " + upper + "\n" + lower, 15, angle);
    EXPECT_TRUE(scene.ok) << scene.error;
    lines = std::make_unique<Lines>(scene, std::vector<std::pair<unsigned, unsigned>>{
                                               {0u, static_cast<unsigned>(upper.size())},
                                               {static_cast<unsigned>(upper.size()), static_cast<unsigned>(lower.size())}});
  }
};

TEST(ShunoDaikoReaderTest, BandReadAndChecked) {
  struct Case {
    std::string upper, lower;
    double angle;
    bool read;
  };
  std::string wrongUpper = kUpper;
  wrongUpper[1] = '9';
  std::string wrongLower = kLower;
  // Position 20 of kLower is a '5', so one digit changes and the length stays 44: the refusal
  // cannot come from the count.
  wrongLower[20] = '8';
  const Case cases[] = {
      {kUpper, kLower, 0, true},
      {kUpper, kLower, 4, true},
      {wrongUpper, kLower, 0, false},  // a wrong upper check character with a right lower line
      {kUpper, wrongLower, 0, false},
  };
  for (const Case& c : cases) {
    Slip t;
    Band band(c.upper, c.lower, c.angle);
    DecodedLabel label;
    const StringLine* l = band.lines->lines.data();
    ASSERT_EQ(t.reader->Start(Image(band.scene.frame), l[0], l[1], true, label), c.read) << c.upper << " " << c.lower;
    if (!c.read) continue;
    EXPECT_EQ(Data(label), c.upper + c.lower);
    EXPECT_EQ(static_cast<int>(label.identifier.symbology), 59);
    // The region spans both lines over the lower line's length.
    EXPECT_LT(label.region.corner[0].y, band.scene.corners[0][0].y);
    // Entry 39 is the first character of the lower line.
    EXPECT_GT(label.region.corner[3].y, band.scene.corners[39][3].y);
    EXPECT_GT(label.region.corner[2].y, band.scene.corners.back()[3].y);
    // The lower line begins five positions left of the upper one, so a region cut to the upper
    // line alone would fail here.
    EXPECT_LT(label.region.corner[0].x, band.scene.corners[39][0].x);
  }
}

TEST(ShunoDaikoReaderTest, JsonCountsAndSwitch) {
  Slip t;
  Band band(kUpper, kLower);
  const StringLine* l = band.lines->lines.data();
  const GrayImage image = Image(band.scene.frame);
  DecodedLabel label;
  // The reader was built while JSON was off, so it has to follow the setting as it changes.
  t.Json(true);
  ASSERT_TRUE(t.reader->Start(image, l[0], l[1], false, label));
  rapidjson::Document d;
  d.Parse(label.data, label.DataLength());
  ASSERT_FALSE(d.HasParseError()) << Data(label);
  EXPECT_EQ(std::string(d["output_data"].GetString()), kUpper + kLower);
  // One rate for each character: 39 + 44 = 83.
  EXPECT_EQ(d["ocr_match_rate"].Size(), 83u);
  // Lines of other counts, or swapped.
  EXPECT_FALSE(t.reader->Start(image, l[1], l[0], false, label));
  // The same two lines were read above, so only the switch can cause this refusal.
  t.Read(false);
  EXPECT_FALSE(t.reader->Start(image, l[0], l[1], false, label));
}

TEST(ShunoDaikoReaderTest, ScaleVectors) {
  std::vector<Point> u, d;
  // Upper centres run from x 150 to 530 and lower ones from 100 to 530, so upper i lies exactly
  // above lower i + 5, 30 higher.
  for (int i = 0; i < 39; ++i) u.push_back(Point{100 + 10 * (i + 5), 100});
  for (int i = 0; i < 44; ++i) d.push_back(Point{100 + 10 * i, 130});
  StringLine upper{}, lower{};
  upper.centres = u.data(), upper.centreCount = 39, upper.start = Point{140, 100}, upper.end = Point{540, 100};
  lower.centres = d.data(), lower.centreCount = 44;
  Vector storage[44];
  VariableLengthVirtualArray<Vector> v{storage, 0};
  ASSERT_TRUE(ShunoDaikoReader::CalcUpperScaleVectors(upper, lower, v));
  EXPECT_EQ(v.length, 39u);
  EXPECT_EQ(v[0], (Vector{0, 30}));
  // The result now has 44 entries in the same storage, including lower positions 0 to 4, which
  // have no upper character above them.
  ASSERT_TRUE(ShunoDaikoReader::CalcDownerScaleVectors(upper, lower, v));
  ASSERT_EQ(v.length, 44u);
  for (unsigned i = 0; i < 44; ++i) EXPECT_EQ(v[i], (Vector{0, 30})) << i;  // parallel columns
  upper.centreCount = 38;
  EXPECT_FALSE(ShunoDaikoReader::CalcDownerScaleVectors(upper, lower, v));
}

}  // namespace
}  // namespace shuno_daiko_reader_test
}  // namespace DEC2DZarn
