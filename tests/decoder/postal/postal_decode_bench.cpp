// The postal decoder alone on a symbol's region (one Intelligent Mail, one Australia Post), as the
// code search hands a candidate over; DEC2D_Main on a Code 128 frame with the eight postal codes
// on against off; and the processor time of camera frames: ordinary frames without a postal symbol
// with the factory settings against all eight postal codes on, and postal frames with all eight on.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "postal/postal_decoder.h"
#include "support/camera.h"
#include "support/scene.h"
#include "tools/decode_reader.h"

namespace {

using namespace DEC2DZarn;

testkit::Scene Render(int symbology, const char* data, double module) {
  testkit::SceneOptions o;
  o.symbology = symbology;
  o.data = data;
  o.module = module;
  o.blur = 0.5;
  o.noise = 4;
  o.quiet_zone = 6;
  return testkit::RenderScene(o);
}

// All eight switches on, as constants.
DecoderSettings AllEight() {
  static const std::uint8_t on = 1;
  DecoderSettings f{};
  for (PostalConverterSettings* c : {&f.postalIntelligentMail, &f.postalKix, &f.postalJapanPost, &f.postalPostnet,
                                     &f.postalAustraliaPost, &f.postalPlanet, &f.postalUkPostal, &f.postalMailmark}) {
    c->read = SettingRef::Constant(&on);
  }
  return f;
}

PostalAddon& Addon() {
  static PostalAddon addon(AllEight());
  return addon;
}

// The region: the symbol and a quiet zone of four modules, as the code search finds it.
void PostalDecoderOnly(benchmark::State& state) {
  const bool imb = state.range(0) == 0;
  const double module = 2.2;
  testkit::Scene s = imb ? Render(BARCODE_USPS_IMAIL, "01234567094987654321-01234567891", module)
                         : Render(BARCODE_AUSPOST, "96184209", module);
  const int grow = static_cast<int>(4 * module);
  const Region region{{{static_cast<int>(s.corners[0].x) - grow, static_cast<int>(s.corners[0].y) - grow},
                       {static_cast<int>(s.corners[2].x) + grow, static_cast<int>(s.corners[0].y) - grow},
                       {static_cast<int>(s.corners[2].x) + grow, static_cast<int>(s.corners[2].y) + grow},
                       {static_cast<int>(s.corners[0].x) - grow, static_cast<int>(s.corners[2].y) + grow}}};
  const GrayImage image{640, 480, 640, s.frame.pixels.data(), nullptr};
  static DecodedLabel label;
  std::size_t labels = 0;
  for (auto _ : state) {
    Addon().NewImage();  // each decode a new image, as the search starts one
    labels += Addon().EntryAsStackCode(image, region, label) != 0;
  }
  state.counters["labels"] = benchmark::Counter(static_cast<double>(labels), benchmark::Counter::kAvgIterations);
}

const char* kAllEightOn =
    R"(set "read":{"postnet":true,"planet":true,"japanese_postal":true,"netherlands_kix":true,"australian_postal":true,"uk_postal_customer_code":true,"intelligent_mail_barcode":true,"uk_postal_mail_mark":true})";
const char* kAllEightOff =
    R"(set "read":{"postnet":false,"planet":false,"japanese_postal":false,"netherlands_kix":false,"australian_postal":false,"uk_postal_customer_code":false,"intelligent_mail_barcode":false,"uk_postal_mail_mark":false})";

// range(0): 1 with the eight postal codes on, 0 with them off (the factory settings).
void Code128Frame(benchmark::State& state) {
  static readerd_decode::DecodeReader reader;
  reader.Command(state.range(0) != 0 ? kAllEightOn : kAllEightOff);
  testkit::SceneOptions o;
  o.symbology = BARCODE_CODE128;
  o.data = "BENCH 128 FRAME";
  o.module = 2.0;
  o.blur = 0.7;
  o.noise = 8;
  o.bar_height = 30;
  const std::vector<std::uint16_t> source = testkit::RenderScene(o).frame.pixels;
  std::vector<std::uint16_t> frame;
  std::size_t labels = 0;
  for (auto _ : state) {
    state.PauseTiming();  // the copy is not the decoder's time
    frame = source;
    state.ResumeTiming();
    labels += reader.Decode(frame, true).size();
  }
  state.counters["labels"] = benchmark::Counter(static_cast<double>(labels), benchmark::Counter::kAvgIterations);
}

// Camera frames of the kit's look, each condition of the kit once per symbol.
std::vector<std::vector<std::uint16_t>> CameraFrames(bool postal) {
  struct Symbol {
    int symbology;
    const char* data;
    double module;
  };
  static const Symbol kOrdinary[] = {
      {BARCODE_CODE128, "ORDINARY-0123", 2.5}, {BARCODE_EANX, "4901234567894", 3},  {BARCODE_CODE39, "CODE39 ABC", 2.5},
      {BARCODE_QRCODE, "https://example.com/ordinary", 4}, {BARCODE_DATAMATRIX, "DATA MATRIX 0123", 5},
      {BARCODE_PDF417, "PDF417 ORDINARY FRAME", 2.5},      {BARCODE_UPCA, "01234567890", 3},
      {BARCODE_ITF14, "1234567890123", 2.5},
  };
  static const Symbol kPostal[] = {
      {BARCODE_POSTNET, "12345678901", 2.5},       {BARCODE_PLANET, "12345678901", 2.5},
      {BARCODE_JAPANPOST, "15400233-16-4-205", 2.5}, {BARCODE_KIX, "1231FZ13XHS", 2.5},
      {BARCODE_AUSPOST, "96184209", 2.5},          {BARCODE_RM4SCC, "LU178XE1AD", 2.5},
      {BARCODE_USPS_IMAIL, "01234567094987654321-01234567891", 2.5},
      {BARCODE_MAILMARK, "11210012341234567AB19XY1A", 2.5},
  };
  std::vector<std::vector<std::uint16_t>> frames;
  const auto& conditions = testkit::CameraConditions();
  std::uint32_t seed = 1;
  for (const Symbol& sym : postal ? std::vector<Symbol>(std::begin(kPostal), std::end(kPostal))
                                  : std::vector<Symbol>(std::begin(kOrdinary), std::end(kOrdinary))) {
    for (const auto& c : conditions) {
      testkit::SceneOptions o;
      o.symbology = sym.symbology;
      o.data = sym.data;
      o.module = sym.module;
      o.quiet_zone = 8;
      testkit::CameraLook(o, c, seed++);
      testkit::Scene s = testkit::RenderScene(o);
      if (s.ok) frames.push_back(std::move(s.frame.pixels));
    }
  }
  return frames;
}

// Processor time of one pass over the frames. range(0): 0 ordinary frames with the factory
// settings, 1 ordinary frames with all eight postal codes on, 2 postal frames with all eight on.
void CameraFramesPass(benchmark::State& state) {
  static readerd_decode::DecodeReader reader;
  const int mode = static_cast<int>(state.range(0));
  reader.Command(mode == 0 ? kAllEightOff : kAllEightOn);
  const std::vector<std::vector<std::uint16_t>> source = CameraFrames(mode == 2);
  std::vector<std::uint16_t> frame;
  std::size_t labels = 0;
  for (auto _ : state) {
    for (const auto& f : source) {
      state.PauseTiming();
      frame = f;
      state.ResumeTiming();
      labels += reader.Decode(frame, true).size();
    }
  }
  state.counters["frames"] = static_cast<double>(source.size());
  state.counters["labels"] = benchmark::Counter(static_cast<double>(labels), benchmark::Counter::kAvgIterations);
}

BENCHMARK(PostalDecoderOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Code128Frame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(CameraFramesPass)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
