// Pictures that made the OCR readings invent text, through the decode entry with the settings that
// did it: tiles of matrix-symbol shapes give no OCR label (skipped without the test data); and drawn
// frames of tiled print read with two OCR readings on together give none either.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "imagefile/load_frame.h"
#include "tools/decode_reader.h"

namespace ocr_fault_pictures_test {
namespace {

std::string Faults() {
  const char* env = std::getenv("READERD_TESTDATA");
  return std::string(env != nullptr ? env : "../shared/testdata") + "/faults/";
}

// The same switches off again: the settings are the process's, and each case turns on its own.
std::string Off(std::string command) {
  for (std::size_t at; (at = command.find("true")) != std::string::npos;) command.replace(at, 4, "false");
  return command;
}

TEST(OcrFaultPictures, TilesOfSymbolShapesAreNoText) {
  struct Case {
    const char* file;
    const char* settings;
    const char* why;
  };
  const Case cases[] = {
      // Damaged Han Xin symbols: two finder corners taken for brackets round two pieces of modules of
      // unequal heights ("[70]"); e13b on added the line.
      {"ocr-damaged-hanxin-read-as-address.png",
       R"(set "read":{"japan_street_address_code":true,"e13b":true,"chinese_sensible_code":true})", "street address"},
      {"ocr-damaged-hanxin-read-as-address.png", R"(set "read":{"japan_street_address_code":true,"e13b":true})",
       "street address"},
      // Solid L shapes in rows read as a line of one digit.
      {"ocr-l-shapes-read-as-text.png", R"(set "read":{"ms_gothic":true,"ms_mincho":true})", "MS fonts"},
  };
  int present = 0;
  for (const Case& c : cases) {
    std::vector<std::uint16_t> frame;
    if (!imagefile::LoadFrame(Faults() + c.file, frame)) continue;
    ++present;
    readerd_decode::DecodeReader reader;
    ASSERT_EQ(reader.Command(c.settings).substr(0, 1), "\x06") << c.settings;
    for (const readerd_decode::Label& label : reader.Decode(frame)) {
      ADD_FAILURE() << c.file << " (" << c.why << "): " << readerd_decode::Describe(label);
    }
    ASSERT_EQ(reader.Command(Off(c.settings)).substr(0, 1), "\x06");
  }
  if (present == 0) GTEST_SKIP() << "no fault pictures at " << Faults() << " (set READERD_TESTDATA)";
}

// A 640 x 480 frame of 10-bit samples, ink where `ink` says so, paper elsewhere.
std::vector<std::uint16_t> Tiled(const std::function<bool(int x, int y)>& ink) {
  std::vector<std::uint16_t> frame(640 * 480);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) frame[static_cast<std::size_t>(y * 640 + x)] = ink(x, y) ? 160 : 820;
  return frame;
}

// Rows of rings, of square finder-like rings, of solid L shapes and of short bar stubs: each cuts into
// cells that some font's digit matches ("0000...", "2222...", "1111..."), with the readings that had
// invented text from them on together.
// Rows of short bar stubs (a crop of a cost frame, kept with the tests): MS Mincho read two pairs of
// stubs as "11 11" with MS Gothic on too; the stubs are far wider for their height than its 1s.
TEST(OcrFaultPictures, BarStubsAreNoOnes) {
  std::vector<std::uint16_t> frame;
  ASSERT_TRUE(imagefile::LoadFrame(std::string(OCR_TEST_DATA) + "/bar-stubs-read-as-ms-mincho.png", frame));
  readerd_decode::DecodeReader reader;
  const std::string both = R"(set "read":{"ms_gothic":true,"ms_mincho":true})";
  ASSERT_EQ(reader.Command(both).substr(0, 1), "\x06");
  for (const readerd_decode::Label& label : reader.Decode(frame)) ADD_FAILURE() << readerd_decode::Describe(label);
  ASSERT_EQ(reader.Command(Off(both)).substr(0, 1), "\x06");
}

TEST(OcrFaultPictures, ReadingsTogetherInventNoTextFromTiledPrint) {
  struct Pattern {
    const char* name;
    std::function<bool(int, int)> ink;
  };
  const Pattern patterns[] = {
      {"rings 3 px", [](int x, int y) {
         const int dx = x % 40 - 20, dy = y % 40 - 20;
         const double d = std::sqrt(static_cast<double>(dx * dx + dy * dy));
         return d < 18 && static_cast<int>(d / 3) % 2 == 0;
       }},
      {"rings 5 px", [](int x, int y) {
         const int dx = x % 60 - 30, dy = y % 60 - 30;
         const double d = std::sqrt(static_cast<double>(dx * dx + dy * dy));
         return d < 25 && static_cast<int>(d / 5) % 2 == 0;
       }},
      {"square rings", [](int x, int y) {
         const int u = x % 32 - 14, v = y % 32 - 14;
         const int r = std::abs(u) > std::abs(v) ? std::abs(u) : std::abs(v);
         return r < 14 && (r / 2) % 2 == 0;
       }},
      {"L shapes", [](int x, int y) {
         const int u = x % 26, v = y % 26;
         return (u >= 3 && u < 5 && v >= 3 && v < 20) || (v >= 18 && v < 20 && u >= 3 && u < 18);
       }},
      {"bar stubs", [](int x, int y) { return x % 8 < 4 && y % 10 < 6; }},
  };
  const char* const pairs[] = {
      R"("ms_gothic":true,"ms_mincho":true)",
      R"("ms_mincho":true,"e13b":true)",
      R"("japan_street_address_code":true,"e13b":true,"chinese_sensible_code":true)",
      R"("japan_street_address_code":true,"ms_mincho":true)",
      R"("ocrb":true,"ocra":true)",
      R"("dynamic_font":true,"ms_gothic":true)",
  };
  for (const char* pair : pairs) {
    readerd_decode::DecodeReader reader;
    ASSERT_EQ(reader.Command(std::string("set \"read\":{") + pair + "}").substr(0, 1), "\x06") << pair;
    for (const Pattern& p : patterns) {
      std::vector<std::uint16_t> frame = Tiled(p.ink);
      for (const readerd_decode::Label& label : reader.Decode(frame)) {
        ADD_FAILURE() << p.name << " with " << pair << ": " << readerd_decode::Describe(label);
      }
    }
    ASSERT_EQ(reader.Command(Off(std::string("set \"read\":{") + pair + "}")).substr(0, 1), "\x06");
  }
}

}  // namespace
}  // namespace ocr_fault_pictures_test
