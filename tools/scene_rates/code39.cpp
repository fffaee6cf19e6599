// Code 39 as labels print it (zint draws wide elements twice the narrow, the least the symbology
// allows), with the factory settings, which read it: short and long texts, and every character.
#include <zint.h>

#include "rates.h"

namespace rates {
namespace {

const Register code39{[] {
  Family f;
  f.name = "code39";
  f.settings = R"("read":{"code39":true})";
  f.sizes = {1.25, 1.5, 2, 2.5, 3};
  f.samples = 4;
  f.make = [](int i, double size) {
    static const char* const texts[] = {"8BXHZ", "CODE-39", "0123456789AB", "TUVW-. $/+%"};
    Sample s;
    s.options.symbology = BARCODE_CODE39;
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
