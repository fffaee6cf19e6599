// The whole corpus as the camera would see it: every picture fitted to 640 x 480 at 0 and 90 degrees.
// DEC2D_Main with the factory settings and every linear symbology on, first label taken (a single
// read) and looking on (every label), against zxing-cpp's ReadBarcode with its linear formats and the
// 2D ones both sides read. zxing-cpp lacks a third of our linear symbologies, so Dec2dMainShared reads
// only the formats both sides have (first label), for a comparison with equal format lists.
// One iteration is the whole corpus; after the runs the ten frames slowest for DEC2D_Main are listed
// with zxing-cpp's time on the same frame. LoadFrame times the tool's own loading and fitting.
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "corpus_frames.h"
#include "imagefile/image_io.h"
#include "tools/decode_reader.h"

namespace {

const std::vector<corpus_frames::Frame>& Frames() {
  static const std::vector<corpus_frames::Frame> frames = corpus_frames::Load();
  return frames;
}

readerd_decode::DecodeReader& Reader() {
  static readerd_decode::DecodeReader* reader = [] {
    auto* r = new readerd_decode::DecodeReader;
    r->Command(corpus_frames::kLinearOn);
    return r;
  }();
  return *reader;
}

readerd_decode::DecodeReader& SharedReader() {
  static readerd_decode::DecodeReader* reader = [] {
    auto* r = new readerd_decode::DecodeReader;
    r->Command(corpus_frames::kLinearOn);
    r->Command(corpus_frames::kSharedFormats);
    return r;
  }();
  return *reader;
}

// This thread's processor time in microseconds: on a shared machine wall time counts the others.
double Now() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// The fastest time seen per frame, in microseconds: [0] first label, [1] zxing-cpp, [2] first label
// with the shared formats.
std::vector<double> fastest[3];

void Note(int which, std::size_t i, double micros) {
  std::vector<double>& v = fastest[which];
  if (v.size() != Frames().size()) v.assign(Frames().size(), 1e30);
  v[i] = std::min(v[i], micros);
}

void Run(benchmark::State& state, readerd_decode::DecodeReader& reader, bool takeFirst, int slot) {
  const auto& frames = Frames();
  std::vector<std::uint16_t> frame;
  std::size_t labels = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < frames.size(); ++i) {
      state.PauseTiming();
      frame = frames[i].pixels;  // DEC2D_Main may filter the frame in place
      state.ResumeTiming();
      const double t = Now();
      labels += reader.Decode(frame, takeFirst).size();
      if (takeFirst) Note(slot, i, Now() - t);
    }
  }
  state.counters["frames"] = static_cast<double>(frames.size());
  state.counters["labels"] = benchmark::Counter(static_cast<double>(labels), benchmark::Counter::kAvgIterations);
}

// range(0): 1 takes the first label, 0 looks on.
void Dec2dMain(benchmark::State& state) { Run(state, Reader(), state.range(0) != 0, 0); }

void Dec2dMainShared(benchmark::State& state) { Run(state, SharedReader(), true, 2); }

std::vector<std::vector<std::uint8_t>> Grey() {
  std::vector<std::vector<std::uint8_t>> out;
  for (const auto& f : Frames()) {
    std::vector<std::uint8_t> g(f.pixels.size());
    for (std::size_t i = 0; i < g.size(); ++i) g[i] = static_cast<std::uint8_t>(f.pixels[i] >> 2);
    out.push_back(std::move(g));
  }
  return out;
}

void Zxing(benchmark::State& state) {
  static const std::vector<std::vector<std::uint8_t>> grey = Grey();
  ZXing::DecodeHints hints;
  hints.setFormats(ZXing::BarcodeFormat::LinearCodes | ZXing::BarcodeFormat::QRCode | ZXing::BarcodeFormat::MicroQRCode | ZXing::BarcodeFormat::DataMatrix | ZXing::BarcodeFormat::PDF417);
  std::size_t labels = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < grey.size(); ++i) {
      const double t = Now();
      const ZXing::ImageView view(grey[i].data(), imagefile::kWidth, imagefile::kHeight,
                                  ZXing::ImageFormat::Lum);
      labels += ZXing::ReadBarcode(view, hints).isValid();
      Note(1, i, Now() - t);
    }
  }
  state.counters["frames"] = static_cast<double>(grey.size());
  state.counters["labels"] = benchmark::Counter(static_cast<double>(labels), benchmark::Counter::kAvgIterations);
}

// readerd-decode's own share: reading the file and fitting it to the frame.
void LoadFrame(benchmark::State& state) {
  const std::vector<std::string> pictures = corpus_frames::Pictures();
  std::vector<std::uint16_t> frame;
  for (auto _ : state) {
    for (const std::string& p : pictures) benchmark::DoNotOptimize(imagefile::LoadFrame(corpus_frames::Root() + p, frame));
  }
  state.counters["pictures"] = static_cast<double>(pictures.size());
}

// The file alone (PNG or JPEG decoding): LoadFrame less this is the fitting.
void LoadImageFile(benchmark::State& state) {
  const std::vector<std::string> pictures = corpus_frames::Pictures();
  imagefile::Frame image;
  for (auto _ : state) {
    for (const std::string& p : pictures) benchmark::DoNotOptimize(imagefile::LoadImageFile(corpus_frames::Root() + p, image));
  }
  state.counters["pictures"] = static_cast<double>(pictures.size());
}

// Compare the CPU column: the machine is shared.
BENCHMARK(Dec2dMain)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(Dec2dMainShared)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(Zxing)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(LoadFrame)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(LoadImageFile)->Unit(benchmark::kMillisecond)->Iterations(3);

void PrintSlowest() {
  // Without the photographs there is nothing to list (and no median to take).
  if (Frames().empty()) {
    std::printf("no pictures at %s\n", corpus_frames::Root().c_str());
    return;
  }
  if (fastest[0].size() != Frames().size() || fastest[1].size() != Frames().size()) return;
  std::vector<std::size_t> order(Frames().size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [](std::size_t a, std::size_t b) { return fastest[0][a] > fastest[0][b]; });
  std::vector<double> ours = fastest[0];
  std::nth_element(ours.begin(), ours.begin() + static_cast<std::ptrdiff_t>(ours.size() / 2), ours.end());
  std::vector<double> theirs = fastest[1];
  std::nth_element(theirs.begin(), theirs.begin() + static_cast<std::ptrdiff_t>(theirs.size() / 2), theirs.end());
  double total[2] = {0, 0};
  for (std::size_t i = 0; i < Frames().size(); ++i) total[0] += fastest[0][i], total[1] += fastest[1][i];
  std::printf("per frame, processor time of the fastest run\n");
  std::printf("all %zu frames: DEC2D_Main %.0f ms, zxing-cpp %.0f ms (%.2f times)\n", Frames().size(), total[0] / 1000,
              total[1] / 1000, total[0] / total[1]);
  std::printf("median frame: DEC2D_Main %.2f ms, zxing-cpp %.2f ms\n", ours[ours.size() / 2] / 1000,
              theirs[theirs.size() / 2] / 1000);
  if (fastest[2].size() == Frames().size()) {
    double shared = 0;
    for (const double t : fastest[2]) shared += t;
    std::printf("shared formats only: DEC2D_Main %.0f ms (%.2f times zxing-cpp)\n", shared / 1000, shared / total[1]);
  }
  std::printf("%-44s %10s %10s %6s\n", "slowest frames (first label)", "DEC2D ms", "zxing ms", "ratio");
  // CORPUS_TIMES_OUT=file keeps every frame's pair, slowest first, for a closer look.
  if (const char* path = std::getenv("CORPUS_TIMES_OUT")) {
    if (std::FILE* f = std::fopen(path, "w")) {
      for (const std::size_t i : order) std::fprintf(f, "%s %.1f %.1f\n", Frames()[i].name.c_str(), fastest[0][i], fastest[1][i]);
      std::fclose(f);
    }
  }
  for (std::size_t k = 0; k < 10 && k < order.size(); ++k) {
    const std::size_t i = order[k];
    std::printf("%-44s %10.2f %10.2f %6.1f\n", Frames()[i].name.c_str(), fastest[0][i] / 1000, fastest[1][i] / 1000,
                fastest[0][i] / fastest[1][i]);
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  PrintSlowest();
  return 0;
}
