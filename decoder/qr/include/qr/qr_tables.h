// Constant tables of QR Code Model 2, Model 1 and Micro QR: error-correction block structures,
// alignment-pattern positions and the format and version codewords.
#pragma once

#include <cstdint>

namespace DEC2DZarn {

// Entries per version are in level order L, M, Q, H; the format's level bits pick one.
inline unsigned LevelIndexFromFormat(unsigned level) {
  static const unsigned kIndex[5] = {1, 0, 3, 2, 0};  // M, L, H, Q; 4 (Micro M1) reads as L
  return level < 5 ? kIndex[level] : 0;
}

struct QRCodeModel2ErrorCorrectTable {
  struct Entry {
    std::int32_t data;
    std::int32_t ec;
    std::int32_t blocks1;
    std::int32_t blocks2;
    std::int32_t data1;
    std::int32_t ec1;
    std::int32_t p1;
    std::int32_t data2;
    std::int32_t ec2;
    std::int32_t p2;
  };
  static const Entry versions[40][4];
};

struct QRCodeModel1ErrorCorrectTable {
  struct Entry {
    std::int32_t data;
    std::int32_t ec;
    std::int32_t remainder;
    std::int32_t blocks;
    std::int32_t dataPerBlock;
    std::int32_t ecPerBlock;
    std::int32_t p;
  };
  static const Entry versions[14][4];
};

struct MicroQRCodeErrorCorrectTable {
  struct Entry {
    std::int32_t data;
    std::int32_t ec;
    std::int32_t p;
  };
  static const Entry versions[8];
  // The entry of version 1-4 and format level code.
  static const Entry& For(unsigned version, unsigned level);
};

struct MiniFinderPositionTable {
  struct Entry {
    std::int32_t count;
    std::int32_t position[7];
  };
  static const Entry miniFinderPositionTable[40];
};

class BCHCode {
 public:
  static const std::uint16_t formatCodewords[32];   // unmasked, in data order
  static const std::uint32_t versionCodewords[34];  // versions 7..40

  // The first codeword within three bit errors of word; corrected is the distance.
  static bool DecodeBCH15_5(std::uint16_t word, std::uint16_t& codeword, unsigned& corrected);
};

}  // namespace DEC2DZarn
