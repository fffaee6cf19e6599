// The line reader's sampling (positions stepped in 32 bits) and edge finding (slopes carried from
// one sample to the next, squares in 32 bits) against the straightforward forms they replace: every
// position worked out from the line's origin, every slope read three times. Samples, edges and the
// first element's colour must be identical, on random frames and lines and (host build) on lines
// across pictures; inverted levels must give the same edges.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "pdf417/pdf_line_edges.h"

#ifdef CORPUS_INPUTS
#include "imagefile/image_io.h"
#endif

namespace DEC2DZarn {
namespace pdf_line_edges_differential_test {
namespace {

// ---- The straightforward forms, kept as the reference. ----
namespace reference {

constexpr std::int32_t kWindow = 64;
constexpr std::int32_t kMinimumSlope = 24;

unsigned SampleLine(const GrayImage& image, std::int64_t x, std::int64_t y, std::int32_t dx, std::int32_t dy,
                    unsigned maxSamples, bool negative, unsigned& first, std::uint16_t* samples) {
  if (image.width < 2 || image.height < 2) return 0;
  // The first and the last step whose position lies in the sampled area (a point and its right and
  // lower neighbours inside the frame), found by trying every step: the steps inside are one run.
  const std::int64_t maxX = static_cast<std::int64_t>(image.width - 2) << 16;
  const std::int64_t maxY = static_cast<std::int64_t>(image.height - 2) << 16;
  std::int64_t lo = -1, hi = -1;
  for (std::int64_t t = 0; t <= static_cast<std::int64_t>(maxSamples) * 4; ++t) {
    const std::int64_t px = x + t * dx, py = y + t * dy;
    if (px >= 0 && px <= maxX && py >= 0 && py <= maxY) {
      if (lo < 0) lo = t;
      hi = t;
    } else if (lo >= 0) {
      break;
    }
  }
  if (lo < 0) return 0;
  std::int64_t n = hi - lo + 1;
  if (n > maxSamples) n = maxSamples;
  first = static_cast<unsigned>(lo);
  for (std::int64_t i = 0; i < n; ++i) {
    const std::int64_t px = x + (lo + i) * dx, py = y + (lo + i) * dy;
    const int ix = static_cast<int>(px >> 16), iy = static_cast<int>(py >> 16);
    const std::int32_t fx = static_cast<std::int32_t>((px >> 8) & 255), fy = static_cast<std::int32_t>((py >> 8) & 255);
    const std::uint16_t* p = image.At(ix, iy);
    const std::int32_t top = p[0] * (256 - fx) + p[1] * fx;
    const std::int32_t bottom = p[image.stride] * (256 - fx) + p[image.stride + 1] * fx;
    std::int32_t v = (top * (256 - fy) + bottom * fy) >> 16;
    if (v > 1023) v = 1023;
    samples[i] = static_cast<std::uint16_t>(negative ? 1023 - v : v);
  }
  return static_cast<unsigned>(n);
}

unsigned FindEdges(const std::uint16_t* samples, unsigned n, std::int32_t* edges, bool& firstDark) {
  std::vector<std::int32_t> prefix(n + 1);
  std::vector<std::int64_t> squares(n + 1);
  prefix[0] = 0;
  squares[0] = 0;
  for (unsigned i = 0; i < n; ++i) {
    prefix[i + 1] = prefix[i] + samples[i];
    squares[i + 1] = squares[i] + static_cast<std::int64_t>(samples[i]) * samples[i];
  }
  auto standsOut = [&](std::int32_t i, std::int32_t m) {
    if (m < kMinimumSlope) return false;
    const std::int32_t a = i - kWindow < 0 ? 0 : i - kWindow;
    const std::int32_t b = i + kWindow + 1 > static_cast<std::int32_t>(n) ? static_cast<std::int32_t>(n) : i + kWindow + 1;
    const std::int64_t count = b - a, sum = prefix[b] - prefix[a];
    return 4 * static_cast<std::int64_t>(m) * m * count * count >= (squares[b] - squares[a]) * count - sum * sum;
  };
  auto slope = [&](std::int32_t i) {
    return static_cast<std::int32_t>(samples[i + 1]) - static_cast<std::int32_t>(samples[i - 1]);
  };
  unsigned edgeCount = 0;
  edges[0] = 0;
  int lastSign = 0;
  std::int32_t lastStrength = 0;
  const std::int32_t last = static_cast<std::int32_t>(n) - 2;
  for (std::int32_t i = 2; i < last; ++i) {
    const std::int32_t g = slope(i), m = g < 0 ? -g : g;
    const std::int32_t before = slope(i - 1), after = slope(i + 1);
    const std::int32_t mb = before < 0 ? -before : before, ma = after < 0 ? -after : after;
    if (m < mb || m <= ma || !standsOut(i, m)) continue;
    const int sign = g > 0 ? 1 : -1;
    const std::int32_t den = before - 2 * g + after;
    std::int32_t offset = den != 0 ? (before - after) * 128 / den : 0;
    if (offset > 128) offset = 128;
    if (offset < -128) offset = -128;
    const std::int32_t pos = i * 256 + offset;
    if (sign == lastSign) {
      if (m > lastStrength && pos > edges[edgeCount - 1]) {
        edges[edgeCount] = pos;
        lastStrength = m;
      }
      continue;
    }
    if (edgeCount + 2 >= kPdfMaxLineSamples) break;
    if (edgeCount == 0) firstDark = sign > 0;
    const std::int32_t previousEdge = edges[edgeCount];
    edges[++edgeCount] = pos > previousEdge ? pos : previousEdge + 1;
    lastSign = sign;
    lastStrength = m;
  }
  if (edgeCount == 0) firstDark = false;
  edges[edgeCount + 1] = static_cast<std::int32_t>(n - 1) * 256 + 1;
  ++edgeCount;
  if (edges[edgeCount] <= edges[edgeCount - 1]) edges[edgeCount] = edges[edgeCount - 1] + 1;
  return edgeCount;
}

}  // namespace reference

// Edges of one line both ways (the fast form eight positions at a time and one at a time); what the
// fast form reads past the line is poisoned.
void ExpectSameEdges(const std::vector<std::uint16_t>& samples, const std::string& what) {
  const unsigned n = static_cast<unsigned>(samples.size());
  std::vector<std::int32_t> plainEdges(kPdfMaxLineSamples + 1, -7);
  bool plainDark = false;
  const unsigned plain = reference::FindEdges(samples.data(), n, plainEdges.data(), plainDark);
  for (bool wide : {true, false}) {
    const std::string form = what + (wide ? " wide" : " narrow");
    std::vector<std::int32_t> prefix(n + 1, -7), fastEdges(kPdfMaxLineSamples + 1, -7);
    std::vector<std::uint32_t> squares(n + 1, 0xDEADBEEF);
    bool fastDark = true;
    const unsigned fast = PdfFindEdges(samples.data(), n, prefix.data(), squares.data(), fastEdges.data(), fastDark, wide);
    ASSERT_EQ(fast, plain) << form;
    ASSERT_EQ(fastDark, plainDark) << form;
    for (unsigned k = 0; k <= plain; ++k) ASSERT_EQ(fastEdges[k], plainEdges[k]) << form << " edge " << k;
    // The line store hands one polarity's edges to the other: the inverted levels have the same
    // edges, the first element's colour swapped where there is an edge at all.
    std::vector<std::uint16_t> inverted(samples);
    for (std::uint16_t& v : inverted) v = static_cast<std::uint16_t>(1023 - v);
    std::vector<std::int32_t> invertedEdges(kPdfMaxLineSamples + 1, -7);
    bool invertedDark = false;
    const unsigned count =
        PdfFindEdges(inverted.data(), n, prefix.data(), squares.data(), invertedEdges.data(), invertedDark, wide);
    ASSERT_EQ(count, plain) << form << " inverted";
    ASSERT_EQ(invertedDark, plain > 1 ? !plainDark : plainDark) << form << " inverted";
    for (unsigned k = 0; k <= plain; ++k) ASSERT_EQ(invertedEdges[k], plainEdges[k]) << form << " inverted edge " << k;
  }
}

// One line sampled both ways (then its edges), each polarity and a few sample budgets.
void ExpectSameLine(const GrayImage& image, std::int64_t x, std::int64_t y, std::int32_t dx, std::int32_t dy,
                    const std::string& what) {
  for (unsigned maxSamples : {1u, 64u, 700u, kPdfMaxLineSamples}) {
    for (bool negative : {false, true}) {
      std::vector<std::uint16_t> plain(kPdfMaxLineSamples + 1, 0xABCD);
      unsigned plainFirst = 12345;
      const unsigned np = reference::SampleLine(image, x, y, dx, dy, maxSamples, negative, plainFirst, plain.data());
      const std::string at = what + " line (" + std::to_string(x) + ", " + std::to_string(y) + ") step (" +
                             std::to_string(dx) + ", " + std::to_string(dy) + ") max " + std::to_string(maxSamples) +
                             (negative ? " negative" : "");
      for (bool wide : {true, false}) {
        std::vector<std::uint16_t> fast(kPdfMaxLineSamples + 1, 0xABCD);
        unsigned fastFirst = 12345;
        const unsigned nf = PdfSampleLine(image, x, y, dx, dy, maxSamples, negative, fastFirst, fast.data(), wide);
        ASSERT_EQ(nf, np) << at << (wide ? " wide" : " narrow");
        ASSERT_EQ(fastFirst, plainFirst) << at << (wide ? " wide" : " narrow");
        ASSERT_EQ(fast, plain) << at << (wide ? " wide" : " narrow");  // nothing written past the samples either
      }
      if (maxSamples == kPdfMaxLineSamples) ExpectSameEdges(std::vector<std::uint16_t>(plain.begin(), plain.begin() + np), at);
    }
  }
}

// Random lines over a frame: steps of any direction (the axes and their zero steps too), starting
// inside, outside and on the frame's edges.
void ExpectSameOnRandomLines(const GrayImage& image, std::mt19937& rng, int lines, const std::string& what) {
  const std::int64_t w = static_cast<std::int64_t>(image.width) << 16, h = static_cast<std::int64_t>(image.height) << 16;
  std::uniform_int_distribution<std::int64_t> px(-w / 2, w + w / 2), py(-h / 2, h + h / 2);
  std::uniform_int_distribution<std::int32_t> step(-65536, 65536);
  for (int l = 0; l < lines; ++l) {
    std::int64_t x = px(rng), y = py(rng);
    std::int32_t dx = step(rng), dy = step(rng);
    switch (l % 8) {
      case 0: dy = 0; break;
      case 1: dx = 0; break;
      case 2: x = 0; break;
      case 3: y = h - (2 << 16); break;
      case 4: dx /= 37; dy /= 37; break;  // many samples per pixel
      default: break;
    }
    ExpectSameLine(image, x, y, dx, dy, what);
  }
}

TEST(PdfLineEdgesDifferential, SamplesAndEdgesMatchOnRandomFrames) {
  std::mt19937 rng(17);
  struct Kind {
    unsigned width, height, stride;
    std::uint16_t high;  // levels 0..high; above 1023 the samples clip
    int bar;             // pixels per bar column, 0 for noise
  };
  const Kind kinds[] = {{640, 480, 640, 1023, 0}, {640, 480, 640, 1023, 5}, {97, 61, 101, 1023, 3},
                        {2, 2, 2, 1023, 0},       {300, 2, 300, 1023, 2},  {2, 300, 2, 1023, 0},
                        {64, 48, 64, 4095, 4},     {1, 480, 1, 1023, 0},   {200, 150, 200, 0, 0},
                        {70000, 3, 70000, 1023, 7}};  // positions beyond 32 bits
  for (const Kind& kind : kinds) {
    std::vector<std::uint16_t> pixels(static_cast<std::size_t>(kind.stride) * kind.height + 1);
    std::uniform_int_distribution<int> level(0, kind.high);
    for (unsigned yy = 0; yy < kind.height; ++yy) {
      for (unsigned xx = 0; xx < kind.stride; ++xx) {
        const bool dark = kind.bar > 0 && (xx / static_cast<unsigned>(kind.bar) + yy / 40) % 2 == 0;
        const int noise = level(rng) / 8;
        pixels[yy * kind.stride + xx] =
            static_cast<std::uint16_t>(kind.bar > 0 ? (dark ? noise : kind.high - noise) : level(rng));
      }
    }
    const GrayImage image{kind.width, kind.height, kind.stride, pixels.data(), nullptr};
    ExpectSameOnRandomLines(image, rng, 120, std::to_string(kind.width) + "x" + std::to_string(kind.height));
  }
}

TEST(PdfLineEdgesDifferential, EdgesMatchOnRandomLevels) {
  std::mt19937 rng(23);
  // Noise of several depths, blurred bars of random widths, flat lines and full swings, at lengths
  // from none to the longest line.
  for (int trial = 0; trial < 400; ++trial) {
    const unsigned n = trial < 12 ? static_cast<unsigned>(trial) : 1 + static_cast<unsigned>(rng() % kPdfMaxLineSamples);
    std::vector<std::uint16_t> s(n);
    const int kind = trial % 5;
    const int depth = 1 + static_cast<int>(rng() % 1023);
    int level = static_cast<int>(rng() % 1024), run = 0;
    for (unsigned i = 0; i < n; ++i) {
      int v = 0;
      switch (kind) {
        case 0: v = static_cast<int>(rng() % static_cast<unsigned>(depth + 1)); break;
        case 1:  // bars with a little noise and a soft edge
          if (run-- <= 0) {
            run = 1 + static_cast<int>(rng() % 14);
            level = level > 511 ? static_cast<int>(rng() % 200) : 823 + static_cast<int>(rng() % 201);
          }
          v = (i > 0 ? (s[i - 1] + level) / 2 : level) + static_cast<int>(rng() % 21) - 10;
          break;
        case 2: v = level; break;
        case 3: v = (i / (1 + trial % 7)) % 2 == 0 ? 0 : 1023; break;
        default: v = static_cast<int>(512 + (static_cast<int>(i % 97) - 48) * depth / 48 + static_cast<int>(rng() % 9)); break;
      }
      s[i] = static_cast<std::uint16_t>(v < 0 ? 0 : (v > 1023 ? 1023 : v));
    }
    ExpectSameEdges(s, "trial " + std::to_string(trial) + " length " + std::to_string(n));
  }
}

#ifdef CORPUS_INPUTS
// Lines across photographs of stacked symbols, at the slants and steps the reader uses.
TEST(PdfLineEdgesDifferential, SamplesAndEdgesMatchOnPictures) {
  const std::string root = CORPUS_INPUTS;
  std::mt19937 rng(29);
  int pictures = 0;
  for (const char* name : {"/pdf417-1/01.png", "/pdf417-2/01.png", "/pdf417-3/01.png", "/micropdf417-1/01.png",
                           "/qrcode-2/1.png"}) {
    imagefile::Frame frame;
    if (!imagefile::LoadImageFile(root + name, frame)) continue;
    ++pictures;
    const GrayImage image{static_cast<unsigned>(frame.width), static_cast<unsigned>(frame.height),
                          static_cast<unsigned>(frame.width), frame.pixels.data(), nullptr};
    // Half-pixel steps along rows and slanted a few degrees, from 1200 pixels before the centre.
    for (std::int32_t dy : {0, 1144, -3425, 11380}) {
      const std::int32_t dx = 32768 - dy / 40;
      for (int y = 3; y + 3 < frame.height; y += 7) {
        const std::int64_t cx = static_cast<std::int64_t>(frame.width) << 15, cy = static_cast<std::int64_t>(y) << 16;
        ExpectSameLine(image, cx - 2400 * static_cast<std::int64_t>(dx), cy - 2400 * static_cast<std::int64_t>(dy), dx,
                       dy, name);
      }
    }
    ExpectSameOnRandomLines(image, rng, 60, name);
  }
  if (pictures == 0) GTEST_SKIP() << "no corpus at " << root;
}
#endif

}  // namespace
}  // namespace pdf_line_edges_differential_test
}  // namespace DEC2DZarn
