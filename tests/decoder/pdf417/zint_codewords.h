// Test side of the PDF417 family: zint symbols read back into codewords through the codeword
// table, and a Reed-Solomon encoder over GF(929) for building damaged symbols.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pdftest {

struct ZintOptions {
  int columns = 0;
  int ecLevel = -1;
  int eci = 0;
  int inputMode = 0;  // DATA_MODE
  int saIndex = 0, saCount = 0;
  std::string saId;
  int symbology = 0;        // 0: BARCODE_PDF417; a composite symbology reads its CC-C rows
  std::string primary;      // the composite's linear part
};

// Data and error-correction codewords of a zint PDF417 symbol in symbol order (empty on failure).
std::vector<std::uint16_t> ZintPdfCodewords(const std::string& data, const ZintOptions& options = {});

// The error-correction codewords that follow data under ec check words.
std::vector<std::uint16_t> RsEncode(const std::vector<std::uint16_t>& data, unsigned ec);

}  // namespace pdftest
