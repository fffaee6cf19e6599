// The Aztec and DotCode scene bench (rendered at build time from scenes/aztec_dotcode_table.txt):
// every picture read as readerd-decode reads it with Aztec runes and DotCode switched on, the
// labels compared line by line with the committed listing, and every picture's own text read.
// Another bench builds it with its own BENCH_SUITE, BENCH_SETTINGS and BENCH_MISSES (the pictures,
// "07,10", that do not read their text yet).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/decode_reader.h"

#ifdef AZTEC_DOTCODE_ZXING
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>
#endif

namespace {

#ifndef BENCH_SUITE
#define BENCH_SUITE AztecDotCodeBench
#endif
#ifdef BENCH_SETTINGS
const char kSettings[] = BENCH_SETTINGS;
#else
const char kSettings[] = R"(set "read":{"aztec_runes":true,"dot_code":true})";
#endif
#ifdef BENCH_MISSES
const std::string kMisses = BENCH_MISSES;
#else
const std::string kMisses;
#endif

std::vector<std::string> Pictures() {
  std::vector<std::string> names;
  for (int n = 1;; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "%02d", n);
    if (!std::ifstream(std::string(AZTEC_DOTCODE_BENCH) + "/" + name + ".png")) break;
    names.push_back(name);
  }
  return names;
}

std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(BENCH_SUITE, ReadsAsListedAndEveryPictureItsText) {
  const std::vector<std::string> pictures = Pictures();
  ASSERT_GE(pictures.size(), 25u) << "bench missing in " << AZTEC_DOTCODE_BENCH;
  readerd_decode::DecodeReader reader;
  ASSERT_EQ(reader.Command(kSettings).find('\x15'), std::string::npos);
  std::string listing;
  std::vector<std::uint16_t> frame;
  [[maybe_unused]] int aztecOurs = 0;
#ifdef AZTEC_DOTCODE_ZXING
  int aztecTheirs = 0;  // zxing-cpp is a host library: the cross build counts ours only
#endif
  for (const std::string& name : pictures) {
    const std::string base = std::string(AZTEC_DOTCODE_BENCH) + "/" + name;
    ASSERT_TRUE(imagefile::LoadCameraFrame(base + ".png", frame)) << name;
#ifdef AZTEC_DOTCODE_ZXING
    // zxing-cpp on the same camera frame: its Aztec reads beside ours.
    std::vector<std::uint8_t> grey(frame.size());
    for (std::size_t i = 0; i < frame.size(); ++i) grey[i] = static_cast<std::uint8_t>(frame[i] >> 2);
    const ZXing::Result z = ZXing::ReadBarcode(ZXing::ImageView(grey.data(), 640, 480, ZXing::ImageFormat::Lum));
    const std::vector<std::string> texts = Lines(base + ".txt");
    const bool zxingAztec = z.isValid() && z.format() == ZXing::BarcodeFormat::Aztec && !texts.empty() && z.text() == texts[0];
    aztecTheirs += zxingAztec;
#endif
    const std::vector<readerd_decode::Label> labels = reader.Decode(frame);
    for (const readerd_decode::Label& label : labels) aztecOurs += label.symbology == 36 ? 1 : 0;  // Aztec
    std::vector<std::string> read;
    for (const readerd_decode::Label& label : labels) {
      listing += name + ".png: " + readerd_decode::Describe(label) + "\n";
      read.push_back(label.data);
    }
    const bool pinned = kMisses.find(name) != std::string::npos;
    for (const std::string& text : Lines(base + ".txt")) {
      const bool found = std::find(read.begin(), read.end(), text) != read.end();
      EXPECT_TRUE(found || pinned) << name << " does not read " << text;
      EXPECT_FALSE(found && pinned) << name << " reads " << text << " now: take it off the misses";
    }
  }
#ifdef AZTEC_DOTCODE_ZXING
  std::printf("Aztec pictures read: readerd %d, zxing-cpp %d\n", aztecOurs, aztecTheirs);
  EXPECT_GE(aztecOurs, aztecTheirs);
#endif
  std::ifstream in(AZTEC_DOTCODE_LISTING);
  std::stringstream want;
  want << in.rdbuf();
  EXPECT_EQ(listing, want.str()) << "when a change is meant, write the listing anew: in the bench directory, readerd-decode -c '"
                                << kSettings << "' *.png";
}

}  // namespace
