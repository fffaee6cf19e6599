// The check rules of the document readers, on read text and character records: travel-document
// zones, ISBN lines, common lines, product keys and payment slips.
#pragma once

#include <cstdint>

#include "core/containers.h"
#include "core/value_types.h"
#include "ocr/document_records.h"

namespace DEC2DZarn {

// Character kinds as the settings number them (a bit set).
using CharacterKindValue = std::uint32_t;
constexpr CharacterKindValue kKindNumeric = 1;
constexpr CharacterKindValue kKindAlphabet = 2;

// Machine-readable zones of passports, visas and travel documents.
class PassPortReaderChecks {
 public:
  enum Kind { kNone = 0, kPassport = 42, kVisaA = 43, kVisaB = 44, kTravelDocument1 = 45, kTravelDocument2 = 46 };
  struct Enabled {
    bool passports, visasA, visasB, travelDocuments1, travelDocuments2;
  };
  // The scale-vector store holds 44; a longer line is not a zone.
  static constexpr unsigned kMaxCount = 44;

  static int CharToValue(char c);
  // 'O' becomes '0' where the kind list allows both a digit and a letter; true when any changed.
  static bool CahgeOTo0(const VirtualArray<const CharacterKindValue>& kinds, StackInterface<char>& text);
  static bool CheckCheckDigitP(const StackInterface<char>& text);
  static bool CheckCheckDigitV(const StackInterface<char>& text);
  static bool CheckCheckDigitI1(const StackInterface<char>& text);
  static bool CheckCheckDigitI2(const StackInterface<char>& text);

  static VirtualArray<const CharacterKindValue> PassportLine2Kinds();
  static VirtualArray<const CharacterKindValue> VisaLine2Kinds();
  static VirtualArray<const CharacterKindValue> TravelDocument2Line2Kinds();
  static VirtualArray<const CharacterKindValue> TravelDocument1Kinds();  // lines 1 and 2, 60 entries

  static bool CountFits(unsigned count) { return count <= kMaxCount; }
  // The document kind that line 1 names, kNone when unknown, of the wrong length or switched off.
  static Kind KindOfLine1(const StackInterface<char>& line1, const Enabled& enabled);
  // Checks line 2 of a two-line zone of the given kind (after the 'O'-to-'0' retry) and writes
  // line 1 and line 2 into data. False: not a zone of that kind.
  static bool CheckTwoLineZone(Kind kind, const StackInterface<char>& line1, StackInterface<char>& line2,
                               StackInterface<char>& data);
  // Lines 1 and 2 of a three-line zone joined in data (60 bytes), checked with the retry, then
  // line 3 appended.
  static bool CheckThreeLineZone(const StackInterface<char>& line1, const StackInterface<char>& line2,
                                 const StackInterface<char>& line3, StackInterface<char>& data);
  // The region half a line pitch (divisor 2) or a quarter of the side (divisor 4) beyond the lines.
  static void WidenRegion(Region& region, int divisor);
};

// ISBN lines and the Japanese classification-and-price line.
class ISBNReaderChecks {
 public:
  static bool CheckOldCheckDigit(const StackInterface<char>& text);  // ISBN-10, modulus 11
  static bool CheckNewCheckDigit(const StackInterface<char>& text);  // ISBN-13, modulus 10
  // Appends one read segment to the label data; wanted becomes 14 or 17 after the first segment.
  // A byte 0 is written as '-'. False when the first segment is not "ISBN" and at least one more.
  static bool AppendSegment(bool first, const StackInterface<char>& segment, StackInterface<char>& data,
                            unsigned& wanted);
  // Chooses ISBN-10 or ISBN-13, checks it and cuts the data to 17 or 21 bytes.
  static bool Finish(StackInterface<char>& data);
  // Classification code (5 characters from 'C') and price: "C0093 \1500E".
  static bool JoinKindAndPrice(const StackInterface<char>& classification, const StackInterface<char>& price,
                               StackInterface<char>& data);
  static bool CalcRegion(const LineSegment& segment, unsigned n, Region& region);
};

// Japanese driving licence, personal number, street-address code and the free line.
class CommonLineReaderChecks {
 public:
  static bool CheckJapaneseDrivingLicenseCheckDigit(const StackInterface<char>& text);
  // Three groups of exactly four digits, joined with blanks.
  static bool JoinPrivateNumber(const StackInterface<char>& a, const StackInterface<char>& b,
                                const StackInterface<char>& c, StackInterface<char>& data);
  // Whether segment j of k may be a street-address group, from its count and end flags.
  static bool StreetAddressSegmentFits(unsigned k, unsigned j, unsigned count, bool startTouches, bool endTouches);
  // Appends group j of k: brackets stripped, the digit count checked, '[' or ' ' before it, ']' after the last.
  static bool AppendStreetAddressGroup(unsigned k, unsigned j, const StackInterface<char>& group,
                                       StackInterface<char>& data);
  // Free-line cells of one segment: a blank cell first unless data is empty, edge markers for
  // L and R (-1: none), one 3-byte cell per position. False when a position has no reading at all.
  static bool AppendFreeLineCells(const StackInterface<char>& numeric, const StackInterface<char>& alphabet,
                                  const StackInterface<char>& main, int left, int right, StackInterface<char>& data);
  static bool CheckMargin(int width, int height, const LineSegment& segment, unsigned n, int m, int& left,
                          int& right);
  struct FixedLength {
    std::uint32_t count;
    std::uint16_t fix[16];
    std::uint16_t min;
    std::uint16_t max;
  };
  static bool LengthAccepted(const FixedLength& length, unsigned n);
};

// Product keys: five groups of five characters.
class ProductKeyReaderChecks {
 public:
  static std::int32_t Limit(char c);
  // The 29-character text with blanks becomes the key with '-' (hyphen) or without; '0' reads as
  // 'Q'; every character must reach its limit. False leaves the text in an unknown state.
  static bool FormatKey(bool hyphen, const StackInterface<CharacterOptionalData>& records, StackInterface<char>& text);
};

// Payment-handling slips: two check characters at the start of each line.
class ShunoDaikoReaderChecks {
 public:
  static int CharToInt(char c);
  static bool CheckCheckDigit(const StackInterface<char>& text);
  // The 39 upper and 44 lower characters, both lines checked.
  static bool Join(const StackInterface<char>& upper, const StackInterface<char>& lower, StackInterface<char>& data);
};

}  // namespace DEC2DZarn
