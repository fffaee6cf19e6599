// Data Matrix codeword streams for the tests without zint: module matrices, the work tables of
// the placement, and writers for hand-made codeword streams.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "datamatrix/data_matrix_codeword.h"
#include "datamatrix/data_matrix_version.h"

namespace dmtest {

struct Matrix {
  bool ok = false;
  int rows = 0;
  int columns = 0;
  std::vector<std::uint8_t> dark;  // row-major
  bool Dark(int r, int c) const { return dark[static_cast<std::size_t>(r) * columns + c] != 0; }
};

// The mirror about the top-right/bottom-left diagonal: the L stays in place.
inline Matrix AntiDiagonalMirror(const Matrix& m) {
  Matrix t = m;
  t.rows = m.columns;
  t.columns = m.rows;
  for (int r = 0; r < t.rows; ++r) {
    for (int c = 0; c < t.columns; ++c) {
      t.dark[static_cast<std::size_t>(r) * t.columns + c] = m.Dark(m.rows - 1 - c, m.columns - 1 - r);
    }
  }
  return t;
}

inline const DEC2DZarn::DataMatrixVersion* FindVersion(int rows, int columns) {
  for (const auto& v : DEC2DZarn::DataMatrixVersion::versionArray) {
    if (static_cast<int>(v.rows) == rows && static_cast<int>(v.columns) == columns) return &v;
  }
  return nullptr;
}

// Work tables with room for the largest symbol.
struct Tables {
  std::vector<std::int32_t> sequenceStorage = std::vector<std::int32_t>(132 * 132);
  std::unique_ptr<bool[]> mappingStorage{new bool[132 * 132]};
  DEC2DZarn::ECC200DataSequence sequence = DEC2DZarn::ECC200DataSequence::Over(sequenceStorage.data(), 132, 132);
  DEC2DZarn::VariableSizeVirtualTable<bool> mapping =
      DEC2DZarn::VariableSizeVirtualTable<bool>::Over(mappingStorage.get(), 132, 132);

  // The data modules without the finder and clock patterns of every region.
  void LoadMapping(const Matrix& m, const DEC2DZarn::DataMatrixVersion& v) {
    mapping.Reshape(v.mappingWidth, v.mappingHeight);
    unsigned mr = 0;
    for (unsigned r = 0; r < v.rows; ++r) {
      const unsigned inRegion = r % v.regionHeight;
      if (inRegion == 0 || inRegion == v.regionHeight - 1) continue;
      unsigned mc = 0;
      for (unsigned c = 0; c < v.columns; ++c) {
        const unsigned inRegionC = c % v.regionWidth;
        if (inRegionC == 0 || inRegionC == v.regionWidth - 1) continue;
        mapping.At(mc++, mr) = m.Dark(static_cast<int>(r), static_cast<int>(c));
      }
      ++mr;
    }
  }
};

// Codeword stream writer for the conversion tests.
struct Codewords {
  std::vector<std::uint16_t> words;

  Codewords& Put(std::initializer_list<unsigned> cs) {
    for (unsigned c : cs) words.push_back(static_cast<std::uint16_t>(c));
    return *this;
  }
  Codewords& Ascii(const std::string& text) {
    for (unsigned char ch : text) words.push_back(static_cast<std::uint16_t>(ch + 1));
    return *this;
  }
  // Three C40/Text/X12 values in two codewords.
  Codewords& Triple(unsigned a, unsigned b, unsigned c) {
    const unsigned v = 1600 * a + 40 * b + c + 1;
    return Put({v / 256, v % 256});
  }
  // Four EDIFACT values in three codewords.
  Codewords& Edifact(unsigned a, unsigned b, unsigned c, unsigned d) {
    const unsigned v = (a << 18) | (b << 12) | (c << 6) | d;
    return Put({(v >> 16) & 255, (v >> 8) & 255, v & 255});
  }
  // A Base 256 value at its place in the stream.
  Codewords& Randomized(unsigned value) {
    const unsigned position = static_cast<unsigned>(words.size()) + 1;
    const unsigned t = value + (149 * position) % 255 + 1;
    return Put({t <= 255 ? t : t - 256});
  }
  DEC2DZarn::VirtualArray<std::uint16_t> View() {
    return DEC2DZarn::VirtualArray<std::uint16_t>{words.data(), static_cast<unsigned>(words.size())};
  }
};

// Rows of a table file of ../shared/tables, empty when the folder is absent.
inline std::vector<std::vector<long>> TableFile(const char* name) {
  std::vector<std::vector<long>> rows;
  const char* testdata = std::getenv("READERD_TESTDATA");
  if (testdata == nullptr) return rows;
  std::ifstream in(std::string(testdata) + "/../tables/" + name);
  std::string line;
  if (!std::getline(in, line)) return rows;  // header
  while (std::getline(in, line)) {
    std::vector<long> row;
    std::stringstream fields(line);
    std::string field;
    while (std::getline(fields, field, ',')) row.push_back(std::strtol(field.c_str(), nullptr, 0));
    rows.push_back(row);
  }
  return rows;
}

}  // namespace dmtest
