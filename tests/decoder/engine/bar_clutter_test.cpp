// A good linear symbol on a frame it shares with other print (patches of random bars, gratings, a ruled
// grid) a few modules outside its quiet zone reads whenever it reads alone on the same spot: the frame's
// budgets for fields that read nothing are spent on the other print first, and a field whose middle
// lines read is decoded whatever they spent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "imagefile/load_frame.h"
#include "support/scene.h"
#include "tools/decode_reader.h"

namespace bar_clutter_test {
namespace {

enum class Print { kRandomBars, kGratings, kRuledGrid };

struct Box {
  int left, top, right, bottom;
  bool Meets(const Box& o, int margin) const {
    return !(right + margin < o.left || o.right + margin < left || bottom + margin < o.top || o.bottom + margin < top);
  }
};

void Fill(testkit::Frame& f, const Box& b, int level) {
  for (int y = b.top; y <= b.bottom; ++y)
    for (int x = b.left; x <= b.right; ++x)
      if (x >= 0 && y >= 0 && x < f.width && y < f.height) f.pixels[static_cast<std::size_t>(y * f.width + x)] = level;
}

// One patch of print: random bars 1-4 modules wide, an even grating, or a grid of ruled lines.
void DrawPatch(testkit::Frame& f, const Box& b, Print print, std::mt19937& random, int module) {
  static constexpr int kWidths[] = {1, 1, 1, 2, 2, 3, 4};
  if (print == Print::kRuledGrid) {
    for (int y = b.top; y <= b.bottom; y += 4 * module) Fill(f, Box{b.left, y, b.right, y + 1}, 100);
    for (int x = b.left; x <= b.right; x += 4 * module) Fill(f, Box{x, b.top, x + 1, b.bottom}, 100);
    return;
  }
  bool dark = true;
  for (int x = b.left; x <= b.right;) {
    const int w = print == Print::kGratings ? 2 * module : kWidths[random() % 7] * module;
    if (dark) Fill(f, Box{x, b.top, std::min(x + w - 1, b.right), b.bottom}, 100);
    x += w;
    dark = !dark;
  }
}

struct Row {
  const char* name;
  int symbology;
  const char* data;
  double centreX, centreY;
  Print print;
  int patches;
  std::uint32_t seed;
  int gap;  // modules between the quiet zone and the nearest patch, beside the symbol
};

std::string Read(readerd_decode::DecodeReader& reader, std::vector<std::uint16_t> frame, const std::string& want) {
  for (const readerd_decode::Label& l : reader.Decode(frame)) {
    if (l.data == want) return l.data;
  }
  return "-";
}

TEST(BarClutter, SymbolBesideOtherPrintReadsWhereItReadsAlone) {
  // Each frame read nothing before (the budgets were spent on the patches first, or the averaged lines
  // and the vote were no longer allowed); the ruled grid is there as the third kind of print.
  const Row rows[] = {
      {"top right, random bars", BARCODE_CODE128, "GOOD128", 440, 42, Print::kRandomBars, 20, 3, 3},
      {"top right, gratings", BARCODE_CODE128, "GOOD128", 440, 42, Print::kGratings, 20, 4, 3},
      {"bottom right, random bars", BARCODE_CODE128, "GOOD128", 440, 442, Print::kRandomBars, 20, 9, 3},
      {"top left, gratings", BARCODE_CODE128, "GOOD128", 200, 42, Print::kGratings, 20, 17, 4},
      {"top right, gratings, other patches", BARCODE_CODE128, "GOOD128", 440, 42, Print::kGratings, 20, 20, 4},
      {"top left, random bars", BARCODE_CODE128, "GOOD128", 200, 42, Print::kRandomBars, 20, 32, 5},
      {"top right, random bars, 6 modules", BARCODE_CODE128, "GOOD128", 440, 42, Print::kRandomBars, 20, 51, 6},
      {"top left, random bars, 7 modules", BARCODE_CODE128, "GOOD128", 200, 42, Print::kRandomBars, 20, 64, 7},
      {"bottom right, gratings, 7 modules", BARCODE_CODE128, "GOOD128", 440, 442, Print::kGratings, 20, 74, 7},
      {"bottom right, gratings, 8 modules", BARCODE_CODE128, "GOOD128", 440, 442, Print::kGratings, 20, 90, 8},
      {"bottom right, ruled grids", BARCODE_CODE128, "GOOD128", 440, 442, Print::kRuledGrid, 10, 11, 3},
  };
  readerd_decode::DecodeReader reader;
  const int module = 3;
  int compared = 0;
  for (const Row& row : rows) {
    testkit::SceneOptions o;
    o.symbology = row.symbology;
    o.data = row.data;
    o.module = module;
    o.bar_height = 15;
    o.centre_x = row.centreX;
    o.centre_y = row.centreY;
    o.light = 900;
    o.dark = 100;
    o.background = 700;
    o.blur = 0.5;
    const testkit::Scene scene = testkit::RenderScene(o);
    ASSERT_TRUE(scene.ok) << row.name << ": " << scene.error;
    const std::string want = row.data;
    if (Read(reader, scene.frame.pixels, want) == "-") continue;  // not read alone: nothing to compare
    ++compared;

    // The symbol with its quiet zone, and the patches of print around it.
    double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
    for (const testkit::Point& p : scene.corners) {
      left = std::min(left, p.x), right = std::max(right, p.x), top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    }
    const int quiet = 10 * module;
    const Box symbol{static_cast<int>(left) - quiet, static_cast<int>(top) - module,
                     static_cast<int>(right) + quiet, static_cast<int>(bottom) + module};
    testkit::Frame frame = scene.frame;
    std::mt19937 random(row.seed);
    std::vector<Box> placed{symbol};
    // The nearest patch beside the symbol, `gap` modules past its quiet zone (on the side with room).
    const int w0 = 40 + static_cast<int>(random() % 30), h0 = static_cast<int>(bottom - top);
    const int g = row.gap * module;
    const Box beside = symbol.left - g - w0 >= 0
                           ? Box{symbol.left - g - w0, static_cast<int>(top), symbol.left - g - 1, static_cast<int>(top) + h0}
                           : Box{symbol.right + g + 1, static_cast<int>(top), symbol.right + g + w0, static_cast<int>(top) + h0};
    if (beside.left >= 0 && beside.right < frame.width) {
      DrawPatch(frame, beside, row.print, random, module);
      placed.push_back(beside);
    }
    for (int n = 0, tries = 0; n < row.patches && tries < 5000; ++tries) {
      const int w = 120 + static_cast<int>(random() % 51), h = 30 + static_cast<int>(random() % 16);
      const int x = 5 + static_cast<int>(random() % static_cast<unsigned>(frame.width - w - 10));
      const int y = 5 + static_cast<int>(random() % static_cast<unsigned>(frame.height - h - 10));
      const Box b{x, y, x + w - 1, y + h - 1};
      bool free = true;
      for (const Box& p : placed) free = free && !b.Meets(p, 8);
      if (!free) continue;
      DrawPatch(frame, b, row.print, random, module);
      placed.push_back(b);
      ++n;
    }
    EXPECT_EQ(Read(reader, frame.pixels, want), want) << row.name;
  }
  EXPECT_GE(compared, 10) << "too few symbols read alone to compare";
}

// A small symbol (2 px a module, blurred, noisy paper) with one patch of print taller than it 3-6 modules
// past its quiet zone, on the line it is read along: the patch's field was walked across the ground into
// the symbol (the walk's limit of positions asked for 32 pixels of ground; noise on the paper counted as
// edges), and the two went to the decoder as one field that read nothing.
struct SmallRow {
  const char* name;
  int symbology;
  const char* data;
  Print print;
  int gap;    // modules between the quiet zone and the patch
  bool left;  // the patch on the symbol's left
  std::uint32_t seed;
};

TEST(BarClutter, SmallSymbolReadsBesidePrintPastItsQuietZone) {
  const SmallRow rows[] = {
      {"Code 39, random bars 5 modules left", BARCODE_CODE39, "S6KF", Print::kRandomBars, 5, true, 3},
      {"Code 39, gratings 3 modules left", BARCODE_CODE39, "S6KF", Print::kGratings, 3, true, 7},
      {"Code 39, gratings 5 modules left", BARCODE_CODE39, "S6KF", Print::kGratings, 5, true, 9},
      {"Code 128, random bars 5 modules left", BARCODE_CODE128, "VYuC", Print::kRandomBars, 5, true, 27},
  };
  const int module = 2;
  for (const SmallRow& row : rows) {
    readerd_decode::DecodeReader reader;
    testkit::SceneOptions o;
    o.symbology = row.symbology;
    o.data = row.data;
    o.module = module;
    o.bar_height = 15;
    o.centre_x = 320;
    o.centre_y = 240;
    o.light = 880;
    o.dark = 110;
    o.blur = 0.8;
    o.noise = 24;
    o.seed = row.seed;
    const testkit::Scene scene = testkit::RenderScene(o);
    ASSERT_TRUE(scene.ok) << row.name << ": " << scene.error;
    const std::string want = row.data;
    ASSERT_EQ(Read(reader, scene.frame.pixels, want), want) << row.name << " alone";

    double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
    for (const testkit::Point& p : scene.corners) {
      left = std::min(left, p.x), right = std::max(right, p.x), top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    }
    const int reach = (10 + row.gap) * module;
    const int h = static_cast<int>(bottom - top);
    const Box patch = row.left ? Box{static_cast<int>(left) - reach - 120, static_cast<int>(top) - h / 2,
                                     static_cast<int>(left) - reach - 1, static_cast<int>(bottom) + h / 2}
                               : Box{static_cast<int>(right) + reach + 1, static_cast<int>(top) - h / 2,
                                     static_cast<int>(right) + reach + 120, static_cast<int>(bottom) + h / 2};
    testkit::Frame frame = scene.frame;
    std::mt19937 random(row.seed);
    DrawPatch(frame, patch, row.print, random, module);
    // The patch's ink as noisy as the paper around it.
    std::normal_distribution<double> noise(0, 24);
    for (int y = patch.top; y <= patch.bottom; ++y) {
      for (int x = patch.left; x <= patch.right; ++x) {
        if (x < 0 || y < 0 || x >= frame.width || y >= frame.height) continue;
        std::uint16_t& v = frame.pixels[static_cast<std::size_t>(y * frame.width + x)];
        if (v == 100) v = static_cast<std::uint16_t>(std::clamp(100 + static_cast<int>(noise(random)), 0, 1023));
      }
    }
    EXPECT_EQ(Read(reader, frame.pixels, want), want) << row.name << " beside the patch";
  }
}

// The fault picture of ten fields of random bars beside a good Code 128 at 3 px a module: the camera
// path (the picture fitted and softened as a lens does) read nothing, the frame as it is read. Both read,
// at every quarter turn. Skipped without the test data.
TEST(BarClutter, FaultPictureReadsOnBothPaths) {
  const char* env = std::getenv("READERD_TESTDATA");
  const std::string picture =
      std::string(env != nullptr ? env : "../shared/testdata") + "/faults/clutter-code128-beside-random-bars.png";
  if (!std::ifstream(picture)) GTEST_SKIP() << "no fault pictures at " << picture;
  readerd_decode::DecodeReader reader;
  imagefile::FrameLoader loader;
  std::vector<std::uint16_t> frame;
  for (const bool camera : {false, true}) {
    for (int turns = 0; turns < 4; ++turns) {
      ASSERT_TRUE(camera ? loader.LoadCamera(picture, frame, turns) : loader.Load(picture, frame, turns));
      EXPECT_EQ(Read(reader, frame, "GOOD128"), "GOOD128") << (camera ? "camera path" : "as it is") << ", turned "
                                                           << 90 * turns;
    }
  }
}

}  // namespace
}  // namespace bar_clutter_test
