// The OCR kinds read text as the reader's camera shows it: printed on a label on the camera kit's
// mottled ground, light falling off, over cap heights, blur, noise, rotation and tilt, through the
// decode entry with the add-on installed and only that kind on. Every row reads exactly its text.
// Blur of 1.5 px reads from 17 px where check digits guard the text (zones, ISBN); the classic
// lines, which have none, are left out there (the grids show it).
// The first OCR G2 slot reads upright text from 12 px: an E or F whose stem was read alone is read whole.
// (The read-rate grids over the same scenes: scripts/scene-rates 'ocr_*'.)
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "addon_fixture.h"
#include "support/camera.h"
#include "support/set_command.h"

namespace DEC2DZarn {
namespace camera_scenes_test {
namespace {

using addontest::AddonReader;
using testkit::Set;

AddonReader& Reader() {
  static AddonReader* reader = new AddonReader();
  return *reader;
}

struct Kind {
  const char* name;
  const char* on;   // the kind's settings, a frame each
  const char* on2;
  const char* off;
  const char* table;
  std::vector<const char*> lines;  // printed one under the other; the label is their join
};

const Kind kPassport{"passport", R"("read":{"machine_readable_passports":true})", nullptr,
                     R"("read":{"machine_readable_passports":false})", "OCR_B",
                     {"P<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<<<<<<<<<", "L898902C36UTO7408122F1204159ZE184226B<<<<<10"}};
const Kind kIdCard{"id card", R"("read":{"official_travel_documents1":true})", nullptr,
                   R"("read":{"official_travel_documents1":false})", "OCR_B",
                   {"I<UTOD231458907<<<<<<<<<<<<<<<", "7408122F1204159UTO<<<<<<<<<<<6", "ERIKSSON<<ANNA<MARIA<<<<<<<<<<"}};
const Kind kOcrB{"OCR-B line", R"("read":{"ocrb":true})",
                 R"("code":{"ocr":{"character_kind":{"ocrb":["ALPHABET_NUMERIC"]}}})", R"("read":{"ocrb":false})",
                 "OCR_B", {"KP3456EF"}};
const Kind kOcrA{"OCR-A line", R"("read":{"ocra":true})",
                 R"("code":{"ocr":{"character_kind":{"ocra":["ALPHABET_NUMERIC"]}}})", R"("read":{"ocra":false})",
                 "OCR_A", {"HX47KT90"}};
const Kind kIsbn{"ISBN line", R"("read":{"isbn":true})", nullptr, R"("read":{"isbn":false})", "OCR_B",
                 {"ISBN978-4-10-109205-8"}};
const Kind kIsbn10{"ISBN-10 line", R"("read":{"isbn":true})", nullptr, R"("read":{"isbn":false})", "OCR_B",
                   {"ISBN4-10-109205-2"}};
// The first OCR G2 slot as the factory sets it up (25 fonts, any characters); the text lies at the
// frame's centre, in its search area.
const Kind kG2Slot{"OCR G2 slot 1", R"("read":{"ocrg2_1":true})", nullptr, R"("read":{"ocrg2_1":false})", "OCR_B",
                   {"KP3456EF"}};
const Kind kG2SlotLong{"OCR G2 slot 1", R"("read":{"ocrg2_1":true})", nullptr, R"("read":{"ocrg2_1":false})",
                       "OCR_B", {"HE2024TAX81"}};

// '*' and '+' printed small among letters and digits stay read.
const Kind kG2SlotMarks{"OCR G2 slot 1", R"("read":{"ocrg2_1":true})", nullptr, R"("read":{"ocrg2_1":false})",
                        "OCR_B", {"K3*4+5EF"}};

struct Row {
  const Kind* kind;
  double height;  // cap height, pixels
  double blur, noise, angle, tilt;
  int seed;
};

// Other tests of the program change the process's settings: each test here starts from the factory's
// and leaves them as it found them.
class OcrCameraScenesTest : public ::testing::Test {
 protected:
  void SetUp() override { zarn_configuration::SetDefault(); }

 private:
  testkit::KeptSettings kept_;
};

// A row's frame: `text` in the kind's font at the row's cap height, under its condition and seed.
testkit::TextScene RowFrame(const Kind& kind, const std::string& text, const Row& row) {
  testkit::TextOptions t;
  t.manifest = OCR_MANIFEST;
  t.table = kind.table;
  t.text = text;
  t.height = row.height;
  t.pitch = 1.0;
  const testkit::Condition condition{"row", row.blur, row.noise, row.angle, row.tilt};
  testkit::CameraLook(t.scene, condition, static_cast<std::uint32_t>(row.seed * 7919 + 17));
  return testkit::RenderText(t);
}

TEST_F(OcrCameraScenesTest, EveryRowReadsItsText) {
  AddonReader& reader = Reader();
  const Row rows[] = {
      {&kPassport, 12, 0.8, 8, 0, 0, 1},    {&kPassport, 12, 0, 0, 0, 0, 2},     {&kPassport, 12, 0.8, 16, 0, 0, 3},
      {&kPassport, 14, 0.8, 8, 15, 0, 4},
      // Turned 15 degrees at 12 px: a few cells match two samples alike (2 and Z, B and 8 or D),
      // and the check digits choose.
      {&kPassport, 12, 0.8, 8, 15, 0, 10},  {&kPassport, 12, 0.8, 8, 15, 0, 11}, {&kPassport, 12, 0.8, 8, 15, 0, 12},
      {&kPassport, 12, 0.8, 8, 15, 0, 13},  {&kPassport, 12, 0.8, 8, 15, 0, 14}, {&kPassport, 12, 0.8, 8, -15, 0, 11},
      {&kIdCard, 12, 0.8, 8, 0, 0, 1},     {&kIdCard, 14, 0.8, 16, 0, 0, 2},
      {&kIdCard, 17, 0, 0, 0, 0, 3},        {&kIdCard, 14, 0.8, 8, 0, 20, 4},    {&kIdCard, 14, 0.8, 8, -8, 0, 5},
      {&kIdCard, 17, 1.5, 8, 0, 0, 6},      {&kIdCard, 17, 1.5, 16, 4, 0, 7},
      {&kOcrB, 12, 0.8, 8, 0, 0, 1},        {&kOcrB, 12, 0, 0, 0, 0, 2},         {&kOcrB, 12, 0.8, 16, 0, 0, 3},
      {&kOcrB, 12, 0.8, 8, 15, 0, 4},       {&kOcrB, 14, 0.8, 8, 0, 20, 5},      {&kOcrB, 17, 0.8, 8, 0, 20, 6},
      {&kOcrB, 17, 0.8, 8, -10, 0, 7},      {&kOcrA, 17, 0.8, 8, 0, 0, 1},       {&kOcrA, 14, 0, 0, 0, 0, 2},
      {&kOcrA, 17, 0.8, 8, 15, 0, 3},       {&kOcrA, 17, 0.8, 16, 0, 0, 4},
      // Turned at 12 px, a character matches a second sample about as well by profile and outline
      // (0 and B, H and 4); the edges of the profile part them.
      {&kOcrA, 12, 0.8, 8, 15, 0, 20},      {&kOcrA, 12, 0.8, 8, 15, 0, 21},     {&kOcrA, 12, 0.8, 8, 15, 0, 22},
      {&kOcrA, 12, 0.8, 8, 15, 0, 23},
      {&kIsbn, 17, 0.8, 8, 0, 0, 1},
      {&kIsbn, 17, 0, 0, 0, 0, 2},          {&kIsbn, 17, 0.8, 16, 0, 0, 3},      {&kIsbn, 14, 0.8, 8, 15, 0, 4},
      {&kIsbn, 17, 0.8, 8, 0, 20, 5},       {&kIsbn, 17, 1.5, 8, 0, 0, 6},       {&kIsbn, 17, 1.5, 8, -5, 0, 7},
      // Sharp hyphens a pixel high, which the line from the first to the last character passes beside.
      {&kIsbn, 14, 0, 0, 0, 0, 10},         {&kIsbn, 14, 0, 0, 0, 0, 11},        {&kIsbn, 14, 0, 0, 0, 0, 12},
      {&kIsbn, 12, 0, 0, 0, 0, 13},         {&kIsbn, 12, 0.8, 8, 0, 35, 9},
      // At 10 px the hyphen before the check digit leaves a wide gap: the digit is a segment of its own.
      {&kIsbn, 10, 0.8, 8, 0, 0, 30},       {&kIsbn, 10, 0.8, 8, 0, 0, 31},      {&kIsbn10, 10, 0.8, 8, 0, 0, 30},
      {&kIsbn10, 10, 0.8, 8, 0, 0, 31},
      {&kG2Slot, 12, 0.8, 8, 0, 0, 1},      {&kG2Slot, 14, 0.8, 8, 0, 0, 2},     {&kG2Slot, 14, 0, 0, 0, 0, 3},
      {&kG2Slot, 14, 0.8, 16, 0, 0, 4},     {&kG2Slot, 14, 0.8, 8, 0, 20, 5},    {&kG2Slot, 17, 0.8, 8, 0, 35, 6},
      {&kG2SlotLong, 12, 0.8, 8, 0, 0, 1},  {&kG2SlotLong, 14, 0.8, 16, 0, 0, 2}, {&kG2SlotLong, 17, 0.8, 8, 0, 20, 3},
      {&kG2SlotMarks, 12, 0.8, 8, 0, 0, 1}, {&kG2SlotMarks, 14, 0, 0, 0, 0, 2},   {&kG2SlotMarks, 17, 0.8, 16, 0, 0, 3},
  };
  for (const Row& row : rows) {
    const Kind& k = *row.kind;
    Set(k.on);
    if (k.on2 != nullptr) Set(k.on2);
    std::string text, expected;
    for (const char* line : k.lines) {
      text += (text.empty() ? "" : "\n") + std::string(line);
      expected += line;
    }
    const testkit::TextScene s = RowFrame(k, text, row);
    ASSERT_TRUE(s.ok) << s.error;
    const std::vector<AddonReader::Read>& reads = reader.Decode(s.frame);
    const std::string what = std::string(k.name) + " " + std::to_string(row.height) + " px, blur " +
                             std::to_string(row.blur) + ", noise " + std::to_string(row.noise) + ", angle " +
                             std::to_string(row.angle) + ", tilt " + std::to_string(row.tilt) + ", seed " +
                             std::to_string(row.seed);
    EXPECT_EQ(reads.size(), 1u) << what;
    if (!reads.empty()) {
      EXPECT_EQ(reads[0].second, expected) << what;
    }
    Set(k.off);
  }
}

// Frame k of a condition of the read-rate grid (scripts/scene-rates): its seed and the small shifts
// of position and angle that frame takes.
testkit::TextScene GridFrame(const Kind& kind, const std::string& text, double height, int condition, int k) {
  testkit::TextOptions t;
  t.manifest = OCR_MANIFEST;
  t.table = kind.table;
  t.text = text;
  t.height = height;
  t.pitch = 1.0;
  const testkit::Condition& c = testkit::CameraConditions()[static_cast<std::size_t>(condition)];
  testkit::CameraLook(t.scene, c, static_cast<std::uint32_t>(k * 7919 + condition * 104729 + static_cast<int>(height) * 1000));
  t.scene.centre_x += (k % 5) * 3.3 - 6.6;
  t.scene.centre_y += (k % 3) * 2.7 - 2.7;
  t.scene.angle += (k % 4) * 0.7 - 1.0;
  return testkit::RenderText(t);
}

// ISBN frames where the walk passes a sharp hyphen a pixel high without meeting it: the position
// reads as an unmatched cell, as a hyphen does.
TEST_F(OcrCameraScenesTest, IsbnHyphensTheWalkPasses) {
  AddonReader& reader = Reader();
  const struct {
    const Kind* kind;
    double height;
    int condition;  // index into testkit::CameraConditions()
    int k;
  } frames[] = {{&kIsbn10, 12, 4, 15}, {&kIsbn, 12, 12, 0}, {&kIsbn, 14, 1, 8}, {&kIsbn10, 14, 3, 7}, {&kIsbn, 14, 5, 2}};
  for (const auto& f : frames) {
    const Kind& k = *f.kind;
    Set(k.on);
    const testkit::TextScene s = GridFrame(k, k.lines[0], f.height, f.condition, f.k);
    ASSERT_TRUE(s.ok) << s.error;
    const std::vector<AddonReader::Read>& reads = reader.Decode(s.frame);
    ASSERT_EQ(reads.size(), 1u) << k.lines[0] << " condition " << f.condition << " frame " << f.k;
    EXPECT_EQ(reads[0].second, k.lines[0]) << "condition " << f.condition << " frame " << f.k;
    Set(k.off);
  }
}

// OCR-B and OCR-A lines turned 30 degrees that the line search split where no space is printed:
// the split's neighbours stand a pitch apart, and the line gives no label rather than one with a
// space ("AB 12CD34", "4006 3813").
TEST_F(OcrCameraScenesTest, ClassicLinesGetNoSpaceThatIsNotPrinted) {
  AddonReader& reader = Reader();
  const struct {
    const Kind* kind;
    const char* text;
    double height;
    int k;
  } frames[] = {{&kOcrB, "AB12CD34", 10, 27}, {&kOcrA, "40063813", 14, 11}, {&kOcrA, "XY7890ZK", 14, 30}};
  for (const auto& f : frames) {
    const Kind& k = *f.kind;
    Set(k.on);
    Set(k.on2);
    const testkit::TextScene s = GridFrame(k, f.text, f.height, 7, f.k);
    ASSERT_TRUE(s.ok) << s.error;
    for (const AddonReader::Read& read : reader.Decode(s.frame)) EXPECT_EQ(read.second, f.text) << "frame " << f.k;
    Set(k.off);
  }
}

// The first OCR G2 slot gives no label rather than a wrong one: text turned half round matches
// glyphs of its many fonts a little at every cell ("9XV11Z0Z3H" for HE2024TAX81), an E or 8
// blurred or small matches a '*' or '+' as tall as the letters ("40063*13"), and at 8-12 px an E
// reads as '(' or F, as a stem I beside its arms or with the F after it as one U ("H(2024TAX81",
// "HF2024TAX81", "KP3456U"), and a label turned a quarter round shows its edges as "II".
TEST_F(OcrCameraScenesTest, G2SlotGivesNoWrongLabel) {
  AddonReader& reader = Reader();
  const Kind kG2SlotDigits{"OCR G2 slot 1", R"("read":{"ocrg2_1":true})", nullptr, R"("read":{"ocrg2_1":false})",
                           "OCR_B", {"40063813"}};
  const Row rows[] = {
      {&kG2SlotDigits, 10, 0.8, 8, 0, 0, 11}, {&kG2SlotDigits, 10, 0, 0, 0, 0, 13},   {&kG2SlotDigits, 12, 1.5, 8, 0, 0, 14},
      {&kG2SlotDigits, 14, 1.5, 8, 0, 0, 15}, {&kG2Slot, 12, 1.5, 8, 0, 0, 19},        {&kG2Slot, 12, 0, 0, 0, 0, 22},
      {&kG2SlotLong, 14, 1.5, 8, 0, 0, 23},   {&kG2SlotLong, 12, 1.5, 8, 0, 0, 24},    {&kG2SlotLong, 10, 0.8, 8, 0, 35, 25},
      {&kG2SlotLong, 14, 0.8, 8, 180, 0, 1},  {&kG2SlotLong, 17, 0.8, 8, 180, 0, 2},   {&kG2SlotLong, 17, 0, 0, 180, 0, 3},
      {&kG2Slot, 12, 0.8, 8, 180, 0, 4},      {&kG2Slot, 14, 0.8, 16, 180, 0, 5},      {&kG2SlotDigits, 12, 0.8, 8, 180, 0, 6},
      {&kG2SlotDigits, 14, 0.8, 8, 180, 0, 7},
      {&kG2SlotLong, 10, 0.8, 8, 0, 0, 31},   {&kG2SlotLong, 10, 0.8, 0, 0, 0, 32},    {&kG2SlotLong, 10, 0.8, 16, 0, 0, 33},
      {&kG2SlotLong, 12, 0.8, 8, 0, 35, 35},  {&kG2Slot, 8, 0, 8, 0, 0, 37},           {&kG2Slot, 8, 0, 0, 0, 0, 38},
      {&kG2Slot, 10, 0.8, 8, 0, 0, 39},       {&kG2Slot, 10, 0.8, 8, 0, 35, 41},       {&kG2SlotDigits, 10, 0.8, 8, 90, 0, 43},
      {&kG2Slot, 17, 0.8, 8, 90, 0, 44},
  };
  for (const Row& row : rows) {
    const Kind& k = *row.kind;
    Set(k.on);
    const testkit::TextScene s = RowFrame(k, k.lines[0], row);
    ASSERT_TRUE(s.ok) << s.error;
    for (const AddonReader::Read& read : reader.Decode(s.frame)) {
      EXPECT_EQ(read.second, k.lines[0]) << k.lines[0] << " at " << row.height << " px, blur " << row.blur
                                         << ", noise " << row.noise << ", angle " << row.angle << ", tilt " << row.tilt;
    }
    Set(k.off);
  }
}

// A line wider than the frame cannot be known whole: at 64 px "HE2024TAX81" runs past both edges.
// The edge-tracer search read its half H as 1 and dropped the sliver of the last 1 ("1E2024TAX8");
// the fast reader, whose line search drops an outline the frame cuts, read "E2024TAX8". Shifted a
// few pixels either way, turned a degree or tilted, sharp or blurred, the slot gives no label.
TEST_F(OcrCameraScenesTest, G2SlotGivesNoLabelForALineTheFrameCuts) {
  AddonReader& reader = Reader();
  struct Cut {
    bool fast;
    double shiftX, shiftY, angle, tilt, blur, noise;
    std::uint32_t seed;
  };
  const Cut cuts[] = {
      {false, 3.3, -2.7, 1.1, 0, 0.8, 8, 87757}, {false, 3.3, -2.7, 1.1, 0, 0, 0, 1},
      {false, 3.3, -2.7, 1.1, 20, 0.8, 8, 2},    {false, 3.3, 0, 0, 0, 0.8, 16, 3},
      {false, 3.3, -2.7, 1.1, 0, 1.5, 8, 297215}, {false, 6.6, 0, 0, 0, 0.8, 8, 9},
      {true, 3.3, -2.7, 1.1, 0, 0.8, 8, 87757},  {true, -6.6, -2.7, -1.0, 0, 0.8, 8, 5},
      {true, 0, 0, 0, 0, 0.8, 8, 7},             {true, 6.6, 0, 0, 20, 0, 0, 9},
  };
  const char* const kFast = R"("code":{"ocrg2":{"ocrg2_1":{"fast_mode":true}}})";
  const char* const kEdgeTracer = R"("code":{"ocrg2":{"ocrg2_1":{"fast_mode":false}}})";
  for (const Cut& c : cuts) {
    Set(kG2SlotLong.on);
    Set(c.fast ? kFast : kEdgeTracer);
    testkit::TextOptions t;
    t.manifest = OCR_MANIFEST;
    t.table = kG2SlotLong.table;
    t.text = kG2SlotLong.lines[0];
    t.height = 64;
    t.pitch = 1.0;
    const testkit::Condition condition{"cut", c.blur, c.noise, c.angle, c.tilt};
    testkit::CameraLook(t.scene, condition, c.seed);
    t.scene.centre_x += c.shiftX;
    t.scene.centre_y += c.shiftY;
    const testkit::TextScene s = testkit::RenderText(t);
    ASSERT_TRUE(s.ok) << s.error;
    for (const AddonReader::Read& read : reader.Decode(s.frame)) {
      ADD_FAILURE() << "read " << read.second << (c.fast ? " (fast)" : "") << " shifted " << c.shiftX << ", "
                    << c.shiftY << ", angle " << c.angle << ", tilt " << c.tilt;
    }
    Set(kEdgeTracer);
    Set(kG2SlotLong.off);
  }
}


// The fast reader of the first OCR G2 slot reads a line whole or gives no label. At 17 px its line
// search stepped back from the 2 of "HE2024TAX81" into the gap between the E's arms, met nothing
// and took the 2 for the line's start: it read "2024TAX81". A character one step beyond either end
// now means the line was not found whole.
TEST_F(OcrCameraScenesTest, G2FastModeReadsTheLineWholeOrNotAtAll) {
  AddonReader& reader = Reader();
  const char* const kFast = R"("code":{"ocrg2":{"ocrg2_1":{"fast_mode":true}}})";
  const char* const kEdgeTracer = R"("code":{"ocrg2":{"ocrg2_1":{"fast_mode":false}}})";
  struct FastRow {
    Row row;
    bool reads;  // false: no label, or the whole line
  };
  const FastRow rows[] = {
      {{&kG2SlotLong, 12, 0.8, 8, 0, 0, 1}, true},  {{&kG2SlotLong, 14, 0.8, 8, 0, 0, 2}, true},
      {{&kG2SlotLong, 14, 0, 0, 0, 0, 3}, true},    {{&kG2SlotLong, 14, 0.8, 8, 15, 0, 4}, true},
      {{&kG2SlotLong, 14, 0.8, 8, 0, 20, 5}, true}, {{&kG2SlotLong, 17, 0.8, 8, 0, 35, 6}, true},
      {{&kG2Slot, 12, 0.8, 8, 0, 0, 1}, true},      {{&kG2Slot, 17, 0.8, 8, 0, 0, 2}, true},
      {{&kG2Slot, 17, 0.8, 16, 0, 0, 3}, true},     {{&kG2Slot, 14, 0.8, 8, 0, 20, 4}, true},
      {{&kG2SlotLong, 17, 0.8, 8, 0, 0, 1}, false}, {{&kG2SlotLong, 17, 0, 8, 0, 0, 2}, false},
      {{&kG2SlotLong, 17, 0.8, 0, 0, 0, 3}, false}, {{&kG2SlotLong, 17, 0.8, 16, 0, 0, 4}, false},
  };
  for (const FastRow& f : rows) {
    const Row& row = f.row;
    const Kind& k = *row.kind;
    Set(k.on);
    Set(kFast);
    const testkit::TextScene s = RowFrame(k, k.lines[0], row);
    ASSERT_TRUE(s.ok) << s.error;
    const std::vector<AddonReader::Read>& reads = reader.Decode(s.frame);
    std::ostringstream what;
    what << k.lines[0] << " (fast) at " << row.height << " px, blur " << row.blur << ", noise " << row.noise
         << ", angle " << row.angle << ", tilt " << row.tilt << ", seed " << row.seed;
    if (f.reads) {
      EXPECT_EQ(reads.size(), 1u) << what.str();
    }
    for (const AddonReader::Read& read : reads) EXPECT_EQ(read.second, k.lines[0]) << what.str();
    Set(kEdgeTracer);
    Set(k.off);
  }
}

// The fast reader of the first OCR G2 slot refuses the shapes the edge-tracer search refuses. Frames
// of the read-rate grid it labelled wrongly: an E read as '(' ("H(2024TAX81", "KP3456(F", also turned
// 30 and 45 degrees), a blurred or small 8 or 0 as '*', '+' or '@' as tall as the digits
// ("40063*13", "4006)+1)"), lines upside down ("L8XV11Z0Z3H", "KL8C9001"), and a line turned 45
// degrees whose search stopped after its fourth character ("KP34": the 5 one step on, between the 4
// and the 6 diagonally, is no label's edge). Each now gives no label or the right one; frames
// tilted 35 degrees, whose letters stand wide in their cells, still read.
TEST_F(OcrCameraScenesTest, G2FastModeGivesNoWrongLabel) {
  AddonReader& reader = Reader();
  const char* const kFast = R"("code":{"ocrg2":{"ocrg2_1":{"fast_mode":true}}})";
  const char* const kEdgeTracer = R"("code":{"ocrg2":{"ocrg2_1":{"fast_mode":false}}})";
  // The grid's payloads, frame k printing the (k % 3)-th.
  const char* const kPayloads[] = {"HE2024TAX81", "KP3456EF", "40063813"};
  enum Condition { kBase = 0, kBlur15 = 2, kRot30 = 7, kRot45 = 8, kRot180 = 11, kTilt35 = 13 };
  const struct {
    double height;
    int condition;
    int k;
    bool reads;  // true: exactly the printed line; false: that or no label
  } frames[] = {
      {10, kBase, 0, false},   {10, kBase, 1, false},   {17, kBlur15, 4, false}, {10, kRot30, 4, false},
      {10, kRot45, 4, false},  {10, kRot45, 0, false},  {8, kBase, 2, false},    {8, kBase, 4, false},
      {10, kBlur15, 4, false}, {12, kBlur15, 2, false}, {14, kBlur15, 2, false}, {10, kTilt35, 5, false},
      {10, kRot180, 0, false}, {12, kRot180, 1, false}, {14, kRot180, 0, false}, {17, kRot180, 2, false},
      {12, kRot45, 1, false},
      {14, kTilt35, 1, true},  {14, kTilt35, 2, true},  {14, kTilt35, 4, true},  {12, kBase, 2, true},
  };
  const Kind kLine{"OCR G2 slot 1", R"("read":{"ocrg2_1":true})", nullptr, R"("read":{"ocrg2_1":false})", "OCR_B", {}};
  for (const auto& f : frames) {
    Set(kLine.on);
    Set(kFast);
    const std::string text = kPayloads[f.k % 3];
    const testkit::TextScene s = GridFrame(kLine, text, f.height, f.condition, f.k);
    ASSERT_TRUE(s.ok) << s.error;
    const std::vector<AddonReader::Read>& reads = reader.Decode(s.frame);
    std::ostringstream what;
    what << text << " (fast) at " << f.height << " px, condition " << f.condition << ", frame " << f.k;
    if (f.reads) {
      EXPECT_EQ(reads.size(), 1u) << what.str();
    }
    for (const AddonReader::Read& read : reads) EXPECT_EQ(read.second, text) << what.str();
    Set(kEdgeTracer);
    Set(kLine.off);
  }
}
}  // namespace
}  // namespace camera_scenes_test
}  // namespace DEC2DZarn
