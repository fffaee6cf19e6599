// Written by decoder/core/src/gen_symbologies.py from decoder/core/src/symbologies.def: edit that and run the script.
// The decoder's symbology numbers, carried by every label, and what the system knows of each. The
// numbers are part of the library's interface: the application maps them.
#pragma once

#include <cstdint>

// Numbers the symbologies and ties each number to a printable name, the start of its AIM
// identifier and the kind of candidate it is found on. The number is also the row to read in
// kSymbologyFacts: SYMBOLOGY_QR is 33, and row 33 holds QR Code, ]Q and kMatrix. No row stores its
// number in code, so enumerators and rows must stay in step by position. The enumeration is
// unscoped and outside the namespace, so its values serve as an index without a cast. Nothing here
// checks the range: a caller needs a number from 0 to 66.
enum tagSymbology : std::int32_t {
  SYMBOLOGY_NONE = 0,
  SYMBOLOGY_CODE39 = 1,
  // Separate from plain Code 39 in its row as well: the prefix is ]X where SYMBOLOGY_CODE39 has
  // ]A, though both are found on kBars.
  SYMBOLOGY_CODE39_MENU = 2,
  SYMBOLOGY_TRIOPTIC = 3,
  SYMBOLOGY_CODE128 = 4,
  SYMBOLOGY_CODABAR = 5,
  SYMBOLOGY_INDUSTRIAL_2OF5 = 6,
  SYMBOLOGY_INTERLEAVED_2OF5 = 7,
  SYMBOLOGY_SCODE = 8,
  SYMBOLOGY_MATRIX_2OF5 = 9,
  SYMBOLOGY_CHINESE_POST = 10,
  SYMBOLOGY_IATA_2OF5 = 11,
  SYMBOLOGY_UPCA = 12,
  SYMBOLOGY_EAN13 = 13,
  SYMBOLOGY_UPCE = 14,
  SYMBOLOGY_EAN8 = 15,
  SYMBOLOGY_GS1_DATABAR = 16,
  SYMBOLOGY_CODE93 = 17,
  SYMBOLOGY_CODE11 = 18,
  SYMBOLOGY_UK_PLESSEY = 19,
  SYMBOLOGY_MSI_PLESSEY = 20,
  SYMBOLOGY_TELEPEN = 21,
  // Row 22 says kBars, while kPostal covers 23 to 29, so a test for postal symbologies by
  // candidate kind does not catch this one.
  SYMBOLOGY_KOREAN_POSTAL = 22,
  SYMBOLOGY_JAPAN_POST = 23,
  SYMBOLOGY_US_POSTNET = 24,
  SYMBOLOGY_US_PLANET = 25,
  SYMBOLOGY_NETHERLANDS_KIX = 26,
  SYMBOLOGY_AUSTRALIA_POST = 27,
  SYMBOLOGY_UK_POSTAL = 28,  // UK 4-state and UK Mailmark
  SYMBOLOGY_INTELLIGENT_MAIL = 29,
  // Holds the place of 30 so that PDF417 stays 31 and the table rows line up; its row has empty
  // strings and kNone.
  SYMBOLOGY_UNUSED_30 = 30,
  SYMBOLOGY_PDF417 = 31,
  SYMBOLOGY_MICRO_PDF417 = 32,
  SYMBOLOGY_QR = 33,
  SYMBOLOGY_MICRO_QR = 34,
  SYMBOLOGY_DATA_MATRIX = 35,
  SYMBOLOGY_AZTEC = 36,
  SYMBOLOGY_CHINESE_SENSIBLE = 37,
  SYMBOLOGY_MAXICODE = 38,
  SYMBOLOGY_GS1_COMPOSITE = 39,
  SYMBOLOGY_DOTCODE = 40,
  SYMBOLOGY_CODABLOCK_F = 41,
  // The numbers 42 to 57, and 59, are repeated as literal template arguments in
  // symbology_identifiers.h, so a renumbering has to reach both headers; the same script writes
  // the two.
  SYMBOLOGY_PASSPORT = 42,
  SYMBOLOGY_VISA_A = 43,
  SYMBOLOGY_VISA_B = 44,
  SYMBOLOGY_TRAVEL_DOCUMENT_1 = 45,
  SYMBOLOGY_TRAVEL_DOCUMENT_2 = 46,
  SYMBOLOGY_ISBN = 47,
  SYMBOLOGY_JAPAN_BOOK_PRICE = 48,
  SYMBOLOGY_JAPAN_DRIVING_LICENSE = 49,
  SYMBOLOGY_JAPAN_PUBLIC_NUMBER = 50,
  SYMBOLOGY_FREE_LINE = 51,
  SYMBOLOGY_JAPAN_STREET_ADDRESS = 52,
  SYMBOLOGY_OCRB = 53,
  SYMBOLOGY_OCRA = 54,
  SYMBOLOGY_MS_GOTHIC = 55,
  SYMBOLOGY_MS_MINCHO = 56,
  SYMBOLOGY_MICR_E13B = 57,
  SYMBOLOGY_UNUSED_58 = 58,
  // The numbers 60 to 66 have no enumerator, yet the type can hold them because its underlying
  // type is fixed. Slot 2, for example, is 59 + 2 = 61, the row named OCR G2 slot 2. A switch over
  // the enumerators needs a default or a range test to catch them.
  SYMBOLOGY_SHUNO_DAIKO = 59,  // 59 + n: OCR G2 slot n
};

namespace DEC2DZarn {

// The candidate the code search finds a symbol on.
enum class CandidateKind : std::uint8_t { kNone, kBars, kPostal, kStacked, kMatrix, kMaxiCode, kDots, kText };

struct SymbologyFacts {
  char const* name;  // as the host tools print it
  // Not a key back to the symbology: ]E stands in rows 12 to 15 and again in row 39. Case counts
  // too, since ]e is GS1 DataBar.
  char const* aim;   // the AIM identifier's first two characters for modifier 0; empty for no label
  CandidateKind kind;
};

// Indexed by the decoder's number, the OCR G2 slots included.
constexpr unsigned kSymbologyCount = 67;
// The bound is written out, so a surplus row fails to compile, but a missing one does not: the
// rows after the gap would each answer for the number before their own, and row 66 would be left
// with null pointers and kNone. That is why the unused numbers 30 and 58 keep rows with empty
// strings.
constexpr SymbologyFacts kSymbologyFacts[kSymbologyCount] = {
    {"None", "]X", CandidateKind::kNone},  // 0
    {"Code 39", "]A", CandidateKind::kBars},  // 1
    {"Code 39 menu", "]X", CandidateKind::kBars},  // 2
    {"Tri-Optic", "]X", CandidateKind::kBars},  // 3
    {"Code 128", "]C", CandidateKind::kBars},  // 4
    {"Codabar", "]F", CandidateKind::kBars},  // 5
    {"Industrial 2 of 5", "]S", CandidateKind::kBars},  // 6
    {"Interleaved 2 of 5", "]I", CandidateKind::kBars},  // 7
    {"S-Code", "]X", CandidateKind::kBars},  // 8
    {"Matrix 2 of 5", "]X", CandidateKind::kBars},  // 9
    {"Chinese Post", "]X", CandidateKind::kBars},  // 10
    {"IATA 2 of 5", "]R", CandidateKind::kBars},  // 11
    {"UPC-A", "]E", CandidateKind::kBars},  // 12
    {"EAN-13", "]E", CandidateKind::kBars},  // 13
    {"UPC-E", "]E", CandidateKind::kBars},  // 14
    {"EAN-8", "]E", CandidateKind::kBars},  // 15
    {"GS1 DataBar", "]e", CandidateKind::kBars},  // 16
    {"Code 93", "]G", CandidateKind::kBars},  // 17
    {"Code 11", "]X", CandidateKind::kBars},  // 18
    {"UK Plessey", "]P", CandidateKind::kBars},  // 19
    {"MSI Plessey", "]X", CandidateKind::kBars},  // 20
    {"Telepen", "]B", CandidateKind::kBars},  // 21
    {"Korean postal", "]X", CandidateKind::kBars},  // 22
    {"Japan Post", "]X", CandidateKind::kPostal},  // 23
    {"Postnet", "]X", CandidateKind::kPostal},  // 24
    {"Planet", "]X", CandidateKind::kPostal},  // 25
    {"KIX", "]X", CandidateKind::kPostal},  // 26
    {"Australia Post", "]X", CandidateKind::kPostal},  // 27
    {"UK 4-state", "]X", CandidateKind::kPostal},  // 28
    {"Intelligent Mail", "]X", CandidateKind::kPostal},  // 29
    {"", "", CandidateKind::kNone},  // 30
    {"PDF417", "]L", CandidateKind::kStacked},  // 31
    {"MicroPDF417", "]L", CandidateKind::kStacked},  // 32
    {"QR Code", "]Q", CandidateKind::kMatrix},  // 33
    {"Micro QR", "]Q", CandidateKind::kMatrix},  // 34
    {"Data Matrix", "]d", CandidateKind::kMatrix},  // 35
    {"Aztec", "]z", CandidateKind::kMatrix},  // 36
    {"Han Xin", "]X", CandidateKind::kMatrix},  // 37
    {"MaxiCode", "]U", CandidateKind::kMaxiCode},  // 38
    {"GS1 Composite", "]E", CandidateKind::kStacked},  // 39
    {"DotCode", "]J", CandidateKind::kDots},  // 40
    {"Codablock F", "]C", CandidateKind::kBars},  // 41
    {"Passport", "]X", CandidateKind::kText},  // 42
    {"Visa A", "]X", CandidateKind::kText},  // 43
    {"Visa B", "]X", CandidateKind::kText},  // 44
    {"Travel document 1", "]X", CandidateKind::kText},  // 45
    {"Travel document 2", "]X", CandidateKind::kText},  // 46
    {"ISBN", "]X", CandidateKind::kText},  // 47
    {"Japanese book price", "]X", CandidateKind::kText},  // 48
    {"Japanese driving licence", "]X", CandidateKind::kText},  // 49
    {"Japanese personal number", "]X", CandidateKind::kText},  // 50
    {"Free line OCR", "]X", CandidateKind::kText},  // 51
    {"Japanese street address", "]X", CandidateKind::kText},  // 52
    {"OCR-B", "]X", CandidateKind::kText},  // 53
    {"OCR-A", "]X", CandidateKind::kText},  // 54
    {"MS Gothic", "]X", CandidateKind::kText},  // 55
    {"MS Mincho", "]X", CandidateKind::kText},  // 56
    {"MICR E-13B", "]X", CandidateKind::kText},  // 57
    {"", "", CandidateKind::kNone},  // 58
    {"Payment slip", "]X", CandidateKind::kText},  // 59
    {"OCR G2 slot 1", "]X", CandidateKind::kText},  // 60
    {"OCR G2 slot 2", "]X", CandidateKind::kText},  // 61
    {"OCR G2 slot 3", "]X", CandidateKind::kText},  // 62
    {"OCR G2 slot 4", "]X", CandidateKind::kText},  // 63
    {"OCR G2 date", "]X", CandidateKind::kText},  // 64
    {"OCR G2 dot date", "]X", CandidateKind::kText},  // 65
    {"OCR G2 delivery slip", "]X", CandidateKind::kText},  // 66
};

}  // namespace DEC2DZarn
