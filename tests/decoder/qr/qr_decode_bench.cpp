// One QR Code version 3 in a 640 x 480 frame: DEC2D_Main (factory settings, first label taken as a
// single read takes it) against zxing-cpp's ReadBarcode with default options on the same frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "../scenes/bench_frames.h"
#include "support/scene.h"
#include "tools/decode_reader.h"

namespace {

std::vector<std::uint16_t> QrFrame() {
  testkit::SceneOptions o = benchframes::PeerScene(BARCODE_QRCODE, "https://example.com/bench/qr/version3", 4.0, 12);
  o.option_1 = 2;
  o.option_2 = 3;
  return testkit::RenderScene(o).frame.pixels;
}

void Dec2dMainQr(benchmark::State& state) {
  static readerd_decode::DecodeReader reader;
  benchframes::TimeDecode(state, reader, QrFrame());
}

void ZxingQr(benchmark::State& state) { benchframes::TimeZxing(state, QrFrame()); }

BENCHMARK(Dec2dMainQr)->Unit(benchmark::kMillisecond);
BENCHMARK(ZxingQr)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
