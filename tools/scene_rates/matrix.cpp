// Aztec Code (compact, full range, runes) and DotCode.
#include <zint.h>

#include <string>

#include "rates.h"

namespace rates {
namespace {

// Registers the Aztec families, compact and full range, with the runes and DotCode during static
// initialisation. The Aztec and DotCode families draw their six samples from this shared table and
// expect the same text back. The runes carry numbers instead and expect them in a fixed
// three-digit form.
const char* const kTexts[] = {"AZTEC 1234", "Camera frame 42", "http://example.com/a?b=7", "ZARN 0123456789",
                              "mixed Case; 99 bottles", "PARCEL-7781-X"};

Family Aztec(const char* name, int firstSize, int sizes) {
  Family f;
  f.name = name;
  f.settings = "\"read\":{\"aztec_code\":true}";
  f.sizes = {2, 2.5, 3, 4, 5};
  f.samples = 6;
  f.make = [firstSize, sizes](int i, double size) {
    Sample s;
    s.options.symbology = BARCODE_AZTEC;
    s.options.data = kTexts[i % 6];
    // zint numbers the compact sizes 1 to 4 and the full-range ones from 5, so the two calls must
    // not cross that limit: 2 with 3 sizes cycles through 2, 3, 4, and 6 through 6, 7, 8.
    s.options.option_2 = firstSize + i % sizes;
    s.options.module = size;
    s.options.quiet_zone = 4;
    s.expected = s.options.data;
    return s;
  };
  return f;
}

const Register compact{Aztec("aztec_compact", 2, 3)};
const Register full{Aztec("aztec_full", 6, 3)};

const Register runes{[] {
  Family f;
  f.name = "aztec_runes";
  f.settings = "\"read\":{\"aztec_runes\":true}";
  f.sizes = {2, 2.5, 3, 4, 5};
  f.samples = 6;
  f.make = [](int i, double size) {
    static const int values[] = {0, 7, 42, 128, 200, 255};
    Sample s;
    s.options.symbology = BARCODE_AZRUNE;
    s.options.data = std::to_string(values[i]);
    s.options.module = size;
    s.options.quiet_zone = 4;
    char text[8];
    // A rune is expected as three digits although zint gets the bare number: 7 goes in as "7" and
    // is expected as "007".
    std::snprintf(text, sizeof text, "%03d", values[i]);
    s.expected = text;
    return s;
  };
  return f;
}()};

const Register dotcode{[] {
  Family f;
  f.name = "dotcode";
  f.settings = "\"read\":{\"dot_code\":true}";
  f.sizes = {2.5, 3, 4, 5, 6};
  f.samples = 6;
  f.make = [](int i, double size) {
    Sample s;
    s.options.symbology = BARCODE_DOTCODE;
    // Indexed without wrapping, so samples must not exceed the table's length.
    s.options.data = kTexts[i];
    s.options.module = size;
    s.options.quiet_zone = 4;
    s.expected = s.options.data;
    return s;
  };
  return f;
}()};

}  // namespace
}  // namespace rates
