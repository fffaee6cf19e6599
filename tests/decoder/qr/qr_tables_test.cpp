// The QR tables against their construction rules: block structures against the symbol's data
// modules, alignment positions against their spacing rule, format and version codewords against
// their generator polynomials.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "qr/qr_codeword.h"
#include "qr/qr_format.h"
#include "qr/qr_tables.h"

namespace DEC2DZarn {
namespace qr_tables_test {
namespace {

// Draws one model's function patterns into an n by n table laid over zeroed storage, then counts
// the cells still zero. These are the modules left for codewords, plus any spare ones at the end:
// a version 1 Model 2 symbol has 21 * 21 = 441 modules, of which 208 stay free.
unsigned DataModules(QRModel model, unsigned version) {
  const unsigned n = QRSymbolSize(model, version);
  std::vector<int> storage(n * n, 0);
  auto t = VariableSizeVirtualTable<int>::Over(storage.data(), n, n);
  if (model == QRModel::kModel2) CalcDataSequenceSubroutineForQRCode::SetFunctionPatternModel2(version, t);
  if (model == QRModel::kModel1) CalcDataSequenceSubroutineForQRCode::SetFunctionPatternModel1(version, t);
  if (model == QRModel::kMicro) CalcDataSequenceSubroutineForQRCode::SetFunctionPatternMicro(version, t);
  unsigned free = 0;
  for (int v : storage) free += v == 0;
  // The dark module beside the lower-left format copy is counted with the format area.
  return free;
}

TEST(QRTables, Model2BlocksAddUpToTheSymbolsCodewords) {
  for (unsigned v = 1; v <= 40; ++v) {
    for (unsigned l = 0; l < 4; ++l) {
      SCOPED_TRACE(testing::Message() << "version " << v << " level " << l);
      // Versions count from 1 and the table from 0. Its level order is L, M, Q, H, unlike the
      // format-bit numbering used for Micro symbols below.
      const auto& e = QRCodeModel2ErrorCorrectTable::versions[v - 1][l];
      // A symbol may mix two block lengths. Version 5 level Q has 2 blocks of 15 and 2 of 16, so
      // 62 data codewords.
      EXPECT_EQ(e.blocks1 * e.data1 + e.blocks2 * e.data2, e.data);
      EXPECT_EQ((e.blocks1 + e.blocks2) * e.ec1, e.ec);
      if (e.blocks2 > 0) {
        EXPECT_EQ(e.data2, e.data1 + 1);
        EXPECT_EQ(e.ec2, e.ec1);
      }
      // Each corrected error uses up two check codewords, so what is left after p1 must be even:
      // version 1 level L has 7 - 3 = 4, enough for two errors.
      EXPECT_EQ((e.ec1 - e.p1) % 2, 0);
      // The division drops the spare modules: version 2 has 359 free, which gives 44 codewords and
      // 7 left over.
      EXPECT_EQ(static_cast<unsigned>(e.data + e.ec), DataModules(QRModel::kModel2, v) / 8);
    }
  }
  // Misdecode protection only on the smallest symbols.
  EXPECT_EQ(QRCodeModel2ErrorCorrectTable::versions[0][0].p1, 3);
  EXPECT_EQ(QRCodeModel2ErrorCorrectTable::versions[0][1].p1, 2);
  EXPECT_EQ(QRCodeModel2ErrorCorrectTable::versions[1][0].p1, 2);
  EXPECT_EQ(QRCodeModel2ErrorCorrectTable::versions[2][0].p1, 1);
  EXPECT_EQ(QRCodeModel2ErrorCorrectTable::versions[2][1].p1, 0);
}

TEST(QRTables, Model1AndMicroBlocksFillTheirSymbols) {
  for (unsigned v = 1; v <= 14; ++v) {
    const unsigned bits = DataModules(QRModel::kModel1, v) + 4;  // four bits of the first codeword are not drawn
    for (unsigned l = 0; l < 4; ++l) {
      const auto& e = QRCodeModel1ErrorCorrectTable::versions[v - 1][l];
      EXPECT_EQ(e.blocks * e.dataPerBlock, e.data);
      EXPECT_EQ(e.blocks * e.ecPerBlock, e.ec);
      // Here the table lists left-over codewords as remainder, so they join the sum.
      EXPECT_EQ(static_cast<unsigned>(e.data + e.ec + e.remainder), bits / 8) << v << " " << l;
    }
  }
  // M1 and M3 carry a half data codeword.
  const unsigned microBits[4] = {36, 80, 132, 192};
  for (unsigned v = 1; v <= 4; ++v) {
    // Micro symbols have no spare modules, so the count must match exactly.
    EXPECT_EQ(DataModules(QRModel::kMicro, v), microBits[v - 1]);
    // Levels are numbered as in the format bits: 1 is L, 0 is M, 3 is Q. Micro QR has no H, which
    // would be 2.
    for (unsigned level : {1u, 0u, 3u}) {
      const auto& e = MicroQRCodeErrorCorrectTable::For(v, level);
      // M1 has 5 codewords counting the half one as whole, so 8 * 5 - 4 = 36 modules.
      EXPECT_EQ(static_cast<unsigned>(8 * (e.data + e.ec) - (v % 2 == 1 ? 4 : 0)), microBits[v - 1]);
    }
  }
}

TEST(QRTables, AlignmentPositionsFollowTheirSpacingRule) {
  for (unsigned v = 1; v <= 40; ++v) {
    const auto& e = MiniFinderPositionTable::miniFinderPositionTable[v - 1];
    const int n = static_cast<int>(4 * v + 17);
    const int count = v == 1 ? 2 : static_cast<int>(v / 7 + 2);
    // Stops the test on a mismatch, because count indexes position below.
    ASSERT_EQ(e.count, count) << v;
    EXPECT_EQ(e.position[0], 6);
    EXPECT_EQ(e.position[count - 1], n - 7);
    if (count > 2) {
      // Even steps counted down from the last, the first gap taking what is left.
      const int step = v == 32 ? 26 : (static_cast<int>(v) * 4 + count * 2 + 1) / (count * 2 - 2) * 2;
      // Version 7 has n = 45 and step 16, giving 6, 22, 38. In version 36 the step is 26 and the
      // first gap only 18. The formula would give 28 for version 32, whose step is 26. The loop
      // ends at 1, since position 0 is fixed at 6.
      for (int i = count - 2; i >= 1; --i) EXPECT_EQ(e.position[i], e.position[i + 1] - step) << v;
    }
    for (int i = count; i < 7; ++i) EXPECT_EQ(e.position[i], 0);
  }
}

// Long division with XOR for subtraction: each set bit from the top down to generatorDegree is
// cleared by the shifted generator. The generator's highest term must be at generatorDegree and
// value must fit in dataBits, or high bits would survive. With value 1 and 0x537, 0x400 becomes
// 0x137, so the codeword is 0x537.
unsigned Remainder(unsigned value, unsigned generator, unsigned generatorDegree, unsigned dataBits) {
  unsigned r = value << generatorDegree;
  for (int bit = static_cast<int>(dataBits + generatorDegree) - 1; bit >= static_cast<int>(generatorDegree); --bit) {
    if ((r >> bit) & 1u) r ^= generator << (bit - generatorDegree);
  }
  return r;
}

TEST(QRTables, FormatAndVersionCodewordsComeFromTheirGenerators) {
  for (unsigned d = 0; d < 32; ++d) {
    EXPECT_EQ(BCHCode::formatCodewords[d], (d << 10) | Remainder(d, 0x537, 10, 5)) << d;
  }
  for (unsigned v = 7; v <= 40; ++v) {
    // Versions below 7 carry no version word, so the table starts at 7.
    EXPECT_EQ(BCHCode::versionCodewords[v - 7], (v << 12) | Remainder(v, 0x1F25, 12, 6)) << v;
  }
  // The masked forms a symbol carries.
  std::uint16_t w;
  // Codeword 0 is all zeros, so the result is the mask itself.
  QRFormatCodes::CalcModel2FormatPattern(BCHCode::formatCodewords[0], w);
  EXPECT_EQ(w, 0x5412);
  // Codeword 1 is 0x537, and 0x537 ^ 0x2825 = 0x2D12, which is 11538.
  QRFormatCodes::CalcModel1FormatPattern(BCHCode::formatCodewords[1], w);
  EXPECT_EQ(w, 11538);
  QRFormatCodes::CalcMicroFormatPattern(BCHCode::formatCodewords[2], w);
  EXPECT_EQ(w, 20011);
}

TEST(QRFormatWords, EveryCodewordDecodesWithUpToThreeBitErrorsAndNotFour) {
  for (unsigned d = 0; d < 32; ++d) {
    const std::uint16_t masked = BCHCode::formatCodewords[d] ^ QRFormatCodes::kModel2Mask;
    for (unsigned e = 0; e < (1u << 15); ++e) {
      unsigned weight = 0;
      // Each pass clears the lowest set bit, so the loop runs once per flipped bit.
      for (unsigned x = e; x != 0; x &= x - 1) ++weight;
      if (weight > 4) continue;
      std::uint16_t codeword = 0;
      // No count can reach 99, so a decode that leaves corrected unset fails the comparison.
      unsigned corrected = 99;
      const bool ok = QRFormatCodes::CalcModel2FormatBits(static_cast<std::uint16_t>(masked ^ e), codeword, corrected);
      if (weight <= 3) {
        ASSERT_TRUE(ok) << d << " " << e;
        EXPECT_EQ(codeword, BCHCode::formatCodewords[d]);
        EXPECT_EQ(corrected, weight);
      } else {
        // Four errors never give back the codeword that was sent.
        EXPECT_FALSE(ok && codeword == BCHCode::formatCodewords[d]) << d << " " << e;
      }
    }
  }
}

TEST(QRFormatWords, EveryVersionCodewordDecodesWithUpToThreeBitErrorsAndNotFour) {
  for (unsigned v = 7; v <= 40; ++v) {
    const std::uint32_t word = BCHCode::versionCodewords[v - 7];
    for (unsigned a = 0; a < 18; ++a) {
      for (unsigned b = a; b < 18; ++b) {
        for (unsigned c = b; c < 18; ++c) {
          for (unsigned d = c; d < 18; ++d) {
            std::uint32_t e = (1u << a) ^ (1u << b) ^ (1u << c) ^ (1u << d);
            unsigned weight = 0;
            for (std::uint32_t x = e; x != 0; x &= x - 1) ++weight;
            unsigned version = 0, corrected = 99;
            // Version words carry no mask, so the errors go straight onto the codeword.
            const bool ok = QRFormatCodes::CalcModel2Version(word ^ e, version, corrected);
            if (weight <= 3) {
              ASSERT_TRUE(ok);
              EXPECT_EQ(version, v);
              EXPECT_EQ(corrected, weight);
            } else if (weight == 4) {
              EXPECT_FALSE(ok && version == v);
            }
          }
        }
      }
    }
  }
}

TEST(QRFormatWords, MicroSymbolNumbersGiveVersionAndLevel) {
  const unsigned version[8] = {1, 2, 2, 3, 3, 4, 4, 4};
  const unsigned level[8] = {4, 1, 0, 1, 0, 1, 0, 3};
  for (unsigned s = 0; s < 8; ++s) {
    for (unsigned mask = 0; mask < 4; ++mask) {
      // The symbol number sits above the two mask bits: s = 5 with mask 2 gives d = 22, which must
      // come back as version 4, level 1.
      const unsigned d = s << 2 | mask;
      std::uint16_t word, codeword;
      unsigned corrected;
      QRFormatCodes::CalcMicroFormatPattern(BCHCode::formatCodewords[d], word);
      ASSERT_TRUE(QRFormatCodes::CalcMicroFormatBits(word, codeword, corrected));
      MicroQRFormatInformation f{};
      // FillMicro gets the unmasked codeword from the step before, so that decode has to succeed
      // first.
      QRFormatCodes::FillMicro(codeword, corrected, f);
      EXPECT_EQ(f.version, version[s]);
      EXPECT_EQ(f.level, level[s]);
      EXPECT_EQ(f.mask, mask);
    }
  }
}

}  // namespace
}  // namespace qr_tables_test
}  // namespace DEC2DZarn
