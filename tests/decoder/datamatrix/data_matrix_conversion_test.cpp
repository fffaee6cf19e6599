// ECC 200 data conversion on hand-made codeword streams: every encodation, the function
// codewords, the output conventions and the invalid streams.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "dm_codewords.h"
#include "datamatrix/data_matrix_conversion.h"

namespace DEC2DZarn {
namespace data_matrix_conversion_test {
namespace {

using dmtest::Codewords;

// Runs hand-built codeword streams through the converter and compares the return value, text and
// label fields with expected results. The fixture owns the flag, settings, converter and label. A
// test builds a stream, passes it to Run, and reads Text and the label after a result of 1. The
// same converter and label serve every run within a test, so values left from an earlier stream
// would show up. The last test needs no fixture and checks the Base 256 position arithmetic by
// itself.
struct DmConversion : ::testing::Test {
  bool ignoreEci = false;
  DataMatrixSettings settings{};
  std::unique_ptr<DataStreamConversionForECC200> conversion;
  std::unique_ptr<DecodedLabel> label{new DecodedLabel()};

  DmConversion() {
    // The setting holds the address of the member, so a test can change ignoreEci between runs
    // without building another converter. The reference has to be set before the converter is
    // constructed from the settings.
    settings.ignoreEci = SettingRef::Constant(&ignoreEci);
    conversion.reset(new DataStreamConversionForECC200(settings));
  }
  // The stream is taken by value, so the codewords behind the view stay alive until Start returns.
  int Run(Codewords c) { return conversion->Start(c.View(), *label); }
  // The explicit length keeps zero bytes, which Base 256 data may contain; a plain C string would
  // end at the first one.
  std::string Text() const { return std::string(label->data, label->DataLength()); }
};

// Builds a Base 256 segment whose length field has one or two codewords. Up to 249 the length
// stands directly; 300 becomes 249 + 300 / 250 = 250 followed by 300 % 250 = 50. A length of 0
// means that the data runs to the end of the stream.
Codewords Base256(unsigned length, unsigned fill) {
  Codewords c;
  c.Put({231});
  if (length == 0) {
    c.Randomized(0);
  } else if (length <= 249) {
    c.Randomized(length);
  } else {
    c.Randomized(249 + length / 250).Randomized(length % 250);
  }
  // With length 0 three bytes are still written, so the expected text must be Bytes(3, fill).
  for (unsigned i = 0; i < (length == 0 ? 3 : length); ++i) c.Randomized((fill + i) & 255);
  return c;
}

// Must follow the same fill pattern as Base256. From 200 the values wrap to 0 at index 56, so 300
// bytes cover every byte value.
std::string Bytes(unsigned length, unsigned fill) {
  std::string s;
  for (unsigned i = 0; i < length; ++i) s.push_back(static_cast<char>((fill + i) & 255));
  return s;
}

TEST_F(DmConversion, EncodationsAndFunctionCodewords) {
  struct Case {
    const char* name;
    Codewords stream;
    bool ignoreEci;
    std::string text;
    const char* aim;
  };
  // Expected texts follow from the codeword arithmetic. In the ASCII case 137 and 229 are the
  // pairs 07 and 99, and 235 adds 128 to the next character: 66 - 1 + 128 = 0xC1. The two-codeword
  // ECI 129, 10 gives (129 - 128) * 254 + 127 + 10 - 1 = 390, written as a backslash and six
  // digits.
  const Case cases[] = {
      {"empty stream", Codewords().Put({129, 129}), false, "", "]d1"},
      {"ASCII, digit pairs, upper shift, skipped codewords", Codewords().Ascii("Ab").Put({130 + 7, 229, 235, 66, 0, 250}).Ascii("z"),
       false, "Ab0799\xC1z", "]d1"},
      {"pad ends the data", Codewords().Ascii("ok").Put({129}).Ascii("lost"), false, "ok", "]d1"},
      {"C40 basic set and unlatch", Codewords().Put({230}).Triple(14, 15, 16).Triple(3, 4, 13).Put({254}).Ascii("x"), false,
       "ABC 09x", "]d1"},
      {"C40 shifts", Codewords().Put({230}).Triple(1, 0, 2).Triple(1, 14, 3).Triple(0, 9, 1).Triple(22, 1, 26), false,
       "!aA \t[_",
       "]d1"},
      {"C40 upper shift", Codewords().Put({230}).Triple(1, 30, 14).Triple(1, 30, 1).Triple(15, 3, 3), false,
       "\xC1\xBA  ", "]d1"},
      {"C40 lone last codeword read in ASCII", Codewords().Put({230}).Triple(14, 14, 14).Ascii("z"), false, "AAAz", "]d1"},
      {"C40 shift with nothing after it", Codewords().Put({230}).Triple(14, 15, 0), false, "AB", "]d1"},
      {"Text set and its shift 3", Codewords().Put({239}).Triple(14, 15, 16).Triple(2, 1, 3).Triple(2, 0, 2).Triple(27, 3, 3),
       false, "abcA `{  ", "]d1"},
      {"X12 with CR, star and greater-than", Codewords().Put({238}).Triple(0, 1, 2).Triple(3, 4, 14).Put({254}).Ascii("x"),
       false, "\r*> 0Ax", "]d1"},
      {"EDIFACT with unlatch", Codewords().Put({240}).Edifact(1, 2, 48, 31).Ascii("x"), false, "AB0x", "]d1"},
      {"EDIFACT unlatch in the first value", Codewords().Put({240}).Edifact(1, 2, 3, 4).Edifact(31, 0, 0, 0).Ascii("x"),
       false, "ABCDx", "]d1"},
      {"EDIFACT cut after two codewords, reread in ASCII", Codewords().Put({240}).Edifact(1, 2, 3, 4).Ascii("hi"), false,
       "ABCDhi", "]d1"},
      // '{' and '~' take the codewords 124 and 127, whose top six bits are the unlatch.
      {"EDIFACT cut after two codewords that start like an unlatch", Codewords().Put({240}).Edifact(1, 2, 3, 4).Ascii("{").Put({129}),
       false, "ABCD{", "]d1"},
      {"EDIFACT cut after one codeword that starts like an unlatch", Codewords().Put({240}).Edifact(16, 17, 18, 19).Ascii("~"),
       false, "PQRS~", "]d1"},
      {"Base 256 to the end", Base256(0, 7), false, Bytes(3, 7), "]d1"},
      {"Base 256 of 249", Base256(249, 1), false, Bytes(249, 1), "]d1"},
      {"Base 256 of 300", Base256(300, 200), false, Bytes(300, 200), "]d1"},
      {"Base 256 then ASCII", Codewords().Put({231}).Randomized(2).Randomized('p').Randomized('q').Ascii("r"), false, "pqr",
       "]d1"},
      {"FNC1 first", Codewords().Put({232}).Ascii("01"), false, "01", "]d2"},
      {"FNC1 after one character", Codewords().Ascii("A").Put({232}).Ascii("B"), false, "AB", "]d3"},
      {"FNC1 later is GS", Codewords().Ascii("AB").Put({232}).Ascii("C"), false, "AB\x1D" "C", "]d1"},
      {"ECI 26 doubles backslashes before and after", Codewords().Ascii("a\\").Put({241, 27}).Ascii("\\"), false,
       "a\\\\\\000026\\\\", "]d4"},
      {"ECI 26 ignored", Codewords().Ascii("a\\").Put({241, 27}).Ascii("\\"), true, "a\\\\", "]d1"},
      {"ECI of two codewords", Codewords().Put({241, 129, 10}).Ascii("x"), false, "\\000390x", "]d4"},
      {"ECI of three codewords", Codewords().Put({241, 192, 1, 1}), false, "\\016383", "]d4"},
      {"ECI with FNC1 first", Codewords().Put({232, 241, 4}).Ascii("1"), false, "\\0000031", "]d5"},
      {"macro 05", Codewords().Put({236}).Ascii("ab"), false, "[)>\x1E" "05\x1D" "ab\x1E\x04", "]d1"},
      {"macro 06", Codewords().Put({237}).Ascii("cd"), false, "[)>\x1E" "06\x1D" "cd\x1E\x04", "]d1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ignoreEci = c.ignoreEci;
    // A refused stream ends the whole test here, since the label checks below would have no result
    // to look at.
    ASSERT_EQ(Run(c.stream), 1);
    EXPECT_EQ(Text(), c.text);
    EXPECT_STREQ(label->identifier.aim, c.aim);
    EXPECT_EQ(label->identifier.symbology, SYMBOLOGY_DATA_MATRIX);
    EXPECT_EQ(label->identifier.codeId, 't');
    EXPECT_EQ(label->structuredAppend.present, 0);
  }
}

TEST_F(DmConversion, StructuredAppendAndReaderProgramming) {
  // In 0x21 the upper four bits give position 2 and the lower four give the total as 17 - 1 = 16.
  // The next two codewords form the id, 1 * 256 + 2 = 258.
  ASSERT_EQ(Run(Codewords().Put({233, 0x21, 1, 2}).Ascii("x")), 1);
  EXPECT_EQ(Text(), "x");
  EXPECT_EQ(label->structuredAppend.present, 1);
  EXPECT_EQ(label->structuredAppend.id, 258);
  EXPECT_EQ(label->structuredAppend.total, 16);
  EXPECT_EQ(label->structuredAppend.position, 2);

  // Runs on the label that has just held structured append data, so the last check proves that
  // Start clears it.
  ASSERT_EQ(Run(Codewords().Put({234}).Ascii("P1")), 1);
  EXPECT_EQ(Text(), "P1");
  EXPECT_EQ(label->identifier.modifier & (1u << 14), 1u << 14);
  EXPECT_EQ(label->structuredAppend.present, 0);  // nothing left from the call before
}

TEST_F(DmConversion, InvalidStreamsGiveNoLabel) {
  struct Case {
    const char* name;
    Codewords stream;
  };
  // Each stream breaks one rule, at a position, a value range or its end. For the ECI above six
  // digits, 15 * 64516 + 16383 + 253 * 254 + 253 = 1048638, which exceeds 999999.
  const Case cases[] = {
      {"reader programming later", Codewords().Ascii("a").Put({234})},
      {"macro 05 later", Codewords().Ascii("a").Put({236})},
      {"macro 06 later", Codewords().Ascii("a").Put({237})},
      {"upper shift at the end", Codewords().Ascii("a").Put({235})},
      {"structured append cut short", Codewords().Put({233, 0x21, 1})},
      {"C40 value 40", Codewords().Put({230}).Triple(40, 0, 0)},
      {"C40 shift 2 value 28", Codewords().Put({230}).Triple(1, 28, 3)},
      {"C40 shift 3 value 32", Codewords().Put({230}).Triple(2, 32, 3)},
      {"X12 value 40", Codewords().Put({238}).Triple(40, 0, 0)},
      {"ECI first codeword 0", Codewords().Put({241, 0})},
      {"ECI first codeword 208", Codewords().Put({241, 208, 1, 1})},
      {"ECI without its number", Codewords().Put({241})},
      {"ECI continuation missing", Codewords().Put({241, 192, 1})},
      {"ECI above six digits", Codewords().Put({241, 207, 254, 254})},
      {"Base 256 length without data", Codewords().Put({231}).Randomized(5)},
      {"Base 256 without length", Codewords().Put({231})},
      {"Base 256 long length cut", Codewords().Put({231}).Randomized(250)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Run(c.stream), 0);
  }
}

TEST_F(DmConversion, DataBeyondTheLabelFailsInsteadOfTruncating) {
  Codewords fits;
  // Each x takes one codeword and yields one character, so this stream fills the label exactly and
  // one more character must be refused.
  for (unsigned i = 0; i < DecodedLabel::kDataCapacity; ++i) fits.Ascii("x");
  EXPECT_EQ(Run(fits), 1);
  EXPECT_EQ(label->DataLength(), DecodedLabel::kDataCapacity);
  Codewords over = fits;
  over.Ascii("y");
  EXPECT_EQ(Run(over), 0);
  // The doubling of earlier backslashes checks its room first.
  Codewords doubling;
  // The 5000 backslashes fit as they stand, but an ECI doubles them to 10000 characters, before
  // its own escape is added.
  for (unsigned i = 0; i < 5000; ++i) doubling.Ascii("\\");
  doubling.Put({241, 4});
  EXPECT_EQ(Run(doubling), 0);
  // With ECIs ignored nothing is doubled, so the very same stream converts.
  ignoreEci = true;
  EXPECT_EQ(Run(doubling), 1);
}

TEST(Base256, UnrandomizingInvertsTheEncoder) {
  // Positions count from 1 and reach 1592, past the 1558 data codewords of the largest size.
  for (unsigned position = 1; position < 1600; position += 37) {
    for (unsigned value = 0; value < 256; ++value) {
      // The offset depends on the position and lies in 1 to 255, so the sum may pass 255 and is
      // then reduced by 256. At position 1 the offset is 150: value 200 gives 350, stored as 94,
      // and undoing it gives 94 - 150 + 256 = 200.
      const unsigned t = value + (149 * position) % 255 + 1;
      EXPECT_EQ(DataStreamConversionForECC200::UnRandomizing255State(t <= 255 ? t : t - 256, position), value);
    }
  }
}

}  // namespace
}  // namespace data_matrix_conversion_test
}  // namespace DEC2DZarn
