// The judgment's vote over its kept measurements: the bar-by-bar majority of the measurements that
// share the most common kind, length and direction; a bar without a majority takes its most frequent
// state (the first in full, ascender, descender, tracker order on a tie) and lists the next one.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "postal/postal_pipeline.h"
#include "postal_kit.h"

namespace measurement_vote_test {
namespace {

using namespace DEC2DZarn;

struct Kept {
  unsigned kind;
  bool reversed;
  const char* letters;  // FADT
};

struct Case {
  const char* name;
  std::vector<Kept> kept;
  bool voted;
  const char* states;        // the vote
  std::vector<unsigned> tiedBars;
  const char* others;        // the tied bars' second states
};

TEST(MeasurementVoteTest, MajorityOfTheMostCommonLength) {
  const Case cases[] = {
      {"one bar wrong in each of three", {{3, false, "AADTF"}, {3, false, "TADTF"}, {3, false, "AADTD"}}, true, "AADTF",
       {}, ""},
      {"two measurements are no vote", {{3, false, "AADTF"}, {3, false, "AADTF"}}, false, "", {}, ""},
      {"the length most share wins", {{3, false, "AADT"}, {3, false, "AADTF"}, {3, false, "AADTF"}, {3, false, "AADTF"},
                                      {3, false, "FADT"}}, true, "AADTF", {}, ""},
      {"other kinds and directions do not vote",
       {{2, false, "AFFAA"}, {3, true, "DDDDD"}, {3, false, "AADTF"}, {3, false, "AADTF"}, {3, false, "AFDTF"},
        {3, true, "DDDDD"}}, true, "AADTF", {}, ""},
      {"an even split is a tie", {{3, false, "AADTF"}, {3, false, "AADTD"}, {3, false, "AFDTF"}, {3, false, "AFDTD"}},
       true, "AFDTF", {1, 4}, "AD"},
      {"no majority of three", {{3, false, "AADTF"}, {3, false, "AFDTD"}, {3, false, "ATDTA"}}, true, "AFDTF", {1, 4},
       "AA"},
      {"three bars without a majority", {{3, false, "AAATF"}, {3, false, "AFDTD"}, {3, false, "FADTF"},
                                         {3, false, "FFATD"}}, false, "", {}, ""},
  };
  auto data = std::make_unique<PostalDecodeData>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    data->measurementCount = 0;
    for (const Kept& k : c.kept) {
      auto& m = data->measurements[data->measurementCount++];
      const std::string states = postaltest::Letters(k.letters);
      m.kind = k.kind, m.reversed = k.reversed, m.count = static_cast<unsigned>(states.size());
      for (unsigned i = 0; i < m.count; ++i) m.states[i] = states[i];
    }
    PostalTie ties[2];
    unsigned tieCount = 9;
    ASSERT_EQ(PostalVoteStates(3, data.get(), ties, &tieCount), c.voted);
    if (!c.voted) continue;
    EXPECT_EQ(postaltest::ToLetters(std::string(data->states.first, data->states.Count())), c.states);
    EXPECT_FALSE(data->reversed);
    ASSERT_EQ(tieCount, c.tiedBars.size());
    for (unsigned t = 0; t < tieCount; ++t) {
      EXPECT_EQ(ties[t].bar, c.tiedBars[t]);
      EXPECT_EQ(postaltest::ToLetters(std::string(1, ties[t].other)), std::string(1, c.others[t]));
    }
  }
}

}  // namespace
}  // namespace measurement_vote_test
