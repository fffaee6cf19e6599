// Per-family option objects: each answers questions about one family's settings (enable flag,
// prefix and suffix, length limits, family options) by reading the current bank at every call,
// and applies the family's code options to a formatted label. A registry finds the object of an
// application symbology number.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "formatting/decode_data_byte.h"
#include "formatting/decode_result.h"

namespace zarn_configuration {
// A forward declaration is enough because this header only stores and passes pointers to the
// class; code that reads a setting through one needs the full definition.
class CommonPropertyHandle;
}

// Base of the family objects. A family hands its setting handles to the protected constructor and
// adds getters that read further handles through Flag or Value, so a getter keeps no copy that
// could go stale. Where a family differs from the defaults it overrides a virtual such as
// IsEnabled, Is2DCode or ExecuteEffectOfCodeOption, and callers can work through a Symbology
// pointer.
class Symbology {
 public:
  using Handle = zarn_configuration::CommonPropertyHandle;

  // The added one makes SYMBOLOGY_ID_MAX itself a valid index: the places run from 0 to
  // SYMBOLOGY_ID_MAX inclusive, and the first number outside is kRegistrySize.
  static constexpr unsigned kRegistrySize = SYMBOLOGY_ID_MAX + 1;  // one place per formatter number

  // Speaks for one enable setting only. A family with several switches combines them in IsEnabled,
  // so code that asks whether the family is on at all should call that instead.
  virtual bool GetEnable();
  // None of these text getters receives a capacity, so the caller must pass an array that already
  // has room for the whole text. The overloads differ only in the element type they fill,
  // decoded-data characters or plain bytes.
  virtual void GetPrefixCharacter(DecodeDataByte* out);
  virtual void GetSuffixCharacter(DecodeDataByte* out);
  virtual void GetPrefixCharacter(unsigned char* out);
  virtual void GetSuffixCharacter(unsigned char* out);
  virtual unsigned short GetMinLength();
  virtual unsigned short GetMaxLength();
  virtual unsigned short GetFixedLength(unsigned int index);
  // This and IsMachineReadable are answered per group, not per family: TwoDimensionalSymbol and
  // MachineReadableSymbology each override one of them, and the classes derived from them inherit
  // the answer.
  virtual bool Is2DCode() { return false; }
  virtual bool IsMachineReadable() { return false; }
  // The four overloads with an identifier drop it and forward to the plain form, which is right
  // where one prefix and one suffix serve the whole family. GS1DatabarSymbol overrides them
  // because its texts depend on the identifier. A caller that knows the identifier should use
  // these forms, or it bypasses that choice.
  virtual void GetPrefixCharacter(SymbologyIdentifier, DecodeDataByte* out) { GetPrefixCharacter(out); }
  virtual void GetSuffixCharacter(SymbologyIdentifier, DecodeDataByte* out) { GetSuffixCharacter(out); }
  virtual void GetPrefixCharacter(SymbologyIdentifier, unsigned char* out) { GetPrefixCharacter(out); }
  virtual void GetSuffixCharacter(SymbologyIdentifier, unsigned char* out) { GetSuffixCharacter(out); }
  virtual void GetCommandCodeDA(char* code);
  virtual void GetCommandCodeDB(char* code);
  virtual void GetCommandCodeDC(char* code);
  // The empty default leaves the label as it is, so the formatter can call this on any family
  // without first asking whether it has code options.
  virtual void ExecuteEffectOfCodeOption(DecodeResult&) {}
  // Must be overridden by a family that can be on while its GetEnable is false; otherwise that
  // family is reported as off.
  virtual bool IsEnabled() { return GetEnable(); }

  // The object registered for the identifier; null for none (and for numbers beyond the registry).
  static Symbology* GetSymbology(SymbologyIdentifier id);

  // Helpers shared with the formatter: a text setting's first count characters, low 8 bits each.
  static unsigned TextBytes(Handle const* text, unsigned char* out, unsigned capacity);

 protected:
  // lengthCommand: the letter or digit that ends the family's "DA?", "DB?", "DC?" codes; 0 none.
  Symbology(Handle const* enable, Handle const* prefix, Handle const* suffix, Handle const* lengths,
            char lengthCommand);
  // Protected and not virtual: outside code cannot delete an object through a Symbology pointer,
  // which fits a registry that only refers to objects owned by SymbologyObjects. Being defaulted,
  // it also releases none of the handles.
  ~Symbology() = default;
  void AddSymbol(SymbologyIdentifier id);
  // One object may stand for several identifiers, which is why the text getters also exist in a
  // form that takes the identifier.
  void AddSymbols(std::initializer_list<SymbologyIdentifier> ids);

  // A bool as stored, an enumeration as its low 8 bits.
  static unsigned char Value(Handle const* h);
  // Any nonzero low byte counts as true, so an enumeration stored as 2 gives true just as 1 does,
  // while 256 gives false because its low 8 bits are zero. Use Value where the states beyond on
  // and off matter.
  static bool Flag(Handle const* h) { return Value(h) != 0; }
  static void FourBytes(Handle const* text, unsigned char* out);
  static void FourCharacters(Handle const* text, DecodeDataByte* out);

 private:
  // Shared by all families and made of plain pointers. Static storage is set up before any
  // constructor runs, so a family object can enter itself while it is being built.
  static Symbology* symbol[kRegistrySize];
  Handle const* enable_;
  Handle const* prefix_;
  Handle const* suffix_;
  // Null is a regular state for these three, not an error: the defaults cover a family built
  // without lengths, as PostalSymbology is with its null lengths argument.
  Handle const* fix_ = nullptr;
  Handle const* min_ = nullptr;
  Handle const* max_ = nullptr;
  // Zero says only that there are no length commands, not that there are no lengths:
  // MachineReadableSymbology passes a lengths handle together with 0.
  char lengthCommand_;
};

// ---- the families ------------------------------------------------------------------------------

class UpcaSymbol : public Symbology {
 public:
  UpcaSymbol();
  virtual bool GetLeadingDigitTransmission() { return Flag(leading_); }
  virtual bool GetCheckDigitTransmission() { return Flag(check_); }

 private:
  Handle const* leading_;
  Handle const* check_;
};

// The UPC-A, EAN-13 and EAN-8 add-on objects share this shape.
class AddonSymbol : public Symbology {
 public:
  virtual bool GetAdd2Enable() { return Flag(add2_); }
  virtual bool GetAdd5Enable() { return Flag(add5_); }
  // Either add-on length is enough: with the two-digit add-on off and the five-digit one on, the
  // result is true. The answer has to come from these two settings because the constructor takes
  // no enable handle.
  bool IsEnabled() override { return GetAdd2Enable() || GetAdd5Enable(); }

 protected:
  AddonSymbol(Handle const* prefix, Handle const* suffix, Handle const* add2, Handle const* add5);

 private:
  Handle const* add2_;
  Handle const* add5_;
};

class UpcaAddonSymbol : public AddonSymbol {
 public:
  UpcaAddonSymbol();
};

class UpceSymbol : public Symbology {
 public:
  UpceSymbol();
  virtual bool GetUpceEnable() { return GetEnable(); }
  virtual bool GetUpcE1Enable() { return Flag(e1_); }
  virtual bool GetLeadingDigitTransmission() { return Flag(leading_); }
  virtual bool GetCheckDigitTransmission() { return Flag(check_); }
  virtual bool GetUpcaConversion() { return Flag(asUpca_); }
  // UPC-E1 has its own switch next to the base enable setting, so with UPC-E off and UPC-E1 on
  // this returns true although GetEnable returns false.
  bool IsEnabled() override { return GetUpceEnable() || GetUpcE1Enable(); }

 private:
  Handle const *e1_, *leading_, *check_, *asUpca_;
};

class UpceAddonSymbol : public Symbology {
 public:
  UpceAddonSymbol();
  virtual bool GetUpceAdd2Enable() { return Flag(h_[0]); }
  virtual bool GetUpceAdd5Enable() { return Flag(h_[1]); }
  virtual bool GetUpcE1Add2Enable() { return Flag(h_[2]); }
  virtual bool GetUpcE1Add5Enable() { return Flag(h_[3]); }
  bool IsEnabled() override {
    return GetUpceAdd2Enable() || GetUpceAdd5Enable() || GetUpcE1Add2Enable() || GetUpcE1Add5Enable();
  }

 private:
  // The getters address the handles by fixed index, so the constructor must fill the array in that
  // same order. Two swapped entries still compile and silently answer with the wrong setting. The
  // same holds for the h_ arrays of the other families.
  Handle const* h_[4];
};

class EAN13Symbol : public Symbology {
 public:
  EAN13Symbol();
  virtual bool GetCheckDigitTransmission() { return Flag(h_[0]); }
  // The three conversions are returned as numbers rather than flags, so a caller sees which mode
  // is set and must not reduce the result to on or off.
  virtual unsigned char GetIsbnConversion() { return Value(h_[1]); }
  virtual unsigned char GetIssnConversion() { return Value(h_[2]); }
  virtual unsigned char GetIsmnConversion() { return Value(h_[3]); }
  virtual bool GetForcedAddonReading1() { return Flag(h_[4]); }
  virtual bool GetForcedAddonReading2() { return Flag(h_[5]); }
  virtual bool GetForcedAddonReading3() { return Flag(h_[6]); }
  virtual bool GetTwoLineBookCodeEnable() { return Flag(h_[7]); }
  virtual bool GetTwoLineBookCodeConcatenation() { return Flag(h_[8]); }
  virtual bool GetTwoLineBookCodeSeparatorComma() { return Flag(h_[9]); }
  void ExecuteEffectOfCodeOption(DecodeResult& result) override;
  // The infix setting's characters (low 8 bits), the rest of the 8 bytes 0xFF.
  unsigned char const* GetIsbnJanInfix();

 private:
  Handle const* h_[10];
  Handle const* infix_;
  // Kept in the object so that the pointer handed out does not refer to a local array. A later
  // call may overwrite what an earlier caller still holds. Readers must stop after 8 bytes as well
  // as at 0xFF: an infix of three characters leaves five 0xFF bytes, but one of eight leaves none.
  unsigned char infixBuffer_[8];
};

class EAN13AddonSymbol : public AddonSymbol {
 public:
  EAN13AddonSymbol();
};

class EAN8Symbol : public Symbology {
 public:
  EAN8Symbol();
  virtual bool GetCheckDigitTransmission() { return Flag(check_); }

 private:
  Handle const* check_;
};

class EAN8AddonSymbol : public AddonSymbol {
 public:
  EAN8AddonSymbol();
};

class Code39Symbol : public Symbology {
 public:
  Code39Symbol();
  virtual unsigned char GetFullAsciiConversion() { return Value(h_[0]); }
  virtual unsigned char GetItPharmConversion() { return Value(h_[1]); }
  virtual bool GetCheckDigitVerification() { return Flag(h_[2]); }
  virtual bool GetCheckDigitTransmission() { return Flag(h_[3]); }
  virtual bool GetSTSPTransmission() { return Flag(h_[4]); }
  virtual bool GetLeadingDigitTransmissionForItPharm() { return Flag(h_[5]); }
  virtual bool GetConcatenation() { return Flag(h_[6]); }
  void ExecuteEffectOfCodeOption(DecodeResult& result) override;

 private:
  Handle const* h_[7];
};

class TriOpticSymbol : public Symbology {
 public:
  TriOpticSymbol();
};

class CodabarSymbol : public Symbology {
 public:
  static constexpr unsigned kStoredCapacity = 1026;
  // Continues the result codes 0 to 4 listed at Concatenation, so a caller that branches on that
  // result needs a case for 5 too.
  static constexpr int kJoinTooLong = 5;  // the joined pair would not fit a label: both dropped

  CodabarSymbol();
  // This setting is a bit mask, not an enumeration: bit 0 is normal Codabar, bit 1 ABC and bit 2
  // CX. A stored 5 (binary 101) therefore turns normal and CX on and leaves ABC off. Flag would be
  // wrong here, since it cannot tell the bits apart.
  virtual bool GetNormalCodeEnable() { return (Value(h_[0]) & 1) != 0; }
  virtual bool GetAbcCodeEnable() { return (Value(h_[0]) & 2) != 0; }
  virtual bool GetCxCodeEnable() { return (Value(h_[0]) & 4) != 0; }
  virtual bool GetCheckDigitVerification() { return Flag(h_[1]); }
  virtual bool GetCheckDigitTransmission() { return Flag(h_[2]); }
  virtual bool GetSpaceInsertion() { return Flag(h_[3]); }
  virtual unsigned char GetSTSPTransmission() { return Value(h_[4]); }
  virtual bool GetInterCharacterGapCheck() { return Flag(h_[5]); }
  virtual unsigned char GetCheckDigitType() { return Value(h_[6]); }
  virtual unsigned char GetCD7DRCharacterTable() { return Value(h_[7]); }
  virtual unsigned char GetCD7DSRCharacterTable() { return Value(h_[8]); }
  virtual unsigned char GetCD9DRCharacterTable() { return Value(h_[9]); }
  virtual unsigned char GetCD9DSRCharacterTable() { return Value(h_[10]); }

  // 0 no concatenation applies, 1 stored and waiting, 2 joined, 3 the stored half again, 4 a plain
  // label while normal Codabar is off.
  int Concatenation(DECODE_DATA* data, unsigned int unused);
  void InitializeConcatenation();

 private:
  Handle const* h_[11];
  // Together with the length and the text below, this describes one stored half, so the three must
  // change together. They outlive a call: a label answered with 1 waits here for a later one,
  // which makes the result of Concatenation depend on the labels before it, unlike the option
  // getters.
  unsigned char storedKind_ = 0;
  unsigned storedLength_ = 0;
  // One element longer than kStoredCapacity, 1027 in all, so a text of the full 1026 characters
  // still leaves one element behind it.
  unsigned char storedText_[kStoredCapacity + 1] = {};
};

class Industrial2of5Symbol : public Symbology {
 public:
  Industrial2of5Symbol();
  virtual bool GetSpaceCheck() { return Flag(h_[0]); }
  virtual bool GetCheckDigitVerification() { return Flag(h_[1]); }
  virtual bool GetCheckDigitTransmission() { return Flag(h_[2]); }

 private:
  Handle const* h_[3];
};

class Interleaved2of5Symbol : public Symbology {
 public:
  Interleaved2of5Symbol();
  virtual bool GetCheckDigitVerification() { return Flag(h_[0]); }
  virtual bool GetCheckDigitTransmission() { return Flag(h_[1]); }
  virtual unsigned char GetCheckDigitType() { return Value(h_[2]); }

 private:
  Handle const* h_[3];
};

class ScodeSymbol : public Symbology {
 public:
  ScodeSymbol();
  virtual bool GetInt2of5Conversion() { return Flag(h_[0]); }
  virtual bool GetCheckDigitVerification() { return Flag(h_[1]); }
  virtual bool GetCheckDigitTransmission() { return Flag(h_[2]); }

 private:
  Handle const* h_[3];
};

class Matrix2of5Symbol : public Symbology {
 public:
  Matrix2of5Symbol();
  virtual bool GetMatrix2of5Enable() { return GetEnable(); }
  virtual bool GetChinesePostEnable() { return Flag(h_[0]); }
  virtual bool GetCheckDigitVerification() { return Flag(h_[1]); }
  virtual bool GetCheckDigitTransmission() { return Flag(h_[2]); }

 private:
  Handle const* h_[3];
};

class KoreanPostalSymbol : public Symbology {
 public:
  KoreanPostalSymbol();
  virtual bool GetCheckDigitTransmission() { return Flag(h_[0]); }
  virtual bool GetDashTransmission() { return Flag(h_[1]); }
  virtual bool GetUpsideDownReading() { return Flag(h_[2]); }
  virtual bool GetBackwardScanning() { return Flag(h_[3]); }

 private:
  Handle const* h_[4];
};

// Common shape of the postal families: no lengths and no length commands, but a delimiter
// character and its location. A derived class supplies only its handles and any options of its
// own.
class PostalSymbology : public Symbology {
 public:
  // False for the families that have no check-digit setting.
  virtual bool GetCheckDigitTransmission() { return check_ != nullptr && Flag(check_); }
  // Only check_ is tested for null in this class. The delimiter handles go straight to Value, so a
  // derived constructor should supply both.
  virtual unsigned char GetDelimiterCharacter() { return Value(character_); }
  virtual unsigned char GetDelimiterLocation() { return Value(style_); }

 protected:
  PostalSymbology(Handle const* enable, Handle const* prefix, Handle const* suffix, Handle const* check,
                  Handle const* character, Handle const* style)
      : Symbology(enable, prefix, suffix, nullptr, 0), check_(check), character_(character), style_(style) {}

 private:
  Handle const *check_, *character_, *style_;
};

class IntelligentMailSymbol : public PostalSymbology {
 public:
  IntelligentMailSymbol();
};
class PostnetSymbol : public PostalSymbology {
 public:
  PostnetSymbol();
};
class JapanesePostalSymbol : public PostalSymbology {
 public:
  JapanesePostalSymbol();
};
class PlanetSymbol : public PostalSymbology {
 public:
  PlanetSymbol();
};
class NetherlandsKixSymbol : public PostalSymbology {
 public:
  NetherlandsKixSymbol();
};
class UkPostalSymbol : public PostalSymbology {
 public:
  UkPostalSymbol();
};
class AustralianPostalSymbol : public PostalSymbology {
 public:
  AustralianPostalSymbol();
  virtual bool GetRawDataTransmission() { return Flag(raw_); }
  virtual unsigned char GetCustomerInfoDecodingType() { return Value(format_); }

 private:
  Handle const *raw_, *format_;
};

class IATASymbol : public Symbology {
 public:
  IATASymbol();
  // Returned as the stored number, unlike the transmission flag next to it: a stored 2 reaches the
  // caller as 2, where Flag would turn it into true.
  virtual unsigned char GetCheckDigitVerification() { return Value(h_[0]); }
  virtual bool GetCheckDigitTransmission() { return Flag(h_[1]); }

 private:
  Handle const* h_[2];
};

class MSIPlesseySymbol : public Symbology {
 public:
  MSIPlesseySymbol();
  virtual unsigned char GetCheckDigitVerification() { return Value(h_[0]); }
  // Here transmission is a numeric choice as well, whereas most families answer it with a bool, so
  // comparing the result with true would miss values above 1.
  virtual unsigned char GetCheckDigitTransmission() { return Value(h_[1]); }

 private:
  Handle const* h_[2];
};

class TelepenSymbol : public Symbology {
 public:
  TelepenSymbol();
  virtual bool GetAsciiMode() { return Flag(ascii_); }

 private:
  Handle const* ascii_;
};

class UKPlesseySymbol : public Symbology {
 public:
  UKPlesseySymbol();
  virtual bool GetCheckDigitTransmission() { return Flag(h_[0]); }
  virtual bool GetSpaceInsertion() { return Flag(h_[1]); }
  virtual bool GetAtoXConversion() { return Flag(h_[2]); }

 private:
  Handle const* h_[3];
};

class Code128Symbol : public Symbology {
 public:
  Code128Symbol();
  virtual bool GetConcatenation() { return Flag(concatenation_); }
  void ExecuteEffectOfCodeOption(DecodeResult& result) override;

 private:
  Handle const* concatenation_;
};

class Code93Symbol : public Symbology {
 public:
  Code93Symbol();
  virtual bool GetCheckDigitVerification() { return Flag(h_[0]); }
  virtual bool GetCheckDigitTransmission() { return Flag(h_[1]); }
  virtual bool GetConcatenation() { return Flag(h_[2]); }

 private:
  Handle const* h_[3];
};

class Code11Symbol : public Symbology {
 public:
  Code11Symbol();
  virtual unsigned char GetCheckDigitVerification() { return Value(h_[0]); }
  virtual bool GetCheckDigitTransmission() { return Flag(h_[1]); }

 private:
  Handle const* h_[2];
};

class GS1DatabarSymbol : public Symbology {
 public:
  GS1DatabarSymbol();
  using Symbology::GetPrefixCharacter;
  using Symbology::GetSuffixCharacter;
  // Overriding these overloads hides every base function of the same name, so the two
  // using-declarations above are needed: without them, a call with only the output array on a
  // GS1DatabarSymbol would not compile.
  void GetPrefixCharacter(SymbologyIdentifier id, DecodeDataByte* out) override;
  void GetSuffixCharacter(SymbologyIdentifier id, DecodeDataByte* out) override;
  void GetPrefixCharacter(SymbologyIdentifier id, unsigned char* out) override;
  void GetSuffixCharacter(SymbologyIdentifier id, unsigned char* out) override;
  virtual bool GetStandardEnable() { return GetEnable(); }
  virtual bool GetLimitedEnable() { return Flag(h_[0]); }
  virtual bool GetExpandedEnable() { return Flag(h_[1]); }
  virtual bool GetCheckDigitTransmission() { return Flag(h_[2]); }
  virtual bool GetAiTransmission() { return Flag(h_[3]); }
  virtual bool GetProtectionForUPCA() { return Flag(h_[4]); }
  // The base enable setting covers the standard form only. With standard and expanded off and
  // limited on, GetEnable is false but this is true.
  bool IsEnabled() override { return GetStandardEnable() || GetLimitedEnable() || GetExpandedEnable(); }

 private:
  // Prefix and suffix of identifiers 35, 36, 37; null for any other.
  Handle const* Text(SymbologyIdentifier id, bool suffix) const;
  Handle const* h_[5];
  // Six handles: one row for each of the three identifiers, and in each row one place for the
  // prefix and one for the suffix.
  Handle const* texts_[3][2];
};

// Must stay above the include that follows the class, so that the family classes declared there
// can derive from it. The inherited constructor remains protected, so this class serves only as a
// base.
class TwoDimensionalSymbol : public Symbology {
 public:
  bool Is2DCode() override { return true; }

 protected:
  using Symbology::Symbology;
};

#include "formatting/two_dimensional_families.h"

class CompositeSymbol : public TwoDimensionalSymbol {
 public:
  CompositeSymbol();
  // The base enable setting stands for composites on GS1 DataBar; those on UPC/EAN have a separate
  // switch, so neither getter implies the other.
  virtual bool GetCompositeOnGS1DatabarEnable() { return GetEnable(); }
  virtual bool GetCompositeOnUpcEanEnable() { return Flag(h_[0]); }
  virtual bool GetLinkFlagIgnoring() { return Flag(h_[1]); }
  virtual unsigned char GetSingleComponent() { return Value(h_[2]); }

 private:
  Handle const* h_[3];
};

// Adds no settings of its own; what sets it apart from the base is its treatment of a formatted
// label.
class GS1128Symbol : public Symbology {
 public:
  GS1128Symbol();
  void ExecuteEffectOfCodeOption(DecodeResult& result) override;
};

class MachineReadableSymbology : public Symbology {
 public:
  bool IsMachineReadable() override { return true; }

 protected:
  MachineReadableSymbology(Handle const* enable, Handle const* prefix, Handle const* suffix, Handle const* lengths,
                           unsigned char code1, unsigned char code2)
      : Symbology(enable, prefix, suffix, lengths, 0), code1_(code1), code2_(code2) {}

 private:
  [[maybe_unused]] unsigned char code1_, code2_;  // the symbology's code pair, not read yet
};

// Declares a class with nothing but a default constructor, which SymbologyObjects needs because it
// builds its members without arguments. Each constructor still needs its own definition, where the
// handles and the code pair are passed on. The macro ends without a semicolon, so each use
// supplies it.
#define READERD_MACHINE_READABLE(Name) \
  class Name : public MachineReadableSymbology { \
   public: \
    Name(); \
  }
READERD_MACHINE_READABLE(PassportsSymbology);
READERD_MACHINE_READABLE(VisasASymbology);
READERD_MACHINE_READABLE(VisasBSymbology);
READERD_MACHINE_READABLE(TravelDocuments1Symbology);
READERD_MACHINE_READABLE(TravelDocuments2Symbology);
READERD_MACHINE_READABLE(ISBNSymbology);
READERD_MACHINE_READABLE(JapanBookKindPriceSymbology);
READERD_MACHINE_READABLE(JapaneseDrivingLicenseSymbology);
READERD_MACHINE_READABLE(JapanesePrivateNumberSymbology);
READERD_MACHINE_READABLE(OCRASymbology);
READERD_MACHINE_READABLE(OCRBSymbology);
READERD_MACHINE_READABLE(MICRE13BSymbology);
READERD_MACHINE_READABLE(PaymentHandlingSymbology);
#undef READERD_MACHINE_READABLE

// The 55 objects, built together on first use (so no start-up order can find the registry empty).
struct SymbologyObjects {
  // Members are built in the order written here and destroyed in reverse. The registry refers to
  // them by address, so they must stay in place for as long as lookups can happen.
  UpcaSymbol upcaSymbol;
  UpcaAddonSymbol upcaAddonSymbol;
  UpceSymbol upceSymbol;
  UpceAddonSymbol upceAddonSymbol;
  EAN13Symbol ean13Symbol;
  EAN13AddonSymbol ean13AddonSymbol;
  EAN8Symbol ean8Symbol;
  EAN8AddonSymbol ean8AddonSymbol;
  Code39Symbol code39Symbol;
  TriOpticSymbol triopticSymbol;
  CodabarSymbol codabarSymbol;
  Industrial2of5Symbol ind2of5Symbol;
  Interleaved2of5Symbol int2of5Symbol;
  ScodeSymbol scodeSymbol;
  Matrix2of5Symbol matrix2of5Symbol;
  KoreanPostalSymbol koreanPostalSymbol;
  IntelligentMailSymbol intelligentMailSymbol;
  PostnetSymbol postnetSymbol;
  JapanesePostalSymbol japanesePostalSymbol;
  IATASymbol iataSymbol;
  MSIPlesseySymbol msiPlesseySymbol;
  TelepenSymbol telepenSymbol;
  UKPlesseySymbol ukPlesseySymbol;
  Code128Symbol code128Symbol;
  Code93Symbol code93Symbol;
  Code11Symbol code11Symbol;
  GS1DatabarSymbol gs1DatabarSymbol;
// Turns each pair of the family list into a member: a pair (A, b) becomes "A b;". The semicolon is
// part of the macro, so the list is expanded without one. A two-dimensional family added to the
// list gets its object here by itself. The struct spells out 46 members, so the total of 55 leaves
// nine for the list, and the total changes with it.
#define READERD_MEMBER(Class, member) Class member;
  READERD_TWO_DIMENSIONAL_FAMILIES(READERD_MEMBER)
#undef READERD_MEMBER
  CompositeSymbol compositeSymbol;
  GS1128Symbol gs1128Symbol;
  PlanetSymbol planetSymbol;
  NetherlandsKixSymbol netherlandsKixSymbol;
  UkPostalSymbol ukPostalSymbol;
  AustralianPostalSymbol australianPostalSymbol;
  PassportsSymbology passportSymbology;
  VisasASymbology visasASymbology;
  VisasBSymbology visasBSymbology;
  TravelDocuments1Symbology travelDocuments1Symbology;
  TravelDocuments2Symbology travelDocuments2Symbology;
  ISBNSymbology isbnSymbology;
  JapanBookKindPriceSymbology japanBookKindPriceSymbology;
  JapaneseDrivingLicenseSymbology japaneseDrivingLicenseSymbology;
  JapanesePrivateNumberSymbology japanesePrivateNumberSymbology;
  OCRASymbology ocraSymbology;
  OCRBSymbology ocrbSymbology;
  MICRE13BSymbology micre13bSymbology;
  PaymentHandlingSymbology paymentHandlingSymbology;
};

// Bind the result to a reference. A plain auto would copy the whole set, including a waiting
// Codabar half, and the registry would still point at the originals.
SymbologyObjects& Symbologies();
