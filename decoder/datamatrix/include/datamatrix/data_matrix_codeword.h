// ECC 200 codeword layer: the module placement over the mapping matrix, the reading of the
// codeword stream from the binarized mapping matrix and the block-wise Reed-Solomon correction.
#pragma once

#include <cstdint>

#include "core/containers.h"
#include "core/reed_solomon.h"
#include "datamatrix/data_matrix_version.h"

namespace DEC2DZarn {

// One entry per mapping-matrix module, row by row: 8 x codeword + bit (bit 0 the most
// significant), negative where the placement leaves the module empty.
using ECC200DataSequence = VariableSizeVirtualTable<std::int32_t>;

class ECC200 {
 public:
  // False when the matrix exceeds the sequence's storage.
  bool Start(unsigned rows, unsigned columns, ECC200DataSequence& sequence);

 private:
  void Ecc200();
  void Module(int row, int column, int codeword, int bit);
  void Utah(int row, int column, int codeword);
  void Corner1(int codeword);
  void Corner2(int codeword);
  void Corner3(int codeword);
  void Corner4(int codeword);

  int rows_ = 0;
  int columns_ = 0;
  ECC200DataSequence* sequence_ = nullptr;
};

// Codewords in 16-bit slots (8 bits used).
struct DataStreamForDataMatrix {
  std::uint16_t codewords[kDataMatrixMaxCodewords];
  unsigned length = 0;

  VirtualArray<std::uint16_t> View() { return VirtualArray<std::uint16_t>{codewords, length}; }
};

class DataMatrixCodewordReader {
 public:
  // Mapping table: true where the module has the symbol's dark colour. Mirrored reads the symbol
  // reflected about its top-right/bottom-left diagonal (square sizes only).
  static void CalcDataStream(const DataMatrixVersion& size, const VirtualTable<bool>& mapping,
                             const ECC200DataSequence& sequence, bool mirrored, DataStreamForDataMatrix& stream);
  // Corrects every interleaved block in place; false when one is beyond correction.
  bool CorrectErrors(const DataMatrixVersion& size, DataStreamForDataMatrix& stream, unsigned& corrected);

 private:
  static constexpr unsigned kBlockCapacity = 255;  // a block cannot outgrow the field
  RSdecodingOfDataMatrix rs_;
  std::uint16_t block_[kBlockCapacity] = {};
};

}  // namespace DEC2DZarn
