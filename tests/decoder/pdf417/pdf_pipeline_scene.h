// Scenes and the finder rig shared by the tests of the PDF417 pipeline stages.
#pragma once

#include <cmath>
#include <string>

#include "pdf417/pdf_finder.h"
#include "support/scene.h"

namespace pdftest {

using namespace DEC2DZarn;

struct Rig {
  ScanBuffer buffers[SearchFinderSubroutine::kScanBuffers];
  ScanSubroutine scan;
  SearchFinderSubroutine search{buffers, scan};
  StartStopColumnDataStack columns;
};

inline Rig& TheRig() {
  static Rig* rig = new Rig;
  return *rig;
}

inline testkit::Scene Render(double angle, bool invert, double module = 2.5, int columns = 4, int level = 2,
                              const std::string& data = "finder columns 0123456789", int rows = 0) {
  testkit::SceneOptions o;
  o.symbology = BARCODE_PDF417;
  o.data = data;
  o.option_1 = level;
  o.option_2 = columns;
  o.option_3 = rows;
  o.module = module;
  o.angle = angle;
  o.blur = 0.6;
  o.noise = 6;
  o.invert = invert;
  return testkit::RenderScene(o);
}

inline GrayImage ImageOf(const testkit::Scene& s) {
  return GrayImage{static_cast<unsigned>(s.frame.width), static_cast<unsigned>(s.frame.height),
                   static_cast<unsigned>(s.frame.width), const_cast<std::uint16_t*>(s.frame.pixels.data()), nullptr};
}

// The whole line through the middles of the symbol's left and right edges.
inline LineSegment LineThrough(const testkit::Scene& s, const GrayImage& image, bool against = false) {
  const double px = (s.corners[0].x + s.corners[3].x) / 2, py = (s.corners[0].y + s.corners[3].y) / 2;
  const double qx = (s.corners[1].x + s.corners[2].x) / 2, qy = (s.corners[1].y + s.corners[2].y) / 2;
  Line l;
  Geometry::CalcLine(Point{static_cast<int>(std::lround(px)), static_cast<int>(std::lround(py))},
                     Point{static_cast<int>(std::lround(qx)), static_cast<int>(std::lround(qy))}, l);
  LineSegment out{};
  Geometry::CalcLineSegment(l, RectangleBorder::FromRectangle(Rectangle{0, 0, static_cast<int>(image.width),
                                                                        static_cast<int>(image.height)}),
                            out);
  // Along the rows from the left edge to the right edge.
  if (((out.end.x - out.start.x) * (qx - px) + (out.end.y - out.start.y) * (qy - py) < 0) != against) {
    const Point t = out.start;
    out.start = out.end;
    out.end = t;
  }
  return out;
}

// Paper (level 820) over the modules u0 .. u1 of every row, symbol space.
inline void CoverColumns(testkit::Scene& s, double u0, double u1) {
  for (double u = u0; u <= u1; u += 0.2) {
    for (double v = 0; v <= s.symbol_height; v += 0.2) {
      const testkit::Point p = s.ToFrame(u, v);
      const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
      if (x >= 0 && y >= 0 && x < s.frame.width && y < s.frame.height) {
        s.frame.pixels[static_cast<std::size_t>(y) * s.frame.width + x] = 820;
      }
    }
  }
}

}  // namespace pdftest
