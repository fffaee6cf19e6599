// The OCR G2 slots: slot 1-4 the free slots, 5 the date, 6 the dot-printed date, 7 the delivery
// slips. Every slot-indexed read takes 0 and numbers above 7 as slot 7. Each getter reads the
// current bank at the call; nothing is kept.
#pragma once

#include <cstdint>

#include "core/containers.h"
#include "core/decoder_settings.h"
#include "settings/values.h"

namespace DEC2DZarn {

constexpr int kOcrG2Slots = 7;

// The array index of a slot number: 1..6 their own, anything else the delivery slips.
inline unsigned OcrG2SlotIndex(int slot) { return slot >= 1 && slot <= 6 ? static_cast<unsigned>(slot - 1) : 6u; }

using OcrG2CharacterList = zarn_configuration::string_t<64>;
using OcrG2CharacterLists = zarn_configuration::Array<OcrG2CharacterList, 64>;
using OcrG2FontListValue = zarn_configuration::Array<std::uint32_t, 33>;

bool GetOCRG2Read(const OcrG2SlotSettings& s, int slot);
const SettingRef& GetOCRG2FixedLength(const OcrG2SlotSettings& s, int slot);
char GetOCRG2UnknownCharacter(const OcrG2SlotSettings& s, int slot);
char GetOCRG2SpaceCharacter(const OcrG2SlotSettings& s, int slot);
bool GetOCRG2IsDot(const OcrG2SlotSettings& s, int slot);  // false for slot 7 and outside 1..6
bool GetOCRG2EnableSmallCharacters(const OcrG2SlotSettings& s, int slot);
bool GetOCRG2EnableUpperDownerSearch(const OcrG2SlotSettings& s, int slot);
bool GetOCRG2Reverse(const OcrG2SlotSettings& s, int slot);
bool GetOCRG2BothDirections(const OcrG2SlotSettings& s, int slot);
bool GetOCRG2Negative(const OcrG2SlotSettings& s, int slot);
bool GetOCRG2BothPositiveNegative(const OcrG2SlotSettings& s, int slot);
bool GetOCRG2InsertSpace(const OcrG2SlotSettings& s, int slot);
int GetOCRG2SpaceDistance(const OcrG2SlotSettings& s, int slot);
int GetOCRG2SeparateDistanceLeft(const OcrG2SlotSettings& s, int slot);
int GetOCRG2SeparateDistanceRight(const OcrG2SlotSettings& s, int slot);
int GetOCRG2MinCharacter(const OcrG2SlotSettings& s, int slot);
int GetOCRG2MaxCharacterWidth(const OcrG2SlotSettings& s, int slot);
bool GetOCRG2FastMode(const OcrG2SlotSettings& s, int slot);
bool GetOCRG2EnableFormatList(const OcrG2SlotSettings& s, int slot);
bool GetOCRG2EnableSmartReading(const OcrG2SlotSettings& s, int slot);
bool GetOCRG2CheckBarcode(const OcrG2SlotSettings& s, int slot);
bool GetOCRG2SplitUnderline(const OcrG2SlotSettings& s, int slot);

// The list settings, read in place: an empty view when no setting backs them; counts bounded by
// the lists' capacities.
VirtualArray<const OcrG2CharacterList> GetOCRG2CharacterList(const OcrG2SlotSettings& s, int slot);
VirtualArray<const OcrG2CharacterList> GetOCRG2FormatList(const OcrG2SlotSettings& s, int slot);
VirtualArray<const std::uint32_t> GetOCRG2FontList(const OcrG2SlotSettings& s, int slot);

// The allowed characters of position k of a slot: entry k, the last one past the list's end; null
// when the list is empty.
const OcrG2CharacterList* GetOCRG2CharacterEntry(const OcrG2SlotSettings& s, int slot, unsigned k);

}  // namespace DEC2DZarn
