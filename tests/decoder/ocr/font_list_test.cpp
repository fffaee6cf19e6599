// The font registry and the OCR G2 slot settings: fonts by index, dynamic fonts refilled from
// their lists in list and table order, the slot rule (0 and 8 are slot 7) and reads at each call.
#include "ocr/font_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/dec2d_property.h"
#include "core/decoder_settings_record.h"
#include "ocr/font_tables.h"
#include "ocr/ocrg2_slot.h"
#include "settings/settings.h"

namespace DEC2DZarn {
namespace font_list_test {
namespace {

using zarn_configuration::configuration::font::Enum;

// Settings backed by local values a test changes between calls.
struct Values {
  zarn_configuration::Array<std::uint32_t, 16> dynamicList{};
  zarn_configuration::Array<std::uint32_t, 33> slotLists[7]{};
  zarn_configuration::Array<std::int32_t, 64> kinds[6]{};
  FixedLengthNode lengths[6]{};
  std::uint8_t reads[6]{};
  std::uint8_t slotBools[7]{};
  std::int32_t slotInts[7]{};
  std::int8_t slotChars[7]{};
  OcrSettings ocr{};
  OcrG2SlotSettings slots{};

  Values() {
    ocr.dynamicFontList = SettingRef::Constant(&dynamicList);
    for (unsigned i = 0; i < 6; ++i) {
      ocr.read[i] = SettingRef::Constant(&reads[i]);
      ocr.characterKind[i] = SettingRef::Constant(&kinds[i]);
      ocr.fixedLength[i] = SettingRef::Constant(&lengths[i]);
    }
    for (unsigned i = 0; i < 7; ++i) {
      slots.fontList[i] = SettingRef::Constant(&slotLists[i]);
      slots.negative[i] = SettingRef::Constant(&slotBools[i]);
      slots.maxCharacterWidth[i] = SettingRef::Constant(&slotInts[i]);
      slots.unknownCharacter[i] = SettingRef::Constant(&slotChars[i]);
      if (i < 6) slots.isDot[i] = SettingRef::Constant(&slotBools[i]);
    }
  }
  template <unsigned N>
  static void Set(zarn_configuration::Array<std::uint32_t, N>& list, std::vector<Enum> fonts) {
    list.count = static_cast<unsigned>(fonts.size());
    for (unsigned i = 0; i < fonts.size(); ++i) list.elements[i] = fonts[i];
  }
};

struct Registry {
  std::unique_ptr<Values> v = std::make_unique<Values>();
  std::unique_ptr<FontList> fonts = std::make_unique<FontList>(v->ocr, v->slots);
};

std::vector<const CharacterSample*> Samples(const CharacterFont& font) {
  const auto a = font.GetCharacterSampleArray();
  return std::vector<const CharacterSample*>(a.data, a.data + a.count);
}

std::vector<const CharacterSample*> Table(const CharacterSample* const* table, unsigned count) {
  return std::vector<const CharacterSample*>(table, table + count);
}

std::vector<const CharacterSample*> Join(std::vector<std::vector<const CharacterSample*>> parts) {
  std::vector<const CharacterSample*> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

TEST(FontListTest, EveryIndexHasItsFontAndTable) {
  Registry r;
  const struct {
    unsigned index;
    const CharacterSample* const* table;
    unsigned count;
  } cases[] = {{0, OCRBTable::sampleTable, 63},           {1, OCRATable::sampleTable, 55},
               {2, MSGothicTable::sampleTable, 63},       {3, MSMinchoTable::sampleTable, 61},
               {4, MICRE13BTable::sampleTable, 14},       {5, DeliverySlipsNumTable::sampleTable, 10},
               {14, TimesNewRomanTable::sampleTable, 67}, {26, RockwellTable::sampleTable, 55},
               {33, WinProductKeyTable::sampleTable, 27}, {38, DigitalNum1Table::sampleTable, 10},
               {39, DigitalNum2Table::sampleTable, 10}};
  for (const auto& c : cases) {
    ASSERT_NE(r.fonts->Font(c.index), nullptr) << c.index;
    EXPECT_EQ(Samples(*r.fonts->Font(c.index)), Table(c.table, c.count)) << c.index;
  }
  unsigned total = 0;
  for (unsigned i = 0; i < 40; ++i) total += r.fonts->Font(i)->GetCharacterSampleArray().count;
  EXPECT_EQ(total, 1765u);
  EXPECT_EQ(r.fonts->Font(40), &r.fonts->Dynamic());
  EXPECT_EQ(r.fonts->Font(41), nullptr);
  EXPECT_TRUE(r.fonts->Font(4)->IsSupportBlockSymbolReading());
  EXPECT_EQ(r.fonts->Dynamic().GetCharacterSampleArray().count, 0u);  // empty until refilled
}

TEST(FontListTest, DynamicFontRefillsInListThenTableOrder) {
  Registry r;
  Values::Set(r.v->dynamicList, {Enum::OCR_B, Enum::OCR_A});
  ASSERT_TRUE(r.fonts->UpdateDynamicFont());
  EXPECT_EQ(Samples(r.fonts->Dynamic()), Join({Table(OCRBTable::sampleTable, 63), Table(OCRATable::sampleTable, 55)}));
  // Read again at the next refill, nothing kept.
  Values::Set(r.v->dynamicList, {Enum::ROBOTO, Enum::ROCKWELL});
  r.fonts->UpdateDynamicFont();
  EXPECT_EQ(Samples(r.fonts->Dynamic()),
            Join({Table(RobotoTable::sampleTable, 55), Table(RockwellTable::sampleTable, 55)}));
  Values::Set(r.v->dynamicList, {Enum::ROBOTO, Enum::ROBOTO});
  r.fonts->UpdateDynamicFont();
  EXPECT_EQ(Samples(r.fonts->Dynamic()), Join({Table(RobotoTable::sampleTable, 55), Table(RobotoTable::sampleTable, 55)}));
  Values::Set(r.v->dynamicList, {});
  r.fonts->UpdateDynamicFont();
  EXPECT_EQ(r.fonts->Dynamic().GetCharacterSampleArray().count, 0u);
  // A value no font has is passed over.
  r.v->dynamicList.count = 2;
  r.v->dynamicList.elements[0] = 77;
  r.v->dynamicList.elements[1] = Enum::DIGITAL_NUM1;
  r.fonts->UpdateDynamicFont();
  EXPECT_EQ(Samples(r.fonts->Dynamic()), Table(DigitalNum1Table::sampleTable, 10));
  // A count beyond the list's capacity reads the 16 entries there are.
  Values::Set(r.v->dynamicList, std::vector<Enum>(16, Enum::DIGITAL_NUM2));
  r.v->dynamicList.count = 1000;
  r.fonts->UpdateDynamicFont();
  EXPECT_EQ(r.fonts->Dynamic().GetCharacterSampleArray().count, 160u);
}

TEST(FontListTest, DynamicEntriesAppendTheListAsItStandsAndStopAtTheCapacity) {
  Registry r;
  // DYNAMIC doubles what is there: 67, 134, 268 ... the refill stops at 2,624, the first kept.
  std::vector<Enum> list(16, Enum::DYNAMIC);
  list[0] = Enum::TIMES_NEW_ROMAN;
  Values::Set(r.v->dynamicList, list);
  ASSERT_TRUE(r.fonts->UpdateDynamicFont());
  const auto all = Samples(r.fonts->Dynamic());
  ASSERT_EQ(all.size(), 2624u);
  for (unsigned i = 0; i < all.size(); ++i) ASSERT_EQ(all[i], TimesNewRomanTable::sampleTable[i % 67]) << i;
  // Only DYNAMIC entries, from empty: stays empty.
  Values::Set(r.v->dynamicList, std::vector<Enum>(16, Enum::DYNAMIC));
  r.fonts->UpdateDynamicFont();
  EXPECT_EQ(r.fonts->Dynamic().GetCharacterSampleArray().count, 0u);
  // A slot listing DYNAMIC takes the dynamic font as it stands.
  Values::Set(r.v->dynamicList, {Enum::OCR_A});
  r.fonts->UpdateDynamicFont();
  Values::Set(r.v->slotLists[2], {Enum::DYNAMIC, Enum::DIGITAL_NUM1});
  r.fonts->UpdateOCRG2(3);
  EXPECT_EQ(Samples(r.fonts->ReferOCRG2(3)),
            Join({Table(OCRATable::sampleTable, 55), Table(DigitalNum1Table::sampleTable, 10)}));
}

TEST(FontListTest, ClassicSwitchesKindsAndLengthsByFont) {
  Registry r;
  for (unsigned i = 0; i < 6; ++i) {
    r.v->reads[i] = 1;
    r.v->kinds[i].count = 1;
    r.v->kinds[i].elements[0] = static_cast<std::int32_t>(i + 1);
  }
  const unsigned classic[] = {0, 1, 2, 3, 4, 40};
  for (unsigned k = 0; k < 6; ++k) {
    EXPECT_TRUE(FontList::IsEnable(r.v->ocr, classic[k])) << classic[k];
    EXPECT_EQ(FontList::GetFormat(r.v->ocr, classic[k]).data, r.v->kinds[k].elements);
    EXPECT_EQ(&FontList::GetFixedLength(r.v->ocr, classic[k]), &r.v->ocr.fixedLength[k]);
  }
  for (unsigned font : {5u, 6u, 39u, 41u, 1000u}) {
    EXPECT_FALSE(FontList::IsEnable(r.v->ocr, font)) << font;
    EXPECT_EQ(FontList::GetFormat(r.v->ocr, font).data, r.v->kinds[5].elements);  // the dynamic font's
    EXPECT_EQ(&FontList::GetFixedLength(r.v->ocr, font), &r.v->ocr.fixedLength[5]);
  }
  r.v->reads[1] = 0;  // read at the call
  EXPECT_FALSE(FontList::IsEnable(r.v->ocr, 1));
  r.v->kinds[0].count = 70;  // bounded by the list's capacity
  EXPECT_EQ(FontList::GetFormat(r.v->ocr, 0).count, 64u);
}

TEST(FontListTest, SlotRuleAndReadsAtEachCall) {
  Registry r;
  for (int s = 1; s <= 7; ++s) {
    r.v->slotBools[s - 1] = 1;
    r.v->slotInts[s - 1] = 100 + s;
    r.v->slotChars[s - 1] = static_cast<std::int8_t>('0' + s);
    Values::Set(r.v->slotLists[s - 1], {static_cast<Enum>(27 + s)});
  }
  for (int s : {-1, 0, 1, 6, 7, 8, 100}) {
    const int own = s >= 1 && s <= 6 ? s : 7;
    EXPECT_EQ(GetOCRG2MaxCharacterWidth(r.v->slots, s), 100 + own) << s;
    EXPECT_EQ(GetOCRG2UnknownCharacter(r.v->slots, s), '0' + own) << s;
    EXPECT_TRUE(GetOCRG2Negative(r.v->slots, s)) << s;
    EXPECT_EQ(GetOCRG2IsDot(r.v->slots, s), own != 7) << s;  // slot 7 has no is_dot
    EXPECT_EQ(&r.fonts->ReferOCRG2(s), &r.fonts->ReferOCRG2(own)) << s;
    EXPECT_EQ(FontList::GetOCRG2FontList(r.v->slots, s).data, r.v->slotLists[own - 1].elements) << s;
  }
  EXPECT_NE(&r.fonts->ReferOCRG2(1), &r.fonts->ReferOCRG2(2));
  // Changed between calls: the next call sees it.
  r.v->slotInts[6] = 55;
  r.v->slotBools[6] = 0;
  EXPECT_EQ(GetOCRG2MaxCharacterWidth(r.v->slots, 0), 55);
  EXPECT_FALSE(GetOCRG2Negative(r.v->slots, 8));
  r.fonts->UpdateOCRG2(8);
  EXPECT_EQ(Samples(r.fonts->ReferOCRG2(7)), Samples(*r.fonts->Font(34)));
  Values::Set(r.v->slotLists[6], {Enum::E_13B});
  r.fonts->UpdateOCRG2(0);
  EXPECT_EQ(Samples(r.fonts->ReferOCRG2(7)), Table(MICRE13BTable::sampleTable, 14));
  // An unbacked setting reads as nothing.
  OcrG2SlotSettings none{};
  EXPECT_EQ(GetOCRG2FontList(none, 1).count, 0u);
  EXPECT_EQ(GetOCRG2CharacterEntry(none, 1, 0), nullptr);
}

// The factory font lists, as the settings tree holds them: the slots' dynamic fonts in list and
// table order.
TEST(FontListTest, FactorySlotListsFillTheSlotFonts) {
  const DEC2DProperty record(zarn_configuration::Root());
  const DecoderSettings settings = DecoderSettingsFromRecord(&record);
  auto fonts = std::make_unique<FontList>(settings.ocr, settings.ocrG2Slots);
  const unsigned want[8] = {0, 1384, 1384, 1384, 1384, 1395, 203, 73};
  for (int slot = 1; slot <= 7; ++slot) {
    ASSERT_TRUE(fonts->UpdateOCRG2(slot));
    const auto list = GetOCRG2FontList(settings.ocrG2Slots, slot);
    std::vector<const CharacterSample*> expected;
    for (unsigned i = 0; i < list.count; ++i) {
      const auto s = Samples(*fonts->Font(list[i]));
      expected.insert(expected.end(), s.begin(), s.end());
    }
    EXPECT_EQ(Samples(fonts->ReferOCRG2(slot)).size(), want[slot]) << slot;
    EXPECT_EQ(Samples(fonts->ReferOCRG2(slot)), expected) << slot;
  }
  EXPECT_EQ(GetOCRG2FontList(settings.ocrG2Slots, 7)[0], static_cast<std::uint32_t>(Enum::MS_GOTHIC));
  EXPECT_FALSE(GetOCRG2IsDot(settings.ocrG2Slots, 7));
  EXPECT_FALSE(FontList::IsEnable(settings.ocr, Enum::DELIVERY_SLIPS_NUM));
  // The factory dynamic font: OCR-B then OCR-A.
  fonts->UpdateDynamicFont();
  EXPECT_EQ(Samples(fonts->Dynamic()), Join({Table(OCRBTable::sampleTable, 63), Table(OCRATable::sampleTable, 55)}));
}

}  // namespace
}  // namespace font_list_test
}  // namespace DEC2DZarn
