// The OCR G2 edge-tracer string search on 640 x 480 frames built from the fuzz bytes: a 4-byte
// header picks slot settings and the call, the rest is the decoder target's frame (frame_builder.h;
// its grids drawn as rows of glyph-like strokes make text lines). The seed is the first edge on the
// middle row. Whatever the frame, the search stays in its tables and the frame, and a label it
// reports is an OCR G2 label with its text.
//
//   byte 0  slot switches: negative, both polarities, small characters, split underline, smart
//           reading, insert space, reverse, both directions (bit 0 to 7)
//   byte 1  bit 0 vertical, 1 a dot pass, 2 a step-2 seed, 3 the delivery-slip slot instead of
//           slot 1, 4 bar-code check, 5 JSON, 6 upper-downer search, 7 format list "?0?"
//   byte 2  min_character_100per_height 100 + b; byte 3 max_character_width_100per_height 50 + b
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/decoded_label.h"
#include "core/decoder_settings_record.h"
#include "decode_support.h"
#include "frame_builder.h"
#include "ocr/edge_tracer_string_searcher.h"
#include "ocr/font_tables.h"

namespace {

using namespace DEC2DZarn;

// The decoder's settings over the fuzz record, as a handle holds them.
const DecoderSettings& Settings() {
  static const DecoderSettings* settings = new DecoderSettings(DecoderSettingsFromRecord(fuzz::DecodeRecord()));
  return *settings;
}

class Fonts final : public OCRG2FontSource {
 public:
  Fonts() {
    font_ = std::make_unique<DynamicFont>(
        *engine_, StackInterface<const CharacterSample*>::Over(storage_.data(), DynamicFont::kCapacity), true);
  }
  bool UpdateOCRG2(int slot) override {
    const OCRG2SlotSettings s(Settings().ocrG2Slots, slot);
    font_->Samples().Clear();
    bool mono = false;
    for (unsigned i = 0; i < s.FontCount(); ++i) mono = mono || s.FontAt(i) == 13;
    for (unsigned k = 0; k < OCRBTable::count; ++k) font_->Samples().Push(OCRBTable::sampleTable[k]);
    if (mono) {
      for (unsigned k = 0; k < SanfranciscoMonoTable::count; ++k) font_->Samples().Push(SanfranciscoMonoTable::sampleTable[k]);
    }
    return true;
  }
  const DynamicFont& ReferOCRG2(int) const override { return *font_; }

 private:
  std::unique_ptr<CalcCharacterCorrelation> engine_ = std::make_unique<CalcCharacterCorrelation>();
  std::vector<const CharacterSample*> storage_ = std::vector<const CharacterSample*>(DynamicFont::kCapacity);
  std::unique_ptr<DynamicFont> font_;
};

std::string Bool(bool b) { return b ? "true" : "false"; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static std::vector<unsigned char> area(7096076);
  static VirtualArray<unsigned char> view{area.data(), static_cast<unsigned>(area.size())};
  static Fonts fonts;
  static EdgeTracerStringSearcher searcher(Settings(), view, fonts);
  static fuzz::DecodeInput input;
  if (size < 4) return 0;
  const std::uint8_t a = data[0], b = data[1];
  fuzz::BuildDecodeInput(data + 4, size - 4, input);
  const bool slip = (b & 8) != 0;
  const std::string slot = slip ? "ocrg2_delivery_slips" : "ocrg2_1";
  std::string settings = input.settings;
  settings += "\x1bset \"read\":{\"ocrg2_1\":" + Bool(!slip) +
              ",\"ocrg2_2\":false,\"ocrg2_3\":false,\"ocrg2_4\":false,\"ocrg2_date\":false,\"ocrg2_dot_date\":false,"
              "\"ocrg2_delivery_slips\":" +
              Bool(slip) + "}\r";
  settings += "\x1bset \"code\":{\"ocrg2\":{\"enable_json_format\":" + Bool(b & 32) +
              ",\"search\":{\"area\":{\"enable\":false}},\"" + slot + "\":{\"fast_mode\":false,\"negative\":" +
              Bool(a & 1) + ",\"both_positive_negative\":" + Bool(a & 2) + ",\"enable_small_characters\":" +
              Bool(a & 4) + ",\"split_underline\":" + Bool(a & 8) + ",\"enable_smart_reading\":" + Bool(a & 16) +
              ",\"insert_space\":" + Bool(a & 32) + ",\"reverse\":" + Bool(a & 64) + ",\"both_directions\":" +
              Bool(a & 128) + ",\"check_barcode\":" + Bool(b & 16) + ",\"enable_upper_downer_search\":" +
              Bool(b & 64) + ",\"enable_format_list\":" + Bool(b & 128) + ",\"format_list\":[\"?0?\"]" +
              ",\"min_character_100per_height\":" + std::to_string(100 + data[2]) +
              ",\"max_character_width_100per_height\":" + std::to_string(50 + data[3]) + "}}}\r";
  fuzz::ApplyDecodeSettings(settings);
  GrayImage image{fuzz::kFrameWidth, fuzz::kFrameHeight, fuzz::kFrameWidth, input.frame.data(), nullptr};
  const bool vertical = (b & 1) != 0;
  const int step = (b & 4) != 0 ? 2 : 1;
  // The nearest edge to the frame's centre on the middle row (column for vertical text), inside
  // the drawn grid rather than on its border.
  EdgeTracer seed;
  bool found = false;
  const int length = vertical ? fuzz::kFrameHeight : fuzz::kFrameWidth;
  for (int d = 0; d < length / 2 - 12 && !found; d += step) {
    for (int k : {length / 2 - d, length / 2 + d}) {
      const int x = vertical ? fuzz::kFrameWidth / 2 : k, y = vertical ? k : fuzz::kFrameHeight / 2;
      seed.Place(image, x, y, step, ThresholdCalculator::kNoiseReduction);
      found = seed.pattern != 0 && seed.pattern != 15;
      if (found) break;
    }
  }
  if (!found) return 0;
  searcher.Initialize();
  DecodedLabel label;
  const bool dot = (b & 2) != 0;
  if (searcher.Start(dot ? 1 : 0, image, seed, vertical, dot, static_cast<unsigned>(step), label)) {
    const std::uint32_t symbology = label.identifier.symbology;
    FUZZ_CHECK(symbology == (slip ? 66u : 60u), "an OCR G2 label of the slot");
    FUZZ_CHECK(label.DataLength() > 0, "a label with text");
    FUZZ_CHECK(!searcher.Characters().IsEmpty(), "characters behind the label");
  }
  return 0;
}
