/*
 * Checks that decoded symbols are labelled with the right identifiers and that a label's fixed
 * buffer behaves at its bounds. A concrete identifier class turns a symbology number and modifier
 * bits into an AIM text and a one-character code; CommonSymbologyIdentifier stores those answers,
 * and DecodedLabel keeps one beside its data. The first test compares hand-written expectations
 * with the classes and their stored form, the next two tie the symbology table to the classes, and
 * the rest cover short buffers, append, reset and copy.
 */
#include "core/decoded_label.h"

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include <gtest/gtest.h>

#include "support/alloc_counter.h"

namespace DEC2DZarn {
namespace decoded_label_test {
namespace {

struct Row {
  const char* name;
  // Make returns a lambda that carries the symbology number, and a capturing lambda does not
  // convert to a plain function pointer, so the field is a std::function.
  std::function<std::unique_ptr<SymbologyIdentifier>(unsigned)> make;
  // The classes read the bits in their own ways, and where several are set the rows fix which
  // wins. Code 11 gives ]X0 unless bit 8 is set together with bit 10 or 11; bit 9 then changes the
  // digit to 3. MicroPDF417 prefers bit 9 to bit 10, so both together give 'm', and with bit 8
  // set, bit 2 beats bit 3, giving ]L3.
  unsigned modifier;
  // The last character is worked out from the modifier. QR adds 1 to the low three bits, so 0
  // gives ]Q1 and 7 gives ]Q8, while bit 4 forces ]Q0. Data Matrix gives 1, 2 or 3 for no FNC1,
  // FNC1 first or FNC1 second and adds 3 for ECI, so B(4) | 2 gives 3 + 3 = 6; bit 5 forces 0.
  // Aztec runs past 9 into letters: bits 0, 2 and 3 give ]zA, and bits 1, 2 and 3 give ]zB.
  const char* aim;
  // Zero means that there is no code character, as for the menu code and composite values 6 and 7.
  // The character can vary with the modifier: UPC-A answers 'C' alone, 'F' with bit 8 and 'G' with
  // bit 9, and bit 8 wins when both are set. Both add-ons share the AIM text ]E3, so the two
  // answers need separate columns.
  char codeId;
};

// The class is chosen by T and the number by s, independently. The Mailmark row relies on this: it
// uses the UK 4-state number but must answer '8' where UKPostalIdentifier answers '7', which shows
// that the code comes from the class and not from the number.
template <typename T>
std::function<std::unique_ptr<SymbologyIdentifier>(unsigned)> Make(tagSymbology s) {
  return [s](unsigned m) { return std::unique_ptr<SymbologyIdentifier>(new T(s, m)); };
}

// Bit n as a mask, so that rows can name bits: B(8) | B(10) is 0x500.
constexpr unsigned B(unsigned n) { return 1u << n; }

// Rows with competing bits matter most, since a changed order of tests inside a class would show
// there: Aztec with bits 0 and 1 must give ]z1, not the ]z2 of bit 1 alone.
TEST(SymbologyIdentifier, OneRowPerRule) {
  // Some rows set bits that the class must ignore. Interleaved 2 of 5 keeps two bits, so 7 gives 7
  // & 3 = 3; Telepen keeps three, so 9 gives 9 & 7 = 1; Industrial 2 of 5 answers ]S0 even for 3.
  // MaxiCode maps modes 2 and 3 to 1 and adds 2 for bit 3, so 3 | B(3) gives ]U3, while mode 5
  // with that bit gives 0 + 2 = 2.
  const Row rows[] = {
      {"Code 39 plain", Make<Code39Identifier>(SYMBOLOGY_CODE39), 0, "]A0", 'V'},
      {"Code 39 check and full ASCII", Make<Code39Identifier>(SYMBOLOGY_CODE39), B(0) | B(2), "]A5", 'W'},
      {"Code 39 Italian pharmacode", Make<Code39Identifier>(SYMBOLOGY_CODE39), B(3), "]X0", 'Y'},
      {"Code 39 bits 2 and 3", Make<Code39Identifier>(SYMBOLOGY_CODE39), B(2) | B(3), "]X0", 'W'},
      {"menu code", Make<MenuCodeIdentifier>(SYMBOLOGY_CODE39_MENU), 0xFF, "]X0", 0},
      {"Tri-Optic", Make<TriOpticIdentifier>(SYMBOLOGY_TRIOPTIC), 0, "]X0", 'V'},
      {"Code 128", Make<Code128Identifier>(SYMBOLOGY_CODE128), 0, "]C0", 'T'},
      {"Code 128 FNC1 first", Make<Code128Identifier>(SYMBOLOGY_CODE128), 1, "]C1", 'T'},
      {"Code 128 FNC1 second", Make<Code128Identifier>(SYMBOLOGY_CODE128), 2, "]C2", 'T'},
      {"Codablock F", Make<Code128Identifier>(SYMBOLOGY_CODABLOCK_F), B(10), "]O4", 'E'},
      {"Codablock F FNC1", Make<Code128Identifier>(SYMBOLOGY_CODABLOCK_F), B(10) | 1, "]O5", 'E'},
      {"Codabar 2", Make<CodabarIdentifier>(SYMBOLOGY_CODABAR), 2, "]F2", 'R'},
      {"Codabar bits 0 and 9", Make<CodabarIdentifier>(SYMBOLOGY_CODABAR), 0x201, "]F1", 'S'},
      {"Codabar bit 9", Make<CodabarIdentifier>(SYMBOLOGY_CODABAR), B(9), "]F0", 'f'},
      {"Industrial 2 of 5", Make<Industrial2of5Identifier>(SYMBOLOGY_INDUSTRIAL_2OF5), 3, "]S0", 'O'},
      {"Interleaved 2 of 5", Make<Interleaved2of5Identifier>(SYMBOLOGY_INTERLEAVED_2OF5), 7, "]I3", 'N'},
      {"S-Code", Make<SCodeIdentifier>(SYMBOLOGY_SCODE), 0, "]X0", 'g'},
      {"Matrix 2 of 5", Make<Matrix2of5Identifier>(SYMBOLOGY_MATRIX_2OF5), 0, "]X0", 'Q'},
      {"Chinese post", Make<ChinesePostIdentifier>(SYMBOLOGY_CHINESE_POST), 0, "]X0", 'w'},
      {"IATA", Make<IataIdentifier>(SYMBOLOGY_IATA_2OF5), 1, "]R1", 'P'},
      {"UPC-A", Make<UpcaIdentifier>(SYMBOLOGY_UPCA), 0, "]E0", 'C'},
      {"UPC-A add-on 2", Make<UpcaIdentifier>(SYMBOLOGY_UPCA), B(8), "]E3", 'F'},
      {"UPC-A add-on 5", Make<UpcaIdentifier>(SYMBOLOGY_UPCA), B(9), "]E3", 'G'},
      {"EAN-13", Make<Ean13Identifier>(SYMBOLOGY_EAN13), 0, "]E0", 'B'},
      {"EAN-13 add-on 2", Make<Ean13Identifier>(SYMBOLOGY_EAN13), B(8), "]E3", 'L'},
      {"EAN-13 add-on 5", Make<Ean13Identifier>(SYMBOLOGY_EAN13), B(9), "]E3", 'M'},
      {"UPC-E", Make<UpceIdentifier>(SYMBOLOGY_UPCE), 0, "]E0", 'D'},
      {"UPC-E add-on 2", Make<UpceIdentifier>(SYMBOLOGY_UPCE), B(8), "]E3", 'H'},
      {"UPC-E add-on 5", Make<UpceIdentifier>(SYMBOLOGY_UPCE), B(9), "]E3", 'I'},
      {"EAN-8", Make<Ean8Identifier>(SYMBOLOGY_EAN8), 0, "]E4", 'A'},
      {"EAN-8 add-on 2", Make<Ean8Identifier>(SYMBOLOGY_EAN8), B(8), "]E7", 'J'},
      {"EAN-8 add-on 5", Make<Ean8Identifier>(SYMBOLOGY_EAN8), B(9), "]E7", 'K'},
      {"DataBar", Make<RSSIdentifier>(SYMBOLOGY_GS1_DATABAR), 0, "]e0", 'y'},
      {"Code 93", Make<Code93Identifier>(SYMBOLOGY_CODE93), 0, "]G0", 'U'},
      {"Code 11 no check", Make<Code11Identifier>(SYMBOLOGY_CODE11), B(8), "]X0", 'b'},
      {"Code 11 one check", Make<Code11Identifier>(SYMBOLOGY_CODE11), B(8) | B(10), "]H0", 'b'},
      {"Code 11 two checks", Make<Code11Identifier>(SYMBOLOGY_CODE11), B(8) | B(11), "]H1", 'b'},
      {"Code 11 not transmitted", Make<Code11Identifier>(SYMBOLOGY_CODE11), B(8) | B(9) | B(10), "]H3", 'b'},
      {"Code 11 without bit 8", Make<Code11Identifier>(SYMBOLOGY_CODE11), B(10), "]X0", 'b'},
      {"UK Plessey", Make<UKPlesseyIdentifier>(SYMBOLOGY_UK_PLESSEY), 0, "]P0", 'a'},
      {"MSI Plessey", Make<MSIPlesseyIdentifier>(SYMBOLOGY_MSI_PLESSEY), B(8), "]M0", 'Z'},
      {"MSI Plessey bit 11", Make<MSIPlesseyIdentifier>(SYMBOLOGY_MSI_PLESSEY), B(8) | B(11), "]M1", 'Z'},
      {"MSI Plessey bits 8-10 = 2", Make<MSIPlesseyIdentifier>(SYMBOLOGY_MSI_PLESSEY), B(9), "]X0", 'Z'},
      {"MSI Plessey bit 12", Make<MSIPlesseyIdentifier>(SYMBOLOGY_MSI_PLESSEY), B(8) | B(12), "]X0", 'Z'},
      {"Telepen", Make<TelepenIdentifier>(SYMBOLOGY_TELEPEN), 9, "]B1", 'd'},
      {"Korean postal", Make<KoreanPostalIdentifier>(SYMBOLOGY_KOREAN_POSTAL), 0, "]X0", 'c'},
      {"Japan Post", Make<JapanesePostIdentifier>(SYMBOLOGY_JAPAN_POST), 0, "]X0", '2'},
      {"Postnet", Make<USPostnetIdentifier>(SYMBOLOGY_US_POSTNET), 0, "]X0", '3'},
      {"Planet", Make<USPlanetIdentifier>(SYMBOLOGY_US_PLANET), 0, "]X0", '6'},
      {"KIX", Make<NetherlandPostKIXIdentifier>(SYMBOLOGY_NETHERLANDS_KIX), 0, "]X0", '1'},
      {"Australia Post", Make<AustralianPostalIdentifier>(SYMBOLOGY_AUSTRALIA_POST), 0, "]X0", '4'},
      {"UK 4-state", Make<UKPostalIdentifier>(SYMBOLOGY_UK_POSTAL), 0, "]X0", '7'},
      {"Intelligent Mail", Make<IntelligentMailIdentifier>(SYMBOLOGY_INTELLIGENT_MAIL), 0, "]X0", '0'},
      {"Mailmark, number of the UK 4-state", Make<Mailmark4StatePostalIdentifier>(SYMBOLOGY_UK_POSTAL), 0, "]X0", '8'},
      {"PDF417", Make<PDFIdentifier>(SYMBOLOGY_PDF417), 2, "]L2", 'r'},
      {"PDF417 bit 8", Make<PDFIdentifier>(SYMBOLOGY_PDF417), B(8), "]e1", 'l'},
      {"MicroPDF417", Make<MicroPDFIdentifier>(SYMBOLOGY_MICRO_PDF417), 1, "]L1", 's'},
      {"MicroPDF417 CC-A alone", Make<MicroPDFIdentifier>(SYMBOLOGY_MICRO_PDF417), B(9), "]e1", 'm'},
      {"MicroPDF417 bit 10", Make<MicroPDFIdentifier>(SYMBOLOGY_MICRO_PDF417), B(10), "]e1", 'n'},
      {"MicroPDF417 bit 8 and 2", Make<MicroPDFIdentifier>(SYMBOLOGY_MICRO_PDF417), B(8) | B(2), "]L3", 's'},
      {"MicroPDF417 bit 8 and 3", Make<MicroPDFIdentifier>(SYMBOLOGY_MICRO_PDF417), B(8) | B(3), "]L4", 's'},
      {"MicroPDF417 bit 8", Make<MicroPDFIdentifier>(SYMBOLOGY_MICRO_PDF417), B(8), "]L5", 's'},
      {"QR", Make<QRIdentifier>(SYMBOLOGY_QR), 0, "]Q1", 'u'},
      {"QR ECI", Make<QRIdentifier>(SYMBOLOGY_QR), B(0), "]Q2", 'u'},
      {"QR Model 1", Make<QRIdentifier>(SYMBOLOGY_QR), B(4) | B(0), "]Q0", 'u'},
      {"Micro QR", Make<MicroQRIdentifier>(SYMBOLOGY_MICRO_QR), 0, "]Q1", 'j'},
      {"Micro QR bit 0", Make<MicroQRIdentifier>(SYMBOLOGY_MICRO_QR), B(0), "]Q2", 'j'},
      {"Data Matrix", Make<DataMatrixIdentifier>(SYMBOLOGY_DATA_MATRIX), 0, "]d1", 't'},
      {"Data Matrix FNC1 first", Make<DataMatrixIdentifier>(SYMBOLOGY_DATA_MATRIX), 1, "]d2", 't'},
      {"Data Matrix FNC1 second", Make<DataMatrixIdentifier>(SYMBOLOGY_DATA_MATRIX), 2, "]d3", 't'},
      {"Data Matrix ECI", Make<DataMatrixIdentifier>(SYMBOLOGY_DATA_MATRIX), B(4), "]d4", 't'},
      {"Data Matrix ECI FNC1 first", Make<DataMatrixIdentifier>(SYMBOLOGY_DATA_MATRIX), B(4) | 1, "]d5", 't'},
      {"Data Matrix ECI FNC1 second", Make<DataMatrixIdentifier>(SYMBOLOGY_DATA_MATRIX), B(4) | 2, "]d6", 't'},
      {"Data Matrix ECC 000-140", Make<DataMatrixIdentifier>(SYMBOLOGY_DATA_MATRIX), B(5) | 1, "]d0", 't'},
      {"Aztec", Make<AztecIdentifier>(SYMBOLOGY_AZTEC), 0, "]z0", 'o'},
      {"Aztec FNC1 first", Make<AztecIdentifier>(SYMBOLOGY_AZTEC), B(0), "]z1", 'o'},
      {"Aztec bits 1, 2, 3", Make<AztecIdentifier>(SYMBOLOGY_AZTEC), B(1) | B(2) | B(3), "]zB", 'o'},
      {"Aztec bits 0, 2, 3", Make<AztecIdentifier>(SYMBOLOGY_AZTEC), B(0) | B(2) | B(3), "]zA", 'o'},
      {"Aztec rune", Make<AztecIdentifier>(SYMBOLOGY_AZTEC), B(4) | B(0) | B(3), "]zC", 'o'},
      {"Han Xin", Make<ChineseSensibleIdentifier>(SYMBOLOGY_CHINESE_SENSIBLE), 0, "]X0", 'e'},
      {"MaxiCode mode 4", Make<MaxiIdentifier>(SYMBOLOGY_MAXICODE), 4, "]U0", 'v'},
      {"MaxiCode mode 2", Make<MaxiIdentifier>(SYMBOLOGY_MAXICODE), 2, "]U1", 'v'},
      {"MaxiCode mode 3 ECI", Make<MaxiIdentifier>(SYMBOLOGY_MAXICODE), 3 | B(3), "]U3", 'v'},
      {"composite UPC-A", Make<CompositeIdentifier>(SYMBOLOGY_GS1_COMPOSITE), 0, "]E0", 'C'},
      {"composite UPC-E", Make<CompositeIdentifier>(SYMBOLOGY_GS1_COMPOSITE), 1, "]E0", 'D'},
      {"composite EAN-13", Make<CompositeIdentifier>(SYMBOLOGY_GS1_COMPOSITE), 2, "]E0", 'B'},
      {"composite EAN-8", Make<CompositeIdentifier>(SYMBOLOGY_GS1_COMPOSITE), 3, "]E4", 'A'},
      {"composite GS1-128", Make<CompositeIdentifier>(SYMBOLOGY_GS1_COMPOSITE), 4, "]e0", 'T'},
      {"composite DataBar", Make<CompositeIdentifier>(SYMBOLOGY_GS1_COMPOSITE), 5, "]e0", 'y'},
      {"composite 6", Make<CompositeIdentifier>(SYMBOLOGY_GS1_COMPOSITE), 6, "]E0", 0},
      {"composite 7", Make<CompositeIdentifier>(SYMBOLOGY_GS1_COMPOSITE), 7, "]E0", 0},
      {"DotCode", Make<DotCodeIdentifier>(SYMBOLOGY_DOTCODE), 0, "]J0", 'k'},
      {"DotCode FNC1 second ECI", Make<DotCodeIdentifier>(SYMBOLOGY_DOTCODE), B(1) | B(2), "]J5", 'k'},
      // Further modifier cases of the rules above.
      {"Code 39 check verified", Make<Code39Identifier>(SYMBOLOGY_CODE39), B(0), "]A1", 'V'},
      {"Code 39 check not sent", Make<Code39Identifier>(SYMBOLOGY_CODE39), B(0) | B(1), "]A3", 'V'},
      {"Code 128 low bits 3", Make<Code128Identifier>(SYMBOLOGY_CODE128), 3, "]C3", 'T'},
      {"Codablock F low bits 2", Make<Code128Identifier>(SYMBOLOGY_CODABLOCK_F), B(10) | 2, "]O4", 'E'},
      {"Codablock F low bits 3", Make<Code128Identifier>(SYMBOLOGY_CODABLOCK_F), B(10) | 3, "]O4", 'E'},
      {"Codabar modifier unmasked", Make<CodabarIdentifier>(SYMBOLOGY_CODABAR), 0x10A, "]F:", 'R'},
      {"Interleaved 2 of 5 low bits 1", Make<Interleaved2of5Identifier>(SYMBOLOGY_INTERLEAVED_2OF5), 1, "]I1", 'N'},
      {"IATA low bits 2", Make<IataIdentifier>(SYMBOLOGY_IATA_2OF5), 6, "]R2", 'P'},
      {"UPC-A both add-on bits", Make<UpcaIdentifier>(SYMBOLOGY_UPCA), B(8) | B(9), "]E3", 'F'},
      {"EAN-13 both add-on bits", Make<Ean13Identifier>(SYMBOLOGY_EAN13), B(8) | B(9), "]E3", 'L'},
      {"UPC-E both add-on bits", Make<UpceIdentifier>(SYMBOLOGY_UPCE), B(8) | B(9), "]E3", 'H'},
      {"EAN-8 both add-on bits", Make<Ean8Identifier>(SYMBOLOGY_EAN8), B(8) | B(9), "]E7", 'J'},
      {"Code 11 check bits 3", Make<Code11Identifier>(SYMBOLOGY_CODE11), B(8) | B(10) | B(11), "]H1", 'b'},
      {"Code 11 two checks not transmitted", Make<Code11Identifier>(SYMBOLOGY_CODE11), B(8) | B(9) | B(11), "]H3", 'b'},
      {"Code 11 bit 9 without check bits", Make<Code11Identifier>(SYMBOLOGY_CODE11), B(8) | B(9), "]X0", 'b'},
      {"MSI Plessey bits 8-10 = 3", Make<MSIPlesseyIdentifier>(SYMBOLOGY_MSI_PLESSEY), B(8) | B(9), "]X0", 'Z'},
      {"Telepen low bits 4", Make<TelepenIdentifier>(SYMBOLOGY_TELEPEN), 4, "]B4", 'd'},
      {"PDF417 low bits 7", Make<PDFIdentifier>(SYMBOLOGY_PDF417), 7, "]L7", 'r'},
      {"PDF417 bit 8 over low bits", Make<PDFIdentifier>(SYMBOLOGY_PDF417), B(8) | 5, "]e1", 'l'},
      {"MicroPDF417 low bits 3", Make<MicroPDFIdentifier>(SYMBOLOGY_MICRO_PDF417), 3, "]L3", 's'},
      {"MicroPDF417 bits 9 and 10", Make<MicroPDFIdentifier>(SYMBOLOGY_MICRO_PDF417), B(9) | B(10), "]e1", 'm'},
      {"MicroPDF417 bit 8, 2 and 3", Make<MicroPDFIdentifier>(SYMBOLOGY_MICRO_PDF417), B(8) | B(2) | B(3), "]L3", 's'},
      {"QR FNC1 first", Make<QRIdentifier>(SYMBOLOGY_QR), B(1), "]Q3", 'u'},
      {"QR FNC1 second", Make<QRIdentifier>(SYMBOLOGY_QR), B(2), "]Q5", 'u'},
      {"QR ECI FNC1 second", Make<QRIdentifier>(SYMBOLOGY_QR), B(0) | B(2), "]Q6", 'u'},
      {"QR low bits 7", Make<QRIdentifier>(SYMBOLOGY_QR), 7, "]Q8", 'u'},
      {"Data Matrix low nibble 5", Make<DataMatrixIdentifier>(SYMBOLOGY_DATA_MATRIX), 5, "]d2", 't'},
      {"Data Matrix low nibble 6", Make<DataMatrixIdentifier>(SYMBOLOGY_DATA_MATRIX), 6, "]d3", 't'},
      {"Data Matrix ECI low nibble 5", Make<DataMatrixIdentifier>(SYMBOLOGY_DATA_MATRIX), B(4) | 5, "]d5", 't'},
      {"Data Matrix low nibble 3", Make<DataMatrixIdentifier>(SYMBOLOGY_DATA_MATRIX), 3, "]d1", 't'},
      {"Data Matrix ECC 000-140 with ECI", Make<DataMatrixIdentifier>(SYMBOLOGY_DATA_MATRIX), B(5) | B(4), "]d0", 't'},
      {"Aztec FNC1 second", Make<AztecIdentifier>(SYMBOLOGY_AZTEC), B(1), "]z2", 'o'},
      {"Aztec ECI", Make<AztecIdentifier>(SYMBOLOGY_AZTEC), B(2), "]z3", 'o'},
      {"Aztec FNC1 first ECI", Make<AztecIdentifier>(SYMBOLOGY_AZTEC), B(0) | B(2), "]z4", 'o'},
      {"Aztec FNC1 second ECI", Make<AztecIdentifier>(SYMBOLOGY_AZTEC), B(1) | B(2), "]z5", 'o'},
      {"Aztec structured append", Make<AztecIdentifier>(SYMBOLOGY_AZTEC), B(3), "]z6", 'o'},
      {"Aztec FNC1 first structured", Make<AztecIdentifier>(SYMBOLOGY_AZTEC), B(0) | B(3), "]z7", 'o'},
      {"Aztec FNC1 second structured", Make<AztecIdentifier>(SYMBOLOGY_AZTEC), B(1) | B(3), "]z8", 'o'},
      {"Aztec ECI structured", Make<AztecIdentifier>(SYMBOLOGY_AZTEC), B(2) | B(3), "]z9", 'o'},
      {"Aztec bits 0 and 1", Make<AztecIdentifier>(SYMBOLOGY_AZTEC), B(0) | B(1), "]z1", 'o'},
      {"MaxiCode mode 3", Make<MaxiIdentifier>(SYMBOLOGY_MAXICODE), 3, "]U1", 'v'},
      {"MaxiCode mode 5 ECI", Make<MaxiIdentifier>(SYMBOLOGY_MAXICODE), 5 | B(3), "]U2", 'v'},
      {"DotCode FNC1 first", Make<DotCodeIdentifier>(SYMBOLOGY_DOTCODE), B(0), "]J1", 'k'},
      {"DotCode FNC1 second", Make<DotCodeIdentifier>(SYMBOLOGY_DOTCODE), B(1), "]J2", 'k'},
      {"DotCode ECI", Make<DotCodeIdentifier>(SYMBOLOGY_DOTCODE), B(2), "]J3", 'k'},
      {"DotCode FNC1 first ECI", Make<DotCodeIdentifier>(SYMBOLOGY_DOTCODE), B(0) | B(2), "]J4", 'k'},
      {"DotCode bits 0 and 1", Make<DotCodeIdentifier>(SYMBOLOGY_DOTCODE), B(0) | B(1), "]J1", 'k'},
      {"passport", Make<PassPortIdentifier>(SYMBOLOGY_PASSPORT), 0, "]X0", '9'},
      {"visa A", Make<VisasAIdentifier>(SYMBOLOGY_VISA_A), 0, "]X0", '9'},
      {"visa B", Make<VisasBIdentifier>(SYMBOLOGY_VISA_B), 0, "]X0", '9'},
      {"travel 1", Make<TravelDocuments1Identifier>(SYMBOLOGY_TRAVEL_DOCUMENT_1), 0, "]X0", '9'},
      {"travel 2", Make<TravelDocuments2Identifier>(SYMBOLOGY_TRAVEL_DOCUMENT_2), 0, "]X0", '9'},
      {"ISBN", Make<ISBNIdentifier>(SYMBOLOGY_ISBN), 0, "]X0", 'z'},
      {"book price", Make<JapanBookKindAndPriceIdentifier>(SYMBOLOGY_JAPAN_BOOK_PRICE), 0, "]X0", 'z'},
      {"driving licence", Make<JapaneseDrivingLicenseIdentifier>(SYMBOLOGY_JAPAN_DRIVING_LICENSE), 0, "]X0", 'z'},
      {"public number", Make<JapanesePublicNumberIdentifier>(SYMBOLOGY_JAPAN_PUBLIC_NUMBER), 0, "]X0", 'z'},
      {"free line", Make<FreeLineIdentifier>(SYMBOLOGY_FREE_LINE), 0, "]X0", 'z'},
      {"street address", Make<JapanStreetAddressCodeIdentifier>(SYMBOLOGY_JAPAN_STREET_ADDRESS), 0, "]X0", 'z'},
      {"OCR-B", Make<OCRBIdentifier>(SYMBOLOGY_OCRB), 0, "]X0", 'z'},
      {"OCR-A", Make<OCRAIdentifier>(SYMBOLOGY_OCRA), 0, "]X0", 'z'},
      {"MS Gothic", Make<MSGothicIdentifier>(SYMBOLOGY_MS_GOTHIC), 0, "]X0", 'z'},
      {"MS Mincho", Make<MSMinchoIdentifier>(SYMBOLOGY_MS_MINCHO), 0, "]X0", 'z'},
      {"MICR", Make<MICRE13BIdentifier>(SYMBOLOGY_MICR_E13B), 0, "]X0", 'z'},
      {"payment band", Make<ShunoDaikoIdentifier>(SYMBOLOGY_SHUNO_DAIKO), 0, "]X0", 'z'},
      {"OCR G2 slot 3", Make<OCRG2Identifier>(static_cast<tagSymbology>(59 + 3)), 0, "]X0", 'z'},
  };
  for (const Row& row : rows) {
    const std::unique_ptr<SymbologyIdentifier> id = row.make(row.modifier);
    char buffer[8] = {};
    EXPECT_EQ(1, id->GetAIMIdentifier(buffer, sizeof buffer)) << row.name;
    EXPECT_STREQ(row.aim, buffer) << row.name;
    EXPECT_EQ(row.codeId, id->GetZarnIdentifier()) << row.name;
    // The stored form answers the same texts, number and modifier.
    const CommonSymbologyIdentifier stored(*id);
    // A second buffer keeps the first answer from satisfying the check if the stored form wrote
    // nothing.
    char again[8] = {};
    EXPECT_EQ(1, stored.GetAIMIdentifier(again, sizeof again)) << row.name;
    EXPECT_STREQ(row.aim, again) << row.name;
    EXPECT_EQ(row.codeId, stored.GetZarnIdentifier()) << row.name;
    EXPECT_EQ(id->symbology, stored.symbology);
    EXPECT_EQ(row.modifier, stored.modifier);
  }
}

// The symbology table's rows: the identifier class a row names writes the row's AIM identifier, so the
// table's facts and the classes the decoders store their labels with cannot drift apart.
template <typename T>
std::unique_ptr<SymbologyIdentifier> Build(tagSymbology s, unsigned m) {
  // Lets the same template serve classes that take only the number. Because the choice is made at
  // compile time, the branch not taken is discarded, and new T(s, m) is never compiled for a class
  // without that constructor; with an ordinary if, both branches would have to compile for every
  // T. For a one-argument class m is dropped, so the object cannot depend on it.
  if constexpr (std::is_constructible_v<T, tagSymbology, unsigned>) {
    return std::unique_ptr<SymbologyIdentifier>(new T(s, m));
  } else {
    return std::unique_ptr<SymbologyIdentifier>(new T(s));
  }
}

struct TableRow {
  tagSymbology number;
  std::unique_ptr<SymbologyIdentifier> (*make)(tagSymbology, unsigned);
  // Only the two-character prefix, such as ]Q; the third character depends on the modifier and is
  // left out of the comparison.
  const char* aim;
};

// The rows are pasted in by the preprocessor, so each must be an initializer in TableRow's field
// order, and any name it uses must be declared above this point.
const TableRow kTableRows[] = {
#include "symbology_rows.inc"
};

TEST(SymbologyIdentifier, TableRowsMatchTheirClasses) {
  for (const TableRow& r : kTableRows) {
    const std::unique_ptr<SymbologyIdentifier> id = r.make(r.number, 0);
    char aim[8] = {};
    ASSERT_EQ(id->GetAIMIdentifier(aim, sizeof aim), 1) << r.number;
    EXPECT_EQ(std::string(aim, 2), r.aim) << r.number;
    // The facts array is indexed by symbology number, so its order has to follow the enumeration;
    // an entry out of place shows here when its prefix differs.
    EXPECT_STREQ(kSymbologyFacts[r.number].aim, r.aim) << r.number;
    const CommonSymbologyIdentifier stored(*id);
    EXPECT_EQ(stored.symbology, r.number);
  }
}

// Puts everything an identifier answers into one string, so a single comparison covers it and a
// failure prints both sides. The form is number/modifier, AIM text, code: symbology 30, which has
// no class, gives "30/0 ]X0 0". The code is printed as an integer, since a zero character would be
// invisible.
std::string Texts(const CommonSymbologyIdentifier& id) {
  char aim[8] = {};
  id.GetAIMIdentifier(aim, sizeof aim);
  return std::to_string(id.symbology) + "/" + std::to_string(id.modifier) + " " + aim + " " +
         std::to_string(static_cast<int>(id.GetZarnIdentifier()));
}

// What a decoder stores by number is what its row's class works out, for the options' bits (low six)
// under every combination of the add-on, linkage and check bits (8-12); numbers without a class keep
// the empty identifier and drop the modifier.
TEST(SymbologyIdentifier, IdentifierOfUsesTheRowsClass) {
  for (const TableRow& r : kTableRows) {
    // Each row is tried with 32 * 64 = 2048 modifiers. The high part is shifted to bits 8 to 12,
    // and bits 6 and 7 stay zero; high 5 and low 3, for instance, make 0x503.
    for (unsigned high = 0; high < 32; ++high) {
      for (unsigned low = 0; low < 64; ++low) {
        const unsigned m = (high << 8) | low;
        // The temporary from make lives until the end of the full expression, so the reference
        // passed to the stored form stays valid while its text is built.
        EXPECT_EQ(Texts(IdentifierOf(r.number, m)), Texts(CommonSymbologyIdentifier(*r.make(r.number, m))));
      }
    }
  }
  // 30 and 58 are numbers without a class; the count and -1 lie just outside the table at either
  // end, so the lookup must check its range on both sides.
  for (const int n : {30, 58, static_cast<int>(kSymbologyCount), -1}) {
    DecodedLabel label;
    label.SetIdentifier(static_cast<tagSymbology>(n), 5);
    EXPECT_EQ(Texts(label.identifier), std::to_string(n) + "/0 ]X0 0");
  }
}

// A return of 0 does not mean an untouched buffer: the QR class writes nothing, while the default
// answer and the stored form fill the 3 bytes given. Callers must therefore go by the return value
// and not read the buffer as a string after a 0.
TEST(SymbologyIdentifier, ShortBuffers) {
  const QRIdentifier qr(SYMBOLOGY_QR, 0);
  char buffer[8];
  // The '#' filler tells bytes that were written from bytes left alone; zeros would hide a stray
  // terminator.
  std::memset(buffer, '#', sizeof buffer);
  EXPECT_EQ(0, qr.GetAIMIdentifier(buffer, 3));  // a concrete class writes nothing
  EXPECT_EQ('#', buffer[0]);
  const SCodeIdentifier scode(SYMBOLOGY_SCODE, 0);
  EXPECT_EQ(0, scode.GetAIMIdentifier(buffer, 3));  // the default slot writes an unterminated prefix
  // Compared as 4 raw bytes because no terminator was written; the '#' shows that the write
  // stopped at the size given.
  EXPECT_EQ(0, std::memcmp(buffer, "]X0#", 4));
  // The QRIdentifier is a temporary that is gone after this line, so the stored form has to hold
  // its own text. Modifier 2 gives 2 + 1 = 3, hence ]Q3.
  const CommonSymbologyIdentifier stored(QRIdentifier(SYMBOLOGY_QR, 2));
  std::memset(buffer, '#', sizeof buffer);
  EXPECT_EQ(0, stored.GetAIMIdentifier(buffer, 3));
  EXPECT_EQ(0, std::memcmp(buffer, "]Q3#", 4));
  EXPECT_EQ(1, stored.GetAIMIdentifier(buffer, 4));
  EXPECT_STREQ("]Q3", buffer);
  char wide[100];
  std::memset(wide, '#', sizeof wide);
  EXPECT_EQ(1, stored.GetAIMIdentifier(wide, 100));
  EXPECT_STREQ("]Q3", wide);
  // The byte after the terminator is untouched: the text is not padded to the buffer's size as
  // strncpy would do.
  EXPECT_EQ('#', wide[4]);
}

TEST(DecodedLabel, ResetLabelAndBoundedAppend) {
  std::unique_ptr<DecodedLabel> label(new DecodedLabel);
  const std::string chunk(4096, 'x');
  // Label and chunk are allocated before the counter starts, so the final zero covers only the
  // label's own operations.
  testkit::AllocationCounter counter;
  char aim[8] = {};
  EXPECT_EQ(SYMBOLOGY_NONE, label->identifier.symbology);
  EXPECT_EQ(0u, label->identifier.modifier);
  EXPECT_EQ(1, label->identifier.GetAIMIdentifier(aim, 8));
  EXPECT_STREQ("]X0", aim);
  EXPECT_EQ(0, label->identifier.GetZarnIdentifier());
  EXPECT_EQ(0u, label->DataLength());
  // limit names the last usable byte, not one past it: index 8191 for a capacity of 8192.
  EXPECT_EQ(label->data + DecodedLabel::kDataCapacity - 1, label->dataStack.limit);

  label->SetIdentifier(Code128Identifier(SYMBOLOGY_CODE128, 1));
  EXPECT_TRUE(label->Append(chunk.data(), 4096));
  // 4096 + 4095 = 8191, which leaves one byte free, so the two-byte append that follows has room
  // for only half of its data.
  EXPECT_TRUE(label->Append(chunk.data(), 4095));
  EXPECT_FALSE(label->Append("ab", 2));  // refused whole: nothing is truncated
  EXPECT_EQ(8191u, label->DataLength());
  EXPECT_TRUE(label->Append('z'));
  EXPECT_EQ(label->dataStack.limit, label->dataStack.top);
  EXPECT_FALSE(label->Append('!'));
  EXPECT_EQ(8192u, label->DataLength());
  EXPECT_EQ('z', label->data[8191]);

  // These fields are moved off their initial values first; otherwise the checks after Reset would
  // pass even if Reset skipped them.
  label->region.corner[2] = Point{4, 5};
  label->structuredAppend = tagStructuredAppend{1, 2, 3, 0};
  label->tuningResult.valid = true;
  label->moduleCount = 70;
  label->negative = true;
  label->Reset();
  EXPECT_EQ(SYMBOLOGY_NONE, label->identifier.symbology);
  EXPECT_EQ(1, label->identifier.GetAIMIdentifier(aim, 8));
  EXPECT_STREQ("]X0", aim);
  EXPECT_EQ(0u, label->DataLength());
  EXPECT_EQ((Point{0, 0}), label->region.corner[2]);
  EXPECT_EQ(0, label->structuredAppend.present);
  EXPECT_FALSE(label->tuningResult.valid);
  EXPECT_EQ(0, label->moduleCount);
  EXPECT_FALSE(label->negative);
  EXPECT_EQ(0u, counter.Count());
}

// dataStack holds pointers into the label's own data array. A memberwise copy would leave b's
// stack pointing into a, so appends to b would write into a, and the pointers would dangle once a
// is destroyed. Assignment has to set the pointers on the new array while keeping the length.
TEST(DecodedLabel, CopyKeepsItsOwnDataStack) {
  std::unique_ptr<DecodedLabel> a(new DecodedLabel), b(new DecodedLabel);
  a->SetIdentifier(QRIdentifier(SYMBOLOGY_QR, 0));
  ASSERT_TRUE(a->Append("01234567", 8));
  *b = *a;
  EXPECT_EQ(b->data, b->dataStack.first);
  EXPECT_EQ(8u, b->DataLength());
  EXPECT_EQ(0, std::memcmp(b->data, "01234567", 8));
  EXPECT_EQ('u', b->identifier.GetZarnIdentifier());
}

}  // namespace
}  // namespace decoded_label_test
}  // namespace DEC2DZarn
