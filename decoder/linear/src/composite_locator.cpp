#include "linear/composite_locator.h"

#include "core/geometry.h"

#include <initializer_list>

namespace DEC2DZarn {

namespace {

Point Scaled(const Point& p, const Vector& v, std::int64_t numerator, std::int64_t denominator, int sign) {
  return Point{p.x + sign * static_cast<std::int32_t>(v.x * numerator / denominator),
               p.y + sign * static_cast<std::int32_t>(v.y * numerator / denominator)};
}

constexpr std::int64_t kMore[] = {3, 4, 6, 2, 7, 1, 0, -1};

}  // namespace

bool CompositeCodeDecoder::Search(const GrayImage& image, const DecodedLabel& label, unsigned modules,
                                  bool retailParts) {
  if (reader_ == nullptr) return false;
  const Point* q = label.region.corner;
  const Vector edge{q[1].x - q[0].x, q[1].y - q[0].y};
  const std::int64_t manhattan = Geometry::CalcManhattanDistance(edge);
  if (manhattan == 0 || modules == 0) return false;
  // The top edge, 32 module widths longer at both ends.
  const std::int64_t extension = 32 * manhattan / modules;
  const LineSegment edgeLine{Scaled(q[0], edge, extension, manhattan, -1), Scaled(q[1], edge, extension, manhattan, 1)};
  LineSegment line = edgeLine;
  // Away from the bottom edge, first 9 (retail) or 5 module widths, then 4 more.
  const Vector up{(q[0].x + q[1].x) - (q[2].x + q[3].x), (q[0].y + q[1].y) - (q[2].y + q[3].y)};
  const std::int64_t upLength = Geometry::CalcManhattanDistance(up) + 1;
  for (std::int64_t away : {retailParts ? 9 : 5, 4}) {
    const std::int64_t distance = away * manhattan / modules;
    line.start = Scaled(line.start, up, distance, upLength, 1);
    line.end = Scaled(line.end, up, distance, upLength, 1);
    component_.Reset();
    if (reader_->Start(image, line, label.negative, component_)) return true;
  }
  // Those two lines can miss a component of three rows, two module widths each above a one-module
  // separator: the first lies on a border between rows, the second above the component, and a line
  // turned a little with the symbol crosses into the next row. A top edge that the component's bars
  // carried up lies inside the component, and may slant across its rows. Lines one module width
  // apart, closest to the rows' middles first, then down to just below the top edge, through the top
  // edge's middle along the bottom edge (the linear part's own, which the component leaves alone).
  const Vector bottom{q[2].x - q[3].x, q[2].y - q[3].y};
  const std::int64_t bottomLength = Geometry::CalcManhattanDistance(bottom);
  if (bottomLength == 0) return false;
  const Point middle{(q[0].x + q[1].x) / 2, (q[0].y + q[1].y) / 2};
  const std::int64_t reach = manhattan / 2 + extension;
  const LineSegment base{Scaled(middle, bottom, reach, bottomLength, -1), Scaled(middle, bottom, reach, bottomLength, 1)};
  for (std::int64_t away : kMore) {
    const std::int64_t distance = away * static_cast<std::int64_t>(manhattan) / modules;
    const LineSegment more{Scaled(base.start, up, distance, upLength, 1), Scaled(base.end, up, distance, upLength, 1)};
    component_.Reset();
    if (reader_->Start(image, more, label.negative, component_)) return true;
  }
  return false;
}

bool CompositeCodeDecoder::Start(const GrayImage& image, DecodedLabel& label) {
  const int symbology = label.identifier.symbology;
  const unsigned modifier = label.identifier.modifier;
  const int mode = group_.componentMode.Enum();
  int part = -1;
  bool readSwitch = false;
  if (symbology == SYMBOLOGY_CODE128 && (modifier & ((1u << 8) | (1u << 9))) != 0) {
    part = 4;
    readSwitch = group_.readGs1Composite.Bool();
  } else if (symbology == SYMBOLOGY_GS1_DATABAR && (modifier & (1u << 11)) != 0) {
    part = 5;
    readSwitch = group_.readGs1Composite.Bool();
  } else if (symbology >= SYMBOLOGY_UPCA && symbology <= SYMBOLOGY_EAN8 && (modifier & ((1u << 8) | (1u << 9))) == 0) {
    static const int kParts[4] = {0, 2, 1, 3};  // UPC-A, EAN-13, UPC-E, EAN-8
    part = kParts[symbology - SYMBOLOGY_UPCA];
    readSwitch = group_.readCompositeEan.Bool();
  } else if ((symbology == SYMBOLOGY_PDF417 && (modifier & (1u << 8)) != 0) ||
             (symbology == SYMBOLOGY_MICRO_PDF417 && (modifier & ((1u << 9) | (1u << 10))) != 0)) {
    // A component read without its linear part.
    if (mode == k1DOnly) return false;
    return group_.ignoreLinkFlag.Bool();
  } else {
    return true;
  }
  if (mode != k2DOnly && !readSwitch) return true;
  if (label.moduleCount <= 0) return false;
  if (!Search(image, label, static_cast<unsigned>(label.moduleCount), part <= 3)) {
    if (!group_.ignoreLinkFlag.Bool()) return false;
    return mode != k2DOnly;
  }
  if (mode == k2DOnly && !readSwitch) {
    label = component_;
    return true;
  }
  const int base = component_.identifier.symbology;
  if (base != SYMBOLOGY_PDF417 && base != SYMBOLOGY_MICRO_PDF417) return false;
  const unsigned n = label.DataLength() + component_.DataLength();
  if (!label.Append('\x1c') || !label.Append(component_.data, component_.DataLength())) return false;
  if (!LengthAllowed(group_.fixedLength, n)) return false;
  const unsigned cm = component_.identifier.modifier;
  unsigned kind = 0;
  if (base == SYMBOLOGY_PDF417) {
    kind = (cm & (1u << 8)) != 0 ? 2 : 0;
  } else {
    kind = (cm & (1u << 9)) != 0 ? 0 : ((cm & (1u << 10)) != 0 ? 1 : 0);
  }
  const unsigned composite = static_cast<unsigned>(part) | ((base == SYMBOLOGY_MICRO_PDF417 ? 1u : 0u) << 3) | (kind << 5);
  // The label's top corners move to the component's top edge.
  Line left, right, top;
  Geometry::CalcLine(label.region.corner[0], label.region.corner[3], left);
  Geometry::CalcLine(label.region.corner[1], label.region.corner[2], right);
  Geometry::CalcLine(component_.region.corner[0], component_.region.corner[1], top);
  Point c0, c1;
  if (!Geometry::CalcCrossPoint(left, top, c0) || !Geometry::CalcCrossPoint(right, top, c1)) return false;
  label.region.corner[0] = c0;
  label.region.corner[1] = c1;
  label.SetIdentifier(SYMBOLOGY_GS1_COMPOSITE, composite);
  if (label.tuningResult.valid && component_.tuningResult.valid) {
    RateForTuningResult& t = label.tuningResult;
    const RateForTuningResult& c = component_.tuningResult;
    t.rate = static_cast<std::int32_t>((static_cast<std::int64_t>(t.rate) + c.rate) >> 1);
    t.ratio = static_cast<std::int32_t>((static_cast<std::int64_t>(t.ratio) + c.ratio) >> 1);
    t.angle = static_cast<signed char>((t.angle + c.angle) / 2);
    t.overlapCount = static_cast<std::uint32_t>((static_cast<std::uint64_t>(t.overlapCount) + c.overlapCount) >> 1);
  }
  return true;
}

}  // namespace DEC2DZarn
