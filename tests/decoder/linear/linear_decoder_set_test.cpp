// The linear decoder registry: every decoder registered once within the masks' width, each run whole
// and of one reach, and the order a candidate meets the decoders in (UPC/EAN first, DataBar Limited
// last, Code 128's four and Codabar's two as runs).
#include <gtest/gtest.h>

#include <set>

#include "line_kit.h"
#include "linear/linear_decoder_set.h"

namespace DEC2DZarn {
namespace linear_decoder_set_test {
namespace {

TEST(LinearDecoderSet, RegistryRunsAndOrder) {
  linetest::Property prop;
  RateForTuningCalculator tuning;
  const LinearDecoderSet set(prop.p, tuning);
  ASSERT_GT(set.Count(), 0u);
  ASSERT_LT(set.Count(), LinearDecoderSet::kCapacity);  // at capacity a registration may have been dropped
  std::set<const BarSymbolDecoder*> seen;
  for (unsigned d = 0; d < set.Count(); ++d) {
    const LinearDecoderSet::Entry& e = set.At(d);
    EXPECT_TRUE(seen.insert(e.decoder).second) << d;
    ASSERT_LE(e.first, d);
    ASSERT_LT(d, e.first + e.members) << d;
    EXPECT_EQ(e.reach, set.At(e.first).reach) << d;
    EXPECT_EQ(e.members, set.At(e.first).members) << d;
    EXPECT_EQ(((set.KeepReadState() >> d) & 1u) != 0, e.decoder->KeepsReadState()) << d;
  }
  EXPECT_EQ(set.At(0).reach, LinearDecoderSet::Reach::kFirstTwoThirds);
  EXPECT_EQ(set.At(1).reach, LinearDecoderSet::Reach::kFirstTwoThirds);
  EXPECT_EQ(&set.Decoder(set.Count() - 1), &set.Limited());
  EXPECT_EQ(set.At(set.Count() - 1).reach, LinearDecoderSet::Reach::kMiddleHalf);
  std::multiset<unsigned> runs;
  for (unsigned d = 0; d < set.Count(); d += set.At(d).members) runs.insert(set.At(d).members);
  EXPECT_EQ(runs.count(4), 1u);  // Code 128
  EXPECT_EQ(runs.count(2), 1u);  // Codabar
}

}  // namespace
}  // namespace linear_decoder_set_test
}  // namespace DEC2DZarn
