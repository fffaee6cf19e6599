/*
 * Checks the JSON object that SetJSONFormatSubroutine builds around text already read. Start takes
 * the character records and a data stack holding the text, and on success leaves the object in
 * that same stack in place of the text. Its output_data comes from the stack's text, while
 * read_data, ocr_region and ocr_match_rate come from the records. Nearly all the tests go through
 * Wrap, which sets up both stacks over plain vectors, runs Start once and returns whatever the
 * data stack then holds, so a refusal shows up as the unchanged text.
 */
#include "ocr/ocr_json.h"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

namespace ocr_json_test {
namespace {

using namespace DEC2DZarn;

// The corners keep the argument order, and ocr_region lists them in that order, so swapping two
// points here changes the expected strings. Fields not set here are zero.
CharacterOptionalData Char(char c, std::int32_t correlation, Point a, Point b, Point d, Point e) {
  CharacterOptionalData r{};
  r.character = c;
  r.correlation = correlation;
  r.corners[0] = a;
  r.corners[1] = b;
  r.corners[2] = d;
  r.corners[3] = e;
  return r;
}

// An upright box 20 wide and 30 high with its top at y = 20, the corners running from top left
// through top right and bottom right to bottom left.
CharacterOptionalData Box(char c, std::int32_t correlation, int x) {
  return Char(c, correlation, {x, 20}, {x + 20, 20}, {x + 20, 50}, {x, 50});
}

// A data stack of the given capacity holding text; guard bytes after it show any write past it.
struct Data {
  std::vector<char> storage;
  StackInterface<char> stack;
  // The stack is given only the capacity, so the 16 '#' bytes behind it belong to no element. It
  // points into storage, which must therefore not be resized afterwards.
  explicit Data(unsigned capacity, const std::string& text = "") : storage(capacity + 16, '#') {
    stack = StackInterface<char>::Over(storage.data(), capacity);
    for (char c : text) stack.Push(c);
  }
  // Cut by the stack's count and not at a zero byte, since the text may hold one.
  std::string Text() const { return std::string(storage.data(), stack.Count()); }
  bool GuardIntact(unsigned capacity) const {
    for (unsigned i = capacity; i < storage.size(); ++i)
      if (storage[i] != '#') return false;
    return true;
  }
};

struct Records {
  std::vector<CharacterOptionalData> storage;
  StackInterface<CharacterOptionalData> stack;
  // One element more than the records, so that an empty list still gives the stack real storage.
  explicit Records(const std::vector<CharacterOptionalData>& r) : storage(r.size() + 1) {
    stack = StackInterface<CharacterOptionalData>::Over(storage.data(), static_cast<unsigned>(storage.size()));
    for (const auto& c : r) stack.Push(c);
  }
};

// The guard bytes are checked on every call, refused or not. A caller that expects a refusal
// passes ok to see Start's result.
std::string Wrap(const std::string& text, const std::vector<CharacterOptionalData>& chars, unsigned capacity = 8192,
                 bool* ok = nullptr) {
  Data data(capacity, text);
  Records records(chars);
  const bool result = SetJSONFormatSubroutine().Start(records.stack, data.stack);
  EXPECT_TRUE(data.GuardIntact(capacity));
  if (ok) *ok = result;
  return data.Text();
}

TEST(OcrJson, TheTwoWrittenExamples) {
  EXPECT_EQ(Wrap("TEXT", {}), "{\"output_data\" :\"TEXT\",\"read_data\" :\"\",\"ocr_region\" :[],\"ocr_match_rate\" :[]}");
  EXPECT_EQ(Wrap("A", {Char('A', 65535, {10, 20}, {30, 20}, {30, 50}, {10, 50})}),
            "{\"output_data\" :\"A\",\"read_data\" :\"A\",\"ocr_region\" :[[10,20],[30,20],[30,50],[10,50]],"
            "\"ocr_match_rate\" :[100]}");
}

TEST(OcrJson, TwoCharactersGiveEightFlatPointsAndTwoRates) {
  // The blank in the text has no record, so output_data keeps it and read_data does not.
  const std::string json = Wrap("A B", {Box('A', 65535, 10), Box('B', 39321, 40)});
  EXPECT_EQ(json,
            "{\"output_data\" :\"A B\",\"read_data\" :\"AB\",\"ocr_region\" :[[10,20],[30,20],[30,50],[10,50],"
            "[40,20],[60,20],[60,50],[40,50]],\"ocr_match_rate\" :[100,60]}");
  rapidjson::Document doc;
  ASSERT_FALSE(doc.Parse(json.c_str(), json.size()).HasParseError());
  ASSERT_EQ(doc["ocr_region"].Size(), 8u);
  EXPECT_TRUE(doc["ocr_region"][0].IsArray());
  EXPECT_EQ(doc["ocr_match_rate"].Size(), 2u);
}

TEST(OcrJson, MatchRatesTruncate) {
  struct Case {
    // The rate is correlation * 100 / 65535 without rounding: 655 gives 0.9995 and so 0, 656 gives
    // 1.001 and so 1, and 32767 stays at 49.
    std::int32_t correlation;
    std::int32_t rate;
  } cases[] = {{0, 0}, {655, 0}, {656, 1}, {32767, 49}, {39321, 60}, {65535, 100}};
  for (const auto& c : cases) {
    EXPECT_EQ(SetJSONFormatSubroutine::MatchRate(c.correlation), c.rate) << c.correlation;
    const std::string json = Wrap("x", {Box('x', c.correlation, 0)});
    EXPECT_NE(json.find(":[" + std::to_string(c.rate) + "]}"), std::string::npos) << json;
  }
}

TEST(OcrJson, NumbersUpToFourDigitsAndASign) {
  struct Case {
    std::int32_t value;
    // Only the last four digits are written, with the sign in front. A longer number keeps the
    // zeros among them, so 10005 becomes "0005". INT32_MIN, which has no positive counterpart in
    // 32 bits, ends in 3648.
    const char* text;
  } cases[] = {{0, "0"}, {9, "9"}, {10, "10"}, {999, "999"}, {1000, "1000"}, {9999, "9999"},
               {12345, "2345"}, {10005, "0005"}, {-7, "-7"}, {-1234, "-1234"}, {INT32_MIN, "-3648"}};
  for (const auto& c : cases) {
    Data data(16);
    ASSERT_TRUE(SetJSONFormatSubroutine().PushNumToDataStack(c.value, data.stack));
    EXPECT_EQ(data.Text(), c.text);
    EXPECT_EQ(SetJSONFormatSubroutine::NumLength(c.value), std::strlen(c.text));
  }
  // Room for two of four digits: false, nothing past the stack.
  Data data(2);
  EXPECT_FALSE(SetJSONFormatSubroutine().PushNumToDataStack(1234, data.stack));
  EXPECT_TRUE(data.GuardIntact(2));
}

TEST(OcrJson, EscapesQuotesBackslashesAndControlBytes) {
  const std::string text = std::string("a\\b\"c") + '\0' + "d\x1d" + "\n\xe5";
  const std::string json = Wrap(text, {Box('\\', 65535, 0), Box('"', 65535, 20), Box('\x1d', 65535, 40)});
  const std::string head = "{\"output_data\" :\"a\\\\b\\\"c\\u0000d\\u001d\\u000a\xe5\",\"read_data\" :\"";
  EXPECT_EQ(json.substr(0, head.size()), head);
  EXPECT_NE(json.find("\"read_data\" :\"\\\\\\\"\\u001d\""), std::string::npos) << json;
  rapidjson::Document doc;
  ASSERT_FALSE(doc.Parse(json.c_str(), json.size()).HasParseError());
  // The reader's text comes back byte for byte.
  EXPECT_EQ(std::string(doc["output_data"].GetString(), doc["output_data"].GetStringLength()), text);
  EXPECT_EQ(std::string(doc["read_data"].GetString(), doc["read_data"].GetStringLength()), "\\\"\x1d");
}

// Room: m + n + 84 > C refuses with the data untouched; one more byte of room writes.
TEST(OcrJson, TooLittleRoomLeavesTheTextAsItWas) {
  const std::string text = "ABCDEF";
  const std::vector<CharacterOptionalData> none;
  const unsigned exact = 6 + 0 + 84;  // m + n + 84 == C passes the first check
  bool ok = true;
  // The object would take 79 bytes here, 73 fixed and 6 of text, yet 89 are refused: the first
  // check asks for more than the bare minimum.
  EXPECT_EQ(Wrap(text, none, exact - 1, &ok), text);
  EXPECT_FALSE(ok);
  Wrap(text, none, exact, &ok);
  EXPECT_TRUE(ok);

  // Escaped bytes count: the same room with quotes instead of letters is too little.
  EXPECT_EQ(Wrap("\"\"\"\"\"\"", none, exact, &ok), "\"\"\"\"\"\"");
  EXPECT_FALSE(ok);

  // The points and rates do not fit although the first check passes: still untouched.
  const std::vector<CharacterOptionalData> many(10, Box('1', 65535, 1000));
  // After the fixed parts and both texts 11 of the 104 bytes are left, far too few for 40 points.
  EXPECT_EQ(Wrap("1111111111", many, 10 + 10 + 84, &ok), "1111111111");
  EXPECT_FALSE(ok);
}

// The smallest capacity that takes the object, found by trying: everything smaller refuses
// without a change, never a partial object.
TEST(OcrJson, EveryCapacityGivesTheWholeObjectOrNothing) {
  const std::vector<CharacterOptionalData> chars = {Box('P', 40000, 100), Box('<', 50000, 1234)};
  const std::string whole = Wrap("P<", chars);
  // Starts at 2, the room "P<" itself needs. The whole object is 157 bytes and the first check
  // passes from 88, so the capacities between them test the refusal for points and rates.
  for (unsigned capacity = 2; capacity < whole.size() + 40; ++capacity) {
    bool ok = false;
    const std::string out = Wrap("P<", chars, capacity, &ok);
    if (ok) {
      EXPECT_EQ(out, whole) << capacity;
    } else {
      EXPECT_EQ(out, "P<") << capacity;
    }
  }
}

// A travel-document zone as its reader wraps it: 88 characters, 352 points, in the label's 8,192 bytes.
TEST(OcrJson, ZoneOfEightyEightCharacters) {
  const std::string zone = "P<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<<<<<<<<<L898902C36UTO7408122F1204159ZE184226B<<<<<10";
  std::vector<CharacterOptionalData> chars;
  for (std::size_t i = 0; i < zone.size(); ++i) {
    const int x = 40 + 12 * static_cast<int>(i % 44), y = i < 44 ? 200 : 240;
    chars.push_back(Char(zone[i], 40000 + static_cast<int>(i), {x, y}, {x + 10, y}, {x + 10, y + 18}, {x, y + 18}));
  }
  bool ok = false;
  const std::string json = Wrap(zone, chars, 8192, &ok);
  ASSERT_TRUE(ok);
  rapidjson::Document doc;
  ASSERT_FALSE(doc.Parse(json.c_str(), json.size()).HasParseError());
  EXPECT_EQ(std::string(doc["output_data"].GetString()), zone);
  EXPECT_EQ(std::string(doc["read_data"].GetString()), zone);
  ASSERT_EQ(doc["ocr_region"].Size(), 352u);
  // The last point is the fourth corner of the last character, at the bottom of the second line.
  EXPECT_EQ(doc["ocr_region"][351][1].GetInt(), 240 + 18);
  EXPECT_EQ(doc["ocr_match_rate"].Size(), 88u);
  // 40000 * 100 / 65535 is 61.04, cut to 61.
  EXPECT_EQ(doc["ocr_match_rate"][0].GetInt(), 61);
}

}  // namespace
}  // namespace ocr_json_test
