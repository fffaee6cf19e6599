// Pictures that made the OCR readings invent text, through the decode entry with the settings that
// did it: tiles of matrix-symbol shapes give no OCR label. Skipped without the test data.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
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
  }
  if (present == 0) GTEST_SKIP() << "no fault pictures at " << Faults() << " (set READERD_TESTDATA)";
}

}  // namespace
}  // namespace ocr_fault_pictures_test
