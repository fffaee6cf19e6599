// One 24-pixel character measured as the string reader measures it: trace, signal and profile.
#include <benchmark/benchmark.h>

#include "core/edge_tracer.h"
#include "ocr/character_structure.h"
#include "support/text.h"

namespace {

// Rendering and the search for the character's left edge happen once, outside the timed loop. Each
// iteration then traces from that edge, fills the character structure through Set, and asks it for
// the signal and the profile.
void BM_MeasureCharacter(benchmark::State& state) {
  testkit::TextOptions o;
  o.manifest = OCR_MANIFEST;
  o.table = "OCR_B";
  o.text = "8";
  o.height = 24;
  o.scene.frame_width = o.scene.frame_height = 96;
  o.scene.centre_x = o.scene.centre_y = 48;
  o.scene.blur = 0.6;
  testkit::TextScene s = testkit::RenderText(o);
  if (!s.ok) {
    state.SkipWithError(s.error.c_str());
    return;
  }
  DEC2DZarn::GrayImage image{96, 96, 96, s.frame.pixels.data(), nullptr};
  static DEC2DZarn::CharacterStructure cs;
  static DEC2DZarn::ProfileCalculation calculation;
  const int y = static_cast<int>((s.corners[0][0].y + s.corners[0][3].y) / 2);
  // Walks right along the character's middle row to the first pixel of 470 or less. Starting at 1
  // keeps x - 1, where the tracer is placed, inside the image.
  int x = 1;
  while (x < 95 && s.frame.At(x, y) > 470) ++x;
  for (auto _ : state) {
    DEC2DZarn::EdgeTracer tracer;
    tracer.Place(image, x - 1, y, 1, DEC2DZarn::ThresholdCalculator::kNoiseReduction);
    const bool ok = cs.Set(image, false, tracer, 0, 65536, 0, 65536, 16, false);
    benchmark::DoNotOptimize(ok);
    benchmark::DoNotOptimize(cs.GetDifferentialSignal().norm);
    benchmark::DoNotOptimize(cs.GetProfile(image, calculation).power);
  }
}
BENCHMARK(BM_MeasureCharacter);

}  // namespace

BENCHMARK_MAIN();
