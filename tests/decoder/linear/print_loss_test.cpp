// UPC/EAN printed thin or spread: a read is the printed text or nothing, never another number whose
// check digit happens to agree.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "imagefile/load_frame.h"
#include "support/scene.h"
#include "tools/decode_reader.h"
#include "only_printed_labels.h"

namespace print_loss_test {
namespace {

using namespace only_printed_labels;

TEST(PrintLoss, FaultPicturesReadRightOrNotAtAll) {
  struct Case {
    const char* file;
    const char* command;  // nullptr: factory settings
    std::set<std::string> texts;
  };
  const Case cases[] = {
      // Thin print: the left guard and the first character's leading elements taken for the six-element
      // guard read from the other end, every character then split three elements off.
      {"upce-addon2-print-loss.png", nullptr, {"0275424"}},
      {"upce-addon2-print-loss.png", kAddons, {"0275424", "027542493"}},
  };
  int present = 0;
  for (const Case& c : cases) {
    for (bool asIs : {true, false}) {
      std::vector<std::uint16_t> frame;
      imagefile::FrameLoader loader;
      const std::string path = Faults() + c.file;
      if (!(asIs ? loader.Load(path, frame) : loader.LoadCamera(path, frame))) continue;
      ++present;
      readerd_decode::DecodeReader reader;
      if (c.command != nullptr) {
        ASSERT_EQ(reader.Command(c.command).substr(0, 1), "\x06");
      }
      ExpectOnly(reader, frame, c.texts, std::string(c.file) + (asIs ? " as it is" : " as the camera sees it"));
    }
  }
  if (present == 0) GTEST_SKIP() << "no fault pictures at " << Faults() << " (set READERD_TESTDATA)";
}

// Every UPC/EAN kind with and without an add-on, printed thin and spread, sharp and softened, at the
// small module sizes where a lost or grown pixel is a large part of a module.
TEST(PrintLoss, ThinAndSpreadPrintGiveNoOtherNumber) {
  struct Case {
    int symbology;
    const char* data;
    const char* main;
    const char* addon;  // "" none
  };
  const Case cases[] = {
      {BARCODE_UPCE, "0027542+93", "0275424", "93"},
      {BARCODE_UPCE, "0027542", "0275424", ""},
      {BARCODE_UPCE, "0123456+40718", "1234565", "40718"},
      {BARCODE_UPCA, "03600029145+06", "036000291452", "06"},
      {BARCODE_UPCA, "03600029145", "036000291452", ""},
      {BARCODE_EANX, "368503291342+60412", "3685032913428", "60412"},
      {BARCODE_EANX, "368503291342", "3685032913428", ""},
      {BARCODE_EANX, "5583927+11", "55839273", "11"},
      {BARCODE_EANX, "5583927", "55839273", ""},
  };
  readerd_decode::DecodeReader reader;
  ASSERT_EQ(reader.Command(kAddons).substr(0, 1), "\x06");
  for (const Case& c : cases) {
    const std::set<std::string> texts{c.main, std::string(c.main) + c.addon};
    for (double module : {2.0, 2.2, 2.4, 2.6, 3.1}) {
      for (double spread : {-0.8, -0.7, -0.6, -0.5, -0.4, 0.4, 0.6, 0.8}) {
        for (double blur : {0.0, 0.4, 0.8}) {
          testkit::SceneOptions o;
          o.symbology = c.symbology;
          o.data = c.data;
          o.module = module;
          o.bar_height = 40;
          o.spread = spread;
          o.blur = blur;
          const testkit::Scene s = testkit::RenderScene(o);
          ASSERT_TRUE(s.ok) << s.error;
          ExpectOnly(reader, s.frame.pixels, texts,
                     std::string(c.data) + " at " + std::to_string(module) + " px, spread " + std::to_string(spread) +
                         ", blur " + std::to_string(blur));
        }
      }
    }
  }
}

}  // namespace
}  // namespace print_loss_test
