#include "core/edge_tracer.h"

#include "core/pixel_walk.h"

namespace DEC2DZarn {

namespace {

unsigned Diff(unsigned a, unsigned b) { return a > b ? a - b : b - a; }

bool IsOddMultiple(int v, int s) { return ((v / s) & 1) != 0; }

}  // namespace

unsigned WeightedMeanLuminance(const GrayImage& image, const std::uint16_t* p) {
  const std::ptrdiff_t r = static_cast<std::ptrdiff_t>(image.stride);
  const unsigned sum = p[-r - 1] + 2u * p[-r] + p[-r + 1] + 2u * p[-1] + 4u * p[0] + 2u * p[1] +
                       p[r - 1] + 2u * p[r] + p[r + 1];
  return sum >> 4;
}

unsigned ThresholdCalculator::Pick(const GrayImage& image, const std::uint16_t* p, PickType type) {
  PtrPoint point{const_cast<std::uint16_t*>(p)};
  switch (type) {
    case kWeightedMean:
      return WeightedMeanLuminance(image, p);
    case kBlackBold:
      return point.GetBlackBoldLuminance(image);
    default:
      return point.GetNoiseReductionLuminance(image, 1);
  }
}

// The stronger of the horizontal pair (e, c) and the vertical pair (e, d): its strength w in the
// high word, (w - 15) * mid level * 4096 + (w - 15) in the low word, so that a window's sum needs
// one division for its strength-weighted mean mid level.
std::uint64_t ThresholdCalculator::PackPair(unsigned e, unsigned c, unsigned d) {
  const unsigned h = Diff(e, c);
  const unsigned v = Diff(e, d);
  const bool vertical = h < v;
  const unsigned strength = vertical ? v : h;
  if (strength <= 63) return 0;
  const unsigned partner = vertical ? d : c;
  const std::uint32_t w = (strength >> 2) & 255u;
  const std::uint32_t m = ((e + partner) >> 3) & 255u;
  const std::uint32_t low = (w - 15) * m * 4096u + (w - 15);
  return (static_cast<std::uint64_t>(w) << 32) | low;
}

std::uint64_t ThresholdCalculator::Measure(const GrayImage& image, const std::uint16_t* p, PickType type, int s) {
  const std::ptrdiff_t r = static_cast<std::ptrdiff_t>(image.stride);
  const unsigned e = Pick(image, p, type);
  const unsigned c = Pick(image, p + 2 * s, type);
  const unsigned d = Pick(image, p + 2 * s * r, type);
  return PackPair(e, c, d);
}

bool ThresholdCalculator::Summarize() {
  const std::uint32_t contrastSum = static_cast<std::uint32_t>(total >> 32);
  const std::uint32_t low = static_cast<std::uint32_t>(total);
  flat = (contrastSum & 0xFFFFu) < 16;
  if (flat || (low & 4095u) == 0) {
    threshold = 0;
  } else {
    threshold = static_cast<std::uint16_t>(((low >> 12) / (low & 4095u)) * 4u);
  }
  return flat;
}

bool ThresholdCalculator::Initialize(const GrayImage& image, const Point& c, PickType type, unsigned s) {
  total = 0;
  pickType = type;
  step = static_cast<int>(s);
  origin.pixel = image.At(c.x - 3 * step, c.y - 3 * step);
  const std::ptrdiff_t r = static_cast<std::ptrdiff_t>(image.stride);
  for (int j = 0; j < 4; ++j) {
    for (int i = 0; i < 4; ++i) {
      cell[j][i] = Measure(image, origin.pixel + 2 * step * (i + j * r), pickType, step);
      total += cell[j][i];
    }
  }
  return Summarize();
}

bool ThresholdCalculator::MoveRight(const GrayImage& image) {
  const std::ptrdiff_t r = static_cast<std::ptrdiff_t>(image.stride);
  origin.pixel += 2 * step;
  for (int j = 0; j < 4; ++j) {
    total -= cell[j][0];
    cell[j][0] = cell[j][1];
    cell[j][1] = cell[j][2];
    cell[j][2] = cell[j][3];
    cell[j][3] = Measure(image, origin.pixel + 6 * step + 2 * step * j * r, pickType, step);
    total += cell[j][3];
  }
  return Summarize();
}

bool ThresholdCalculator::MoveLeft(const GrayImage& image) {
  const std::ptrdiff_t r = static_cast<std::ptrdiff_t>(image.stride);
  origin.pixel -= 2 * step;
  for (int j = 0; j < 4; ++j) {
    total -= cell[j][3];
    cell[j][3] = cell[j][2];
    cell[j][2] = cell[j][1];
    cell[j][1] = cell[j][0];
    cell[j][0] = Measure(image, origin.pixel + 2 * step * j * r, pickType, step);
    total += cell[j][0];
  }
  return Summarize();
}

bool ThresholdCalculator::MoveDowner(const GrayImage& image) {
  const std::ptrdiff_t r = static_cast<std::ptrdiff_t>(image.stride);
  origin.pixel += 2 * step * r;
  for (int i = 0; i < 4; ++i) {
    total -= cell[0][i];
    cell[0][i] = cell[1][i];
    cell[1][i] = cell[2][i];
    cell[2][i] = cell[3][i];
    cell[3][i] = Measure(image, origin.pixel + 2 * step * i + 6 * step * r, pickType, step);
    total += cell[3][i];
  }
  return Summarize();
}

bool ThresholdCalculator::MoveUpper(const GrayImage& image) {
  const std::ptrdiff_t r = static_cast<std::ptrdiff_t>(image.stride);
  origin.pixel -= 2 * step * r;
  for (int i = 0; i < 4; ++i) {
    total -= cell[3][i];
    cell[3][i] = cell[2][i];
    cell[2][i] = cell[1][i];
    cell[1][i] = cell[0][i];
    cell[0][i] = Measure(image, origin.pixel + 2 * step * i, pickType, step);
    total += cell[0][i];
  }
  return Summarize();
}

void EdgeTracer::Place(const GrayImage& image, int px, int py, int s, ThresholdCalculator::PickType type) {
  x = px - px % s;
  y = py - py % s;
  const int x0 = IsOddMultiple(x, s) ? x : x - s;
  const int x1 = x == x0 ? x0 : x0 + 2 * s;
  const int y0 = IsOddMultiple(y, s) ? y : y - s;
  const int y1 = y == y0 ? y0 : y0 + 2 * s;
  const unsigned us = static_cast<unsigned>(s);
  calculator[0].Initialize(image, Point{x0, y0}, type, us);
  calculator[1].Initialize(image, Point{x1, y0}, type, us);
  calculator[2].Initialize(image, Point{x0, y1}, type, us);
  calculator[3].Initialize(image, Point{x1, y1}, type, us);
  pixel.pixel = image.At(x, y);
  step = s;
  pickType = type;
  SetEdgePattern(image);
}

void EdgeTracer::MoveRight(const GrayImage& image) {
  x += step;
  if (IsOddMultiple(x, step)) {
    calculator[0] = calculator[1];
    calculator[2] = calculator[3];
  } else {
    calculator[1].MoveRight(image);
    calculator[3].MoveRight(image);
  }
  pixel.pixel += step;
  SetEdgePattern(image);
}

void EdgeTracer::MoveLeft(const GrayImage& image) {
  x -= step;
  if (IsOddMultiple(x, step)) {
    calculator[1] = calculator[0];
    calculator[3] = calculator[2];
  } else {
    calculator[0].MoveLeft(image);
    calculator[2].MoveLeft(image);
  }
  pixel.pixel -= step;
  SetEdgePattern(image);
}

void EdgeTracer::MoveDown(const GrayImage& image) {
  y += step;
  if (IsOddMultiple(y, step)) {
    calculator[0] = calculator[2];
    calculator[1] = calculator[3];
  } else {
    calculator[2].MoveDowner(image);
    calculator[3].MoveDowner(image);
  }
  pixel.pixel += static_cast<std::ptrdiff_t>(step) * static_cast<std::ptrdiff_t>(image.stride);
  SetEdgePattern(image);
}

void EdgeTracer::MoveUp(const GrayImage& image) {
  y -= step;
  if (IsOddMultiple(y, step)) {
    calculator[2] = calculator[0];
    calculator[3] = calculator[1];
  } else {
    calculator[0].MoveUpper(image);
    calculator[1].MoveUpper(image);
  }
  pixel.pixel -= static_cast<std::ptrdiff_t>(step) * static_cast<std::ptrdiff_t>(image.stride);
  SetEdgePattern(image);
}

unsigned EdgeTracer::CornerSample(const GrayImage& image, const std::uint16_t* p) const {
  switch (pickType) {
    case ThresholdCalculator::kWeightedMean:
      return WeightedMeanLuminance(image, p);
    case ThresholdCalculator::kBlackBold:
      return PtrPoint{const_cast<std::uint16_t*>(p)}.GetBlackBoldLuminance(image);
    default:
      return *p;
  }
}

void EdgeTracer::Differences(const GrayImage& image, int d[4], const ThresholdCalculator* used[4]) const {
  // Corners of an even column (row) use the window on their far side; see the placement.
  const int cx = (x % (2 * step)) == 0 ? 1 : 0;
  const int cy = (y % (2 * step)) == 0 ? 1 : 0;
  used[0] = &calculator[0];
  used[1] = &calculator[cx];
  used[2] = &calculator[2 * cy];
  used[3] = &calculator[2 * cy + cx];
  const std::ptrdiff_t down = static_cast<std::ptrdiff_t>(step) * static_cast<std::ptrdiff_t>(image.stride);
  const std::uint16_t* p = pixel.pixel;
  const std::uint16_t* corner[4] = {p, p + step, p + down, p + down + step};
  for (int i = 0; i < 4; ++i) {
    d[i] = static_cast<int>(CornerSample(image, corner[i])) - static_cast<int>(used[i]->threshold);
  }
}

void EdgeTracer::SetEdgePattern(const GrayImage& image) {
  int d[4];
  const ThresholdCalculator* used[4];
  Differences(image, d, used);
  pattern = static_cast<std::uint8_t>((d[0] >= 0 ? 8 : 0) | (d[1] >= 0 ? 4 : 0) | (d[2] >= 0 ? 2 : 0) |
                                      (d[3] >= 0 ? 1 : 0));
  invalid = used[0]->threshold == 0 || used[1]->threshold == 0 || used[2]->threshold == 0 ||
            used[3]->threshold == 0;
}

bool EdgeTracer::CalcEdgePoint(const GrayImage& image, unsigned fractionBits, Point& point) const {
  int d[4];
  const ThresholdCalculator* used[4];
  Differences(image, d, used);
  const int tl = d[0], tr = d[1], bl = d[2], br = d[3];
  const int u = 1 << fractionBits;
  int n = 0;
  int sx = 0;
  int sy = 0;
  // Zero crossing of the bilinear surface on each side of the cell, as a fraction of u.
  auto side = [&](int from, int to, int fx, int fy, int along) {
    if (from == to) return;
    const int t = static_cast<int>(static_cast<std::int64_t>(u - 1) * from / (from - to));
    if (t < 0 || t >= u) return;
    sx += along == 0 ? t : fx;
    sy += along == 1 ? t : fy;
    ++n;
  };
  side(tl, tr, 0, 0, 0);  // top
  side(tr, br, u, 0, 1);  // right
  side(bl, br, 0, u, 0);  // bottom
  side(tl, bl, 0, 0, 1);  // left
  if (n == 0) return false;
  point.x = (x << fractionBits) + sx / n;
  point.y = (y << fractionBits) + sy / n;
  return true;
}

int PointAndEdgePattern::ComparePoint(const PointAndEdgePattern* a, const PointAndEdgePattern* b) {
  if (b->point.y != a->point.y) return b->point.y - a->point.y;
  return b->point.x - a->point.x;
}

namespace {

// Edge patterns that a move into the cell turns into a crossing: bit n set for pattern n.
struct CrossingMasks {
  std::uint16_t rising;
  std::uint16_t falling;
};

constexpr std::uint16_t Mask(int a, int b, int c, int d) {
  return static_cast<std::uint16_t>((1u << a) | (1u << b) | (1u << c) | (1u << d));
}

constexpr CrossingMasks kRight{Mask(1, 4, 5, 6), Mask(9, 10, 11, 14)};
constexpr CrossingMasks kDown{Mask(1, 2, 3, 9), Mask(6, 12, 13, 14)};
constexpr CrossingMasks kUp{Mask(4, 8, 9, 12), Mask(3, 6, 7, 11)};
constexpr CrossingMasks kLeft{Mask(2, 6, 8, 10), Mask(5, 7, 9, 13)};

}  // namespace

int EdgeSearcher::Start(const GrayImage& image, const LineSegment& segment,
                        const AbstractEdgeTracerSubroutine& callback, unsigned s) const {
  PtrManhattanLineSegment walk;
  walk.Set(image, segment);
  return Start(image, walk, callback, s);
}

int EdgeSearcher::Start(const GrayImage& image, const PtrManhattanLineSegment& walk,
                        const AbstractEdgeTracerSubroutine& callback, unsigned s) const {
  subroutine = &callback;
  step = s;
  previous.pixel = walk.pixel;
  const std::int64_t k = static_cast<std::int64_t>(s);
  std::int64_t position = 0;
  std::int64_t threshold = k * walk.sideInterval / 2;
  PtrPoint current{walk.pixel};
  for (;;) {
    if (Start(image, current) != 0) return 1;
    current.pixel += k * walk.mainStep;
    position += k * walk.mainAdvance;
    if (position > walk.squaredLength) return 0;
    if (position >= threshold) {
      if (Start(image, current) != 0) return 1;
      current.pixel += k * walk.sideStep;
      position += k * walk.sideAdvance;
      if (position > walk.squaredLength) return 0;
      threshold += k * walk.sideInterval;
    }
  }
}

int EdgeSearcher::Start(const GrayImage& image, const PtrPoint& point) const {
  const int s = static_cast<int>(step);
  if (point.pixel == previous.pixel) {
    int px, py;
    image.ToCoordinates(point.pixel, px, py);
    tracer.Place(image, px, py, s, ThresholdCalculator::kNoiseReduction);
    return 0;
  }
  const std::ptrdiff_t difference = point.pixel - previous.pixel;
  const std::ptrdiff_t row = static_cast<std::ptrdiff_t>(s) * static_cast<std::ptrdiff_t>(image.stride);
  const CrossingMasks* masks;
  if (difference == s) {
    tracer.MoveRight(image);
    masks = &kRight;
  } else if (difference == -s) {
    tracer.MoveLeft(image);
    masks = &kLeft;
  } else if (difference == row) {
    tracer.MoveDown(image);
    masks = &kDown;
  } else if (difference == -row) {
    tracer.MoveUp(image);
    masks = &kUp;
  } else {
    previous = point;
    return 0;
  }
  const std::uint16_t bit = static_cast<std::uint16_t>(1u << tracer.pattern);
  const bool rising = (masks->rising & bit) != 0;
  if (!rising && (masks->falling & bit) == 0) {
    previous = point;
    return 0;
  }
  if (!tracer.invalid) {
    found = tracer;
    found.invalid = false;
    const int answer = subroutine->Start(image, rising, found);
    if (answer != 0) return answer;
  }
  previous = point;
  return 0;
}

}  // namespace DEC2DZarn
