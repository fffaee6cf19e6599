/*
 * Pins down the JSON dialect with tables of short texts and the result expected for each. A row
 * gets a TextInput and a PeekTakeInputStream of its own, so a read that fails halfway leaves
 * nothing behind for the next row. Reads are judged by their return value, and for numbers and
 * paths also by what stays in the stream, because the next read starts there. The limits are
 * probed on both sides, with the longest accepted length or depth next to the first refused one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "test_streams.h"

namespace json_test {

namespace {

using namespace testing_settings;
namespace js = zarn_configuration::json;

// Rows with ok false leave rest null, which is fine because the loop moves on before comparing it.
struct NumberCase {
  char const* text;
  bool ok;
  long long value;
  char const* rest;  // what the read leaves
};

TEST(JsonNumber, ReadsDialectIntegers) {
  // Digits count modulo 2^64 and are then taken as signed, so 18446744073709551615, which is 2^64
  // - 1, reads as -1. Leading zeros are accepted, while a fraction, a plus sign and a blank after
  // the minus are refused.
  NumberCase const cases[] = {
      {"0", true, 0, ""},
      {"  \t\n\f\r42,", true, 42, ","},
      {"-17}", true, -17, "}"},
      {"18446744073709551616", true, 0, ""},  // 2^64 wraps to 0
      {"18446744073709551615", true, -1, ""},
      {"007", true, 7, ""},
      {"12\r3", true, 12, "3"},  // a CR after the digits goes with the number
      {"12abc", true, 12, "abc"},
      {"1.5", false, 0, nullptr},
      {"-", false, 0, nullptr},
      {"- 1", false, 0, nullptr},
      {"+1", false, 0, nullptr},
      {"", false, 0, nullptr},
      {"\v1", false, 0, nullptr},
  };
  for (auto const& c : cases) {
    TextInput text(c.text);
    PeekTakeInputStream in(text);
    // No row expects 99, so a read that reports success without storing a value is caught.
    long long value = 99;
    ASSERT_EQ(c.ok, js::ReadNumber(in, value)) << c.text;
    if (!c.ok) continue;
    EXPECT_EQ(c.value, value) << c.text;
    std::string rest;
    for (char ch; in.Take(ch);) rest += ch;
    // When the number runs up to the end of the text, the look-ahead has already met the end, and
    // the next Take delivers one byte 0. It is removed here so that such rows compare equal to an
    // empty rest.
    if (!rest.empty() && rest.back() == 0) rest.pop_back();
    EXPECT_EQ(c.rest, rest) << c.text;
  }
}

TEST(JsonNumber, WritesDecimal) {
  struct {
    long long value;
    // INT64_MIN is in the table because its magnitude does not fit in a signed 64-bit number, so
    // negating it before writing would overflow.
    char const* text;
  } const cases[] = {{0, "0"}, {-1, "-1"}, {65535, "65535"}, {INT64_MIN, "-9223372036854775808"}, {INT64_MAX, "9223372036854775807"}};
  for (auto const& c : cases) {
    TextOutput out;
    EXPECT_TRUE(js::WriteNumber(out, c.value));
    EXPECT_EQ(c.text, out.text);
  }
}

TEST(JsonTokens, ClassifiesAndReadsLiterals) {
  struct {
    char const* text;
    // Blanks are passed over and the first other character decides: a lone "t" is already kTrue.
    // Whether the rest of the literal is right is left to Read, tested below.
    js::TokenType type;
  } const cases[] = {{" \"", js::kString}, {"-", js::kNumber}, {"7", js::kNumber}, {"t", js::kTrue},
                     {"f", js::kFalse},   {"n", js::kNull},    {"{", js::kBeginObject}, {"}", js::kEndObject},
                     {"[", js::kBeginArray}, {"]", js::kEndArray}, {":", js::kNameSeparator}, {",", js::kValueSeparator},
                     {"+", js::kInvalid}, {"\x0b", js::kInvalid}, {"\x0e", js::kInvalid}, {"", js::kInvalid}};
  for (auto const& c : cases) {
    TextInput text(c.text);
    PeekTakeInputStream in(text);
    EXPECT_EQ(c.type, js::ReadTokenType(in)) << c.text;
  }
  // Here the caller names the type and Read must find the whole token, so "nope" fails as kNull
  // although its first letter fits.
  struct {
    char const* text;
    js::TokenType type;
    bool ok;
  } const reads[] = {{"null", js::kNull, true}, {"nope", js::kNull, false}, {"true", js::kTrue, true},
                     {"trux", js::kTrue, false}, {"false", js::kFalse, true}, {"\"s\"", js::kString, true},
                     {"1", js::kString, false}, {"12", js::kNumber, true},   {"x", js::kInvalid, false}};
  for (auto const& r : reads) {
    TextInput text(r.text);
    PeekTakeInputStream in(text);
    EXPECT_EQ(r.ok, js::Read(in, r.type)) << r.text;
  }
  // A string or a number cannot be written from its type alone, so those calls are refused. The
  // final text "nullfalse" also shows that a refused call writes nothing.
  TextOutput out;
  EXPECT_FALSE(js::Write(out, js::kInvalid));
  EXPECT_FALSE(js::Write(out, js::kString));
  EXPECT_FALSE(js::Write(out, js::kNumber));
  EXPECT_TRUE(js::Write(out, js::kNull));
  EXPECT_TRUE(js::Write(out, false));
  EXPECT_EQ("nullfalse", out.text);
}

// Reads a JSON string into a text of 32-bit codes.
bool ReadText(std::string const& json, std::vector<unsigned>& codes, unsigned capacity = 64) {
  TextInput text(json);
  PeekTakeInputStream in(text);
  // The fill value makes a code that was counted but never stored show up as 0xDEAD. The text is
  // cut to count after a failure too, so callers can see what was stored before it.
  codes.assign(capacity, 0xDEADu);
  unsigned count = 0;
  bool ok = js::Read(in, codes.data(), capacity, count);
  codes.resize(count);
  return ok;
}

TEST(JsonText, CharacterWords) {
  struct {
    char const* json;
    std::vector<unsigned> codes;
  } const cases[] = {
      {"\"\xC3\"", {0xFFFFFFC3u}},  // a raw byte keeps its sign
      {"\"\\xC3\"", {0xC3u}},
      {"\"\\u00E9\"", {0x007500E9u}},
      {"\"\\u00e9\"", {0x007500E9u}},
      {"\"a\\\"\\/\\\\\\b\\f\\n\\r\\t\"", {'a', '"', '/', '\\', 8, 12, 10, 13, 9}},
      {"\"\"", {}},
  };
  for (auto const& c : cases) {
    std::vector<unsigned> codes;
    ASSERT_TRUE(ReadText(c.json, codes)) << c.json;
    EXPECT_EQ(c.codes, codes) << c.json;
  }
}

TEST(JsonText, RefusesBadEscapesAndOverflow) {
  char const* const bad[] = {"\"\\q\"", "\"\\x4G\"", "\"\\uZZZZ\"", "\"\\u00E\"", "\"open", "x\"", "\"\\"};
  for (char const* json : bad) {
    std::vector<unsigned> codes;
    EXPECT_FALSE(ReadText(json, codes)) << json;
  }
  std::vector<unsigned> codes;
  // Four codes fill a capacity of four exactly: this form stores a count and needs no room for a
  // terminator, unlike ReadCString.
  EXPECT_TRUE(ReadText("\"abcd\"", codes, 4));
  EXPECT_FALSE(ReadText("\"abcde\"", codes, 4));
  EXPECT_EQ(4u, codes.size());  // the count says what was stored before the failure
}

TEST(JsonText, WritesEscapes) {
  // Writing does not keep every code apart: 0xFFFFFFC3 and 0xC3 both come out as \xC3. 0x80000041
  // becomes \x41 and not a plain A, although its low byte is printable.
  unsigned const codes[] = {'a', '"', '/', '\\', 8, 12, 10, 13, 9, 0x7F, 0x1F, 0xFFFFFFC3u, 0xC3, 0x007500E9u, 0x80000041u};
  TextOutput out;
  EXPECT_TRUE(js::WriteString(out, codes, sizeof codes / sizeof codes[0]));
  EXPECT_EQ("\"a\\\"\\/\\\\\\b\\f\\n\\r\\t\\x7F\\x1F\\xC3\\xC3\\u00E9\\x41\"", out.text);
  TextOutput bytes;
  js::WriteString(bytes, "\xE9x\x01");
  EXPECT_EQ("\"\\xE9x\\x01\"", bytes.text);
}

TEST(JsonCString, CapacityAndUnicodeEscape) {
  // A string read only for its token type still has a length limit: 1023 characters pass and 1024
  // fail.
  std::string fits(1023, 'a'), too_long(1024, 'a');
  for (auto const& [body, ok] : {std::pair<std::string, bool>{fits, true}, {too_long, false}}) {
    TextInput text("\"" + body + "\"");
    PeekTakeInputStream in(text);
    EXPECT_EQ(ok, js::Read(in, js::kString)) << body.size();
  }
  TextInput text("\"a\\u00E9b\\x41\"");
  PeekTakeInputStream in(text);
  char bytes[8];
  ASSERT_TRUE(js::ReadCString(in, bytes, sizeof bytes));
  EXPECT_STREQ("a?bA", bytes);
  TextInput five("\"abcd\"");
  PeekTakeInputStream in5(five);
  EXPECT_FALSE(js::ReadCString(in5, bytes, 4));  // four bytes need a buffer of five
}

TEST(JsonPath, SegmentsAndComparison) {
  std::string longest(1023, 'k'), too_long(1024, 'k');
  // A segment ends at a slash, which is consumed, at a quote, which stays in the stream, or at the
  // end of the text. So "code/upc_e" leaves "upc_e", but last"x leaves "x with its quote.
  struct {
    std::string text;
    bool ok;
    std::string segment;
    std::string rest;
  } const cases[] = {
      {"code/upc_e", true, "code", "upc_e"}, {"last\"x", true, "last", "\"x"}, {"/x", true, "", "x"},
      {"", true, "", ""}, {longest + "/", true, longest, ""}, {too_long, false, "", ""},
  };
  for (auto const& c : cases) {
    TextInput text(c.text);
    PeekTakeInputStream in(text);
    ASSERT_EQ(c.ok, js::ReadPath(in, js::buffer, js::capacity)) << c.text.size();
    if (!c.ok) continue;
    EXPECT_EQ(c.segment, js::buffer);
    std::string rest;
    // The byte 0 that follows a look-ahead at the end of the text also ends the rest.
    for (char ch; in.Take(ch) && ch != 0;) rest += ch;
    EXPECT_EQ(c.rest, rest);
  }
  // Only the first segment is compared, it must match in full and in case, and a slash or a quote
  // ends it just as the end of the string does.
  EXPECT_TRUE(js::ComparePath("enable/x", "enable"));
  EXPECT_TRUE(js::ComparePath("enable\"", "enable"));
  EXPECT_FALSE(js::ComparePath("enabl", "enable"));
  EXPECT_FALSE(js::ComparePath("Enable", "enable"));
  EXPECT_TRUE(js::ComparePath("/", ""));
  EXPECT_FALSE(js::ComparePath("/", "a"));
  // The result points just behind the first slash, or at the terminating zero when there is no
  // slash.
  EXPECT_STREQ("b/c", js::NextPath("a/b/c"));
  EXPECT_STREQ("", js::NextPath("abc"));
}

TEST(JsonSkip, SkipsValuesWithinDepth) {
  // Skipping still checks the syntax, and it refuses names that are empty or hold a slash. Nesting
  // of 64 passes and 65 fails; the 100000 brackets check that excessive depth comes back as false
  // and does not exhaust the call stack.
  struct {
    std::string json;
    bool ok;
  } const cases[] = {
      {"{\"a\":[1,\"x\",true,null,{\"b\":{}}],\"c\":-3}", true}, {"[]", true}, {"{\"a/b\":1}", false},
      {"{\"\":1}", false}, {"[1,]", false}, {"{\"a\" 1}", false}, {std::string(64, '[') + std::string(64, ']'), true},
      {std::string(65, '[') + std::string(65, ']'), false}, {std::string(100000, '['), false},
  };
  for (auto const& c : cases) {
    TextInput text(c.json);
    PeekTakeInputStream in(text);
    EXPECT_EQ(c.ok, js::SkipValue(in)) << c.json.substr(0, 40);
  }
}

}  // namespace

}  // namespace json_test
