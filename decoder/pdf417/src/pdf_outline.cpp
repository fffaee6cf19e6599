#include "pdf417/pdf_outline.h"

#include "core/geometry.h"
#include "core/pixel_walk.h"
#include "pdf417/pdf_character.h"

namespace DEC2DZarn {

namespace {

Point Centre(const Point& p, const Point& q) {
  Point c{};
  Geometry::CalcCenterPoint(p, q, c);
  return c;
}

Point Centre(const LineSegment& s) { return Centre(s.start, s.end); }

LineSegment MidSegment(const LineSegment& a, const LineSegment& b) {
  return LineSegment{Centre(a.start, b.start), Centre(a.end, b.end)};
}

Point Reflect(const Point& about, const Point& p) { return Point{2 * about.x - p.x, 2 * about.y - p.y}; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Row borders

std::uint16_t CalcSymbolOutlineSubroutine::Score(const GrayImage& image, bool negative, bool isShort,
                                                 const LineSegment& s, unsigned pattern) const {
  Array<std::uint16_t, 15> samples{};
  std::uint16_t max = 0, min = 0, score = 0;
  luminance_->Start(image, isShort, s, samples, max, min);
  score_->Start(samples, negative, isShort, static_cast<std::uint16_t>((max + min) / 2), pattern, score);
  return score;
}

bool CalcSymbolOutlineSubroutine::CalcCharacterBorder(const GrayImage& image, bool negative, bool isShort,
                                                      const LineSegment& a, const LineSegment& b, unsigned pa,
                                                      unsigned pb, LineSegment& border) const {
  const std::uint16_t sa = Score(image, negative, isShort, a, pa);
  if (sa <= 255) return false;
  const std::uint16_t sb = Score(image, negative, isShort, b, pb);
  if (sb <= 255) return false;
  LineSegment u = a, w = b;
  for (int step = 0; step < 3; ++step) {
    const LineSegment m = MidSegment(u, w);
    const std::uint16_t ma = Score(image, negative, isShort, m, pa);
    const std::uint16_t mb = Score(image, negative, isShort, m, pb);
    if (mb < ma) {
      if (ma <= sa / 2) break;
      u = m;
    } else {
      if (ma == mb || mb <= sb / 2) break;
      w = m;
    }
  }
  border = MidSegment(u, w);
  return true;
}

void CalcSymbolOutlineSubroutine::CalcRowIndicatorInner(const GrayImage& image, bool negative,
                                                        RowIndicatorStack& stack) const {
  const int n = static_cast<int>(stack.Count());
  if (n < 4) {
    stack.SetRowCenterSegment(1);
    return;
  }
  const LineSegment& b0 = stack.borders[0];
  const LineSegment& bn = stack.borders[n];
  int t = 1, b = n - 2;
  bool topActive = true, bottomActive = true;
  auto centreOf = [&](int row) { return Centre(stack.entries[static_cast<unsigned>(row)].segment); };
  while (t < b) {
    if (topActive) {
      const Point prev = centreOf(t - 1);
      Point pt = centreOf(t), pn = centreOf(t + 1);
      const bool obsT = stack.observed[t] != 0, obsN = stack.observed[t + 1] != 0;
      if (obsN && !obsT) pt = Centre(prev, pn);
      if (!obsN) {
        if (!obsT) pt = Reflect(Centre(stack.borders[t]), prev);
        pn = Reflect(pt, prev);
      }
      LineSegment st{}, sn{};
      CalcDividingSegment(b0, bn, pt, st);
      CalcDividingSegment(b0, bn, pn, sn);
      if (CalcCharacterBorder(image, negative, false, sn, st, stack.entries[static_cast<unsigned>(t + 1)].pattern,
                              stack.entries[static_cast<unsigned>(t)].pattern, stack.borders[t + 1])) {
        stack.SetRowCenterSegment(static_cast<unsigned>(t));
        ++t;
      } else if (bottomActive) {
        topActive = false;
      } else {
        stack.borders[t + 1] = MidSegment(st, sn);
        stack.entries[static_cast<unsigned>(t)].segment = st;
        ++t;
      }
    }
    if (t < b && bottomActive) {
      const Point prev = centreOf(b + 1);
      Point pb = centreOf(b), pn = centreOf(b - 1);
      const bool obsB = stack.observed[b] != 0, obsN = stack.observed[b - 1] != 0;
      if (obsN && !obsB) pb = Centre(prev, pn);
      if (!obsN) {
        if (!obsB) pb = Reflect(Centre(stack.borders[b + 1]), prev);
        pn = Reflect(pb, prev);
      }
      LineSegment sb{}, sn{};
      CalcDividingSegment(b0, bn, pb, sb);
      CalcDividingSegment(b0, bn, pn, sn);
      if (CalcCharacterBorder(image, negative, false, sn, sb, stack.entries[static_cast<unsigned>(b - 1)].pattern,
                              stack.entries[static_cast<unsigned>(b)].pattern, stack.borders[b])) {
        stack.SetRowCenterSegment(static_cast<unsigned>(b));
        --b;
      } else if (topActive) {
        bottomActive = false;
      } else {
        stack.borders[b] = MidSegment(sn, sb);
        stack.entries[static_cast<unsigned>(b)].segment = sb;
        --b;
      }
    }
  }
  stack.SetRowCenterSegment(static_cast<unsigned>(t));
}

}  // namespace DEC2DZarn
