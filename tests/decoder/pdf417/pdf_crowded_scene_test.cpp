// PDF417 in frames it shares, read through DEC2D_Main as the application reads them: a good symbol
// among damaged ones of its family reads wherever it stands.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../scenes/qr_reader.h"
#include "../scenes/scene_fixture.h"

namespace pdf_crowded_scene_test {
namespace {

using PdfCrowdedScenes = qrtest::SceneTest;

// PDF417's columns: start pattern 17 modules, left row indicator 17, data 17 each, right row
// indicator 17, stop pattern 18.
constexpr int kLeadModules = 34, kTailModules = 35;

// The data columns redrawn at random, start, stop and row indicators kept: the decoder sees a symbol
// (its start and stop columns over every row) and cannot read it.
void ScribbleDataColumns(const testkit::Scene& plain, std::uint32_t& r, std::vector<std::uint8_t>& m) {
  for (int row = 0; row < plain.rows; ++row) {
    for (int col = kLeadModules; col < plain.cols - kTailModules; ++col) {
      m[static_cast<std::size_t>(row * plain.cols + col)] = static_cast<std::uint8_t>((qrtest::NextRandom(r) >> 16) & 1);
    }
  }
}

// The symbols drawn into one frame, the darker drawing winning at every pixel; the damaged ones'
// data columns scribbled over. Empty when a symbol cannot be drawn.
struct Placed {
  testkit::SceneOptions options;
  bool damaged;
};

std::vector<std::uint16_t> Compose(const std::vector<Placed>& symbols) {
  std::vector<std::uint16_t> frame(640 * 480, 0xFFFF);
  std::uint32_t r = 777;
  for (const Placed& p : symbols) {
    testkit::SceneOptions o = p.options;
    if (p.damaged) {
      const testkit::Scene plain = testkit::RenderScene(o);
      if (!plain.ok) return {};
      std::vector<std::uint8_t> m = plain.modules;
      ScribbleDataColumns(plain, r, m);
      o.given_rows = plain.rows;
      o.given_cols = plain.cols;
      o.given_modules = m;
      o.keep_row_heights = true;
    }
    const testkit::Scene s = testkit::RenderScene(o);
    if (!s.ok) return {};
    for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = std::min(frame[i], s.frame.pixels[i]);
  }
  return frame;
}

testkit::SceneOptions Pdf417(const std::string& data, int columns, double module, double x, double y) {
  testkit::SceneOptions o;
  o.symbology = BARCODE_PDF417;
  o.data = data;
  o.option_2 = columns;
  o.module = module;
  o.quiet_zone = 2;
  o.centre_x = x;
  o.centre_y = y;
  o.blur = 0.5;
  o.noise = 3;
  return o;
}

// Damaged symbols across the middle of the frame, met first by the search, end no search: the good
// one reads in each corner and edge band behind them.
TEST_F(PdfCrowdedScenes, DamagedSymbolsInTheMiddleEndNoSearch) {
  for (const double y : {70.0, 410.0}) {
    for (const double x : {120.0, 320.0, 520.0}) {
      const std::vector<Placed> symbols = {
          {Pdf417("GOOD 42", 1, 2, x, y), false},
          {Pdf417("DAMAGED IN THE MIDDLE 0123456789", 3, 3, 320, 240), true},
          {Pdf417("DAMAGED ACROSS THE OTHER BAND", 3, 3, 320, 480 - y), true},
      };
      std::vector<std::uint16_t> frame = Compose(symbols);
      ASSERT_FALSE(frame.empty());
      const std::vector<std::string> read = qrtest::ReadAll(frame);
      EXPECT_GE(std::count(read.begin(), read.end(), "GOOD 42"), 1) << "good at " << x << ", " << y;
      for (const std::string& label : read) EXPECT_EQ(label, "GOOD 42");
    }
  }
}

// Damaged symbols beside the good one in its row, where the decoder's scan line through the good
// one's region runs on across them: the pair of start and stop patterns around the region is read,
// whichever way the row reads and wherever the damaged ones stand in it.
TEST_F(PdfCrowdedScenes, DamagedNeighboursOnTheScanLineSpoilNoRead) {
  struct Case {
    const char* name;
    double good, angle;
    std::vector<double> damaged;  // centres across the row
  };
  const Case cases[] = {
      {"damaged before it", 520, 0, {120, 330}},
      {"damaged after it, upside down", 120, 180, {330, 520}},
      {"damaged either side", 320, 0, {110, 530}},
      {"damaged either side, upside down", 320, 180, {110, 530}},
  };
  for (const Case& c : cases) {
    std::vector<Placed> symbols = {{Pdf417("GOOD 42", 1, 2, c.good, 240), false}};
    for (const double x : c.damaged) symbols.push_back({Pdf417("DAMAGED 0123", 1, 2, x, 240), true});
    for (Placed& p : symbols) p.options.angle = c.angle;
    std::vector<std::uint16_t> frame = Compose(symbols);
    ASSERT_FALSE(frame.empty()) << c.name;
    const std::vector<std::string> read = qrtest::ReadAll(frame);
    EXPECT_GE(std::count(read.begin(), read.end(), "GOOD 42"), 1) << c.name;
    for (const std::string& label : read) EXPECT_EQ(label, "GOOD 42") << c.name;
  }
}

}  // namespace
}  // namespace pdf_crowded_scene_test
