/*
 * Exercises the manager's eight banks of values: selecting one, resetting it, registering it as
 * the custom default and copying it. Tests write straight into a bank record through the fixture,
 * run a manager operation, then read back through the tree's handles or the records. Watchers
 * pushed on handles count notifications, which separates a value that changed from a change that
 * was announced. Bank 0 is current at the start, so edits to other banks show in the handles only
 * after a switch.
 */
#include <gtest/gtest.h>

#include "test_streams.h"

namespace banks_test {

namespace {

using namespace testing_settings;

class Banks : public ::testing::Test {
 protected:
  Fixture f;
};

TEST_F(Banks, ConstructionCopiesFactoryDefaultsEverywhere) {
  EXPECT_EQ(0, f.m.GetBank());
  EXPECT_EQ(9600u, static_cast<unsigned>(f.Factory().interface.uart.baud_rate));
  // The default name begins with byte 0xE5, which the following 'x' does not complete as UTF-8; it
  // is kept as 0x80000000 + 0xE5.
  EXPECT_EQ(0x800000E5u, f.Factory().interface.uart.name.codes[0]);
  for (unsigned i = 1; i < ConfigurationManager::kImages; ++i) {
    // The comparison covers raw bytes, padding included, so equal members alone would not be
    // enough.
    EXPECT_EQ(0, std::memcmp(&f.Factory(), &f.instance->Image(i), sizeof(fixture::Struct))) << i;
  }
  EXPECT_EQ(&f.m.Root(), &f.tree);
}

TEST_F(Banks, AddressesFollowTheCurrentBank) {
  auto& level = f.tree.code.upc_e.level;
  f.Bank(4).code.upc_e.level = 44;
  f.Custom().code.upc_e.level = 11;
  f.m.SetBankNoFast(4);
  EXPECT_EQ(44, level.Get());
  // 3 is the factory level, still found while bank 4 holds 44 and the custom default 11.
  EXPECT_EQ(3, *level.CalcTempDefaultAddress(level.Address()));
  EXPECT_EQ(11, *level.CalcCustomDefaultAddress(level.Address()));
  EXPECT_EQ(44, *level.CalcBankAddress(level.Address(), 4));
  f.m.SetBankToCustomDefaultFast();
  // With the custom default selected no bank is current, which GetBank reports as -1.
  EXPECT_EQ(-1, level.GetBank());
  EXPECT_EQ(11, level.Get());
}

TEST_F(Banks, SwitchNotifiesDifferingBankedLeavesAndObservedAncestorsOnce) {
  std::string log;
  Watcher root(&log, "R"), code(&log, "C"), level(&log, "L"), gain(&log, "G"), timeout(&log, "T"), same(&log, "S");
  f.tree.Push(root);
  f.tree.code.Push(code);
  f.tree.code.upc_e.level.Push(level);
  f.tree.code.gain.Push(gain);
  f.tree.interface.uart.timeout.Push(timeout);
  f.tree.code.offset.Push(same);
  // Level (3 to 9) queues L, C, R; gain (0 to 2) then adds only G, its ancestors being queued
  // already. Taken from the end, that reads GRCL.
  f.Bank(5).code.upc_e.level = 9;
  f.Bank(5).code.gain = 2;
  f.Bank(5).interface.uart.timeout = 1;  // a no-bank value never announced by a switch
  ASSERT_TRUE(SetBankNo(f.m, 5));
  EXPECT_EQ(5, f.m.GetBank());
  EXPECT_EQ(1, root.calls);
  EXPECT_EQ(1, code.calls);
  EXPECT_EQ(1, level.calls);
  EXPECT_EQ(1, gain.calls);
  EXPECT_EQ(0, timeout.calls);
  EXPECT_EQ(0, same.calls);
  EXPECT_EQ("GRCL", log);  // queued last first; within one leaf the outermost ancestor first
  // The bank number is itself a no-bank value, so the switch stores it in all eight records.
  for (unsigned b = 0; b < 8; ++b) EXPECT_EQ(5u, f.Bank(b).bank);
  EXPECT_FALSE(f.tree.code.Queued());
  log.clear();
  ASSERT_TRUE(SetBankNo(f.m, 5));
  EXPECT_EQ("", log);
}

TEST_F(Banks, RefusalDuringSwitchOnlyStopsNotification) {
  Watcher outer, inner;
  outer.accept = false;
  f.tree.code.Push(outer);
  f.tree.code.gain.Push(inner);
  f.Bank(1).code.gain = 2;
  ASSERT_TRUE(SetBankNo(f.m, 1));
  // The ancestor's watcher comes first and refuses, so the leaf's is never called, yet the switch
  // stands.
  EXPECT_EQ(1, outer.calls);
  EXPECT_EQ(0, inner.calls);
  EXPECT_EQ(1, f.m.GetBank());
  EXPECT_EQ(2, f.tree.code.gain.Get());
}

TEST_F(Banks, BankNumbersOutsideZeroToSevenAreRefused) {
  // A marker: a refused call that still touched bank 0 would replace this 5.
  f.Bank(0).code.gain = 5;
  EXPECT_FALSE(SetBankNo(f.m, 8));
  EXPECT_FALSE(f.m.SetBankNoFast(8));
  EXPECT_FALSE(SetDefaultToBank(f.m, 8));
  EXPECT_FALSE(SetCustomDefaultToBank(f.m, ~0u));
  EXPECT_FALSE(f.m.RegistBankToCustomDefault(8));
  // The destination comes first, so this call has a bad destination and the next a bad source.
  EXPECT_FALSE(f.m.CopyBank(8, 0));
  EXPECT_FALSE(f.m.CopyBank(0, 9));
  EXPECT_EQ(0, f.m.GetBank());
  EXPECT_EQ(5, f.Bank(0).code.gain);
}

TEST_F(Banks, SetDefaultToBankNotifiesOnlyForCurrentBank) {
  Watcher gain;
  f.tree.code.gain.Push(gain);
  f.Bank(3).code.gain = 9;
  f.Bank(0).code.gain = 8;
  ASSERT_TRUE(SetDefaultToBank(f.m, 3));
  EXPECT_EQ(0, f.Bank(3).code.gain);
  EXPECT_EQ(0, gain.calls);
  ASSERT_TRUE(SetDefaultToBank(f.m, 0));
  EXPECT_EQ(0, f.Bank(0).code.gain);
  EXPECT_EQ(1, gain.calls);
}

TEST_F(Banks, SetDefaultResetsNoBankAndBankZeroThenSelectsBankZero) {
  Watcher gain, timeout;
  f.tree.code.gain.Push(gain);
  f.tree.interface.uart.timeout.Push(timeout);
  for (unsigned b = 0; b < 8; ++b) {
    f.Bank(b).interface.uart.timeout = 5;
    f.Bank(b).code.gain = static_cast<int>(b);
  }
  ASSERT_TRUE(SetBankNo(f.m, 3));
  // Switching to bank 3 already announced gain (0 to 3); timeout needs no clearing because a
  // switch does not announce it.
  gain.calls = 0;
  SetDefault(f.m);
  EXPECT_EQ(0, f.m.GetBank());
  for (unsigned b = 0; b < 8; ++b) {
    EXPECT_EQ(0u, f.Bank(b).bank);
    EXPECT_EQ(100, f.Bank(b).interface.uart.timeout);
  }
  EXPECT_EQ(0, f.Bank(0).code.gain);
  for (unsigned b = 1; b < 8; ++b) EXPECT_EQ(static_cast<int>(b), f.Bank(b).code.gain);
  EXPECT_EQ(1, gain.calls);  // bank 3 (3) against the new bank 0 (0)
  EXPECT_EQ(1, timeout.calls);
}

TEST_F(Banks, CustomDefaultRegistrationAndReset) {
  f.Bank(2).code.gain = 6;
  f.Bank(2).interface.uart.timeout = 9;
  ASSERT_TRUE(f.m.RegistBankToCustomDefault(2));
  EXPECT_EQ(6, f.Custom().code.gain);
  ASSERT_TRUE(SetCustomDefaultToBank(f.m, 4));
  EXPECT_EQ(6, f.Bank(4).code.gain);
  // The bank reset leaves the no-bank timeout at 100; the registered 9 arrives only with the
  // no-bank reset below.
  EXPECT_EQ(100, f.Bank(4).interface.uart.timeout);
  SetCustomDefaultToNoBank(f.m);
  for (unsigned b = 0; b < 8; ++b) EXPECT_EQ(9, f.Bank(b).interface.uart.timeout);
  f.Bank(0).code.gain = 1;
  f.m.RegistToCustomDefault();
  EXPECT_EQ(1, f.Custom().code.gain);
}

TEST_F(Banks, CopyBankChangesValuesSilently) {
  Watcher gain;
  f.tree.code.gain.Push(gain);
  f.Bank(6).code.gain = 3;
  ASSERT_TRUE(f.m.CopyBank(0, 6));
  EXPECT_EQ(3, f.tree.code.gain.Get());
  EXPECT_EQ(0, gain.calls);
  EXPECT_FALSE(f.tree.code.gain.Queued());
}

}  // namespace

}  // namespace banks_test
