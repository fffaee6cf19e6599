/*
 * Turns the sampled modules of an ECC 200 symbol back into corrected codewords. Start builds a
 * table that gives a module of the mapping matrix the value 8 x codeword + bit, or -1 where no
 * codeword reaches. CalcDataStream walks that table beside the module colours and gathers the dark
 * modules into the codeword stream. CorrectErrors then takes the filled stream apart into its
 * interleaved blocks, repairs them one by one and writes them back in place.
 */
#include "datamatrix/data_matrix_codeword.h"

namespace DEC2DZarn {

// The table stays the caller's: only its address is kept in sequence_, and the placement helpers
// write through it. False means a zero side or a failed Reshape, and then no placement has run.
bool ECC200::Start(unsigned rows, unsigned columns, ECC200DataSequence& sequence) {
  if (rows == 0 || columns == 0 || !sequence.Reshape(columns, rows)) return false;
  rows_ = static_cast<int>(rows);
  columns_ = static_cast<int>(columns);
  sequence_ = &sequence;
  Ecc200();
  return true;
}

// A shape hanging over the top edge re-enters at the bottom, one hanging over the left edge at the
// right, each with a shift along the other axis. With 10 rows, row -1 becomes 9 and the column
// moves by 4 - 14 % 8 = -2. The row wrap comes first because its shift can make the column
// negative, which the column wrap then handles.
void ECC200::Module(int row, int column, int codeword, int bit) {
  if (row < 0) {
    row += rows_;
    column += 4 - ((rows_ + 4) % 8);
  }
  if (column < 0) {
    column += columns_;
    row += 4 - ((columns_ + 4) % 8);
  }
  // Some extension widths push the column wrap below the last row; it continues from the top.
  if (row >= rows_) row -= rows_;
  // The wraps keep every position inside for the sizes that exist; an odd shape must not write
  // outside the table.
  if (row < 0 || row >= rows_ || column < 0 || column >= columns_) return;
  sequence_->At(static_cast<unsigned>(column), static_cast<unsigned>(row)) = 8 * codeword + bit;
}

// The position given is the bottom right module, which takes bit 7. At the sweep's first position,
// row 4 and column 0, six of the eight modules have negative columns and rely on the wrap in
// Module.
void ECC200::Utah(int row, int column, int codeword) {
  Module(row - 2, column - 2, codeword, 0);
  Module(row - 2, column - 1, codeword, 1);
  Module(row - 1, column - 2, codeword, 2);
  Module(row - 1, column - 1, codeword, 3);
  Module(row - 1, column, codeword, 4);
  Module(row, column - 2, codeword, 5);
  Module(row, column - 1, codeword, 6);
  Module(row, column, codeword, 7);
}

void ECC200::Corner1(int k) {
  Module(rows_ - 1, 0, k, 0);
  Module(rows_ - 1, 1, k, 1);
  Module(rows_ - 1, 2, k, 2);
  Module(0, columns_ - 2, k, 3);
  Module(0, columns_ - 1, k, 4);
  Module(1, columns_ - 1, k, 5);
  Module(2, columns_ - 1, k, 6);
  Module(3, columns_ - 1, k, 7);
}

void ECC200::Corner2(int k) {
  Module(rows_ - 3, 0, k, 0);
  Module(rows_ - 2, 0, k, 1);
  Module(rows_ - 1, 0, k, 2);
  Module(0, columns_ - 4, k, 3);
  Module(0, columns_ - 3, k, 4);
  Module(0, columns_ - 2, k, 5);
  Module(0, columns_ - 1, k, 6);
  Module(1, columns_ - 1, k, 7);
}

void ECC200::Corner3(int k) {
  Module(rows_ - 3, 0, k, 0);
  Module(rows_ - 2, 0, k, 1);
  Module(rows_ - 1, 0, k, 2);
  Module(0, columns_ - 2, k, 3);
  Module(0, columns_ - 1, k, 4);
  Module(1, columns_ - 1, k, 5);
  Module(2, columns_ - 1, k, 6);
  Module(3, columns_ - 1, k, 7);
}

void ECC200::Corner4(int k) {
  Module(rows_ - 1, 0, k, 0);
  Module(rows_ - 1, columns_ - 1, k, 1);
  Module(0, columns_ - 3, k, 2);
  Module(0, columns_ - 2, k, 3);
  Module(0, columns_ - 1, k, 4);
  Module(1, columns_ - 3, k, 5);
  Module(1, columns_ - 2, k, 6);
  Module(1, columns_ - 1, k, 7);
}

void ECC200::Ecc200() {
  ECC200DataSequence& s = *sequence_;
  // Modules that no shape covers keep -1: a 10 x 10 matrix has 100 modules, of which 12 codewords
  // use 96.
  for (unsigned i = 0; i < s.size; ++i) s.data[i] = -1;
  auto empty = [&](int r, int c) { return s.At(static_cast<unsigned>(c), static_cast<unsigned>(r)) < 0; };
  int k = 0;
  int row = 4;
  int column = 0;
  do {
    // k counts codewords in stream order, so the corner shapes must be tried at exactly these
    // points of the sweep. The tests of Corner2 and Corner3 exclude each other: a width that
    // leaves 4 when divided by 8 is a multiple of 4.
    if (row == rows_ && column == 0) Corner1(k++);
    if (row == rows_ - 2 && column == 0 && columns_ % 4 != 0) Corner2(k++);
    if (row == rows_ - 2 && column == 0 && columns_ % 8 == 4) Corner3(k++);
    if (row == rows_ + 4 && column == 2 && columns_ % 8 == 0) Corner4(k++);
    do {  // up and to the right
      // The sweep also steps outside the matrix, so the bounds are tested before empty reads the
      // table. A module already taken by a corner shape is passed over.
      if (row < rows_ && column >= 0 && empty(row, column)) Utah(row, column, k++);
      row -= 2;
      column += 2;
    } while (row >= 0 && column < columns_);
    row += 1;
    column += 3;
    do {  // down and to the left
      if (row >= 0 && column < columns_ && empty(row, column)) Utah(row, column, k++);
      row += 2;
      column -= 2;
    } while (row < rows_ && column >= 0);
    row += 3;
    column += 1;
  } while (row < rows_ || column < columns_);
}

void DataMatrixCodewordReader::CalcDataStream(const DataMatrixVersion& size, const VirtualTable<bool>& mapping,
                                              const ECC200DataSequence& sequence, bool mirrored,
                                              DataStreamForDataMatrix& stream) {
  unsigned length = size.dataCodewords + size.errorCodewords;
  if (length > kDataMatrixMaxCodewords) length = kDataMatrixMaxCodewords;
  stream.length = length;
  for (unsigned i = 0; i < length; ++i) stream.codewords[i] = 0;
  const unsigned rows = sequence.rows;
  const unsigned columns = sequence.columns;
  for (unsigned r = 0; r < rows; ++r) {
    for (unsigned c = 0; c < columns; ++c) {
      const std::int32_t e = sequence.At(c, r);
      if (e < 0) continue;
      const unsigned word = static_cast<unsigned>(e) / 8;
      if (word >= length) continue;
      // Mirrored reading swaps row and column and counts both from the far end, so table position
      // (0, 0) reads column rows - 1 of row columns - 1.
      const bool dark = mirrored ? mapping.At(rows - 1 - r, columns - 1 - c) : mapping.At(c, r);
      // Bit 0 is the most significant: entry 13 is word 1, bit 5, mask 0x04. Bits are only ORed
      // in, hence the clearing above.
      if (dark) stream.codewords[word] = static_cast<std::uint16_t>(stream.codewords[word] | (0x80u >> (e % 8)));
    }
  }
}

bool DataMatrixCodewordReader::CorrectErrors(const DataMatrixVersion& size, DataStreamForDataMatrix& stream,
                                             unsigned& corrected) {
  corrected = 0;
  const unsigned blocks = size.blocks;
  const unsigned data = size.dataCodewords;
  const unsigned error = size.errorCodewords;
  // The check words must divide evenly, as the block loop gives the same number to each block.
  if (blocks == 0 || data + error > stream.length || error % blocks != 0) return false;
  for (unsigned i = 0; i < blocks; ++i) {
    unsigned n = 0;
    for (unsigned j = i; j < data; j += blocks) {
      if (n == kBlockCapacity) return false;
      block_[n++] = stream.codewords[j];
    }
    const unsigned k = n;
    // Every codeword, data or check, belongs to block (stream position mod blocks): when the data
    // count is not a multiple of the blocks (144 x 144), the check words do not start at block 0.
    const unsigned firstCheck = data + (i + blocks - data % blocks) % blocks;
    // With 1558 data words in 10 blocks, block 0 has 156 data words and its checks start at 1560;
    // block 8 has 155 and starts at 1558.
    for (unsigned j = firstCheck; j < data + error; j += blocks) {
      if (n == kBlockCapacity) return false;
      block_[n++] = stream.codewords[j];
    }
    int fixed = 0;
    // A block that can't be corrected ends the work, with the blocks before it already rewritten
    // in the stream.
    if (!rs_.CorrectErrors(block_, static_cast<int>(n), static_cast<int>(k), 0, nullptr, 0, fixed)) return false;
    corrected += static_cast<unsigned>(fixed);
    n = 0;
    // The same strides as in gathering put each word back where it came from, with n running on
    // from data to check words.
    for (unsigned j = i; j < data; j += blocks) stream.codewords[j] = block_[n++];
    for (unsigned j = firstCheck; j < data + error; j += blocks) stream.codewords[j] = block_[n++];
  }
  return true;
}

}  // namespace DEC2DZarn
