// Runs readerd-decode (its path in READERD_DECODE) with arguments and answers what it printed.
#pragma once

#include <cstdio>
#include <string>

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

}  // namespace tooltest
