// The postal decoder alone on a symbol's region (one Intelligent Mail, one Australia Post), as the
// code search hands a candidate over, and DEC2D_Main on a Code 128 frame with the eight postal codes
// on against off.
#include <benchmark/benchmark.h>

#include <vector>

#include "postal/postal_decoder.h"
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
PostalSymbologySettings AllEight() {
  static const std::uint8_t on = 1;
  PostalSymbologySettings f;
  for (SettingRef* r : {&f.intelligentMailRead, &f.kixRead, &f.japanPostRead, &f.postnetRead, &f.australiaPostRead,
                        &f.planetRead, &f.ukPostalRead, &f.mailmarkRead}) {
    *r = SettingRef::Constant(&on);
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
  for (auto _ : state) labels += Addon().EntryAsStackCode(image, region, label) != 0;
  state.counters["labels"] = benchmark::Counter(static_cast<double>(labels), benchmark::Counter::kAvgIterations);
}

// range(0): 1 with the eight postal codes on, 0 with them off (the factory settings).
void Code128Frame(benchmark::State& state) {
  static readerd_decode::DecodeReader reader;
  reader.Command(state.range(0) != 0
                     ? R"(set "read":{"postnet":true,"planet":true,"japanese_postal":true,"netherlands_kix":true,"australian_postal":true,"uk_postal_customer_code":true,"intelligent_mail_barcode":true,"uk_postal_mail_mark":true})"
                     : R"(set "read":{"postnet":false,"planet":false,"japanese_postal":false,"netherlands_kix":false,"australian_postal":false,"uk_postal_customer_code":false,"intelligent_mail_barcode":false,"uk_postal_mail_mark":false})");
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

BENCHMARK(PostalDecoderOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Code128Frame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
