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

bool Face::LoadIndex(unsigned index, Glyph& glyph) const {
  FT_Face face = impl_->face;
  if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return false;
  if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return false;
  FT_Outline_Funcs funcs{};
  funcs.move_to = MoveTo;
  funcs.line_to = LineTo;
  funcs.conic_to = ConicTo;
  funcs.cubic_to = CubicTo;
  Flattener f{&glyph};
  if (FT_Outline_Decompose(&face->glyph->outline, &funcs, &f) != 0) return false;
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

void Cover(const std::vector<std::vector<Pt>>& polygons, int width, int height, std::vector<std::uint16_t>& cover) {
  constexpr int kSub = 16;
  cover.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  struct Crossing {
    double x;
    int winding;
  };
  std::vector<Crossing> crossings;
  std::vector<int> columns(static_cast<std::size_t>(width) * kSub + 1);
  for (int y = 0; y < height; ++y) {
    std::vector<int> row(static_cast<std::size_t>(width), 0);
    for (int k = 0; k < kSub; ++k) {
      const double sy = y + (k + 0.5) / kSub;
      crossings.clear();
      for (const auto& poly : polygons) {
        const std::size_t n = poly.size();
        for (std::size_t i = 0; i < n; ++i) {
          const Pt& p = poly[i];
          const Pt& q = poly[(i + 1) % n];
          if ((p.y <= sy) == (q.y <= sy)) continue;
          const double x = p.x + (sy - p.y) * (q.x - p.x) / (q.y - p.y);
          crossings.push_back(Crossing{x, q.y > p.y ? 1 : -1});
        }
      }
      std::sort(crossings.begin(), crossings.end(), [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
      std::fill(columns.begin(), columns.end(), 0);
      int winding = 0;
      for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
        winding += crossings[i].winding;
        if (winding == 0) continue;
        // Sub-columns whose centre lies in [x0, x1).
        const double x0 = crossings[i].x * kSub - 0.5, x1 = crossings[i + 1].x * kSub - 0.5;
        long a = static_cast<long>(std::ceil(x0)), b = static_cast<long>(std::ceil(x1));
        a = std::max(a, 0L);
        b = std::min(b, static_cast<long>(width) * kSub);
        if (a >= b) continue;
        columns[static_cast<std::size_t>(a)] += 1;
        columns[static_cast<std::size_t>(b)] -= 1;
      }
      int run = 0;
      for (int x = 0; x < width * kSub; ++x) {
        run += columns[static_cast<std::size_t>(x)];
        if (run > 0) row[static_cast<std::size_t>(x / kSub)] += 1;
      }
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

}  // namespace ocrglyph
