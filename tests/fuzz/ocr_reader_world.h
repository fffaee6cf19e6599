// The reading half of the OCR line targets: a font registry, a string reader and a multi-font
// reader over a scratch area, with every setting they read held in the world so that an input can
// set it.
#pragma once

#include <cstdint>
#include <vector>

#include "core/decoded_label.h"
#include "fuzz_support.h"
#include "ocr/multi_font_reader.h"
#include "ocr/ocrg2_slot.h"
#include "ocr/string_reader.h"

namespace fuzz {

using namespace DEC2DZarn;

// The constructor hands out addresses of this object's own members as settings, so an input
// changes a setting by writing the field. For the same reason a world should stay where it was
// built and not be copied.
struct OcrReaderWorld {
  std::uint8_t reads[6]{};
  zarn_configuration::Array<std::int32_t, 64> kinds[6]{};
  FixedLengthNode lengths[6]{};
  zarn_configuration::Array<std::uint32_t, 16> dynamicList{};
  zarn_configuration::Array<std::uint32_t, 33> slotLists[7]{};
  OcrG2CharacterLists characters[7]{};
  std::uint8_t negative[7]{}, both[7]{}, insertSpace[7]{}, filter[3] = {}, diameter = 4, priority = 1;
  std::int8_t unknown = '?', space = '_';
  std::uint8_t on = 1;
  OcrSettings ocr{};
  OcrG2SlotSettings slots{};
  // Must be declared before scratch, whose initialiser takes its address; members are initialised
  // in declaration order. The size stands in both lines and has to agree.
  std::vector<unsigned char> area = std::vector<unsigned char>(300000);
  SharedMemoryDistributor scratch = SharedMemoryDistributor::Over(VirtualArray<unsigned char>{area.data(), 300000});
  FontList* fonts;
  StringReader* strings;
  MultiFontLineReader* reader;
  OcrReaderWorld() {
    for (unsigned i = 0; i < 6; ++i) {
      ocr.read[i] = SettingRef::Constant(&reads[i]);
      ocr.characterKind[i] = SettingRef::Constant(&kinds[i]);
      ocr.fixedLength[i] = SettingRef::Constant(&lengths[i]);
      // Only the upper limit is set here; the node's other members keep their initial values.
      lengths[i].max = 200;
    }
    ocr.dynamicFontList = SettingRef::Constant(&dynamicList);
    dynamicList.count = 2;
    dynamicList.elements[0] = 0;
    dynamicList.elements[1] = 40;  // the list as it stands so far
    // Both switches share one byte, so clearing it turns the two off together.
    ocr.showCharacterRegion = ocr.showAllAccuracy = SettingRef::Constant(&on);
    ocr.blackBoldEnable = SettingRef::Constant(&filter[0]);
    ocr.whiteBoldEnable = SettingRef::Constant(&filter[1]);
    ocr.movingAverageEnable = SettingRef::Constant(&filter[2]);
    // One byte serves all three diameters; an input cannot set them apart.
    ocr.blackBoldDiameterX = ocr.whiteBoldDiameterY = ocr.movingAverageDiameterX = SettingRef::Constant(&diameter);
    ocr.blackBoldPriority = SettingRef::Constant(&priority);
    for (unsigned i = 0; i < 7; ++i) {
      slots.fontList[i] = SettingRef::Constant(&slotLists[i]);
      slots.characterList[i] = SettingRef::Constant(&characters[i]);
      slots.negative[i] = SettingRef::Constant(&negative[i]);
      slots.bothPositiveNegative[i] = SettingRef::Constant(&both[i]);
      slots.insertSpace[i] = SettingRef::Constant(&insertSpace[i]);
      // The unknown and space characters are shared by all seven slots, while the fields above
      // have one entry a slot.
      slots.unknownCharacter[i] = SettingRef::Constant(&unknown);
      slots.spaceCharacter[i] = SettingRef::Constant(&space);
      slotLists[i].count = 2;
      slotLists[i].elements[0] = i;
      // Slot 0 lists 0 and 6, slot 6 lists 6 and 12.
      slotLists[i].elements[1] = 6 + i;
      characters[i].count = 2;
      const char* a = "0123456789ABCDEF";
      const char* b = "XYZ <";
      // The count is both the write position and the length, and relies on starting at zero from
      // the braces on the member. The first list ends with 16 codes, the second with 5, the space
      // included.
      for (unsigned k = 0; a[k] != 0; ++k) characters[i].elements[0].codes[characters[i].elements[0].count++] = a[k];
      for (unsigned k = 0; b[k] != 0; ++k) characters[i].elements[1].codes[characters[i].elements[1].count++] = b[k];
    }
    // Built in this order because each reader takes the objects made before it.
    fonts = new FontList(ocr, slots);
    strings = new StringReader(scratch, ocr, slots, *fonts);
    reader = new MultiFontLineReader(scratch, *strings, ocr);
    // Checked once here, so a scratch area too small for the readers stops the target before any
    // input is read.
    FUZZ_CHECK(strings->Ready() && reader->Ready(), "a reader found no room in the scratch area");
  }

  // The multi-font reader over the lines: a label it reads holds one character at least and fits.
  void ReadLabel(const GrayImage& image, const VirtualArray<const StringLine>& lines, bool gaussian) {
    // Static, so it outlives the call and is reused by the next; it is examined only when Start
    // reports a label.
    static DecodedLabel label;
    if (reader->Start(image, lines, gaussian, label)) {
      FUZZ_CHECK(label.DataLength() >= 1 && label.DataLength() <= DecodedLabel::kDataCapacity,
                 "a label read empty or past its capacity");
    }
  }

  // The OCR G2 reading of one slot: never more character details than characters.
  void ReadSlot(const GrayImage& image, const VirtualArray<const StringLine>& lines, int slot, bool gaussian) {
    // Fresh buffers for each call: up to 300 characters and 128 detail records, both viewed in
    // place by the stacks.
    char text[300];
    auto stack = StackInterface<char>::Over(text, 300);
    CharacterOptionalData records[128];
    auto details = StackInterface<CharacterOptionalData>::Over(records, 128);
    // Starts false on each call, so no polarity carries over from an earlier slot.
    bool lastNegative = false;
    if (strings->StartForOCRG2(image, lines, slot, gaussian, lastNegative, &details, stack)) {
      FUZZ_CHECK(details.Count() <= stack.Count(), "more character details than characters");
    }
  }
};


}  // namespace fuzz
