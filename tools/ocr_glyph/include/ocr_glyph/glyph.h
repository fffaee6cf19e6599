// Host only: unhinted glyph outlines loaded with FreeType (font units, y up), flattened to
// polygons, and our own coverage sampler that fills them into 10-bit grey frames.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ocrglyph {

struct Pt {
  double x;
  double y;
};

// Closed polygons; the fill rule is nonzero winding, as outline fonts are drawn.
struct Glyph {
  std::vector<std::vector<Pt>> contours;
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;  // bounds of the points
};

class Face {
 public:
  Face();
  ~Face();
  Face(const Face&) = delete;
  Face& operator=(const Face&) = delete;
  // False with error() set when the file cannot be opened as a face.
  bool Open(const std::string& path);
  // The outline of a code point; false when the face has no glyph for it.
  bool Load(std::uint32_t codePoint, Glyph& glyph) const;
  // The outline of a named glyph (such as a lining figure); false when the face has none.
  bool LoadNamed(const std::string& name, Glyph& glyph) const;
  int UnitsPerEm() const;
  const std::string& error() const { return error_; }

 private:
  struct Impl;
  bool LoadIndex(unsigned index, Glyph& glyph) const;
  std::unique_ptr<Impl> impl_;
  std::string error_;
};

// x' = a·x + b·y + c, y' = d·x + e·y + f.
struct Affine {
  double a = 1, b = 0, c = 0, d = 0, e = 1, f = 0;
  Pt Apply(const Pt& p) const { return Pt{a * p.x + b * p.y + c, d * p.x + e * p.y + f}; }
};

// Coverage of each pixel of a width x height frame by the polygons (pixel units, y down), in
// 1/256: 16 x 16 samples a pixel, nonzero winding. Adds to cover, clamped at 256.
void Cover(const std::vector<std::vector<Pt>>& polygons, int width, int height, std::vector<std::uint16_t>& cover);

// Paper minus (paper - ink) times coverage, rounded: a 10-bit frame.
void Shade(const std::vector<std::uint16_t>& cover, std::uint16_t paper, std::uint16_t ink, std::vector<std::uint16_t>& out);

}  // namespace ocrglyph
