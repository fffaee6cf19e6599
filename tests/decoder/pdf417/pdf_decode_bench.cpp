// One 6-column PDF417 in a 640 x 480 frame: DEC2D_Main (factory settings, first label) against
// zxing-cpp's ReadBarcode with default options on the same frame.
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>
#include <benchmark/benchmark.h>

#include <vector>

#include "pdf417/pdf_decoder.h"
#include "pdf417/pdf_pipeline.h"
#include "pdf_scratch.h"
#include "support/scene.h"
#include "tools/decode_reader.h"

namespace {

testkit::Scene Render() {
  testkit::SceneOptions o;
  o.symbology = BARCODE_PDF417;
  o.data = "PDF417 benchmark: six data columns, level 2, 0123456789 ABCDEFGHIJ abcdefghij";
  o.option_1 = 2;
  o.option_2 = 6;
  o.module = 2.2;
  o.angle = 3;
  o.blur = 0.6;
  o.noise = 6;
  return testkit::RenderScene(o);
}

const std::vector<std::uint16_t>& Source() {
  static const std::vector<std::uint16_t> frame = Render().frame.pixels;
  return frame;
}

// PDF417 on, MicroPDF417 off, any length, dark on light.

// Times the decoder on the scene's symbol region, as the code search hands it over.
void TimeOnSymbolRegion(benchmark::State& state, DEC2DZarn::PDFDecoder& decoder, testkit::Scene& s) {
  DEC2DZarn::Region region;
  for (unsigned i = 0; i < 4; ++i) {
    region.corner[i] = DEC2DZarn::Point{static_cast<std::int32_t>(s.corners[i].x), static_cast<std::int32_t>(s.corners[i].y)};
  }
  const DEC2DZarn::GrayImage image{640, 480, 640, s.frame.pixels.data(), nullptr};
  static DEC2DZarn::DecodedLabel label;
  std::size_t labels = 0;
  for (auto _ : state) labels += decoder.Start(image, region, label) != 0;
  state.counters["labels"] = benchmark::Counter(static_cast<double>(labels), benchmark::Counter::kAvgIterations);
}

// The stacked-code decoder alone, given the symbol's region as the code search hands it over.
void PdfDecoderOnly(benchmark::State& state) {
  static pdftest::Settings settings(true, false, 0);
  static DEC2DZarn::PDFDecoder decoder(pdftest::Scratch(), &settings);
  testkit::Scene s = Render();
  TimeOnSymbolRegion(state, decoder, s);
}

// The line reader alone (pipeline off), both kinds on: the PDF417 above (0), or a MicroPDF417 (1),
// which the PDF417 passes fail on before the MicroPDF417 passes read the lines they sampled.

void LineReaderOnly(benchmark::State& state) {
  static pdftest::Settings settings(true, true, 0);
  static DEC2DZarn::PDFDecoder decoder(pdftest::Scratch(), &settings);
  decoder.usePipeline = false;
  testkit::Scene s = Render();
  if (state.range(0) == 1) {
    testkit::SceneOptions o;
    o.symbology = BARCODE_MICROPDF417;
    o.data = "MicroPDF417 benchmark 0123456789";
    o.option_2 = 3;
    o.module = 2.5;
    o.angle = 3;
    o.blur = 0.6;
    o.noise = 6;
    s = testkit::RenderScene(o);
  }
  TimeOnSymbolRegion(state, decoder, s);
}

// The same region over a frame of noise: the cost of a candidate without a symbol, for the image
// pipeline alone and for the decoder (the pipeline, then its line reader).
void NoiseRegion(benchmark::State& state) {
  static pdftest::Settings settings(true, false, 0);
  static DEC2DZarn::PDFDecoder decoder(pdftest::Scratch(), &settings);
  static DEC2DZarn::PDFImagePipeline* pipeline = [] {
    DEC2DZarn::SharedMemoryDistributor scratch = pdftest::Scratch();
    return new DEC2DZarn::PDFImagePipeline(scratch, &settings);
  }();
  static std::vector<std::uint16_t> noise(640 * 480);
  std::uint32_t x = 7;
  for (auto& p : noise) {
    x = x * 1664525u + 1013904223u;
    p = static_cast<std::uint16_t>(x >> 22);
  }
  const DEC2DZarn::GrayImage image{640, 480, 640, noise.data(), nullptr};
  const DEC2DZarn::Region region{{{200, 180}, {440, 180}, {440, 300}, {200, 300}}};
  static DEC2DZarn::DecodedLabel label;
  std::size_t labels = 0;
  for (auto _ : state) {
    labels += (state.range(0) == 0 ? pipeline->Start(image, region, label) : decoder.Start(image, region, label)) != 0;
  }
  state.counters["labels"] = benchmark::Counter(static_cast<double>(labels), benchmark::Counter::kAvgIterations);
}

void Dec2dMain(benchmark::State& state) {
  static readerd_decode::DecodeReader reader;
  std::vector<std::uint16_t> frame;
  std::size_t labels = 0;
  for (auto _ : state) {
    state.PauseTiming();  // the copy is not the decoder's time
    frame = Source();  // DEC2D_Main may filter the frame in place
    state.ResumeTiming();
    labels += reader.Decode(frame, true).size();
  }
  state.counters["labels"] = benchmark::Counter(static_cast<double>(labels), benchmark::Counter::kAvgIterations);
}

void Zxing(benchmark::State& state) {
  std::vector<std::uint8_t> grey(Source().size());
  for (std::size_t i = 0; i < grey.size(); ++i) grey[i] = static_cast<std::uint8_t>(Source()[i] >> 2);
  std::size_t labels = 0;
  for (auto _ : state) {
    const ZXing::ImageView view(grey.data(), 640, 480, ZXing::ImageFormat::Lum);
    labels += ZXing::ReadBarcode(view, ZXing::DecodeHints()).isValid();
  }
  state.counters["labels"] = benchmark::Counter(static_cast<double>(labels), benchmark::Counter::kAvgIterations);
}

BENCHMARK(Dec2dMain)->Unit(benchmark::kMillisecond);
BENCHMARK(Zxing)->Unit(benchmark::kMillisecond);
BENCHMARK(PdfDecoderOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(NoiseRegion)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(LineReaderOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
