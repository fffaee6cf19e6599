/*
 * Checks the name tables of the enumerations, first by themselves and then through properties of
 * the fixture tree. The table-wide tests walk the rows from enum_table.h, reading each quoted name
 * to its number and writing the number back. Fixed spot values stand beside them, because a round
 * trip alone would also pass if a name had the wrong number. The last test reads and writes single
 * values and lists through JSON, where a failed list read is followed by a restore before the next
 * step.
 */
#include <gtest/gtest.h>

#include <set>

#include "enum_table.h"
#include "test_streams.h"

namespace enumerations_test {

namespace {

using namespace testing_settings;
namespace cfg = zarn_configuration::configuration;

// No enumeration gives two values one name or one number (gen_enumerations.py --check also refuses
// such a description).
TEST(Enumerations, NamesAndNumbersAreDistinct) {
  unsigned count = 0;
  enum_table::Row const* rows = enum_table::Rows(count);
  for (unsigned i = 0; i < count; ++i) {
    // Sets drop duplicates, so two equal names or numbers leave a set smaller than Count().
    std::set<std::string> unique;
    std::set<unsigned> values;
    for (unsigned n = 0; n < rows[i].names->Count(); ++n) {
      unique.insert((*rows[i].names)[n].name);
      values.insert((*rows[i].names)[n].value);
    }
    EXPECT_EQ(rows[i].names->Count(), unique.size());
    EXPECT_EQ(rows[i].names->Count(), values.size());
  }
}

// Every name reads to its number and writes back as the same name.
TEST(Enumerations, EveryNameReadsAndWritesBack) {
  unsigned count = 0;
  enum_table::Row const* rows = enum_table::Rows(count);
  for (unsigned i = 0; i < count; ++i) {
    EnumNames const& names = *rows[i].names;
    for (unsigned n = 0; n < names.Count(); ++n) {
      std::string quoted = std::string("\"") + names[n].name + "\"";
      TextInput text(quoted);
      PeekTakeInputStream in(text);
      // Starts at a value other than the expected one, so a Read that returns true without storing
      // anything is caught below.
      unsigned value = ~0u;
      ASSERT_TRUE(names.Read(in, value)) << quoted;
      EXPECT_EQ(names[n].value, value) << quoted;
      TextOutput out;
      ASSERT_TRUE(names.Write(out, value));
      EXPECT_EQ(quoted, out.text);
      // Two near misses for each name: a blank inside the closing quote, and the bare number. For
      // UK these are "UK " in quotes and 2 without them.
      for (std::string bad : {std::string("\"") + names[n].name + " \"", std::to_string(value)}) {
        TextInput wrong(bad);
        PeekTakeInputStream win(wrong);
        EXPECT_FALSE(names.Read(win, value)) << bad;
      }
      std::string lower = quoted;
      // std::tolower is undefined for negative values other than EOF, and a plain char can be
      // negative, hence the cast to unsigned char first.
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      // A name with no capitals would equal its lower-case form and rightly be accepted, so the
      // check is left out for it.
      if (lower != quoted) {
        TextInput wrong(lower);
        PeekTakeInputStream win(wrong);
        EXPECT_FALSE(names.Read(win, value)) << lower;
      }
    }
  }
}

// One expected pair of name and number. The table is held by reference, so it must outlive the
// Spot.
struct Spot {
  EnumNames const& names;
  char const* name;
  unsigned value;
};

// Values checked one by one against the vocabulary as it is written down.
TEST(Enumerations, SpotValues) {
  Spot const spots[] = {
      {NamesOf(cfg::interface::uart::baud_rate::Enum{}), "BAUD_RATE_9600", 9600},
      {NamesOf(cfg::interface::uart::baud_rate::Enum{}), "BAUD_RATE_750000", 750000},
      {NamesOf(cfg::code::codabar::enable_normal_abc_cx::Enum{}), "NORMAL_ABC_CX", 7},
      {NamesOf(cfg::code::ocr::character_kind::type::Enum{}), "JPSTREETBRACKETS_NUMERIC", 33},
      {NamesOf(cfg::code::ocr::character_kind::type::Enum{}), "UNKNOWN_ALPHABET_NUMERIC_SIGN_ICAOFILLER", 31},
      {NamesOf(cfg::interface::usb_hid::keyboard::language::Enum{}), "GREEK_Latin", 39},
      {NamesOf(cfg::interface::usb_hid::keyboard::language::Enum{}), "UK", 2},
      {NamesOf(cfg::code::postal_delimiter::character::Enum{}), "CHARACTER_HYPEN", 2},
      {NamesOf(cfg::character_conversion::character_type::Enum{}), "CP_DEFAULT", 99},
      {NamesOf(cfg::font::Enum{}), "ARIAL", 6},
      {NamesOf(cfg::font::Enum{}), "DYNAMIC", 40},
      {NamesOf(cfg::readable_medium::positive_and_negative_codes::both_only::Enum{}), "BOTH", 2},
      {NamesOf(cfg::high_low::Enum{}), "HIGH", 1},
  };
  for (auto const& s : spots) {
    TextInput text(std::string("\"") + s.name + "\"");
    PeekTakeInputStream in(text);
    unsigned value = ~0u;
    EXPECT_TRUE(s.names.Read(in, value)) << s.name;
    EXPECT_EQ(s.value, value) << s.name;
  }
  // Each text goes with the table at the same index, so both arrays must keep three entries in
  // step. The first differs from GREEK_Latin only in case; the other two have their words in
  // another order.
  char const* const refused[] = {"\"GREEK_LATIN\"", "\"ABC_NORMAL\"", "\"NUMERIC_JPSTREETBRACKETS\""};
  EnumNames const* tables[] = {&NamesOf(cfg::interface::usb_hid::keyboard::language::Enum{}),
                               &NamesOf(cfg::code::codabar::enable_normal_abc_cx::Enum{}),
                               &NamesOf(cfg::code::ocr::character_kind::type::Enum{})};
  for (unsigned i = 0; i < 3; ++i) {
    TextInput text(refused[i]);
    PeekTakeInputStream in(text);
    unsigned value;
    EXPECT_FALSE(tables[i]->Read(in, value)) << refused[i];
  }
  EnumNames const& abc = NamesOf(cfg::code::codabar::enable_normal_abc_cx::Enum{});
  // These numbers have no name in this table, zero included; Write must fail and leave the output
  // empty, without even an opening quote.
  for (unsigned unnamed : {3u, 5u, 6u, 0u}) {
    TextOutput out;
    EXPECT_FALSE(abc.Write(out, unnamed));
    EXPECT_EQ("", out.text);
  }
}

TEST(Enumerations, ChoicesKeepListingOrder) {
  struct {
    EnumNames const& names;
    char const* choices;
  } const cases[] = {
      {NamesOf(cfg::interface::uart::data_bit::Enum{}), "[\"DATA_BIT_7\",\"DATA_BIT_8\"]"},
      {NamesOf(cfg::high_low::Enum{}), "[\"HIGH\",\"LOW\"]"},
      {NamesOf(cfg::readable_medium::positive_and_negative_codes::positive_only::Enum{}), "[\"POSITIVE\"]"},
  };
  for (auto const& c : cases) {
    TextOutput out;
    EXPECT_TRUE(c.names.WriteChoices(out));
    EXPECT_EQ(c.choices, out.text);
  }
  TextOutput keyboard;
  NamesOf(cfg::interface::usb_hid::keyboard::language::Enum{}).WriteChoices(keyboard);
  // find returning 0 means the text starts with this list, so later languages are not checked.
  // USA, UK, GERMAN is not alphabetical, which shows that the names are not sorted.
  EXPECT_EQ(0u, keyboard.text.find("[\"USA\",\"UK\",\"GERMAN\",\"FRENCH\",\"ITALIAN\",\"SPANISH\""));
}

// googletest builds a new object for each test, so every test gets its own manager and tree.
class EnumProperties : public ::testing::Test {
 protected:
  Fixture f;
};

TEST_F(EnumProperties, PropertiesAndListsByName) {
  ASSERT_TRUE(ReadJson(f.tree.interface.uart.baud_rate, "\"BAUD_RATE_115200\""));
  f.m.Commit();
  // The baud rate is a no-bank value, so setting it while bank 0 is current also changes the
  // record of bank 4.
  EXPECT_EQ(115200u, static_cast<unsigned>(f.Bank(4).interface.uart.baud_rate));
  EXPECT_EQ("\"BAUD_RATE_115200\"", WriteJson(f.tree.interface.uart.baud_rate));
  // A name followed by an escaped zero byte is not the name either.
  for (char const* bad : {"9600", "\"baud_rate_9600\"", "\"BAUD_RATE_9600 \"", "true", "[]",
                          "\"BAUD_RATE_9600\\x00\"", "\"BAUD_RATE_9600\\x00junk\""}) {
    EXPECT_FALSE(ReadJson(f.tree.interface.uart.baud_rate, bad)) << bad;
  }
  // The refused reads above left nothing to undo, unlike a list, which is restored after a
  // failure.
  EXPECT_TRUE(f.m.Backups().Empty());
  ASSERT_TRUE(ReadJson(f.tree.code.fonts, "[\"OCR_B\",\"ARIAL\"]"));
  f.m.Commit();
  EXPECT_EQ(2u, f.Bank(0).code.fonts.count);
  // ARIAL is number 6 in the font table.
  EXPECT_EQ(6u, static_cast<unsigned>(f.Bank(0).code.fonts.elements[1]));
  EXPECT_EQ("[\"OCR_B\",\"ARIAL\"]", WriteJson(f.tree.code.fonts));
  EXPECT_FALSE(ReadJson(f.tree.code.fonts, "[\"OCR_B\",\"ARIEL\"]"));  // one misspelt name fails the list
  // Undoes the failed list read and then drops its queued notifications, so the next write shows
  // the committed list again.
  f.m.Backups().Restore();
  f.m.ClearPending();
  EXPECT_EQ("[\"OCR_B\",\"ARIAL\"]", WriteJson(f.tree.code.fonts));
  ASSERT_TRUE(ReadJson(f.tree.code.kinds, "[\"JPSTREETBRACKETS_NUMERIC\"]"));
  EXPECT_EQ(33u, static_cast<unsigned>(f.Bank(0).code.kinds.elements[0]));
  f.Bank(0).code.kinds.count = 2;
  // 34 has no name in this table, and it can get in here only by writing the record directly. The
  // list still writes, with null in that place.
  f.Bank(0).code.kinds.elements[1] = static_cast<cfg::code::ocr::character_kind::type::Enum>(34);
  EXPECT_EQ("[\"JPSTREETBRACKETS_NUMERIC\",null]", WriteJson(f.tree.code.kinds));
  EXPECT_FALSE(ReadJson(f.tree.code.kinds, "[\"NUMERIC_JPSTREETBRACKETS\"]"));
  f.m.Backups().Restore();
  f.m.ClearPending();
}

}  // namespace

}  // namespace enumerations_test
