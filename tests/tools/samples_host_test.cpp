// scripts/run's samples: the reader itself (readerd-host, with the command scripts/run sends)
// reads every sample picture, and the host receives what readerd-decode says a serial host receives
// for it, the sample's data among it.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>

#include "run_tool.h"
#include "samples.h"

namespace samples_host_test {
namespace {

// The data as readerd-host shows it: control bytes by name and bytes from 127 up in hexadecimal, in
// angle brackets.
std::string Shown(std::string const& bytes) {
  static char const* const names[32] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS", "HT", "LF",
                                        "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
                                        "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};
  std::string out;
  for (unsigned char c : bytes) {
    if (c < 32) {
      out += std::string("<") + names[c] + ">";
    } else if (c >= 127) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "<%02X>", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

TEST(SamplesOnTheReader, EveryPictureReads) {
  std::vector<sampletest::Sample> const samples = sampletest::Samples();
  ASSERT_FALSE(samples.empty());
  std::string command = std::string(READERD_HOST) + " -c '" + sampletest::Settings() + "' --";
  for (sampletest::Sample const& s : samples) command += " " + std::string(SAMPLES_DIR) + "/" + s.file;
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  EXPECT_EQ(::pclose(pipe), 0) << out;
  // What the host received after each press, by picture.
  std::map<std::string, std::string> received;
  std::istringstream lines(out);
  std::string line, current;
  std::string const pressed = ": trigger pressed";
  while (std::getline(lines, line)) {
    if (line.size() > pressed.size() && line.compare(line.size() - pressed.size(), pressed.size(), pressed) == 0) {
      current = line.substr(line.rfind('/') + 1, line.size() - pressed.size() - line.rfind('/') - 1);
    } else if (line.rfind("USB CDC: ", 0) == 0 && !current.empty()) {
      received[current] += line.substr(9);
    }
  }
  for (sampletest::Sample const& s : samples) {
    std::string const serial = tooltest::RunTool("--format serial -c '" + sampletest::Settings() + "' " +
                                                 SAMPLES_DIR + "/" + s.file);
    EXPECT_NE(serial.find(s.expected.substr(0, 16)), std::string::npos) << s.file << ": " << serial;
    EXPECT_EQ(received[s.file], Shown(serial)) << s.file;
  }
}

}  // namespace
}  // namespace samples_host_test
