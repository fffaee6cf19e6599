// An upright sharp MaxiCode in a 640 x 480 frame: the legacy engine's line try on the segment
// through the bullseye (after the per-image reset) against zxing-cpp's ReadBarcode, MaxiCode only,
// on the same frame.
#include "legacy/decode_driver.h"
#include "legacy/engine.h"
#include "legacy/line_try.h"
#include "legacy/settings_getters.h"
#include "support/scene.h"

#include "legacy_scene.h"
#include "maxicode_bench.h"

namespace {

using namespace legacy;

using legacy_bench::MaxiFrame;
using legacy_bench::ZxingMaxiCode;

void LegacyLineTry(benchmark::State& state) {
  // The benchmark library may call this function several times while it settles the iteration
  // count; being static, the scene is rendered once and its pixels stay valid for the engine.
  static const testkit::Scene scene = MaxiFrame();
  static legacy_test::Settings settings;
  settings.maxi = true;
  static EngineState engine;
  BindEngine(&engine);
  InitDecodeMainEx();
  SetLegacySettingsSource(&settings);
  Engine().decode_image_info.image = Engine().decode_image_info.orig_image = scene.frame.pixels.data();
  Engine().decode_image_info.width = Engine().decode_image_info.orig_width = 640;
  Engine().decode_image_info.height = Engine().decode_image_info.orig_height = 480;
  NEW_DECODE_INFO_st info{};
  DECODE_EXEC_STATUS_st handled{};
  tagGrayImage_t* g = GetGrayImage();
  g->info = &info;
  g->handled = &handled;
  // Module row 14 runs through the bullseye, and the segment reaches 160 pixels to each side of
  // the chosen centre.
  const testkit::Point a = scene.ModuleCentre(16, 14);
  const int x = static_cast<int>(a.x), y = static_cast<int>(a.y);
  std::size_t labels = 0;
  for (auto _ : state) {
    // The reset is part of the measured time. It cannot move out of the loop: each successful try
    // adds a label, and the table refuses more after 20.
    reset_multi01();
    calc_decode_regions();
    info.region_id = 3;
    info.laplacian = 1;
    labels += TryDecodeOnLineForFix2DEx(g, x - 160, y, x + 160, y) == 0 ? 1 : 0;
  }
  // The count is divided by the iterations, so 1 means that each timed try read the symbol; a
  // lower value means that the time includes failed tries.
  state.counters["labels"] = benchmark::Counter(static_cast<double>(labels), benchmark::Counter::kAvgIterations);
  SetLegacySettingsSource(nullptr);
  Engine().decode_image_info.image = nullptr;
}

BENCHMARK(LegacyLineTry)->Unit(benchmark::kMicrosecond);
BENCHMARK(ZxingMaxiCode)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
