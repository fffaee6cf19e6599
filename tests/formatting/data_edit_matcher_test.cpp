/*
 * Checks a sentence matcher by compiling a pattern, running it on a short text and comparing the
 * result code, output and captures with fixed answers or with std::regex. The fixture's Match
 * drives most of this: it loads the text into a shared pool, lets the matcher append its output
 * behind that text, and copies what a test needs into a Result. Pattern, pool, executor and label
 * live as long as one test, so label fields a test sets stay in force for its later calls. The
 * last test generates random patterns and tolerates a bounded share of differences.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "formatting/data_edit_pattern.h"
#include "regex_oracle.h"

namespace data_edit_matcher_test {

namespace {

using namespace zarn_data_edit;

// Codes seen in these tests: 0 is a match, 1 no match, 2 a match given up because its step budget
// or its stack of alternatives ran out. The value -1 stands until the matcher has answered.
struct Result {
  int code = -1;
  std::string output;
  std::map<unsigned, std::string> last;  // the most recent capture of each group
  std::vector<std::pair<unsigned, std::string>> captures;  // oldest first
  unsigned subPattern = 0;
  bool flag = false;
};

// Copies the half-open range from..to, so equal bounds give an empty string. Pool values are cut
// down to one byte, which suits the byte texts used here.
std::string Chars(LimitedStringBuffer const& pool, unsigned from, unsigned to) {
  std::string s;
  for (unsigned k = from; k < to; ++k) s.push_back(static_cast<char>(pool.chars[k].value));
  return s;
}

class MatcherTest : public ::testing::Test {
 protected:
  // Compiles the sentence and matches it at position 0 of the text. The index firstSub names the
  // sub-pattern to start with. On any code but 0 the result carries just the code and the flag,
  // with output and captures left empty.
  Result Match(std::string const& sentence, std::string const& text, char code = 'X', unsigned firstSub = 0) {
    Result r;
    // A failed compilation is reported but does not stop the call, so the match below still runs
    // on whatever table the pattern then has.
    EXPECT_EQ(pattern->ConvertFromCString(sentence.c_str()), 0) << sentence;
    // The pool is reused between calls. Without this reset the text would not start at index 0,
    // and the offsets below would be wrong.
    pool->length = 0;
    for (unsigned char c : text) pool->Append(DecodeDataByte::Of(c));
    label.code = code;
    RegexGroups groups;
    r.code = pattern->Table().Matches(DataWitchString{0, 0, static_cast<unsigned>(text.size())}, groups, *pool, r.flag,
                                      firstSub, *executor, label);
    if (r.code != 0) {
      EXPECT_EQ(pool->length, text.size());  // no match leaves the pool as it was
      return r;
    }
    // Input and output share the pool: with the text "aa" and the output "Xaa" it ends up holding
    // "aaXaa", and the output is what starts at index 2.
    r.output = Chars(*pool, static_cast<unsigned>(text.size()), pool->length);
    r.subPattern = groups.subPattern;
    // Recent(0) is the newest capture, so counting down visits the oldest first. That order also
    // lets later captures overwrite earlier ones in the map, which leaves the latest for each
    // group.
    for (unsigned i = groups.captures.Count(); i-- > 0;) {
      RegexGroup const& g = groups.captures.Recent(i);
      r.captures.emplace_back(g.group, Chars(*pool, g.start, g.end));
      r.last[g.group] = Chars(*pool, g.start, g.end);
    }
    return r;
  }
  std::unique_ptr<DataWitchPattern> pattern{new DataWitchPattern};
  std::unique_ptr<LimitedStringBuffer> pool{new LimitedStringBuffer};
  std::unique_ptr<zarn_string_library::DataWitchFunctionExecutor> executor{
      new zarn_string_library::DataWitchFunctionExecutor};
  LabelAttributes label;
};

TEST_F(MatcherTest, AnchoringBranchesAndGroups) {
  EXPECT_EQ(Match("abc", "xabc").code, 1);
  EXPECT_EQ(Match("b", "abc").code, 1);
  // The first alternative that succeeds wins, not the longest, and the match may stop before the
  // end of the text.
  Result r = Match("a|ab", "ab");
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.output, "a");
  // Here the first alternative leaves "b" where "c" is required, so the matcher goes back and
  // takes "ab" for group 1.
  r = Match("(a|ab)c", "abc");
  EXPECT_EQ(r.output, "abc");
  EXPECT_EQ(r.last[1], "ab");
  r = Match("(a+)(a*)", "aaaa");
  EXPECT_EQ(r.last[1], "aaaa");
  EXPECT_EQ(r.last[2], "");
  r = Match("(a+?)(a*)", "aaaa");
  EXPECT_EQ(r.last[1], "a");
  EXPECT_EQ(r.last[2], "aaa");
  r = Match("(a)*", "aaa");
  // Captures pile up instead of being replaced: three passes through the group leave three entries
  // for group 1.
  EXPECT_EQ(std::count(r.captures.begin(), r.captures.end(), std::make_pair(1u, std::string("a"))), 3);
  r = Match("((a)b)+", "abab");
  // A capture is recorded when its group closes, so in each pass the inner group 2 comes before
  // the outer group 1.
  const std::vector<std::pair<unsigned, std::string>> iterations = {{2, "a"}, {1, "ab"}, {2, "a"}, {1, "ab"}};
  using Captures = std::vector<std::pair<unsigned, std::string>>;
  // Must be fatal, because the lines below index up to element 5.
  ASSERT_GE(r.captures.size(), 6u);
  EXPECT_EQ(Captures(r.captures.begin(), r.captures.begin() + 4), iterations);
  // Group 0: the output, then the text from the read position to its end.
  EXPECT_EQ(r.captures[4], std::make_pair(0u, std::string("abab")));
  EXPECT_EQ(r.captures[5], std::make_pair(0u, std::string("abab")));
}

TEST_F(MatcherTest, OutputInsertionsAndDeletions) {
  Result r = Match("\"X\"(a+)", "aa");
  EXPECT_EQ(r.output, "Xaa");
  EXPECT_EQ(r.last[1], "aa");
  r = Match("\"X\"(!:a)b", "ab");
  EXPECT_EQ(r.output, "Xab");
  EXPECT_EQ(r.last[1], "a");  // a text position: the label's own "a"
  // Text matched inside angle brackets is consumed but left out of the output.
  EXPECT_EQ(Match("<ab>c", "abc").output, "c");
  EXPECT_EQ(Match("a\"<x>\"b", "ab").output, "a<x>b");
  // The matched "ab" is followed by group 1 written twice, giving "abaa".
  EXPECT_EQ(Match("(a)b\"[1][1]\"", "ab").output, "abaa");
  // A reference to a group that captured nothing makes the match fail instead of writing an empty
  // text.
  EXPECT_EQ(Match("a\"[2]\"", "a").code, 1);
  EXPECT_EQ(Match("a{2,3}", "aaaa").output, "aaa");
  EXPECT_EQ(Match("a{2,3}?", "aaaa").output, "aa");
  EXPECT_EQ(Match("a{2}", "a").code, 1);
  EXPECT_EQ(Match("a{}b", "ab").code, 1);
  // The second dash extends the range, so the set runs from a to e and includes d.
  EXPECT_EQ(Match("[a-c-e]", "d").output, "d");
  EXPECT_EQ(Match("[^a-c]x", "ax").code, 1);
  EXPECT_EQ(Match("[^a-c]x", "dx").output, "dx");
  EXPECT_EQ(Match("a\\E1", "a").flag, true);
  // Functions in the output run as checks.
  EXPECT_EQ(Match("(.*)$\"$GTIN_CHECKDIGIT[01]{[1]}\"", "5901234123457").code, 0);
  EXPECT_EQ(Match("(.*)$\"$GTIN_CHECKDIGIT[01]{[1]}\"", "5901234123458").code, 1);
}

TEST_F(MatcherTest, SubPatternsAndLabelTests) {
  Result r = Match("a/b/c", "c");
  EXPECT_EQ(r.code, 0);
  // Sub-patterns are numbered from 0, so the third one reports 2.
  EXPECT_EQ(r.subPattern, 2u);
  EXPECT_EQ(Match("a/b", "a", 'X', 1).code, 1);
  r = Match("a/b", "b", 'X', 1);
  EXPECT_EQ(r.code, 0);
  // The number still counts from the start of the sentence, not from the sub-pattern the search
  // began with.
  EXPECT_EQ(r.subPattern, 1u);
  // A label without a code identifier matches only a pattern that says so.
  EXPECT_EQ(Match("abc", "abc", 0).code, 1);
  EXPECT_EQ(Match("^a", "a", 0).code, 1);
  EXPECT_EQ(Match("\\Evabc", "abc", 0).code, 0);
  EXPECT_EQ(Match("\\Evabc", "abc", 'X').code, 1);
  EXPECT_EQ(Match("^a$", "a").code, 0);
  EXPECT_EQ(Match("a$", "ab").code, 1);
  EXPECT_EQ(Match("\\SXa", "a", 'X').code, 0);
  EXPECT_EQ(Match("\\SXa", "a", 'Y').code, 1);
  // These two characters stay set for the rest of the test; the "]C1" in the output further down
  // comes from them.
  label.aim[0] = 'C';
  label.aim[1] = '1';
  EXPECT_EQ(Match("]C1a", "a").code, 0);
  EXPECT_EQ(Match("]C0a", "a").code, 1);
  EXPECT_EQ(Match("\"\\Sa\\So\"", "", 'A').output, "]C1A");
  EXPECT_EQ(Match("\"\\P0x\"", "").output, "+0000");
  label.region[0] = -8;
  label.region[1] = -8;
  label.value = 7;
  // The stored -8 is written as -0004, half its size, and the f00 form drops the padding to give
  // -4. The second corner was not set and gives +0000, while the label's value 7 gives +007.
  EXPECT_EQ(Match("\"\\P0x,\\P1y,\\Pa,\\Pf00\\P0x\"", "").output, "-0004,+0000,+007,-4");
  // Pending alternatives beyond state 256 are reached.
  const std::string many(260, 'a');
  EXPECT_EQ(Match(many + "(b|c)", many + "c").code, 0);
}

TEST_F(MatcherTest, Gs1Elements) {
  // The last digit of the identifier 3103 gives the number of decimals, so 123456 is written as
  // 123.456. The f01 form below leaves the point out.
  EXPECT_EQ(Match("\\A3103\"\\A310D\\D1\"", "3103123456").output, "3103123456123.456");
  EXPECT_EQ(Match("\\A3103\"\\Df01\\A310D\\D1\"", "3103123456").output, "3103123456123456");
  EXPECT_EQ(Match("\\A3103\"\\A310D\\Dx\\I\"", "3103123456").output, "3103123456123.4563103");
  // Field 10 has a variable length, so the 0x1D separator has to end it before field 17 can begin.
  const std::string two = std::string("10AB") + '\x1D' + "17991231";
  EXPECT_EQ(Match("\\A10.\\A17\"\\A17\\D1\"", two).output, two + "991231");
  EXPECT_EQ(Match("\\A01", "0212345678901231").code, 1);
  EXPECT_EQ(Match("\\Ax\"\\D2\"", "0112345678901231").code, 1);  // no second field
}

TEST_F(MatcherTest, BoundedWork) {
  // Empty iterations end their loop; the step budget bounds the rest.
  const std::string as(8000, 'a');
  Result r = Match("(a*)*b", as);
  // Either answer is accepted: what matters is that the nested loops come to an end on 8000
  // characters.
  EXPECT_TRUE(r.code == 1 || r.code == 2);
  EXPECT_EQ(Match("(a|)+b", "aab").code, 0);
  EXPECT_EQ(Match("(a*)*", "aaa").output, "aaa");
  EXPECT_EQ(Match(".*.*.*.*x", std::string(100, 'a')).code, 1);
  // More pending alternatives than the stack holds: refused, never written past it.
  EXPECT_EQ(Match(".*.*.*.*.*x", std::string(2000, 'a')).code, 2);
}

// Random patterns on {a,b,c} against std::regex (ECMAScript, anchored, may stop early): the same
// matched prefix, and the same last capture wherever ECMAScript keeps one.
TEST_F(MatcherTest, DifferentialAgainstStdRegex) {
  // The fixed seed repeats the same sequence on every run of a build, so a difference can be
  // reproduced.
  std::mt19937 rng(3);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  // Builds one to three quantified atoms at the top level and one or two inside a group. From
  // depth 2 on, pick(3) can reach only the letter and set cases, which ends the recursion.
  std::function<std::string(int)> gen = [&](int depth) -> std::string {
    std::string s;
    const int items = 1 + pick(depth == 0 ? 3 : 2);
    for (int i = 0; i < items; ++i) {
      std::string atom;
      switch (depth >= 2 ? pick(3) : pick(6)) {
        case 0:
        case 1: atom = std::string(1, "abc"[pick(3)]); break;
        case 2: atom = pick(2) ? "[ab]" : (pick(2) ? "[^a]" : "[a-b]"); break;
        case 3: atom = "(" + gen(depth + 1) + ")"; break;
        case 4: atom = "(?:" + gen(depth + 1) + ")"; break;
        default: atom = "(" + gen(depth + 1) + "|" + gen(depth + 1) + ")"; break;
      }
      // The empty string is listed twice, so an atom goes without a quantifier in 2 of 11 draws.
      static const char* const quantifiers[] = {"", "", "*", "+", "?", "{1,2}", "{2}", "*?", "+?", "??", "{0,2}?"};
      s += atom + quantifiers[pick(11)];
    }
    return s;
  };
  int compared = 0, prefixDiffer = 0, captureDiffer = 0, budget = 0, oracleGaveUp = 0;
  const int total = std::getenv("DIFF_N") ? std::atoi(std::getenv("DIFF_N")) : 2000;
  for (int n = 0; n < total; ++n) {
    const std::string p = gen(0);
    std::string text;
    for (int k = pick(9); k > 0; --k) text.push_back("abc"[pick(3)]);
    // Two of the release run's patterns keep std::regex busy for half a minute each.
    const std::optional<regex_oracle::Match> oracle = regex_oracle::SearchAtStartWithin(p, text, 2000);
    if (!oracle) {
      if (std::getenv("DIFF_SHOW")) std::printf("oracle gave up: %s on %s\n", p.c_str(), text.c_str());
      ++oracleGaveUp;
      continue;
    }
    const regex_oracle::Match& m = *oracle;
    const bool matched = m.matched;
    Result r = Match(p, text);
    ASSERT_NE(r.code, 3) << p;
    if (r.code == 2) {  // the step budget: nested lazy loops re-entered without end
      if (std::getenv("DIFF_SHOW")) std::printf("budget: %s on %s\n", p.c_str(), text.c_str());
      ++budget;
      continue;
    }
    ++compared;
    // The generated patterns contain no insertions or deletions, so the output must equal the
    // matched prefix, which is the oracle's group 0. Captures are compared only once the prefixes
    // agree.
    if ((r.code == 0) != matched || (matched && r.output != m.groups[0])) {
      if (std::getenv("DIFF_SHOW"))
        std::printf("prefix: %s on %s: ours %d '%s' std %d '%s'\n", p.c_str(), text.c_str(), r.code, r.output.c_str(),
                    matched, matched ? m.groups[0].c_str() : "");
      ++prefixDiffer;
      continue;
    }
    if (!matched) continue;
    for (unsigned g = 1; g < m.groups.size(); ++g) {
      // Skips groups that took no part on one side, since only captures that both engines hold can
      // be compared.
      if (!m.groupMatched[g] || r.last.count(g) == 0) continue;
      if (r.last[g] != m.groups[g]) {
        ++captureDiffer;
        // Counts a pattern once, however many of its groups differ.
        break;
      }
    }
  }
  // The repeat counters are not restored on backtracking and a repeated alternative is pushed once,
  // as the sentence language defines; where nested quantifiers are re-entered that gives other
  // answers than ECMAScript (about 4 % of these patterns), and a few such patterns run into the
  // step budget.
  EXPECT_EQ(compared + budget + oracleGaveUp, total);
  // With the default of 2000 patterns the oracle may give up on 10 at most. If all were compared,
  // fewer than 60 could hit the budget, fewer than 120 differ in prefix and fewer than 80 in
  // captures.
  EXPECT_LE(oracleGaveUp, total / 200);
  EXPECT_LT(budget, compared * 3 / 100);
  EXPECT_LT(prefixDiffer, compared * 6 / 100) << prefixDiffer << " prefixes differ";
  EXPECT_LT(captureDiffer, compared * 4 / 100) << captureDiffer << " captures differ";
  RecordProperty("prefix_divergences", prefixDiffer);
  RecordProperty("capture_divergences", captureDiffer);
  std::printf("differential: %d patterns, %d prefixes and %d captures differ, %d over the step budget, %d over the "
              "oracle's time\n",
              compared, prefixDiffer, captureDiffer, budget, oracleGaveUp);
}

}  // namespace

}  // namespace data_edit_matcher_test
