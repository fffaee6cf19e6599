// MaxiCode and Han Xin Code.
#include <zint.h>

#include <string>

#include "rates.h"

namespace rates {
namespace {

// Builds the MaxiCode and Han Xin families and adds them to the registry during static
// initialisation; each family's make lambda turns a sample index and a module size into one Sample
// that expects its own data back.
const Register maxicode{[] {
  Family f;
  f.name = "maxicode";
  f.settings = "\"read\":{\"maxi_code\":true}";
  f.sizes = {2.5, 3, 3.5, 4, 5};
  f.samples = 6;
  f.make = [](int i, double size) {
    static const char* const texts[] = {"Parcel 1", "MAXICODE 0123456789", "Small 42/7", "Ship to dock 4",
                                        "TRACK 99887766", "mode four"};
    Sample s;
    s.options.symbology = BARCODE_MAXICODE;
    // zint's mode 4 takes the message as plain text, so no structured primary message has to be
    // set.
    s.options.option_1 = 4;
    s.options.data = texts[i];
    s.options.module = size;
    s.options.quiet_zone = 4;
    s.expected = s.options.data;
    return s;
  };
  return f;
}()};

Family HanXin(const char* name, int firstVersion, int versions) {
  Family f;
  f.name = name;
  f.settings = "\"read\":{\"chinese_sensible_code\":true}";
  f.sizes = {2.5, 3, 3.5, 4};
  f.samples = 6;
  f.make = [firstVersion, versions](int i, double size) {
    Sample s;
    s.options.symbology = BARCODE_HANXIN;
    s.options.option_1 = 1 + i % 4;
    // Stepping by 7 spreads the six samples over the range: from version 2 with 9 versions they
    // take 2, 9, 7, 5, 3 and 10.
    s.options.option_2 = firstVersion + (i * 7) % versions;
    s.options.data = "HAN XIN " + std::to_string(1000 + i * 37) + " camera";
    s.options.module = size;
    s.options.quiet_zone = 4;
    s.expected = s.options.data;
    return s;
  };
  return f;
}

const Register small{HanXin("hanxin_2_10", 2, 9)};
const Register large{HanXin("hanxin_31_40", 31, 10)};

}  // namespace
}  // namespace rates
