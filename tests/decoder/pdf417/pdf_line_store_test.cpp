// The line reader's store of line edges, kept for the later passes over a region (the other kind,
// the other polarity), against sampling every line afresh: the same reading, corners and status on
// scenes of both kinds, either polarity printed and both read, regions on and off the symbol.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "pdf417/pdf_decoder.h"
#include "pdf_scratch.h"
#include "support/scene.h"

namespace pdf_line_store_test {
namespace {

using namespace DEC2DZarn;


struct Outcome {
  int result, status;
  std::string text;
  bool negative;
  Region region;
};

Outcome Read(PDFDecoder& decoder, const testkit::Scene& s, const Region& region) {
  GrayImage image{static_cast<unsigned>(s.frame.width), static_cast<unsigned>(s.frame.height),
                  static_cast<unsigned>(s.frame.width), const_cast<std::uint16_t*>(s.frame.pixels.data()), nullptr};
  static DecodedLabel label;
  label.Reset();
  // Each read is an image of its own, with its own fruitless tries.
  decoder.ResetPerImage();
  Outcome o{decoder.Start(image, region, label), decoder.status, {}, false, {}};
  if (o.result != 0) {
    o.text.assign(label.data, label.DataLength());
    o.negative = label.negative;
    o.region = label.region;
  }
  return o;
}

TEST(PdfLineStore, ReadsAsSamplingAfresh) {
  static pdftest::Settings settings(true, true, 2);
  static PDFDecoder decoder(pdftest::Scratch(), &settings);
  decoder.usePipeline = false;  // the line reader alone
  struct Case {
    const char* name;
    int symbology, columns;
    double module, angle, blur;
    bool invert;
    int pdf, micro, polarity;  // settings
    double shift;               // region moved off the symbol, pixels
  };
  const Case cases[] = {
      {"pdf417 both polarities", BARCODE_PDF417, 4, 2.5, 3, 0.6, false, 1, 1, 2, 0},
      {"pdf417 inverted", BARCODE_PDF417, 3, 2.2, -4, 0.6, true, 1, 1, 2, 0},
      {"pdf417 inverted, both kinds positive", BARCODE_PDF417, 3, 2.2, 8, 0.6, true, 1, 1, 0, 0},
      {"pdf417 1.5 px", BARCODE_PDF417, 5, 1.5, 0, 0.5, false, 1, 0, 3, 0},
      {"pdf417 off centre", BARCODE_PDF417, 4, 2.5, 12, 0.8, false, 1, 1, 2, 40},
      {"micro", BARCODE_MICROPDF417, 2, 2.5, 2, 0.6, false, 1, 1, 2, 0},
      {"micro inverted", BARCODE_MICROPDF417, 3, 2.0, -6, 0.6, true, 1, 1, 2, 0},
      {"micro alone, both polarities", BARCODE_MICROPDF417, 2, 3.0, 20, 0.7, true, 0, 1, 2, 0},
      {"micro as pdf417", BARCODE_MICROPDF417, 4, 2.5, 0, 0.6, false, 1, 0, 2, 0},
  };
  int read = 0;
  for (const Case& c : cases) {
    testkit::SceneOptions o;
    o.symbology = c.symbology;
    o.data = std::string("line store ") + c.name;
    o.option_2 = c.columns;
    o.module = c.module;
    o.angle = c.angle;
    o.blur = c.blur;
    o.noise = 6;
    o.invert = c.invert;
    const testkit::Scene s = testkit::RenderScene(o);
    ASSERT_TRUE(s.ok) << c.name << ": " << s.error;
    Region region;
    for (unsigned i = 0; i < 4; ++i) {
      region.corner[i] = Point{static_cast<std::int32_t>(std::lround(s.corners[i].x + c.shift)),
                               static_cast<std::int32_t>(std::lround(s.corners[i].y + c.shift / 2))};
    }
    settings.read = c.pdf != 0;
    settings.micro = c.micro != 0;
    settings.polarity = c.polarity;
    decoder.useLineStore = false;
    const Outcome plain = Read(decoder, s, region);
    decoder.useLineStore = true;
    const Outcome stored = Read(decoder, s, region);
    EXPECT_EQ(stored.result, plain.result) << c.name;
    EXPECT_EQ(stored.status, plain.status) << c.name;
    EXPECT_EQ(stored.text, plain.text) << c.name;
    EXPECT_EQ(stored.negative, plain.negative) << c.name;
    for (unsigned i = 0; i < 4; ++i) {
      EXPECT_EQ(stored.region.corner[i].x, plain.region.corner[i].x) << c.name << " corner " << i;
      EXPECT_EQ(stored.region.corner[i].y, plain.region.corner[i].y) << c.name << " corner " << i;
    }
    read += plain.result != 0;
  }
  // Most scenes read, so that the passes after the first one had something to find.
  EXPECT_GE(read, 6);
}

}  // namespace
}  // namespace pdf_line_store_test
