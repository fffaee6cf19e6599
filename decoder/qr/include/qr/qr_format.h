// Format and version information of QR Code Model 2, Model 1 and Micro QR: the records the
// format reader fills and the codeword arithmetic behind them.
#pragma once

#include <cstdint>

namespace DEC2DZarn {

struct QRFormatInformation {
  bool valid;
  unsigned level;      // format level bits: 1 L, 0 M, 3 Q, 2 H
  unsigned mask;       // 0-7
  unsigned corrected;  // bit errors corrected, 0-3
  unsigned version;
  std::uint16_t word;  // corrected codeword without the mask
};

struct MicroQRFormatInformation {
  bool valid;
  unsigned level;  // 1 L, 0 M, 3 Q, 4 detection only (M1)
  unsigned mask;   // 0-3
  unsigned corrected;
  unsigned version;  // 1-4 for M1-M4
  std::uint16_t word;
};

struct QRFormatCodes {
  static constexpr std::uint16_t kModel2Mask = 0x5412;
  static constexpr std::uint16_t kModel1Mask = 0x2825;
  static constexpr std::uint16_t kMicroMask = 0x4445;

  static bool CalcModel2FormatBits(std::uint16_t word, std::uint16_t& codeword, unsigned& corrected);
  static bool CalcModel1FormatBits(std::uint16_t word, std::uint16_t& codeword, unsigned& corrected);
  static bool CalcMicroFormatBits(std::uint16_t word, std::uint16_t& codeword, unsigned& corrected);
  static void CalcModel2FormatPattern(std::uint16_t codeword, std::uint16_t& word) { word = codeword ^ kModel2Mask; }
  static void CalcModel1FormatPattern(std::uint16_t codeword, std::uint16_t& word) { word = codeword ^ kModel1Mask; }
  static void CalcMicroFormatPattern(std::uint16_t codeword, std::uint16_t& word) { word = codeword ^ kMicroMask; }
  // The 18-bit version word of versions 7-40.
  static bool CalcModel2Version(std::uint32_t word, unsigned& version, unsigned& corrected);
  static bool CalcModel2VersionBits(unsigned version, std::uint32_t& word);

  // Records from a decoded codeword.
  static void FillModel(std::uint16_t codeword, unsigned corrected, QRFormatInformation& out);
  static bool FillMicro(std::uint16_t codeword, unsigned corrected, MicroQRFormatInformation& out);
  // The 15-bit reversal: a transposed symbol shows its format bits in reverse order.
  static std::uint16_t Reverse15(std::uint16_t word);
};

}  // namespace DEC2DZarn
