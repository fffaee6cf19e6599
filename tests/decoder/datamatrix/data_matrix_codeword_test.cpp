// ECC 200 codeword layer without zint (it also runs on the target): the placement of every size,
// streams built by a test-side Reed-Solomon encoder placed, read back, corrected block by block
// and converted, the interleave of 144 x 144 and the mirrored reading.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "dm_codewords.h"
#include "datamatrix/data_matrix_codeword.h"
#include "datamatrix/data_matrix_conversion.h"

namespace DEC2DZarn {
namespace data_matrix_codeword_test {
namespace {

// GF(256) with x^8 + x^5 + x^3 + x^2 + 1 and check words from the roots alpha^1 .. alpha^E.
struct Encoder {
  int exp[512] = {};
  int log[256] = {};
  Encoder() {
    int x = 1;
    for (int i = 0; i < 255; ++i) {
      exp[i] = exp[i + 255] = x;
      log[x] = i;
      x <<= 1;
      if (x & 256) x ^= 301;
    }
  }
  int Mul(int a, int b) const { return a == 0 || b == 0 ? 0 : exp[log[a] + log[b]]; }
  std::vector<int> Check(const std::vector<int>& data, unsigned e) const {
    std::vector<int> g{1};
    for (unsigned i = 1; i <= e; ++i) {
      std::vector<int> next(g.size() + 1, 0);
      for (std::size_t j = 0; j < g.size(); ++j) {
        next[j] ^= g[j];
        next[j + 1] ^= Mul(g[j], exp[i]);
      }
      g = next;
    }
    std::vector<int> r(e, 0);
    for (int d : data) {
      const int f = d ^ r[0];
      for (unsigned j = 0; j + 1 < e; ++j) r[j] = r[j + 1] ^ Mul(f, g[j + 1]);
      r[e - 1] = Mul(f, g[e]);
    }
    return r;
  }
};

struct Codeword : ::testing::Test {
  dmtest::Tables tables;
  std::unique_ptr<DataStreamForDataMatrix> stream{new DataStreamForDataMatrix()};
  std::unique_ptr<DataMatrixCodewordReader> reader{new DataMatrixCodewordReader()};
  bool ignoreEci = false;
  DataMatrixSettings settings{};
  std::unique_ptr<DataStreamConversionForECC200> conversion;
  std::unique_ptr<DecodedLabel> label{new DecodedLabel()};
  Encoder encoder;

  Codeword() {
    settings.ignoreEci = SettingRef::Constant(&ignoreEci);
    conversion.reset(new DataStreamConversionForECC200(settings));
  }

  // A full stream for the size: ASCII text as data, check words interleaved as the encoders
  // write them (stream position p belongs to block p mod blocks).
  std::vector<std::uint16_t> Stream(const DataMatrixVersion& v, const std::string& text) const {
    std::vector<int> data;
    for (unsigned char c : text) data.push_back(c + 1);
    std::vector<std::uint16_t> out(v.dataCodewords + v.errorCodewords);
    for (unsigned i = 0; i < v.dataCodewords; ++i) out[i] = static_cast<std::uint16_t>(i < data.size() ? data[i] : 129);
    const unsigned perBlock = v.errorCodewords / v.blocks;
    for (unsigned b = 0; b < v.blocks; ++b) {
      std::vector<int> block;
      for (unsigned j = b; j < v.dataCodewords; j += v.blocks) block.push_back(out[j]);
      const std::vector<int> check = encoder.Check(block, perBlock);
      unsigned k = 0;
      for (unsigned p = v.dataCodewords; p < out.size(); ++p) {
        if (p % v.blocks == b) out[p] = static_cast<std::uint16_t>(check[k++]);
      }
    }
    return out;
  }
  // Places the stream into the mapping matrix (optionally mirrored) and reads it back.
  bool PlaceAndRead(const DataMatrixVersion& v, const std::vector<std::uint16_t>& words, bool mirror, bool readMirrored,
                    unsigned& corrected) {
    ECC200 placement;
    if (!placement.Start(v.mappingHeight, v.mappingWidth, tables.sequence)) return false;
    tables.mapping.Reshape(v.mappingWidth, v.mappingHeight);
    const unsigned rows = v.mappingHeight, columns = v.mappingWidth;
    for (unsigned r = 0; r < rows; ++r) {
      for (unsigned c = 0; c < columns; ++c) {
        const std::int32_t e = tables.sequence.At(c, r);
        const bool dark = e >= 0 ? ((words[e / 8] >> (7 - e % 8)) & 1u) != 0 : (r + c) % 2 == 0;
        if (mirror) {
          tables.mapping.At(rows - 1 - r, columns - 1 - c) = dark;
        } else {
          tables.mapping.At(c, r) = dark;
        }
      }
    }
    DataMatrixCodewordReader::CalcDataStream(v, tables.mapping, tables.sequence, readMirrored, *stream);
    return reader->CorrectErrors(v, *stream, corrected);
  }
  std::string Convert(const DataMatrixVersion& v) {
    stream->length = v.dataCodewords;
    if (conversion->Start(stream->View(), *label) != 1) return "<refused>";
    return std::string(label->data, label->DataLength());
  }
};

std::string TextFor(const DataMatrixVersion& v) {
  std::string s;
  for (unsigned i = 0; i < v.dataCodewords; ++i) s.push_back(static_cast<char>('A' + (i * 7 + v.rows) % 26));
  return s;
}

TEST_F(Codeword, EveryEcc200SizePlacesReadsCorrectsAndConverts) {
  for (unsigned i = 0; i < 48; ++i) {
    const DataMatrixVersion& v = DataMatrixVersion::versionArray[i];
    SCOPED_TRACE(std::to_string(v.rows) + "x" + std::to_string(v.columns));
    const std::string text = TextFor(v);
    unsigned corrected = 99;
    ASSERT_TRUE(PlaceAndRead(v, Stream(v, text), false, false, corrected));
    EXPECT_EQ(corrected, 0u);
    EXPECT_EQ(Convert(v), text);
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
    EXPECT_EQ(*bits.rbegin(), static_cast<int>(8 * codewords - 1));
    const unsigned area = v.mappingWidth * v.mappingHeight;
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
    unsigned entry;  // in the size table
    unsigned block;
  };
  const Case cases[] = {{0, 0}, {7, 0}, {14, 1}, {20, 5}, {23, 0}, {23, 9}, {38, 0}, {47, 0}};
  std::mt19937 random(7);
  for (const Case& k : cases) {
    const DataMatrixVersion& v = DataMatrixVersion::versionArray[k.entry];
    const std::vector<std::uint16_t> clean = Stream(v, TextFor(v));
    std::vector<unsigned> positions;
    for (unsigned j = 0; j < clean.size(); ++j) {
      if (j % v.blocks == k.block) positions.push_back(j);
    }
    const unsigned ec = v.errorCodewords / v.blocks;
    for (unsigned t : {ec / 2, ec / 2 + 1}) {
      SCOPED_TRACE(std::to_string(v.rows) + "x" + std::to_string(v.columns) + " t=" + std::to_string(t));
      std::copy(clean.begin(), clean.end(), stream->codewords);
      stream->length = static_cast<unsigned>(clean.size());
      std::vector<unsigned> shuffled = positions;
      std::shuffle(shuffled.begin(), shuffled.end(), random);
      for (unsigned i = 0; i < t; ++i) stream->codewords[shuffled[i]] ^= static_cast<std::uint16_t>(1 + random() % 255);
      unsigned corrected = 0;
      const bool ok = reader->CorrectErrors(v, *stream, corrected);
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
  const std::vector<std::uint16_t> clean = Stream(v, std::string(1556, 'x'));
  // Block 7 runs through the last data codeword (1557): eight blocks of 156, two of 155, 62 check
  // words each, so 31 errors on its data are the most it takes. Its check words continue the
  // interleave: the first check word (1558) belongs to block 8, as zint writes it.
  for (unsigned hits : {31u, 32u}) {
    std::copy(clean.begin(), clean.end(), stream->codewords);
    stream->length = static_cast<unsigned>(clean.size());
    for (unsigned n = 0; n < hits; ++n) stream->codewords[1557 - 10 * n] ^= 0x5A;
    unsigned corrected = 0;
    EXPECT_EQ(reader->CorrectErrors(v, *stream, corrected), hits == 31);
    if (hits == 31) {
      EXPECT_EQ(corrected, 31u);
    }
  }
}

TEST_F(Codeword, MirroredReadingOfSquareSizes) {
  for (unsigned i : {0u, 1u, 7u, 9u, 15u, 23u}) {
    const DataMatrixVersion& v = DataMatrixVersion::versionArray[i];
    SCOPED_TRACE(v.rows);
    const std::string text = TextFor(v);
    unsigned corrected = 0;
    EXPECT_FALSE(PlaceAndRead(v, Stream(v, text), true, false, corrected));
    ASSERT_TRUE(PlaceAndRead(v, Stream(v, text), true, true, corrected));
    EXPECT_EQ(Convert(v), text);
  }
}

}  // namespace
}  // namespace data_matrix_codeword_test
}  // namespace DEC2DZarn
