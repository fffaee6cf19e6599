// One 24 x 24 Data Matrix in a 640 x 480 frame: DEC2D_Main (factory settings) against zxing-cpp's
// ReadBarcode with default options on the same frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "../scenes/bench_frames.h"
#include "datamatrix/data_matrix_ecc000.h"
#include "support/scene.h"
#include "tools/decode_reader.h"

namespace {

std::vector<std::uint16_t> DataMatrixFrame() {
  testkit::SceneOptions o = benchframes::PeerScene(BARCODE_DATAMATRIX, "https://example.com/bench/dm/24x24", 5.0, 12);
  o.option_2 = 8;  // 24 x 24
  return testkit::RenderScene(o).frame.pixels;
}

void Dec2dMainDataMatrix(benchmark::State& state) {
  static readerd_decode::DecodeReader reader;
  benchframes::TimeDecode(state, reader, DataMatrixFrame());
}

void ZxingDataMatrix(benchmark::State& state) { benchframes::TimeZxing(state, DataMatrixFrame()); }

// The sequential decoder on a 49 x 49 stream of code 8 (rate 1/4, 547 steps) with 35 % of its
// bits flipped: it runs to its move budget and gives up.
void FanoNoise49(benchmark::State& state) {
  using namespace DEC2DZarn;
  std::unique_ptr<DataStreamForDataMatrix> stream(new DataStreamForDataMatrix());
  std::unique_ptr<ConvolutionErrorCorrect> fano(new ConvolutionErrorCorrect());
  const unsigned n = 47, bits = n * n;
  std::vector<std::uint8_t> stream_bits(bits, 0);
  const unsigned header = (0x38u << 12) | 07000u;  // 0111000 and code 8 tripled: 111 000 000 000
  for (unsigned i = 0; i < 19; ++i) stream_bits[i] = (header >> (18 - i)) & 1u;
  std::mt19937 random(35);
  for (unsigned i = 19; i < bits; ++i) stream_bits[i] = random() % 100 < 35;  // the all-zero path, noisy
  stream->length = (bits + 7) / 8;
  for (unsigned i = 0; i < stream->length; ++i) stream->codewords[i] = 0;
  for (unsigned i = 0; i < bits; ++i) stream->codewords[i / 8] = static_cast<std::uint16_t>(stream->codewords[i / 8] | (stream_bits[i] << (7 - i % 8)));
  std::vector<std::uint16_t> decoded(ECC000::kStreamBytes);
  std::size_t moves = 0;
  for (auto _ : state) {
    unsigned bytes = 0, corrected = 0;
    benchmark::DoNotOptimize(fano->Start(*stream, n, 8, false, decoded.data(), bytes, nullptr, corrected));
    moves += fano->moves;
  }
  state.counters["moves"] = benchmark::Counter(static_cast<double>(moves), benchmark::Counter::kAvgIterations);
}

BENCHMARK(Dec2dMainDataMatrix)->Unit(benchmark::kMillisecond);
BENCHMARK(ZxingDataMatrix)->Unit(benchmark::kMillisecond);
BENCHMARK(FanoNoise49)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
