// How long the image subroutines take on camera-like scenes: a scan line through a Code 128, a
// tracer walking a frame, and the grid, timing fit and binarization of a QR Code.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "core/binarization.h"
#include "core/code_grid.h"
#include "core/edge_tracer.h"
#include "core/scan_subroutine.h"
#include "scene_image.h"

namespace DEC2DZarn {
namespace {

void ScanLine(benchmark::State& state) {
  testkit::SceneOptions o;
  o.symbology = BARCODE_CODE128;
  o.data = "Zarn-2026";
  o.module = 3;
  o.angle = 25;
  o.blur = 0.9;
  o.noise = 6;
  testkit::Scene s = testkit::RenderScene(o);
  GrayImage image = coretest::View(s.frame);
  PtrLineSegment walk;
  // The walk begins 6 units before the symbol and ends 6 units after it, along the symbol's own
  // height 25, so the line follows the 25 degree rotation and takes in background on both sides.
  walk.Set(image, LineSegment{coretest::Pixel(s.ToFrame(-6, 25)), coretest::Pixel(s.ToFrame(s.symbol_width + 6, 25))});
  std::vector<PickLineElement> samples(ScanSubroutine::kCapacity);
  StackInterface<PickLineElement> line = StackInterface<PickLineElement>::Over(samples.data(), ScanSubroutine::kCapacity);
  // Sampling happens once, before the timed loop, so only Start is measured. Each sample keeps its
  // position along the walk next to its level.
  walk.Walk(1, [&](std::uint16_t* p, std::int32_t position) { line.Push(PickLineElement{position, *p}); });
  std::vector<ScanElement> storage(1024);
  auto scan = std::make_unique<ScanSubroutine>();
  // The benchmark argument picks the mode: 0 passes false to Start, 1 passes true.
  const bool centred = state.range(0) != 0;
  for (auto _ : state) {
    // Over gives an empty stack on the same storage, so each Start begins without the runs of the
    // previous iteration and nothing is allocated here.
    StackInterface<ScanElement> runs = StackInterface<ScanElement>::Over(storage.data(), 1024);
    bool weak = false;
    unsigned maxStep = 0;
    benchmark::DoNotOptimize(scan->Start(image, line, runs, centred, 8, weak, maxStep));
  }
}
BENCHMARK(ScanLine)->Arg(0)->Arg(1);

void TracerMoves(benchmark::State& state) {
  testkit::SceneOptions o;
  o.data = "tracer";
  o.module = 5;
  o.noise = 6;
  testkit::Scene s = testkit::RenderScene(o);
  GrayImage image = coretest::View(s.frame);
  const int step = static_cast<int>(state.range(0));
  EdgeTracer tracer;
  for (auto _ : state) {
    // The threshold mode is tied to the step: step 2 runs with the weighted mean, step 4 with
    // noise reduction, so the two results differ in more than the step.
    tracer.Place(image, 40, 240, step, step == 2 ? ThresholdCalculator::kWeightedMean : ThresholdCalculator::kNoiseReduction);
    while (tracer.x < 600) tracer.MoveRight(image);
    benchmark::DoNotOptimize(tracer.pattern);
  }
  // The walk covers x from 40 to 600, so 560 / step is its number of moves when each advances x by
  // step: 280 at step 2, 140 at step 4.
  state.SetItemsProcessed(state.iterations() * (560 / step));
}
BENCHMARK(TracerMoves)->Arg(2)->Arg(4);

void QrModules(benchmark::State& state) {
  testkit::SceneOptions o;
  o.data = "Zarn decoder foundation, version 3";
  o.option_2 = 3;
  o.module = 5;
  o.angle = 12;
  o.tilt_x = 25;
  o.blur = 1;
  o.noise = 8;
  testkit::Scene s = testkit::RenderScene(o);
  GrayImage image = coretest::View(s.frame);
  // A version 3 QR Code has 29 modules a side. The region reaches one module past each edge, from
  // -1 to 30, which makes the 31 by 31 grid used below. Corners carry 8 fraction bits.
  const Region r{{coretest::Fixed(s.ToFrame(-1, -1), 8), coretest::Fixed(s.ToFrame(30, -1), 8),
                  coretest::Fixed(s.ToFrame(30, 30), 8), coretest::Fixed(s.ToFrame(-1, 30), 8)}};
  std::vector<Line> columns(64), rows(64);
  std::vector<Point> meshStorage(31 * 31);
  std::vector<std::uint16_t> levels(31 * 31);
  std::vector<GapAndThreshold> windows(64);
  // A plain bool array, because std::vector<bool> packs its bits and has no bool pointer to hand
  // to Over.
  std::unique_ptr<bool[]> bitStorage(new bool[29 * 29]);
  auto fit = std::make_unique<AdjustToTimingPatternSubroutine>();
  BinarizationSubroutine binarization;
  for (auto _ : state) {
    CommonCodeGrid grid;
    grid.columns = StackInterface<Line>::Over(columns.data(), 64);
    grid.rows = StackInterface<Line>::Over(rows.data(), 64);
    CommonCodeMesh mesh;
    // Over returns the base table type, so the cast assigns only that part of the mesh.
    static_cast<VariableSizeVirtualTable<Point>&>(mesh) = VariableSizeVirtualTable<Point>::Over(meshStorage.data(), 31, 31);
    grid.SetForGoban(image, r, 8, 31, 31);
    grid.CalcMesh(image, Vector{0, 0}, mesh);
    // With the margin, mesh index 7 is module 6, the row and column of the timing patterns.
    // Modules 6 to 22 between the finder patterns make the 17.
    fit->Start(image, Point{7, 7}, 17, false, Point{7, 7}, 17, false, false, mesh);
    CommonLuminanceMap map = CommonLuminanceMap::Over(levels.data(), 31, 31);
    // Sampling has to follow the fit, since it reads the 961 mesh points as the fit leaves them.
    for (unsigned i = 0; i < 31 * 31; ++i) map.data[i] = static_cast<std::uint16_t>(GeometryEx::GetLuminance(image, mesh.data[i], 8));
    CommonGapAndThresholdMap gaps = CommonGapAndThresholdMap::Over(windows.data(), 8, 8);
    VariableSizeVirtualTable<bool> bits = VariableSizeVirtualTable<bool>::Over(bitStorage.get(), 29, 29);
    // The rectangle from 1 to 29, both included, leaves out the margin of the map, which matches
    // the 29 by 29 table of bits.
    benchmark::DoNotOptimize(binarization.Start(image, map, Rectangle{1, 1, 29, 29}, gaps, Vector{8, 8}, false, bits));
  }
}
BENCHMARK(QrModules);

}  // namespace
}  // namespace DEC2DZarn

BENCHMARK_MAIN();
