// A compact (3 layers) and a full-range (15 layers) Aztec symbol in a 640 x 480 frame: the Aztec
// decoder alone on the bullseye's candidate region, DEC2D_Main (factory settings), and zxing-cpp's
// ReadBarcode with default options on the same frame (upright: at 12 degrees it read neither).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../scenes/bench_frames.h"
#include "aztec/aztec_decoder.h"
#include "support/scene.h"
#include "tools/decode_reader.h"

namespace {

testkit::Scene AztecScene(int size) {
  testkit::SceneOptions o = benchframes::PeerScene(
      BARCODE_AZTEC, size <= 4 ? "https://example.com/bench/aztec/compact" : std::string(600, 'a') + "ztec full range",
      size <= 4 ? 4.0 : 3.5, 0);
  o.option_2 = size;
  return testkit::RenderScene(o);
}

// The decoder as the handle holds it, reading settings that stand where the record's would.
struct Alone {
  DEC2DZarn::FixedLengthNode length{0, {}, 0, 0xFFFF};
  bool off = false, on = true;
  DEC2DZarn::AztecSettings settings{};
  std::vector<unsigned char> scratch = std::vector<unsigned char>(1u << 20);
  std::unique_ptr<DEC2DZarn::AztecCodeDecoder> decoder;
  Alone() {
    using DEC2DZarn::SettingRef;
    settings.aztecCode = SettingRef::Constant(&on);
    settings.aztecRunes = SettingRef::Constant(&off);
    settings.quality = SettingRef::Constant(&on);
    settings.ignoreEci = SettingRef::Constant(&off);
    settings.fixedLength = SettingRef::Constant(&length);
    DEC2DZarn::SharedMemoryDistributor d = DEC2DZarn::SharedMemoryDistributor::Over(
        DEC2DZarn::VirtualArray<unsigned char>{scratch.data(), static_cast<unsigned>(scratch.size())});
    decoder.reset(new DEC2DZarn::AztecCodeDecoder(d, settings));
  }
};

void AztecDecoderOnly(benchmark::State& state) {
  static Alone alone;
  testkit::Scene s = AztecScene(static_cast<int>(state.range(0)));
  const DEC2DZarn::GrayImage image{640, 480, 640, s.frame.pixels.data(), nullptr};
  // The outer edge of bullseye ring 3, as the code search hands it over.
  const double c = s.symbol_width / 2;
  const double u[4] = {c - 3.5, c + 3.5, c + 3.5, c - 3.5}, v[4] = {c - 3.5, c - 3.5, c + 3.5, c + 3.5};
  DEC2DZarn::Region region;
  for (int i = 0; i < 4; ++i) {
    const testkit::Point p = s.ToFrame(u[i], v[i]);
    region.corner[i] = DEC2DZarn::Point{static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))};
  }
  std::unique_ptr<DEC2DZarn::DecodedLabel> label(new DEC2DZarn::DecodedLabel());
  std::size_t labels = 0;
  for (auto _ : state) {
    alone.decoder->ResetPerImage();
    labels += alone.decoder->Start(image, region, *label) ? 1 : 0;
  }
  state.counters["labels"] = benchmark::Counter(static_cast<double>(labels), benchmark::Counter::kAvgIterations);
}

void Dec2dMainAztec(benchmark::State& state) {
  static readerd_decode::DecodeReader reader;
  benchframes::TimeDecode(state, reader, AztecScene(static_cast<int>(state.range(0))).frame.pixels);
}

void ZxingAztec(benchmark::State& state) {
  benchframes::TimeZxing(state, AztecScene(static_cast<int>(state.range(0))).frame.pixels);
}

// zint's option_2: 3 compact layers, 19 = 15 full-range layers.
BENCHMARK(AztecDecoderOnly)->Arg(3)->Arg(19)->Unit(benchmark::kMillisecond);
BENCHMARK(Dec2dMainAztec)->Arg(3)->Arg(19)->Unit(benchmark::kMillisecond);
BENCHMARK(ZxingAztec)->Arg(3)->Arg(19)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
