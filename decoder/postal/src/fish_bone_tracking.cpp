#include "postal/fish_bone_tracking.h"

#include "core/geometry.h"

namespace DEC2DZarn {

bool FishBoneTracking::CalcStepVector(const LineSegment& scan, Vector* main, Vector* side0, Vector* side1) const {
  const int k = PostalSequentialProcess::CalcAngleIndex(scan.end.x - scan.start.x, scan.end.y - scan.start.y);
  const int s = ((k + 1) % 24) / 2;
  const int a = (s + 9) % 12;
  struct Steps {
    Vector main, side0, side1;
  };
  static const Steps table[12] = {
      {{1, 0}, {0, -1}, {0, 1}},   {{1, 0}, {0, -1}, {0, 1}},   {{1, 1}, {1, 0}, {-1, 0}},
      {{0, 1}, {1, 0}, {-1, 0}},   {{0, 1}, {1, 0}, {-1, 0}},   {{-1, 1}, {0, 1}, {0, -1}},
      {{-1, 0}, {0, 1}, {0, -1}},  {{-1, 0}, {0, 1}, {0, -1}},  {{-1, -1}, {-1, 0}, {1, 0}},
      {{0, -1}, {-1, 0}, {1, 0}},  {{0, -1}, {-1, 0}, {1, 0}},  {{1, -1}, {0, -1}, {0, 1}},
  };
  *main = table[a].main, *side0 = table[a].side0, *side1 = table[a].side1;
  // The spine's step: the king move nearest the bar, the scan direction turned a quarter back. The
  // sectors above, centred on multiples of 30 degrees, give a step 45 degrees off a bar whose scan
  // line runs just under 45 degrees, and the spine then loses the bar within a few rows.
  const std::int64_t vx = scan.end.y - scan.start.y, vy = -(scan.end.x - scan.start.x);
  const std::int64_t ax = vx < 0 ? -vx : vx, ay = vy < 0 ? -vy : vy;
  if (ax == 0 && ay == 0) return true;
  // tan(22.5 degrees) is about 0.4142.
  const int kx = 10000 * ax < 4142 * ay ? 0 : (vx > 0 ? 1 : -1);
  const int ky = 10000 * ay < 4142 * ax ? 0 : (vy > 0 ? 1 : -1);
  for (const Steps& row : table) {
    if (row.main.x == kx && row.main.y == ky) {
      *main = row.main, *side0 = row.side0, *side1 = row.side1;
      break;
    }
  }
  return true;
}

bool FishBoneTracking::CheckInnerPoint(const GrayImage& image, const Point& p, const Rectangle& area,
                                       unsigned short threshold, bool dark) const {
  if (!Geometry::IsIncluding(area, p)) return false;
  const unsigned v = *image.At(p.x, p.y);
  return dark ? v < threshold : v > threshold;
}

void FishBoneTracking::UpdateMax(const Point& p, Point* max) const {
  if (p.x > max->x) max->x = p.x;
  if (p.y > max->y) max->y = p.y;
}

void FishBoneTracking::UpdateMin(const Point& p, Point* min) const {
  if (p.x < min->x) min->x = p.x;
  if (p.y < min->y) min->y = p.y;
}

bool FishBoneTracking::Enter(const GrayImage& image, const PtrPoint& start, unsigned reach, unsigned short threshold,
                             const Vector& main, const Vector* sides, StackInterface<Point>* points, Point* max,
                             Point* min) const {
  // The walk keeps coordinates, not a pointer: a step past a row's end must stop, not wrap.
  const std::uint16_t* end = image.pixels + static_cast<std::size_t>(image.stride) * image.height;
  if (start.pixel < image.pixels || start.pixel >= end || image.width == 0) return false;
  Point c{0, 0};
  image.ToCoordinates(start.pixel, c.x, c.y);
  if (c.x >= static_cast<int>(image.width)) return false;
  c = Point{c.x + main.x, c.y + main.y};
  if (!points->Push(c)) return false;
  *max = *min = c;
  if (reach == 0) return false;
  const Rectangle area{0, 0, static_cast<int>(image.width) - 1, static_cast<int>(image.height) - 1};
  bool found = false;
  // Up to sixteen bar widths each way: a tall 2-state bar stands twelve widths high, and a walk of
  // seven stopped tall and short bars at the same length when the scan line ran near their foot.
  for (unsigned step = 0; step < 16 * reach; ++step) {
    Point last[2] = {c, c};
    bool any[2] = {false, false};
    for (unsigned s = 0; s < 2; ++s) {
      Point p = c;
      for (unsigned i = 0; i < reach && CheckInnerPoint(image, p, area, threshold, true); ++i) {
        any[s] = true;
        last[s] = p;
        p = Point{p.x + sides[s].x, p.y + sides[s].y};
      }
    }
    if (!any[0] && !any[1]) break;
    found = true;
    if (!points->Push(last[0]) || !points->Push(last[1])) return false;
    UpdateMax(last[0], max), UpdateMin(last[0], min);
    UpdateMax(last[1], max), UpdateMin(last[1], min);
    // Both ribs start at c, so their first dark pixels are c itself and their middle never moves
    // the spine: a bar leaning against the king move (30 degrees off it) was lost after a few rows.
    // The spine moves by half the ribs' difference instead, truncated towards c, so a bar along the
    // step keeps its spine where it was.
    c = Point{c.x + ((last[0].x - c.x) + (last[1].x - c.x)) / 2 + main.x,
              c.y + ((last[0].y - c.y) + (last[1].y - c.y)) / 2 + main.y};
  }
  return found;
}

}  // namespace DEC2DZarn
