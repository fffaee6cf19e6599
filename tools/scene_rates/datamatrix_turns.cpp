// Data Matrix turned: the same symbols at the quarter turns and at odd angles between them, square
// and rectangular, with two modules of paper round them and with none (the label's mottled ground
// right at the finder), and small square ones at 2 to 2.5 pixels a module, so that a step that
// depends on the direction shows as a row that reads less than the upright one.
#include <zint.h>

#include <string>

#include "rates.h"

namespace rates {
namespace {

Family Turns(const char* name, bool rectangular, double quietZone, bool small = false) {
  Family f;
  f.name = name;
  f.settings = "";
  f.sizeLabel = "turn";
  f.sizes = {0, 90, 180, 270, 17, 38, 124, 211, 302};
  f.samples = 6;
  f.make = [rectangular, quietZone, small](int i, double turn) {
    static const char* const texts[] = {"DM 0123456789", "Turned frame 42", "http://example.com/dm?t=90",
                                        "LOT 7781-X EXP 2027", "mixed Case; 99 bottles", "PARCEL-55501"};
    // Square 16 x 16 to 24 x 24 modules; rectangular 12 x 26, 12 x 36, 16 x 36 and 16 x 48.
    static const int square[] = {4, 6, 7, 5, 8, 6};
    static const int oblong[] = {27, 29, 30, 28, 30, 29};
    static const double modules[] = {3, 4, 3.5, 5, 3, 4};
    static const double smallModules[] = {2, 2.2, 2.5, 2, 2.2, 2.5};
    Sample s;
    s.options.symbology = BARCODE_DATAMATRIX;
    s.options.data = texts[i];
    s.options.option_2 = rectangular ? oblong[i] : square[i];
    s.options.module = small ? smallModules[i] : modules[i];
    s.options.quiet_zone = quietZone;
    s.turn = turn;
    s.expected = s.options.data;
    return s;
  };
  return f;
}

const Register square{Turns("datamatrix_turn", false, 2)};
const Register squareBare{Turns("datamatrix_turn_q0", false, 0)};
const Register oblong{Turns("datamatrix_rect_turn", true, 2)};
const Register oblongBare{Turns("datamatrix_rect_turn_q0", true, 0)};
// 2 to 2.5 pixels a module, where the clock-track trace is most sensitive to where the L ends.
const Register squareSmall{Turns("datamatrix_turn_small", false, 2, true)};

}  // namespace
}  // namespace rates
