// What MaxiCode and Han Xin cost where there are none: DEC2D_Main over the corpus photographs
// (upright, the MaxiCode sets left out) with the factory settings, each family on alone, and both.
// Compare the CPU column of the families' runs with Factory's. One iteration is the whole set.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "../engine/corpus_frames.h"
#include "tools/decode_reader.h"

namespace {

const std::vector<corpus_frames::Frame>& Frames() {
  static const std::vector<corpus_frames::Frame> frames = [] {
    std::vector<corpus_frames::Frame> out;
    for (const std::string& picture : corpus_frames::Pictures()) {
      if (picture.compare(0, 8, "maxicode") == 0) continue;
      corpus_frames::Frame f;
      f.name = picture;
      if (readerd_decode::LoadFrame(corpus_frames::Root() + picture, f.pixels, 0)) out.push_back(std::move(f));
    }
    return out;
  }();
  return frames;
}

readerd_decode::DecodeReader& Reader() {
  static readerd_decode::DecodeReader* reader = new readerd_decode::DecodeReader;
  return *reader;
}

void Run(benchmark::State& state, bool maxi, bool hanxin) {
  readerd_decode::DecodeReader& reader = Reader();
  reader.Command(std::string("set \"read\":{\"maxi_code\":") + (maxi ? "true" : "false") +
                 ",\"chinese_sensible_code\":" + (hanxin ? "true" : "false") + "}");
  const auto& frames = Frames();
  if (frames.empty()) {
    state.SkipWithError("no pictures");
    return;
  }
  std::vector<std::uint16_t> frame;
  std::size_t labels = 0;
  for (auto _ : state) {
    for (const corpus_frames::Frame& f : frames) {
      state.PauseTiming();
      frame = f.pixels;  // DEC2D_Main may filter the frame in place
      state.ResumeTiming();
      labels += reader.Decode(frame, true).size();
    }
  }
  state.counters["frames"] = static_cast<double>(frames.size());
  state.counters["labels"] = benchmark::Counter(static_cast<double>(labels), benchmark::Counter::kAvgIterations);
}

void Factory(benchmark::State& state) { Run(state, false, false); }
void MaxiCodeOn(benchmark::State& state) { Run(state, true, false); }
void HanXinOn(benchmark::State& state) { Run(state, false, true); }
void BothOn(benchmark::State& state) { Run(state, true, true); }

BENCHMARK(Factory)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(MaxiCodeOn)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(HanXinOn)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BothOn)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
