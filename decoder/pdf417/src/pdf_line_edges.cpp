#include "pdf417/pdf_line_edges.h"

namespace DEC2DZarn {

namespace {

constexpr std::int32_t kWindow = 64;        // samples each side of the local mean
constexpr std::int32_t kMinimumSlope = 24;  // grey levels over two samples

// The bilinear level at pixel (ix, iy) plus (fx, fy) 1/256, clipped to 0..1023.
inline std::int32_t Level(const GrayImage& image, int ix, int iy, std::int32_t fx, std::int32_t fy) {
  const std::uint16_t* p = image.At(ix, iy);
  // a (256 - f) + b f as 256 a + (b - a) f: the same value with one product.
  const std::int32_t p0 = p[0], p1 = p[1], p2 = p[image.stride], p3 = p[image.stride + 1];
  const std::int32_t top = (p0 << 8) + (p1 - p0) * fx;
  const std::int32_t bottom = (p2 << 8) + (p3 - p2) * fx;
  const std::int32_t v = ((top << 8) + (bottom - top) * fy) >> 16;
  return v > 1023 ? 1023 : v;
}

}  // namespace

unsigned PdfSampleLine(const GrayImage& image, std::int64_t x, std::int64_t y, std::int32_t dx, std::int32_t dy,
                       unsigned maxSamples, bool negative, unsigned& first, std::uint16_t* samples) {
  // The samples t with (x + t dx, y + t dy) inside [0, w - 2] x [0, h - 2], so that every bilinear
  // read has its right and lower neighbours.
  if (image.width < 2 || image.height < 2) return 0;
  std::int64_t lo = 0, hi = static_cast<std::int64_t>(maxSamples) * 4;
  const std::int64_t limit[2] = {static_cast<std::int64_t>(image.width - 2) << 16,
                                 static_cast<std::int64_t>(image.height - 2) << 16};
  const std::int64_t start[2] = {x, y};
  const std::int64_t step[2] = {dx, dy};
  for (int a = 0; a < 2; ++a) {
    if (step[a] == 0) {
      if (start[a] < 0 || start[a] > limit[a]) return 0;
      continue;
    }
    // start + t step within [0, limit]
    std::int64_t t0, t1;
    if (step[a] > 0) {
      t0 = start[a] >= 0 ? 0 : (-start[a] + step[a] - 1) / step[a];
      t1 = (limit[a] - start[a]) >= 0 ? (limit[a] - start[a]) / step[a] : -1;
    } else {
      const std::int64_t s = -step[a];
      t0 = start[a] <= limit[a] ? 0 : (start[a] - limit[a] + s - 1) / s;
      t1 = start[a] >= 0 ? start[a] / s : -1;
    }
    if (t0 > lo) lo = t0;
    if (t1 < hi) hi = t1;
  }
  if (hi < lo) return 0;
  std::int64_t n = hi - lo + 1;
  if (n > maxSamples) n = maxSamples;
  first = static_cast<unsigned>(lo);
  // 1023 - v is v with its ten bits flipped.
  const std::uint16_t flip = negative ? 1023 : 0;
  if (limit[0] <= 0xFFFFFFFF && limit[1] <= 0xFFFFFFFF) {
    // Every sampled position lies in [0, limit]: 32 bits step there exactly (wrapping past the last
    // one is never read).
    std::uint32_t px = static_cast<std::uint32_t>(x + lo * dx), py = static_cast<std::uint32_t>(y + lo * dy);
    const std::uint32_t sx = static_cast<std::uint32_t>(dx), sy = static_cast<std::uint32_t>(dy);
    const unsigned count = static_cast<unsigned>(n);
    for (unsigned i = 0; i < count; ++i, px += sx, py += sy) {
      const std::int32_t v = Level(image, static_cast<int>(px >> 16), static_cast<int>(py >> 16),
                                   static_cast<std::int32_t>((px >> 8) & 255), static_cast<std::int32_t>((py >> 8) & 255));
      samples[i] = static_cast<std::uint16_t>(v ^ flip);
    }
  } else {
    for (std::int64_t i = 0; i < n; ++i) {
      const std::int64_t px = x + (lo + i) * dx, py = y + (lo + i) * dy;
      const std::int32_t v = Level(image, static_cast<int>(px >> 16), static_cast<int>(py >> 16),
                                   static_cast<std::int32_t>((px >> 8) & 255), static_cast<std::int32_t>((py >> 8) & 255));
      samples[i] = static_cast<std::uint16_t>(v ^ flip);
    }
  }
  return static_cast<unsigned>(n);
}

unsigned PdfFindEdges(const std::uint16_t* samples, unsigned n, std::int32_t* prefix, std::uint32_t* squares,
                      std::int32_t* edges, bool& firstDark) {
  // Edges are the peaks of the slope, alternating in sign: a narrow element that blur keeps from
  // crossing any threshold still shows as a falling and a rising slope. A peak must stand above the
  // local spread of the levels, so that noise on paper makes no edges.
  // Squares of ten-bit levels over at most 2048 samples stay below 2^32.
  // The running sums stay in registers (the two tables may alias as far as the compiler knows).
  std::int32_t sum = 0;
  std::uint32_t squareSum = 0;
  prefix[0] = 0;
  squares[0] = 0;
  for (unsigned i = 0; i < n; ++i) {
    const std::uint32_t s = samples[i];
    sum += static_cast<std::int32_t>(s);
    squareSum += s * s;
    prefix[i + 1] = sum;
    squares[i + 1] = squareSum;
  }
  const std::int32_t count = static_cast<std::int32_t>(n);
  // m at least half the local standard deviation: 4 m^2 >= variance.
  auto standsOut = [&](std::int32_t i, std::int32_t m) {
    const std::int32_t a = i - kWindow < 0 ? 0 : i - kWindow;
    const std::int32_t b = i + kWindow + 1 > count ? count : i + kWindow + 1;
    const std::int64_t c = b - a, sum = prefix[b] - prefix[a];
    const std::int64_t squareSum = squares[b] - squares[a];
    return 4 * static_cast<std::int64_t>(m) * m * c * c >= squareSum * c - sum * sum;
  };
  unsigned edgeCount = 0;
  edges[0] = 0;
  int lastSign = 0;
  std::int32_t lastStrength = 0;
  const std::int32_t last = count - 2;
  // The slopes at i - 1, i and i + 1 move along with i.
  std::int32_t before = 0, g = 0, mb = 0, m = 0;
  if (last > 2) {
    before = static_cast<std::int32_t>(samples[2]) - samples[0];
    g = static_cast<std::int32_t>(samples[3]) - samples[1];
    mb = before < 0 ? -before : before;
    m = g < 0 ? -g : g;
  }
  for (std::int32_t i = 2; i < last; ++i) {
    const std::int32_t after = static_cast<std::int32_t>(samples[i + 2]) - samples[i];
    const std::int32_t ma = after < 0 ? -after : after;
    const bool peak = m >= kMinimumSlope && m >= mb && m > ma && standsOut(i, m);
    const std::int32_t gi = g, bi = before, mi = m;
    before = g;
    mb = m;
    g = after;
    m = ma;
    if (!peak) continue;
    const int sign = gi > 0 ? 1 : -1;
    // Sub-sample peak of a parabola through the three slopes.
    const std::int32_t den = bi - 2 * gi + after;
    std::int32_t offset = den != 0 ? (bi - after) * 128 / den : 0;
    if (offset > 128) offset = 128;
    if (offset < -128) offset = -128;
    // The slope at i spans samples i - 1 .. i + 1, centred on i.
    const std::int32_t pos = i * 256 + offset;
    if (sign == lastSign) {
      if (mi > lastStrength && pos > edges[edgeCount - 1]) {
        edges[edgeCount] = pos;
        lastStrength = mi;
      }
      continue;
    }
    if (edgeCount + 2 >= kPdfMaxLineSamples) break;
    if (edgeCount == 0) firstDark = sign > 0;  // a rising first edge leaves a dark element behind
    const std::int32_t previousEdge = edges[edgeCount];
    edges[++edgeCount] = pos > previousEdge ? pos : previousEdge + 1;
    lastSign = sign;
    lastStrength = mi;
  }
  if (edgeCount == 0) firstDark = false;
  edges[edgeCount + 1] = (count - 1) * 256 + 1;
  ++edgeCount;
  if (edges[edgeCount] <= edges[edgeCount - 1]) edges[edgeCount] = edges[edgeCount - 1] + 1;
  return edgeCount;
}

}  // namespace DEC2DZarn
