// Code 39 on what is no symbol: stripes and random bars gave labels of the Code 39 decoder (Code 39
// and menu labels) when a candidate region was handed over; real symbols on camera frames still read.
#include <gtest/gtest.h>
#include <zint.h>

#include <string>
#include <vector>

#include "noise_patches.h"
#include "support/scene.h"

namespace code39_noise_test {
namespace {

using namespace DEC2DZarn;

bool OfCode39Decoder(std::uint32_t symbology) {
  return symbology == SYMBOLOGY_CODE39 || symbology == SYMBOLOGY_CODE39_MENU || symbology == SYMBOLOGY_TRIOPTIC;
}

// Regions over the stripe patches of the end-to-end noise frames, each of which read as Code 39 or
// as a menu label: the patch with `reach` pixels more at either end, turned, of a height.
TEST(Code39Noise, StripePatchesGiveNoLabel) {
  const noisetest::StripeCase cases[] = {
      {2, 80, 4, 12, "ZAL A"},       {26, 30, 12, 30, "3PZED"},   {68, 30, 0, 30, " SPROI2XF "},
      {91, 80, 12, 12, "7RX0E"},     {93, 30, 12, 30, "EP9M4"},   {234, 80, 12, 60, " NI2ZH "},
      {275, 30, 0, 30, "8BV/2"},     {275, 80, 4, 60, "8+OSB"},   {328, 0, 180, 60, " OX7S1 "},
      {339, 30, 4, 60, " 1XLCB "},   {371, 30, 0, 30, " 9XK%J "}, {416, 0, -4, 60, " O31SA "},
      {423, 30, 180, 30, " HO0AX "}, {427, 0, 0, 60, " Q4BPA "},  {428, 30, 4, 60, "M62EC"},
      {447, 80, -4, 60, "HA.LB"},    {451, 0, 0, 30, "8BXHZ"},    {451, 0, 180, 60, "8BXHZ"},
      {477, 80, -4, 30, " POU82 "}};
  noisetest::ReadStripeCases(cases, [](const noisetest::StripeCase& c, std::uint32_t symbology, auto& reader) {
    EXPECT_FALSE(OfCode39Decoder(symbology))
        << "frame " << c.frame << " (once \"" << c.read << "\") read \"" << noisetest::LastText(reader) << "\"";
  });
}

// Random upright bars that read as Code 39 or menu labels, some with the factory's redundancy.
TEST(Code39Noise, RandomBarsGiveNoLabel) {
  const noisetest::BarsCase cases[] = {{178, false, "VQ7"},   {522, false, " DVFA "}, {861, false, " A "},
                                       {3915, false, " 6N "}, {4161, false, "  "},    {5076, false, " K "},
                                       {522, true, " D2FA "}, {861, true, " A "},     {5076, true, " K "}};
  noisetest::ReadBarsCases(cases, [](const noisetest::BarsCase& c, std::uint32_t symbology, auto& reader) {
    EXPECT_FALSE(OfCode39Decoder(symbology))
        << "seed " << c.seed << (c.factoryAgreement ? " (factory)" : "") << " (once \"" << c.read << "\") read \""
        << noisetest::LastText(reader) << "\"";
  });
}

// Code 39 as a camera sees it (zint prints wide elements twice the narrow): read right, with the
// factory's redundancy. The last two, blurred past their module, once read wrong ("PN" and the
// menu label " 1 "): now right or not at all.
TEST(Code39Noise, CameraSymbolsReadRightOrNotAtAll) {
  const struct {
    const char* data;
    double module, blur, noise, angle, spread;
    std::uint32_t seed;
    bool mustRead;
  } cases[] = {{"CODE-39", 1.25, 0.8, 16, 20, -0.25, 1, true},
               {"CODE-39", 1.25, 0.8, 16, 200, 0.25, 2, true},
               {"8BXHZ", 1.5, 0, 16, 90, -0.25, 3, true},
               {"A1$/+%", 2, 1.5, 8, 0, 0.25, 4, true},
               {"XYZ.- ", 2.5, 1.5, 16, 200, 0, 5, true},
               {"0123456789", 3, 1.5, 16, 20, -0.25, 6, true},
               {"$Z36$K", 1.5, 1.5, 0, 90, -0.25, 2971988683u, false},
               {"I6PALL", 1.25, 1.5, 16, 0, 0.25, 3999287365u, false}};
  noisetest::FactoryBarDecoder reader(true);
  for (const auto& c : cases) {
    testkit::SceneOptions o;
    o.symbology = BARCODE_CODE39;
    o.data = c.data;
    o.module = c.module;
    o.angle = c.angle;
    o.blur = c.blur;
    o.noise = c.noise;
    o.spread = c.spread;
    o.bar_height = 15;
    o.quiet_zone = 12;
    o.ground_mottle = 30;
    o.gradient = 0.3;
    o.seed = c.seed;
    testkit::Scene s = testkit::RenderScene(o);
    ASSERT_TRUE(s.ok) << s.error;
    const testkit::Point p[4] = {s.ToFrame(-8, 0), s.ToFrame(s.symbol_width + 8, 0),
                                 s.ToFrame(s.symbol_width + 8, s.symbol_height), s.ToFrame(-8, s.symbol_height)};
    Region r;
    for (int i = 0; i < 4; ++i) r.corner[i] = Point{static_cast<int>(p[i].x), static_cast<int>(p[i].y)};
    const std::uint32_t symbology = reader.Read(s.frame.pixels, r);
    if (symbology == 0) {
      EXPECT_FALSE(c.mustRead) << c.data << " at " << c.module;
      continue;
    }
    EXPECT_EQ(symbology, SYMBOLOGY_CODE39) << c.data << " at " << c.module;
    EXPECT_EQ(std::string(reader.label->data, reader.label->DataLength()), c.data) << c.data << " at " << c.module;
  }
}

}  // namespace
}  // namespace code39_noise_test
