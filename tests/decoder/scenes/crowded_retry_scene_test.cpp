// Symbols that the search reads only from a seed it set aside (tried once the plan is through) read
// in a frame that also holds a symbol read first: an application that collects several labels
// refuses each one to go on, and the refusal must not end the tries after the plan.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "qr_reader.h"
#include "scene_fixture.h"

namespace crowded_retry_scene_test {
namespace {

using CrowdedRetryScenes = qrtest::SceneTest;

testkit::SceneOptions Symbol(int symbology, const std::string& data, double x, double y) {
  testkit::SceneOptions o;
  o.symbology = symbology;
  o.data = data;
  o.module = 2;
  o.bar_height = 20;
  o.centre_x = x;
  o.centre_y = y;
  o.blur = 0.5;
  o.noise = 3;
  return o;
}

// The symbols drawn into one frame, the darker drawing winning at every pixel.
std::vector<std::uint16_t> Draw(const std::vector<testkit::SceneOptions>& symbols) {
  std::vector<std::uint16_t> frame(640 * 480, 0xFFFF);
  for (const testkit::SceneOptions& o : symbols) {
    const testkit::Scene s = testkit::RenderScene(o);
    if (!s.ok) return {};
    for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = std::min(frame[i], s.frame.pixels[i]);
  }
  return frame;
}

TEST_F(CrowdedRetryScenes, SymbolsReadAloneReadBesideASymbolReadFirst) {
  qrtest::Set(R"("read":{"code93":true,"interleaved2of5":true})");
  struct Case {
    const char* name;
    testkit::SceneOptions symbol;
    std::string text;
  };
  const Case cases[] = {
      {"Interleaved 2 of 5 top left", Symbol(BARCODE_C25INTER, "12345678", 120, 60), "12345678"},
      {"Interleaved 2 of 5 bottom right", Symbol(BARCODE_C25INTER, "12345678", 520, 420), "12345678"},
      {"Code 93 top right", Symbol(BARCODE_CODE93, "ABC123", 520, 60), "ABC123"},
      {"EAN-8 bottom right", Symbol(BARCODE_EANX, "1234567", 520, 420), "12345670"},
      {"Code 128 bottom left", Symbol(BARCODE_CODE128, "ABC123", 120, 420), "ABC123"},
  };
  // In the middle, met and read first.
  testkit::SceneOptions first;
  first.symbology = BARCODE_QRCODE;
  first.data = "READ FIRST";
  first.module = 4;
  first.blur = 0.5;
  first.noise = 3;
  for (const Case& c : cases) {
    std::vector<std::uint16_t> alone = Draw({c.symbol});
    std::vector<std::uint16_t> both = Draw({c.symbol, first});
    ASSERT_FALSE(alone.empty() || both.empty()) << c.name;
    const std::vector<std::string> readAlone = qrtest::ReadAll(alone);
    ASSERT_NE(std::find(readAlone.begin(), readAlone.end(), c.text), readAlone.end()) << c.name << " alone";
    const std::vector<std::string> read = qrtest::ReadAll(both);
    EXPECT_NE(std::find(read.begin(), read.end(), "READ FIRST"), read.end()) << c.name;
    EXPECT_NE(std::find(read.begin(), read.end(), c.text), read.end()) << c.name;
    for (const std::string& label : read) EXPECT_TRUE(label == c.text || label == "READ FIRST") << c.name << ": " << label;
  }
}

// Frames of seven small symbols: each that reads alone reads in its frame. A pooled series of probe
// squares ends on the square that tipped it over, past a small symbol's edge; the square over the
// symbol is searched once the plan is through, for every such symbol of the frame, not for the
// frame's first alone.
TEST_F(CrowdedRetryScenes, EverySmallSymbolOfACrowdedFrameReads) {
  qrtest::Set(R"("read":{"interleaved2of5":true})");
  struct Spot {
    double x, y;
  };
  const Spot frames[][7] = {
      {{477, 375}, {416, 66}, {280, 141}, {481, 142}, {48, 320}, {251, 251}, {456, 447}},
      {{191, 74}, {304, 217}, {445, 72}, {190, 353}, {190, 233}, {457, 317}, {325, 436}},
      {{217, 242}, {220, 407}, {151, 160}, {566, 247}, {517, 325}, {503, 70}, {216, 30}},
      {{489, 47}, {103, 245}, {374, 213}, {41, 126}, {209, 339}, {195, 432}, {509, 365}},
  };
  for (unsigned n = 0; n < 4; ++n) {
    std::vector<testkit::SceneOptions> symbols = {
        Symbol(BARCODE_PDF417, "DATA0", 0, 0),       Symbol(BARCODE_EANX, "1234567", 0, 0),
        Symbol(BARCODE_CODE128, "DATA2", 0, 0),      Symbol(BARCODE_QRCODE, "DATA3", 0, 0),
        Symbol(BARCODE_DATAMATRIX, "DATA4", 0, 0),   Symbol(BARCODE_PDF417, "DATA5", 0, 0),
        Symbol(BARCODE_C25INTER, "12345678", 0, 0),
    };
    for (unsigned i = 0; i < 7; ++i) {
      testkit::SceneOptions& o = symbols[i];
      o.centre_x = frames[n][i].x;
      o.centre_y = frames[n][i].y;
      if (o.symbology == BARCODE_PDF417) o.option_2 = 1;
      if (o.symbology == BARCODE_PDF417 || o.symbology == BARCODE_QRCODE || o.symbology == BARCODE_DATAMATRIX) {
        o.bar_height = 0;
      }
      if (o.symbology == BARCODE_QRCODE || o.symbology == BARCODE_DATAMATRIX) o.module = 3;
    }
    std::vector<std::uint16_t> frame = Draw(symbols);
    ASSERT_FALSE(frame.empty());
    const std::vector<std::string> read = qrtest::ReadAll(frame);
    for (const testkit::SceneOptions& o : symbols) {
      std::vector<std::uint16_t> alone = Draw({o});
      const std::vector<std::string> readAlone = qrtest::ReadAll(alone);
      for (const std::string& label : readAlone) {
        EXPECT_NE(std::find(read.begin(), read.end(), label), read.end()) << "frame " << n << ": " << label;
      }
    }
  }
}

}  // namespace
}  // namespace crowded_retry_scene_test
