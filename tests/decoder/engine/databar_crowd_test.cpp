// A GS1 DataBar that reads alone on its spot reads in a frame it shares: beside a block of text, whose
// probe squares pool with the symbol's, and with another symbol that the search reads first.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "support/scene.h"
#include "tools/decode_reader.h"

namespace databar_crowd_test {
namespace {

constexpr int kInk = 100;
constexpr int kCell = 2;  // pixels a glyph cell

enum Side { kRight, kLeft, kBelow, kAbove };

// Lines of text-like glyphs (5 x 7 cells, each cell inked at random) from (x, y).
void DrawText(testkit::Frame& f, int x, int y, int lines, int chars, std::mt19937& random) {
  for (int l = 0; l < lines; ++l) {
    for (int c = 0; c < chars; ++c) {
      if (c % 5 == 4) continue;  // a space between words
      const int gx = x + c * 6 * kCell, gy = y + l * 10 * kCell;
      for (int r = 0; r < 7; ++r) {
        for (int k = 0; k < 5; ++k) {
          if (random() % 5 >= 2) continue;
          for (int dy = 0; dy < kCell; ++dy) {
            for (int dx = 0; dx < kCell; ++dx) {
              const int fx = gx + k * kCell + dx, fy = gy + r * kCell + dy;
              if (fx >= 0 && fy >= 0 && fx < f.width && fy < f.height) {
                f.pixels[static_cast<std::size_t>(fy * f.width + fx)] = kInk;
              }
            }
          }
        }
      }
    }
  }
}

testkit::Scene Draw(int symbology, const std::string& data, double x, double y, double module) {
  testkit::SceneOptions o;
  o.symbology = symbology;
  o.data = data;
  if (data[0] == '[') o.input_mode = GS1_MODE;
  o.module = module;
  o.centre_x = x;
  o.centre_y = y;
  o.light = 820;
  o.dark = kInk;
  return testkit::RenderScene(o);
}

bool Reads(readerd_decode::DecodeReader& reader, std::vector<std::uint16_t> frame, const std::string& part) {
  for (const readerd_decode::Label& l : reader.Decode(frame)) {
    if (l.data.find(part) != std::string::npos) return true;
  }
  return false;
}

struct Row {
  const char* name;
  int symbology;
  const char* data;
  const char* read;  // a part of the label that only this symbol's read holds
  double x, y;       // the symbol's centre
  Side side;         // where the text lies
  int gap;           // modules between the symbol and the text
  std::uint32_t seed;
};

// The symbol alone, the symbol with the text `row` places beside it.
testkit::Frame Beside(const Row& row, readerd_decode::DecodeReader& reader, bool& alone) {
  const testkit::Scene s = Draw(row.symbology, row.data, row.x, row.y, 2);
  EXPECT_TRUE(s.ok) << row.name << ": " << s.error;
  double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
  for (const testkit::Point& p : s.corners) {
    left = std::min(left, p.x), right = std::max(right, p.x), top = std::min(top, p.y), bottom = std::max(bottom, p.y);
  }
  alone = s.ok && Reads(reader, s.frame.pixels, row.read);
  testkit::Frame f = s.frame;
  std::mt19937 random(row.seed);
  const int g = 2 * row.gap, l = static_cast<int>(left), r = static_cast<int>(right);
  const int t = static_cast<int>(top), b = static_cast<int>(bottom);
  switch (row.side) {
    case kRight: DrawText(f, r + g, t, 5, 12, random); break;
    case kLeft: DrawText(f, l - g - 12 * 6 * kCell, t, 5, 12, random); break;
    case kBelow: DrawText(f, l, b + g, 3, 20, random); break;
    case kAbove: DrawText(f, l, t - g - 100, 5, 20, random); break;
  }
  return f;
}

// Probe squares over the symbol pool with squares over the text into one series that shows the bars'
// direction and the text's, its last square on the text: the square of that series that held the most
// edges lies over the symbol. Searched once another symbol was read and taken.
TEST(DataBarCrowd, BesideTextAmongOtherSymbols) {
  const Row rows[] = {
      {"omni, text on the left", BARCODE_DBAR_OMN, "0144044733290", "0144044733290", 450, 100, kLeft, 9, 63},
  };
  readerd_decode::DecodeReader reader;
  const testkit::Scene other = Draw(BARCODE_QRCODE, "OTHER LABEL", 560, 400, 3);
  ASSERT_TRUE(other.ok) << other.error;
  for (const Row& row : rows) {
    bool alone = false;
    testkit::Frame f = Beside(row, reader, alone);
    EXPECT_TRUE(alone) << row.name << ": not read alone";
    for (std::size_t i = 0; i < f.pixels.size(); ++i) f.pixels[i] = std::min(f.pixels[i], other.frame.pixels[i]);
    EXPECT_TRUE(Reads(reader, f.pixels, "OTHER LABEL")) << row.name;
    EXPECT_TRUE(Reads(reader, f.pixels, row.read)) << row.name;
  }
}

// The symbol beside text reads from a seed tried once the search plan is over; another symbol in the
// frame, read during the plan and taken by the host, leaves those tries standing.
TEST(DataBarCrowd, ReadsAfterTheHostTookAnotherSymbol) {
  const Row rows[] = {
      {"omni, text on the right", BARCODE_DBAR_OMN, "0144044733290", "0144044733290", 210, 100, kRight, 3, 21},
      {"omni, text below", BARCODE_DBAR_OMN, "0144044733290", "0144044733290", 330, 100, kBelow, 6, 42},
      {"omni, text on the left", BARCODE_DBAR_OMN, "0144044733290", "0144044733290", 390, 300, kLeft, 9, 63},
      {"expanded, text below", BARCODE_DBAR_EXP, "[01]00488116339342[10]GNRS", "GNRS", 300, 200, kBelow, 4, 31},
  };
  readerd_decode::DecodeReader reader;
  const testkit::Scene other = Draw(BARCODE_QRCODE, "OTHER LABEL", 560, 400, 3);
  ASSERT_TRUE(other.ok) << other.error;
  for (const Row& row : rows) {
    bool alone = false;
    testkit::Frame f = Beside(row, reader, alone);
    EXPECT_TRUE(alone) << row.name << ": not read alone";
    EXPECT_TRUE(Reads(reader, f.pixels, row.read)) << row.name << ": not read beside the text";
    // Both on the same paper: the darker of the two frames.
    for (std::size_t i = 0; i < f.pixels.size(); ++i) f.pixels[i] = std::min(f.pixels[i], other.frame.pixels[i]);
    EXPECT_TRUE(Reads(reader, f.pixels, "OTHER LABEL")) << row.name;
    EXPECT_TRUE(Reads(reader, f.pixels, row.read)) << row.name << ": not read with the other symbol";
  }
}

}  // namespace
}  // namespace databar_crowd_test
