// Fault pictures of a symbol beside other print, read through the host decoding tool's path: each
// reads as it does alone on the same spot (its twin picture), through the camera path and as it is.
// The print's candidates must not spend what the symbol's candidate needs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tools/decode_reader.h"

namespace beside_print_pictures_test {
namespace {

std::string Root() {
  const char* env = std::getenv("READERD_TESTDATA");
  return std::string(env != nullptr ? env : "../shared/testdata") + "/";
}

TEST(BesidePrintPictures, SymbolReadsAsItsTwinAlone) {
  struct Row {
    const char* picture;
    const char* alone;
  };
  const Row rows[] = {
      {"faults/clutter-datamatrix-beside-grid.png", "faults/clutter-datamatrix-beside-grid-alone.png"},
      {"faults/clutter-pdf417-beside-text.png", "faults/clutter-pdf417-beside-text-alone.png"},
      {"faults/clutter-aztec-beside-grid.png", "faults/clutter-aztec-beside-grid-alone.png"},
  };
  std::vector<std::uint16_t> frame;
  if (!imagefile::LoadFrame(Root() + rows[0].picture, frame)) GTEST_SKIP() << "no sample photographs at " << Root();
  readerd_decode::DecodeReader reader;
  imagefile::FrameLoader loader;
  for (const Row& row : rows) {
    for (const bool camera : {true, false}) {
      ASSERT_TRUE(camera ? loader.LoadCamera(Root() + row.alone, frame) : loader.Load(Root() + row.alone, frame));
      const std::vector<readerd_decode::Label> alone = reader.Decode(frame);
      ASSERT_EQ(alone.size(), 1u) << row.alone;
      ASSERT_TRUE(camera ? loader.LoadCamera(Root() + row.picture, frame) : loader.Load(Root() + row.picture, frame));
      const std::vector<readerd_decode::Label> labels = reader.Decode(frame);
      ASSERT_EQ(labels.size(), 1u) << row.picture << (camera ? " (camera path)" : " (as it is)");
      EXPECT_EQ(labels[0].name, alone[0].name) << row.picture;
      EXPECT_EQ(labels[0].data, alone[0].data) << row.picture;
    }
  }
}

}  // namespace
}  // namespace beside_print_pictures_test
