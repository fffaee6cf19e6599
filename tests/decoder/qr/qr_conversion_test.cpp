// Data-stream conversion on hand-made bit streams: modes, ECI escapes, FNC1, structured append,
// the fixed-length check and the bounds of the label's data.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include "qr/qr_conversion.h"
#include "qr_symbols.h"

namespace DEC2DZarn {
namespace qr_conversion_test {
namespace {

using qrtest::BitWriter;

// Feeds bit streams built by hand or at random to the QR data-stream converter and checks the
// return value, the text and the identifiers written to a label. Each test goes through Run, which
// makes a new converter but writes to the fixture's one label, so within a test the expectations
// hold only if a run replaces what the run before it left there. GoogleTest builds a new fixture
// for each test, so changed settings do not carry over. The tests go from accepted streams through
// rejected ones to the label's capacity and random input.
struct Conversion : ::testing::Test {
  // No listed lengths and a range of 0 to 65535, so the length check stays out of the way until a
  // test narrows it.
  FixedLengthNode length{0, {}, 0, 0xFFFF};
  bool ignoreEci = false;
  QRSettings settings{};
  std::unique_ptr<DecodedLabel> label{new DecodedLabel()};

  // The settings refer to the fixture's own members, so a test that changes length or ignoreEci
  // affects its next Run without rebuilding anything.
  Conversion() {
    settings.fixedLength = SettingRef::Constant(&length);
    settings.ignoreEci = SettingRef::Constant(&ignoreEci);
  }
  // The array borrows the writer's words instead of owning them, so the stream must outlive the
  // call. The const_cast is there only because the array takes a non-const pointer.
  int Run(QRModel model, unsigned version, const BitWriter& w) {
    DataStreamConversionForQRCode c(settings);
    return c.Start(model, version,
                   VirtualArray<std::uint16_t>{const_cast<std::uint16_t*>(w.words.data()),
                                               static_cast<unsigned>(w.words.size())},
                   *label);
  }
  // The explicit length keeps a zero byte in the data from cutting the text short.
  std::string Text() const { return std::string(label->data, label->DataLength()); }
};

TEST_F(Conversion, SegmentsGiveTheReadersOutputConventions) {
  struct Case {
    const char* name;
    BitWriter stream;
    bool ignoreEci;
    QRModel model;
    unsigned version;
    std::string text;
    const char* aim;
  };
  // Values are packed as the encoder would pack them. Alphanumeric pairs are first * 45 + second,
  // so 10 * 45 + 11 gives "AB". The indicator 165 is 100 plus the code of "A". Hanzi D6D0 is row
  // D6 - A6 = 0x30 and column D0 - A1 = 0x2F, joined as row * 0x60 + column. Kanji 0x1AAA is 35 *
  // 0xC0 + 0x6A, and 0x236A + 0xC140 = 0xE4AA. In the first case the backslash before the ECI is
  // doubled too, so the rule also reaches back over text already written.
  const Case cases[] = {
      {"backslashes doubled once ECI appears",
       BitWriter().Put(4, 4).Put(3, 8).Bytes("a\\b").Put(7, 4).Put(3, 8).Put(4, 4).Put(1, 8).Bytes("\\").Put(0, 4),
       false, QRModel::kModel2, 1, std::string("a\\\\b\\000003\\\\"), "]Q2"},
      {"ECI ignored",
       BitWriter().Put(4, 4).Put(3, 8).Bytes("a\\b").Put(7, 4).Put(3, 8).Put(4, 4).Put(1, 8).Bytes("\\").Put(0, 4),
       true, QRModel::kModel2, 1, "a\\b\\", "]Q1"},
      {"two-byte ECI designator", BitWriter().Put(7, 4).Put(0x80 | 0x3F, 8).Put(0xFF, 8).Put(0, 4), false,
       QRModel::kModel2, 1, "\\016383", "]Q2"},
      {"FNC1 first: % is GS, %% is %",
       BitWriter().Put(5, 4).Put(2, 4).Put(7, 9).Put(0 * 45 + 1, 11).Put(38 * 45 + 38, 11).Put(10 * 45 + 38, 11)
           .Put(11, 6).Put(0, 4),
       false, QRModel::kModel2, 1, "01%A\x1D" "B", "]Q3"},
      // A byte-mode FNC1 is GS itself; the "%%" after it is a "%" of its own.
      {"FNC1 first: a GS in byte mode stays before an alphanumeric %%",
       BitWriter().Put(5, 4).Put(4, 4).Put(2, 8).Bytes("a\x1D").Put(2, 4).Put(3, 9).Put(38 * 45 + 38, 11).Put(10, 6)
           .Put(0, 4),
       false, QRModel::kModel2, 1, "a\x1D%A", "]Q3"},
      {"FNC1 second with a two-digit indicator", BitWriter().Put(9, 4).Put(37, 8).Put(4, 4).Put(1, 8).Bytes("x"),
       false, QRModel::kModel2, 1, "37x", "]Q5"},
      {"FNC1 second with a letter indicator", BitWriter().Put(9, 4).Put(165, 8).Put(0, 4), false, QRModel::kModel2, 1,
       "A", "]Q5"},
      {"numeric count 0 ends the data", BitWriter().Put(1, 4).Put(2, 10).Put(12, 7).Put(1, 4).Put(0, 10).Put(4, 4)
           .Put(1, 8).Bytes("z"),
       false, QRModel::kModel2, 1, "12", "]Q1"},
      {"numeric groups above 999 write their last digits", BitWriter().Put(1, 4).Put(6, 10).Put(1023, 10).Put(127, 10),
       false, QRModel::kModel2, 1, "023127", "]Q1"},
      // GB 2312 rows A1-AA count from 0, rows B0-F7 from 10: "、" (A1A2), "中" (D6D0), "文" (CEC4)
      {"Hanzi GB 2312", BitWriter().Put(13, 4).Put(1, 4).Put(3, 8).Put(1, 13).Put(0x30 * 0x60 + 0x2F, 13)
           .Put(0x28 * 0x60 + 0x23, 13).Put(0, 4),
       false, QRModel::kModel2, 1, "\xA1\xA2\xD6\xD0\xCE\xC4", "]Q1"},
      {"Hanzi after an ECI", BitWriter().Put(7, 4).Put(29, 8).Put(13, 4).Put(1, 4).Put(1, 10).Put(0x09 * 0x60 + 0x5D, 13)
           .Put(0, 4),
       false, QRModel::kModel2, 10, "\\000029\xAA\xFE", "]Q2"},
      {"version 10 counts are wider", BitWriter().Put(4, 4).Put(2, 16).Bytes("hi").Put(0, 4), false, QRModel::kModel2,
       10, "hi", "]Q1"},
      {"Model 1 skips four bits and says so", BitWriter().Put(0, 4).Put(4, 4).Put(2, 8).Bytes("m1").Put(0, 4), false,
       QRModel::kModel1, 1, "m1", "]Q0"},
      {"M1 reads numeric only", BitWriter().Put(3, 3).Put(123, 10).Put(0, 3), false, QRModel::kMicro, 1, "123", "]Q1"},
      {"M2 mode 1 is alphanumeric with three count bits", BitWriter().Put(1, 1).Put(2, 3).Put(10 * 45 + 11, 11)
           .Put(0, 5),
       false, QRModel::kMicro, 2, "AB", "]Q1"},
      {"M4 byte", BitWriter().Put(2, 3).Put(2, 5).Bytes("Mq").Put(0, 9), false, QRModel::kMicro, 4, "Mq", "]Q1"},
      {"kanji", BitWriter().Put(8, 4).Put(1, 8).Put(0x1AAA, 13).Put(0, 4), false, QRModel::kModel2, 1,
       "\xE4\xAA", "]Q1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ignoreEci = c.ignoreEci;
    // A failed run ends the whole test here, because the label checks below mean something only
    // after a success.
    ASSERT_EQ(Run(c.model, c.version, c.stream), 1);
    EXPECT_EQ(Text(), c.text);
    // The last digit follows the stream: 0 for Model 1, 2 once an ECI is reported, 3 and 5 for
    // FNC1 in first and second position, otherwise 1. An ignored ECI therefore falls back to 1.
    EXPECT_STREQ(label->identifier.aim, c.aim);
    EXPECT_EQ(label->identifier.codeId, c.model == QRModel::kMicro ? 'j' : 'u');
  }
}

TEST_F(Conversion, TruncatedOrForbiddenStreamsFail) {
  struct Case {
    const char* name;
    BitWriter stream;
    QRModel model;
    unsigned version;
  };
  // Some values sit just past a limit. The designator DE FFFF carries 21 bits, 0x1EFFFF = 2031615,
  // above 999999. The largest alphanumeric pair is 44 * 45 + 44 = 2024, so 2047 has no characters.
  // Hanzi columns count from 0, so 93 is the last and 94 must fail.
  const Case cases[] = {
      {"byte count beyond the data", BitWriter().Put(4, 4).Put(5, 8).Bytes("ab"), QRModel::kModel2, 1},
      {"Model 2 numeric count cut", BitWriter().Put(1, 4).Put(0, 4), QRModel::kModel2, 1},
      {"ECI designator cut", BitWriter().Put(7, 4).Put(0xC0, 8), QRModel::kModel2, 1},
      {"ECI above six digits", BitWriter().Put(7, 4).Put(0xDE, 8).Put(0xFFFF, 16).Put(0, 4), QRModel::kModel2, 1},
      {"structured append cut", BitWriter().Put(3, 4).Put(0x34, 8), QRModel::kModel2, 1},
      {"application indicator cut", BitWriter().Put(9, 4).Put(1, 4), QRModel::kModel2, 1},
      {"Micro mode 4", BitWriter().Put(4, 3).Put(0, 13), QRModel::kMicro, 4},
      {"alphanumeric value out of range", BitWriter().Put(2, 4).Put(2, 9).Put(2047, 11), QRModel::kModel2, 1},
      {"Hanzi subset other than GB 2312", BitWriter().Put(13, 4).Put(2, 4).Put(1, 8).Put(1, 13), QRModel::kModel2, 1},
      {"Hanzi column past a row's 94", BitWriter().Put(13, 4).Put(1, 4).Put(1, 8).Put(94, 13), QRModel::kModel2, 1},
      {"Hanzi characters cut", BitWriter().Put(13, 4).Put(1, 4).Put(2, 8).Put(1, 13), QRModel::kModel2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Run(c.model, c.version, c.stream), 0);
  }
}

// A reserved mode leaves the bits after it unreadable: the symbol fails rather than reading them as
// other segments.
TEST_F(Conversion, ReservedModesFailTheSymbol) {
  // A readable "k" comes before the reserved mode and a readable "z" after it, so a converter that
  // stopped quietly or skipped the mode would return 1 and be caught.
  for (std::uint32_t mode : {6u, 10u, 11u, 12u, 14u, 15u}) {
    SCOPED_TRACE(mode);
    EXPECT_EQ(Run(QRModel::kModel2, 1, BitWriter().Put(4, 4).Put(1, 8).Bytes("k").Put(mode, 4).Put(4, 4).Put(1, 8)
                                           .Bytes("z").Put(0, 4)),
              0);
  }
}

TEST_F(Conversion, StructuredAppendAndTheFixedLengthSetting) {
  ASSERT_EQ(Run(QRModel::kModel2, 1, BitWriter().Put(3, 4).Put(3, 4).Put(4, 4).Put(0x5A, 8).Put(4, 4).Put(1, 8)
                                         .Bytes("s").Put(0, 4)),
            1);
  EXPECT_EQ(label->structuredAppend.present, 1);
  EXPECT_EQ(label->structuredAppend.id, 0x5A);
  // The stream holds the total less one: the 4 written above means five symbols. The position is
  // reported as written, counting from 0.
  EXPECT_EQ(label->structuredAppend.total, 5);
  EXPECT_EQ(label->structuredAppend.position, 3);

  const BitWriter empty = BitWriter().Put(0, 4);
  length.min = 1;
  // The terminator alone gives empty data, which is shorter than the minimum of 1. With the
  // minimum back at 0 the same stream succeeds with length 0.
  EXPECT_EQ(Run(QRModel::kModel2, 1, empty), 0);
  length.min = 0;
  EXPECT_EQ(Run(QRModel::kModel2, 1, empty), 1);
  EXPECT_EQ(label->DataLength(), 0u);
  // Listed lengths replace the range.
  length.count = 2;
  length.fix[0] = 3;
  length.fix[1] = 5;
  EXPECT_EQ(Run(QRModel::kModel2, 1, BitWriter().Put(4, 4).Put(3, 8).Bytes("abc")), 1);
  // Four bytes still lie inside the range of 0 to 65535, so only the list of 3 and 5 can reject
  // them.
  EXPECT_EQ(Run(QRModel::kModel2, 1, BitWriter().Put(4, 4).Put(4, 8).Bytes("abcd")), 0);
}

TEST_F(Conversion, OutputThatWouldOutgrowTheLabelFailsWhole) {
  // ECI designators write seven bytes for twelve bits: 1,200 of them overflow 8,192 bytes.
  BitWriter many;
  // The 1,200 designators would need 8,400 bytes; 1,170 of them already fill 8,190.
  for (int i = 0; i < 1200; ++i) many.Put(7, 4).Put(26, 8);
  EXPECT_EQ(Run(QRModel::kModel2, 40, many), 0);
  // The length must stay within bounds after a failure too, since callers can still read the
  // label.
  EXPECT_LE(label->DataLength(), DecodedLabel::kDataCapacity);
  // Doubling backslashes near the end of the data is refused before anything moves.
  BitWriter slashes;
  // Three segments of 2,730 backslashes make 8,190 bytes, which fit. The ECI comes last, so
  // doubling is asked for when the data is almost full and would need 16,380 bytes.
  for (int i = 0; i < 3; ++i) slashes.Put(4, 4).Put(2730, 16).Bytes(std::string(2730, '\\'));
  slashes.Put(7, 4).Put(3, 8);
  EXPECT_EQ(Run(QRModel::kModel2, 40, slashes), 0);
  EXPECT_LE(label->DataLength(), DecodedLabel::kDataCapacity);
  // With the designators ignored the same stream fits.
  ignoreEci = true;
  EXPECT_EQ(Run(QRModel::kModel2, 40, slashes), 1);
  // An ignored designator writes nothing and leaves the backslashes single, so the length is
  // exactly 3 * 2730.
  EXPECT_EQ(label->DataLength(), 8190u);
}

TEST_F(Conversion, RandomStreamsNeverOverrunTheLabel) {
  // The fixed seed repeats the same streams on each run, so a failure can be reproduced.
  std::mt19937 rng(3);
  for (int i = 0; i < 3000; ++i) {
    BitWriter w;
    // The count runs from 0 to 399, so empty streams are tried as well.
    const unsigned words = rng() % 400;
    for (unsigned k = 0; k < words; ++k) w.Put(rng() & 0xFF, 8);
    const QRModel model = static_cast<QRModel>(i % 3);
    // Versions stay within what each model defines: 1 to 4 for Micro, 1 to 14 for Model 1 and 1 to
    // 40 for Model 2.
    const unsigned version = model == QRModel::kMicro ? 1 + rng() % 4 : 1 + rng() % (model == QRModel::kModel1 ? 14 : 40);
    // This flips every four trials while the model changes on each one, so within 24 trials each
    // model meets both settings.
    ignoreEci = (i & 4) != 0;
    const int result = Run(model, version, w);
    // Checked before failed runs are skipped, because a rejected stream must not overrun the label
    // either.
    EXPECT_LE(label->DataLength(), DecodedLabel::kDataCapacity);
    if (result == 0) continue;
    EXPECT_EQ(label->identifier.symbology, model == QRModel::kMicro ? 34u : 33u);
  }
}

}  // namespace
}  // namespace qr_conversion_test
}  // namespace DEC2DZarn
