// A PDF417 whose rows the bar search measures as one tall, long bar field (its start and stop
// columns are bars across every row) must still be found and read as a stacked symbol, upright or
// turned: the bar decoder alone cannot read such a field, and its failure may end the frame's search.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/scene.h"
#include "tools/decode_reader.h"

namespace stacked_field_test {
namespace {

std::string Root() {
  const char* env = std::getenv("READERD_TESTDATA");
  return std::string(env != nullptr ? env : "../shared/testdata") + "/corpus/";
}

// One read of a frame: the name and data of its only label, "-" without one.
std::string ReadOnce(readerd_decode::DecodeReader& reader, std::vector<std::uint16_t> frame) {
  const std::vector<readerd_decode::Label> labels = reader.Decode(frame);
  if (labels.empty()) return "-";
  std::string out = std::string(labels[0].name) + " " + labels[0].data;
  for (std::size_t i = 1; i < labels.size(); ++i) out += " | " + std::string(labels[i].name) + " " + labels[i].data;
  return out;
}

TEST(StackedField, DrawnPdf417ReadsAtEveryQuarterTurn) {
  const struct Row {
    const char* data;
    double module;
    int columns;   // data columns (zint's option_2)
    double blur;
    double noise;
  } rows[] = {
      {"This is PDF417", 2, 2, 0, 0},
      {"This is PDF417", 3, 2, 0, 0},
      {"ActiveBarcode", 2, 3, 0, 0},
      {"ActiveBarcode", 3, 3, 0, 0},
      {"This is PDF417", 2.5, 2, 0.5, 4},
      {"ActiveBarcode", 2.5, 3, 0, 8},
  };
  readerd_decode::DecodeReader reader;
  for (const Row& row : rows) {
    for (int quarter = 0; quarter < 4; ++quarter) {
      testkit::SceneOptions o;
      o.symbology = BARCODE_PDF417;
      o.data = row.data;
      o.option_2 = row.columns;
      o.module = row.module;
      o.angle = 90.0 * quarter;
      o.blur = row.blur;
      o.noise = row.noise;
      const testkit::Scene scene = testkit::RenderScene(o);
      ASSERT_TRUE(scene.ok) << scene.error;
      EXPECT_EQ(ReadOnce(reader, scene.frame.pixels), std::string("PDF417 ") + row.data)
          << row.data << " at " << row.module << " px, " << row.columns << " columns, blur " << row.blur
          << ", turned " << 90 * quarter;
    }
  }
}

// Photographs of such PDF417s, at the turns where they were lost once (each skipped without the corpus).
TEST(StackedField, PhotographedPdf417ReadsAtEveryQuarterTurn) {
  const struct Row {
    const char* picture;
    const char* text;
  } rows[] = {
      {"pdf417-1/01.png", "This is PDF417"},
      {"pdf417-1/03.png", "ActiveBarcode"},
      {"pdf417-2/25.png", "This is PDF417"},
  };
  readerd_decode::DecodeReader reader;
  std::vector<std::uint16_t> frame;
  for (const Row& row : rows) {
    if (!imagefile::LoadFrame(Root() + row.picture, frame, 0)) GTEST_SKIP() << "no corpus at " << Root();
    for (int turns = 0; turns < 4; ++turns) {
      ASSERT_TRUE(imagefile::LoadFrame(Root() + row.picture, frame, turns)) << row.picture;
      EXPECT_EQ(ReadOnce(reader, frame), std::string("PDF417 ") + row.text) << row.picture << " turned " << 90 * turns;
    }
  }
}

}  // namespace
}  // namespace stacked_field_test
