/*
 * Checks how GS1 element strings are read, how identifier patterns match, how fields are written
 * out and how function names are found, then holds the identifier table against libzint. Text
 * turns a string into decode characters, and ReadElement and Formatted lay an AiText over them
 * whose position moves past the element read. Output calls are handed the same character array
 * again, so it has to stay alive until then. Output lands in a Collect, and refusals come back as
 * words, so one string comparison covers both results and failures.
 */
#include "formatting/gs1_ai.h"

#include <gtest/gtest.h>
#include <zint.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "formatting/data_edit_functions.h"

namespace gs1_ai_test {

namespace {

using Chars = std::vector<DecodeDataByte>;

// The closing zero is the end mark for readers that get only a pointer, such as
// ApplicationIdentifier::Read and DataWitchFunction::Search. Going through unsigned char keeps
// bytes from 0x80 up from turning negative.
Chars Text(std::string const& s) {
  Chars out;
  for (unsigned char c : s) out.push_back(DecodeDataByte::Of(c));
  out.push_back(DecodeDataByte::Of(0));
  return out;
}

// Gathers output as plain text and refuses once room_ characters are in, which lets a test provoke
// the writer-full result. The default of 1000 is far beyond the elements used here.
class Collect : public AiWriter {
 public:
  explicit Collect(std::size_t room = 1000) : room_(room) {}
  bool Put(DecodeDataByte c) override {
    if (text.size() >= room_) return false;
    text.push_back(static_cast<char>(c.value));
    return true;
  }
  std::string text;

 private:
  std::size_t room_;
};

// Reads one element from the start of s; the fields as text or "FAIL".
std::string ReadElement(std::string const& s, unsigned* end = nullptr, std::string const& pattern = "") {
  Chars chars = Text(s);
  // The length is that of s, not of chars, which is one longer because of the closing zero.
  AiText text{chars.data(), static_cast<unsigned>(s.size()), 0};
  ApplicationIdentifier p;
  // Without a pattern p stays default-built, and Read then takes whichever identifier the text
  // starts with.
  if (!pattern.empty()) {
    Chars pc = Text(pattern);
    if (!p.Read(pc.data(), nullptr)) return "BAD PATTERN";
  }
  ApplicationIdentifierData d;
  if (!d.Read(text, p)) return "FAIL";
  if (end != nullptr) *end = text.position;
  std::string out;
  // Fields count from 1; field 0 stands for the whole element and would repeat the others.
  for (unsigned f = 1; f <= 4; ++f) {
    if (!d.Exist(f)) continue;
    Collect c;
    // Format 0 gives the digits as they stand in the label, without a decimal point: 3103000012
    // yields 000012 here, but 000.012 with 0xFF.
    EXPECT_EQ(d.OutputFormattedAiData(c, f, chars.data(), 0), 0);
    out += (out.empty() ? "" : "|") + c.text;
  }
  return out;
}

// Tells two failures apart: "FAIL" when the element cannot be read, "ERROR" when it reads but the
// field cannot be written, as for a field the identifier does not have.
std::string Formatted(std::string const& s, unsigned field, unsigned char format = 0xFF) {
  Chars chars = Text(s);
  AiText text{chars.data(), static_cast<unsigned>(s.size()), 0};
  ApplicationIdentifierData d;
  if (!d.Read(text, ApplicationIdentifier())) return "FAIL";
  Collect c;
  if (d.OutputFormattedAiData(c, field, chars.data(), format) != 0) return "ERROR";
  return c.text;
}

TEST(Gs1Ai, ElementsAndSeparators) {
  unsigned end = 0;
  EXPECT_EQ(ReadElement("0112345678901231", &end), "12345678901231");
  EXPECT_EQ(end, 16u);
  // Identifier 01 needs 14 digits and gets 13 here.
  EXPECT_EQ(ReadElement("011234567890123"), "FAIL");
  const std::string two = std::string("10AB") + '\x1D' + "17991231";
  EXPECT_EQ(ReadElement(two, &end), "AB");
  EXPECT_EQ(end, 4u);  // the separator is not consumed
  // Reading resumes on the separator at index 4, which is skipped: 17 and its six digits fill
  // indexes 5 to 12, so the position ends at 13.
  Chars chars = Text(two);
  AiText text{chars.data(), static_cast<unsigned>(two.size()), 4};
  ApplicationIdentifierData d;
  ASSERT_TRUE(d.Read(text, ApplicationIdentifier()));
  // The identifier is taken by length, since a four-character one leaves no room for a terminator.
  EXPECT_EQ(std::string(d.format.id, 2), "17");
  EXPECT_EQ(text.position, 13u);
  // Identifier 10 holds 1 to 20 characters: 20 pass, while 21, none at all and a character outside
  // the allowed set such as # are refused.
  EXPECT_EQ(ReadElement("10" + std::string(20, 'x')), std::string(20, 'x'));
  EXPECT_EQ(ReadElement("10" + std::string(21, 'x')), "FAIL");
  EXPECT_EQ(ReadElement("10A#B"), "FAIL");
  EXPECT_EQ(ReadElement("10"), "FAIL");
  // Below, an identifier without data, one cut short after a digit and one that is not numeric
  // fail in the same way.
  EXPECT_EQ(ReadElement("99"), "FAIL");
  EXPECT_EQ(ReadElement("0"), "FAIL");
  EXPECT_EQ(ReadElement("xx"), "FAIL");
  // Fixed fields after a variable one come from the end of its span.
  EXPECT_EQ(ReadElement("2531234567890128ABC"), "1234567890128|ABC");
  EXPECT_EQ(ReadElement("800812345678" "12"), "12345678|12");
  EXPECT_EQ(ReadElement("7007991231" "123"), "991231|123");
  // Patterns: D and L match any character.
  EXPECT_EQ(ReadElement("3103000012", nullptr, "3103"), "000012");
  EXPECT_EQ(ReadElement("3103000012", nullptr, "310D"), "000012");
  EXPECT_EQ(ReadElement("3103000012", nullptr, "3102"), "000012");  // the decimals digit is a D
  // Only the decimals digit is free; the third digit, 1 against 0, still has to agree.
  EXPECT_EQ(ReadElement("3103000012", nullptr, "3113"), "FAIL");
  EXPECT_EQ(ReadElement("0112345678901231", nullptr, "02"), "FAIL");
}

TEST(Gs1Ai, IdentifierPatterns) {
  struct Row {
    std::string sentence;
    bool ok;
    std::string id;
    // Counts characters from the start of the sentence, a skipped separator included: GS followed
    // by 21 consumes 3.
    unsigned consumed;
  };
  // The last digit of 3103 and 3932 gives the decimals and is stored as D, while 7007 has no such
  // digit and keeps its 7. The GS literal is split from "21" because a hex escape would otherwise
  // swallow the digits after it.
  const Row rows[] = {
      {"01", true, "01", 2},       {"3103", true, "310D", 4}, {"310D", true, "310D", 4}, {"7007", true, "7007", 4},
      {"3932x", true, "393D", 4},  {"\x1D" "21", true, "21", 3}, {"4", false, "", 0},   {"x1", false, "", 0},
      {"310", false, "", 0},       {"", false, "", 0},
  };
  for (Row const& r : rows) {
    Chars chars = Text(r.sentence);
    ApplicationIdentifier p;
    DecodeDataByte const* next = nullptr;
    EXPECT_EQ(p.Read(chars.data(), &next), r.ok) << r.sentence;
    if (!r.ok) continue;
    // strnlen stops at the zero after a two-digit identifier and at 4 for one that fills the
    // array.
    EXPECT_EQ(std::string(p.id, strnlen(p.id, 4)), r.id);
    EXPECT_EQ(static_cast<unsigned>(next - chars.data()), r.consumed);
  }
  // A special code in front (the leading FNC1) is skipped.
  Chars fnc1 = Text("x01");
  // The x only holds the place for the special code; left as an ordinary character it would be
  // refused, as the row "x1" shows.
  fnc1[0] = DecodeDataByte::Of(0x00E10080);
  ApplicationIdentifier p;
  EXPECT_TRUE(p.Read(fnc1.data(), nullptr));
}

TEST(Gs1Ai, FormattedOutput) {
  struct Row {
    std::string element;
    unsigned field;
    unsigned char format;
    std::string out;
  };
  // The decimals digit places the point and zeros fill up on the left: 3109 with 123456 needs nine
  // decimals, giving 0.000123456. Field 0 joins all fields, so 978 and 1234.56 come out as
  // 9781234.56. A day of 00 is dropped with 0xFF, turning 991200 into 9912, and kept with 0xFE.
  const Row rows[] = {
      {"3103000012", 1, 0xFF, "000.012"},  {"3109123456", 1, 0xFF, "0.000123456"},
      {"3100123456", 1, 0xFF, "123456"},   {"392212345", 1, 0xFF, "123.45"},
      {"392512", 1, 0xFF, "0.00012"},      {"3103000012", 1, 0, "000012"},
      {"3932978123456", 0, 0xFF, "9781234.56"}, {"3932978123456", 1, 0xFF, "978"},
      {"3932978123456", 2, 0xFF, "1234.56"}, {"3932978123456", 4, 0xFF, "ERROR"},
      {"17991200", 1, 0xFF, "9912"},       {"17991200", 1, 0xFE, "991200"},
      {"17991231", 1, 0xFF, "991231"},     {"8006" "12345678901231" "01" "02", 0, 0xFF, "123456789012310102"},
  };
  for (Row const& r : rows) EXPECT_EQ(Formatted(r.element, r.field, r.format), r.out) << r.element << " " << r.field;
  Chars chars = Text("0112345678901231");
  AiText text{chars.data(), 16, 0};
  ApplicationIdentifierData d;
  ASSERT_TRUE(d.Read(text, ApplicationIdentifier()));
  // Five characters of room for a 14-digit field: the refused Put comes back as result 2.
  Collect small(5);
  EXPECT_EQ(d.OutputFormattedAiData(small, 1, chars.data(), 0xFF), 2);
  EXPECT_TRUE(d.Exist(0));
  EXPECT_TRUE(d.Exist(1));
  EXPECT_FALSE(d.Exist(2));
  EXPECT_FALSE(d.Exist(5));
}

TEST(Gs1Ai, FunctionNames) {
  using zarn_string_library::DataWitchFunction;
  struct Row {
    std::string sentence;
    int id;
    unsigned consumed;
  };
  // A name counts only from the first character, in capitals, and when followed by the end of the
  // text or a mark such as { } or a comma; the mark is not consumed, so "TIME}" takes 4.
  const Row rows[] = {
      {"DATASIZE{", 1, 8}, {"DATASIZEX", -1, 0}, {"datasize", -1, 0}, {"TIME}", 14, 4},
      {"READTIME", 0, 8},  {"TIM", -1, 0},       {"{TIME", -1, 0},    {"CALC_DIVIDE_REMAINDER_CHECKDIGIT,", 23, 32},
  };
  for (Row const& r : rows) {
    Chars chars = Text(r.sentence);
    // 99 matches no expected id, so a search that succeeds without setting the id shows up.
    unsigned char id = 99;
    DecodeDataByte const* next = nullptr;
    const bool found = DataWitchFunction::Search(id, chars.data(), &next);
    EXPECT_EQ(found, r.id >= 0) << r.sentence;
    if (!found) continue;
    EXPECT_EQ(id, r.id);
    EXPECT_EQ(static_cast<unsigned>(next - chars.data()), r.consumed);
  }
  // The position in the list is the function's id, so reordering the names changes what Search
  // returns. A null entry follows the last name.
  for (unsigned k = 0; k < DataWitchFunction::kCount; ++k) {
    Chars chars = Text(DataWitchFunction::functionNameList[k]);
    unsigned char id = 99;
    EXPECT_TRUE(DataWitchFunction::Search(id, chars.data(), nullptr));
    EXPECT_EQ(id, k);
  }
  EXPECT_EQ(DataWitchFunction::functionNameList[DataWitchFunction::kCount], nullptr);
}

// Every identifier of the table: its longest element reads whole and one character more (a fixed
// element: one fewer) is refused, the same as libzint's GS1 verifier decides, apart from the
// table's own differences from the published one.
TEST(Gs1Ai, EveryIdentifierAgainstZint) {
  std::vector<std::string> ais;
  // Held in a std::function so that the lambda can call itself. Each level is a table of ten
  // entries, one per digit, and a link leads to the table for the next digit.
  std::function<void(AiTable::AiTableElement const*, std::string)> walk = [&](AiTable::AiTableElement const* t,
                                                                             std::string prefix) {
    for (int d = 0; d < 10; ++d) {
      const std::string ai = prefix + static_cast<char>('0' + d);
      if (t[d].GetType() == AiTable::kLink) walk(t[d].GetNextTable(), ai);
      else if (t[d].GetType() != 0) ais.push_back(ai);
    }
  };
  walk(AiTable::table(), "");
  // The point-digit identifiers count once, without their digit: the formatter's 207 and GS1's 25 newer.
  EXPECT_EQ(ais.size(), 232u);
  // Asks libzint to encode the element in GS1 mode, where identifiers stand in square brackets.
  // Results below ZINT_ERROR include warnings, which count as accepted.
  auto zintAccepts = [](std::string const& ai, std::string const& data) {
    zint_symbol* s = ZBarcode_Create();
    s->symbology = BARCODE_DATAMATRIX;
    s->input_mode = GS1_MODE;
    const std::string text = "[" + ai + "]" + data;
    const int r = ZBarcode_Encode(s, reinterpret_cast<unsigned char const*>(text.data()), static_cast<int>(text.size()));
    ZBarcode_Delete(s);
    return r < ZINT_ERROR;
  };
  // The table's own differences, the coupon identifiers 8100-8102 that this libzint no longer knows, and
  // GS1's identifiers newer than it (4330-4333 hold a minus sign where the walk writes a letter).
  const std::vector<std::string> differences = {
      "252",  "7007", "8007", "4317", "423",  "425",  "8100", "8101", "8102", "03",   "4330", "4331", "4332",
      "4333", "7011", "7041", "716",  "717",  "7241", "7242", "7250", "7251", "7252", "7253", "7254",
      "7255", "7256", "7257", "7258", "7259", "8014", "8030"};
  int checked = 0;
  for (std::string const& ai : ais) {
    AiTable::AiTableElement const* e = AiTable::Lookup(ai.c_str());
    ASSERT_NE(e, nullptr) << ai;
    std::string id = ai, data;
    bool variable = false;
    // Builds the longest element from the field lengths; a length of 0 ends the fields. The point
    // digit belongs to the identifier, not the data, so 310 becomes 3102.
    for (unsigned f = 0; f < 4 && e->GetLength(f) != 0; ++f) {
      const unsigned n = e->GetLength(f);
      switch (e->GetFormat(f)) {
        case AiTable::kPointDigit: id += '2'; break;
        case AiTable::kDate: data += "991231"; break;
        case AiTable::kCharacters:
        case AiTable::kFixedCharacters: data += std::string(n, 'A'); break;
        default: data += std::string(n, '1'); break;
      }
      // Overwritten for each field, so the last one decides whether the element may still vary in
      // length at its end.
      variable = (e->GetFormat(f) & 8) == 0 && e->GetFormat(f) != AiTable::kPointDigit;
    }
    // Identifier 10 gets 21 letters here and 01 only 13 digits. The added character is of the kind
    // the data ends with, so the length is what gets it refused.
    const std::string worse = variable ? data + (data.back() == 'A' ? "A" : "1") : data.substr(0, data.size() - 1);
    unsigned end = 0;
    EXPECT_NE(ReadElement(id + data, &end), "FAIL") << id;
    EXPECT_EQ(end, id.size() + data.size()) << id;
    EXPECT_EQ(ReadElement(id + worse), "FAIL") << id;
    bool listed = false;
    for (std::string const& d : differences) listed = listed || d == ai;
    // Listed identifiers have already passed the checks of the table itself; only the comparison
    // with libzint is left out.
    if (listed) continue;
    EXPECT_TRUE(zintAccepts(id, data)) << id << " " << data;
    EXPECT_FALSE(zintAccepts(id, worse)) << id << " " << worse;
    ++checked;
  }
  // The 232 identifiers less the 32 listed differences; a change to either has to be carried over
  // here.
  EXPECT_EQ(checked, 200);  // 4309 and 715 newly among them
}

}  // namespace

}  // namespace gs1_ai_test
