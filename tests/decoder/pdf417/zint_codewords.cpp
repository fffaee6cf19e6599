#include "zint_codewords.h"

#include <zint.h>

#include <cstring>

#include "pdf417/pdf_character.h"

namespace pdftest {

std::vector<std::uint16_t> ZintPdfCodewords(const std::string& data, const ZintOptions& o) {
  DEC2DZarn::PDFCharacterTable::Initialize();
  std::vector<std::uint16_t> out;
  zint_symbol* s = ZBarcode_Create();
  s->symbology = BARCODE_PDF417;
  s->option_1 = o.ecLevel;
  s->option_2 = o.columns;
  s->input_mode = o.inputMode;
  s->eci = o.eci;
  if (o.saCount > 0) {
    s->structapp.index = o.saIndex;
    s->structapp.count = o.saCount;
    std::strncpy(s->structapp.id, o.saId.c_str(), sizeof s->structapp.id - 1);
  }
  if (ZBarcode_Encode(s, reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size())) < 5) {
    const int cols = (s->width - 17 - 18) / 17 - 2;
    for (int row = 0; row < s->rows; ++row) {
      for (int k = 1; k <= cols; ++k) {
        unsigned pattern = 0;
        for (int m = 0; m < 17; ++m) {
          const int c = 17 + 17 * k + m;
          const bool dark = (s->encoded_data[row][c / 8] >> (c % 8)) & 1;
          pattern = pattern << 1 | (dark ? 0u : 1u);
        }
        out.push_back(DEC2DZarn::PDFCharacterTable::Value(pattern));
      }
    }
  }
  ZBarcode_Delete(s);
  return out;
}

}  // namespace pdftest
