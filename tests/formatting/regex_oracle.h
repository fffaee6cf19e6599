// std::regex as the matcher tests' oracle. Its own library, built like the code under test: its
// backtracking took the differential's minute at the tests' own -O1.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace regex_oracle {

struct Match {
  bool matched = false;
  std::vector<bool> groupMatched;  // group 0 is the whole match
  std::vector<std::string> groups;
};

// ECMAScript `pattern` searched at the start of `text` (match_continuous).
Match SearchAtStart(std::string const& pattern, std::string const& text);

// The same in a child process given `milliseconds` of processor time: std::regex backtracks without
// bound (a few random patterns take it half a minute on a short text), so such a search is stopped
// and answers nothing.
std::optional<Match> SearchAtStartWithin(std::string const& pattern, std::string const& text, int milliseconds);

}  // namespace regex_oracle
