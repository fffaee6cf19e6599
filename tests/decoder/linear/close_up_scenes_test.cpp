// Symbols held close: zint's own pictures, perfectly sharp, with modules of 4-8 pixels, fitted into the
// frame as readerd-decode shows a picture, so that the symbol fills most of it; perfectly sharp
// symbols whose every edge falls between the lines the search samples; stacked DataBar and MicroPDF417
// filling the frame. Through the whole decoder with the factory settings (and the family's own switch
// where it is off): each must read, and read right.
#include <gtest/gtest.h>
#include <zint.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "imagefile/load_frame.h"
#include "support/camera.h"
#include "support/scene.h"
#include "tools/decode_reader.h"

namespace close_up_scenes_test {
namespace {

struct Picture {
  const char* name;
  int symbology;
  const char* data;
  float scale;   // zint's: 1 is two pixels a module
  float height;  // modules; 0: zint's own
};

// A perfectly sharp edge between two lines the search lays beside the bars was seen by none of them,
// and runs without bars were counted in pixels, not in the symbol's elements: each of these gave "no
// code found" where blurred copies read.
const Picture kPictures[] = {
    {"Code 128, 4 px a module, 20 modules high", BARCODE_CODE128, "ABCDEFGHIJ", 2, 20},
    {"Code 128, 4 px a module, 30 modules high", BARCODE_CODE128, "ABCDEFGHIJ", 2, 30},
    {"Code 128, 4 px a module, 50 modules high", BARCODE_CODE128, "ABCDEFGHIJ", 2, 50},
    {"Code 128 digits, 5 px a module", BARCODE_CODE128, "0123456789012", 2.5f, 0},
    {"Code 128 digits, 6 px a module", BARCODE_CODE128, "0123456789012", 3, 0},
    {"Code 128 digits, 8 px a module", BARCODE_CODE128, "0123456789012", 4, 0},
};

std::string Draw(const Picture& p, const std::string& path) {
  zint_symbol* symbol = ZBarcode_Create();
  symbol->symbology = p.symbology;
  symbol->scale = p.scale;
  if (p.height > 0) symbol->height = p.height;
  snprintf(symbol->outfile, sizeof symbol->outfile, "%s", path.c_str());
  const int error = ZBarcode_Encode_and_Print(symbol, reinterpret_cast<const unsigned char*>(p.data), 0, 0);
  const std::string text = error >= ZINT_ERROR ? symbol->errtxt : "";
  ZBarcode_Delete(symbol);
  return text;
}

TEST(CloseUpScenes, SharpPicturesWithLargeModulesRead) {
  const char* tmp = std::getenv("TMPDIR");
  const std::string path = std::string(tmp != nullptr ? tmp : "/tmp") + "/close_up_" + std::to_string(getpid()) + ".png";
  readerd_decode::DecodeReader reader;
  for (const Picture& p : kPictures) {
    const std::string error = Draw(p, path);
    ASSERT_EQ(error, "") << p.name;
    std::vector<std::uint16_t> frame;
    ASSERT_TRUE(imagefile::LoadCameraFrame(path, frame)) << p.name;
    const std::vector<readerd_decode::Label> labels = reader.Decode(frame);
    if (labels.size() != 1u) {
      ADD_FAILURE() << p.name << ": " << labels.size() << " labels";
      continue;
    }
    EXPECT_EQ(labels[0].name, "Code 128") << p.name;
    EXPECT_EQ(labels[0].data, p.data) << p.name;
  }
  std::remove(path.c_str());
}

// The thirteen digits with their check digit, as the label sends them after "01".
std::string WithCheck(const std::string& digits) {
  int sum = 0;
  for (std::size_t i = 0; i < digits.size(); ++i) sum += (digits[i] - '0') * ((digits.size() - i) % 2 == 1 ? 3 : 1);
  return digits + static_cast<char>('0' + (10 - sum % 10) % 10);
}

const testkit::Condition* CameraCondition(const std::string& name) {
  for (const testkit::Condition& c : testkit::CameraConditions()) {
    if (name == c.name) return &c;
  }
  return nullptr;
}

struct DataBarRow {
  const char* digits;
  double module;
  double angle;
  std::uint32_t seed;
  double shiftX = 0, shiftY = 0;  // the symbol's centre off the frame's
};

// Each GS1 DataBar of the table, drawn in the named camera condition and turned further by the row's
// angle, must read right.
template <std::size_t N>
void ExpectDataBarRead(int symbology, const char* condition, const DataBarRow (&rows)[N]) {
  const testkit::Condition* look = CameraCondition(condition);
  ASSERT_NE(look, nullptr) << condition;
  readerd_decode::DecodeReader reader;
  for (const DataBarRow& r : rows) {
    testkit::SceneOptions o;
    o.symbology = symbology;
    o.data = r.digits;
    o.module = r.module;
    testkit::CameraLook(o, *look, r.seed);
    o.angle += r.angle;
    o.centre_x += r.shiftX;
    o.centre_y += r.shiftY;
    testkit::Scene s = testkit::RenderScene(o);
    ASSERT_TRUE(s.ok) << s.error;
    const std::vector<readerd_decode::Label> labels = reader.Decode(s.frame.pixels);
    if (labels.size() != 1u) {
      ADD_FAILURE() << r.digits << " at " << r.module << " px, seed " << r.seed << ": " << labels.size() << " labels";
      continue;
    }
    EXPECT_EQ(labels[0].data, "01" + WithCheck(r.digits)) << r.module << " px, seed " << r.seed;
  }
}

// A stacked DataBar held close and perfectly sharp; every frame of this table gave "no code found".
// The probe squares along the search's lines hold few strong samples, so several are pooled, and the
// pool reaches over the row ends and the separator, whose edges run across the bars: such a seed gave
// two directions and was dropped. A row's bars measure as one tall field that the stacked search
// skips, and the stacked search does not join rows whose elements are wider than its sections
// (1234567890123 at 7.9 and 8.5 px). The label's border, a few pixels inside the frame, made a row that
// ends on the paper look cut off by the frame (the last three rows).
TEST(CloseUpScenes, SharpStackedDataBarFillingTheFrameReads) {
  const DataBarRow rows[] = {
      {"0200123456789", 6.0, -0.7, 1},   {"0950110153000", 7.1, 0.6, 8},    {"0200123456789", 7.8, 0.0, 29},
      {"0012345678905", 6.6, 0.3, 71},   {"0950110153000", 8.3, -0.4, 148}, {"1234567890123", 6.3, 0.6, 218},
      {"0950110153000", 8.5, 0.2, 232}, {"0012345678905", 6.2, 0.7, 267},  {"1234567890123", 7.9, -0.7, 526},
      {"1234567890123", 8.5, -0.4, 778},  {"1234567890123", 8.8, 0.1, 78},   {"0950110153000", 8.6, -0.3, 512},
      {"0012345678905", 8.5, -0.4, 1303},
  };
  ExpectDataBarRead(BARCODE_DBAR_STK, "sharp_clean", rows);
}

// GS1 DataBar held close and perfectly sharp, turned a little. The lines the search lays beside the
// bars run along the nearest searched direction, so a bar turned a degree from it crosses each line
// over one stretch only and no line counted as across an edge: the walk stopped inside the symbol's
// sparse end, short of its last bars. Every frame of this table gave "no code found".
TEST(CloseUpScenes, SharpDataBarTurnedALittleReads) {
  const DataBarRow rows[] = {
      {"0614141999996", 5.1, -1.3, 795}, {"0614141999996", 5.2, 1.1, 595}, {"1234567890123", 4.6, -1.2, 748},
      {"0950110153000", 5.1, -1.5, 232}, {"1234567890123", 4.6, -1.2, 293}, {"0614141999996", 4.4, 1.3, 144},
      {"0614141999996", 5.1, 1.3, 297},  {"1234567890123", 4.7, -1.2, 736},
  };
  ExpectDataBarRead(BARCODE_DBAR_OMN, "sharp_clean", rows);
}

// GS1 DataBar filling the frame, its label's border a little inside the frame's edge: beyond the last
// bar the walk crossed the bar-free ground and the border, then met the frame and took the symbol as
// cut off there and left it undecoded. Both frames gave "no code found".
TEST(CloseUpScenes, SharpDataBarEndingInsideTheFrameReads) {
  const DataBarRow rows[] = {{"0614141999996", 5.0, 0.0, 249}, {"0614141999996", 5.3, -0.3, 151}};
  ExpectDataBarRead(BARCODE_DBAR_OMN, "sharp_clean", rows);
}

// A stacked DataBar turned a quarter and filling the frame's height: each row's walk crossed the
// ground past the row's end, then the label's border right at the frame's edge, and met the frame
// with no run left since that border, so the row was taken as cut off and not decoded. Every frame
// of this table gave "no code found".
TEST(CloseUpScenes, StackedDataBarTurnedAQuarterFillingTheFrameReads) {
  const DataBarRow rows[] = {{"0614141999996", 6.5, -0.6, 973},
                             {"1234567890123", 6.6, 1.0, 550},
                             {"0950110153000", 6.4, -0.7, 91},
                             {"0614141999996", 6.5, 0.1, 196}};
  ExpectDataBarRead(BARCODE_DBAR_STK, "rot90", rows);
}

// Stacked DataBars held close whose wide elements broke the search. Probe squares inside one wide
// element hold no edge at all and ended the pooled series, which then never gathered samples enough
// for a direction (the first four: not one seed); a pool reaching over both rows found the cross
// direction the stronger; a stacked region with no bar field in it was never given to the bar
// decoder; a row's field ended in a finder's wide space, up to nine modules, more than four of its
// mean elements; a row found only by the search around the seed was never joined to the row beside
// it. Every frame of this table gave "no code found".
TEST(CloseUpScenes, StackedDataBarWithWideElementsHeldCloseReads) {
  const DataBarRow sharp[] = {
      {"0200123456789", 8.5, 0.0, 805},   {"1234567890123", 7.0, 0.0, 1402}, {"0950110153000", 7.8, 0.4, 164},
      {"0012345678905", 8.2, 0.4, 1978},  {"0614141999996", 8.0, 0.2, 1778}, {"0012345678905", 8.0, 0.2, 87},
      {"0950110153000", 8.2, -0.4, 1198}, {"0012345678905", 5.1, 0.6, 1132}, {"1234567890123", 6.9, -0.6, 1564},
      {"1234567890123", 5.8, 0.1, 99},    {"1234567890123", 6.8, 0.5, 1783}, {"1234567890123", 6.9, 0.7, 419},
  };
  ExpectDataBarRead(BARCODE_DBAR_STK, "sharp_clean", sharp);
  const DataBarRow tilted[] = {
      {"1234567890123", 8.7, -0.1, 95}, {"0200123456789", 7.7, 0.7, 1492}, {"0200123456789", 7.8, 0.8, 1095}};
  ExpectDataBarRead(BARCODE_DBAR_STK, "tilt20", tilted);
}

// Stacked DataBars held close, sharp, whose search left only a row cut in two or the separator: a
// row's wide dark element stopped the walk from either side, leaving two fields on one line that each
// gave "seen" (read together now, with the row beside them); a field found on the separator between
// the rows of a stacked region, a sixteenth of its height (the bar decoder now reads the region's
// rows). Both gave "no code found"; the frames are scene-rates' close-ups.
TEST(CloseUpScenes, StackedDataBarRowCutInTwoOrFoundAtItsSeparatorReads) {
  const DataBarRow rows[] = {{"9543497403519", 6.184570, -0.3, 567240, -6.6, 2.7},
                             {"4132516291186", 8.071187, -0.3, 537564, -3.3, 0}};
  ExpectDataBarRead(BARCODE_DBAR_STK, "sharp_clean", rows);
}

// The search from a seed found a stacked region over a stacked DataBar held close, and the PDF417
// decoder saw something in it but read nothing; the seeds set aside for after the search plan lay in
// that region and were passed over as searched, though no bar field had been searched there.
TEST(CloseUpScenes, StackedDataBarInARegionThePdf417DecoderSawReads) {
  const DataBarRow rows[] = {{"0012345678905", 7.9, 0.3, 203},
                             {"0012345678905", 7.9, 0.3, 35},
                             {"0012345678905", 7.4, -0.4, 1440},
                             {"0012345678905", 7.9, -0.7, 1438}};
  ExpectDataBarRead(BARCODE_DBAR_STK, "sharp_clean", rows);
}

// A sharp GS1 DataBar held close, turned a degree: the UPC/EAN reader took the right half of its
// bars, after a finder's wide space, for a UPC-E whose six characters ran from 2.3 to 5.5 pixels a
// module, and the DataBar went out as UPC-E "6561383". It must read as the DataBar it is.
TEST(CloseUpScenes, SharpDataBarIsNoUpcE) {
  const testkit::Condition* sharp = CameraCondition("sharp_clean");
  ASSERT_NE(sharp, nullptr);
  testkit::SceneOptions o;
  o.symbology = BARCODE_DBAR_OMN;
  o.data = "5795866131324";
  o.module = 4.901176;
  testkit::CameraLook(o, *sharp, 834486);
  o.centre_x = 326.6;
  o.centre_y = 237.3;
  o.angle = 1.1;
  testkit::Scene s = testkit::RenderScene(o);
  ASSERT_TRUE(s.ok) << s.error;
  readerd_decode::DecodeReader reader;
  ASSERT_EQ(reader.Command(R"(set "read":{"gs1_databar":true,"gs1_databar_limited":true,"gs1_databar_expanded":true})")
                .substr(0, 1),
            "\x06");
  const std::vector<readerd_decode::Label> labels = reader.Decode(s.frame.pixels, true);
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0].name, "GS1 DataBar");
  EXPECT_EQ(labels[0].data, "01" + WithCheck(o.data));
}

// DataBar Expanded perfectly sharp at two pixels a module, upright and turned every quarter, its edges
// on either side of the pixel pairs the search samples. The heights stop at a finder's wide element,
// and the walk on to the symbol's end, its lines a step of 2 apart, saw none of the remaining edges:
// it ended inside the bars, cutting the guard bar, and these frames gave "no code found".
TEST(CloseUpScenes, SharpDataBarExpandedAtTwoPixelsReadsEveryQuarterTurn) {
  const testkit::Condition* sharp = CameraCondition("sharp_clean");
  ASSERT_NE(sharp, nullptr);
  struct Row {
    const char* data;  // as zint takes it
    const char* sent;  // as the label sends it
  };
  const Row rows[] = {
      {"[01]90012345678908[3202]009999", "01900123456789083202009999"},
      {"[01]90012345678908[3103]001750", "01900123456789083103001750"},
      {"[01]92109876543213[3103]000000", "01921098765432133103000000"},
      {"[10]1098-1234", "101098-1234"},
      {"[01]90012345678908[3203]032767", "01900123456789083203032767"},
      {"[10]123456A12345678", "10123456A12345678"},
  };
  readerd_decode::DecodeReader reader;
  for (const Row& r : rows) {
    for (const int angle : {0, 90, 180, 270}) {
      for (const double shift : {0.0, 1.0}) {
        testkit::SceneOptions o;
        o.symbology = BARCODE_DBAR_EXP;
        o.input_mode = GS1_MODE;
        o.data = r.data;
        o.module = 2.0;
        testkit::CameraLook(o, *sharp, 1);
        o.angle = angle;
        o.centre_x += shift;
        o.centre_y += shift;
        testkit::Scene s = testkit::RenderScene(o);
        ASSERT_TRUE(s.ok) << s.error;
        const std::vector<readerd_decode::Label> labels = reader.Decode(s.frame.pixels);
        const std::string where = std::string(r.data) + " turned " + std::to_string(angle) + ", moved " +
                                  std::to_string(static_cast<int>(shift)) + " px";
        if (labels.size() != 1u) {
          ADD_FAILURE() << where << ": " << labels.size() << " labels";
          continue;
        }
        EXPECT_EQ(labels[0].data, r.sent) << where;
      }
    }
  }
}

// MicroPDF417 of an even number of rows held close: the middle line across the region the search
// found runs along the border between two rows, where the row address patterns of both blur into
// one another, and no row address column was found. Each of these gave "no code found".
TEST(CloseUpScenes, MicroPdf417WithARowBorderAtItsMiddleReads) {
  struct Row {
    int columns, length;
    const char* condition;
    unsigned seed;
    double module;
    int shift;  // the frame's small offsets and turn, as scene-rates draws them
  };
  const Row rows[] = {
      {2, 10, "noise0", 1, 7.5, 0},      {2, 10, "noise0", 2, 7.5, 0}, {2, 10, "noise0", 3, 7.5, 0},
      {2, 10, "noise0", 4, 7.5, 0},      {2, 10, "sharp_clean", 2, 7.5, 0}, {2, 10, "sharp_clean", 3, 7.5, 0},
      {3, 25, "noise0", 3, 7.5, 0},      {3, 25, "noise0", 4, 7.5, 0}, {4, 45, "noise0", 1, 6.0, 2},
  };
  readerd_decode::DecodeReader reader;
  reader.Command("set \"read\":{\"micro_pdf417\":true}");
  for (const Row& r : rows) {
    const testkit::Condition* look = CameraCondition(r.condition);
    ASSERT_NE(look, nullptr) << r.condition;
    testkit::SceneOptions o;
    o.symbology = BARCODE_MICROPDF417;
    o.option_2 = r.columns;
    for (int i = 0; i < r.length; ++i) o.data += static_cast<char>('A' + (i * 7 + r.seed * 3 + r.columns) % 26);
    o.quiet_zone = 4;
    testkit::CameraLook(o, *look, r.seed);
    o.centre_x += r.shift * 3.3 - 3.3;
    o.centre_y += r.shift * 2.7 - 2.7;
    o.angle += r.shift * 0.7 - 0.7;
    o.module = r.module;
    testkit::Scene s = testkit::RenderScene(o);
    ASSERT_TRUE(s.ok) << s.error;
    SCOPED_TRACE(testing::Message() << r.columns << " columns, " << s.rows << " rows, " << r.condition << ", seed "
                                    << r.seed);
    EXPECT_EQ(s.rows % 2, 0);
    const std::vector<readerd_decode::Label> labels = reader.Decode(s.frame.pixels);
    if (labels.size() != 1u) {
      ADD_FAILURE() << labels.size() << " labels";
      continue;
    }
    EXPECT_EQ(labels[0].name, "MicroPDF417");
    EXPECT_EQ(labels[0].data, o.data);
  }
}

}  // namespace
}  // namespace close_up_scenes_test
