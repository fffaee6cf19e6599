#include "support/scene.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <memory>
#include <random>

namespace testkit {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kSqrt3 = 1.73205080756887729353;

double Radians(double degrees) { return degrees * kPi / 180.0; }

// One axis of a non-uniform grid: sorted cell edges and a coarse table that finds a cell in O(1).
class Axis {
 public:
  void Build(std::vector<double> edges) {
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    e_ = std::move(edges);
    const double span = e_.back() - e_.front();
    const int slots = static_cast<int>(std::ceil(span * kSlotsPerModule)) + 1;
    lut_.assign(slots, 0);
    int i = 0;
    for (int k = 0; k < slots; ++k) {
      const double pos = e_.front() + k / kSlotsPerModule;
      while (i + 2 < static_cast<int>(e_.size()) && e_[i + 1] <= pos) ++i;
      lut_[k] = i;
    }
  }
  int Cells() const { return static_cast<int>(e_.size()) - 1; }
  double Edge(int i) const { return e_[i]; }
  const std::vector<double>& Edges() const { return e_; }
  // Index of the cell holding t, or -1 outside.
  int Find(double t) const {
    if (!(t >= e_.front() && t < e_.back())) return -1;
    int i = lut_[static_cast<int>((t - e_.front()) * kSlotsPerModule)];
    while (e_[i + 1] <= t) ++i;
    return i;
  }

 private:
  static constexpr double kSlotsPerModule = 4;
  std::vector<double> e_;
  std::vector<int> lut_;
};

// The rectangles of the symbol as a grid of dark/light cells; exact for any rectangle layout.
struct Grid {
  Axis x, y;
  std::vector<std::uint8_t> dark;

  bool Dark(double u, double v) const {
    const int i = x.Find(u);
    if (i < 0) return false;
    const int j = y.Find(v);
    return j >= 0 && dark[static_cast<std::size_t>(j) * x.Cells() + i];
  }
  bool Empty() const { return dark.empty(); }
  // The colour of the box [u0, u1] x [v0, v1] when one cell (or nothing of the grid) holds it
  // all: 0 light, 1 dark; -1 when it may be mixed.
  int Uniform(double u0, double v0, double u1, double v1) const {
    if (u1 < x.Edge(0) || u0 >= x.Edge(x.Cells()) || v1 < y.Edge(0) || v0 >= y.Edge(y.Cells())) return 0;
    const int i = x.Find(u0), j = y.Find(v0);
    if (i < 0 || j < 0 || i != x.Find(u1) || j != y.Find(v1)) return -1;
    return dark[static_cast<std::size_t>(j) * x.Cells() + i];
  }

  // Morphological dilation (r > 0) or erosion (r < 0) by a square of half-size |r|: the result is
  // again a grid, with edges moved by +-r, so lookups stay exact and as fast.
  Grid Spread(double r) const {
    const double a = std::fabs(r);
    Grid g;
    auto moved = [a](const std::vector<double>& e) {
      std::vector<double> m;
      for (double t : e) {
        m.push_back(t - a);
        m.push_back(t + a);
      }
      return m;
    };
    g.x.Build(moved(x.Edges()));
    g.y.Build(moved(y.Edges()));
    g.dark.assign(static_cast<std::size_t>(g.x.Cells()) * g.y.Cells(), 0);
    for (int j = 0; j < g.y.Cells(); ++j) {
      const double cv = (g.y.Edge(j) + g.y.Edge(j + 1)) / 2;
      for (int i = 0; i < g.x.Cells(); ++i) {
        const double cu = (g.x.Edge(i) + g.x.Edge(i + 1)) / 2;
        g.dark[static_cast<std::size_t>(j) * g.x.Cells() + i] = SquareTest(cu, cv, a, r > 0);
      }
    }
    return g;
  }

 private:
  // Any (dilate) or every (erode) cell under the square around (cu, cv) is dark; outside the grid
  // is paper. The square's sides never fall on an edge, as (cu, cv) is a cell centre of the moved grid.
  bool SquareTest(double cu, double cv, double a, bool any) const {
    int range[2][2];
    const Axis* axes[2] = {&x, &y};
    const double centre[2] = {cu, cv};
    for (int d = 0; d < 2; ++d) {
      const Axis& ax = *axes[d];
      const double lo = centre[d] - a, hi = centre[d] + a, first = ax.Edge(0), last = ax.Edge(ax.Cells());
      if (hi <= first || lo >= last || (!any && (lo < first || hi >= last))) return false;
      range[d][0] = lo < first ? 0 : ax.Find(lo);
      range[d][1] = hi >= last ? ax.Cells() - 1 : ax.Find(hi);
    }
    for (int j = range[1][0]; j <= range[1][1]; ++j) {
      for (int i = range[0][0]; i <= range[0][1]; ++i) {
        const bool d = dark[static_cast<std::size_t>(j) * x.Cells() + i] != 0;
        if (any == d) return any;
      }
    }
    return !any;
  }
};

// MaxiCode hexagons, bullseye rings and DotCode/dotty dots, painted over the grid in zint's order.
struct Shape {
  enum Kind { kDisc, kRing, kHex, kHexFlat } kind;
  double cx, cy;
  double inner, outer;  // ring radii; disc radius in `outer`; hexagon apothem in `outer`
  bool dark;

  double Reach() const { return kind == kDisc || kind == kRing ? outer : outer * 2 / kSqrt3; }
  bool Contains(double u, double v) const {
    const double dx = u - cx, dy = v - cy;
    switch (kind) {
      case kDisc:
        return dx * dx + dy * dy <= outer * outer;
      case kRing: {
        const double d2 = dx * dx + dy * dy;
        return d2 <= outer * outer && d2 >= inner * inner;
      }
      case kHex:  // pointy top: vertical flat sides
        return std::fabs(dx) <= outer && std::fabs(0.5 * dx + 0.5 * kSqrt3 * dy) <= outer &&
               std::fabs(-0.5 * dx + 0.5 * kSqrt3 * dy) <= outer;
      case kHexFlat:
        return std::fabs(dy) <= outer && std::fabs(0.5 * kSqrt3 * dx + 0.5 * dy) <= outer &&
               std::fabs(0.5 * kSqrt3 * dx - 0.5 * dy) <= outer;
    }
    return false;
  }
};

// What is printed, in symbol space, with ink spread applied.
struct Model {
  double width = 0, height = 0;
  Grid grid;
  std::vector<Shape> shapes;
  // Shapes bucketed per module square, so a lookup tests only the few nearby.
  double bx0 = 0, by0 = 0;
  int bw = 0, bh = 0;
  std::vector<int> bucket_start, bucket_items;

  bool Dark(double u, double v) const {
    bool d = !grid.Empty() && grid.Dark(u, v);
    if (bw > 0) {
      const double fu = u - bx0, fv = v - by0;
      if (fu >= 0 && fv >= 0 && fu < bw && fv < bh) {
        const int b = static_cast<int>(fv) * bw + static_cast<int>(fu);
        for (int k = bucket_start[b]; k < bucket_start[b + 1]; ++k) {
          const Shape& s = shapes[bucket_items[k]];
          if (s.Contains(u, v)) d = s.dark;
        }
      }
    }
    return d;
  }

  // See Grid::Uniform; a box near any shape counts as mixed.
  int Uniform(double u0, double v0, double u1, double v1) const {
    if (!(u0 > -1e6 && v0 > -1e6 && u1 < 1e6 && v1 < 1e6)) return -1;  // near the horizon
    if (bw > 0) {
      const int i0 = std::max(0, static_cast<int>(std::floor(u0 - bx0))), i1 = std::min(bw - 1, static_cast<int>(u1 - bx0));
      const int j0 = std::max(0, static_cast<int>(std::floor(v0 - by0))), j1 = std::min(bh - 1, static_cast<int>(v1 - by0));
      for (int j = j0; j <= j1; ++j)
        for (int i = i0; i <= i1; ++i)
          if (bucket_start[j * bw + i + 1] != bucket_start[j * bw + i]) return -1;
    }
    return grid.Empty() ? 0 : grid.Uniform(u0, v0, u1, v1);
  }

  void BucketShapes() {
    if (shapes.empty()) return;
    double x0 = 1e30, y0 = 1e30, x1 = -1e30, y1 = -1e30;
    for (const Shape& s : shapes) {
      x0 = std::min(x0, s.cx - s.Reach());
      y0 = std::min(y0, s.cy - s.Reach());
      x1 = std::max(x1, s.cx + s.Reach());
      y1 = std::max(y1, s.cy + s.Reach());
    }
    bx0 = std::floor(x0);
    by0 = std::floor(y0);
    bw = static_cast<int>(std::ceil(x1) - bx0) + 1;
    bh = static_cast<int>(std::ceil(y1) - by0) + 1;
    std::vector<std::vector<int>> lists(static_cast<std::size_t>(bw) * bh);
    for (int n = 0; n < static_cast<int>(shapes.size()); ++n) {
      const Shape& s = shapes[n];
      const int i0 = static_cast<int>(s.cx - s.Reach() - bx0), i1 = static_cast<int>(s.cx + s.Reach() - bx0);
      const int j0 = static_cast<int>(s.cy - s.Reach() - by0), j1 = static_cast<int>(s.cy + s.Reach() - by0);
      for (int j = j0; j <= j1; ++j)
        for (int i = i0; i <= i1; ++i) lists[static_cast<std::size_t>(j) * bw + i].push_back(n);
    }
    bucket_start.assign(1, 0);
    for (const auto& l : lists) {
      bucket_items.insert(bucket_items.end(), l.begin(), l.end());
      bucket_start.push_back(static_cast<int>(bucket_items.size()));
    }
  }
};

// zint's vector output at scale 0.5 is in modules.
bool BuildModel(const zint_vector& vec, double spread, Model& m) {
  m.width = vec.width;
  m.height = vec.height;
  const double r = spread / 2;
  std::vector<double> xs{0, m.width}, ys{0, m.height};
  for (const zint_vector_rect* rc = vec.rectangles; rc; rc = rc->next) {
    xs.push_back(rc->x);
    xs.push_back(rc->x + rc->width);
    ys.push_back(rc->y);
    ys.push_back(rc->y + rc->height);
  }
  if (vec.rectangles) {
    Grid g;
    g.x.Build(xs);
    g.y.Build(ys);
    g.dark.assign(static_cast<std::size_t>(g.x.Cells()) * g.y.Cells(), 0);
    for (const zint_vector_rect* rc = vec.rectangles; rc; rc = rc->next) {
      const std::uint8_t ink = rc->colour == 8 ? 0 : 1;  // zint's white; any other colour is ink
      const auto& ex = g.x.Edges();
      const auto& ey = g.y.Edges();
      const int i0 = static_cast<int>(std::lower_bound(ex.begin(), ex.end(), double(rc->x)) - ex.begin());
      const int i1 = static_cast<int>(std::lower_bound(ex.begin(), ex.end(), double(rc->x + rc->width)) - ex.begin());
      const int j0 = static_cast<int>(std::lower_bound(ey.begin(), ey.end(), double(rc->y)) - ey.begin());
      const int j1 = static_cast<int>(std::lower_bound(ey.begin(), ey.end(), double(rc->y + rc->height)) - ey.begin());
      for (int j = j0; j < j1; ++j)
        for (int i = i0; i < i1; ++i) g.dark[static_cast<std::size_t>(j) * g.x.Cells() + i] = ink;
    }
    m.grid = r != 0 ? g.Spread(r) : std::move(g);
  }
  for (const zint_vector_hexagon* hx = vec.hexagons; hx; hx = hx->next) {
    const bool flat = hx->rotation == 90 || hx->rotation == 270;
    m.shapes.push_back({flat ? Shape::kHexFlat : Shape::kHex, hx->x, hx->y, 0,
                        std::max(0.0, hx->diameter * kSqrt3 / 4 + r), true});
  }
  for (const zint_vector_circle* c = vec.circles; c; c = c->next) {
    const bool dark = c->colour == 0;
    const double g = dark ? r : -r;  // dark grows, paper-coloured shapes shrink
    if (c->width > 0) {
      m.shapes.push_back({Shape::kRing, c->x, c->y, std::max(0.0, (c->diameter - c->width) / 2 - g),
                          std::max(0.0, (c->diameter + c->width) / 2 + g), dark});
    } else {
      m.shapes.push_back({Shape::kDisc, c->x, c->y, 0, std::max(0.0, c->diameter / 2 + g), dark});
    }
  }
  m.BucketShapes();
  return m.width > 0 && m.height > 0;
}

struct ZintDeleter {
  void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};

// Rows of the module matrix in symbol space, as zint's vector output lays them out.
void RowLayout(const zint_symbol& z, Scene& s) {
  auto& L = s.layout;
  L.row_top.assign(z.rows, 0);
  L.row_height.assign(z.rows, 0);
  if (z.symbology == BARCODE_MAXICODE) {
    L.hex_rows = true;
    for (int r = 0; r < z.rows; ++r) {
      L.row_height[r] = kSqrt3 / 2;
      L.row_top[r] = 1 / kSqrt3 + r * kSqrt3 / 2 - kSqrt3 / 4;
    }
    return;
  }
  const bool bound = (z.output_options & (BARCODE_BIND | BARCODE_BOX)) != 0;
  L.col_left = ((z.output_options & BARCODE_BOX) ? z.border_width : 0) + z.whitespace_width;
  double fixed = 0;
  int flexible = 0;
  for (int r = 0; r < z.rows; ++r) {
    if (z.row_height[r] > 0) fixed += z.row_height[r];
    else ++flexible;
  }
  const double large = flexible ? (z.height - fixed) / flexible : 0;
  double top = bound ? z.border_width : 0;
  for (int r = 0; r < z.rows; ++r) {
    L.row_top[r] = top;
    L.row_height[r] = z.row_height[r] > 0 ? z.row_height[r] : large;
    top += L.row_height[r];
  }
}

void Truth(const zint_symbol& z, Scene& s) {
  s.rows = z.rows;
  s.cols = z.width;
  s.modules.assign(static_cast<std::size_t>(z.rows) * z.width, 0);
  for (int r = 0; r < z.rows; ++r)
    for (int c = 0; c < z.width; ++c)
      s.modules[static_cast<std::size_t>(r) * z.width + c] = (z.encoded_data[r][c / 8] >> (c % 8)) & 1;
  s.text = reinterpret_cast<const char*>(z.text);
  if (z.rows == 1) {
    int c = 0;
    while (c < z.width && !s.Module(0, c)) ++c;
    int end = z.width;
    while (end > c && !s.Module(0, end - 1)) --end;
    while (c < end) {
      const bool d = s.Module(0, c);
      int n = 0;
      while (c < end && s.Module(0, c) == d) ++c, ++n;
      s.widths.push_back(n);
    }
  }
  RowLayout(z, s);
}

// Homogeneous frame coordinates (x w, y w, w) of a symbol point; affine in (u, v).
struct Projector {
  double w, h, module, cx, cy, ca, sa, ctx, stx, cty, sty, focal;
  explicit Projector(const SceneOptions& o, double sw, double sh)
      : w(sw), h(sh), module(o.module), cx(o.centre_x), cy(o.centre_y), ca(std::cos(Radians(o.angle))),
        sa(std::sin(Radians(o.angle))), ctx(std::cos(Radians(o.tilt_x))), stx(std::sin(Radians(o.tilt_x))),
        cty(std::cos(Radians(o.tilt_y))), sty(std::sin(Radians(o.tilt_y))), focal(o.focal) {}
  std::array<double, 3> operator()(double u, double v) const {
    const double x = (u - w / 2) * module, y = (v - h / 2) * module;
    const double x1 = x * ca - y * sa, y1 = x * sa + y * ca;
    const double y2 = y1 * ctx, z2 = -y1 * stx;
    const double x3 = x1 * cty - z2 * sty, z3 = z2 * cty + x1 * sty;
    const double d = focal + z3;
    return {focal * x3 + cx * d, focal * y2 + cy * d, d};
  }
};

bool Invert3(const double m[9], double out[9]) {
  const double a = m[4] * m[8] - m[5] * m[7], b = m[5] * m[6] - m[3] * m[8], c = m[3] * m[7] - m[4] * m[6];
  const double det = m[0] * a + m[1] * b + m[2] * c;
  if (!(std::fabs(det) > 1e-300)) return false;
  const double k = 1 / det;
  out[0] = a * k;
  out[1] = (m[2] * m[7] - m[1] * m[8]) * k;
  out[2] = (m[1] * m[5] - m[2] * m[4]) * k;
  out[3] = b * k;
  out[4] = (m[0] * m[8] - m[2] * m[6]) * k;
  out[5] = (m[2] * m[3] - m[0] * m[5]) * k;
  out[6] = c * k;
  out[7] = (m[1] * m[6] - m[0] * m[7]) * k;
  out[8] = (m[0] * m[4] - m[1] * m[3]) * k;
  return true;
}

void GaussianBlur(std::vector<float>& img, int width, int height, double sigma) {
  const int radius = static_cast<int>(std::ceil(3 * sigma));
  std::vector<float> k(2 * radius + 1);
  double sum = 0;
  for (int i = -radius; i <= radius; ++i) sum += k[i + radius] = static_cast<float>(std::exp(-i * i / (2 * sigma * sigma)));
  for (float& v : k) v = static_cast<float>(v / sum);
  // Kept between frames: a fresh frame-sized buffer per scene was returned to the system and
  // page-faulted back every time.
  thread_local std::vector<float> tmp, line;
  tmp.resize(img.size());
  line.resize(std::max(width, height) + 2 * radius);
  auto pass = [&](const std::vector<float>& src, std::vector<float>& dst, int n, int lines, int step, int stride) {
    for (int l = 0; l < lines; ++l) {
      const float* s = &src[static_cast<std::size_t>(l) * stride];
      for (int i = -radius; i < n + radius; ++i) line[i + radius] = s[static_cast<std::size_t>(std::clamp(i, 0, n - 1)) * step];
      float* d = &dst[static_cast<std::size_t>(l) * stride];
      // Where the window and the previous one hold one value, the sum is the previous one: the same
      // products in the same order. (Compared as bits: cheap where floats are emulated.)
      auto bits = [](float v) {
        std::uint32_t b;
        std::memcpy(&b, &v, sizeof b);
        return b;
      };
      int run = 1;
      for (int t = 1; t < 2 * radius; ++t) run = bits(line[t]) == bits(line[t - 1]) ? run + 1 : 1;
      float acc = 0;
      for (int i = 0; i < n; ++i) {
        const int last = i + 2 * radius;
        if (last > 0) run = bits(line[last]) == bits(line[last - 1]) ? run + 1 : 1;
        if (run <= 2 * radius + 1 || i == 0) {
          acc = 0;
          for (int t = 0; t <= 2 * radius; ++t) acc += k[t] * line[i + t];
        }
        d[static_cast<std::size_t>(i) * step] = acc;
      }
    }
  };
  pass(img, tmp, width, height, 1, width);
  pass(tmp, img, height, width, width, 1);
}

std::string Validate(const SceneOptions& o) {
  auto finite = [](double v) { return std::isfinite(v); };
  if (o.frame_width < 1 || o.frame_height < 1 || o.frame_width > 4096 || o.frame_height > 4096)
    return "frame size must be 1..4096";
  if (!finite(o.module) || o.module <= 0 || o.module > 1000) return "module must be in (0, 1000] pixels";
  if (!finite(o.centre_x) || !finite(o.centre_y) || !finite(o.angle)) return "centre and angle must be finite";
  if (!finite(o.tilt_x) || !finite(o.tilt_y) || std::fabs(o.tilt_x) >= 90 || std::fabs(o.tilt_y) >= 90)
    return "tilt must be within (-90, 90) degrees";
  if (!finite(o.focal) || o.focal <= 0) return "focal must be positive";
  if (!finite(o.cylinder) || o.cylinder < 0) return "cylinder must be 0 or a positive radius";
  if (!finite(o.spread) || std::fabs(o.spread) >= 1) return "spread must be within (-1, 1) modules";
  if (!finite(o.quiet_zone) || o.quiet_zone < 0 || o.quiet_zone > 1000) return "quiet_zone must be 0..1000 modules";
  auto level = [](int v) { return v >= 0 && v <= kMaxSample; };
  if (!level(o.dark) || !level(o.light) || !(o.background == -1 || level(o.background)))
    return "levels must be 0..1023 (background may be -1)";
  if (!finite(o.gradient) || o.gradient < 0 || o.gradient > 1 || !finite(o.gradient_angle))
    return "gradient must be 0..1";
  if (!finite(o.ground_mottle) || o.ground_mottle < 0 || o.ground_mottle > 1023 || !finite(o.ground_grain) ||
      o.ground_grain < 1 || o.ground_grain > 1000)
    return "ground_mottle must be 0..1023 and ground_grain 1..1000 pixels";
  if (!finite(o.blur) || o.blur < 0 || o.blur > 50) return "blur must be 0..50 pixels";
  if (!finite(o.noise) || o.noise < 0 || o.noise > 1023) return "noise must be 0..1023";
  if (!ZBarcode_ValidID(o.symbology)) return "unknown symbology " + std::to_string(o.symbology);
  if (o.symbology == BARCODE_ULTRA) return "Ultracode's colour modules cannot be photographed in grey";
  return {};
}

// Sample offsets inside a pixel: a 16-point rank-1 lattice, so horizontal and vertical edges both
// resolve coverage in 1/16 steps.
constexpr int kSamples = 16;

// The cylinder: a flat frame point at arc length s = x - centre_x from the axis lies at angle
// s / r, r (1 - cos) further from the camera, so it is drawn narrower and nearer the centre line.
void Bend(double r, double cx, double cy, double focal, double& x, double& y) {
  const double t = (x - cx) / r, k = focal / (focal + r * (1 - std::cos(t)));
  x = cx + r * std::sin(t) * k;
  y = cy + (y - cy) * k;
}

// Back from the drawn point to the flat one; beyond the cylinder's visible half, far outside. The
// bend depends on x alone, so a column is unbent once per frame (UnbendX) and each row only applies
// the column's scale to its y (Unbent::Y).
struct Unbent {
  double x, k;
  bool beyond;
  double Y(const SceneOptions& o, double y) const { return beyond ? y : o.centre_y + (y - o.centre_y) / k; }
};

Unbent UnbendX(const SceneOptions& o, double x) {
  const double r = o.cylinder, target = x - o.centre_x;
  double lo = -M_PI / 2, hi = M_PI / 2;
  auto drawn = [&](double t) { return r * std::sin(t) * o.focal / (o.focal + r * (1 - std::cos(t))); };
  if (target <= drawn(lo) || target >= drawn(hi)) return {target < 0 ? -1e9 : 1e9, 1, true};
  for (int i = 0; i < 40; ++i) {
    const double mid = (lo + hi) / 2;
    (drawn(mid) < target ? lo : hi) = mid;
  }
  const double t = (lo + hi) / 2, k = o.focal / (o.focal + r * (1 - std::cos(t)));
  return {o.centre_x + r * t, k, false};
}

// The ground's blots: value noise on two lattices (the grain and a third of it), smoothly
// interpolated, scaled to +-ground_mottle around the ground level.
void Mottle(const SceneOptions& o, double level, std::vector<float>& img) {
  const int W = o.frame_width, H = o.frame_height;
  std::mt19937 gen(o.seed * 2654435761u + 97);
  struct Lattice {
    double step;
    int cols, rows;
    std::vector<float> v;
  };
  Lattice octaves[2] = {{o.ground_grain, 0, 0, {}}, {std::max(1.0, o.ground_grain / 3), 0, 0, {}}};
  for (auto& l : octaves) {
    l.cols = static_cast<int>(W / l.step) + 2;
    l.rows = static_cast<int>(H / l.step) + 2;
    l.v.resize(static_cast<std::size_t>(l.cols) * l.rows);
    for (auto& x : l.v) x = static_cast<float>(gen() / 4294967295.0 * 2 - 1);
  }
  auto smooth = [](double t) { return t * t * (3 - 2 * t); };
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      double sum = 0, weight = 0.7;
      for (const auto& l : octaves) {
        const double fx = x / l.step, fy = y / l.step;
        const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
        const double tx = smooth(fx - ix), ty = smooth(fy - iy);
        const float* a = &l.v[static_cast<std::size_t>(iy) * l.cols + ix];
        const double top = a[0] + (a[1] - a[0]) * tx, bottom = a[l.cols] + (a[l.cols + 1] - a[l.cols]) * tx;
        sum += weight * (top + (bottom - top) * ty);
        weight = 0.3;
      }
      img[static_cast<std::size_t>(y) * W + x] = static_cast<float>(level + o.ground_mottle * sum);
    }
}

void Photograph(const SceneOptions& o, const Model& model, const double hinv[9], std::vector<float>& img) {
  const int W = o.frame_width, H = o.frame_height;
  const double paper = o.invert ? o.dark : o.light, ink = o.invert ? o.light : o.dark;
  const double bg = o.background < 0 ? paper : o.background;
  img.assign(static_cast<std::size_t>(W) * H, static_cast<float>(bg));
  if (o.ground_mottle > 0) Mottle(o, bg, img);

  // Everything that is not background: the quiet zone rectangle, plus ink grown past the symbol.
  const double q = o.quiet_zone, grow = std::max(0.0, o.spread / 2);
  const double u0 = -std::max(q, grow), v0 = u0, u1 = model.width - u0, v1 = model.height - v0;
  Projector project(o, model.width, model.height);
  double x0 = 1e30, y0 = 1e30, x1 = -1e30, y1 = -1e30;
  for (auto c : {std::array<double, 2>{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}}) {
    const auto p = project(c[0], c[1]);
    x0 = std::min(x0, p[0] / p[2]);
    x1 = std::max(x1, p[0] / p[2]);
    y0 = std::min(y0, p[1] / p[2]);
    y1 = std::max(y1, p[1] / p[2]);
  }
  auto clip = [](double t, int limit) { return static_cast<int>(std::clamp(t, 0.0, double(limit))); };
  const int px0 = clip(std::floor(x0) - 1, W), px1 = clip(std::ceil(x1) + 1, W);
  const int py0 = clip(std::floor(y0) - 1, H), py1 = clip(std::ceil(y1) + 1, H);

  double off[kSamples][3];
  for (int k = 0; k < kSamples; ++k) {
    const double sx = (k + 0.5) / kSamples, sy = ((k * 5) % kSamples + 0.5) / kSamples;
    for (int r = 0; r < 3; ++r) off[k][r] = hinv[3 * r] * sx + hinv[3 * r + 1] * sy;
  }
  auto region = [&](double u, double v) { return u >= -q && v >= -q && u <= model.width + q && v <= model.height + q; };
  // Symbol-space images of the pixel corners along the top and bottom of the current pixel row.
  struct Corner {
    double u, v;
    bool front;
  };
  const int n = px1 - px0 + 1;
  std::vector<Corner> top(n), bottom(n);
  const bool bent = o.cylinder > 0;
  // Bent frames: the pixel corners' columns, and the samples' columns as first needed.
  std::vector<Unbent> corner_cols, sample_cols;
  std::vector<std::array<double, 3>> sample_x;  // their x products, as `column` below
  std::vector<std::uint8_t> sampled;
  if (bent) {
    corner_cols.resize(n);
    for (int i = 0; i < n; ++i) corner_cols[i] = UnbendX(o, px0 + i);
    sample_cols.resize(static_cast<std::size_t>(n) * kSamples);
    sample_x.resize(sample_cols.size());
    sampled.assign(n, 0);
  }
  // The x products of a corner column are the same on every row: made once per frame.
  std::vector<std::array<double, 3>> column(n);
  for (int i = 0; i < n; ++i) {
    const double x = bent ? corner_cols[i].x : px0 + i;
    column[i] = {hinv[0] * x, hinv[3] * x, hinv[6] * x};
  }
  auto map_row = [&](int y, std::vector<Corner>& row) {
    const double flat[3] = {hinv[1] * y, hinv[4] * y, hinv[7] * y};
    for (int i = 0; i < n; ++i) {
      const double* b = flat;
      double local[3];
      if (bent) {
        const double yy = corner_cols[i].Y(o, y);
        local[0] = hinv[1] * yy;
        local[1] = hinv[4] * yy;
        local[2] = hinv[7] * yy;
        b = local;
      }
      const auto& a = column[i];
      const double w = a[2] + b[2] + hinv[8];
      row[i] = {(a[0] + b[0] + hinv[2]) / w, (a[1] + b[1] + hinv[5]) / w, w > 0};
    }
  };
  // Each vertical pixel edge's box, shared by the two pixels beside it.
  struct Span {
    double u0, u1, v0, v1;
    bool front;
  };
  std::vector<Span> spans(n);
  map_row(py0, bottom);
  const float inv = 1.0f / kSamples;
  const float ink_level = static_cast<float>(ink), paper_level = static_cast<float>(paper);
  for (int py = py0; py < py1; ++py) {
    std::swap(top, bottom);
    map_row(py + 1, bottom);
    for (int i = 0; i < n; ++i) {
      const Corner &a = top[i], &b = bottom[i];
      spans[i] = {std::min(a.u, b.u), std::max(a.u, b.u), std::min(a.v, b.v), std::max(a.v, b.v), a.front && b.front};
    }
    const double row_u = hinv[1] * py, row_v = hinv[4] * py, row_w = hinv[7] * py;
    for (int px = px0; px < px1; ++px) {
      // Most pixels of a large symbol lie inside one module: their projected quad (inside the box
      // of its corners, by convexity) has one colour, so one value stands for all 16 samples.
      const Span &l = spans[px - px0], &r = spans[px - px0 + 1];
      const double ground = img[static_cast<std::size_t>(py) * W + px];
      const float ground_level = static_cast<float>(ground);
      if (l.front && r.front) {
        const double u0 = std::min(l.u0, r.u0), u1 = std::max(l.u1, r.u1);
        const double v0 = std::min(l.v0, r.v0), v1 = std::max(l.v1, r.v1);
        const int colour = model.Uniform(u0, v0, u1, v1);
        const bool inside = region(u0, v0) && region(u1, v1);
        const bool outside = u1 < -q || v1 < -q || u0 > model.width + q || v0 > model.height + q;
        if (colour == 1 || (colour == 0 && (inside || outside))) {
          img[static_cast<std::size_t>(py) * W + px] = colour ? ink_level : inside ? paper_level : ground_level;
          continue;
        }
      }
      double sum = 0;
      if (bent) {
        // Bent: each sample is unbent on its own.
        const std::size_t first = static_cast<std::size_t>(px - px0) * kSamples;
        Unbent* col = &sample_cols[first];
        std::array<double, 3>* xs = &sample_x[first];
        if (!sampled[px - px0]) {
          for (int k = 0; k < kSamples; ++k) {
            col[k] = UnbendX(o, px + (k + 0.5) / kSamples);
            xs[k] = {hinv[0] * col[k].x, hinv[3] * col[k].x, hinv[6] * col[k].x};
          }
          sampled[px - px0] = 1;
        }
        for (int k = 0; k < kSamples; ++k) {
          const double sy = col[k].Y(o, py + ((k * 5) % kSamples + 0.5) / kSamples);
          const double w = xs[k][2] + hinv[7] * sy + hinv[8];
          if (w <= 0) {
            sum += ground;
            continue;
          }
          const double u = (xs[k][0] + hinv[1] * sy + hinv[2]) / w, v = (xs[k][1] + hinv[4] * sy + hinv[5]) / w;
          sum += model.Dark(u, v) ? ink : region(u, v) ? paper : ground;
        }
        img[static_cast<std::size_t>(py) * W + px] = static_cast<float>(sum) * inv;
        continue;
      }
      const auto& xs = column[px - px0];  // the x products of this pixel's left edge: x = px
      const double bu = xs[0] + row_u + hinv[2], bv = xs[1] + row_v + hinv[5], bw = xs[2] + row_w + hinv[8];
      for (int k = 0; k < kSamples; ++k) {
        const double w = bw + off[k][2];
        if (w <= 0) {  // beyond the horizon of the tilted plane
          sum += ground;
          continue;
        }
        const double iw = 1 / w, u = (bu + off[k][0]) * iw, v = (bv + off[k][1]) * iw;
        sum += model.Dark(u, v) ? ink : region(u, v) ? paper : ground;
      }
      img[static_cast<std::size_t>(py) * W + px] = static_cast<float>(sum) * inv;
    }
  }
}

// 65536 draws from N(0, 1), made once by Box-Muller from a fixed seed.
constexpr int kNormalBits = 16;
const std::vector<float>& NormalTable() {
  static const std::vector<float> table = [] {
    std::vector<float> t(1u << kNormalBits);
    std::mt19937 gen(12345);
    const double scale = 1.0 / 4294967296.0;
    for (std::size_t i = 0; i < t.size(); i += 2) {
      const double a = (gen() + 0.5) * scale, b = (gen() + 0.5) * scale, r = std::sqrt(-2 * std::log(a));
      t[i] = static_cast<float>(r * std::cos(2 * kPi * b));
      t[i + 1] = static_cast<float>(r * std::sin(2 * kPi * b));
    }
    return t;
  }();
  return table;
}

// The sample nearest to v on 0..1023, halves up (NaN gives 0), worked out on the float's bits: where
// floats are emulated, integer steps cost a fraction of a clamp and a rounding.
std::uint16_t Level(float v) {
  std::uint32_t b;
  std::memcpy(&b, &v, sizeof b);
  constexpr std::uint32_t kInf = 0x7f800000, kTop = 0x447fc000;  // +infinity, 1023.0f
  if (b > kInf) return 0;  // NaN, or negative (sign bit set)
  if (b >= kTop) return kMaxSample;
  const int e = static_cast<int>(b >> 23) - 127;  // v = m 2^(e - 23)
  if (e < -1) return 0;  // below one half
  const std::uint32_t m = (b & 0x7fffff) | 0x800000;
  return static_cast<std::uint16_t>((m + (1u << (22 - e))) >> (23 - e));
}

void Finish(const SceneOptions& o, std::vector<float>& img, Frame& out) {
  const int W = o.frame_width, H = o.frame_height;
  if (o.gradient > 0) {
    const double dx = std::cos(Radians(o.gradient_angle)), dy = std::sin(Radians(o.gradient_angle));
    // Projections of the frame's corners bound the ramp, so the brightest corner keeps gain 1.
    double t0 = 1e30, t1 = -1e30;
    for (double cx : {0.0, double(W)})
      for (double cy : {0.0, double(H)}) {
        t0 = std::min(t0, cx * dx + cy * dy);
        t1 = std::max(t1, cx * dx + cy * dy);
      }
    // The column's term once per frame, the row's once per row: the same products, summed in order.
    thread_local std::vector<double> column;
    column.resize(W);
    for (int x = 0; x < W; ++x) column[x] = (x + 0.5) * dx;
    const double span = t1 - t0;
    for (int y = 0; y < H; ++y) {
      const double row = (y + 0.5) * dy;
      float* line = &img[static_cast<std::size_t>(y) * W];
      for (int x = 0; x < W; ++x) line[x] *= static_cast<float>(1 - o.gradient * ((column[x] + row - t0) / span));
    }
  }
  if (o.blur > 0) GaussianBlur(img, W, H, o.blur);
  if (o.noise > 0) {
    // Table lookups keep noise cheap next to the rendering; mt19937's raw output makes the frame
    // the same on every standard library.
    // The table scaled by sigma once, kept while the noise level repeats (the products as before).
    const std::vector<float>& normal = NormalTable();
    std::mt19937 gen(o.seed);
    const float sigma = static_cast<float>(o.noise);
    thread_local std::vector<float> scaled;
    thread_local float scaled_sigma = 0;
    if (scaled.empty() || scaled_sigma != sigma) {
      scaled.resize(normal.size());
      for (std::size_t i = 0; i < normal.size(); ++i) scaled[i] = sigma * normal[i];
      scaled_sigma = sigma;
    }
    for (float& v : img) v += scaled[gen() >> (32 - kNormalBits)];
  }
  out.width = W;
  out.height = H;
  out.pixels.resize(img.size());
  for (std::size_t i = 0; i < img.size(); ++i) out.pixels[i] = Level(img[i]);
}

}  // namespace

void FinishFrame(const SceneOptions& options, std::vector<float>& image, Frame& out) { Finish(options, image, out); }

void DrawGround(const SceneOptions& options, std::vector<float>& image) {
  const double paper = options.invert ? options.dark : options.light;
  const double ground = options.background < 0 ? paper : options.background;
  image.assign(static_cast<std::size_t>(options.frame_width) * options.frame_height, static_cast<float>(ground));
  if (options.ground_mottle > 0) Mottle(options, ground, image);
}

Frame Blank(int level, int width, int height) {
  Frame f;
  f.width = width;
  f.height = height;
  f.pixels.assign(static_cast<std::size_t>(width) * height,
                  static_cast<std::uint16_t>(std::clamp(level, 0, kMaxSample)));
  return f;
}

Point Scene::ToFrame(double u, double v) const {
  const double* m = layout.h;
  const double w = m[6] * u + m[7] * v + m[8];
  Point p{(m[0] * u + m[1] * v + m[2]) / w, (m[3] * u + m[4] * v + m[5]) / w};
  if (layout.cylinder > 0) Bend(layout.cylinder, layout.axis, layout.axisY, layout.focal, p.x, p.y);
  return p;
}

Point Scene::ModuleCentre(int row, int col) const {
  const double shift = layout.hex_rows && (row & 1) ? 0.5 : 0;
  return ToFrame(layout.col_left + col + 0.5 + shift, layout.row_top[row] + layout.row_height[row] / 2);
}

Scene RenderScene(const SceneOptions& o) {
  Scene s;
  s.error = Validate(o);
  if (!s.error.empty()) return s;

  std::unique_ptr<zint_symbol, ZintDeleter> z(ZBarcode_Create());
  if (!z) {
    s.error = "zint could not allocate a symbol";
    return s;
  }
  z->symbology = o.symbology;
  z->input_mode = o.input_mode;
  z->option_1 = o.option_1;
  z->option_2 = o.option_2;
  z->option_3 = o.option_3;
  z->height = o.bar_height;
  z->eci = o.eci;
  z->whitespace_width = o.whitespace;
  z->output_options |= o.output_options | BARCODE_NO_QUIET_ZONES;
  z->output_options &= ~BARCODE_QUIET_ZONES;
  z->show_hrt = 0;
  z->scale = 0.5f;  // vector output in modules
  std::snprintf(z->primary, sizeof z->primary, "%s", o.primary.c_str());
  const int rc = ZBarcode_Encode(z.get(), reinterpret_cast<const unsigned char*>(o.data.data()),
                                 static_cast<int>(o.data.size()));
  s.error = z->errtxt;
  // A replaced option would silently photograph something other than what the test asked for.
  if (rc >= ZINT_ERROR || rc == ZINT_WARN_INVALID_OPTION) return s;
  if (o.given_rows > 0) {
    if (o.given_rows > 200 || o.given_cols < 1 || o.given_cols > 144 ||
        o.given_modules.size() != static_cast<std::size_t>(o.given_rows) * o.given_cols) {
      s.error = "given modules must be given_rows x given_cols, at most 200 x 144";
      return s;
    }
    const bool ownRows = o.keep_row_heights && o.given_rows == z->rows;
    z->rows = o.given_rows;
    z->width = o.given_cols;
    for (int r = 0; r < o.given_rows; ++r) {
      std::memset(z->encoded_data[r], 0, sizeof z->encoded_data[r]);
      for (int c = 0; c < o.given_cols; ++c) {
        if (o.given_modules[static_cast<std::size_t>(r) * o.given_cols + c]) z->encoded_data[r][c / 8] |= 1 << (c % 8);
      }
      if (!ownRows) z->row_height[r] = z->row_height[0] > 0 ? z->row_height[0] : 1;
    }
    if (!ownRows) z->height = static_cast<float>(z->rows * z->row_height[0]);
  }
  if (ZBarcode_Buffer_Vector(z.get(), 0) >= ZINT_ERROR) {
    s.error = z->errtxt;
    return s;
  }

  Model model;
  if (!z->vector || !BuildModel(*z->vector, o.spread, model)) {
    s.error = "zint produced an empty symbol";
    return s;
  }
  s.symbol_width = model.width;
  s.symbol_height = model.height;
  Truth(*z, s);

  Projector project(o, model.width, model.height);
  const auto c0 = project(0, 0), cu = project(1, 0), cv = project(0, 1);
  double* h = s.layout.h;
  for (int r = 0; r < 3; ++r) {
    h[3 * r] = cu[r] - c0[r];
    h[3 * r + 1] = cv[r] - c0[r];
    h[3 * r + 2] = c0[r];
  }
  // The whole printed region must stay in front of the camera.
  const double q = std::max(o.quiet_zone, std::fabs(o.spread));
  for (auto c : {std::array<double, 2>{-q, -q}, {model.width + q, -q}, {model.width + q, model.height + q},
                 {-q, model.height + q}}) {
    if (project(c[0], c[1])[2] < 1e-3 * o.focal) {
      s.error = "the tilt puts part of the label behind the camera; lower the tilt or raise the focal length";
      return s;
    }
  }
  s.layout.cylinder = o.cylinder;
  s.layout.axis = o.centre_x;
  s.layout.axisY = o.centre_y;
  s.layout.focal = o.focal;
  if (o.cylinder > 0) {
    // The printed region must stay on the visible half of the cylinder.
    for (double u : {-q, model.width + q}) {
      const auto p = project(u, model.height / 2);
      if (std::fabs(p[0] / p[2] - o.centre_x) >= o.cylinder * 1.4) {
        s.error = "the label wraps beyond the cylinder's visible half; raise the radius";
        return s;
      }
    }
  }
  double hinv[9];
  if (!Invert3(h, hinv)) {
    s.error = "degenerate projection";
    return s;
  }
  s.corners = {s.ToFrame(0, 0), s.ToFrame(model.width, 0), s.ToFrame(model.width, model.height),
               s.ToFrame(0, model.height)};

  thread_local std::vector<float> img;  // reused, as the blur's buffers
  Photograph(o, model, hinv, img);
  Finish(o, img, s.frame);
  s.ok = true;
  return s;
}

}  // namespace testkit
