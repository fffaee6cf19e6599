// What the composite line's integer kit, lane kernels and line decoder share: a magnitude, square
// roots by Newton's steps and the correlation value, inline where the loops call them.
#pragma once

#include <cstdint>

namespace DEC2DZarn {
namespace composite_kit {

inline std::int64_t Abs(std::int64_t v) { return v < 0 ? -v : v; }

// floor(sqrt(a)) by Newton's steps down from above, at or above it; any such start ends on it.
[[gnu::always_inline]] inline std::uint64_t RootFrom(std::uint64_t a, std::uint64_t above) {
  if (a < 2) return a;
  std::uint64_t r = above;
  if (r <= 0xFFFFFFFFu) {
    // A start that squares within 64 bits: a square still past a means a step is left, so the last
    // step needs no division to be told the last.
    while (r * r > a) r = (r + a / r) / 2;
    return r;
  }
  std::uint64_t next = (r + a / r) / 2;
  while (next < r) {
    r = next;
    next = (r + a / r) / 2;
  }
  return r;
}

// A power of two at or above the root of a (a >= 2): Newton's steps from it take a few steps where
// starting from a itself takes dozens of 64-bit divisions.
[[gnu::always_inline]] inline std::uint64_t PowerAbove(std::uint64_t a) {
  const int bits = 64 - __builtin_clzll(a);
  return std::uint64_t{1} << ((bits + 1) / 2);
}

// Correlation::ValueFrom, inline in the sweep's loops.
[[gnu::always_inline]] inline std::int64_t ValueAt(std::int64_t p, std::int64_t qa, std::int64_t qb,
                                                   std::uint64_t above, std::int64_t& r) {
  r = 0;
  if (qa == 0 || qb == 0) return 0;
  const std::uint64_t q = static_cast<std::uint64_t>(qa) * static_cast<std::uint64_t>(qb);
  const std::uint64_t root = RootFrom(q, above != 0 ? above : q < 2 ? 1 : PowerAbove(q));
  if (root == 0) return 0;
  r = p * 65536 / static_cast<std::int64_t>(root);
  const std::int64_t c = r * r / 65536;
  return p < 0 ? -c : c;
}

}  // namespace composite_kit
}  // namespace DEC2DZarn
