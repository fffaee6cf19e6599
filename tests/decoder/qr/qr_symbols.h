// QR module matrices for the codeword-layer tests, read back through the decoder's tables, and a
// writer for hand-made bit streams.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "qr/qr_codeword.h"
#include "qr/qr_conversion.h"

namespace qrtest {

struct Matrix {
  bool ok = false;
  int n = 0;
  std::vector<std::uint8_t> dark;  // row-major
  bool Dark(int row, int col) const { return dark[static_cast<std::size_t>(row) * n + col] != 0; }
};

inline Matrix Transposed(const Matrix& m) {
  Matrix t = m;
  for (int r = 0; r < m.n; ++r) {
    for (int c = 0; c < m.n; ++c) t.dark[static_cast<std::size_t>(r) * m.n + c] = m.Dark(c, r);
  }
  return t;
}

// Tables as the decoder holds them, with storage for the largest symbol.
struct Tables {
  std::vector<int> sequenceStorage = std::vector<int>(256 * 256);
  std::unique_ptr<bool[]> moduleStorage{new bool[256 * 256]};
  std::unique_ptr<bool[]> unmaskedStorage{new bool[256 * 256]};
  DEC2DZarn::VariableSizeVirtualTable<int> sequence =
      DEC2DZarn::VariableSizeVirtualTable<int>::Over(sequenceStorage.data(), 256, 256);
  DEC2DZarn::VariableSizeVirtualTable<bool> modules =
      DEC2DZarn::VariableSizeVirtualTable<bool>::Over(moduleStorage.get(), 256, 256);
  DEC2DZarn::VariableSizeVirtualTable<bool> unmasked =
      DEC2DZarn::VariableSizeVirtualTable<bool>::Over(unmaskedStorage.get(), 256, 256);

  void Load(const Matrix& m) {
    modules.Reshape(static_cast<unsigned>(m.n), static_cast<unsigned>(m.n));
    for (int r = 0; r < m.n; ++r) {
      for (int c = 0; c < m.n; ++c) modules.At(static_cast<unsigned>(c), static_cast<unsigned>(r)) = !m.Dark(r, c);
    }
  }
};

// The top-left format copy as the reader takes it: row 8 left to right, then column 8 upward,
// the shared module ORed.
inline std::uint16_t TopLeftFormatWord(const Matrix& m, bool micro) {
  unsigned u = 0, l = 0;
  if (micro) {
    for (int c = 1; c <= 8; ++c) u = (u << 1) | m.Dark(8, c);
    for (int r = 8; r >= 1; --r) l = (l << 1) | m.Dark(r, 8);
  } else {
    for (int c : {0, 1, 2, 3, 4, 5, 7, 8}) u = (u << 1) | m.Dark(8, c);
    for (int r : {8, 7, 5, 4, 3, 2, 1, 0}) l = (l << 1) | m.Dark(r, 8);
  }
  return static_cast<std::uint16_t>(((u << 7) | l) & 0x7FFF);
}

// Writes bit fields most significant bit first into 8-bit codewords.
struct BitWriter {
  std::vector<std::uint16_t> words;
  unsigned bits = 0;
  BitWriter& Put(std::uint32_t value, unsigned width) {
    for (unsigned i = width; i-- > 0; ++bits) {
      if (bits % 8 == 0) words.push_back(0);
      if ((value >> i) & 1u) words.back() = static_cast<std::uint16_t>(words.back() | (0x80u >> (bits % 8)));
    }
    return *this;
  }
  BitWriter& Bytes(const std::string& s) {
    for (unsigned char c : s) Put(c, 8);
    return *this;
  }
};

}  // namespace qrtest
