// Aztec symbols from zint for the host tests: module matrices as zint encodes them, turned and
// mirrored, and the codeword layer's reading of them from the mode-message ring on.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <zint.h>

#include "aztec/aztec_codeword.h"
#include "aztec/aztec_mode.h"

namespace aztectest {

struct Matrix {
  bool ok = false;
  std::string error;
  int size = 0;                    // square
  std::vector<std::uint8_t> dark;  // row-major, row 0 at the top
  bool Dark(int r, int c) const { return dark[static_cast<std::size_t>(r) * size + c] != 0; }
};

struct Options {
  int size = 0;  // zint's option_2: 1-4 compact layers, 5-36 full range 1-32 layers
  int inputMode = DATA_MODE;
  int eci = 0;
  int outputOptions = 0;
  int symbology = BARCODE_AZTEC;
  int saIndex = 0;  // structured append, 1-based, with count and ID
  int saCount = 0;
  std::string saId;
};

inline Matrix Encode(const std::string& data, const Options& o) {
  Matrix m;
  zint_symbol* s = ZBarcode_Create();
  s->symbology = o.symbology;
  s->input_mode = o.inputMode;
  s->option_2 = o.size;
  s->eci = o.eci;
  s->output_options |= o.outputOptions;
  if (o.saCount > 0) {
    s->structapp.index = o.saIndex;
    s->structapp.count = o.saCount;
    snprintf(s->structapp.id, sizeof s->structapp.id, "%s", o.saId.c_str());
  }
  const int err = ZBarcode_Encode(s, reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
  if (err < ZINT_ERROR && s->rows == s->width) {
    m.ok = true;
    m.size = s->rows;
    for (int r = 0; r < s->rows; ++r) {
      for (int c = 0; c < s->width; ++c) m.dark.push_back((s->encoded_data[r][c / 8] >> (c % 8)) & 1);
    }
  } else {
    m.error = s->errtxt;
  }
  ZBarcode_Delete(s);
  return m;
}

// Turned clockwise by quarter turns, after a left-right mirror when asked.
inline Matrix Turn(const Matrix& m, int quarters, bool mirror) {
  Matrix t = m;
  const int n = m.size;
  for (int r = 0; r < n; ++r) {
    for (int c = 0; c < n; ++c) {
      int sr = r, sc = c;
      for (int q = 0; q < quarters; ++q) {  // undo one clockwise turn
        const int pr = sr;
        sr = n - 1 - sc;
        sc = pr;
      }
      if (mirror) sc = n - 1 - sc;
      t.dark[static_cast<std::size_t>(r) * n + c] = m.Dark(sr, sc);
    }
  }
  return t;
}

// Table storage for the largest symbol, (h, v) with v up.
struct Table {
  std::unique_ptr<bool[]> cells{new bool[151 * 151]};
  DEC2DZarn::BinarizationTableForAztec view = DEC2DZarn::BinarizationTableForAztec::Over(cells.get(), 151, 151);

  void Load(const Matrix& m) {
    view.Reshape(static_cast<unsigned>(m.size), static_cast<unsigned>(m.size));
    for (int y = 0; y < m.size; ++y) {
      for (int x = 0; x < m.size; ++x) view.At(static_cast<unsigned>(x), static_cast<unsigned>(y)) = m.Dark(m.size - 1 - y, x);
    }
  }
  // The window of the bullseye and mode ring, size n, around the centre of another table.
  void Window(const Table& from, unsigned n) {
    view.Reshape(n, n);
    const unsigned off = from.view.columns / 2 - n / 2;
    for (unsigned y = 0; y < n; ++y) {
      for (unsigned x = 0; x < n; ++x) view.At(x, y) = from.view.At(x + off, y + off);
    }
  }
  // This table as the symbol sees it, from a table in the finder grid's orientation.
  void Turned(const Table& from, const DEC2DZarn::OrientationPattern& p) {
    const int n = static_cast<int>(from.view.columns);
    view.Reshape(from.view.columns, from.view.rows);
    for (int v = -n / 2; v <= n / 2; ++v) {
      for (int h = -n / 2; h <= n / 2; ++h) {
        int gh, gv;
        p.GridModule(h, v, gh, gv);
        view.At(static_cast<unsigned>(h + n / 2), static_cast<unsigned>(v + n / 2)) =
            from.view.At(static_cast<unsigned>(gh + n / 2), static_cast<unsigned>(gv + n / 2));
      }
    }
  }
};

}  // namespace aztectest
