// Codablock F: menu-label-shaped texts of 32 and 33 bytes (seven rows) and a longer text.
#include <zint.h>

#include "rates.h"

namespace rates {
namespace {

const Register codablock{[] {
  Family f;
  f.name = "codablock_f";
  f.settings = "\"read\":{\"codablock_f\":true}";
  f.sizes = {1.5, 2, 2.5, 3, 4};
  f.samples = 4;
  f.make = [](int i, double size) {
    static const char* const texts[] = {"@MENU_ZARN@ZZ@ ZW @ZZ@NRAZ_UNEM@", "@MENU_ZARN@ZZ@ EFY @ZZ@NRAZ_UNEM@",
                                        "@MENU_ZARN@ZZ@ EH1 @ZZ@NRAZ_UNEM@",
                                        "Codablock F joins rows of Code 128: 0123456789"};
    Sample s;
    s.options.symbology = BARCODE_CODABLOCKF;
    s.options.data = texts[i];
    s.options.module = size;
    s.options.quiet_zone = 10;
    s.expected = s.options.data;
    return s;
  };
  return f;
}()};

}  // namespace
}  // namespace rates
