// DotCode data conversion on hand-made codeword streams: the code sets and their shifts, binary
// mode, the function codewords, the output conventions and the invalid streams.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "dotcode/dotcode_conversion.h"

namespace DEC2DZarn {
namespace dotcode_conversion_test {
namespace {

// Data codewords after a mask indicator of 0; B(text) latches to Code Set B from C first.
struct Stream {
  // Index 0 holds the mask indicator, so even an untouched Stream is one codeword long. Put, Chars
  // and Bytes append behind it, and Mask rewrites it in place.
  std::vector<std::uint16_t> cw{0};
  // Values go in unchecked, which lets a test place a codeword such as 113 that the decoder has to
  // refuse. Returning the stream allows a whole symbol to be written as one chained expression.
  Stream& Put(std::initializer_list<unsigned> values) {
    for (unsigned v : values) cw.push_back(static_cast<std::uint16_t>(v));
    return *this;
  }
  // The codeword is the character minus 32, so 'a' (97) becomes 65. No latch is added here: the
  // caller first puts 106 or a shift to B, otherwise the same values are read in the set then
  // active. Characters below 32 would wrap to huge values.
  Stream& Chars(const std::string& text) {  // Code Set B characters
    for (unsigned char c : text) cw.push_back(static_cast<std::uint16_t>(c - 32));
    return *this;
  }
  // Bytes as binary groups: five bytes to six codewords, a final group of k bytes to k + 1.
  Stream& Bytes(const std::vector<unsigned>& digits) {
    // Each pass packs one group. Seven digits give a group of five and one of two, hence 6 + 3 = 9
    // codewords.
    for (std::size_t i = 0; i < digits.size(); i += 5) {
      const std::size_t g = digits.size() - i < 5 ? digits.size() - i : 5;
      // Five base-259 digits reach about 1.17e12, too large for 32 bits but still below 103^6
      // (about 1.19e12), so six codewords hold them.
      unsigned long long v = 0;
      // Digits 0 to 255 are plain bytes. The tests pass 256 to 258 as well, which open an ECI
      // escape followed by one to three designator bytes.
      for (std::size_t j = 0; j < g; ++j) v = v * 259 + digits[i + j];
      std::uint16_t out[6];
      // Remainders come out lowest first, so the group is filled from its end. For {1, 2}, v is
      // 261: 261 % 103 = 55 goes last, then 2, then 0, giving 0, 2, 55. Testing before the
      // decrement keeps the unsigned index from running below zero.
      for (std::size_t j = g + 1; j-- > 0;) {
        out[j] = static_cast<std::uint16_t>(v % 103);
        v /= 103;
      }
      // A short group uses just the first g + 1 entries of out; the rest are not set and must not
      // be copied.
      cw.insert(cw.end(), out, out + g + 1);
    }
    return *this;
  }
  // Call this last: codewords appended afterwards would stay unmasked. The mask must be 0 to 3, as
  // it indexes kWeight.
  Stream& Mask(unsigned mask) {
    static const unsigned kWeight[4] = {0, 3, 7, 17};
    cw[0] = static_cast<std::uint16_t>(mask);
    // The weight grows with the distance from the first data codeword, which itself stays
    // unchanged. With mask 1, a '~' (94) as the 25th data codeword becomes (94 + 24 * 3) % 113 =
    // 53. The modulus keeps results within the codeword range 0 to 112.
    for (std::size_t k = 1; k < cw.size(); ++k) cw[k] = static_cast<std::uint16_t>((cw[k] + (k - 1) * kWeight[mask]) % 113);
    return *this;
  }
};

// The settings refer to the fixture's own members by address, so a test changes a setting by
// assigning ignoreEci or length before the next Run. One conversion and one label serve every
// stream of a test, so state left over from an earlier stream would show up in a later case.
struct DotCodeConversion : ::testing::Test {
  bool ignoreEci = false;
  FixedLengthNode length{0, {}, 1, 65535};
  DotCodeSettings settings{};
  std::unique_ptr<DataStreamConversionForDotCode> conversion;
  std::unique_ptr<DecodedLabel> label{new DecodedLabel()};

  DotCodeConversion() {
    // The references are filled in before the conversion is built, because its constructor is
    // handed the settings.
    settings.ignoreEci = SettingRef::Constant(&ignoreEci);
    settings.fixedLength = SettingRef::Constant(&length);
    conversion.reset(new DataStreamConversionForDotCode(settings));
  }
  // The size passed includes the mask indicator. The result is 1 for a converted stream and 0 for
  // a refused one.
  int Run(const Stream& s) { return conversion->Start(s.cw.data(), static_cast<unsigned>(s.cw.size()), *label); }
  // Built from the stored length rather than up to a terminator, since binary mode and Code Set A
  // can produce zero bytes inside the data.
  std::string Text() const { return std::string(label->data, label->DataLength()); }
  std::string Aim() const {
    char aim[8] = {};
    label->identifier.GetAIMIdentifier(aim, sizeof aim);
    return aim;
  }
};

// The literal is split after \x1E because a hex escape takes in every hex digit that follows, and
// would swallow the 05.
const std::string kMacro05 = "[)>\x1E" "05\x1D";

TEST_F(DotCodeConversion, CodeSetsShiftsAndFunctions) {
  struct Case {
    const char* name;
    Stream stream;
    bool ignoreEci;
    // Expected texts containing a zero byte are built with an explicit length, as in
    // std::string("a\0b", 3); a bare literal would end at the zero.
    std::string text;
    const char* aim;
  };
  // Some rows worked out: the date shortcut writes 17, takes three pairs (231231), then inserts 10
  // before the next pair, 45. The largest ECI is (112 - 40) * 12769 + 112 * 113 + 112 + 40 =
  // 932176. In the lone codeword row, 0 waits while 104 shifts out three digit pairs, then joins
  // the 9 behind them: 0 * 103 + 9 is byte 9, a tab.
  const Case cases[] = {
      {"Code Set C digit pairs, leading digits imply GS1", Stream().Put({12, 34, 56}), false, "123456", "]J1"},
      {"two digits alone stay plain", Stream().Put({12}), false, "12", "]J0"},
      {"FNC1 first keeps digits plain", Stream().Put({107, 12, 34}), false, "1234", "]J0"},
      {"FNC1 after one or two characters", Stream().Put({106}).Chars("AB").Put({107}).Chars("C"), false, "ABC", "]J2"},
      {"FNC1 later is GS", Stream().Put({106}).Chars("ABC").Put({107}).Chars("D"), false, "ABC\x1D" "D", "]J0"},
      {"date shortcut", Stream().Put({100, 23, 12, 31, 45}), false, "172312311045", "]J1"},
      {"Code Set B text, CR LF and controls", Stream().Put({106}).Chars("a~").Put({96, 97, 98, 99, 100}), false,
       "a~\r\n\t\x1C\x1D\x1E", "]J0"},
      {"macro 05", Stream().Put({106, 97}).Chars("ab"), false, kMacro05 + "ab\x1E\x04", "]J0"},
      {"macro 06", Stream().Put({106, 98}).Chars("x"), false, "[)>\x1E" "06\x1D" "x\x1E\x04", "]J0"},
      {"macro 12", Stream().Put({106, 99}).Chars("x"), false, "[)>\x1E" "12\x1D" "x\x1E\x04", "]J0"},
      {"macro header without number", Stream().Put({106, 100}).Chars("x"), false, "[)>\x1Ex\x04", "]J0"},
      {"Code Set A controls and shifts to B", Stream().Put({101, 33, 64 + 1, 95, 96}).Chars("a").Put({98}).Chars("bcd").Put({34}),
       false, std::string("A\x01\x1F" "abcdB"), "]J0"},
      {"A shift to C for three codewords", Stream().Put({101, 33, 104, 1, 2, 3, 33}), false, "A010203A", "]J0"},
      {"B shift to A for one character", Stream().Put({106}).Chars("a").Put({101, 64}).Chars("b"), false, std::string("a\0b", 3), "]J0"},
      {"C shift to B for two characters", Stream().Put({103}).Chars("xy").Put({99}), false, "xy99", "]J0"},
      {"upper shift A and B", Stream().Put({110, 64, 110, 95, 111, 0, 111, 95, 5}), false, "\x80\x9F\xA0\xFF" "05", "]J0"},
      {"end of data", Stream().Put({106}).Chars("END").Put({109}).Chars("LOST"), false, "END", "]J0"},
      {"reader initialisation", Stream().Put({109, 106}).Chars("INIT"), false, "INIT", "]J0"},
      {"ECI below 40", Stream().Put({108, 3, 106}).Chars("ab"), false, "\\000003ab", "]J3"},
      {"ECI 40 0 0", Stream().Put({108, 40, 0, 0, 106}).Chars("ab"), false, "\\000040ab", "]J3"},
      {"largest ECI", Stream().Put({108, 112, 112, 112, 106}).Chars("a"), false, "\\932176a", "]J3"},
      {"ECI doubles earlier and later backslashes", Stream().Put({106}).Chars("a\\").Put({108, 26}).Chars("\\b"), false,
       "a\\\\\\000026\\\\b", "]J3"},
      {"ignored ECI", Stream().Put({106}).Chars("a\\").Put({108, 26}).Chars("\\b"), true, "a\\\\b", "]J0"},
      {"ECI then digits: the two after the escape", Stream().Put({108, 3, 12, 34}), false, "\\0000031234", "]J4"},
      {"ECI then one digit and a letter", Stream().Put({108, 3, 106}).Chars("1A3"), false, "\\0000031A3", "]J3"},
      {"ignored ECI then digits", Stream().Put({108, 3, 12, 34}), true, "1234", "]J1"},
      {"binary group of six", Stream().Put({112}).Bytes({0x00, 0x5B, 0xFF, 0x80, 0x41}), false, std::string("\0\x5B\xFF\x80\x41", 5), "]J0"},
      {"binary group of three", Stream().Put({112}).Bytes({0x01, 0x02}), false, "\x01\x02", "]J0"},
      {"binary then latch B", Stream().Put({112}).Bytes({0xE9, 0xE8, 0x7F}).Put({110}).Chars("ok"), false, "\xE9\xE8\x7Fok", "]J0"},
      {"binary shift to C keeps a lone codeword", Stream().Put({112, 0, 104, 12, 34, 56}).Put({9, 112}), false, "123456\t",
       "]J1"},
      {"binary ECI escape", Stream().Put({112}).Bytes({256, 26, 0x5C, 0x41}), false, "\\000026\\\\A", "]J3"},
      {"binary escape of three bytes", Stream().Put({112}).Bytes({258, 1, 0, 0}), false, "\\065536", "]J3"},
      {"binary backslash after an ECI is doubled", Stream().Put({108, 3, 112}).Bytes({0x5C, 0x5C}), false,
       "\\000003\\\\\\\\", "]J3"},
  };
  for (const Case& k : cases) {
    ignoreEci = k.ignoreEci;
    // ASSERT ends the test at the first refused stream, since the label would then hold nothing
    // worth comparing.
    ASSERT_EQ(Run(k.stream), 1) << k.name;
    EXPECT_EQ(Text(), k.text) << k.name;
    EXPECT_EQ(Aim(), k.aim) << k.name;
    EXPECT_EQ(label->identifier.GetZarnIdentifier(), 'k');
  }
}

// Every shift and latch out of every code set, and out of binary mode, then characters that tell
// the set the stream is in afterwards (65 is "a" in B, "!" and a shift's end in A, "65" in C).
TEST_F(DotCodeConversion, EveryShiftAndLatchLeavesTheSetOfTheTable) {
  struct Case {
    const char* name;
    Stream stream;
    std::string text;
  };
  // Shift lengths follow from the codeword: value - 101 out of C, from A to C and from binary to
  // C, but value - 95 from A to B. So 97 in A covers two codewords, and in the CR LF row codeword
  // 96 uses up one of them although it writes two characters. Bytes C8 01 become codewords 4, 90,
  // 95; values of 103 and up close the binary group, which is how a short one ends.
  const Case cases[] = {
      // Out of C.
      {"C latch A", Stream().Put({101, 33, 65}), "A\x01"},
      {"C shift B 1", Stream().Put({102, 65, 65}), "a65"},
      {"C shift B 2", Stream().Put({103, 65, 66, 65}), "ab65"},
      {"C shift B 3", Stream().Put({104, 65, 66, 67, 65}), "abc65"},
      {"C shift B 4", Stream().Put({105, 65, 66, 67, 68, 65}), "abcd65"},
      {"C latch B", Stream().Put({106, 65, 65}), "aa"},
      {"C upper shift A", Stream().Put({110, 64, 65}), "\x80" "65"},
      {"C upper shift B", Stream().Put({111, 0, 65}), "\xA0" "65"},
      {"C binary latch", Stream().Put({112}).Bytes({0xC8, 0x01}).Put({111, 65}), "\xC8\x01" "65"},
      // Out of A.
      {"A shift B 1", Stream().Put({101, 96, 65, 65}), "a\x01"},
      {"A shift B 2", Stream().Put({101, 97, 65, 66, 65}), "ab\x01"},
      {"A shift B 3", Stream().Put({101, 98, 65, 66, 67, 65}), "abc\x01"},
      {"A shift B 4", Stream().Put({101, 99, 65, 66, 67, 68, 65}), "abcd\x01"},
      {"A shift B 5", Stream().Put({101, 100, 65, 66, 67, 68, 69, 65}), "abcde\x01"},
      {"A shift B 6", Stream().Put({101, 101, 65, 66, 67, 68, 69, 70, 65}), "abcdef\x01"},
      {"A shift B over CR LF", Stream().Put({101, 97, 96, 65, 65}), "\r\na\x01"},
      {"A latch B", Stream().Put({101, 102, 65, 65}), "aa"},
      {"A shift C 2", Stream().Put({101, 103, 1, 2, 65}), "0102\x01"},
      {"A shift C 3", Stream().Put({101, 104, 1, 2, 3, 65}), "010203\x01"},
      {"A shift C 4", Stream().Put({101, 105, 1, 2, 3, 4, 65}), "01020304\x01"},
      {"A latch C", Stream().Put({101, 33, 106, 65}), "A65"},
      {"A upper shift A", Stream().Put({101, 110, 64, 65}), "\x80\x01"},
      {"A upper shift B", Stream().Put({101, 111, 95, 65}), "\xFF\x01"},
      {"A binary latch", Stream().Put({101, 112}).Bytes({0xC8, 0x01}).Put({109, 65}), "\xC8\x01\x01"},
      // Out of B.
      {"B shift A 1", Stream().Put({106, 101, 64, 65}), std::string("\0a", 2)},
      {"B latch A", Stream().Put({106, 102, 64, 65}), std::string("\0\x01", 2)},
      {"B shift C 2", Stream().Put({106, 103, 1, 2, 65}), "0102a"},
      {"B shift C 3", Stream().Put({106, 104, 1, 2, 3, 65}), "010203a"},
      {"B shift C 4", Stream().Put({106, 105, 1, 2, 3, 4, 65}), "01020304a"},
      {"B latch C", Stream().Put({106, 65, 106, 65}), "a65"},
      {"B upper shift A", Stream().Put({106, 110, 95, 65}), "\x9F" "a"},
      {"B upper shift B", Stream().Put({106, 111, 95, 65}), "\xFF" "a"},
      {"B binary latch", Stream().Put({106, 112}).Bytes({0xC8, 0x01}).Put({110, 65}), "\xC8\x01" "a"},
      // Out of binary.
      {"binary latch A", Stream().Put({112}).Bytes({0xC8, 0x01}).Put({109, 65}), "\xC8\x01\x01"},
      {"binary latch B", Stream().Put({112}).Bytes({0xC8, 0x01}).Put({110, 65}), "\xC8\x01" "a"},
      {"binary latch C", Stream().Put({112}).Bytes({0xC8, 0x01}).Put({111, 65}), "\xC8\x01" "65"},
      {"binary end of data", Stream().Put({112}).Bytes({0xC8, 0x01}).Put({112, 65}), "\xC8\x01"},
      {"binary shift C 2 returns", Stream().Put({112}).Bytes({0xC8, 0x01}).Put({103, 65, 66}).Bytes({0x02}),
       "\xC8\x01" "6566\x02"},
      {"binary shift C 7 returns",
       Stream().Put({112}).Bytes({0xC8, 0x01}).Put({108, 1, 2, 3, 4, 5, 6, 7}).Bytes({0x02}),
       "\xC8\x01" "01020304050607\x02"},
  };
  for (const Case& k : cases) {
    ASSERT_EQ(Run(k.stream), 1) << k.name;
    EXPECT_EQ(Text(), k.text) << k.name;
  }
}

TEST_F(DotCodeConversion, MasksAreRemovedFromTheDataCodewords) {
  for (unsigned mask = 0; mask < 4; ++mask) {
    Stream s;
    // Mask comes after the latch and the text, so the latch codeword is part of the masked run
    // too.
    s.Put({106}).Chars("MASKED data 0123456789 ~").Mask(mask);
    ASSERT_EQ(Run(s), 1) << mask;
    EXPECT_EQ(Text(), "MASKED data 0123456789 ~");
  }
  Stream s;
  s.Put({1, 2, 3});
  // Written directly because Mask accepts just the four defined masks; an indicator of 4 must be
  // refused.
  s.cw[0] = 4;
  EXPECT_EQ(Run(s), 0);
}

TEST_F(DotCodeConversion, ReaderInitialisationAndStructuredAppend) {
  ASSERT_EQ(Run(Stream().Put({109, 106}).Chars("X")), 1);
  // Reader initialisation shows in the modifier, while the AIM identifier stays the plain ]J0.
  EXPECT_EQ(label->identifier.modifier, 8u);
  EXPECT_EQ(Aim(), "]J0");

  struct Case {
    Stream stream;
    std::string text;
    int index, total;
  };
  // A final 108 turns the two characters before it into index and total and removes them from the
  // text. Digits count as themselves and letters from A = 10, so 1Z is 1 of 35. In the last row,
  // 44 and 25 in Code Set A are 'L' and '9', giving 21 and 9.
  const Case cases[] = {{Stream().Put({106}).Chars("X35").Put({108}), "X", 3, 5},
                        {Stream().Put({106}).Chars("DATA1Z").Put({108}), "DATA", 1, 35},
                        {Stream().Put({12, 34, 101, 44, 25, 108}), "1234", 21, 9}};
  for (const Case& k : cases) {
    ASSERT_EQ(Run(k.stream), 1) << k.text;
    EXPECT_EQ(Text(), k.text);
    EXPECT_EQ(label->structuredAppend.present, 1);
    EXPECT_EQ(label->structuredAppend.id, 1);
    EXPECT_EQ(label->structuredAppend.position, k.index);
    EXPECT_EQ(label->structuredAppend.total, k.total);
  }
}

TEST_F(DotCodeConversion, InvalidStreamsFail) {
  struct Case {
    const char* name;
    Stream stream;
  };
  // Limits behind some rows: 0F 42 40 is 1000000, one above the largest designator. Codewords 102,
  // 102 make 102 * 103 + 102 = 10608, far beyond a single base-259 digit. A total of 1 and an
  // index of 0 are both refused. In the last structured append row, the trailing 35 belongs to the
  // ECI escape \000035, so it cannot serve as index and total.
  const Case cases[] = {
      {"no data", Stream()},
      {"reader initialisation alone", Stream().Put({109})},
      {"FNC1 alone", Stream().Put({107})},
      {"latch during a shift", Stream().Put({103}).Chars("x").Put({106})},
      {"FNC1 during a shift", Stream().Put({101, 102, 107})},
      {"date after FNC1 first", Stream().Put({107, 100, 1, 2, 3})},
      {"date during a date", Stream().Put({100, 1, 100})},
      {"upper shift A out of range", Stream().Put({110, 63})},
      {"upper shift B out of range", Stream().Put({111, 96})},
      {"ECI designator missing", Stream().Put({108})},
      {"three-codeword ECI cut short", Stream().Put({108, 41, 0})},
      {"shift to C past the data", Stream().Put({101, 105, 1, 2})},
      {"binary shift to C leaving binary", Stream().Put({112, 103, 12, 106})},
      {"binary shift to C past the data", Stream().Put({112, 104, 12})},
      {"escape digit inside an escape", Stream().Put({112}).Bytes({257, 256, 1, 0})},
      {"escape beyond its group", Stream().Put({112}).Bytes({1, 2, 3, 258, 1})},
      {"designator above 999999", Stream().Put({112}).Bytes({258, 0x0F, 0x42, 0x40})},
      {"base-259 digit out of range", Stream().Put({112, 102, 102})},
      {"structured append too short", Stream().Put({106}).Chars("35").Put({108})},
      {"structured append bad total", Stream().Put({106}).Chars("X31").Put({108})},
      {"structured append bad index", Stream().Put({106}).Chars("X03").Put({108})},
      {"structured append taking an escape's digits", Stream().Put({106}).Chars("X").Put({108, 35, 108})},
      {"codeword above 112", Stream().Put({113})},
  };
  // EXPECT lets the remaining rows run after a failure. Just the return value is checked, so
  // nothing is promised about the label after a refused stream.
  for (const Case& k : cases) EXPECT_EQ(Run(k.stream), 0) << k.name;
}

TEST_F(DotCodeConversion, LengthRuleAndWorkArrayBound) {
  // Two listed lengths, 3 and 7: three characters pass and four are refused, although four lies
  // within the 1 to 65535 range.
  length = FixedLengthNode{2, {3, 7}, 1, 65535};
  EXPECT_EQ(Run(Stream().Put({106}).Chars("ABC")), 1);
  EXPECT_EQ(Run(Stream().Put({106}).Chars("ABCD")), 0);
  length = FixedLengthNode{0, {}, 1, 1124};
  // The largest symbol carries 562 data codewords after its mask indicator; one more is refused.
  Stream full;
  // A stream starts in Code Set C, so no place goes to a latch and each 99 yields two digits: 562
  // codewords give 1124 characters, exactly the maximum set above.
  for (unsigned i = 0; i < DataStreamConversionForDotCode::kWorkCapacity; ++i) full.Put({99});
  ASSERT_EQ(Run(full), 1);
  EXPECT_EQ(label->DataLength(), 1124u);
  full.Put({99});
  EXPECT_EQ(Run(full), 0);
}

}  // namespace
}  // namespace dotcode_conversion_test
}  // namespace DEC2DZarn
