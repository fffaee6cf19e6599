// GS1 DataBar in every kind, with the factory settings (which read them all): omnidirectional,
// stacked, omnidirectional stacked and Limited over the module size, Expanded over the module size and
// Expanded Stacked over its number of rows (one pair a row, 2 pixels a module).
#include <zint.h>

#include <string>
#include <vector>

#include "rates.h"

namespace rates {
namespace {

// The GTIN-14 as sent: "01", the 13 digits and their check digit.
std::string Gtin(const std::string& digits) {
  int sum = 0;
  for (std::size_t i = 0; i < digits.size(); ++i) sum += (digits[i] - '0') * (i % 2 == 0 ? 3 : 1);
  return "01" + digits + static_cast<char>('0' + (10 - sum % 10) % 10);
}

// The element string as sent: the application identifiers' digits without their brackets (every
// text here ends in its only variable-length field, so no separator is sent).
std::string Plain(const std::string& bracketed) {
  std::string out;
  for (char c : bracketed)
    if (c != '[' && c != ']') out.push_back(c);
  return out;
}

const std::vector<std::string> kGtins = {"0200123456789", "0950110153000", "0012345678905", "1234567890123"};

Family Gtin13(const char* name, int symbology, std::vector<double> sizes) {
  Family f;
  f.name = name;
  f.sizes = std::move(sizes);
  f.samples = static_cast<int>(kGtins.size());
  f.make = [symbology](int i, double size) {
    Sample s;
    s.options.symbology = symbology;
    s.options.data = kGtins[i];
    s.options.module = size;
    s.options.quiet_zone = 10;
    s.expected = Gtin(kGtins[i]);
    return s;
  };
  return f;
}

const Register databar{Gtin13("databar", BARCODE_DBAR_OMN, {1.5, 2, 2.5, 3})};
const Register databarStacked{Gtin13("databar_stacked", BARCODE_DBAR_STK, {2, 2.5, 3, 4})};
const Register databarOmniStacked{Gtin13("databar_omnistacked", BARCODE_DBAR_OMNSTK, {1.5, 2, 2.5, 3})};
const Register databarLimited{Gtin13("databar_limited", BARCODE_DBAR_LTD, {1.5, 2, 2.5, 3})};

const Register databarExpanded{[] {
  Family f;
  f.name = "databar_expanded";
  f.sizes = {1.25, 1.5, 1.75, 2};  // the longest text, 151 modules, still fits the frame turned a quarter
  static const char* const texts[] = {"[01]98898765432106[3202]012345[15]991231", "[01]00012345678905[10]A1B2C3",
                                      "[01]90012345678908[3103]001750", "[10]12"};
  f.samples = 4;
  f.make = [](int i, double size) {
    Sample s;
    s.options.symbology = BARCODE_DBAR_EXP;
    s.options.input_mode = GS1_MODE;
    s.options.data = texts[i];
    s.options.module = size;
    s.options.quiet_zone = 10;
    s.expected = Plain(texts[i]);
    return s;
  };
  return f;
}()};

// One pair a row: the texts fill 2 to 11 rows (two texts a row count where one fits).
const Register databarExpandedStacked{[] {
  Family f;
  f.name = "databar_expstk";
  f.sizeLabel = "rows";
  f.sizes = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  static const std::string L = "[01]98898765432106[3202]012345[15]991231";
  static const std::vector<std::vector<std::string>> texts = {
      {"[10]12", "[21]A1"},
      {"[01]98898765432106", "[01]00012345678905[10]1"},
      {"[01]00012345678905[10]A1B", L},
      {"[01]00012345678905[10]A1B2C3", "[01]00012345678905[21]123456789012"},
      {"[01]00012345678905[10]A1B2C3D4E5", L + "[10]12"},
      {"[01]00012345678905[10]A1B2C3D4E5F6G7H", L + "[21]12345"},
      {"[01]00012345678905[10]A1B2C3D4E5F6G7H8J9", L + "[21]123456789012"},
      {L + "[21]A1B2C3D4E5F6", L + "[21]1234567890123456789"},
      {L + "[21]A1B2C3D4E5F6G7H8", L + "[21]A1B2C3D4E5F6G7H8J"},
      {L + "[21]A1B2C3D4E5F6G7H8J9K0"},
  };
  f.samples = 2;
  f.make = [](int i, double rows) {
    const auto& row = texts[static_cast<std::size_t>(rows) - 2];
    const std::string& text = row[static_cast<std::size_t>(i) % row.size()];
    Sample s;
    s.options.symbology = BARCODE_DBAR_EXPSTK;
    s.options.input_mode = GS1_MODE;
    s.options.option_2 = 1;
    s.options.data = text;
    // Rows of 16 modules and separators of 3: eleven rows still fit the frame upright.
    s.options.bar_height = static_cast<float>(rows * 16 + (rows - 1) * 3);
    s.options.module = 2;
    s.options.quiet_zone = 10;
    s.expected = Plain(text);
    return s;
  };
  return f;
}()};

}  // namespace
}  // namespace rates
