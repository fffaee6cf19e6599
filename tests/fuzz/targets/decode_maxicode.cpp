// DEC2D_Main on small frames holding a MaxiCode-shaped symbol built from the fuzz bytes (see
// maxicode_frame.h), with MaxiCode read on and, unless the header asks for every symbology, nothing
// else: the legacy engine's finder, bullseye, orientation and grid see thousands of symbols a second.
#include <string>

#include "core/decoded_label.h"
#include "decode_support.h"
#include "engine/dec2d_api.h"
#include "maxicode_frame.h"

namespace {

bool lookOn = false;

bool Check(void*, const tagDecodedLabel* label) {
  FUZZ_CHECK(label->length <= 8192, "label longer than its capacity");
  // Every scan line through a readable bullseye reads the symbol again: most inputs stop at the
  // first label, which keeps the target fast; the header asks for the rest.
  return !lookOn;
}

// The read switches as the target's settings start (every one on), all off but MaxiCode.
const std::string& MaxiCodeOnly() {
  static const std::string commands = [] {
    fuzz::DecodeRecord();
    fuzz::Output out;
    zarn_configuration::Evaluate("\x1bget /read\r", out);
    std::string read = out.text.substr(0, out.text.find('\r'));
    for (std::size_t at; (at = read.find("true")) != std::string::npos;) read.replace(at, 4, "false");
    const std::string maxi = "\"maxi_code\":false";
    const std::size_t at = read.find(maxi);
    FUZZ_CHECK(at != std::string::npos, "no MaxiCode read switch");
    read.replace(at, maxi.size(), "\"maxi_code\":true");
    return "\x1bset \"read\":" + read + "\r";
  }();
  return commands;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::FreshDecoder decoder(fuzz::DecodeRecord());
  static fuzz::MaxiInput input;
  fuzz::BuildMaxiInput(data, size, input);
  lookOn = input.lookOn;
  fuzz::ApplyDecodeSettings(input.settings +
                            (input.everySymbology ? "\x1bset \"read\":{\"maxi_code\":true}\r" : MaxiCodeOnly()));
  DEC2D_HANDLE handle = decoder.Handle();
  DEC2D_ImplementFormatter(handle, nullptr, 0, 0, Check);
  DEC2D_OnTriggerDown(handle);
  DEC2D_Main(handle, static_cast<unsigned>(input.width), static_cast<unsigned>(input.height),
             static_cast<unsigned>(input.width), input.frame.data(), nullptr);
  return 0;
}
