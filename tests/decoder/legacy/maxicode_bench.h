// What the legacy engine's benchmarks share: the parcel MaxiCode frame (640 x 480) and zxing-cpp's
// ReadBarcode on it, MaxiCode only, as the yardstick.
#pragma once

#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "support/scene.h"

namespace legacy_bench {

// Upright it is sharp; turned, it is slightly blurred and noisy.
inline testkit::Scene MaxiFrame(double angle = 0) {
  testkit::SceneOptions o;
  o.symbology = BARCODE_MAXICODE;
  o.option_1 = 4;
  o.data = "Parcel 1Z999AA10123456784 to 1 Main St";
  o.module = 4;
  o.angle = angle;
  o.blur = angle == 0 ? 0 : 0.6;
  o.noise = angle == 0 ? 0 : 6;
  return testkit::RenderScene(o);
}

inline void ZxingMaxiCode(benchmark::State& state) {
  const testkit::Scene scene = MaxiFrame(0);
  std::vector<std::uint8_t> grey(scene.frame.pixels.size());
  for (std::size_t i = 0; i < grey.size(); ++i) grey[i] = static_cast<std::uint8_t>(scene.frame.pixels[i] >> 2);
  std::size_t labels = 0;
  for (auto _ : state) {
    const ZXing::ImageView view(grey.data(), 640, 480, ZXing::ImageFormat::Lum);
    labels += ZXing::ReadBarcode(view, ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::MaxiCode)).isValid();
  }
  state.counters["labels"] = benchmark::Counter(static_cast<double>(labels), benchmark::Counter::kAvgIterations);
}

}  // namespace legacy_bench
