// DotCode's share of DEC2D_Main per frame: each frame decoded with DotCode on (Arg 1) and off
// (Arg 0) in the same run. Frames: one DotCode symbol, scattered dots without a symbol, and the
// QR, Data Matrix and Code 128 frames the other benches use, whose cost must not move with DotCode
// off (the code search then makes no dot candidates).
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "../scenes/bench_frames.h"
#include "support/scene.h"
#include "tools/decode_reader.h"

namespace {

std::vector<std::uint16_t> Frame(int kind) {
  // The scattered dots (1) are drawn over whatever scene is rendered.
  static const int kSymbologies[] = {BARCODE_DOTCODE, BARCODE_CODE128, BARCODE_QRCODE, BARCODE_DATAMATRIX,
                                     BARCODE_CODE128};
  testkit::SceneOptions o = benchframes::Scene(kSymbologies[kind]);
  if (kind == 0) {
    o.data = "DotCode bench 0123456789";
    o.module = 5;
    o.quiet_zone = 6;
  }
  std::vector<std::uint16_t> frame = testkit::RenderScene(o).frame.pixels;
  if (kind == 1) {
    // Scattered dots of a DotCode's size on blank paper.
    frame.assign(640 * 480, 800);
    std::mt19937 rng(7);
    for (int n = 0; n < 400; ++n) {
      const int cx = 20 + static_cast<int>(rng() % 600), cy = 20 + static_cast<int>(rng() % 440);
      for (int y = -2; y <= 2; ++y)
        for (int x = -2; x <= 2; ++x)
          if (x * x + y * y <= 5) frame[static_cast<std::size_t>(cy + y) * 640 + cx + x] = 150;
    }
  }
  return frame;
}

void Decode(benchmark::State& state, int kind) {
  static readerd_decode::DecodeReader reader;
  reader.Command(state.range(0) != 0 ? R"(set "read":{"dot_code":true})" : R"(set "read":{"dot_code":false})");
  benchframes::TimeDecode(state, reader, Frame(kind));
}

void DotCodeSymbol(benchmark::State& state) { Decode(state, 0); }
void ScatteredDots(benchmark::State& state) { Decode(state, 1); }
void QrFrame(benchmark::State& state) { Decode(state, 2); }
void DataMatrixFrame(benchmark::State& state) { Decode(state, 3); }
void LinearFrame(benchmark::State& state) { Decode(state, 4); }

BENCHMARK(DotCodeSymbol)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ScatteredDots)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(QrFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(DataMatrixFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(LinearFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
