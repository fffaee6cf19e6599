/*
 * Checks how format sentences are compiled and how they turn earlier matches into output. File
 * matches a text with a pattern and files the captures as a record; Out and Possible then compile
 * a format and run it against the records filed so far. Text and records build up in one pool and
 * one collector during a test, so File calls must come first and their order decides which record
 * is newest. Answers are folded into strings, so that compile errors, output errors and text can
 * stand in the same tables.
 */
#include "formatting/data_edit_format.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace data_edit_format_test {

namespace {

using namespace zarn_data_edit;

class FormatTest : public ::testing::Test {
 protected:
  // Matches text with the pattern as memory 1 would and files the record.
  void File(std::string const& sentence, std::string const& text, char code = 'X', char const* aim = "C1") {
    // A failing ASSERT leaves only this helper, before Push, so the record is not filed and the
    // test itself goes on.
    ASSERT_EQ(pattern->ConvertFromCString(sentence.c_str()), 0) << sentence;
    // Each text is appended after the earlier ones, which must stay in place for their records.
    // Filing "abc" twice matches the ranges 0 to 3 and 3 to 6.
    const unsigned start = pool->length;
    for (unsigned char c : text) ASSERT_TRUE(pool->Append(DecodeDataByte::Of(c)));
    CodeRegexData& record = collector->Next();
    record.memory = 1;
    record.code = static_cast<unsigned char>(code);
    std::memcpy(record.aim, aim, 2);
    LabelAttributes label;
    label.code = code;
    std::memcpy(label.aim, aim, 2);
    ASSERT_EQ(pattern->Table().Matches(DataWitchString{start, start, pool->length}, record.groups, *pool, record.flag,
                                       0, *executor, label),
              0)
        << sentence << " on " << text;
    collector->Push();
  }
  // The format's output as text, or "#" and the answer.
  std::string Out(std::string const& sentence, unsigned room = 8000) {
    DataWitchFormat format;
    format.SetMemory(1);
    const int c = format.ConvertFromCString(sentence.c_str());
    if (c != 0) return "compile " + std::to_string(c);
    // The array is exactly as large as the writer's limit, so a write past the limit also leaves
    // the array.
    std::vector<DecodeDataByte> buffer(room);
    BufferWriter writer{buffer.data(), 0, room};
    const int r = format.Output(writer, *collector, *executor);
    if (r != 0) return "#" + std::to_string(r);
    std::string s;
    for (unsigned i = 0; i < writer.position; ++i) s.push_back(static_cast<char>(buffer[i].value));
    return s;
  }
  bool Possible(std::string const& sentence) {
    DataWitchFormat format;
    format.SetMemory(1);
    // EXPECT is used because ASSERT cannot return from a function that has a result.
    EXPECT_EQ(format.ConvertFromCString(sentence.c_str()), 0);
    return format.IsPossibleToOutput(*collector);
  }

  std::unique_ptr<DataWitchPattern> pattern{new DataWitchPattern};
  // The pool must be declared before the collector, which takes a reference to it; members are
  // initialised in this order.
  std::unique_ptr<LimitedStringBuffer> pool{new LimitedStringBuffer};
  std::unique_ptr<CodeRegexDataCollector> collector{new CodeRegexDataCollector(*pool)};
  std::unique_ptr<zarn_string_library::DataWitchFunctionExecutor> executor{
      new zarn_string_library::DataWitchFunctionExecutor};
};

TEST_F(FormatTest, Compiling) {
  // Nothing is filed here, so "[254]" compiles and fails only on output. An index of 255 or more,
  // or an empty reference, answers 2, while malformed sentences answer 3. A lone opening brace is
  // plain text, but a closing brace without its function is an error.
  const std::pair<std::string, std::string> rows[] = {
      {"[254]", "#3"},          {"[255]", "compile 2"},  {"[1", "compile 3"},    {")", "compile 3"},
      {"\\Ax[0]", "compile 3"}, {"(a", "compile 3"},     {"$DATASIZE{a", "compile 3"}, {"a}", "compile 3"},
      {"$DATASIZE(a)", "compile 3"}, {"\\", "compile 3"}, {"\\x4", "compile 3"}, {"[0,255]", "compile 2"},
      {"[0,1,255]", "compile 2"}, {"[]", "compile 2"},   {"\\Sa", "compile 3"},  {"\\Sx[0]", "compile 3"},
      {"\\P9x[0]", "compile 3"}, {"\\A01[256]", "compile 2"}, {"plain \"{text}\"?", "compile 3"},
      {"plain \"{text\"?", "plain \"{text\"?"},
  };
  for (auto const& [sentence, out] : rows) EXPECT_EQ(Out(sentence), out) << sentence;
}

TEST_F(FormatTest, ReferencesAndAlternatives) {
  File("(a)(b)c", "abc");
  File("(a)(b)c", "abc");
  File("(.)(.)(.)", "xyz");
  EXPECT_EQ(Out("[0]"), "xyz");
  EXPECT_EQ(Out("[0,1]"), "x");
  // Groups count from 1, so the three groups of "xyz" end at [0,3] and [0,4] finds nothing.
  EXPECT_EQ(Out("[0,3]"), "z");
  EXPECT_EQ(Out("[0,1,0]-[0,2]"), "x-y");
  EXPECT_EQ(Out("[0,4]"), "#3");
  EXPECT_EQ(Out("([1]|NONE)"), "NONE");
  EXPECT_TRUE(Possible("([1]|NONE)"));
  EXPECT_FALSE(Possible("[1]"));
  EXPECT_TRUE(Possible("[0]"));
  // The A is written before [1] fails, so the failed alternative must be taken back before B is
  // tried.
  EXPECT_EQ(Out("(A[1]|B)"), "B");
  EXPECT_EQ(Out("(A[1]|B[2]|C)!"), "C!");
  EXPECT_EQ(Out("((A[1]|B[2])|C)"), "C");
  EXPECT_EQ(Out("[0]|never"), "xyz");
  EXPECT_EQ(Out("\\Sa[0]\\So[0]"), "]C1X");
  EXPECT_EQ(Out("\\Sa[1]"), "#3");
  EXPECT_EQ(Out("$DATASIZE{[0]}"), "\x03xyz");
  EXPECT_EQ(Out("$NUMERICSPEC{D2}$DATASIZE{[0]}"), "03xyz");
  // A failing function also moves on to the next alternative: "xyz" has no digits to compute a
  // check digit from.
  EXPECT_EQ(Out("($GTIN_CHECKDIGIT[01]{[0]}|bad)"), "bad");
  // A writer that fills up answers 2.
  EXPECT_EQ(Out("[0][0]", 5), "#2");
  EXPECT_EQ(Out("abcdef", 5), "#2");
}

TEST_F(FormatTest, ElementsAndOlderCaptures) {
  File("\\A01\\A3103", std::string("0112345678901231") + "3103123456");
  File("(a)+", "aaa");
  EXPECT_EQ(Out("[0,1,1]"), "a");
  // The group matched three times on "aaa", and element 3 is already past the last one.
  EXPECT_EQ(Out("[0,1,3]"), "#3");
  EXPECT_EQ(Out("\\A01[0]\\D1"), "12345678901231");  // older records are searched after the newest
  // Records and pool are emptied together, because the records describe text that lies in the
  // pool.
  collector->Clear();
  pool->length = 0;
  File("\\A01\\A3103", std::string("0112345678901231") + "3103123456");
  EXPECT_EQ(Out("\\A01[0]\\D1"), "12345678901231");
  // The last digit of 3103 gives three decimals, so 123456 comes out as 123.456; \Df00 in the next
  // check leaves the point out.
  EXPECT_EQ(Out("\\A3103[0]\\D1"), "123.456");
  EXPECT_EQ(Out("\\Df00\\A3103[0]\\D1"), "123456");
  EXPECT_EQ(Out("\\A310D[0]\\I"), "3103");
  EXPECT_EQ(Out("\\A01[0]\\D2"), "#3");
  EXPECT_EQ(Out("\\A17[0]\\D1|none"), "none");
  EXPECT_EQ(Out("\\Pf03\\P0x[0],\\Pa[0]"), "+0000,+000");
}

}  // namespace

}  // namespace data_edit_format_test
