// DEC2D_Main on 640 x 480 frames built from the fuzz bytes (see frame_builder.h), with every
// symbology on and a few settings and the decode option chosen by the header.
#include <cstring>

#include "core/decoded_label.h"
#include "engine/dec2d_api.h"
#include "decode_support.h"
#include "frame_builder.h"

namespace {

bool Check(void*, const tagDecodedLabel* label) {
  FUZZ_CHECK(label->length <= 8192, "label longer than its capacity");
  return false;  // look on for further symbols, as the host tool does
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::FreshDecoder decoder(fuzz::DecodeRecord());
  static fuzz::DecodeInput input;
  fuzz::BuildDecodeInput(data, size, input);
  // The factory settings again, then this input's own.
  fuzz::ApplyDecodeSettings(input.settings);
  // A new handle for every input: nothing a decoder keeps from one frame (partial reads to compose,
  // candidates, scratch) reaches the next.
  DEC2D_HANDLE handle = decoder.Handle();
  DEC2D_ImplementFormatter(handle, nullptr, 0, 0, Check);
  DEC2D_OnTriggerDown(handle);
  DEC2D_Main(handle, fuzz::kFrameWidth, fuzz::kFrameHeight - 1, fuzz::kFrameWidth, input.frame.data(),
             input.useOption ? &input.option : nullptr);
  return 0;
}
