// Data Matrix symbol sizes: the 24 square, 6 rectangular and 18 rectangular-extension ECC 200
// sizes and the 21 ECC 000-140 sizes, with their data-region layout.
#pragma once

#include <cstdint>

namespace DEC2DZarn {

struct DataMatrixVersion {
  std::uint32_t columns = 0;
  std::uint32_t rows = 0;  // even for ECC 200, odd for ECC 000-140
  std::uint32_t regions = 0;
  std::uint32_t regionsAcross = 0;
  std::uint32_t regionsDown = 0;
  std::uint32_t regionWidth = 0;   // finder and clock included
  std::uint32_t regionHeight = 0;
  std::uint32_t regionDataWidth = 0;
  std::uint32_t regionDataHeight = 0;
  std::uint32_t mappingWidth = 0;
  std::uint32_t mappingHeight = 0;
  std::uint32_t dataCodewords = 0;   // 0 for ECC 000-140
  std::uint32_t errorCodewords = 0;
  std::uint32_t blocks = 0;

  static constexpr unsigned NUMBER_OF_VERSION = 69;
  // The order decides ties in the size decision: square, rectangular, ECC 000-140.
  static const DataMatrixVersion versionArray[NUMBER_OF_VERSION];

  DataMatrixVersion() = default;
  DataMatrixVersion(unsigned rows, unsigned columns, unsigned regions, unsigned data, unsigned error, unsigned blocks);

  // Derives the region layout from the region count; answers the mapping width.
  unsigned Initialize();
  bool IsEcc200() const { return rows % 2 == 0; }
  bool IsSquare() const { return rows == columns; }
};

// The largest mapping matrix (144 x 144) and codeword stream.
constexpr unsigned kDataMatrixMaxMapping = 132;
constexpr unsigned kDataMatrixMaxCodewords = 1558 + 620;

}  // namespace DEC2DZarn
