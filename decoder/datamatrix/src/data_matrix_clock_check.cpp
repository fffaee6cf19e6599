#include "datamatrix/data_matrix_clock_check.h"

#include <cstdlib>
#include <initializer_list>

namespace DEC2DZarn {

namespace {

std::int32_t Cheb(std::int32_t dx, std::int32_t dy) {
  dx = std::abs(dx);
  dy = std::abs(dy);
  return dx > dy ? dx : dy;
}

}  // namespace

bool ClockTrackCheck::TrackAlternates(const GrayImage& image, const Point& from, const Vector& along,
                                      const Vector& inward) const {
  const std::int32_t length = Cheb(along.x, along.y);
  const std::int32_t depth = Cheb(inward.x, inward.y);
  if (length < static_cast<std::int32_t>(kLeastModules) * 2 || depth == 0) return false;
  // No symbol's side is longer than the frame is wide: a longer one (and every product below) is refused.
  const std::int32_t longest = static_cast<std::int32_t>(image.width > image.height ? image.width : image.height);
  if (length > longest || depth > longest || longest > 16384) return false;
  const unsigned steps = static_cast<unsigned>(length) < kMaxSteps ? static_cast<unsigned>(length) : kMaxSteps;
  // The track's centre lies half a module inside the side, and a module is at most an eighth of the
  // shorter side: a twelfth of it leaves room for an L found a little off its edge. Lines half the
  // least module apart (a side holds at most 144) all meet the track.
  std::int32_t deepest = (length < depth ? length : depth) / 12;
  if (deepest < 1) deepest = 1;
  if (deepest > static_cast<std::int32_t>(kMaxDepth)) deepest = static_cast<std::int32_t>(kMaxDepth);
  std::int32_t stride = length / 288;
  if (stride < 1) stride = 1;
  const std::int32_t w = static_cast<std::int32_t>(image.width), h = static_cast<std::int32_t>(image.height);
  // 16.16 fixed point, one step a pixel along the side.
  const std::int32_t dx = static_cast<std::int32_t>(static_cast<std::int64_t>(along.x) * 65536 / static_cast<std::int32_t>(steps));
  const std::int32_t dy = static_cast<std::int32_t>(static_cast<std::int64_t>(along.y) * 65536 / static_cast<std::int32_t>(steps));
  // Whether the pixel nearest a point (16.16) lies in the frame.
  auto inside = [&](std::int64_t x, std::int64_t y) {
    x += 32768;
    y += 32768;
    return x >= 0 && y >= 0 && x / 65536 < w && y / 65536 < h;
  };
  for (std::int32_t d = 1; d <= deepest; d += stride) {
    const std::int64_t x0 = static_cast<std::int64_t>(from.x) * 65536 + static_cast<std::int64_t>(inward.x) * d * 65536 / depth;
    const std::int64_t y0 = static_cast<std::int64_t>(from.y) * 65536 + static_cast<std::int64_t>(inward.y) * d * 65536 / depth;
    // A straight line lies inside the frame where both its ends do.
    if (!inside(x0, y0) || !inside(x0 + static_cast<std::int64_t>(dx) * steps, y0 + static_cast<std::int64_t>(dy) * steps)) {
      return false;
    }
    std::uint32_t lo = 0xFFFFu, hi = 0;
    std::int32_t x = static_cast<std::int32_t>(x0 + 32768), y = static_cast<std::int32_t>(y0 + 32768);
    for (unsigned i = 0; i <= steps; ++i, x += dx, y += dy) {
      const std::uint16_t v = image.pixels[static_cast<unsigned>(x >> 16) + static_cast<unsigned>(y >> 16) * image.stride];
      levels_[i] = v;
      if (v < lo) lo = v;
      if (v > hi) hi = v;
    }
    if (Regular(levels_, steps + 1, lo, hi)) return true;
  }
  return false;
}

bool ClockTrackCheck::Regular(const std::uint16_t* levels, unsigned count, std::uint32_t lo, std::uint32_t hi) {
  if (hi <= lo || hi - lo < kLeastContrast) return false;
  // Crossings with a margin of an eighth of the contrast either side of the middle, so that noise on
  // a flat stretch makes no runs.
  const std::uint32_t middle = (lo + hi) / 2, margin = (hi - lo) / 8;
  std::uint16_t run[kMaxRuns];
  unsigned runs = 0, start = 0;
  bool dark = levels[0] < middle;
  for (unsigned i = 1; i < count; ++i) {
    const bool flips = dark ? levels[i] > middle + margin : levels[i] + margin < middle;
    if (!flips) continue;
    if (runs == kMaxRuns) return false;
    run[runs++] = static_cast<std::uint16_t>(i - start);
    start = i;
    dark = !dark;
  }
  if (runs == kMaxRuns) return false;
  run[runs++] = static_cast<std::uint16_t>(count - start);
  // The first and last runs may be cut by where the L was found: only the inner ones are judged.
  if (runs < kLeastModules) return false;
  const unsigned inner = runs - 2;
  std::uint32_t total = 0;
  for (unsigned k = 1; k + 1 < runs; ++k) total += run[k];
  // In 1/16 pixel: a module of the track, and how far a run may stray from it (half a module, and at
  // least a pixel and a half for blur at small modules).
  const std::uint32_t module = total * 16 / inner;
  if (module < 16) return false;
  std::uint32_t slack = module / 2;
  if (slack < 24) slack = 24;
  unsigned regular = 0;
  for (unsigned k = 1; k + 1 < runs; ++k) {
    const std::uint32_t r = static_cast<std::uint32_t>(run[k]) * 16;
    if (r + slack >= module && r <= module + slack) ++regular;
  }
  // Nearly every run a module long: a grid's thin lines, text and bars give runs of many lengths.
  return regular * 8 >= inner * 7;
}

bool ClockTrackCheck::Passes(const GrayImage& image, const LineSegment& first, const LineSegment& second) const {
  // Points far beyond any frame are refused before a difference of two could overflow.
  constexpr std::int32_t kFar = 1 << 20;
  for (const Point& p : {first.start, first.end, second.start, second.end}) {
    if (p.x < -kFar || p.x > kFar || p.y < -kFar || p.y > kFar) return false;
  }
  // first runs from the corner outward, second toward the corner: the clock tracks are the sides
  // opposite them, each moved by the other leg.
  const Vector up{first.end.x - first.start.x, first.end.y - first.start.y};
  const Vector across{second.start.x - second.end.x, second.start.y - second.end.y};
  // The top track from the first leg's far end, inward back along the first leg; the right track
  // from the second leg's far end, inward back along the second.
  if (!TrackAlternates(image, first.end, across, Vector{-up.x, -up.y})) return false;
  return TrackAlternates(image, second.start, up, Vector{-across.x, -across.y});
}

}  // namespace DEC2DZarn
