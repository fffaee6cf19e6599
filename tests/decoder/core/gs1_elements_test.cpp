/*
 * Checks the table of GS1 application identifiers and the code that reads element strings with it.
 * The list kept here states the same data in a short notation; ListedIdentifiers expands its
 * ranges, TableIdentifiers writes the library's table in the same notation, and the two maps are
 * compared as text in both directions. The later tests look identifiers up by their digits, run
 * whole element strings with known outcomes, and build one longest string for each table entry. A
 * change to the table therefore has to be made in the list as well.
 */
#include "core/gs1_elements.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace gs1_elements_test {
namespace {

using namespace DEC2DZarn;

// The identifiers and their fields as the formatter's identifier table has always listed them, then
// the ones GS1's General Specifications (Release 25.0) define and that table lacks. N digits, X GS1
// characters, D a decimal number, d the decimal-point digit after the identifier; "..n" a maximum,
// n alone a fixed length; brackets: GS1 lets the last field be left out.
struct Listed {
  const char* identifiers;
  const char* fields;
};
// The field texts must match the output of Notation letter for letter, including the comma and
// space between fields, since they are compared as strings. A range stands for each number in it,
// both ends included: 310-316 gives seven identifiers.
const Listed kListed[] = {
    {"00", "N18"},
    {"01, 02", "N14"},
    {"10, 21, 22, 243, 254, 420, 7020-7022, 710-714, 7240, 8002, 8012", "X..20"},
    {"11, 12, 13, 15, 16, 17, 7006", "date"},
    {"20", "N2"},
    {"235", "X..28"},
    {"240, 241, 250, 251, 400, 401, 403, 4308, 4319, 7002, 7023, 8004, 8007, 8010, 90", "X..30"},
    {"242", "N..6"},
    {"252", "N27"},
    {"253", "N13, [X..17]"},
    {"255", "N13, [N..12]"},
    {"30, 37", "N..8"},
    {"310-316, 320-329, 330-337, 340-357, 360-369, 395", "d, D6"},
    {"390, 392", "d, D..15"},
    {"391, 393", "d, N3, D..15"},
    {"394", "d, D4"},
    {"402", "N17"},
    {"410-417, 7001", "N13"},
    {"421", "N3, X..9"},
    {"422, 424, 426", "N3"},
    {"423, 425", "N..15"},
    {"427, 7008", "X..3"},
    {"4300, 4301, 4310, 4311, 4320", "X..35"},
    {"4302-4306, 4312-4316, 8110, 8112, 8200", "X..70"},
    {"4307", "X2"},
    {"4317, 7010", "X..2"},
    {"4318", "X..20"},
    {"4321, 4322, 4323", "N1"},
    {"4324, 4325, 7003", "N10"},
    {"4326, 8005", "N6"},
    {"7004, 8111", "N..4"},
    {"7005", "X..12"},
    {"7007", "date, [N..12]"},
    {"7009, 8019", "N..10"},
    {"7030-7039", "N3, X..27"},
    {"7040", "N1, X3"},
    {"7230-7239", "X2, X..28"},
    {"8001", "N14"},
    {"8003", "N14, [X..16]"},
    {"8006, 8026", "N14, N2, N2"},
    {"8008", "N8, [N..4]"},
    {"8009", "X..50"},
    {"8011", "N..12"},
    {"8013, 8020", "X..25"},
    {"8017, 8018", "N18"},
    {"8100", "N1, N5"},
    {"8101", "N1, N5, N4"},
    {"8102", "N1, N1"},
    {"91-99", "X..90"},
    // GS1's, newer.
    {"03", "N14"},
    {"4309", "N20"},
    {"4330-4333", "N6, [X..1]"},
    {"7011", "date, [N..4]"},
    {"7041", "X..4"},
    {"715-717", "X..20"},
    {"7241", "N2"},
    {"7242", "X..25"},
    {"7250", "N8"},
    {"7251", "N12"},
    {"7252", "N1"},
    {"7253, 7254, 7259", "X..40"},
    {"7255", "X..10"},
    {"7256", "X..90"},
    {"7257", "X..70"},
    {"7258", "N1, X1, N1"},
    {"8014", "X..25"},
    {"8030", "X..90"},
};

std::string Trim(std::string s) {
  while (!s.empty() && s.front() == ' ') s.erase(s.begin());
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// identifier -> fields, from the list.
std::map<std::string, std::string> ListedIdentifiers() {
  std::map<std::string, std::string> out;
  for (const Listed& l : kListed) {
    std::stringstream in(l.identifiers);
    std::string item;
    // Splitting at commas leaves the following space on each item, and Trim removes it before the
    // text is used as a key or turned into a number.
    while (std::getline(in, item, ',')) {
      item = Trim(item);
      const auto dash = item.find('-');
      std::vector<std::string> ais;
      if (dash == std::string::npos) {
        ais.push_back(item);
      } else {
        const std::string from = item.substr(0, dash), to = item.substr(dash + 1);
        for (int v = std::stoi(from); v <= std::stoi(to); ++v) {
          std::string ai = std::to_string(v);
          // Turning a number into text drops leading zeros, so it is padded to the width of the
          // range's start: a range from 01 would give 02 and not 2.
          ais.push_back(std::string(from.size() - ai.size(), '0') + ai);
        }
      }
      // emplace reports false for a key already present, so an identifier covered by two rows
      // fails here and does not quietly keep the first one.
      for (const std::string& ai : ais) EXPECT_TRUE(out.emplace(ai, l.fields).second) << ai << " listed twice";
    }
  }
  return out;
}

std::string Notation(const Gs1Ai& ai) {
  std::string s;
  unsigned used = 0;
  while (used < 4 && ai.fields[used].length != 0) ++used;
  // A field of length 0 ends the list, which holds at most four. Only the fields counted above are
  // written out.
  for (unsigned f = 0; f < used; ++f) {
    const Gs1AiField& field = ai.fields[f];
    std::string one;
    const std::string n = std::to_string(field.length);
    switch (field.format) {
      case Gs1AiField::kDigits: one = "N.." + n; break;
      case Gs1AiField::kCharacters: one = "X.." + n; break;
      case Gs1AiField::kDecimal: one = "D.." + n; break;
      // A point digit is always one long and a date six. Any other length gets a question mark,
      // which no listed text contains, so a wrong length shows up as a mismatch.
      case Gs1AiField::kPointDigit: one = field.length == 1 ? "d" : "d?"; break;
      case Gs1AiField::kFixedDigits: one = "N" + n; break;
      case Gs1AiField::kFixedCharacters: one = "X" + n; break;
      case Gs1AiField::kFixedDecimal: one = "D" + n; break;
      case Gs1AiField::kDate: one = field.length == 6 ? "date" : "date?"; break;
      default: one = "?" + std::to_string(field.format); break;
    }
    // The optional mark belongs to the entry and covers its last field alone, so the brackets go
    // round that one.
    if (f + 1 == used && ai.optionalTail) one = "[" + one + "]";
    s += (s.empty() ? "" : ", ") + one;
  }
  return s;
}

// identifier -> fields, from the table.
std::map<std::string, std::string> TableIdentifiers() {
  std::map<std::string, std::string> out;
  unsigned count = 0;
  const Gs1Ai* table = Gs1AiTable(count);
  for (unsigned k = 0; k < count; ++k) {
    const Gs1Ai& ai = table[k];
    std::vector<std::string> ids;
    // A zero first character means that the prefix is the whole identifier. Otherwise the entry
    // covers a run of last characters: prefix 702 with 0 to 2 would stand for 7020, 7021 and 7022.
    if (ai.first == 0) {
      ids.push_back(ai.prefix);
    } else {
      for (char c = ai.first; c <= ai.last; ++c) ids.push_back(std::string(ai.prefix) + c);
    }
    for (const std::string& id : ids) EXPECT_TRUE(out.emplace(id, Notation(ai)).second) << id << " twice in the table";
  }
  return out;
}

TEST(Gs1Elements, TableHoldsTheListedIdentifiersAndNoOthers) {
  const auto listed = ListedIdentifiers(), table = TableIdentifiers();
  for (const auto& l : listed) {
    const auto t = table.find(l.first);
    // Must stop the test here, because the next line reads through the iterator.
    ASSERT_NE(t, table.end()) << l.first << " missing";
    EXPECT_EQ(t->second, l.second) << l.first;
  }
  for (const auto& t : table) EXPECT_EQ(listed.count(t.first), 1u) << t.first << " not listed";
  // No identifier is the start of another (element strings part one way only), and those that share
  // their first two digits have one length (with the decimal-point digit).
  std::map<std::string, std::size_t> family;
  for (const auto& a : table) {
    // rfind with position 0 asks whether the text starts with "d,". Such identifiers carry one
    // more digit for the decimal point, so 310 counts as 4.
    const std::size_t length = a.first.size() + (a.second.rfind("d,", 0) == 0 ? 1 : 0);
    EXPECT_LE(length, 4u) << a.first;
    // emplace returns the entry already there if the first two digits were seen before, so each
    // identifier is measured against the first of its family.
    const auto known = family.emplace(a.first.substr(0, 2), length).first;
    EXPECT_EQ(known->second, length) << a.first;
    // Without this rule a reader could not tell where an identifier ends: if both 80 and 8001
    // existed, the same digits could be split in two ways.
    for (const auto& b : table) EXPECT_FALSE(a.first != b.first && b.first.rfind(a.first, 0) == 0) << a.first << " starts " << b.first;
  }
}

// Each identifier of the table is found by its digits; the families' lengths follow.
TEST(Gs1Elements, IdentifiersAreFoundByTheirDigits) {
  for (const auto& t : TableIdentifiers()) {
    // The extra digit makes the lookup find the end of the identifier by itself. For 310 it stands
    // where the point digit would, and the length reported must still be 3.
    const std::string text = t.first + "0";
    unsigned length = 0;
    const Gs1Ai* ai = FindGs1Ai(text.data(), static_cast<unsigned>(text.size()), length);
    ASSERT_NE(ai, nullptr) << t.first;
    EXPECT_EQ(length, t.first.size()) << t.first;
  }
  // Length 0 means that no family is known, also when there is a single digit or a letter. 31
  // answers 4 and not 3 because the family length counts the point digit.
  const struct {
    const char* digits;
    unsigned length;
  } families[] = {{"04", 0}, {"79", 0}, {"05", 0}, {"10", 2}, {"71", 3}, {"80", 4}, {"31", 4}, {"39", 4},
                  {"43", 4}, {"99", 2}, {"9", 0},  {"A1", 0}, {"72", 4}, {"23", 3}, {"03", 2}};
  for (const auto& f : families) {
    EXPECT_EQ(Gs1AiFamilyLength(f.digits, static_cast<unsigned>(std::string(f.digits).size())), f.length) << f.digits;
  }
}

TEST(Gs1Elements, ElementStringsAreCheckedByIdentifier) {
  // Kept apart and joined with +, because a hexadecimal escape takes in every hexadecimal digit
  // after it: written in one literal, the digits of the next identifier would become part of the
  // escape.
  const std::string gs = "\x1D";
  const struct {
    const char* name;
    // Read from left to right. In 010950110153000310ABC, 01 takes its fixed fourteen digits
    // 09501101530003, so 10 can follow directly and takes ABC to the end. A field of variable
    // length ends at a separator or at the end of the text, and a separator must have another
    // identifier after it.
    std::string text;
    // Some accepted cases are deliberately lenient: a lot of 21 characters passes although the
    // list gives 20 as its maximum, and a date may have day 00, while month 13 is refused.
    bool ok;
  } cases[] = {
      {"GTIN", "0109501101530003", true},
      {"GTIN then lot, no separator needed", "010950110153000310ABC", true},
      {"lot, separator, serial", "10ABC" + gs + "21123", true},
      {"a field of fixed length, then a separator", "0109501101530003" + gs + "10A", true},
      {"country of origin runs into the next identifier", "42212321ABC", true},
      {"variable fields are free in kind", "3932040EUR" + gs + "10A B", true},
      {"no such identifier in any form", "7912", false},
      {"letters where an identifier stands", "10A" + gs + "W2U2", false},
      {"GTIN cut short", "010950110153000", false},
      {"GTIN with a letter", "01095011015300A3", false},
      {"date with month 13", "17991301", false},
      {"date with day 00", "17991200", true},
      {"empty lot", "10" + gs + "21A", false},
      {"separator at the end", "10A" + gs, false},
      {"two separators", "10A" + gs + gs + "21B", false},
      {"identifier cut short", "10A" + gs + "8", false},
      {"ship-to postal code with three digits first", "4211234", true},
      {"ship-to postal code with a letter first", "421A234", false},
      {"lot of 20", "10" + std::string(20, 'A'), true},
      {"lot of 21, as printed symbols carry it", "10" + std::string(21, 'A'), true},
      {"rare: 252 with 27 digits", "0109501101530003252" + std::string(27, '1'), true},
      {"rare: 252 with 26 digits", "0109501101530003252" + std::string(26, '1'), false},
      {"rare: coupon 8100", "01095011015300038100123456", true},
      {"rare: coupon 8101", "81011234561234", true},
      {"rare: coupon 8102", "810212", true},
      {"rare: return-to country of one letter", "0109501101530003" "4317A", true},
      {"rare: dangerous goods flag runs into the next", "43211" "4322" "0", true},
      {"rare: not before delivery", "43241234567890", true},
      {"rare: 7003", "70031234567890", true},
      {"rare: 7240", "7240ABC", true},
      {"rare: 8200", "8200http://example.com", true},
      {"rare: 235", "235" + std::string(28, 'x'), true},
      {"rare: 7011 date alone", "7011251231", true},
      {"rare: 7011 date and time", "70112512311530", true},
      {"rare: 7011 month 13", "7011251331", false},
      {"rare: 7235 certification", "7235AB123", true},
      {"rare: 7235 scheme cut short", "7235A", false},
      {"rare: 8030 signature", "8030ABCdef-_==", true},
      {"rare: 03", "0309521234543213", true},
      {"rare: 03 cut short", "030952123454321", false},
      {"rare: 717", "0109501101530003717A012345", true},
      {"rare: 4330 with its minus sign", "4330001234-", true},
      {"rare: 253 without its serial", "2531234567890128" + gs + "10A", true},
      {"rare: 7258 birth sequence", "72581/2", true},
      {"rare: 7258 with a letter first", "7258A/2", false},
      {"rare: 393 with its currency", "39329781234", true},
      {"rare: 393 currency cut short", "393297", false},
      {"point digit 9", "3109123456", true},
      // Identifiers a newer edition adds: the family's digits, then data to a separator or the end.
      {"unknown 8040 alone", "8040123456789012345", true},
      {"unknown 8043 after a GTIN", "0109501101530003" "8043ABC", true},
      {"unknown 8041, separator, lot", "8041123" + gs + "10ABC", true},
      {"unknown three digits of 71", "7181234", true},
      {"unknown 4399", "4399Z", true},
      {"unknown 3170 in a point family", "3170123456", true},
      {"unknown with no data", "0109501101530003" "8040", false},
      {"unknown with a separator for data", "8040" + gs + "10A", false},
      {"unknown family 04", "041234", false},
      {"unknown family 79 after a lot", "10A" + gs + "7912AB", false},
      {"letters where an unknown identifier's digits stand", "10A" + gs + "80A0123", false},
      {"letter as an unknown identifier's last digit", "10A" + gs + "804Z123", false},
      {"unknown then separator at the end", "8040123" + gs, false},
      {"known field wrong after an unknown", "8040123" + gs + "17991301", false},
  };
  // An identifier missing from the table is still accepted if its first two digits belong to a
  // known family, since these fix its length. 8040 is read as four digits because family 80 has
  // length 4, and what follows is its data, which must not be empty. 7912 fails because nothing in
  // family 79 gives a length.
  for (const auto& c : cases) {
    EXPECT_EQ(IsGs1ElementStrings(c.text.data(), static_cast<unsigned>(c.text.size())), c.ok) << c.name;
  }
  // A second separator where the data carries one ("^" in composite components): then an identifier
  // must follow it.
  const std::string caret = "10A^79B";
  // Without a second separator named, the caret is ordinary data of the lot. Named as one, it ends
  // the lot after A, and 79B then has to start with an identifier, which it does not.
  EXPECT_TRUE(IsGs1ElementStrings(caret.data(), static_cast<unsigned>(caret.size())));
  EXPECT_FALSE(IsGs1ElementStrings(caret.data(), static_cast<unsigned>(caret.size()), '^'));
  const std::string unknown = "10A^8040123^21B";
  // Splits into 10 with A, the unlisted 8040 with 123, and 21 with B.
  EXPECT_TRUE(IsGs1ElementStrings(unknown.data(), static_cast<unsigned>(unknown.size()), '^'));
}

// Every identifier at its longest data reads; with a fixed field one short it does not.
TEST(Gs1Elements, EveryIdentifierAtItsLengths) {
  unsigned count = 0;
  const Gs1Ai* table = Gs1AiTable(count);
  for (unsigned k = 0; k < count; ++k) {
    const Gs1Ai& ai = table[k];
    // An entry that covers a run of identifiers is represented by its last one.
    const std::string id = std::string(ai.prefix) + (ai.first != 0 ? std::string(1, ai.last) : "");
    std::string data;
    bool variable = false;
    for (const Gs1AiField& f : ai.fields) {
      if (f.length == 0) break;
      // Overwritten for each field, so after the loop it describes the last one. Formats without
      // bit 8 may vary in length, except the point digit, which is a single digit.
      variable = (f.format & 8) == 0 && f.format != Gs1AiField::kPointDigit;
      // A date has to be a real one to pass, so it gets 31 December. Free text of variable length
      // can take the digits used for numbers, as these are valid characters too.
      if (f.format == Gs1AiField::kDate) data += "991231";
      else if (f.format == Gs1AiField::kPointDigit) data += "2";
      else if (f.format == Gs1AiField::kFixedCharacters) data += std::string(f.length, 'A');
      else data += std::string(f.length, '1');
    }
    const std::string whole = id + data;
    EXPECT_TRUE(IsGs1ElementStrings(whole.data(), static_cast<unsigned>(whole.size()))) << whole;
    // Cutting a field that may vary proves nothing, as the shorter text can still be valid. With a
    // fixed last field it must fail: 2011 reads, and 201 leaves identifier 20 one digit short.
    if (variable) continue;
    const std::string shorter = whole.substr(0, whole.size() - 1);
    EXPECT_FALSE(IsGs1ElementStrings(shorter.data(), static_cast<unsigned>(shorter.size()))) << shorter;
  }
}

}  // namespace
}  // namespace gs1_elements_test
