#include "tools/decode_reader.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "commands/command_language.h"
#include "core/decoded_label.h"
#include "engine/dec2d_api.h"
#include "engine/decoder_property.h"
#include "engine/two_dimension_decoder.h"
#include "linear/bar_code_decoder.h"
#include "linear/linear_property.h"
#include "settings/settings.h"
#include "support/image_io.h"

namespace readerd_decode {

namespace {

using zarn_configuration::CommonPropertyHandle;
using DEC2DZarn::PropertyKey;
using DEC2DZarn::SettingRef;

// The handle of a settings path, or null.
const CommonPropertyHandle* Find(const char* path) {
  const CommonPropertyHandle* h = &zarn_configuration::Root();
  const char* p = path;
  while (*p == '/') ++p;
  while (*p != 0 && h != nullptr) {
    const char* end = std::strchr(p, '/');
    const std::size_t n = end != nullptr ? static_cast<std::size_t>(end - p) : std::strlen(p);
    const CommonPropertyHandle* next = nullptr;
    for (unsigned i = 0;; ++i) {
      const CommonPropertyHandle* c = h->GetChildHandle(i);
      if (c == nullptr) break;
      if (std::strlen(c->Key()) == n && std::strncmp(c->Key(), p, n) == 0) {
        next = c;
        break;
      }
    }
    h = next;
    p += n;
    while (*p == '/') ++p;
  }
  return h;
}

const void* Resolve(const void* handle) {
  const auto* h = static_cast<const CommonPropertyHandle*>(handle);
  return h->CalcAddress(h->Address());
}

SettingRef Ref(const char* path) {
  const CommonPropertyHandle* h = Find(path);
  if (h == nullptr) std::fprintf(stderr, "readerd-decode: no setting %s\n", path);
  return h != nullptr ? SettingRef(h, &Resolve) : SettingRef();
}

// A settings handle as the engine reads it.
class TreeHandle : public DEC2DZarn::PropertyHandle {
 public:
  const CommonPropertyHandle* handle = nullptr;
  const void* CalcAddress() const override { return Resolve(handle); }
};

// Engine keys and their settings paths, in key order where listed.
struct KeyPath {
  PropertyKey key;
  const char* path;
};

const KeyPath kEngineKeys[] = {
    {PropertyKey::kUpcA, "/read/upc_a"}, {PropertyKey::kUpcAAddon2, "/read/upc_a_addon2"},
    {PropertyKey::kUpcAAddon5, "/read/upc_a_addon5"}, {PropertyKey::kUpcE, "/read/upc_e"},
    {PropertyKey::kUpcEAddon2, "/read/upc_e_addon2"}, {PropertyKey::kUpcEAddon5, "/read/upc_e_addon5"},
    {PropertyKey::kEan13, "/read/ean13"}, {PropertyKey::kEan13Addon2, "/read/ean13_addon2"},
    {PropertyKey::kEan13Addon5, "/read/ean13_addon5"}, {PropertyKey::kEan8, "/read/ean8"},
    {PropertyKey::kEan8Addon2, "/read/ean8_addon2"}, {PropertyKey::kEan8Addon5, "/read/ean8_addon5"},
    {PropertyKey::kCode39, "/read/code39"}, {PropertyKey::kTrioptic, "/read/trioptic"},
    {PropertyKey::kCodabar, "/read/codabar"}, {PropertyKey::kIndustrial2of5, "/read/industrial2of5"},
    {PropertyKey::kInterleaved2of5, "/read/interleaved2of5"}, {PropertyKey::kSCode, "/read/scode"},
    {PropertyKey::kMatrix2of5, "/read/matrix2of5"}, {PropertyKey::kKoreanPostal, "/read/korean_postal_authority"},
    {PropertyKey::kIntelligentMail, "/read/intelligent_mail_barcode"},
    {PropertyKey::kNetherlandsKix, "/read/netherlands_kix"}, {PropertyKey::kJapanesePostal, "/read/japanese_postal"},
    {PropertyKey::kPostnet, "/read/postnet"}, {PropertyKey::kAustralianPostal, "/read/australian_postal"},
    {PropertyKey::kPlanet, "/read/planet"}, {PropertyKey::kUkPostalCustomerCode, "/read/uk_postal_customer_code"},
    {PropertyKey::kUkPostalMailMark, "/read/uk_postal_mail_mark"}, {PropertyKey::kIata, "/read/iata"},
    {PropertyKey::kMsiPlessey, "/read/msi_plessey"}, {PropertyKey::kTelepen, "/read/telepen"},
    {PropertyKey::kUkPlessey, "/read/uk_plessey"}, {PropertyKey::kCode128, "/read/code128"},
    {PropertyKey::kCode93, "/read/code93"}, {PropertyKey::kCode11, "/read/code11"},
    {PropertyKey::kGs1DataBar, "/read/gs1_databar"}, {PropertyKey::kGs1DataBarLimited, "/read/gs1_databar_limited"},
    {PropertyKey::kGs1DataBarExpanded, "/read/gs1_databar_expanded"}, {PropertyKey::kCodablockF, "/read/codablock_f"},
    {PropertyKey::kCodeSearchMode, "/detail_of_decoder/code_search_mode"},
    {PropertyKey::kSingleLineDirection, "/detail_of_decoder/single_line_direction"},
    {PropertyKey::kSearchStep, "/detail_of_decoder/search_step"},
    {PropertyKey::kSearchMarginTop, "/detail_of_decoder/search_margin/top"},
    {PropertyKey::kSearchMarginRight, "/detail_of_decoder/search_margin/right"},
    {PropertyKey::kSearchMarginBottom, "/detail_of_decoder/search_margin/bottom"},
    {PropertyKey::kSearchMarginLeft, "/detail_of_decoder/search_margin/left"},
    {PropertyKey::kReferenceAngleTilt, "/detail_of_decoder/reference_angle/tilt"},
    {PropertyKey::kCentralReading, "/trigger/manual/central_reading/enable"},
    {PropertyKey::kOutputBadRead, "/readable_medium/output_bad_read/enable"},
    {PropertyKey::kBlackBoldEnable, "/detail_of_decoder/filters/black_bold/enable"},
    {PropertyKey::kBlackBoldPriority, "/detail_of_decoder/filters/black_bold/priority"},
    {PropertyKey::kBlackBoldDiameterX, "/detail_of_decoder/filters/black_bold/diameter_x"},
    {PropertyKey::kBlackBoldDiameterY, "/detail_of_decoder/filters/black_bold/diameter_y"},
    {PropertyKey::kWhiteBoldEnable, "/detail_of_decoder/filters/white_bold/enable"},
    {PropertyKey::kWhiteBoldPriority, "/detail_of_decoder/filters/white_bold/priority"},
    {PropertyKey::kWhiteBoldDiameterX, "/detail_of_decoder/filters/white_bold/diameter_x"},
    {PropertyKey::kWhiteBoldDiameterY, "/detail_of_decoder/filters/white_bold/diameter_y"},
    {PropertyKey::kMovingAverageEnable, "/detail_of_decoder/filters/moving_average/enable"},
    {PropertyKey::kMovingAveragePriority, "/detail_of_decoder/filters/moving_average/priority"},
    {PropertyKey::kMovingAverageDiameterX, "/detail_of_decoder/filters/moving_average/diameter_x"},
    {PropertyKey::kMovingAverageDiameterY, "/detail_of_decoder/filters/moving_average/diameter_y"},
};

// The linear read switches of the walk's empty-line rule.
const char* const kLinearReads[DEC2DZarn::LinearProperty::kReadSwitches] = {
    "/read/upc_a", "/read/upc_a_addon2", "/read/upc_a_addon5", "/read/upc_e", "/read/upc_e_addon2",
    "/read/upc_e_addon5", "/read/ean13", "/read/ean13_addon2", "/read/ean13_addon5", "/read/ean8",
    "/read/ean8_addon2", "/read/ean8_addon5", "/read/code39", "/read/trioptic", "/read/codabar",
    "/read/industrial2of5", "/read/interleaved2of5", "/read/scode", "/read/matrix2of5",
    "/read/korean_postal_authority", "/read/intelligent_mail_barcode", "/read/netherlands_kix",
    "/read/japanese_postal", "/read/postnet", "/read/australian_postal", "/read/planet",
    "/read/uk_postal_customer_code", "/read/uk_postal_mail_mark", "/read/iata", "/read/msi_plessey",
    "/read/telepen", "/read/uk_plessey", "/read/code128", "/read/code93", "/read/code11", "/read/gs1_databar",
    "/read/gs1_databar_limited", "/read/gs1_databar_expanded", "/read/codablock_f",
};

const bool kTrue = true;

DEC2DZarn::LinearProperty BuildLinearProperty() {
  DEC2DZarn::LinearProperty p;
  const SettingRef on = SettingRef::Constant(&kTrue);
  p.detail = DEC2DZarn::DecoderDetailGroup{Ref("/detail_of_decoder/barcode_decode_mode"),
                                           Ref("/detail_of_decoder/enable_high_resolution_barcode_decoding"),
                                           Ref("/detail_of_decoder/code_search_mode"),
                                           Ref("/detail_of_decoder/single_line_direction"),
                                           Ref("/detail_of_decoder/quiet_zone"),
                                           Ref("/detail_of_decoder/redundancy"),
                                           Ref("/readable_medium/positive_and_negative_codes/all_1d_and_composite_codes"),
                                           on,
                                           Ref("/readable_medium/only_complete_codes/all_1d_codes")};
  p.code128 = DEC2DZarn::Code128Group{Ref("/read/code128"), on, Ref("/detail_of_decoder/smart_quiet_zone_check/code128"),
                                      Ref("/fixed_length/code128")};
  p.gs1_128 = DEC2DZarn::Gs1_128Group{Ref("/fixed_length/gs1_128")};
  p.codablockF = DEC2DZarn::CodablockFGroup{Ref("/read/codablock_f"), Ref("/fixed_length/codablock_f")};
  p.code39 = DEC2DZarn::Code39Group{Ref("/read/code39"),
                                    Ref("/code/code39/enable_full_ascii"),
                                    Ref("/code/code39/enable_italian_pharmaceutical"),
                                    Ref("/code/code39/check_check_digit"),
                                    Ref("/code/code39/transmit_check_digit"),
                                    Ref("/code/code39/transmit_start_stop"),
                                    Ref("/code/code39/transmit_a_for_italian_pharmaceutical"),
                                    Ref("/read/trioptic"),
                                    on,
                                    Ref("/fixed_length/code39"),
                                    Ref("/detail_of_decoder/smart_quiet_zone_check/code39")};
  p.code93 = DEC2DZarn::Code93Group{Ref("/read/code93"), Ref("/code/code93/check_check_digit"),
                                    Ref("/detail_of_decoder/smart_quiet_zone_check/code93"), Ref("/fixed_length/code93")};
  p.codabar = DEC2DZarn::CodabarGroup{Ref("/read/codabar"),
                                      Ref("/code/codabar/enable_abc_cx"),
                                      Ref("/code/codabar/check_check_digit"),
                                      Ref("/code/codabar/transmit_check_digit"),
                                      Ref("/code/codabar/space_insertion"),
                                      Ref("/code/codabar/transmit_start_and_stop"),
                                      Ref("/code/codabar/intercharacter_gap_check"),
                                      Ref("/code/codabar/check_digit_type"),
                                      Ref("/code/codabar/check_digit_7dr_character_table"),
                                      Ref("/code/codabar/check_digit_7dsr_character_table"),
                                      Ref("/code/codabar/check_digit_9dr_character_table"),
                                      Ref("/code/codabar/check_digit_9dsr_character_table"),
                                      Ref("/detail_of_decoder/smart_quiet_zone_check/codabar"),
                                      Ref("/fixed_length/codabar")};
  p.twoOfFive = DEC2DZarn::TwoOfFiveGroup{Ref("/read/industrial2of5"),
                                          Ref("/read/interleaved2of5"),
                                          Ref("/read/scode"),
                                          Ref("/read/iata"),
                                          Ref("/read/matrix2of5"),
                                          Ref("/read/chinese_post_matrix2of5"),
                                          Ref("/code/interleaved2of5/check_check_digit"),
                                          Ref("/code/interleaved2of5/transmit_check_digit"),
                                          Ref("/fixed_length/interleaved2of5"),
                                          Ref("/code/interleaved2of5/check_digit_type"),
                                          Ref("/detail_of_decoder/smart_quiet_zone_check/interleaved2of5"),
                                          Ref("/code/industrial2of5/check_check_digit"),
                                          Ref("/code/industrial2of5/transmit_check_digit"),
                                          Ref("/detail_of_decoder/smart_quiet_zone_check/industrial2of5"),
                                          Ref("/fixed_length/industrial2of5"),
                                          Ref("/code/matrix2of5/check_check_digit"),
                                          Ref("/code/matrix2of5/transmit_check_digit"),
                                          Ref("/detail_of_decoder/smart_quiet_zone_check/matrix2of5"),
                                          Ref("/fixed_length/matrix2of5"),
                                          Ref("/code/iata/check_check_digit"),
                                          Ref("/code/iata/transmit_check_digit"),
                                          Ref("/detail_of_decoder/smart_quiet_zone_check/iata"),
                                          Ref("/fixed_length/iata")};
  for (unsigned i = 0; i < DEC2DZarn::LinearProperty::kReadSwitches; ++i) p.readSwitches[i] = Ref(kLinearReads[i]);
  return p;
}

// Reply bytes of a command, collected.
class StringOutput : public zarn_configuration::OutputStream {
 public:
  using zarn_configuration::OutputStream::Write;
  bool Write(char c) override {
    text.push_back(c);
    return true;
  }
  bool Flush() override { return true; }
  std::string text;
};

bool Collect(void* context, const tagDecodedLabel* label) {
  auto& labels = *static_cast<std::vector<Label>*>(context);
  Label l;
  l.symbology = DEC2D_GetSymbology(label->identifier);
  l.name = SymbologyName(l.symbology);
  char aim[11] = {};
  DEC2D_GetAIMIdentifier(label->identifier, aim, sizeof aim);
  l.aim = aim;
  l.codeId = DEC2D_GetZarnIdentifier(label->identifier);
  for (int i = 0; i < 4; ++i) {
    l.corners[2 * i] = label->region->corner[i].x;
    l.corners[2 * i + 1] = label->region->corner[i].y;
  }
  l.data.assign(label->data, label->length);
  for (const Label& seen : labels) {
    if (seen.symbology == l.symbology && seen.data == l.data) return false;
  }
  labels.push_back(l);
  return false;  // look on for further symbols
}

}  // namespace

struct DecodeReader::Parts {
  TreeHandle handles[static_cast<int>(PropertyKey::kCount)];
  DEC2DZarn::DEC2DProperty record{};
  DEC2DZarn::LinearProperty linearProperty;
  DEC2DZarn::TwoDimensionDecoder* decoder = nullptr;
  std::unique_ptr<DEC2DZarn::BarCodeDecoder> linear;
};

DecodeReader::DecodeReader() : parts_(new Parts) {
  zarn_configuration::GetCommandLanguage();
  Parts& p = *parts_;
  for (const KeyPath& k : kEngineKeys) {
    TreeHandle& h = p.handles[static_cast<int>(k.key)];
    h.handle = Find(k.path);
    if (h.handle != nullptr) p.record.handle[static_cast<int>(k.key)] = &h;
  }
  p.record.code39Always = p.record.code128Always = p.record.qrCodeAlways = true;
  p.linearProperty = BuildLinearProperty();
  DEC2D_SetDec2DProperty(&p.record);
  p.decoder = static_cast<DEC2DZarn::TwoDimensionDecoder*>(DEC2D_CreateDecoderHandle());
  if (p.decoder == nullptr) return;
  p.linear.reset(new DEC2DZarn::BarCodeDecoder(p.decoder->scratchView, p.linearProperty));
  DEC2DZarn::DecoderSlots slots{};
  slots.barCode = p.linear.get();
  p.decoder->InstallDecoders(slots);
}

DecodeReader::~DecodeReader() {
  if (parts_->decoder != nullptr) DEC2D_DeleteDecoderHandle(parts_->decoder);
}

std::string DecodeReader::Command(const std::string& text) {
  const std::string frame = "\x1b" + text + "\r";
  StringOutput out;
  zarn_configuration::GetCommandLanguage().Evaluator().Evaluate(frame.data(), static_cast<unsigned>(frame.size()),
                                                                 out);
  return out.text;
}

std::vector<Label> DecodeReader::Decode(std::vector<std::uint16_t>& frame) {
  std::vector<Label> labels;
  if (parts_->decoder == nullptr || frame.size() < static_cast<std::size_t>(kWidth) * kHeight) return labels;
  DEC2D_ImplementFormatter(parts_->decoder, &labels, 0, 0, Collect);
  DEC2D_OnTriggerDown(parts_->decoder);
  DEC2D_Main(parts_->decoder, kWidth, kHeight - 1, kWidth, frame.data(), nullptr);
  return labels;
}

bool LoadFrame(const std::string& path, std::vector<std::uint16_t>& frame) {
  testkit::Frame image;
  if (!testkit::LoadImageFile(path, image) || image.width <= 0 || image.height <= 0) return false;
  // Scale down to fit by area averaging, keeping the aspect.
  int w = image.width, h = image.height;
  std::vector<std::uint16_t> scaled = image.pixels;
  if (w > kWidth || h > kHeight) {
    const double f = std::max(static_cast<double>(w) / kWidth, static_cast<double>(h) / kHeight);
    const int sw = std::max(1, static_cast<int>(w / f)), sh = std::max(1, static_cast<int>(h / f));
    scaled.assign(static_cast<std::size_t>(sw) * sh, 0);
    for (int y = 0; y < sh; ++y) {
      const int y0 = static_cast<int>(y * f), y1 = std::max(y0 + 1, std::min(h, static_cast<int>((y + 1) * f)));
      for (int x = 0; x < sw; ++x) {
        const int x0 = static_cast<int>(x * f), x1 = std::max(x0 + 1, std::min(w, static_cast<int>((x + 1) * f)));
        std::uint64_t sum = 0;
        for (int yy = y0; yy < y1; ++yy)
          for (int xx = x0; xx < x1; ++xx) sum += image.pixels[static_cast<std::size_t>(yy) * w + xx];
        scaled[static_cast<std::size_t>(y) * sw + x] =
            static_cast<std::uint16_t>(sum / (static_cast<std::uint64_t>(y1 - y0) * (x1 - x0)));
      }
    }
    w = sw;
    h = sh;
  }
  // Centre on a frame of the image's border colour.
  std::uint64_t border = 0, count = 0;
  for (int x = 0; x < w; ++x) border += scaled[x] + scaled[static_cast<std::size_t>(h - 1) * w + x], count += 2;
  for (int y = 0; y < h; ++y) border += scaled[static_cast<std::size_t>(y) * w] + scaled[static_cast<std::size_t>(y) * w + w - 1], count += 2;
  frame.assign(static_cast<std::size_t>(kWidth) * kHeight, static_cast<std::uint16_t>(border / count));
  const int ox = (kWidth - w) / 2, oy = (kHeight - h) / 2;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      frame[static_cast<std::size_t>(y + oy) * kWidth + x + ox] = scaled[static_cast<std::size_t>(y) * w + x];
  return true;
}

void Rotate180(std::vector<std::uint16_t>& frame) {
  for (std::size_t i = 0, j = frame.size() - 1; i < j; ++i, --j) std::swap(frame[i], frame[j]);
}

const char* SymbologyName(std::uint32_t symbology) {
  static const char* const kNames[] = {
      "None",          "Code 39",        "Code 39 menu",   "Tri-Optic",        "Code 128",       "Codabar",
      "Industrial 2 of 5", "Interleaved 2 of 5", "S-Code", "Matrix 2 of 5", "Chinese Post", "IATA 2 of 5",
      "UPC-A",         "EAN-13",         "UPC-E",          "EAN-8",            "GS1 DataBar",    "Code 93",
      "Code 11",       "UK Plessey",     "MSI Plessey",    "Telepen",          "Korean postal",  "Japan Post",
      "Postnet",       "Planet",         "KIX",            "Australia Post",   "UK 4-state",     "Intelligent Mail",
      "",              "PDF417",         "MicroPDF417",    "QR Code",          "Micro QR",       "Data Matrix",
      "Aztec",         "Han Xin",        "MaxiCode",       "GS1 Composite",    "DotCode",        "Codablock F",
  };
  return symbology < sizeof kNames / sizeof kNames[0] ? kNames[symbology] : "OCR";
}

std::string Describe(const Label& label) {
  char head[160];
  std::snprintf(head, sizeof head, "%s %s %c (%d,%d) (%d,%d) (%d,%d) (%d,%d) ", label.name.c_str(), label.aim.c_str(),
                label.codeId != 0 ? label.codeId : '-', label.corners[0], label.corners[1], label.corners[2],
                label.corners[3], label.corners[4], label.corners[5], label.corners[6], label.corners[7]);
  std::string line = head;
  for (unsigned char c : label.data) {
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      line.push_back(static_cast<char>(c));
    } else {
      char esc[5];
      std::snprintf(esc, sizeof esc, "\\x%02X", c);
      line += esc;
    }
  }
  return line;
}

}  // namespace readerd_decode
