/*
 * Checks how values of the settings tree convert between JSON and their stored form, and which
 * image a read changes or a write shows. Many tests go through RoundTrip, so one expected string
 * covers both acceptance and the value left behind. Others look straight into the fixture's banks
 * or custom default. Steps within a test share one fixture, so later expectations rest on what
 * earlier steps stored.
 */
#include <gtest/gtest.h>

#include "test_streams.h"

namespace values_test {

namespace {

using namespace testing_settings;

class Values : public ::testing::Test {
 protected:
  Fixture f;
  // Reads json into the handle and answers what the handle then writes (empty when refused).
  std::string RoundTrip(CommonPropertyHandle& h, std::string const& json) {
    bool ok = ReadJson(h, json);
    if (ok) {
      f.m.Commit();
    } else {  // the owner of a failed read rolls back
      f.m.Backups().Restore();
      f.m.ClearPending();
    }
    // The prefix tells a refusal from a success that writes the same text, and the value after it
    // shows what the restore left in place.
    return ok ? WriteJson(h, kWriteHidden) : "refused:" + WriteJson(h, kWriteHidden);
  }
};

TEST_F(Values, ScalarsWrapAndWriteBack) {
  // The rows run in order on one fixture: gain still holds -1 from 4294967295 when 1.5, null and
  // {} are refused, and bank_enable is false by then. Values wrap to their width: 300 is 0x12C,
  // whose low byte is 44, and 40000 less 65536 is -25536.
  struct {
    CommonPropertyHandle* handle;
    char const* json;
    char const* written;
  } const cases[] = {
      {&f.tree.code.upc_e.level, "300", "44"},                 // low 8 bits, no range check
      {&f.tree.interface.uart.timeout, "-1", "65535"},
      {&f.tree.code.offset, "-1", "-1"},
      {&f.tree.code.offset, "200", "-56"},
      {&f.tree.code.contrast, "40000", "-25536"},
      {&f.tree.code.gain, "4294967295", "-1"},
      {&f.tree.bank_enable, "true", "true"},
      {&f.tree.bank_enable, "false", "false"},
      {&f.tree.code.counter, "18446744073709551615", "-1"},    // all 64 bits, written as signed
      {&f.tree.code.counter, "4294967296", "4294967296"},
      {&f.tree.code.gain, "1.5", "refused:-1"},
      {&f.tree.bank_enable, "1", "refused:false"},
      {&f.tree.bank_enable, "\"true\"", "refused:false"},
      {&f.tree.code.gain, "null", "refused:-1"},
      {&f.tree.code.gain, "{}", "refused:-1"},
  };
  for (auto const& c : cases) EXPECT_EQ(c.written, RoundTrip(*c.handle, c.json)) << c.handle->Key() << " " << c.json;
}

TEST_F(Values, UnsignedIntTakesLowThirtyTwoBits) {
  // 4294967296 is 2 to the power of 32, so its low 32 bits are all zero.
  EXPECT_EQ("0", RoundTrip(f.tree.code.hidden_level, "4294967296"));
  f.Bank(0).bank_enable = false;
  unsigned char two = 2;
  // Assigning 2 to a bool would store 1, so the byte is planted with memcpy.
  std::memcpy(&f.Bank(0).bank_enable, &two, 1);
  EXPECT_EQ("true", WriteJson(f.tree.bank_enable));  // any non-zero byte is true
  EXPECT_EQ("true", RoundTrip(f.tree.bank_enable, "true"));
  // Both bytes print as true, so the stored byte is checked to show that reading true replaced the
  // 2 with a plain 1.
  unsigned char stored;
  std::memcpy(&stored, &f.Bank(0).bank_enable, 1);
  EXPECT_EQ(1, stored);
}

// Calls ReadJson directly, since RoundTrip would restore the backups and clear the pending state
// that these checks look at.
TEST_F(Values, FailedScalarReadRecordsNothing) {
  EXPECT_FALSE(ReadJson(f.tree.code.gain, "1.5"));
  EXPECT_TRUE(f.m.Backups().Empty());
  EXPECT_FALSE(f.tree.code.gain.Queued());
}

TEST_F(Values, TextsRefuseOverCapacityAndKeepOldCodesBehindCount) {
  EXPECT_EQ("\"abcd\"", RoundTrip(f.tree.code.prefix, "\"abcd\""));
  // Four characters fit and five do not; the old text must be back after the refusal.
  EXPECT_EQ("refused:\"abcd\"", RoundTrip(f.tree.code.prefix, "\"vwxyz\""));
  // This copy is compared below to show that an empty text sets the count to 0 and leaves the old
  // codes where they were.
  fixture::Struct before = f.Bank(0);
  EXPECT_EQ("\"\"", RoundTrip(f.tree.code.prefix, "\"\""));
  EXPECT_EQ(0u, f.Bank(0).code.prefix.count);
  EXPECT_EQ(0, std::memcmp(before.code.prefix.codes, f.Bank(0).code.prefix.codes, sizeof before.code.prefix.codes));
  EXPECT_EQ("\"\\xC3\\xC3\\u00E9\"", RoundTrip(f.tree.code.prefix, "\"\xC3\\xC3\\u00E9\""));
  EXPECT_EQ(0xFFFFFFC3u, f.Bank(0).code.prefix.codes[0]);
  EXPECT_EQ(0xC3u, f.Bank(0).code.prefix.codes[1]);
}

// A default character of 0x80 or more has its top bit set; its written form reads back without it,
// so a text set back to what it printed differs from its default and is saved.
TEST_F(Values, DefaultHighCharacterReadsBackDifferent) {
  std::string written = WriteJson(f.tree.interface.uart.name);
  EXPECT_EQ("\"\\xE5x\"", written);
  EXPECT_EQ(written, RoundTrip(f.tree.interface.uart.name, written));
  EXPECT_EQ(0xE5u, f.Bank(0).interface.uart.name.codes[0]);
  EXPECT_EQ("{\"interface\":{\"uart\":{\"name\":\"\\xE5x\"}}}", WriteJson(f.tree, kWriteDifferences | kWriteHidden));
}

TEST_F(Values, ListsRefuseOverCapacityAndRestore) {
  std::string sixteen = "[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16]";
  EXPECT_EQ(sixteen, RoundTrip(f.tree.code.lengths, sixteen));
  EXPECT_EQ("refused:" + sixteen, RoundTrip(f.tree.code.lengths, "[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17]"));
  // The faults here and in the next line come after a good element, so the refused read must still
  // leave all sixteen old elements in place.
  EXPECT_EQ("refused:" + sixteen, RoundTrip(f.tree.code.lengths, "[1,2,]"));
  EXPECT_EQ("refused:" + sixteen, RoundTrip(f.tree.code.lengths, "[1 2]"));
  EXPECT_EQ("[]", RoundTrip(f.tree.code.lengths, " [ ] "));
  EXPECT_EQ(16u, f.Bank(0).code.lengths.elements[15]);  // behind the count, untouched
  // Elements wrap as scalars do: in 16 bits -1 becomes 65535 and 65536 becomes 0.
  EXPECT_EQ("[65535,0]", RoundTrip(f.tree.code.lengths, "[-1,65536]"));
  EXPECT_EQ("[-1,1]", RoundTrip(f.tree.code.counters, "[18446744073709551615,1]"));
  EXPECT_EQ(~0ull, f.Bank(0).code.counters.elements[0]);
  EXPECT_EQ("[\"ab\",\"\",\"\\x01\"]", RoundTrip(f.tree.code.words, "[\"ab\",\"\",\"\\x01\"]"));
  // One element that is too long refuses the whole list, not just that element.
  EXPECT_EQ("refused:[\"ab\",\"\",\"\\x01\"]", RoundTrip(f.tree.code.words, "[\"abcd\"]"));
  EXPECT_EQ("[true,false]", RoundTrip(f.tree.interface.uart.flags, "[true,false]"));
  EXPECT_EQ("refused:[true,false]", RoundTrip(f.tree.interface.uart.flags, "[1]"));
  EXPECT_EQ("[44,1,2]", RoundTrip(f.tree.code.bytes, "[300,1,2]"));
}

TEST_F(Values, ChoicesAreNullExceptForEnumerations) {
  // With kWriteChoices a handle writes the names it can take instead of its value, and null when
  // its type has no names.
  struct {
    CommonPropertyHandle* handle;
    char const* json;
  } const cases[] = {
      {&f.tree.code.gain, "null"},
      {&f.tree.bank_enable, "null"},
      {&f.tree.code.prefix, "null"},
      {&f.tree.code.lengths, "null"},
      {&f.tree.interface.uart.data_bit, "[\"DATA_BIT_7\",\"DATA_BIT_8\"]"},
      {&f.tree.signal_active, "[\"HIGH\",\"LOW\"]"},
      {&f.tree.code.enable_abc_cx, "[\"NORMAL\",\"ABC\",\"CX\",\"NORMAL_ABC_CX\"]"},
  };
  for (auto const& c : cases) EXPECT_EQ(c.json, WriteJson(*c.handle, kWriteChoices)) << c.handle->Key();
  // A node still writes an object here, with the choices of each child as the member values.
  EXPECT_EQ("{\"enable\":null,\"level\":null}", WriteJson(f.tree.code.upc_e, kWriteChoices));
}

TEST_F(Values, ImageSelectionByWriteFlag) {
  ASSERT_TRUE(ReadJson(f.tree.code.gain, "5"));
  f.m.Commit();
  // Set directly, without a read, so the three images now differ: 5 in the current bank, 0 in the
  // factory default and 6 in the custom default.
  f.Custom().code.gain = 6;
  EXPECT_EQ("5", WriteJson(f.tree.code.gain));
  EXPECT_EQ("0", WriteJson(f.tree.code.gain, kWriteFactoryDefault));
  EXPECT_EQ("6", WriteJson(f.tree.code.gain, kWriteCustomDefault));
  // With both flags set the factory default wins over the custom one.
  EXPECT_EQ("0", WriteJson(f.tree.code.gain, kWriteFactoryDefault | kWriteCustomDefault));
}

TEST_F(Values, NoBankReadsReachEveryBankOrOnlyTheCustomDefault) {
  ASSERT_TRUE(SetBankNo(f.m, 3));
  ASSERT_TRUE(ReadJson(f.tree.interface.uart.name, "\"n\""));
  f.m.Commit();
  // The name was read while bank 3 was current, so equal bytes in all eight banks show that a
  // no-bank value is copied to each of them.
  for (unsigned b = 0; b < 8; ++b) EXPECT_EQ(0, std::memcmp(&f.Bank(3).interface.uart.name, &f.Bank(b).interface.uart.name, sizeof f.Bank(b).interface.uart.name));
  EXPECT_EQ(1u, f.Bank(7).interface.uart.name.count);
  EXPECT_NE(1u, f.Custom().interface.uart.name.count);
  // With the custom default as the target, the read changes that image alone: it gets 7 while bank
  // 0 keeps 8.
  f.m.SetBankToCustomDefaultFast();
  ASSERT_TRUE(ReadJson(f.tree.interface.uart.data_bit, "\"DATA_BIT_7\""));
  f.m.Commit();
  EXPECT_EQ(7u, static_cast<unsigned>(f.Custom().interface.uart.data_bit));
  EXPECT_EQ(8u, static_cast<unsigned>(f.Bank(0).interface.uart.data_bit));
}

}  // namespace

namespace {

// Value records have the same layout on the 32-bit target and on a 64-bit host.
TEST(ValueLayout, WidthsAreFixed) {
  // The sizes follow from the parts: 17 codes of four bytes and a four-byte count make 72, two
  // bools and a count make 6, padded to 8, and ten 16-byte texts with a count make 164.
  struct {
    size_t size;
    size_t expected;
  } const cases[] = {
      {sizeof(zarn_configuration::string_t<4u>), 20},
      {sizeof(zarn_configuration::string_t<17u>), 72},
      {sizeof(zarn_configuration::Array<bool, 2u>), 8},
      {sizeof(zarn_configuration::Array<unsigned short, 16u>), 36},
      {sizeof(zarn_configuration::Array<unsigned long long, 4u>), 40},
      {sizeof(zarn_configuration::Array<zarn_configuration::string_t<3u>, 10u>), 164},
      {sizeof(zarn_configuration::configuration::font::Enum), 4},
      {sizeof(fixture::Struct), 33320},
  };
  for (auto const& c : cases) EXPECT_EQ(c.expected, c.size);
}

}  // namespace

}  // namespace values_test
