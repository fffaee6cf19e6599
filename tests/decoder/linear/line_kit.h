// Scan lines for the linear decoder tests: zint symbols turned into the scan elements a camera
// line would give (fractional module widths, blurred narrow elements, level noise, 10-bit levels).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/containers.h"
#include "core/scan_subroutine.h"
#include "linear/bar_symbol_decoder.h"
#include "linear/settings.h"

namespace linetest {

// Bar/space module runs of a zint symbol's first row, starting with a bar.
std::vector<int> ZintRuns(int symbology, const std::string& data, int option2 = 0, int inputMode = 0);
// The runs of every row of a stacked symbol.
std::vector<std::vector<int>> ZintRowRuns(int symbology, const std::string& data, int option2 = 0);

// Module width of element k (0-4) of a 2 of 5 digit: 1 narrow, `wide` wide.
int TwoOfFiveElement(char digit, int k, int wide);
// S-Code runs, which zint does not draw: the interleaved start n n n n, pairs with the first digit in
// the bars and the second in the spaces, an odd last digit in the bars alone (its spaces narrow),
// the stop W n n.
std::vector<int> SCodeRuns(const std::string& digits, int wide = 3);
// Chinese Post runs: the start n n n, five-element digits (three bars, two spaces) between narrow
// gaps, the stop W n n.
std::vector<int> ChinesePostRuns(const std::string& digits, int wide = 3);

struct LineLook {
  double moduleWidth = 2.0;   // pixels per module
  int quietModules = 12;
  int dark = 160;             // 10-bit levels
  int light = 820;
  double blur = 0.0;          // pixels: elements narrower than this lose contrast
  int noise = 0;              // +- level noise
  unsigned seed = 1;
  bool reverse = false;       // the symbol lies backwards on the line
  bool invert = false;        // light bars on a dark ground
  int unit = 16;              // line units per pixel
};

LineLook Look(double moduleWidth, double blur, int noise, bool reverse = false, bool invert = false,
              int quietModules = 12);
// Module widths 1.5-2.4, blur and level noise, both directions and both polarities.
std::vector<LineLook> CameraLooks(int quietModules = 12);

// Elements of the whole line: quiet zone, the runs, quiet zone (and one speck of ground beyond).
std::vector<DEC2DZarn::ScanElement> MakeLine(const std::vector<int>& runs, const LineLook& look);

// Forward iterator over the line whose current element is `at`.
DEC2DZarn::ArrayIterator<const DEC2DZarn::ScanElement> At(const std::vector<DEC2DZarn::ScanElement>& line,
                                                          std::size_t at);

// First element index of the symbol: the first bar (or the space after the stop bar when reversed).
std::size_t SymbolStart(const std::vector<DEC2DZarn::ScanElement>& line, const LineLook& look);

// Settings backing values with the factory defaults a test changes as it needs.
struct Values {
  std::uint8_t t = 1, f = 0;
  std::int32_t decodeMode = DEC2DZarn::kUseMultiImage;
  std::uint8_t quietZone = 7;
  std::uint8_t redundancy = 0;
  std::int32_t polarity = DEC2DZarn::kPositive;
  DEC2DZarn::FixedLengthNode anyLength{0, {}, 1, 0xFFFF};
  std::uint8_t smartQuiet = 0;

  DEC2DZarn::SettingRef Ref(const void* p) const { return DEC2DZarn::SettingRef::Constant(p); }
  DEC2DZarn::DecoderDetailSettings Detail() const;
};

std::string Text(const DEC2DZarn::StackInterface<char>& data);

// One decoder on one start candidate, the way the line decoder drives it: binarization, check
// characters, label text.
struct LineRead {
  bool ok = false;
  bool reversed = false;
  bool inverted = false;
  unsigned symbols = 0;  // bar symbols of the binarization
  std::string text;
  std::uint32_t symbology = 0;
  unsigned modifier = 0;
};
LineRead ReadLine(const DEC2DZarn::BarSymbolDecoder& decoder, DEC2DZarn::RateForTuningCalculator& tuning,
                  const std::vector<DEC2DZarn::ScanElement>& line, std::size_t at, unsigned barCapacity = 616,
                  unsigned dataCapacity = 8192);

}  // namespace linetest

namespace linetest {

// A complete property view over local values: every switch a test may flip is a member.
struct Property {
  Values v;
  std::uint8_t readCode128 = 1, readCodablock = 0, readCode39 = 1, readTriOptic = 0;
  std::uint8_t code39CheckDigit = 0, code39TransmitCheck = 1, code39StartStop = 0, code39A = 0;
  std::int32_t code39FullAscii = DEC2DZarn::kDisable, code39ItPharm = DEC2DZarn::kDisable;
  DEC2DZarn::FixedLengthNode code128Length{0, {}, 1, 0xFFFF};
  DEC2DZarn::FixedLengthNode gs1Length{0, {}, 1, 0xFFFF};
  DEC2DZarn::FixedLengthNode code39Length{0, {}, 1, 0xFFFF};
  std::uint8_t readCode93 = 1, code93CheckDigit = 1;
  DEC2DZarn::FixedLengthNode code93Length{0, {}, 1, 0xFFFF};
  std::uint8_t readCodabar = 1, codabarCheck = 0, codabarTransmitCheck = 1, codabarSpaces = 0, codabarGapCheck = 0;
  std::int32_t codabarMarks = 1, codabarStartStop = 3, codabarCheckType = 0, codabarTable = 0;
  DEC2DZarn::FixedLengthNode codabarLength{0, {}, 1, 0xFFFF};
  std::uint8_t readCode11 = 1, code11Transmit = 0;
  std::int32_t code11Check = 3;
  DEC2DZarn::FixedLengthNode code11Length{0, {}, 1, 0xFFFF};
  std::uint8_t readUkPlessey = 1, ukTransmit = 1, ukSpaces = 0, ukToX = 0;
  DEC2DZarn::FixedLengthNode ukLength{0, {}, 1, 0xFFFF};
  std::uint8_t readMsi = 1;
  std::int32_t msiCheck = 1, msiTransmit = 1;
  DEC2DZarn::FixedLengthNode msiLength{0, {}, 1, 0xFFFF};
  std::uint8_t readTelepen = 1, telepenAscii = 1;
  DEC2DZarn::FixedLengthNode telepenLength{0, {}, 1, 0xFFFF};
  std::uint8_t readKorean = 1, koreanCheck = 0, koreanDash = 1, koreanUpsideDown = 1, koreanBackward = 0;
  std::uint8_t readInterleaved = 1, i25Check = 0, i25Transmit = 1;
  std::int32_t i25CheckType = 0;
  DEC2DZarn::FixedLengthNode i25Length{0, {}, 1, 0xFFFF};
  std::uint8_t readIndustrial = 1, readMatrix = 1, readIata = 1, c25Check = 0, c25Transmit = 1;
  std::int32_t iataCheck = 0;
  DEC2DZarn::FixedLengthNode matrixLength{0, {}, 1, 0xFFFF};
  std::uint8_t readSCode = 0, scodeCheck = 0, scodeTransmit = 1, scodeAsInterleaved = 0, readChinesePost = 0;
  DEC2DZarn::FixedLengthNode scodeLength{0, {}, 1, 0xFFFF};
  DEC2DZarn::DecoderSettings p;

  Property();
  Property(const Property&) = delete;
};

}  // namespace linetest
