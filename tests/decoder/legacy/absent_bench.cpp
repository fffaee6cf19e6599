// What MaxiCode and Han Xin cost where there are none: DEC2D_Main over the corpus photographs
// (upright, the MaxiCode sets left out) with the factory settings, each family on alone, and both.
// Compare the CPU column of the families' runs with Factory's; Interleaved gives the ratios from the
// four settings taken in turn on each frame. One iteration is the whole set.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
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
      if (imagefile::LoadFrame(corpus_frames::Root() + picture, f.pixels, 0)) out.push_back(std::move(f));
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

// This thread's processor time in microseconds.
double Now() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// The four settings in turn on every frame, so that a busy machine slows each alike: the families'
// processor time over the factory settings' as counters.
void Interleaved(benchmark::State& state) {
  readerd_decode::DecodeReader& reader = Reader();
  const auto& frames = Frames();
  if (frames.empty()) {
    state.SkipWithError("no pictures");
    return;
  }
  static const char* const kSettings[4] = {
      "set \"read\":{\"maxi_code\":false,\"chinese_sensible_code\":false}",
      "set \"read\":{\"maxi_code\":true,\"chinese_sensible_code\":false}",
      "set \"read\":{\"maxi_code\":false,\"chinese_sensible_code\":true}",
      "set \"read\":{\"maxi_code\":true,\"chinese_sensible_code\":true}"};
  double spent[4] = {0, 0, 0, 0};
  std::vector<std::uint16_t> frame;
  for (auto _ : state) {
    for (std::size_t i = 0; i < frames.size(); ++i) {
      const corpus_frames::Frame& f = frames[i];
      // Each setting first on a quarter of the frames: the order costs none of them.
      for (std::size_t j = 0; j < 4; ++j) {
        const std::size_t k = (i + j) % 4;
        reader.Command(kSettings[k]);
        frame = f.pixels;
        const double t = Now();
        benchmark::DoNotOptimize(reader.Decode(frame, true).size());
        spent[k] += Now() - t;
      }
    }
  }
  state.counters["maxicode"] = spent[1] / spent[0];
  state.counters["hanxin"] = spent[2] / spent[0];
  state.counters["both"] = spent[3] / spent[0];
}

void Factory(benchmark::State& state) { Run(state, false, false); }
void MaxiCodeOn(benchmark::State& state) { Run(state, true, false); }
void HanXinOn(benchmark::State& state) { Run(state, false, true); }
void BothOn(benchmark::State& state) { Run(state, true, true); }

BENCHMARK(Factory)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(MaxiCodeOn)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(HanXinOn)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BothOn)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(Interleaved)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
