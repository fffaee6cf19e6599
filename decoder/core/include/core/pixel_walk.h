// Pixel walks along segments and sub-pixel luminance sampling, in integers on 16-bit samples.
#pragma once

#include <cstdint>

#include "core/containers.h"
#include "core/value_types.h"

namespace DEC2DZarn {

// An incremental walk of pixel pointers along a segment. Positions along the walk are the
// projection (pixel - start) . vector: 0 at the start, squaredLength at the end.
class PtrLineSegment {
 public:
  std::uint16_t* pixel;
  Vector vector;
  std::int32_t mainStep;
  std::int32_t sideStep;
  std::int32_t mainAdvance;
  std::int32_t sideAdvance;
  std::int32_t sideInterval;
  std::int32_t squaredLength;

  // 8-connected walk.
  void Set(const GrayImage& image, const LineSegment& segment);

  // Visits the pixels nearest the line, every k-th main step: visit(pointer, position).
  template <typename Visit>
  void Walk(int k, Visit&& visit) const {
    std::int32_t position = 0, threshold = sideInterval / 2;
    std::uint16_t* p = pixel;
    for (;;) {
      visit(p, position);
      p += k * mainStep;
      position += k * mainAdvance;
      if (threshold < position) {
        p += sideStep;
        for (;;) {
          threshold += sideInterval;
          position += sideAdvance;
          if (!(threshold < position)) break;
          p += sideStep;
        }
      }
      if (position > squaredLength) return;
    }
  }

  void ToLineSegment(const GrayImage& image, LineSegment& out) const;
  std::int32_t CalcLineCoord(const GrayImage& image, const Point& p) const;
  std::int32_t CalcLineCoord(const GrayImage& image, unsigned n, const Point& p) const;
  static std::int32_t CalcLineCoord(const LineSegment& s, unsigned n, const Point& p, std::int32_t& t);
  void CalcLineCoordPoint(const GrayImage& image, std::int32_t t, Point& p) const;
  void CalcRealLineCoordPoint(const GrayImage& image, std::int32_t t, unsigned n, Point& p) const;
  static void CalcLineCoordPoint(const LineSegment& s, std::int32_t t, Point& p);
  static void CalcRealLineCoordPoint(const LineSegment& s, std::int32_t t, unsigned n, Point& p);

 protected:
  Point Start(const GrayImage& image) const;
};

// The 4-connected walk: every correction is a separate horizontal or vertical step.
class PtrManhattanLineSegment : public PtrLineSegment {
 public:
  void Set(const GrayImage& image, const LineSegment& segment);
};

// Sub-pixel sampling at positions with F fraction bits. The bilinear weights of an axis sum to
// 2^F - 1, so a whole-pixel position reads slightly below the sample.
class GeometryEx {
 public:
  // Inline for 1 to 8 fraction bits, where the weighted sum of 16-bit samples fits 32 unsigned
  // bits ((2^8 - 1)^2 * 65535 < 2^32); other precisions take the 64-bit form.
  static unsigned GetLuminance(const GrayImage& image, const Point& p, int f) {
    if (f <= 0 || f > 8) return GetLuminanceWide(image, p, f);
    const std::uint32_t m = (1u << f) - 1u;
    const std::uint32_t wx1 = static_cast<std::uint32_t>(p.x) & m, wy1 = static_cast<std::uint32_t>(p.y) & m;
    const std::uint32_t wx0 = m - wx1, wy0 = m - wy1;
    const std::uint16_t* base = image.At(p.x >> f, p.y >> f);
    const std::uint16_t* below = base + image.stride;
    const std::uint32_t v = wx0 * (wy0 * base[0] + wy1 * below[0]) + wx1 * (wy0 * base[1] + wy1 * below[1]);
    return (v >> (2 * f)) & 0xFFFFu;
  }
  static unsigned GetLuminanceWide(const GrayImage& image, const Point& p, int f);
  // The bilinear level of the sharpened pixels (5 times a pixel less its four neighbours, clipped
  // to 0 ... 1023). For 1 to 8 fraction bits the twelve pixels around the 2 x 2 block are read once
  // each (the centre pairs serve two sharpened pixels each) in 32 bits: a sharpened pixel stays under
  // 2^10 and a weight under 2^8, so every term stays under 2^27; other precisions take the 64-bit form.
  static unsigned GetLapLuminance(const GrayImage& image, const Point& p, int f) {
    if (f <= 0 || f > 8) return GetLapLuminanceWide(image, p, f);
    const std::int32_t m = (1 << f) - 1;
    return LapBlend(image.At(p.x >> f, p.y >> f), static_cast<std::int32_t>(image.stride), p.x & m, p.y & m, f);
  }
  // The same from the block's first pixel q (rows s apart) and the weights wx, wy under 2^f, f 1 to 8.
  static unsigned LapBlend(const std::uint16_t* q, std::int32_t s, std::int32_t wx, std::int32_t wy, int f) {
    const std::int32_t m = (1 << f) - 1;
    const std::uint16_t* const r = q + s;
    const std::int32_t a = q[0], b = q[1], c = r[0], d = r[1];
    const std::int32_t bc = b + c, ad = a + d;
    auto clip = [](std::int32_t v) { return v < 0 ? 0 : (v > 1023 ? 1023 : v); };
    const std::int32_t l00 = clip(5 * a - bc - (q[-s] + q[-1]));
    const std::int32_t l10 = clip(5 * b - ad - (q[1 - s] + q[2]));
    const std::int32_t l01 = clip(5 * c - ad - (r[s] + r[-1]));
    const std::int32_t l11 = clip(5 * d - bc - (r[s + 1] + r[2]));
    const std::int32_t left = m * l00 + wy * (l01 - l00), right = m * l10 + wy * (l11 - l10);
    return (static_cast<std::uint32_t>(m * left + wx * (right - left)) >> (2 * f)) & 0xFFFFu;
  }
  static unsigned GetLapLuminanceWide(const GrayImage& image, const Point& p, int f);
  static unsigned GetGaussianLuminance(const GrayImage& image, const Point& p, int f);
  static unsigned GetBlackBoldLuminance(const GrayImage& image, const Point& p, int f);
};

// One sample of a picked line: position along the walk and luminance level.
struct PickLineElement {
  std::int32_t position;
  std::int32_t level;
};

class PickLineStackForAverageScan {
 public:
  // sum[i] += line[clamp(i + offset)], both values; the line's ends serve positions beyond it.
  static void Add(StackInterface<PickLineElement>& sum, const StackInterface<PickLineElement>& line, int offset);
  // Both values divided by n (truncating); n >= 1.
  static void Divide(StackInterface<PickLineElement>& sum, int n);
};

// A sampled line moved: the walk that gave `walked` (its samples' pixels noted in offsets, as
// distances from its first) started at another first pixel: walked's positions, the levels of
// pixel[offsets[k]]; as many samples as walked holds and out takes. out may be walked.
void SampleMovedLine(const StackInterface<PickLineElement>& walked, const std::int32_t* offsets,
                     const std::uint16_t* pixel, StackInterface<PickLineElement>& out);
// PickLineStackForAverageScan::Add(sum, SampleMovedLine(walked, offsets, pixel), offset) without the
// moved line's samples.
void AddMovedLine(StackInterface<PickLineElement>& sum, const StackInterface<PickLineElement>& walked,
                  const std::int32_t* offsets, const std::uint16_t* pixel, int offset);

}  // namespace DEC2DZarn
