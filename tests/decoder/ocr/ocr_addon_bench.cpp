// DEC2D_Main with the OCR add-on installed: a passport zone, and a blank frame with every OCR reader
// switched on and with all of them off.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "commands/command_language.h"
#include "engine/dec2d_api.h"
#include "handle/addons.h"
#include "handle/decoder_handle.h"
#include "settings/settings.h"
#include "support/set_command.h"
#include "support/text.h"

namespace {

using namespace DEC2DZarn;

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

DecoderHandle& Handle() {
  static DecoderHandle* h = [] {
    zarn_configuration::GetCommandLanguage();
    static DEC2DProperty record(zarn_configuration::Root());
    DEC2D_SetDec2DProperty(&record);
    DecoderHandle* handle = DecoderHandle::From(DEC2D_GetSingletonDecoderHandle());
    DEC2D_ADDONS_ImplementSingletonOCR(handle);
    return handle;
  }();
  return *h;
}

int reads = 0;
bool Count(void*, const tagDecodedLabel*) {
  ++reads;
  return true;
}

void Run(benchmark::State& state, std::vector<std::uint16_t>& pixels, bool expectRead) {
  DecoderHandle& h = Handle();
  DEC2D_ImplementFormatter(&h, nullptr, 0, 0, Count);
  for (auto _ : state) {
    reads = 0;
    DEC2D_OnTriggerDown(&h);
    DEC2D_Main(&h, 752, 480, 752, pixels.data(), nullptr);
    if (expectRead && reads == 0) state.SkipWithError("not read");
  }
}

void BM_PassportZone(benchmark::State& state) {
  Handle();
  testkit::Set(kOcrOff);
  testkit::Set(R"("read":{"machine_readable_passports":true})");
  testkit::TextOptions o;
  o.manifest = OCR_MANIFEST;
  o.table = "OCR_B";
  o.text = "P<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<<<<<<<<<\nL898902C36UTO7408122F1204159ZE184226B<<<<<10";
  o.height = 15;
  o.pitch = 0.95;
  o.scene.frame_width = 752;
  o.scene.frame_height = 480;
  o.scene.centre_x = 376;
  o.scene.centre_y = 240;
  o.scene.angle = 3;
  o.scene.blur = 0.7;
  o.scene.noise = 6;
  testkit::TextScene s = testkit::RenderText(o);
  if (!s.ok) {
    state.SkipWithError(s.error.c_str());
    return;
  }
  Run(state, s.frame.pixels, true);
}

void BM_BlankFrame(benchmark::State& state) {
  Handle();
  testkit::Set(state.range(0) != 0 ? kOcrOn : kOcrOff);
  std::vector<std::uint16_t> blank(752 * 480, 800);
  Run(state, blank, false);
  testkit::Set(kOcrOff);
}

BENCHMARK(BM_PassportZone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlankFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
