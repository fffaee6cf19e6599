#include "core/code_grid.h"

#include "core/geometry.h"
#include "core/pixel_walk.h"

namespace DEC2DZarn {

namespace {

// Dividing point with 64-bit weights halved together until both fit an int; the ratio, and so
// the point, stays the same for the lengths in use.
void DivideWeighted(std::int64_t a, const Point& p, std::int64_t b, const Point& q, Point& r) {
  while (a > INT32_MAX || a < INT32_MIN || b > INT32_MAX || b < INT32_MIN) {
    a >>= 1;
    b >>= 1;
  }
  Geometry::CalcDividingPoint(static_cast<int>(a), p, static_cast<int>(b), q, r);
}

// Lines k = from, from + stride, ... to, each through the points at k / d of the sides a0 -> a1
// and b0 -> b1. The weights (|a1 b1| (d - k), |a0 b0| k) crowd the points towards the shorter
// (farther) end as in a perspective view; lines outside the symbol are allowed while both
// weights of the first and last line still sum to more than zero.
bool PushLines(StackInterface<Line>& lines, const Point& a0, const Point& a1, const Point& b0, const Point& b1, int d,
               int from, int to, int stride) {
  const std::int64_t startSide = Geometry::CalcEuclideanDistance(a0, b0);
  const std::int64_t endSide = Geometry::CalcEuclideanDistance(a1, b1);
  if (startSide == 0 || endSide == 0) return false;
  if (-startSide * from >= endSide * (d - from) || (to - static_cast<std::int64_t>(d)) * endSide >= startSide * to) {
    return false;
  }
  lines.Clear();
  for (std::int64_t k = from; k <= to; k += stride) {
    Point a, b;
    DivideWeighted(endSide * (d - k), a0, startSide * k, a1, a);
    DivideWeighted(endSide * (d - k), b0, startSide * k, b1, b);
    Line line;
    Geometry::CalcLine(a, b, line);
    // Sizes come from the symbol: more lines than the owner's storage fail the grid.
    if (!lines.Push(line)) return false;
  }
  return true;
}

// The inner area of the image, {1, 1, width - 2, height - 2}, with f fraction bits.
Rectangle InnerArea(const GrayImage& image, int f) {
  return Rectangle{1 << f, 1 << f, static_cast<std::int32_t>((image.width - 2) << f),
                   static_cast<std::int32_t>((image.height - 2) << f)};
}

}  // namespace

bool CommonCodeGrid::SetForGoban(const GrayImage& /*image*/, const Region& r, int f, int n, int m) {
  if (n <= 0 || m <= 0) return false;
  fractionBits = f;
  const Point* p = r.corner;
  return PushLines(columns, p[0], p[1], p[3], p[2], 2 * n, 1, 2 * n - 1, 2) &&
         PushLines(rows, p[0], p[3], p[1], p[2], 2 * m, 1, 2 * m - 1, 2);
}

bool CommonCodeGrid::SetForShogiban(const GrayImage& /*image*/, const Region& r, const Rectangle& k, int f, int n,
                                    int m) {
  if (n <= 0 || m <= 0) return false;
  fractionBits = f;
  const Point* p = r.corner;
  return PushLines(columns, p[0], p[1], p[3], p[2], n, k.left, k.right, 1) &&
         PushLines(rows, p[0], p[3], p[1], p[2], m, k.top, k.bottom, 1);
}

bool CommonCodeGrid::SetForShogiban(const GrayImage& image, const Region& r, int f, int n, int m) {
  return SetForShogiban(image, r, Rectangle{0, 0, n, m}, f, n, m);
}

bool CommonCodeGrid::CalcMesh(const GrayImage& image, const Vector& offset, CommonCodeMesh& mesh) const {
  mesh.fractionBits = fractionBits;
  const Rectangle area = InnerArea(image, fractionBits);
  const unsigned nc = columns.Count();
  const unsigned nr = rows.Count();
  if (nc == 0 || nr == 0) return true;  // no crossing to place
  if (offset.x < 0 || offset.y < 0 || static_cast<unsigned>(offset.x) + nc > mesh.columns ||
      static_cast<unsigned>(offset.y) + nr > mesh.rows) {
    return false;
  }
  // Row by row, Geometry::CalcCrossPoint(column, row) written out: the row's coefficients are
  // widened once, and the crossings go to the row's stretch of the mesh in the same order (a
  // refused crossing leaves the ones before it written). The area test as one unsigned comparison
  // per axis; an empty area refuses the first crossing, before anything is written.
  if (area.right < area.left || area.bottom < area.top) return false;
  const std::uint32_t left = static_cast<std::uint32_t>(area.left), top = static_cast<std::uint32_t>(area.top);
  const std::uint32_t spanX = static_cast<std::uint32_t>(area.right) - left;
  const std::uint32_t spanY = static_cast<std::uint32_t>(area.bottom) - top;
  for (unsigned i = 0; i < nr; ++i) {
    const Line& row = rows.first[i];
    const std::int64_t ra = row.a, rb = row.b, rc = row.c;
    Point* const out = &mesh.At(static_cast<unsigned>(offset.x), static_cast<unsigned>(offset.y) + i);
    for (unsigned j = 0; j < nc; ++j) {
      const Line& column = columns.first[j];
      const std::int64_t ca = column.a, cb = column.b, cc = column.c;
      const std::int64_t det = ca * rb - ra * cb;
      if (det == 0) return false;
      const Point x{Geometry::HalfUpQuotient(cb * rc - rb * cc, det), Geometry::HalfUpQuotient(ra * cc - ca * rc, det)};
      if ((static_cast<std::uint32_t>(x.x) - left > spanX) | (static_cast<std::uint32_t>(x.y) - top > spanY)) return false;
      out[j] = x;
    }
  }
  return true;
}

AdjustToTimingPatternSubroutine::AdjustToTimingPatternSubroutine()
    : work_(VariableSizeVirtualTable<Point>::Over(workStorage_, kMaxMeshPoints, kMaxMeshPoints)) {}

namespace {

// Mesh cell at position i along a timing line from p, at cross position k.
Point& MeshAt(VirtualTable<Point>& mesh, bool horizontal, const Point& p, unsigned i, unsigned k) {
  return horizontal ? mesh.At(p.x + i, k) : mesh.At(k, p.y + i);
}

// The line from p over n mesh points must lie in the mesh.
bool LineInMesh(bool horizontal, const Point& p, unsigned n, const VirtualTable<Point>& mesh) {
  if (n == 0 || n > AdjustToTimingPatternSubroutine::kMaxMeshPoints || p.x < 0 || p.y < 0) return false;
  const unsigned along = horizontal ? static_cast<unsigned>(p.x) : static_cast<unsigned>(p.y);
  const unsigned across = horizontal ? static_cast<unsigned>(p.y) : static_cast<unsigned>(p.x);
  const unsigned alongSize = horizontal ? mesh.columns : mesh.rows;
  const unsigned acrossSize = horizontal ? mesh.rows : mesh.columns;
  return across < acrossSize && along + n <= alongSize;
}

}  // namespace

bool AdjustToTimingPatternSubroutine::MakeLinePoints(bool horizontal, const Point& p, unsigned n,
                                                     const CommonCodeMesh& mesh,
                                                     VariableLengthVirtualArray<Point>& out) const {
  if (!LineInMesh(horizontal, p, n, mesh)) return false;
  VirtualTable<Point>& table = const_cast<CommonCodeMesh&>(mesh);
  out.length = 8 * n - 7;
  for (unsigned i = 0; i + 1 < n; ++i) {
    const Point current = MeshAt(table, horizontal, p, i, horizontal ? p.y : p.x);
    const Point next = MeshAt(table, horizontal, p, i + 1, horizontal ? p.y : p.x);
    for (int j = 0; j < 8; ++j) Geometry::CalcDividingPoint(8 - j, current, j, next, out[8 * i + j]);
  }
  out[8 * n - 8] = MeshAt(table, horizontal, p, n - 1, horizontal ? p.y : p.x);
  return true;
}

bool AdjustToTimingPatternSubroutine::CalcTimingPoints(const GrayImage& image, bool firstDark,
                                                       const VirtualArray<Point>& line,
                                                       VariableLengthVirtualArray<Point>& out) const {
  const int n = static_cast<int>(line.count);
  if (n < 1 || line.count > kMaxLinePoints - 1) return false;
  const int last = n / 8;
  out.length = static_cast<unsigned>(last + 1);
  // Interior points need two full half windows of eight samples.
  if (last >= 2 && n < 17) return false;
  for (int k = 0; k < n; ++k) luminance_[k] = static_cast<std::uint16_t>(GeometryEx::GetLuminance(image, line[k], 8));
  out[0] = line[0];
  out[last] = line[n - 1];
  int w = 0;
  bool dark = firstDark;
  for (int i = 1; i < last; ++i) {
    int c = w + 8;
    if (c >= n - 8) {
      w = n - 17;
      c = n - 9;
    }
    int max1 = 0, min1 = 1023, max2 = 0, min2 = 1023;
    for (int k = w; k <= c; ++k) {
      if (luminance_[k] > max1) max1 = luminance_[k];
      if (luminance_[k] < min1) min1 = luminance_[k];
    }
    for (int k = c + 1; k <= c + 8; ++k) {
      if (luminance_[k] > max2) max2 = luminance_[k];
      if (luminance_[k] < min2) min2 = luminance_[k];
    }
    const int thr = dark ? ((max1 < max2 ? max1 : max2) + (min1 < min2 ? min1 : min2)) >> 1
                         : ((max1 > max2 ? max1 : max2) + (min1 > min2 ? min1 : min2)) >> 1;
    // The first run of samples on the module's side of the threshold, weighted by their depth.
    std::int64_t sw = 0, sk = 0, sx = 0, sy = 0;
    bool inRun = false;
    for (int k = w; k <= c + 8; ++k) {
      const int l = luminance_[k];
      const bool counts = dark ? l < thr : l > thr;
      if (!counts) {
        if (inRun) break;
        continue;
      }
      inRun = true;
      const std::int64_t weight = dark ? thr - l + 1 : l - thr + 1;
      sw += weight;
      sk += k * weight;
      sx += line[k].x * weight;
      sy += line[k].y * weight;
    }
    if (sw == 0) return false;
    out[i] = Point{static_cast<std::int32_t>(sx / sw), static_cast<std::int32_t>(sy / sw)};
    w = static_cast<int>(sk / sw);
    dark = !dark;
  }
  return true;
}

int AdjustToTimingPatternSubroutine::Adjust(const GrayImage& image, bool horizontal, const Point& p,
                                            const VirtualArray<Point>& timing, CommonCodeMesh& mesh) const {
  const unsigned n = timing.count;
  if (!LineInMesh(horizontal, p, n, mesh)) return 0;
  if (!work_.Reshape(mesh.columns, mesh.rows)) return 0;
  if (n <= 2) return 1;
  const Rectangle area = InnerArea(image, mesh.fractionBits);
  const unsigned across = horizontal ? mesh.rows : mesh.columns;
  const unsigned onLine = horizontal ? static_cast<unsigned>(p.y) : static_cast<unsigned>(p.x);
  for (unsigned i = 1; i + 1 < n; ++i) {
    const Point a = MeshAt(mesh, horizontal, p, i - 1, onLine);
    const Point b = MeshAt(mesh, horizontal, p, i + 1, onLine);
    const Vector v{b.x - a.x, b.y - a.y};
    if (v.x == 0 && v.y == 0) return 0;
    const bool useX = (v.y < 0 ? -v.y : v.y) < (v.x < 0 ? -v.x : v.x);
    const Point& t = timing[i];
    lowWeight_[i] = useX ? t.x - b.x : t.y - b.y;
    highWeight_[i] = useX ? a.x - t.x : a.y - t.y;
  }
  // Every new point comes from the unadjusted mesh; nothing is written back before all are made.
  // A line's points lie step apart from its point at k = 0 (work_ has the mesh's shape); the area
  // test is one unsigned comparison per axis, an empty area refusing every divided point.
  const std::size_t step = horizontal ? mesh.columns : 1;
  auto lineStart = [&](unsigned i) { return static_cast<std::size_t>(horizontal ? p.x + i : (p.y + i) * mesh.columns); };
  const bool empty = area.right < area.left || area.bottom < area.top;
  const std::uint32_t left = static_cast<std::uint32_t>(area.left), top = static_cast<std::uint32_t>(area.top);
  const std::uint32_t spanX = static_cast<std::uint32_t>(area.right) - left;
  const std::uint32_t spanY = static_cast<std::uint32_t>(area.bottom) - top;
  for (unsigned i = 1; i + 1 < n; ++i) {
    const Point* const from = mesh.data + lineStart(i);
    Point* const to = work_.data + lineStart(i);
    if (lowWeight_[i] + highWeight_[i] == 0) {
      for (unsigned k = 0; k < across; ++k) to[k * step] = from[k * step];
      continue;
    }
    const Point* const before = mesh.data + lineStart(i - 1);
    const Point* const after = mesh.data + lineStart(i + 1);
    const std::int64_t low = lowWeight_[i], high = highWeight_[i], d = low + high;
    for (unsigned k = 0; k < across; ++k) {
      const Point& a = before[k * step];
      const Point& b = after[k * step];
      const Point t{Geometry::HalfUpQuotient(low * a.x + high * b.x, d), Geometry::HalfUpQuotient(low * a.y + high * b.y, d)};
      to[k * step] = t;
      if (empty || (static_cast<std::uint32_t>(t.x) - left > spanX) | (static_cast<std::uint32_t>(t.y) - top > spanY)) {
        return 0;
      }
    }
  }
  for (unsigned i = 1; i + 1 < n; ++i) {
    const Point* const from = work_.data + lineStart(i);
    Point* const to = mesh.data + lineStart(i);
    for (unsigned k = 0; k < across; ++k) to[k * step] = from[k * step];
  }
  return 1;
}

// One timing line: -1 when its centres cannot be measured, else what Adjust answers.
int AdjustToTimingPatternSubroutine::Fit(const GrayImage& image, bool horizontal, const Point& p, unsigned n,
                                         bool firstDark, CommonCodeMesh& mesh) const {
  VariableLengthVirtualArray<Point> line{linePoints_, 0};
  VariableLengthVirtualArray<Point> timing{timingPoints_, 0};
  if (!MakeLinePoints(horizontal, p, n, mesh, line)) return -1;
  if (!CalcTimingPoints(image, firstDark, VirtualArray<Point>{line.data, line.length}, timing)) return -1;
  return Adjust(image, horizontal, p, VirtualArray<Point>{timing.data, timing.length}, mesh);
}

int AdjustToTimingPatternSubroutine::Start(const GrayImage& image, bool horizontal, const Point& p, unsigned n,
                                           bool dark, bool negative, CommonCodeMesh& mesh) const {
  const int r = Fit(image, horizontal, p, n, negative != dark, mesh);
  return r < 0 ? 0 : r;
}

int AdjustToTimingPatternSubroutine::Start(const GrayImage& image, const Point& h, unsigned nh, bool hDark,
                                           const Point& v, unsigned nv, bool vDark, bool negative,
                                           CommonCodeMesh& mesh) const {
  // A horizontal fit already applied stays when the vertical line cannot be measured.
  const int r1 = Fit(image, true, h, nh, negative != hDark, mesh);
  if (r1 < 0) return 0;
  const int r2 = Fit(image, false, v, nv, negative != vDark, mesh);
  if (r2 < 0) return 0;
  return r1 != 0 ? r1 : r2;
}

}  // namespace DEC2DZarn
