// The sample pictures of samples/ with the data each reads (samples.txt) and the command that
// switches on their families that are off in the factory settings (settings), as scripts/run uses them.
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace sampletest {

struct Sample {
  std::string file;      // in SAMPLES_DIR
  std::string expected;  // the data read, bytes
};

// "\xHH" back to its byte.
inline std::string Unescape(std::string const& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "\\x") == 0 && i + 3 < text.size()) {
      out.push_back(static_cast<char>(std::strtol(text.substr(i + 2, 2).c_str(), nullptr, 16)));
      i += 3;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

inline std::vector<Sample> Samples() {
  std::vector<Sample> samples;
  std::ifstream list(std::string(SAMPLES_DIR) + "/samples.txt");
  std::string line;
  while (std::getline(list, line)) {
    std::size_t const tab = line.find('\t');
    if (tab == std::string::npos) continue;
    samples.push_back({line.substr(0, tab), Unescape(line.substr(tab + 1))});
  }
  return samples;
}

inline std::string Settings() {
  std::ifstream file(std::string(SAMPLES_DIR) + "/settings");
  std::string command;
  std::getline(file, command);
  return command;
}

}  // namespace sampletest
