// Aztec data stream conversion on hand-built streams: modes, shifts and latches, byte runs,
// FLG(n) escapes and FNC1, structured append, stuffed bits, padding, runes and the limits.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "aztec_stream.h"
#include "aztec/aztec_conversion.h"

namespace DEC2DZarn {
namespace aztec_conversion_test {
namespace {

using aztectest::BitStream;

// Character values.
constexpr unsigned PS = 0, SP = 1, LL = 28, ML = 29, DL = 30, BS = 31;  // Upper
constexpr unsigned UL_M = 29, PL_M = 30, BACKSLASH_M = 21;              // Mixed
constexpr unsigned FLG = 0, UL_P = 31;                                  // Punct
constexpr unsigned UL_D = 14;                                           // Digit
unsigned U(char c) { return static_cast<unsigned>(c - 'A' + 2); }
unsigned D(char c) { return static_cast<unsigned>(c - '0' + 2); }

struct AztecConversion : ::testing::Test {
  FixedLengthNode length{0, {}, 0, 0xFFFF};
  bool ignoreEci = false;
  AztecSettings settings{};
  DataStreamConversionForAztecCode conversion{settings};
  std::unique_ptr<DecodedLabel> label{new DecodedLabel()};
  std::vector<std::uint16_t> words;

  AztecConversion() {
    settings.ignoreEci = SettingRef::Constant(&ignoreEci);
    settings.fixedLength = SettingRef::Constant(&length);
  }
  // Converts the stream as a symbol of width-bit codewords holding exactly its data codewords.
  int Run(const BitStream& s, unsigned width = 8) {
    words = s.Codewords(width);
    return RunWords(width, static_cast<unsigned>(words.size()));
  }
  int RunWords(unsigned width, unsigned data) {
    return conversion.Start(VirtualArray<std::uint16_t>{words.data(), static_cast<unsigned>(words.size())}, width, data,
                            *label);
  }
  std::string Text() const { return std::string(label->data, label->DataLength()); }
  std::string Aim() const { return label->identifier.aim; }
};

TEST_F(AztecConversion, ModesShiftsAndLatchesWriteTheirCharacters) {
  struct Case {
    const char* name;
    BitStream stream;
    std::string text;
  };
  const Case cases[] = {
      {"upper and space", BitStream().Chars({U('A'), SP, U('Z')}), "A Z"},
      {"lower latch, upper shift", BitStream().Chars({LL, 2, 27, 28, U('Q'), 3}), "azQb"},
      {"mixed latch", BitStream().Chars({ML, 2, 14, 15, 19, 20, 22, 23, 24, 25, 26, 27}),
       std::string("\x01\x0D\x1B\x1F@^_`|~\x7F", 11)},
      {"punct shift returns", BitStream().Chars({U('A'), PS, 1, U('B'), PS, 2, PS, 3, PS, 4, PS, 5}),
       "A\rB\r\n. , : "},
      {"punct latch", BitStream().Chars({ML, PL_M, 6, 19, 20, 21, 26, 27, 28, 29, 30, UL_P, U('X')}),
       "!./:?[]{}X"},
      {"digit latch and upper shift",
       BitStream().Chars({DL}).Digits({D('1'), D('2'), 12, 13, SP, 15}).Chars({U('K')}).Digits({D('9'), UL_D}).Chars(
           {U('E')}),
       "12,. K9E"},
      {"lower shift to punct returns to lower", BitStream().Chars({LL, 2, PS, 20, 3}), "a/b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(Run(c.stream), 1);
    EXPECT_EQ(Text(), c.text);
    EXPECT_EQ(Aim(), "]z0");
    EXPECT_EQ(label->identifier.codeId, 'o');
    EXPECT_EQ(label->identifier.symbology, SYMBOLOGY_AZTEC);
  }
}

// Every latch and shift out of every mode, latched and shifted, then characters that tell the mode
// the stream is in afterwards: an upper-case letter read in Digit mode comes out as digits.
TEST_F(AztecConversion, EveryLatchAndShiftLeavesTheModeOfTheTable) {
  constexpr unsigned US_L = 28;                    // Lower
  constexpr unsigned LL_M = 28;                    // Mixed
  constexpr unsigned PS_D = 0, US_D = 15;          // Digit
  constexpr unsigned COLON_P = 21, SLASH_P = 20;   // Punct
  constexpr unsigned AT_M = 20;                    // Mixed "@"
  auto L = [](char c) { return static_cast<unsigned>(c - 'a' + 2); };
  struct Case {
    const char* name;
    BitStream stream;
    std::string text;
  };
  const Case cases[] = {
      // Out of Upper.
      {"U P/S", BitStream().Chars({U('A'), PS, COLON_P, U('B')}), "A:B"},
      {"U L/L", BitStream().Chars({LL, L('a'), L('b')}), "ab"},
      {"U M/L", BitStream().Chars({ML, AT_M, AT_M}), "@@"},
      {"U D/L", BitStream().Chars({DL}).Digits({D('4'), D('2')}), "42"},
      {"U B/S", BitStream().Chars({BS, 1}).Put('x', 8).Chars({U('C')}), "xC"},
      // Out of Lower.
      {"L P/S", BitStream().Chars({LL, PS, COLON_P, L('b')}), ":b"},
      {"L U/S", BitStream().Chars({LL, US_L, U('Q'), L('b')}), "Qb"},
      {"L M/L", BitStream().Chars({LL, ML, AT_M}), "@"},
      {"L D/L", BitStream().Chars({LL, DL}).Digits({D('7')}), "7"},
      {"L B/S", BitStream().Chars({LL, BS, 1}).Put('X', 8).Chars({L('c')}), "Xc"},
      // Out of Mixed.
      {"M P/S", BitStream().Chars({ML, PS, COLON_P, AT_M}), ":@"},
      {"M L/L", BitStream().Chars({ML, LL_M, L('d')}), "d"},
      {"M U/L", BitStream().Chars({ML, AT_M, UL_M, U('D')}), "@D"},
      {"M P/L", BitStream().Chars({ML, PL_M, COLON_P, SLASH_P}), ":/"},
      {"M B/S", BitStream().Chars({ML, BS, 1}).Put('y', 8).Chars({AT_M}), "y@"},
      // Out of Punct, latched and shifted.
      {"P U/L", BitStream().Chars({ML, PL_M, COLON_P, UL_P, U('E')}), ":E"},
      {"U P/S U/L", BitStream().Chars({PS, UL_P, U('F')}), "F"},
      {"L P/S U/L", BitStream().Chars({LL, PS, UL_P, U('G')}), "G"},
      {"M P/S U/L", BitStream().Chars({ML, PS, UL_P, U('H')}), "H"},
      {"D P/S U/L", BitStream().Chars({DL}).Digits({PS_D}).Chars({UL_P, U('I')}), "I"},
      {"D P/S FNC1 returns to Digit",
       BitStream().Chars({DL}).Digits({D('1'), D('2'), D('3'), PS_D}).Chars({FLG}).Put(0, 3).Digits({D('4')}),
       "123\x1D" "4"},
      // Out of Digit.
      {"D P/S", BitStream().Chars({DL}).Digits({D('1'), PS_D}).Chars({COLON_P}).Digits({D('2')}), "1:2"},
      {"D U/L", BitStream().Chars({DL}).Digits({D('1'), UL_D}).Chars({U('J'), U('K')}), "1JK"},
      {"D U/S", BitStream().Chars({DL}).Digits({D('1'), US_D}).Chars({U('J')}).Digits({D('2')}), "1J2"},
      // Out of a shifted Upper character: latches take effect, shifts go on from Upper.
      {"L U/S L/L", BitStream().Chars({LL, US_L, LL, L('e')}), "e"},
      {"L U/S M/L", BitStream().Chars({LL, US_L, ML, AT_M}), "@"},
      {"L U/S D/L", BitStream().Chars({LL, US_L, DL}).Digits({D('5')}), "5"},
      {"L U/S P/S", BitStream().Chars({LL, US_L, PS, COLON_P, U('K')}), ":K"},
      {"L U/S B/S", BitStream().Chars({LL, US_L, BS, 1}).Put('z', 8).Chars({U('L')}), "zL"},
      {"D U/S L/L", BitStream().Chars({DL}).Digits({D('9'), US_D}).Chars({LL, L('f')}), "9f"},
      {"D U/S M/L", BitStream().Chars({DL}).Digits({D('9'), US_D}).Chars({ML, AT_M}), "9@"},
      {"D U/S D/L", BitStream().Chars({DL}).Digits({D('9'), US_D}).Chars({DL}).Digits({D('8')}), "98"},
      {"D U/S P/S", BitStream().Chars({DL}).Digits({D('9'), US_D}).Chars({PS, COLON_P, U('M')}), "9:M"},
      {"D U/S B/S, the photographed 3333h3i3jITIT",
       BitStream()
           .Chars({DL})
           .Digits({D('3'), D('3'), D('3'), D('3'), US_D})
           .Chars({BS, 5})
           .Put('h', 8)
           .Put('3', 8)
           .Put('i', 8)
           .Put('3', 8)
           .Put('j', 8)
           .Chars({U('I'), U('T'), U('I'), U('T')}),
       "3333h3i3jITIT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (unsigned width : {6u, 8u, 10u, 12u}) {
      SCOPED_TRACE(width);
      ASSERT_EQ(Run(c.stream, width), 1);
      EXPECT_EQ(Text(), c.text);
    }
  }
}

TEST_F(AztecConversion, StructuredAppendHeaderGivesIdIndexAndTotal) {
  ASSERT_EQ(Run(BitStream().Chars({ML, UL_M, SP, U('A'), U('B'), U('C'), SP, U('B'), U('D'), U('X'), U('Y')})), 1);
  EXPECT_EQ(Text(), "XY");
  EXPECT_EQ(label->structuredAppend.present, 1);
  EXPECT_EQ(label->structuredAppend.id, 34);
  EXPECT_EQ(label->structuredAppend.position, 1);
  EXPECT_EQ(label->structuredAppend.total, 4);
  EXPECT_EQ(Aim(), "]z6");

  // The ID in Digit or Lower mode, the letters after a latch or shifts; or no ID at all.
  struct Case {
    const char* name;
    BitStream stream;
    std::string text;
    int id, position, total;
  };
  constexpr unsigned US_L = 28;
  const Case cases[] = {
      {"digits",
       BitStream().Chars({ML, UL_M, DL}).Digits({SP, D('1'), D('2'), SP, UL_D}).Chars({U('C'), U('E'), U('X')}),
       "X", (17 * 32 + 18), 2, 5},
      {"lower case", BitStream().Chars({ML, UL_M, SP, LL, 27, 18, SP, US_L, U('A'), US_L, U('C'), 25}), "x",
       (26 * 32 + 17), 0, 3},
      {"no ID", BitStream().Chars({ML, UL_M, U('B'), U('D'), U('X')}), "X", 0, 1, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(Run(c.stream), 1);
    EXPECT_EQ(Text(), c.text);
    EXPECT_EQ(label->structuredAppend.present, 1);
    EXPECT_EQ(label->structuredAppend.id, c.id);
    EXPECT_EQ(label->structuredAppend.position, c.position);
    EXPECT_EQ(label->structuredAppend.total, c.total);
  }

  // M/L followed by anything but U/L is Mixed data.
  ASSERT_EQ(Run(BitStream().Chars({ML, 20, UL_M, U('A')})), 1);
  EXPECT_EQ(Text(), "@A");
  EXPECT_EQ(label->structuredAppend.present, 0);
}

TEST_F(AztecConversion, MalformedStructuredAppendHeadersAreRefused) {
  const BitStream cases[] = {
      BitStream().Chars({ML, UL_M, SP, SP, U('A'), U('B')}),              // empty ID
      BitStream().Chars({ML, UL_M, SP, LL, 2, SP, U('A'), U('B')}),       // ID closes in Lower
      BitStream().Chars({ML, UL_M, SP, U('A'), PS, FLG}).Put(0, 3).Chars({SP, U('A'), U('B')}),  // FNC1 in the ID
      BitStream().Chars({ML, UL_M, SP, U('A'), PS, FLG}).Put(1, 3).Digits({D('3')}).Chars({SP, U('A'), U('B')}),
      BitStream().Chars({ML, UL_M, SP, U('A'), SP, SP, U('B')}),          // position outside A-Z
      BitStream().Chars({ML, UL_M, SP, U('A'), U('B'), U('C')}),          // ID runs to the end
  };
  for (const BitStream& s : cases) {
    SCOPED_TRACE(&s - cases);
    EXPECT_EQ(Run(s), 0);
  }
}

TEST_F(AztecConversion, FNC1ByPositionSetsTheModifierOrWritesGS) {
  struct Case {
    BitStream stream;
    std::string text;
    const char* aim;
  };
  auto fnc1 = [](BitStream& s) -> BitStream& { return s.Chars({PS, FLG}).Put(0, 3); };
  BitStream first, letter, twoDigits, threeDigits, later;
  fnc1(first).Chars({U('A')});
  fnc1(letter.Chars({U('A')})).Chars({U('B')});
  fnc1(twoDigits.Chars({DL}).Digits({D('1'), D('2')}).Digits({UL_D})).Chars({U('B')});
  fnc1(threeDigits.Chars({DL}).Digits({D('1'), D('2'), D('3')}).Digits({UL_D})).Chars({U('B')});
  // After an FNC1 in first position a later one separates fields, also after two digits.
  fnc1(fnc1(later).Chars({DL}).Digits({D('1'), D('0')}).Digits({UL_D})).Chars({U('B')});
  const Case cases[] = {
      {first, "A", "]z1"},
      {letter, "AB", "]z2"},
      {twoDigits, "12B", "]z2"},
      {threeDigits, "123\x1D" "B", "]z0"},
      {later, "10\x1D" "B", "]z1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_EQ(Run(c.stream), 1);
    EXPECT_EQ(Text(), c.text);
    EXPECT_EQ(Aim(), c.aim);
  }
}

TEST_F(AztecConversion, EciEscapeDoublesBackslashesBeforeAndAfter) {
  // "\" (Mixed), FLG(2) 2 6, "\" (Mixed), then a byte run with 0x5C.
  const BitStream s = BitStream()
                          .Chars({ML, BACKSLASH_M, PS, FLG})
                          .Put(2, 3)
                          .Digits({D('2'), D('6')})
                          .Chars({BACKSLASH_M, UL_M, BS, 2})
                          .Put('\\', 8)
                          .Put('x', 8)
                          .Chars({U('Z')});
  ASSERT_EQ(Run(s), 1);
  EXPECT_EQ(Text(), "\\\\\\000026\\\\\\\\xZ");
  EXPECT_EQ(Aim(), "]z3");

  ignoreEci = true;
  ASSERT_EQ(Run(s), 1);
  EXPECT_EQ(Text(), "\\\\\\xZ");
  EXPECT_EQ(Aim(), "]z0");

  // Six digits whatever n is; FLG(7) writes nothing.
  ignoreEci = false;
  ASSERT_EQ(Run(BitStream().Chars({PS, FLG}).Put(6, 3).Digits({D('8'), D('1'), D('1'), D('0'), D('0'), D('1')}).Chars(
                {PS, FLG}).Put(7, 3).Chars({U('A')})),
            1);
  EXPECT_EQ(Text(), "\\811001A");
  ASSERT_EQ(Run(BitStream().Chars({PS, FLG}).Put(1, 3).Digits({D('3')}).Chars({U('A')})), 1);
  EXPECT_EQ(Text(), "\\000003A");
}

TEST_F(AztecConversion, DesignatorCharacterOutsideTheDigitsIsRefused) {
  for (unsigned bad : {0u, 1u, 12u, 13u, 14u, 15u}) {
    SCOPED_TRACE(bad);
    const BitStream s = BitStream().Chars({PS, FLG}).Put(2, 3).Digits({D('2'), bad}).Chars({U('A')});
    ignoreEci = false;
    EXPECT_EQ(Run(s), 0);
    ignoreEci = true;  // read and dropped: nothing is written, nothing to refuse
    EXPECT_EQ(Run(s), 1);
  }
}

TEST_F(AztecConversion, ByteRunsShortLongAndCutByTheEnd) {
  BitStream shortRun = BitStream().Chars({U('A'), BS, 3}).Put(0xC3, 8).Put(0x00, 8).Put(0xFF, 8).Chars({U('B')});
  ASSERT_EQ(Run(shortRun), 1);
  EXPECT_EQ(Text(), std::string("A\xC3\x00\xFF" "B", 5));

  BitStream longRun = BitStream().Chars({BS, 0}).Put(0, 11);
  std::string expected;
  for (unsigned i = 0; i < 31; ++i) {
    longRun.Put('a' + i % 26, 8);
    expected.push_back(static_cast<char>('a' + i % 26));
  }
  longRun.Chars({U('Q')});
  ASSERT_EQ(Run(longRun, 10), 1);
  EXPECT_EQ(Text(), expected + "Q");

  // A run that claims more bytes than the data holds ends the conversion with what fitted.
  ASSERT_EQ(Run(BitStream().Chars({U('A'), BS, 9}).Put('x', 8).Put('y', 8), 6), 1);
  EXPECT_EQ(Text(), "Axy");
}

TEST_F(AztecConversion, StuffedCodewordsGiveOneBitLess) {
  // P/S (00000) starts a codeword: the encoder stuffs it to 000001.
  ASSERT_EQ(Run(BitStream().Chars({PS, 1, U('A')}), 6), 1);
  EXPECT_EQ(Text(), "\rA");
  EXPECT_EQ(words[0], 1u);

  // Codewords 1 and 2^w - 2 by hand: 00000 (P/S) and 11111 (U/L in Punct), then 00010 "A",
  // 0 0011 "B", and two bits left in the last codeword.
  words = {1, 62, 0b000100, 0b001111};
  ASSERT_EQ(RunWords(6, 4), 1);
  EXPECT_EQ(Text(), "AB");
}

TEST_F(AztecConversion, PaddingOnesReadAsCharactersWriteNothingBeyondTheData) {
  // "AB" in 8-bit codewords: 10 bits + 6 padding ones: B/S (11111) then no room for a byte.
  ASSERT_EQ(Run(BitStream().Chars({U('A'), U('B')})), 1);
  EXPECT_EQ(Text(), "AB");
  ASSERT_EQ(Run(BitStream().Chars({LL, 2})), 1);
  EXPECT_EQ(Text(), "a");

  // Padding in a stuffed last data codeword (ones, then the stuffed zero) leaves fewer bits than a
  // character: nothing may be read on into the check codeword that follows.
  struct Case {
    unsigned width;
    std::uint16_t check;
  };
  for (const Case& c : {Case{6, 0b000111}, Case{8, 0x0F}, Case{8, 0x7F}}) {
    SCOPED_TRACE(c.width);
    words = BitStream().Chars({ML, PL_M, 6, 6, 15}).Codewords(c.width);
    ASSERT_EQ(words.back(), (1u << c.width) - 2u);  // the case needs the stuffed word last
    const unsigned data = static_cast<unsigned>(words.size());
    words.push_back(c.check);
    ASSERT_EQ(RunWords(c.width, data), 1);
    EXPECT_EQ(Text(), "!!*");
  }
}

TEST_F(AztecConversion, FixedLengthAndLabelCapacityRefuse) {
  const BitStream s = BitStream().Chars({U('A'), U('B'), U('C')});
  length = FixedLengthNode{2, {2, 4}, 0, 0xFFFF};
  EXPECT_EQ(Run(s), 0);
  length = FixedLengthNode{2, {2, 3}, 0, 0xFFFF};
  EXPECT_EQ(Run(s), 1);
  length = FixedLengthNode{0, {}, 4, 10};
  EXPECT_EQ(Run(s), 0);
  length = FixedLengthNode{0, {}, 0, 0xFFFF};

  // Escapes under a Punct latch write seven bytes per twelve bits: 1,664 codewords of 12 bits go
  // past the label's 8,192 bytes.
  BitStream many = BitStream().Chars({ML, PL_M});
  for (unsigned i = 0; i < 1660; ++i) many.Chars({FLG}).Put(1, 3).Digits({D('5')});
  words = many.Codewords(12);
  words.resize(1664, 0x555);
  EXPECT_EQ(RunWords(12, 1664), 0);
}

TEST_F(AztecConversion, RunesAreThreeDigitsWithTheirOwnIdentifier) {
  for (unsigned v : {0u, 7u, 99u, 255u}) {
    conversion.StartForRunes(static_cast<unsigned char>(v), *label);
    char want[4];
    snprintf(want, sizeof want, "%03u", v);
    EXPECT_EQ(Text(), want);
    EXPECT_EQ(Aim(), "]zC");
    EXPECT_EQ(label->identifier.codeId, 'o');
  }
}

TEST_F(AztecConversion, StreamsPastTheCodewordsOrOfBadWidthAreRefused) {
  words = {0x12, 0x34};
  EXPECT_EQ(RunWords(8, 3), 0);  // more data codewords than present
  // Stuffing keeps codewords off all zeros and all ones: a light or dark patch is not data.
  for (std::uint16_t w : {0x00, 0xFF}) {
    words = {0x12, w, 0x34};
    EXPECT_EQ(RunWords(8, 3), 0);
  }
  words = {0x12, 0x34};
  EXPECT_EQ(RunWords(0, 2), 0);
  EXPECT_EQ(RunWords(17, 2), 0);
}

}  // namespace
}  // namespace aztec_conversion_test
}  // namespace DEC2DZarn
