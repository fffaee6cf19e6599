// The OCR G2 edge-tracer string search: from one edge seed that no decoder took it fits the text
// line, cuts it into character regions, reads them with the dynamic font of every enabled OCR G2
// slot whose fast mode is off, and labels the best reading that passes the slot's checks. Its
// tables lie over the decoder handle's scratch area from the first byte; nothing is allocated.
#pragma once

#include <cstdint>

#include "core/containers.h"
#include "core/dec2d_property.h"
#include "core/decoded_label.h"
#include "core/edge_tracer.h"
#include "core/value_types.h"
#include "engine/ocr_interfaces.h"
#include "ocr/character_reading.h"
#include "ocr/character_regions.h"
#include "ocr/date_extraction.h"
#include "ocr/dynamic_font.h"
#include "ocr/result_checks.h"
#include "ocr/search_line.h"
#include "ocr/string_search_records.h"

namespace DEC2DZarn {

// The slots' dynamic fonts as the font registry keeps them.
class OCRG2FontSource {
 public:
  // Refills slot 1..7's font from its font list; false when it has none.
  virtual bool UpdateOCRG2(const DEC2DProperty& property, int slot) = 0;
  virtual const DynamicFont& ReferOCRG2(int slot) const = 0;

 protected:
  ~OCRG2FontSource() = default;
};

// One OCR G2 slot's settings, read at the moment of use (slots outside 1..6 are slot 7).
class OCRG2SlotSettings {
 public:
  OCRG2SlotSettings(const DEC2DProperty& property, int slot);
  int Slot() const { return slot_; }
  bool Read() const { return Flag(h_.read); }
  bool FastMode() const { return Flag(h_.fastMode); }
  bool IsDot() const { return Flag(h_.isDot); }
  bool Reverse() const { return Flag(h_.reverse); }
  bool BothDirections() const { return Flag(h_.bothDirections); }
  bool Negative() const { return Flag(h_.negative); }
  bool BothPositiveNegative() const { return Flag(h_.bothPositiveNegative); }
  bool InsertSpace() const { return Flag(h_.insertSpace); }
  int SpaceDistance() const { return Int(h_.spaceDistance); }
  int SeparateLeft() const { return Int(h_.separateLeft); }
  int SeparateRight() const { return Int(h_.separateRight); }
  int MinCharacter() const { return Int(h_.minCharacter); }
  bool SmallCharacters() const { return Flag(h_.small); }
  bool UpperDownerSearch() const { return Flag(h_.upperDowner); }
  char SpaceCharacter() const { return Byte(h_.spaceCharacter); }
  char UnknownCharacter() const { return Byte(h_.unknownCharacter); }
  int MaxCharacterWidth() const { return Int(h_.maxWidth); }
  bool EnableFormatList() const { return Flag(h_.enableFormatList); }
  bool SmartReading() const { return Flag(h_.smart); }
  bool CheckBarcode() const { return Flag(h_.checkBarcode); }
  bool SplitUnderline() const { return Flag(h_.splitUnderline); }
  CharacterReading::LengthChecker FixedLength() const;
  const CharacterReading::CharacterLists& CharacterList() const { return Lists(h_.characterList); }
  const CharacterReading::CharacterLists& FormatList() const { return Lists(h_.formatList); }
  // The font list: a count and up to 33 font numbers.
  unsigned FontCount() const;
  int FontAt(unsigned i) const;

 private:
  struct Handles {
    const Handle *read, *fastMode, *isDot, *fixedLength, *characterList, *fontList, *reverse, *bothDirections,
        *negative, *bothPositiveNegative, *insertSpace, *spaceDistance, *separateLeft, *separateRight, *minCharacter,
        *small, *upperDowner, *spaceCharacter, *unknownCharacter, *maxWidth, *enableFormatList, *formatList, *smart,
        *checkBarcode, *splitUnderline;
  };
  template <class Group>
  static Handles Of(const Group& g);
  static bool Flag(const Handle* h) { return h != nullptr && ReadSetting<std::uint8_t>(h) != 0; }
  static int Int(const Handle* h) { return h != nullptr ? ReadSetting<std::int32_t>(h) : 0; }
  static char Byte(const Handle* h) { return h != nullptr ? static_cast<char>(ReadSetting<std::int8_t>(h)) : 0; }
  static const CharacterReading::CharacterLists& Lists(const Handle* h);

  int slot_;
  Handles h_;
};

class EdgeTracerStringSearcher final : public StringSearcher, public StringSearcherRecords {
 public:
  using Tables = StringSearchTables<CharacterAndCorrelation>;
  using Reading = StackInterface<CharacterAndRegionAndRange>;
  using Regions = StackInterface<RegionAndRange>;
  static constexpr unsigned kPasses = 4;

  // Lays the tables over area from its first byte; a too small area leaves the searcher refusing
  // every seed.
  EdgeTracerStringSearcher(const DEC2DProperty& property, VirtualArray<unsigned char>& area, OCRG2FontSource& fonts);
  EdgeTracerStringSearcher(const EdgeTracerStringSearcher&) = delete;
  EdgeTracerStringSearcher& operator=(const EdgeTracerStringSearcher&) = delete;

  void Initialize() override;
  bool Start(int pass, const GrayImage& image, const EdgeTracer& seed, bool vertical, bool dot, unsigned step,
             DecodedLabel& label) const override;
  bool StartPart(int pass, const GrayImage& image, const EdgeTracer& seed, bool vertical, bool dot,
                 DecodedLabel& label) const;
  void OnStart() const;
  static int CalcAverageCorrelation(const Reading& reading);
  int CheckResult(int slot, const Reading& reading) const;

  bool Laid() const { return laid_; }
  unsigned UsedBytes() const { return tables_.usedBytes; }
  // The per-character data of the last label (for tests and the JSON form).
  const StackInterface<CharacterOptionalData>& Characters() const { return tables_.characters; }

 private:
  struct PreviousLines {
    PreviousLine entries[kPositions];
    unsigned count;
  };
  struct SlotResult {
    bool valid;
    int average;
    Reading stack;
  };
  bool Participates(const OCRG2SlotSettings& s, bool dot) const;
  // Regions, height and splits of one polarity into table; false when it has none.
  bool PolarityRegions(const GrayImage& image, bool vertical, bool negative, const OCRG2SlotSettings& s, int h,
                       const Line& line, int seedPos, Regions& table, int& height) const;
  bool ReadSlot(const GrayImage& image, bool vertical, bool negative, const OCRG2SlotSettings& s, int h,
                const Line& line, const EdgeTracer& seed, const Regions& regions, const DynamicFont& font,
                SlotResult& result, bool& cutFailed) const;
  DateFormatProperty DateFormat() const { return DateFormatOf(property_); }

 public:
  // The date-format settings group as the date extraction takes it.
  static DateFormatProperty DateFormatOf(const DEC2DProperty& property);

 private:

  const DEC2DProperty& property_;
  OCRG2FontSource& fonts_;
  mutable Tables tables_;
  bool laid_ = false;
  mutable EdgeTracer walkers_[2]{};
  mutable EdgeTracer startWalker_{};
  mutable PreviousLines previous_[kPasses]{};
  mutable std::uint32_t nextId_ = 0;
  mutable EdgeTracerAndDirection* activeSlots_[kTracers]{};
};

}  // namespace DEC2DZarn
