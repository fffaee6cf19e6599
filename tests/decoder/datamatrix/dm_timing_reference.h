// The clock-edge profile as first written: every sample a dividing point of its own line, with
// 64-bit sums. The reference the stepped form of the decoder must equal exactly.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "core/geometry.h"
#include "core/pixel_walk.h"
#include "core/value_types.h"
#include "datamatrix/data_matrix_decoder.h"

namespace DEC2DZarn {
namespace dmprofile {

struct PlainProfile {
  bool ok = false;
  bool setupFailed = false;
  std::vector<std::int32_t> values;
};

inline bool InsidePlain(const GrayImage& image, const Point& p) {
  return p.x >= 256 && p.y >= 256 && p.x <= (static_cast<std::int32_t>(image.width) - 2) * 256 &&
         p.y <= (static_cast<std::int32_t>(image.height) - 2) * 256;
}

inline PlainProfile ProfilePlain(const GrayImage& image, const LineSegment& segment, const Vector& direction,
                                 unsigned before, unsigned after) {
  PlainProfile out;
  const unsigned band = before + after;
  const std::int32_t dl = Geometry::CalcEuclideanDistance(direction);
  const std::int32_t length = Geometry::CalcEuclideanDistance(segment) / 256;
  if (band == 0 || band > PickTimingEdgePointSubroutine::kMaxBand || dl == 0 || length < 2) return out;
  const std::int64_t ux = static_cast<std::int64_t>(direction.x) * 256 / dl;
  const std::int64_t uy = static_cast<std::int64_t>(direction.y) * 256 / dl;
  const std::int32_t steps = length > 256 ? 256 : length;
  for (unsigned k = 0; k <= band; ++k) {
    const std::int64_t d = static_cast<std::int64_t>(k) - static_cast<std::int64_t>(before);
    const Point s{static_cast<std::int32_t>(segment.start.x + d * ux), static_cast<std::int32_t>(segment.start.y + d * uy)};
    const Point e{static_cast<std::int32_t>(segment.end.x + d * ux), static_cast<std::int32_t>(segment.end.y + d * uy)};
    if (!InsidePlain(image, s) || !InsidePlain(image, e)) {
      out.setupFailed = true;
      return out;
    }
    std::int64_t sum = 0;
    unsigned previous = 0;
    for (std::int32_t i = 0; i <= steps; ++i) {
      Point q;
      Geometry::CalcDividingPoint(steps - i, s, i, e, q);
      const unsigned level = GeometryEx::GetLuminance(image, q, 8);
      if (i > 0) sum += level > previous ? level - previous : previous - level;
      previous = level;
    }
    out.values.push_back(static_cast<std::int32_t>(sum * 16 / steps));
  }
  out.ok = true;
  return out;
}

// Random segments, directions and bands over the image, some reaching past its border, some
// longer than 256 pixels; the fast profile (on the wide lanes where the host has them, or one
// sample at a time) must answer as the plain one on every one.
inline void CompareProfiles(const GrayImage& image, std::mt19937& random, int cases, bool wideLanes, int& compared,
                            int& refused, std::vector<std::string>& faults) {
  PickTimingEdgePointSubroutine pick;
  pick.wideLanes = wideLanes;
  const int w = static_cast<int>(image.width) * 256, h = static_cast<int>(image.height) * 256;
  for (int c = 0; c < cases; ++c) {
    auto coordinate = [&](int range) {
      return static_cast<std::int32_t>(random() % static_cast<unsigned>(range + 40 * 256)) - 20 * 256;
    };
    LineSegment segment{Point{coordinate(w), coordinate(h)}, Point{coordinate(w), coordinate(h)}};
    if (c % 3 == 0) {  // short ones, as the edge follower asks
      segment.end = Point{segment.start.x + static_cast<std::int32_t>(random() % 12800) - 6400,
                          segment.start.y + static_cast<std::int32_t>(random() % 12800) - 6400};
    }
    const Vector direction{static_cast<std::int32_t>(random() % 60001) - 30000,
                           static_cast<std::int32_t>(random() % 60001) - 30000};
    const unsigned before = random() % 40, after = random() % 40;
    const PlainProfile plain = ProfilePlain(image, segment, direction, before, after);
    const bool ok = pick.Profile(image, segment, direction, before, after);
    bool same = ok == plain.ok && pick.setupFailed == plain.setupFailed;
    for (unsigned k = 0; same && ok && k < plain.values.size(); ++k) same = pick.ProfileAt(k) == plain.values[k];
    if (!same) {
      faults.push_back("segment (" + std::to_string(segment.start.x) + "," + std::to_string(segment.start.y) + ")-(" +
                       std::to_string(segment.end.x) + "," + std::to_string(segment.end.y) + ") direction (" +
                       std::to_string(direction.x) + "," + std::to_string(direction.y) + ") band " +
                       std::to_string(before) + "+" + std::to_string(after));
    }
    if (plain.ok) ++compared;
    if (plain.setupFailed) ++refused;
  }
}

}  // namespace dmprofile
}  // namespace DEC2DZarn
