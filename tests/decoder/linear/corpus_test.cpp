// Real photographs: per sample set and quarter turn, how many images the reader's decoder reads
// correctly, against zxing-cpp on the same frames. A count that drops fails.
#include <gtest/gtest.h>

#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

#include <cstdlib>
#include <dirent.h>
#include <map>
#include <string>
#include <vector>

#include "tools/decode_reader.h"

namespace {

std::string Root() {
  const char* env = std::getenv("READERD_TESTDATA");
  return std::string(env != nullptr ? env : "../shared/testdata") + "/corpus/";
}

std::vector<std::string> Images(const std::string& set) {
  std::vector<std::string> out;
  DIR* d = opendir((Root() + set).c_str());
  if (d == nullptr) return out;
  while (dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) continue;
    const std::string ext = name.substr(dot);
    if (ext == ".png" || ext == ".jpg") out.push_back(Root() + set + "/" + name);
  }
  closedir(d);
  return out;
}

bool Expected(const std::string& image, std::string& text) {
  const std::string base = image.substr(0, image.rfind('.'));
  FILE* f = std::fopen((base + ".txt").c_str(), "rb");
  if (f == nullptr) return false;
  char buffer[4096];
  const std::size_t n = std::fread(buffer, 1, sizeof buffer, f);
  std::fclose(f);
  text.assign(buffer, n);
  return true;
}

// zxing-cpp on the same 640 x 480 frame, its samples back to 8 bits.
bool ZxingReads(const std::vector<std::uint16_t>& frame, const std::string& expected) {
  std::vector<std::uint8_t> grey(frame.size());
  for (std::size_t i = 0; i < frame.size(); ++i) grey[i] = static_cast<std::uint8_t>(frame[i] >> 2);
  const ZXing::ImageView view(grey.data(), readerd_decode::kWidth, readerd_decode::kHeight, ZXing::ImageFormat::Lum);
  const ZXing::Result r = ZXing::ReadBarcode(view, ZXing::DecodeHints());
  return r.isValid() && r.text() == expected;
}

// One sample set: its correct-read minimums at 0, 90, 180 and 270 degrees, and the command frames a
// user of that symbology sends (`on`) with those that give the factory settings back (`off`).
// To add a set, add a row below: {"set-name", {m0, m90, m180, m270}, {on frames...}, {off frames...}}
// with the counts the decoder reaches now (the test prints them); a minimum of 0 is not checked.
struct SetRow {
  const char* set;
  int minimum[4];
  std::vector<const char*> on;
  std::vector<const char*> off;
};

const char kCodabarStartStop[] = "set \"code\":{\"codabar\":{\"transmit_start_and_stop\":\"UPPER_ABCD_ABCD\"}}";
const char kCodabarNoStartStop[] = "set \"code\":{\"codabar\":{\"transmit_start_and_stop\":\"NOT_TRANSMIT\"}}";
const char kFullAscii[] = "set \"code\":{\"code39\":{\"enable_full_ascii\":\"ENABLE\"}}";
const char kNoFullAscii[] = "set \"code\":{\"code39\":{\"enable_full_ascii\":\"DISABLE\"}}";
const char kTelepenOn[] = "set \"read\":{\"telepen\":true}";
const char kTelepenOff[] = "set \"read\":{\"telepen\":false}";
const char kTelepenAscii[] = "set \"code\":{\"telepen\":{\"enable_ascii_output_mode\":true}}";
const char kTelepenNumeric[] = "set \"code\":{\"telepen\":{\"enable_ascii_output_mode\":false}}";
const char kRareOn[] =
    "set \"read\":{\"telepen\":true,\"code11\":true,\"msi_plessey\":true,\"uk_plessey\":true,"
    "\"korean_postal_authority\":true}";
const char kRareOff[] =
    "set \"read\":{\"telepen\":false,\"code11\":false,\"msi_plessey\":false,\"uk_plessey\":false,"
    "\"korean_postal_authority\":false}";

// Counts as they stand; raise them as the decoders improve, never lower them.
// codabar-1 at 180: 13.png was read only while each next bar-height segment was checked against itself,
// which let a segment in the blank margin pass and widened the outer-edge fail limit from 16 to 21
// positions. Checked against the segment before it, the outer-edge search from the last segment stops
// 47 px inside the symbol: on this two-level image only 2 of its 16 sampled columns hold an edge.
const SetRow kSets[] = {
    {"code128-1", {2, 2, 2, 2}, {}, {}},
    {"code128-2", {5, 5, 5, 5}, {}, {}},
    {"code128-3", {1, 0, 0, 1}, {}, {}},
    {"code39-1", {2, 1, 2, 1}, {}, {}},
    {"code39-2", {1, 1, 1, 1}, {kFullAscii}, {kNoFullAscii}},
    {"code39-3", {4, 4, 4, 4}, {}, {}},
    {"code93-1", {0, 1, 1, 1}, {}, {}},
    {"codabar-1", {4, 4, 3, 5}, {kCodabarStartStop}, {kCodabarNoStartStop}},
    {"codabar-2", {1, 1, 1, 1}, {kCodabarStartStop}, {kCodabarNoStartStop}},
    {"itf-1", {7, 7, 7, 7}, {}, {}},
    {"itf-2", {3, 3, 3, 3}, {}, {}},
    {"telepen-1", {1, 1, 1, 1}, {kTelepenOn, kTelepenAscii}, {kTelepenOff, kTelepenNumeric}},
};

// The picture in quarter turns: upside down is the fitted frame turned round; on its side, the picture
// is turned before it is fitted, as a camera held that way would take it.
bool LoadTurned(const std::string& image, int turn, std::vector<std::uint16_t>& frame) {
  if (!readerd_decode::LoadFrame(image, frame, turn % 2)) return false;
  if (turn >= 2) readerd_decode::Rotate180(frame);
  return true;
}

bool HaveCorpus() { return !Images("code128-1").empty(); }

class Corpus : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { reader = new readerd_decode::DecodeReader; }
  static void TearDownTestSuite() { delete reader; }
  void SetUp() override {
    if (!HaveCorpus()) GTEST_SKIP() << "no sample photographs at " << Root() << " (set READERD_TESTDATA)";
  }
  static readerd_decode::DecodeReader* reader;
};

readerd_decode::DecodeReader* Corpus::reader = nullptr;

void ExpectCounts(readerd_decode::DecodeReader& reader, const SetRow* rows, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    const SetRow& row = rows[i];
    int ours[4] = {}, theirs[4] = {};
    for (const char* command : row.on) {
      EXPECT_EQ(reader.Command(command), "\x06") << command;
    }
    for (const std::string& image : Images(row.set)) {
      std::string expected;
      if (!Expected(image, expected)) continue;
      for (int turn = 0; turn < 4; ++turn) {
        std::vector<std::uint16_t> frame;
        if (!LoadTurned(image, turn, frame)) continue;
        const bool zxing = ZxingReads(frame, expected);
        theirs[turn] += zxing;
        const auto labels = reader.Decode(frame);
        const bool read = !labels.empty() && labels.front().data == expected;
        ours[turn] += read;
        if (zxing && !read) std::printf("  zxing only: %s at %d\n", image.c_str(), turn * 90);
      }
    }
    for (const char* command : row.off) {
      EXPECT_EQ(reader.Command(command), "\x06") << command;
    }
    for (int turn = 0; turn < 4; ++turn) {
      std::printf("%-12s %3d deg: readerd %d, zxing %d\n", row.set, turn * 90, ours[turn], theirs[turn]);
      if (row.minimum[turn] > 0) {
        EXPECT_GE(ours[turn], row.minimum[turn]) << row.set << " at " << turn * 90;
      }
    }
  }
}

TEST_F(Corpus, ReadsAtLeastThePinnedCounts) { ExpectCounts(*reader, kSets, sizeof kSets / sizeof kSets[0]); }

// Some pictures are digital renders without the blur a lens gives: the search samples every second pixel
// and misses edges that fall between its samples. The moving-average filter (2 x 1) gives that blur back.
TEST_F(Corpus, MovingAverageFilterReadsTheSharpRenders) {
  const SetRow rows[] = {{"code128-1", {3, 2, 3, 1}, {}, {}},
                         {"code128-3", {1, 1, 1, 1}, {}, {}},
                         {"code93-1", {2, 1, 2, 1}, {}, {}}};
  ASSERT_EQ(reader->Command("set \"detail_of_decoder\":{\"filters\":{\"moving_average\":{\"enable\":true,"
                            "\"diameter_x\":2,\"diameter_y\":1}}}"),
            "\x06");
  ExpectCounts(*reader, rows, sizeof rows / sizeof rows[0]);
  reader->Command("set \"detail_of_decoder\":{\"filters\":{\"moving_average\":{\"enable\":false,"
                  "\"diameter_x\":2,\"diameter_y\":2}}}");
}

TEST_F(Corpus, FalsePositivesGiveNothing) {
  // With the symbologies that are off at the factory switched on as well.
  reader->Command(kRareOn);
  int pictures = 0;
  for (const char* set : {"falsepositives-1", "falsepositives-2"}) {
    for (const std::string& image : Images(set)) {
      for (int turn = 0; turn < 4; ++turn) {
        std::vector<std::uint16_t> frame;
        if (!LoadTurned(image, turn, frame)) continue;
        pictures += turn == 0;
        const auto labels = reader->Decode(frame);
        EXPECT_TRUE(labels.empty()) << image << " at " << turn * 90 << ": "
                                    << (labels.empty() ? "" : labels.front().data);
      }
    }
  }
  reader->Command(kRareOff);
  EXPECT_GT(pictures, 0) << "no pictures in the false-positive sets";
}

}  // namespace
