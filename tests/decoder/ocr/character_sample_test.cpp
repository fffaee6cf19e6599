/*
 * Checks the layout of constant character samples and the validator that accepts or refuses them.
 * One block of made-up data is built at compile time, and its norms are worked out from the same
 * formulas that fill it. A full sample and a profile-only sample then point into that block. The
 * tests compare the addresses with fixed byte offsets, confirm that both samples validate, and
 * then spoil copies of them one field at a time to see which fault is reported.
 */
#include "ocr/character_sample.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <type_traits>

namespace DEC2DZarn {
namespace character_sample_test {
namespace {

// One full sample's constant block: a profile of 135 values and both signals.
constexpr CharacterSampleBlock MakeBlock() {
  CharacterSampleBlock b{};
  // Gives 15 runs of 9 values, each climbing from -80 to 80 in steps of 20. Sum48, Sum32 and
  // SumProfile repeat these fill formulas, so a change here must be made there too.
  for (int i = 0; i < 135; ++i) b.profile[i] = static_cast<short>((i % 9) * 20 - 80);
  for (int i = 0; i < 32; ++i) b.signal32[i] = DifferentialSignalStruct{static_cast<std::int16_t>(i - 16), 7};
  for (int i = 0; i < 48; ++i) b.signal48[i] = DifferentialSignalStruct{static_cast<std::int16_t>(i - 24), -5};
  return b;
}
// Needs static storage: the constexpr samples below keep pointers into it, and such addresses are
// constant expressions only for static objects.
constexpr CharacterSampleBlock kBlock = MakeBlock();

// The norms as the tables carry them (checked against the rule below, not taken from it).
constexpr long long Sum48() {
  long long s = 0;
  // The first components run from -24 to 23 and give 9224; the 48 second components add 25 apiece,
  // so the sum is 10424.
  for (int i = 0; i < 48; ++i) s += (i - 24) * (i - 24) + 25;
  return s;
}
constexpr long long Sum32() {
  long long s = 0;
  for (int i = 0; i < 32; ++i) s += (i - 16) * (i - 16) + 49;
  return s;
}
constexpr long long SumProfile() {
  long long s = 0;
  for (int i = 0; i < 135; ++i) s += ((i % 9) * 20 - 80) * ((i % 9) * 20 - 80);
  return s;
}
// Integer square root rounded down, found by counting up so that it can run at compile time: 10424
// gives 102, since 102 * 102 = 10404 and 103 * 103 = 10609.
constexpr long long Root(long long n) {
  long long r = 0;
  while ((r + 1) * (r + 1) <= n) ++r;
  return r;
}

// The half norms are roots of the halved sum, not halves of the norm: 102 and 72 for 48 points, 65
// and 46 for 32. The profile's sum is 360000, so its norm is exactly 600.
constexpr CharacterSample kSample('0', kBlock.signal48, 48, 0, 35, 23, 11, Root(Sum48()), Root(Sum48() / 2), kBlock.signal32,
                                  32, 0, 23, 15, 7, Root(Sum32()), Root(Sum32() / 2), 27562, 7918, 13030,
                                  kBlock.profile, Root(SumProfile()), 135);
constexpr CharacterSample kProfileOnly('t', kBlock.profile, Root(SumProfile()), 135);
// The tables are constant-initialised: no initializer runs before main.
static_assert(kSample.signal48.startOffsets[1] == 35 && kProfileOnly.signal48.points == nullptr,
              "samples are constant expressions");
static_assert(std::is_trivially_destructible<CharacterSample>::value, "samples need no destructor");

TEST(CharacterSampleTest, BlockLayoutAndSignedCodes) {
  const unsigned char* base = reinterpret_cast<const unsigned char*>(&kBlock);
  EXPECT_EQ(reinterpret_cast<const unsigned char*>(kSample.profile.data) - base, 0);
  // The 135 two-byte values end at 270 and the zero field fills the next two bytes, hence 272; 32
  // points of four bytes then lead to 400.
  EXPECT_EQ(reinterpret_cast<const unsigned char*>(kSample.signal32.points) - base, 272);
  EXPECT_EQ(reinterpret_cast<const unsigned char*>(kSample.signal48.points) - base, 400);
  EXPECT_EQ(kBlock.zero, 0);
  EXPECT_EQ(offsetof(CharacterSampleBlock, zero), 270u);
  EXPECT_EQ(sizeof(CharacterProfileBlock), 272u);
  EXPECT_EQ(offsetof(CharacterProfileBlock, profile), offsetof(CharacterSampleBlock, profile));
  const CharacterSample pound(static_cast<char>(0xA3), kBlock.profile, 1, 135);
  const CharacterSample euro(static_cast<char>(0xAC), kBlock.profile, 1, 135);
  const CharacterSample yen(static_cast<char>(0xE5), kBlock.profile, 1, 135);
  // Codes from 0x80 up must stay negative, 0xA3 being 163 - 256 = -93, so they order before the
  // digits.
  EXPECT_EQ(pound.character, -93);
  EXPECT_EQ(euro.character, -84);
  EXPECT_EQ(yen.character, -27);
  EXPECT_LT(yen.character, '0');
}

TEST(CharacterSampleTest, ValidatorAcceptsGoodSamples) {
  EXPECT_EQ(ValidateSample(kSample, false), SampleFault::kNone);
  EXPECT_EQ(ValidateSample(kProfileOnly, true), SampleFault::kNone);
}

TEST(CharacterSampleTest, ValidatorRefusesOneCraftedSamplePerInvariant) {
  // Writable copies for the cases that alter point data, since a copied sample still points into
  // the constant block. Being static, they can be used by the lambdas without a capture.
  static CharacterSampleBlock odd = kBlock;
  static CharacterSampleBlock fifty = kBlock;
  struct Case {
    const char* what;
    std::function<void(CharacterSample&)> craft;
    bool profileOnlyFont;
    SampleFault fault;
  };
  const Case cases[] = {
      {"odd size", [](CharacterSample& s) { s.size = 27561; }, false, SampleFault::kSize},
      {"size 0", [](CharacterSample& s) { s.size = 0; }, false, SampleFault::kSize},
      {"norm off by one", [](CharacterSample& s) { s.signal48.norm += 1; }, false, SampleFault::kNorm},
      {"norm below by one", [](CharacterSample& s) { s.signal32.norm -= 1; }, false, SampleFault::kNorm},
      {"halfNorm as norm / sqrt 2",
       [](CharacterSample& s) {
         // Points (3, 4) and (0, 5) only: S = 50, norm 7, halfNorm 5, but 7 / sqrt 2 gives 4.
         for (auto& p : fifty.signal48) p = DifferentialSignalStruct{0, 0};
         fifty.signal48[0] = DifferentialSignalStruct{3, 4};
         fifty.signal48[1] = DifferentialSignalStruct{0, 5};
         s.signal48.points = fifty.signal48;
         s.signal48.norm = 7;
         s.signal48.halfNorm = static_cast<long long>(7 / 1.41421356237);
       },
       false, SampleFault::kHalfNorm},
      {"halfNorm right for S = 50",
       [](CharacterSample& s) {
         // Relies on the case before it having filled these points, so the two must keep their
         // order.
         s.signal48.points = fifty.signal48;
         s.signal48.norm = 7;
         s.signal48.halfNorm = 5;
       },
       false, SampleFault::kNone},
      {"profile norm off by one", [](CharacterSample& s) { s.profileNorm += 1; }, false, SampleFault::kProfileNorm},
      {"offset 0 not 0", [](CharacterSample& s) { s.signal32.startOffsets[0] = 1; }, false, SampleFault::kFirstOffset},
      {"offset equal to count", [](CharacterSample& s) { s.signal48.startOffsets[2] = 48; }, false,
       SampleFault::kOffsetRange},
      {"offset 32 at 32 points", [](CharacterSample& s) { s.signal32.startOffsets[3] = 32; }, false,
       SampleFault::kOffsetRange},
      {"width 32,768", [](CharacterSample& s) { s.width = 32768; }, false, SampleFault::kWidthHeight},
      {"height 0", [](CharacterSample& s) { s.height = 0; }, false, SampleFault::kWidthHeight},
      {"134 values", [](CharacterSample& s) { s.profile.count = 134; }, false, SampleFault::kProfileLength},
      {"signal48 of 32 points", [](CharacterSample& s) { s.signal48.count = 32; }, false, SampleFault::kSignalCount},
      {"profile-only outside E-13B", [](CharacterSample& s) { s = kProfileOnly; }, false,
       SampleFault::kProfileOnlyHere},
      {"profile-only with a size", [](CharacterSample& s) { s = kProfileOnly; s.size = 2; }, true,
       SampleFault::kProfileOnlyFields},
      {"changed data under a kept norm",
       [](CharacterSample& s) {
         // Moves dx from -21 to 79, which lifts the sum to 16224 and its root to 127, while the
         // sample still carries 102.
         odd.signal48[3].dx = static_cast<std::int16_t>(odd.signal48[3].dx + 100);
         s.signal48.points = odd.signal48;
       },
       false, SampleFault::kNorm},
  };
  for (const Case& c : cases) {
    // A fresh copy per case keeps one case's altered fields out of the next.
    CharacterSample s = kSample;
    c.craft(s);
    EXPECT_EQ(ValidateSample(s, c.profileOnlyFont), c.fault) << c.what << ": " << SampleFaultName(ValidateSample(s, c.profileOnlyFont));
  }
  // width 32,767 is still fine.
  CharacterSample wide = kSample;
  wide.width = 32767;
  EXPECT_EQ(ValidateSample(wide, false), SampleFault::kNone);
}

}  // namespace
}  // namespace character_sample_test
}  // namespace DEC2DZarn
