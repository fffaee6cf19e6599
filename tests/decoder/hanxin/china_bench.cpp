// Han Xin Code in a 640 x 480 frame, read/chinese_sensible_code on: the adapter's Start on a
// segment through a finder of a version 10 at 4 pixels a module and of a version 84 near 2.2;
// DEC2D_Main on both; DEC2D_Main on a blank frame with Han Xin on (its pass runs on every segment).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "../scenes/qr_reader.h"
#include "handle/decoder_handle.h"

namespace {

testkit::Scene HanXin(int version, double module) {
  testkit::SceneOptions o;
  o.symbology = BARCODE_HANXIN;
  o.option_1 = 1;
  o.option_2 = version;
  o.data = "Han Xin bench " + std::to_string(version);
  o.module = module;
  o.blur = 0.5;
  o.noise = 4;
  o.quiet_zone = 4;
  return testkit::RenderScene(o);
}

void HanXinOn() {
  qrtest::Handle();
  zarn_configuration::SetDefault();
  qrtest::Set(R"("read":{"chinese_sensible_code":true})");
}

void AdapterStart(benchmark::State& state, int version, double module) {
  static testkit::Scene scene;
  scene = HanXin(version, module);
  HanXinOn();
  DEC2DZarn::DecoderHandle* h = DEC2DZarn::DecoderHandle::From(qrtest::Handle());
  const DEC2DZarn::GrayImage image{640, 480, 640, scene.frame.pixels.data(), nullptr};
  // Along the rows through the top-left finder's core.
  const testkit::Point a = scene.ToFrame(-10, 5.5), b = scene.ToFrame(22, 5.5);
  const DEC2DZarn::LineSegment line{{static_cast<int>(a.x), static_cast<int>(a.y)},
                                    {static_cast<int>(b.x), static_cast<int>(b.y)}};
  DEC2DZarn::DecodedLabel label;
  std::size_t labels = 0;
  for (auto _ : state) {
    h->oldMatrixDecoder.OnNewImage(image);
    labels += h->oldMatrixDecoder.Start(image, line, label) ? 1 : 0;
  }
  state.counters["labels"] = benchmark::Counter(static_cast<double>(labels), benchmark::Counter::kAvgIterations);
}

void StartV10(benchmark::State& state) { AdapterStart(state, 10, 4.0); }
void StartV84(benchmark::State& state) { AdapterStart(state, 84, 2.2); }

void Main(benchmark::State& state, int version, double module) {
  testkit::Scene scene = HanXin(version, module);
  HanXinOn();
  qrtest::Captured c;
  c.data.reserve(64);
  for (auto _ : state) qrtest::ReadInto(scene.frame.pixels, c);
  state.counters["labels"] = benchmark::Counter(static_cast<double>(c.calls), benchmark::Counter::kAvgIterations);
}

void MainV10(benchmark::State& state) { Main(state, 10, 4.0); }
void MainV84(benchmark::State& state) { Main(state, 84, 2.2); }

void MainBlankHanXinOn(benchmark::State& state) {
  HanXinOn();
  std::vector<std::uint16_t> blank(640 * 480, 700);
  qrtest::Captured c;
  for (auto _ : state) qrtest::ReadInto(blank, c);
  state.counters["labels"] = benchmark::Counter(static_cast<double>(c.calls), benchmark::Counter::kAvgIterations);
}

BENCHMARK(StartV10)->Unit(benchmark::kMicrosecond);
BENCHMARK(StartV84)->Unit(benchmark::kMicrosecond);
BENCHMARK(MainV10)->Unit(benchmark::kMicrosecond);
BENCHMARK(MainV84)->Unit(benchmark::kMicrosecond);
BENCHMARK(MainBlankHanXinOn)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
