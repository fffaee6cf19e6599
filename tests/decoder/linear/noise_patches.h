// Frames of stripes and random bars that hold no symbol, and the bar-code decoder set up with the
// factory's linear switches, for the tests and the count of labels read from them.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "line_kit.h"
#include "linear/bar_code_decoder.h"

namespace noisetest {

// The end-to-end test's noise frames, from the same generators in the same order: level noise over
// the frame and a 120 x 60 patch of jittered stripes at (x0, y0).
struct StripeFrames {
  std::mt19937 rng{11};
  std::uint32_t noise = 2463534242u;
  std::vector<std::uint16_t> frame = std::vector<std::uint16_t>(640 * 480);
  int x0 = 0, y0 = 0;
  void Next() {
    const int base = static_cast<int>(rng() % 700);
    const int spread = static_cast<int>(rng() % 600) + 1;
    for (std::uint16_t& p : frame) {
      noise ^= noise << 13, noise ^= noise >> 17, noise ^= noise << 5;
      p = static_cast<std::uint16_t>((base + static_cast<int>(noise % static_cast<unsigned>(spread))) % 1024);
    }
    x0 = static_cast<int>(rng() % 500), y0 = static_cast<int>(rng() % 400);
    for (int y = y0; y < y0 + 60 && y < 480; ++y) {
      for (int x = x0; x < x0 + 120 && x < 640; ++x) {
        if (((x * 7 + static_cast<int>(rng() % 3)) / 5) % 2 == 0) frame[x + 640 * y] = 100;
      }
    }
  }
};

// Upright bars and spaces of random widths (one to six units of 0.8-2.8 pixels) from x0 to x1 on
// rows 180-299, the same on every row, blurred 0-1.5 pixels, with level noise up to 16.
struct RandomBars {
  std::vector<std::uint16_t> frame = std::vector<std::uint16_t>(640 * 480, 800);
  int x0 = 0, x1 = 0;
  explicit RandomBars(unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<double> row(640, 800.0);
    x0 = 100 + static_cast<int>(rng() % 100), x1 = x0 + 200 + static_cast<int>(rng() % 200);
    const double unit = 0.8 + (rng() % 100) / 50.0;
    bool dark = true;
    for (double x = x0; x < x1; dark = !dark) {
      const double w = unit * (1 + rng() % 6);
      for (int px = static_cast<int>(x); px < static_cast<int>(x + w) && px < x1; ++px) row[px] = dark ? 150 : 800;
      x += w;
    }
    const double sigma = (rng() % 4) * 0.5;
    std::vector<double> blurred(row);
    if (sigma > 0) {
      for (int x = 0; x < 640; ++x) {
        double sum = 0, weights = 0;
        for (int d = -4; d <= 4; ++d) {
          const double g = std::exp(-d * d / (2 * sigma * sigma));
          sum += g * row[std::min(639, std::max(0, x + d))], weights += g;
        }
        blurred[x] = sum / weights;
      }
    }
    std::normal_distribution<double> noise(0, static_cast<double>(rng() % 17));
    for (int y = 180; y < 300; ++y) {
      for (int x = 0; x < 640; ++x) {
        frame[x + 640 * y] = static_cast<std::uint16_t>(std::min(1023.0, std::max(0.0, blurred[x] + noise(rng))));
      }
    }
  }
};

// A candidate region: a box of the given length along its scan lines and height, turned about its centre.
inline DEC2DZarn::Region Box(double cx, double cy, double length, double height, double degrees) {
  const double a = degrees * 3.14159265358979323846 / 180, c = std::cos(a), s = std::sin(a);
  const double du[4] = {-length / 2, length / 2, length / 2, -length / 2};
  const double dv[4] = {-height / 2, -height / 2, height / 2, height / 2};
  DEC2DZarn::Region r;
  for (int i = 0; i < 4; ++i) {
    r.corner[i] = DEC2DZarn::Point{static_cast<int>(std::lround(cx + du[i] * c - dv[i] * s)),
                                   static_cast<int>(std::lround(cy + du[i] * s + dv[i] * c))};
  }
  return r;
}

// The region over a stripe patch: the patch with `reach` pixels more at either end, turned, of a height.
inline DEC2DZarn::Region StripeRegion(const StripeFrames& f, double reach, double degrees, double height) {
  return Box(f.x0 + 60, f.y0 + 30, 120 + 2 * reach, height, degrees);
}

// The region over random bars: the bars with 30 pixels more at either end, 60 pixels high.
inline DEC2DZarn::Region BarsRegion(const RandomBars& b) { return Box((b.x0 + b.x1) / 2.0, 240, b.x1 - b.x0 + 60, 60, 0); }

// The bar-code decoder with the factory's linear switches (Tri-Optic on, the rarer symbologies off,
// Code 39's smart quiet zone on, averaged lines on); redundancy 0 and the multi-image mode as the
// end-to-end test sets them, or the factory's redundancy 3 with multi-line voting.
struct FactoryBarDecoder {
  linetest::Property property;
  std::uint8_t on = 1;
  std::vector<unsigned char> scratchStorage = std::vector<unsigned char>(7096076);
  DEC2DZarn::VirtualArray<unsigned char> scratch{scratchStorage.data(), static_cast<unsigned>(scratchStorage.size())};
  std::unique_ptr<DEC2DZarn::BarCodeDecoder> decoder;
  std::unique_ptr<DEC2DZarn::DecodedLabel> label = std::make_unique<DEC2DZarn::DecodedLabel>();

  explicit FactoryBarDecoder(bool factoryAgreement) {
    property.readMsi = property.readUkPlessey = property.readTelepen = property.readCode11 = 0;
    property.readKorean = property.readMatrix = 0;
    property.readTriOptic = 1;
    property.p.code39.smartQuietZone = DEC2DZarn::SettingRef::Constant(&on);
    property.p.detail.highResolution = DEC2DZarn::SettingRef::Constant(&on);
    if (factoryAgreement) {
      property.v.redundancy = 3;
      property.v.decodeMode = DEC2DZarn::kUseMultiImageUseComposition;
    }
    decoder = std::make_unique<DEC2DZarn::BarCodeDecoder>(scratch, property.p);
  }
  // The symbology of the label read from the region, 0 for none.
  std::uint32_t Read(std::vector<std::uint16_t>& frame, const DEC2DZarn::Region& region) {
    const DEC2DZarn::GrayImage image{640, 480, 640, frame.data(), nullptr};
    decoder->OnTriggerDown();
    return decoder->Start(image, region, 4, *label, true) != 0 ? label->identifier.symbology : 0;
  }
};

// A stripe-patch region and a random-bar frame that once gave a label, with what they read.
struct StripeCase {
  int frame;
  double reach, degrees, height;
  const char* read;
};
struct BarsCase {
  unsigned seed;
  bool factoryAgreement;
  const char* read;
};

// The data of the label last read, for messages.
inline std::string LastText(const FactoryBarDecoder& reader) {
  return std::string(reader.label->data, reader.label->DataLength());
}

// Reads each case's region (stripe frames in rising order) and hands check the case, the
// symbology read (0 for none) and the reader.
template <std::size_t N, class Check>
void ReadStripeCases(const StripeCase (&cases)[N], Check check) {
  FactoryBarDecoder reader(false);
  StripeFrames frames;
  int at = -1;
  for (const StripeCase& c : cases) {
    while (at < c.frame) frames.Next(), ++at;
    check(c, reader.Read(frames.frame, StripeRegion(frames, c.reach, c.degrees, c.height)), reader);
  }
}
template <std::size_t N, class Check>
void ReadBarsCases(const BarsCase (&cases)[N], Check check) {
  for (const BarsCase& c : cases) {
    FactoryBarDecoder reader(c.factoryAgreement);
    RandomBars bars(c.seed);
    check(c, reader.Read(bars.frame, BarsRegion(bars)), reader);
  }
}

}  // namespace noisetest
