/*
 * Exercises the setter functions against a small fixture tree and checks three things after a
 * write: the raw bytes in the images, the space taken by backup records, and what a rollback
 * brings back. The fixture hands out the manager, the tree and direct access to the bank images,
 * so a test can write through a handle and then read the storage without going through that
 * handle. Tests that count backup bytes start with an empty store or clear it first.
 */
#include "commands/setters.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "fixture_tree.h"
#include "test_support.h"

namespace zarn_configuration {
namespace setters_test {
namespace {

using Lengths = Array<unsigned short, 16u>;

using testing_support::CountingObserver;

struct Setters : ::testing::Test {
  std::unique_ptr<SettingsInstance<fixture::Root>> s = std::make_unique<SettingsInstance<fixture::Root>>();
  ConfigurationManager& m = s->System();
  fixture::Root& t = s->Tree();
  // Images 0 and 1 come before the banks, so bank 3 is image 5.
  fixture::Struct& Bank(unsigned b) { return s->Image(2 + b); }
  // A record takes the value's width plus a fixed overhead: 512 characters and their count make
  // 513 * (4 + overhead) bytes.
  unsigned Records(unsigned width, unsigned count) { return count * (width + BackupStack::kRecordOverhead); }
};

TEST_F(Setters, FullScriptWriteMakesOneRecordPerElementAndRollsBackEveryOne) {
  for (unsigned i = 0; i < 512; ++i) Bank(0).script.codes[i] = 1000 + i;
  Bank(0).script.count = 512;
  fixture::Struct const before = Bank(0);
  long long values[512];
  // The negative value keeps its bits in a 32-bit code: -83 is stored as 0xFFFFFFAD.
  for (unsigned i = 0; i < 512; ++i) values[i] = i % 2 == 0 ? 'a' : -83;
  CountingObserver watcher;
  t.script.Push(watcher);
  ASSERT_TRUE(SetFromParameter<string_t<512u>>(t.script, values, 512));
  EXPECT_EQ(m.Backups().Used(), Records(4, 513));
  EXPECT_EQ(Bank(0).script.count, 512u);
  EXPECT_EQ(Bank(0).script.codes[1], 0xFFFFFFADu);
  EXPECT_TRUE(t.script.Queued());  // the element handles queue the text's own handle
  // Restoring puts the bytes back; the queue of changed handles is emptied by a call of its own.
  m.Backups().Restore();
  m.ClearPending();
  EXPECT_EQ(std::memcmp(&Bank(0).script, &before.script, sizeof before.script), 0);
}

TEST_F(Setters, CountsAboveTheCapacityChangeNothing) {
  long long values[513] = {};
  EXPECT_FALSE(SetFromParameter<string_t<512u>>(t.script, values, 513));
  EXPECT_FALSE(SetFromText<string_t<4u>>(t.prefix, "ABCDE"));
  EXPECT_FALSE(SetLength<string_t<4u>>(t.prefix, 5));
  Lengths source{};
  source.count = 17;
  EXPECT_FALSE(SetArray<Lengths>(t.lengths, source));
  EXPECT_FALSE(SetCount<Lengths>(t.lengths, 17));
  EXPECT_TRUE(m.Backups().Empty());
}

TEST_F(Setters, TextsAndLists) {
  ASSERT_TRUE(SetFromText<string_t<4u>>(t.prefix, "a\xAD"));
  EXPECT_EQ(Bank(0).prefix.count, 2u);
  EXPECT_EQ(Bank(0).prefix.codes[1], 0xFFFFFFADu);
  m.Backups().Clear();
  ASSERT_TRUE(SetLength<string_t<4u>>(t.prefix, 4));  // only the length word
  EXPECT_EQ(m.Backups().Used(), Records(4, 1));
  ASSERT_TRUE(SetFromText<string_t<4u>>(t.prefix, ""));
  EXPECT_EQ(Bank(0).prefix.count, 0u);
  EXPECT_EQ(Bank(0).prefix.codes[0], 0u);

  Lengths source{};
  source.count = 16;
  for (unsigned i = 0; i < 16; ++i) source.elements[i] = static_cast<unsigned short>(i + 1);
  m.Backups().Clear();
  ASSERT_TRUE(SetArray<Lengths>(t.lengths, source));
  EXPECT_EQ(m.Backups().Used(), Records(2, 16) + Records(4, 1));  // nothing to clear
  EXPECT_EQ(Bank(0).lengths.elements[15], 16);
  // Shrinking from 16 entries to 3 zeroes what lies past the new count and leaves the first three.
  ASSERT_TRUE(SetCount<Lengths>(t.lengths, 3));
  EXPECT_EQ(Bank(0).lengths.count, 3u);
  EXPECT_EQ(Bank(0).lengths.elements[3], 0);
  EXPECT_EQ(Bank(0).lengths.elements[2], 3);
}

TEST_F(Setters, ListOfTextsSkipsAnEntryThatIsTooLong) {
  Bank(0).texts.elements[1].count = 1;
  Bank(0).texts.elements[1].codes[0] = 'k';
  Bank(0).texts.elements[5].count = 2;
  string_t<64u> sources[2] = {};
  sources[0].count = 2;
  sources[0].codes[0] = 'h';
  sources[0].codes[1] = 'i';
  sources[1].count = 65;
  m.Backups().Clear();
  // An oversized entry does not fail the call: the count becomes 2 while entry 1 keeps its old
  // text.
  ASSERT_TRUE(SetArray(t.texts, sources, 2));
  EXPECT_EQ(Bank(0).texts.count, 2u);
  EXPECT_EQ(Bank(0).texts.elements[0].count, 2u);
  EXPECT_EQ(Bank(0).texts.elements[0].codes[1], static_cast<unsigned>('i'));
  EXPECT_EQ(Bank(0).texts.elements[1].codes[0], static_cast<unsigned>('k'));  // kept
  EXPECT_EQ(Bank(0).texts.elements[5].count, 0u);
  // entry 0: 2 + 62 characters and its length; entries 2-63: 64 characters and length each; the count
  EXPECT_EQ(m.Backups().Used(), Records(4, 65) + Records(4, 62 * 65) + Records(4, 1));
}

TEST_F(Setters, ScalarsInTheirWidthAndBankMode) {
  ASSERT_TRUE(SetBankNo(m, 3));
  // 0x12345 is cut to 16 bits, which leaves 0x2345, and reaches all eight banks.
  ASSERT_TRUE(SetNoBankValue<unsigned short>(t.uart.timeout, 0x12345));
  for (unsigned b = 0; b < 8; ++b) EXPECT_EQ(Bank(b).uart.timeout, 0x2345) << b;
  ASSERT_TRUE(SetBankedValue<bool>(t.read.ean13, 2));
  EXPECT_TRUE(Bank(3).read.ean13);
  EXPECT_FALSE(Bank(0).read.ean13);
  // The value is not zero, but bit 32 is lost on the way to the flag, so false is stored.
  ASSERT_TRUE(SetBankedValue<bool>(t.read.ean13, 0x100000000ull));
  EXPECT_FALSE(Bank(3).read.ean13);
  // A rollback restores the no-bank value in every bank.
  m.Backups().Restore();
  m.ClearPending();
  for (unsigned b = 0; b < 8; ++b) EXPECT_EQ(Bank(b).uart.timeout, 100) << b;
  // With the custom default selected, a no-bank write lands in image 1 alone.
  m.SetBankToCustomDefaultFast();
  ASSERT_TRUE(SetNoBankValue<unsigned short>(t.uart.timeout, 7));
  EXPECT_EQ(s->Image(1).uart.timeout, 7);
  for (unsigned b = 0; b < 8; ++b) EXPECT_EQ(Bank(b).uart.timeout, 100) << b;
}

}  // namespace
}  // namespace setters_test
}  // namespace zarn_configuration
