// DEC2D_Main on 640 x 480 frames (factory settings) against zxing-cpp's ReadBarcode with default
// options on the same frames.
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "support/scene.h"
#include "tools/decode_reader.h"

namespace {

readerd_decode::DecodeReader& Reader() {
  static readerd_decode::DecodeReader reader;
  return reader;
}

// One symbol at 2 px a module with a camera's blur and noise.
std::vector<std::uint16_t> Scene(int symbology, const char* data) {
  testkit::SceneOptions o;
  o.symbology = symbology;
  o.data = data;
  o.module = 2.0;
  o.angle = 0;
  o.blur = 0.7;
  o.noise = 8;
  o.bar_height = 30;
  return testkit::RenderScene(o).frame.pixels;
}

std::vector<std::uint16_t> Frame(int kind) {
  std::vector<std::uint16_t> frame(640 * 480, 600);
  if (kind == 1) {
    std::mt19937 rng(5);
    for (auto& p : frame) p = static_cast<std::uint16_t>(rng() % 1024);
  } else if (kind == 2) {
    frame = Scene(BARCODE_CODE128, "BENCH 128 FRAME");
  } else if (kind == 3) {
    frame = Scene(BARCODE_EANX, "590123412345");
  }
  return frame;
}

// range(1): 1 takes the first label as a single read does (the search ends there, like ReadBarcode's
// first result); 0 looks on over the whole frame for further symbols.
void Dec2dMain(benchmark::State& state) {
  const std::vector<std::uint16_t> source = Frame(static_cast<int>(state.range(0)));
  const bool takeFirst = state.range(1) != 0;
  std::vector<std::uint16_t> frame;
  std::size_t labels = 0;
  for (auto _ : state) {
    state.PauseTiming();  // the copy is not the decoder's time
    frame = source;  // DEC2D_Main may filter the frame in place
    state.ResumeTiming();
    labels += Reader().Decode(frame, takeFirst).size();
  }
  state.counters["labels"] = benchmark::Counter(static_cast<double>(labels), benchmark::Counter::kAvgIterations);
}

void Zxing(benchmark::State& state) {
  const std::vector<std::uint16_t> source = Frame(static_cast<int>(state.range(0)));
  std::vector<std::uint8_t> grey(source.size());
  for (std::size_t i = 0; i < source.size(); ++i) grey[i] = static_cast<std::uint8_t>(source[i] >> 2);
  std::size_t labels = 0;
  for (auto _ : state) {
    const ZXing::ImageView view(grey.data(), 640, 480, ZXing::ImageFormat::Lum);
    labels += ZXing::ReadBarcode(view, ZXing::DecodeHints()).isValid();
  }
  state.counters["labels"] = benchmark::Counter(static_cast<double>(labels), benchmark::Counter::kAvgIterations);
}

// 0 blank, 1 noise, 2 one Code 128, 3 one EAN-13.
BENCHMARK(Dec2dMain)->ArgsProduct({{0, 1, 2, 3}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(Zxing)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
