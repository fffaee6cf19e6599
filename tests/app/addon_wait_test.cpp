// The add-on wait against the reader's settings: which labels are held and for how long.
#include "app/addon_wait.h"

#include <chrono>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "settings/settings.h"
#include "settings/tree/handles.h"
#include "settings_writer.h"

namespace addon_wait_test {

namespace {

using namespace std::chrono_literals;
using zarn_configuration::configuration::Handle;
using testkit::SetSetting;

constexpr SymbologyIdentifier kUpcA = SYMBOLOGY_ID_UPCA, kUpcAAddon = SYMBOLOGY_ID_UPCA_ADDON,
                              kUpcE = SYMBOLOGY_ID_UPCE, kEan13 = SYMBOLOGY_ID_EAN13,
                              kEan8 = SYMBOLOGY_ID_EAN8, kCode128 = SYMBOLOGY_ID_CODE128;

Handle& Tree() { return zarn_configuration::RootAs<Handle>(); }

class AddonWaitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zarn_configuration::SetDefault();
    ASSERT_TRUE(SetSetting(Tree().trigger.addon_wait_time, static_cast<unsigned short>(300)));
  }
  AddonWait wait;
};

TEST_F(AddonWaitTest, FlagsFollowTheAddonReadSwitches) {
  EXPECT_EQ(AddonWait::kNone, wait.IsAddonWaitEnabled(kUpcA));
  auto& read = Tree().read;
  struct Case {
    const char* name;
    std::function<bool(bool)> set;
    unsigned flag;
  };
  const auto setter = [](auto& handle) { return [&handle](bool on) { return SetSetting(handle, on); }; };
  const Case cases[] = {
      {"upc_a_addon2", setter(read.upc_a_addon2), AddonWait::kUpcA},
      {"upc_a_addon5", setter(read.upc_a_addon5), AddonWait::kUpcA},
      {"upc_e_addon2", setter(read.upc_e_addon2), AddonWait::kUpcE},
      {"upc_e_addon5", setter(read.upc_e_addon5), AddonWait::kUpcE},
      {"upc_e1_addon2", setter(read.upc_e1_addon2), AddonWait::kUpcE},
      {"upc_e1_addon5", setter(read.upc_e1_addon5), AddonWait::kUpcE},
      {"ean13_addon2", setter(read.ean13_addon2), AddonWait::kEan13},
      {"ean13_addon5", setter(read.ean13_addon5), AddonWait::kEan13},
      {"ean8_addon2", setter(read.ean8_addon2), AddonWait::kEan8},
      {"ean8_addon5", setter(read.ean8_addon5), AddonWait::kEan8},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(c.set(true)) << c.name;
    EXPECT_EQ(c.flag, static_cast<unsigned>(wait.IsAddonWaitEnabled(kCode128))) << c.name;
    ASSERT_TRUE(c.set(false)) << c.name;
  }
  // Which identifier a flag holds back.
  const unsigned all = AddonWait::kUpcA | AddonWait::kUpcE | AddonWait::kEan13 | AddonWait::kEan8;
  for (unsigned id = 0; id < 40; ++id) {
    const bool held = id == kUpcA || id == kUpcE || id == kEan13 || id == kEan8;
    EXPECT_EQ(held, AddonWait::WaitForAddon(static_cast<SymbologyIdentifier>(id),
                                            static_cast<AddonWait::Flags>(all)))
        << id;
  }
  EXPECT_FALSE(AddonWait::WaitForAddon(kUpcA, AddonWait::kUpcE));
  EXPECT_TRUE(AddonWait::WaitForAddon(kEan8, AddonWait::kEan8));
}

TEST_F(AddonWaitTest, UpcAWithoutAddonIsHeldUntilTheWaitRunsOut) {
  ASSERT_TRUE(SetSetting(Tree().read.upc_a_addon2, true));
  // The holds within a wait of a minute, which no busy machine outlasts.
  ASSERT_TRUE(SetSetting(Tree().trigger.addon_wait_time, static_cast<unsigned short>(60000)));
  wait.Reset();
  EXPECT_TRUE(wait.Check(kUpcA));    // held, wait starts
  EXPECT_TRUE(wait.Check(kUpcA));    // repeat within the wait: held
  EXPECT_FALSE(wait.Check(kEan13));  // its own flag is off: passes, the wait goes on
  EXPECT_TRUE(wait.Check(kUpcA));
  // The end of a wait of 300 ms: held until then, out without add-on after it. A busy machine only
  // ends it later, so the time is bounded below alone.
  ASSERT_TRUE(SetSetting(Tree().trigger.addon_wait_time, static_cast<unsigned short>(300)));
  wait.Reset();
  auto const start = std::chrono::steady_clock::now();
  ASSERT_TRUE(wait.Check(kUpcA));
  bool out = false;
  while (!(out = !wait.Check(kUpcA)) && std::chrono::steady_clock::now() - start < 1min) {
    std::this_thread::sleep_for(2ms);
  }
  EXPECT_TRUE(out);  // first after the wait: out without add-on
  EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms);
  EXPECT_TRUE(wait.Check(kUpcA));    // and the next read starts a new wait
  EXPECT_FALSE(wait.Check(kUpcAAddon));  // the read with its add-on passes and ends the wait
  EXPECT_TRUE(wait.Check(kUpcA));
  wait.Reset();                          // reading starts: the next read waits afresh
  EXPECT_TRUE(wait.Check(kUpcA));
  EXPECT_FALSE(wait.Check(kCode128));
  EXPECT_TRUE(wait.Check(kUpcA));
}

TEST_F(AddonWaitTest, NothingIsHeldWithoutAWaitTimeOrAnEnabledAddon) {
  for (SymbologyIdentifier id : {kUpcA, kUpcE, kEan13, kEan8, kUpcAAddon, kCode128}) {
    EXPECT_FALSE(wait.Check(id)) << id;
  }
  ASSERT_TRUE(SetSetting(Tree().read.upc_e_addon5, true));
  EXPECT_FALSE(wait.Check(kUpcA));
  EXPECT_FALSE(wait.Check(kEan8));
  EXPECT_TRUE(wait.Check(kUpcE));
  wait.Reset();
  ASSERT_TRUE(SetSetting(Tree().trigger.addon_wait_time, static_cast<unsigned short>(0)));
  for (SymbologyIdentifier id : {kUpcA, kUpcE, kUpcE, kEan13}) {
    EXPECT_FALSE(wait.Check(id)) << id;
  }
}

TEST_F(AddonWaitTest, ChecksAndResetsFromTwoThreadsAreSafe) {
  ASSERT_TRUE(SetSetting(Tree().read.ean13_addon2, true));
  ASSERT_TRUE(SetSetting(Tree().trigger.addon_wait_time, static_cast<unsigned short>(1)));
  std::thread decoder([this] {
    for (int i = 0; i < 300; ++i) wait.Check(i % 3 == 0 ? kEan13 : kUpcA);
  });
  for (int i = 0; i < 300; ++i) wait.Reset();
  decoder.join();
  wait.Reset();
  EXPECT_TRUE(wait.Check(kEan13));
}

}  // namespace

}  // namespace addon_wait_test
