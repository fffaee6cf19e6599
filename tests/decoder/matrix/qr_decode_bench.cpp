// One QR Code version 3 in a 640 x 480 frame: DEC2D_Main (factory settings, first label taken as a
// single read takes it) against zxing-cpp's ReadBarcode with default options on the same frame.
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>
#include <benchmark/benchmark.h>

#include <vector>

#include "support/scene.h"
#include "tools/decode_reader.h"

namespace {

std::vector<std::uint16_t> QrFrame() {
  testkit::SceneOptions o;
  o.symbology = BARCODE_QRCODE;
  o.data = "https://example.com/bench/qr/version3";
  o.option_1 = 2;
  o.option_2 = 3;
  o.module = 4.0;
  o.angle = 12;
  o.blur = 0.7;
  o.noise = 8;
  return testkit::RenderScene(o).frame.pixels;
}

void Dec2dMainQr(benchmark::State& state) {
  static readerd_decode::DecodeReader reader;
  const std::vector<std::uint16_t> source = QrFrame();
  std::vector<std::uint16_t> frame;
  std::size_t labels = 0;
  for (auto _ : state) {
    state.PauseTiming();  // the copy is not the decoder's time
    frame = source;  // DEC2D_Main may filter the frame in place
    state.ResumeTiming();
    labels += reader.Decode(frame, true).size();
  }
  state.counters["labels"] = benchmark::Counter(static_cast<double>(labels), benchmark::Counter::kAvgIterations);
}

void ZxingQr(benchmark::State& state) {
  const std::vector<std::uint16_t> source = QrFrame();
  std::vector<std::uint8_t> grey(source.size());
  for (std::size_t i = 0; i < source.size(); ++i) grey[i] = static_cast<std::uint8_t>(source[i] >> 2);
  std::size_t labels = 0;
  for (auto _ : state) {
    const ZXing::ImageView view(grey.data(), 640, 480, ZXing::ImageFormat::Lum);
    labels += ZXing::ReadBarcode(view, ZXing::DecodeHints()).isValid();
  }
  state.counters["labels"] = benchmark::Counter(static_cast<double>(labels), benchmark::Counter::kAvgIterations);
}

BENCHMARK(Dec2dMainQr)->Unit(benchmark::kMillisecond);
BENCHMARK(ZxingQr)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
