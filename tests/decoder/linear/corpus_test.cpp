// Real photographs: per sample set and rotation, how many images the reader's decoder reads
// correctly, against zxing-cpp on the same frames. A count that drops fails.
#include <gtest/gtest.h>

#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

#include <cstdlib>
#include <dirent.h>
#include <map>
#include <string>
#include <vector>

#include "core/decoded_label.h"
#include "engine/dec2d_types.h"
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
  if (f == nullptr) f = std::fopen((base + ".bin").c_str(), "rb");  // binary data has no text file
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

struct SetRow {
  const char* set;
  int minimum[2];  // correct reads at 0 and 180 degrees
  const char* on[2] = {nullptr, nullptr};  // command frames for this set, and those that undo them
  const char* off[2] = {nullptr, nullptr};
};

// Switched off at the factory; the photographs' texts are ASCII Telepen.
const char kTelepenOn[] = "set \"read\":{\"telepen\":true}";
const char kTelepenOff[] = "set \"read\":{\"telepen\":false}";
const char kTelepenAscii[] = "set \"code\":{\"telepen\":{\"enable_ascii_output_mode\":true}}";
const char kTelepenNumeric[] = "set \"code\":{\"telepen\":{\"enable_ascii_output_mode\":false}}";
const char kMicroPdfOn[] = "set \"read\":{\"micro_pdf417\":true,\"gs1_composite\":true}";
const char kMicroPdfOff[] = "set \"read\":{\"micro_pdf417\":false,\"gs1_composite\":false}";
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
    {"code128-1", {2, 2}}, {"code128-2", {5, 5}}, {"code128-3", {1, 0}}, {"code39-1", {2, 2}},
    {"code39-2", {0, 0}},  {"code39-3", {4, 4}},  {"code93-1", {0, 1}},  {"codabar-1", {4, 3}},
    {"codabar-2", {1, 1}}, {"itf-1", {7, 7}},     {"itf-2", {3, 3}},
    {"telepen-1", {1, 1}, {kTelepenOn, kTelepenAscii}, {kTelepenOff, kTelepenNumeric}},
    {"pdf417-1", {5, 5}}, {"pdf417-2", {13, 13}}, {"pdf417-3", {6, 7}},
    {"micropdf417-1", {4, 4}, {kMicroPdfOn}, {kMicroPdfOff}},  // zxing-cpp 1.4 reads none
};

class Corpus : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    reader = new readerd_decode::DecodeReader;
    // The expected texts keep Codabar's start and stop characters.
    reader->Command("set \"code\":{\"codabar\":{\"transmit_start_and_stop\":\"UPPER_ABCD_ABCD\"}}");
  }
  static void TearDownTestSuite() { delete reader; }
  static readerd_decode::DecodeReader* reader;
};

readerd_decode::DecodeReader* Corpus::reader = nullptr;

void ExpectCounts(readerd_decode::DecodeReader& reader, const SetRow* rows, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    const SetRow& row = rows[i];
    int ours[2] = {0, 0}, theirs[2] = {0, 0};
    for (const char* command : row.on) {
      if (command != nullptr) reader.Command(command);
    }
    for (const std::string& image : Images(row.set)) {
      std::string expected;
      std::vector<std::uint16_t> frame;
      if (!Expected(image, expected) || !readerd_decode::LoadFrame(image, frame)) continue;
      for (int rotation = 0; rotation < 2; ++rotation) {
        if (rotation == 1) readerd_decode::Rotate180(frame);
        const bool zxing = ZxingReads(frame, expected);
        theirs[rotation] += zxing;
        std::vector<std::uint16_t> copy = frame;
        const auto labels = reader.Decode(copy);
        const bool read = !labels.empty() && labels.front().data == expected;
        ours[rotation] += read;
        if (zxing && !read) std::printf("  zxing only: %s at %d\n", image.c_str(), rotation * 180);
      }
    }
    for (const char* command : row.off) {
      if (command != nullptr) reader.Command(command);
    }
    for (int rotation = 0; rotation < 2; ++rotation) {
      std::printf("%-12s %3d deg: readerd %d, zxing %d\n", row.set, rotation * 180, ours[rotation], theirs[rotation]);
      EXPECT_GE(ours[rotation], row.minimum[rotation]) << row.set << " at " << rotation * 180;
    }
  }
}

TEST_F(Corpus, ReadsAtLeastThePinnedCounts) {
  if (Images("code128-1").empty()) GTEST_SKIP() << "no corpus at " << Root();
  ExpectCounts(*reader, kSets, sizeof kSets / sizeof kSets[0]);
}

// Some pictures are digital renders without the blur a lens gives: the search samples every second pixel
// and misses edges that fall between its samples. The moving-average filter (2 x 1) gives that blur back.
TEST_F(Corpus, MovingAverageFilterReadsTheSharpRenders) {
  if (Images("code128-1").empty()) GTEST_SKIP() << "no corpus at " << Root();
  const SetRow rows[] = {{"code128-1", {3, 3}}, {"code128-3", {1, 1}}, {"code93-1", {2, 2}}};
  ASSERT_EQ(reader->Command("set \"detail_of_decoder\":{\"filters\":{\"moving_average\":{\"enable\":true,"
                            "\"diameter_x\":2,\"diameter_y\":1}}}"),
            "\x06");
  ExpectCounts(*reader, rows, sizeof rows / sizeof rows[0]);
  reader->Command("set \"detail_of_decoder\":{\"filters\":{\"moving_average\":{\"enable\":false,"
                  "\"diameter_x\":2,\"diameter_y\":2}}}");
}

// Macro PDF417: each picture of message N shows segments of it; what is read carries its segment
// record. (The texts are the whole messages, some in an ECI character set the label keeps as bytes.)
void CollectAppend(void* context, const tagDecodedLabel* label) {
  if (label->structuredAppend != nullptr) *static_cast<tagStructuredAppend*>(context) = *label->structuredAppend;
}

TEST_F(Corpus, MacroPdf417CarriesSegmentRecords) {
  if (Images("pdf417-4").empty()) GTEST_SKIP() << "no corpus at " << Root();
  int read = 0, theirs = 0;
  for (const std::string& image : Images("pdf417-4")) {
    const std::string name = image.substr(image.rfind('/') + 1);
    std::string expected;
    std::vector<std::uint16_t> frame;
    if (!readerd_decode::LoadFrame(image, frame)) continue;
    Expected(Root() + "pdf417-4/" + name.substr(0, 2) + ".png", expected);
    std::vector<std::uint8_t> grey(frame.size());
    for (std::size_t i = 0; i < frame.size(); ++i) grey[i] = static_cast<std::uint8_t>(frame[i] >> 2);
    theirs += ZXing::ReadBarcode(ZXing::ImageView(grey.data(), readerd_decode::kWidth, readerd_decode::kHeight,
                                                  ZXing::ImageFormat::Lum),
                                 ZXing::DecodeHints())
                  .isValid();
    tagStructuredAppend append{};
    const auto labels = reader->Decode(frame, false, &CollectAppend, &append);
    if (labels.empty()) {
      std::printf("  not read: %s\n", name.c_str());
      continue;
    }
    EXPECT_EQ(append.present, 1) << name;
    EXPECT_GE(append.position, 0) << name;
    if (append.total != 0) {
      EXPECT_LT(append.position, append.total) << name;
    }
    if (name == "01-01.png") {
      EXPECT_EQ(labels.front().data, expected);  // one whole message, one segment
    }
    ++read;
  }
  std::printf("pdf417-4: readerd %d with their segment records, zxing %d\n", read, theirs);
  EXPECT_GE(read, 2);
}

TEST_F(Corpus, FalsePositivesGiveNothing) {
  // With the symbologies that are off at the factory switched on as well.
  reader->Command(kRareOn);
  reader->Command(kMicroPdfOn);
  for (const char* set : {"falsepositives-1", "falsepositives-2"}) {
    for (const std::string& image : Images(set)) {
      std::vector<std::uint16_t> frame;
      if (!readerd_decode::LoadFrame(image, frame)) continue;
      for (int rotation = 0; rotation < 2; ++rotation) {
        if (rotation == 1) readerd_decode::Rotate180(frame);
        std::vector<std::uint16_t> copy = frame;
        const auto labels = reader->Decode(copy);
        EXPECT_TRUE(labels.empty()) << image << ": " << (labels.empty() ? "" : labels.front().data);
      }
    }
  }
  reader->Command(kRareOff);
  reader->Command(kMicroPdfOff);
}

}  // namespace
