// Written by decoder/core/property/gen_decoder_settings.py from decoder/core/property/decoder_settings.def: edit that and run the script.
// The settings of every decoder family: each member names one setting of the decoder property
// record and yields its value in the current bank at the moment of use (see SettingRef).
#pragma once

#include "core/setting_ref.h"
#include "core/symbologies.h"

namespace DEC2DZarn {

struct DecoderDetailSettings {
  SettingRef barcodeDecodeMode;
  SettingRef highResolution;
  SettingRef quietZone;
  SettingRef redundancy;
  SettingRef polarity;  // all 1D and composite codes
  SettingRef tuning;  // constant true
  SettingRef onlyCompleteCodes;
};

// The linear and postal read switches that keep a walk going past an empty scan line.
struct ReadSwitchSettings {
  static constexpr unsigned kAnyCount = 39;
  SettingRef any[kAnyCount];
};

struct Code128Settings {
  SettingRef read;
  SettingRef programming;  // constant true
  SettingRef smartQuietZone;
  SettingRef fixedLength;
};

struct Gs1_128Settings {
  SettingRef fixedLength;
};

struct CodablockFSettings {
  SettingRef read;
  SettingRef fixedLength;
};

struct Code39Settings {
  SettingRef read;
  SettingRef fullAscii;
  SettingRef italianPharmaceutical;
  SettingRef checkCheckDigit;
  SettingRef transmitCheckDigit;
  SettingRef transmitStartStop;
  SettingRef transmitAForItalianPharmaceutical;
  SettingRef readTriOptic;
  SettingRef menuLabels;  // constant true
  SettingRef fixedLength;
  SettingRef smartQuietZone;
};

struct Code93Settings {
  SettingRef read;
  SettingRef checkCheckDigit;
  SettingRef smartQuietZone;
  SettingRef fixedLength;
};

struct CodabarSettings {
  SettingRef read;
  SettingRef abcCx;  // bit set: NORMAL 1, ABC 2, CX 4
  SettingRef checkCheckDigit;
  SettingRef transmitCheckDigit;
  SettingRef spaceInsertion;
  SettingRef transmitStartAndStop;
  SettingRef intercharacterGapCheck;
  SettingRef checkDigitType;
  SettingRef table7dr;
  SettingRef table7dsr;
  SettingRef table9dr;
  SettingRef table9dsr;
  SettingRef smartQuietZone;
  SettingRef fixedLength;
};

struct Code11Settings {
  SettingRef read;
  SettingRef checkCheckDigit;  // NOT_CHECK_CD 0, CHECK_1CD 1, CHECK_2CD 2, CHECK_1CD_2CD_AUTO 3
  SettingRef transmitCheckDigit;
  SettingRef smartQuietZone;
  SettingRef fixedLength;
};

struct UKPlesseySettings {
  SettingRef read;
  SettingRef transmitCheckDigit;
  SettingRef insertSpace;
  SettingRef convertAToX;
  SettingRef smartQuietZone;
  SettingRef fixedLength;
};

struct MSIPlesseySettings {
  SettingRef read;
  SettingRef checkCheckDigit;  // NOT_CHECKCD 0 ... CHECK_2CD_MOD11_MOD11 5
  SettingRef transmitCheckDigit;  // NOT_TRANSMIT_CD 0, TRANSMIT_CD1 1, TRANSMIT_CD1_CD2 2
  SettingRef smartQuietZone;
  SettingRef fixedLength;
};

struct TelepenSettings {
  SettingRef read;
  SettingRef asciiOutput;
  SettingRef smartQuietZone;
  SettingRef fixedLength;
};

struct KoreanPostalSettings {
  SettingRef read;
  SettingRef transmitCheckDigit;
  SettingRef transmitDash;
  SettingRef upsideDown;
  SettingRef backward;
  SettingRef smartQuietZone;
};

struct TwoOfFiveSettings {
  SettingRef readIndustrial;
  SettingRef readInterleaved;
  SettingRef readSCode;
  SettingRef readIata;
  SettingRef readMatrix;
  SettingRef readChinesePost;
  SettingRef interleavedCheckCheckDigit;
  SettingRef interleavedTransmitCheckDigit;
  SettingRef interleavedFixedLength;
  SettingRef interleavedCheckDigitType;  // MODULUS10_WEIGHT3 0, OPTICAL_INDUSTRY_ASSOCIATION 1
  SettingRef interleavedSmartQuietZone;
  SettingRef industrialCheckCheckDigit;
  SettingRef industrialTransmitCheckDigit;
  SettingRef industrialSmartQuietZone;
  SettingRef industrialFixedLength;
  SettingRef matrixCheckCheckDigit;
  SettingRef matrixTransmitCheckDigit;
  SettingRef matrixSmartQuietZone;
  SettingRef matrixFixedLength;  // Chinese Post reads it too
  SettingRef iataCheckCheckDigit;  // NOT_CHECK_CD 0, CHECK_FC_CPN_SN 1, CHECK_FC_SN 2, CHECK_FC_CPN_AC_SN 3
  SettingRef iataTransmitCheckDigit;
  SettingRef iataSmartQuietZone;
  SettingRef iataFixedLength;
  SettingRef scodeTransmitAsInterleaved;
  SettingRef scodeCheckCheckDigit;
  SettingRef scodeTransmitCheckDigit;
  SettingRef scodeSmartQuietZone;
  SettingRef scodeFixedLength;
  SettingRef chinesePostSmartQuietZone;
};

struct WpcSettings {
  SettingRef upcA;
  SettingRef upcAAddon2;
  SettingRef upcAAddon5;
  SettingRef upcATransmitLeadingDigit;
  SettingRef upcATransmitCheckDigit;
  SettingRef smartQuietZone;
  SettingRef upcE;
  SettingRef upcEAddon2;
  SettingRef upcEAddon5;
  SettingRef upcE1;
  SettingRef upcE1Addon2;
  SettingRef upcE1Addon5;
  SettingRef upcETransmitLeadingDigit;
  SettingRef upcETransmitCheckDigit;
  SettingRef upcETransmitAsUpcA;
  SettingRef ean13;
  SettingRef ean13Addon2;
  SettingRef ean13Addon5;
  SettingRef ean13TransmitCheckDigit;
  SettingRef enableIsbn;
  SettingRef enableIssn;
  SettingRef enableIsmn;
  SettingRef forcedAddon2Headers;
  SettingRef forcedAddon5Headers;
  SettingRef enableForcedAddon1;
  SettingRef enableForcedAddon2;
  SettingRef magazineCode;
  SettingRef ean8;
  SettingRef ean8Addon2;
  SettingRef ean8Addon5;
  SettingRef ean8TransmitCheckDigit;
};

struct DataBarSettings {
  SettingRef read;
  SettingRef readExpanded;
  SettingRef transmitCheckDigit;
  SettingRef transmitApplicationIdentifier;
  SettingRef expandedLength;
  SettingRef readLimited;
  SettingRef protectUpcA;
};

struct CompositeSettings {
  SettingRef readGs1Composite;
  SettingRef readCompositeEan;
  SettingRef ignoreLinkFlag;
  SettingRef componentMode;  // COMPONENT_1D_2D 0, COMPONENT_2D_ONLY 1, COMPONENT_1D_ONLY 2
  SettingRef fixedLength;
};

// PDF417 and MicroPDF417: the stacked decoder and the linear set's row reader.
struct PdfSettings {
  SettingRef pdf417;
  SettingRef pdf417FixedLength;
  SettingRef pdf417Polarity;  // 0 positive, 1 negative, 2 both
  SettingRef microPdf417;
  SettingRef microPdf417FixedLength;
};

struct QRSettings {
  SettingRef qrCode;
  SettingRef microQr;
  SettingRef fixedLength;
  SettingRef polarity;
  SettingRef qrCodeAlways;  // constant word: Model 1 and 2 are tried whatever read/qr_code says
  SettingRef quality;  // constant word: fill the label's quality record
  SettingRef ignoreEci;  // /string/ignore_eci_protocol/enable
};

struct DataMatrixSettings {
  SettingRef dataMatrix;
  SettingRef ecc000140;
  SettingRef fixedLength;
  SettingRef polarity;
  SettingRef quality;  // constant word: fill the label's quality record
  SettingRef ignoreEci;
};

struct AztecSettings {
  SettingRef aztecCode;
  SettingRef aztecRunes;
  SettingRef fixedLength;
  SettingRef quality;  // constant word: fill the label's quality record
  SettingRef ignoreEci;
};

struct DotCodeSettings {
  SettingRef read;
  SettingRef fixedLength;
  SettingRef quality;  // constant word: fill the label's quality record
  SettingRef ignoreEci;
};

// One postal converter's settings: a family for each of the eight symbologies, in the property
// record's order; a setting a symbology lacks is left unbacked ("-") and reads as zero.
struct PostalConverterSettings {
  SettingRef read;
  SettingRef transmitCheckDigit;
  SettingRef delimiterCharacter;
  SettingRef delimiterStyle;
  SettingRef transmitRedundantSymbol;  // Australia Post only
  SettingRef transmitRawData;  // Australia Post only
  SettingRef outputFormat;  // Australia Post only
};

// The legacy matrix engine (MaxiCode, Han Xin Code) and the other symbologies whose enables its line
// tries look at.
struct LegacySettings {
  SettingRef qrCode;
  SettingRef microQr;
  SettingRef maxiCode;
  SettingRef maxiFixedLength;
  SettingRef aztecCode;
  SettingRef aztecRunes;
  SettingRef chineseSensibleCode;
  SettingRef chineseSensibleFixedLength;
  SettingRef ignoreEci;
};

// The classic OCR readings: per font (OCR-B, OCR-A, MS Gothic, MS Mincho, E-13B, the dynamic font) its
// switch, character kinds and lengths; the dynamic font's list; the line options and the filters the
// character corners are corrected for.
struct OcrSettings {
  static constexpr unsigned kReadCount = 6;
  static constexpr unsigned kCharacterKindCount = 6;
  static constexpr unsigned kFixedLengthCount = 6;
  static constexpr unsigned kLineCharacterKindCount = 4;
  static constexpr unsigned kLineFixedLengthCount = 4;
  SettingRef read[kReadCount];
  SettingRef characterKind[kCharacterKindCount];
  SettingRef fixedLength[kFixedLengthCount];
  SettingRef dynamicFontList;
  SettingRef insertingSpace;
  SettingRef lineCharacterKind[kLineCharacterKindCount];
  SettingRef lineFixedLength[kLineFixedLengthCount];
  SettingRef enableAccuracyRate;
  SettingRef middleAccuracyThreshold;
  SettingRef highAccuracyThreshold;
  SettingRef showCharacterRegion;
  SettingRef showAllAccuracy;
  SettingRef showMaxMinAccuracy;
  SettingRef blackBoldEnable;
  SettingRef blackBoldPriority;
  SettingRef blackBoldDiameterX;
  SettingRef blackBoldDiameterY;
  SettingRef whiteBoldEnable;
  SettingRef whiteBoldPriority;
  SettingRef whiteBoldDiameterX;
  SettingRef whiteBoldDiameterY;
  SettingRef movingAverageEnable;
  SettingRef movingAveragePriority;
  SettingRef movingAverageDiameterX;
  SettingRef movingAverageDiameterY;
};

// The seven OCR G2 slots, each array in slot order 1..7 (ocrg2_1 .. ocrg2_4, date, dot date, delivery
// slips); is_dot has slots 1-6 only. Then the filter rectangle the dot slots search in.
struct OcrG2SlotSettings {
  static constexpr unsigned kReadCount = 7;
  static constexpr unsigned kFixedLengthCount = 7;
  static constexpr unsigned kCharacterListCount = 7;
  static constexpr unsigned kFontListCount = 7;
  static constexpr unsigned kReverseCount = 7;
  static constexpr unsigned kBothDirectionsCount = 7;
  static constexpr unsigned kNegativeCount = 7;
  static constexpr unsigned kBothPositiveNegativeCount = 7;
  static constexpr unsigned kInsertSpaceCount = 7;
  static constexpr unsigned kSpaceDistanceCount = 7;
  static constexpr unsigned kSeparateDistanceLeftCount = 7;
  static constexpr unsigned kSeparateDistanceRightCount = 7;
  static constexpr unsigned kMinCharacterCount = 7;
  static constexpr unsigned kIsDotCount = 6;
  static constexpr unsigned kEnableSmallCharactersCount = 7;
  static constexpr unsigned kEnableUpperDownerSearchCount = 7;
  static constexpr unsigned kSpaceCharacterCount = 7;
  static constexpr unsigned kUnknownCharacterCount = 7;
  static constexpr unsigned kMaxCharacterWidthCount = 7;
  static constexpr unsigned kFastModeCount = 7;
  static constexpr unsigned kEnableFormatListCount = 7;
  static constexpr unsigned kFormatListCount = 7;
  static constexpr unsigned kEnableSmartReadingCount = 7;
  static constexpr unsigned kCheckBarcodeCount = 7;
  static constexpr unsigned kSplitUnderlineCount = 7;
  SettingRef filterLeft;
  SettingRef filterTop;
  SettingRef filterRight;
  SettingRef filterBottom;
  SettingRef read[kReadCount];
  SettingRef fixedLength[kFixedLengthCount];
  SettingRef characterList[kCharacterListCount];
  SettingRef fontList[kFontListCount];
  SettingRef reverse[kReverseCount];
  SettingRef bothDirections[kBothDirectionsCount];
  SettingRef negative[kNegativeCount];
  SettingRef bothPositiveNegative[kBothPositiveNegativeCount];
  SettingRef insertSpace[kInsertSpaceCount];
  SettingRef spaceDistance[kSpaceDistanceCount];
  SettingRef separateDistanceLeft[kSeparateDistanceLeftCount];
  SettingRef separateDistanceRight[kSeparateDistanceRightCount];
  SettingRef minCharacter[kMinCharacterCount];
  SettingRef isDot[kIsDotCount];
  SettingRef enableSmallCharacters[kEnableSmallCharactersCount];
  SettingRef enableUpperDownerSearch[kEnableUpperDownerSearchCount];
  SettingRef spaceCharacter[kSpaceCharacterCount];
  SettingRef unknownCharacter[kUnknownCharacterCount];
  SettingRef maxCharacterWidth[kMaxCharacterWidthCount];
  SettingRef fastMode[kFastModeCount];
  SettingRef enableFormatList[kEnableFormatListCount];
  SettingRef formatList[kFormatListCount];
  SettingRef enableSmartReading[kEnableSmartReadingCount];
  SettingRef checkBarcode[kCheckBarcodeCount];
  SettingRef splitUnderline[kSplitUnderlineCount];
};

// The code search's own settings: where and how it searches, and what it does with what it finds.
struct SearchSettings {
  static constexpr unsigned kMarginCount = 4;
  SettingRef codeSearchMode;  // MOVING 0, HANDY 1, FIX_MOUNT 2, SINGLE_LINE 3
  SettingRef singleLineDirection;  // LEFT_TO_RIGHT 0, TOP_TO_BOTTOM 1
  SettingRef step;  // the option's search step (0: its own)
  SettingRef margin[kMarginCount];
  SettingRef tilt;  // the reference reading angle
  SettingRef centralReading;
  SettingRef outputBadRead;
};

// The text readers' switches the code search picks its text searches by, and the text searches' places.
struct OcrSearchSettings {
  static constexpr unsigned kTravelDocumentCount = 5;
  static constexpr unsigned kIsbnCount = 2;
  static constexpr unsigned kCommonLineCount = 3;
  static constexpr unsigned kG2FilterCount = 3;
  SettingRef travelDocument[kTravelDocumentCount];
  SettingRef isbn[kIsbnCount];
  SettingRef freeLine;
  SettingRef freeLineFixedLength;
  SettingRef commonLine[kCommonLineCount];
  SettingRef lineCount;
  SettingRef paymentHandling;
  SettingRef productKey;
  SettingRef showHyphenOfProductKey;
  SettingRef upsideDown;
  SettingRef doubleSided;
  SettingRef verticalRead;
  SettingRef g2Area;  // the string search's area is set
  SettingRef g2AreaLeft;
  SettingRef g2AreaTop;
  SettingRef g2AreaRight;
  SettingRef g2AreaBottom;
  SettingRef g2Filter[kG2FilterCount];
};

// The travel documents' machine-readable zones (passports, visas, official travel documents) and the
// JSON form of their labels.
struct TravelDocumentSettings {
  SettingRef passports;
  SettingRef passportJson;
  SettingRef visasA;
  SettingRef visasB;
  SettingRef travelDocuments1;
  SettingRef travelDocuments2;
};

// The ISBN line and the Japanese book kind and price line.
struct IsbnSettings {
  SettingRef isbn;
  SettingRef japanBookKindAndPrice;
};

// The common lines (Japanese driving licence and personal numbers, street address codes, free lines)
// and the long-space reach of the classic line search.
struct CommonLineSettings {
  SettingRef driversLicense;
  SettingRef myNumber;
  SettingRef freeLine;
  SettingRef streetAddress;
  SettingRef freeLineFixedLength;
  SettingRef freeLineFont;
  SettingRef enableLongSpace;
};

// The payment slips' two-line bands and the JSON form of their labels.
struct PaymentSlipSettings {
  SettingRef read;
  SettingRef json;
};

// What the OCR G2 slots share: the search area, the JSON form of their labels, the check of delivery
// slips' 7DR digit, and the reading direction of vertical lines.
struct OcrG2SharedSettings {
  SettingRef areaEnable;
  SettingRef areaLeft;
  SettingRef areaTop;
  SettingRef areaRight;
  SettingRef areaBottom;
  SettingRef json;
  SettingRef checkDeliverySlips;
  SettingRef verticalRead;
};

// How the date slots read and write dates.
struct DateFormatSettings {
  SettingRef space;
  SettingRef slash;
  SettingRef other;
  SettingRef no;
  SettingRef omitDate;
  SettingRef omitPrevDate;
  SettingRef omitNextDate;
  SettingRef readableMonth;
  SettingRef outputMonth;
  SettingRef dateOrder;
  SettingRef outputOrder;
  SettingRef yearDigit;
  SettingRef dateSeparator;
  SettingRef prevDateSeparator;
  SettingRef nextDateSeparator;
  SettingRef output4digitYear;
  SettingRef outputLeft0;
  SettingRef fixedLengthPrevDate;
  SettingRef fixedLengthNextDate;
  SettingRef prevDateCharacter;
  SettingRef nextDateCharacter;
};

// Every family's settings, as a decoder handle holds them.
struct DecoderSettings {
  DecoderDetailSettings detail;
  ReadSwitchSettings readSwitches;
  Code128Settings code128;
  Gs1_128Settings gs1_128;
  CodablockFSettings codablockF;
  Code39Settings code39;
  Code93Settings code93;
  CodabarSettings codabar;
  Code11Settings code11;
  UKPlesseySettings ukPlessey;
  MSIPlesseySettings msiPlessey;
  TelepenSettings telepen;
  KoreanPostalSettings koreanPostal;
  TwoOfFiveSettings twoOfFive;
  WpcSettings wpc;
  DataBarSettings dataBar;
  CompositeSettings composite;
  PdfSettings pdf;
  QRSettings qr;
  DataMatrixSettings dataMatrix;
  AztecSettings aztec;
  DotCodeSettings dotCode;
  PostalConverterSettings postalIntelligentMail;
  PostalConverterSettings postalKix;
  PostalConverterSettings postalJapanPost;
  PostalConverterSettings postalPostnet;
  PostalConverterSettings postalAustraliaPost;
  PostalConverterSettings postalPlanet;
  PostalConverterSettings postalUkPostal;
  PostalConverterSettings postalMailmark;
  LegacySettings legacy;
  OcrSettings ocr;
  OcrG2SlotSettings ocrG2Slots;
  SearchSettings search;
  OcrSearchSettings ocrSearch;
  TravelDocumentSettings travel;
  IsbnSettings isbn;
  CommonLineSettings commonLine;
  PaymentSlipSettings paymentSlip;
  OcrG2SharedSettings ocrG2;
  DateFormatSettings dateFormat;
};

// Whether a read switch of a symbology the code search finds on `kind` is on.
inline bool ReadSwitchOn(const DecoderSettings& s, CandidateKind kind) {
  switch (kind) {
    case CandidateKind::kPostal:
      return s.postalIntelligentMail.read.Bool() ||  // INTELLIGENT_MAIL
             s.postalKix.read.Bool() ||  // NETHERLANDS_KIX
             s.postalJapanPost.read.Bool() ||  // JAPAN_POST
             s.postalPostnet.read.Bool() ||  // US_POSTNET
             s.postalAustraliaPost.read.Bool() ||  // AUSTRALIA_POST
             s.postalPlanet.read.Bool() ||  // US_PLANET
             s.postalUkPostal.read.Bool() ||  // UK_POSTAL
             s.postalMailmark.read.Bool();  // UK_POSTAL
    case CandidateKind::kStacked:
      return s.composite.readGs1Composite.Bool() ||  // GS1_COMPOSITE
             s.composite.readCompositeEan.Bool() ||  // GS1_COMPOSITE
             s.pdf.pdf417.Bool() ||  // PDF417
             s.pdf.microPdf417.Bool();  // MICRO_PDF417
    case CandidateKind::kMatrix:
      return s.qr.qrCode.Bool() ||  // QR
             s.qr.microQr.Bool() ||  // MICRO_QR
             s.qr.qrCodeAlways.Bool() ||  // QR
             s.dataMatrix.dataMatrix.Bool() ||  // DATA_MATRIX
             s.dataMatrix.ecc000140.Bool() ||  // DATA_MATRIX
             s.aztec.aztecCode.Bool() ||  // AZTEC
             s.aztec.aztecRunes.Bool() ||  // AZTEC
             s.legacy.chineseSensibleCode.Bool();  // CHINESE_SENSIBLE
    case CandidateKind::kMaxiCode:
      return s.legacy.maxiCode.Bool();  // MAXICODE
    case CandidateKind::kDots:
      return s.dotCode.read.Bool();  // DOTCODE
    default:
      return false;
  }
}

}  // namespace DEC2DZarn
