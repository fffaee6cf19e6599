// Written by decoder/core/src/gen_symbologies.py from decoder/core/src/symbologies.def: edit that and run the script.
// The identifier classes: what turns a label's symbology and modifier bits into its AIM identifier and
// code ID. Included by core/decoded_label.h inside namespace DEC2DZarn.
#pragma once

class Code39Identifier : public SymbologyIdentifier {
 public:
  using SymbologyIdentifier::SymbologyIdentifier;
  int GetAIMIdentifier(char* buffer, unsigned length) const override { return Bit(3) ? Aim(buffer, length, 'X', '0') : Aim(buffer, length, 'A', static_cast<char>('0' + (modifier & 7))); }
  char GetZarnIdentifier() const override { return Bit(2) ? 'W' : (Bit(3) ? 'Y' : 'V'); }
};
class Code128Identifier : public SymbologyIdentifier {
 public:
  using SymbologyIdentifier::SymbologyIdentifier;
  int GetAIMIdentifier(char* buffer, unsigned length) const override { if (Bit(10)) return Aim(buffer, length, 'O', (modifier & 3) == 1 ? '5' : '4'); return Aim(buffer, length, 'C', static_cast<char>('0' + (modifier & 3))); }
  char GetZarnIdentifier() const override { return Bit(10) ? 'E' : 'T'; }
};
class CodabarIdentifier : public SymbologyIdentifier {
 public:
  using SymbologyIdentifier::SymbologyIdentifier;
  int GetAIMIdentifier(char* buffer, unsigned length) const override { return Aim(buffer, length, 'F', static_cast<char>('0' + modifier)); }
  char GetZarnIdentifier() const override { return Bit(0) ? 'S' : (Bit(9) ? 'f' : 'R'); }
};
class Interleaved2of5Identifier : public SymbologyIdentifier {
 public:
  using SymbologyIdentifier::SymbologyIdentifier;
  int GetAIMIdentifier(char* buffer, unsigned length) const override { return Aim(buffer, length, 'I', static_cast<char>('0' + (modifier & 3))); }
  char GetZarnIdentifier() const override { return 'N'; }
};
class IataIdentifier : public SymbologyIdentifier {
 public:
  using SymbologyIdentifier::SymbologyIdentifier;
  int GetAIMIdentifier(char* buffer, unsigned length) const override { return Aim(buffer, length, 'R', static_cast<char>('0' + (modifier & 3))); }
  char GetZarnIdentifier() const override { return 'P'; }
};
class UpcaIdentifier : public SymbologyIdentifier {
 public:
  using SymbologyIdentifier::SymbologyIdentifier;
  int GetAIMIdentifier(char* buffer, unsigned length) const override { return Aim(buffer, length, 'E', (Bit(8) || Bit(9)) ? '3' : '0'); }
  char GetZarnIdentifier() const override { return Bit(8) ? 'F' : (Bit(9) ? 'G' : 'C'); }
};
class Ean13Identifier : public SymbologyIdentifier {
 public:
  using SymbologyIdentifier::SymbologyIdentifier;
  int GetAIMIdentifier(char* buffer, unsigned length) const override { return Aim(buffer, length, 'E', (Bit(8) || Bit(9)) ? '3' : '0'); }
  char GetZarnIdentifier() const override { return Bit(8) ? 'L' : (Bit(9) ? 'M' : 'B'); }
};
class UpceIdentifier : public SymbologyIdentifier {
 public:
  using SymbologyIdentifier::SymbologyIdentifier;
  int GetAIMIdentifier(char* buffer, unsigned length) const override { return Aim(buffer, length, 'E', (Bit(8) || Bit(9)) ? '3' : '0'); }
  char GetZarnIdentifier() const override { return Bit(8) ? 'H' : (Bit(9) ? 'I' : 'D'); }
};
class Ean8Identifier : public SymbologyIdentifier {
 public:
  using SymbologyIdentifier::SymbologyIdentifier;
  int GetAIMIdentifier(char* buffer, unsigned length) const override { return Aim(buffer, length, 'E', (Bit(8) || Bit(9)) ? '7' : '4'); }
  char GetZarnIdentifier() const override { return Bit(8) ? 'J' : (Bit(9) ? 'K' : 'A'); }
};
class Code11Identifier : public SymbologyIdentifier {
 public:
  using SymbologyIdentifier::SymbologyIdentifier;
  int GetAIMIdentifier(char* buffer, unsigned length) const override { const unsigned check = (modifier >> 10) & 3; if (!Bit(8) || check == 0) return Aim(buffer, length, 'X', '0'); return Aim(buffer, length, 'H', Bit(9) ? '3' : (check == 1 ? '0' : '1')); }
  char GetZarnIdentifier() const override { return 'b'; }
};
class MSIPlesseyIdentifier : public SymbologyIdentifier {
 public:
  using SymbologyIdentifier::SymbologyIdentifier;
  int GetAIMIdentifier(char* buffer, unsigned length) const override { if (((modifier >> 8) & 7) == 1 && !Bit(12)) return Aim(buffer, length, 'M', Bit(11) ? '1' : '0'); return Aim(buffer, length, 'X', '0'); }
  char GetZarnIdentifier() const override { return 'Z'; }
};
class TelepenIdentifier : public SymbologyIdentifier {
 public:
  using SymbologyIdentifier::SymbologyIdentifier;
  int GetAIMIdentifier(char* buffer, unsigned length) const override { return Aim(buffer, length, 'B', static_cast<char>('0' + (modifier & 7))); }
  char GetZarnIdentifier() const override { return 'd'; }
};
class PDFIdentifier : public SymbologyIdentifier {
 public:
  using SymbologyIdentifier::SymbologyIdentifier;
  int GetAIMIdentifier(char* buffer, unsigned length) const override { return Bit(8) ? Aim(buffer, length, 'e', '1') : Aim(buffer, length, 'L', static_cast<char>('0' + (modifier & 7))); }
  char GetZarnIdentifier() const override { return Bit(8) ? 'l' : 'r'; }
};
class MicroPDFIdentifier : public SymbologyIdentifier {
 public:
  using SymbologyIdentifier::SymbologyIdentifier;
  int GetAIMIdentifier(char* buffer, unsigned length) const override { if (Bit(9) || Bit(10)) return Aim(buffer, length, 'e', '1'); if (Bit(8)) return Aim(buffer, length, 'L', Bit(2) ? '3' : (Bit(3) ? '4' : '5')); return Aim(buffer, length, 'L', static_cast<char>('0' + (modifier & 3))); }
  char GetZarnIdentifier() const override { return Bit(9) ? 'm' : (Bit(10) ? 'n' : 's'); }
};
class QRIdentifier : public SymbologyIdentifier {
 public:
  using SymbologyIdentifier::SymbologyIdentifier;
  int GetAIMIdentifier(char* buffer, unsigned length) const override { return Bit(4) ? Aim(buffer, length, 'Q', '0') : Aim(buffer, length, 'Q', static_cast<char>('1' + (modifier & 7))); }
  char GetZarnIdentifier() const override { return 'u'; }
};
class MicroQRIdentifier : public SymbologyIdentifier {
 public:
  using SymbologyIdentifier::SymbologyIdentifier;
  int GetAIMIdentifier(char* buffer, unsigned length) const override { return Aim(buffer, length, 'Q', Bit(0) ? '2' : '1'); }
  char GetZarnIdentifier() const override { return 'j'; }
};
class DataMatrixIdentifier : public SymbologyIdentifier {
 public:
  using SymbologyIdentifier::SymbologyIdentifier;
  int GetAIMIdentifier(char* buffer, unsigned length) const override { if (Bit(5)) return Aim(buffer, length, 'd', '0'); const unsigned low = modifier & 15; const int k = (low == 1 || low == 5) ? 1 : ((low == 2 || low == 6) ? 2 : 0); return Aim(buffer, length, 'd', static_cast<char>('0' + k + (Bit(4) ? 4 : 1))); }
  char GetZarnIdentifier() const override { return 't'; }
};
class AztecIdentifier : public SymbologyIdentifier {
 public:
  using SymbologyIdentifier::SymbologyIdentifier;
  int GetAIMIdentifier(char* buffer, unsigned length) const override { if (Bit(4)) return Aim(buffer, length, 'z', 'C'); const int v = (Bit(0) ? 1 : (Bit(1) ? 2 : 0)) + (Bit(2) ? 3 : 0) + (Bit(3) ? 6 : 0); return Aim(buffer, length, 'z', static_cast<char>('0' + v + (v > 9 ? 7 : 0))); }
  char GetZarnIdentifier() const override { return 'o'; }
};
class MaxiIdentifier : public SymbologyIdentifier {
 public:
  using SymbologyIdentifier::SymbologyIdentifier;
  int GetAIMIdentifier(char* buffer, unsigned length) const override { const unsigned mode = modifier & 7; return Aim(buffer, length, 'U', static_cast<char>('0' + ((mode == 2 || mode == 3) ? 1 : 0) + (Bit(3) ? 2 : 0))); }
  char GetZarnIdentifier() const override { return 'v'; }
};
class CompositeIdentifier : public SymbologyIdentifier {
 public:
  using SymbologyIdentifier::SymbologyIdentifier;
  int GetAIMIdentifier(char* buffer, unsigned length) const override { const unsigned linear = modifier & 7; if (linear == 3) return Aim(buffer, length, 'E', '4'); if (linear == 4 || linear == 5) return Aim(buffer, length, 'e', '0'); return Aim(buffer, length, 'E', '0'); }
  char GetZarnIdentifier() const override { return (modifier & 7) <= 5 ? "CDBATy"[modifier & 7] : '\0'; }
};
class DotCodeIdentifier : public SymbologyIdentifier {
 public:
  using SymbologyIdentifier::SymbologyIdentifier;
  int GetAIMIdentifier(char* buffer, unsigned length) const override { return Aim(buffer, length, 'J', static_cast<char>('0' + (Bit(0) ? 1 : (Bit(1) ? 2 : 0)) + (Bit(2) ? 3 : 0))); }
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
