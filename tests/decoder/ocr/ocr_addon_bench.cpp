// DEC2D_Main with the OCR add-on installed: a passport zone, and a blank frame with every OCR reader
// switched on and with all of them off.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "addon_fixture.h"
#include "support/set_command.h"

namespace {

const char kOcrOn[] =
    R"("read":{"machine_readable_passports":true,"machine_readable_visas_a":true,"machine_readable_visas_b":true,)"
    R"("official_travel_documents1":true,"official_travel_documents2":true,"isbn":true,"japan_book_kind_and_price":true,)"
    R"("japan_drivers_license":true,"japan_my_number":true,"japan_street_address_code":true,"payment_handling_ocr":true,)"
    R"("ocrb":true,"ocra":true,"ocrg2_1":true})";
const char kOcrOff[] =
    R"("read":{"machine_readable_passports":false,"machine_readable_visas_a":false,"machine_readable_visas_b":false,)"
    R"("official_travel_documents1":false,"official_travel_documents2":false,"isbn":false,"japan_book_kind_and_price":false,)"
    R"("japan_drivers_license":false,"japan_my_number":false,"japan_street_address_code":false,"payment_handling_ocr":false,)"
    R"("ocrb":false,"ocra":false,"ocrg2_1":false})";

// The reader is made once: its formatter stays installed for every benchmark.
addontest::AddonReader& Reader() {
  static addontest::AddonReader* reader = new addontest::AddonReader();
  return *reader;
}

// The frame is copied into the decoder's work buffer on every run (as the camera's buffer would be
// filled): a few tens of microseconds beside the decode.
void Run(benchmark::State& state, const testkit::Frame& frame, bool expectRead) {
  addontest::AddonReader& reader = Reader();
  for (auto _ : state) {
    if (reader.Decode(frame).empty() && expectRead) state.SkipWithError("not read");
  }
}

void BM_PassportZone(benchmark::State& state) {
  Reader();
  testkit::Set(kOcrOff);
  testkit::Set(R"("read":{"machine_readable_passports":true})");
  const testkit::TextScene s = ocrscene::Zone(
      {"P<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<<<<<<<<<", "L898902C36UTO7408122F1204159ZE184226B<<<<<10"}, 3);
  if (!s.ok) {
    state.SkipWithError(s.error.c_str());
    return;
  }
  Run(state, s.frame, true);
}

void BM_BlankFrame(benchmark::State& state) {
  Reader();
  testkit::Set(state.range(0) != 0 ? kOcrOn : kOcrOff);
  const testkit::Frame blank = testkit::Blank(800, 752, 480);
  Run(state, blank, false);
  testkit::Set(kOcrOff);
}

BENCHMARK(BM_PassportZone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlankFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
