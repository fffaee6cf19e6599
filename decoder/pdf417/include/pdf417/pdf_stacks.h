// The symbol as a grid for the outline reading: one stack per codeword column with, for every row,
// the expected or read codeword and the segment across it at the middle of the row, and the
// borders between the rows; the module samples of a codeword segment.
#pragma once

#include <cstdint>

#include "core/containers.h"
#include "core/value_types.h"
#include "pdf417/pdf_column.h"

namespace DEC2DZarn {

struct CharacterStackEntry {
  std::uint16_t value;
  std::uint32_t pattern;  // 17 module bits, first module in bit 16, bar 0, space 1
  LineSegment segment;    // across the codeword at the middle of the row, first module side first
};

class CommonCharacterStack {
 public:
  static constexpr unsigned kMaxRows = 90;

  StackInterface<CharacterStackEntry> entries{};
  LineSegment borders[kMaxRows + 1]{};  // border k between row k-1 and row k

  CommonCharacterStack() { Clear(); }
  CommonCharacterStack(const CommonCharacterStack&) = delete;
  CommonCharacterStack& operator=(const CommonCharacterStack&) = delete;

  void Clear() { entries = StackInterface<CharacterStackEntry>::Over(storage_, kMaxRows); }
  unsigned Count() const { return entries.Count(); }
  // entry[row].segment := the segment midway between border row and border row + 1.
  void SetRowCenterSegment(unsigned row);

 private:
  CharacterStackEntry storage_[kMaxRows]{};
};

class RowIndicatorStack : public CommonCharacterStack {
 public:
  std::uint8_t observed[kMaxRows] = {};

  // The expected row-indicator codewords of the symbol, every segment still unknown.
  void Initialize(bool right, const DecodeParameterForPDF& parameters);
};

class DataCharacterStack : public CommonCharacterStack {
 public:
  Line moduleLines[17]{};
  std::uint32_t rowScore[kMaxRows] = {};
  bool narrow = false;

  // Module lines and narrowness from the outer borders (perspective kept: a taller side gets
  // wider modules).
  void SetVerticalData();
  // values[k] = entry k's value when it was read with score 0.7 or more, else 0xFFFF.
  void GetValueArray(Array<std::uint16_t, kMaxRows>& values) const;
  // Empty entries for rows, no score.
  void Prepare(unsigned rows);
};

struct DataStackArray {
  static constexpr unsigned kCapacity = 30;

  DataCharacterStack* stacks[kCapacity] = {};
  unsigned count = 0;
  unsigned capacity = kCapacity;
  unsigned columns = 0;
  unsigned rows = 0;

  // The codeword matrix row by row; a row without a value gives 0 and an erasure.
  void GetCodeWords(StackInterface<unsigned short>& codewords, StackInterface<unsigned short>& erasures) const;
};

// The 15 inner module centres of a 17-module codeword segment (modules 1 … 15).
class CalcPatternLuminanceSubroutine {
 public:
  void Start(const GrayImage& image, bool isShort, const LineSegment& segment, Array<std::uint16_t, 15>& samples,
             std::uint16_t& max, std::uint16_t& min) const;
};

}  // namespace DEC2DZarn
