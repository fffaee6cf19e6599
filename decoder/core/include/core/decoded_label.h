// The decoded label every decoder fills, and the symbology identifiers that turn a symbology
// number (core/symbologies.h) and its modifier bits into the AIM identifier ("]" letter digit) and
// the one-character code ID.
#pragma once

#include <cstdint>

#include "core/containers.h"
#include "core/memory.h"
#include "core/symbologies.h"
#include "core/value_types.h"

// The application receives a pointer to this member of the label.
struct tagStructuredAppend {
  std::int32_t present;
  std::int32_t id;
  std::int32_t total;
  std::int32_t position;
};

namespace DEC2DZarn {

// Reading quality of a label; ratio in 16.16 fixed point, angle in 1/512 turn (low byte).
struct RateForTuningResult {
  bool valid;
  std::int32_t rate;
  std::int32_t ratio;
  signed char angle;
  std::uint32_t overlapCount;
};

class SymbologyIdentifier {
 public:
  tagSymbology symbology;
  unsigned modifier;  // bits 0-15

  explicit SymbologyIdentifier(tagSymbology symbology = SYMBOLOGY_NONE, unsigned modifier = 0)
      : symbology(symbology), modifier(modifier) {}
  SymbologyIdentifier(const SymbologyIdentifier&) = default;
  SymbologyIdentifier& operator=(const SymbologyIdentifier&) = default;
  virtual ~SymbologyIdentifier() = default;

  // 1 when the whole identifier and its terminating zero were written. The default writes "]X0"
  // through StringCopy, so a short buffer receives an unterminated prefix.
  virtual int GetAIMIdentifier(char* buffer, unsigned length) const {
    return Memory::StringCopy(buffer, length, "]X0") ? 1 : 0;
  }
  // The one-character code ID; 0 means none.
  virtual char GetZarnIdentifier() const { return 0; }

 protected:
  bool Bit(unsigned n) const { return Memory::GetBit(modifier, n) != 0; }
  // The frame of every concrete override: nothing below four bytes, else "]", letter, digit, 0.
  static int Aim(char* buffer, unsigned length, char letter, char digit) {
    if (length < 4) return 0;
    buffer[0] = ']';
    buffer[1] = letter;
    buffer[2] = digit;
    buffer[3] = '\0';
    return 1;
  }
};

// The stored form: keeps the texts worked out by the concrete class it was made from.
class CommonSymbologyIdentifier : public SymbologyIdentifier {
 public:
  char aim[7];
  char codeId;

  CommonSymbologyIdentifier() : CommonSymbologyIdentifier(SYMBOLOGY_NONE) {}
  explicit CommonSymbologyIdentifier(tagSymbology symbology) : SymbologyIdentifier(symbology, 0), aim{']', 'X', '0'}, codeId(0) {}
  CommonSymbologyIdentifier(const SymbologyIdentifier& source)  // NOLINT: the one place a class's rules run
      : SymbologyIdentifier(source.symbology, source.modifier), aim{}, codeId(source.GetZarnIdentifier()) {
    source.GetAIMIdentifier(aim, sizeof aim);
  }
  CommonSymbologyIdentifier(const CommonSymbologyIdentifier& other) = default;
  CommonSymbologyIdentifier& operator=(const CommonSymbologyIdentifier& other) = default;

  // Copies the stored text up to its zero, at most length bytes (at most the seven stored).
  int GetAIMIdentifier(char* buffer, unsigned length) const override {
    const unsigned limit = length < 8 ? length : 7;
    for (unsigned i = 0; i < limit; ++i) {
      buffer[i] = aim[i];
      if (aim[i] == '\0') return 1;
    }
    return 0;
  }
  char GetZarnIdentifier() const override { return codeId; }
};

// Classes that keep the default AIM identifier and differ only in their code ID; Number keeps
// the classes of symbologies that share a code ID apart.
template <char Id, int Number = 0>
class CodeIdOnly : public SymbologyIdentifier {
 public:
  using SymbologyIdentifier::SymbologyIdentifier;
  char GetZarnIdentifier() const override { return Id; }
};

// Classes with one fixed AIM identifier and code ID.
template <char Letter, char Digit, char Id>
class FixedIdentifier : public SymbologyIdentifier {
 public:
  using SymbologyIdentifier::SymbologyIdentifier;
  int GetAIMIdentifier(char* buffer, unsigned length) const override { return Aim(buffer, length, Letter, Digit); }
  char GetZarnIdentifier() const override { return Id; }
};

// One class per symbology; the rules follow the AIM symbology identifier options.
#define DEC2D_IDENTIFIER(Name, aimRule, idRule)                                   \
  class Name : public SymbologyIdentifier {                                       \
   public:                                                                        \
    using SymbologyIdentifier::SymbologyIdentifier;                               \
    int GetAIMIdentifier(char* buffer, unsigned length) const override aimRule    \
    char GetZarnIdentifier() const override idRule                                \
  };

class MenuCodeIdentifier : public SymbologyIdentifier {
 public:
  using SymbologyIdentifier::SymbologyIdentifier;
};

DEC2D_IDENTIFIER(Code39Identifier,
                 { return Bit(3) ? Aim(buffer, length, 'X', '0') : Aim(buffer, length, 'A', static_cast<char>('0' + (modifier & 7))); },
                 { return Bit(2) ? 'W' : (Bit(3) ? 'Y' : 'V'); })
DEC2D_IDENTIFIER(Code128Identifier,
                 {
                   if (Bit(10)) return Aim(buffer, length, 'O', (modifier & 3) == 1 ? '5' : '4');
                   return Aim(buffer, length, 'C', static_cast<char>('0' + (modifier & 3)));
                 },
                 { return Bit(10) ? 'E' : 'T'; })
DEC2D_IDENTIFIER(CodabarIdentifier, { return Aim(buffer, length, 'F', static_cast<char>('0' + modifier)); },
                 { return Bit(0) ? 'S' : (Bit(9) ? 'f' : 'R'); })
DEC2D_IDENTIFIER(Interleaved2of5Identifier, { return Aim(buffer, length, 'I', static_cast<char>('0' + (modifier & 3))); },
                 { return 'N'; })
DEC2D_IDENTIFIER(IataIdentifier, { return Aim(buffer, length, 'R', static_cast<char>('0' + (modifier & 3))); },
                 { return 'P'; })
DEC2D_IDENTIFIER(UpcaIdentifier, { return Aim(buffer, length, 'E', (Bit(8) || Bit(9)) ? '3' : '0'); },
                 { return Bit(8) ? 'F' : (Bit(9) ? 'G' : 'C'); })
DEC2D_IDENTIFIER(Ean13Identifier, { return Aim(buffer, length, 'E', (Bit(8) || Bit(9)) ? '3' : '0'); },
                 { return Bit(8) ? 'L' : (Bit(9) ? 'M' : 'B'); })
DEC2D_IDENTIFIER(UpceIdentifier, { return Aim(buffer, length, 'E', (Bit(8) || Bit(9)) ? '3' : '0'); },
                 { return Bit(8) ? 'H' : (Bit(9) ? 'I' : 'D'); })
DEC2D_IDENTIFIER(Ean8Identifier, { return Aim(buffer, length, 'E', (Bit(8) || Bit(9)) ? '7' : '4'); },
                 { return Bit(8) ? 'J' : (Bit(9) ? 'K' : 'A'); })
DEC2D_IDENTIFIER(Code11Identifier,
                 {
                   const unsigned check = (modifier >> 10) & 3;
                   if (!Bit(8) || check == 0) return Aim(buffer, length, 'X', '0');
                   return Aim(buffer, length, 'H', Bit(9) ? '3' : (check == 1 ? '0' : '1'));
                 },
                 { return 'b'; })
DEC2D_IDENTIFIER(MSIPlesseyIdentifier,
                 {
                   if (((modifier >> 8) & 7) == 1 && !Bit(12)) return Aim(buffer, length, 'M', Bit(11) ? '1' : '0');
                   return Aim(buffer, length, 'X', '0');
                 },
                 { return 'Z'; })
DEC2D_IDENTIFIER(TelepenIdentifier, { return Aim(buffer, length, 'B', static_cast<char>('0' + (modifier & 7))); },
                 { return 'd'; })
DEC2D_IDENTIFIER(PDFIdentifier,
                 { return Bit(8) ? Aim(buffer, length, 'e', '1') : Aim(buffer, length, 'L', static_cast<char>('0' + (modifier & 7))); },
                 { return Bit(8) ? 'l' : 'r'; })
DEC2D_IDENTIFIER(MicroPDFIdentifier,
                 {
                   if (Bit(9) || Bit(10)) return Aim(buffer, length, 'e', '1');
                   if (Bit(8)) return Aim(buffer, length, 'L', Bit(2) ? '3' : (Bit(3) ? '4' : '5'));
                   return Aim(buffer, length, 'L', static_cast<char>('0' + (modifier & 3)));
                 },
                 { return Bit(9) ? 'm' : (Bit(10) ? 'n' : 's'); })
DEC2D_IDENTIFIER(QRIdentifier,
                 { return Bit(4) ? Aim(buffer, length, 'Q', '0') : Aim(buffer, length, 'Q', static_cast<char>('1' + (modifier & 7))); },
                 { return 'u'; })
DEC2D_IDENTIFIER(MicroQRIdentifier, { return Aim(buffer, length, 'Q', Bit(0) ? '2' : '1'); }, { return 'j'; })
DEC2D_IDENTIFIER(DataMatrixIdentifier,
                 {
                   if (Bit(5)) return Aim(buffer, length, 'd', '0');
                   const unsigned low = modifier & 15;
                   const int k = (low == 1 || low == 5) ? 1 : ((low == 2 || low == 6) ? 2 : 0);
                   return Aim(buffer, length, 'd', static_cast<char>('0' + k + (Bit(4) ? 4 : 1)));
                 },
                 { return 't'; })
DEC2D_IDENTIFIER(AztecIdentifier,
                 {
                   if (Bit(4)) return Aim(buffer, length, 'z', 'C');
                   const int v = (Bit(0) ? 1 : (Bit(1) ? 2 : 0)) + (Bit(2) ? 3 : 0) + (Bit(3) ? 6 : 0);
                   return Aim(buffer, length, 'z', static_cast<char>('0' + v + (v > 9 ? 7 : 0)));
                 },
                 { return 'o'; })
DEC2D_IDENTIFIER(MaxiIdentifier,
                 {
                   const unsigned mode = modifier & 7;
                   return Aim(buffer, length, 'U', static_cast<char>('0' + ((mode == 2 || mode == 3) ? 1 : 0) + (Bit(3) ? 2 : 0)));
                 },
                 { return 'v'; })
DEC2D_IDENTIFIER(CompositeIdentifier,
                 {
                   const unsigned linear = modifier & 7;
                   if (linear == 3) return Aim(buffer, length, 'E', '4');
                   if (linear == 4 || linear == 5) return Aim(buffer, length, 'e', '0');
                   return Aim(buffer, length, 'E', '0');
                 },
                 { return (modifier & 7) <= 5 ? "CDBATy"[modifier & 7] : '\0'; })
DEC2D_IDENTIFIER(DotCodeIdentifier,
                 { return Aim(buffer, length, 'J', static_cast<char>('0' + (Bit(0) ? 1 : (Bit(1) ? 2 : 0)) + (Bit(2) ? 3 : 0))); },
                 { return 'k'; })

#undef DEC2D_IDENTIFIER

// Same AIM text as the default, written by its own slot through StringCopy.
class TriOpticIdentifier : public CodeIdOnly<'V'> {
 public:
  using CodeIdOnly<'V'>::CodeIdOnly;
};

using Industrial2of5Identifier = FixedIdentifier<'S', '0', 'O'>;
using RSSIdentifier = FixedIdentifier<'e', '0', 'y'>;
using Code93Identifier = FixedIdentifier<'G', '0', 'U'>;
using UKPlesseyIdentifier = FixedIdentifier<'P', '0', 'a'>;
using KoreanPostalIdentifier = FixedIdentifier<'X', '0', 'c'>;  // "]X0" in the four-byte frame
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
// Travel documents share code ID '9', the OCR lines 'z'.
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

// The result record. dataStack always points into this label's own data, also after a copy.
class DecodedLabel {
 public:
  static constexpr unsigned kDataCapacity = 8192;

  CommonSymbologyIdentifier identifier;
  char data[kDataCapacity];
  StackInterface<char> dataStack;
  Region region;
  tagStructuredAppend structuredAppend;
  RateForTuningResult tuningResult;
  std::int32_t moduleCount;
  std::int32_t reserved;
  bool negative;

  DecodedLabel() : identifier(), data{}, dataStack(StackInterface<char>::Over(data, kDataCapacity)) { Reset(); }
  DecodedLabel(const DecodedLabel& other) : DecodedLabel() { *this = other; }
  DecodedLabel& operator=(const DecodedLabel& other);

  // Empties the label: symbology 0, "]X0", no data, zero corners and words, quality not valid.
  void Reset();
  // Stores the texts that the concrete class works out.
  void SetIdentifier(const SymbologyIdentifier& source) { identifier = CommonSymbologyIdentifier(source); }

  unsigned DataLength() const { return dataStack.Count(); }
  // Bounded appends: bytes beyond the capacity are refused whole, the data left as it was; a
  // refused append must fail the decoder's conversion, so no truncated label is reported.
  bool Append(const char* bytes, unsigned length);
  bool Append(char byte) { return dataStack.Push(byte); }
};

}  // namespace DEC2DZarn
