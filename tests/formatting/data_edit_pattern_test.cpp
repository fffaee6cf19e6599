/*
 * Compiles sentences and checks the return code and the state table that results. The first test
 * covers accepted and refused syntax and the size limits; the second reads state kinds and operand
 * words straight from the table. Both go through one shared pattern object, so what the table
 * shows belongs to the latest Compile call.
 */
#include "formatting/data_edit_pattern.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace data_edit_pattern_test {

namespace {

using namespace zarn_data_edit;
using Table = RegexStateTransitionTable;

// Shared by both tests and overwritten by each compilation, so table checks must directly follow
// the Compile they are about.
std::unique_ptr<DataWitchPattern> pattern(new DataWitchPattern);

int Compile(std::string const& sentence) { return pattern->ConvertFromCString(sentence.c_str()); }

// The kinds of the states in table order, after state 0.
std::vector<std::uint32_t> Kinds() {
  std::vector<std::uint32_t> out;
  for (unsigned s = 1; s < pattern->Table().Used(); ++s) out.push_back(pattern->Table().At(s).Kind());
  return out;
}

TEST(PatternSentences, SyntaxAndCapacity) {
  // Code 0 means the sentence compiled and 3 that it was refused as malformed; code 2, below,
  // reports a sentence that is too large.
  const std::pair<std::string, int> rows[] = {
      {"abc", 0},        {"a{2,3", 3},      {"a{x", 3},       {"a{}", 0},          {"}", 3},
      {"(a", 3},         {"a)", 3},         {"[a", 3},        {"(?a)", 3},         {"[a-]", 3},
      {"[.]", 3},        {"\"abc", 0},      {"\"a(b\"", 3},    {"\"a)\"", 3},        {"\"$DATASIZE(x)\"", 3},
      {"\"$NOPE{}\"", 3}, {"\"\\Sx\"", 3},   {"\\A01", 0},     {"\\A3103", 0},      {"\\A0", 3},
      {"\\A3", 3},       {"\\", 3},         {"]C", 3},        {"]C1", 0},          {"\\x4", 3},
      {"a{70000}", 3},   {"a{3,2}", 3},     {"[]", 3},        {"a/b|c/d", 0},      {"(a/b)", 3},
      {"\\E2", 3},       {"\\Ev\\E1\\Sx", 0}, {"\"\\P4y\\Pa\\Pf01\\D1\\Dx\\Df02\\I\\Sa\\So[3]\\A01\\Ax\"", 0},
      {"\"\\P5x\"", 3},  {"\"\\Dq\"", 3},   {"*a", 0},        {"[-a]", 0},         {"(!:a)+?", 0},
  };
  for (auto const& [sentence, code] : rows) EXPECT_EQ(Compile(sentence), code) << sentence;
  // One state per character, plus state 0 and the accepting state: 510 + 2 fills 512, and one more
  // character is refused.
  EXPECT_EQ(Compile(std::string(510, 'a')), 0);
  EXPECT_EQ(pattern->Table().Used(), 512u);
  EXPECT_EQ(Compile(std::string(511, 'a')), 2);
  EXPECT_EQ(pattern->Table().Used(), 0u);  // a failed compilation leaves nothing usable
  // The groups are also left unclosed, yet running out of room is what gets reported.
  EXPECT_EQ(Compile(std::string(512, '(')), 2);
  EXPECT_EQ(Compile(std::string(1024, '|')), 2);
  EXPECT_EQ(Compile(std::string(1025, 'a')), 2);
}

TEST(PatternSentences, GroupsAndStates) {
  // Groups are numbered by their opening parenthesis, so the outer one is 1.
  ASSERT_EQ(Compile("((a)(b))"), 0);
  std::vector<std::uint32_t> numbers;
  for (unsigned s = 1; s < pattern->Table().Used(); ++s)
    if (pattern->Table().At(s).Kind() == Table::kOpen) numbers.push_back(pattern->Table().At(s).word[1]);
  EXPECT_EQ(numbers, (std::vector<std::uint32_t>{1, 2, 3}));
  // The (?: form takes no number, while (!: does, so b is group 1 and c is group 2.
  ASSERT_EQ(Compile("(?:a)(b)(!:c)"), 0);
  numbers.clear();
  for (unsigned s = 1; s < pattern->Table().Used(); ++s) {
    auto const& st = pattern->Table().At(s);
    if (st.Kind() == Table::kOpen || st.Kind() == Table::kOpenText) numbers.push_back(st.word[1]);
  }
  EXPECT_EQ(numbers, (std::vector<std::uint32_t>{1, 2}));

  ASSERT_EQ(Compile("\"$DATASIZE[0A]{x}\""), 0);
  std::vector<std::uint32_t> puts;
  for (unsigned s = 1; s < pattern->Table().Used(); ++s)
    if (pattern->Table().At(s).Kind() == Table::kPut) puts.push_back(pattern->Table().At(s).word[2]);
  // A function call turns into an opening word, its argument characters and a closing word; the 0A
  // from the square brackets sits inside the opening word.
  EXPECT_EQ(puts, (std::vector<std::uint32_t>{0x60010A01, 'x', 0x600100FF}));

  ASSERT_EQ(Compile("\\A3103"), 0);
  EXPECT_EQ(pattern->Table().At(1).Kind(), Table::kElementState);
  // The identifier is packed with its first character in the lowest byte, and its last digit is
  // stored as the placeholder D.
  EXPECT_EQ(pattern->Table().At(1).word[1], static_cast<std::uint32_t>('3' | '1' << 8 | '0' << 16 | 'D' << 24));
  ASSERT_EQ(Compile("[a-c-e]"), 0);
  // Word 2 holds the lower bound of a range and word 1 the upper.
  EXPECT_EQ(pattern->Table().At(1).word[2], static_cast<std::uint32_t>('a'));
  EXPECT_EQ(pattern->Table().At(1).word[1], static_cast<std::uint32_t>('e'));
  ASSERT_EQ(Compile("a{2,5}?"), 0);
  EXPECT_EQ(Kinds(), (std::vector<std::uint32_t>{Table::kRange, Table::kLoopEntry, Table::kLazyRepeat, Table::kAccept}));
  // The minimum goes in the upper 16 bits and the maximum in the lower, here 2 and 5.
  EXPECT_EQ(pattern->Table().At(3).word[2], (2u << 16) | 5u);
  ASSERT_EQ(Compile("\\Sx]C1"), 0);
  EXPECT_EQ(Kinds(), (std::vector<std::uint32_t>{Table::kSymbologyTest, Table::kJump, Table::kAimTest, Table::kJump,
                                                 Table::kAccept}));
  ASSERT_EQ(Compile("\"\\kA1\\x41\""), 0);
  // The two hex digits of a key land in the low byte, under a marker that a plain \x character
  // does not carry.
  EXPECT_EQ(pattern->Table().At(1).word[2], 0xE003E0A1u);
  EXPECT_EQ(pattern->Table().At(2).word[2], 0x41u);
}

}  // namespace

}  // namespace data_edit_pattern_test
