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
#include "settings_route.h"

namespace DEC2DZarn {
namespace font_list_test {
namespace {

using zarn_configuration::configuration::font::Enum;

// The settings through the settings record, changed with set commands. The tests start from an
// empty dynamic font list, every classic font off without kinds, and the slots at their factory
// values.
struct Values {
  const OcrSettings& ocr = ocrtest::Settings().ocr;
  const OcrG2SlotSettings& slots = ocrtest::Settings().ocrG2Slots;
  static constexpr const char* kFonts[6] = {"ocrb", "ocra", "ms_gothic", "ms_mincho", "e13b", "dynamic_font"};
  static constexpr const char* kSlots[7] = {"ocrg2_1", "ocrg2_2", "ocrg2_3", "ocrg2_4",
                                            "ocrg2_date", "ocrg2_dot_date", "ocrg2_delivery_slips"};
  Values() {
    DynamicList("[]");
    for (unsigned i = 0; i < 6; ++i) {
      Read(i, false);
      ocrtest::Set(std::string(R"("code":{"ocr":{"character_kind":{")") + kFonts[i] + "\":[]}}}");
    }
  }
  static void DynamicList(const std::string& list) {
    ocrtest::Set(R"("code":{"ocr":{"dynamic_font_list":)" + list + "}}");
  }
  static void Read(unsigned font, bool on) {
    ocrtest::Set(std::string(R"("read":{")") + kFonts[font] + "\":" + ocrtest::OnOff(on) + "}");
  }
  static void Kind(unsigned font, const char* kind) {
    ocrtest::Set(std::string(R"("code":{"ocr":{"character_kind":{")") + kFonts[font] + "\":[\"" + kind + "\"]}}}");
  }
  // Members of slot 1..7's settings.
  static void Slot(int slot, const std::string& members) {
    ocrtest::Set(std::string(R"("code":{"ocrg2":{")") + kSlots[OcrG2SlotIndex(slot)] + "\":{" + members + "}}}");
  }
  // Where a list setting's value lives now.
  template <typename List>
  static const List& At(const SettingRef& ref) {
    return *static_cast<const List*>(ref.Address());
  }
};

using KindList = zarn_configuration::Array<std::int32_t, 64>;

// A family over values the settings tree refuses to hold (an unknown font, counts beyond a list's
// capacity): the registry still reads no further than the lists hold.
struct Unheld {
  zarn_configuration::Array<std::uint32_t, 16> dynamicList{};
  KindList kinds{};
  OcrSettings ocr{};
  Unheld() {
    ocr.dynamicFontList = SettingRef::Constant(&dynamicList);
    ocr.characterKind[0] = SettingRef::Constant(&kinds);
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
  Values::DynamicList(R"(["OCR_B","OCR_A"])");
  ASSERT_TRUE(r.fonts->UpdateDynamicFont());
  EXPECT_EQ(Samples(r.fonts->Dynamic()), Join({Table(OCRBTable::sampleTable, 63), Table(OCRATable::sampleTable, 55)}));
  // Read again at the next refill, nothing kept.
  Values::DynamicList(R"(["ROBOTO","ROCKWELL"])");
  r.fonts->UpdateDynamicFont();
  EXPECT_EQ(Samples(r.fonts->Dynamic()),
            Join({Table(RobotoTable::sampleTable, 55), Table(RockwellTable::sampleTable, 55)}));
  Values::DynamicList(R"(["ROBOTO","ROBOTO"])");
  r.fonts->UpdateDynamicFont();
  EXPECT_EQ(Samples(r.fonts->Dynamic()), Join({Table(RobotoTable::sampleTable, 55), Table(RobotoTable::sampleTable, 55)}));
  Values::DynamicList("[]");
  r.fonts->UpdateDynamicFont();
  EXPECT_EQ(r.fonts->Dynamic().GetCharacterSampleArray().count, 0u);
}

TEST(FontListTest, DynamicListValuesTheTreeRefusesAreBounded) {
  Unheld u;
  OcrG2SlotSettings slots{};
  FontList fonts(u.ocr, slots);
  // A value no font has is passed over.
  u.dynamicList.count = 2;
  u.dynamicList.elements[0] = 77;
  u.dynamicList.elements[1] = Enum::DIGITAL_NUM1;
  fonts.UpdateDynamicFont();
  EXPECT_EQ(Samples(fonts.Dynamic()), Table(DigitalNum1Table::sampleTable, 10));
  // A count beyond the list's capacity reads the 16 entries there are.
  u.dynamicList.count = 1000;
  for (auto& e : u.dynamicList.elements) e = Enum::DIGITAL_NUM2;
  fonts.UpdateDynamicFont();
  EXPECT_EQ(fonts.Dynamic().GetCharacterSampleArray().count, 160u);
  u.kinds.count = 70;  // bounded by the list's capacity
  EXPECT_EQ(FontList::GetFormat(u.ocr, 0).count, 64u);
}

TEST(FontListTest, DynamicEntriesAppendTheListAsItStandsAndStopAtTheCapacity) {
  Registry r;
  // DYNAMIC doubles what is there: 67, 134, 268 ... the refill stops at 2,624, the first kept.
  std::string list = R"(["TIMES_NEW_ROMAN")";
  for (int i = 1; i < 16; ++i) list += R"(,"DYNAMIC")";
  Values::DynamicList(list + "]");
  ASSERT_TRUE(r.fonts->UpdateDynamicFont());
  const auto all = Samples(r.fonts->Dynamic());
  ASSERT_EQ(all.size(), 2624u);
  for (unsigned i = 0; i < all.size(); ++i) ASSERT_EQ(all[i], TimesNewRomanTable::sampleTable[i % 67]) << i;
  // Only DYNAMIC entries, from empty: stays empty.
  std::string dynamics = "[";
  for (int i = 0; i < 16; ++i) dynamics += i == 0 ? R"("DYNAMIC")" : R"(,"DYNAMIC")";
  Values::DynamicList(dynamics + "]");
  r.fonts->UpdateDynamicFont();
  EXPECT_EQ(r.fonts->Dynamic().GetCharacterSampleArray().count, 0u);
  // A slot listing DYNAMIC takes the dynamic font as it stands.
  Values::DynamicList(R"(["OCR_A"])");
  r.fonts->UpdateDynamicFont();
  Values::Slot(3, R"("font_list":["DYNAMIC","DIGITAL_NUM1"])");
  r.fonts->UpdateOCRG2(3);
  EXPECT_EQ(Samples(r.fonts->ReferOCRG2(3)),
            Join({Table(OCRATable::sampleTable, 55), Table(DigitalNum1Table::sampleTable, 10)}));
}

TEST(FontListTest, ClassicSwitchesKindsAndLengthsByFont) {
  Registry r;
  const char* kinds[6] = {"NUMERIC", "ALPHABET", "ALPHABET_NUMERIC", "SIGN", "NUMERIC_SIGN", "ALPHABET_SIGN"};
  for (unsigned i = 0; i < 6; ++i) {
    r.v->Read(i, true);
    r.v->Kind(i, kinds[i]);
  }
  const unsigned classic[] = {0, 1, 2, 3, 4, 40};
  for (unsigned k = 0; k < 6; ++k) {
    EXPECT_TRUE(FontList::IsEnable(r.v->ocr, classic[k])) << classic[k];
    EXPECT_EQ(FontList::GetFormat(r.v->ocr, classic[k]).data, Values::At<KindList>(r.v->ocr.characterKind[k]).elements);
    EXPECT_EQ(FontList::GetFormat(r.v->ocr, classic[k])[0], static_cast<std::int32_t>(k + 1));
    EXPECT_EQ(&FontList::GetFixedLength(r.v->ocr, classic[k]), &r.v->ocr.fixedLength[k]);
  }
  for (unsigned font : {5u, 6u, 39u, 41u, 1000u}) {
    EXPECT_FALSE(FontList::IsEnable(r.v->ocr, font)) << font;
    EXPECT_EQ(FontList::GetFormat(r.v->ocr, font).data,
              Values::At<KindList>(r.v->ocr.characterKind[5]).elements);  // the dynamic font's
    EXPECT_EQ(&FontList::GetFixedLength(r.v->ocr, font), &r.v->ocr.fixedLength[5]);
  }
  r.v->Read(1, false);  // read at the call
  EXPECT_FALSE(FontList::IsEnable(r.v->ocr, 1));
}

TEST(FontListTest, SlotRuleAndReadsAtEachCall) {
  Registry r;
  const char* lists[7] = {"DOTCHAR2", "DOTCHAR3", "DOTCHAR4", "DOTCHAR5", "CABRION_LIGHT_NUM", "WIN_PRODUCT_KEY", "IDS_CAD1"};
  for (int s = 1; s <= 7; ++s) {
    Values::Slot(s, "\"negative\":true,\"max_character_width_100per_height\":" + std::to_string(100 + s) +
                        ",\"unknown_character\":" + std::to_string('0' + s) + ",\"font_list\":[\"" + lists[s - 1] +
                        "\"]" + (s < 7 ? ",\"is_dot\":true" : ""));
  }
  for (int s : {-1, 0, 1, 6, 7, 8, 100}) {
    const int own = s >= 1 && s <= 6 ? s : 7;
    EXPECT_EQ(GetOCRG2MaxCharacterWidth(r.v->slots, s), 100 + own) << s;
    EXPECT_EQ(GetOCRG2UnknownCharacter(r.v->slots, s), '0' + own) << s;
    EXPECT_TRUE(GetOCRG2Negative(r.v->slots, s)) << s;
    EXPECT_EQ(GetOCRG2IsDot(r.v->slots, s), own != 7) << s;  // slot 7 has no is_dot
    EXPECT_EQ(&r.fonts->ReferOCRG2(s), &r.fonts->ReferOCRG2(own)) << s;
    EXPECT_EQ(FontList::GetOCRG2FontList(r.v->slots, s).data,
              Values::At<OcrG2FontListValue>(r.v->slots.fontList[own - 1]).elements)
        << s;
    EXPECT_EQ(FontList::GetOCRG2FontList(r.v->slots, s)[0], static_cast<std::uint32_t>(27 + own)) << s;
  }
  EXPECT_NE(&r.fonts->ReferOCRG2(1), &r.fonts->ReferOCRG2(2));
  // Changed between calls: the next call sees it.
  Values::Slot(7, R"("max_character_width_100per_height":55,"negative":false)");
  EXPECT_EQ(GetOCRG2MaxCharacterWidth(r.v->slots, 0), 55);
  EXPECT_FALSE(GetOCRG2Negative(r.v->slots, 8));
  r.fonts->UpdateOCRG2(8);
  EXPECT_EQ(Samples(r.fonts->ReferOCRG2(7)), Samples(*r.fonts->Font(34)));
  Values::Slot(7, R"("font_list":["E_13B"])");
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
  ocrtest::FactorySettings();
  const DecoderSettings& settings = ocrtest::Settings();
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
