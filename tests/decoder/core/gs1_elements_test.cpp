#include "core/gs1_elements.h"

#include <gtest/gtest.h>
#include <zint.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <string>

namespace gs1_elements_test {
namespace {

using namespace DEC2DZarn;

struct ZintDeleter {
  void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};

// zint's verdict on "[ai]data": 0 accepted (or only warned about), else its error number.
int ZintError(const std::string& ai, const std::string& data) {
  std::unique_ptr<zint_symbol, ZintDeleter> s(ZBarcode_Create());
  s->symbology = BARCODE_GS1_128;
  s->input_mode = GS1_MODE;
  const std::string input = "[" + ai + "]" + data;
  if (ZBarcode_Encode(s.get(), reinterpret_cast<const unsigned char*>(input.data()), static_cast<int>(input.size())) <
      ZINT_ERROR) {
    return 0;
  }
  int number = -1;
  return std::sscanf(s->errtxt, "Error %d", &number) == 1 ? number : -1;
}

// Ours: the identifier the digits spell, whole.
const Gs1AiFormat* Ours(const std::string& ai) {
  unsigned length = 0;
  const Gs1AiFormat* f = FindGs1Ai(ai.data(), static_cast<unsigned>(ai.size()), length);
  return f != nullptr && length == ai.size() ? f : nullptr;
}

// Identifiers newer than the encoder's own table.
const std::set<std::string> kNewer = {"716",  "4330", "4331", "4332", "4333", "7011", "7041",
                                      "7241", "7242", "7250", "7251", "7252", "7253", "7254",
                                      "7255", "7256", "7257", "7258", "7259", "8014", "8030"};

// Every identifier of two to four digits is known to both tables or to neither, and takes the same
// data lengths (zint's error 260 is an unknown identifier, 259 a wrong data length).
TEST(Gs1Elements, IdentifiersAndLengthsAgreeWithTheEncoder) {
  int known = 0;
  for (int digits = 2; digits <= 4; ++digits) {
    int limit = 1;
    for (int d = 0; d < digits; ++d) limit *= 10;
    for (int v = 0; v < limit; ++v) {
      char ai[12];
      std::snprintf(ai, sizeof ai, "%0*d", digits, v);
      // zint reads "[010]" as AI 10: three and four digits with a leading zero are left out.
      if (digits > 2 && ai[0] == '0') continue;
      const Gs1AiFormat* f = Ours(ai);
      if (kNewer.count(ai) != 0) {
        EXPECT_NE(f, nullptr) << ai;
        continue;
      }
      const bool theirs = ZintError(ai, "1") != 260;
      EXPECT_EQ(f != nullptr, theirs) << ai;
      if (f == nullptr) continue;
      ++known;
      // The encoder holds harvest dates and production times to whole dates and hours.
      if (std::strcmp(ai, "7007") == 0 || std::strcmp(ai, "8008") == 0) continue;
      for (unsigned length = 1; length <= f->max + 1u; ++length) {
        const bool fits = length >= f->min && length <= f->max;
        EXPECT_EQ(ZintError(ai, std::string(length, '1')) != 259, fits) << ai << " length " << length;
      }
    }
  }
  EXPECT_GT(known, 400);
}

// No identifier is the start of another: element strings part one way only.
TEST(Gs1Elements, NoIdentifierStartsAnother) {
  unsigned count = 0;
  const Gs1AiFormat* formats = Gs1AiFormats(count);
  std::set<std::string> all;
  for (unsigned k = 0; k < count; ++k) {
    const Gs1AiFormat& f = formats[k];
    for (char a = f.first != 0 ? f.first : 'x'; a <= (f.first != 0 ? f.last : 'x'); ++a) {
      for (char b = f.decimals != 0 ? '0' : 'x'; b <= (f.decimals != 0 ? f.decimals : 'x'); ++b) {
        std::string ai = f.prefix;
        if (a != 'x') ai += a;
        if (b != 'x') ai += b;
        EXPECT_TRUE(all.insert(ai).second) << ai << " twice";
      }
    }
  }
  for (const std::string& a : all) {
    for (const std::string& b : all) {
      EXPECT_FALSE(a != b && b.compare(0, a.size(), a) == 0) << a << " starts " << b;
    }
  }
}

TEST(Gs1Elements, ElementStringsAreCheckedByIdentifier) {
  const std::string gs = "\x1D";
  const struct {
    const char* name;
    std::string text;
    bool ok;
  } cases[] = {
      {"GTIN", "0109501101530003", true},
      {"GTIN then lot, no separator needed", "010950110153000310ABC", true},
      {"lot, separator, serial", "10ABC" + gs + "21123", true},
      {"a field of fixed length, then a separator", "0109501101530003" + gs + "10A", true},
      {"country of origin runs into the next identifier", "42212321ABC", true},
      {"variable fields are free in length and kind", "3932040EUR" + gs + "10A B", true},
      {"no such identifier", "7912", false},
      {"letters where an identifier stands", "10A" + gs + "W2U2", false},
      {"GTIN cut short", "010950110153000", false},
      {"GTIN with a letter", "01095011015300A3", false},
      {"date with month 13", "17991301", false},
      {"date with day 00", "17991200", true},
      {"empty lot", "10" + gs + "21A", false},
      {"separator at the end", "10A" + gs, false},
      {"two separators", "10A" + gs + gs + "21B", false},
      {"identifier cut short", "10A" + gs + "8", false},
      {"ship-to postal code with three digits first", "4211234", true},
      {"ship-to postal code with a letter first", "421A234", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsGs1ElementStrings(c.text.data(), static_cast<unsigned>(c.text.size())), c.ok) << c.name;
  }
  // A second separator where the data carries one ("^" in composite components): then an identifier
  // must follow it.
  const std::string caret = "10A^79B";
  EXPECT_TRUE(IsGs1ElementStrings(caret.data(), static_cast<unsigned>(caret.size())));
  EXPECT_FALSE(IsGs1ElementStrings(caret.data(), static_cast<unsigned>(caret.size()), '^'));
}

}  // namespace
}  // namespace gs1_elements_test
