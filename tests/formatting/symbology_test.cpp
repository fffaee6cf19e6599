/*
 * Checks the symbology objects against the settings tree they read: a test writes a setting
 * through the fixture helpers, then asks an object for the value and expects the change at once.
 * The objects and the tree are shared by the tests, so the fixture resets the settings before each
 * one. Covered are the lookup by identifier, the prefix, suffix and length answers with their fill
 * values, a table that pairs accessors with their settings and looks for crosstalk, and the rules
 * that decide when an object counts as enabled.
 */
#include "formatting/symbology.h"

#include <functional>
#include <set>

#include "formatting_fixture.h"

namespace symbology_test {

namespace {

using fmt_test::ResetSettings;
using fmt_test::Set;
using fmt_test::SetText;
using fmt_test::T;

// Holds a reference to the shared symbology objects, not copies, so an address returned by
// GetSymbology can be compared with the address of a member of s.
class SymbologyTest : public ::testing::Test {
 protected:
  // The tests write into the shared settings and do not undo it, so a test may rely on factory
  // values only because of this reset.
  void SetUp() override { ResetSettings(); }
  SymbologyObjects& s = Symbologies();
};

// Walks the identifier range and then pins single numbers to single objects. The walk alone would
// not notice two objects registered under each other's numbers; the address comparisons further
// down do, for the numbers they name.
TEST_F(SymbologyTest, RegistryHoldsExactlyTheRegisteredNumbers) {
  // The identifiers below 99 that must give a null pointer. The list has 14 entries and the loop
  // asks for 0 to 98, so 99 - 14 = 85 objects remain, the count expected after the loop. A newly
  // registered symbology needs its number taken out here and the count raised.
  const std::set<int> none = {0, 1, 2, 3, 4, 41, 60, 61, 62, 79, 89, 90, 93, 94};
  int registered = 0;
  for (int id = 0; id < 99; ++id) {
    Symbology* object = Symbology::GetSymbology(static_cast<SymbologyIdentifier>(id));
    // Checks both directions at once: a listed number that has an object fails, and so does an
    // unlisted number without one. The id is printed because the comparison itself shows only two
    // booleans.
    EXPECT_EQ(object == nullptr, none.count(id) == 1) << id;
    registered += object != nullptr;
  }
  EXPECT_EQ(registered, 85);
  // The first number past the range, and the largest that fits in one byte, must also answer null
  // and not read beyond the registered objects.
  EXPECT_EQ(Symbology::GetSymbology(static_cast<SymbologyIdentifier>(99)), nullptr);
  EXPECT_EQ(Symbology::GetSymbology(static_cast<SymbologyIdentifier>(255)), nullptr);
  // From here the address matters, not just that some object is there: 59 must be the very
  // qrSymbol whose accessors the other tests ask.
  EXPECT_EQ(Symbology::GetSymbology(static_cast<SymbologyIdentifier>(59)), &s.qrSymbol);
  EXPECT_EQ(Symbology::GetSymbology(static_cast<SymbologyIdentifier>(13)), &s.ean13Symbol);
  EXPECT_EQ(Symbology::GetSymbology(static_cast<SymbologyIdentifier>(57)), &s.compositeSymbol);
  EXPECT_EQ(Symbology::GetSymbology(static_cast<SymbologyIdentifier>(73)), &s.upceAddonSymbol);
  EXPECT_EQ(Symbology::GetSymbology(static_cast<SymbologyIdentifier>(96)), &s.paymentHandlingSymbology);
  EXPECT_TRUE(s.qrSymbol.Is2DCode());
  EXPECT_FALSE(s.code128Symbol.Is2DCode());
  EXPECT_TRUE(s.ocrbSymbology.IsMachineReadable());
  EXPECT_FALSE(s.upcaSymbol.IsMachineReadable());
}

TEST_F(SymbologyTest, PrefixAndSuffixTexts) {
  // The text calls fill exactly four bytes and write no terminator. Unused places hold 0xFF, so
  // "AB" gives 41 42 FF FF, and a reader has to stop at the first 0xFF or after four bytes.
  unsigned char bytes[4];
  SetText(T().string.code39.prefix, "AB");
  s.code39Symbol.GetPrefixCharacter(bytes);
  EXPECT_EQ(std::vector<unsigned char>(bytes, bytes + 4), (std::vector<unsigned char>{0x41, 0x42, 0xFF, 0xFF}));
  // A character above one byte keeps just its low byte in this form: 0x20AC comes out as 0xAC.
  // With four characters set there is no 0xFF fill left to mark the end.
  SetText(T().string.code39.suffix, std::vector<unsigned>{0x20AC, 'x', 'y', 'z'});
  s.code39Symbol.GetSuffixCharacter(bytes);
  EXPECT_EQ(std::vector<unsigned char>(bytes, bytes + 4), (std::vector<unsigned char>{0xAC, 'x', 'y', 'z'}));
  // The overload that takes an identifier and fills DecodeDataByte elements must follow the same
  // layout: the second character of "AB" is at index 1 and the last place holds the 0xFF fill.
  DecodeDataByte chars[4];
  s.code39Symbol.GetPrefixCharacter(SYMBOLOGY_ID_CODE39, chars);
  EXPECT_EQ(chars[1].value, 0x42u);
  EXPECT_EQ(chars[3].value, 0xFFu);
  SetText(T().string.code39.prefix, "");
  s.code39Symbol.GetPrefixCharacter(bytes);
  EXPECT_EQ(std::vector<unsigned char>(bytes, bytes + 4), (std::vector<unsigned char>(4, 0xFF)));

  // DataBar takes its texts by identifier; without one there is none.
  SetText(T().string.gs1_databar.prefix, "S");
  // One DataBar object serves three identifiers, each with texts of its own in the settings. The
  // three texts differ, so an answer taken from the wrong variant shows up: 35 must give S, 36 L,
  // and 37 the suffix E.
  SetText(T().string.gs1_databar_limited.prefix, "L");
  SetText(T().string.gs1_databar_expanded.suffix, "E");
  s.gs1DatabarSymbol.GetPrefixCharacter(static_cast<SymbologyIdentifier>(35), bytes);
  EXPECT_EQ(bytes[0], 'S');
  s.gs1DatabarSymbol.GetPrefixCharacter(static_cast<SymbologyIdentifier>(36), bytes);
  EXPECT_EQ(bytes[0], 'L');
  s.gs1DatabarSymbol.GetSuffixCharacter(static_cast<SymbologyIdentifier>(37), bytes);
  EXPECT_EQ(bytes[0], 'E');
  // Without an identifier the object cannot tell which variant is meant, so it gives four fill
  // bytes although prefixes are set for two variants.
  s.gs1DatabarSymbol.GetPrefixCharacter(bytes);
  EXPECT_EQ(std::vector<unsigned char>(bytes, bytes + 4), (std::vector<unsigned char>(4, 0xFF)));
  // An identifier that is not one of the DataBar variants used above is treated like a missing one
  // and gets the fill, not the text of the variant asked for last.
  s.gs1DatabarSymbol.GetPrefixCharacter(static_cast<SymbologyIdentifier>(40), bytes);
  EXPECT_EQ(bytes[0], 0xFF);
}

TEST_F(SymbologyTest, Lengths) {
  // 0xFFFF in the maximum stands for no limit and is reported as 0. The neighbouring value 0xFFFE
  // is an ordinary length and must come back unchanged, which shows that only the one value is
  // converted.
  Set(T().fixed_length.code39.range.max, 0xFFFF);
  EXPECT_EQ(s.code39Symbol.GetMaxLength(), 0);
  Set(T().fixed_length.code39.range.max, 0xFFFE);
  EXPECT_EQ(s.code39Symbol.GetMaxLength(), 0xFFFE);
  Set(T().fixed_length.code39.range.min, 7);
  EXPECT_EQ(s.code39Symbol.GetMinLength(), 7);
  // For fixed lengths the answer for "none" is 0xFFFF, not 0 as for the maximum, so callers must
  // not test both in the same way.
  EXPECT_EQ(s.code39Symbol.GetFixedLength(0), 0xFFFF);
  // The list is edited in place through the reference that Get returns. Both parts are needed:
  // elements holds the length, and count says how many entries are valid. With count 1 and 12 in
  // the first entry, index 0 gives 12 and index 1 still gives 0xFFFF.
  auto& fix = const_cast<zarn_configuration::Array<unsigned short, 16u>&>(T().fixed_length.code39.fix.Get());
  fix.count = 1;
  fix.elements[0] = 12;
  EXPECT_EQ(s.code39Symbol.GetFixedLength(0), 12);
  EXPECT_EQ(s.code39Symbol.GetFixedLength(1), 0xFFFF);
  // UPC-A has neither a length range nor a list of fixed lengths to offer, and answers with the
  // same "none" values: 0 for the range ends, 0xFFFF for a fixed length.
  EXPECT_EQ(s.upcaSymbol.GetMinLength(), 0);
  EXPECT_EQ(s.upcaSymbol.GetMaxLength(), 0);
  EXPECT_EQ(s.upcaSymbol.GetFixedLength(0), 0xFFFF);
  // The DataBar object takes its minimum from the expanded variant's setting, although it serves
  // the other variants too.
  Set(T().fixed_length.gs1_databar_expanded.range.min, 9);
  EXPECT_EQ(s.gs1DatabarSymbol.GetMinLength(), 9);

  // Filled with x in all four places so that a missing terminator would show: EXPECT_STREQ matches
  // only if the call writes three characters and the closing zero. A caller's buffer therefore
  // needs four bytes.
  char code[4] = {'x', 'x', 'x', 'x'};
  s.qrSymbol.GetCommandCodeDB(code);
  EXPECT_STREQ(code, "DBJ");
  s.gs1128Symbol.GetCommandCodeDC(code);
  EXPECT_STREQ(code, "DCC");
  // These two objects have no DA code and must leave the buffer as it was. It has no terminator,
  // so the comparison is given the length 4.
  char untouched[4] = {'x', 'y', 'z', 'w'};
  s.upcaSymbol.GetCommandCodeDA(untouched);
  s.ocrbSymbology.GetCommandCodeDA(untouched);
  EXPECT_EQ(std::string(untouched, 4), "xyzw");
}

// Every accessor reads its own setting: each is written with a value no other accessor sees.
TEST_F(SymbologyTest, EveryAccessorReadsItsSetting) {
  auto& t = T();
  // Settings of different types and accessors with different return types fit one table because
  // both sides go through unsigned: write converts to the setting's type, and read converts a bool
  // or an enumeration back.
  struct Row {
    char const* name;
    std::function<void(unsigned)> write;
    std::function<unsigned()> read;
  };
  // Makes the writer for a boolean setting, where any nonzero number means true. The inner lambda
  // keeps a reference to the handle in the settings tree, not to a local copy, so it stays usable
  // after this call returns. The handle must therefore be passed as an lvalue, as t's members are.
  auto flag = [](auto const& h) { return [&h](unsigned v) { Set(h, v != 0); }; };
  // The same for settings that hold a number or an enumeration, where the number is passed on as
  // it is.
  auto value = [](auto const& h) { return [&h](unsigned v) { Set(h, v); }; };
  // The name is what a failure prints, so it should be unique. The setting does not always sit in
  // the group its object suggests: forced3, two line, bind and split are asked of the EAN-13
  // object but written under japan_book_code. A new accessor needs a row here, both to be tested
  // and to be watched while the other rows change.
  std::vector<Row> rows = {
      {"upca lead", flag(t.code.upc_a.transmit_leading_digit), [&] { return s.upcaSymbol.GetLeadingDigitTransmission(); }},
      {"upca check", flag(t.code.upc_a.transmit_check_digit), [&] { return s.upcaSymbol.GetCheckDigitTransmission(); }},
      {"upca add2", flag(t.read.upc_a_addon2), [&] { return s.upcaAddonSymbol.GetAdd2Enable(); }},
      {"upca add5", flag(t.read.upc_a_addon5), [&] { return s.upcaAddonSymbol.GetAdd5Enable(); }},
      {"upce", flag(t.read.upc_e), [&] { return s.upceSymbol.GetUpceEnable(); }},
      {"upce1", flag(t.read.upc_e1), [&] { return s.upceSymbol.GetUpcE1Enable(); }},
      {"upce lead", flag(t.code.upc_e.transmit_leading_digit), [&] { return s.upceSymbol.GetLeadingDigitTransmission(); }},
      {"upce check", flag(t.code.upc_e.transmit_check_digit), [&] { return s.upceSymbol.GetCheckDigitTransmission(); }},
      {"upce as a", flag(t.code.upc_e.transmit_as_upc_a), [&] { return s.upceSymbol.GetUpcaConversion(); }},
      {"upce add2", flag(t.read.upc_e_addon2), [&] { return s.upceAddonSymbol.GetUpceAdd2Enable(); }},
      {"upce add5", flag(t.read.upc_e_addon5), [&] { return s.upceAddonSymbol.GetUpceAdd5Enable(); }},
      {"upce1 add2", flag(t.read.upc_e1_addon2), [&] { return s.upceAddonSymbol.GetUpcE1Add2Enable(); }},
      {"upce1 add5", flag(t.read.upc_e1_addon5), [&] { return s.upceAddonSymbol.GetUpcE1Add5Enable(); }},
      {"ean13 check", flag(t.code.ean13.transmit_check_digit), [&] { return s.ean13Symbol.GetCheckDigitTransmission(); }},
      {"isbn", value(t.code.ean13.enable_isbn), [&] { return s.ean13Symbol.GetIsbnConversion(); }},
      {"issn", value(t.code.ean13.enable_issn), [&] { return s.ean13Symbol.GetIssnConversion(); }},
      {"ismn", value(t.code.ean13.enable_ismn), [&] { return s.ean13Symbol.GetIsmnConversion(); }},
      {"forced1", flag(t.code.ean13.enable_forced_addon1), [&] { return s.ean13Symbol.GetForcedAddonReading1(); }},
      {"forced2", flag(t.code.ean13.enable_forced_addon2), [&] { return s.ean13Symbol.GetForcedAddonReading2(); }},
      {"forced3", flag(t.readable_medium.japan_book_code.magazine_code.enable), [&] { return s.ean13Symbol.GetForcedAddonReading3(); }},
      {"two line", flag(t.readable_medium.japan_book_code.double_isbn_code.enable), [&] { return s.ean13Symbol.GetTwoLineBookCodeEnable(); }},
      {"bind", flag(t.readable_medium.japan_book_code.double_isbn_code.bind), [&] { return s.ean13Symbol.GetTwoLineBookCodeConcatenation(); }},
      {"split", flag(t.readable_medium.japan_book_code.double_isbn_code.split_binding_data), [&] { return s.ean13Symbol.GetTwoLineBookCodeSeparatorComma(); }},
      {"ean13 add2", flag(t.read.ean13_addon2), [&] { return s.ean13AddonSymbol.GetAdd2Enable(); }},
      {"ean13 add5", flag(t.read.ean13_addon5), [&] { return s.ean13AddonSymbol.GetAdd5Enable(); }},
      {"ean8 check", flag(t.code.ean8.transmit_check_digit), [&] { return s.ean8Symbol.GetCheckDigitTransmission(); }},
      {"ean8 add2", flag(t.read.ean8_addon2), [&] { return s.ean8AddonSymbol.GetAdd2Enable(); }},
      {"ean8 add5", flag(t.read.ean8_addon5), [&] { return s.ean8AddonSymbol.GetAdd5Enable(); }},
      {"c39 ascii", value(t.code.code39.enable_full_ascii), [&] { return s.code39Symbol.GetFullAsciiConversion(); }},
      {"c39 pharm", value(t.code.code39.enable_italian_pharmaceutical), [&] { return s.code39Symbol.GetItPharmConversion(); }},
      {"c39 verify", flag(t.code.code39.check_check_digit), [&] { return s.code39Symbol.GetCheckDigitVerification(); }},
      {"c39 check", flag(t.code.code39.transmit_check_digit), [&] { return s.code39Symbol.GetCheckDigitTransmission(); }},
      {"c39 stsp", flag(t.code.code39.transmit_start_stop), [&] { return s.code39Symbol.GetSTSPTransmission(); }},
      {"c39 a", flag(t.code.code39.transmit_a_for_italian_pharmaceutical), [&] { return s.code39Symbol.GetLeadingDigitTransmissionForItPharm(); }},
      {"c39 concat", flag(t.code.code39.concatenation), [&] { return s.code39Symbol.GetConcatenation(); }},
      {"cb verify", flag(t.code.codabar.check_check_digit), [&] { return s.codabarSymbol.GetCheckDigitVerification(); }},
      {"cb check", flag(t.code.codabar.transmit_check_digit), [&] { return s.codabarSymbol.GetCheckDigitTransmission(); }},
      {"cb space", flag(t.code.codabar.space_insertion), [&] { return s.codabarSymbol.GetSpaceInsertion(); }},
      {"cb stsp", value(t.code.codabar.transmit_start_and_stop), [&] { return s.codabarSymbol.GetSTSPTransmission(); }},
      {"cb gap", flag(t.code.codabar.intercharacter_gap_check), [&] { return s.codabarSymbol.GetInterCharacterGapCheck(); }},
      {"cb type", value(t.code.codabar.check_digit_type), [&] { return s.codabarSymbol.GetCheckDigitType(); }},
      {"cb 7dr", value(t.code.codabar.check_digit_7dr_character_table), [&] { return s.codabarSymbol.GetCD7DRCharacterTable(); }},
      {"cb 7dsr", value(t.code.codabar.check_digit_7dsr_character_table), [&] { return s.codabarSymbol.GetCD7DSRCharacterTable(); }},
      {"cb 9dr", value(t.code.codabar.check_digit_9dr_character_table), [&] { return s.codabarSymbol.GetCD9DRCharacterTable(); }},
      {"cb 9dsr", value(t.code.codabar.check_digit_9dsr_character_table), [&] { return s.codabarSymbol.GetCD9DSRCharacterTable(); }},
      {"i25 space", flag(t.code.industrial2of5.enable_space_check), [&] { return s.ind2of5Symbol.GetSpaceCheck(); }},
      {"ind verify", flag(t.code.industrial2of5.check_check_digit), [&] { return s.ind2of5Symbol.GetCheckDigitVerification(); }},
      {"ind check", flag(t.code.industrial2of5.transmit_check_digit), [&] { return s.ind2of5Symbol.GetCheckDigitTransmission(); }},
      {"itf verify", flag(t.code.interleaved2of5.check_check_digit), [&] { return s.int2of5Symbol.GetCheckDigitVerification(); }},
      {"itf check", flag(t.code.interleaved2of5.transmit_check_digit), [&] { return s.int2of5Symbol.GetCheckDigitTransmission(); }},
      {"itf type", value(t.code.interleaved2of5.check_digit_type), [&] { return s.int2of5Symbol.GetCheckDigitType(); }},
      {"scode itf", flag(t.code.scode.transmit_as_interleaved2of5), [&] { return s.scodeSymbol.GetInt2of5Conversion(); }},
      {"scode verify", flag(t.code.scode.check_check_digit), [&] { return s.scodeSymbol.GetCheckDigitVerification(); }},
      {"scode check", flag(t.code.scode.transmit_check_digit), [&] { return s.scodeSymbol.GetCheckDigitTransmission(); }},
      {"m25", flag(t.read.matrix2of5), [&] { return s.matrix2of5Symbol.GetMatrix2of5Enable(); }},
      {"china post", flag(t.read.chinese_post_matrix2of5), [&] { return s.matrix2of5Symbol.GetChinesePostEnable(); }},
      {"m25 verify", flag(t.code.matrix2of5.check_check_digit), [&] { return s.matrix2of5Symbol.GetCheckDigitVerification(); }},
      {"m25 check", flag(t.code.matrix2of5.transmit_check_digit), [&] { return s.matrix2of5Symbol.GetCheckDigitTransmission(); }},
      {"kp check", flag(t.code.korean_postal_authority.transmit_check_digit), [&] { return s.koreanPostalSymbol.GetCheckDigitTransmission(); }},
      {"kp dash", flag(t.code.korean_postal_authority.transmit_dash), [&] { return s.koreanPostalSymbol.GetDashTransmission(); }},
      {"kp upside", flag(t.code.korean_postal_authority.enable_upside_down_reading), [&] { return s.koreanPostalSymbol.GetUpsideDownReading(); }},
      {"kp back", flag(t.code.korean_postal_authority.enable_backward_scanning), [&] { return s.koreanPostalSymbol.GetBackwardScanning(); }},
      {"iata verify", value(t.code.iata.check_check_digit), [&] { return s.iataSymbol.GetCheckDigitVerification(); }},
      {"iata check", flag(t.code.iata.transmit_check_digit), [&] { return s.iataSymbol.GetCheckDigitTransmission(); }},
      {"msi verify", value(t.code.msi_plessey.check_check_digit), [&] { return s.msiPlesseySymbol.GetCheckDigitVerification(); }},
      {"msi check", value(t.code.msi_plessey.transmit_check_digit), [&] { return s.msiPlesseySymbol.GetCheckDigitTransmission(); }},
      {"telepen", flag(t.code.telepen.enable_ascii_output_mode), [&] { return s.telepenSymbol.GetAsciiMode(); }},
      {"ukp check", flag(t.code.uk_plessey.transmit_check_digit), [&] { return s.ukPlesseySymbol.GetCheckDigitTransmission(); }},
      {"ukp space", flag(t.code.uk_plessey.enable_insert_space), [&] { return s.ukPlesseySymbol.GetSpaceInsertion(); }},
      {"ukp ax", flag(t.code.uk_plessey.convert_a_to_x), [&] { return s.ukPlesseySymbol.GetAtoXConversion(); }},
      {"c128 concat", flag(t.code.code128.enable_concatenation_of_fnc2), [&] { return s.code128Symbol.GetConcatenation(); }},
      {"c93 verify", flag(t.code.code93.check_check_digit), [&] { return s.code93Symbol.GetCheckDigitVerification(); }},
      {"c93 check", flag(t.code.code93.transmit_check_digit), [&] { return s.code93Symbol.GetCheckDigitTransmission(); }},
      {"c93 concat", flag(t.code.code93.concatenation), [&] { return s.code93Symbol.GetConcatenation(); }},
      {"c11 verify", value(t.code.code11.check_check_digit), [&] { return s.code11Symbol.GetCheckDigitVerification(); }},
      {"c11 check", flag(t.code.code11.transmit_check_digit), [&] { return s.code11Symbol.GetCheckDigitTransmission(); }},
      {"db", flag(t.read.gs1_databar), [&] { return s.gs1DatabarSymbol.GetStandardEnable(); }},
      {"db limited", flag(t.read.gs1_databar_limited), [&] { return s.gs1DatabarSymbol.GetLimitedEnable(); }},
      {"db expanded", flag(t.read.gs1_databar_expanded), [&] { return s.gs1DatabarSymbol.GetExpandedEnable(); }},
      {"db check", flag(t.code.gs1_databar.transmit_check_digit), [&] { return s.gs1DatabarSymbol.GetCheckDigitTransmission(); }},
      {"db ai", flag(t.code.gs1_databar.transmit_application_identifier), [&] { return s.gs1DatabarSymbol.GetAiTransmission(); }},
      {"db upca", flag(t.code.gs1_databar.enable_protection_for_upc_a), [&] { return s.gs1DatabarSymbol.GetProtectionForUPCA(); }},
      {"aztec", flag(t.read.aztec_code), [&] { return s.aztecSymbol.GetAztecEnable(); }},
      {"runes", flag(t.read.aztec_runes), [&] { return s.aztecSymbol.GetAztecRunesEnable(); }},
      {"dm", flag(t.read.data_matrix), [&] { return s.datamatrixSymbol.GetEcc200Enable(); }},
      {"qr", flag(t.read.qr_code), [&] { return s.qrSymbol.GetQrEnable(); }},
      {"mqr", flag(t.read.micro_qr), [&] { return s.qrSymbol.GetMqrEnable(); }},
      {"comp", flag(t.read.gs1_composite), [&] { return s.compositeSymbol.GetCompositeOnGS1DatabarEnable(); }},
      {"comp ean", flag(t.read.composite_ean), [&] { return s.compositeSymbol.GetCompositeOnUpcEanEnable(); }},
      {"link", flag(t.code.composite.ignore_link_flag), [&] { return s.compositeSymbol.GetLinkFlagIgnoring(); }},
      {"component", value(t.code.composite.component_mode), [&] { return s.compositeSymbol.GetSingleComponent(); }},
      {"postnet check", flag(t.code.postnet.transmit_check_digit), [&] { return s.postnetSymbol.GetCheckDigitTransmission(); }},
      {"postnet char", value(t.code.postnet.delimiter.character), [&] { return s.postnetSymbol.GetDelimiterCharacter(); }},
      {"postnet style", value(t.code.postnet.delimiter.style), [&] { return s.postnetSymbol.GetDelimiterLocation(); }},
      {"planet check", flag(t.code.planet.transmit_check_digit), [&] { return s.planetSymbol.GetCheckDigitTransmission(); }},
      {"planet char", value(t.code.planet.delimiter.character), [&] { return s.planetSymbol.GetDelimiterCharacter(); }},
      {"jp check", flag(t.code.japanese_postal.transmit_check_digit), [&] { return s.japanesePostalSymbol.GetCheckDigitTransmission(); }},
      {"jp style", value(t.code.japanese_postal.delimiter.style), [&] { return s.japanesePostalSymbol.GetDelimiterLocation(); }},
      {"imb char", value(t.code.intelligent_mail_barcode.delimiter.character), [&] { return s.intelligentMailSymbol.GetDelimiterCharacter(); }},
      {"kix style", value(t.code.netherlands_kix.delimiter.style), [&] { return s.netherlandsKixSymbol.GetDelimiterLocation(); }},
      {"uk check", flag(t.code.uk_postal_customer_code.transmit_check_digit), [&] { return s.ukPostalSymbol.GetCheckDigitTransmission(); }},
      {"uk char", value(t.code.uk_postal_customer_code.delimiter.character), [&] { return s.ukPostalSymbol.GetDelimiterCharacter(); }},
      {"au check", flag(t.code.australian_postal.transmit_check_digit), [&] { return s.australianPostalSymbol.GetCheckDigitTransmission(); }},
      {"au style", value(t.code.australian_postal.delimiter.style), [&] { return s.australianPostalSymbol.GetDelimiterLocation(); }},
      {"au raw", flag(t.code.australian_postal.transmit_raw_data), [&] { return s.australianPostalSymbol.GetRawDataTransmission(); }},
      {"au format", value(t.code.australian_postal.output_format), [&] { return s.australianPostalSymbol.GetCustomerInfoDecodingType(); }},
  };
  // Each row is tried from a fresh start: reset, note what all rows read, change one setting, then
  // read all rows again. With n rows this takes about n times n reads, which finds an accessor
  // wired to a neighbour's setting as well as one wired to nothing.
  for (Row const& row : rows) {
    SCOPED_TRACE(row.name);
    ResetSettings();
    // Every other row reads its setting at the factory value; this one's is changed twice.
    std::vector<unsigned> before;
    // Must come after the reset and before the write, since these values are the reference for
    // finding side effects.
    for (Row const& other : rows) before.push_back(other.read());
    const unsigned original = row.read();
    // Gives a value that is sure to differ from the present one and also fits a boolean: 0 becomes
    // 1, and anything else, such as 1 or 2, becomes 0. Writing a fixed 1 would prove nothing for a
    // setting that already is 1.
    const unsigned changed = original == 0 ? 1 : 0;
    row.write(changed);
    EXPECT_EQ(row.read(), changed);
    // The row under test is recognised by its address, which works because row is a reference into
    // rows; a copy in the loop head would make it report itself. ADD_FAILURE lets the loop go on,
    // so all rows that moved are named, next to the traced name of the row that was written.
    for (std::size_t i = 0; i < rows.size(); ++i)
      if (&rows[i] != &row && rows[i].read() != before[i]) ADD_FAILURE() << "also changed: " << rows[i].name;
  }
  // Settings without a variant answer neutrally.
  EXPECT_FALSE(s.intelligentMailSymbol.GetCheckDigitTransmission());
  // These settings do not exist for the symbology, so there is nothing to write and the accessor
  // has no row in the table; it must simply say false.
  EXPECT_FALSE(s.netherlandsKixSymbol.GetCheckDigitTransmission());
  EXPECT_FALSE(s.datamatrixSymbol.GetEcc000Enable());
}

// Some objects stand for several variants with an enable setting each. The test shows that one
// setting alone is enough to enable the object, that one Data Matrix setting does not count, and
// that the answers follow the active settings bank.
TEST_F(SymbologyTest, EnableRules) {
  auto& t = T();
  // Switches off all variants of the objects in the table below. One forgotten here could keep its
  // object enabled by its factory value, and the check for disabled would fail, or the check for
  // enabled would pass without the row's setting.
  auto off = [&] {
    using H = zarn_configuration::CommonPropertyHandle const*;
    // The loop works on pointers to the common base of the handles, since references cannot be
    // held in an initializer list; SetFlag accepts that base type.
    for (H h : std::initializer_list<H>{&t.read.upc_e, &t.read.upc_e1, &t.read.qr_code, &t.read.micro_qr, &t.read.data_matrix,
                    &t.read.data_matrix_ecc000_140, &t.read.gs1_databar, &t.read.gs1_databar_limited,
                    &t.read.gs1_databar_expanded, &t.read.aztec_code, &t.read.aztec_runes, &t.read.upc_a_addon2,
                    &t.read.upc_a_addon5, &t.read.upc_e1_addon5, &t.read.upc_e_addon2, &t.read.upc_e_addon5,
                    &t.read.upc_e1_addon2, &t.read.code39})
      fmt_test::SetFlag(*h, false);
  };
  struct Row {
    zarn_configuration::CommonPropertyHandle const* setting;
    Symbology* object;
  };
  // Several rows share an object but name different settings. Both UPC-E rows must enable
  // upceSymbol, for example, so the object has to join its variants with "or" and not look at the
  // first one alone.
  const Row rows[] = {
      {&t.read.upc_e1, &s.upceSymbol},           {&t.read.upc_e, &s.upceSymbol},
      {&t.read.micro_qr, &s.qrSymbol},           {&t.read.qr_code, &s.qrSymbol},
      {&t.read.gs1_databar_expanded, &s.gs1DatabarSymbol}, {&t.read.gs1_databar_limited, &s.gs1DatabarSymbol},
      {&t.read.aztec_runes, &s.aztecSymbol},     {&t.read.upc_a_addon5, &s.upcaAddonSymbol},
      {&t.read.upc_e1_addon5, &s.upceAddonSymbol}, {&t.read.upc_e_addon2, &s.upceAddonSymbol},
      {&t.read.data_matrix, &s.datamatrixSymbol}, {&t.read.code39, &s.code39Symbol},
  };
  // Everything is switched off again for each row, so the setting of the row before cannot be what
  // enables the object. The check for disabled in between proves that the following answer comes
  // from this row's setting.
  for (Row const& row : rows) {
    off();
    EXPECT_FALSE(row.object->IsEnabled());
    fmt_test::SetFlag(*row.setting, true);
    EXPECT_TRUE(row.object->IsEnabled());
  }
  // Needed because the last rows left their settings on, and data_matrix among them would hide the
  // result of the next check.
  off();
  fmt_test::SetFlag(t.read.data_matrix_ecc000_140, true);
  // The ECC 000-140 setting is on here and data_matrix is off, yet the object stays disabled: this
  // variant does not count towards IsEnabled, unlike the variants in the table.
  EXPECT_FALSE(s.datamatrixSymbol.IsEnabled());
  EXPECT_FALSE(s.gs1128Symbol.GetEnable());
  EXPECT_FALSE(s.gs1128Symbol.IsEnabled());
  EXPECT_FALSE(s.upcaAddonSymbol.GetEnable());

  // The Codabar variants are bits of one enumeration.
  for (unsigned v : {1u, 2u, 4u, 7u}) {
    // The bits are 1 for the normal code, 2 for ABC and 4 for CX. The single values show that each
    // accessor looks at its own bit, so 2 enables ABC alone, and 7 shows that the three can be on
    // together.
    Set(t.code.codabar.enable_abc_cx, v);
    EXPECT_EQ(s.codabarSymbol.GetNormalCodeEnable(), (v & 1) != 0);
    EXPECT_EQ(s.codabarSymbol.GetAbcCodeEnable(), (v & 2) != 0);
    EXPECT_EQ(s.codabarSymbol.GetCxCodeEnable(), (v & 4) != 0);
  }
  // A bank switch is seen at the next question.
  Set(t.read.code39, true);
  // The same setting gets a different value in each bank: true was written before the switch,
  // false is written in bank 1. An object that kept a copy of its setting, or a pointer into one
  // bank, would still answer true after the switch.
  auto& m = zarn_configuration::GetCommandSystem();
  m.SetBankNoFast(1);
  Set(t.read.code39, false);
  EXPECT_FALSE(s.code39Symbol.GetEnable());
  // Back in bank 0 the earlier true must be found again, which shows that the write made in bank 1
  // did not reach it. The switch also keeps the test from ending in bank 1.
  m.SetBankNoFast(0);
  EXPECT_TRUE(s.code39Symbol.GetEnable());
}

}  // namespace

}  // namespace symbology_test
