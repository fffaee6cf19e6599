// readerd-decode's keyboard form: the reports it prints, typed into a host keyboard of the same
// layout, give the text the serial host receives for the same picture. Labels printed in CMYK (as
// print workflows save them) read as their grey would. A handle that met fields of finder-like tiles
// reads the next picture as it reads it alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <unistd.h>
#include <zint.h>

#include "imagefile/image_io.h"
#include "run_tool.h"
#include "support/hid_replay.h"

namespace readerd_decode_test {

namespace {

using tooltest::Labels;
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

// Square finder-like tiles, rings of `rings` modules from the outside in (dark first), `module`
// pixels a module and a module of paper between tiles, turned by `degrees`: sharp, as print.
imagefile::Frame FinderTiles(std::vector<int> const& rings, double module, double degrees) {
  int size = 0;
  for (int w : rings) size += w;
  double const pitch = (2 * size + 1) * module, a = degrees * M_PI / 180;
  imagefile::Frame frame;
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      double const u0 = (x - 320) * std::cos(a) + (y - 240) * std::sin(a) + 1000 * pitch;
      double const v0 = (y - 240) * std::cos(a) - (x - 320) * std::sin(a) + 1000 * pitch;
      double const u = std::fmod(u0, pitch) / module - size, v = std::fmod(v0, pitch) / module - size;
      double const in = size - std::max(std::fabs(u), std::fabs(v));
      bool dark = false;
      int at = 0;
      for (std::size_t i = 0; i < rings.size() && in >= 0; ++i) {
        at += rings[i];
        if (in < at) {
          dark = i % 2 == 0;
          break;
        }
      }
      frame.pixels[static_cast<std::size_t>(y) * frame.width + x] = dark ? 130 : 820;
    }
  }
  return frame;
}

// Short sharp bar stubs: rows `height` pixels high and `gap` apart of dark and light runs of 1-4
// modules (`module` pixels) in a scrambled order, turned by `degrees`.
imagefile::Frame BarStubs(double module, double height, double gap, double degrees) {
  double const a = degrees * M_PI / 180;
  imagefile::Frame frame;
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      double const cx = x + 0.5 - 320, cy = y + 0.5 - 240;  // the pixel's centre
      double const u = cx * std::cos(a) + cy * std::sin(a) + 100000;
      double const v = cy * std::cos(a) - cx * std::sin(a) + 100000;
      bool dark = false;
      if (std::fmod(v, height + gap) < height) {
        auto const row = static_cast<unsigned>(v / (height + gap));
        auto const cell = static_cast<unsigned>(u / module + row * 7) % 40;
        unsigned at = 0, run = 0;
        for (;; ++run) {
          unsigned const width = 1 + (row * 2654435761u + run * 40503u) % 4;
          if (cell < at + width) break;
          at += width;
        }
        dark = run % 2 == 0;
      }
      frame.pixels[static_cast<std::size_t>(y) * frame.width + x] = dark ? 130 : 820;
    }
  }
  return frame;
}

// A checkerboard of `module` pixel squares turned by `degrees` about the frame's centre, each
// pixel the share of dark in 4 x 4 points of it, as print.
imagefile::Frame Checkerboard(double module, double degrees) {
  double const a = degrees * M_PI / 180;
  imagefile::Frame frame;
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      int dark = 0;
      for (int k = 0; k < 16; ++k) {
        double const dx = x + (k % 4 + 0.5) / 4 - 320, dy = y + (k / 4 + 0.5) / 4 - 240;
        auto const u = static_cast<long>(std::floor((320 + dx * std::cos(a) + dy * std::sin(a)) / module));
        auto const v = static_cast<long>(std::floor((240 - dx * std::sin(a) + dy * std::cos(a)) / module));
        dark += (u + v) & 1;
      }
      frame.pixels[static_cast<std::size_t>(y) * frame.width + x] = static_cast<std::uint16_t>(820 - 690 * dark / 16);
    }
  }
  return frame;
}

// A sharp grating of `module`-pixel bars and spaces broken into rows `height` pixels high, a pixel
// apart: every row a field as long as the frame.
imagefile::Frame BarGrating(int module, int height) {
  imagefile::Frame frame;
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      bool const dark = y % (height + 1) != height && (x / module) % 2 == 0;
      frame.pixels[static_cast<std::size_t>(y) * frame.width + x] = dark ? 130 : 820;
    }
  }
  return frame;
}

// A symbol drawn by libzint, `scale` times zint's two pixels a module, in the middle of a sharp
// frame of paper.
bool ZintPicture(int symbology, int option2, char const* data, float scale, imagefile::Frame& frame) {
  zint_symbol* symbol = ZBarcode_Create();
  if (symbol == nullptr) return false;
  symbol->symbology = symbology;
  symbol->option_2 = option2;
  symbol->scale = scale;
  auto const* bytes = reinterpret_cast<unsigned char const*>(data);
  bool ok = ZBarcode_Encode(symbol, bytes, static_cast<int>(std::strlen(data))) < ZINT_ERROR &&
            ZBarcode_Buffer(symbol, 0) < ZINT_ERROR && symbol->bitmap_width < frame.width &&
            symbol->bitmap_height < frame.height;
  if (ok) {
    std::fill(frame.pixels.begin(), frame.pixels.end(), 820);
    int const left = (frame.width - symbol->bitmap_width) / 2, top = (frame.height - symbol->bitmap_height) / 2;
    for (int y = 0; y < symbol->bitmap_height; ++y) {
      for (int x = 0; x < symbol->bitmap_width; ++x) {
        unsigned char const red = symbol->bitmap[3 * (static_cast<std::size_t>(y) * symbol->bitmap_width + x)];
        frame.pixels[static_cast<std::size_t>(top + y) * frame.width + left + x] = red < 128 ? 130 : 820;
      }
    }
  }
  ZBarcode_Delete(symbol);
  return ok;
}

// Fields of finder-like tiles make every matrix decoder spend the tries an image allows it, a
// checkerboard the large Aztec decodes, fields of bar stubs the bar decodes that see nothing, rows of
// scrambled bars across the frame the line elements those decodes may cut, and a grating of bars in rows
// the walks along fields that find none; the sample read next by the same handle gets its own, and the
// tiles read nothing. With the factory settings the finder tiles spend
// the tries of every decoder the edge groups go to, which ends the walk of groups in that picture.
TEST(ReaderdDecodeBudgets, EachPictureGetsItsOwnTries) {
  enum Kind { kFinders, kBarStubs, kBarRows, kChecker, kGrating };
  struct Tiles {
    char const* name;
    Kind kind;
    std::vector<int> rings;
    double module, degrees;
  } const tiles[] = {
      {"qr_finders", kFinders, {1, 1, 3}, 2, 0},
      {"hanxin_finders", kFinders, {1, 1, 1, 1, 3}, 2, 15},
      {"bullseyes", kFinders, {1, 1, 1, 1, 1, 1, 1}, 2, 0},
      {"checker", kChecker, {}, 3, 45},
      {"bar_stubs", kBarStubs, {}, 2, 0},
      {"bar_rows", kBarRows, {}, 2, 0},
      {"bar_grating", kGrating, {}, 2, 0},
  };
  char const* const samples[] = {"qr_code", "micro_qr", "aztec", "aztec_full_range", "micro_pdf417", "pdf417",
                                 "han_xin", "maxi_code", "data_matrix", "code128", "ean13_addon", "gs1_databar",
                                 "itf"};
  std::string const dir = std::string(SAMPLES_DIR) + "/";
  std::string const settings = "-c \"$(cat " + dir + "settings)\"";
  std::vector<std::string> pictures;
  for (char const* s : samples) pictures.push_back(dir + s + ".png");
  // An Aztec symbol of six layers, past the compact sizes the samples show.
  imagefile::Frame large;
  ASSERT_TRUE(ZintPicture(BARCODE_AZTEC, 10, "READERD LARGE AZTEC 0123456789", 1.5f, large));
  pictures.push_back(testing::TempDir() + "readerd_decode_large_aztec_" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(imagefile::WritePng(large, pictures.back()));
  std::string alone, after;
  for (std::string const& s : pictures) alone += " " + s;
  std::vector<std::string> paths;
  for (Tiles const& t : tiles) {
    paths.push_back(testing::TempDir() + "readerd_decode_" + t.name + "_" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(imagefile::WritePng(t.kind == kBarStubs  ? BarStubs(t.module, 8, 6, t.degrees)
                                    : t.kind == kBarRows ? BarStubs(t.module, 40, 4, t.degrees)
                                    : t.kind == kChecker ? Checkerboard(t.module, t.degrees)
                                    : t.kind == kGrating ? BarGrating(static_cast<int>(t.module), 24)
                                                         : FinderTiles(t.rings, t.module, t.degrees),
                                    paths.back()));
  }
  for (std::string const& s : pictures) {
    for (std::string const& p : paths) after += " " + p;
    after += " " + s;
  }
  auto const read = Labels(RunTool("--as-is " + settings + alone));
  auto const mixed = Labels(RunTool("--as-is " + settings + after));
  for (std::string const& path : pictures) {
    ASSERT_EQ(read.count(path), 1u) << path << " reads alone";
    EXPECT_EQ(mixed.count(path) ? mixed.at(path) : std::vector<std::string>{}, read.at(path)) << path;
  }
  for (std::string const& p : paths) EXPECT_EQ(mixed.count(p), 0u) << p;
  // The factory settings: the samples of the families they read, each after the finder tiles.
  char const* const factorySamples[] = {"qr_code", "micro_qr", "aztec", "pdf417", "data_matrix"};
  std::string factoryAlone, factoryAfter;
  for (char const* s : factorySamples) {
    factoryAlone += " " + dir + s + ".png";
    for (std::size_t t = 0; t < 3; ++t) factoryAfter += " " + paths[t];
    factoryAfter += " " + dir + s + ".png";
  }
  auto const factoryRead = Labels(RunTool("--as-is" + factoryAlone));
  auto const factory = Labels(RunTool("--as-is" + factoryAfter));
  for (char const* s : factorySamples) {
    std::string const path = dir + s + ".png";
    ASSERT_EQ(factoryRead.count(path), 1u) << path << " reads alone with the factory settings";
    EXPECT_EQ(factory.count(path) ? factory.at(path) : std::vector<std::string>{}, factoryRead.at(path)) << path;
  }
  for (std::size_t t = 0; t < 3; ++t) EXPECT_EQ(factory.count(paths[t]), 0u) << paths[t];
  for (std::string const& p : paths) std::remove(p.c_str());
  std::remove(pictures.back().c_str());
}

}  // namespace

}  // namespace readerd_decode_test
