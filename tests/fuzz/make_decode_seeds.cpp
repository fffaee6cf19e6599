// Writes the decoder target's seeds: zint symbols as module grids in the target's input format;
// with a second folder, the MaxiCode target's too (zint's 33 x 30 modules).
//   fuzz_make_decode_seeds FOLDER [MAXICODE_FOLDER]
#include <zint.h>

#include <cstdio>
#include <string>
#include <vector>

#include "frame_builder.h"
#include "maxicode_frame.h"
#include "seed_file.h"

namespace {

// One symbol and how it is drawn: module is the size of a module in frame pixels and angle is in
// degrees. settings and option pass unchanged into the grid header.
struct Seed {
  const char* name;
  int symbology;
  const char* data;
  double module;
  int angle;
  int rowHeight;  // modules per grid row: tall for bar codes
  std::uint8_t settings, option;
};

// Encodes the text without rendering it, copies the module matrix out and saves it behind a
// header. A symbol that cannot be encoded is reported under its seed name and gives false, with no
// file written.
bool Write(const std::string& folder, const Seed& seed) {
  zint_symbol* z = ZBarcode_Create();
  z->symbology = seed.symbology;
  const std::string data = seed.data;
  // zint's warnings rank below ZINT_ERROR, so a symbol that merely draws a warning is still
  // written.
  if (ZBarcode_Encode(z, reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size())) >=
      ZINT_ERROR) {
    std::fprintf(stderr, "%s: %s\n", seed.name, z->errtxt);
    ZBarcode_Delete(z);
    return false;
  }
  fuzz::GridHeader h;
  h.cols = z->width;
  h.rows = z->rows;
  h.module = seed.module;
  h.angle = seed.angle;
  h.rowHeight = seed.rowHeight;
  // Levels run from 0 to 1023, so noise of 6 either way around 120 and 800 never reaches the
  // clipping limits. The ground beyond the quiet zone is mixed from both: (2 * 800 + 120) / 3 =
  // 573.
  h.ink = 120;
  h.paper = 800;
  h.blur = 1;
  h.noise = 6;
  h.quiet = 12;
  h.settings = seed.settings;
  h.option = seed.option;
  std::vector<std::uint8_t> modules;
  // zint packs eight modules to a byte, lowest bit first: column 10 is bit 2 of byte 1. The result
  // holds one 0 or 1 per module, row by row.
  for (int r = 0; r < z->rows; ++r)
    for (int c = 0; c < z->width; ++c) modules.push_back((z->encoded_data[r][c / 8] >> (c % 8)) & 1);
  // The symbol owns encoded_data, so it is freed only after the modules are copied.
  ZBarcode_Delete(z);
  const std::string bytes = fuzz::EncodeGrid(h, modules);
  return fuzz::WriteSeed(folder + "/" + seed.name, bytes.data(), bytes.size());
}

// MaxiCode's hexagons and bullseye as zint prints them, one grid cell a printed pixel.
bool WriteMaxi(const std::string& folder, const char* name, const std::string& data, int mode, const char* primary,
               double cell, int angle) {
  zint_symbol* z = ZBarcode_Create();
  z->symbology = BARCODE_MAXICODE;
  z->option_1 = mode;
  // The scale keeps the printed bitmap small, as more than 255 pixels on either side is refused
  // below.
  z->scale = 0.5f;
  // snprintf cuts an overlong string to the field and still terminates it; a null primary leaves
  // the field as created.
  if (primary != nullptr) std::snprintf(z->primary, sizeof z->primary, "%s", primary);
  // The last argument is zint's own rotation. It stays 0 because the angle goes into the header
  // and is applied when the frame is drawn.
  if (ZBarcode_Encode_and_Buffer(z, reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()),
                                 0) >= ZINT_ERROR ||
      z->bitmap_width > 255 || z->bitmap_height > 255) {
    std::fprintf(stderr, "%s: %s (%d x %d)\n", name, z->errtxt, z->bitmap_width, z->bitmap_height);
    ZBarcode_Delete(z);
    return false;
  }
  fuzz::GridHeader h;
  h.cols = z->bitmap_width;
  h.rows = z->bitmap_height;
  h.module = cell;
  h.angle = angle;
  h.rowHeight = 1;
  h.ink = 120;
  h.paper = 800;
  h.blur = 1;
  h.noise = 6;
  h.quiet = 12;
  h.maxiCode = true;
  std::vector<std::uint8_t> modules;
  // The bitmap has three bytes a pixel and the first one decides: cell 5 reads byte 15, and a
  // value below 128 counts as ink.
  for (int i = 0; i < h.cols * h.rows; ++i) modules.push_back(z->bitmap[3 * i] < 128 ? 1 : 0);
  ZBarcode_Delete(z);
  const std::string bytes = fuzz::EncodeGrid(h, modules);
  return fuzz::WriteSeed(folder + "/" + name, bytes.data(), bytes.size());
}

// A MaxiCode symbol's modules drawn by the MaxiCode target's harness.
struct MaxiSeed {
  const char* name;
  const char* data;
  int mode;
  const char* primary;
  double module;
  int angle, tilt, blur, noise, spread;
};

// Unlike WriteMaxi this takes zint's module matrix, not its bitmap, so the hexagons are left to
// the harness. The matrix must have exactly the harness's rows and columns, or the seed is
// refused.
bool WriteMaxiModules(const std::string& folder, const MaxiSeed& seed) {
  zint_symbol* z = ZBarcode_Create();
  z->symbology = BARCODE_MAXICODE;
  z->option_1 = seed.mode;
  if (seed.primary != nullptr) std::snprintf(z->primary, sizeof z->primary, "%s", seed.primary);
  const std::string data = seed.data;
  if (ZBarcode_Encode(z, reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size())) >=
          ZINT_ERROR ||
      z->rows != fuzz::kMaxiRows || z->width != fuzz::kMaxiCols) {
    std::fprintf(stderr, "%s: %s\n", seed.name, z->errtxt);
    ZBarcode_Delete(z);
    return false;
  }
  std::vector<std::uint8_t> modules;
  for (int r = 0; r < z->rows; ++r)
    for (int c = 0; c < z->width; ++c) modules.push_back((z->encoded_data[r][c / 8] >> (c % 8)) & 1);
  ZBarcode_Delete(z);
  fuzz::MaxiHeader h;
  h.width = 256;
  h.height = 240;
  h.module = seed.module;
  h.angle = seed.angle;
  h.tiltX = seed.tilt;
  h.blur = seed.blur;
  h.noise = seed.noise;
  h.spread = seed.spread;
  const std::string bytes = fuzz::EncodeMaxi(h, modules);
  return fuzz::WriteSeed(folder + "/" + seed.name, bytes.data(), bytes.size());
}

}  // namespace

// A failed seed does not stop the run: the rest are still written and each failure is counted. The
// exit status is 2 for wrong arguments and 1 for any number of failures, as a raw count could wrap
// to 0.
int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: fuzz_make_decode_seeds FOLDER [MAXICODE_FOLDER]\n");
    return 2;
  }
  // Module size and row height multiply: code128 is one grid row of 30 modules at 2 pixels each,
  // so its bars are 60 pixels tall. Matrix codes such as qr use a row height of 1, which keeps
  // their modules square.
  const Seed seeds[] = {
      {"code128", BARCODE_CODE128, "Fuzz 128", 2.0, 10, 30, 0x03, 0},
      {"code39", BARCODE_CODE39, "FUZZ39", 1.75, 350, 30, 0x00, 0},
      {"codabar", BARCODE_CODABAR, "A40156B", 2.0, 45, 30, 0x0C, 0},
      {"itf", BARCODE_C25INTER, "12345678", 2.25, 180, 30, 0x11, 0x09},
      {"code93", BARCODE_CODE93, "CODE93", 2.0, 30, 28, 0x08, 0},
      {"ean13", BARCODE_EANX, "590123412345", 2.0, 0, 40, 0x20, 0},
      {"pdf417", BARCODE_PDF417, "PDF417 seed", 2.0, 5, 3, 0x00, 0},
      {"qr", BARCODE_QRCODE, "QR seed", 4.0, 20, 1, 0x00, 0x01},
      {"datamatrix", BARCODE_DATAMATRIX, "DM seed", 4.0, 0, 1, 0x80, 0x13},
      {"aztec", BARCODE_AZTEC, "Aztec seed", 4.0, 25, 1, 0x00, 0},
      {"aztec_full_range", BARCODE_AZTEC, "A full-range Aztec seed: its reference grid crosses the layers of data that lie around its bullseye, 5+", 3.0,
       300, 1, 0x08, 0},
      {"aztec_rune", BARCODE_AZRUNE, "77", 5.0, 40, 1, 0x00, 0},
      {"dotcode", BARCODE_DOTCODE, "DotCode seed 42", 4.0, 15, 1, 0x00, 0},
      {"postnet", BARCODE_POSTNET, "12345678901", 2.5, 0, 6, 0x00, 0},
      {"intelligent_mail", BARCODE_USPS_IMAIL, "01234567094987654321-01234567891", 2.25, 90, 4, 0x00, 0},
      {"australia_post", BARCODE_AUSPOST, "96184209", 2.5, 180, 4, 0x00, 0},
      {"kix", BARCODE_KIX, "1231FZ13XHS", 2.5, 0, 4, 0x00, 0},
      {"mailmark", BARCODE_MAILMARK, "11210012341234567AB19XY1A", 2.25, 270, 4, 0x00, 0},
      {"hanxin", BARCODE_HANXIN, "Han Xin seed", 3.5, 20, 1, 0x00, 0},
      {"hanxin_large", BARCODE_HANXIN,
       "A Han Xin seed of some size: its finders lie beyond the first search band, so the band moves along the "
       "symbol's edge to them; alignment bars cross it every fourteen modules or so. 0123456789 0123456789",
       2.5, 0, 1, 0x00, 0},
  };
  int failures = 0;
  for (const Seed& s : seeds) failures += Write(argv[1], s) ? 0 : 1;
  failures += WriteMaxi(argv[1], "maxicode", "MaxiCode seed", 4, nullptr, 1.5, 30) ? 0 : 1;
  // The literal is split after each hex escape because such an escape takes in every hex digit
  // that follows; unsplit, \x1e and 01 would be read as one oversized character.
  failures += WriteMaxi(argv[1], "maxicode_mode2", "[)>\x1e" "01\x1d" "96 parcel", 2, "152382802840001", 1.75, 200) ? 0 : 1;
  if (argc == 3) {
    // Modes 2 and 3 get a primary string and the others pass null. Tilt and spread each occur with
    // both signs.
    const MaxiSeed maxi[] = {
        {"mode4", "MaxiCode seed", 4, nullptr, 4.0, 0, 0, 1, 6, 0},
        {"mode4_small", "Small parcel 40", 4, nullptr, 3.0, 40, 0, 1, 4, 0},
        {"mode2", "[)>\x1e" "01\x1d" "96 parcel", 2, "152382802840001", 3.5, 200, 0, 1, 6, 4},
        {"mode3", "Mode three", 3, "B1050056999", 4.5, 90, 20, 2, 8, -4},
        {"mode5", "Mode five: more checks", 5, nullptr, 5.0, 300, -30, 1, 10, 0},
        {"mode6", "Reader program", 6, nullptr, 2.5, 125, 0, 0, 2, 0},
    };
    for (const MaxiSeed& m : maxi) failures += WriteMaxiModules(argv[2], m) ? 0 : 1;
  }
  return failures == 0 ? 0 : 1;
}
