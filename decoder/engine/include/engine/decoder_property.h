// The decoder's view of the settings: handle words resolved at the moment of use, so a settings
// change (or a bank switch) is seen at the next read without any notification. The engine reads
// settings only through this header; keys name the settings paths the engine needs.
#pragma once

#include <cstdint>

namespace DEC2DZarn {

// A settings handle as the decoder sees it: the address of its value in the selected bank.
class PropertyHandle {
 public:
  virtual const void* CalcAddress() const = 0;

 protected:
  ~PropertyHandle() = default;
};

// Value of a /fixed_length/... node; a length of 0xFFFF marks an unused entry.
struct FixedLengthValue {
  std::uint32_t count;
  std::uint16_t fix[16];
  std::uint16_t min;
  std::uint16_t max;
};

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

struct DEC2DProperty;

class FiltersProperty {
 public:
  // A filter backed by four settings, the first key being its enable key.
  class Settings : public FilterSource {
   public:
    Settings(const DEC2DProperty& record, PropertyKey enableKey) : record_(&record), key_(enableKey) {}
    unsigned Enable() const override;
    unsigned Priority() const override;
    unsigned DiameterX() const override;
    unsigned DiameterY() const override;

   private:
    unsigned Byte(int index) const;
    const DEC2DProperty* record_;
    PropertyKey key_;
  };
  // A filter given per call in one option word: enable, priority, diameter x, diameter y (bytes 0-3).
  class DynamicFilters : public FilterSource {
   public:
    explicit DynamicFilters(std::uint32_t word) : word_(word) {}
    unsigned Enable() const override { return word_ & 0xFFu; }
    unsigned Priority() const override { return (word_ >> 8) & 0xFFu; }
    unsigned DiameterX() const override { return (word_ >> 16) & 0xFFu; }
    unsigned DiameterY() const override { return (word_ >> 24) & 0xFFu; }

   private:
    std::uint32_t word_;
  };
};

// The record: one handle word per key, plus the constant words that keep the menu-label searches
// running when every symbology is off. A missing handle reads as 0 (off).
struct DEC2DProperty {
  const PropertyHandle* handle[static_cast<int>(PropertyKey::kCount)];
  bool code39Always;
  bool code128Always;
  bool qrCodeAlways;

  const void* Address(PropertyKey key) const {
    const PropertyHandle* h = handle[static_cast<int>(key)];
    return h != nullptr ? h->CalcAddress() : nullptr;
  }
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
    return *static_cast<const FixedLengthValue*>(p);
  }
};

inline PropertyKey operator+(PropertyKey key, int n) { return static_cast<PropertyKey>(static_cast<int>(key) + n); }

inline unsigned FiltersProperty::Settings::Byte(int index) const {
  const PropertyKey key = key_ + index;
  return index == 0 ? static_cast<unsigned>(record_->Bool(key)) : record_->U8(key);
}
inline unsigned FiltersProperty::Settings::Enable() const { return Byte(0); }
inline unsigned FiltersProperty::Settings::Priority() const { return Byte(1); }
inline unsigned FiltersProperty::Settings::DiameterX() const { return Byte(2); }
inline unsigned FiltersProperty::Settings::DiameterY() const { return Byte(3); }

}  // namespace DEC2DZarn
