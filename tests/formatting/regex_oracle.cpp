#include "regex_oracle.h"

#include <regex>

namespace regex_oracle {

Match SearchAtStart(std::string const& pattern, std::string const& text) {
  std::regex re(pattern, std::regex::ECMAScript);
  std::smatch m;
  Match r;
  r.matched = std::regex_search(text, m, re, std::regex_constants::match_continuous);
  for (unsigned g = 0; g < m.size(); ++g) {
    r.groupMatched.push_back(m[g].matched);
    r.groups.push_back(m.str(g));
  }
  return r;
}

}  // namespace regex_oracle
