// Discrete linear symbologies as zint prints them (wide elements twice the narrow, the least they
// allow), with the minimum quiet zone of 10 modules and the factory settings, which read them.
#include <zint.h>

#include <string>
#include <vector>

#include "rates.h"

namespace rates {
namespace {

struct Text {
  const char* data;
  const char* expected;  // as sent: Codabar's start and stop characters are not
};

Family Linear(const char* name, int symbology, std::vector<Text> texts) {
  Family f;
  f.name = name;
  f.settings = std::string("\"read\":{\"") + name + "\":true}";
  f.sizes = {1.25, 1.5, 2, 2.5, 3};
  f.samples = static_cast<int>(texts.size());
  f.make = [symbology, texts](int i, double size) {
    Sample s;
    s.options.symbology = symbology;
    s.options.data = texts[i].data;
    s.options.module = size;
    s.options.quiet_zone = 10;
    s.expected = texts[i].expected;
    return s;
  };
  return f;
}

// Short and long texts and every character.
const Register code39{Linear("code39", BARCODE_CODE39,
                             {{"8BXHZ", "8BXHZ"}, {"CODE-39", "CODE-39"}, {"0123456789AB", "0123456789AB"},
                              {"TUVW-. $/+%", "TUVW-. $/+%"}})};
// Digits, the punctuation and every start character.
const Register codabar{Linear("codabar", BARCODE_CODABAR,
                              {{"A40156B", "40156"}, {"B123-$:/.+C", "123-$:/.+"}, {"C0987654321D", "0987654321"},
                               {"D31117013206A", "31117013206"}})};

}  // namespace
}  // namespace rates
