// ECC 200 codeword layer on zint's module matrices: placement, reading, block correction and
// conversion back to the input for every size, plus the mirrored reading.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>
#include <string>

#include "dm_symbols.h"
#include "matrix/data_matrix_codeword.h"
#include "matrix/data_matrix_conversion.h"

namespace DEC2DZarn {
namespace {

// Takes zint symbols through the reader's codeword layer and checks each stage against what was
// encoded. Read maps the module matrix, places the codewords, collects them into the stream and
// corrects them there; Convert then turns the data part of that same stream into label text. The
// tables, stream and label are shared by both and overwritten by the next call, so Convert has to
// follow a successful Read of the same version. Some tests go around Convert to damage the stream
// by hand and call CorrectErrors again, or look at the placement alone.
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
    // The setting is given the member's address. ignoreEci is declared before conversion, so it is
    // destroyed after it.
    settings.ignoreEci = SettingRef::Constant(&ignoreEci);
    conversion.reset(new DataStreamConversionForECC200(settings));
  }

  // Places, reads and corrects; false when a block is beyond correction.
  bool Read(const dmtest::Matrix& m, const DataMatrixVersion& v, bool mirrored, unsigned& corrected) {
    tables.LoadMapping(m, v);
    ECC200 placement;
    // Placement fills the sequence table that CalcDataStream uses to find each codeword's modules,
    // so it has to come first.
    if (!placement.Start(v.mappingHeight, v.mappingWidth, tables.sequence)) return false;
    reader->CalcDataStream(v, tables.mapping, tables.sequence, mirrored, *stream);
    return reader->CorrectErrors(v, *stream, corrected);
  }
  std::string Convert(const DataMatrixVersion& v) {
    // The check words follow the data in the stream; this length keeps them out of the view that
    // is converted.
    stream->length = v.dataCodewords;
    if (conversion->Start(stream->View(), *label) != 1) return "<refused>";
    // Built from pointer and length, so the zero byte in the Base 256 row does not cut the text
    // short.
    return std::string(label->data, label->DataLength());
  }
};

TEST_F(Codeword, EverySizeFromZintReadsBackItsInput) {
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
    // This makes 2n - 1 digits for n data codewords, which fill the symbol exactly. For n = 3
    // there are five digits, with option 1 18529: two pairs and a single digit, one codeword each.
    for (unsigned i = 0; i + 1 < 2 * v->dataCodewords; ++i) data.push_back(static_cast<char>('0' + (i * 7 + option) % 10));
    const dmtest::Matrix m = dmtest::Encode(data, option);
    ASSERT_TRUE(m.ok);
    // Starts at a value the test does not expect, so a reader that leaves the count unset is
    // noticed.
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
  // The GS1 text loses its brackets, and a 0x1D stands after a variable-length field only when
  // another field follows: after AB12, but not after AB-123 at the end. With an ECI the text gains
  // a six-digit prefix and its backslashes are doubled. Some literals are split in two because a
  // hex escape would otherwise swallow the digits or letters after it.
  const Case cases[] = {
      {"C40", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", DATA_MODE, 0, 0, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", "]d1"},
      {"Text", "abcdefghijklmnopqrstuvwxyz abcdefghij", DATA_MODE, 0, 0, "abcdefghijklmnopqrstuvwxyz abcdefghij", "]d1"},
      {"X12", "ABC*DEF>GHI\rJKL*MNO>PQR\rSTU*", DATA_MODE | ESCAPE_MODE, 0, 0, "ABC*DEF>GHI\rJKL*MNO>PQR\rSTU*", "]d1"},
      {"EDIFACT", "ABC.DEF/GHI:JKL;MNO<PQR=STU?VWX@", DATA_MODE, 0, 0, "ABC.DEF/GHI:JKL;MNO<PQR=STU?VWX@", "]d1"},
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
    // Bit 14 of the modifier is expected on the reader programming row alone; its text stays plain
    // SET1.
    EXPECT_EQ((label->identifier.modifier >> 14) & 1u, c.outputOptions == READER_INIT ? 1u : 0u);
  }
}

TEST_F(Codeword, PlacementFillsEveryModuleOnceBarTheUnusedCorner) {
  for (unsigned i = 0; i < 48; ++i) {
    const DataMatrixVersion& v = DataMatrixVersion::versionArray[i];
    SCOPED_TRACE(std::to_string(v.rows) + "x" + std::to_string(v.columns));
    ECC200 placement;
    ASSERT_TRUE(placement.Start(v.mappingHeight, v.mappingWidth, tables.sequence));
    std::set<int> bits;
    std::set<std::pair<unsigned, unsigned>> empty;
    for (unsigned r = 0; r < v.mappingHeight; ++r) {
      for (unsigned c = 0; c < v.mappingWidth; ++c) {
        // The sequence holds a bit number for each module, and a negative value where no codeword
        // bit belongs.
        const int e = tables.sequence.At(c, r);
        if (e < 0) {
          empty.insert({r, c});
        } else {
          EXPECT_TRUE(bits.insert(e).second) << "bit placed twice: " << e;
        }
      }
    }
    const unsigned codewords = v.dataCodewords + v.errorCodewords;
    EXPECT_EQ(bits.size(), 8 * codewords);
    // Distinct numbers from 0 up, as many as there are bits and with the last bit as the highest,
    // leave no gap. A 10 x 10 symbol has an 8 x 8 mapping and 3 + 5 codewords, so bits 0 to 63.
    EXPECT_EQ(*bits.rbegin(), static_cast<int>(8 * codewords - 1));
    const unsigned area = v.mappingWidth * v.mappingHeight;
    // 12 x 12 has a 10 x 10 mapping: 100 modules for 12 codewords, or 96 bits, which leaves four
    // over.
    if (area % 8 == 4) {  // the lower right 2 x 2 block is left to the fixed pattern
      const unsigned h = v.mappingHeight, w = v.mappingWidth;
      const std::set<std::pair<unsigned, unsigned>> corner{{h - 2, w - 2}, {h - 2, w - 1}, {h - 1, w - 2}, {h - 1, w - 1}};
      EXPECT_EQ(empty, corner);
    } else {
      EXPECT_TRUE(empty.empty());
    }
  }
  // 12 x 12 is such a size.
  ECC200 placement;
  ASSERT_TRUE(placement.Start(10, 10, tables.sequence));
  EXPECT_LT(tables.sequence.At(9, 9), 0);
  EXPECT_LT(tables.sequence.At(8, 8), 0);
}

// Errors spread over one block: corrected while twice their count fits the block's check words.
TEST_F(Codeword, ErrorsCorrectWhileTwiceTheirCountFitsTheBlock) {
  struct Case {
    int option;
    unsigned block;
  };
  // Blocks count from 0. Option 24 is tried with its first block and its last, because the last
  // two blocks hold one data codeword fewer.
  const Case cases[] = {{1, 0}, {8, 0}, {15, 1}, {21, 5}, {24, 0}, {24, 9}, {39, 0}, {48, 0}};
  // A fixed seed repeats the same damage on each run, so a failure can be reproduced.
  std::mt19937 random(7);
  for (const Case& k : cases) {
    const dmtest::Matrix probe = dmtest::Encode("1", k.option);
    const DataMatrixVersion* v = dmtest::FindVersion(probe.rows, probe.columns);
    ASSERT_NE(v, nullptr);
    std::string data;
    for (unsigned i = 0; i < v->dataCodewords; ++i) data.push_back(static_cast<char>('A' + i % 26));
    const dmtest::Matrix m = dmtest::Encode(data, k.option);
    ASSERT_TRUE(m.ok);
    unsigned corrected = 0;
    ASSERT_TRUE(Read(m, *v, false, corrected));
    const std::vector<std::uint16_t> clean(stream->codewords, stream->codewords + stream->length);
    // The block's positions in the interleaved stream.
    std::vector<unsigned> positions;
    for (unsigned j = k.block; j < v->dataCodewords; j += v->blocks) positions.push_back(j);
    // Check words are assigned by their index in the whole stream and do not restart at block 0
    // after the data. With 1558 data codewords and 10 blocks, the first check word goes to block
    // 8.
    for (unsigned j = v->dataCodewords; j < v->dataCodewords + v->errorCodewords; ++j) {
      if (j % v->blocks == k.block) positions.push_back(j);
    }
    const unsigned ec = v->errorCodewords / v->blocks;
    // One count at the limit and one past it. With 5 check words, 2 errors need 4 and are
    // corrected; 3 would need 6 and must be refused.
    for (unsigned t : {ec / 2, ec / 2 + 1}) {
      SCOPED_TRACE(std::to_string(k.option) + " t=" + std::to_string(t));
      // Both the codewords and the length are put back, so the second round does not start from
      // what the first one left behind.
      std::copy(clean.begin(), clean.end(), stream->codewords);
      stream->length = static_cast<unsigned>(clean.size());
      std::vector<unsigned> shuffled = positions;
      std::shuffle(shuffled.begin(), shuffled.end(), random);
      // The mask is 1 to 255, so it changes the codeword and stays within eight bits. The shuffled
      // positions are distinct, which makes the number of errors exactly t.
      for (unsigned i = 0; i < t; ++i) stream->codewords[shuffled[i]] ^= static_cast<std::uint16_t>(1 + random() % 255);
      const bool ok = reader->CorrectErrors(*v, *stream, corrected);
      if (2 * t <= ec) {
        ASSERT_TRUE(ok);
        EXPECT_EQ(corrected, t);
        EXPECT_TRUE(std::equal(clean.begin(), clean.end(), stream->codewords));
      } else {
        EXPECT_FALSE(ok);
      }
    }
  }
}

TEST_F(Codeword, LargestSizeInterleavesTenBlocks) {
  const DataMatrixVersion& v = DataMatrixVersion::versionArray[23];
  ASSERT_EQ(v.rows, 144u);
  const dmtest::Matrix m = dmtest::Encode(std::string(1556, 'x'), 24);
  ASSERT_TRUE(m.ok);
  // Block 7 runs through the last data codeword (1557): eight blocks of 156, two of 155, 62 check
  // words each, so 31 errors on its data are the most it takes. Its check words continue the
  // interleave: the first check word (1558) belongs to block 8, as zint writes it.
  for (unsigned hits : {31u, 32u}) {
    unsigned corrected = 0;
    // Reading again refills the stream, so the 32 errors are not added to the 31 of the round
    // before.
    ASSERT_TRUE(Read(m, v, false, corrected));
    // Steps of 10 stay within block 7: 1557, 1547 and so on to 1257 for the 31st hit, then 1247
    // for the one too many.
    for (unsigned n = 0; n < hits; ++n) stream->codewords[1557 - 10 * n] ^= 0x5A;
    EXPECT_EQ(reader->CorrectErrors(v, *stream, corrected), hits == 31);
    if (hits == 31) {
      EXPECT_EQ(corrected, 31u);
    }
  }
}

TEST_F(Codeword, MirroredSquareReadsThroughTheReflectedReading) {
  for (int option : {1, 2, 8, 10, 16}) {
    SCOPED_TRACE(option);
    const dmtest::Matrix m = dmtest::Encode("M2468", option);
    ASSERT_TRUE(m.ok);
    const DataMatrixVersion* v = dmtest::FindVersion(m.rows, m.columns);
    ASSERT_NE(v, nullptr);
    const dmtest::Matrix mirror = dmtest::AntiDiagonalMirror(m);
    unsigned corrected = 0;
    // The plain reading has to fail first; otherwise the mirrored success below would not show
    // that the flag makes the difference.
    EXPECT_FALSE(Read(mirror, *v, false, corrected));
    ASSERT_TRUE(Read(mirror, *v, true, corrected));
    EXPECT_EQ(Convert(*v), "M2468");
  }
}

}  // namespace
}  // namespace DEC2DZarn
