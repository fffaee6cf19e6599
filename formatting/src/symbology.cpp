/*
 * Connects barcode, postal and OCR families to their nodes in the settings tree and makes the
 * family objects available by symbology id. A family constructor passes its enable, prefix, suffix
 * and length handles towards the base, may keep further option handles of its own, and registers
 * the object in one shared table under one or more ids. The first call to Symbologies builds the
 * objects, and GetSymbology makes that call before it looks in the table. The base getters read
 * the settings through the stored handles at the time of the call, using fixed fallback values
 * where a family has no such handle.
 */
#include "formatting/symbology.h"

#include <cstring>
#include <initializer_list>

#include "settings/settings.h"
#include "settings/tree/handles.h"

using zarn_configuration::CommonPropertyHandle;
using zarn_configuration::string_t;

// Indexed directly by id. Entries start as null and stay null for ids that no family registers.
// Several entries may point to the same object.
Symbology* Symbology::symbol[Symbology::kRegistrySize] = {};

namespace {

using Tree = zarn_configuration::configuration::Handle;
// Gives the settings root its concrete type so that the constructors below can take the addresses
// of individual nodes. Those addresses are kept in the objects, so the tree must outlive them.
Tree& T() { return zarn_configuration::RootAs<Tree>(); }

}  // namespace

// ---- base ----------------------------------------------------------------------------------------

Symbology::Symbology(Handle const* enable, Handle const* prefix, Handle const* suffix, Handle const* lengths,
                     char lengthCommand)
    : enable_(enable), prefix_(prefix), suffix_(suffix), lengthCommand_(lengthCommand) {
  // A family without length settings passes null. The cast is not checked at run time, so a node
  // passed here must really have the shape described below.
  if (lengths != nullptr) {
    // Every length node has the same shape: `fix`, then `range` with `min` and `max`.
    auto const& node =
        static_cast<zarn_configuration::configuration::data_edit_programming::free_line_ocr::fixed_length::AbstractHandle const&>(
            *lengths);
    fix_ = &node.fix;
    min_ = &node.range.min;
    max_ = &node.range.max;
  }
}

// An id beyond the table is ignored without any report. Registering an id a second time replaces
// the earlier object, so two families must not share one.
void Symbology::AddSymbol(SymbologyIdentifier id) {
  if (id < kRegistrySize) symbol[id] = this;
}

void Symbology::AddSymbols(std::initializer_list<SymbologyIdentifier> ids) {
  for (SymbologyIdentifier id : ids) AddSymbol(id);
}

// Returns null both for an id outside the table and for one that nobody registered, so callers
// have to test the result.
Symbology* Symbology::GetSymbology(SymbologyIdentifier id) {
  Symbologies();  // the registry is complete once the objects exist
  return id < kRegistrySize ? symbol[id] : nullptr;
}

// Reduces a setting to one byte, with 0 for a missing handle. A four-byte setting is read whole
// and cut to its low byte, so 0x00000102 gives 2; for other lengths the first stored byte is the
// result.
unsigned char Symbology::Value(Handle const* h) {
  if (h == nullptr) return 0;
  unsigned char const* p = h->CalcAddress(h->Address());
  if (h->Length() == 4) {
    std::uint32_t v;
    // Copying avoids any alignment requirement on the settings storage.
    std::memcpy(&v, p, 4);
    return static_cast<unsigned char>(v);
  }
  return p[0];
}

// Reads a text setting stored as a 32-bit count followed by one 32-bit code per character. Returns
// how many bytes were written and leaves the rest of out untouched, so callers do their own
// padding.
unsigned Symbology::TextBytes(Handle const* text, unsigned char* out, unsigned capacity) {
  if (text == nullptr) return 0;
  unsigned char const* p = text->CalcAddress(text->Address());
  std::uint32_t count;
  std::memcpy(&count, p, 4);
  // The stored count is limited first by the node's own size and then by the caller's buffer. With
  // a Length of 20 there is room for (20 - 4) / 4 = 4 codes, so a stored count of 9 becomes 4.
  const unsigned room = (text->Length() - 4) / 4;
  if (count > room) count = room;
  if (count > capacity) count = capacity;
  for (unsigned i = 0; i < count; ++i) {
    std::uint32_t code;
    std::memcpy(&code, p + 4 + 4 * i, 4);
    // Only the low byte of a code survives: 0x3042 becomes 0x42.
    out[i] = static_cast<unsigned char>(code);
  }
  return count;
}

// Fills exactly four bytes, using 0xFF for unused places. The text AB gives 41 42 FF FF in hex,
// and a null handle gives four 0xFF bytes. No terminator is written.
void Symbology::FourBytes(Handle const* text, unsigned char* out) {
  const unsigned n = TextBytes(text, out, 4);
  for (unsigned i = n; i < 4; ++i) out[i] = 0xFF;
}

// Goes through FourBytes, so the 0xFF padding reaches the output characters too. The caller
// supplies room for four elements.
void Symbology::FourCharacters(Handle const* text, DecodeDataByte* out) {
  unsigned char bytes[4];
  FourBytes(text, bytes);
  for (unsigned i = 0; i < 4; ++i) out[i].SetSingleChar(bytes[i]);
}

// A family built with a null enable handle, such as GS1128Symbol, gets false from this
// implementation.
bool Symbology::GetEnable() { return enable_ != nullptr && Flag(enable_); }
void Symbology::GetPrefixCharacter(DecodeDataByte* out) { FourCharacters(prefix_, out); }
void Symbology::GetSuffixCharacter(DecodeDataByte* out) { FourCharacters(suffix_, out); }
void Symbology::GetPrefixCharacter(unsigned char* out) { FourBytes(prefix_, out); }
void Symbology::GetSuffixCharacter(unsigned char* out) { FourBytes(suffix_, out); }

// The handle is stored under its general type and cast back here, so the min and max nodes must
// hold unsigned short values.
unsigned short Symbology::GetMinLength() {
  if (min_ == nullptr) return 0;
  return static_cast<zarn_configuration::PropertyHandle<unsigned short> const*>(min_)->Get();
}

unsigned short Symbology::GetMaxLength() {
  if (max_ == nullptr) return 0;
  const unsigned short max = static_cast<zarn_configuration::PropertyHandle<unsigned short> const*>(max_)->Get();
  // A stored 0xFFFF is reported as 0, the same result as for a family without length settings.
  // Callers therefore cannot tell the two apart.
  return max == 0xFFFF ? 0 : max;
}

// Uses 0xFFFF to say there is no entry, so callers can walk the index upwards until they meet it.
// With a count of 3, index 2 returns the third element and index 3 returns 0xFFFF.
unsigned short Symbology::GetFixedLength(unsigned int index) {
  if (fix_ == nullptr) return 0xFFFF;
  auto const& list = static_cast<zarn_configuration::PropertyHandle<zarn_configuration::Array<unsigned short, 16u>> const*>(fix_)->Get();
  // The second test keeps the access inside the 16-element array even if the stored count is
  // larger.
  return index < list.count && index < 16 ? list.elements[index] : 0xFFFF;
}

namespace {
void WriteCode(char* code, char family, char last) {
  // With no command character the buffer is left exactly as it was, without even a terminator.
  // Callers must initialise it first if they want to detect this case.
  if (last == 0) return;
  // Needs room for four chars, including the terminator. Family A with last character 1 gives DA1.
  code[0] = 'D';
  code[1] = family;
  code[2] = last;
  code[3] = 0;
}
}  // namespace

// The three codes of a family differ only in their middle letter: Code39Symbol, built with '1',
// yields DA1, DB1 and DC1.
void Symbology::GetCommandCodeDA(char* code) { WriteCode(code, 'A', lengthCommand_); }
void Symbology::GetCommandCodeDB(char* code) { WriteCode(code, 'B', lengthCommand_); }
void Symbology::GetCommandCodeDC(char* code) { WriteCode(code, 'C', lengthCommand_); }

// ---- families --------------------------------------------------------------------------------------

namespace {
// Expands to two constructor arguments, prefix then suffix, so it fills two parameters at once.
// The key must name a node under string. It stays defined until the last constructor that uses it.
#define TEXT(key) &T().string.key.prefix, &T().string.key.suffix
}  // namespace

// Null lengths and a zero command character mean that the base length getters report 0,
// GetFixedLength reports 0xFFFF, and the command code getters write nothing.
UpcaSymbol::UpcaSymbol()
    : Symbology(&T().read.upc_a, TEXT(upc_a), nullptr, 0),
      leading_(&T().code.upc_a.transmit_leading_digit),
      check_(&T().code.upc_a.transmit_check_digit) {
  AddSymbols({SYMBOLOGY_ID_UPCA});
}

// Add-on families have separate handles for the two add-on kinds instead of a single enable node,
// hence the null passed to the base.
AddonSymbol::AddonSymbol(Handle const* prefix, Handle const* suffix, Handle const* add2, Handle const* add5)
    : Symbology(nullptr, prefix, suffix, nullptr, 0), add2_(add2), add5_(add5) {}

UpcaAddonSymbol::UpcaAddonSymbol() : AddonSymbol(TEXT(upc_a_addon), &T().read.upc_a_addon2, &T().read.upc_a_addon5) {
  // All three ids lead to this one object, so they share its prefix, suffix and add-on settings.
  AddSymbols({SYMBOLOGY_ID_UPCA_ADDON, SYMBOLOGY_ID_UPCA_ADDON_ALT1, SYMBOLOGY_ID_UPCA_ADDON_ALT2});
}

UpceSymbol::UpceSymbol()
    : Symbology(&T().read.upc_e, TEXT(upc_e), nullptr, 0),
      e1_(&T().read.upc_e1),
      leading_(&T().code.upc_e.transmit_leading_digit),
      check_(&T().code.upc_e.transmit_check_digit),
      asUpca_(&T().code.upc_e.transmit_as_upc_a) {
  AddSymbols({SYMBOLOGY_ID_UPCE, SYMBOLOGY_ID_UPCE_ALT1});
}

UpceAddonSymbol::UpceAddonSymbol()
    : Symbology(nullptr, TEXT(upc_e_addon), nullptr, 0),
      h_{&T().read.upc_e_addon2, &T().read.upc_e_addon5, &T().read.upc_e1_addon2, &T().read.upc_e1_addon5} {
  AddSymbols({SYMBOLOGY_ID_UPCE_ADDON, SYMBOLOGY_ID_UPCE_ADDON_ALT1, SYMBOLOGY_ID_UPCE_ADDON_ALT2,
              SYMBOLOGY_ID_UPCE_ADDON_ALT3, SYMBOLOGY_ID_UPCE_ADDON_ALT4});
}

// Combines options from two branches of the tree: the EAN-13 code options come first, then the
// Japanese book code settings. The infix is kept apart because it is read as text through
// TextBytes.
EAN13Symbol::EAN13Symbol()
    : Symbology(&T().read.ean13, TEXT(ean13), nullptr, 0),
      h_{&T().code.ean13.transmit_check_digit,
         &T().code.ean13.enable_isbn,
         &T().code.ean13.enable_issn,
         &T().code.ean13.enable_ismn,
         &T().code.ean13.enable_forced_addon1,
         &T().code.ean13.enable_forced_addon2,
         &T().readable_medium.japan_book_code.magazine_code.enable,
         &T().readable_medium.japan_book_code.double_isbn_code.enable,
         &T().readable_medium.japan_book_code.double_isbn_code.bind,
         &T().readable_medium.japan_book_code.double_isbn_code.split_binding_data},
      infix_(&T().readable_medium.japan_book_code.double_isbn_code.infix),
      infixBuffer_{} {
  AddSymbols({SYMBOLOGY_ID_EAN13, SYMBOLOGY_ID_EAN13_ALT1});
}

// Returns a pointer into the object itself, padded with 0xFF and not terminated. The next call
// rewrites the same buffer, so copy the bytes if they must last, and do not call it from two
// threads at once.
unsigned char const* EAN13Symbol::GetIsbnJanInfix() {
  const unsigned n = TextBytes(infix_, infixBuffer_, sizeof infixBuffer_);
  for (unsigned i = n; i < sizeof infixBuffer_; ++i) infixBuffer_[i] = 0xFF;
  return infixBuffer_;
}

EAN13AddonSymbol::EAN13AddonSymbol() : AddonSymbol(TEXT(ean13_addon), &T().read.ean13_addon2, &T().read.ean13_addon5) {
  AddSymbols({SYMBOLOGY_ID_EAN13_ADDON, SYMBOLOGY_ID_EAN13_ADDON_ALT1,
              SYMBOLOGY_ID_EAN13_ADDON_ALT2});
}

EAN8Symbol::EAN8Symbol()
    : Symbology(&T().read.ean8, TEXT(ean8), nullptr, 0), check_(&T().code.ean8.transmit_check_digit) {
  AddSymbols({SYMBOLOGY_ID_EAN8});
}

EAN8AddonSymbol::EAN8AddonSymbol() : AddonSymbol(TEXT(ean8_addon), &T().read.ean8_addon2, &T().read.ean8_addon5) {
  AddSymbols({SYMBOLOGY_ID_EAN8_ADDON, SYMBOLOGY_ID_EAN8_ADDON_ALT1, SYMBOLOGY_ID_EAN8_ADDON_ALT2});
}

Code39Symbol::Code39Symbol()
    : Symbology(&T().read.code39, TEXT(code39), &T().fixed_length.code39, '1'),
      h_{&T().code.code39.enable_full_ascii,          &T().code.code39.enable_italian_pharmaceutical,
         &T().code.code39.check_check_digit,          &T().code.code39.transmit_check_digit,
         &T().code.code39.transmit_start_stop,        &T().code.code39.transmit_a_for_italian_pharmaceutical,
         &T().code.code39.concatenation} {
  AddSymbols({SYMBOLOGY_ID_CODE39, SYMBOLOGY_ID_CODE39_FULL_ASCII, SYMBOLOGY_ID_CODE39_IT_PHARMA});
}

// Has no options of its own, so the base behaviour with enable, prefix and suffix is all that is
// set up here.
TriOpticSymbol::TriOpticSymbol() : Symbology(&T().read.trioptic, TEXT(trioptic), nullptr, 0) {
  AddSymbols({SYMBOLOGY_ID_TRIOPTIC});
}

// The list mixes plain switches with a check digit type and four character table settings, so its
// elements are not all yes-or-no values.
CodabarSymbol::CodabarSymbol()
    : Symbology(&T().read.codabar, TEXT(codabar), &T().fixed_length.codabar, '2'),
      h_{&T().code.codabar.enable_abc_cx,
         &T().code.codabar.check_check_digit,
         &T().code.codabar.transmit_check_digit,
         &T().code.codabar.space_insertion,
         &T().code.codabar.transmit_start_and_stop,
         &T().code.codabar.intercharacter_gap_check,
         &T().code.codabar.check_digit_type,
         &T().code.codabar.check_digit_7dr_character_table,
         &T().code.codabar.check_digit_7dsr_character_table,
         &T().code.codabar.check_digit_9dr_character_table,
         &T().code.codabar.check_digit_9dsr_character_table} {
  AddSymbols({SYMBOLOGY_ID_CODABAR, SYMBOLOGY_ID_CODABAR_ALT1, SYMBOLOGY_ID_CODABAR_ALT2});
}

Industrial2of5Symbol::Industrial2of5Symbol()
    : Symbology(&T().read.industrial2of5, TEXT(industrial2of5), &T().fixed_length.industrial2of5, '3'),
      h_{&T().code.industrial2of5.enable_space_check, &T().code.industrial2of5.check_check_digit,
         &T().code.industrial2of5.transmit_check_digit} {
  AddSymbols({SYMBOLOGY_ID_INDUSTRIAL2OF5});
}

Interleaved2of5Symbol::Interleaved2of5Symbol()
    : Symbology(&T().read.interleaved2of5, TEXT(interleaved2of5), &T().fixed_length.interleaved2of5, '4'),
      h_{&T().code.interleaved2of5.check_check_digit, &T().code.interleaved2of5.transmit_check_digit,
         &T().code.interleaved2of5.check_digit_type} {
  AddSymbols({SYMBOLOGY_ID_INTERLEAVED2OF5});
}

ScodeSymbol::ScodeSymbol()
    : Symbology(&T().read.scode, TEXT(scode), &T().fixed_length.scode, '5'),
      h_{&T().code.scode.transmit_as_interleaved2of5, &T().code.scode.check_check_digit,
         &T().code.scode.transmit_check_digit} {
  AddSymbols({SYMBOLOGY_ID_SCODE});
}

// China Post has its own read setting but no object of its own. Looking up its id returns this
// object, so the Matrix 2 of 5 prefix, suffix and lengths apply to it as well.
Matrix2of5Symbol::Matrix2of5Symbol()
    : Symbology(&T().read.matrix2of5, TEXT(matrix2of5), &T().fixed_length.matrix2of5, '6'),
      h_{&T().read.chinese_post_matrix2of5, &T().code.matrix2of5.check_check_digit,
         &T().code.matrix2of5.transmit_check_digit} {
  AddSymbols({SYMBOLOGY_ID_MATRIX2OF5, SYMBOLOGY_ID_CHINA_POST});
}

KoreanPostalSymbol::KoreanPostalSymbol()
    : Symbology(&T().read.korean_postal_authority, TEXT(korean_postal_authority), nullptr, 0),
      h_{&T().code.korean_postal_authority.transmit_check_digit, &T().code.korean_postal_authority.transmit_dash,
         &T().code.korean_postal_authority.enable_upside_down_reading,
         &T().code.korean_postal_authority.enable_backward_scanning} {
  AddSymbols({SYMBOLOGY_ID_KOREAN_POSTAL});
}

// Expands to six arguments: enable, prefix, suffix, check digit, delimiter character and delimiter
// style. The key must therefore exist under read, string and code alike. The check digit handle is
// passed separately because not every postal code has that setting.
#define POSTAL(key, check) \
  &T().read.key, TEXT(key), check, &T().code.key.delimiter.character, &T().code.key.delimiter.style

// Null stands for the absent check digit setting, as it does for Netherlands KIX.
IntelligentMailSymbol::IntelligentMailSymbol() : PostalSymbology(POSTAL(intelligent_mail_barcode, nullptr)) {
  AddSymbols({SYMBOLOGY_ID_INTELLIGENT_MAIL});
}
PostnetSymbol::PostnetSymbol() : PostalSymbology(POSTAL(postnet, &T().code.postnet.transmit_check_digit)) {
  AddSymbols({SYMBOLOGY_ID_POSTNET});
}
JapanesePostalSymbol::JapanesePostalSymbol()
    : PostalSymbology(POSTAL(japanese_postal, &T().code.japanese_postal.transmit_check_digit)) {
  AddSymbols({SYMBOLOGY_ID_JAPANESE_POSTAL});
}
PlanetSymbol::PlanetSymbol() : PostalSymbology(POSTAL(planet, &T().code.planet.transmit_check_digit)) {
  AddSymbols({SYMBOLOGY_ID_PLANET});
}
NetherlandsKixSymbol::NetherlandsKixSymbol() : PostalSymbology(POSTAL(netherlands_kix, nullptr)) {
  AddSymbols({SYMBOLOGY_ID_NETHERLANDS_KIX});
}
UkPostalSymbol::UkPostalSymbol()
    : PostalSymbology(POSTAL(uk_postal_customer_code, &T().code.uk_postal_customer_code.transmit_check_digit)) {
  AddSymbols({SYMBOLOGY_ID_UK_POSTAL});
}
// Adds two settings beyond the common postal set, so they are held in separate members rather than
// going through the macro.
AustralianPostalSymbol::AustralianPostalSymbol()
    : PostalSymbology(POSTAL(australian_postal, &T().code.australian_postal.transmit_check_digit)),
      raw_(&T().code.australian_postal.transmit_raw_data),
      format_(&T().code.australian_postal.output_format) {
  AddSymbols({SYMBOLOGY_ID_AUSTRALIAN_POSTAL});
}
#undef POSTAL

IATASymbol::IATASymbol()
    : Symbology(&T().read.iata, TEXT(iata), &T().fixed_length.iata, '7'),
      h_{&T().code.iata.check_check_digit, &T().code.iata.transmit_check_digit} {
  AddSymbols({SYMBOLOGY_ID_IATA});
}

MSIPlesseySymbol::MSIPlesseySymbol()
    : Symbology(&T().read.msi_plessey, TEXT(msi_plessey), &T().fixed_length.msi_plessey, '8'),
      h_{&T().code.msi_plessey.check_check_digit, &T().code.msi_plessey.transmit_check_digit} {
  AddSymbols({SYMBOLOGY_ID_MSI_PLESSEY});
}

TelepenSymbol::TelepenSymbol()
    : Symbology(&T().read.telepen, TEXT(telepen), &T().fixed_length.telepen, '9'),
      ascii_(&T().code.telepen.enable_ascii_output_mode) {
  AddSymbols({SYMBOLOGY_ID_TELEPEN});
}

UKPlesseySymbol::UKPlesseySymbol()
    : Symbology(&T().read.uk_plessey, TEXT(uk_plessey), &T().fixed_length.uk_plessey, 'A'),
      h_{&T().code.uk_plessey.transmit_check_digit, &T().code.uk_plessey.enable_insert_space,
         &T().code.uk_plessey.convert_a_to_x} {
  AddSymbols({SYMBOLOGY_ID_UK_PLESSEY});
}

// GS1-128 is a separate object with its own texts, lengths and command character, so changes here
// do not reach it.
Code128Symbol::Code128Symbol()
    : Symbology(&T().read.code128, TEXT(code128), &T().fixed_length.code128, 'B'),
      concatenation_(&T().code.code128.enable_concatenation_of_fnc2) {
  AddSymbols({SYMBOLOGY_ID_CODE128});
}

Code93Symbol::Code93Symbol()
    : Symbology(&T().read.code93, TEXT(code93), &T().fixed_length.code93, 'D'),
      h_{&T().code.code93.check_check_digit, &T().code.code93.transmit_check_digit, &T().code.code93.concatenation} {
  AddSymbols({SYMBOLOGY_ID_CODE93});
}

Code11Symbol::Code11Symbol()
    : Symbology(&T().read.code11, TEXT(code11), &T().fixed_length.code11, 'E'),
      h_{&T().code.code11.check_check_digit, &T().code.code11.transmit_check_digit} {
  AddSymbols({SYMBOLOGY_ID_CODE11});
}

// One object serves three ids whose prefixes and suffixes differ. The base gets null for both
// texts, so its versions without an id yield only 0xFF padding. The single length node belongs to
// the expanded kind, yet the base length getters take no id and return its limits for the whole
// object.
GS1DatabarSymbol::GS1DatabarSymbol()
    : Symbology(&T().read.gs1_databar, nullptr, nullptr, &T().fixed_length.gs1_databar_expanded, 'F'),
      h_{&T().read.gs1_databar_limited, &T().read.gs1_databar_expanded, &T().code.gs1_databar.transmit_check_digit,
         &T().code.gs1_databar.transmit_application_identifier, &T().code.gs1_databar.enable_protection_for_upc_a},
      texts_{{TEXT(gs1_databar)}, {TEXT(gs1_databar_limited)}, {TEXT(gs1_databar_expanded)}} {
  AddSymbols({SYMBOLOGY_ID_GS1_DATABAR, SYMBOLOGY_ID_GS1_DATABAR_LIMITED, SYMBOLOGY_ID_GS1_DATABAR_EXPANDED});
}

// Relies on the three ids being consecutive. The expanded id selects row 2, and suffix selects
// column 1. Any id outside the range gives null, which the callers below turn into four 0xFF
// values.
Symbology::Handle const* GS1DatabarSymbol::Text(SymbologyIdentifier id, bool suffix) const {
  return id >= SYMBOLOGY_ID_GS1_DATABAR && id <= SYMBOLOGY_ID_GS1_DATABAR_EXPANDED
             ? texts_[id - SYMBOLOGY_ID_GS1_DATABAR][suffix ? 1 : 0]
             : nullptr;
}
void GS1DatabarSymbol::GetPrefixCharacter(SymbologyIdentifier id, DecodeDataByte* out) {
  FourCharacters(Text(id, false), out);
}
void GS1DatabarSymbol::GetSuffixCharacter(SymbologyIdentifier id, DecodeDataByte* out) {
  FourCharacters(Text(id, true), out);
}
void GS1DatabarSymbol::GetPrefixCharacter(SymbologyIdentifier id, unsigned char* out) { FourBytes(Text(id, false), out); }
void GS1DatabarSymbol::GetSuffixCharacter(SymbologyIdentifier id, unsigned char* out) { FourBytes(Text(id, true), out); }

#include "two_dimensional_families.inc"

// Six ids resolve to this object, so they share one set of texts, lengths and options.
CompositeSymbol::CompositeSymbol()
    : TwoDimensionalSymbol(&T().read.gs1_composite, TEXT(composite), &T().fixed_length.composite, 'G'),
      h_{&T().read.composite_ean, &T().code.composite.ignore_link_flag, &T().code.composite.component_mode} {
  AddSymbols({SYMBOLOGY_ID_COMPOSITE, SYMBOLOGY_ID_COMPOSITE_ALT1, SYMBOLOGY_ID_COMPOSITE_ALT2,
              SYMBOLOGY_ID_COMPOSITE_ALT3, SYMBOLOGY_ID_COMPOSITE_ALT4, SYMBOLOGY_ID_COMPOSITE_ALT5});
}

// There is no read setting to pass, so enable is null although the family has its own texts,
// lengths and command character.
GS1128Symbol::GS1128Symbol() : Symbology(nullptr, TEXT(gs1_128), &T().fixed_length.gs1_128, 'C') {
  AddSymbols({SYMBOLOGY_ID_GS1_128});
}

// Writes a whole constructor that registers a single id. The key must name a node under both read
// and string; the lengths and the two codes are handed on unchanged.
#define MRZ(Class, key, lengths, code1, code2, id)                                  \
  Class::Class() : MachineReadableSymbology(&T().read.key, TEXT(key), lengths, code1, code2) { \
    AddSymbols({id});                                                        \
  }
// Only OCR-A, OCR-B and E13B pass a length node here. The other entries pass null lengths and zero
// for both codes.
MRZ(PassportsSymbology, machine_readable_passports, nullptr, 0, 0, SYMBOLOGY_ID_PASSPORTS)
MRZ(VisasASymbology, machine_readable_visas_a, nullptr, 0, 0, SYMBOLOGY_ID_VISAS_A)
MRZ(VisasBSymbology, machine_readable_visas_b, nullptr, 0, 0, SYMBOLOGY_ID_VISAS_B)
MRZ(TravelDocuments1Symbology, official_travel_documents1, nullptr, 0, 0, SYMBOLOGY_ID_TRAVEL_DOCUMENTS1)
MRZ(TravelDocuments2Symbology, official_travel_documents2, nullptr, 0, 0, SYMBOLOGY_ID_TRAVEL_DOCUMENTS2)
MRZ(ISBNSymbology, isbn, nullptr, 0, 0, SYMBOLOGY_ID_ISBN_OCR)
MRZ(JapanBookKindPriceSymbology, japan_book_kind_and_price, nullptr, 0, 0, SYMBOLOGY_ID_JAPAN_BOOK_KIND_PRICE)
MRZ(JapaneseDrivingLicenseSymbology, japan_drivers_license, nullptr, 0, 0, SYMBOLOGY_ID_JAPANESE_DRIVING_LICENSE)
MRZ(JapanesePrivateNumberSymbology, japan_my_number, nullptr, 0, 0, SYMBOLOGY_ID_JAPANESE_PRIVATE_NUMBER)
MRZ(OCRASymbology, ocra, &T().fixed_length.ocra, 0, 1, SYMBOLOGY_ID_OCRA)
MRZ(OCRBSymbology, ocrb, &T().fixed_length.ocrb, 0, 1, SYMBOLOGY_ID_OCRB)
MRZ(MICRE13BSymbology, e13b, &T().fixed_length.e13b, 1, 1, SYMBOLOGY_ID_MICR_E13B)
MRZ(PaymentHandlingSymbology, payment_handling_ocr, nullptr, 0, 0, SYMBOLOGY_ID_PAYMENT_HANDLING_OCR)
#undef MRZ
#undef TEXT

SymbologyObjects& Symbologies() {
  // Built on the first call, and C++ makes other threads wait until that is done. The settings
  // root must be ready by then, because the constructors take handles from it. Code running during
  // this construction must not call Symbologies or GetSymbology, since re-entering the
  // initialisation is undefined.
  static SymbologyObjects objects;
  return objects;
}
