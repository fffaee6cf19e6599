#include "postal/mailmark_converter.h"

#include <gtest/gtest.h>
#include <zint.h>

#include <memory>
#include <vector>

#include "postal/byte_number.h"
#include "postal_kit.h"

namespace mailmark_converter_test {
namespace {

using namespace DEC2DZarn;
using postaltest::Rotated;
using postaltest::Run4;
using postaltest::ZintStates;
using Type = Mailmark4StateConverter::BAR_CODE_TYPE;

// GF(32), x^5 + x^2 + 1: the test's own Reed-Solomon encoder, roots alpha^1 ... alpha^(n-k).
struct Gf32 {
  int exp[62], log[32];
  Gf32() : exp{}, log{} {
    int x = 1;
    for (int i = 0; i < 31; ++i) {
      exp[i] = exp[i + 31] = x;
      log[x] = i;
      x <<= 1;
      if (x & 32) x ^= 0x25;
    }
  }
  int Mul(int a, int b) const { return a == 0 || b == 0 ? 0 : exp[log[a] + log[b]]; }
};

// Fields of a symbol, in the converter's terms.
struct Fields {
  unsigned format = 0, versionId = 0, mailClass = 0, supplyChain = 0, item = 0, flag = 0, number24 = 0;
  std::uint64_t destination = 0;
};

// Bars of a symbol of type t with the given fields: the encoding the converter undoes.
std::string Encode(Type t, const Fields& f) {
  const auto& info = Mailmark4StateConverter::kTypes[t];
  Array<unsigned, 12> d;
  ByteNumberClear(&d);
  switch (t) {
    case Mailmark4StateConverter::kTypeL:
    case Mailmark4StateConverter::kTypeC:
      for (unsigned i = 0; i < 8; ++i) d[i] = static_cast<unsigned>((f.destination >> (8 * i)) & 0xFF);
      ByteNumberMulAdd(&d, 100000000, f.item);
      ByteNumberMulAdd(&d, t == Mailmark4StateConverter::kTypeL ? 1000000 : 100, f.supplyChain);
      break;
    case Mailmark4StateConverter::kType2:
      d[0] = f.item & 0xFF, d[1] = (f.item >> 8) & 0xFF, d[2] = (f.item >> 16) & 0xFF, d[3] = f.item >> 24;
      ByteNumberMulAdd(&d, 1000000, f.supplyChain);
      break;
    case Mailmark4StateConverter::kType3:
      d[0] = f.number24 & 0xFF, d[1] = (f.number24 >> 8) & 0xFF, d[2] = f.number24 >> 16;
      ByteNumberMulAdd(&d, 2, f.flag);
      break;
  }
  ByteNumberMulAdd(&d, 15, f.mailClass);
  ByteNumberMulAdd(&d, 5, f.format);
  if (t == Mailmark4StateConverter::kType3) {
    // The decoder subtracts 3,513,290,349 from values at or above it: values below it stay there.
    std::uint64_t v = 0;
    ByteNumberToU64(d, &v);
    if (v >= 3513290349ULL) ADD_FAILURE() << "type 3 value beyond the plain range";
  }
  ByteNumberMulAdd(&d, 4, f.versionId);
  std::vector<int> symbols(info.n, 0);
  for (unsigned i = info.k; i-- > 1;) symbols[i] = static_cast<int>(ByteNumberDivide(&d, i < info.a ? 30 : 32));
  symbols[0] = static_cast<int>(ByteNumberDivide(&d, 30));
  // Check symbols: the remainder of m(x) x^(n-k) by g(x), symbol 0 the highest power.
  static const Gf32 gf;
  const unsigned checks = info.n - info.k;
  std::vector<int> g(1, 1);
  for (unsigned r = 1; r <= checks; ++r) {
    std::vector<int> next(g.size() + 1, 0);
    for (size_t i = 0; i < g.size(); ++i) next[i] ^= g[i], next[i + 1] ^= gf.Mul(g[i], gf.exp[r]);
    g = next;  // highest power first
  }
  std::vector<int> rem(checks, 0);
  for (unsigned i = 0; i < info.k; ++i) {
    const int factor = symbols[i] ^ rem[0];
    for (unsigned j = 0; j + 1 < checks; ++j) rem[j] = rem[j + 1] ^ gf.Mul(factor, g[j + 1]);
    rem[checks - 1] = gf.Mul(factor, g[checks]);
  }
  for (unsigned j = 0; j < checks; ++j) symbols[info.k + j] = rem[j];
  // Symbols to group values: base-30 positions through table B, the others through table A.
  std::string bars(info.bars, '\0');
  for (unsigned k = 0; k < info.n; ++k) {
    const unsigned p = Mailmark4StateConverter::kPositions[t][k];
    int value = -1, seen = 0;
    for (int v = 0; v < 64 && value < 0; ++v) {
      int ones = 0;
      for (int x = v; x != 0; x >>= 1) ones += x & 1;
      const bool inTable = p < info.a ? (ones % 2 == 0 && v != 0 && v != 63) : ones % 2 == 1;
      if (inTable && seen++ == symbols[p]) value = v;
    }
    const unsigned upper = k % 2 == 0 ? value >> 3 : value & 7, lower = k % 2 == 0 ? value & 7 : value >> 3;
    for (unsigned j = 0; j < 3; ++j) {
      const bool up = (upper >> (2 - j)) & 1, down = (lower >> (2 - j)) & 1;
      bars[3 * k + j] = static_cast<char>(up ? (down ? kFullBar : kAscender) : (down ? kDescender : kTracker));
    }
  }
  return bars;
}

struct Box {
  postaltest::SettingsBox settings;
  std::unique_ptr<Mailmark4StateConverter> converter{new Mailmark4StateConverter(settings.settings)};
};

Fields BarcodeL() {
  Fields f;
  f.format = 1, f.mailClass = 12, f.supplyChain = 123456, f.item = 98765432, f.destination = 0;
  return f;
}

TEST(MailmarkConverterTest, ZintSymbolsOfBothBarcodes) {
  Box box;
  const std::string l = ZintStates(BARCODE_MAILMARK, "11C12345698765432XY11     ");
  ASSERT_EQ(l.size(), 78u);
  EXPECT_EQ(Encode(Mailmark4StateConverter::kTypeL, BarcodeL()), l);  // the test's encoder agrees with zint
  DecodedLabel label;
  auto r = Run4(*box.converter, l, label);
  EXPECT_EQ(r.answer, 1);
  EXPECT_FALSE(r.usedRotated);
  EXPECT_EQ(r.text, "11C12345698765432XY11     ");
  EXPECT_EQ(label.identifier.symbology, SYMBOLOGY_UK_POSTAL);
  EXPECT_EQ(label.identifier.GetZarnIdentifier(), '8');

  const std::string c = ZintStates(BARCODE_MAILMARK, "4194200000007AA00AA0A ");
  ASSERT_EQ(c.size(), 66u);
  Fields fc;
  fc.format = 4, fc.mailClass = 9, fc.supplyChain = 42, fc.item = 7, fc.destination = 5408000001ULL;
  EXPECT_EQ(Encode(Mailmark4StateConverter::kTypeC, fc), c);
  EXPECT_EQ(Run4(*box.converter, c).text, "4194200000007AA00AA0A ");

  const char* const more[] = {"01000000000000000AA00AA0A", "41038422416563762EF61AH8T", "3140000000001W1A0AA1A",
                              "11A98765412345678W1A0AA1A", "0130012345678ZZ99ZZ9Z"};
  // Version ID "4" (3): only version 0 is read.
  EXPECT_EQ(Run4(*box.converter, ZintStates(BARCODE_MAILMARK, "0430012345678ZZ99ZZ9Z")).answer, 0);
  for (const char* input : more) {
    SCOPED_TRACE(input);
    const std::string s = ZintStates(BARCODE_MAILMARK, input);
    ASSERT_FALSE(s.empty());
    r = Run4(*box.converter, s);
    EXPECT_EQ(r.answer, 1);
    std::string expected = input;
    const size_t full = s.size() == 78 ? 26 : 22;
    expected.resize(full, ' ');
    EXPECT_EQ(r.text, expected);
    // Upside down: found only in the second pass.
    r = Run4(*box.converter, Rotated(s));
    EXPECT_EQ(r.answer, 1);
    EXPECT_TRUE(r.usedRotated);
    EXPECT_EQ(r.text, expected);
  }
}

TEST(MailmarkConverterTest, DataFields) {
  Box box;
  struct Case {
    Type type;
    Fields fields;
    const char* text;  // nullptr: refused
  };
  Fields c1;
  c1.format = 4, c1.mailClass = 9, c1.supplyChain = 42, c1.item = 7, c1.destination = 5408000001ULL;
  Fields t2;
  t2.format = 2, t2.mailClass = 3, t2.supplyChain = 654321, t2.item = 12345678;
  Fields t3;
  t3.flag = 1, t3.format = 2, t3.mailClass = 14, t3.number24 = 0xABCDEF;
  Fields z1 = BarcodeL(), z2 = BarcodeL(), z3 = BarcodeL(), z4 = BarcodeL(), v2 = BarcodeL();
  z1.destination = 5408000000ULL;
  z2.destination = 207792000000ULL;
  z3.destination = 207792000001ULL;
  z4.destination = 1;
  v2.versionId = 1;
  const Case cases[] = {
      {Mailmark4StateConverter::kTypeL, BarcodeL(), "11C12345698765432XY11     "},
      {Mailmark4StateConverter::kTypeC, c1, "4194200000007AA00AA0A "},
      {Mailmark4StateConverter::kType2, t2, "21365432112345678"},
      {Mailmark4StateConverter::kType3, t3, "312ESTUXYZ"},
      {Mailmark4StateConverter::kTypeL, z1, "11C12345698765432Z9Z9ZZ9Z "},
      {Mailmark4StateConverter::kTypeL, z2, "11C12345698765432Z999ZZ9Z "},
      {Mailmark4StateConverter::kTypeL, z4, "11C12345698765432A0A0AA0A "},
      {Mailmark4StateConverter::kTypeL, z3, nullptr},
      {Mailmark4StateConverter::kTypeL, v2, nullptr},  // printed "2": only version 0 is read
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text != nullptr ? c.text : "refused");
    const auto r = Run4(*box.converter, Encode(c.type, c.fields));
    EXPECT_EQ(r.answer, c.text != nullptr ? 1 : 0);
    if (c.text != nullptr) {
      EXPECT_EQ(r.text, c.text);
    }
  }
  // Layout 0's second value: the last position runs fastest.
  char dpc[10] = {};
  ASSERT_TRUE(box.converter->ConvertToExternalUserFieldDPC(2, dpc));
  EXPECT_STREQ(dpc, "A0A0AA0B ");
}

// A wrong symbol: one bar of the group turned from full to tracker or back keeps the group's parity.
void Spoil(std::string& bars, unsigned group) {
  char& b = bars[3 * group + 1];
  b = b == kFullBar ? kTracker : b == kTracker ? kFullBar : b == kAscender ? kDescender : kAscender;
}

TEST(MailmarkConverterTest, ErrorsLengthsAndShifts) {
  Box box;
  const std::string l = Encode(Mailmark4StateConverter::kTypeL, BarcodeL());
  const char* kText = "11C12345698765432XY11     ";
  // One bar missing at either end, one extra bar at either end, two extra bars: the bar count does
  // not hold, whatever the correction could restore.
  for (const std::string& cut : {l.substr(1), l.substr(0, 77), std::string(1, '\3') + l, l + "\3", "\3" + l + "\3",
                                 l.substr(0, 71)}) {
    EXPECT_EQ(Run4(*box.converter, cut).answer, 0) << cut.size() << " bars";
  }
  // Three wrong symbols (weight 6) are corrected, four are refused.
  std::string s = l;
  Spoil(s, 0), Spoil(s, 7), Spoil(s, 20);
  EXPECT_EQ(Run4(*box.converter, s).text, kText);
  Spoil(s, 12);
  EXPECT_EQ(Run4(*box.converter, s).answer, 0);
  // A bar with one wrong half makes its group an erasure.
  s = l;
  auto half = [](char b) { return b == kFullBar ? kAscender : b == kAscender ? kFullBar : b == kDescender ? kTracker : kDescender; };
  s[10] = half(s[10]);
  EXPECT_EQ(Run4(*box.converter, s).text, kText);
  // Such a group is a misread, not a missing bar: it weighs two. Three are corrected (weight 6),
  // four are refused (weight 8; as erasures of weight one they were taken).
  s[1] = half(s[1]), s[31] = half(s[31]);
  EXPECT_EQ(Run4(*box.converter, s).text, kText);
  s[61] = half(s[61]);
  EXPECT_EQ(Run4(*box.converter, s).answer, 0);
  // Type choice: the type of the string's own bar count, read from its first bar.
  Mailmark4StateConverter& m = *box.converter;
  const struct {
    unsigned bars;
    bool chosen;
    Type type;
  } choices[] = {{66, true, Mailmark4StateConverter::kTypeC}, {78, true, Mailmark4StateConverter::kTypeL},
                 {65, false, Type{}},  {67, false, Type{}}, {77, false, Type{}}, {79, false, Type{}},
                 {80, false, Type{}},  {23, false, Type{}}};
  for (const auto& c : choices) {
    bool tried[4] = {};
    Type type = Mailmark4StateConverter::kTypeL;
    int first = 9, last = 9;
    ASSERT_EQ(m.ChooseBarcodeType(c.bars, tried, &type, &first, &last), c.chosen) << c.bars;
    if (!c.chosen) continue;
    EXPECT_EQ(type, c.type) << c.bars;
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 0);
    EXPECT_FALSE(m.ChooseBarcodeType(c.bars, tried, &type, &first, &last)) << c.bars;
  }
  // Disabled.
  box.settings.read = 0;
  DecodedLabel label;
  label.Append("keep", 4);
  EXPECT_EQ(Run4(*box.converter, l, label).answer, 0);
  EXPECT_EQ(postaltest::Text(label), "keep");
}

}  // namespace
}  // namespace mailmark_converter_test
