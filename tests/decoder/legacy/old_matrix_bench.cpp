// An upright sharp MaxiCode in a 640 x 480 frame, read/maxi_code on: the adapter's Start on the
// segment through the bullseye (after OnNewImage) against zxing-cpp's ReadBarcode, MaxiCode only;
// DEC2D_Main on it and on a turned scene; and DEC2D_Main on a blank frame with factory settings.
#include <benchmark/benchmark.h>

#include <vector>

#include "../scenes/qr_reader.h"
#include "handle/decoder_handle.h"
#include "maxicode_bench.h"

namespace {

using legacy_bench::MaxiFrame;
using legacy_bench::ZxingMaxiCode;

void MaxiOn() {
  qrtest::Handle();
  zarn_configuration::SetDefault();
  qrtest::Set(R"("read":{"maxi_code":true})");
}

void AdapterStart(benchmark::State& state) {
  static testkit::Scene scene = MaxiFrame(0);
  MaxiOn();
  DEC2DZarn::DecoderHandle* h = DEC2DZarn::DecoderHandle::From(qrtest::Handle());
  const DEC2DZarn::GrayImage image{640, 480, 640, scene.frame.pixels.data(), nullptr};
  // The row just below the bullseye centre: there the engine's three lines, laid around it, read.
  const testkit::Point a = scene.ModuleCentre(16, 14);
  const int x = static_cast<int>(a.x), y = static_cast<int>(a.y) + 1;
  const DEC2DZarn::LineSegment line{{x - 160, y}, {x + 160, y}};
  DEC2DZarn::DecodedLabel label;
  std::size_t labels = 0;
  for (auto _ : state) {
    h->oldMatrixDecoder.OnNewImage(image);
    labels += h->oldMatrixDecoder.Start(image, line, label) ? 1 : 0;
  }
  state.counters["labels"] = benchmark::Counter(static_cast<double>(labels), benchmark::Counter::kAvgIterations);
}

void MainOn(benchmark::State& state, double angle) {
  testkit::Scene scene = MaxiFrame(angle);
  MaxiOn();
  qrtest::Captured c;
  c.data.reserve(64);
  for (auto _ : state) {
    qrtest::ReadInto(scene.frame.pixels, c);
  }
  state.counters["labels"] = benchmark::Counter(static_cast<double>(c.calls), benchmark::Counter::kAvgIterations);
}

void MainUpright(benchmark::State& state) { MainOn(state, 0); }
void MainTurned(benchmark::State& state) { MainOn(state, 130); }

void MainBlankFactory(benchmark::State& state) {
  qrtest::Handle();
  zarn_configuration::SetDefault();
  std::vector<std::uint16_t> blank(640 * 480, 700);
  qrtest::Captured c;
  for (auto _ : state) qrtest::ReadInto(blank, c);
  state.counters["labels"] = benchmark::Counter(static_cast<double>(c.calls), benchmark::Counter::kAvgIterations);
}

BENCHMARK(AdapterStart)->Unit(benchmark::kMicrosecond);
BENCHMARK(ZxingMaxiCode)->Unit(benchmark::kMicrosecond);
BENCHMARK(MainUpright)->Unit(benchmark::kMicrosecond);
BENCHMARK(MainTurned)->Unit(benchmark::kMicrosecond);
BENCHMARK(MainBlankFactory)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
