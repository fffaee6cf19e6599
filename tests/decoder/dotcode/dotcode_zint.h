// DotCode dot matrices from zint, and dot tables made from them (host builds only).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <zint.h>

#include "dotcode/dotcode_codeword.h"

namespace dctest {

struct Symbol {
  bool ok = false;
  std::string error;
  int rows = 0;
  int columns = 0;
  std::vector<std::uint8_t> dots;  // row-major, 1 = dot
  bool Dot(int r, int c) const { return dots[static_cast<std::size_t>(r) * columns + c] != 0; }
};

struct Options {
  std::string data;
  int inputMode = DATA_MODE;
  int columns = 0;  // zint's option_2; 0 lets zint choose
  int mask = -1;    // 0-7 (4-7 force the corners); -1 lets zint choose
  int eci = 0;
  bool readerInit = false;
  int saIndex = 0;  // structured append, 1-based; 0 none
  int saCount = 0;
};

inline Symbol Encode(const Options& o) {
  Symbol m;
  zint_symbol* s = ZBarcode_Create();
  s->symbology = BARCODE_DOTCODE;
  s->input_mode = o.inputMode;
  s->option_2 = o.columns;
  if (o.mask >= 0) s->option_3 = (o.mask + 1) << 8;
  s->eci = o.eci;
  if (o.readerInit) s->output_options |= READER_INIT;
  if (o.saCount > 0) {
    s->structapp.index = o.saIndex;
    s->structapp.count = o.saCount;
  }
  const int err = ZBarcode_Encode(s, reinterpret_cast<const unsigned char*>(o.data.data()), static_cast<int>(o.data.size()));
  if (err < ZINT_ERROR) {
    m.ok = true;
    m.rows = s->rows;
    m.columns = s->width;
    for (int r = 0; r < s->rows; ++r) {
      for (int c = 0; c < s->width; ++c) m.dots.push_back((s->encoded_data[r][c / 8] >> (c % 8)) & 1);
    }
  } else {
    m.error = s->errtxt;
  }
  ZBarcode_Delete(s);
  return m;
}

// The ways a symbol can reach the table: as printed, turned half way, mirrored, transposed.
enum class View { kUpright, kFlipped, kMirrored, kTurned, kTransposed };

inline Symbol Viewed(const Symbol& m, View v) {
  Symbol t = m;
  if (v == View::kTransposed) {
    t.rows = m.columns;
    t.columns = m.rows;
  }
  for (int r = 0; r < t.rows; ++r) {
    for (int c = 0; c < t.columns; ++c) {
      int sr = r, sc = c;
      switch (v) {
        case View::kUpright: break;
        case View::kFlipped: sr = m.rows - 1 - r; break;
        case View::kMirrored: sc = m.columns - 1 - c; break;
        case View::kTurned: sr = m.rows - 1 - r, sc = m.columns - 1 - c; break;
        case View::kTransposed: sr = c, sc = r; break;
      }
      t.dots[static_cast<std::size_t>(r) * t.columns + c] = m.Dot(sr, sc);
    }
  }
  return t;
}

// A table over its own storage holding the symbol's dots.
struct Table {
  std::unique_ptr<bool[]> storage;
  DEC2DZarn::BinarizationTableForDotCode table;
  Table(unsigned columns, unsigned rows)
      : storage(new bool[columns * rows + 1]()),
        table(DEC2DZarn::BinarizationTableForDotCode::Over(storage.get(), columns, rows)) {}
  explicit Table(const Symbol& m) : Table(static_cast<unsigned>(m.columns), static_cast<unsigned>(m.rows)) {
    for (int r = 0; r < m.rows; ++r) {
      for (int c = 0; c < m.columns; ++c) table.table.At(static_cast<unsigned>(c), static_cast<unsigned>(r)) = m.Dot(r, c);
    }
  }
};

}  // namespace dctest
