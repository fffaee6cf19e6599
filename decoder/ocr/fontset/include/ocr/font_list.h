// The font registry: every font of the OCR by its index (0-39 the static fonts, 40 the dynamic
// font), the classic fonts' switches, kinds and lengths, and the dynamic fonts of the dynamic-font
// setting and of the seven OCR G2 slots, refilled from their font lists at each use.
#pragma once

#include <cstdint>

#include "core/containers.h"
#include "core/decoder_settings.h"
#include "ocr/character_correlation.h"
#include "ocr/classic_fonts.h"
#include "ocr/dynamic_font.h"
#include "ocr/static_font.h"
#include "settings/enumerations.h"

namespace DEC2DZarn {

class FontList {
 public:
  using FontIndex = zarn_configuration::configuration::font::Enum;
  static constexpr unsigned kFonts = 41;
  static constexpr unsigned kTableFonts = 35;  // indexes 5..39
  static constexpr unsigned kDynamicCapacity = CalcCharacterCorrelation::kCapacity;

  FontList(const OcrSettings& ocr, const OcrG2SlotSettings& slots);
  FontList(const FontList&) = delete;
  FontList& operator=(const FontList&) = delete;

  // The font of an index; null past the table.
  const CharacterFont* Font(unsigned index) const { return index < kFonts ? fonts_[index] : nullptr; }
  CalcCharacterCorrelation& Engine() { return engine_; }

  // The classic readings' settings of a font; the switch is off for every font but OCR-B, OCR-A,
  // MS Gothic, MS Mincho, E-13B and the dynamic font, whose kinds and lengths the others share.
  static bool IsEnable(const OcrSettings& ocr, unsigned font);
  static VirtualArray<const std::int32_t> GetFormat(const OcrSettings& ocr, unsigned font);
  static const SettingRef& GetFixedLength(const OcrSettings& ocr, unsigned font);
  static VirtualArray<const std::uint32_t> GetOCRG2FontList(const OcrG2SlotSettings& slots, int slot);

  // The dynamic font of a slot: 1..6 their own, anything else slot 7's.
  const DynamicFont& ReferOCRG2(int slot) const;
  const DynamicFont& Dynamic() const { return dynamic_; }

  // Refills from /code/ocr/dynamic_font_list, or from a slot's font_list: list order, then each
  // font's table order; the first kDynamicCapacity samples are kept. Always true.
  bool UpdateDynamicFont();
  bool UpdateOCRG2(int slot);

  const OcrSettings& Settings() const { return ocr_; }
  const OcrG2SlotSettings& SlotSettings() const { return slots_; }

 private:
  void Refill(DynamicFont& font, const VirtualArray<const std::uint32_t>& list);

  const OcrSettings& ocr_;
  const OcrG2SlotSettings& slots_;
  CalcCharacterCorrelation engine_;
  OCRB ocrb_;
  OCRA ocra_;
  MSGothic msGothic_;
  MSMincho msMincho_;
  MICRE13B e13b_;
  TableFont tables_[kTableFonts];
  const CharacterSample* dynamicStorage_[kDynamicCapacity];
  const CharacterSample* slotStorage_[7][kDynamicCapacity];
  DynamicFont dynamic_;
  DynamicFont slotFonts_[7];
  const CharacterFont* fonts_[kFonts];
};

}  // namespace DEC2DZarn
