// Written by decoder/core/property/dec2d_property_gen.py from decoder/core/property/decoder_settings.def: edit that and run the script.
// The record through which the decoder library sees the settings: pointers to settings handles
// grouped by symbology or subject, a few adaptor objects and constant words. The library never
// copies a setting; a reader takes a handle and reads the current bank at the moment of use.
// 582 words on the device.
#pragma once

#include <cstdint>
#include <cstring>

namespace zarn_configuration {
// A declaration is enough here because the record stores only pointers to handles. Code that calls
// a handle's own methods needs the full definition as well.
class CommonPropertyHandle;
}  // namespace zarn_configuration

namespace DEC2DZarn {

using Handle = zarn_configuration::CommonPropertyHandle;

// The address of a setting's value in the currently selected settings image.
const unsigned char* CurrentValue(const Handle* handle);

// A setting's value now: bool and 8-bit settings are one byte, 16-bit ones two, int and
// enumerations four; a length node reads as a FixedLengthValue.
template <typename T>
T ReadSetting(const Handle* handle) {
  T value;
  // Copies sizeof(T) bytes from where the handle points now, which works at any alignment but
  // needs a trivially copyable T. T must have the width of the setting: reading a one-byte setting
  // as a 32-bit integer would take in the three bytes after it. The handle must not be null, since
  // CurrentValue calls a method on it first.
  std::memcpy(&value, CurrentValue(handle), sizeof value);
  return value;
}

// The value of a /fixed_length node: up to 16 allowed lengths (0xFFFF marks an unused entry)
// and a range.
struct FixedLengthValue {
  // ReadSetting fills this struct as raw bytes, so the order and widths of its fields must match
  // the stored node: 4 bytes of count, 32 of fix, 2 of min and 2 of max, 40 in total without
  // padding.
  std::uint32_t count;
  std::uint16_t fix[16];
  std::uint16_t min;
  std::uint16_t max;
};

// A constant bool word: only its first byte is written.
struct BoolWord {
  bool value;
  // Brings the struct to four bytes, the size of a handle pointer on a device with 32-bit
  // pointers, so that the members after it keep their word offsets.
  char reserved[3];
};

// A constant word of two 16-bit halves.
struct HalfWords {
  std::uint16_t first;
  std::uint16_t second;
};

// Reads an array setting (a 32-bit count, then the elements) through the handle word that
// directly follows the adaptor in the record.
class CommonArrayProperty {
 public:
  // The returned pointer belongs to the bank selected at the time of the call. GetArray and
  // GetCount look the value up separately, so fetch both again after a bank change instead of
  // combining an old pointer with a new count.
  virtual const unsigned char* GetArray() const;  // the first element in the current bank
  // The count is in elements, not bytes: a value of 3 in an array of 32-bit elements means 12
  // bytes of data after the count, 16 bytes with it.
  virtual unsigned GetCount() const;

 protected:
  // The adaptor is unusable until Attach has run, because both getters dereference this pointer.
  CommonArrayProperty() : handle(nullptr) {}
  // Protected and not virtual: an adaptor cannot be deleted through a base pointer, and the
  // destructor takes no slot in the virtual table.
  ~CommonArrayProperty() = default;
  // Holds the address of the handle word, not the handle itself. Attach can therefore run before
  // that word is filled, and a getter sees whatever handle is stored there when it is called.
  const Handle* const* handle;
};

// Must add no data members. Its size is then the virtual table pointer plus the inherited handle
// pointer, two words, and this + 1 in Attach lands on the word right behind the adaptor. A new
// field here, or a member placed between an adaptor and its handle, would make the getters follow
// the wrong word.
template <typename Element, unsigned N>
class ArrayProperty : public CommonArrayProperty {
 public:
  // A compile-time constant that takes no room in the object, so it does not shift the word that
  // Attach finds.
  static constexpr unsigned kCapacity = N;
  // Points the adaptor at the handle word after it; the record calls this while it is built.
  void Attach() { handle = reinterpret_cast<const Handle* const*>(this + 1); }
  // Element has to match the stored type, as the bytes are only reinterpreted. With 32-bit
  // elements, element 2 lies 12 bytes into the value: 4 for the count and 8 for the two elements
  // before it.
  const Element* Elements() const { return reinterpret_cast<const Element*>(GetArray()); }
};

// Filter settings read as unsigned bytes through four handles.
class FiltersProperty {
 public:
  // Takes five words in the record: the virtual table pointer and four handles. The getters look
  // the values up on each call, so a change of bank shows at the next call.
  class Filter {
   public:
    // Like the other three getters it reads a single byte and widens it, so the result lies
    // between 0 and 255 and is never negative.
    virtual unsigned GetEnable() const;
    virtual unsigned GetPriority() const;
    virtual unsigned GetDiameterX() const;
    virtual unsigned GetDiameterY() const;
    // The four handles start as null and have to be filled before the getters are called, since
    // the lookup does not test for null.
    const Handle* enable = nullptr;
    const Handle* priority = nullptr;
    const Handle* diameterX = nullptr;
    const Handle* diameterY = nullptr;

   protected:
    // Being protected, it prevents a plain Filter from being declared as a member or local; only
    // the derived types below can be.
    ~Filter() = default;
  };
  // The three derived types add neither data nor overrides. They behave alike and differ only in
  // type, with the handles stored in each object deciding which settings it reads.
  class BlackBold : public Filter {};
  class WhiteBold : public Filter {};
  class MovingAverage : public Filter {};

  // The same four slots over the four bytes of one word of the decode option.
  class DynamicFilters {
   public:
    // Splits the word from its lowest byte upwards: 0x05030201 gives enable 1, priority 2,
    // diameterX 3 and diameterY 5. The class does not derive from Filter, so it cannot be passed
    // where a Filter reference is expected.
    explicit DynamicFilters(std::uint32_t word) : word_(word) {}
    virtual ~DynamicFilters() = default;
    virtual unsigned GetEnable() const { return word_ & 0xFFu; }
    virtual unsigned GetPriority() const { return (word_ >> 8) & 0xFFu; }
    virtual unsigned GetDiameterX() const { return (word_ >> 16) & 0xFFu; }
    virtual unsigned GetDiameterY() const { return (word_ >> 24) & 0xFFu; }

   private:
    // A copy taken at construction. Unlike the handle-based filters, this object does not follow
    // later changes to its source.
    std::uint32_t word_;
  };
};

// Takes 27 words: 25 handles and the two-word adaptor. OcrG2Group embeds six of these one after
// another, so a field added here moves the later slots and everything behind them in the record.
struct OcrG2Slot {
  const Handle* read;
  const Handle* fixedLength;
  const Handle* characterList;
  // Words 3 and 4 of the slot; fontList has to stay at word 5, directly behind, because the
  // adaptor finds its handle by position and not by name.
  ArrayProperty<std::int32_t, 33> fontListAdaptor;
  const Handle* fontList;
  const Handle* reverse;
  const Handle* bothDirections;
  const Handle* negative;
  const Handle* bothPositiveNegative;
  const Handle* insertSpace;
  const Handle* spaceDistance100perHeight;
  const Handle* separateDistance100perHeightLeft;
  const Handle* separateDistance100perHeightRight;
  const Handle* minCharacter100perHeight;
  const Handle* isDot;
  const Handle* enableSmallCharacters;
  const Handle* enableUpperDownerSearch;
  const Handle* spaceCharacter;
  const Handle* unknownCharacter;
  const Handle* maxCharacterWidth100perHeight;
  const Handle* fastMode;
  const Handle* enableFormatList;
  const Handle* formatList;
  const Handle* enableSmartReading;
  const Handle* checkBarcode;
  const Handle* splitUnderline;
};

// Has the fields of OcrG2Slot in the same order but without isDot, which makes it 26 words. The
// fields behind that gap sit one word earlier, enableSmallCharacters at word 15 instead of 16, so
// a pointer to one slot type must not be cast to the other.
struct OcrG2DeliverySlipsSlot {
  const Handle* read;
  const Handle* fixedLength;
  const Handle* characterList;
  ArrayProperty<std::int32_t, 33> fontListAdaptor;
  const Handle* fontList;
  const Handle* reverse;
  const Handle* bothDirections;
  const Handle* negative;
  const Handle* bothPositiveNegative;
  const Handle* insertSpace;
  const Handle* spaceDistance100perHeight;
  const Handle* separateDistance100perHeightLeft;
  const Handle* separateDistance100perHeightRight;
  const Handle* minCharacter100perHeight;
  const Handle* enableSmallCharacters;
  const Handle* enableUpperDownerSearch;
  const Handle* spaceCharacter;
  const Handle* unknownCharacter;
  const Handle* maxCharacterWidth100perHeight;
  const Handle* fastMode;
  const Handle* enableFormatList;
  const Handle* formatList;
  const Handle* enableSmartReading;
  const Handle* checkBarcode;
  const Handle* splitUnderline;
};

struct UpcAGroup {
  // The group structs all begin with this state word, which Begin sets. It is a plain integer and
  // not a handle, so the first setting of a group is at word 1.
  std::int32_t group;
  const Handle* upcA;
  const Handle* upcAAddon2;
  const Handle* upcAAddon5;
  const Handle* transmitLeadingDigit;
  const Handle* transmitCheckDigit;
  const Handle* smartQuietZoneCheck;
};

struct UpcEGroup {
  std::int32_t group;
  const Handle* upcE;
  const Handle* upcEAddon2;
  const Handle* upcEAddon5;
  const Handle* upcE1;
  const Handle* upcE1Addon2;
  const Handle* upcE1Addon5;
  const Handle* transmitLeadingDigit;
  const Handle* transmitCheckDigit;
  const Handle* transmitAsUpcA;
};

struct Ean13Group {
  std::int32_t group;
  const Handle* ean13;
  const Handle* ean13Addon2;
  const Handle* ean13Addon5;
  const Handle* transmitCheckDigit;
  const Handle* enableIsbn;
  const Handle* enableIssn;
  const Handle* enableIsmn;
  // Holds a place in the layout: it is word 8 of the group and keeps forcedAddon2Headers at word
  // 9. It is not a handle and must not be passed to ReadSetting.
  std::int32_t reservedZero;  // constant 0
  const Handle* forcedAddon2Headers;
  const Handle* forcedAddon5Headers;
  const Handle* enableForcedAddon1;
  const Handle* enableForcedAddon2;
  const Handle* enable;
};

struct Ean8Group {
  std::int32_t group;
  const Handle* ean8;
  const Handle* ean8Addon2;
  const Handle* ean8Addon5;
  const Handle* transmitCheckDigit;
};

struct Code39Group {
  std::int32_t group;
  const Handle* code39;
  const Handle* enableFullAscii;
  const Handle* enableItalianPharmaceutical;
  const Handle* checkCheckDigit;
  const Handle* transmitCheckDigit;
  const Handle* transmitStartStop;
  const Handle* transmitAForItalianPharmaceutical;
  const Handle* trioptic;
  // The flag is stored here directly, so read its value member instead of resolving it as a
  // handle. In a default-built record it is false like the other zeroed words; only the
  // constructor that takes the settings tree makes it true.
  BoolWord code39Always;  // constant true
  const Handle* fixedLength;
  const Handle* smartQuietZoneCheck;
};

struct CodabarGroup {
  std::int32_t group;
  const Handle* read;
  const Handle* enableAbcCx;
  const Handle* checkCheckDigit;
  const Handle* transmitCheckDigit;
  const Handle* spaceInsertion;
  const Handle* transmitStartAndStop;
  const Handle* intercharacterGapCheck;
  const Handle* checkDigitType;
  const Handle* checkDigit7drCharacterTable;
  const Handle* checkDigit7dsrCharacterTable;
  const Handle* checkDigit9drCharacterTable;
  const Handle* checkDigit9dsrCharacterTable;
  const Handle* smartQuietZoneCheck;
  const Handle* fixedLength;
};

struct Industrial2of5Group {
  std::int32_t group;
  const Handle* read;
  const Handle* enableSpaceCheck;
  const Handle* checkCheckDigit;
  const Handle* transmitCheckDigit;
  const Handle* smartQuietZoneCheck;
  const Handle* fixedLength;
};

// The order differs from Industrial2of5Group although both have seven words: fixedLength is word 4
// here and word 6 there. Access fields by name and do not share offsets between the two.
struct Interleaved2of5Group {
  std::int32_t group;
  const Handle* read;
  const Handle* checkCheckDigit;
  const Handle* transmitCheckDigit;
  const Handle* fixedLength;
  const Handle* checkDigitType;
  const Handle* smartQuietZoneCheck;
};

struct ScodeGroup {
  std::int32_t group;
  const Handle* read;
  const Handle* transmitAsInterleaved2of5;
  const Handle* checkCheckDigit;
  const Handle* transmitCheckDigit;
  const Handle* smartQuietZoneCheck;
  const Handle* fixedLength;
};

struct Matrix2of5Group {
  std::int32_t group;
  const Handle* read;
  const Handle* checkCheckDigit;
  const Handle* transmitCheckDigit;
  const Handle* smartQuietZoneCheck;
  const Handle* fixedLength;
};

struct ChinesePostMatrix2of5Group {
  std::int32_t group;
  const Handle* read;
  const Handle* smartQuietZoneCheck;
};

struct KoreanPostalGroup {
  std::int32_t group;
  const Handle* read;
  const Handle* transmitCheckDigit;
  const Handle* transmitDash;
  const Handle* enableUpsideDownReading;
  const Handle* enableBackwardScanning;
  const Handle* smartQuietZoneCheck;
};

struct IntelligentMailGroup {
  std::int32_t group;
  const Handle* read;
  const Handle* character;
  const Handle* style;
};

struct NetherlandsKixGroup {
  std::int32_t group;
  const Handle* read;
  const Handle* character;
  const Handle* style;
};

// PostnetGroup, PlanetGroup and UkPostalCustomerCodeGroup repeat this five-word layout, but they
// are separate types, so a field added to one does not reach the others.
struct JapanesePostalGroup {
  std::int32_t group;
  const Handle* read;
  const Handle* transmitCheckDigit;
  const Handle* character;
  const Handle* style;
};

struct PostnetGroup {
  std::int32_t group;
  const Handle* read;
  const Handle* transmitCheckDigit;
  const Handle* character;
  const Handle* style;
};

struct AustralianPostalGroup {
  std::int32_t group;
  const Handle* read;
  const Handle* transmitRedundantSymbol;
  const Handle* character;
  const Handle* style;
  const Handle* transmitRawData;
  const Handle* outputFormat;
};

struct PlanetGroup {
  std::int32_t group;
  const Handle* read;
  const Handle* transmitCheckDigit;
  const Handle* character;
  const Handle* style;
};

struct UkPostalCustomerCodeGroup {
  std::int32_t group;
  const Handle* read;
  const Handle* transmitCheckDigit;
  const Handle* character;
  const Handle* style;
};

struct UkPostalMailMarkGroup {
  std::int32_t group;
  const Handle* read;
};

struct IataGroup {
  std::int32_t group;
  const Handle* read;
  const Handle* checkCheckDigit;
  const Handle* transmitCheckDigit;
  const Handle* smartQuietZoneCheck;
  const Handle* fixedLength;
};

struct MsiPlesseyGroup {
  std::int32_t group;
  const Handle* read;
  const Handle* checkCheckDigit;
  const Handle* transmitCheckDigit;
  const Handle* smartQuietZoneCheck;
  const Handle* fixedLength;
};

struct TelepenGroup {
  std::int32_t group;
  const Handle* read;
  const Handle* enableAsciiOutputMode;
  const Handle* smartQuietZoneCheck;
  const Handle* fixedLength;
};

struct UkPlesseyGroup {
  std::int32_t group;
  const Handle* read;
  const Handle* transmitCheckDigit;
  const Handle* enableInsertSpace;
  const Handle* convertAToX;
  const Handle* smartQuietZoneCheck;
  const Handle* fixedLength;
};

struct Code128Group {
  std::int32_t group;
  const Handle* read;
  // A constant in the middle of handles, at word 2. Code that walked this group as an array of
  // handle pointers would take the bool for an address.
  BoolWord code128Always;  // constant true
  const Handle* smartQuietZoneCheck;
  const Handle* fixedLength;
};

struct Code93Group {
  std::int32_t group;
  const Handle* read;
  const Handle* checkCheckDigit;
  const Handle* smartQuietZoneCheck;
  const Handle* fixedLength;
};

struct Code11Group {
  std::int32_t group;
  const Handle* read;
  const Handle* checkCheckDigit;
  const Handle* transmitCheckDigit;
  const Handle* smartQuietZoneCheck;
  const Handle* fixedLength;
};

struct Gs1DataBarGroup {
  std::int32_t group;
  const Handle* gs1Databar;
  const Handle* gs1DatabarLimited;
  const Handle* gs1DatabarExpanded;
  const Handle* transmitCheckDigit;
  const Handle* transmitApplicationIdentifier;
  const Handle* enableProtectionForUpcA;
  const Handle* fixedLength;
};

struct CodablockFGroup {
  std::int32_t group;
  const Handle* read;
  const Handle* fixedLength;
};

struct DataMatrixGroup {
  std::int32_t group;
  const Handle* dataMatrix;
  const Handle* dataMatrixEcc000140;
  const Handle* fixedLength;
  const Handle* positiveAndNegative;
};

struct AztecCodeGroup {
  std::int32_t group;
  const Handle* aztecCode;
  const Handle* aztecRunes;
  const Handle* fixedLength;
};

struct ChineseSensibleCodeGroup {
  std::int32_t group;
  const Handle* read;
  const Handle* fixedLength;
};

struct QrCodeGroup {
  std::int32_t group;
  const Handle* qrCode;
  const Handle* microQr;
  const Handle* fixedLength;
  const Handle* positiveAndNegative;
  BoolWord qrCodeAlways;  // constant true
};

struct MaxiCodeGroup {
  std::int32_t group;
  const Handle* read;
  const Handle* fixedLength;
};

struct Pdf417Group {
  std::int32_t group;
  const Handle* read;
  const Handle* fixedLength;
  const Handle* positiveAndNegative;
};

struct MicroPdf417Group {
  std::int32_t group;
  const Handle* read;
  const Handle* fixedLength;
};

struct CompositeGroup {
  std::int32_t group;
  const Handle* gs1Composite;
  const Handle* compositeEan;
  const Handle* ignoreLinkFlag;
  const Handle* componentMode;
  const Handle* fixedLength;
};

// There is no read handle in this group, so it tells which lengths are set but not whether reading
// is on.
struct Gs1128Group {
  std::int32_t group;
  const Handle* fixedLength;
};

struct PassportGroup {
  std::int32_t group;
  const Handle* read;
  const Handle* enablePassportJsonFormat;
};

struct VisasGroup {
  std::int32_t group;
  const Handle* machineReadableVisasA;
  const Handle* machineReadableVisasB;
};

struct TravelDocumentsGroup {
  std::int32_t group;
  const Handle* officialTravelDocuments1;
  const Handle* officialTravelDocuments2;
};

struct IsbnGroup {
  std::int32_t group;
  const Handle* isbn;
  const Handle* japanBookKindAndPrice;
};

struct CommonLineOcrGroup {
  std::int32_t group;
  const Handle* japanDriversLicense;
  const Handle* japanMyNumber;
  const Handle* enable;
  const Handle* japanStreetAddressCode;
  const Handle* fixedLength;
  const Handle* font;
  BoolWord reservedFalse;  // constant false
  const Handle* insertingSpace;
  // Words 9 and 10 of the group, with dynamicFontList at word 11 as the handle it reads. The
  // constant reservedFalse two words earlier does not affect it, as only the word behind the
  // adaptor counts.
  ArrayProperty<std::int32_t, 16> dynamicFontListAdaptor;
  const Handle* dynamicFontList;
  const Handle* enableLongSpace;
  const Handle* lineCount;
  const Handle* showCharacterRegion;
  const Handle* showMaxMinAccuracy;
  const Handle* showAllAccuracy;
  const Handle* enableAccuracyRate;
  const Handle* middleAccuracyThreshold;
  const Handle* highAccuracyThreshold;
};

// Six words: state, read, fixedLength, a two-word adaptor and the handle that the adaptor reads.
// The OcrA, MsGothic, MsMincho, E13b and DynamicFont groups have the same shape, and in each of
// them characterKind must stay right behind its adaptor.
struct OcrBGroup {
  std::int32_t group;
  const Handle* read;
  const Handle* fixedLength;
  ArrayProperty<std::int32_t, 64> characterKindAdaptor;
  const Handle* characterKind;
};

struct OcrAGroup {
  std::int32_t group;
  const Handle* read;
  const Handle* fixedLength;
  ArrayProperty<std::int32_t, 64> characterKindAdaptor;
  const Handle* characterKind;
};

struct MsGothicGroup {
  std::int32_t group;
  const Handle* read;
  const Handle* fixedLength;
  ArrayProperty<std::int32_t, 64> characterKindAdaptor;
  const Handle* characterKind;
};

struct MsMinchoGroup {
  std::int32_t group;
  const Handle* read;
  const Handle* fixedLength;
  ArrayProperty<std::int32_t, 64> characterKindAdaptor;
  const Handle* characterKind;
};

struct E13bGroup {
  std::int32_t group;
  const Handle* read;
  const Handle* fixedLength;
  ArrayProperty<std::int32_t, 64> characterKindAdaptor;
  const Handle* characterKind;
};

struct ProductKeyGroup {
  std::int32_t group;
  const Handle* read;
  const Handle* showHyphenOfProductKey;
};

struct DynamicFontGroup {
  std::int32_t group;
  const Handle* read;
  const Handle* fixedLength;
  ArrayProperty<std::int32_t, 64> characterKindAdaptor;
  const Handle* characterKind;
};

struct PaymentHandlingGroup {
  std::int32_t group;
  const Handle* read;
  const Handle* enablePaymentHandringJsonFormat;
};

// Holds the three filter objects themselves, not handles to them, so the group takes 1 + 3 * 5 =
// 16 words and the filters live as long as the record.
struct FiltersGroup {
  std::int32_t group;
  FiltersProperty::BlackBold blackBold;
  FiltersProperty::WhiteBold whiteBold;
  FiltersProperty::MovingAverage movingAverage;
};

struct DotCodeGroup {
  std::int32_t group;
  const Handle* read;
  const Handle* fixedLength;
};

// One state word and 21 plain handles, with no adaptor or constant between them, make 22 words.
struct DateFormatGroup {
  std::int32_t group;
  const Handle* space;
  const Handle* slash;
  const Handle* other;
  const Handle* no;
  const Handle* omitDate;
  const Handle* omitPrevDate;
  const Handle* omitNextDate;
  const Handle* readableMonth;
  const Handle* outputMonth;
  const Handle* dateOrder;
  const Handle* outputOrder;
  const Handle* yearDigit;
  const Handle* dateSeparator;
  const Handle* prevDateSeparator;
  const Handle* nextDateSeparator;
  const Handle* output4digitYear;
  const Handle* outputLeft0;
  const Handle* fixedLengthPrevDate;
  const Handle* fixedLengthNextDate;
  const Handle* prevDateCharacter;
  const Handle* nextDateCharacter;
};

struct MultiLineOcrGroup {
  std::int32_t group;
  const Handle* fixedLengthFirstLine;
  const Handle* fixedLengthSecondLine;
  const Handle* fixedLengthThirdLine;
  const Handle* fixedLengthFourthLine;
  // The four lines repeat an adaptor followed by its handle, with the handles at words 7, 10, 13
  // and 16. Grouping the adaptors together would break the pairs, since an adaptor would then take
  // the next adaptor for its handle word.
  ArrayProperty<std::int32_t, 64> characterKindFirstLineAdaptor;
  const Handle* characterKindFirstLine;
  ArrayProperty<std::int32_t, 64> characterKindSecondLineAdaptor;
  const Handle* characterKindSecondLine;
  ArrayProperty<std::int32_t, 64> characterKindThirdLineAdaptor;
  const Handle* characterKindThirdLine;
  ArrayProperty<std::int32_t, 64> characterKindFourthLineAdaptor;
  const Handle* characterKindFourthLine;
};

struct OcrG2Group {
  std::int32_t group;
  const Handle* read;
  const Handle* areaTopLeftX;
  const Handle* areaTopLeftY;
  const Handle* areaBottomRightX;
  const Handle* areaBottomRightY;
  const Handle* enable1st;
  const Handle* enable2nd;
  const Handle* enable3rd;
  const Handle* topLeftX;
  const Handle* topLeftY;
  const Handle* bottomRightX;
  const Handle* bottomRightY;
  const Handle* check7drDeliverySlips;
  const Handle* enableJsonFormat;
  // The slots begin at word 15 of the group, after the state word and 14 handles, and follow at
  // steps of 27: 15, 42, 69, 96, 123 and 150. The delivery slips slot starts at 177 and ends the
  // group at 203 words.
  OcrG2Slot ocrg21;
  OcrG2Slot ocrg22;
  OcrG2Slot ocrg23;
  OcrG2Slot ocrg24;
  OcrG2Slot ocrg2Date;
  OcrG2Slot ocrg2DotDate;
  OcrG2DeliverySlipsSlot ocrg2DeliverySlips;
};

struct DetailOfDecoderGroup {
  std::int32_t group;
  const Handle* barcodeDecodeMode;
  const Handle* enableHighResolutionBarcodeDecoding;
  const Handle* codeSearchMode;
  const Handle* singleLineDirection;
  const Handle* quietZone;
  const Handle* redundancy;
  const Handle* top;
  const Handle* right;
  const Handle* bottom;
  const Handle* left;
  const Handle* centralReadingEnable;
  // With the next member this fills words 12 and 13, which keeps outputBadReadEnable at word 14.
  // Neither can be resolved as a handle.
  HalfWords reservedHalfWords1;  // constant zeros
  HalfWords reservedHalfWords2;  // constant zeros
  const Handle* outputBadReadEnable;
  const Handle* positiveAndNegativeAll1d;
  const Handle* upsideDown;
  const Handle* doubleSided;
  const Handle* verticalRead;
  // Word 19 of the group, a stored flag between handles; the settings tree has no influence on its
  // value.
  BoolWord tuningAlways;  // constant true
  const Handle* enable;
  const Handle* tilt;
  const Handle* all1dCodes;
};

class DEC2DProperty {
 public:
  // An empty record: every word zero, adaptors unattached.
  DEC2DProperty();
  // Fills every word from the settings tree under root, in word order.
  explicit DEC2DProperty(Handle& root);
  // Attached adaptors hold addresses inside this very record, so a copy's adaptors would still
  // read the handle words of the original. Deleting the copy operations also leaves the class
  // without implicit moves, so a record stays where it was built.
  DEC2DProperty(const DEC2DProperty&) = delete;
  DEC2DProperty& operator=(const DEC2DProperty&) = delete;

  // The order of these members sets the word offsets: upcA takes words 0 to 6, upcE starts at 7
  // and ean13 at 17. Inserting or reordering a group moves the ones behind it, so such a change
  // belongs in the settings definition from which this header is generated.
  UpcAGroup upcA{};
  UpcEGroup upcE{};
  Ean13Group ean13{};
  Ean8Group ean8{};
  Code39Group code39{};
  CodabarGroup codabar{};
  Industrial2of5Group industrial2of5{};
  Interleaved2of5Group interleaved2of5{};
  ScodeGroup scode{};
  Matrix2of5Group matrix2of5{};
  ChinesePostMatrix2of5Group chinesePostMatrix2of5{};
  KoreanPostalGroup koreanPostal{};
  IntelligentMailGroup intelligentMail{};
  NetherlandsKixGroup netherlandsKix{};
  JapanesePostalGroup japanesePostal{};
  PostnetGroup postnet{};
  AustralianPostalGroup australianPostal{};
  PlanetGroup planet{};
  UkPostalCustomerCodeGroup ukPostalCustomerCode{};
  UkPostalMailMarkGroup ukPostalMailMark{};
  IataGroup iata{};
  MsiPlesseyGroup msiPlessey{};
  TelepenGroup telepen{};
  UkPlesseyGroup ukPlessey{};
  Code128Group code128{};
  Code93Group code93{};
  Code11Group code11{};
  Gs1DataBarGroup gs1DataBar{};
  CodablockFGroup codablockF{};
  DataMatrixGroup dataMatrix{};
  AztecCodeGroup aztecCode{};
  ChineseSensibleCodeGroup chineseSensibleCode{};
  QrCodeGroup qrCode{};
  MaxiCodeGroup maxiCode{};
  Pdf417Group pdf417{};
  MicroPdf417Group microPdf417{};
  CompositeGroup composite{};
  Gs1128Group gs1_128{};
  PassportGroup passport{};
  VisasGroup visas{};
  TravelDocumentsGroup travelDocuments{};
  IsbnGroup isbn{};
  CommonLineOcrGroup commonLineOcr{};
  OcrBGroup ocrB{};
  OcrAGroup ocrA{};
  MsGothicGroup msGothic{};
  MsMinchoGroup msMincho{};
  E13bGroup e13b{};
  ProductKeyGroup productKey{};
  DynamicFontGroup dynamicFont{};
  PaymentHandlingGroup paymentHandling{};
  FiltersGroup filters{};
  DotCodeGroup dotCode{};
  DateFormatGroup dateFormat{};
  MultiLineOcrGroup multiLineOcr{};
  // Starts at word 356 and is the largest group, with 203 of the 582 words.
  OcrG2Group ocrG2{};
  // Starts at word 559, and its 23 words bring the record to 582. As the last group it has no
  // successor whose Begin call would raise its state word from -1 to 0.
  DetailOfDecoderGroup detailOfDecoder{};

 private:
  // A group word is -1 while its group is filled and 0 once the next one begins.
  static void Begin(std::int32_t*& last, std::int32_t& group);
};

}  // namespace DEC2DZarn
