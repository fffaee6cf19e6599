#include "engine/edge_group_searcher.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "support/scene.h"

namespace DEC2DZarn {
namespace edge_group_searcher_test {
namespace {

struct Scene {
  std::vector<std::uint16_t> pixels = std::vector<std::uint16_t>(200 * 200, 800);
  void Fill(int left, int top, int right, int bottom) {
    for (int y = top; y <= bottom; ++y)
      for (int x = left; x <= right; ++x) pixels[y * 200 + x] = 100;
  }
  GrayImage Image() { return GrayImage{200, 200, 200, pixels.data(), nullptr}; }
};

struct Walk {
  std::unique_ptr<ScanMap> current = std::make_unique<ScanMap>();
  std::unique_ptr<ScanMap> next = std::make_unique<ScanMap>();
  EdgeGroupSearcher searchers[4];
  EdgeGroupSearcher* freeSlots[4];
  EdgeGroupSearcher::FreeList freeList = EdgeGroupSearcher::FreeList::Over(freeSlots, 4);
  EdgeGroup2 group{};
  int result = -1;

  // Rings around (cx, cy); one searcher started on the seed cell and run on its first piece.
  bool Run(const GrayImage& image, int cx, int cy, int radius, int nextRadius, int seedX, int seedY) {
    current->Reset(cx, cy, radius);
    next->Reset(cx, cy, nextRadius);
    tracer.Place(image, seedX, seedY, 1, ThresholdCalculator::kNoiseReduction);
    if (tracer.pattern == 0 || tracer.pattern == 15) return false;
    searchers[0].Initialize(tracer, EdgeGroupSearcher::kRoot0);
    return searchers[0].CalcEdgeGroup(image, *current, *next, tracer, 0, result, group, freeList);
  }
  EdgeTracer tracer;
};

TEST(EdgeGroupSearcher, ContourBetweenTwoRingsClosesOnTheFirstArm) {
  Scene scene;
  scene.Fill(100, 100, 119, 119);
  const GrayImage image = scene.Image();
  Walk w;
  // The current ring touches the square's left side in the seed cell only.
  ASSERT_TRUE(w.Run(image, 59, 110, 40, 100, 99, 110));
  const EdgeGroup2& group = w.group;
  EXPECT_EQ(w.result, EdgeGroupSearcher::kClosed);
  EXPECT_TRUE(group.inside);
  EXPECT_FALSE(group.flat);
  EXPECT_NEAR(group.leftmost.x, 99, 1);
  EXPECT_NEAR(group.rightmost.x, 119, 1);
  EXPECT_NEAR(group.topmost.y, 99, 1);
  EXPECT_NEAR(group.bottommost.y, 119, 1);
  EXPECT_NEAR(group.centre.x, 109, 1);
  EXPECT_NEAR(group.centre.y, 109, 1);
  EXPECT_EQ(w.freeList.Count(), 1u);  // the closed searcher went back to the free list
  EXPECT_EQ(w.searchers[0].arm[1].pixel, w.tracer.pixel.pixel);  // arm 1 never ran
}

TEST(EdgeGroupSearcher, ContourAcrossTheNextRingParksBothArms) {
  Scene scene;
  scene.Fill(100, 100, 159, 119);
  const GrayImage image = scene.Image();
  Walk w;
  ASSERT_TRUE(w.Run(image, 59, 110, 40, 80, 99, 110));  // the next ring crosses the bar at x = 139
  EXPECT_EQ(w.result, EdgeGroupSearcher::kOpen);
  int parked = 0;
  for (EdgeGroupSearcher* p : w.next->parked) parked += p == &w.searchers[0] ? 1 : 0;
  EXPECT_EQ(parked, 2);
}

TEST(EdgeGroupSearcher, MarginEndsTheGroup) {
  Scene scene;
  scene.Fill(3, 80, 40, 120);
  const GrayImage image = scene.Image();
  Walk w;
  ASSERT_TRUE(w.Run(image, 0, 100, 40, 100, 40, 100));
  EXPECT_EQ(w.result, EdgeGroupSearcher::kAtMargin);
  EXPECT_FALSE(w.searchers[0].group.inside);
}

// Counting a cell one move past the last counted one compares only the extremes the move can
// better; the full count is the oracle. Random walks of steps 1 to 3 from a seed, some after a
// join composed another group in, must leave every extreme and sum as the full count does.
TEST(EdgeGroupSearcher, CountingAfterAMoveEqualsTheFullCount) {
  std::mt19937 random(21);
  auto same = [](const EdgeGroupSearcher& a, const EdgeGroupSearcher& b) {
    const EdgeGroup2 &g = a.group, &h = b.group;
    const Point* p[8] = {&g.rightmost, &g.leftmost, &g.bottommost, &g.topmost,
                         &g.bottomRight, &g.topLeft, &g.topRight, &g.bottomLeft};
    const Point* q[8] = {&h.rightmost, &h.leftmost, &h.bottommost, &h.topmost,
                         &h.bottomRight, &h.topLeft, &h.topRight, &h.bottomLeft};
    for (int i = 0; i < 8; ++i) {
      if (*p[i] != *q[i]) return false;
    }
    return a.sumX == b.sumX && a.sumY == b.sumY && a.sumContrast == b.sumContrast && a.count == b.count;
  };
  for (int trial = 0; trial < 3000; ++trial) {
    const int step = 1 + static_cast<int>(random() % 3);
    Point at{static_cast<int>(random() % 64), static_cast<int>(random() % 64)};
    EdgeGroupSearcher plain, fast;
    plain.group = EdgeGroup2{};
    EdgeGroup2& g = plain.group;
    g.rightmost = g.leftmost = g.bottommost = g.topmost = at;
    g.bottomRight = g.topLeft = g.topRight = g.bottomLeft = g.centre = at;
    plain.sumX = at.x;
    plain.sumY = at.y;
    plain.sumContrast = 0;
    plain.count = 1;
    if (trial % 3 == 0) {  // a joined group: its extremes anywhere around
      EdgeGroup2 other = g;
      Point* o[8] = {&other.rightmost, &other.leftmost, &other.bottommost, &other.topmost,
                     &other.bottomRight, &other.topLeft, &other.topRight, &other.bottomLeft};
      for (Point* q : o) *q = Point{at.x + static_cast<int>(random() % 9) - 4, at.y + static_cast<int>(random() % 9) - 4};
      plain.group.Compose(other);
    }
    fast = plain;
    for (int i = 0; i < 200; ++i) {
      const int move = static_cast<int>(random() % 4);  // 0 down, 1 left, 2 up, 3 right
      at.x += move == 3 ? step : (move == 1 ? -step : 0);
      at.y += move == 0 ? step : (move == 2 ? -step : 0);
      const unsigned contrast = random() % 500;
      plain.Count(at.x, at.y, contrast);
      if (i == 0) {
        fast.Count(at.x, at.y, contrast);
      } else {
        fast.CountAfter(move, at.x, at.y, contrast);
      }
      ASSERT_TRUE(same(fast, plain)) << "trial " << trial << " move " << i;
    }
  }
}

namespace reference {

// The marching-squares step as a plain switch (down 0, left 1, up 2, right 3; 4 to 7 the roots).
int NextMove(int p, int d) {
  switch (p) {
    case 1: case 14: return (d == 1 || d == 5) ? 0 : 3;
    case 2: case 13: return (d == 2 || d == 5) ? 1 : 0;
    case 3: case 12: return (d == 1 || d == 5) ? 1 : 3;
    case 4: case 11: return (d == 0 || d == 5) ? 3 : 2;
    case 5: case 10: return (d == 0 || d == 5) ? 0 : 2;
    case 7: case 8: return (d == 0 || d == 5) ? 1 : 2;
    case 6: return (d == 0 || d == 5) ? 1 : (d == 1 || d == 7) ? 0 : (d == 2 || d == 6) ? 3 : 2;
    case 9: return (d == 0 || d == 5) ? 3 : (d == 1 || d == 4) ? 2 : (d == 2 || d == 7) ? 1 : 0;
    default: return -1;
  }
}

}  // namespace reference

// Both arms of a contour from the top margin to the bottom one, on wiggly edges that take every
// move: the group's extremes and sums equal those of a plain walk that counts each cell in full.
TEST(EdgeGroupSearcher, WalkToTheMarginCountsAsThePlainWalk) {
  std::mt19937 random(8);
  int walked = 0;
  for (int scene = 0; scene < 40; ++scene) {
    Scene s;
    int b = 100;
    for (int y = 0; y < 200; ++y) {
      b += static_cast<int>(random() % 7) - 3;
      b = b < 60 ? 60 : (b > 140 ? 140 : b);
      for (int x = 0; x < b; ++x) s.pixels[y * 200 + x] = 100;
    }
    const GrayImage image = s.Image();
    Walk w;
    bool ran = false;
    int seedX = 0;
    for (seedX = 50; seedX < 150 && !ran; ++seedX) ran = w.Run(image, -1000, -1000, 1, 2, seedX, 100);
    ASSERT_TRUE(ran) << "scene " << scene;
    ASSERT_EQ(w.result, EdgeGroupSearcher::kAtMargin) << "scene " << scene;
    EdgeGroupSearcher plain;
    plain.Initialize(w.tracer, EdgeGroupSearcher::kRoot0);
    for (int d0 : {4, 5}) {
      EdgeTracer t = w.tracer;
      int d = d0;
      for (;;) {
        const int move = reference::NextMove(t.pattern, d);
        ASSERT_GE(move, 0) << "scene " << scene;
        switch (move) {
          case 0: t.MoveDown(image); break;
          case 1: t.MoveLeft(image); break;
          case 2: t.MoveUp(image); break;
          default: t.MoveRight(image); break;
        }
        d = move;
        if (t.x < 9 || t.x > 190 || t.y < 9 || t.y > 190) break;
        plain.Count(t.x, t.y, EdgeGroupSearcher::CellContrast(t));
        ++walked;
      }
    }
    const EdgeGroup2 &g = w.searchers[0].group, &h = plain.group;
    EXPECT_EQ(g.rightmost, h.rightmost) << "scene " << scene;
    EXPECT_EQ(g.leftmost, h.leftmost) << "scene " << scene;
    EXPECT_EQ(g.bottommost, h.bottommost) << "scene " << scene;
    EXPECT_EQ(g.topmost, h.topmost) << "scene " << scene;
    EXPECT_EQ(g.bottomRight, h.bottomRight) << "scene " << scene;
    EXPECT_EQ(g.topLeft, h.topLeft) << "scene " << scene;
    EXPECT_EQ(g.topRight, h.topRight) << "scene " << scene;
    EXPECT_EQ(g.bottomLeft, h.bottomLeft) << "scene " << scene;
    EXPECT_EQ(w.searchers[0].sumX, plain.sumX) << "scene " << scene;
    EXPECT_EQ(w.searchers[0].sumY, plain.sumY) << "scene " << scene;
    EXPECT_EQ(w.searchers[0].sumContrast, plain.sumContrast) << "scene " << scene;
    EXPECT_EQ(w.searchers[0].count, plain.count) << "scene " << scene;
  }
  EXPECT_GT(walked, 40 * 150);  // both arms reach the margins: whole contours were compared
}

// A ring scan as the search runs it: the cells of each ring in turn, a searcher for every new
// contour piece, parked ones resumed, the rings growing outwards about one centre. Everything the
// walks leave is kept for comparison: each call's answer and closed group, and at the end every
// searcher and both maps (searchers as pool indices).
struct RingScan {
  static constexpr int kPool = 256;
  std::unique_ptr<ScanMap> maps[2] = {std::make_unique<ScanMap>(), std::make_unique<ScanMap>()};
  std::unique_ptr<EdgeGroupSearcher[]> pool = std::make_unique<EdgeGroupSearcher[]>(kPool);
  EdgeGroupSearcher* freeSlots[kPool];
  EdgeGroupSearcher::FreeList freeList = EdgeGroupSearcher::FreeList::Over(freeSlots, kPool);
  int used = 0;
  int closed = 0;
  std::vector<std::int64_t> log;

  std::int64_t Index(const EdgeGroupSearcher* p) const { return p == nullptr ? -1 : p - pool.get(); }
  void Note(const EdgeGroup2& g) {
    for (const Point& p : {g.rightmost, g.leftmost, g.bottommost, g.topmost, g.bottomRight, g.topLeft, g.topRight,
                           g.bottomLeft, g.centre}) {
      log.push_back(p.x);
      log.push_back(p.y);
    }
    log.push_back(g.contrast);
    log.push_back(g.flat);
    log.push_back(g.inside);
  }
  void Cell(const GrayImage& image, ScanMap& current, ScanMap& next, int x, int y, int s, bool plain) {
    EdgeTracer tracer;
    tracer.Place(image, x, y, s, s == 2 ? ThresholdCalculator::kWeightedMean : ThresholdCalculator::kNoiseReduction);
    if (tracer.pattern == 0 || tracer.pattern == 15) return;
    const int pieces = (tracer.pattern == 6 || tracer.pattern == 9) ? 2 : 1;
    for (int c = 0; c < pieces; ++c) {
      const int slot = current.Slot(tracer.x, tracer.y, c);
      if (slot < 0) continue;
      EdgeGroupSearcher* searcher;
      if (current.IsVisited(slot)) {
        searcher = current.Parked(slot);
        current.Park(slot, nullptr);
        if (searcher == nullptr) continue;
      } else if (!freeList.IsEmpty()) {
        searcher = freeList.Top();
        freeList.Pop();
        searcher->Initialize(tracer, c == 0 ? EdgeGroupSearcher::kRoot0 : EdgeGroupSearcher::kRoot1);
      } else if (used < kPool) {
        searcher = &pool[used++];
        searcher->Initialize(tracer, c == 0 ? EdgeGroupSearcher::kRoot0 : EdgeGroupSearcher::kRoot1);
      } else {
        continue;
      }
      int result = -1;
      EdgeGroup2 group{};
      const bool walked = searcher->CalcEdgeGroup(image, current, next, tracer, c, result, group, freeList, plain);
      log.push_back(x);
      log.push_back(y);
      log.push_back(Index(searcher));
      log.push_back(walked);
      log.push_back(result);
      if (walked && result == EdgeGroupSearcher::kClosed) {
        Note(group);
        ++closed;
      }
    }
  }
  // Rings from radius first * s, grown by apart * s.
  void Run(const GrayImage& image, Point centre, int s, int first, int apart, bool plain) {
    const Point g{s * (centre.x / s), s * (centre.y / s)};
    ScanMap* current = maps[0].get();
    ScanMap* next = maps[1].get();
    int r = first * s;
    const int grow = apart * s;
    current->Reset(g.x, g.y, r);
    next->Reset(g.x, g.y, r + grow);
    const int w = static_cast<int>(image.width), h = static_cast<int>(image.height);
    for (; r < w + h; r += grow) {
      // The diamond's cells clockwise from its left corner, one step apart along each side.
      for (int side = 0; side < 4; ++side) {
        for (int t = 0; t < r; t += s) {
          const int dx[4] = {-r + t, t, r - t, -t}, dy[4] = {-t, -r + t, t, r - t};
          const int x = g.x + dx[side], y = g.y + dy[side];
          if (x < 9 * s || y < 9 * s || x > w - 9 * s - 1 || y > h - 9 * s - 1) continue;
          Cell(image, *current, *next, x, y, s, plain);
        }
      }
      current->Reset(g.x, g.y, next->radius + grow);
      std::swap(current, next);
    }
  }
  void NoteEnd() {
    for (int i = 0; i < used; ++i) {
      const EdgeGroupSearcher& p = pool[i];
      Note(p.group);
      for (std::int64_t v : {p.sumX, p.sumY, static_cast<std::int64_t>(p.sumContrast), std::int64_t{p.count}}) log.push_back(v);
      for (const EdgeGroupSearcher::Arm& a : p.arm) {
        log.push_back(reinterpret_cast<std::intptr_t>(a.pixel));
        log.push_back(a.direction);
        log.push_back(a.contour);
      }
    }
    for (const auto& m : maps) {
      for (int slot = 0; slot < ScanMap::kSlots; ++slot) {
        log.push_back(m->IsVisited(slot));
        log.push_back(Index(m->Parked(slot)));
      }
    }
  }
};

// The walk that tells ring cells by one distance, spares the ring and margin tests while no ring or
// margin is within reach, offers extremes once a run and writes its arm's fields only where they
// are read, leaves every searcher, group and map as the plain walk that asks both maps and tests
// the margins at each cell: random blobs and blocks, photographed codes tilted and upright, steps
// 1 to 4, rings next to each other, close and far apart.
TEST(EdgeGroupSearcher, RingScanWalksAsThePlainWalk) {
  std::mt19937 random(5);
  std::vector<std::vector<std::uint16_t>> frames;
  for (int k = 0; k < 6; ++k) {
    std::vector<std::uint16_t> f(320 * 240, 800);
    for (int b = 0; b < 40; ++b) {
      const int x0 = static_cast<int>(random() % 320), y0 = static_cast<int>(random() % 240);
      const int rx = 3 + static_cast<int>(random() % 30), ry = 3 + static_cast<int>(random() % 30);
      const std::uint16_t level = static_cast<std::uint16_t>(random() % 2 == 0 ? 100 : 450);
      const bool disc = random() % 2 == 0;
      for (int y = y0 - ry; y <= y0 + ry; ++y) {
        for (int x = x0 - rx; x <= x0 + rx; ++x) {
          if (x < 0 || y < 0 || x >= 320 || y >= 240) continue;
          const double u = double(x - x0) / rx, v = double(y - y0) / ry;
          if (!disc || u * u + v * v <= 1) f[y * 320 + x] = level;
        }
      }
    }
    for (auto& p : f) p = static_cast<std::uint16_t>(p + random() % 60);
    frames.push_back(f);
  }
  // Blocks upright: contours with long straight runs, whose extremes the fast walk offers once a run.
  {
    std::vector<std::uint16_t> f(320 * 240, 700);
    for (int b = 0; b < 30; ++b) {
      const int x0 = static_cast<int>(random() % 320), y0 = static_cast<int>(random() % 240);
      const int x1 = x0 + 2 + static_cast<int>(random() % 90), y1 = y0 + 2 + static_cast<int>(random() % 90);
      const std::uint16_t level = static_cast<std::uint16_t>(random() % 2 == 0 ? 80 : 400);
      for (int y = y0; y < y1 && y < 240; ++y) {
        for (int x = x0; x < x1 && x < 320; ++x) f[y * 320 + x] = level;
      }
    }
    for (auto& p : f) p = static_cast<std::uint16_t>(p + random() % 30);
    frames.push_back(f);
  }
  // Photographed codes, tilted (staircase contours) and upright (straight runs, rings far apart).
  std::vector<std::pair<unsigned, unsigned>> sizes(frames.size(), {320u, 240u});
  for (const testkit::SceneOptions& o : [] {
         testkit::SceneOptions tilted, upright;
         tilted.symbology = BARCODE_QRCODE;
         tilted.data = "RING SCAN 0123456789";
         tilted.module = 4;
         tilted.angle = 17;
         tilted.blur = 0.7;
         tilted.noise = 8;
         upright.symbology = BARCODE_DATAMATRIX;
         upright.data = "UPRIGHT RING SCAN";
         upright.module = 6;
         upright.angle = 0;
         upright.blur = 0.5;
         upright.noise = 4;
         return std::vector<testkit::SceneOptions>{tilted, upright};
       }()) {
    const testkit::Scene scene = testkit::RenderScene(o);
    ASSERT_TRUE(scene.ok) << scene.error;
    frames.push_back(scene.frame.pixels);
    sizes.emplace_back(static_cast<unsigned>(scene.frame.width), static_cast<unsigned>(scene.frame.height));
  }
  int closed = 0, frame = 0;
  for (auto& f : frames) {
    const unsigned w = sizes[static_cast<std::size_t>(frame)].first, h = sizes[static_cast<std::size_t>(frame)].second;
    const GrayImage image{w, h, w, f.data(), nullptr};
    struct Rings {
      int step, first, apart;
    };
    for (const Rings& k : {Rings{1, 8, 16}, Rings{2, 8, 16}, Rings{1, 3, 1}, Rings{1, 5, 2}, Rings{2, 1, 3},
                           Rings{1, 20, 45}, Rings{3, 4, 5}, Rings{4, 2, 9}, Rings{1, 1, 120}}) {
      for (Point centre : {Point{static_cast<int>(w / 2), static_cast<int>(h / 2)}, Point{70, 90}}) {
        auto fast = std::make_unique<RingScan>(), plain = std::make_unique<RingScan>();
        fast->Run(image, centre, k.step, k.first, k.apart, false);
        plain->Run(image, centre, k.step, k.first, k.apart, true);
        closed += plain->closed;
        fast->NoteEnd();
        plain->NoteEnd();
        ASSERT_EQ(fast->log, plain->log)
            << "frame " << frame << " step " << k.step << " rings " << k.first << " + " << k.apart;
      }
    }
    ++frame;
  }
  EXPECT_GT(closed, 100);  // contours closed, parked and joined on the rings: the walks were compared
}

// An arm's heading outside 0 to 7 (none the search sets) walks as the plain walk takes it.
TEST(EdgeGroupSearcher, OddHeadingsWalkAsThePlainWalk) {
  testkit::SceneOptions o;
  o.symbology = BARCODE_QRCODE;
  o.data = "ODD HEADINGS";
  o.module = 5;
  o.angle = 9;
  o.blur = 0.6;
  o.noise = 5;
  const testkit::Scene scene = testkit::RenderScene(o);
  ASSERT_TRUE(scene.ok) << scene.error;
  std::vector<std::uint16_t> pixels = scene.frame.pixels;
  const unsigned w = static_cast<unsigned>(scene.frame.width), h = static_cast<unsigned>(scene.frame.height);
  const GrayImage image{w, h, w, pixels.data(), nullptr};
  const Point centre{static_cast<int>(w / 2), static_cast<int>(h / 2)};
  int walks = 0;
  for (int heading : {-7, -1, 8, 9, 12, 300, 32767}) {
    for (int r = 10; r < 120; r += 7) {
      for (int dy = -r; dy <= r; dy += 3) {
        const int x = centre.x + (r - (dy < 0 ? -dy : dy)), y = centre.y + dy;
        EdgeTracer tracer;
        tracer.Place(image, x, y, 1, ThresholdCalculator::kNoiseReduction);
        if (tracer.pattern == 0 || tracer.pattern == 15) continue;
        RingScan fast, plain;
        for (RingScan* scan : {&fast, &plain}) {
          scan->maps[0]->Reset(centre.x, centre.y, r);
          scan->maps[1]->Reset(centre.x, centre.y, r + 16);
          EdgeGroupSearcher& searcher = scan->pool[0];
          searcher.Initialize(tracer, EdgeGroupSearcher::kRoot0);
          searcher.arm[0].direction = static_cast<std::int16_t>(heading);
          scan->used = 1;
          int result = -1;
          EdgeGroup2 group{};
          const bool walked = searcher.CalcEdgeGroup(image, *scan->maps[0], *scan->maps[1], tracer, 0, result, group,
                                                     scan->freeList, scan == &plain);
          scan->log.push_back(walked);
          scan->log.push_back(result);
          if (walked && result == EdgeGroupSearcher::kClosed) scan->Note(group);
          scan->NoteEnd();
        }
        ASSERT_EQ(fast.log, plain.log) << "heading " << heading << " at " << x << ", " << y;
        ++walks;
      }
    }
  }
  EXPECT_GT(walks, 100);
}

TEST(ScanMap, RingPositions) {
  auto map = std::make_unique<ScanMap>();
  map->Reset(100, 100, 10);
  EXPECT_EQ(map->Slot(90, 100, 0), 0);       // left corner: position 0
  EXPECT_EQ(map->Slot(100, 90, 1), 21);      // top: position 10, piece 1
  EXPECT_EQ(map->Slot(110, 100, 0), 40);     // right: position 20
  EXPECT_EQ(map->Slot(100, 110, 0), 60);     // bottom: position 30
  EXPECT_EQ(map->Slot(100, 100, 0), -1);     // not on the ring
  map->Reset(0, 0, 700);                     // beyond the map's positions
  EXPECT_EQ(map->Slot(-1, 699, 0), 4202);
  EXPECT_EQ(map->Slot(-699, 1, 0), -1);
}

TEST(ScanMap, ResetClearsEverySlotItsRingCanReach) {
  // Reset clears only the slots of its own ring; every cell and piece of the ring must still read
  // unvisited and empty after a map filled throughout, as after a full clear.
  auto map = std::make_unique<ScanMap>();
  EdgeGroupSearcher someone;
  for (int radius : {0, 1, 7, 16, 100, 615, 616, 700}) {
    std::memset(map->visited, 0xFF, sizeof(map->visited));
    for (int slot = 0; slot < ScanMap::kSlots; ++slot) map->Park(slot, &someone);
    map->Reset(320, 240, radius);
    int slots = 0;
    for (int dy = -radius; dy <= radius; ++dy) {
      const int dx = radius - (dy < 0 ? -dy : dy);
      for (int x : {320 - dx, 320 + dx}) {
        for (int piece : {0, 1}) {
          const int slot = map->Slot(x, 240 + dy, piece);
          if (slot < 0) continue;
          ++slots;
          ASSERT_FALSE(map->IsVisited(slot)) << radius << " slot " << slot;
          ASSERT_EQ(map->Parked(slot), nullptr) << radius << " slot " << slot;
        }
      }
    }
    EXPECT_GT(slots, 0) << radius;
  }
}

}  // namespace
}  // namespace edge_group_searcher_test
}  // namespace DEC2DZarn
