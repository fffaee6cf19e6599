// Written by decoder/core/src/gen_symbologies.py from decoder/core/src/symbologies.def: edit that and run the script.
// The identifier classes: what turns a label's symbology and modifier bits into its AIM identifier and
// code ID. The slots declared without a body are written in decoder/core/src/symbology_identifiers.cpp.
// Included by core/decoded_label.h inside namespace DEC2DZarn.
#pragma once

// Gives symbologies their identifier types, each answering two questions about a label: its AIM
// identifier, through a caller's buffer, and its one-character code ID. The classes add no data
// and inherit the base constructors, so an object carries just what SymbologyIdentifier holds, and
// a call through the base reaches the right override. Some classes return a constant code ID in
// place; aliases of FixedIdentifier and CodeIdOnly take their letters as template arguments
// instead. The base and both templates must be declared before the include, because this header
// includes nothing itself.
class Code39Identifier : public SymbologyIdentifier {
 public:
  using SymbologyIdentifier::SymbologyIdentifier;
  // The override keyword guards the link to the base: if the signature there changes, the build
  // stops here instead of leaving a method that calls through the base no longer reach.
  int GetAIMIdentifier(char* buffer, unsigned length) const override;
  char GetZarnIdentifier() const override;
};
// Rows 4 and 41 of kSymbologyFacts both start with ]C, so that prefix does not tell Code 128 from
// Codablock F; the symbology number does.
class Code128Identifier : public SymbologyIdentifier {
 public:
  using SymbologyIdentifier::SymbologyIdentifier;
  int GetAIMIdentifier(char* buffer, unsigned length) const override;
  char GetZarnIdentifier() const override;
};
class CodabarIdentifier : public SymbologyIdentifier {
 public:
  using SymbologyIdentifier::SymbologyIdentifier;
  int GetAIMIdentifier(char* buffer, unsigned length) const override;
  char GetZarnIdentifier() const override;
};
class Interleaved2of5Identifier : public SymbologyIdentifier {
 public:
  using SymbologyIdentifier::SymbologyIdentifier;
  int GetAIMIdentifier(char* buffer, unsigned length) const override;
  char GetZarnIdentifier() const override { return 'N'; }
};
class IataIdentifier : public SymbologyIdentifier {
 public:
  using SymbologyIdentifier::SymbologyIdentifier;
  int GetAIMIdentifier(char* buffer, unsigned length) const override;
  // P means IATA 2 of 5 only as a code ID. As an AIM letter it belongs to UK Plessey, whose own
  // code ID is a.
  char GetZarnIdentifier() const override { return 'P'; }
};
// UPC-A, EAN-13, UPC-E and EAN-8 have a class each although their table rows all begin with ]E, so
// the class has to be picked by symbology number and not by AIM prefix.
class UpcaIdentifier : public SymbologyIdentifier {
 public:
  using SymbologyIdentifier::SymbologyIdentifier;
  int GetAIMIdentifier(char* buffer, unsigned length) const override;
  char GetZarnIdentifier() const override;
};
class Ean13Identifier : public SymbologyIdentifier {
 public:
  using SymbologyIdentifier::SymbologyIdentifier;
  int GetAIMIdentifier(char* buffer, unsigned length) const override;
  char GetZarnIdentifier() const override;
};
class UpceIdentifier : public SymbologyIdentifier {
 public:
  using SymbologyIdentifier::SymbologyIdentifier;
  int GetAIMIdentifier(char* buffer, unsigned length) const override;
  char GetZarnIdentifier() const override;
};
class Ean8Identifier : public SymbologyIdentifier {
 public:
  using SymbologyIdentifier::SymbologyIdentifier;
  int GetAIMIdentifier(char* buffer, unsigned length) const override;
  char GetZarnIdentifier() const override;
};
class Code11Identifier : public SymbologyIdentifier {
 public:
  using SymbologyIdentifier::SymbologyIdentifier;
  int GetAIMIdentifier(char* buffer, unsigned length) const override;
  // A literal, so the code ID is the same whatever the modifier bits are.
  char GetZarnIdentifier() const override { return 'b'; }
};
class MSIPlesseyIdentifier : public SymbologyIdentifier {
 public:
  using SymbologyIdentifier::SymbologyIdentifier;
  int GetAIMIdentifier(char* buffer, unsigned length) const override;
  // Capital Z is MSI Plessey alone; the small z is shared by the text aliases at the end of the
  // file, so a comparison that ignores case would mix them.
  char GetZarnIdentifier() const override { return 'Z'; }
};
class TelepenIdentifier : public SymbologyIdentifier {
 public:
  using SymbologyIdentifier::SymbologyIdentifier;
  int GetAIMIdentifier(char* buffer, unsigned length) const override;
  // Not to be confused with the AIM prefix ]d, which is Data Matrix; Telepen has ]B there.
  char GetZarnIdentifier() const override { return 'd'; }
};
// PDF417 and MicroPDF417 share the prefix ]L in rows 31 and 32, yet each has its own class and can
// answer differently.
class PDFIdentifier : public SymbologyIdentifier {
 public:
  using SymbologyIdentifier::SymbologyIdentifier;
  int GetAIMIdentifier(char* buffer, unsigned length) const override;
  char GetZarnIdentifier() const override;
};
class MicroPDFIdentifier : public SymbologyIdentifier {
 public:
  using SymbologyIdentifier::SymbologyIdentifier;
  int GetAIMIdentifier(char* buffer, unsigned length) const override;
  char GetZarnIdentifier() const override;
};
class QRIdentifier : public SymbologyIdentifier {
 public:
  using SymbologyIdentifier::SymbologyIdentifier;
  int GetAIMIdentifier(char* buffer, unsigned length) const override;
  // Small u is QR, while capital U is the code ID that the Code93Identifier alias passes.
  char GetZarnIdentifier() const override { return 'u'; }
};
class MicroQRIdentifier : public SymbologyIdentifier {
 public:
  using SymbologyIdentifier::SymbologyIdentifier;
  int GetAIMIdentifier(char* buffer, unsigned length) const override;
  // Differs from the u of QR, which matters because both symbologies have the AIM prefix ]Q.
  char GetZarnIdentifier() const override { return 'j'; }
};
class DataMatrixIdentifier : public SymbologyIdentifier {
 public:
  using SymbologyIdentifier::SymbologyIdentifier;
  int GetAIMIdentifier(char* buffer, unsigned length) const override;
  // The d of its AIM prefix is already the code ID of Telepen, so the two letters cannot be used
  // for one another.
  char GetZarnIdentifier() const override { return 't'; }
};
class AztecIdentifier : public SymbologyIdentifier {
 public:
  using SymbologyIdentifier::SymbologyIdentifier;
  int GetAIMIdentifier(char* buffer, unsigned length) const override;
  // Small o, against the capital O of Industrial 2 of 5. The AIM prefix is ]z, but z as a code ID
  // stands for the text aliases.
  char GetZarnIdentifier() const override { return 'o'; }
};
class MaxiIdentifier : public SymbologyIdentifier {
 public:
  using SymbologyIdentifier::SymbologyIdentifier;
  int GetAIMIdentifier(char* buffer, unsigned length) const override;
  char GetZarnIdentifier() const override { return 'v'; }
};
// Row 39 gives composites the prefix ]E, as for UPC and EAN, but with the candidate kind kStacked.
class CompositeIdentifier : public SymbologyIdentifier {
 public:
  using SymbologyIdentifier::SymbologyIdentifier;
  int GetAIMIdentifier(char* buffer, unsigned length) const override;
  char GetZarnIdentifier() const override;
};
// The aliases after this class need no class body. Several share a code ID: 9 covers the numbers
// 42 to 46, and z covers 47 to 57, 59 and 60, so the code ID alone does not name the symbology. In
// those aliases the second argument matches the symbology number, as 47 does for SYMBOLOGY_ISBN.
class DotCodeIdentifier : public SymbologyIdentifier {
 public:
  using SymbologyIdentifier::SymbologyIdentifier;
  int GetAIMIdentifier(char* buffer, unsigned length) const override;
  char GetZarnIdentifier() const override { return 'k'; }
};
using Industrial2of5Identifier = FixedIdentifier<'S', '0', 'O'>;
using RSSIdentifier = FixedIdentifier<'e', '0', 'y'>;
using Code93Identifier = FixedIdentifier<'G', '0', 'U'>;
using UKPlesseyIdentifier = FixedIdentifier<'P', '0', 'a'>;
using KoreanPostalIdentifier = FixedIdentifier<'X', '0', 'c'>;
using SCodeIdentifier = CodeIdOnly<'g'>;
using Matrix2of5Identifier = CodeIdOnly<'Q'>;
using ChinesePostIdentifier = CodeIdOnly<'w'>;
using JapanesePostIdentifier = CodeIdOnly<'2'>;
using USPostnetIdentifier = CodeIdOnly<'3'>;
using USPlanetIdentifier = CodeIdOnly<'6'>;
using NetherlandPostKIXIdentifier = CodeIdOnly<'1'>;
using AustralianPostalIdentifier = CodeIdOnly<'4'>;
using UKPostalIdentifier = CodeIdOnly<'7'>;
using IntelligentMailIdentifier = CodeIdOnly<'0'>;
using Mailmark4StatePostalIdentifier = CodeIdOnly<'8'>;
using ChineseSensibleIdentifier = CodeIdOnly<'e'>;
using PassPortIdentifier = CodeIdOnly<'9', 42>;
using VisasAIdentifier = CodeIdOnly<'9', 43>;
using VisasBIdentifier = CodeIdOnly<'9', 44>;
using TravelDocuments1Identifier = CodeIdOnly<'9', 45>;
using TravelDocuments2Identifier = CodeIdOnly<'9', 46>;
using ISBNIdentifier = CodeIdOnly<'z', 47>;
using JapanBookKindAndPriceIdentifier = CodeIdOnly<'z', 48>;
using JapaneseDrivingLicenseIdentifier = CodeIdOnly<'z', 49>;
using JapanesePublicNumberIdentifier = CodeIdOnly<'z', 50>;
using FreeLineIdentifier = CodeIdOnly<'z', 51>;
using JapanStreetAddressCodeIdentifier = CodeIdOnly<'z', 52>;
using OCRBIdentifier = CodeIdOnly<'z', 53>;
using OCRAIdentifier = CodeIdOnly<'z', 54>;
using MSGothicIdentifier = CodeIdOnly<'z', 55>;
using MSMinchoIdentifier = CodeIdOnly<'z', 56>;
using MICRE13BIdentifier = CodeIdOnly<'z', 57>;
using ShunoDaikoIdentifier = CodeIdOnly<'z', 59>;
using OCRG2Identifier = CodeIdOnly<'z', 60>;
