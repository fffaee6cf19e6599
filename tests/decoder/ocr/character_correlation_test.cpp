/*
 * Exercises the matching of a measured cell against character samples, using made-up 135-value
 * profiles instead of real pixels. A test adds samples, sets the measured cell, and loads the
 * engine, which resets the candidates and enables those admitted. Comparisons then multiply a
 * running score per candidate, and the select, prune and merge calls work on these stored results,
 * so they need a comparison first. Scores are fixed point with 65536 standing for 1.
 */
#include "ocr/character_correlation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace DEC2DZarn {
namespace character_correlation_test {
namespace {

using Kind = CalcCharacterCorrelation::Kind;

// The admission table written out as lists of characters per kind bit.
bool Expected(unsigned kind, unsigned char c) {
  const std::string digits = "0123456789";
  const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  auto in = [c](const std::string& s) { return c != 0 && s.find(static_cast<char>(c)) != std::string::npos; };
  // Each set bit adds its characters to those of the others. Bit 8 has no line here, so kind 8
  // alone is expected to refuse every byte.
  bool admitted = false;
  if (kind & 1) admitted = admitted || in(digits);
  if (kind & 2) admitted = admitted || in(letters);
  // This takes in everything outside the ASCII digits and capitals, including lower-case letters,
  // byte 0 and bytes above 127. Kind 15 therefore admits all 256 bytes.
  if (kind & 4) admitted = admitted || (!in(digits) && !in(letters));
  if (kind & 16) admitted = admitted || c == '<';
  if (kind & 32) admitted = admitted || c == '[' || c == ']';
  if (kind & 64) admitted = admitted || in("AFHJKLPTVX#*+-");
  return admitted;
}

TEST(CalcCharacterCorrelationTest, CheckFormatAdmitsByKindBits) {
  for (unsigned kind : {1u, 2u, 4u, 8u, 16u, 32u, 64u, 3u, 65u, 36u, 15u}) {
    for (unsigned b = 0; b < 256; ++b) {
      // Where char is signed, bytes from 128 up arrive as negative values, so the loop also covers
      // sign handling in the table lookup.
      EXPECT_EQ(CalcCharacterCorrelation::CheckFormat(static_cast<Kind>(kind), static_cast<char>(b)), Expected(kind, b))
          << "kind " << kind << " byte " << b;
    }
  }
  EXPECT_TRUE(CalcCharacterCorrelation::CheckFormat(Kind::PAYMENTHANDLING, 'A'));
  EXPECT_FALSE(CalcCharacterCorrelation::CheckFormat(Kind::PAYMENTHANDLING, 'B'));
  EXPECT_FALSE(CalcCharacterCorrelation::CheckFormat(Kind::ICAOFILLER, '/'));
}

TEST(CalcCharacterCorrelationTest, CheckFormatListMatchesLowBytes) {
  CalcCharacterCorrelation::CharacterList list{};
  list.count = 2;
  list.codes[0] = 0x141;  // low byte 'A'
  list.codes[1] = '7';
  list.codes[2] = 'Z';  // behind the count
  EXPECT_TRUE(CalcCharacterCorrelation::CheckFormat(list, 'A'));
  EXPECT_TRUE(CalcCharacterCorrelation::CheckFormat(list, '7'));
  EXPECT_FALSE(CalcCharacterCorrelation::CheckFormat(list, 'Z'));
  list.count = 1000;  // a corrupt count reads no further than the list
  // The codes are unchanged; raising the count brings index 2 into reach, which turns the refusal
  // of 'Z' into an admission.
  EXPECT_TRUE(CalcCharacterCorrelation::CheckFormat(list, 'Z'));
}

// Profile-only and sized samples over profiles kept alive by the fixture.
class CorrelationFixture : public ::testing::Test {
 protected:
  // Values are multiples of 20 from -400 to 400. The seed sets both start and step: seed 1 begins
  // (7 - 20) · 20 = -260, then (11 - 20) · 20 = -180. Equal seeds give identical profiles, which
  // the tests use to make a cell match a chosen sample or two samples tie.
  static std::vector<short> Profile(int seed) {
    std::vector<short> p(135);
    for (int i = 0; i < 135; ++i) p[static_cast<unsigned>(i)] = static_cast<short>(20 * (((i * (seed + 3) + seed * 7) % 41) - 20));
    return p;
  }
  // Copies the values into storage owned by the fixture, since the sample is built from a raw
  // pointer to them. Samples and profiles sit behind unique_ptr, so their addresses stay put while
  // the vectors grow. The returned pointer can be compared with the winning sample an engine call
  // reports.
  const CharacterSample* Add(char c, const std::vector<short>& values, int width = 0, int height = 0) {
    profiles_.push_back(std::make_unique<std::vector<short>>(values));
    const std::vector<short>& v = *profiles_.back();
    long long norm = 0;
    CharacterProfile2::CalcPower(VirtualArray<const short>{v.data(), 135}, norm);
    // A width of 0 stands for a sample without size, good for profile comparison only;
    // CompareWidth needs the sized form.
    if (width == 0) {
      samples_.push_back(std::make_unique<CharacterSample>(c, v.data(), norm, 135u));
    } else {
      samples_.push_back(std::make_unique<CharacterSample>(c, nullptr, 0u, 0u, 0u, 0u, 0u, 0, 0, nullptr, 0u, 0u, 0u, 0u,
                                                           0u, 0, 0, 2, width, height, v.data(), norm, 135u));
    }
    pointers_.push_back(samples_.back().get());
    return pointers_.back();
  }
  // The view points into pointers_, which a later Add may reallocate, so add all samples before
  // loading the engine.
  VirtualArray<const CharacterSample* const> List() const {
    return VirtualArray<const CharacterSample* const>{pointers_.data(), static_cast<unsigned>(pointers_.size())};
  }
  // A measured cell whose profile is given, region w x h.
  void Measure(const std::vector<short>& values, int w, int h) {
    // Kept in a member because the structure only gets a pointer to the values, which must last
    // until the comparisons are done.
    measured_ = values;
    structure_.region = Region{{{0, 0}, {w, 0}, {w, h}, {0, h}}};
    structure_.profile.profile = VirtualArray<const short>{measured_.data(), 135};
    CharacterProfile2::CalcPower(structure_.profile.profile, structure_.profile.power);
    // Marks the profile as already measured, so the comparison works from the values above and not
    // from image_, which is empty in these tests.
    structure_.profileReady = true;
  }
  // Starts afresh: admission follows the kind again, and the scores and prunings of earlier calls
  // are dropped. It takes the region set by Measure, so Measure comes first.
  void Load(Kind kind, bool hyphen = false) {
    engine_->Initialize(image_, structure_.region, List(), kind, hyphen);
  }

  GrayImage image_{};
  std::vector<std::unique_ptr<std::vector<short>>> profiles_;
  std::vector<std::unique_ptr<CharacterSample>> samples_;
  std::vector<const CharacterSample*> pointers_;
  std::vector<short> measured_;
  std::unique_ptr<CharacterStructure> owned_ = std::make_unique<CharacterStructure>();
  // Refers into owned_, which must stay declared before it because members are initialized in
  // declaration order.
  CharacterStructure& structure_ = *owned_;
  std::unique_ptr<CalcCharacterCorrelation> engine_ = std::make_unique<CalcCharacterCorrelation>();
  int outline_ = 0, profile_ = 0, score_ = 0;
  char character_ = 0;
};

TEST_F(CorrelationFixture, FlatCellReadsHyphenWithoutComparing) {
  Add('-', Profile(1));
  Add('7', Profile(2));
  struct Case {
    int h;
    Kind kind;
    bool result;
    char character;
    bool compared;
  };
  const Case cases[] = {
      {14, Kind::SIGN, true, '-', false},     // 2 x 14 < 30
      {14, Kind::NUMERIC, false, 0, false},   // '-' not admitted: refused unread
      {15, Kind::NUMERIC_SIGN, true, '7', true},  // 2 x 15 = 30: compared as usual
  };
  for (const Case& c : cases) {
    // The profile is the one of '7', so a reading of '-' proves that the flat-cell rule answered
    // and not the comparison.
    Measure(Profile(2), 30, c.h);
    Load(c.kind, true);
    // Cleared per row because the refused row expects the character to be left at 0.
    character_ = 0;
    const CharacterSample* sample = nullptr;
    EXPECT_EQ(engine_->CompareProfile(image_, false, structure_, outline_, profile_, score_, character_, sample),
              c.result) << c.h;
    EXPECT_EQ(character_, c.character) << c.h;
    if (!c.compared) {
      EXPECT_EQ(outline_, 65535);
      EXPECT_EQ(profile_, 65535);
      EXPECT_EQ(score_, 65535);
      EXPECT_EQ(sample, nullptr);
      EXPECT_EQ(engine_->CandidateAt(1).score, 65536);  // nothing scored
    } else {
      EXPECT_EQ(sample, pointers_[1]);
      // Identical profiles correlate at nearly 65536; the margin leaves room for fixed-point
      // rounding.
      EXPECT_GT(profile_, 65000);
    }
  }
  // Without the switch a flat cell is compared.
  Measure(Profile(2), 30, 14);
  Load(Kind::NUMERIC_SIGN, false);
  ASSERT_TRUE(engine_->CompareProfile(image_, false, structure_, outline_, profile_, score_, character_));
  EXPECT_EQ(character_, '7');
}

TEST_F(CorrelationFixture, KindRestrictsCandidatesAndDisabledOnesStayDead) {
  Add('A', Profile(1));
  Add('1', Profile(2));
  Add('B', Profile(3));
  Measure(Profile(2), 20, 30);  // looks exactly like the '1'
  Load(Kind::ALPHABET);
  // The result is not checked, since 'A' and 'B' need not correlate positively with this cell;
  // what matters is that '1' is neither read nor scored.
  engine_->CompareProfile(image_, false, structure_, outline_, profile_, score_, character_);
  EXPECT_NE(character_, '1');
  EXPECT_EQ(engine_->CandidateAt(1).score, 0);
  engine_->SetFormat(Kind::NUMERIC);
  // Changing the format enables '1' again but does not score it afterwards. Its score is still 0
  // and the letters are no longer admitted, so the selection below finds nothing.
  EXPECT_TRUE(engine_->CandidateAt(1).enabled);
  EXPECT_FALSE(engine_->SelectCharacter(outline_, profile_, score_, character_));
  // A fresh load with digits admitted reads the '1'.
  Load(Kind::ALPHABET_NUMERIC);
  ASSERT_TRUE(engine_->CompareProfile(image_, false, structure_, outline_, profile_, score_, character_));
  EXPECT_EQ(character_, '1');
  // The running score starts at 65536, which is 1, so multiplying by the first correlation leaves
  // just that correlation. The outline value stays at 1 because no outline was compared.
  EXPECT_EQ(score_, profile_);  // one comparison: the running score is the correlation
  EXPECT_EQ(outline_, 65536);
  // Inverted ink: negative reading of the same profile scores below zero everywhere that matched.
  Load(Kind::NUMERIC);
  // Inversion flips the sign of the correlation, so the only admitted sample, a perfect match
  // before, now scores close to -65536 and is refused.
  EXPECT_FALSE(engine_->CompareProfile(image_, true, structure_, outline_, profile_, score_, character_));
}

TEST_F(CorrelationFixture, EqualScoresFirstWinsButProfilePruningTakesTheLast) {
  Add('C', Profile(4));
  Add('D', Profile(4));
  Add('E', Profile(9));
  Measure(Profile(4), 20, 30);
  Load(Kind::ALPHABET);
  const CharacterSample* sample = nullptr;
  // 'C' and 'D' have the same profile and tie exactly, so the result depends on the order of the
  // samples alone.
  ASSERT_TRUE(engine_->CompareProfile(image_, false, structure_, outline_, profile_, score_, character_, sample));
  EXPECT_EQ(character_, 'C');
  EXPECT_EQ(sample, pointers_[0]);
  ASSERT_TRUE(engine_->SelectCharacter(outline_, profile_, score_, character_));
  EXPECT_EQ(character_, 'C');
  ASSERT_TRUE(engine_->SelectProfileCharacter(outline_, profile_, score_, character_));
  EXPECT_EQ(character_, 'C');
  char storage[4];
  StackInterface<char> list = StackInterface<char>::Over(storage, 4);
  // The threshold is nine tenths of the best correlation. Unlike the selections above, this call
  // puts the last of equal candidates first in the list, hence 'D'.
  ASSERT_TRUE(engine_->CheckCharacterCandidateProfile(profile_ * 9 / 10, list));
  ASSERT_GE(list.Count(), 1u);
  EXPECT_EQ(list[0], 'D');
  EXPECT_FALSE(engine_->CandidateAt(2).enabled);  // 'E' fell below the threshold
}

TEST_F(CorrelationFixture, ProfilePruningListsAnotherCharacterOnceAndNeedsRoom) {
  // The cell sits exactly between an 'O' and two forms of '0': all three match it equally well.
  std::vector<short> base = Profile(5);
  // Zeroing entries 10 and 20 makes the tie exact. A variant that puts 160 or -160 in one of them
  // adds 160 · 0 = 0 to the product with the cell, and each variant's sum of squares grows by the
  // same 25600.
  base[10] = base[20] = 0;
  std::vector<short> o = base, zero1 = base, zero2 = base;
  o[10] = 160;
  zero1[10] = -160;
  zero2[20] = 160;
  Add('0', zero1);
  Add('0', zero2);
  Add('O', o);
  Add('8', Profile(11));
  Measure(base, 20, 30);
  Load(Kind::ALPHABET_NUMERIC);
  ASSERT_TRUE(engine_->CompareProfile(image_, false, structure_, outline_, profile_, score_, character_));
  EXPECT_EQ(character_, '0');  // the first of equals
  char storage[4];
  StackInterface<char> list = StackInterface<char>::Over(storage, 4);
  ASSERT_TRUE(engine_->CheckCharacterCandidateProfile(profile_ * 9 / 10, list));
  // Three samples pass the threshold but two carry '0', which is listed once. 'O' leads as the
  // last of the equal samples.
  ASSERT_EQ(list.Count(), 2u);
  EXPECT_EQ(list[0], 'O');
  EXPECT_EQ(list[1], '0');
  // One slot only: the '0' has nowhere to go.
  Load(Kind::ALPHABET_NUMERIC);
  ASSERT_TRUE(engine_->CompareProfile(image_, false, structure_, outline_, profile_, score_, character_));
  StackInterface<char> small = StackInterface<char>::Over(storage, 1);
  EXPECT_FALSE(engine_->CheckCharacterCandidateProfile(profile_ * 9 / 10, small));

  // The best profile correlation of each enabled character, merged into the caller's list.
  CharacterAndCorrelation pairs[3] = {{'Q', 7}, {}, {}};
  StackInterface<CharacterAndCorrelation> merged = StackInterface<CharacterAndCorrelation>::Over(pairs, 3);
  merged.Push(CharacterAndCorrelation{'0', 65536});
  // Loading again also brings back '8', which the merged list must contain although earlier
  // pruning was meant to drop weak candidates.
  Load(Kind::ALPHABET_NUMERIC);
  ASSERT_TRUE(engine_->CompareProfile(image_, false, structure_, outline_, profile_, score_, character_));
  ASSERT_TRUE(engine_->GetCharacterAndCorrelations(merged));
  ASSERT_EQ(merged.Count(), 3u);
  EXPECT_EQ(merged[0].character, '0');
  EXPECT_EQ(merged[0].correlation, 65536);  // kept: greater than either '0' sample
  EXPECT_EQ(merged[1].character, 'O');
  // The pair holds the correlation with the cell, equal to the best one because 'O' ties with the
  // winning '0'.
  EXPECT_EQ(merged[1].correlation, profile_);
  EXPECT_EQ(merged[2].character, '8');
  StackInterface<CharacterAndCorrelation> full = StackInterface<CharacterAndCorrelation>::Over(pairs, 1);
  full.Clear();
  // Three different characters are enabled, '0', 'O' and '8', and one slot cannot hold them; the
  // call reports this by returning false.
  EXPECT_FALSE(engine_->GetCharacterAndCorrelations(full));
  int o1 = 0, p1 = 0, s1 = 0;
  ASSERT_TRUE(engine_->GetCorrelation('0', o1, p1, s1));
  EXPECT_EQ(p1, profile_);
  // No sample carries 'Z', so there is no correlation to give.
  EXPECT_FALSE(engine_->GetCorrelation('Z', o1, p1, s1));
}

TEST_F(CorrelationFixture, CheckCharacterCandidatePrunesByRunningScore) {
  Add('A', Profile(1));
  Add('B', Profile(1));
  Add('C', Profile(6));
  Measure(Profile(1), 20, 30);
  Load(Kind::ALPHABET);
  ASSERT_TRUE(engine_->CompareProfile(image_, false, structure_, outline_, profile_, score_, character_));
  char storage[3];
  StackInterface<char> list = StackInterface<char>::Over(storage, 3);
  // Prunes by the running score and lists characters in sample order, so the tie reads 'A', 'B'
  // here, where profile pruning would begin with the last. 'C' falls below nine tenths of the best
  // and is disabled.
  ASSERT_TRUE(engine_->CheckCharacterCandidate(score_ * 9 / 10, list));
  ASSERT_EQ(list.Count(), 2u);
  EXPECT_EQ(list[0], 'A');
  EXPECT_EQ(list[1], 'B');
  EXPECT_FALSE(engine_->CandidateAt(2).enabled);
  StackInterface<char> one = StackInterface<char>::Over(storage, 1);
  // No reload is needed: 'A' and 'B' are still enabled after the first pruning, and two characters
  // do not fit in one slot.
  EXPECT_FALSE(engine_->CheckCharacterCandidate(score_ * 9 / 10, one));
}

TEST_F(CorrelationFixture, WidthRatioOfAWideCellStaysExact) {
  Add('I', Profile(1), 10 * 256, 40 * 256);
  Add('M', Profile(2), 40 * 256, 40 * 256);
  Add('-', Profile(3), 40 * 256, 10 * 256);
  struct Case {
    int w, h;
    char character;
    int score;
  };
  // The score is 65536 minus the distance between the width-to-height ratios of cell and sample,
  // which are 0.25 for 'I', 1 for 'M' and 4 for '-'. The last row has 30 / 20 = 1.5, which is 0.5
  // or 32768 away from 'M'. In the first row 128 · 256 shifted left by 16 is 2^31, one more than
  // an int holds.
  const Case cases[] = {
      {128 * 256, 32 * 256, '-', 65536},  // the shifted width needs more than 31 bits
      {20 * 256, 20 * 256, 'M', 65536},
      {5 * 256, 20 * 256, 'I', 65536},
      {30 * 256, 20 * 256, 'M', 65536 - 32768},
  };
  for (const Case& c : cases) {
    // The profile is that of 'I' in each row, so wins by 'M' and '-' show that only the ratio
    // counts.
    Measure(Profile(1), c.w, c.h);
    Load(Kind::ALPHABET_SIGN);
    character_ = 0;
    ASSERT_TRUE(engine_->CompareWidth(image_, structure_, outline_, profile_, score_, character_)) << c.w;
    EXPECT_EQ(character_, c.character) << c.w;
    EXPECT_EQ(score_, c.score) << c.w;
  }
  // A ratio far from every sample: all scores negative, refused; a cell of no height too.
  Measure(Profile(1), 752 * 256, 1);
  Load(Kind::ALPHABET_SIGN);
  EXPECT_FALSE(engine_->CompareWidth(image_, structure_, outline_, profile_, score_, character_));
  // A height of 0 leaves no ratio to compute and must be refused before any division.
  Measure(Profile(1), 30, 0);
  EXPECT_FALSE(engine_->CompareWidth(image_, structure_, outline_, profile_, score_, character_));
}

TEST_F(CorrelationFixture, EdgeProfileMultipliesIntoTheRunningScore) {
  Add('S', Profile(3));
  Add('5', Profile(8));
  Measure(Profile(8), 20, 30);
  Load(Kind::ALPHABET_NUMERIC);
  ASSERT_TRUE(engine_->CompareProfile(image_, false, structure_, outline_, profile_, score_, character_));
  EXPECT_EQ(character_, '5');
  // Kept because the next comparison overwrites score_ with the product. Loading in between would
  // reset the running score and break the check.
  const int afterProfile = score_;
  ASSERT_TRUE(engine_->CompareEdgeProfile(image_, false, structure_, outline_, profile_, score_, character_));
  EXPECT_EQ(character_, '5');
  EXPECT_GT(score_, afterProfile * 9 / 10);  // a near-1 correlation multiplied in
}

// A list admits exactly the samples whose character is a low byte of one of its first count codes
// (at most 64), as CheckFormat answers for each: signed characters, codes with a high byte, a corrupt count.
TEST_F(CorrelationFixture, ListAdmitsWhatCheckFormatAdmits) {
  // '\xE5' is negative where char is signed, and '\x01' is there to match the low byte of code
  // 0x101.
  const char characters[] = {'A', '7', 'Z', '\xE5', '-', 'a', '\x01'};
  // Masking with 15 keeps the seed between 0 and 15 even for a negative character; only admission
  // is tested, so repeated profiles do no harm.
  for (char c : characters) Add(c, Profile(c & 15));
  struct Row {
    std::vector<unsigned> codes;
    unsigned count;
  };
  // In the third row 'A' lies behind the count of 1 and stays refused. In the fourth the count of
  // 1000 is held to the list's 64 codes, and those after the third are zero, which matches none of
  // the samples.
  const Row rows[] = {{{0x141, '7'}, 2}, {{'Z', 0xE5, '-'}, 3}, {{'Z', 'A'}, 1}, {{'a', 0x101, 'Z'}, 1000}, {{}, 0}};
  for (const Row& row : rows) {
    CalcCharacterCorrelation::CharacterList list{};
    list.count = row.count;
    for (unsigned i = 0; i < row.codes.size(); ++i) list.codes[i] = row.codes[i];
    // No cell is measured, since enabling happens while loading and no comparison follows.
    engine_->Initialize(image_, structure_.region, List(), list, false);
    ASSERT_EQ(engine_->CandidateCount(), sizeof characters);
    for (unsigned i = 0; i < sizeof characters; ++i) {
      EXPECT_EQ(engine_->CandidateAt(i).enabled, CalcCharacterCorrelation::CheckFormat(list, characters[i]))
          << row.count << " " << i;
    }
  }
}

TEST(CalcCharacterCorrelationTest, EmptyListRefusesEverything) {
  auto engine = std::make_unique<CalcCharacterCorrelation>();
  auto structure = std::make_unique<CharacterStructure>();
  GrayImage image{};
  // A null pointer with length 0 is a valid sample list: loading leaves no candidates, and the
  // later calls return false.
  engine->Initialize(image, Region{}, VirtualArray<const CharacterSample* const>{nullptr, 0}, Kind::ALPHABET, false);
  int o = 0, p = 0, s = 0;
  char c = 0;
  EXPECT_FALSE(engine->CompareWidth(image, *structure, o, p, s, c));
  EXPECT_FALSE(engine->SelectCharacter(o, p, s, c));
  EXPECT_EQ(engine->CandidateCount(), 0u);
}

}  // namespace
}  // namespace character_correlation_test
}  // namespace DEC2DZarn
