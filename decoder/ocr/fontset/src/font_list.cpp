/*
 * Builds the table of fonts around one shared correlation engine and copies sample pointers into
 * the dynamic fonts on request. Because the fonts share that engine, the results of one reading
 * last only until another font is started. The dynamic fonts start empty and change only through
 * the update methods, so an update has to come before a reading that should follow the current
 * settings. The static functions need no registry and read straight from the settings passed to
 * them.
 */
#include "ocr/font_list.h"

#include "ocr/font_tables.h"
#include "ocr/ocrg2_slot.h"

namespace DEC2DZarn {

namespace {

// The settings arrays of the classic readings are in this order.
int ClassicSlot(unsigned font) {
  // Fonts 0 to 4 keep their number, 40 becomes 5, and the rest give -1. The callers treat -1
  // differently: IsEnable reports off, while kinds and lengths fall back to entry 5.
  switch (font) {
    case 0: case 1: case 2: case 3: case 4: return static_cast<int>(font);
    case 40: return 5;
    default: return -1;
  }
}

}  // namespace

// Members are built in the order the class declares them, so the engine and the sample storage
// must stay declared ahead of the fonts that refer to them. Both settings objects are held by
// reference and must outlive the registry. The position in the tables_ list fixes the font index:
// the first entry is font 5, the second 6, the last 39, so an entry inserted in the middle
// renumbers those after it.
FontList::FontList(const OcrSettings& ocr, const OcrG2SlotSettings& slots)
    : ocr_(ocr),
      slots_(slots),
      engine_(),
      ocrb_(engine_),
      ocra_(engine_),
      msGothic_(engine_),
      msMincho_(engine_),
      e13b_(engine_),
      tables_{
          {engine_, DeliverySlipsNumTable::sampleTable, DeliverySlipsNumTable::count},
          {engine_, ArialTable::sampleTable, ArialTable::count},
          {engine_, CenturyTable::sampleTable, CenturyTable::count},
          {engine_, CenturyGothicTable::sampleTable, CenturyGothicTable::count},
          {engine_, ConsolasTable::sampleTable, ConsolasTable::count},
          {engine_, RobotoTable::sampleTable, RobotoTable::count},
          {engine_, RobotoMonoTable::sampleTable, RobotoMonoTable::count},
          {engine_, SanfranciscoTable::sampleTable, SanfranciscoTable::count},
          {engine_, SanfranciscoMonoTable::sampleTable, SanfranciscoMonoTable::count},
          {engine_, TimesNewRomanTable::sampleTable, TimesNewRomanTable::count},
          {engine_, VerdanaTable::sampleTable, VerdanaTable::count},
          {engine_, HGPKyoukasyotaiTable::sampleTable, HGPKyoukasyotaiTable::count},
          {engine_, YuGothicTable::sampleTable, YuGothicTable::count},
          {engine_, YuMinchoTable::sampleTable, YuMinchoTable::count},
          {engine_, HotPrintNumTable::sampleTable, HotPrintNumTable::count},
          {engine_, BatangTable::sampleTable, BatangTable::count},
          {engine_, DFKaiSBTable::sampleTable, DFKaiSBTable::count},
          {engine_, HGMaruGothicMPROTable::sampleTable, HGMaruGothicMPROTable::count},
          {engine_, DotumTable::sampleTable, DotumTable::count},
          {engine_, GaramondTable::sampleTable, GaramondTable::count},
          {engine_, CambriaTable::sampleTable, CambriaTable::count},
          {engine_, RockwellTable::sampleTable, RockwellTable::count},
          {engine_, DotCharTable::sampleTable, DotCharTable::count},
          {engine_, DotChar2Table::sampleTable, DotChar2Table::count},
          {engine_, DotChar3Table::sampleTable, DotChar3Table::count},
          {engine_, DotChar4Table::sampleTable, DotChar4Table::count},
          {engine_, DotChar5Table::sampleTable, DotChar5Table::count},
          {engine_, CabrionLightNumTable::sampleTable, CabrionLightNumTable::count},
          {engine_, WinProductKeyTable::sampleTable, WinProductKeyTable::count},
          {engine_, IDSCAD1Table::sampleTable, IDSCAD1Table::count},
          {engine_, IDSCAD2Table::sampleTable, IDSCAD2Table::count},
          {engine_, LongBoldGothicTable::sampleTable, LongBoldGothicTable::count},
          {engine_, TicketCondensedTable::sampleTable, TicketCondensedTable::count},
          {engine_, DigitalNum1Table::sampleTable, DigitalNum1Table::count},
          {engine_, DigitalNum2Table::sampleTable, DigitalNum2Table::count}},
      dynamicStorage_(),
      slotStorage_(),
      dynamic_(engine_, StackInterface<const CharacterSample*>::Over(dynamicStorage_, kDynamicCapacity), true),
      slotFonts_{
          {engine_, StackInterface<const CharacterSample*>::Over(slotStorage_[0], kDynamicCapacity), false},
          {engine_, StackInterface<const CharacterSample*>::Over(slotStorage_[1], kDynamicCapacity), false},
          {engine_, StackInterface<const CharacterSample*>::Over(slotStorage_[2], kDynamicCapacity), false},
          {engine_, StackInterface<const CharacterSample*>::Over(slotStorage_[3], kDynamicCapacity), false},
          {engine_, StackInterface<const CharacterSample*>::Over(slotStorage_[4], kDynamicCapacity), false},
          {engine_, StackInterface<const CharacterSample*>::Over(slotStorage_[5], kDynamicCapacity), false},
          {engine_, StackInterface<const CharacterSample*>::Over(slotStorage_[6], kDynamicCapacity), false}},
      fonts_() {
  fonts_[0] = &ocrb_;
  fonts_[1] = &ocra_;
  fonts_[2] = &msGothic_;
  fonts_[3] = &msMincho_;
  fonts_[4] = &e13b_;
  // tables_[0] becomes font 5 and tables_[34] font 39, which leaves 40 for the dynamic font. The
  // slot fonts are not entered, so no font list can name them.
  for (unsigned i = 0; i < kTableFonts; ++i) fonts_[5 + i] = &tables_[i];
  fonts_[40] = &dynamic_;
}

bool FontList::IsEnable(const OcrSettings& ocr, unsigned font) {
  const int k = ClassicSlot(font);
  // The test of k must come first, since -1 would index before the array.
  return k >= 0 && ocr.read[k].Bool();
}

// Returns a view into the settings, not a copy. Without a list the view is empty, and a stored
// count above the array's size is cut, so 70 is treated as 64.
VirtualArray<const std::int32_t> FontList::GetFormat(const OcrSettings& ocr, unsigned font) {
  const int k = ClassicSlot(font);
  const auto* list =
      static_cast<const zarn_configuration::Array<std::int32_t, 64>*>(ocr.characterKind[k >= 0 ? k : 5].Address());
  if (list == nullptr) return VirtualArray<const std::int32_t>{nullptr, 0};
  return VirtualArray<const std::int32_t>{list->elements, list->count < 64 ? list->count : 64};
}

const SettingRef& FontList::GetFixedLength(const OcrSettings& ocr, unsigned font) {
  const int k = ClassicSlot(font);
  return ocr.fixedLength[k >= 0 ? k : 5];
}

// The namespace qualifier is needed: without it the name would find this member and call itself
// without end.
VirtualArray<const std::uint32_t> FontList::GetOCRG2FontList(const OcrG2SlotSettings& slots, int slot) {
  return DEC2DZarn::GetOCRG2FontList(slots, slot);
}

// The samples are those of the last UpdateOCRG2 for the slot; nothing is refilled here.
const DynamicFont& FontList::ReferOCRG2(int slot) const { return slotFonts_[OcrG2SlotIndex(slot)]; }

// Clears the font before reading the list, so an empty list leaves it empty. Only pointers are
// copied; the samples stay in their tables. Fonts are not checked for duplicates: a list naming
// font 6 twice adds its samples twice.
void FontList::Refill(DynamicFont& font, const VirtualArray<const std::uint32_t>& list) {
  StackInterface<const CharacterSample*>& stack = font.Samples();
  stack.Clear();
  for (unsigned i = 0; i < list.count; ++i) {
    const CharacterFont* source = Font(list[i]);
    if (source == nullptr) continue;  // no such font: a value the tree should never hold
    // Taken as it stands now: a list naming the font being refilled appends what it holds so far.
    const VirtualArray<const CharacterSample* const> samples = source->GetCharacterSampleArray();
    // The count was taken before the first push, so a font appended to itself does not grow its
    // own loop. For font 40 with the list 6, 40 the samples of 6 end up in it twice; with 40, 6
    // the font is still empty at its own turn and they appear once.
    for (unsigned k = 0; k < samples.count; ++k) {
      // A failed push means the stack is full, so the whole refill ends here, and later fonts in
      // the list contribute nothing.
      if (!stack.Push(samples[k])) return;
    }
  }
}

// A missing list gives an empty view, which empties the font instead of keeping its former
// samples. The count is cut to the 16 entries the array holds.
bool FontList::UpdateDynamicFont() {
  const auto* list = static_cast<const zarn_configuration::Array<std::uint32_t, 16>*>(ocr_.dynamicFontList.Address());
  VirtualArray<const std::uint32_t> view{nullptr, 0};
  if (list != nullptr) view = VirtualArray<const std::uint32_t>{list->elements, list->count < 16 ? list->count : 16};
  Refill(dynamic_, view);
  return true;
}

// The font is chosen by the same index function as in ReferOCRG2, so both reach the same font for
// a given slot number. If the slot's list names font 40, it receives what the dynamic font holds
// at this moment, so UpdateDynamicFont has to run earlier for current samples.
bool FontList::UpdateOCRG2(int slot) {
  Refill(slotFonts_[OcrG2SlotIndex(slot)], DEC2DZarn::GetOCRG2FontList(slots_, slot));
  return true;
}

}  // namespace DEC2DZarn
