// Shared pieces of the edge-tracer search tests: the work tables over a scratch area, rendered text
// lines and a seed tracer on a character's left edge.
#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/edge_tracer.h"
#include "ocr/search_line.h"
#include "support/text.h"

namespace searchtest {

using namespace DEC2DZarn;

inline GrayImage ImageOf(testkit::Frame& f) {
  return GrayImage{static_cast<unsigned>(f.width), static_cast<unsigned>(f.height), static_cast<unsigned>(f.width),
                   f.pixels.data(), nullptr};
}

struct Work {
  static constexpr unsigned kBytes = 7096076;  // the decoder handle's scratch area
  std::vector<unsigned char> area = std::vector<unsigned char>(kBytes);
  SearchLine::Tables tables;
  EdgeTracer walkers[2]{};
  std::uint32_t nextId = 0;
  SearchLine::EdgeTracerAndDirection* activeSlots[64]{};
  SearchLine::ActiveTracers active = SearchLine::ActiveTracers::Over(activeSlots, 64);
  std::unique_ptr<SearchLine> line;
  bool laid = false;

  Work() {
    laid = tables.Lay(VirtualArray<unsigned char>{area.data(), kBytes});
    line = std::make_unique<SearchLine>(tables, walkers, nextId);
  }
};

inline testkit::TextScene Text(const std::string& text, double angle, double height = 24, double cx = 320,
                               double cy = 240, const std::string& table = "SANFRANCISCO_MONO") {
  testkit::TextOptions o;
  o.manifest = OCR_MANIFEST;
  o.table = table;
  o.text = text;
  o.height = height;
  o.scene.angle = angle;
  o.scene.blur = 0.6;
  o.scene.centre_x = cx;
  o.scene.centre_y = cy;
  return testkit::RenderText(o);
}

// A tracer on the left edge of character i: the first dark pixel of its middle row from the left.
inline bool SeedOn(testkit::TextScene& s, unsigned i, EdgeTracer& seed) {
  const auto& box = s.corners[i];
  const int y = static_cast<int>(std::lround((box[0].y + box[1].y + box[2].y + box[3].y) / 4));
  const int x0 = static_cast<int>(std::floor(std::min(box[0].x, box[3].x))) - 3;
  const int x1 = static_cast<int>(std::ceil(std::max(box[1].x, box[2].x))) + 3;
  int lo = 1023, hi = 0;
  for (int x = x0; x <= x1; ++x) {
    lo = std::min<int>(lo, s.frame.At(x, y));
    hi = std::max<int>(hi, s.frame.At(x, y));
  }
  for (int x = x0; x <= x1; ++x) {
    if (s.frame.At(x, y) < (lo + hi) / 2) {
      GrayImage image = ImageOf(s.frame);
      for (int dx : {-1, 0, -2}) {
        seed.Place(image, x + dx, y, 1, ThresholdCalculator::kNoiseReduction);
        if (seed.pattern != 0 && seed.pattern != 15) return true;
      }
      return false;
    }
  }
  return false;
}

}  // namespace searchtest
