// The cost of the postal add-on with the eight postal codes off: DEC2D_Main (factory settings, first
// label) on the linear and PDF417 bench frames, run under callgrind once with the add-on installed
// in the handle and once without it; each run's count is dumped on its own ("NAME with" and
// "NAME without").
//   valgrind --tool=callgrind --collect-atstart=no --instr-atstart=no postal_gate_instructions
// scripts/postal-gate runs it and prints the counts and their difference.
#include <valgrind/callgrind.h>

#include <string>
#include <vector>

#include "../scenes/qr_reader.h"
#include "handle/decoder_handle.h"
#include "support/scene.h"

namespace {

std::vector<std::uint16_t> Frame(int symbology, const char* data, double module, int option2) {
  testkit::SceneOptions o;
  o.symbology = symbology;
  o.data = data;
  o.module = module;
  o.option_2 = option2;
  o.blur = 0.7;
  o.noise = 8;
  if (symbology != BARCODE_PDF417) o.bar_height = 30;
  return testkit::RenderScene(o).frame.pixels;
}

}  // namespace

int main() {
  const struct {
    const char* name;
    std::vector<std::uint16_t> frame;
  } frames[] = {
      {"blank", std::vector<std::uint16_t>(640 * 480, 600)},
      {"code128", Frame(BARCODE_CODE128, "BENCH 128 FRAME", 2.0, 0)},
      {"ean13", Frame(BARCODE_EANX, "590123412345", 2.0, 0)},
      {"pdf417", Frame(BARCODE_PDF417, "PDF417 benchmark: six data columns, level 2, 0123456789 ABCDEFGHIJ abcdefghij",
                       2.2, 6)},
  };
  DEC2D_HANDLE handle = qrtest::Handle();  // the add-ons installed, the postal codes off
  DEC2DZarn::DecoderHandle* h = DEC2DZarn::DecoderHandle::From(handle);
  DEC2DZarn::PostalDecoder* const addon = h->stackAndPostalDecoder.postal;
  std::vector<std::uint16_t> frame;
  for (const auto& f : frames) {
    for (int with = 1; with >= 0; --with) {
      h->stackAndPostalDecoder.postal = with ? addon : nullptr;
      h->barAndPostalDecoder.postal = with ? addon : nullptr;
      frame = f.frame;
      qrtest::Read(frame);  // warm: first-use statics, the same for both
      frame = f.frame;
      CALLGRIND_ZERO_STATS;
      CALLGRIND_START_INSTRUMENTATION;
      qrtest::Read(frame);
      CALLGRIND_STOP_INSTRUMENTATION;
      CALLGRIND_DUMP_STATS_AT((std::string(f.name) + (with ? " with" : " without")).c_str());
    }
  }
  h->stackAndPostalDecoder.postal = h->barAndPostalDecoder.postal = addon;
  return 0;
}
