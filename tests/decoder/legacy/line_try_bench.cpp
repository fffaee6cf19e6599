// An upright sharp MaxiCode in a 640 x 480 frame: the legacy engine's line try on the segment
// through the bullseye (after the per-image reset) against zxing-cpp's ReadBarcode, MaxiCode only,
// on the same frame.
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>
#include <benchmark/benchmark.h>

#include <vector>

#include "legacy/decode_driver.h"
#include "legacy/engine_state.h"
#include "legacy/line_try.h"
#include "legacy/settings_getters.h"
#include "support/scene.h"

namespace {

using namespace legacy;

class MaxiOnly final : public LegacySettingsSource {
 public:
  bool Flag(LegacyFlag which) const override { return which == LegacyFlag::kMaxiCode; }
  bool Lengths(LegacyLengths, LegacyLengthRecord& out) const override {
    out = {0, {}, 1, 8000};
    return true;
  }
};

testkit::Scene MaxiFrame() {
  testkit::SceneOptions o;
  o.symbology = BARCODE_MAXICODE;
  o.option_1 = 4;
  o.data = "Parcel 1Z999AA10123456784 to 1 Main St";
  o.module = 4;
  return testkit::RenderScene(o);
}

void LegacyLineTry(benchmark::State& state) {
  static const testkit::Scene scene = MaxiFrame();
  static MaxiOnly settings;
  InitDecodeMainEx();
  SetLegacySettingsSource(&settings);
  decode_image_info.image = decode_image_info.orig_image = scene.frame.pixels.data();
  decode_image_info.width = decode_image_info.orig_width = 640;
  decode_image_info.height = decode_image_info.orig_height = 480;
  NEW_DECODE_INFO_st info{};
  DECODE_EXEC_STATUS_st handled{};
  tagGrayImage_t* g = GetGrayImage();
  g->info = &info;
  g->handled = &handled;
  const testkit::Point a = scene.ModuleCentre(16, 14);
  const int x = static_cast<int>(a.x), y = static_cast<int>(a.y);
  std::size_t labels = 0;
  for (auto _ : state) {
    reset_multi01();
    calc_decode_regions();
    info.region_id = 3;
    info.laplacian = 1;
    labels += TryDecodeOnLineForFix2DEx(g, x - 160, y, x + 160, y) == 0 ? 1 : 0;
  }
  state.counters["labels"] = benchmark::Counter(static_cast<double>(labels), benchmark::Counter::kAvgIterations);
  SetLegacySettingsSource(nullptr);
  decode_image_info.image = nullptr;
}

void ZxingMaxiCode(benchmark::State& state) {
  const testkit::Scene scene = MaxiFrame();
  std::vector<std::uint8_t> grey(scene.frame.pixels.size());
  for (std::size_t i = 0; i < grey.size(); ++i) grey[i] = static_cast<std::uint8_t>(scene.frame.pixels[i] >> 2);
  std::size_t labels = 0;
  for (auto _ : state) {
    const ZXing::ImageView view(grey.data(), 640, 480, ZXing::ImageFormat::Lum);
    labels += ZXing::ReadBarcode(view, ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::MaxiCode)).isValid();
  }
  state.counters["labels"] = benchmark::Counter(static_cast<double>(labels), benchmark::Counter::kAvgIterations);
}

BENCHMARK(LegacyLineTry)->Unit(benchmark::kMicrosecond);
BENCHMARK(ZxingMaxiCode)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
