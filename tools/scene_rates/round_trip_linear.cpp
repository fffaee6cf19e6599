// Round trips of the linear families: random data built to change mode often (runs of digits,
// upper and lower case, punctuation, control characters and bytes above 127 where the symbology
// takes them), drawn by zint and read back with the family's settings; the label must be the data.
// A sample's data depends on its index only (and on the size, which bounds its length so that the
// symbol fits the frame), so every run draws the same symbols.
#include <ZXing/ReadBarcode.h>
#include <zint.h>

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "rates.h"

namespace rates {
namespace {

constexpr int kSamples = 5000;
// Paper of 14 modules: these families test the data, not the quiet-zone test (codabar, codabar_q14).
constexpr double kQuiet = 14;
constexpr double kFramePixels = 560;  // the symbol with its quiet zones, across the frame
constexpr double kFrameRows = 420;    // and down it (Codablock F)

// Character classes a family's data may draw runs from.
enum : unsigned {
  kDigits = 1,
  kUpper = 2,
  kLower = 4,
  kPunctuation = 8,
  kControl = 16,  // 1-31 and 127
  kHigh = 32,     // 128-255
  kNul = 64,
  kSpace = 128,
};

// Runs of 1-8 characters, each run from one class of `classes`; `punctuation` the marks allowed.
std::string Runs(std::mt19937& rng, unsigned classes, std::size_t length, const char* punctuation = "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~") {
  std::string out;
  unsigned chosen[8];
  unsigned n = 0;
  for (unsigned c = 1; c <= kSpace; c <<= 1)
    if (classes & c) chosen[n++] = c;
  while (out.size() < length) {
    const unsigned c = chosen[rng() % n];
    const std::size_t run = 1 + rng() % 8;
    for (std::size_t k = 0; k < run && out.size() < length; ++k) {
      switch (c) {
        case kDigits: out += static_cast<char>('0' + rng() % 10); break;
        case kUpper: out += static_cast<char>('A' + rng() % 26); break;
        case kLower: out += static_cast<char>('a' + rng() % 26); break;
        case kPunctuation: out += punctuation[rng() % std::strlen(punctuation)]; break;
        case kControl: {
          const unsigned v = rng() % 32;
          out += static_cast<char>(v == 0 ? 127 : v);
          break;
        }
        case kHigh: out += static_cast<char>(128 + rng() % 128); break;
        case kNul: out += '\0'; break;
        default: out += ' '; break;
      }
    }
  }
  return out;
}

std::string Digits(std::mt19937& rng, std::size_t length) { return Runs(rng, kDigits, length); }

// What zint makes of the data: its width in modules and its human-readable text (which carries the
// check digits the symbology adds), or width 0 when zint refuses it.
struct Encoded {
  int width = 0, height = 0;
  std::string text;
};
Encoded Encode(const testkit::SceneOptions& o) {
  zint_symbol* z = ZBarcode_Create();
  z->symbology = o.symbology;
  z->input_mode = o.input_mode;
  z->option_1 = o.option_1;
  z->option_2 = o.option_2;
  z->output_options = o.output_options;
  Encoded e;
  if (ZBarcode_Encode(z, reinterpret_cast<const unsigned char*>(o.data.data()), static_cast<int>(o.data.size())) < 5) {
    e.width = z->width;
    e.height = static_cast<int>(z->height);
    e.text = reinterpret_cast<const char*>(z->text);
  }
  ZBarcode_Delete(z);
  return e;
}

// Whether zxing-cpp reads zint's clean one-row symbol as the data: zint 2.11 writes some Code 128
// data wrongly (it leaves the latched extended mode at a change to code set C without the two FNC4
// that end it, then latches again with two more), and such a symbol holds other data.
bool PeerReadsTheData(const testkit::SceneOptions& o) {
  zint_symbol* z = ZBarcode_Create();
  z->symbology = o.symbology;
  z->input_mode = o.input_mode;
  bool same = false;
  if (ZBarcode_Encode(z, reinterpret_cast<const unsigned char*>(o.data.data()), static_cast<int>(o.data.size())) < 5 &&
      z->rows == 1) {
    const int width = (z->width + 20) * 2, height = 8;
    std::vector<std::uint8_t> image(static_cast<std::size_t>(width * height), 255);
    for (int x = 0; x < z->width; ++x)
      if ((z->encoded_data[0][x / 8] >> (x % 8)) & 1)
        for (int y = 0; y < height; ++y) image[y * width + (x + 10) * 2] = image[y * width + (x + 10) * 2 + 1] = 0;
    const ZXing::Result r = ZXing::ReadBarcode(ZXing::ImageView(image.data(), width, height, ZXing::ImageFormat::Lum));
    const auto& bytes = r.bytes();
    same = r.isValid() && std::string(bytes.begin(), bytes.end()) == o.data;
  }
  ZBarcode_Delete(z);
  return same;
}

// data(rng, length) for the longest length up to `longest` whose symbol fits the frame at `size`;
// its sample carries the data and the zint text.
template <typename Data>
Sample Fit(testkit::SceneOptions o, int index, double size, std::size_t longest, std::size_t shortest, Data data,
           Encoded* encoded = nullptr) {
  o.module = size;
  o.quiet_zone = kQuiet;
  std::size_t length = longest;
  Encoded e;
  for (;;) {
    std::mt19937 rng(static_cast<std::uint32_t>(index) * 2654435761u + 17);
    o.data = data(rng, length);
    e = Encode(o);
    const double pixels = std::max((e.width + 2 * kQuiet) * size, (e.height + 2 * kQuiet) * size * kFramePixels / kFrameRows);
    if ((e.width > 0 && pixels <= kFramePixels) || length <= shortest) break;
    length = e.width > 0 ? std::max(shortest, std::min(length - 1, static_cast<std::size_t>(length * kFramePixels / pixels)))
                         : length - 1;
  }
  Sample s;
  s.options = o;
  s.expected = o.data;
  if (encoded) *encoded = e;
  return s;
}

Family Make(const char* name, std::string settings, std::function<Sample(int, double)> make) {
  Family f;
  f.name = name;
  f.settings = std::move(settings);
  f.sizes = {2, 2.5, 3};
  f.samples = kSamples;
  f.make = std::move(make);
  return f;
}

testkit::SceneOptions Of(int symbology, int optionTwo = 0) {
  testkit::SceneOptions o;
  o.symbology = symbology;
  o.option_2 = optionTwo;
  return o;
}

// --- Code 128 and GS1-128 ---

// Data zint writes wrongly is drawn again from the next seed (a sample of index i + kSamples and so on).
const Register code128{Make("rt_code128", R"("read":{"code128":true})", [](int i, double size) {
  const unsigned classes = i % 4 == 0 ? kDigits | kHigh : kDigits | kUpper | kLower | kPunctuation | kControl | kHigh | kNul | kSpace;
  for (int seed = i;; seed += kSamples) {
    Sample s = Fit(Of(BARCODE_CODE128), seed, size, 40, 1, [&](std::mt19937& rng, std::size_t n) { return Runs(rng, classes, n); });
    if (PeerReadsTheData(s.options)) return s;
  }
})};

// GS1 element strings of fixed and variable length; a variable one not last ends with GS.
const Register gs1_128{Make("rt_gs1_128", R"("read":{"code128":true})", [](int i, double size) {
  testkit::SceneOptions o = Of(BARCODE_GS1_128);
  o.input_mode = GS1_MODE;
  std::string expected;
  Sample s = Fit(o, i, size, 6, 1, [&](std::mt19937& rng, std::size_t elements) {
    std::string data;
    expected.clear();
    for (std::size_t e = 0; e < elements; ++e) {
      const bool last = e + 1 == elements;
      static const char* const variable[] = {"10", "21", "240", "400", "90", "91"};
      switch (rng() % 4) {
        case 0: {  // GTIN with its check digit
          std::string gtin = Digits(rng, 13);
          int sum = 0;
          for (int k = 0; k < 13; ++k) sum += (gtin[k] - '0') * (k % 2 == 0 ? 3 : 1);
          gtin += static_cast<char>('0' + (10 - sum % 10) % 10);
          data += "[01]" + gtin;
          expected += "01" + gtin;
          break;
        }
        case 1: {
          const std::string weight = Digits(rng, 6);
          data += "[3103]" + weight;
          expected += "3103" + weight;
          break;
        }
        default: {
          const char* ai = variable[rng() % 6];
          const std::string value = Runs(rng, kDigits | kUpper | kLower | kPunctuation, 1 + rng() % 12, "!\"%&'*+,-./:;<=>?_");
          data += std::string("[") + ai + "]" + value;
          expected += ai + value + (last ? "" : "\x1d");
          break;
        }
      }
    }
    return data;
  });
  s.expected = expected;
  return s;
})};

// --- Code 39 (full ASCII), Code 93, Codabar ---

const Register code39{Make("rt_code39_full_ascii",
                           "\"read\":{\"code39\":true}\n\"code\":{\"code39\":{\"enable_full_ascii\":\"ENABLE\"}}",
                           [](int i, double size) {
                             return Fit(Of(BARCODE_EXCODE39), i, size, 30, 1, [](std::mt19937& rng, std::size_t n) {
                               return Runs(rng, kDigits | kUpper | kLower | kPunctuation | kControl | kNul | kSpace, n);
                             });
                           })};

const Register code93{Make("rt_code93", R"("read":{"code93":true})", [](int i, double size) {
  return Fit(Of(BARCODE_CODE93), i, size, 40, 1, [](std::mt19937& rng, std::size_t n) {
    return Runs(rng, kDigits | kUpper | kLower | kPunctuation | kControl | kNul | kSpace, n);
  });
})};

const Register codabar{Make("rt_codabar", R"("read":{"codabar":true})", [](int i, double size) {
  std::string body;
  Sample s = Fit(Of(BARCODE_CODABAR), i, size, 30, 2, [&](std::mt19937& rng, std::size_t n) {
    body = Runs(rng, kDigits | kPunctuation, n, "-$:/.+");
    const char starts[] = "ABCD";
    return starts[rng() % 4] + body + starts[rng() % 4];
  });
  s.expected = body;
  return s;
})};

// --- The 2 of 5 family: digits; zint's text carries the leading zero and check digit it adds ---

Family TwoOfFive(const char* name, const char* settings, int symbology, std::size_t shortest,
                 int outputOptions = 0) {
  return Make(name, settings, [=](int i, double size) {
    testkit::SceneOptions o = Of(symbology);
    o.output_options = outputOptions;
    Encoded e;
    Sample s = Fit(o, i, size, 40, shortest, [](std::mt19937& rng, std::size_t n) { return Digits(rng, n); }, &e);
    s.expected = e.text;
    return s;
  });
}

const Register interleaved{TwoOfFive("rt_interleaved2of5", R"("read":{"interleaved2of5":true})", BARCODE_C25INTER, 6)};
const Register industrial{TwoOfFive("rt_industrial2of5", R"("read":{"industrial2of5":true})", BARCODE_C25IND, 5)};
const Register iata{TwoOfFive("rt_iata2of5", R"("read":{"iata":true})", BARCODE_C25IATA, 5)};
const Register matrix{TwoOfFive("rt_matrix2of5", R"("read":{"matrix2of5":true})", BARCODE_C25STANDARD, 5)};
const Register chinesePost{
    TwoOfFive("rt_chinese_post_matrix2of5", R"("read":{"chinese_post_matrix2of5":true})", BARCODE_C25LOGIC, 5)};

// ITF-14 and the two Deutsche Post codes: interleaved 2 of 5 of fixed length with a check digit.
Family FixedInterleaved(const char* name, int symbology, std::size_t digits) {
  return Make(name, R"("read":{"interleaved2of5":true})", [=](int i, double size) {
    testkit::SceneOptions o = Of(symbology);
    o.output_options = symbology == BARCODE_ITF14 ? BARCODE_BIND : 0;  // bearer bars above and below only
    Encoded e;
    Sample s = Fit(o, i, size, digits, digits, [](std::mt19937& rng, std::size_t n) { return Digits(rng, n); }, &e);
    s.expected = e.text;
    return s;
  });
}
const Register itf14{FixedInterleaved("rt_itf14", BARCODE_ITF14, 13)};
const Register dpLeit{FixedInterleaved("rt_dp_leitcode", BARCODE_DPLEIT, 13)};
const Register dpIdent{FixedInterleaved("rt_dp_identcode", BARCODE_DPIDENT, 11)};

// --- Telepen: ASCII with the ASCII output switched on; numeric (digit pairs, "X" after a digit) as sent by default ---

const Register telepenAscii{Make("rt_telepen_ascii",
                                 "\"read\":{\"telepen\":true}\n\"code\":{\"telepen\":{\"enable_ascii_output_mode\":true}}",
                                 [](int i, double size) {
                                   return Fit(Of(BARCODE_TELEPEN), i, size, 30, 1, [](std::mt19937& rng, std::size_t n) {
                                     return Runs(rng, kDigits | kUpper | kLower | kPunctuation | kControl | kNul | kSpace, n);
                                   });
                                 })};

const Register telepenNumeric{Make("rt_telepen_numeric", R"("read":{"telepen":true})", [](int i, double size) {
  Encoded e;
  Sample s = Fit(Of(BARCODE_TELEPEN_NUM), i, size, 60, 1,
                 [](std::mt19937& rng, std::size_t n) {
                   std::string d = Digits(rng, n);
                   if (d.size() % 2 == 0 && rng() % 4 == 0) d.back() = 'X';  // a last pair of a digit and X
                   return d;
                 },
                 &e);
  s.expected = e.text;
  return s;
})};

// --- MSI Plessey (one modulo 10 check digit: read and, by default, not sent), UK Plessey, Code 11 ---

// At least three digits, the least the factory settings take (a close-up's large modules would
// otherwise fit two).
const Register msi{Make("rt_msi_plessey", R"("read":{"msi_plessey":true})", [](int i, double size) {
  return Fit(Of(BARCODE_MSI_PLESSEY, 1), i, size, 30, 3, [](std::mt19937& rng, std::size_t n) { return Digits(rng, n); });
})};

// The two check characters the reader sends: the 8-bit cyclic check of the data's bits (each hex
// digit least significant bit first) under x^8 + x^7 + x^6 + x^5 + x^3 + 1.
std::string UkPlesseyCheck(const std::string& hex) {
  std::vector<int> bits;
  for (char c : hex) {
    const int v = c <= '9' ? c - '0' : c - 'A' + 10;
    for (int b = 0; b < 4; ++b) bits.push_back((v >> b) & 1);
  }
  const std::size_t n = bits.size();
  bits.resize(n + 8, 0);
  static const int poly[9] = {1, 1, 1, 1, 0, 1, 0, 0, 1};
  for (std::size_t i = 0; i < n; ++i)
    if (bits[i])
      for (int j = 0; j < 9; ++j) bits[i + j] ^= poly[j];
  std::string out;
  for (int d = 0; d < 2; ++d) {
    int v = 0;
    for (int b = 0; b < 4; ++b) v |= bits[n + 4 * d + b] << b;
    out += "0123456789ABCDEF"[v];
  }
  return out;
}

const Register ukPlessey{Make("rt_uk_plessey", R"("read":{"uk_plessey":true})", [](int i, double size) {
  Sample s = Fit(Of(BARCODE_PLESSEY), i, size, 30, 1, [](std::mt19937& rng, std::size_t n) {
    std::string d = Runs(rng, kDigits | kUpper, n);
    for (char& c : d)
      if (c >= 'A') c = static_cast<char>('A' + (c - 'A') % 6);
    return d;
  });
  s.expected = s.options.data + UkPlesseyCheck(s.options.data);
  return s;
})};

// One check character up to ten data characters, two above: what the reader's automatic check
// expects. The check characters are not sent by default.
const Register code11{Make("rt_code11", R"("read":{"code11":true})", [](int i, double size) {
  Sample s = Fit(Of(BARCODE_CODE11), i, size, 30, 1, [](std::mt19937& rng, std::size_t n) {
    return Runs(rng, kDigits | kPunctuation, n, "-");
  });
  if (s.options.data.size() <= 10) s.options.option_2 = 1;
  s.expected = s.options.data;
  return s;
})};

// --- UPC/EAN, alone and with 2- and 5-digit add-ons ---

// kind: 0 UPC-A, 1 UPC-E, 2 EAN-13, 3 EAN-8. With add-ons only the symbols with add-ons are read,
// so that a missed add-on counts as a miss, not as a wrong read.
Family Retail(const char* name, int kind, bool addOn) {
  static const char* const main[] = {"upc_a", "upc_e", "ean13", "ean8"};
  std::string settings;
  if (addOn) {
    settings = std::string("\"read\":{\"") + main[kind] + "\":false,\"" + main[kind] + "_addon2\":true,\"" + main[kind] +
               "_addon5\":true}";
  } else {
    settings = std::string("\"read\":{\"") + main[kind] + "\":true}";
  }
  return Make(name, settings, [=](int i, double size) {
    std::mt19937 rng(static_cast<std::uint32_t>(i) * 2654435761u + 29);
    static const int symbologies[] = {BARCODE_UPCA, BARCODE_UPCE, BARCODE_EANX, BARCODE_EANX};
    static const std::size_t lengths[] = {11, 6, 12, 7};
    testkit::SceneOptions o = Of(symbologies[kind]);
    // UPC-E add-ons at a gap of 10 modules, as this row has always been measured (zint prints 7;
    // upce_addon_gap sweeps 7-12).
    if (kind == 1 && addOn) o.option_2 = 10;
    o.module = size;
    o.quiet_zone = kQuiet;
    std::string add;
    Encoded e;
    do {  // zint refuses UPC-E data that does not expand to a UPC-A
      std::string data = Digits(rng, lengths[kind]);
      if (kind == 1) data = "0" + data;
      if (kind == 2 && data[0] == '0') data[0] = static_cast<char>('1' + rng() % 9);  // else it is a UPC-A
      if (addOn) add = Digits(rng, rng() % 2 == 0 ? 2 : 5);
      o.data = data + (addOn ? "+" + add : "");
      e = Encode(o);
    } while (e.width == 0);
    Sample s;
    s.options = o;
    std::string digits = e.text.substr(0, e.text.find('+'));
    if (kind == 1) digits.erase(0, 1);  // UPC-E: the number system is not sent
    s.expected = digits + add;
    return s;
  });
}
const Register upcA{Retail("rt_upc_a", 0, false)};
const Register upcAAddOn{Retail("rt_upc_a_addon", 0, true)};
const Register upcE{Retail("rt_upc_e", 1, false)};
const Register upcEAddOn{Retail("rt_upc_e_addon", 1, true)};
const Register ean13{Retail("rt_ean13", 2, false)};
const Register ean13AddOn{Retail("rt_ean13_addon", 2, true)};
const Register ean8{Retail("rt_ean8", 3, false)};
const Register ean8AddOn{Retail("rt_ean8_addon", 3, true)};

// --- Codablock F: every byte, rows of 4 to 9 data characters ---

const Register codablock{Make("rt_codablock_f", R"("read":{"codablock_f":true})", [](int i, double size) {
  testkit::SceneOptions o = Of(BARCODE_CODABLOCKF, 9 + i % 6);  // columns, the row's overhead included
  const unsigned classes = kDigits | kUpper | kLower | kPunctuation | kControl | kHigh | kNul | kSpace;
  return Fit(o, i, size, 12 + i % 40, 1, [&](std::mt19937& rng, std::size_t n) { return Runs(rng, classes, n); });
})};

}  // namespace
}  // namespace rates
