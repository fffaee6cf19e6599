// ECC 200 codeword layer on zint's module matrices: every size and every encodation placed, read,
// corrected and converted back to the input, and the mirrored reading.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>
#include <string>

#include "dm_symbols.h"
#include "datamatrix/data_matrix_codeword.h"
#include "datamatrix/data_matrix_conversion.h"

namespace DEC2DZarn {
namespace data_matrix_zint_test {
namespace {

// Takes zint's module matrices through the ECC 200 chain and compares the converted text with the
// input. Read strips the finder and clock modules, lays out the codeword order, collects the
// codewords and corrects them in the shared stream; Convert then turns that same stream into label
// text, so it is only meaningful after a Read that returned true. The tests cover the fixed sizes,
// one row per encodation or function codeword, random mixtures of encodations, and mirrored
// squares.
struct Codeword : ::testing::Test {
  dmtest::Tables tables;
  std::unique_ptr<DataStreamForDataMatrix> stream{new DataStreamForDataMatrix()};
  std::unique_ptr<DataMatrixCodewordReader> reader{new DataMatrixCodewordReader()};
  FixedLengthNode length{0, {}, 0, 0xFFFF};
  bool ignoreEci = false;
  DataMatrixSettings settings{};
  std::unique_ptr<DataStreamConversionForECC200> conversion;
  std::unique_ptr<DecodedLabel> label{new DecodedLabel()};

  Codeword() {
    // Bound by address to the fixture's flag, and before the converter is built from these
    // settings.
    settings.ignoreEci = SettingRef::Constant(&ignoreEci);
    conversion.reset(new DataStreamConversionForECC200(settings));
  }

  // Places, reads and corrects; false when a block is beyond correction.
  bool Read(const dmtest::Matrix& m, const DataMatrixVersion& v, bool mirrored, unsigned& corrected) {
    tables.LoadMapping(m, v);
    ECC200 placement;
    // Height comes before width here, the other way round from the mapping table. The order is
    // kept in the shared tables, so it is still there for the next step once the local placement
    // object is gone.
    if (!placement.Start(v.mappingHeight, v.mappingWidth, tables.sequence)) return false;
    reader->CalcDataStream(v, tables.mapping, tables.sequence, mirrored, *stream);
    return reader->CorrectErrors(v, *stream, corrected);
  }
  std::string Convert(const DataMatrixVersion& v) {
    // Cuts the stream to its data codewords; the check codewords behind them must not be converted
    // as text.
    stream->length = v.dataCodewords;
    if (conversion->Start(stream->View(), *label) != 1) return "<refused>";
    // Built with an explicit length because Base 256 data may contain zero bytes.
    return std::string(label->data, label->DataLength());
  }
};

TEST_F(Codeword, EverySizeFromZintReadsBackItsInput) {
  // FindVersion returns pointers into one static array, so two options that gave the same size
  // would collapse into one entry and the final count would fall short.
  std::set<const DataMatrixVersion*> seen;
  for (int option = 1; option <= 48; ++option) {
    SCOPED_TRACE(option);
    // Probe the size, then fill it with digit pairs and one odd digit.
    const dmtest::Matrix probe = dmtest::Encode("1", option);
    ASSERT_TRUE(probe.ok);
    const DataMatrixVersion* v = dmtest::FindVersion(probe.rows, probe.columns);
    ASSERT_NE(v, nullptr) << probe.rows << "x" << probe.columns;
    seen.insert(v);
    std::string data;
    // Writes 2n - 1 digits for n data codewords: n - 1 pairs and a single digit, one codeword
    // each, which leaves no padding. With 3 data codewords and option 1 the data is "18529": 18,
    // 52 and 9.
    for (unsigned i = 0; i + 1 < 2 * v->dataCodewords; ++i) data.push_back(static_cast<char>('0' + (i * 7 + option) % 10));
    const dmtest::Matrix m = dmtest::Encode(data, option);
    ASSERT_TRUE(m.ok);
    // Starts at a value other than the expected 0, so a count that was not written is noticed.
    unsigned corrected = 99;
    ASSERT_TRUE(Read(m, *v, false, corrected));
    EXPECT_EQ(corrected, 0u);
    EXPECT_EQ(Convert(*v), data);
    EXPECT_STREQ(label->identifier.aim, "]d1");
  }
  EXPECT_EQ(seen.size(), 48u);  // 24 square, 6 rectangular and 18 extension sizes, all distinct
}

// zint picks the encodation from the input; each row forces one (or a function codeword).
TEST_F(Codeword, ZintEncodationsConvertBack) {
  struct Case {
    const char* name;
    std::string input;
    int inputMode;
    int eci;
    int outputOptions;
    std::string text;
    const char* aim;
  };
  // The text equals the input except in two kinds of row. GS1 loses its brackets and gets 0x1D
  // after a variable-length field that another follows; ECI puts a backslash and six digits in
  // front and doubles the backslashes of the data. Literals are split after some hex escapes
  // because a following digit or "b" would be taken into the escape.
  const Case cases[] = {
      {"C40", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", DATA_MODE, 0, 0, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", "]d1"},
      {"Text", "abcdefghijklmnopqrstuvwxyz abcdefghij", DATA_MODE, 0, 0, "abcdefghijklmnopqrstuvwxyz abcdefghij", "]d1"},
      {"X12", "ABC*DEF>GHI\rJKL*MNO>PQR\rSTU*", DATA_MODE | ESCAPE_MODE, 0, 0, "ABC*DEF>GHI\rJKL*MNO>PQR\rSTU*", "]d1"},
      {"EDIFACT", "ABC.DEF/GHI:JKL;MNO<PQR=STU?VWX@", DATA_MODE, 0, 0, "ABC.DEF/GHI:JKL;MNO<PQR=STU?VWX@", "]d1"},
      // zint ends EDIFACT without an unlatch where two codewords are left: "{" and pad (124, 129).
      {"EDIFACT ended by the last two codewords", "ABCD.EFGH{", DATA_MODE, 0, 0, "ABCD.EFGH{", "]d1"},
      {"EDIFACT from the first codeword ended by the last two", "A.B.C.D.E/F/{", DATA_MODE, 0, 0, "A.B.C.D.E/F/{", "]d1"},
      {"Base 256", std::string("\x01\x02\xF0\xF1\xF2\xF3\xF4\xF5\xF6\xF7\xA0\x00\x7F", 13), DATA_MODE, 0, 0,
       std::string("\x01\x02\xF0\xF1\xF2\xF3\xF4\xF5\xF6\xF7\xA0\x00\x7F", 13), "]d1"},
      {"upper shift", "a\xE9" "b", DATA_MODE, 0, 0, "a\xE9" "b", "]d1"},
      {"GS1", "[01]09501101530003[10]AB-123", GS1_MODE, 0, 0, "010950110153000310AB-123", "]d2"},
      {"GS1 with a separator", "[10]AB12[21]XY", GS1_MODE, 0, 0, "10AB12\x1D" "21XY", "]d2"},
      {"ECI 26", "back\\slash", DATA_MODE, 26, 0, "\\000026back\\\\slash", "]d4"},
      {"macro 05", "[)>\x1E" "05\x1D" "AB12\x1E\x04", DATA_MODE, 0, 0, "[)>\x1E" "05\x1D" "AB12\x1E\x04", "]d1"},
      {"reader programming", "SET1", DATA_MODE, 0, READER_INIT, "SET1", "]d1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const dmtest::Matrix m = dmtest::Encode(c.input, 0, c.inputMode, c.eci, c.outputOptions);
    ASSERT_TRUE(m.ok);
    const DataMatrixVersion* v = dmtest::FindVersion(m.rows, m.columns);
    ASSERT_NE(v, nullptr);
    unsigned corrected = 0;
    ASSERT_TRUE(Read(m, *v, false, corrected));
    EXPECT_EQ(Convert(*v), c.text);
    EXPECT_STREQ(label->identifier.aim, c.aim);
    // Bit 14 of the modifier marks reader programming and must stay clear in the other rows.
    EXPECT_EQ((label->identifier.modifier >> 14) & 1u, c.outputOptions == READER_INIT ? 1u : 0u);
  }
}

// Runs that each encodation takes best, so that zint changes encodation often and ends the data in
// each of them at every distance from the symbol's end.
std::string RandomRuns(std::mt19937& rng) {
  static const char* const kSets[] = {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ", "abcdefghijklmnopqrstuvwxyz0123456789 ",
                                      "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 *>\r",
                                      "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .,:;/<=>?@[]^_!\"#$%&'()*+-",
                                      "{|}~`\\\x01\x1D\x7F", "0123456789"};
  std::string s;
  const unsigned runs = 1 + rng() % 6;
  for (unsigned r = 0; r < runs; ++r) {
    // Kinds 0 to 5 pick a set above; 6 has no set and gives bytes 0x80 to 0xFF.
    const unsigned kind = rng() % 7;
    const unsigned length = 1 + rng() % 14;
    for (unsigned i = 0; i < length; ++i) {
      if (kind == 6) {
        s.push_back(static_cast<char>(0x80 + rng() % 128));
      } else {
        const std::string set = kSets[kind];
        s.push_back(set[rng() % set.size()]);
      }
    }
  }
  return s;
}

TEST_F(Codeword, RandomEncodationChangesConvertBack) {
  std::mt19937 rng(20261216);
  for (int i = 0; i < 1500; ++i) {
    const std::string data = RandomRuns(rng);
    SCOPED_TRACE(::testing::PrintToString(data));
    const dmtest::Matrix m = dmtest::Encode(data);
    ASSERT_TRUE(m.ok);
    const DataMatrixVersion* v = dmtest::FindVersion(m.rows, m.columns);
    ASSERT_NE(v, nullptr);
    unsigned corrected = 0;
    ASSERT_TRUE(Read(m, *v, false, corrected));
    ASSERT_EQ(Convert(*v), data);
  }
}

TEST_F(Codeword, MirroredSquareReadsThroughTheReflectedReading) {
  // All five are square sizes, so the mirrored matrix keeps its dimensions and the same version
  // entry fits. "M2468" needs three codewords (M, 24, 68), which the smallest size just holds.
  for (int option : {1, 2, 8, 10, 16}) {
    SCOPED_TRACE(option);
    const dmtest::Matrix m = dmtest::Encode("M2468", option);
    ASSERT_TRUE(m.ok);
    const DataMatrixVersion* v = dmtest::FindVersion(m.rows, m.columns);
    ASSERT_NE(v, nullptr);
    const dmtest::Matrix mirror = dmtest::AntiDiagonalMirror(m);
    unsigned corrected = 0;
    // The L looks right after this mirroring, but the modules fall into the wrong codewords, more
    // than correction can repair. The second Read loads the mapping afresh, so this failure leaves
    // nothing behind for it.
    EXPECT_FALSE(Read(mirror, *v, false, corrected));
    ASSERT_TRUE(Read(mirror, *v, true, corrected));
    EXPECT_EQ(Convert(*v), "M2468");
  }
}

}  // namespace
}  // namespace data_matrix_zint_test
}  // namespace DEC2DZarn
