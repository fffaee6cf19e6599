/*
 * Checks how the enabled postal codes shape the ratio bounds and bar counts that PostalPropertys
 * reports. Each test builds the object once and then flips the bytes behind the read settings, so
 * the expectations also require that every query looks at the switches anew. Bounds and counts are
 * pinned at their edges, with one code on or with two whose bounds combine.
 */
#include "postal/postal_propertys.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace postal_propertys_test {
namespace {

using namespace DEC2DZarn;

// The eight read switches, all off to begin with.
struct Reads {
  // The settings below hold the addresses of these bytes, so a test switches a code by assigning
  // here, even after PostalPropertys is built.
  std::uint8_t imb = 0, kix = 0, japan = 0, postnet = 0, aus = 0, planet = 0, uk = 0, mailmark = 0;
  PostalSettings s;
  Reads() {
    s.intelligentMail.read = PostalSetting::Constant(&imb);
    s.kix.read = PostalSetting::Constant(&kix);
    s.japanPost.read = PostalSetting::Constant(&japan);
    s.postnet.read = PostalSetting::Constant(&postnet);
    s.australiaPost.read = PostalSetting::Constant(&aus);
    s.planet.read = PostalSetting::Constant(&planet);
    s.ukPostal.read = PostalSetting::Constant(&uk);
    s.mailmark.read = PostalSetting::Constant(&mailmark);
  }
  // A copy's settings would still point at the bytes of the original.
  Reads(const Reads&) = delete;
};

struct Bounds {
  unsigned lower, upper;
};
// The getter takes the upper bound first, the reverse of the order in Bounds; naming the fields
// keeps the two from being mixed up.
Bounds LstMid(const PostalPropertys& p) {
  Bounds b{};
  p.GetLstMidRatio(&b.upper, &b.lower);
  return b;
}
Bounds MidSst(const PostalPropertys& p) {
  Bounds b{};
  p.GetMidSstRatio(&b.upper, &b.lower);
  return b;
}
Bounds LstSst(const PostalPropertys& p) {
  Bounds b{};
  p.GetLstSstRatio(&b.upper, &b.lower);
  return b;
}

TEST(PostalPropertysTest, NothingEnabled) {
  Reads r;
  PostalPropertys p(r.s);
  EXPECT_FALSE(p.IsFlatPattern());
  EXPECT_FALSE(p.IsEnabledTypeTwoSymbol());
  EXPECT_FALSE(p.IsEnabledTypeThreeSymbol());
  for (unsigned n = 0; n < 100; ++n) EXPECT_FALSE(p.IsAnySymbol(n) || p.IsApproximatelyEqualTotheBarNumber(n));
  for (const Bounds& b : {LstMid(p), MidSst(p), LstSst(p)}) {
    // The largest unsigned as lower and 0 as upper make an empty range, so no ratio can lie inside
    // it.
    EXPECT_EQ(b.lower, 4294967295u);
    EXPECT_EQ(b.upper, 0u);
  }
}

TEST(PostalPropertysTest, RatioBounds) {
  Reads r;
  PostalPropertys p(r.s);
  r.japan = 1;
  EXPECT_EQ(LstMid(p).lower, 145u);
  EXPECT_EQ(LstMid(p).upper, 153u);
  EXPECT_EQ(MidSst(p).lower, 183u);
  EXPECT_EQ(MidSst(p).upper, 212u);
  EXPECT_EQ(LstSst(p).lower, 266u);
  EXPECT_EQ(LstSst(p).upper, 324u);
  r.kix = 1;
  EXPECT_EQ(LstMid(p).lower, 145u);
  // KIX raises the upper bound from 153 to 162, while the lower stays at Japan Post's 145.
  EXPECT_EQ(LstMid(p).upper, 162u);
  // Intelligent Mail alone, then with UK 4-state: UK widens the upper bounds of the short ratios.
  r.kix = r.japan = 0, r.imb = 1;
  EXPECT_EQ(LstMid(p).lower, 147u);
  EXPECT_EQ(LstMid(p).upper, 153u);
  r.uk = 1;
  EXPECT_EQ(LstMid(p).upper, 162u);
  EXPECT_EQ(MidSst(p).lower, 195u);
  EXPECT_EQ(MidSst(p).upper, 257u);
  // Australia Post sets the upper bound outright even below an earlier one.
  r.uk = 0, r.imb = 0, r.aus = 1;
  EXPECT_EQ(LstSst(p).lower, 362u);
  EXPECT_EQ(LstSst(p).upper, 420u);
  // Japan Post after KIX sets the lower bound outright: 183 although KIX gave 242.
  r.aus = 0, r.kix = 1, r.japan = 1;
  EXPECT_EQ(MidSst(p).lower, 183u);
  // Japan Post alone ends at 212, so the 257 here comes from KIX.
  EXPECT_EQ(MidSst(p).upper, 257u);
}

TEST(PostalPropertysTest, BarCounts) {
  Reads r;
  PostalPropertys p(r.s);
  r.aus = 1;
  EXPECT_TRUE(p.IsAnySymbol(37));
  EXPECT_TRUE(p.IsAnySymbol(52));
  EXPECT_TRUE(p.IsAnySymbol(67));
  EXPECT_FALSE(p.IsAnySymbol(36));
  // Two bars short of the 37-bar symbol still counts as near, three short does not.
  EXPECT_TRUE(p.IsApproximatelyEqualTotheBarNumber(35));
  EXPECT_FALSE(p.IsApproximatelyEqualTotheBarNumber(34));
  EXPECT_TRUE(p.IsEnabledTypeThreeSymbol());
  EXPECT_FALSE(p.IsFlatPattern());
  r.aus = 0, r.planet = 1;
  EXPECT_TRUE(p.IsAnySymbol(72));
  // The same margin of two below Planet's shortest symbol, 62 bars.
  EXPECT_TRUE(p.IsApproximatelyEqualTotheBarNumber(60));
  EXPECT_FALSE(p.IsApproximatelyEqualTotheBarNumber(59));
  EXPECT_TRUE(p.IsEnabledTypeTwoSymbol());
  r.planet = 0, r.postnet = 1;
  // 72 passed a moment ago with Planet on; 37 now passes through Postnet, no longer through
  // Australia Post.
  EXPECT_FALSE(p.IsAnySymbol(72));
  EXPECT_TRUE(p.IsAnySymbol(37));
  EXPECT_TRUE(p.IsFlatPattern());
  r.postnet = 0, r.mailmark = 1;
  EXPECT_TRUE(p.IsAnySymbol(78));
  EXPECT_FALSE(p.IsAnySymbol(77));
  EXPECT_TRUE(p.IsFlatPattern());
  r.mailmark = 0, r.kix = 1;
  EXPECT_TRUE(p.IsAnySymbol(28));
  // KIX has four bars to a character, so 28 bars are seven characters and 72 are eighteen, the
  // longest accepted here.
  EXPECT_TRUE(p.IsAnySymbol(72));
  EXPECT_FALSE(p.IsAnySymbol(73));
  EXPECT_TRUE(p.IsApproximatelyEqualTotheBarNumber(26));
}

}  // namespace
}  // namespace postal_propertys_test
