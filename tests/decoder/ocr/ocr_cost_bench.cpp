// What reading OCR costs. Ordinary frames (the photographs of barcodes and of no symbol, ocr_corpus.h,
// at 0 degrees as the camera would see them) through DEC2D_Main with the factory settings and with
// every OCR kind on, first label taken as a single read takes it; one iteration is all the frames.
// And frames holding OCR (the kit's text renderer): a passport zone, an OCR-B line and an ISBN line,
// each with its own kind on.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "imagefile/load_frame.h"
#include "ocr_corpus.h"
#include "ocr_scenes.h"
#include "tools/decode_reader.h"

namespace {

const std::vector<std::vector<std::uint16_t>>& OrdinaryFrames() {
  static const std::vector<std::vector<std::uint16_t>> frames = [] {
    const char* env = std::getenv("READERD_TESTDATA");
    const std::string root = std::string(env != nullptr ? env : "../shared/testdata") + "/corpus/";
    std::vector<std::vector<std::uint16_t>> out;
    std::vector<std::uint16_t> frame;
    for (const std::string& image : ocrcorpus::AllImages(root)) {
      if (imagefile::LoadCameraFrame(image, frame, 0)) out.push_back(frame);
    }
    return out;
  }();
  return frames;
}

// One reader for every benchmark: the OCR add-on is the process's, installed in the first handle.
readerd_decode::DecodeReader& Reader() {
  static readerd_decode::DecodeReader* reader = new readerd_decode::DecodeReader;
  return *reader;
}

// Every OCR kind on, or all of them back to the factory's off.
void EveryOcrKind(bool on) {
  for (std::string c : ocrcorpus::kAll) {
    if (!on) {
      for (std::size_t at = c.find("true"); at != std::string::npos; at = c.find("true", at)) c.replace(at, 4, "false");
    }
    Reader().Command(c);
  }
}

void BM_OrdinaryFrames(benchmark::State& state) {
  const auto& frames = OrdinaryFrames();
  if (frames.empty()) {
    state.SkipWithError("no pictures: READERD_TESTDATA names no corpus folder");
    return;
  }
  readerd_decode::DecodeReader& reader = Reader();
  EveryOcrKind(state.range(0) != 0);
  std::vector<std::uint16_t> frame;
  std::size_t labels = 0;
  for (auto _ : state) {
    for (const auto& f : frames) {
      state.PauseTiming();
      frame = f;  // DEC2D_Main may filter the frame in place
      state.ResumeTiming();
      labels += reader.Decode(frame, true).size();
    }
  }
  state.counters["frames"] = static_cast<double>(frames.size());
  // Seconds per frame.
  state.counters["per_frame"] = benchmark::Counter(
      static_cast<double>(frames.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["labels"] = benchmark::Counter(static_cast<double>(labels), benchmark::Counter::kAvgIterations);
}

void RunText(benchmark::State& state, const imagefile::Frame& scene, const char* command) {
  readerd_decode::DecodeReader* reader = &Reader();
  EveryOcrKind(false);
  reader->Command(command);
  const std::vector<std::uint16_t>& source = scene.pixels;  // the kit's 640 x 480, as the camera's
  std::vector<std::uint16_t> frame;
  for (auto _ : state) {
    state.PauseTiming();
    frame = source;
    state.ResumeTiming();
    if (reader->Decode(frame, true).empty()) {
      state.SkipWithError("not read");
      break;
    }
  }
  EveryOcrKind(false);
}

imagefile::Frame TextLine(const char* text, double height, double pitch = 1.0) {
  testkit::TextOptions t;
  t.manifest = OCR_MANIFEST;
  t.table = "OCR_B";
  t.text = text;
  t.height = height;
  t.pitch = pitch;
  t.scene.blur = 0.8;
  t.scene.noise = 8;
  t.scene.gradient = 0.2;
  t.scene.angle = 3;
  return testkit::RenderText(t).frame;
}

void BM_PassportZone(benchmark::State& state) {
  RunText(state,
          TextLine("P<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<<<<<<<<<\nL898902C36UTO7408122F1204159ZE184226B<<<<<10", 13, 0.95),
          R"(set "read":{"machine_readable_passports":true})");
}

void BM_OcrBLine(benchmark::State& state) {
  RunText(state, TextLine("40063813 3393", 18), R"(set "read":{"ocrb":true})");
}

void BM_IsbnLine(benchmark::State& state) {
  RunText(state, TextLine("ISBN978-4-10-109205-8", 18), R"(set "read":{"isbn":true})");
}

BENCHMARK(BM_OrdinaryFrames)->ArgName("every_ocr_kind")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PassportZone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OcrBLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IsbnLine)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
