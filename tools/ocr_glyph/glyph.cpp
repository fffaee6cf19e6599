#include "ocr_glyph/glyph.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>

namespace ocrglyph {

struct Face::Impl {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  ~Impl() {
    if (face != nullptr) FT_Done_Face(face);
    if (library != nullptr) FT_Done_FreeType(library);
  }
};

Face::Face() : impl_(new Impl) {}
Face::~Face() = default;

bool Face::Open(const std::string& path) {
  if (FT_Init_FreeType(&impl_->library) != 0) {
    error_ = "FreeType does not start";
    return false;
  }
  if (FT_New_Face(impl_->library, path.c_str(), 0, &impl_->face) != 0) {
    error_ = "cannot open face " + path;
    impl_->face = nullptr;
    return false;
  }
  // A bitmap face: its first strike, drawn as round dots.
  if (!FT_IS_SCALABLE(impl_->face) && impl_->face->num_fixed_sizes > 0) FT_Select_Size(impl_->face, 0);
  return true;
}

int Face::UnitsPerEm() const { return impl_->face != nullptr ? impl_->face->units_per_EM : 0; }

namespace {

// Curves are cut into a fixed number of pieces: the same polygon on every run.
constexpr int kPieces = 16;

struct Flattener {
  Glyph* glyph;
  Pt last{0, 0};
  void Add(const Pt& p) {
    glyph->contours.back().push_back(p);
    last = p;
  }
};

Pt ToPt(const FT_Vector* v) { return Pt{static_cast<double>(v->x), static_cast<double>(v->y)}; }

int MoveTo(const FT_Vector* to, void* user) {
  Flattener* f = static_cast<Flattener*>(user);
  f->glyph->contours.emplace_back();
  f->Add(ToPt(to));
  return 0;
}
int LineTo(const FT_Vector* to, void* user) {
  static_cast<Flattener*>(user)->Add(ToPt(to));
  return 0;
}
int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
  Flattener* f = static_cast<Flattener*>(user);
  const Pt p0 = f->last, p1 = ToPt(control), p2 = ToPt(to);
  for (int i = 1; i <= kPieces; ++i) {
    const double t = static_cast<double>(i) / kPieces, u = 1 - t;
    f->Add(Pt{u * u * p0.x + 2 * u * t * p1.x + t * t * p2.x, u * u * p0.y + 2 * u * t * p1.y + t * t * p2.y});
  }
  return 0;
}
int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
  Flattener* f = static_cast<Flattener*>(user);
  const Pt p0 = f->last, p1 = ToPt(c1), p2 = ToPt(c2), p3 = ToPt(to);
  for (int i = 1; i <= kPieces; ++i) {
    const double t = static_cast<double>(i) / kPieces, u = 1 - t;
    const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    f->Add(Pt{a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y});
  }
  return 0;
}

}  // namespace

bool Face::Load(std::uint32_t codePoint, Glyph& glyph) const {
  glyph = Glyph{};
  if (impl_->face == nullptr) return false;
  const FT_UInt index = FT_Get_Char_Index(impl_->face, codePoint);
  return index != 0 && LoadIndex(index, glyph);
}

bool Face::LoadNamed(const std::string& name, Glyph& glyph) const {
  glyph = Glyph{};
  if (impl_->face == nullptr || !FT_HAS_GLYPH_NAMES(impl_->face)) return false;
  const FT_UInt index = FT_Get_Name_Index(impl_->face, name.c_str());
  return index != 0 && LoadIndex(index, glyph);
}

namespace {

// Dot-matrix print: each set pixel of a bitmap glyph a round dot, 100 units apart. The dots are
// wide enough (1.5 pitches) that neighbours, diagonal ones too, run into one another as printed
// dots do, so the character keeps one outline.
constexpr double kDotPitch = 100, kDotRadius = 75;
constexpr int kDotCorners = 24;

bool LoadDots(FT_Face face, unsigned index, Glyph& glyph) {
  if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) return false;
  const FT_GlyphSlot slot = face->glyph;
  if (slot->format != FT_GLYPH_FORMAT_BITMAP) return false;
  const FT_Bitmap& b = slot->bitmap;
  for (unsigned r = 0; r < b.rows; ++r) {
    for (unsigned c = 0; c < b.width; ++c) {
      const unsigned char* row = b.buffer + static_cast<std::ptrdiff_t>(r) * b.pitch;
      const bool set = b.pixel_mode == FT_PIXEL_MODE_MONO ? ((row[c / 8] >> (7 - c % 8)) & 1) != 0 : row[c] >= 128;
      if (!set) continue;
      const double x = (slot->bitmap_left + static_cast<int>(c) + 0.5) * kDotPitch;
      const double y = (slot->bitmap_top - static_cast<int>(r) - 0.5) * kDotPitch;
      glyph.contours.emplace_back();
      for (int k = 0; k < kDotCorners; ++k) {
        const double a = 2 * M_PI * k / kDotCorners;
        glyph.contours.back().push_back(Pt{x + kDotRadius * std::cos(a), y + kDotRadius * std::sin(a)});
      }
    }
  }
  return true;
}

}  // namespace

bool Face::LoadIndex(unsigned index, Glyph& glyph) const {
  FT_Face face = impl_->face;
  if (!FT_IS_SCALABLE(face)) {
    if (!LoadDots(face, index, glyph)) return false;
  } else if (!LoadOutline(index, glyph)) {
    return false;
  }
  bool first = true;
  for (const auto& c : glyph.contours) {
    for (const Pt& p : c) {
      if (first) {
        glyph.xMin = glyph.xMax = p.x;
        glyph.yMin = glyph.yMax = p.y;
        first = false;
      }
      glyph.xMin = std::min(glyph.xMin, p.x);
      glyph.xMax = std::max(glyph.xMax, p.x);
      glyph.yMin = std::min(glyph.yMin, p.y);
      glyph.yMax = std::max(glyph.yMax, p.y);
    }
  }
  return !first;
}

bool Face::LoadOutline(unsigned index, Glyph& glyph) const {
  FT_Face face = impl_->face;
  if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return false;
  if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return false;
  FT_Outline_Funcs funcs{};
  funcs.move_to = MoveTo;
  funcs.line_to = LineTo;
  funcs.conic_to = ConicTo;
  funcs.cubic_to = CubicTo;
  Flattener f{&glyph};
  return FT_Outline_Decompose(&face->glyph->outline, &funcs, &f) == 0;
}

namespace {

constexpr int kSub = 16;  // samples a pixel across and down

struct Edge {
  Pt p, q;
};

struct Crossing {
  long column;  // the first sub-column whose centre lies at or right of it
  int winding;
};

// Cover's working arrays, kept between calls: a line of emboldened text needs tens of megabytes
// of them, whose fresh pages would be faulted in on every call.
struct CoverScratch {
  std::vector<std::size_t> start, fill;
  std::vector<Edge> edges;
  std::vector<Crossing> crossings[kSub];
  std::vector<int> row, steps;
};

}  // namespace

void Cover(const std::vector<std::vector<Pt>>& polygons, int width, int height, std::vector<std::uint16_t>& cover) {
  cover.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  if (width <= 0 || height <= 0) return;
  thread_local CoverScratch scratch;
  // Each row looks only at the edges whose height range meets it, in outline order, so a frame
  // costs what its outlines cross rather than rows times every edge. The rows' edges lie in one
  // array, counted first: an emboldened line of text has millions of edges.
  auto rowsOf = [height](const Pt& p, const Pt& q, int& first, int& last) {
    if (!(p.y < q.y) && !(p.y > q.y)) return false;  // level (or NaN): crosses no sample row
    const double lo = std::min(p.y, q.y), hi = std::max(p.y, q.y);
    if (hi < 0 || lo >= height) return false;
    first = lo <= 0 ? 0 : static_cast<int>(std::floor(lo));
    last = hi >= height - 1 ? height - 1 : static_cast<int>(std::floor(hi));
    return true;
  };
  std::vector<std::size_t>& start = scratch.start;
  start.assign(static_cast<std::size_t>(height) + 1, 0);
  for (const auto& poly : polygons) {
    const std::size_t n = poly.size();
    for (std::size_t i = 0; i < n; ++i) {
      int first = 0, last = 0;
      if (!rowsOf(poly[i], poly[(i + 1) % n], first, last)) continue;
      for (int y = first; y <= last; ++y) ++start[static_cast<std::size_t>(y) + 1];
    }
  }
  for (int y = 0; y < height; ++y) start[static_cast<std::size_t>(y) + 1] += start[static_cast<std::size_t>(y)];
  std::vector<Edge>& edges = scratch.edges;
  edges.resize(start.back());
  {
    std::vector<std::size_t>& fill = scratch.fill;
    fill.assign(start.begin(), start.end() - 1);
    for (const auto& poly : polygons) {
      const std::size_t n = poly.size();
      for (std::size_t i = 0; i < n; ++i) {
        const Pt& p = poly[i];
        const Pt& q = poly[(i + 1) % n];
        int first = 0, last = 0;
        if (!rowsOf(p, q, first, last)) continue;
        for (int y = first; y <= last; ++y) edges[fill[static_cast<std::size_t>(y)]++] = Edge{p, q};
      }
    }
  }
  // A sub-column is covered when the crossings at or left of its centre wind to other than zero
  // and one lies right of it: the crossings' windings are summed into the sub-columns where they
  // begin, which walking the sorted crossings span by span would count the same.
  std::vector<Crossing>* crossings = scratch.crossings;
  const long limit = static_cast<long>(width) * kSub;
  std::vector<int>& row = scratch.row;
  row.assign(static_cast<std::size_t>(width), 0);
  std::vector<int>& steps = scratch.steps;
  steps.assign(static_cast<std::size_t>(limit) + 1, 0);
  auto column = [limit](double x) {  // the first sub-column whose centre lies at or right of x
    const double c = x * kSub - 0.5;
    return !(c > 0) ? 0L : c >= static_cast<double>(limit) ? limit : static_cast<long>(std::ceil(c));
  };
  for (int y = 0; y < height; ++y) {
    const std::size_t e0 = start[static_cast<std::size_t>(y)], e1 = start[static_cast<std::size_t>(y) + 1];
    if (e0 == e1) continue;
    std::fill(row.begin(), row.end(), 0);
    for (int k = 0; k < kSub; ++k) crossings[k].clear();
    for (std::size_t e = e0; e < e1; ++e) {
      const Pt& p = edges[e].p;
      const Pt& q = edges[e].q;
      // The sample rows near the edge's height range (one more each way against rounding); the
      // test below decides.
      const double lo = (std::min(p.y, q.y) - y) * kSub - 0.5, hi = (std::max(p.y, q.y) - y) * kSub - 0.5;
      const int k0 = lo <= 1 ? 0 : static_cast<int>(lo) - 1;
      const int k1 = hi >= kSub - 2 ? kSub - 1 : static_cast<int>(hi) + 1;
      for (int k = k0; k <= k1; ++k) {
        const double sy = y + (k + 0.5) / kSub;
        if ((p.y <= sy) == (q.y <= sy)) continue;
        const double x = p.x + (sy - p.y) * (q.x - p.x) / (q.y - p.y);
        crossings[k].push_back(Crossing{column(x), q.y > p.y ? 1 : -1});
      }
    }
    for (int k = 0; k < kSub; ++k) {
      const std::vector<Crossing>& sample = crossings[k];
      if (sample.size() < 2) continue;
      long first = limit, last = 0;
      for (const Crossing& c : sample) {
        const long a = c.column;
        steps[static_cast<std::size_t>(a)] += c.winding;
        first = std::min(first, a);
        last = std::max(last, a);
      }
      int winding = 0;
      for (long px = first / kSub; px * kSub < last; ++px) {
        const long a0 = std::max(first, px * kSub), a1 = std::min(last, (px + 1) * kSub);
        int covered = 0;
        for (long a = a0; a < a1; ++a) {
          winding += steps[static_cast<std::size_t>(a)];
          steps[static_cast<std::size_t>(a)] = 0;
          covered += winding != 0;
        }
        row[static_cast<std::size_t>(px)] += covered;
      }
      steps[static_cast<std::size_t>(last)] = 0;
    }
    for (int x = 0; x < width; ++x) {
      std::uint16_t& c = cover[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
      c = static_cast<std::uint16_t>(std::min(256, c + row[static_cast<std::size_t>(x)]));
    }
  }
}

void Shade(const std::vector<std::uint16_t>& cover, std::uint16_t paper, std::uint16_t ink, std::vector<std::uint16_t>& out) {
  out.resize(cover.size());
  const int span = static_cast<int>(paper) - static_cast<int>(ink);
  for (std::size_t i = 0; i < cover.size(); ++i) {
    const int c = cover[i];
    const int v = static_cast<int>(paper) - (span * c + (span >= 0 ? 128 : -128)) / 256;
    out[i] = static_cast<std::uint16_t>(std::max(0, std::min(1023, v)));
  }
}

void Spread(Glyph& glyph, double radius) {
  if (radius <= 0) return;
  const std::vector<std::vector<Pt>> original = glyph.contours;
  constexpr int kCopies = 24;
  for (int k = 0; k < kCopies; ++k) {
    const double a = 2 * M_PI * k / kCopies, dx = radius * std::cos(a), dy = radius * std::sin(a);
    for (const auto& c : original) {
      glyph.contours.emplace_back();
      for (const Pt& p : c) glyph.contours.back().push_back(Pt{p.x + dx, p.y + dy});
    }
  }
  glyph.xMin -= radius;
  glyph.yMin -= radius;
  glyph.xMax += radius;
  glyph.yMax += radius;
}

}  // namespace ocrglyph
