// Writes the search target's seeds: zint symbols as cell grids in that target's input format
// (targets/search.cpp), a module a cell, on frames of up to 160 x 120 pixels.
//   fuzz_make_search_seeds FOLDER
#include <zint.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "seed_file.h"
namespace {

struct Seed {
  const char* name;
  int symbology;
  const char* data;
  int cell;       // pixels a module
  int rowHeight;  // cells a symbol row: tall for bar codes
  std::uint8_t settings;
};

// Encodes one symbol with zint, refuses it if it outgrows the frame, then writes an 8-byte header
// followed by the cell grid, one bit a cell. Each return after ZBarcode_Create deletes the symbol
// first, so a new early return must do so too.
bool Write(const std::string& folder, const Seed& seed) {
  zint_symbol* z = ZBarcode_Create();
  z->symbology = seed.symbology;
  const std::string data = seed.data;
  // Results below ZINT_ERROR are warnings: the symbol is still drawn and the seed is written.
  if (ZBarcode_Encode(z, reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size())) >=
      ZINT_ERROR) {
    std::fprintf(stderr, "%s: %s\n", seed.name, z->errtxt);
    ZBarcode_Delete(z);
    return false;
  }
  const int quiet = 4;
  // The quiet zone is four cells on each side in both directions: a 21-module square becomes 29 x
  // 29 cells, or 87 x 87 pixels at cell 3.
  const int cols = z->width + 2 * quiet, rows = z->rows * seed.rowHeight + 2 * quiet;
  const int width = cols * seed.cell, height = rows * seed.cell;
  if (width > 160 || height > 120) {
    std::fprintf(stderr, "%s: %d x %d pixels, over 160 x 120\n", seed.name, width, height);
    ZBarcode_Delete(z);
    return false;
  }
  std::string bytes(8, '\0');
  bytes[0] = static_cast<char>(width - 16);
  bytes[1] = static_cast<char>(height - 16);
  // The cell size less one has two bits, so cells of 1 to 4 pixels fit and 5 would run into the
  // blur bits. Cell 3 gives 2 | 4 | 48 = 54.
  bytes[2] = static_cast<char>((seed.cell - 1) | 1 << 2 | 3 << 4);  // one blur pass, noise 6
  bytes[3] = 60;                                                  // ink 120
  bytes[4] = static_cast<char>(250);                              // paper 800
  bytes[5] = static_cast<char>(seed.settings);
  bytes[6] = 1;
  // Rounded up to whole bytes: 29 x 29 = 841 bits take 106 bytes, the spare bits zero.
  std::vector<std::uint8_t> bits((static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows) + 7) / 8, 0);
  for (int r = 0; r < z->rows * seed.rowHeight; ++r)
    for (int c = 0; c < z->width; ++c)
      if ((z->encoded_data[r / seed.rowHeight][c / 8] >> (c % 8)) & 1) {
        // Bits run on from row to row with no padding at a row's end. The division by rowHeight
        // above repeats a symbol row: at height 3, grid rows 0 to 2 all read symbol row 0.
        const std::size_t bit = static_cast<std::size_t>(r + quiet) * static_cast<std::size_t>(cols) + static_cast<std::size_t>(c + quiet);
        bits[bit / 8] = static_cast<std::uint8_t>(bits[bit / 8] | 1 << (bit % 8));
      }
  ZBarcode_Delete(z);
  bytes.append(bits.begin(), bits.end());
  return fuzz::WriteSeed(folder + "/" + seed.name, bytes.data(), bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_make_search_seeds FOLDER\n");
    return 2;
  }
  // Settings byte: bit 0 the factory families, else every family on.
  const Seed seeds[] = {
      {"qr", BARCODE_QRCODE, "SEARCH 42", 3, 1, 1},
      {"microqr", BARCODE_MICROQR, "12345", 4, 1, 0},
      {"datamatrix", BARCODE_DATAMATRIX, "DM search 7", 4, 1, 1},
      {"aztec", BARCODE_AZTEC, "AZ 1234", 4, 1, 1},
      {"dotcode", BARCODE_DOTCODE, "DOT42", 3, 1, 0},
      {"hanxin", BARCODE_HANXIN, "HX1", 3, 1, 0},
      {"pdf417", BARCODE_PDF417, "PDF", 1, 3, 1},
      {"micropdf417", BARCODE_MICROPDF417, "MICRO", 2, 2, 0},
      {"code128", BARCODE_CODE128, "GOOD128", 1, 40, 1},
      {"ean13", BARCODE_EANX, "978088427178", 1, 50, 1},
      {"databar", BARCODE_DBAR_OMN, "0123456789012", 1, 33, 1},
      {"databar_stacked", BARCODE_DBAR_OMNSTK, "0123456789012", 2, 4, 0},
      {"code39", BARCODE_CODE39, "SEARCH", 1, 40, 1},
      {"itf", BARCODE_C25INTER, "123456", 1, 40, 0},
  };
  int failed = 0;
  // A failed seed does not stop the rest, so one run reports every failure and still exits with 1.
  for (const Seed& seed : seeds) failed += Write(argv[1], seed) ? 0 : 1;
  return failed == 0 ? 0 : 1;
}
