// Grid lines over a matrix symbol's quadrilateral, their crossings as the module mesh, and the
// correction of the mesh from a timing pattern.
#pragma once

#include <cstdint>

#include "core/containers.h"
#include "core/value_types.h"

namespace DEC2DZarn {

// One point per module centre (or grid crossing), cell (column, row), with F fraction bits.
struct CommonCodeMesh : VariableSizeVirtualTable<Point> {
  int fractionBits;
};

class CommonCodeGrid {
 public:
  StackInterface<Line> columns;  // left to right, over storage of the owner
  StackInterface<Line> rows;     // top to bottom
  int fractionBits;

  // n column lines and m row lines through the module centres of an n x m symbol with corners r.
  // False when a side is degenerate or the lines do not fit their stacks.
  bool SetForGoban(const GrayImage& image, const Region& r, int f, int n, int m);
  // The module border lines k.left .. k.right and k.top .. k.bottom (outside lines allowed).
  bool SetForShogiban(const GrayImage& image, const Region& r, const Rectangle& k, int f, int n, int m);
  bool SetForShogiban(const GrayImage& image, const Region& r, int f, int n, int m);
  // Crossings into mesh cell (offset.x + column, offset.y + row); false when lines are parallel,
  // a crossing leaves the image's inner area or a cell lies outside the mesh.
  bool CalcMesh(const GrayImage& image, const Vector& offset, CommonCodeMesh& mesh) const;
};

class AdjustToTimingPatternSubroutine {
 public:
  static constexpr unsigned kMaxMeshPoints = 256;
  static constexpr unsigned kMaxLinePoints = 8 * kMaxMeshPoints;

  AdjustToTimingPatternSubroutine();

  // Mesh indices (column, row): a horizontal timing line from h over nh points, then a vertical
  // one from v over nv points.
  int Start(const GrayImage& image, const Point& h, unsigned nh, bool hDark, const Point& v, unsigned nv,
            bool vDark, bool negative, CommonCodeMesh& mesh) const;
  int Start(const GrayImage& image, bool horizontal, const Point& p, unsigned n, bool dark, bool negative,
            CommonCodeMesh& mesh) const;

  // Eight points per mesh interval along the line; false when the line leaves the mesh or has
  // more than 256 mesh points.
  bool MakeLinePoints(bool horizontal, const Point& p, unsigned n, const CommonCodeMesh& mesh,
                      VariableLengthVirtualArray<Point>& out) const;
  // One measured module centre per mesh point of the line.
  bool CalcTimingPoints(const GrayImage& image, bool firstDark, const VirtualArray<Point>& line,
                        VariableLengthVirtualArray<Point>& out) const;
  // Moves every interior mesh column (row) to its timing point's place between its neighbours.
  int Adjust(const GrayImage& image, bool horizontal, const Point& p, const VirtualArray<Point>& timing,
             CommonCodeMesh& mesh) const;

 private:
  mutable VariableSizeVirtualTable<Point> work_;
  mutable Point workStorage_[kMaxMeshPoints * kMaxMeshPoints];
  mutable Point linePoints_[kMaxLinePoints];
  mutable Point timingPoints_[kMaxMeshPoints];
  mutable std::uint16_t luminance_[kMaxLinePoints];
  mutable int lowWeight_[kMaxMeshPoints];
  mutable int highWeight_[kMaxMeshPoints];
};

}  // namespace DEC2DZarn
