/*
 * Corrects sampled format and version words and splits them into level, mask and version. The
 * format functions XOR away the mask of their symbol kind, then share one search for a codeword
 * within three bits. The Fill functions cut fields from such a corrected codeword, so they come
 * after a search that returned true.
 */
#include "qr/qr_format.h"

#include "qr/qr_tables.h"

namespace DEC2DZarn {

namespace {

unsigned PopCount(std::uint32_t v) {
  unsigned n = 0;
  // v & (v - 1) clears the lowest set bit, so the loop runs once per set bit: 0b1010 takes two
  // rounds.
  for (; v != 0; v &= v - 1) ++n;
  return n;
}

}  // namespace

bool BCHCode::DecodeBCH15_5(std::uint16_t word, std::uint16_t& codeword, unsigned& corrected) {
  for (std::uint16_t c : formatCodewords) {
    const unsigned d = PopCount(static_cast<std::uint32_t>(c ^ (word & 0x7FFF)));
    // BCH(15,5) codewords differ in at least seven bits, so at most one lies within three and the
    // first hit is the nearest. On failure the outputs stay untouched.
    if (d <= 3) {
      codeword = c;
      corrected = d;
      return true;
    }
  }
  return false;
}

const MicroQRCodeErrorCorrectTable::Entry& MicroQRCodeErrorCorrectTable::For(unsigned version, unsigned level) {
  switch (version) {
    case 1: return versions[0];
    case 2: return versions[level == 1 ? 1 : 2];
    case 3: return versions[level == 1 ? 3 : 4];
    default: return versions[level == 1 ? 5 : level == 0 ? 6 : 7];
  }
}

bool QRFormatCodes::CalcModel2FormatBits(std::uint16_t word, std::uint16_t& codeword, unsigned& corrected) {
  return BCHCode::DecodeBCH15_5(static_cast<std::uint16_t>(word ^ kModel2Mask), codeword, corrected);
}

bool QRFormatCodes::CalcModel1FormatBits(std::uint16_t word, std::uint16_t& codeword, unsigned& corrected) {
  return BCHCode::DecodeBCH15_5(static_cast<std::uint16_t>(word ^ kModel1Mask), codeword, corrected);
}

bool QRFormatCodes::CalcMicroFormatBits(std::uint16_t word, std::uint16_t& codeword, unsigned& corrected) {
  return BCHCode::DecodeBCH15_5(static_cast<std::uint16_t>(word ^ kMicroMask), codeword, corrected);
}

bool QRFormatCodes::CalcModel2Version(std::uint32_t word, unsigned& version, unsigned& corrected) {
  for (std::uint32_t c : BCHCode::versionCodewords) {
    const unsigned d = PopCount((c ^ word) & 0x3FFFF);
    if (d <= 3) {
      // The version is the top six of the 18 bits, above twelve check bits.
      version = c >> 12;
      corrected = d;
      return true;
    }
  }
  return false;
}

bool QRFormatCodes::CalcModel2VersionBits(unsigned version, std::uint32_t& word) {
  if (version < 7 || version > 40) return false;
  word = BCHCode::versionCodewords[version - 7];
  return true;
}

void QRFormatCodes::FillModel(std::uint16_t codeword, unsigned corrected, QRFormatInformation& out) {
  out.valid = true;
  out.level = (codeword >> 13) & 3;
  out.mask = (codeword >> 10) & 7;
  out.corrected = corrected;
  out.word = codeword;
}

bool QRFormatCodes::FillMicro(std::uint16_t codeword, unsigned corrected, MicroQRFormatInformation& out) {
  // Both tables are indexed by the three-bit symbol number: 5 gives version 4 at level 1.
  static const unsigned char kVersion[8] = {1, 2, 2, 3, 3, 4, 4, 4};
  static const unsigned char kLevel[8] = {4, 1, 0, 1, 0, 1, 0, 3};
  const unsigned symbol = (codeword >> 12) & 7;
  out.valid = true;
  out.version = kVersion[symbol];
  out.level = kLevel[symbol];
  out.mask = (codeword >> 10) & 3;
  out.corrected = corrected;
  out.word = codeword;
  return true;
}

std::uint16_t QRFormatCodes::Reverse15(std::uint16_t word) {
  std::uint16_t r = 0;
  for (int i = 0; i < 15; ++i) {
    // Bit 0 lands on bit 14 and bit 7 stays in place; bit 15 is dropped.
    if ((word >> i) & 1) r = static_cast<std::uint16_t>(r | (1u << (14 - i)));
  }
  return r;
}

}  // namespace DEC2DZarn
