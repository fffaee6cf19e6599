// Time of one code search per frame kind and search mode, with recording doubles in the slots.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "doubles.h"
#include "engine/two_dimension_decoder.h"
#include "support/scene.h"

namespace enginetest {
namespace {


std::vector<std::uint16_t> Frame(int kind) {
  if (kind == 0) return std::vector<std::uint16_t>(640 * 480, 600);
  if (kind == 1) {
    std::mt19937 rng(2);
    std::vector<std::uint16_t> f(640 * 480);
    for (auto& p : f) p = static_cast<std::uint16_t>(rng() % 1024);
    return f;
  }
  testkit::SceneOptions o;
  o.symbology = kind == 2 ? BARCODE_CODE128 : BARCODE_DATAMATRIX;
  o.data = "BENCHMARK 0123456789";
  o.module = kind == 2 ? 2 : 5;
  o.angle = 20;
  o.blur = 0.6;
  o.noise = 6;
  return testkit::RenderScene(o).frame.pixels;
}

void BM_Search(benchmark::State& state) {
  const std::vector<std::uint16_t> frame = Frame(static_cast<int>(state.range(0)));
  FakeSettings settings;
  settings.On(settings.code128.read, settings.qr.qrCode, settings.dataMatrix.dataMatrix, settings.pdf.pdf417);
  auto decoder = std::make_unique<TwoDimensionDecoder>(settings);
  tagDecodeOption option{};
  option.searchMode = static_cast<unsigned>(state.range(1));
  option.searchStep = 1;
  std::vector<std::uint16_t> work = frame;
  for (auto _ : state) {
    work = frame;
    benchmark::DoNotOptimize(decoder->Main(640, 479, 640, work.data(), &option, nullptr));
  }
}
// Frames: 0 blank, 1 noise, 2 Code 128, 3 Data Matrix; modes: 0 moving, 1 handheld, 2 fixed mount.
BENCHMARK(BM_Search)->ArgsProduct({{0, 1, 2, 3}, {0, 1, 2}})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace enginetest

BENCHMARK_MAIN();
