// The decoder target's frames: drawing and blur as their plain form draws them, and noise over the
// label and its surround only, within the amplitude the header asks.
#include "frame_builder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include <gtest/gtest.h>

namespace {

using fuzz::kFrameHeight;
using fuzz::kFrameWidth;

// Where the label lies: module coordinates of a pixel centre, as the builder takes them.
struct Geometry {
  fuzz::GridHeader h;
  double c = 1, s = 0, width = 1, height = 1, cx = 0, cy = 0, q = 0;
  explicit Geometry(const std::vector<std::uint8_t>& bytes) : h(fuzz::ReadHeader(bytes.data(), bytes.size())) {
    const double a = h.angle * 3.14159265358979323846 / 180;
    c = std::cos(a), s = std::sin(a);
    width = h.cols, height = static_cast<double>(h.rows) * h.rowHeight;
    cx = kFrameWidth / 2.0 + h.dx, cy = kFrameHeight / 2.0 + h.dy;
    q = h.quiet;
  }
  void ModuleAt(int x, int y, double& u, double& v) const {
    const double px = x + 0.5 - cx, py = y + 0.5 - cy;
    u = (px * c + py * s) / h.module + width / 2;
    v = (-px * s + py * c) / h.module + height / 2;
  }
};

struct Plain : Geometry {
  using Geometry::Geometry;
  std::vector<std::uint16_t> frame;
};

// The straightforward form: every pixel of the reach box taken back into module space (from the
// row's first pixel, as the builder takes them) and tested, the bit looked up and the row divided at
// each pixel; the blur over whole-frame row sums; the noise box tested at every pixel.
Plain PlainFrame(const std::vector<std::uint8_t>& bytes) {
  Plain p(bytes);
  const fuzz::GridHeader& h = p.h;
  const std::uint8_t* grid = bytes.data() + fuzz::kHeaderSize;
  const std::size_t gridBits = (bytes.size() - fuzz::kHeaderSize) * 8;
  auto ink = [&](int col, int row) {
    const std::size_t bit = static_cast<std::size_t>(row) * static_cast<std::size_t>(h.cols) + static_cast<std::size_t>(col);
    return bit < gridBits && ((grid[bit / 8] >> (bit % 8)) & 1) != 0;
  };
  const int ground = (2 * h.paper + h.ink) / 3;
  p.frame.assign(static_cast<std::size_t>(kFrameWidth) * kFrameHeight, static_cast<std::uint16_t>(ground));
  const double q = p.q, width = p.width, height = p.height;
  const double reach = std::hypot(width + 2 * q, height + 2 * q) * h.module / 2 + 2;
  const int x0 = std::max(0, static_cast<int>(p.cx - reach)), x1 = std::min(kFrameWidth - 1, static_cast<int>(p.cx + reach));
  const int y0 = std::max(0, static_cast<int>(p.cy - reach)), y1 = std::min(kFrameHeight - 1, static_cast<int>(p.cy + reach));
  const double du = p.c / h.module, dv = -p.s / h.module;
  for (int y = y0; y <= y1; ++y) {
    double u0, v0;
    p.ModuleAt(x0, y, u0, v0);
    for (int x = x0; x <= x1; ++x) {
      const double u = u0 + (x - x0) * du, v = v0 + (x - x0) * dv;
      if (u < -q || v < -q || u >= width + q || v >= height + q) continue;
      const bool printed = u >= 0 && v >= 0 && u < width && v < height &&
                           ink(static_cast<int>(u), static_cast<int>(v) / h.rowHeight);
      p.frame[static_cast<std::size_t>(y * kFrameWidth + x)] = static_cast<std::uint16_t>(printed ? h.ink : h.paper);
    }
  }
  for (int i = 0; i < h.blur; ++i) {
    const int bx0 = std::max(1, x0 - i - 1), bx1 = std::min(kFrameWidth - 2, x1 + i + 1);
    const int by0 = std::max(1, y0 - i - 1), by1 = std::min(kFrameHeight - 2, y1 + i + 1);
    const std::vector<std::uint16_t> before = p.frame;
    for (int y = by0; y <= by1; ++y) {
      for (int x = bx0; x <= bx1; ++x) {
        unsigned sum = 0;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) sum += before[static_cast<std::size_t>((y + dy) * kFrameWidth + x + dx)];
        p.frame[static_cast<std::size_t>(y * kFrameWidth + x)] = static_cast<std::uint16_t>(sum / 9);
      }
    }
  }
  if (h.noise != 0) {
    const int b = h.blur + 8;
    const double m = q + b / h.module;
    const int nx0 = std::max(0, x0 - b), nx1 = std::min(kFrameWidth - 1, x1 + b);
    for (int y = std::max(0, y0 - b); y <= std::min(kFrameHeight - 1, y1 + b); ++y) {
      double u0, v0;
      p.ModuleAt(nx0, y, u0, v0);
      for (int x = nx0; x <= nx1; ++x) {
        const double u = u0 + (x - nx0) * du, v = v0 + (x - nx0) * dv;
        if (u < -m || v < -m || u >= width + m || v >= height + m) continue;
        const std::uint32_t r = fuzz::NoiseAt(0x9E3779B9u ^ h.seed, x, y);
        std::uint16_t& at = p.frame[static_cast<std::size_t>(y * kFrameWidth + x)];
        const int level = at + static_cast<int>(((r >> 16) * (2u * static_cast<unsigned>(h.noise) + 1)) >> 16) - h.noise;
        at = static_cast<std::uint16_t>(std::min(1023, std::max(0, level)));
      }
    }
  }
  return p;
}

std::vector<std::vector<std::uint8_t>> Inputs() {
  std::mt19937 random(20261213);
  std::vector<std::vector<std::uint8_t>> inputs;
  for (int n = 0; n < 60; ++n) {
    std::vector<std::uint8_t> bytes(fuzz::kHeaderSize + random() % 600);
    for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(random());
    if (n % 3 == 0) bytes[8] = static_cast<std::uint8_t>(random() % 40), bytes[9] = static_cast<std::uint8_t>(random() % 40);
    if (n % 4 == 0) bytes[3] = static_cast<std::uint8_t>(random() % 256), bytes[4] = 0x80;  // pushed off the frame
    inputs.push_back(bytes);
  }
  return inputs;
}

TEST(FuzzFrameBuilder, DrawsAsThePlainForm) {
  fuzz::DecodeInput input;
  for (std::vector<std::uint8_t> bytes : Inputs()) {
    fuzz::BuildDecodeInput(bytes.data(), bytes.size(), input);
    const Plain plain = PlainFrame(bytes);
    ASSERT_EQ(plain.frame.size(), input.frame.size());
    std::size_t differ = 0;
    while (differ < plain.frame.size() && plain.frame[differ] == input.frame[differ]) ++differ;
    EXPECT_EQ(plain.frame.size(), differ) << "first pixel unlike the plain form at " << differ % kFrameWidth << ","
                                          << differ / kFrameWidth;
  }
}

// A row's run against testing every k, for rising, falling and flat values, runs cut at either end,
// empty ones and bounds that fall exactly on a value.
TEST(FuzzFrameBuilder, NarrowRunKeepsExactlyTheValuesInside) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> start(-300, 300), step(-3, 3);
  const double steps[] = {0.0, 0.25, -0.25, 1.0 / 3, -1.0 / 3, 1e-17, -1e-17};
  for (int n = 0; n < 2000; ++n) {
    const double t0 = n % 4 == 0 ? std::round(start(random)) : start(random);
    const double dt = n < 700 ? steps[n % 7] : step(random);
    double lo = start(random), hi = lo + std::abs(start(random));
    if (n % 5 == 0) lo = t0 + 17 * dt;  // a bound met exactly
    const int count = 1 + static_cast<int>(random() % 640);
    int from = static_cast<int>(random() % 4), to = count - static_cast<int>(random() % 4);
    int first = from, end = to;
    fuzz::NarrowRun(t0, dt, lo, hi, first, end);
    for (int k = from; k < to; ++k) {
      const double t = t0 + k * dt;
      ASSERT_EQ(t >= lo && t < hi, k >= first && k < end) << "case " << n << " k " << k;
    }
  }
}

TEST(FuzzFrameBuilder, NoiseOverTheLabelAndItsSurroundOnly) {
  fuzz::DecodeInput input, quiet;
  unsigned noisy = 0;
  const std::vector<std::vector<std::uint8_t>> inputs = Inputs();
  for (std::size_t n = 0; n < inputs.size(); n += 2) {  // every pixel of half of them: quick under emulation
    std::vector<std::uint8_t> bytes = inputs[n];
    bytes[7] = static_cast<std::uint8_t>(bytes[7] | 0x10);  // amplitude 4 or more
    fuzz::BuildDecodeInput(bytes.data(), bytes.size(), input);
    std::vector<std::uint8_t> without = bytes;
    without[7] &= 3;  // the same frame without noise
    fuzz::BuildDecodeInput(without.data(), without.size(), quiet);
    const Geometry g(bytes);
    const int b = g.h.blur + 8, noise = g.h.noise;
    // Pixels well inside the label's quiet zone, and well outside its surround.
    const double margin = g.q + b / g.h.module, clear = margin + 2 / g.h.module;
    std::size_t inside = 0, changed = 0;
    for (int y = 0; y < kFrameHeight; ++y) {
      double u, v;
      g.ModuleAt(0, y, u, v);
      for (int x = 0; x < kFrameWidth; ++x, u += g.c / g.h.module, v -= g.s / g.h.module) {
        const std::size_t at = static_cast<std::size_t>(y * kFrameWidth + x);
        const int d = input.frame[at] - quiet.frame[at];
        ASSERT_LE(std::abs(d), noise) << x << "," << y;
        if (u < -clear || v < -clear || u >= g.width + clear || v >= g.height + clear) {
          ASSERT_EQ(0, d) << "noise far from the label at " << x << "," << y;
        } else if (u >= -g.q && v >= -g.q && u < g.width + g.q && v < g.height + g.q) {
          ++inside;
          changed += d != 0 ? 1 : 0;
        }
      }
    }
    // Levels clipped at 0 or 1023 aside, most pixels of the label take some noise.
    if (inside > 100 && g.h.ink > 2 * noise && g.h.paper < 1023 - 2 * noise) {
      EXPECT_GT(changed * 2, inside);
      ++noisy;
    }
  }
  EXPECT_GT(noisy, 5u);
}

}  // namespace
