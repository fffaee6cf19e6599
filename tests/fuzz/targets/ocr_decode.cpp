// DEC2D_Main with the OCR add-on installed, on frames of the decoder target (frame_builder.h) that
// follow four bytes of OCR settings: which readers and OCR G2 slots are on, each slot's fast mode,
// the JSON switches and a few reading switches. Seeds are rendered text lines as module grids
// (make_ocr_seeds). A label is never empty nor longer than its capacity, and with a JSON switch on
// every label of the readers it covers is one JSON object whose output_data is a string.
//
//   byte 0   readers: bit 0 travel documents (all five layouts), 1 ISBN and book kind, 2 common lines
//            (licence, personal number, street address), 3 payment slips, 4 product keys, 5 OCR-B /
//            OCR-A / E-13B, 6 MS Gothic / Mincho / dynamic font, 7 product-key hyphens
//   byte 1   bits 0-6 OCR G2 slots 1-7 on, bit 7 inserting_space off
//   byte 2   bits 0-6 the slots' fast_mode, bit 7 every slot's is_dot
//   byte 3   bit 0 OCR G2 JSON, 1 travel-document JSON, 2 payment-slip JSON, 3 upside_down, 4 vertical
//            read, 5 the OCR G2 search area off, 6 check_barcode, 7 both reading directions;
//            bits 0-2 also pick the slots' font list (below)
//   then     the decoder target's header and grid
#include <cstring>
#include <string>

#include <rapidjson/document.h>

#include "core/decoded_label.h"
#include "decode_support.h"
#include "engine/dec2d_api.h"
#include "frame_builder.h"

namespace {

constexpr std::size_t kPrefix = 4;

const char* const kSlots[7] = {"ocrg2_1", "ocrg2_2", "ocrg2_3", "ocrg2_4", "ocrg2_date", "ocrg2_dot_date",
                               "ocrg2_delivery_slips"};
const char* const kReaders[7][6] = {
    {"machine_readable_passports", "machine_readable_visas_a", "machine_readable_visas_b",
     "official_travel_documents1", "official_travel_documents2", nullptr},
    {"isbn", "japan_book_kind_and_price", nullptr},
    {"japan_drivers_license", "japan_my_number", "japan_street_address_code", nullptr},
    {"payment_handling_ocr", nullptr},
    {"win_product_key", nullptr},
    {"ocrb", "ocra", "e13b", nullptr},
    {"ms_gothic", "ms_mincho", "dynamic_font", nullptr},
};
// A short font list reads faster than the factory one of some 25 fonts: most inputs take one.
const char* const kFonts[8] = {nullptr, "[\"SANFRANCISCO_MONO\"]", "[\"OCR_B\"]", "[\"ROBOTO_MONO\"]",
                               "[\"SANFRANCISCO_MONO\",\"OCR_B\"]", "[\"ARIAL\"]", "[\"SANFRANCISCO_MONO\"]",
                               "[\"OCR_A\"]"};

struct Switches {
  bool g2Json = false, travelJson = false, paymentJson = false;
};
Switches current;

bool Json(const tagDecodedLabel* label) {
  const int s = static_cast<int>(DEC2D_GetSymbology(label->identifier));
  if (s >= 42 && s <= 46) return current.travelJson;
  if (s == 57 || (s >= 60 && s <= 66)) return current.g2Json;
  if (s == 59) return current.paymentJson;
  return false;
}

bool Check(void*, const tagDecodedLabel* label) {
  FUZZ_CHECK(label->length <= 8192, "label longer than its capacity");
  const int s = static_cast<int>(DEC2D_GetSymbology(label->identifier));
  if (s >= 42 && s <= 66) FUZZ_CHECK(label->length > 0, "an OCR label read empty");
  if (Json(label)) {
    rapidjson::Document d;
    d.Parse(reinterpret_cast<const char*>(label->data), static_cast<std::size_t>(label->length));
    FUZZ_CHECK(!d.HasParseError() && d.IsObject() && d.HasMember("output_data") && d["output_data"].IsString(),
               "an OCR label under a JSON switch is no JSON object: " +
                   std::string(reinterpret_cast<const char*>(label->data), static_cast<std::size_t>(label->length)));
  }
  return false;  // look on for further labels
}

std::string Settings(const std::uint8_t* b) {
  std::string read, code;
  auto on = [&read](const char* key) { read += std::string(read.empty() ? "" : ",") + "\"" + key + "\":true"; };
  for (int g = 0; g < 7; ++g)
    if ((b[0] >> g) & 1)
      for (const char* const* key = kReaders[g]; *key != nullptr; ++key) on(*key);
  for (int s = 0; s < 7; ++s)
    if ((b[1] >> s) & 1) on(kSlots[s]);
  std::string out;
  if (!read.empty()) out += "\x1bset \"read\":{" + read + "}\r";
  auto bit = [](std::uint8_t v, int k) { return ((v >> k) & 1) != 0 ? "true" : "false"; };
  out += std::string("\x1bset \"code\":{\"ocr\":{\"upside_down\":") + bit(b[3], 3) + ",\"vertical_read\":" + bit(b[3], 4) +
         ",\"inserting_space\":" + ((b[1] & 0x80) != 0 ? "false" : "true") +
         ",\"show_hyphen_of_product_key\":" + bit(b[0], 7) + ",\"enable_passport_json_format\":" + bit(b[3], 1) +
         ",\"enable_payment_handring_json_format\":" + bit(b[3], 2) + "}}\r";
  std::string g2 = std::string("\"enable_json_format\":") + bit(b[3], 0) +
                   ",\"search\":{\"area\":{\"enable\":" + ((b[3] & 0x20) != 0 ? "false" : "true") + "}}";
  const char* fonts = kFonts[b[3] & 7];
  for (int s = 0; s < 7; ++s) {
    if (((b[1] >> s) & 1) == 0) continue;
    g2 += std::string(",\"") + kSlots[s] + "\":{\"fast_mode\":" + bit(b[2], s) + ",\"check_barcode\":" + bit(b[3], 6) +
          ",\"both_directions\":" + bit(b[3], 7);
    if (s < 6) g2 += std::string(",\"is_dot\":") + bit(b[2], 7);
    if (fonts != nullptr) g2 += std::string(",\"font_list\":") + fonts;
    g2 += "}";
  }
  out += "\x1bset \"code\":{\"ocrg2\":{" + g2 + "}}\r";
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::FreshDecoder decoder(fuzz::DecodeRecord());
  static fuzz::DecodeInput input;
  std::uint8_t prefix[kPrefix] = {};
  std::memcpy(prefix, data, size < kPrefix ? size : kPrefix);
  const std::uint8_t* rest = size > kPrefix ? data + kPrefix : data + size;
  fuzz::BuildDecodeInput(rest, size > kPrefix ? size - kPrefix : 0, input);
  current = Switches{(prefix[3] & 1) != 0, (prefix[3] & 2) != 0, (prefix[3] & 4) != 0};
  // The frame's own settings, then the OCR ones (one "set" line per top-level member).
  fuzz::ApplyDecodeSettings(input.settings + Settings(prefix));
  DEC2D_HANDLE handle = decoder.Handle();
  DEC2D_ImplementFormatter(handle, nullptr, 0, 0, Check);
  DEC2D_OnTriggerDown(handle);
  DEC2D_Main(handle, fuzz::kFrameWidth, fuzz::kFrameHeight - 1, fuzz::kFrameWidth, input.frame.data(),
             input.useOption ? &input.option : nullptr);
  return 0;
}
