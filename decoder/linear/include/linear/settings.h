// The linear decoders' settings: the shared decoder-detail group and the families declared here.
#pragma once

#include "core/setting_ref.h"

namespace DEC2DZarn {

enum BarcodeDecodeMode : int { kUseMultiImage = 0, kSimple = 1, kUseMultiImageUseComposition = 2, kUseComposition = 3 };
enum EnableIfPossible : int { kDisable = 0, kEnable = 1, kIfPossible = 2 };

// The decoder-detail group shared by every linear decoder.
struct DecoderDetailSettings {
  SettingRef barcodeDecodeMode;
  SettingRef highResolution;
  SettingRef codeSearchMode;
  SettingRef singleLineDirection;
  SettingRef quietZone;
  SettingRef redundancy;
  SettingRef polarity;  // all 1D and composite codes
  SettingRef tuning;    // constant true
  SettingRef onlyCompleteCodes;
};

// Polarity gate: does an instance reading light-on-dark (negative) symbols read now?
inline bool PolarityAllows(const DecoderDetailSettings& detail, bool negative) {
  const int p = detail.polarity.Enum();
  if (p == kBoth) return true;
  return negative ? p == kNegative : p == kPositive;
}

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

}  // namespace DEC2DZarn

namespace DEC2DZarn {

struct Code93Settings {
  SettingRef read;
  SettingRef checkCheckDigit;
  SettingRef smartQuietZone;
  SettingRef fixedLength;
};

}  // namespace DEC2DZarn

namespace DEC2DZarn {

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

}  // namespace DEC2DZarn

namespace DEC2DZarn {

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
  // Industrial, matrix and IATA: check, transmit, smart quiet zone, length node.
  SettingRef industrialCheckCheckDigit;
  SettingRef industrialTransmitCheckDigit;
  SettingRef industrialSmartQuietZone;
  SettingRef industrialFixedLength;
  SettingRef matrixCheckCheckDigit;
  SettingRef matrixTransmitCheckDigit;
  SettingRef matrixSmartQuietZone;
  SettingRef matrixFixedLength;
  SettingRef iataCheckCheckDigit;  // NOT_CHECK_CD 0, CHECK_FC_CPN_SN 1, CHECK_FC_SN 2, CHECK_FC_CPN_AC_SN 3
  SettingRef iataTransmitCheckDigit;
  SettingRef iataSmartQuietZone;
  SettingRef iataFixedLength;
  SettingRef scodeTransmitAsInterleaved;
  SettingRef scodeCheckCheckDigit;
  SettingRef scodeTransmitCheckDigit;
  SettingRef scodeSmartQuietZone;
  SettingRef scodeFixedLength;
  SettingRef chinesePostSmartQuietZone;  // Chinese Post reads the matrix length node
};

}  // namespace DEC2DZarn

namespace DEC2DZarn {

struct CompositeSettings {
  SettingRef readGs1Composite;
  SettingRef readCompositeEan;
  SettingRef ignoreLinkFlag;
  SettingRef componentMode;  // COMPONENT_1D_2D 0, COMPONENT_2D_ONLY 1, COMPONENT_1D_ONLY 2
  SettingRef fixedLength;
};

}  // namespace DEC2DZarn
