/*
 * Checks how OCR text is matched against format templates. Strings become code arrays through
 * Make, and the text is pushed into a stack laid over a local vector, so that vector must outlive
 * the stack. One table drives the single-template matcher; the other tests cover a template list
 * and the minimum length of date text.
 */
#include "ocr/document_format.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace document_format_test {
namespace {

using namespace DEC2DZarn;

// The settings' shapes: a count and 64 codes; a count and 64 templates.
struct Template {
  unsigned count;
  std::uint32_t codes[64];
};
struct TemplateList {
  unsigned count;
  Template elements[64];
};

// The format may hold at most 64 characters, since each one fills a slot of codes. The cast to
// unsigned char keeps bytes above 127 from being sign-extended in the 32-bit code.
Template Make(const std::string& s) {
  Template t{};
  t.count = static_cast<unsigned>(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) t.codes[i] = static_cast<unsigned char>(s[i]);
  return t;
}

bool Match(const std::string& format, const std::string& text) {
  // The extra element keeps the storage non-empty for an empty text.
  std::vector<char> storage(text.size() + 1);
  auto stack = StackInterface<char>::Over(storage.data(), static_cast<unsigned>(storage.size()));
  for (char c : text) stack.Push(c);
  return document_format::CheckFormatPart(Make(format), stack);
}

// Formats are C++ literals: "\\A00" is the four characters \A00, where the escape makes A literal,
// so it takes the three-character A12 but not B12.
TEST(DocumentFormat, Templates) {
  struct Case {
    const char* format;
    std::string text;
    bool match;
  } cases[] = {
      {"AA00-?", "AB12-X", true},
      {"AA00-?", "AB12-", false},    // text too short
      {"AA00-?", "AB12-XY", false},  // text too long
      {"\\A00", "A12", true},
      {"\\A00", "B12", false},
      {"A00", "B12", true},
      {"\\\\", "\\", true},
      {"\\\\", "\\\\", false},
      {"\\0", "0", true},
      {"\\0", "5", false},
      {"I", "5", true},
      {"I", "-", true},
      {"I", "a", true},
      {"I", "Q", false},
      {"S", "-", true},
      {"S", "Q", false},
      {"S", "7", false},
      {"L", "Q", true},
      {"L", "7", false},
      {"N", "7", true},
      {"N", "q", false},
      {"000-0000", "123-4567", true},
      {"000-0000", "1234-4567", false},
      {"000-0000", "12-4567", false},
      {"", "", true},
      {"", "A", false},
      {"#?", "#z", true},
      {"\\", "", false},  // a lone escape matches nothing
  };
  for (const Case& c : cases) EXPECT_EQ(Match(c.format, c.text), c.match) << c.format << " / " << c.text;
}

TEST(DocumentFormat, AnyTemplateOfTheListAndAnEmptyList) {
  static TemplateList list{};
  std::vector<char> storage(8);
  auto text = StackInterface<char>::Over(storage.data(), 8);
  for (char c : std::string("AB12")) text.Push(c);
  // The static list keeps its contents if the test is repeated in one process, so the count is set
  // again first.
  list.count = 0;
  EXPECT_FALSE(document_format::CheckFormat(list, text));
  list.count = 2;
  list.elements[0] = Make("0000");
  list.elements[1] = Make("AA00");
  EXPECT_TRUE(document_format::CheckFormat(list, text));
  // AA00 is still stored at index 1, so a refusal here shows that entries beyond count are
  // ignored.
  list.count = 1;
  EXPECT_FALSE(document_format::CheckFormat(list, text));
}

TEST(DocumentFormat, DateSlotsNeedFiveCharacters) {
  std::vector<char> storage(16);
  auto text = StackInterface<char>::Over(storage.data(), 16);
  for (char c : std::string("2024")) text.Push(c);
  EXPECT_FALSE(document_format::DateSlotTextLongEnough(text));
  // The fifth character goes onto the same stack, pinning the limit between four and five.
  text.Push('1');
  EXPECT_TRUE(document_format::DateSlotTextLongEnough(text));
}

}  // namespace
}  // namespace document_format_test
