// zint as the oracle: its PDF417 codewords, damaged, corrected and converted, give back the input.
#include <gtest/gtest.h>
#include <zint.h>

#include <string>
#include <vector>

#include "pdf417/bitstream_convert.h"
#include "pdf417/pdf_error_detection.h"
#include "zint_codewords.h"

namespace zint_convert_test {
namespace {

using namespace DEC2DZarn;
using pdftest::ZintOptions;

ZintOptions Opt(int columns, int ecLevel) {
  ZintOptions o;
  o.columns = columns;
  o.ecLevel = ecLevel;
  return o;
}

// ok covers correction and conversion together; data stays empty when correction fails.
struct Decoded {
  bool ok = false;
  bool linked = false;
  std::string data;
  DecodedLabel label;
};

// Corrects with the codewords at the given positions erased (zeroed) and converts.
void Decode(std::vector<std::uint16_t> cw, const std::vector<unsigned>& erase, const std::vector<unsigned>& flip,
            Decoded& out) {
  static PDFErrorDetection ed;
  static BitstreamConvert convert;
  static unsigned short store[2700], eStore[2700];
  ASSERT_FALSE(cw.empty());
  // The first codeword counts the data codewords including itself, so the rest are check words: 20
  // in all with a first value of 12 leaves 8. It is read before the damage below, which may erase
  // position 0.
  const unsigned k = cw[0];
  const unsigned ec = static_cast<unsigned>(cw.size()) - k;
  auto codewords = StackInterface<unsigned short>::Over(store, 2700);
  auto erasures = StackInterface<unsigned short>::Over(eStore, 2700);
  for (unsigned p : erase) cw[p] = 0;
  // Adding one modulo 929 changes any codeword, with 928 becoming 0. Flipped positions are not
  // reported to the corrector, unlike the erased ones.
  for (unsigned p : flip) cw[p] = static_cast<std::uint16_t>((cw[p] + 1) % 929);
  for (auto c : cw) codewords.Push(c);
  for (unsigned p : erase) erasures.Push(static_cast<unsigned short>(p));
  out.ok = ed.Start(ec, codewords, erasures);
  if (!out.ok) return;
  // A successful correction drops the check words from the stack, leaving only the data for the
  // converter.
  EXPECT_EQ(codewords.Count(), k);
  // The range is given by its first and last elements, so the end pointer is the last codeword and
  // not one past it.
  auto it = ArrayIterator<const unsigned short>::Forward(store, store + codewords.Count() - 1);
  out.ok = convert.convertNormalPDF(it, out.label, out.linked) != 0;
  out.data.assign(out.label.data, out.label.DataLength());
}

TEST(PdfZintConvert, DataRoundTrips) {
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  const struct {
    std::string data;
    ZintOptions options;
  } cases[] = {
      {"Hello, PDF417! mixed #1 text; punctuation [x] {y} ~z", Opt(4, 2)},
      {"1234567890123456789012345678901234567890123456789012345678901234567890", Opt(3, 1)},
      {"ABC 0123456789012345678 def 99999999999999 GHI\r\n\t", Opt(5, 3)},
      {bytes, Opt(10, 4)},
      {bytes.substr(120, 31) + "text after bytes 0000000000000", Opt(6, 0)},
      {std::string("\x01\x02\x03\x04\x05\x06", 6), Opt(2, 0)},
      {std::string(1000, 'x') + "tail", Opt(20, 5)},
      {"a", Opt(1, 0)},
  };
  for (const auto& c : cases) {
    const auto cw = pdftest::ZintPdfCodewords(c.data, c.options);
    // Level 0 has 2 check words and each level doubles that, so level 2 has 8.
    const unsigned ec = 2u << c.options.ecLevel;
    Decoded clean, damaged;
    Decode(cw, {}, {}, clean);
    EXPECT_TRUE(clean.ok) << c.data.substr(0, 20);
    EXPECT_EQ(clean.data, c.data);
    EXPECT_FALSE(clean.linked);
    // Damage within the EC budget: errors and erasures at both ends and in the middle.
    std::vector<unsigned> erase, flip;
    const unsigned n = static_cast<unsigned>(cw.size());
    // An error costs two check words and an erasure one, so each round uses three. With 8 check
    // words there is one round; with 64 there are 15, costing 45. At level 0 there are none, and
    // the second decode repeats the clean one.
    for (unsigned i = 0; i < (ec - 2) / 4; ++i) {
      erase.push_back(i * 3 % n);
      // The remainder is taken before the subtraction, so positions count back from the last
      // codeword and stay within 0 to n - 1.
      flip.push_back(n - 1 - i * 5 % n);
    }
    Decode(cw, erase, flip, damaged);
    EXPECT_TRUE(damaged.ok) << c.data.substr(0, 20);
    EXPECT_EQ(damaged.data, c.data);
  }
}

TEST(PdfZintConvert, EciAndMacro) {
  // The ECI number is dropped; the bytes stay as encoded.
  ZintOptions utf8 = Opt(4, 2);
  utf8.eci = 26;
  utf8.inputMode = UNICODE_MODE;
  Decoded eci;
  Decode(pdftest::ZintPdfCodewords("gr\xC3\xBC\xC3\x9F Gott 123", utf8), {}, {}, eci);
  EXPECT_TRUE(eci.ok);
  EXPECT_EQ(eci.data, "gr\xC3\xBC\xC3\x9F Gott 123");

  for (int index = 1; index <= 3; ++index) {
    ZintOptions macro = Opt(4, 2);
    macro.saIndex = index;
    // The count must be above zero, or ZintPdfCodewords leaves out the structured append fields.
    macro.saCount = 3;
    macro.saId = "123456";
    Decoded seg;
    Decode(pdftest::ZintPdfCodewords("segment data " + std::to_string(index), macro), {}, {}, seg);
    ASSERT_TRUE(seg.ok) << index;
    EXPECT_EQ(seg.data, "segment data " + std::to_string(index));
    EXPECT_EQ(seg.label.structuredAppend.present, 1);
    // zint numbers segments from 1 and the label from 0.
    EXPECT_EQ(seg.label.structuredAppend.position, index - 1);
    // The total is expected only with the last segment; the earlier ones report 0.
    EXPECT_EQ(seg.label.structuredAppend.total, index == 3 ? 3 : 0);
    // The six digits travel as two groups of three, 123 and 456, packed into the high and low 16
    // bits: 8061384.
    EXPECT_EQ(seg.label.structuredAppend.id, 123 * 65536 + 456);
  }
}

// GS1-128 with a CC-C component: the component's PDF417 starts with 920 and its bytes are the
// composite bit stream, which gives zint's element strings (AIs as digits, FNC1 as GS).
TEST(PdfZintConvert, CompositeCcC) {
  const std::string gs = "\x1D";
  const struct {
    std::string input, text;
  } cases[] = {
      {"[10]ABC123[11]990102", "10ABC123" + gs + "11990102"},
      {"[21]A12345678[240]ABC", "21A12345678" + gs + "240ABC"},
      {"[11]990102[10]12345", "119901021012345"},
      {"[17]010203[10]LOT-7/a", "1701020310LOT-7/a"},
      {"[90]A12bcd", "90A12bcd"},
      {"[90]1A23[21]ABC", "901A23" + gs + "21ABC"},
      {"[90]1A23[8004]12345", "901A23" + gs + "800412345"},
      {"[400]123456789012345678901234567890", "400123456789012345678901234567890"},
  };
  for (const auto& c : cases) {
    ZintOptions o;
    // A symbology other than 0 also makes ZintPdfCodewords ask for CC-C instead of passing on
    // ecLevel.
    o.symbology = BARCODE_GS1_128_CC;
    o.primary = "[01]03312345678903";
    o.inputMode = GS1_MODE;
    const auto cw = pdftest::ZintPdfCodewords(c.input, o);
    ASSERT_FALSE(cw.empty()) << c.input;
    Decoded d;
    Decode(cw, {}, {}, d);
    EXPECT_TRUE(d.ok) << c.input;
    EXPECT_TRUE(d.linked) << c.input;
    // A separator follows a variable-length element only when another comes after it: batch 10
    // before 11 needs one, while the fixed six-digit date of 11 before 10 does not, giving
    // 119901021012345.
    EXPECT_EQ(d.data, c.text) << c.input;
  }
}

}  // namespace
}  // namespace zint_convert_test
