// How long a scene takes to render: decoder test suites render thousands of them.
#include "support/scene.h"

#include <benchmark/benchmark.h>

namespace {

// The options come in by value, so a capture can pass a temporary such as Qr(4, 0, 0) and each
// iteration draws from the same settings.
void Render(benchmark::State& state, testkit::SceneOptions o) {
  // Only the loop body is timed. The scene is created and destroyed inside it, so the cost of
  // freeing the frame counts too.
  for (auto _ : state) {
    testkit::Scene s = testkit::RenderScene(o);
    // Marks the pixel pointer as used, so the optimiser can't treat the rendered scene as a dead
    // result.
    benchmark::DoNotOptimize(s.frame.pixels.data());
  }
}

testkit::SceneOptions Qr(double module, double blur, double noise) {
  testkit::SceneOptions o;
  o.data = "BENCHMARK SCENE";
  o.option_2 = 3;
  o.module = module;
  o.angle = 20;
  o.tilt_x = 15;
  o.blur = blur;
  o.noise = noise;
  return o;
}

testkit::SceneOptions FrameFillingCode128() {
  testkit::SceneOptions o;
  o.symbology = BARCODE_CODE128;
  o.data = "FILLS THE FRAME";
  o.bar_height = 100;
  o.module = 3.3;
  o.quiet_zone = 0;
  o.blur = 1.5;
  o.noise = 8;
  return o;
}

testkit::SceneOptions MaxiCode() {
  testkit::SceneOptions o;
  o.symbology = BARCODE_MAXICODE;
  o.data = "MAXICODE BENCHMARK";
  o.module = 8;
  o.blur = 1;
  return o;
}

// The four 4-pixel QR rows cover blur and noise off and on, so their differences separate the two
// costs: qr_4px_blur minus qr_4px_sharp is the price of blur 1.0.
BENCHMARK_CAPTURE(Render, qr_4px_sharp, Qr(4, 0, 0))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Render, qr_4px_blur_noise, Qr(4, 1.0, 10))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Render, qr_4px_blur, Qr(4, 1.0, 0))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Render, qr_4px_noise, Qr(4, 0, 10))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Render, qr_15px_blur_noise, Qr(15, 1.5, 10))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Render, code128_frame_filling, FrameFillingCode128())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Render, maxicode_8px, MaxiCode())->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
