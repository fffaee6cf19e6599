// The OCR add-on behind the decode entry for tests and benchmarks: the singleton handle over the
// process's settings record with the add-on installed, a reader that collects what DEC2D_Main
// delivers (the scenes it reads: ocr_scenes.h).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "commands/command_language.h"
#include "core/decoded_label.h"
#include "engine/dec2d_api.h"
#include "handle/addons.h"
#include "handle/decoder_handle.h"
#include "settings/settings.h"
#include "ocr_scenes.h"

namespace addontest {

inline const DEC2DZarn::DEC2DProperty& Record() {
  static const DEC2DZarn::DEC2DProperty* record = [] {
    zarn_configuration::GetCommandLanguage();
    return new DEC2DZarn::DEC2DProperty(zarn_configuration::Root());
  }();
  return *record;
}

// The singleton handle over Record(), the add-on not yet installed.
inline DEC2DZarn::DecoderHandle& Singleton() {
  DEC2D_SetDec2DProperty(&Record());
  return *DEC2DZarn::DecoderHandle::From(DEC2D_GetSingletonDecoderHandle());
}

// The singleton with the add-on installed and a formatter that keeps every label it is handed.
class AddonReader {
 public:
  using Read = std::pair<unsigned, std::string>;  // symbology and data

  AddonReader() : handle(Singleton()) {
    DEC2D_ADDONS_ImplementSingletonOCR(&handle);
    reads_.reserve(8);
    work_.reserve(752 * 480);
    DEC2D_ImplementFormatter(&handle, this, 0, 0, Take);
  }
  AddonReader(const AddonReader&) = delete;
  AddonReader& operator=(const AddonReader&) = delete;

  // One trigger and one frame; what the formatter was handed. The decoder works on a copy (the
  // product-key pass paints into its image), made without allocating for frames up to 752 x 480.
  const std::vector<Read>& Decode(const testkit::Frame& frame) {
    work_.assign(frame.pixels.begin(), frame.pixels.end());
    reads_.clear();
    DEC2D_OnTriggerDown(&handle);
    DEC2D_Main(&handle, static_cast<unsigned>(frame.width), static_cast<unsigned>(frame.height),
               static_cast<unsigned>(frame.width), work_.data(), nullptr);
    return reads_;
  }
  const std::vector<Read>& Reads() const { return reads_; }

  DEC2DZarn::DecoderHandle& handle;

 private:
  static bool Take(void* context, const tagDecodedLabel* label) {
    static_cast<AddonReader*>(context)->reads_.emplace_back(DEC2D_GetSymbology(label->identifier),
                                                            std::string(label->data, label->length));
    return true;
  }
  std::vector<Read> reads_;
  std::vector<std::uint16_t> work_;
};

}  // namespace addontest
