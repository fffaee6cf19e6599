// Data Matrix photographs read through the host decoding tool's path, at every quarter turn of the
// same pixels: a turn of the reader must not decide whether a label reads.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tools/decode_reader.h"

namespace data_matrix_photo_test {
namespace {

std::string Root() {
  const char* env = std::getenv("READERD_TESTDATA");
  return std::string(env != nullptr ? env : "../shared/testdata") + "/";
}

bool Exists(const std::string& path) {
  std::vector<std::uint16_t> frame;
  return imagefile::LoadFrame(path, frame);
}

struct PhotoRow {
  const char* picture;  // below the test data folder
  const char* text;
};

// Pictures that once read at some turns and not at others.
TEST(DmPhotos, FaultPicturesReadAtEveryQuarterTurn) {
  const PhotoRow rows[] = {
      {"faults/datamatrix-lost-read.png", "W004245700121"},
      // An inner clock edge fitted to a busy data column beside it; a far-edge trace that ran off
      // the edge.
      {"faults/dmre-8x120-quarter-turn.png", "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrst"},
      {"faults/datamatrix-quarter-turn.png", "1234"},
  };
  if (!Exists(Root() + rows[0].picture)) GTEST_SKIP() << "no sample photographs at " << Root();
  readerd_decode::DecodeReader reader;
  imagefile::FrameLoader loader;
  std::vector<std::uint16_t> frame;
  for (const PhotoRow& row : rows) {
    for (int turns = 0; turns < 4; ++turns) {
      ASSERT_TRUE(loader.LoadCamera(Root() + row.picture, frame, turns)) << row.picture;
      const std::vector<readerd_decode::Label> labels = reader.Decode(frame);
      EXPECT_EQ(labels.size(), 1u) << row.picture << " turned " << 90 * turns;
      if (labels.empty()) continue;
      EXPECT_EQ(labels[0].name, "Data Matrix") << row.picture << " turned " << 90 * turns;
      EXPECT_EQ(labels[0].data, row.text) << row.picture << " turned " << 90 * turns;
    }
  }
}

}  // namespace
}  // namespace data_matrix_photo_test
