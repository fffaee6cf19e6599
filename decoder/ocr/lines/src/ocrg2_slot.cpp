#include "ocr/ocrg2_slot.h"

namespace DEC2DZarn {

namespace {

bool B(const SettingRef* refs, int slot) { return refs[OcrG2SlotIndex(slot)].Bool(); }
int I(const SettingRef* refs, int slot) { return refs[OcrG2SlotIndex(slot)].Get<std::int32_t>(); }
char C(const SettingRef* refs, int slot) { return static_cast<char>(refs[OcrG2SlotIndex(slot)].Get<std::int8_t>()); }

// The view points straight at the elements held by the setting, so it must not outlive them. T and
// N have to match the type the setting was stored with, because the cast from its address is
// unchecked.
template <typename T, unsigned N>
VirtualArray<const T> InPlace(const SettingRef& ref) {
  const auto* list = static_cast<const zarn_configuration::Array<T, N>*>(ref.Address());
  if (list == nullptr) return VirtualArray<const T>{nullptr, 0};
  // The stored count is capped at the capacity: with N = 64, a count of 70 gives a view of 64
  // elements.
  return VirtualArray<const T>{list->elements, list->count < N ? list->count : N};
}

}  // namespace

bool GetOCRG2Read(const OcrG2SlotSettings& s, int slot) { return B(s.read, slot); }
const SettingRef& GetOCRG2FixedLength(const OcrG2SlotSettings& s, int slot) {
  return s.fixedLength[OcrG2SlotIndex(slot)];
}
char GetOCRG2UnknownCharacter(const OcrG2SlotSettings& s, int slot) { return C(s.unknownCharacter, slot); }
char GetOCRG2SpaceCharacter(const OcrG2SlotSettings& s, int slot) { return C(s.spaceCharacter, slot); }
// The isDot array has its own length, kIsDotCount. The index is compared first, so a slot beyond
// it answers false without touching the array.
bool GetOCRG2IsDot(const OcrG2SlotSettings& s, int slot) {
  const unsigned i = OcrG2SlotIndex(slot);
  return i < OcrG2SlotSettings::kIsDotCount && s.isDot[i].Bool();
}
bool GetOCRG2EnableSmallCharacters(const OcrG2SlotSettings& s, int slot) { return B(s.enableSmallCharacters, slot); }
bool GetOCRG2EnableUpperDownerSearch(const OcrG2SlotSettings& s, int slot) {
  return B(s.enableUpperDownerSearch, slot);
}
bool GetOCRG2Reverse(const OcrG2SlotSettings& s, int slot) { return B(s.reverse, slot); }
bool GetOCRG2BothDirections(const OcrG2SlotSettings& s, int slot) { return B(s.bothDirections, slot); }
bool GetOCRG2Negative(const OcrG2SlotSettings& s, int slot) { return B(s.negative, slot); }
bool GetOCRG2BothPositiveNegative(const OcrG2SlotSettings& s, int slot) { return B(s.bothPositiveNegative, slot); }
bool GetOCRG2InsertSpace(const OcrG2SlotSettings& s, int slot) { return B(s.insertSpace, slot); }
int GetOCRG2SpaceDistance(const OcrG2SlotSettings& s, int slot) { return I(s.spaceDistance, slot); }
int GetOCRG2SeparateDistanceLeft(const OcrG2SlotSettings& s, int slot) { return I(s.separateDistanceLeft, slot); }
int GetOCRG2SeparateDistanceRight(const OcrG2SlotSettings& s, int slot) { return I(s.separateDistanceRight, slot); }
int GetOCRG2MinCharacter(const OcrG2SlotSettings& s, int slot) { return I(s.minCharacter, slot); }
int GetOCRG2MaxCharacterWidth(const OcrG2SlotSettings& s, int slot) { return I(s.maxCharacterWidth, slot); }
bool GetOCRG2FastMode(const OcrG2SlotSettings& s, int slot) { return B(s.fastMode, slot); }
bool GetOCRG2EnableFormatList(const OcrG2SlotSettings& s, int slot) { return B(s.enableFormatList, slot); }
bool GetOCRG2EnableSmartReading(const OcrG2SlotSettings& s, int slot) { return B(s.enableSmartReading, slot); }
bool GetOCRG2CheckBarcode(const OcrG2SlotSettings& s, int slot) { return B(s.checkBarcode, slot); }
bool GetOCRG2SplitUnderline(const OcrG2SlotSettings& s, int slot) { return B(s.splitUnderline, slot); }

VirtualArray<const OcrG2CharacterList> GetOCRG2CharacterList(const OcrG2SlotSettings& s, int slot) {
  return InPlace<OcrG2CharacterList, 64>(s.characterList[OcrG2SlotIndex(slot)]);
}
VirtualArray<const OcrG2CharacterList> GetOCRG2FormatList(const OcrG2SlotSettings& s, int slot) {
  return InPlace<OcrG2CharacterList, 64>(s.formatList[OcrG2SlotIndex(slot)]);
}
VirtualArray<const std::uint32_t> GetOCRG2FontList(const OcrG2SlotSettings& s, int slot) {
  return InPlace<std::uint32_t, 33>(s.fontList[OcrG2SlotIndex(slot)]);
}

// An index past the end falls back to the last entry: with 5 entries, k = 9 returns entry 4. An
// empty list has no last entry, so it returns null, which callers must check for.
const OcrG2CharacterList* GetOCRG2CharacterEntry(const OcrG2SlotSettings& s, int slot, unsigned k) {
  const VirtualArray<const OcrG2CharacterList> list = GetOCRG2CharacterList(s, slot);
  if (list.count == 0) return nullptr;
  return &list[k < list.count ? k : list.count - 1];
}

}  // namespace DEC2DZarn
