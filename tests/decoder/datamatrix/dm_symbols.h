// Data Matrix symbols from zint for the host tests: module matrices as zint encodes them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <zint.h>

#include "dm_codewords.h"

namespace dmtest {

// size: zint's option_2 (0 automatic, 1-48 a fixed size).
inline Matrix Encode(const std::string& data, int size = 0, int inputMode = DATA_MODE, int eci = 0,
                     int outputOptions = 0) {
  Matrix m;
  zint_symbol* s = ZBarcode_Create();
  s->symbology = BARCODE_DATAMATRIX;
  s->input_mode = inputMode;
  s->option_2 = size;
  s->eci = eci;
  s->output_options |= outputOptions;
  const int err = ZBarcode_Encode(s, reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
  if (err < ZINT_ERROR) {
    m.ok = true;
    m.rows = s->rows;
    m.columns = s->width;
    for (int r = 0; r < s->rows; ++r) {
      for (int c = 0; c < s->width; ++c) m.dark.push_back((s->encoded_data[r][c / 8] >> (c % 8)) & 1);
    }
  }
  ZBarcode_Delete(s);
  return m;
}


}  // namespace dmtest
