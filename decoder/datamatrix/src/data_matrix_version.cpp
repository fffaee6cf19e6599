/*
 * Holds the table of Data Matrix symbol sizes and derives the region layout of each. Every table
 * entry goes through the constructor, which stores the six given numbers and then has Initialize
 * split the symbol into data regions and work out the mapping matrix that remains without the
 * region borders. Codeword and block counts are kept as given and play no part in the layout.
 */
#include "datamatrix/data_matrix_version.h"

namespace DEC2DZarn {

DataMatrixVersion::DataMatrixVersion(unsigned rows, unsigned columns, unsigned regions, unsigned data, unsigned error,
                                     unsigned blocks)
    : columns(columns), rows(rows), regions(regions), dataCodewords(data), errorCodewords(error), blocks(blocks) {
  // Has to follow the initialiser list, because it reads the rows, columns and regions stored
  // there.
  Initialize();
}

// Returns the mapping width, or 0 when no layout is known. For 8 x 32 with 2 regions: regions of
// 16 x 8 modules, 14 x 6 without borders, so the mapping matrix is 28 wide and 6 high.
unsigned DataMatrixVersion::Initialize() {
  switch (regions) {
    case 1: regionsAcross = 1; regionsDown = 1; break;
    case 2: regionsAcross = 2; regionsDown = 1; break;
    case 4:
      // Four regions have two layouts: 32 x 32 is split 2 by 2, while 8 x 64 has four side by
      // side, 16 columns each.
      if (rows == columns) {
        regionsAcross = 2;
        regionsDown = 2;
      } else {
        regionsAcross = 4;
        regionsDown = 1;
      }
      break;
    case 6: regionsAcross = 6; regionsDown = 1; break;
    case 16: regionsAcross = 4; regionsDown = 4; break;
    case 36: regionsAcross = 6; regionsDown = 6; break;
    default: break;  // keeps the layout already stored
  }
  // Guards the divisions below; the derived sizes are then left untouched.
  if (regionsAcross == 0 || regionsDown == 0) return 0;
  regionWidth = columns / regionsAcross;
  regionHeight = rows / regionsDown;
  // Finder and timing patterns take one module on each side of a region.
  regionDataWidth = regionWidth - 2;
  regionDataHeight = regionHeight - 2;
  mappingWidth = regionsAcross * regionDataWidth;
  mappingHeight = regionsDown * regionDataHeight;
  return mappingWidth;
}

// Rows come before columns in each entry, which matters for the rectangular sizes.
const DataMatrixVersion DataMatrixVersion::versionArray[NUMBER_OF_VERSION] = {
    // Square ECC 200.
    {10, 10, 1, 3, 5, 1},
    {12, 12, 1, 5, 7, 1},
    {14, 14, 1, 8, 10, 1},
    {16, 16, 1, 12, 12, 1},
    {18, 18, 1, 18, 14, 1},
    {20, 20, 1, 22, 18, 1},
    {22, 22, 1, 30, 20, 1},
    {24, 24, 1, 36, 24, 1},
    {26, 26, 1, 44, 28, 1},
    {32, 32, 4, 62, 36, 1},
    {36, 36, 4, 86, 42, 1},
    {40, 40, 4, 114, 48, 1},
    {44, 44, 4, 144, 56, 1},
    {48, 48, 4, 174, 68, 1},
    {52, 52, 4, 204, 84, 2},
    {64, 64, 16, 280, 112, 2},
    {72, 72, 16, 368, 144, 4},
    {80, 80, 16, 456, 192, 4},
    {88, 88, 16, 576, 224, 4},
    {96, 96, 16, 696, 272, 4},
    {104, 104, 16, 816, 336, 6},
    {120, 120, 36, 1050, 408, 6},
    {132, 132, 36, 1304, 496, 8},
    {144, 144, 36, 1558, 620, 10},
    // Rectangular ECC 200 and the rectangular extension, rows x columns.
    {8, 18, 1, 5, 7, 1},
    {8, 32, 2, 10, 11, 1},
    {12, 26, 1, 16, 14, 1},
    {8, 48, 2, 18, 15, 1},
    {12, 36, 2, 22, 18, 1},
    {8, 64, 4, 24, 18, 1},
    {8, 80, 4, 32, 22, 1},
    {16, 36, 2, 32, 24, 1},
    {8, 96, 4, 38, 28, 1},
    {12, 64, 4, 43, 27, 1},
    {20, 36, 2, 44, 28, 1},
    {16, 48, 2, 49, 28, 1},
    {8, 120, 6, 49, 32, 1},
    {20, 44, 2, 56, 34, 1},
    {8, 144, 6, 63, 36, 1},
    {16, 64, 4, 62, 36, 1},
    {12, 88, 4, 64, 36, 1},
    {26, 40, 2, 70, 38, 1},
    {22, 48, 2, 72, 38, 1},
    {24, 48, 2, 80, 41, 1},
    {20, 64, 4, 84, 42, 1},
    {26, 48, 2, 90, 42, 1},
    {24, 64, 4, 108, 46, 1},
    {26, 64, 4, 118, 50, 1},
    // ECC 000-140: one region, no codeword counts.
    {9, 9, 1, 0, 0, 0},
    {11, 11, 1, 0, 0, 0},
    {13, 13, 1, 0, 0, 0},
    {15, 15, 1, 0, 0, 0},
    {17, 17, 1, 0, 0, 0},
    {19, 19, 1, 0, 0, 0},
    {21, 21, 1, 0, 0, 0},
    {23, 23, 1, 0, 0, 0},
    {25, 25, 1, 0, 0, 0},
    {27, 27, 1, 0, 0, 0},
    {29, 29, 1, 0, 0, 0},
    {31, 31, 1, 0, 0, 0},
    {33, 33, 1, 0, 0, 0},
    {35, 35, 1, 0, 0, 0},
    {37, 37, 1, 0, 0, 0},
    {39, 39, 1, 0, 0, 0},
    {41, 41, 1, 0, 0, 0},
    {43, 43, 1, 0, 0, 0},
    {45, 45, 1, 0, 0, 0},
    {47, 47, 1, 0, 0, 0},
    {49, 49, 1, 0, 0, 0},
};

}  // namespace DEC2DZarn
