// Families that sweep something other than the module size, at one module size each: UPC/EAN
// add-ons over the gap to the add-on, ITF-14 over the paper inside its bearer box (with the factory
// quiet-zone factor and with 5), and Data Matrix wrapped round a cylinder over the wrap angle.
#include <zint.h>

#include <string>

#include "rates.h"

namespace rates {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Only the symbols with their add-ons are read, so a main symbol read alone (its add-on missed)
// counts as a miss, not as a wrong read.
const char* const kAddOnSwitches =
    R"("read":{"upc_a_addon2":true,"upc_a_addon5":true,"ean13_addon2":true,"ean13_addon5":true,)"
    R"("upc_e_addon2":true,"upc_e_addon5":true,"upc_a":false,"upc_e":false,"ean13":false})";

struct AddOn {
  int symbology;
  const char* data;
  const char* expected;
};

Family AddOnGap(const char* name, std::vector<AddOn> symbols) {
  Family f;
  f.name = name;
  f.settings = kAddOnSwitches;
  f.sizeLabel = "gap";
  f.sizes = {7, 8, 9, 10, 11, 12};  // modules between the main symbol and its add-on
  f.samples = static_cast<int>(symbols.size());
  f.make = [symbols](int i, double gap) {
    Sample s;
    s.options.symbology = symbols[i].symbology;
    s.options.data = symbols[i].data;
    s.options.option_2 = static_cast<int>(gap);
    s.options.module = 2.5;
    s.options.quiet_zone = 12;
    s.expected = symbols[i].expected;
    return s;
  };
  return f;
}

const Register eanAddOn{AddOnGap("ean_addon_gap", {{BARCODE_EANX, "590123412345+12", "590123412345712"},
                                                   {BARCODE_EANX, "590123412345+86104", "590123412345786104"},
                                                   {BARCODE_UPCA, "01234567890+12", "01234567890512"},
                                                   {BARCODE_UPCA, "01234567890+51299", "01234567890551299"}})};
const Register upceAddOn{AddOnGap("upce_addon_gap", {{BARCODE_UPCE, "0123456+12", "123456512"},
                                                     {BARCODE_UPCE, "0123456+51299", "123456551299"}})};

Family Itf14Box(const char* name, const char* settings) {
  Family f;
  f.name = name;
  f.settings = settings;
  f.sizeLabel = "paper";
  f.sizes = {10, 11, 12, 13};  // modules of paper between the bars and the box
  f.samples = 2;
  f.make = [](int i, double paper) {
    static const char* const digits[][2] = {{"0950110153000", "09501101530003"}, {"1234567890123", "12345678901231"}};
    Sample s;
    s.options.symbology = BARCODE_ITF14;  // zint draws it in its bearer box
    s.options.data = digits[i][0];
    s.options.whitespace = static_cast<int>(paper);
    s.options.module = 2.5;
    s.options.quiet_zone = 4;
    s.expected = digits[i][1];
    return s;
  };
  return f;
}

const Register itf14Box{Itf14Box("itf14_box", "")};
const Register itf14BoxQ5{Itf14Box("itf14_box_q5", R"("detail_of_decoder":{"quiet_zone":5})")};

// 24 x 24 (one data region) and 32 x 32 (four), 5 pixels a module; the radius puts the symbol's
// width on the given arc. One module of paper round it keeps the label on the cylinder's visible
// half up to about 150 degrees. The conditions that turn the symbol change its width across the axis:
// the wrap is the upright symbol's.
const Register dmWrap{[] {
  Family f;
  f.name = "datamatrix_wrap";
  f.sizeLabel = "wrap";
  f.sizes = {60, 90, 115, 135};  // degrees of the cylinder the symbol's width covers
  f.samples = 4;
  f.make = [](int i, double degrees) {
    static const char* const texts[] = {"CURVED 0123456789", "CURVED 0123456789 ABCDEFGHIJKLMNOP"};
    Sample s;
    const int modules = i % 2 == 0 ? 24 : 32;
    s.options.symbology = BARCODE_DATAMATRIX;
    s.options.data = texts[i % 2];
    s.options.option_2 = i % 2 == 0 ? 8 : 10;
    s.options.module = 5;
    s.options.quiet_zone = 1;
    s.options.cylinder = modules * s.options.module / (degrees * kPi / 180);
    s.expected = s.options.data;
    return s;
  };
  return f;
}()};

}  // namespace
}  // namespace rates
