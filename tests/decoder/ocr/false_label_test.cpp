// Lines that are not text lines of the read fonts give no OCR label: the digits printed with a retail
// barcode, a pattern of rings; and OCR-B's 0 and O, which the font draws alike, are settled by the
// line's own characters or the line is refused. Through the decode entry with the add-on installed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "addon_fixture.h"
#include "support/camera.h"
#include "ocr/line_surroundings.h"
#include "support/set_command.h"

namespace DEC2DZarn {
namespace false_label_test {
namespace {

using addontest::AddonReader;
using testkit::Set;

constexpr unsigned kOcrB = 53, kOcrA = 54;

AddonReader& Reader() {
  static AddonReader* reader = new AddonReader();
  return *reader;
}

// The classic line kinds on with the given character kind, every other OCR kind off.
void LineKinds(const char* kind) {
  Set(R"("read":{"ocrb":true,"ocra":true})");
  Set(std::string(R"("code":{"ocr":{"character_kind":{"ocrb":[")") + kind + R"("],"ocra":[")" + kind + R"("]}}})");
}

std::vector<std::string> OcrTexts(const std::vector<AddonReader::Read>& reads) {
  std::vector<std::string> out;
  for (const AddonReader::Read& r : reads) {
    if (r.first == kOcrB || r.first == kOcrA) out.push_back(r.second);
  }
  return out;
}

std::string WithoutSpaces(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
  return s;
}

struct Photo {
  double angle = 0, blur = 0.8, noise = 8, gradient = 0.2;
};

// A label on a mottled ground: the bars (EAN-13, UPC-A or Code 128) and under them their digits in OCR-B
// at the printed proportions (seven modules a digit, the digit seven modules high), both printed
// sharp and then photographed together. With bars false only the digits are printed, on the same label.
testkit::Frame RetailLabel(int symbology, const std::string& data, double module, const Photo& p, bool bars,
                           std::string* digits) {
  testkit::SceneOptions o;
  o.symbology = symbology;
  o.data = data;
  o.module = module;
  o.bar_height = 50;
  o.angle = p.angle;
  // The label (the bars' quiet zone, wide enough for the digits) on a mottled grey ground.
  o.quiet_zone = 12;
  o.background = 420;
  o.ground_mottle = 110;
  o.ground_grain = 18;
  o.seed = static_cast<std::uint32_t>(data.size() * 31 + module * 10);
  if (!bars) {
    // The same label and ground without the bars: a symbol of no width, drawn in paper.
    o.dark = o.light;
  }
  const testkit::Scene s = testkit::RenderScene(o);
  EXPECT_TRUE(s.ok) << s.error;
  if (!s.ok) return testkit::Frame{};
  // The digits under the bars, in their two groups (the first digit, which stands apart left of the
  // bars, is left out: a lone character is no line).
  // A Code 128's text is printed whole under its bars.
  const bool retail = symbology != BARCODE_CODE128;
  const std::string body = retail ? s.text.substr(1) : s.text;
  const std::size_t half = body.size() / 2;
  const std::string line = retail ? body.substr(0, half) + " " + body.substr(half) : body;
  *digits = body;
  testkit::TextOptions t;
  t.manifest = OCR_MANIFEST;
  t.table = "OCR_B";
  t.text = line;
  t.height = 7 * module;
  t.pitch = 1.0;
  t.scene.angle = p.angle;
  const testkit::Point centre = s.ToFrame(s.symbol_width / 2, 50 + 1.5 + 3.5);
  t.scene.centre_x = centre.x;
  t.scene.centre_y = centre.y;
  const testkit::TextScene ts = testkit::RenderText(t);
  EXPECT_TRUE(ts.ok) << ts.error;
  if (!ts.ok) return testkit::Frame{};
  std::vector<float> image(s.frame.pixels.size());
  for (std::size_t i = 0; i < image.size(); ++i) {
    image[i] = std::min<float>(s.frame.pixels[i], ts.frame.pixels[i]);
  }
  testkit::SceneOptions photo;
  photo.blur = p.blur;
  photo.noise = p.noise;
  photo.gradient = p.gradient;
  testkit::Frame frame;
  testkit::FinishFrame(photo, image, frame);
  return frame;
}

struct RetailCase {
  int symbology;
  const char* data;
  double module;
  Photo photo;
};

const RetailCase kRetail[] = {
    {BARCODE_EANX, "400638133393", 2.4, {0, 0, 0, 0}},     // sharp and noise-free
    {BARCODE_EANX, "978039305867", 2.4, {0, 0.8, 8, 0.2}},
    {BARCODE_EANX, "590123412345", 2.0, {4, 1.2, 12, 0.3}},
    {BARCODE_UPCA, "05100000067", 2.4, {0, 0.8, 8, 0.2}},
    {BARCODE_UPCA, "03600029145", 2.2, {-3, 1.5, 16, 0.2}},
    // No guard bars reach down beside the digits: only the bars above tell them from a text line.
    {BARCODE_CODE128, "40063813", 2.2, {0, 0.8, 8, 0.2}},
    {BARCODE_CODE128, "978039305867", 1.6, {2, 0.8, 8, 0.2}},
};

// Other tests of the program change the process's settings: each test here starts from the factory's
// and leaves them as it found them.
class OcrFalseLabelTest : public ::testing::Test {
 protected:
  void SetUp() override { zarn_configuration::SetDefault(); }

 private:
  testkit::KeptSettings kept_;
};

// The digits alone are an OCR-B line the reader reads; printed with their bars they are the
// barcode's and no OCR label, whether the bars are read (a read symbol's area is searched no further)
// or not (the symbologies off).
TEST_F(OcrFalseLabelTest, DigitsPrintedWithRetailBarsAreNoTextLine) {
  AddonReader& reader = Reader();
  for (const char* kind : {"NUMERIC", "ALPHABET_NUMERIC"}) {
    LineKinds(kind);
    for (bool symbolsOn : {true, false}) {
      Set(symbolsOn ? R"("read":{"ean13":true,"upc_a":true,"code128":true})"
                 : R"("read":{"ean13":false,"upc_a":false,"code128":false})");
      for (const RetailCase& c : kRetail) {
        std::string digits;
        const testkit::Frame alone = RetailLabel(c.symbology, c.data, c.module, c.photo, false, &digits);
        bool readAlone = false;
        for (const std::string& t : OcrTexts(reader.Decode(alone))) {
          EXPECT_EQ(WithoutSpaces(t), digits) << c.data << " " << kind;
          readAlone = true;
        }
        EXPECT_TRUE(readAlone) << c.data << " " << kind;
        const testkit::Frame labelled = RetailLabel(c.symbology, c.data, c.module, c.photo, true, &digits);
        const std::vector<std::string> texts = OcrTexts(reader.Decode(labelled));
        EXPECT_TRUE(texts.empty()) << c.data << " " << kind << " " << symbolsOn << ": " << (texts.empty() ? "" : texts[0]);
      }
    }
  }
  Set(R"("read":{"ocrb":false,"ocra":false,"ean13":true,"upc_a":true,"code128":true})");
}

// Free-line OCR takes any line of its font and leaves a position's unread readings as '\'; bars read
// as a line must not become cells that no reading recognised.
TEST_F(OcrFalseLabelTest, FreeLineOverBarsHasNoUnreadPosition) {
  constexpr unsigned kFreeLine = 51;
  AddonReader& reader = Reader();
  Set(R"("data_edit_programming":{"free_line_ocr":{"enable":true}})");
  Set(R"("read":{"ean13":false,"upc_a":false,"code128":false})");
  for (const RetailCase& c : kRetail) {
    std::string digits;
    const testkit::Frame labelled = RetailLabel(c.symbology, c.data, c.module, c.photo, true, &digits);
    for (const AddonReader::Read& r : reader.Decode(labelled)) {
      if (r.first != kFreeLine) continue;
      const std::string& d = r.second;
      for (std::size_t i = 0; i + 3 <= d.size(); i += 3) {
        if (d[i + 2] == '\0') continue;  // edge marker
        const bool none = (d[i] == '\\' || d[i] == '\0') && (d[i + 1] == '\\' || d[i + 1] == '\0') &&
                          (d[i + 2] == '\\' || d[i + 2] == '\0');
        EXPECT_FALSE(none) << c.data << ": cell " << i / 3 << " of " << d;
      }
    }
  }
  Set(R"("data_edit_programming":{"free_line_ocr":{"enable":false}})");
  Set(R"("read":{"ean13":true,"upc_a":true,"code128":true})");
}

// Rows of rings, as a printed pattern shows them: round shapes, but no character of these fonts is
// as wide as it is high.
TEST_F(OcrFalseLabelTest, RingPatternIsNoTextLine) {
  AddonReader& reader = Reader();
  struct Rings {
    double radius, pitch, stroke, blur, noise;
  };
  const Rings rings[] = {{7, 19, 2.2, 0, 0}, {7.5, 18, 2.5, 0.8, 8}, {9, 24, 3, 1.2, 12}};
  for (const char* kind : {"NUMERIC", "ALPHABET_NUMERIC"}) {
    LineKinds(kind);
    for (const Rings& r : rings) {
      const int w = testkit::kFrameWidth, h = testkit::kFrameHeight;
      std::vector<float> image(static_cast<std::size_t>(w) * h, 820.0f);
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          // Sampled at the pixel's centre, the nearest ring centre of a square lattice.
          const double px = x + 0.5, py = y + 0.5;
          const double cx = (std::floor(px / r.pitch) + 0.5) * r.pitch, cy = (std::floor(py / r.pitch) + 0.5) * r.pitch;
          const double d = std::hypot(px - cx, py - cy);
          if (std::fabs(d - r.radius) <= r.stroke / 2) image[static_cast<std::size_t>(y) * w + x] = 150.0f;
        }
      }
      testkit::SceneOptions photo;
      photo.blur = r.blur;
      photo.noise = r.noise;
      photo.gradient = 0.2;
      testkit::Frame frame;
      testkit::FinishFrame(photo, image, frame);
      const std::vector<std::string> texts = OcrTexts(reader.Decode(frame));
      EXPECT_TRUE(texts.empty()) << r.radius << " " << kind << ": " << (texts.empty() ? "" : texts[0]);
    }
  }
  Set(R"("read":{"ocrb":false,"ocra":false})");
}

// Lines of text above and below a line are no bars: for each line of a block (the middle one has
// text on both sides) the bar test answers no.
TEST_F(OcrFalseLabelTest, LinesOfABlockAreNoBars) {
  const std::vector<std::string> block = {"40063813", "97803930", "59012341"};
  for (double pitch : {1.3, 1.8}) {
    testkit::TextOptions t;
    t.manifest = OCR_MANIFEST;
    t.table = "OCR_B";
    t.text = block[0] + "\n" + block[1] + "\n" + block[2];
    t.height = 18;
    t.pitch = 1.0;
    t.line_pitch = pitch;
    t.scene.blur = 0.8;
    t.scene.noise = 8;
    t.scene.gradient = 0.2;
    testkit::TextScene s = testkit::RenderText(t);
    ASSERT_TRUE(s.ok) << s.error;
    ASSERT_EQ(s.corners.size(), 24u);
    const GrayImage image{static_cast<unsigned>(s.frame.width), static_cast<unsigned>(s.frame.height),
                          static_cast<unsigned>(s.frame.width), s.frame.pixels.data(), nullptr};
    for (unsigned line = 0; line < 3; ++line) {
      const auto& first = s.corners[line * 8];
      const auto& last = s.corners[line * 8 + 7];
      auto at = [](const testkit::Point& p) {
        return Point{static_cast<std::int32_t>(std::lround(p.x)), static_cast<std::int32_t>(std::lround(p.y))};
      };
      const Point corners[4] = {at(first[0]), at(last[1]), at(last[2]), at(first[3])};
      EXPECT_FALSE(BesideBars(image, corners, 8)) << pitch << " " << line;
    }
  }
}

testkit::Frame Line(const char* table, const std::string& text, double height = 22) {
  testkit::TextOptions t;
  t.manifest = OCR_MANIFEST;
  t.table = table;
  t.text = text;
  t.height = height;
  t.pitch = 1.0;
  t.scene.blur = 0.8;
  t.scene.noise = 8;
  t.scene.gradient = 0.2;
  t.scene.angle = 2;
  const testkit::TextScene s = testkit::RenderText(t);
  EXPECT_TRUE(s.ok) << s.error;
  return s.frame;
}

// Where a character may be a digit or a letter, OCR-B's 0 and O are told apart by the other
// characters of its word, else of its line; a line that leaves it open is refused ("" below).
TEST_F(OcrFalseLabelTest, ZeroOrOSettledByTheLineOrRefused) {
  AddonReader& reader = Reader();
  struct Row {
    const char* kind;
    const char* printed;
    const char* read;
  };
  const Row rows[] = {
      {"ALPHABET_NUMERIC", "52050 20013", "52050 20013"},
      {"ALPHABET_NUMERIC", "ROOM 4400", "ROOM 4400"},
      {"ALPHABET_NUMERIC", "BOX 27", "BOX 27"},
      {"ALPHABET_NUMERIC", "A0B1", ""},
      {"ALPHABET_NUMERIC", "0000", ""},
      {"NUMERIC", "0000", "0000"},
      {"NUMERIC", "52050 20013", "52050 20013"},
  };
  Set(R"("code":{"ocr":{"inserting_space":true}})");
  for (const Row& row : rows) {
    LineKinds(row.kind);
    const std::vector<std::string> texts = OcrTexts(reader.Decode(Line("OCR_B", row.printed)));
    if (row.read[0] == '\0') {
      EXPECT_TRUE(texts.empty()) << row.printed << ": " << (texts.empty() ? "" : texts[0]);
    } else {
      ASSERT_EQ(texts.size(), 1u) << row.printed;
      EXPECT_EQ(texts[0], row.read) << row.kind;
    }
  }
  Set(R"("read":{"ocrb":false,"ocra":false})");
}

// The first OCR G2 slot as the factory sets it up reads any of its characters in 25 fonts; a row of
// marks and signs alone is no text and gives no label, while the same marks beside letters and
// digits are read.
TEST_F(OcrFalseLabelTest, OcrG2MarksAloneAreNoText) {
  constexpr unsigned kG2Slot1 = 60;
  AddonReader& reader = Reader();
  Set(R"("read":{"ocrg2_1":true})");
  struct Row {
    const char* printed;
    bool read;
  };
  const Row rows[] = {{"+-*-+", false}, {"*+*+*+", false}, {"$-$-$", false}, {"AB-12", true}, {"X-7*", true}};
  for (const Row& row : rows) {
    std::vector<std::string> texts;
    for (const AddonReader::Read& r : reader.Decode(Line("OCR_B", row.printed, 16))) {
      if (r.first == kG2Slot1) texts.push_back(r.second);
    }
    if (row.read) {
      ASSERT_EQ(texts.size(), 1u) << row.printed;
      EXPECT_EQ(texts[0], row.printed);
    } else {
      EXPECT_TRUE(texts.empty()) << row.printed << ": " << (texts.empty() ? "" : texts[0]);
    }
  }
  Set(R"("read":{"ocrg2_1":false})");
}

// The rows of a stacked DataBar, taken together as one tall line by the G2 search, are no text:
// the frame gives the DataBar's label and no OCR label, and none with the DataBar off either.
TEST_F(OcrFalseLabelTest, StackedDataBarIsNoG2Line) {
  AddonReader& reader = Reader();
  Set(R"("read":{"ocrg2_1":true})");
  for (const double module : {3.0, 4.0}) {
    testkit::SceneOptions o;
    o.symbology = BARCODE_DBAR_EXPSTK;
    o.input_mode = GS1_MODE;
    o.data = "[01]90012345678908[3103]012233[15]991231";
    o.option_2 = 2;
    o.module = module;
    o.blur = 0.8;
    o.noise = 8;
    o.gradient = 0.2;
    const testkit::Scene scene = testkit::RenderScene(o);
    ASSERT_TRUE(scene.ok) << scene.error;
    for (const bool dataBar : {true, false}) {
      Set(dataBar ? R"("read":{"gs1_databar_expanded":true})" : R"("read":{"gs1_databar_expanded":false})");
      unsigned symbols = 0;
      for (const AddonReader::Read& r : reader.Decode(scene.frame)) {
        EXPECT_LT(r.first, 42u) << module << ": " << r.second;
        symbols += r.second.find("0190012345678908") != std::string::npos;
      }
      EXPECT_EQ(symbols, dataBar ? 1u : 0u) << module;
    }
  }
  Set(R"("read":{"ocrg2_1":false,"gs1_databar_expanded":true})");
}

// Frame k of a read-rate grid cell as the read-rate tool looks at it (the same seed, placement and
// turn), so a frame the grid read wrongly is drawn again here.
void GridLook(testkit::SceneOptions& o, const char* condition, int k, double size) {
  const std::vector<testkit::Condition>& conditions = testkit::CameraConditions();
  std::size_t c = 0;
  while (c < conditions.size() && std::string(conditions[c].name) != condition) ++c;
  ASSERT_LT(c, conditions.size()) << condition;
  testkit::CameraLook(o, conditions[c], static_cast<std::uint32_t>(k * 7919 + c * 104729 + size * 1000));
  o.centre_x += (k % 5) * 3.3 - 6.6;
  o.centre_y += (k % 3) * 2.7 - 2.7;
  o.angle += (k % 4) * 0.7 - 1.0;
}

// The fast path of the first OCR G2 slot reads lines of any length from two. Two bars of a stacked
// DataBar or of its composite's rows, standing alone where the search found them, are no line of
// text: the fast reader gives no label there (its labels carry 57), while the slot still reads text.
TEST_F(OcrFalseLabelTest, BarsOfStackedDataBarAreNoFastG2Line) {
  constexpr unsigned kFastG2 = 57;
  AddonReader& reader = Reader();
  Set(R"("read":{"ocrg2_1":true})");
  Set(R"("code":{"ocrg2":{"ocrg2_1":{"fast_mode":true}}})");
  struct Case {
    const char* name;
    int symbology;
    int option1;
    const char* primary;
    const char* data;
    int quietZone;
    const char* condition;
    int frame;
  } const cases[] = {
      {"stacked", BARCODE_DBAR_STK, 0, "", "0200123456789", 10, "blur0", 12},
      {"stacked", BARCODE_DBAR_STK, 0, "", "0200123456789", 10, "sharp_clean", 12},
      {"stacked composite", BARCODE_DBAR_STK_CC, 1, "1952734998516", "[21]64", 12, "blur0", 12},
      {"stacked composite", BARCODE_DBAR_STK_CC, 1, "1952734998516", "[21]64", 12, "sharp_clean", 12},
  };
  for (const Case& c : cases) {
    testkit::SceneOptions o;
    o.symbology = c.symbology;
    if (c.option1 > 0) {
      o.input_mode = GS1_MODE;
      o.option_1 = c.option1;
      o.primary = c.primary;
    }
    o.data = c.data;
    o.module = 2.5;
    o.quiet_zone = c.quietZone;
    GridLook(o, c.condition, c.frame, o.module);
    const testkit::Scene scene = testkit::RenderScene(o);
    ASSERT_TRUE(scene.ok) << scene.error;
    for (const AddonReader::Read& r : reader.Decode(scene.frame)) {
      EXPECT_NE(r.first, kFastG2) << c.name << " " << c.condition << ": " << r.second;
    }
  }
  for (const char* printed : {"HE2024TAX81", "KP3456EF"}) {
    testkit::TextOptions t;
    t.manifest = OCR_MANIFEST;
    t.table = "OCR_B";
    t.text = printed;
    t.height = 14;
    t.pitch = 1.0;
    GridLook(t.scene, "base", 0, t.height);
    const testkit::TextScene s = testkit::RenderText(t);
    ASSERT_TRUE(s.ok) << s.error;
    std::vector<std::string> texts;
    for (const AddonReader::Read& r : reader.Decode(s.frame)) {
      if (r.first == kFastG2) texts.push_back(r.second);
    }
    ASSERT_EQ(texts.size(), 1u) << printed;
    EXPECT_EQ(texts[0], printed);
  }
  Set(R"("read":{"ocrg2_1":false})");
  Set(R"("code":{"ocrg2":{"ocrg2_1":{"fast_mode":false}}})");
}

// A character kind narrows what a character may be; it does not make a letter the digit most like
// it. A line with letters where only digits are allowed is refused; one of digits reads.
TEST_F(OcrFalseLabelTest, LettersRefuseANumericLine) {
  AddonReader& reader = Reader();
  LineKinds("NUMERIC");
  struct Row {
    const char* table;
    const char* printed;
    double height;
    bool read;
  };
  const Row rows[] = {
      {"OCR_B", "AB12CD34", 24, false}, {"OCR_B", "AB12CD34", 13, false}, {"OCR_B", "4812 0034", 24, true},
      {"OCR_B", "SZ5B8G62", 18, false}, {"OCR_A", "HX47KT90", 20, false}, {"OCR_A", "4006381333931", 20, true},
  };
  for (const Row& row : rows) {
    const std::vector<std::string> texts = OcrTexts(reader.Decode(Line(row.table, row.printed, row.height)));
    if (row.read) {
      ASSERT_EQ(texts.size(), 1u) << row.printed;
      EXPECT_EQ(texts[0], row.printed);
    } else {
      EXPECT_TRUE(texts.empty()) << row.printed << ": " << (texts.empty() ? "" : texts[0]);
    }
  }
  Set(R"("read":{"ocrb":false,"ocra":false})");
}

// Small sharp print, where the line search misses a character now and then: the line is refused
// rather than read with a space, or without its end, where the character stands. On the camera kit's
// label, moved a fraction of a pixel and turned a little from frame to frame.
TEST_F(OcrFalseLabelTest, ACharacterTheSearchMissesRefusesTheLine) {
  AddonReader& reader = Reader();
  LineKinds("ALPHABET_NUMERIC");
  Set(R"("code":{"ocr":{"inserting_space":true}})");
  const testkit::Condition sharp{"sharp_clean", 0, 0, 0, 0};
  int read = 0;
  for (const char* printed : {"AB12CD34", "KP3456EF"}) {
    for (double height : {8.0, 9.0}) {
      for (int k = 0; k < 12; ++k) {
        testkit::TextOptions t;
        t.manifest = OCR_MANIFEST;
        t.table = "OCR_B";
        t.text = printed;
        t.height = height;
        t.pitch = 1.0;
        testkit::CameraLook(t.scene, sharp, static_cast<std::uint32_t>(k * 7919 + 5 * 104729 + height * 1000));
        t.scene.centre_x += (k % 5) * 3.3 - 6.6;
        t.scene.centre_y += (k % 3) * 2.7 - 2.7;
        t.scene.angle += (k % 4) * 0.7 - 1.0;
        const testkit::TextScene s = testkit::RenderText(t);
        ASSERT_TRUE(s.ok) << s.error;
        for (const std::string& text : OcrTexts(reader.Decode(s.frame))) {
          EXPECT_EQ(text, printed) << height << " " << k;
          ++read;
        }
      }
    }
  }
  EXPECT_GT(read, 0);  // the print is readable: the refusals are the missed characters'
  Set(R"("read":{"ocrb":false,"ocra":false})");
}

}  // namespace
}  // namespace false_label_test
}  // namespace DEC2DZarn
