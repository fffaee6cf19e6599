// readerd-decode's keyboard form: the reports it prints, typed into a host keyboard of the same
// layout, give the text the serial host receives for the same picture. Labels printed in CMYK (as
// print workflows save them) read as their grey would.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include <jpeglib.h>
#include <unistd.h>

#include "imagefile/image_io.h"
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

// The picture printed with the inks ink(grey) gives (C, M, Y, K, 0 = none), saved as a CMYK JPEG;
// with an Adobe marker the samples are stored inverted, as Adobe's programs write them.
template <typename Inks>
bool SaveCmyk(imagefile::Frame const& picture, std::string const& path, bool adobe, Inks ink) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  jpeg_stdio_dest(&c, f);
  c.image_width = static_cast<JDIMENSION>(picture.width);
  c.image_height = static_cast<JDIMENSION>(picture.height);
  c.input_components = 4;
  c.in_color_space = JCS_CMYK;
  jpeg_set_defaults(&c);
  c.write_Adobe_marker = adobe ? TRUE : FALSE;
  jpeg_set_quality(&c, 95, TRUE);
  jpeg_start_compress(&c, TRUE);
  std::vector<JSAMPLE> row(static_cast<std::size_t>(picture.width) * 4);
  while (c.next_scanline < c.image_height) {
    for (int x = 0; x < picture.width; ++x) {
      std::array<std::uint8_t, 4> const inks = ink(picture.At(x, static_cast<int>(c.next_scanline)) >> 2);
      for (int k = 0; k < 4; ++k) {
        row[static_cast<std::size_t>(x) * 4 + k] = static_cast<JSAMPLE>(adobe ? 255 - inks[k] : inks[k]);
      }
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&c, rows, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  return std::fclose(f) == 0;
}

TEST(ReaderdDecodeCmyk, LabelsPrintedInCmykRead) {
  imagefile::Frame sample;
  ASSERT_TRUE(imagefile::LoadImageFile(std::string(SAMPLES_DIR) + "/code128.png", sample));
  auto black = [](unsigned grey) {
    return std::array<std::uint8_t, 4>{0, 0, 0, static_cast<std::uint8_t>(255 - grey)};
  };
  // Bars of cyan and magenta over yellow paper: darker where the sample is dark.
  auto coloured = [](unsigned grey) {
    auto const ink = static_cast<std::uint8_t>(255 - grey);
    return std::array<std::uint8_t, 4>{ink, ink, 60, 0};
  };
  struct Row {
    char const* name;
    bool adobe;
    bool colour;
  } const rows[] = {
      {"black ink, Adobe marker", true, false},
      {"black ink, no marker", false, false},
      {"cyan and magenta on yellow, Adobe marker", true, true},
      {"cyan and magenta on yellow, no marker", false, true},
  };
  for (Row const& row : rows) {
    SCOPED_TRACE(row.name);
    std::string const path = testing::TempDir() + "readerd_decode_cmyk_" + std::to_string(::getpid()) + ".jpg";
    ASSERT_TRUE(row.colour ? SaveCmyk(sample, path, row.adobe, coloured) : SaveCmyk(sample, path, row.adobe, black));
    EXPECT_EQ(RunTool("--raw " + path), "READERD-128\n");
    std::remove(path.c_str());
  }
}

}  // namespace

}  // namespace readerd_decode_test
