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

// settings: a further line of the set frame; paper: the quiet zone in modules.
Family Linear(const char* name, int symbology, std::vector<Text> texts, const char* settings = "", double paper = 10) {
  Family f;
  f.name = name;
  const std::string symbologyName = std::string(name).substr(0, std::string(name).find('_'));
  f.settings = "\"read\":{\"" + symbologyName + "\":true}" + (*settings != 0 ? std::string("\n") + settings : "");
  f.sizes = {1.25, 1.5, 2, 2.5, 3};
  f.samples = static_cast<int>(texts.size());
  f.make = [symbology, texts, paper](int i, double size) {
    Sample s;
    s.options.symbology = symbology;
    s.options.data = texts[i].data;
    s.options.module = size;
    s.options.quiet_zone = paper;
    s.expected = texts[i].expected;
    return s;
  };
  return f;
}

// Short and long texts and every character.
const Register code39{Linear("code39", BARCODE_CODE39,
                             {{"8BXHZ", "8BXHZ"}, {"CODE-39", "CODE-39"}, {"0123456789AB", "0123456789AB"},
                              {"TUVW-. $/+%", "TUVW-. $/+%"}})};
// Digits, the punctuation and every start character; the same with the smart quiet-zone check on,
// and printed with 14 modules of paper.
const std::vector<Text> kCodabarTexts = {{"A40156B", "40156"},
                                         {"B123-$:/.+C", "123-$:/.+"},
                                         {"C0987654321D", "0987654321"},
                                         {"D31117013206A", "31117013206"}};
const Register codabar{Linear("codabar", BARCODE_CODABAR, kCodabarTexts)};
const Register codabarSmart{Linear("codabar_smart", BARCODE_CODABAR, kCodabarTexts,
                                   R"("detail_of_decoder":{"smart_quiet_zone_check":{"codabar":true}})")};
const Register codabarQ14{Linear("codabar_q14", BARCODE_CODABAR, kCodabarTexts, "", 14)};

}  // namespace
}  // namespace rates
