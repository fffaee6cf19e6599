// Runs readerd-decode (its path in READERD_DECODE) with arguments and answers what it printed, and
// takes its labels apart.
#pragma once

#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace tooltest {

inline std::string RunTool(std::string const& arguments) {
  std::string const command = std::string(READERD_DECODE) + " " + arguments + " 2>/dev/null";
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  ::pclose(pipe);
  return out;
}

// The labels readerd-decode prints for each picture ("PICTURE: NAME AIM ID (x,y) x 4 DATA"): data only.
inline std::map<std::string, std::vector<std::string>> Labels(const std::string& output) {
  std::map<std::string, std::vector<std::string>> labels;
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    const std::size_t colon = line.find(": ");
    if (colon == std::string::npos) continue;
    std::size_t at = colon;
    for (int corner = 0; corner < 4 && at != std::string::npos; ++corner) at = line.find(") ", at + 1);
    if (at == std::string::npos) continue;
    labels[line.substr(0, colon)].push_back(line.substr(at + 2));
  }
  return labels;
}

}  // namespace tooltest
