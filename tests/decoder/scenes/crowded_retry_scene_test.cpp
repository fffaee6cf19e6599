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

}  // namespace
}  // namespace crowded_retry_scene_test
