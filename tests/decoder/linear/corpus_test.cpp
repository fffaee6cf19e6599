// Real photographs: per sample set and quarter turn, how many images the reader's decoder reads
// correctly, against zxing-cpp on the same frames. A count that drops fails.
#include <gtest/gtest.h>

#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <iconv.h>
#include <map>
#include <string>
#include <vector>

#include "support/image_io.h"
#include "core/decoded_label.h"
#include "engine/dec2d_types.h"
#include "tools/decode_reader.h"

namespace corpus_test {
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

// zxing-cpp's texts in the photographs' form: UPC-A with the leading zero, UPC-E expanded to UPC-A,
// an add-on directly after the main digits, GS1 AIs without brackets.
std::string AsUpcA(const ZXing::Result& r) {
  std::string t;
  for (char c : r.text()) {
    if (c != ' ' && c != '(' && c != ')') t += c;  // an add-on parted off by a space; GS1 AIs in brackets
  }
  if (r.format() == ZXing::BarcodeFormat::UPCA) return "0" + t;
  if (r.format() != ZXing::BarcodeFormat::UPCE || t.size() < 8) return t;
  const std::string d = t.substr(1, 6), tail = t.substr(8);
  std::string body;
  switch (d[5]) {
    case '0': case '1': case '2': body = d.substr(0, 2) + d[5] + "0000" + d.substr(2, 3); break;
    case '3': body = d.substr(0, 3) + "00000" + d.substr(3, 2); break;
    case '4': body = d.substr(0, 4) + "00000" + d[4]; break;
    default: body = d.substr(0, 5) + "0000" + d[5]; break;
  }
  return "0" + t.substr(0, 1) + body + t[7] + tail;
}

// zxing-cpp on the same 640 x 480 frame, its samples back to 8 bits.
bool ZxingReads(const std::vector<std::uint16_t>& frame, const std::string& expected, bool addons) {
  static std::vector<std::uint8_t> grey;  // kept across calls: a fresh buffer per frame is paged in anew
  grey.resize(frame.size());
  // Through pointers: per pixel, the vector's checked accessors cost more than the read itself.
  const std::uint16_t* from = frame.data();
  std::uint8_t* to = grey.data();
  for (std::size_t i = 0, n = frame.size(); i < n; ++i) to[i] = static_cast<std::uint8_t>(from[i] >> 2);
  const ZXing::ImageView view(grey.data(), imagefile::kWidth, imagefile::kHeight, ZXing::ImageFormat::Lum);
  ZXing::DecodeHints hints;
  if (addons) hints.setEanAddOnSymbol(ZXing::EanAddOnSymbol::Read);
  const ZXing::Result r = ZXing::ReadBarcode(view, hints);
  return r.isValid() && AsUpcA(r) == expected;
}

// A quarter turn: the turned frame is scaled by 3/4 to fit and centred on its border colour.
void Rotate90(const std::vector<std::uint16_t>& frame, std::vector<std::uint16_t>& out) {
  const int w = imagefile::kWidth, h = imagefile::kHeight;
  static std::vector<std::uint16_t> turned;
  turned.resize(frame.size());
  // In tiles: column by column the writes would stride through the whole frame.
  constexpr int kTile = 32;
  const std::uint16_t* from = frame.data();
  std::uint16_t* to = turned.data();
  for (int y0 = 0; y0 < h; y0 += kTile) {
    for (int x0 = 0; x0 < w; x0 += kTile) {
      const int y1 = std::min(h, y0 + kTile), x1 = std::min(w, x0 + kTile);
      for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) to[static_cast<std::size_t>(x) * h + (h - 1 - y)] = from[static_cast<std::size_t>(y) * w + x];
      }
    }
  }
  const int sw = h * h / w, sh = h;
  const std::vector<std::uint16_t> small = imagefile::ScaleDown(turned, h, w, sw, sh);
  out.assign(frame.size(), imagefile::BorderColour(turned, h, w));
  const int left = (w - sw) / 2;
  for (int y = 0; y < sh; ++y) {
    std::copy_n(small.data() + static_cast<std::size_t>(y) * sw, sw, out.data() + static_cast<std::size_t>(y) * w + left);
  }
}

// The frame at 0, 180, 90 and 270 degrees, into buffers kept across pictures.
void FourTurns(const std::vector<std::uint16_t>& frame, std::vector<std::uint16_t> (&frames)[4]) {
  frames[0].assign(frame.begin(), frame.end());
  frames[1].assign(frame.begin(), frame.end());
  imagefile::Rotate180(frames[1]);
  Rotate90(frames[0], frames[2]);
  Rotate90(frames[1], frames[3]);
}

// One sample set: its correct-read minimums at 0, 180, 90 and 270 degrees, and up to two command
// frames a user of that symbology sends (`on`) with those that give the factory settings back (`off`).
// To add a set, add a row {"set-name", {m0, m180, m90, m270}, {on...}, {off...}} with the counts the
// decoder reaches now (the test prints them); a minimum of 0 is not checked, so pin every count above 0.
struct SetRow {
  const char* set;
  int minimum[4];
  const char* on[2] = {nullptr, nullptr};
  const char* off[2] = {nullptr, nullptr};
};

// Switched off at the factory; the photographs' texts are ASCII Telepen.
const char kFullAscii[] = "set \"code\":{\"code39\":{\"enable_full_ascii\":\"ENABLE\"}}";
const char kNoFullAscii[] = "set \"code\":{\"code39\":{\"enable_full_ascii\":\"DISABLE\"}}";
const char kTelepenOn[] = "set \"read\":{\"telepen\":true}";
const char kTelepenOff[] = "set \"read\":{\"telepen\":false}";
const char kTelepenAscii[] = "set \"code\":{\"telepen\":{\"enable_ascii_output_mode\":true}}";
const char kTelepenNumeric[] = "set \"code\":{\"telepen\":{\"enable_ascii_output_mode\":false}}";
const char kMicroPdfOn[] = "set \"read\":{\"micro_pdf417\":true,\"gs1_composite\":true}";
const char kMicroPdfOff[] = "set \"read\":{\"micro_pdf417\":false,\"gs1_composite\":false}";
const char kRareOn[] =
    "set \"read\":{\"telepen\":true,\"code11\":true,\"msi_plessey\":true,\"uk_plessey\":true,"
    "\"korean_postal_authority\":true,\"data_matrix_ecc000_140\":true,\"maxi_code\":true}";
const char kRareOff[] =
    "set \"read\":{\"telepen\":false,\"code11\":false,\"msi_plessey\":false,\"uk_plessey\":false,"
    "\"korean_postal_authority\":false,\"data_matrix_ecc000_140\":false,\"maxi_code\":false}";

// The photographs' texts carry UPC-A's leading zero and give UPC-E as UPC-A; the -extension sets
// hold add-ons.
const char kAddonsOn[] =
    "set \"read\":{\"upc_a_addon2\":true,\"upc_a_addon5\":true,\"ean13_addon2\":true,\"ean13_addon5\":true}";
const char kAddonsOff[] =
    "set \"read\":{\"upc_a_addon2\":false,\"upc_a_addon5\":false,\"ean13_addon2\":false,\"ean13_addon5\":false}";

// Counts as they stand; raise them as the decoders improve, never lower them.
// codabar-1 at 180: 13.png was read only while each next bar-height segment was checked against itself,
// which let a segment in the blank margin pass and widened the outer-edge fail limit from 16 to 21
// positions. Checked against the segment before it, the outer-edge search from the last segment stops
// 47 px inside the symbol: on this two-level image only 2 of its 16 sampled columns hold an edge.
const SetRow kSets[] = {
    {"code128-1", {2, 2, 3, 3}}, {"code128-2", {5, 5, 5, 5}}, {"code128-3", {1, 0, 1, 1}}, {"code39-1", {2, 2, 2, 2}},
    {"code39-2", {1, 1, 0, 0}, {kFullAscii}, {kNoFullAscii}},  {"code39-3", {4, 4, 4, 4}},  {"code93-1", {0, 1, 2, 2}},  {"codabar-1", {4, 3, 5, 5}},
    {"codabar-2", {1, 1, 1, 1}}, {"itf-1", {7, 7, 5, 5}},     {"itf-2", {3, 3, 3, 3}},
    {"telepen-1", {1, 1, 2, 1}, {kTelepenOn, kTelepenAscii}, {kTelepenOff, kTelepenNumeric}},
    // Where zxing-cpp reads and we do not: ean13-1/25 at 180 and 29 at 0, ean8-1/3 (lines ending inside
    // the candidate region), upce-3 (below). upca-3 at 0: 11.png (crumpled foil) was read while the
    // characters were split by raw widths; split by noise weights no line gives its 12 characters
    // (character 11 reads 5, 7 or 8 across the lines) - the weights gain 25 reads at 0 degrees elsewhere.
    // ean13-2/23.png shows 9784872348880, which we read, while its text file says 9780804816632.
    // ean13-2/25.png (zxing-cpp reads none) is read by fewer than the factory redundancy's lines since a
    // character's module sizes are taken in the window the next one is judged in; that change ends
    // the wrong reads of doubtful 7s as 1s (see the end-to-end tests). upca-3/13 at 90 read only while a
    // doubtful character that the next one contradicted took its rival split; failing the line instead
    // ends a single-line misread of ean13-4/19 (7 read as 1, seen with redundancy 0 or 1).
    {"ean13-1", {5, 5, 6, 6}}, {"ean13-2", {8, 8, 8, 8}}, {"ean13-3", {3, 3, 3, 3}}, {"ean13-4", {10, 10, 8, 8}},
    {"ean8-1", {3, 3, 4, 4}},  {"upca-1", {2, 2, 2, 2}},  {"upca-2", {14, 14, 13, 14}},  {"upca-3", {3, 3, 2, 3}},
    {"upca-4", {6, 6, 6, 6}},  {"upca-5", {8, 8, 10, 8}},  {"upce-1", {1, 1, 1, 1}},  {"upce-2", {4, 4, 6, 5}},
    // upce-3: the printed text stands closer than the nine modules asked after the UPC-E guard; with a
    // quiet zone of 3 most pictures read, and some turned 90 degrees read another number.
    {"upce-3", {0, 0, 0, 0}},
    {"ean13-extension-1", {2, 2, 2, 2}, {kAddonsOn}, {kAddonsOff}},
    {"upca-extension-1", {3, 3, 2, 2}, {kAddonsOn}, {kAddonsOff}},
    {"rss14-1", {6, 6, 6, 7}}, {"rss14-2", {0, 1, 2, 0}}, {"databarltd-1", {1, 1, 1, 1}},
    // Most expanded pictures are sharp renders (see the moving-average test below); turned a quarter
    // and scaled they read. Four carry a needless latch after an FNC1 (read as meant since the latch
    // is skipped where only that gives element strings).
    {"rssexpanded-1", {3, 1, 14, 14}}, {"rssexpanded-2", {3, 3, 3, 3}}, {"rssexpanded-3", {7, 4, 52, 54}},
    {"rssexpandedstacked-1", {2, 0, 31, 31}}, {"rssexpandedstacked-2", {1, 1, 0, 0}},
    {"pdf417-1", {6, 6, 5, 5}}, {"pdf417-2", {13, 13, 13, 13}}, {"pdf417-3", {6, 7, 6, 6}},
    {"micropdf417-1", {4, 4, 4, 4}, {kMicroPdfOn}, {kMicroPdfOff}},  // zxing-cpp 1.4 reads none
};

class Corpus : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    reader = new readerd_decode::DecodeReader;
    // The expected texts keep Codabar's start and stop characters.
    reader->Command("set \"code\":{\"codabar\":{\"transmit_start_and_stop\":\"UPPER_ABCD_ABCD\"}}");
    reader->Command("set \"code\":{\"upc_a\":{\"transmit_leading_digit\":true}}");
    reader->Command("set \"code\":{\"upc_e\":{\"transmit_as_upc_a\":true}}");
  }
  static void TearDownTestSuite() { delete reader; }
  void SetUp() override {
    if (Images("code128-1").empty()) GTEST_SKIP() << "no sample photographs at " << Root() << " (set READERD_TESTDATA)";
  }
  static readerd_decode::DecodeReader* reader;
};

readerd_decode::DecodeReader* Corpus::reader = nullptr;

const int kDegrees[4] = {0, 180, 90, 270};

// camera: each picture as readerd-decode shows it (LoadCameraFrame, turned before it is fitted),
// else centred unchanged and the frame turned.
void ExpectCounts(readerd_decode::DecodeReader& reader, const SetRow* rows, std::size_t n, bool camera = false) {
  for (std::size_t i = 0; i < n; ++i) {
    const SetRow& row = rows[i];
    int ours[4] = {}, theirs[4] = {};
    for (const char* command : row.on) {
      if (command != nullptr) reader.Command(command);
    }
    std::vector<std::uint16_t> frame, frames[4], copy;
    for (const std::string& image : Images(row.set)) {
      std::string expected;
      if (!Expected(image, expected) || !imagefile::LoadFrame(image, frame)) continue;
      if (!camera) FourTurns(frame, frames);
      for (int rotation = 0; camera && rotation < 4; ++rotation) {
        const int quarterTurns[4] = {0, 2, 1, 3};
        ASSERT_TRUE(imagefile::LoadCameraFrame(image, frames[rotation], quarterTurns[rotation])) << image;
      }
      for (int rotation = 0; rotation < 4; ++rotation) {
        const std::vector<std::uint16_t>& shown = frames[rotation];
        // zxing-cpp 1.4 fails an assertion of its own on a UPC-E frame at 270 degrees: asked at three.
        const bool zxing = rotation < 3 && ZxingReads(shown, expected, row.on[0] == kAddonsOn);
        theirs[rotation] += zxing;
        copy.assign(shown.begin(), shown.end());
        const auto labels = reader.Decode(copy);
        const bool read = !labels.empty() && labels.front().data == expected;
        ours[rotation] += read;
        if (zxing && !read) std::printf("  zxing only: %s at %d\n", image.c_str(), kDegrees[rotation]);
      }
    }
    for (const char* command : row.off) {
      if (command != nullptr) reader.Command(command);
    }
    for (int rotation = 0; rotation < 4; ++rotation) {
      std::printf("%-12s %3d deg: readerd %d, zxing %d\n", row.set, kDegrees[rotation], ours[rotation], theirs[rotation]);
      if (row.minimum[rotation] > 0) {
        EXPECT_GE(ours[rotation], row.minimum[rotation]) << row.set << " at " << kDegrees[rotation];
      }
    }
  }
}

TEST_F(Corpus, ReadsAtLeastThePinnedCounts) {
  ExpectCounts(*reader, kSets, sizeof kSets / sizeof kSets[0]);
}

// Some pictures are digital renders without the blur a lens gives: the search samples every second pixel
// and misses edges that fall between its samples. The moving-average filter (2 x 1) gives that blur back.
TEST_F(Corpus, MovingAverageFilterReadsTheSharpRenders) {
  const SetRow rows[] = {{"code128-1", {3, 3, 3, 3}}, {"code128-3", {1, 1, 1, 1}}, {"code93-1", {2, 2, 2, 2}}, {"rssexpanded-1", {15, 14, 14, 16}},
                         {"rssexpanded-3", {54, 56, 52, 54}}, {"rssexpandedstacked-1", {18, 23, 31, 30}}};
  ASSERT_EQ(reader->Command("set \"detail_of_decoder\":{\"filters\":{\"moving_average\":{\"enable\":true,"
                            "\"diameter_x\":2,\"diameter_y\":1}}}"),
            "\x06");
  ExpectCounts(*reader, rows, sizeof rows / sizeof rows[0]);
  reader->Command("set \"detail_of_decoder\":{\"filters\":{\"moving_average\":{\"enable\":false,"
                  "\"diameter_x\":2,\"diameter_y\":2}}}");
}

// The same sharp renders, and tight crops, shown as the reader's camera would see them (readerd-decode,
// the stand-in camera): on their paper, enlarged and softened, they read without a filter.
TEST_F(Corpus, CameraViewReadsTheSharpRendersAndTightCrops) {
  const SetRow rows[] = {{"rssexpanded-1", {17, 17, 16, 16}}, {"rssexpanded-3", {57, 58, 54, 57}},
                         {"rssexpandedstacked-1", {30, 29, 25, 28}}, {"rss14-2", {1, 2, 2, 2}},
                         {"ean8-1", {4, 4, 4, 4}}, {"upce-2", {5, 6, 6, 6}}, {"qrcode-5", {8, 8, 8, 8}}};
  ExpectCounts(*reader, rows, sizeof rows / sizeof rows[0], true);
}

// Macro PDF417: each picture of message N shows segments of it; what is read carries its segment
// record. (The texts are the whole messages, some in an ECI character set the label keeps as bytes.)
void CollectAppend(void* context, const tagDecodedLabel* label) {
  if (label->structuredAppend != nullptr) *static_cast<tagStructuredAppend*>(context) = *label->structuredAppend;
}

TEST_F(Corpus, MacroPdf417CarriesSegmentRecords) {
  int read = 0, theirs = 0;
  for (const std::string& image : Images("pdf417-4")) {
    const std::string name = image.substr(image.rfind('/') + 1);
    std::string expected;
    std::vector<std::uint16_t> frame;
    if (!imagefile::LoadFrame(image, frame)) continue;
    Expected(Root() + "pdf417-4/" + name.substr(0, 2) + ".png", expected);
    std::vector<std::uint8_t> grey(frame.size());
    for (std::size_t i = 0; i < frame.size(); ++i) grey[i] = static_cast<std::uint8_t>(frame[i] >> 2);
    theirs += ZXing::ReadBarcode(ZXing::ImageView(grey.data(), imagefile::kWidth, imagefile::kHeight,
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
  std::vector<std::uint16_t> frame, frames[4], copy;
  for (const char* set : {"falsepositives-1", "falsepositives-2"}) {
    for (const std::string& image : Images(set)) {
      if (!imagefile::LoadFrame(image, frame)) continue;
      FourTurns(frame, frames);
      for (int rotation = 0; rotation < 4; ++rotation) {
        copy.assign(frames[rotation].begin(), frames[rotation].end());
        const auto labels = reader->Decode(copy);
        EXPECT_TRUE(labels.empty()) << image << " at " << kDegrees[rotation] << ": "
                                    << (labels.empty() ? "" : labels.front().data);
      }
    }
  }
  reader->Command(kRareOff);
  reader->Command(kMicroPdfOff);
}

// QR Code and Micro QR at 0, 90 and 180 degrees. The label keeps the symbol's bytes; the texts of
// qrcode-2 are UTF-8 of Shift JIS data, so the label is compared after a CP932 conversion.
std::string FromCp932(const std::string& bytes) {
  iconv_t cd = iconv_open("UTF-8", "CP932");
  if (cd == reinterpret_cast<iconv_t>(-1)) return bytes;
  std::string out(bytes.size() * 4 + 4, '\0');
  char* in = const_cast<char*>(bytes.data());
  char* to = &out[0];
  std::size_t inLeft = bytes.size(), outLeft = out.size();
  const std::size_t r = iconv(cd, &in, &inLeft, &to, &outLeft);
  iconv_close(cd);
  if (r == static_cast<std::size_t>(-1)) return bytes;
  out.resize(out.size() - outLeft);
  return out;
}

// The picture turned a quarter clockwise and fitted into the frame as LoadFrame fits it.
bool LoadFrameTurned(const std::string& path, std::vector<std::uint16_t>& frame) {
  testkit::Frame image;
  if (!testkit::LoadImageFile(path, image) || image.width <= 0 || image.height <= 0) return false;
  const int w = image.height, h = image.width;
  std::vector<std::uint16_t> turned(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) turned[static_cast<std::size_t>(y) * w + x] = image.At(y, image.height - 1 - x);
  }
  int sw = w, sh = h;
  std::vector<std::uint16_t> scaled = turned;
  if (w > imagefile::kWidth || h > imagefile::kHeight) {
    const bool wide = static_cast<std::int64_t>(w) * imagefile::kHeight >= static_cast<std::int64_t>(h) * imagefile::kWidth;
    sw = wide ? imagefile::kWidth : std::max(1, static_cast<int>(static_cast<std::int64_t>(w) * imagefile::kHeight / h));
    sh = wide ? std::max(1, static_cast<int>(static_cast<std::int64_t>(h) * imagefile::kWidth / w)) : imagefile::kHeight;
    scaled = imagefile::ScaleDown(turned, w, h, sw, sh);
  }
  frame.assign(static_cast<std::size_t>(imagefile::kWidth) * imagefile::kHeight,
               imagefile::BorderColour(scaled, sw, sh));
  const int ox = (imagefile::kWidth - sw) / 2, oy = (imagefile::kHeight - sh) / 2;
  for (int y = 0; y < sh; ++y) {
    for (int x = 0; x < sw; ++x) {
      frame[static_cast<std::size_t>(y + oy) * imagefile::kWidth + x + ox] = scaled[static_cast<std::size_t>(y) * sw + x];
    }
  }
  return true;
}

// Each picture of the rows' sets at 0, 90 and 180 degrees through reader, the correct reads counted
// beside zxing-cpp's and held to the pinned minimum. matches(label text, expected) says a read is
// correct; withOwn also lists the pictures only readerd reads, with what it read.
struct AngleRow {
  const char* set;
  int minimum[3];  // correct reads at 0, 90 and 180 degrees
};

template <typename Matches>
void ExpectThreeAngles(readerd_decode::DecodeReader& reader, const AngleRow* rows, std::size_t n, Matches matches,
                       bool withOwn = false) {
  for (std::size_t i = 0; i < n; ++i) {
    const AngleRow& row = rows[i];
    int ours[3] = {0, 0, 0}, theirs[3] = {0, 0, 0};
    for (const std::string& image : Images(row.set)) {
      std::string expected;
      if (!Expected(image, expected)) continue;
      for (int rotation = 0; rotation < 3; ++rotation) {
        std::vector<std::uint16_t> frame;
        if (!(rotation == 1 ? LoadFrameTurned(image, frame) : imagefile::LoadFrame(image, frame))) continue;
        if (rotation == 2) imagefile::Rotate180(frame);
        const bool zxing = ZxingReads(frame, expected, false);
        theirs[rotation] += zxing;
        const auto labels = reader.Decode(frame);
        const bool read = !labels.empty() && matches(labels.front().data, expected);
        ours[rotation] += read;
        if (withOwn && zxing != read) {
          std::printf("  %s: %s at %d%s\n", zxing ? "zxing only" : "readerd only", image.c_str(), rotation * 90,
                      labels.empty() ? "" : (" read as " + labels.front().data.substr(0, 40)).c_str());
        } else if (zxing && !read) {
          std::printf("  zxing only: %s at %d\n", image.c_str(), rotation * 90);
        }
      }
    }
    for (int rotation = 0; rotation < 3; ++rotation) {
      std::printf("%-13s %3d deg: readerd %d, zxing %d\n", row.set, rotation * 90, ours[rotation], theirs[rotation]);
      EXPECT_GE(ours[rotation], row.minimum[rotation]) << row.set << " at " << rotation * 90;
    }
  }
}

bool SameText(const std::string& read, const std::string& expected) { return read == expected; }

TEST_F(Corpus, QrCodesAtThreeAnglesAtLeastAsPinned) {
  const AngleRow rows[] = {{"qrcode-1", {5, 5, 5}}, {"qrcode-2", {20, 20, 20}}, {"qrcode-3", {9, 9, 9}},
                          {"qrcode-4", {12, 10, 11}}, {"qrcode-5", {7, 7, 7}}, {"qrcode-6", {7, 7, 7}},
                          {"microqrcode-1", {4, 4, 4}}};
  reader->Command("set \"read\":{\"micro_qr\":true}");
  ExpectThreeAngles(*reader, rows, sizeof rows / sizeof rows[0], [](const std::string& read, const std::string& expected) {
    return read == expected || FromCp932(read) == expected;
  });
  // The Model 1 photograph says so in its identifier.
  {
    std::vector<std::uint16_t> frame;
    ASSERT_TRUE(imagefile::LoadFrame(Root() + "qrcode-2/qr-model-1.png", frame));
    const auto labels = reader->Decode(frame);
    ASSERT_FALSE(labels.empty());
    EXPECT_EQ(labels.front().aim, "]Q0");
  }
  // Structured append without texts: every picture is one of four symbols with parity 95.
  for (const std::string& image : Images("qrcode-7")) {
    std::vector<std::uint16_t> frame;
    ASSERT_TRUE(imagefile::LoadFrame(image, frame));
    const auto labels = reader->Decode(frame);
    ASSERT_FALSE(labels.empty()) << image;
    EXPECT_EQ(labels.front().structuredAppend[0], 1) << image;
    EXPECT_EQ(labels.front().structuredAppend[1], 95) << image;
    EXPECT_EQ(labels.front().structuredAppend[2], 4) << image;
  }
  reader->Command("set \"read\":{\"micro_qr\":false}");
}

// Data Matrix at 0, 90 and 180 degrees with the factory settings.
TEST_F(Corpus, DataMatrixAtThreeAnglesAtLeastAsPinned) {
  // datamatrix-3/dm-9 is sheared to diagonals of 2:1, the most an outline may have: the traced
  // clock edges put it a fraction of a pixel beyond.
  const AngleRow rows[] = {{"datamatrix-1", {1, 1, 1}}, {"datamatrix-2", {6, 6, 6}}, {"datamatrix-3", {5, 5, 5}},
                           {"datamatrix-5", {1, 1, 0}}};
  ExpectThreeAngles(*reader, rows, sizeof rows / sizeof rows[0], SameText);
}

// MaxiCode (off at the factory) at 0, 90 and 180 degrees: the text, the AIM identifier that zxing-cpp
// gives upright, and the structured-append record of the second of three symbols.
TEST_F(Corpus, MaxiCodeAtThreeAngles) {
  ASSERT_EQ(reader->Command("set \"read\":{\"maxi_code\":true}"), "\x06");
  struct MaxiRow {
    const char* name;
    const char* aim;
    std::int32_t append[4];  // present, parity, total, position
    bool camera;             // a tight crop at about three pixels a module: shown as the camera sees it
  };
  // MODE5.png holds a mode 2 symbol, as zxing-cpp says too.
  const MaxiRow rows[] = {{"MODE3.png", "]U1", {0, 0, 0, 0}, false},
                          {"MODE5.png", "]U1", {0, 0, 0, 0}, false},
                          {"mode5-sequence2of3.png", "]U0", {1, 0, 3, 1}, true}};
  int found = 0, reads[3] = {0, 0, 0};
  for (const MaxiRow& row : rows) {
    const std::string image = Root() + "maxicode-1/" + row.name;
    std::string expected;
    if (!Expected(image, expected)) continue;
    ++found;
    for (int rotation = 0; rotation < 3; ++rotation) {
      std::vector<std::uint16_t> frame;
      if (row.camera) {
        ASSERT_TRUE(imagefile::LoadCameraFrame(image, frame, rotation)) << image;
      } else {
        ASSERT_TRUE(rotation == 1 ? LoadFrameTurned(image, frame) : imagefile::LoadFrame(image, frame)) << image;
        if (rotation == 2) imagefile::Rotate180(frame);
      }
      if (rotation == 0) {
        std::vector<std::uint8_t> grey(frame.size());
        for (std::size_t i = 0; i < frame.size(); ++i) grey[i] = static_cast<std::uint8_t>(frame[i] >> 2);
        ZXing::DecodeHints hints;
        hints.setFormats(ZXing::BarcodeFormat::MaxiCode);
        const ZXing::Result r = ZXing::ReadBarcode(
            ZXing::ImageView(grey.data(), imagefile::kWidth, imagefile::kHeight, ZXing::ImageFormat::Lum), hints);
        std::printf("  zxing upright %s: %s %s\n", row.name, r.isValid() ? "read" : "none", r.symbologyIdentifier().c_str());
      }
      const auto labels = reader->Decode(frame);
      if (labels.empty()) {
        std::printf("  not read: %s at %d\n", row.name, rotation * 90);
        continue;
      }
      ++reads[rotation];
      const readerd_decode::Label& l = labels.front();
      EXPECT_EQ(l.data, expected) << row.name << " at " << rotation * 90;
      EXPECT_EQ(l.aim, row.aim) << row.name << " at " << rotation * 90;
      EXPECT_EQ(l.codeId, 'v');
      EXPECT_EQ(l.symbology, 38u);
      for (int i = 0; i < 4; ++i) EXPECT_EQ(l.structuredAppend[i], row.append[i]) << row.name << " word " << i;
    }
  }
  // No texts: what reads is printed and its count pinned.
  int read = 0;
  for (const std::string& image : Images("maxicode-2")) {
    std::vector<std::uint16_t> frame;
    if (!imagefile::LoadFrame(image, frame)) continue;
    const auto labels = reader->Decode(frame);
    if (labels.empty()) continue;
    ++read;
    std::printf("  %s: %s %s\n", image.c_str(), labels.front().aim.c_str(), labels.front().data.c_str());
  }
  reader->Command("set \"read\":{\"maxi_code\":false}");
  if (found == 0) GTEST_SKIP() << "no MaxiCode pictures at " << Root();
  // Every picture reads at every angle.
  const int pinned[3] = {3, 3, 3};
  for (int rotation = 0; rotation < 3; ++rotation) EXPECT_GE(reads[rotation], pinned[rotation]) << rotation * 90;
  EXPECT_EQ(read, 3);
}

// Aztec at 0, 90 and 180 degrees with runes on: every picture's text (the mixed-ECI symbol its
// bytes as the formatter gives them back from the escapes), beside zxing-cpp's count.
TEST_F(Corpus, AztecAtThreeAnglesAtLeastAsPinned) {
  // aztec-1 misses: #217 and the compact reader initialisation symbol are drawn at one pixel per
  // module (zxing-cpp reads the latter half turned); Z1-sequence4of7 closes its message ID in
  // Digit mode ("Z1 "), which the header rules refuse (zxing-cpp reads it).
  const AngleRow rows[] = {{"aztec-1", {10, 10, 10}}, {"aztec-2", {8, 8, 8}}};
  reader->Command("set \"read\":{\"aztec_runes\":true}");
  ExpectThreeAngles(*reader, rows, sizeof rows / sizeof rows[0], SameText, true);
  reader->Command("set \"read\":{\"aztec_runes\":false}");
}

}  // namespace
}  // namespace corpus_test
#undef ZX_USE_UTF8
