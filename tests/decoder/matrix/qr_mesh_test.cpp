// The alignment-pattern search on drawn module fields, and the predicted neighbour finder.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "matrix/qr_finder.h"
#include "matrix/qr_mesh.h"

namespace {

using namespace DEC2DZarn;

// A 21 x 21 module field of random modules with an alignment pattern (dark centre, light ring,
// dark ring) centred at module (10, 10), drawn at the given pitch with its centre at (cx, cy)
// pixels, area-sampled, then blurred by a 3 x 3 box when asked.
std::vector<std::uint16_t> Field(double pitch, double cx, double cy, bool negative, int contrast, bool blur,
                                 std::uint32_t seed) {
  std::mt19937 rng(seed);
  bool dark[21][21];
  for (auto& row : dark) {
    for (bool& d : row) d = rng() % 2 == 0;
  }
  for (int y = 0; y < 21; ++y) {
    for (int x = 0; x < 21; ++x) {
      const int r = std::max(std::abs(x - 10), std::abs(y - 10));
      if (r <= 2) dark[y][x] = r != 1;
      if (r == 3) dark[y][x] = false;  // keeps the outer ring from merging into the data
    }
  }
  const int light = 512 + contrast / 2, black = 512 - contrast / 2;
  std::vector<std::uint16_t> frame(640 * 480, static_cast<std::uint16_t>(negative ? black : light));
  for (int py = 0; py < 480; ++py) {
    for (int px = 0; px < 640; ++px) {
      double sum = 0;
      for (int k = 0; k < 16; ++k) {
        const double u = (px + (k % 4 + 0.5) / 4 - cx) / pitch + 10.5, v = (py + (k / 4 + 0.5) / 4 - cy) / pitch + 10.5;
        const int c = static_cast<int>(std::floor(u)), r = static_cast<int>(std::floor(v));
        const bool d = c >= 0 && r >= 0 && c < 21 && r < 21 && dark[r][c];
        sum += d != negative ? black : light;
      }
      frame[static_cast<std::size_t>(py) * 640 + px] = static_cast<std::uint16_t>(sum / 16);
    }
  }
  if (!blur) return frame;
  std::vector<std::uint16_t> out = frame;
  for (int y = 1; y < 479; ++y) {
    for (int x = 1; x < 639; ++x) {
      int s = 0;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) s += frame[static_cast<std::size_t>(y + dy) * 640 + x + dx];
      }
      out[static_cast<std::size_t>(y) * 640 + x] = static_cast<std::uint16_t>(s / 9);
    }
  }
  return out;
}

TEST(QrMiniFinderSearch, FindsTheCentreOfAnAlignmentPatternAtEveryModuleSize) {
  struct Row {
    double pitch;
    bool negative;
    bool blur;
  };
  // 1.6 pixels blurred: the centre module washes out and the light ring or outer ring answers.
  const Row rows[] = {{6.0, false, false}, {4.0, true, false}, {2.5, false, true}, {1.6, false, true},
                      {1.6, true, true}};
  QRMiniFinderSearcher searcher;
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "pitch " << r.pitch << (r.negative ? " light on dark" : "")
                                    << (r.blur ? " blurred" : ""));
    const double cx = 300.3, cy = 200.7;
    std::vector<std::uint16_t> frame = Field(r.pitch, cx, cy, r.negative, 600, r.blur, 7);
    const GrayImage image{640, 480, 640, frame.data(), nullptr};
    // The search square is about twelve modules wide around a prediction two modules off.
    const double px = cx + 2 * r.pitch, py = cy - 1.5 * r.pitch, half = 6 * r.pitch;
    const Rectangle rect{static_cast<int>(px - half), static_cast<int>(py - half), static_cast<int>(px + half),
                         static_cast<int>(py + half)};
    Point found;
    std::int32_t contrast = 0;
    ASSERT_TRUE(searcher.StartPart(image, rect, static_cast<std::int32_t>(r.pitch * 256), 100, r.negative, 8, found,
                                   contrast, 3));
    // Pixel (x, y) covers [x, x + 1) in the drawing and stands at (x, y) in the image.
    EXPECT_LT(std::hypot(found.x / 256.0 - (cx - 0.5), found.y / 256.0 - (cy - 0.5)), 0.35 * r.pitch);
    EXPECT_GT(contrast, 150);
  }
}

TEST(QrMiniFinderSearch, RefusesLowContrastAndAreasOutsideTheImage) {
  QRMiniFinderSearcher searcher;
  std::vector<std::uint16_t> frame = Field(4.0, 320, 240, false, 40, false, 3);
  const GrayImage image{640, 480, 640, frame.data(), nullptr};
  Point found;
  std::int32_t contrast = 0;
  EXPECT_FALSE(searcher.StartPart(image, Rectangle{296, 216, 344, 264}, 1024, 100, false, 8, found, contrast, 3));
  EXPECT_LT(contrast, 100);
  // Wholly beyond the frame's edge, and a rectangle inside out.
  EXPECT_FALSE(searcher.StartPart(image, Rectangle{700, 100, 760, 160}, 1024, 0, false, 8, found, contrast, 3));
  EXPECT_FALSE(searcher.StartPart(image, Rectangle{-90, -90, -10, -10}, 1024, 0, false, 8, found, contrast, 3));
  EXPECT_FALSE(searcher.StartPart(image, Rectangle{300, 300, 200, 200}, 1024, 0, false, 8, found, contrast, 3));
}

// A finder with its corner-module centres on a square of six modules, corner 0 at the origin.
QRFinderRegion Square(double x0, double y0, double pitch) {
  QRFinderRegion f{};
  const double s = 6 * pitch * 256;
  const Point o{static_cast<std::int32_t>(x0 * 256), static_cast<std::int32_t>(y0 * 256)};
  f.region.corner[0] = o;
  f.region.corner[1] = Point{o.x + static_cast<std::int32_t>(s), o.y};
  f.region.corner[2] = Point{o.x + static_cast<std::int32_t>(s), o.y + static_cast<std::int32_t>(s)};
  f.region.corner[3] = Point{o.x, o.y + static_cast<std::int32_t>(s)};
  f.measure = 300;
  return f;
}

TEST(QrNextFinder, PredictsTheFinderAcrossEachSide) {
  const QRFinderRegion f = Square(100, 100, 4);  // 1/256-pixel exact: 24 pixels a side
  const unsigned version = 3;                     // finders 22 modules apart
  struct Row {
    int angle;
    double dx, dy;  // expected shift of every corner, in modules
  };
  const Row rows[] = {{0, 22, 0}, {3, 0, 22}, {1, 0, -22}, {2, -22, 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "angle " << r.angle);
    QRFinderRegion next;
    ASSERT_TRUE(QRCalcNextFinder(f, version, r.angle, next));
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(next.region.corner[i].x, f.region.corner[i].x + static_cast<std::int32_t>(r.dx * 4 * 256));
      EXPECT_EQ(next.region.corner[i].y, f.region.corner[i].y + static_cast<std::int32_t>(r.dy * 4 * 256));
    }
    EXPECT_EQ(next.measure, f.measure);
  }
  QRFinderRegion next;
  EXPECT_FALSE(QRCalcNextFinder(f, 0, 0, next));
  EXPECT_FALSE(QRCalcNextFinder(f, 3, 4, next));
}

}  // namespace
