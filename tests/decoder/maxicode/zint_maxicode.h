// zint's MaxiCode module matrix, for tests that hand the engine modules or photograph a given layout.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <zint.h>

namespace legacy_test {

// The 33 x 30 modules (row-major, 1 dark) of `data` in mode `mode`; saCount 0 means no structured append.
inline std::vector<std::uint8_t> MaxiModules(const std::string& data, int mode, const std::string& primary = "",
                                             int eci = 0, int saIndex = 0, int saCount = 0) {
  zint_symbol* z = ZBarcode_Create();
  z->symbology = BARCODE_MAXICODE;
  z->option_1 = mode;
  z->eci = eci;
  z->input_mode = DATA_MODE;
  if (!primary.empty()) std::strncpy(z->primary, primary.c_str(), sizeof z->primary - 1);
  if (saCount > 0) {
    z->structapp.index = saIndex;
    z->structapp.count = saCount;
  }
  const int error =
      ZBarcode_Encode(z, reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
  EXPECT_LT(error, ZINT_ERROR) << z->errtxt;
  EXPECT_EQ(z->rows, 33);
  EXPECT_EQ(z->width, 30);
  std::vector<std::uint8_t> m;
  for (int r = 0; r < 33; ++r)
    for (int c = 0; c < 30; ++c) m.push_back((z->encoded_data[r][c / 8] >> (c % 8)) & 1);
  ZBarcode_Delete(z);
  return m;
}

}  // namespace legacy_test
