// Round-trip families: random data drawn to change encodation modes often, repeatable per index.
#pragma once

#include <zint.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "rates.h"

namespace rates {
namespace rt2d {

// Which kinds of runs the data may hold.
struct Palette {
  bool digits = true;
  bool upper = true;
  bool lower = true;
  bool punctuation = true;  // printable ASCII that is neither letter nor digit
  bool controls = false;    // 0x00-0x1F and 0x7F
  bool high = false;        // 0x80-0xFF, short and long runs
  bool pairs = false;       // ". ", ", ", ": " and CR LF
  bool x12 = false;         // upper case, digits, space, '*', '>' and CR in long runs
  bool sjis = false;        // Shift JIS double bytes (QR Kanji mode)
  int longestDigits = 24;
  int longestBytes = 40;
};

inline std::mt19937 Generator(int index, double size) {
  std::seed_seq seq{static_cast<unsigned>(index), static_cast<unsigned>(size * 1000), 0x52545244u};
  return std::mt19937(seq);
}

inline int Draw(std::mt19937& g, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(g); }

// Runs of one kind each, their lengths chosen so that most runs pass an encoder's thresholds for
// a mode change and some stay just below them.
inline std::string Mixed(std::mt19937& g, std::size_t length, const Palette& p) {
  static const char kPunctuation[] = "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~ ";
  static const char kX12[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 *>\r";
  static const char* const kPairs[] = {". ", ", ", ": ", "\r\n"};
  std::string s;
  while (s.size() < length) {
    switch (Draw(g, 0, 8)) {
      case 0:
        if (p.digits)
          for (int n = Draw(g, 1, Draw(g, 0, 1) ? 6 : p.longestDigits); n > 0; --n) s += static_cast<char>('0' + Draw(g, 0, 9));
        break;
      case 1:
        if (p.upper)
          for (int n = Draw(g, 1, 12); n > 0; --n) s += static_cast<char>(Draw(g, 0, 5) ? 'A' + Draw(g, 0, 25) : ' ');
        break;
      case 2:
        if (p.lower)
          for (int n = Draw(g, 1, 12); n > 0; --n) s += static_cast<char>(Draw(g, 0, 5) ? 'a' + Draw(g, 0, 25) : ' ');
        break;
      case 3:
        if (p.punctuation)
          for (int n = Draw(g, 1, 4); n > 0; --n) s += kPunctuation[Draw(g, 0, sizeof kPunctuation - 2)];
        break;
      case 4:
        if (p.controls)
          for (int n = Draw(g, 1, 3); n > 0; --n) {
            const int c = Draw(g, 0, 32);
            s += static_cast<char>(c == 32 ? 0x7F : c);
          }
        break;
      case 5:
        if (p.high)
          for (int n = Draw(g, 1, Draw(g, 0, 2) ? 4 : p.longestBytes); n > 0; --n) s += static_cast<char>(Draw(g, 0x80, 0xFF));
        break;
      case 6:
        if (p.pairs)
          for (int n = Draw(g, 1, 3); n > 0; --n) s += kPairs[Draw(g, 0, 3)];
        break;
      case 7:
        if (p.x12)
          for (int n = Draw(g, 3, 20); n > 0; --n) s += kX12[Draw(g, 0, sizeof kX12 - 2)];
        break;
      case 8:
        if (p.sjis)
          for (int n = Draw(g, 1, 6); n > 0; --n) {
            const int first = Draw(g, 0, 1) ? Draw(g, 0x81, 0x9F) : Draw(g, 0xE0, 0xEA);
            int second = Draw(g, 0x40, 0xFC);
            if (second == 0x7F) second = 0x80;
            s += static_cast<char>(first);
            s += static_cast<char>(second);
          }
        break;
    }
  }
  s.resize(length);
  return s;
}

struct ZintDeleter {
  void operator()(zint_symbol* z) const { ZBarcode_Delete(z); }
};

// Whether zint encodes the options as they are (a warning that it replaced an option counts as a
// refusal) into at most `modules` rows and columns (`wide` columns when given).
inline bool Encodes(const testkit::SceneOptions& o, int modules, int wide = 0) {
  std::unique_ptr<zint_symbol, ZintDeleter> z(ZBarcode_Create());
  z->symbology = o.symbology;
  z->input_mode = o.input_mode;
  z->option_1 = o.option_1;
  z->option_2 = o.option_2;
  z->option_3 = o.option_3;
  z->eci = o.eci;
  std::snprintf(z->primary, sizeof z->primary, "%s", o.primary.c_str());
  const int rc = ZBarcode_Encode(z.get(), reinterpret_cast<const unsigned char*>(o.data.data()),
                                 static_cast<int>(o.data.size()));
  if (rc >= ZINT_ERROR || rc == ZINT_WARN_INVALID_OPTION) return false;
  // Stacked symbols print each row three modules high.
  const int height = o.symbology == BARCODE_PDF417 || o.symbology == BARCODE_MICROPDF417 ? 3 * z->rows : z->rows;
  return z->width <= (wide > 0 ? wide : modules) && height <= modules;
}

// Shortens the data from its end (by whole UTF-8 characters in UNICODE_MODE) until zint takes it
// within `modules` a side (`wide` columns when given); false when nothing is left.
inline bool Fit(testkit::SceneOptions& o, int modules, int wide = 0) {
  const bool unicode = (o.input_mode & 7) == UNICODE_MODE;
  while (!o.data.empty()) {
    if (Encodes(o, modules, wide)) return true;
    std::size_t cut = o.data.size() > 40 ? o.data.size() * 7 / 8 : o.data.size() - 1;
    while (unicode && cut > 0 && (static_cast<unsigned char>(o.data[cut]) & 0xC0) == 0x80) --cut;
    o.data.resize(cut);
  }
  return false;
}

// GS1 element strings for zint's GS1_MODE ("[01]...[10]...") and the data a reader sends for them:
// the elements run together, a variable-length one ended by GS unless it is the last.
struct Gs1 {
  std::string input;
  std::string expected;
};

// `oneVariable`: at most one variable-length element, last (no GS inside the data).
inline Gs1 Gs1Data(std::mt19937& g, bool oneVariable = false) {
  static const char kSet82[] = "!\"%&'()*+,-./0123456789:;<=>?ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";
  auto digits = [&g](int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>('0' + Draw(g, 0, 9));
    return s;
  };
  auto text = [&g](int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += Draw(g, 0, 2) ? static_cast<char>('0' + Draw(g, 0, 9)) : kSet82[Draw(g, 0, sizeof kSet82 - 2)];
    return s;
  };
  struct Element {
    std::string ai, value;
    bool variable = false;
  };
  std::vector<Element> elements;
  const int count = Draw(g, 1, 4);
  for (int i = 0; i < count; ++i) {
    std::string ai, value;
    bool variable = false;
    switch (Draw(g, 0, 5)) {
      case 0: {
        ai = "01";
        value = digits(13);
        int sum = 0;
        for (int k = 0; k < 13; ++k) sum += (value[k] - '0') * (k % 2 == 0 ? 3 : 1);
        value += static_cast<char>('0' + (10 - sum % 10) % 10);
        break;
      }
      case 1: ai = "10"; value = text(Draw(g, 1, 20)); variable = true; break;
      case 2: ai = "21"; value = text(Draw(g, 1, 20)); variable = true; break;
      case 3: {
        char date[8];
        std::snprintf(date, sizeof date, "%02d%02d%02d", Draw(g, 0, 99), Draw(g, 1, 12), Draw(g, 1, 28));
        ai = "17";
        value = date;
        break;
      }
      case 4: ai = "3103"; value = digits(6); break;
      case 5: ai = "91"; value = text(Draw(g, 1, 30)); variable = true; break;
    }
    if (oneVariable && variable) {
      bool seen = false;
      for (const Element& e : elements) seen |= e.variable;
      if (seen) continue;
      elements.push_back({ai, value, variable});
    } else {
      elements.insert(oneVariable && !elements.empty() && elements.back().variable ? elements.end() - 1 : elements.end(),
                      {ai, value, variable});
    }
  }
  Gs1 r;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    r.input += "[" + elements[i].ai + "]" + elements[i].value;
    r.expected += elements[i].ai + elements[i].value;
    if (elements[i].variable && i + 1 < elements.size()) r.expected += '\x1D';
  }
  return r;
}

}  // namespace rt2d
}  // namespace rates
