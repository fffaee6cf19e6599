// Setting reads inside and outside a scan line's round: outside one every read looks the setting
// up, so a bank switch shows at once; inside one the first read's place holds until the round
// closes, nested rounds look up afresh, and a ref with no setting behind it reads zero.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "linear/settings.h"

namespace DEC2DZarn {
namespace setting_round_test {
namespace {

// Two banks of one setting; the resolver counts its look-ups and answers from the current bank.
struct Banks {
  std::int32_t value[2] = {7, 9};
  int current = 0;
  int lookups = 0;
  static const void* Resolve(const void* handle) {
    Banks& b = *static_cast<Banks*>(const_cast<void*>(handle));
    ++b.lookups;
    return &b.value[b.current];
  }
  SettingRef Ref() { return SettingRef(this, &Resolve); }
};

enum Step { kRead, kSwitch, kOpen, kClose };

struct Case {
  const char* name;
  std::vector<Step> steps;
  std::vector<int> reads;  // the value each kRead returns
  int lookups;
};

TEST(SettingRound, ReadsSeeTheBankOfTheirRound) {
  const Case cases[] = {
      {"outside a round every read looks up", {kRead, kRead, kSwitch, kRead}, {7, 7, 9}, 3},
      {"a round looks up once and keeps its bank", {kOpen, kRead, kRead, kSwitch, kRead, kClose}, {7, 7, 7}, 1},
      {"the next round sees the switch", {kOpen, kRead, kSwitch, kClose, kOpen, kRead, kRead, kClose}, {7, 9, 9}, 2},
      {"after a round reads look up again", {kOpen, kRead, kClose, kSwitch, kRead, kRead}, {7, 9, 9}, 3},
      {"a switch before a round's first read shows in it", {kOpen, kSwitch, kRead, kRead, kClose}, {9, 9}, 1},
      {"a nested round looks up afresh, and so does its outer one after it",
       {kOpen, kRead, kSwitch, kOpen, kRead, kRead, kClose, kRead, kRead, kClose},
       {7, 9, 9, 9, 9},
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Banks banks;
    const SettingRef ref = banks.Ref();
    std::vector<int> got;
    std::vector<SettingRef::Round*> open;
    for (Step s : c.steps) {
      switch (s) {
        case kRead: got.push_back(ref.Enum()); break;
        case kSwitch: banks.current = 1 - banks.current; break;
        case kOpen: open.push_back(new SettingRef::Round); break;
        case kClose:
          delete open.back();
          open.pop_back();
          break;
      }
    }
    EXPECT_TRUE(open.empty());
    EXPECT_EQ(got, c.reads);
    EXPECT_EQ(banks.lookups, c.lookups);
  }
}

TEST(SettingRound, EachRefHoldsItsOwnPlace) {
  Banks a, b;
  b.value[0] = 3;
  const SettingRef ra = a.Ref(), rb = b.Ref();
  {
    const SettingRef::Round round;
    EXPECT_EQ(ra.Enum(), 7);
    EXPECT_EQ(rb.Enum(), 3);
    EXPECT_EQ(ra.Enum(), 7);
    EXPECT_EQ(rb.Enum(), 3);
  }
  EXPECT_EQ(a.lookups, 1);
  EXPECT_EQ(b.lookups, 1);
}

TEST(SettingRound, UnbackedRefsReadZeroAndConstantsTheirWord) {
  const std::uint8_t on = 1;
  const std::int32_t word = 42;
  const SettingRef none, nullResolver(&word, nullptr), constant = SettingRef::Constant(&word),
                         flag = SettingRef::Constant(&on);
  for (int inRound = 0; inRound < 2; ++inRound) {
    SCOPED_TRACE(inRound);
    SettingRef::Round* round = inRound ? new SettingRef::Round : nullptr;
    for (int twice = 0; twice < 2; ++twice) {
      EXPECT_EQ(none.Enum(), 0);
      EXPECT_FALSE(none.Bool());
      EXPECT_EQ(nullResolver.Enum(), 0);
      EXPECT_EQ(constant.Enum(), 42);
      EXPECT_TRUE(flag.Bool());
      EXPECT_EQ(flag.U8(), 1u);
    }
    delete round;
  }
}

}  // namespace
}  // namespace setting_round_test
}  // namespace DEC2DZarn
