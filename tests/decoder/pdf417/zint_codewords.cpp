/*
 * Encodes data with zint and turns the finished module matrix back into codewords. The symbol's
 * edges in row 0 give the column count, then each 17-module pattern is looked up in the decoder's
 * table, which must be initialized first. A failed encode gives an empty list.
 */
#include "zint_codewords.h"

#include <zint.h>

#include <cstring>

#include "pdf417/pdf_character.h"

namespace pdftest {

std::vector<std::uint16_t> ZintPdfCodewords(const std::string& data, const ZintOptions& o) {
  DEC2DZarn::PDFCharacterTable::Initialize();
  std::vector<std::uint16_t> out;
  zint_symbol* s = ZBarcode_Create();
  s->symbology = o.symbology != 0 ? o.symbology : BARCODE_PDF417;
  if (!o.primary.empty()) std::strncpy(s->primary, o.primary.c_str(), sizeof s->primary - 1);
  s->option_1 = o.symbology != 0 ? 3 : o.ecLevel;  // a composite: CC-C
  s->option_2 = o.columns;
  s->input_mode = o.inputMode;
  s->eci = o.eci;
  if (o.saCount > 0) {
    s->structapp.index = o.saIndex;
    s->structapp.count = o.saCount;
    std::strncpy(s->structapp.id, o.saId.c_str(), sizeof s->structapp.id - 1);
  }
  if (ZBarcode_Encode(s, reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size())) < 5) {
    auto dark = [&](int row, int c) { return ((s->encoded_data[row][c / 8] >> (c % 8)) & 1) != 0; };
    // A composite's CC-C rows stand above its linear part, starting where row 0 starts.
    int left = 0;
    while (left < s->width && !dark(0, left)) ++left;
    int right = s->width;
    while (right > left && !dark(0, right - 1)) --right;
    // Takes off the 17-module start, the 18-module stop and the two row indicators: 137 modules
    // give 102 / 17 - 2 = 4 columns.
    const int cols = (right - left - 17 - 18) / 17 - 2;
    for (int row = 0; row < s->rows && dark(row, left); ++row) {
      for (int k = 1; k <= cols; ++k) {
        unsigned pattern = 0;
        for (int m = 0; m < 17; ++m) {
          // k = 1 begins 34 modules in, past the start pattern and left indicator.
          const int c = left + 17 + 17 * k + m;
          pattern = pattern << 1 | (dark(row, c) ? 0u : 1u);
        }
        out.push_back(DEC2DZarn::PDFCharacterTable::Value(pattern));
      }
    }
  }
  ZBarcode_Delete(s);
  return out;
}

}  // namespace pdftest
