// DEC2D_Main on 640 x 480 frames built from the fuzz bytes (see frame_builder.h), with every
// symbology on and a few settings and the decode option chosen by the header.
#include <cstring>

#include "core/dec2d_property.h"
#include "core/decoded_label.h"
#include "engine/dec2d_api.h"
#include "frame_builder.h"
#include "fuzz_support.h"

namespace {

struct Decoder {
  std::string everySymbology;

  Decoder() {
    zarn_configuration::GetCommandLanguage();
    static const DEC2DZarn::DEC2DProperty record(zarn_configuration::Root());
    DEC2D_SetDec2DProperty(&record);
    // Every read switch of the tree on, whatever symbologies it holds.
    fuzz::Output out;
    zarn_configuration::Evaluate("\x1bget /read\r", out);
    everySymbology = out.text.substr(0, out.text.find('\r'));
    for (std::size_t at; (at = everySymbology.find("false")) != std::string::npos;) everySymbology.replace(at, 5, "true");
  }
  void Set(const std::string& members) {
    fuzz::Output out;
    zarn_configuration::Evaluate(("\x1bset " + members + "\r").c_str(), out);
    FUZZ_CHECK(out.text.find('\x15') == std::string::npos, "setting refused: " + members);
  }
};

bool Check(void*, const tagDecodedLabel* label) {
  FUZZ_CHECK(label->length <= 8192, "label longer than its capacity");
  return false;  // look on for further symbols, as the host tool does
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Decoder decoder;
  static fuzz::DecodeInput input;
  fuzz::BuildDecodeInput(data, size, input);
  // The factory settings again, then this input's own.
  zarn_configuration::SetDefault();
  decoder.Set("\"read\":" + decoder.everySymbology + "," + input.settings);
  // A new handle for every input: nothing a decoder keeps from one frame (partial reads to compose,
  // candidates, scratch) reaches the next.
  DEC2D_HANDLE handle = DEC2D_CreateDecoderHandle();
  FUZZ_CHECK(handle != nullptr, "no decoder handle");
  DEC2D_ImplementFormatter(handle, nullptr, 0, 0, Check);
  DEC2D_OnTriggerDown(handle);
  DEC2D_Main(handle, fuzz::kFrameWidth, fuzz::kFrameHeight - 1, fuzz::kFrameWidth, input.frame.data(),
             input.useOption ? &input.option : nullptr);
  DEC2D_DeleteDecoderHandle(handle);
  return 0;
}
