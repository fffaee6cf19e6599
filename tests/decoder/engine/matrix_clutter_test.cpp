// A small matrix symbol reads wherever it lies in the frame, alone and beside other print: the ring walk
// that traces edge groups may pass between the closed contours of its finder (an Aztec bullseye's
// rings) and trace only its outline, whose edges are modules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "support/scene.h"
#include "tools/decode_reader.h"

namespace matrix_clutter_test {
namespace {

std::string Read(readerd_decode::DecodeReader& reader, std::vector<std::uint16_t> frame, const std::string& want) {
  for (const readerd_decode::Label& l : reader.Decode(frame)) {
    if (l.data == want) return l.data;
  }
  return "-";
}

// A patch of random bars 1-4 modules wide from left to right, top to bottom (inclusive).
void DrawBars(testkit::Frame& f, int left, int top, int right, int bottom, int module, std::uint32_t seed) {
  static constexpr int kWidths[] = {1, 1, 1, 2, 2, 3, 4};
  std::mt19937 random(seed);
  bool dark = true;
  for (int x = left; x <= right;) {
    const int w = kWidths[random() % 7] * module;
    for (int c = x; dark && c < std::min(x + w, right + 1); ++c) {
      for (int y = top; y <= bottom; ++y) {
        if (c >= 0 && y >= 0 && c < f.width && y < f.height) f.pixels[static_cast<std::size_t>(y * f.width + c)] = 150;
      }
    }
    x += w;
    dark = !dark;
  }
}

struct Row {
  const char* name;
  double centreX, centreY;
  int side;  // where the bars lie: -1 left of the symbol, +1 right of it
};

TEST(MatrixClutter, AztecWhoseBullseyeTheRingsPassReads) {
  // A compact Aztec at 2 px a module: at each of these places the tracer rings passed between its
  // bullseye's rings, and its outline gave the decoders no region; it read neither alone nor beside bars.
  const Row rows[] = {
      {"top, left of centre", 294, 60, +1},  {"upper left", 164, 156, +1}, {"upper right", 502, 180, -1},
      {"right of centre", 528, 276, -1},     {"lower left", 138, 300, +1}, {"bottom right", 450, 396, -1},
      {"bottom, near the edge", 424, 420, -1},
  };
  readerd_decode::DecodeReader reader;
  const int module = 2;
  const std::string want = "g8Hu9xiVfkjc6mqYG3TzkEzz";
  for (const Row& row : rows) {
    testkit::SceneOptions o;
    o.symbology = BARCODE_AZTEC;
    o.data = want;
    o.module = module;
    o.centre_x = row.centreX;
    o.centre_y = row.centreY;
    o.light = 900;
    o.dark = 150;
    o.background = 800;
    o.blur = 0.4;
    const testkit::Scene scene = testkit::RenderScene(o);
    ASSERT_TRUE(scene.ok) << row.name << ": " << scene.error;
    EXPECT_EQ(Read(reader, scene.frame.pixels, want), want) << row.name << ", alone";

    // Random bars as high as the symbol, ten modules beside it.
    double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
    for (const testkit::Point& p : scene.corners) {
      left = std::min(left, p.x), right = std::max(right, p.x), top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    }
    testkit::Frame frame = scene.frame;
    const int gap = 10 * module, width = 60;
    const int x0 = row.side < 0 ? static_cast<int>(left) - gap - width : static_cast<int>(right) + gap;
    DrawBars(frame, x0, static_cast<int>(top), x0 + width, static_cast<int>(bottom), module,
             static_cast<std::uint32_t>(row.centreX + row.centreY));
    EXPECT_EQ(Read(reader, frame.pixels, want), want) << row.name << ", beside bars";
  }
}

}  // namespace
}  // namespace matrix_clutter_test
