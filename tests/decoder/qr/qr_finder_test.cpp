// QR finder patterns measured and searched directly: scene finders against the renderer's module
// centres, the window test's merge of a split centre square, the side-line runs and their bound,
// the far-edge sweep, the roles of found finders and the searched-regions stack.
#include <gtest/gtest.h>

#include <zint.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/geometry.h"
#include "qr/qr_finder.h"
#include "support/scene.h"

namespace DEC2DZarn {
namespace qr_finder_test {
namespace {

constexpr int kW = 640, kH = 480;

GrayImage Image(std::vector<std::uint16_t>& pixels) {
  return GrayImage{kW, kH, kW, pixels.data(), nullptr};
}

double Distance256(const Point& p, const testkit::Point& q) { return std::hypot(p.x / 256.0 - q.x, p.y / 256.0 - q.y); }

struct FinderScene {
  int version;
  double module, angle, tiltX, tiltY, blur;
  bool invert;
};

testkit::Scene Render(const FinderScene& r) {
  testkit::SceneOptions o;
  o.symbology = BARCODE_QRCODE;
  o.data = "FINDER " + std::to_string(r.version);
  o.option_1 = 2;
  o.option_2 = r.version;
  o.module = r.module;
  o.angle = r.angle;
  o.tilt_x = r.tiltX;
  o.tilt_y = r.tiltY;
  o.blur = r.blur;
  o.noise = 4;
  o.invert = r.invert;
  o.quiet_zone = 4;
  o.seed = static_cast<std::uint32_t>(r.version * 11 + r.angle);
  return testkit::RenderScene(o);
}

// The module-centre corners of the finder whose top-left module is (row, col), clockwise from the
// symbol's top-left.
std::array<testkit::Point, 4> FinderCorners(const testkit::Scene& s, int row, int col) {
  return {s.ModuleCentre(row, col), s.ModuleCentre(row, col + 6), s.ModuleCentre(row + 6, col + 6),
          s.ModuleCentre(row + 6, col)};
}

// A small candidate region on one finder (pixels), along the symbol's rows as the code search's
// regions lie: the first scan runs along the finder's middle row.
Region CandidateAround(const testkit::Scene& s, int row, int col) {
  const testkit::Point c[4] = {s.ModuleCentre(row + 1, col + 1), s.ModuleCentre(row + 1, col + 5),
                               s.ModuleCentre(row + 5, col + 5), s.ModuleCentre(row + 5, col + 1)};
  Region r;
  for (int k = 0; k < 4; ++k) r.corner[k] = Point{static_cast<int>(c[k].x), static_cast<int>(c[k].y)};
  return r;
}

TEST(QrFinder, SceneFindersAreMeasuredAtTheirModuleCentresFromAnyFirstFinder) {
  const FinderScene rows[] = {
      {2, 4.0, 0, 0, 0, 0.6, false},   {3, 3.5, 30, 0, 0, 0.7, false},  {5, 3.0, 90, 0, 15, 0.6, false},
      {4, 3.3, 180, 10, 0, 0.8, false}, {7, 3.0, 200, 15, 15, 0.6, false}, {3, 4.0, 20, 0, 0, 0.7, true},
      {10, 2.5, 45, 0, 0, 1.0, false}, {6, 3.0, 270, 20, 0, 0.6, false},
  };
  auto searcher = std::make_unique<QRFinderSearcher>();
  for (const FinderScene& r : rows) {
    testkit::Scene s = Render(r);
    ASSERT_TRUE(s.ok) << s.error;
    const GrayImage image = Image(s.frame.pixels);
    const int n = s.rows;
    const int starts[3][2] = {{0, 0}, {0, n - 7}, {n - 7, 0}};  // top-left, top-right, bottom-left
    for (const auto& start : starts) {
      SCOPED_TRACE(testing::Message() << "version " << r.version << " angle " << r.angle << " tilt " << r.tiltX << "/"
                                      << r.tiltY << (r.invert ? " inverted" : "") << ", first finder at row "
                                      << start[0] << " column " << start[1]);
      QRFinderRegion found[3];
      auto finders = StackInterface<QRFinderRegion>::Over(found, 3);
      bool light = !r.invert;
      ASSERT_TRUE(searcher->Start(image, CandidateAround(s, start[0], start[1]), true, true, finders, light));
      EXPECT_EQ(light, r.invert);
      ASSERT_EQ(finders.Count(), 3u);
      QRFinderGroup groupStorage[2];
      auto groups = StackInterface<QRFinderGroup>::Over(groupStorage, 2);
      ASSERT_TRUE(QRFinderSearcher::CalcFinderPosition(finders, groups));
      ASSERT_EQ(groups.Count(), 1u);
      const QRFinderRegion* roles[3] = {groups[0].topLeft, groups[0].topRight, groups[0].bottomLeft};
      for (int f = 0; f < 3; ++f) {
        ASSERT_NE(roles[f], nullptr);
        const auto expected = FinderCorners(s, starts[f][0], starts[f][1]);
        for (int k = 0; k < 4; ++k) {
          EXPECT_LT(Distance256(roles[f]->region.corner[k], expected[k]), 0.5 * r.module + 1.0)
              << "finder " << f << " corner " << k;
        }
        EXPECT_GT(roles[f]->measure, 200) << "finder " << f;
      }
    }
  }
}

bool SameRegion(const QRFinderRegion& a, const QRFinderRegion& b) {
  for (int k = 0; k < 4; ++k) {
    if (!(a.region.corner[k] == b.region.corner[k]) || !(a.sideMidpoint[k] == b.sideMidpoint[k])) return false;
  }
  return a.measure == b.measure && a.centre == b.centre && a.dark == b.dark && a.light == b.light &&
         a.negative == b.negative;
}

TEST(QrFinder, CrossingScansStopEarlyWithoutChangingAFinder) {
  // Crossing scans stop reading a line once no crossing can lie near the last one (or around the
  // line's middle): every finder search, found or not, ends as with whole lines.
  auto fast = std::make_unique<QRFinderSearcher>();
  auto whole = std::make_unique<QRFinderSearcher>();
  whole->stopScansEarly = false;
  std::mt19937 rng(31);
  int found = 0;
  for (int trial = 0; trial < 40; ++trial) {
    const FinderScene r{static_cast<int>(rng() % 10 + 1), 2.0 + (rng() % 40) / 10.0, static_cast<double>(rng() % 360),
                        static_cast<double>(rng() % 21), static_cast<double>(rng() % 21), 0.4 + (rng() % 8) / 10.0,
                        rng() % 4 == 0};
    testkit::Scene s = Render(r);
    if (!s.ok) continue;
    const GrayImage image = Image(s.frame.pixels);
    const int n = s.rows;
    std::vector<Region> candidates = {CandidateAround(s, 0, 0), CandidateAround(s, 0, n - 7), CandidateAround(s, n - 7, 0)};
    for (int k = 0; k < 6; ++k) {  // anywhere: data, quiet zone, background
      const int x = static_cast<int>(rng() % (kW - 40)), y = static_cast<int>(rng() % (kH - 40)), w = 8 + rng() % 30;
      candidates.push_back(Region{{Point{x, y}, Point{x + w, y}, Point{x + w, y + w}, Point{x, y + w}}});
    }
    for (const Region& c : candidates) {
      QRFinderRegion a[3], b[3];
      auto fa = StackInterface<QRFinderRegion>::Over(a, 3), fb = StackInterface<QRFinderRegion>::Over(b, 3);
      bool la = false, lb = false;
      const bool oka = fast->Start(image, c, true, true, fa, la), okb = whole->Start(image, c, true, true, fb, lb);
      ASSERT_EQ(oka, okb) << "trial " << trial;
      ASSERT_EQ(fa.Count(), fb.Count()) << "trial " << trial;
      if (oka) {
        EXPECT_EQ(la, lb);
      }
      for (unsigned i = 0; i < fa.Count(); ++i) EXPECT_TRUE(SameRegion(fa[i], fb[i])) << "trial " << trial << " finder " << i;
      found += oka ? static_cast<int>(fa.Count()) : 0;
    }
  }
  EXPECT_GT(found, 150);
}

// A synthetic frame: light background, dark finders drawn module by module.
struct Canvas {
  std::vector<std::uint16_t> pixels = std::vector<std::uint16_t>(kW * kH, 900);
  void Fill(int x0, int y0, int x1, int y1, std::uint16_t v) {
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) pixels[static_cast<std::size_t>(y) * kW + x] = v;
    }
  }
  // A finder of m-pixel modules with its top-left pixel at (x, y).
  void Finder(int x, int y, int m) {
    Fill(x, y, x + 7 * m, y + 7 * m, 100);
    Fill(x + m, y + m, x + 6 * m, y + 6 * m, 900);
    Fill(x + 2 * m, y + 2 * m, x + 5 * m, y + 5 * m, 100);
  }
};

// The 1:1:3:1:1 test as first written, in 64 bits.
bool PlainIsFinderPattern(const PartialScanElement* e) {
  std::int64_t pixels = 0;
  for (int i = 0; i < 5; ++i) pixels += e[i].length;
  std::int64_t w[5];
  for (int i = 0; i < 5; ++i) w[i] = pixels >= 15 ? e[i].end - e[i].begin : e[i].weight;
  const std::int64_t s = w[0] + w[2] + w[4], wv = w[1] + w[3], o = w[0] + w[1] + w[3] + w[4];
  return s / 20 <= w[0] && w[0] <= s * 4 / 10 && s / 20 <= w[4] && w[4] <= s * 4 / 10 && s * 4 / 10 <= w[2] &&
         w[2] <= s * 8 / 10 && wv / 4 <= w[1] && w[1] <= wv && wv / 4 <= w[3] && w[3] <= wv && o / 4 <= w[0] + w[1] &&
         w[0] + w[1] <= o * 6 / 8 && o / 4 <= w[3] + w[4] && w[3] + w[4] <= o * 6 / 8;
}

TEST(QrFinder, FinderPatternTestEqualsTheWideForm) {
  // Windows near 1:1:3:1:1 and far from it, wide (positions up to a 4096-sample line's
  // 2 * 4096^2) and narrow (judged on weights up to 255 * 15 * 8190).
  std::mt19937 rng(8);
  QRFinderPartialScanData window;
  int passed = 0;
  for (int trial = 0; trial < 200000; ++trial) {
    const bool narrow = trial % 2 == 0;
    const std::int32_t unit = narrow ? static_cast<std::int32_t>(rng() % 8190 + 1)
                                     : static_cast<std::int32_t>(rng() % (2 * 4096 * 4096 / 8) + 1);
    const int ratio[5] = {1, 1, 3, 1, 1};
    std::int32_t at = static_cast<std::int32_t>(rng() % 1000);
    for (int i = 0; i < 5; ++i) {
      PartialScanElement& e = window.elements[i];
      const std::int64_t jitter = static_cast<std::int64_t>(unit) * (static_cast<int>(rng() % 9) - 4) / 8;
      std::int64_t width = static_cast<std::int64_t>(unit) * ratio[i] + jitter;
      if (width < 0) width = 0;
      if (narrow && width > 15 * 8190 / 3) width = 15 * 8190 / 3;
      e.begin = at;
      e.end = at + static_cast<std::int32_t>(width);
      at = e.end;
      e.length = narrow ? 2 : 40;
      e.weight = narrow ? static_cast<std::int32_t>(rng() % 256) * static_cast<std::int32_t>(width) + 1 : 1;
    }
    const bool expected = PlainIsFinderPattern(window.elements);
    ASSERT_EQ(window.IsFinderPattern(), expected) << "trial " << trial;
    passed += expected ? 1 : 0;
  }
  EXPECT_GT(passed, 1000);
  EXPECT_LT(passed, 190000);
}

TEST(QrFinder, CentreSquareSplitByALightLineNeedsTheMergeRetry) {
  // Window level: dark 8, light 8, dark 11, light 2, dark 11, light 8, dark 8, light 8 (pixels).
  auto line = std::make_unique<QRFinderSearcher::ScannedLine>();
  const int widths[] = {30, 8, 8, 11, 2, 11, 8, 8, 30, 8};
  std::int32_t at = 0;
  line->count = 0;
  for (int i = 0; i < 10; ++i) {
    const bool bright = i % 2 == 0;
    line->elements[line->count++] = ScanElement{bright, bright ? 900 : 100, at * 256, (at + widths[i]) * 256, widths[i]};
    at += widths[i];
  }
  line->segment = LineSegment{Point{0, 10}, Point{at, 10}};
  FinderRealLineSegment crossing;
  EXPECT_FALSE(QRFinderSearcher::CalcFinderRealLineSegment(*line, 1, false, crossing));
  ASSERT_TRUE(QRFinderSearcher::CalcFinderRealLineSegment(*line, 1, true, crossing));
  EXPECT_TRUE(crossing.noise);
  EXPECT_FALSE(crossing.firstLight);
  EXPECT_EQ(crossing.elements[2].end - crossing.elements[2].begin, 24 * 256);  // the three parts as one

  // Frame level: a finder whose centre square a thin vertical light line splits. A horizontal
  // first scan crosses the line and finds nothing; a vertical one finds the finder, its
  // perpendicular and side scans merging across the line.
  Canvas c;
  const int m = 8, x0 = 200, y0 = 150;
  c.Finder(x0, y0, m);
  c.Fill(x0 + 3 * m + 3, y0 + 2 * m, x0 + 3 * m + 5, y0 + 5 * m, 900);
  const GrayImage image = Image(c.pixels);
  auto searcher = std::make_unique<QRFinderSearcher>();
  QRFinderRegion region;
  bool light = true;
  EXPECT_FALSE(searcher->Start(image, LineSegment{Point{100, y0 + 7 * m / 2}, Point{400, y0 + 7 * m / 2}}, true, false,
                               region, light));
  ASSERT_TRUE(searcher->Start(image, LineSegment{Point{x0 + 3 * m, 60}, Point{x0 + 3 * m, 400}}, true, false, region,
                              light));
  EXPECT_FALSE(light);
  const double lo = 0.5 * m, hi = 6.5 * m;
  const testkit::Point expected[4] = {{x0 + lo, y0 + lo}, {x0 + hi, y0 + lo}, {x0 + hi, y0 + hi}, {x0 + lo, y0 + hi}};
  for (int k = 0; k < 4; ++k) {
    double best = 1e9;
    for (const auto& e : expected) best = std::min(best, Distance256(region.region.corner[k], e));
    EXPECT_LT(best, 1.5) << "corner " << k;
  }
}

TEST(QrFinder, CentreBlobIsTheMeanOfItsPixelsAndFailsAtTheGridBorder) {
  auto centre = std::make_unique<CalcCenterBlackPointSubroutine>();
  Canvas c;
  c.Fill(100, 100, 109, 109, 100);  // a dark 9 x 9 square, middle (104, 104)
  const GrayImage image = Image(c.pixels);
  Point p;
  ASSERT_TRUE(centre->Start(image, Rectangle{90, 90, 120, 120}, 500, false, p));
  EXPECT_EQ(p.x, 104 * 256);
  EXPECT_EQ(p.y, 104 * 256);
  // A wider rectangle samples every other pixel and still finds the middle.
  ASSERT_TRUE(centre->Start(image, Rectangle{70, 70, 140, 140}, 500, false, p));
  EXPECT_NEAR(p.x / 256.0, 104, 1.0);
  EXPECT_FALSE(centre->Start(image, Rectangle{101, 95, 115, 115}, 500, false, p));  // the blob reaches the border
  // A light centre counts light points but grows only through dark ones: the seed stays alone.
  Canvas d;
  d.Fill(0, 0, kW, kH, 100);
  d.Fill(100, 100, 109, 109, 900);
  const GrayImage negative = Image(d.pixels);
  ASSERT_TRUE(centre->Start(negative, Rectangle{90, 90, 120, 120}, 500, true, p));
  EXPECT_EQ(p.x, 105 * 256);
  EXPECT_EQ(p.y, 105 * 256);
}

TEST(QrFinder, SideLineRunsFitTheBarsAndStopPastThirtyTwoCrossings) {
  // Vertical bars of a 1:1:3:1:1 crossing, m = 6 pixels, between x = 100 and 142; scan lines run
  // across them one pixel apart.
  const int m = 6, x0 = 100, yc = 240;
  auto runs = [&](int height, Line& startSide, Line& endSide, Point& startMid, Point& endMid, int faint = 0) {
    Canvas c;
    c.Fill(x0, yc - height / 2, x0 + 7 * m, yc + height / 2, 100);
    c.Fill(x0 + m, yc - height / 2, x0 + 2 * m, yc + height / 2, 900);
    c.Fill(x0 + 5 * m, yc - height / 2, x0 + 6 * m, yc + height / 2, 900);
    // Above them, a faint copy three pixels to the right: the blurred edge of a neighbour.
    const int top = yc - height / 2, x1 = x0 + 3;
    c.Fill(x1, top - faint, x1 + 7 * m, top, 560);
    c.Fill(x1 + m, top - faint, x1 + 2 * m, top, 900);
    c.Fill(x1 + 5 * m, top - faint, x1 + 6 * m, top, 900);
    const GrayImage image = Image(c.pixels);
    auto searcher = std::make_unique<QRFinderSearcher>();
    Line reference, bound1, bound2, scan;
    Geometry::CalcLine(Point{(x0 + 7 * m / 2) * 256, 0}, Point{(x0 + 7 * m / 2) * 256, 256}, reference);
    Geometry::CalcLine(Point{x0 - 3 * m, 0}, Point{x0 - 3 * m, 1}, bound1);
    Geometry::CalcLine(Point{x0 + 10 * m, 0}, Point{x0 + 10 * m, 1}, bound2);
    Geometry::CalcLine(Point{0, yc}, Point{1, yc}, scan);
    std::int32_t measure = 0;
    const bool ok = searcher->CalcFinderSideLines(image, reference, bound1, bound2, scan, Vector{0, 1}, false,
                                                  startSide, endSide, startMid, endMid, measure);
    if (ok) {
      EXPECT_GT(measure, 600);
    }
    return ok;
  };
  Line startSide, endSide;
  Point startMid, endMid;
  ASSERT_TRUE(runs(20, startSide, endSide, startMid, endMid));
  // The sides run through the middles of the outer bars.
  EXPECT_NEAR(Geometry::Abscissa(startSide, yc * 256) / 256.0, x0 + m / 2.0, 1.0);
  EXPECT_NEAR(Geometry::Abscissa(endSide, yc * 256) / 256.0, x0 + 6.5 * m, 1.0);
  EXPECT_NEAR(startMid.x / 256.0, x0 + m / 2.0, 1.0);
  EXPECT_NEAR(endMid.y / 256.0, yc, 2.0);
  // Thirty-two crossings fill the point stores; one more rejects the finder.
  EXPECT_TRUE(runs(30, startSide, endSide, startMid, endMid));
  EXPECT_FALSE(runs(60, startSide, endSide, startMid, endMid));
  EXPECT_FALSE(runs(2, startSide, endSide, startMid, endMid));  // under four crossings
  // Weak crossings chained on by the run stay out of the fit.
  ASSERT_TRUE(runs(20, startSide, endSide, startMid, endMid, 6));
  // (Pixel x covers x - 0.5 to x + 0.5: the first bar's middle is x0 + m / 2 - 0.5.)
  for (int y : {yc - 40, yc + 40}) {
    EXPECT_NEAR(Geometry::Abscissa(startSide, y * 256) / 256.0, x0 + m / 2.0 - 0.5, 0.25) << y;
    EXPECT_NEAR(Geometry::Abscissa(endSide, y * 256) / 256.0, x0 + 6.5 * m - 0.5, 0.25) << y;
  }
}

// Where the edge line crosses the symbol-space ray from (u0, v0) in steps of (du, dv) modules.
double EdgeOffset(const testkit::Scene& s, const Line& edge, double u0, double v0, double du, double dv) {
  auto side = [&](double d) {
    const testkit::Point p = s.ToFrame(u0 + d * du, v0 + d * dv);
    return static_cast<double>(edge.a) * p.x + static_cast<double>(edge.b) * p.y + edge.c;
  };
  const double first = side(-10);
  for (double d = -10; d < 120; d += 0.05) {
    if ((side(d) > 0) != (first > 0)) return d;
  }
  return 1e9;
}

TEST(QrFinder, EdgeSweepStopsBeyondTheSymbolOrAtTheFrame) {
  const FinderScene rows[] = {{4, 4.0, 0, 0, 0, 0.6, false}, {6, 3.0, 30, 0, 0, 0.6, false},
                              {3, 4.0, 200, 10, 10, 0.7, true}};
  auto edges = std::make_unique<QRCodeEdgeSearcher>();
  for (const FinderScene& r : rows) {
    SCOPED_TRACE(testing::Message() << "version " << r.version << " angle " << r.angle);
    testkit::Scene s = Render(r);
    ASSERT_TRUE(s.ok) << s.error;
    const GrayImage image = Image(s.frame.pixels);
    const auto c = FinderCorners(s, 0, 0);
    Region finder;
    for (int k = 0; k < 4; ++k) finder.corner[k] = Point{static_cast<int>(c[k].x * 256), static_cast<int>(c[k].y * 256)};
    Line right, down;
    ASSERT_TRUE(edges->Start(image, finder, right, down));
    // The symbol ends at W (H) modules; the sweep stops five half-module steps later, inside the
    // four-module quiet zone.
    const double n = s.symbol_width;
    const double r1 = EdgeOffset(s, right, 0, 3.5, 1, 0) - n;
    const double r2 = EdgeOffset(s, down, 3.5, 0, 0, 1) - n;
    EXPECT_GE(r1, 1);
    EXPECT_LE(r1, 4);
    EXPECT_GE(r2, 1);
    EXPECT_LE(r2, 4);
  }
  // Texture that runs to the frame's right border: the sweep stops at the segment that would
  // leave the frame.
  Canvas c;
  const int m = 6, x0 = 100, y0 = 200;
  c.Finder(x0, y0, m);
  for (int y = y0 - m; y < y0 + 16 * m; y += m) {
    for (int x = x0 + 8 * m + ((y - y0) / m % 2) * m; x + m <= kW; x += 2 * m) c.Fill(x, y, x + m, y + m, 100);
  }
  const GrayImage image = Image(c.pixels);
  const double lo = 0.5 * m, hi = 6.5 * m;
  Region finder;
  finder.corner[0] = Point{static_cast<int>((x0 + lo) * 256), static_cast<int>((y0 + lo) * 256)};
  finder.corner[1] = Point{static_cast<int>((x0 + hi) * 256), static_cast<int>((y0 + lo) * 256)};
  finder.corner[2] = Point{static_cast<int>((x0 + hi) * 256), static_cast<int>((y0 + hi) * 256)};
  finder.corner[3] = Point{static_cast<int>((x0 + lo) * 256), static_cast<int>((y0 + hi) * 256)};
  Line edge;
  ASSERT_TRUE(edges->Start(image, finder, QRCodeEdgeSearcher::kDirection1, edge));
  const double x = Geometry::Abscissa(edge, y0 + 3 * m);
  EXPECT_GT(x, kW - 2);
  EXPECT_LE(x, kW + 4);
}

QRFinderRegion SquareFinder(int cx, int cy, int half, int turn) {
  QRFinderRegion f{};
  f.region.corner[0] = Point{(cx - half) * 256, (cy - half) * 256};
  f.region.corner[1] = Point{(cx + half) * 256, (cy - half) * 256};
  f.region.corner[2] = Point{(cx + half) * 256, (cy + half) * 256};
  f.region.corner[3] = Point{(cx - half) * 256, (cy + half) * 256};
  f.centre = Point{cx * 256, cy * 256};
  f.Rotate(turn);
  return f;
}

TEST(QrFinder, RolesTurnClockwiseAndTwoFindersOfferBothReadings) {
  // Three finders in any order and corner numbering: top-left, top-right, bottom-left turn
  // clockwise on the frame; a transposed arrangement exchanges top-right and bottom-left.
  const int tl[2] = {100, 100}, tr[2] = {300, 110}, bl[2] = {95, 290};
  for (int turn = 0; turn < 4; ++turn) {
    for (bool transposed : {false, true}) {
      const int (*at[3])[2] = {&tl, &tr, &bl};
      QRFinderRegion found[3];
      auto finders = StackInterface<QRFinderRegion>::Over(found, 3);
      for (int i = 0; i < 3; ++i) {
        const int* p = *at[(i + turn) % 3];
        const int x = transposed ? p[1] : p[0], y = transposed ? p[0] : p[1];
        finders.Push(SquareFinder(x, y, 20, turn));
      }
      QRFinderGroup storage[2];
      auto groups = StackInterface<QRFinderGroup>::Over(storage, 2);
      ASSERT_TRUE(QRFinderSearcher::CalcFinderPosition(finders, groups));
      ASSERT_EQ(groups.Count(), 1u);
      const QRFinderGroup& g = groups[0];
      const int(&expectTr)[2] = transposed ? bl : tr;
      const int(&expectBl)[2] = transposed ? tr : bl;
      EXPECT_EQ(g.topLeft->centre.x / 256, tl[transposed ? 1 : 0]);
      EXPECT_EQ(g.topRight->centre.x / 256, transposed ? expectTr[1] : expectTr[0]);
      EXPECT_EQ(g.bottomLeft->centre.y / 256, transposed ? expectBl[0] : expectBl[1]);
      // Normalised: corner 0 of the top-left finder is its corner farthest from the others.
      EXPECT_LT(g.topLeft->region.corner[0].x, g.topLeft->centre.x);
    }
  }
  // Two finders side by side: both interpretations, the pair as top-left/top-right and as
  // top-left/bottom-left. With the other finder behind the first one's back sides: no grouping.
  struct Pair {
    QRFinderRegion found[3];
    QRFinderGroup storage[2];
    StackInterface<QRFinderGroup> groups = StackInterface<QRFinderGroup>::Over(storage, 2);
    bool Group(int x1, int x2) {
      auto finders = StackInterface<QRFinderRegion>::Over(found, 3);
      finders.Push(SquareFinder(x1, 300, 20, 0));
      finders.Push(SquareFinder(x2, 300, 20, 0));
      return QRFinderSearcher::CalcFinderPosition(finders, groups);
    }
  };
  Pair beside;
  ASSERT_TRUE(beside.Group(100, 300));
  ASSERT_EQ(beside.groups.Count(), 2u);
  EXPECT_NE(beside.groups[0].topRight, nullptr);
  EXPECT_EQ(beside.groups[0].bottomLeft, nullptr);
  EXPECT_EQ(beside.groups[1].topRight, nullptr);
  EXPECT_NE(beside.groups[1].bottomLeft, nullptr);
  EXPECT_EQ(beside.groups[0].topLeft->centre.x, beside.groups[1].bottomLeft->centre.x);
  Pair behind;
  EXPECT_FALSE(behind.Group(300, 100));
}

TEST(QrFinder, SearchedRegionsStackRecordsTwoHundredFiftySixFinders) {
  auto stack = std::make_unique<QRFinderRegionStack>();
  for (int i = 0; i < 257; ++i) {
    const bool pushed = stack->stack.Push(SquareFinder(10 + (i % 16) * 40, 10 + (i / 16) * 40, 10, 0));
    EXPECT_EQ(pushed, i < 256) << i;
  }
  EXPECT_EQ(stack->stack.Count(), 256u);
  EXPECT_TRUE(stack->IsIncluded(Point{10 * 256, 10 * 256}));
  EXPECT_TRUE(stack->IsIncluded(Point{(10 + 15 * 40) * 256, (10 + 15 * 40) * 256}));
  EXPECT_FALSE(stack->IsIncluded(Point{(10 + 0 * 40) * 256, (10 + 16 * 40) * 256}));  // the 257th
}

}  // namespace
}  // namespace qr_finder_test
}  // namespace DEC2DZarn
