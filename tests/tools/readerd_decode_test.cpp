// readerd-decode's keyboard form: the reports it prints, typed into a host keyboard of the same
// layout, give the text the serial host receives for the same picture.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "run_tool.h"
#include "support/hid_replay.h"

namespace readerd_decode_test {

namespace {

using tooltest::RunTool;

// "02 00 15 00 00 00 00 00" lines back into reports; false on a malformed line.
bool ParseReports(std::string const& text, std::vector<testkit::HidReportBytes>& reports) {
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream bytes(line);
    testkit::HidReportBytes report{};
    for (unsigned char& b : report) {
      unsigned value = 0;
      if (!(bytes >> std::hex >> value) || value > 0xFF) return false;
      b = static_cast<unsigned char>(value);
    }
    reports.push_back(report);
  }
  return true;
}

TEST(ReaderdDecodeHid, ReportsTypeTheSerialTextInEveryLayout) {
  struct Row {
    char const* sample;
    char const* language;  // the keyboard language setting
    char const* xkb;
  } const rows[] = {
      {"code128.png", "USA", "us"},    {"code128.png", "GERMAN", "de"}, {"code128.png", "FRENCH", "fr"},
      {"code39.png", "UK", "gb"},      {"code39.png", "ITALIAN", "it"}, {"itf.png", "FRENCH", "fr"},
  };
  std::string usReports;
  for (Row const& row : rows) {
    SCOPED_TRACE(std::string(row.sample) + " " + row.language);
    std::string const image = std::string(SAMPLES_DIR) + "/" + row.sample;
    std::string const serial = RunTool("--format serial " + image);
    ASSERT_FALSE(serial.empty());
    std::string const reports =
        RunTool("-c 'set \"interface\":{\"usb_hid\":{\"keyboard\":{\"language\":\"" + std::string(row.language) +
            "\"}}}' --format hid " + image);
    std::vector<testkit::HidReportBytes> parsed;
    ASSERT_TRUE(ParseReports(reports, parsed));
    ASSERT_FALSE(parsed.empty());
    testkit::HidReplayer host(row.xkb);
    ASSERT_TRUE(host.Ok());
    host.Feed(parsed);
    EXPECT_EQ(host.Utf8(), serial);
    if (std::string(row.sample) == "code128.png") {
      if (std::string(row.language) == "USA") usReports = reports;
      else EXPECT_NE(reports, usReports);  // the layout chose other keys
    }
  }
}

TEST(ReaderdDecodeHid, UnknownFormatIsRefused) {
  EXPECT_EQ(RunTool("--format morse " + std::string(SAMPLES_DIR) + "/code128.png"), "");
  int const status = std::system((std::string(READERD_DECODE) + " --format morse x.png 2>/dev/null").c_str());
  EXPECT_NE(status, 0);
}

}  // namespace

}  // namespace readerd_decode_test
