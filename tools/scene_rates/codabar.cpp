// Codabar as zint prints it, with the minimum quiet zone of 10 modules and the factory settings,
// which read it (start and stop characters are not sent): digits, the punctuation and every start
// character.
#include <zint.h>

#include "rates.h"

namespace rates {
namespace {

const Register codabar{[] {
  Family f;
  f.name = "codabar";
  f.settings = R"("read":{"codabar":true})";
  f.sizes = {1.25, 1.5, 2, 2.5, 3};
  f.samples = 4;
  f.make = [](int i, double size) {
    static const char* const texts[] = {"A40156B", "B123-$:/.+C", "C0987654321D", "D31117013206A"};
    static const char* const expected[] = {"40156", "123-$:/.+", "0987654321", "31117013206"};
    Sample s;
    s.options.symbology = BARCODE_CODABAR;
    s.options.data = texts[i];
    s.options.module = size;
    s.options.quiet_zone = 10;
    s.expected = expected[i];
    return s;
  };
  return f;
}()};

}  // namespace
}  // namespace rates
