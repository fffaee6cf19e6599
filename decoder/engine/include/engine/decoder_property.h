// The engine's view of the settings: every setting it needs, by key, read at the moment of use so
// that a settings change (or a bank switch) is seen at the next read. The decoder property record
// stands behind it in the system (RecordSettings); tests may stand in their own values.
#pragma once

#include <cstdint>
#include <cstring>

#include "core/dec2d_property.h"

namespace DEC2DZarn {

// Settings the engine reads, by path. Types: (b) bool, (u8), (u16), (s16), (e) enumeration/int,
// (L) length node.
enum class PropertyKey : int {
  // /read/... (b), in the order of the linear enable test
  kUpcA, kUpcAAddon2, kUpcAAddon5, kUpcE, kUpcEAddon2, kUpcEAddon5, kEan13, kEan13Addon2, kEan13Addon5,
  kEan8, kEan8Addon2, kEan8Addon5, kCode39, kTrioptic, kCodabar, kIndustrial2of5, kInterleaved2of5, kSCode,
  kMatrix2of5, kKoreanPostal, kIntelligentMail, kNetherlandsKix, kJapanesePostal, kPostnet,
  kAustralianPostal, kPlanet, kUkPostalCustomerCode, kUkPostalMailMark, kIata, kMsiPlessey, kTelepen,
  kUkPlessey, kCode128, kCode93, kCode11, kGs1DataBar, kGs1DataBarLimited, kGs1DataBarExpanded, kCodablockF,
  // /read/... (b), stacked and matrix
  kGs1Composite, kCompositeEan, kPdf417, kMicroPdf417, kQrCode, kMicroQr, kDataMatrix, kDataMatrixEcc000_140,
  kAztecCode, kAztecRunes, kChineseSensibleCode, kMaxiCode, kDotCode,
  // /read/... (b), OCR
  kMachineReadablePassports, kMachineReadableVisasA, kMachineReadableVisasB, kOfficialTravelDocuments1,
  kOfficialTravelDocuments2, kIsbn, kJapanBookKindAndPrice, kJapanDriversLicense, kJapanMyNumber,
  kJapanStreetAddressCode, kOcrB, kOcrA, kMsGothic, kMsMincho, kE13b, kDynamicFont, kPaymentHandlingOcr,
  kWinProductKey,
  // /read/ocrg2_1 .. ocrg2_delivery_slips (b), their fast_mode (b) and is_dot (b, slots 1-6)
  kOcrG2Read1, kOcrG2Read2, kOcrG2Read3, kOcrG2Read4, kOcrG2Read5, kOcrG2Read6, kOcrG2Read7,
  kOcrG2Fast1, kOcrG2Fast2, kOcrG2Fast3, kOcrG2Fast4, kOcrG2Fast5, kOcrG2Fast6, kOcrG2Fast7,
  kOcrG2Dot1, kOcrG2Dot2, kOcrG2Dot3, kOcrG2Dot4, kOcrG2Dot5, kOcrG2Dot6,
  // /code/ocrg2/search/area/enable (b) and its corners (e); /code/ocrg2/filter/enable_1st..3rd (b) and
  // its corners (e)
  kOcrG2AreaEnable, kOcrG2AreaLeft, kOcrG2AreaTop, kOcrG2AreaRight, kOcrG2AreaBottom,
  kOcrG2Filter1, kOcrG2Filter2, kOcrG2Filter3, kOcrG2FilterLeft, kOcrG2FilterTop, kOcrG2FilterRight,
  kOcrG2FilterBottom,
  // /code/ocrg2/<slot>/reverse and both_directions (b), slots 1-7
  kOcrG2Reverse1, kOcrG2Reverse2, kOcrG2Reverse3, kOcrG2Reverse4, kOcrG2Reverse5, kOcrG2Reverse6, kOcrG2Reverse7,
  kOcrG2Both1, kOcrG2Both2, kOcrG2Both3, kOcrG2Both4, kOcrG2Both5, kOcrG2Both6, kOcrG2Both7,
  // /code/ocr/line_count (u8); /fixed_length/multi_line_ocr/first_line .. fourth_line (L)
  kOcrLineCount, kMultiLineFirst, kMultiLineSecond, kMultiLineThird, kMultiLineFourth,
  // /fixed_length/ocrb, ocra, ms_gothic, ms_mincho, e13b, dynamic_font (L)
  kFixedOcrB, kFixedOcrA, kFixedMsGothic, kFixedMsMincho, kFixedE13b, kFixedDynamicFont,
  // /data_edit_programming/free_line_ocr/enable (b) and fixed_length (L)
  kFreeLineEnable, kFreeLineFixedLength,
  // /code/ocr/show_hyphen_of_product_key, upside_down, double_sided, vertical_read (b)
  kShowHyphenOfProductKey, kOcrUpsideDown, kOcrDoubleSided, kOcrVerticalRead,
  // /detail_of_decoder/...
  kCodeSearchMode,       // (e) MOVING 0, HANDY 1, FIX_MOUNT 2, SINGLE_LINE 3
  kSingleLineDirection,  // (e) LEFT_TO_RIGHT 0, TOP_TO_BOTTOM 1
  kSearchStep,           // (u8)
  kSearchMarginTop, kSearchMarginRight, kSearchMarginBottom, kSearchMarginLeft,  // (u16)
  kReferenceAngleTilt,   // (s16)
  kCentralReading,       // /trigger/manual/central_reading/enable (b)
  kOutputBadRead,        // /readable_medium/output_bad_read/enable (b)
  // /detail_of_decoder/filters/{black_bold,white_bold,moving_average}/{enable (b),priority,diameter_x,diameter_y (u8)}
  kBlackBoldEnable, kBlackBoldPriority, kBlackBoldDiameterX, kBlackBoldDiameterY,
  kWhiteBoldEnable, kWhiteBoldPriority, kWhiteBoldDiameterX, kWhiteBoldDiameterY,
  kMovingAverageEnable, kMovingAveragePriority, kMovingAverageDiameterX, kMovingAverageDiameterY,
  // constant words of the record (b): the linear and matrix searches keep running for menu labels
  kCode39Always, kCode128Always, kQrCodeAlways,
  kCount
};

// One image filter as the decode driver sees it: enable, priority and diameters as unsigned bytes.
class FilterSource {
 public:
  virtual unsigned Enable() const = 0;
  virtual unsigned Priority() const = 0;
  virtual unsigned DiameterX() const = 0;
  virtual unsigned DiameterY() const = 0;

 protected:
  ~FilterSource() = default;
};

// Settings by key. A setting without a value reads as 0 (off).
class EngineSettings {
 public:
  // The address of the setting's current value, or null.
  virtual const void* Address(PropertyKey key) const = 0;

  bool Bool(PropertyKey key) const {
    const void* p = Address(key);
    return p != nullptr && *static_cast<const bool*>(p);
  }
  unsigned U8(PropertyKey key) const {
    const void* p = Address(key);
    return p != nullptr ? *static_cast<const std::uint8_t*>(p) : 0u;
  }
  unsigned U16(PropertyKey key) const {
    const void* p = Address(key);
    return p != nullptr ? *static_cast<const std::uint16_t*>(p) : 0u;
  }
  int S16(PropertyKey key) const {
    const void* p = Address(key);
    return p != nullptr ? *static_cast<const std::int16_t*>(p) : 0;
  }
  std::int32_t Int(PropertyKey key) const {
    const void* p = Address(key);
    return p != nullptr ? *static_cast<const std::int32_t*>(p) : 0;
  }
  // An absent node reads as no entries with the widest range.
  FixedLengthValue Length(PropertyKey key) const {
    const void* p = Address(key);
    if (p == nullptr) return FixedLengthValue{0, {}, 0xFFFF, 0xFFFF};
    FixedLengthValue v;
    std::memcpy(&v, p, sizeof v);
    return v;
  }

 protected:
  ~EngineSettings() = default;
};

// A filter backed by four settings, the first key being its enable key.
class SettingsFilter : public FilterSource {
 public:
  SettingsFilter(const EngineSettings& settings, PropertyKey enableKey) : settings_(&settings), key_(enableKey) {}
  unsigned Enable() const override;
  unsigned Priority() const override;
  unsigned DiameterX() const override;
  unsigned DiameterY() const override;

 private:
  unsigned Byte(int index) const;
  const EngineSettings* settings_;
  PropertyKey key_;
};

// A filter given per call in one option word: enable, priority, diameter x, diameter y (bytes 0-3).
class OptionFilter : public FilterSource {
 public:
  explicit OptionFilter(std::uint32_t word) : word_(word) {}
  unsigned Enable() const override { return word_ & 0xFFu; }
  unsigned Priority() const override { return (word_ >> 8) & 0xFFu; }
  unsigned DiameterX() const override { return (word_ >> 16) & 0xFFu; }
  unsigned DiameterY() const override { return (word_ >> 24) & 0xFFu; }

 private:
  std::uint32_t word_;
};

// The settings of the decoder property record.
class RecordSettings : public EngineSettings {
 public:
  explicit RecordSettings(const DEC2DProperty* record) : record_(record) {}
  const void* Address(PropertyKey key) const override;
  // The record's handle of a key; null for the constant words and for settings the record lacks.
  const Handle* HandleOf(PropertyKey key) const;

 private:
  const DEC2DProperty* record_;
};

inline PropertyKey operator+(PropertyKey key, int n) { return static_cast<PropertyKey>(static_cast<int>(key) + n); }

inline unsigned SettingsFilter::Byte(int index) const {
  const PropertyKey key = key_ + index;
  return index == 0 ? static_cast<unsigned>(settings_->Bool(key)) : settings_->U8(key);
}
inline unsigned SettingsFilter::Enable() const { return Byte(0); }
inline unsigned SettingsFilter::Priority() const { return Byte(1); }
inline unsigned SettingsFilter::DiameterX() const { return Byte(2); }
inline unsigned SettingsFilter::DiameterY() const { return Byte(3); }

}  // namespace DEC2DZarn
