// Codewords into label data: the compaction modes, ECI, Macro PDF417 and the MicroPDF417-only
// codewords on hand-built codeword lists; the composite-component bit streams; CC-A groups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pdf417/bitstream_convert.h"
#include "pdf417/cc_abc_decoder.h"

namespace convert_test {
namespace {

using namespace DEC2DZarn;
using Cw = std::vector<unsigned short>;

// Decimal digits (with the marker 1 in front) into base-900 codewords.
Cw Numeric(const std::string& digits) {
  // The marker keeps leading zeros: "007" becomes 1007 = 1 x 900 + 107, so the codewords are 1 and
  // 107.
  std::string n = "1" + digits;
  Cw out;
  // Long division of the decimal string by 900, as 45 digits fit no built-in integer. Each pass
  // yields the lowest codeword still left.
  while (!(n.size() == 1 && n[0] == '0')) {
    std::string q;
    unsigned r = 0;
    for (char c : n) {
      r = r * 10 + static_cast<unsigned>(c - '0');
      // The remainder before each digit is at most 899, so r is at most 8999 here and the quotient
      // digit at most 9. Zeros ahead of the first nonzero quotient digit are dropped.
      if (!q.empty() || r / 900) q += static_cast<char>('0' + r / 900);
      r %= 900;
    }
    // Remainders come lowest first, so each goes in front.
    out.insert(out.begin(), static_cast<unsigned short>(r));
    // An empty quotient means the number was below 900; "0" then ends the loop.
    n = q.empty() ? "0" : q;
  }
  return out;
}

// Six bytes into five base-900 codewords.
Cw Bytes6(const std::string& b) {
  // Six bytes are 48 bits, highest byte first, and 900^5 exceeds 2^48, so five codewords always
  // hold them. Reading through unsigned char keeps 0xFF from being sign-extended.
  unsigned long long v = 0;
  for (unsigned char c : b) v = v << 8 | c;
  Cw out(5);
  for (int i = 4; i >= 0; --i) {
    out[static_cast<unsigned>(i)] = static_cast<unsigned short>(v % 900);
    v /= 900;
  }
  return out;
}

// A part such as {9} is a list of one codeword with the value 9, not nine codewords.
Cw Cat(std::initializer_list<Cw> parts) {
  Cw out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The PDF417 path sets linked and the MicroPDF417 path sets modifier; the other one keeps its
// default.
struct Result {
  int ok;
  std::string data;
  DecodedLabel label;
  bool linked = false;
  unsigned modifier = 0;
};

void Convert(const Cw& cw, bool micro, Result& r) {
  // One converter serves all the lists, so a list must read the same whatever the list before it
  // left behind, even after a failure.
  static BitstreamConvert convert;
  static const unsigned short none[2] = {};
  // Forward takes the first and the last element, and an empty list has neither, so an iterator is
  // put together by hand over a small array.
  auto it = cw.empty() ? ArrayIterator<const unsigned short>{none + 1, none, none + 1, 1}
                       : ArrayIterator<const unsigned short>::Forward(cw.data(), cw.data() + cw.size() - 1);
  r.modifier = 0;
  r.ok = micro ? convert.convertMicroPDF(it, r.label, r.modifier) : convert.convertNormalPDF(it, r.label, r.linked);
  // Copied by length, because label data may hold control bytes.
  r.data.assign(r.label.data, r.label.DataLength());
}

TEST(PdfConvert, CompactionModes) {
  // Two of the bytes are above 127, which shows up any sign extension. In the 901 cases a closing
  // run of five codewords stays one byte each, so 65 to 69 give "ABCDE"; after 924 every five
  // codewords are packed as six bytes, and a remainder is an error. Five codewords of 899 make
  // 900^5 - 1, more than 48 bits, and are refused.
  const std::string b6 = "\x01\xFF\x80PDF";
  // The first codeword stands in the length descriptor's place and gives no text. A text codeword
  // holds two values as high x 30 + low: 1 is "AB", 26 x 30 + 27 is a space and the latch to lower
  // case, and 2 x 30 + 3 is then "cd". In lower case 27 shifts one letter to upper case, hence
  // "aBc"; a closing 29 gives nothing.
  const struct {
    const char* name;
    Cw cw;
    int ok;
    std::string data;
  } cases[] = {
      {"reader init", {3, 921, 5}, 1, ""},
      {"alpha, space, latch lower", {4, 1, 26 * 30 + 27, 2 * 30 + 3}, 1, "AB cd"},
      {"alpha shift in lower", {4, 27 * 30 + 0, 27 * 30 + 1, 2 * 30 + 29}, 1, "aBc"},
      {"mixed and punctuation", {3, 28 * 30 + 1, 25 * 30 + 14, 29 * 30 + 0}, 1, "1:A"},
      {"ECI keeps the sub-mode", {5, 27 * 30 + 0, 927, 3, 1 * 30 + 2}, 1, "abc"},
      {"900 restarts in alpha", {4, 27 * 30 + 0, 900, 1 * 30 + 2}, 1, "aBC"},
      {"ECI 926 dropped", {5, 926, 3, 4, 1}, 1, "AB"},
      {"byte shift", {5, 1, 913, 200, 2 * 30 + 3}, 1, "AB\xC8" "CD"},
      {"byte shift needs a byte", {4, 1, 913, 300}, 0, ""},
      {"901 x 5", {7, 901, 65, 66, 67, 68, 69}, 1, "ABCDE"},
      {"901 x 10", Cat({{12, 901}, Bytes6(b6), {1, 2, 3, 4, 5}}), 1, b6 + "\x01\x02\x03\x04\x05"},
      {"901 x 11", Cat({{13, 901}, Bytes6(b6), Bytes6("abcdef"), {9}}), 1, b6 + "abcdef\x09"},
      {"901 single above 255", {3, 901, 256}, 0, ""},
      {"924 x 10", Cat({{12, 924}, Bytes6(b6), Bytes6("abcdef")}), 1, b6 + "abcdef"},
      {"924 x 7", Cat({{9, 924}, Bytes6(b6), {1, 2}}), 0, ""},
      {"byte group above 48 bits", {7, 901, 899, 899, 899, 899, 899, 1}, 0, ""},
      {"numeric 44 digits", Cat({{17, 902}, Numeric("12345678901234567890123456789012345678901234")}), 1,
       "12345678901234567890123456789012345678901234"},
      {"numeric then text", Cat({{6, 902}, Numeric("007"), {900, 1}}), 1, "007AB"},
      {"numeric group of zeros", {3, 902, 0, 0}, 0, ""},
      {"MicroPDF417-only codeword in PDF417", {3, 903, 1}, 0, ""},
      {"921 later", {3, 1, 921}, 0, ""},
      {"empty", {}, 0, ""},
  };
  for (const auto& c : cases) {
    Result r;
    Convert(c.cw, false, r);
    EXPECT_EQ(r.ok, c.ok) << c.name;
    // Data is compared only on success; what a refused list leaves in the label is left open.
    if (c.ok) {
      EXPECT_EQ(r.data, c.data) << c.name;
    }
  }
  // Checks the helper itself: 1 and 44 digits stay below 2 x 10^44, while 900^15 is about 2.06 x
  // 10^44, so a full group takes 15 codewords.
  ASSERT_EQ(Numeric("12345678901234567890123456789012345678901234").size(), 15u);
}

TEST(PdfConvert, MacroBlocks) {
  // After 928 come two codewords of segment index, then the file id. The index drops its marker
  // digit: 111 x 900 + 105 = 100005 gives position 5. The first id codeword goes into the upper 16
  // bits and the second into the lower, so a lone 7 gives 7 x 65536. The total is known only when
  // 922 marks the last segment, as position + 1; in the segment count case it is 2, not the 5 of
  // the field.
  const struct {
    const char* name;
    Cw cw;
    int ok;
    int id, total, position;
  } cases[] = {
      {"last segment", {9, 1, 928, 0, 2, 123, 456, 922}, 1, 123 * 65536 + 456, 3, 2},
      {"middle segment", {8, 1, 928, 0, 2, 123, 456}, 1, 123 * 65536 + 456, 0, 2},
      {"one file id", {7, 1, 928, 111, 105, 7}, 1, 7 * 65536, 0, 100005 % 100000},
      {"after 922", {10, 1, 928, 0, 2, 123, 456, 922, 1}, 0, 0, 0, 0},
      {"two blocks", {11, 1, 928, 0, 2, 123, 456, 928, 0, 2, 1}, 0, 0, 0, 0},
      {"short block", {5, 1, 928, 0, 2}, 0, 0, 0, 0},
      {"segment count field", {12, 1, 928, 0, 1, 9, 923, 1, 0, 5, 922}, 1, 9 * 65536, 2, 1},
      {"time stamp needs four", {12, 1, 928, 0, 1, 9, 923, 2, 0, 5, 922}, 0, 0, 0, 0},
      {"922 without a block", {3, 1, 922}, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    Result r;
    Convert(c.cw, false, r);
    EXPECT_EQ(r.ok, c.ok) << c.name;
    // The zeros in the refused cases are only fillers and are not compared.
    if (!c.ok) continue;
    // The text comes from codeword 1 ahead of the block; the block itself adds none.
    EXPECT_EQ(r.data, "AB") << c.name;
    EXPECT_EQ(r.label.structuredAppend.present, 1) << c.name;
    EXPECT_EQ(r.label.structuredAppend.id, c.id) << c.name;
    EXPECT_EQ(r.label.structuredAppend.total, c.total) << c.name;
    EXPECT_EQ(r.label.structuredAppend.position, c.position) << c.name;
  }
}

TEST(PdfConvert, MicroPdfOnlyCodewords) {
  // Kept as strings of their own, since digits written straight after a hex escape would be read
  // as part of it.
  const std::string gs = "\x1D", rs = "\x1E", eot = "\x04";
  // These lists have no length descriptor; their first codeword already counts. The 912 month
  // field carries a multiple of 13 that picks the identifier: 03 gives AI 17, while 42 = 39 + 3
  // gives March under AI 11. Thus 13, 26 and 39 are month zero and 52 is a thirteenth month. For
  // 905 the check digit is worked out: the thirteen digits, weighted 3 and 1 in turn, sum to 48,
  // so 2 is appended.
  const struct {
    const char* name;
    Cw cw;
    int ok;
    std::string data;
  } cases[] = {
      {"starts in byte compaction", {65, 66}, 1, "AB"},
      {"916 envelope", Cat({{916}, Numeric("123")}), 1, "[)>" + rs + "05" + gs + "123" + rs + eot},
      {"917 envelope in mixed", {917, 1 * 30 + 2}, 1, "[)>" + rs + "06" + gs + "12" + rs + eot},
      {"912 date", Cat({{912}, Numeric("200315")}), 1, gs + "17200315"},
      {"912 AI 11", Cat({{912}, Numeric("994231")}), 1, gs + "11990331"},
      {"912 month 0", Cat({{912}, Numeric("200015")}), 0, ""},
      {"912 month 13", Cat({{912}, Numeric("201315")}), 0, ""},
      {"912 month 26", Cat({{912}, Numeric("202615")}), 0, ""},
      {"912 month 39", Cat({{912}, Numeric("203915")}), 0, ""},
      {"912 month 52", Cat({{912}, Numeric("205215")}), 0, ""},
      {"912 five digits", Cat({{912}, Numeric("20031")}), 0, ""},
      {"905 GTIN", Cat({{905}, Numeric("0001234560001")}), 1, gs + "0100012345600012"},
      {"914 lot", Cat({{914}, Numeric("42"), {900, 1}}), 1, gs + "1042" + gs + "AB"},
      {"903 later adds GS", {900, 1, 903, 2 * 30 + 3}, 1, "AB" + gs + "CD"},
      {"906 later fails", {900, 1, 906, 1}, 0, ""},
  };
  for (const auto& c : cases) {
    Result r;
    Convert(c.cw, true, r);
    EXPECT_EQ(r.ok, c.ok) << c.name;
    if (c.ok) {
      EXPECT_EQ(r.data, c.data) << c.name;
    }
  }
}

// Packs the written bits from the high end of each byte; anything but 0 and 1 is skipped, so
// spaces can mark the fields. "0 0011111" gives the byte 0x1F and a count of 8.
std::string Bits(const std::string& s, unsigned& count) {
  std::string bytes((s.size() + 7) / 8, '\0');
  count = 0;
  for (char c : s) {
    if (c != '0' && c != '1') continue;
    if (c == '1') bytes[count / 8] = static_cast<char>(bytes[count / 8] | (0x80 >> (count % 8)));
    ++count;
  }
  // The first size also counted the spaces, so the surplus is cut off; unused low bits of the last
  // byte stay zero.
  bytes.resize((count + 7) / 8);
  return bytes;
}

TEST(CompositeComponent, BitStreams) {
  const std::string gs = "\x1D";
  // A numeric pair is 11 x first + second + 8 in seven bits, with FNC1 as digit 10: 0011111 is 31,
  // less 8 is 23, so "21"; 0011101 is 29, giving 1 and FNC1. A final digit in four bits is stored
  // plus one. An AI 10 date is (year x 384) + (month - 1) x 32 + day: 6570 = 17 x 384 + 32 + 10
  // gives 170210, while 38400 would be year 100 and is refused.
  const struct {
    const char* name;
    const char* bits;
    int ok;
    std::string text;
  } cases[] = {
      {"only the method bit", "0", 1, ""},
      {"no bits", "", 0, ""},
      // Element strings: AI 21 is the pair 0011111, "12" 0010101, (1, FNC1) 0011101.
      {"numeric pair", "0 0011111 0010101", 1, "2112"},
      {"final digit from four bits", "0 0011111 0010101 0100", 1, "21123"},
      {"trailing FNC1 dropped", "0 0011111 0011101", 1, "211"},
      {"FNC1 inside", "0 0011111 0011101 0011111 0010101", 1, "211" + gs + "2112"},
      {"alphanumeric letters and ^", "0 0011111 0000 100000 111010 111111 0011111 0010101", 1, "21A*^2112"},
      {"alphanumeric digit and FNC1", "0 0011111 0000 00101 01111 0011111 0010101", 1, "210" + gs + "2112"},
      {"ISO letters", "0 0011111 0000 00100 1000000 1011010 0000", 1, "21Aa"},
      {"ISO table and ^", "0 0011111 0000 00100 11101000 11111101 0011111 0010101", 1, "21!^2112"},
      // Some encoders latch to numeric (000) right after an FNC1 that has already returned there: read
      // plainly the latch and the next bit latch back to alphanumeric. Such a latch is skipped when only
      // the reading without it gives element strings.
      {"needless latch after FNC1", "0 0011111 0000 100000 01111 000 0011111 0010101", 1, "21A" + gs + "2112"},
      {"needless latch after ISO FNC1", "0 0011111 0000 00100 1011010 01111 000 0011111 0010101", 1,
       "21a" + gs + "2112"},
      // Read plainly, the latch's letters here are digits of an identifier no table holds (7074); skipped,
      // the same bits are AI 15 with a date: the reading of known identifiers is sent.
      {"needless latch, or an identifier no table holds",
       "0 0011111 0000 100000 01111 000 0 01100 00101 01100 01001 00101 00101", 1, "21A" + gs + "15320111"},
      // No reading but the plain one gives element strings: it stands with its unknown identifier.
      {"unknown identifier after FNC1, no latch", "0 0011111 0000 100000 01111 1100000 0110100 0010101 1100000", 1,
       "21A" + gs + "8040" "1280"},
      // Read plainly, 000 1001 after the FNC1 is the pair "01": no latch then.
      {"pair 01 after FNC1",
       "0 0011111 0000 100000 01111 0001001 1110011 1101001 1100111 1001111 0110111 0011111 0001110", 1,
       "21A" + gs + "0198898765432106"},
      {"no identifier", "0 0010101", 0, ""},
      // Digits of no family (04 to 07) after an FNC1 that ended letters: 000 and a one start their
      // pair, no latch; read past those zeros the bits would be other identifiers. "21" "A" (or ISO
      // "a") FNC1, then the pair and "17" "15".
      {"04 after alphanumeric FNC1", "0 0011111 0000 100000 01111 0001100 0011010 0011000", 0, ""},
      {"05 after alphanumeric FNC1", "0 0011111 0000 100000 01111 0001101 0011010 0011000", 0, ""},
      {"06 after alphanumeric FNC1", "0 0011111 0000 100000 01111 0001110 0011010 0011000", 0, ""},
      {"07 after alphanumeric FNC1", "0 0011111 0000 100000 01111 0001111 0011010 0011000", 0, ""},
      {"04 after ISO FNC1", "0 0011111 0000 00100 1011010 01111 0001100 0011010 0011000", 0, ""},
      {"05 after ISO FNC1", "0 0011111 0000 00100 1011010 01111 0001101 0011010 0011000", 0, ""},
      {"06 after ISO FNC1", "0 0011111 0000 00100 1011010 01111 0001110 0011010 0011000", 0, ""},
      {"07 after ISO FNC1", "0 0011111 0000 00100 1011010 01111 0001111 0011010 0011000", 0, ""},
      // AI 01 with thirteen digits.
      {"fixed field cut short", "0 0001001 1110011 1101001 1100111 1001111 0110111 0011111 0100", 0, ""},
      {"ISO 254", "0 0000 00100 11111110", 0, ""},
      {"ISO 255", "0 0000 00100 11111111", 0, ""},
      {"AI 10 with date", "10 00 01100110101010 1 0010101", 1, "17170210" "1012"},
      {"AI 10 date too large", "10 10 01011000000000 0 0010101", 0, ""},
      {"AI 10 no date, no lot", "10 11 1111000 0010100 0011", 1, "2112"},
      {"AI 90 follow-on 8004", "11 10 11 00011 0000 0011101 0010101", 1, "903B1" + gs + "800412"},
      {"AI 90 follow-on 21", "11 10 10 00000 0001 0011101 0010101", 1, "90D1" + gs + "2112"},
      {"AI 90 long number", "11 10 0 11111 1111100111 00010 0010101", 1, "90999C12"},
      {"AI 90 number 1000", "11 10 0 11111 1111101000 00010", 0, ""},
      {"AI 90 letter 26", "11 10 0 11111 0000000001 11010", 0, ""},
      {"AI 90 short", "11 10 0 111", 0, ""},
  };
  CC_ABC_Decoder decoder;
  char store[64];
  for (const auto& c : cases) {
    unsigned count = 0;
    const std::string bytes = Bits(c.bits, count);
    // A new stack over the same store starts empty, so its count is the length of this case's text
    // alone.
    auto text = StackInterface<char>::Over(store, sizeof store);
    // The bit count goes along with the bytes, because padding zeros could otherwise be read as
    // data, 0000 being a latch.
    EXPECT_EQ(decoder.DecodeCC_ABC(bytes.data(), static_cast<unsigned>(bytes.size()), count, text), c.ok) << c.name;
    if (c.ok) {
      EXPECT_EQ(std::string(store, text.Count()), c.text) << c.name;
    }
  }
  // A text buffer too small for the data fails rather than cutting it.
  unsigned count = 0;
  // These bits read "211212", six characters for a buffer of four.
  const std::string bytes = Bits("0 0011111 0010101 0010101", count);
  char small[4];
  auto text = StackInterface<char>::Over(small, sizeof small);
  EXPECT_EQ(decoder.DecodeCC_ABC(bytes.data(), static_cast<unsigned>(bytes.size()), count, text), 0);
}

TEST(CompositeComponent, CcaGroupsAreExactBase928) {
  // 2^69 - 1 in base 928, computed outside: the largest seven-codeword group that fits 69 bits.
  const Cw allOnes = {924, 216, 890, 405, 200, 520, 767};
  BitstreamConvert convert;
  // Thirteen words of 16 bits hold 208 bits, enough for the 197 of twenty codewords.
  Array<unsigned short, 13> bits{};
  int count = 0;
  ASSERT_TRUE(convert.CCABitStream(allOnes.data(), 7, bits, count));
  EXPECT_EQ(count, 69);
  for (unsigned i = 0; i < 4; ++i) EXPECT_EQ(bits[i], 0xFFFF) << i;
  // 69 bits fill four words and the top five bits of the fifth; the rest stays zero.
  EXPECT_EQ(bits[4], 0xF800);
  // Seven 927s exceed 69 bits (928^7 - 1 needs 70) and are refused.
  const Cw over(7, 927);
  EXPECT_FALSE(convert.CCABitStream(over.data(), 7, bits, count));
  // 69 + 69 + 59 bits for 20 codewords; a 928 is no codeword.
  Cw twenty(20, 1);
  ASSERT_TRUE(convert.CCABitStream(twenty.data(), 20, bits, count));
  EXPECT_EQ(count, 197);
  // The group would still fit its 69 bits with this value, so the codeword itself must be checked,
  // not just the sum.
  twenty[3] = 928;
  EXPECT_FALSE(convert.CCABitStream(twenty.data(), 20, bits, count));
}

}  // namespace
}  // namespace convert_test
