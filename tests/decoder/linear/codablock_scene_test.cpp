// Codablock F symbols read whole from camera-like frames with the factory settings and Codablock F
// switched on: every row must be found beside the first one read, whichever row that is.
#include <gtest/gtest.h>
#include <zint.h>

#include <cstdio>
#include <string>
#include <vector>

#include "imagefile/load_frame.h"
#include "support/camera.h"
#include "support/image_io.h"
#include "support/scene.h"
#include "tools/decode_reader.h"

namespace codablock_scene_test {
namespace {

// Menu-label-shaped texts of 32 and 33 bytes: seven rows of the same width, their rows differing
// only in a few characters.
const char* const kItems[] = {" ZW ", " EFY ", " EH1 "};

std::string Payload(const char* item) { return std::string("@MENU_ZARN@ZZ@") + item + "@ZZ@NRAZ_UNEM@"; }

// Sizes (pixels per module) at which each of the camera kit's conditions reads every symbol.
struct Row {
  const char* condition;
  std::vector<double> sizes;
};

const Row kRows[] = {
    {"base", {2, 2.5, 3, 4}}, {"noise0", {2.5, 3.5}},{"noise16", {2.5, 4}}, {"sharp_clean", {1.5}},
    {"blur0", {2.5}},         {"blur1.5", {3, 4}},   {"rot45", {2}},        {"rot90", {2.5}},
    {"rot180", {3}},          {"tilt35", {3}},
};

const testkit::Condition* Find(const char* name) {
  for (const testkit::Condition& c : testkit::CameraConditions()) {
    if (std::string(c.name) == name) return &c;
  }
  return nullptr;
}

struct Reader : ::testing::Test {
  readerd_decode::DecodeReader reader;
  void SetUp() override { ASSERT_EQ(reader.Command(R"(set "read":{"codablock_f":true})"), "\x06"); }
};

void ExpectOneCodablock(const std::vector<readerd_decode::Label>& labels, const std::string& payload,
                        const std::string& what) {
  ASSERT_EQ(labels.size(), 1u) << what << (labels.empty() ? ": no code found" : ": " + Describe(labels[0]));
  EXPECT_EQ(labels[0].symbology, 41u) << what;
  EXPECT_EQ(labels[0].data, payload) << what;
  EXPECT_EQ(labels[0].aim, "]O4") << what;
}

TEST_F(Reader, EveryRowOfCameraFrames) {
  std::uint32_t seed = 1;
  for (const Row& row : kRows) {
    const testkit::Condition* condition = Find(row.condition);
    ASSERT_NE(condition, nullptr) << row.condition;
    for (double size : row.sizes) {
      for (const char* item : kItems) {
        testkit::SceneOptions o;
        o.symbology = BARCODE_CODABLOCKF;
        o.data = Payload(item);
        o.module = size;
        o.quiet_zone = 10;
        testkit::CameraLook(o, *condition, seed++);
        testkit::Scene s = testkit::RenderScene(o);
        ASSERT_TRUE(s.ok) << s.error;
        char what[96];
        std::snprintf(what, sizeof what, "\"%s\" %s at %.1f px", item, row.condition, size);
        ExpectOneCodablock(reader.Decode(s.frame.pixels), o.data, what);
      }
    }
  }
}

// Rows of 38 and more columns in code set C carry more digits than a row's store holds: such a
// symbol is not read, and none of its rows may come out as a label of its own.
TEST_F(Reader, RowsTooLongForTheRowStoreGiveNoLabel) {
  std::string digits;
  for (int i = 0; i < 240; ++i) digits += static_cast<char>('0' + i % 10);
  std::uint32_t seed = 7;
  for (int columns : {38, 42}) {
    for (double size : {1.1, 1.2, 1.3}) {
      testkit::SceneOptions o;
      o.symbology = BARCODE_CODABLOCKF;
      o.data = digits;
      o.option_2 = columns;
      o.module = size;
      o.quiet_zone = 10;
      testkit::CameraLook(o, testkit::CameraConditions()[0], seed++);
      testkit::Scene s = testkit::RenderScene(o);
      ASSERT_TRUE(s.ok) << s.error;
      for (const readerd_decode::Label& l : reader.Decode(s.frame.pixels)) {
        ADD_FAILURE() << columns << " columns at " << size << " px: " << Describe(l);
      }
    }
  }
}

// zint's own drawing with its quiet zones, as a user hands it to the host tools: two or four pixels
// a module, enlarged and softened by the loader as a camera would see the label.
TEST_F(Reader, EveryRowOfZintDrawings) {
  for (int scale : {1, 2}) {
    for (const char* item : kItems) {
      const std::string payload = Payload(item);
      zint_symbol* symbol = ZBarcode_Create();
      symbol->symbology = BARCODE_CODABLOCKF;
      symbol->output_options |= BARCODE_QUIET_ZONES;
      symbol->scale = static_cast<float>(scale);
      const int error = ZBarcode_Encode_and_Buffer(
          symbol, reinterpret_cast<const unsigned char*>(payload.data()), static_cast<int>(payload.size()), 0);
      ASSERT_LT(error, ZINT_ERROR) << symbol->errtxt;
      imagefile::Frame drawing;
      drawing.width = symbol->bitmap_width;
      drawing.height = symbol->bitmap_height;
      drawing.pixels.assign(static_cast<std::size_t>(drawing.width) * drawing.height, 0);
      for (std::size_t i = 0; i < drawing.pixels.size(); ++i) drawing.pixels[i] = symbol->bitmap[3 * i] * 4;
      ZBarcode_Delete(symbol);
      const std::string path = ::testing::TempDir() + "codablock_drawing.pgm";
      ASSERT_TRUE(imagefile::WritePgm(drawing, path));
      std::vector<std::uint16_t> frame;
      ASSERT_TRUE(imagefile::LoadCameraFrame(path, frame));
      std::remove(path.c_str());
      ExpectOneCodablock(reader.Decode(frame), payload, "\"" + std::string(item) + "\" at zint scale " +
                                                            std::to_string(scale));
    }
  }
}

}  // namespace
}  // namespace codablock_scene_test
