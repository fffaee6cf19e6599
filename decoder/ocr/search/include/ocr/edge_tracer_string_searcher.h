// The OCR G2 edge-tracer string search: from one edge seed that no decoder took it fits the text
// line, cuts it into character regions, reads them with the dynamic font of every enabled OCR G2
// slot whose fast mode is off, and labels the best reading that passes the slot's checks. Its
// tables lie over the decoder handle's scratch area from the first byte; nothing is allocated.
#pragma once

#include <cstdint>

#include "core/containers.h"
#include "core/decoded_label.h"
#include "core/decoder_settings.h"
#include "core/edge_tracer.h"
#include "core/value_types.h"
#include "engine/ocr_interfaces.h"
#include "ocr/character_reading.h"
#include "ocr/character_regions.h"
#include "ocr/date_extraction.h"
#include "ocr/dynamic_font.h"
#include "ocr/ocrg2_slot.h"
#include "ocr/result_checks.h"
#include "ocr/search_line.h"
#include "ocr/string_search_records.h"

namespace DEC2DZarn {

// The slots' dynamic fonts as the font registry keeps them.
class OCRG2FontSource {
 public:
  // Refills slot 1..7's font from its font list; false when it has none.
  virtual bool UpdateOCRG2(int slot) = 0;
  virtual const DynamicFont& ReferOCRG2(int slot) const = 0;

 protected:
  ~OCRG2FontSource() = default;
};

// One OCR G2 slot's settings (slots outside 1..6 are slot 7): the slot's view of the decoder's
// OCR G2 slot settings, each read at the moment of use.
class OCRG2SlotSettings {
 public:
  OCRG2SlotSettings(const OcrG2SlotSettings& slots, int slot);
  int Slot() const { return slot_; }
  bool Read() const { return GetOCRG2Read(slots_, slot_); }
  bool FastMode() const { return GetOCRG2FastMode(slots_, slot_); }
  bool IsDot() const { return GetOCRG2IsDot(slots_, slot_); }
  bool Reverse() const { return GetOCRG2Reverse(slots_, slot_); }
  bool BothDirections() const { return GetOCRG2BothDirections(slots_, slot_); }
  bool Negative() const { return GetOCRG2Negative(slots_, slot_); }
  bool BothPositiveNegative() const { return GetOCRG2BothPositiveNegative(slots_, slot_); }
  bool InsertSpace() const { return GetOCRG2InsertSpace(slots_, slot_); }
  int SpaceDistance() const { return GetOCRG2SpaceDistance(slots_, slot_); }
  int SeparateLeft() const { return GetOCRG2SeparateDistanceLeft(slots_, slot_); }
  int SeparateRight() const { return GetOCRG2SeparateDistanceRight(slots_, slot_); }
  int MinCharacter() const { return GetOCRG2MinCharacter(slots_, slot_); }
  bool SmallCharacters() const { return GetOCRG2EnableSmallCharacters(slots_, slot_); }
  bool UpperDownerSearch() const { return GetOCRG2EnableUpperDownerSearch(slots_, slot_); }
  char SpaceCharacter() const { return GetOCRG2SpaceCharacter(slots_, slot_); }
  char UnknownCharacter() const { return GetOCRG2UnknownCharacter(slots_, slot_); }
  int MaxCharacterWidth() const { return GetOCRG2MaxCharacterWidth(slots_, slot_); }
  bool EnableFormatList() const { return GetOCRG2EnableFormatList(slots_, slot_); }
  bool SmartReading() const { return GetOCRG2EnableSmartReading(slots_, slot_); }
  bool CheckBarcode() const { return GetOCRG2CheckBarcode(slots_, slot_); }
  bool SplitUnderline() const { return GetOCRG2SplitUnderline(slots_, slot_); }
  CharacterReading::LengthChecker FixedLength() const;
  const CharacterReading::CharacterLists& CharacterList() const;
  const CharacterReading::CharacterLists& FormatList() const;
  // The font list: a count and up to 33 font numbers.
  unsigned FontCount() const;
  int FontAt(unsigned i) const;

 private:
  const OcrG2SlotSettings& slots_;
  int slot_;
};

class EdgeTracerStringSearcher final : public StringSearcher, public StringSearcherRecords {
 public:
  using Tables = StringSearchTables<CharacterAndCorrelation>;
  using Reading = StackInterface<CharacterAndRegionAndRange>;
  using Regions = StackInterface<RegionAndRange>;
  static constexpr unsigned kPasses = 4;

  // Lays the tables over area from its first byte; a too small area leaves the searcher refusing
  // every seed.
  EdgeTracerStringSearcher(const DecoderSettings& settings, VirtualArray<unsigned char>& area, OCRG2FontSource& fonts);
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
  // One slot's reading of one polarity; endSearch: the whole search ends with no label (the
  // regions could not be cut, or they are a row of bars).
  bool ReadSlot(const GrayImage& image, bool vertical, bool negative, const OCRG2SlotSettings& s, int h,
                const Line& line, const EdgeTracer& seed, const Regions& regions, const DynamicFont& font,
                SlotResult& result, bool& endSearch) const;
  DateFormatProperty DateFormat() const { return DateFormatOf(dates_); }

 public:
  // The date-format settings as the date extraction takes them.
  static DateFormatProperty DateFormatOf(const DateFormatSettings& dates);
  // Whether a line's character regions, taken as cells, already look like a row of bars (the
  // bar-code test of a reading); cells is the work stack, left empty.
  static bool RegionsLookLikeBars(bool vertical, bool fromOtherPolarity, const Regions& regions, Reading& cells);
  // Whether a region of the line reaches the search's margin along it: the line may go on past the
  // frame's edge.
  static bool RegionsReachMargin(const GrayImage& image, bool vertical, const Regions& regions);

 private:

  // Copies: they name the record's settings, which outlive the handle the searcher was built from.
  OcrG2SlotSettings slots_;
  OcrG2SharedSettings shared_;
  DateFormatSettings dates_;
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
