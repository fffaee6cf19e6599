// The PDF417 image pipeline end to end on zint scenes, given the region a code search would hand
// it, and the branches it takes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "pdf417/pdf_decoder.h"
#include "pdf417/pdf_pipeline.h"
#include "pdf_pipeline_scene.h"

namespace {

using namespace DEC2DZarn;
using namespace pdftest;

struct Settings : PdfSettings {
  bool read = true;
  int polarity = 0;
  unsigned maxLength = 8192;
  bool micro = false;
  bool ReadPdf417() const override { return read; }
  bool Pdf417LengthAllowed(unsigned length) const override { return length <= maxLength; }
  int Pdf417Polarity() const override { return polarity; }
  bool ReadMicroPdf417() const override { return micro; }
  bool MicroPdf417LengthAllowed(unsigned length) const override { return length <= maxLength; }
};

Settings& TheSettings() {
  static Settings settings;
  return settings;
}

PDFImagePipeline& ThePipeline() {
  static PDFImagePipeline* pipeline = new PDFImagePipeline(&TheSettings());
  return *pipeline;
}

Region RegionOf(const testkit::Scene& s) {
  Region r;
  for (int i = 0; i < 4; ++i) {
    r.corner[i] = Point{static_cast<std::int32_t>(std::lround(s.corners[static_cast<unsigned>(i)].x)),
                        static_cast<std::int32_t>(std::lround(s.corners[static_cast<unsigned>(i)].y))};
  }
  return r;
}

struct Shot {
  int columns = 4, level = 2;
  double module = 2.5, angle = 0;
  bool invert = false;
};

std::string Read(const testkit::Scene& s, DecodedLabel& label) {
  const GrayImage image = ImageOf(s);
  if (!ThePipeline().Start(image, RegionOf(s), label)) return "<none>";
  return std::string(label.data, label.DataLength());
}

TEST(PdfPipeline, ReadsScenes) {
  const std::string text = "PDF417 scene 0123456789 abc";
  const struct {
    const char* name;
    Shot shot;
  } cases[] = {
      {"plain", {}},
      {"3 px", {3, 3, 3.0, 0, false}},
      {"rotated 180", {4, 2, 2.5, 180, false}},
      {"rotated 30", {4, 2, 2.5, 30, false}},
      {"one column", {1, 1, 2.5, 0, false}},
      {"ten columns level 4", {10, 4, 2.0, 0, false}},
  };
  for (const auto& c : cases) {
    const testkit::Scene s = Render(c.shot.angle, c.shot.invert, c.shot.module, c.shot.columns, c.shot.level, text);
    ASSERT_TRUE(s.ok) << s.error;
    DecodedLabel label;
    EXPECT_EQ(Read(s, label), text) << c.name << " rows " << s.rows << " trace rows "
                                    << ThePipeline().Trace().rows << " cols " << ThePipeline().Trace().columns
                                    << " status " << ThePipeline().status;
  }
}

}  // namespace
