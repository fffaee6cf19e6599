// Pictures that once gave a wrong label, and drawn frames that show the same: a read is the symbol's
// own text or nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "imagefile/load_frame.h"
#include "support/scene.h"
#include "tools/decode_reader.h"

namespace wrong_label_scenes_test {
namespace {

// Every family the reader reads switched on, as the sample pictures are shown.
const char kEveryFamily[] =
    R"(set "read":{"code11":true,"matrix2of5":true,"msi_plessey":true,"uk_plessey":true,"telepen":true,)"
    R"("korean_postal_authority":true,"codablock_f":true,"ean13_addon5":true,"micro_pdf417":true,"dot_code":true,)"
    R"("maxi_code":true,"chinese_sensible_code":true,"postnet":true,"planet":true,"intelligent_mail_barcode":true,)"
    R"("japanese_postal":true,"netherlands_kix":true,"uk_postal_customer_code":true,"uk_postal_mail_mark":true,)"
    R"("australian_postal":true,"machine_readable_passports":true,"isbn":true,"win_product_key":true})";

std::string Faults() {
  const char* env = std::getenv("READERD_TESTDATA");
  return std::string(env != nullptr ? env : "../shared/testdata") + "/faults/";
}

TEST(WrongLabelScenes, FaultPicturesReadRightOrNotAtAll) {
  struct Case {
    const char* file;
    bool everyFamily;
    const char* family;  // the only family a label may name
    const char* data;    // and the data it may hold (a prefix: an add-on may be missing)
  };
  const Case cases[] = {
      // Bars grown by about a module: two characters misread and the check character still passed.
      {"code128-ink-spread.png", false, "Code 128", "6217A68366"},
      // A UPC-E with its add-on: the gap between the two, split by a faint dip, read as Code 11.
      {"upce-addon-read-as-code11.jpg", true, "UPC-E", "0625860"},
  };
  int present = 0;
  for (const Case& c : cases) {
    std::vector<std::uint16_t> frame;
    if (!imagefile::LoadFrame(Faults() + c.file, frame)) continue;
    ++present;
    readerd_decode::DecodeReader reader;
    if (c.everyFamily) {
      ASSERT_EQ(reader.Command(kEveryFamily).substr(0, 1), "\x06");
    }
    for (const readerd_decode::Label& label : reader.Decode(frame)) {
      EXPECT_EQ(label.name, c.family) << c.file << ": " << readerd_decode::Describe(label);
      EXPECT_EQ(label.data.compare(0, std::string(c.data).size(), c.data), 0)
          << c.file << ": " << readerd_decode::Describe(label);
    }
  }
  if (present == 0) GTEST_SKIP() << "no fault pictures at " << Faults() << " (set READERD_TESTDATA)";
}

// The Code 128 picture drawn again: sharp, bars grown by 0.7-0.85 of a module, at several sizes and
// pixel phases.
TEST(WrongLabelScenes, Code128WithInkSpreadReadsRightOrNotAtAll) {
  readerd_decode::DecodeReader reader;
  const char* const texts[] = {"6217A68366", "A1b2C3d4"};
  for (const char* text : texts) {
    for (double module : {2.0, 2.35, 2.5, 2.7, 3.0}) {
      for (double spread : {0.7, 0.8, 0.85}) {
        for (double blur : {0.0, 0.4}) {
          for (int phase = 0; phase < 3; ++phase) {
            testkit::SceneOptions o;
            o.symbology = BARCODE_CODE128;
            o.data = text;
            o.module = module;
            o.spread = spread;
            o.blur = blur;
            o.bar_height = 50;
            o.centre_x = 320 + phase * 0.37;
            testkit::Scene s = testkit::RenderScene(o);
            ASSERT_TRUE(s.ok) << s.error;
            for (const readerd_decode::Label& label : reader.Decode(s.frame.pixels)) {
              EXPECT_EQ(label.data, text) << module << " px, spread " << spread << ", blur " << blur << ", phase "
                                          << phase << ": " << readerd_decode::Describe(label);
            }
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace wrong_label_scenes_test
