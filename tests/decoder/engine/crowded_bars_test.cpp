// A linear symbol that reads alone on its spot reads in a frame crowded with other symbols at 2 pixels a
// module: a label read with its corners all at one point marks no ground as searched, so the probe
// squares after it are still searched. Every label read is one of the symbols' own data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "support/scene.h"
#include "tools/decode_reader.h"

namespace crowded_bars_test {
namespace {

struct Symbol {
  int symbology;
  const char* data;
  int centreX, centreY;
  int angle;
  int barHeight;  // in modules; 0: zint's own
};

struct Crowd {
  const char* name;
  bool everyFamily;    // every family on, not only the factory ones
  std::uint32_t seed;  // the noise of symbol i is drawn from 100 seed + i
  std::vector<Symbol> symbols;
  std::vector<int> targets;  // the symbols that read alone and must read in the crowd
};

// The families the factory settings leave off, switched on and off again.
constexpr char kEveryFamily[] =
    R"(set "read":{"code11":true,"matrix2of5":true,"msi_plessey":true,"uk_plessey":true,"telepen":true,)"
    R"("codablock_f":true,"micro_pdf417":true,"dot_code":true,"maxi_code":true})";
constexpr char kFactoryFamilies[] =
    R"(set "read":{"code11":false,"matrix2of5":false,"msi_plessey":false,"uk_plessey":false,"telepen":false,)"
    R"("codablock_f":false,"micro_pdf417":false,"dot_code":false,"maxi_code":false})";

// One symbol alone on the paper at 2 pixels a module, slightly blurred and noisy.
testkit::Scene Draw(const Symbol& s, std::uint32_t seed) {
  testkit::SceneOptions o;
  o.symbology = s.symbology;
  o.data = s.data;
  o.module = 2;
  o.angle = s.angle;
  if (s.barHeight > 0) o.bar_height = static_cast<float>(s.barHeight);
  o.centre_x = s.centreX;
  o.centre_y = s.centreY;
  o.quiet_zone = 0;
  o.light = 700;
  o.dark = 110;
  o.blur = 0.6;
  o.noise = 4;
  o.seed = seed;
  return testkit::RenderScene(o);
}

std::set<std::string> Read(readerd_decode::DecodeReader& reader, std::vector<std::uint16_t> frame) {
  std::set<std::string> out;
  for (const readerd_decode::Label& l : reader.Decode(frame)) out.insert(l.data);
  return out;
}

TEST(CrowdedBars, SymbolReadAloneReadsInItsCrowd) {
  // Each target was lost in its crowd before.
  const Crowd crowds[] = {
      // With every family on, the MicroPDF417 gave a label whose corners all lay at one point, over the
      // EAN-13, and the frame counted as searched from then on.
      {"crowd 29", true, 29,
       {
        {BARCODE_C25IND, "596058", 76, 148, 0, 8},
        {BARCODE_QRCODE, "P58GX60U", 77, 94, 0, 0},
        {BARCODE_UPCE, "664602", 551, 392, 90, 18},
        {BARCODE_EANX, "958271868941", 569, 94, 0, 19},
        {BARCODE_EANX, "942318182886", 230, 394, 90, 19},
        {BARCODE_UPCE, "498632", 553, 205, 0, 18},
        {BARCODE_MICROPDF417, "J3Q00978", 553, 272, 0, 0},
        {BARCODE_EANX, "225678311249", 395, 326, 0, 19},
        {BARCODE_C25IATA, "546777", 241, 334, 0, 8},
        {BARCODE_C25IND, "566919", 73, 206, 90, 8},
        {BARCODE_CODE39, "8HFJ1W", 400, 149, 0, 10},
        {BARCODE_UPCE, "201197", 70, 327, 0, 18},
        {BARCODE_DBAR_STK, "2174344772623", 230, 272, 0, 0},
        {BARCODE_UPCA, "14271137536", 239, 93, 90, 18},
        {BARCODE_C25IATA, "429817", 556, 335, 0, 8},
       },
       {7}},
  };
  readerd_decode::DecodeReader reader;
  for (const Crowd& crowd : crowds) {
    reader.Command(crowd.everyFamily ? kEveryFamily : kFactoryFamilies);
    std::vector<std::uint16_t> frame;
    std::vector<testkit::Scene> scenes;
    for (std::size_t i = 0; i < crowd.symbols.size(); ++i) {
      scenes.push_back(Draw(crowd.symbols[i], 100 * crowd.seed + static_cast<std::uint32_t>(i)));
      ASSERT_TRUE(scenes.back().ok) << crowd.name << " " << i << ": " << scenes.back().error;
      if (frame.empty()) frame = scenes.back().frame.pixels;
      for (std::size_t k = 0; k < frame.size(); ++k) frame[k] = std::min(frame[k], scenes.back().frame.pixels[k]);
    }
    const std::set<std::string> crowded = Read(reader, frame);
    for (const std::string& label : crowded) {
      bool printed = false;
      for (std::size_t i = 0; i < scenes.size(); ++i) {
        printed = printed || label == crowd.symbols[i].data || (!label.empty() && scenes[i].text.find(label) != std::string::npos);
      }
      EXPECT_TRUE(printed) << crowd.name << ": a label of no symbol: " << label;
    }
    for (const int t : crowd.targets) {
      const testkit::Scene& s = scenes[static_cast<std::size_t>(t)];
      ASSERT_EQ(Read(reader, s.frame.pixels).count(s.text), 1u) << crowd.name << ": " << s.text << " alone";
      EXPECT_EQ(crowded.count(s.text), 1u) << crowd.name << ": " << s.text << " in the crowd";
    }
  }
  reader.Command(kFactoryFamilies);
}

}  // namespace
}  // namespace crowded_bars_test
