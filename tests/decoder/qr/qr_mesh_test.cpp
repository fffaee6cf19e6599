// The alignment-pattern search on drawn module fields, its ring ranks and the far-edge sweep's
// contrast against their first written forms, the decoder's mesh sampling against per-point
// sampling, and the predicted neighbour finder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "core/binarization.h"
#include "core/binary_heap.h"
#include "core/geometry.h"
#include "core/pixel_walk.h"
#include "qr/qr_decoder.h"
#include "qr/qr_finder.h"
#include "qr/qr_mesh.h"

namespace qr_mesh_test {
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

namespace plain {

// The alignment search's cells as first written: sampled every h pixels from three cells before
// the clipped rectangle, binarized by the common method, with the light and dark means' contrast
// taken cell by cell. False where the search refuses the rectangle before measuring.
struct MiniFinderCells {
  int h = 1, originX = 0, originY = 0;
  unsigned cw = 0, ch = 0;
  Point middle{0, 0};
  std::vector<std::uint16_t> lum;  // (cw + 8) x (ch + 8)
  std::vector<bool> light;         // cw x ch, the symbol's sense
  std::int32_t contrast = 0;
};

bool MiniFinderSample(const GrayImage& image, const Rectangle& pixels, bool negative, MiniFinderCells& m) {
  const int larger = std::max(pixels.right - pixels.left, pixels.bottom - pixels.top);
  const int h = larger / 28 > 1 ? larger / 28 : 1;
  Rectangle r = pixels;
  const int w = static_cast<int>(image.width), ht = static_cast<int>(image.height);
  r.left = std::max(r.left, 3 * h);
  r.top = std::max(r.top, 3 * h);
  r.right = std::min(r.right, w - 5 * h - 1);
  r.bottom = std::min(r.bottom, ht - 5 * h - 1);
  if (r.right < r.left || r.bottom < r.top) return false;
  const unsigned cw = static_cast<unsigned>((r.right - r.left) / h + 1), ch = static_cast<unsigned>((r.bottom - r.top) / h + 1);
  if (cw + 8 > QRMiniFinderSearcher::kMaxCells || ch + 8 > QRMiniFinderSearcher::kMaxCells || cw < 3 || ch < 3) return false;
  m.h = h;
  m.originX = r.left - 3 * h;
  m.originY = r.top - 3 * h;
  m.cw = cw;
  m.ch = ch;
  m.middle = Point{(r.left + r.right) * 128, (r.top + r.bottom) * 128};
  m.lum.assign((cw + 8) * (ch + 8), 0);
  for (unsigned y = 0; y < ch + 8; ++y) {
    for (unsigned x = 0; x < cw + 8; ++x) {
      m.lum[x + y * (cw + 8)] = *image.At(m.originX + static_cast<int>(x) * h, m.originY + static_cast<int>(y) * h);
    }
  }
  std::vector<WeightLuminance> weights(70 * 70);
  std::vector<std::uint16_t> gaps(70 * 70);
  std::unique_ptr<bool[]> bits(new bool[cw * ch]());
  auto map = CommonLuminanceMap::Over(m.lum.data(), cw + 8, ch + 8);
  auto weightMap = CommonWeightLuminanceMap::Over(weights.data(), 70, 70);
  auto gapMap = CommonLuminanceMap::Over(gaps.data(), 70, 70);
  auto bitTable = VariableSizeVirtualTable<bool>::Over(bits.get(), cw, ch);
  const Rectangle cells{3, 3, static_cast<std::int32_t>(cw) + 2, static_cast<std::int32_t>(ch) + 2};
  if (!CommonBinarizationSubroutine::Start(image, map, cells, weightMap, gapMap, negative, bitTable)) return false;
  m.light.assign(cw * ch, false);
  std::int64_t light = 0, dark = 0, nl = 0, nd = 0;
  for (unsigned y = 0; y < ch; ++y) {
    for (unsigned x = 0; x < cw; ++x) {
      m.light[x + y * cw] = bitTable.At(x, y);
      const std::int64_t l = m.lum[(x + 3) + (y + 3) * (cw + 8)];
      if (bitTable.At(x, y) != negative) {
        light += l;
        ++nl;
      } else {
        dark += l;
        ++nd;
      }
    }
  }
  m.contrast = 0;
  if (nl == 0 || nd == 0) return true;
  const std::int64_t c = light / nl - dark / nd;
  m.contrast = static_cast<std::int32_t>(c < 0 ? -c : c);
  return true;
}

// The ring ranks as first written: column counts, border reset, then full forward and backward
// passes until a round changes nothing (at most 256 rounds).
std::vector<std::uint8_t> RankMap(const std::vector<bool>& light, unsigned w, unsigned h) {
  std::vector<std::uint8_t> rank(QRMiniFinderSearcher::kMaxCells * QRMiniFinderSearcher::kMaxCells, 0);
  auto dark = [&](unsigned x, unsigned y) { return !light[x + y * w]; };
  auto at = [&](unsigned x, unsigned y) -> std::uint8_t& { return rank[x + y * QRMiniFinderSearcher::kMaxCells]; };
  for (unsigned x = 0; x < w; ++x) {
    unsigned r = dark(x, 0) ? 1 : 0;
    at(x, 0) = static_cast<std::uint8_t>(r);
    for (unsigned y = 1; y < h; ++y) {
      if (dark(x, y) != dark(x, y - 1) && r < 250) ++r;
      at(x, y) = static_cast<std::uint8_t>(r);
    }
  }
  for (unsigned x = 0; x < w; ++x) {
    at(x, 0) = dark(x, 0) ? 1 : 0;
    at(x, h - 1) = dark(x, h - 1) ? 1 : 0;
  }
  for (unsigned y = 0; y < h; ++y) {
    at(0, y) = dark(0, y) ? 1 : 0;
    at(w - 1, y) = dark(w - 1, y) ? 1 : 0;
  }
  auto relax = [&](unsigned x, unsigned y, unsigned nx, unsigned ny) {
    const int a = at(x, y), b = at(nx, ny);
    if (a - b >= 2) {
      at(x, y) = static_cast<std::uint8_t>(a - ((a - b) / 2) * 2);
      return true;
    }
    return false;
  };
  for (int round = 0; round < 256; ++round) {
    bool changed = false;
    for (unsigned y = 0; y < h; ++y) {
      for (unsigned x = 0; x < w; ++x) {
        if (x > 0) changed |= relax(x, y, x - 1, y);
        if (y > 0) changed |= relax(x, y, x, y - 1);
      }
    }
    for (unsigned y = h; y-- > 0;) {
      for (unsigned x = w; x-- > 0;) {
        if (x + 1 < w) changed |= relax(x, y, x + 1, y);
        if (y + 1 < h) changed |= relax(x, y, x, y + 1);
      }
    }
    if (!changed) break;
  }
  return rank;
}

// The sweep contrast as first written: heap sort, then the first largest step and the means on
// either side of it.
std::int32_t Contrast(std::vector<std::uint32_t> a) {
  const unsigned n = static_cast<unsigned>(a.size());
  if (n < 2) return 0;
  BinaryHeap<std::uint32_t> heap(a.data(), n, [](const std::uint32_t* x, const std::uint32_t* y) {
    return static_cast<int>(*y) - static_cast<int>(*x);
  });
  for (unsigned i = 0; i < n; ++i) heap.Push();
  while (heap.count > 0) heap.Pop();
  unsigned split = 0;
  std::uint32_t gap = 0;
  for (unsigned i = 1; i < n; ++i) {
    if (a[i] - a[i - 1] > gap) {
      gap = a[i] - a[i - 1];
      split = i;
    }
  }
  if (gap == 0) return 0;
  std::int64_t low = 0, high = 0;
  for (unsigned i = 0; i < split; ++i) low += a[i];
  for (unsigned i = split; i < n; ++i) high += a[i];
  return static_cast<std::int32_t>(high / (n - split) - low / split);
}

// The blob search as first written: every unvisited cell of the rank starts an 8-connected fill
// through ranks of at least rank - 1 (rank 3 and up) or rank; a blob off the border and large
// enough gives its level-weighted centre; the one nearest the middle wins.
bool MiniFinderPoint(const MiniFinderCells& m, const std::vector<std::uint8_t>& rank, int target, std::int32_t pitch,
                     int f, bool negative, Point& out) {
  const unsigned K = QRMiniFinderSearcher::kMaxCells;
  std::vector<bool> visited(K * K, false);
  auto level = [&](unsigned x, unsigned y) { return static_cast<unsigned>(m.lum[(x + 3) + (y + 3) * (m.cw + 8)]); };
  bool found = false;
  std::int64_t best = 0;
  const std::int64_t shift = 8 - f;
  for (unsigned y0 = 0; y0 < m.ch; ++y0) {
    for (unsigned x0 = 0; x0 < m.cw; ++x0) {
      if (visited[x0 + y0 * K] || rank[x0 + y0 * K] != target) continue;
      const int lowest = target >= 3 ? target - 1 : target;
      std::vector<std::pair<unsigned, unsigned>> fill{{x0, y0}};
      visited[x0 + y0 * K] = true;
      unsigned brightest = 0, darkest = 1023;
      bool edge = false;
      for (std::size_t i = 0; i < fill.size(); ++i) {
        const unsigned cx = fill[i].first, cy = fill[i].second;
        brightest = std::max(brightest, level(cx, cy));
        darkest = std::min(darkest, level(cx, cy));
        if (cx == 0 || cy == 0 || cx + 1 == m.cw || cy + 1 == m.ch) edge = true;
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = static_cast<int>(cx) + dx, ny = static_cast<int>(cy) + dy;
            if (nx < 0 || ny < 0 || nx >= static_cast<int>(m.cw) || ny >= static_cast<int>(m.ch)) continue;
            const unsigned j = static_cast<unsigned>(nx) + static_cast<unsigned>(ny) * K;
            if (visited[j] || rank[j] < lowest) continue;
            visited[j] = true;
            fill.emplace_back(static_cast<unsigned>(nx), static_cast<unsigned>(ny));
          }
        }
      }
      if (edge) continue;
      const std::int64_t area = static_cast<std::int64_t>(fill.size()) * m.h * m.h;
      if (area < static_cast<std::int64_t>(pitch) * (pitch + 4) / 65536) continue;
      const bool darkBlob = ((target & 1) == 1) != negative;
      std::int64_t sw = 0, sx = 0, sy = 0;
      for (const auto& c : fill) {
        const std::int64_t l = level(c.first, c.second);
        const std::int64_t wgt = darkBlob ? static_cast<std::int64_t>(brightest) - l + 1 : l - darkest + 1;
        sw += wgt;
        sx += wgt * (m.originX + static_cast<int>(c.first + 3) * m.h);
        sy += wgt * (m.originY + static_cast<int>(c.second + 3) * m.h);
      }
      if (sw == 0) continue;
      const Point p{static_cast<std::int32_t>((sx << f) / sw), static_cast<std::int32_t>((sy << f) / sw)};
      const std::int64_t dxm = (static_cast<std::int64_t>(p.x) << shift) - m.middle.x;
      const std::int64_t dym = (static_cast<std::int64_t>(p.y) << shift) - m.middle.y;
      const std::int64_t d = dxm * dxm + dym * dym;
      if (!found || d < best) {
        best = d;
        out = p;
        found = true;
      }
    }
  }
  return found;
}

// The whole search: contrast floor, ranks, the blob of the rank, and for small modules the light
// ring and the outer ring, the nearer to the middle.
bool MiniFinderSearch(const GrayImage& image, const Rectangle& pixels, std::int32_t pitch, std::int32_t minContrast,
                      bool negative, int f, Point& out, std::int32_t& contrast, int target) {
  MiniFinderCells m;
  if (!MiniFinderSample(image, pixels, negative, m)) return false;
  contrast = m.contrast;
  if (contrast < minContrast) return false;
  const std::vector<std::uint8_t> rank = RankMap(m.light, m.cw, m.ch);
  if (MiniFinderPoint(m, rank, target, pitch, f, negative, out)) return true;
  if (pitch >= 512 || target <= 2) return false;
  Point a, b;
  const bool fa = MiniFinderPoint(m, rank, target - 1, pitch * 14 / 5, f, negative, a);
  const bool fb = MiniFinderPoint(m, rank, target - 2, pitch, f, negative, b);
  if (!fa && !fb) return false;
  if (fa && fb) {
    const std::int64_t shift = 8 - f;
    auto distance = [&](const Point& p) {
      const std::int64_t x = (static_cast<std::int64_t>(p.x) << shift) - m.middle.x;
      const std::int64_t y = (static_cast<std::int64_t>(p.y) << shift) - m.middle.y;
      return x * x + y * y;
    };
    out = distance(a) <= distance(b) ? a : b;
  } else {
    out = fa ? a : b;
  }
  return true;
}

}  // namespace plain

void ExpectRanksAsPlain(QRMiniFinderSearcher& searcher, const std::vector<bool>& light, unsigned w, unsigned h) {
  std::vector<std::uint8_t> cells(w * h);  // vector<bool> has no data()
  for (unsigned i = 0; i < w * h; ++i) cells[i] = light[i];
  VariableSizeVirtualTable<bool> table = VariableSizeVirtualTable<bool>::Over(reinterpret_cast<bool*>(cells.data()), w, h);
  const std::vector<std::uint8_t> expected = plain::RankMap(light, w, h);
  // The first passes in lanes where the host has them, then one cell at a time (the other targets' form).
  for (const bool portable : {false, true}) {
    searcher.portableRanks = portable;
    const std::uint8_t* fast = searcher.RankMap(table, w, h);
    ASSERT_NE(fast, nullptr);
    for (unsigned y = 0; y < h; ++y) {
      for (unsigned x = 0; x < w; ++x) {
        const unsigned i = x + y * QRMiniFinderSearcher::kMaxCells;
        ASSERT_EQ(fast[i], expected[i]) << w << " x " << h << " at (" << x << ", " << y << ") portable " << portable;
      }
    }
  }
  searcher.portableRanks = false;
}

TEST(QrMiniFinderSearch, SearchEqualsTheFirstWrittenForm) {
  auto searcher = std::make_unique<QRMiniFinderSearcher>();
  std::mt19937 rng(31);
  int compared = 0, found = 0;
  for (int trial = 0; trial < 12; ++trial) {
    const double pitch = 1.5 + (rng() % 50) / 10.0;
    const bool negative = rng() % 2 == 0;
    const double cx = 100 + rng() % 440, cy = 80 + rng() % 320;
    std::vector<std::uint16_t> frame = Field(pitch, cx, cy, negative, 100 + static_cast<int>(rng() % 600), rng() % 2 == 0,
                                             static_cast<std::uint32_t>(trial));
    const GrayImage image{640, 480, 640, frame.data(), nullptr};
    for (int k = 0; k < 16; ++k) {
      // Rectangles around the pattern, some reaching past the frame's edges; the centre's rank
      // or a lone blob's, at two precisions, with and without a contrast floor.
      const int half = 8 + static_cast<int>(rng() % 100);
      const int x0 = static_cast<int>(cx) + static_cast<int>(rng() % 41) - 20 - half;
      const int y0 = static_cast<int>(cy) + static_cast<int>(rng() % 41) - 20 - half;
      const Rectangle rect{x0, y0, x0 + 2 * half, y0 + 2 * half};
      const int rank = rng() % 4 == 0 ? 1 : 3, f = rng() % 2 == 0 ? 8 : 4;
      const std::int32_t floor = rng() % 3 == 0 ? 2000 : static_cast<std::int32_t>(rng() % 200);
      const std::int32_t p256 = static_cast<std::int32_t>(pitch * 256);
      Point expected{-1, -1}, got{-1, -1};
      std::int32_t expectedContrast = -1, contrast = -1;
      const bool a = plain::MiniFinderSearch(image, rect, p256, floor, negative, f, expected, expectedContrast, rank);
      const bool b = searcher->StartPart(image, rect, p256, floor, negative, f, got, contrast, rank);
      ASSERT_EQ(b, a) << "trial " << trial << " rectangle " << k;
      ASSERT_EQ(contrast, expectedContrast) << "trial " << trial << " rectangle " << k;
      if (a) {
        ASSERT_EQ(got, expected) << "trial " << trial << " rectangle " << k;
        ++found;
      }
      ++compared;
    }
  }
  EXPECT_GT(found, 40);
  EXPECT_EQ(compared, 12 * 16);
}

TEST(QrMiniFinderSearch, RememberedAnswersEqualNewSearches) {
  // One searcher remembering, one not: runs of searches drawn from a small pool (so most repeat,
  // some after the memory has cycled), on two fields at once and a refilled buffer after a
  // forget, with outputs that start from differing values (only what a search writes may change).
  auto remembering = std::make_unique<QRMiniFinderSearcher>(), fresh = std::make_unique<QRMiniFinderSearcher>();
  std::mt19937 rng(33);
  struct Search {
    Rectangle rect;
    std::int32_t pitch, floor;
    bool negative;
    int f, rank;
  };
  int found = 0, measuredOnly = 0, refused = 0;
  for (int round = 0; round < 3; ++round) {
    std::vector<std::vector<std::uint16_t>> frames;
    std::vector<Search> pool;
    for (int i = 0; i < 2; ++i) {
      const double pitch = 2 + (rng() % 30) / 10.0;
      const bool negative = rng() % 2 == 0;
      frames.push_back(Field(pitch, 320, 240, negative, 150 + static_cast<int>(rng() % 500), rng() % 2 == 0,
                             static_cast<std::uint32_t>(40 + round * 2 + i)));
    }
    for (int i = 0; i < 24; ++i) {
      const int half = 8 + static_cast<int>(rng() % 60);
      // Every sixth past the frame's right edge: refused before any contrast is measured.
      const int x0 = (i % 6 == 5 ? 700 : 320) + static_cast<int>(rng() % 41) - 20 - half;
      const int y0 = 240 + static_cast<int>(rng() % 41) - 20 - half;
      const std::int32_t floor = rng() % 3 == 0 ? 2000 : static_cast<std::int32_t>(rng() % 200);
      pool.push_back(Search{Rectangle{x0, y0, x0 + 2 * half, y0 + 2 * half}, 512 + static_cast<std::int32_t>(rng() % 600),
                            floor, rng() % 2 == 0, rng() % 2 == 0 ? 8 : 4, rng() % 4 == 0 ? 1 : 3});
    }
    remembering->Remember(true);
    for (int call = 0; call < 300; ++call) {
      if (call == 200) {
        // The same buffer with other content: only a forget makes that safe.
        remembering->Remember(false);
        remembering->Remember(true);
        std::swap(frames[0], frames[1]);
      }
      std::vector<std::uint16_t>& frame = frames[rng() % 2];
      const GrayImage image{640, 480, 640, frame.data(), nullptr};
      const Search& s = pool[rng() % (call < 100 ? 6 : pool.size())];
      const Point start{static_cast<std::int32_t>(rng() % 1000), -static_cast<std::int32_t>(rng() % 1000)};
      const std::int32_t startContrast = -static_cast<std::int32_t>(rng() % 1000);
      Point a = start, b = start;
      std::int32_t ca = startContrast, cb = startContrast;
      const bool ra = remembering->StartPart(image, s.rect, s.pitch, s.floor, s.negative, s.f, a, ca, s.rank);
      const bool rb = fresh->StartPart(image, s.rect, s.pitch, s.floor, s.negative, s.f, b, cb, s.rank);
      ASSERT_EQ(ra, rb) << "round " << round << " call " << call;
      ASSERT_EQ(ca, cb) << "round " << round << " call " << call;
      ASSERT_EQ(a, b) << "round " << round << " call " << call;
      found += rb;
      measuredOnly += !rb && cb != startContrast;
      refused += !rb && cb == startContrast;
    }
    remembering->Remember(false);
  }
  EXPECT_GT(found, 100);
  EXPECT_GT(measuredOnly, 20);
  EXPECT_GT(refused, 5);
}

TEST(QrMiniFinderSearch, RankMapEqualsFullPasses) {
  auto searcher = std::make_unique<QRMiniFinderSearcher>();
  std::mt19937 rng(11);
  // Random cells, and random blobs (a coarse random field, so that colour regions wind).
  for (int trial = 0; trial < 300; ++trial) {
    const unsigned w = rng() % 118 + 3, h = rng() % 118 + 3;
    std::vector<bool> light(w * h);
    const unsigned coarse = trial % 2 == 0 ? 1 : rng() % 6 + 2, percent = rng() % 80 + 10;
    std::vector<bool> seeds((w / coarse + 2) * (h / coarse + 2));
    for (unsigned i = 0; i < seeds.size(); ++i) seeds[i] = rng() % 100 < percent;
    for (unsigned y = 0; y < h; ++y) {
      for (unsigned x = 0; x < w; ++x) light[x + y * w] = seeds[x / coarse + (y / coarse) * (w / coarse + 2)];
    }
    ExpectRanksAsPlain(*searcher, light, w, h);
  }
  // Binarized windows of drawn alignment patterns among data modules.
  for (double pitch : {1.6, 2.5, 4.0, 6.0}) {
    std::vector<std::uint16_t> frame = Field(pitch, 300.3, 200.7, false, 600, pitch < 3, 5);
    const unsigned w = 100, h = 90;
    std::vector<bool> light(w * h);
    for (unsigned y = 0; y < h; ++y) {
      for (unsigned x = 0; x < w; ++x) light[x + y * w] = frame[(155 + y) * 640 + 250 + x] > 512;
    }
    ExpectRanksAsPlain(*searcher, light, w, h);
  }
  // A maze: light corridors dug depth first between dark walls, open to the border at one
  // corridor end only. A corridor's rank 0 turns a corner about once per pass, and the full passes
  // stop unfinished after 256 rounds; the skipped cells must leave the same unfinished map.
  // Seed 3 settles after 243 rounds; seed 6 is still moving after 256.
  for (std::uint32_t seed : {3u, 6u}) {
    const unsigned w = 119, h = 119, rooms = (w - 1) / 2;
    std::vector<bool> light(w * h, false), dug(rooms * rooms, false);
    std::mt19937 maze(seed);
    std::vector<unsigned> path{0};
    dug[0] = true;
    light[1 + 1 * w] = true;
    while (!path.empty()) {
      const unsigned cx = path.back() % rooms, cy = path.back() / rooms;
      unsigned next[4], n = 0;
      if (cx + 1 < rooms && !dug[cx + 1 + cy * rooms]) next[n++] = cx + 1 + cy * rooms;
      if (cx > 0 && !dug[cx - 1 + cy * rooms]) next[n++] = cx - 1 + cy * rooms;
      if (cy + 1 < rooms && !dug[cx + (cy + 1) * rooms]) next[n++] = cx + (cy + 1) * rooms;
      if (cy > 0 && !dug[cx + (cy - 1) * rooms]) next[n++] = cx + (cy - 1) * rooms;
      if (n == 0) {
        path.pop_back();
        continue;
      }
      const unsigned to = next[maze() % n], nx = to % rooms, ny = to / rooms;
      dug[to] = true;
      light[(2 * nx + 1) + (2 * ny + 1) * w] = true;
      light[(cx + nx + 1) + (cy + ny + 1) * w] = true;
      path.push_back(to);
    }
    light[0 + 1 * w] = true;  // the way in
    ExpectRanksAsPlain(*searcher, light, w, h);
  }
}

void ExpectContrastAsPlain(QRCodeEdgeSearcher& edges, const std::vector<std::uint16_t>& samples) {
  const std::vector<std::uint32_t> wide(samples.begin(), samples.end());
  const std::int32_t expected = plain::Contrast(wide);
  // In lanes where the host has them, then from buckets (the other targets' form).
  for (const bool portable : {false, true}) {
    edges.portableContrast = portable;
    ASSERT_EQ(edges.Contrast(samples.data(), static_cast<unsigned>(samples.size())), expected) << "n " << samples.size();
    // The sweep takes a range under a third of its reference as low without the contrast.
    if (!samples.empty()) {
      const auto range = std::minmax_element(samples.begin(), samples.end());
      // The extremes the sweep gathers while sampling.
      std::uint32_t lo = 0, hi = 0;
      edges.Extremes(samples.data(), static_cast<unsigned>(samples.size()), lo, hi);
      ASSERT_EQ(lo, *range.first) << "n " << samples.size() << " portable " << portable;
      ASSERT_EQ(hi, *range.second) << "n " << samples.size() << " portable " << portable;
      ASSERT_LE(expected, *range.second - *range.first);
      ASSERT_GE(expected, 0);
      // The sweep's form, given the extremes it gathered while sampling.
      ASSERT_EQ(edges.Contrast(samples.data(), static_cast<unsigned>(samples.size()), *range.first, *range.second),
                expected)
          << "n " << samples.size();
    }
  }
  edges.portableContrast = false;
}

TEST(QrEdgeSweep, ContrastEqualsTheSortedForm) {
  auto edges = std::make_unique<QRCodeEdgeSearcher>();
  std::mt19937 rng(20);
  // Random samples: narrow and wide level ranges (many ties, gaps of one), two-level clusters,
  // levels on a lattice (equal largest gaps, the first of which decides) narrower and wider than
  // the range marked value by value, sizes up to the sweep's bound.
  for (int trial = 0; trial < 5000; ++trial) {
    const unsigned n = trial % 5 < 4 ? rng() % 70 : rng() % QRCodeEdgeSearcher::kMaxSamples + 1;
    const std::uint32_t spans[] = {1, 2, 3, 16, 1024, 65536};
    const std::uint32_t span = spans[rng() % 6];
    const std::uint32_t pitches[] = {7, 300, 1500, 20000};
    const std::uint32_t pitch = pitches[rng() % 4], rungs = 2 + rng() % 3;
    std::vector<std::uint16_t> a(n);
    for (unsigned i = 0; i < n; ++i) {
      std::uint32_t v = rng() % span;
      if (trial % 3 == 0) v = (rng() % 2 == 0 ? 100 : 700) + rng() % 40;
      if (trial % 3 == 1 && trial % 2 == 0) v = 50 + (rng() % rungs) * pitch;
      a[i] = static_cast<std::uint16_t>(v);
    }
    ExpectContrastAsPlain(*edges, a);
  }
  // Runs of a drawn, blurred module field: the levels a sweep meets.
  const std::vector<std::uint16_t> frame = Field(3.0, 320, 240, false, 600, true, 9);
  for (int trial = 0; trial < 2000; ++trial) {
    const unsigned n = rng() % 40 + 2, step = rng() % 3 + 1, x = rng() % 400 + 100, y = rng() % 160 + 160;
    std::vector<std::uint16_t> a;
    for (unsigned i = 0; i < n; ++i) a.push_back(frame[y * 640 + x + i * step]);
    ExpectContrastAsPlain(*edges, a);
  }
}

// The edge sweep as first written: a fresh pixel walk per position, the sorted contrast.
bool EdgeSweepPlain(const GrayImage& image, const Region& finder, int d, Line& edge) {
  static const int kCorners[4][4] = {{0, 1, 2, 3}, {1, 2, 3, 0}, {3, 2, 1, 0}, {0, 3, 2, 1}};
  const Point& p = finder.corner[kCorners[d][0]];
  const Point& c = finder.corner[kCorners[d][1]];
  const Point& a = finder.corner[kCorners[d][2]];
  const Point& b = finder.corner[kCorners[d][3]];
  const Vector z{(6 * p.x + c.x) / 7 - b.x, (6 * p.y + c.y) / 7 - b.y};
  if (std::max(std::abs(z.x), std::abs(z.y)) < 256) return false;
  Point s0, e0;
  Geometry::CalcCenterPoint(b, p, s0);
  Geometry::CalcCenterPoint(a, c, e0);
  e0 = Point{e0.x + (e0.x - s0.x), e0.y + (e0.y - s0.y)};
  const std::int32_t f = Geometry::CalcChebyshevDistance(s0, e0);
  const Vector x{(e0.x - s0.x) / 6, (e0.y - s0.y) / 6};
  const LineSegment base{Point{(s0.x - x.x) / 256, (s0.y - x.y) / 256}, Point{(e0.x + x.x) / 256, (e0.y + x.y) / 256}};
  if (base.start == base.end) return false;
  const int step = f / 3072 > 1 ? f / 3072 : 1;
  const std::int32_t right = static_cast<std::int32_t>(image.width) - 2, bottom = static_cast<std::int32_t>(image.height) - 2;
  auto inside = [&](const Point& q) { return q.x >= 1 && q.y >= 1 && q.x <= right && q.y <= bottom; };
  std::int32_t reference = 0;
  int low = 0;
  LineSegment s = base;
  for (std::int64_t n = 16;; ++n) {
    const Vector o{static_cast<std::int32_t>(n * z.x / 3072), static_cast<std::int32_t>(n * z.y / 3072)};
    s = LineSegment{Point{base.start.x + o.x, base.start.y + o.y}, Point{base.end.x + o.x, base.end.y + o.y}};
    if (!inside(s.start) || !inside(s.end)) break;
    PtrLineSegment walk;
    walk.Set(image, s);
    std::vector<std::uint32_t> samples;
    walk.Walk(step, [&](const std::uint16_t* q, std::int32_t) { samples.push_back(*q); });
    if (samples.size() > QRCodeEdgeSearcher::kMaxSamples) return false;
    const std::int32_t contrast = plain::Contrast(samples);
    if (3 * contrast < reference) {
      if (++low >= 5) break;
      continue;
    }
    low = 0;
    if (reference == 0 || (9 * reference < 10 * contrast && 9 * contrast < 10 * reference)) reference = contrast;
  }
  Geometry::CalcLine(s.start, s.end, edge);
  return true;
}

TEST(QrEdgeSweep, SweepEqualsFreshWalksPerPosition) {
  auto edges = std::make_unique<QRCodeEdgeSearcher>();
  std::mt19937 rng(31);
  // Noise of 10-bit and 16-bit levels (contrast never fades: sweeps run to the frame), a drawn
  // field with its quiet zone, and a flat frame.
  std::vector<std::vector<std::uint16_t>> frames(2, std::vector<std::uint16_t>(640 * 480));
  for (std::uint16_t& v : frames[0]) v = static_cast<std::uint16_t>(rng() % 1024);
  for (std::uint16_t& v : frames[1]) v = static_cast<std::uint16_t>(rng() % 65536);
  frames.push_back(Field(4.0, 320, 240, false, 600, true, 13));
  frames.push_back(std::vector<std::uint16_t>(640 * 480, 300));
  int swept = 0;
  for (std::vector<std::uint16_t>& pixels : frames) {
    const GrayImage image{640, 480, 640, pixels.data(), nullptr};
    for (int trial = 0; trial < 150; ++trial) {
      // A turned square of random size (a pixel to a hundred), sometimes sheared, anywhere
      // including past the border.
      const double angle = (rng() % 3600) * 3.14159265358979 / 1800, size = 1.0 + rng() % 1000 / 10.0;
      const double cx = static_cast<double>(rng() % 760) - 60, cy = static_cast<double>(rng() % 600) - 60;
      const double shear = trial % 4 == 0 ? (rng() % 100) / 200.0 : 0.0;
      Region finder;
      const double ux = std::cos(angle) * size, uy = std::sin(angle) * size;
      const double vx = -uy + shear * ux, vy = ux + shear * uy;
      const double k[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
      for (int i = 0; i < 4; ++i) {
        finder.corner[i] = Point{static_cast<std::int32_t>((cx + (k[i][0] * ux + k[i][1] * vx) / 2) * 256),
                                 static_cast<std::int32_t>((cy + (k[i][0] * uy + k[i][1] * vy) / 2) * 256)};
      }
      for (int d = 0; d < 4; ++d) {
        Line expected{7, 7, 7}, line{7, 7, 7};
        const bool e = EdgeSweepPlain(image, finder, d, expected);
        // Contrasts in lanes where the host has them, then from buckets.
        for (const bool portable : {false, true}) {
          edges->portableContrast = portable;
          const bool r = edges->Start(image, finder, static_cast<QRCodeEdgeSearcher::Direction>(d), line);
          ASSERT_EQ(r, e) << "trial " << trial << " direction " << d << " portable " << portable;
          ASSERT_EQ(line.a, expected.a) << "trial " << trial << " direction " << d << " portable " << portable;
          ASSERT_EQ(line.b, expected.b);
          ASSERT_EQ(line.c, expected.c);
        }
        edges->portableContrast = false;
        swept += e;
      }
    }
  }
  EXPECT_GT(swept, 1000);
}

// Per point through the pixel walk's samplers, stopping at the first point within three pixels of
// the border (out then holds the levels before it): the levels the decoder's mesh sampling must equal.
bool SampleMeshPlain(const GrayImage& image, const CommonCodeMesh& mesh, bool laplacian, std::vector<std::uint16_t>& out) {
  out.assign(mesh.columns * mesh.rows, 0);
  for (unsigned y = 0; y < mesh.rows; ++y) {
    for (unsigned x = 0; x < mesh.columns; ++x) {
      const Point p = mesh.At(x, y);
      if (p.x < 512 || p.y < 512 || p.x >= (static_cast<std::int32_t>(image.width) - 3) * 256 ||
          p.y >= (static_cast<std::int32_t>(image.height) - 3) * 256) {
        out.resize(y * mesh.columns + x);
        return false;
      }
      out[y * mesh.columns + x] = static_cast<std::uint16_t>(laplacian ? GeometryEx::GetLapLuminance(image, p, 8)
                                                                      : GeometryEx::GetLuminance(image, p, 8));
    }
  }
  return true;
}

TEST(QrMeshLevels, EqualPerPointSampling) {
  std::mt19937 rng(23);
  // Noise of 10-bit and of full 16-bit levels (sharpened values clip both ways), and a drawn,
  // blurred module field.
  std::vector<std::vector<std::uint16_t>> frames(2, std::vector<std::uint16_t>(640 * 480));
  for (std::uint16_t& v : frames[0]) v = static_cast<std::uint16_t>(rng() % 1024);
  for (std::uint16_t& v : frames[1]) v = static_cast<std::uint16_t>(rng() % 65536);
  frames.push_back(Field(3.5, 320, 240, false, 700, true, 11));
  std::vector<Point> points(40 * 40);
  std::vector<std::uint16_t> levels(40 * 40), expected;
  int sampled = 0, refused = 0;
  for (std::vector<std::uint16_t>& pixels : frames) {
    const GrayImage image{640, 480, 640, pixels.data(), nullptr};
    for (int trial = 0; trial < 600; ++trial) {
      // A sheared grid of random pitch; some reach past the border, some start right at it.
      const unsigned columns = 1 + rng() % 40, rows = 1 + rng() % 40;
      const std::int32_t x0 = trial % 5 == 0 ? 512 + static_cast<std::int32_t>(rng() % 3) - 1
                                              : static_cast<std::int32_t>(rng() % (600 * 256));
      const std::int32_t y0 = static_cast<std::int32_t>(rng() % (440 * 256));
      const std::int32_t ux = 128 + static_cast<std::int32_t>(rng() % 1200), uy = static_cast<std::int32_t>(rng() % 300) - 150;
      const std::int32_t vx = static_cast<std::int32_t>(rng() % 300) - 150, vy = 128 + static_cast<std::int32_t>(rng() % 1200);
      CommonCodeMesh mesh;
      static_cast<VariableSizeVirtualTable<Point>&>(mesh) = VariableSizeVirtualTable<Point>::Over(points.data(), 40, 40);
      ASSERT_TRUE(mesh.Reshape(columns, rows));
      for (unsigned y = 0; y < rows; ++y) {
        for (unsigned x = 0; x < columns; ++x) {
          mesh.At(x, y) = Point{x0 + static_cast<std::int32_t>(x) * ux + static_cast<std::int32_t>(y) * vx,
                                y0 + static_cast<std::int32_t>(x) * uy + static_cast<std::int32_t>(y) * vy};
        }
      }
      // The plain and the sharpened levels, each in the host's lanes and in the portable form (the
      // border check as well); refused, the levels before the first point outside.
      for (const int form : {0, 1, 2, 3}) {
        const bool laplacian = form == 1 || form == 2;
        CommonLuminanceMap map = CommonLuminanceMap::Over(levels.data(), 40, 40);
        const bool inside = SampleMeshPlain(image, mesh, laplacian, expected);
        ASSERT_EQ(QRCodeDecoder::SampleMesh(image, mesh, laplacian, map, form >= 2), inside) << "trial " << trial;
        if (!inside) {
          ++refused;
          for (unsigned i = 0; i < expected.size(); ++i) {
            ASSERT_EQ(map.data[i], expected[i]) << "trial " << trial << " point " << i << " form " << form;
          }
          continue;
        }
        ++sampled;
        ASSERT_EQ(map.columns, columns);
        ASSERT_EQ(map.rows, rows);
        for (unsigned i = 0; i < columns * rows; ++i) {
          ASSERT_EQ(map.data[i], expected[i]) << "trial " << trial << " point " << i << " form " << form;
        }
      }
    }
  }
  EXPECT_GT(sampled, 600);
  EXPECT_GT(refused, 600);
  // Images of a few pixels: none, one or two pixel columns of room, points on either side of it.
  const std::vector<std::int32_t> positions{-1, 0, 511, 512, 640, 767, 768, 1023, 1024};
  for (unsigned side = 1; side <= 7; ++side) {
    std::vector<std::uint16_t> pixels(side * side);
    for (std::uint16_t& v : pixels) v = static_cast<std::uint16_t>(rng() % 1024);
    const GrayImage image{side, side, side, pixels.data(), nullptr};
    CommonCodeMesh mesh;
    static_cast<VariableSizeVirtualTable<Point>&>(mesh) = VariableSizeVirtualTable<Point>::Over(points.data(), 40, 40);
    ASSERT_TRUE(mesh.Reshape(1, 1));
    for (const std::int32_t at : positions) {
      mesh.At(0, 0) = Point{at, at};
      for (const int form : {0, 1, 2, 3}) {
        const bool laplacian = form == 1 || form == 2;
        CommonLuminanceMap map = CommonLuminanceMap::Over(levels.data(), 40, 40);
        const bool inside = SampleMeshPlain(image, mesh, laplacian, expected);
        ASSERT_EQ(QRCodeDecoder::SampleMesh(image, mesh, laplacian, map, form >= 2), inside) << side << " at " << at;
        if (inside) {
          ASSERT_EQ(map.data[0], expected[0]) << side << " at " << at;
        }
      }
    }
  }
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
}  // namespace qr_mesh_test
