// The correlation engine on the OCR-B table: each sample measured as it was stored reads back as
// its own character, by outline signal and by profile, whatever landmark its character aligns on.
#include <gtest/gtest.h>

#include <memory>

#include "ocr/character_correlation.h"
#include "ocr/font_tables.h"

namespace DEC2DZarn {
namespace correlation_tables_test {
namespace {

using Kind = CalcCharacterCorrelation::Kind;

TEST(CorrelationOnTablesTest, EverySampleReadsItselfByOutlineAndProfile) {
  auto engine = std::make_unique<CalcCharacterCorrelation>();
  auto structure = std::make_unique<CharacterStructure>();
  const VirtualArray<const CharacterSample* const> list{OCRBTable::sampleTable, OCRBTable::count};
  GrayImage image{};
  for (unsigned count : {32u, 48u}) {
    for (unsigned i = 0; i < OCRBTable::count; ++i) {
      const CharacterSample& s = *OCRBTable::sampleTable[i];
      SCOPED_TRACE(testing::Message() << count << " points, sample " << i << " '" << s.character << "'");
      structure->differentialSignal = count == 48 ? s.signal48 : s.signal32;
      structure->differentialSignalReady = true;
      structure->profile.profile = s.profile;
      structure->profile.power = s.profileNorm;
      structure->profileReady = true;
      structure->region = Region{{{0, 0}, {s.width, 0}, {s.width, s.height}, {0, s.height}}};
      engine->Initialize(image, structure->region, list, Kind::UNKNOWN_ALPHABET_NUMERIC_SIGN, true);
      int outline = 0, profile = 0, score = 0;
      char c = 0;
      ASSERT_TRUE(engine->CompareDifferentialSignal(image, false, *structure, -1, 1, outline, profile, score, c));
      EXPECT_EQ(c, s.character);
      EXPECT_GE(outline, 62000);
      EXPECT_EQ(score, outline);  // the first comparison: the running score is the correlation
      // The profile multiplies in: the same character stays on top.
      ASSERT_TRUE(engine->CompareProfile(image, false, *structure, outline, profile, score, c));
      EXPECT_EQ(c, s.character);
      ASSERT_TRUE(engine->CompareWidth(image, *structure, outline, profile, score, c));
      EXPECT_EQ(c, s.character);
      // Light on dark turns the outline correlation over: the sample itself no longer scores.
      engine->Initialize(image, structure->region, list, Kind::UNKNOWN_ALPHABET_NUMERIC_SIGN, true);
      engine->CompareDifferentialSignal(image, true, *structure, 0, 0, outline, profile, score, c);
      EXPECT_LE(engine->CandidateAt(i).outlineCorrelation, 0);
      EXPECT_LE(engine->CandidateAt(i).score, 0);
    }
  }
}

}  // namespace
}  // namespace correlation_tables_test
}  // namespace DEC2DZarn
