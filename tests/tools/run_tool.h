// Runs shell commands and readerd-decode (its path in READERD_DECODE) with arguments and answers what
// they printed, and takes readerd-decode's labels apart.
#pragma once

#include <cstddef>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace tooltest {

// Runs a shell command; its standard output and exit status (-1 when it could not start).
inline std::string Shell(const std::string& command, int& status) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) {
    status = -1;
    return out;
  }
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  status = ::pclose(pipe);
  return out;
}

inline std::string RunTool(std::string const& arguments) {
  int status = 0;
  return Shell(std::string(READERD_DECODE) + " " + arguments + " 2>/dev/null", status);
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
