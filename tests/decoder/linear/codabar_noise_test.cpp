// Codabar on what is no symbol: stripes and random bars gave Codabar labels when a candidate region
// was handed over, some with the factory's redundancy; and a blurred symbol once read wrong.
#include <gtest/gtest.h>
#include <zint.h>

#include <string>

#include "noise_patches.h"
#include "support/camera.h"
#include "support/scene.h"
#include "tools/decode_reader.h"

namespace codabar_noise_test {
namespace {

using namespace DEC2DZarn;

// A region over each stripe patch of the end-to-end noise frames that read as Codabar (the first of
// the frame's): the patch with `reach` pixels more at either end, turned, of a height.
TEST(CodabarNoise, StripePatchesGiveNoLabel) {
  const noisetest::StripeCase cases[] = {{25, 0, 12, 60, "A97+:14B"},      {34, 80, -4, 12, "A981B"},
                                         {35, 80, 4, 30, "A8+423$3A"},     {37, 30, 4, 60, "A2-473$9B"},
                                         {39, 30, 90, 60, "C-9C"},         {44, 0, 90, 12, "B6A"},
                                         {57, 30, 4, 60, "D-49562:C"},     {60, 30, 90, 60, "B-8$5C"},
                                         {70, 0, 90, 60, "C4-C"},          {88, 30, 12, 30, "B-497978B"},
                                         {111, 80, 90, 30, "D$1C"},        {135, 30, 90, 30, "C65D"},
                                         {178, 0, 90, 30, "D0-7B"},        {186, 0, 90, 60, "D3-D"},
                                         {206, 0, 90, 60, "B4C"},          {216, 30, 90, 60, "D21C"},
                                         {299, 30, 90, 30, "A29B"},        {322, 30, 90, 12, "D054A"},
                                         {327, 30, 90, 60, "D-4C"},        {329, 80, 12, 60, "D--9-2A"},
                                         {335, 0, 90, 30, "C11-A"},        {340, 80, 90, 12, "B5B"},
                                         {348, 80, 90, 60, "B7130D"},      {391, 0, 90, 60, "D81C"},
                                         {405, 30, 90, 60, "B$A"},         {407, 80, 4, 30, "A$807A"},
                                         {420, 0, 90, 30, "C2A"},          {421, 30, 90, 60, "B1/-:-A"},
                                         {426, 0, 90, 30, "D220A"},        {427, 0, 90, 60, "C--5C"},
                                         {439, 0, 90, 60, "C2$A"},         {451, 0, 90, 12, "A0B"},
                                         {457, 30, 90, 60, "A5/+A"},       {501, 0, 90, 30, "A864D"},
                                         {535, 0, 90, 12, "D2B"},          {549, 30, 4, 30, "A8$42295A"},
                                         {595, 30, 90, 30, "A3C"},         {645, 0, 90, 12, "D18B"},
                                         {682, 30, -4, 60, "A7455.82A"},   {724, 30, -4, 30, "B4211124B"},
                                         {728, 0, 90, 60, "D9B"},          {746, 0, 90, 60, "B6$3D"},
                                         {776, 0, 90, 30, "A8B"},          {796, 30, 12, 12, "A59/$$044$53D"},
                                         {797, 30, -4, 60, "B847.377A"},   {816, 30, 90, 30, "C2-3D"},
                                         {826, 30, 90, 60, "A30035808$C"}, {911, 0, 90, 30, "A639A"},
                                         {930, 30, 90, 60, "D103B"},       {944, 80, 90, 12, "C/105$:4B"},
                                         {945, 0, 90, 12, "A73D"},         {952, 80, 90, 12, "A596D"},
                                         {964, 0, 90, 12, "D2A"}};
  noisetest::ReadStripeCases(cases, [](const noisetest::StripeCase& c, std::uint32_t symbology, auto& reader) {
    EXPECT_NE(symbology, SYMBOLOGY_CODABAR)
        << "frame " << c.frame << " (once \"" << c.read << "\") read \"" << noisetest::LastText(reader) << "\"";
  });
}

// Random upright bars that read as Codabar, the last two also with the factory's redundancy.
TEST(CodabarNoise, RandomBarsGiveNoLabel) {
  const noisetest::BarsCase cases[] = {{848, false, "D28A"},    {2460, false, "D3$A"}, {3445, false, "C6-D"},
                                       {4581, false, "A$.3C"},  {4584, false, "C47B"}, {4694, false, "A::A"},
                                       {4992, false, "C:1/7D"}, {5222, false, "D9D"},  {3445, true, "C6-D"},
                                       {4694, true, "A::A"}};
  noisetest::ReadBarsCases(cases, [](const noisetest::BarsCase& c, std::uint32_t symbology, auto& reader) {
    EXPECT_NE(symbology, SYMBOLOGY_CODABAR)
        << "seed " << c.seed << (c.factoryAgreement ? " (factory)" : "") << " (once \"" << c.read << "\") read \""
        << noisetest::LastText(reader) << "\"";
  });
}

// Codabar on camera frames through the whole decoder with the factory settings, as the read-rate
// tool draws them (14 modules of paper, a mottled ground): right or not at all. The first, at 2
// pixels a module under a blur of 1.5 px, once read "9-$56"; the sharper ones must read.
TEST(CodabarNoise, CameraSymbolsReadRightOrNotAtAll) {
  const struct {
    const char* data;
    const char* expected;
    double module;
    const char* condition;
    int frame;
    bool mustRead;
  } cases[] = {
      {"A40156B", "40156", 2, "blur1.5", 0, false},          {"A40156B", "40156", 2, "blur1.5", 4, true},
      {"C0987654321D", "0987654321", 2, "blur1.5", 2, true}, {"D31117013206A", "31117013206", 1.5, "base", 3, true},
      {"B123-$:/.+C", "123-$:/.+", 2.5, "rot30", 5, true},   {"A40156B", "40156", 1.25, "noise16", 8, true}};
  readerd_decode::DecodeReader reader;
  const auto& conditions = testkit::CameraConditions();
  for (const auto& c : cases) {
    std::size_t at = 0;
    while (at < conditions.size() && std::string(conditions[at].name) != c.condition) ++at;
    ASSERT_LT(at, conditions.size()) << c.condition;
    testkit::SceneOptions o;
    o.symbology = BARCODE_CODABAR;
    o.data = c.data;
    o.module = c.module;
    o.quiet_zone = 14;
    const int k = c.frame;
    testkit::CameraLook(o, conditions[at], static_cast<std::uint32_t>(k * 7919 + at * 104729 + c.module * 1000));
    o.centre_x += (k % 5) * 3.3 - 6.6;
    o.centre_y += (k % 3) * 2.7 - 2.7;
    o.angle += (k % 4) * 0.7 - 1.0;
    testkit::Scene s = testkit::RenderScene(o);
    ASSERT_TRUE(s.ok) << s.error;
    const auto labels = reader.Decode(s.frame.pixels, true);
    if (labels.empty()) {
      EXPECT_FALSE(c.mustRead) << c.data << " at " << c.module << " " << c.condition;
      continue;
    }
    EXPECT_EQ(labels[0].name, "Codabar") << c.data << " at " << c.module << " " << c.condition;
    EXPECT_EQ(labels[0].data, c.expected) << c.data << " at " << c.module << " " << c.condition;
  }
}

}  // namespace
}  // namespace codabar_noise_test
