// Module matrices from zint (host builds only).
#pragma once

#include <string>

#include <zint.h>

#include "qr_symbols.h"

namespace qrtest {

// level: zint's option_1 (1 L .. 4 H); mask -1 lets zint choose.
inline Matrix Encode(int symbology, const std::string& data, int level, int version, int mask,
                     int inputMode = DATA_MODE, int eci = 0) {
  Matrix m;
  zint_symbol* s = ZBarcode_Create();
  s->symbology = symbology;
  s->input_mode = inputMode;
  s->option_1 = level;
  s->option_2 = version;
  s->eci = eci;
  if (mask >= 0) s->option_3 = (mask + 1) << 8;
  const int err = ZBarcode_Encode(s, reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
  if (err < ZINT_ERROR) {
    m.ok = true;
    m.n = s->rows;
    for (int r = 0; r < s->rows; ++r) {
      for (int c = 0; c < s->width; ++c) {
        m.dark.push_back((s->encoded_data[r][c / 8] >> (c % 8)) & 1);
      }
    }
  }
  ZBarcode_Delete(s);
  return m;
}

}  // namespace qrtest
