// Counts the labels the bar-code decoder reads from frames that hold no symbol, by symbology:
//   linear_noise_label_count [--factory] [--list] [STRIPE_FRAMES [BAR_FRAMES]]
// The end-to-end test's stripe patches (default 1000 frames, 54 regions over each: the patch and 30
// or 80 pixels beyond its ends, turned 0, +-4, 12, 90 and 180 degrees, 60, 30 and 12 pixels high) and
// random upright bars (default 6000 frames, seeds 0 on). Redundancy 0 in the multi-image mode, as
// the end-to-end test reads; --factory: the factory's redundancy 3 with multi-line voting; --list:
// every region and frame that gave a label, with the label, to make a table of cases from.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "noise_patches.h"

int main(int argc, char** argv) {
  bool factory = false, list = false;
  int counts[2] = {1000, 6000}, given = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--factory") == 0) {
      factory = true;
    } else if (std::strcmp(argv[i], "--list") == 0) {
      list = true;
    } else if (given < 2) {
      counts[given++] = std::atoi(argv[i]);
    }
  }
  noisetest::FactoryBarDecoder reader(factory);
  std::map<unsigned, int> stripes, bars;
  int stripeFrames = 0, barFrames = 0;
  noisetest::StripeFrames frames;
  for (int i = 0; i < counts[0]; ++i) {
    frames.Next();
    bool any = false;
    for (double reach : {0.0, 30.0, 80.0}) {
      for (double degrees : {0.0, 4.0, -4.0, 12.0, 180.0, 90.0}) {
        for (double height : {60.0, 30.0, 12.0}) {
          const std::uint32_t s = reader.Read(
              frames.frame, noisetest::StripeRegion(frames, reach, degrees, height));
          if (s == 0) continue;
          ++stripes[s], any = true;
          if (list) {
            std::printf("stripes frame %d reach %g degrees %g height %g: symbology %u \"%.*s\"\n", i, reach,
                        degrees, height, s, static_cast<int>(reader.label->DataLength()), reader.label->data);
          }
        }
      }
    }
    stripeFrames += any ? 1 : 0;
  }
  for (int i = 0; i < counts[1]; ++i) {
    noisetest::RandomBars b(static_cast<unsigned>(i));
    const std::uint32_t s = reader.Read(b.frame, noisetest::BarsRegion(b));
    if (s == 0) continue;
    ++bars[s], ++barFrames;
    if (list) {
      std::printf("bars seed %d: symbology %u \"%.*s\"\n", i, s, static_cast<int>(reader.label->DataLength()),
                  reader.label->data);
    }
  }
  std::printf("%s\nstripe patches: %d of %d frames gave a label\n", factory ? "factory redundancy 3, voting" :
              "redundancy 0, multi-image", stripeFrames, counts[0]);
  for (const auto& [s, n] : stripes) std::printf("  symbology %u: %d regions\n", s, n);
  std::printf("random bars: %d of %d frames gave a label\n", barFrames, counts[1]);
  for (const auto& [s, n] : bars) std::printf("  symbology %u: %d frames\n", s, n);
  return 0;
}
