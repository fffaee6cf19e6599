// The kinds of the real tree at work: where a write lands, what an action stores, typed access.
#include <gtest/gtest.h>

#include <cstring>

#include "tree_support.h"

namespace tree_test {
namespace tree_banks_test {
namespace {

bool EqualsFactory(CommonPropertyHandle const& h, unsigned bank) {
  return std::memcmp(h.CalcBankAddress(h.Address(), bank), h.CalcTempDefaultAddress(h.Address()), h.Length()) == 0;
}

// A no-bank write reaches all eight banks, a banked (or hidden) one only the current bank.
TEST(SettingsTreeBanks, WritesLandInTheBanksOfTheirKind) {
  struct Case {
    char const* path;
    char const* value;
    bool noBank;
  } cases[] = {
      {"/shooting/for_ranging/amplifier/mode", "\"TOTAL_GAIN_FIX_MODE\"", true},
      {"/shooting/for_photograph/amplifier/mode", "\"TOTAL_GAIN_FIX_MODE\"", false},
      {"/interface/uart/baud_rate", "\"BAUD_RATE_115200\"", true},
      {"/camera_param/for_photograph/amplifier/dummy", "true", true},
      {"/test_and_debug/glimpse_test/one_dected_mode", "true", true},
      {"/system_time/set", "\"20240101000000000\"", true},
      {"/trigger/manual/alternate/retry_count", "5", false},
      {"/trigger/manual/alternate/start_bank", "5", true},
      {"/read/upc_e1", "true", false},
      {"/code/ocrg2/ocrg2_2/font_list", "[\"ARIAL\"]", false},
  };
  ConfigurationManager& m = Settings().System();
  ASSERT_TRUE(SetBankNo(m, 3));
  for (Case const& c : cases) {
    CommonPropertyHandle* h = Find(c.path);
    ASSERT_NE(h, nullptr) << c.path;
    ASSERT_TRUE(ReadJson(*h, c.value, 0)) << c.path;
    ASSERT_TRUE(m.Commit()) << c.path;
    for (unsigned b = 0; b < ConfigurationManager::kBanks; ++b) {
      EXPECT_EQ(EqualsFactory(*h, b), !(c.noBank || b == 3)) << c.path << " bank " << b;
    }
  }
  // The two ocrg2 slots share a class, not their values.
  EXPECT_TRUE(EqualsFactory(*Find("/code/ocrg2/ocrg2_1/font_list"), 3));
  SetDefault(m);
  ASSERT_TRUE(SetDefaultToBank(m, 3));
  for (unsigned i = 2; i < ConfigurationManager::kImages; ++i) {
    EXPECT_EQ(std::memcmp(&Settings().Image(0), &Settings().Image(i), sizeof(configuration::Struct)), 0) << i;
  }
}

class Counter : public Observer {
 public:
  bool Update() override {
    ++calls;
    return false;
  }
  int calls = 0;
};

// An action is reached in action mode by its own path; it stores nothing and runs its observers. A
// refusing observer fails only the actions whose refusal means the settings file was not written or read.
TEST(SettingsTreeBanks, ActionsStoreNothing) {
  struct Case {
    char const* path;
    bool refusalFails;
  } const cases[] = {
      {"/minor_adjustment/decoding/on_trigger_down", false},
      {"/set_default", false},
      {"/save", true},
      {"/load", true},
  };
  for (Case const& c : cases) {
    CommonPropertyHandle* action = Find(c.path);
    ASSERT_NE(action, nullptr) << c.path;
    Counter counter;
    action->Push(counter);
    EXPECT_FALSE(ReadJson(*action, "", 0)) << c.path;
    EXPECT_EQ(ReadJson(*action, "", kReadAction), !c.refusalFails) << c.path;
    EXPECT_EQ(counter.calls, 1) << c.path;
    action->Delete(counter);
  }
  EXPECT_FALSE(ReadJson(*Find("/minor_adjustment/decoding"), "{\"on_trigger_down\":null}", kReadAction));
  Settings().System().Commit();
  EXPECT_EQ(std::memcmp(&Settings().Image(0), &Settings().Image(2), sizeof(configuration::Struct)), 0);
}

// Components reach a setting through the tree's known positions and read it at the moment of use.
TEST(SettingsTreeBanks, TypedAccessThroughTheChildMembers) {
  configuration::Handle& root = Settings().Tree();
  EXPECT_EQ(root.interface.uart.baud_rate.Get(), configuration::interface::uart::baud_rate::BAUD_RATE_9600);
  EXPECT_EQ(&root.interface.uart.baud_rate, Find("/interface/uart/baud_rate"));
  EXPECT_EQ(root.camera_param.for_detecting_flood_light.solarization.upper_limit.Get(), 4500u);
  EXPECT_EQ(root.code.ocrg2.search.area.top_left_x.Get(), 288);
  EXPECT_EQ(root.string.ean8.suffix.Get().count, 1u);
  EXPECT_EQ(&root.fixed_length.ocrg2_delivery_slips.range.min, Find("/fixed_length/ocrg2_delivery_slips/range/min"));
  EXPECT_EQ(root.fixed_length.ocrg2_delivery_slips.range.min.Get(), 11u);
}

}  // namespace
}  // namespace tree_banks_test
}  // namespace tree_test
