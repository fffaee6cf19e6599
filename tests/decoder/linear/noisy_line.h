// Random camera-like lines for the window differential tests: runs of three-unit modules, now and
// then a thin speck or an empty element, and levels pulled towards the other colour's (noise the
// deletions take); light levels may fall below dark ones.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "core/scan_subroutine.h"

namespace DEC2DZarn {

struct NoisyLineLook {
  int lowLight, highDark, spread;
  unsigned maxModules = 3;  // each element one to this many modules
  bool ties = false;        // now and then a level in the middle of its colour's, so that levels tie
  int repeatOneIn = 0;      // now and then (one element in so many; 0: never) the colour of the one before
};

inline std::vector<ScanElement> NoisyLine(std::mt19937& rng, int n, const NoisyLineLook& look) {
  std::vector<ScanElement> line;
  std::int32_t x = 0;
  bool bright = rng() % 2 == 0;
  for (int i = 0; i < n; ++i) {
    std::int32_t width =
        static_cast<std::int32_t>(1 + rng() % look.maxModules) * 3 + static_cast<std::int32_t>(rng() % 3);
    if (rng() % 6 == 0) width = static_cast<std::int32_t>(rng() % 2);
    std::int32_t level = bright ? look.lowLight + static_cast<std::int32_t>(rng() % look.spread)
                                : look.highDark - static_cast<std::int32_t>(rng() % look.spread);
    if (rng() % 4 == 0) {
      const std::int32_t near = static_cast<std::int32_t>(rng() % 40);
      level = bright ? look.highDark - near : look.lowLight + near;
    }
    if (look.ties && rng() % 5 == 0) level = bright ? look.lowLight + look.spread / 2 : look.highDark - look.spread / 2;
    // Edges off the unit grid, so that the weights of elements and follower can tie.
    const std::int32_t end = (x + width) * 16 + static_cast<std::int32_t>(rng() % 16);
    line.push_back(ScanElement{bright, level, line.empty() ? x * 16 : line.back().end, end, width});
    x += width;
    if (look.repeatOneIn == 0 || rng() % static_cast<unsigned>(look.repeatOneIn) != 0) bright = !bright;
  }
  return line;
}

}  // namespace DEC2DZarn
