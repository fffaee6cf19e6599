// The codeword layer on zint's module matrices: placement, unmasking, correction and conversion
// give back the encoded data, plain and transposed, for Model 2 and Micro QR.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "qr/qr_codeword.h"
#include "qr/qr_conversion.h"
#include "qr/qr_tables.h"
#include "qr_codeword_fixture.h"
#include "qr_zint.h"

namespace DEC2DZarn {
namespace qr_codeword_test {
namespace {

using qrtest::Fixture;
using qrtest::Matrix;

// The bytes take all 256 values, zero included, so results have to be compared with their length.
// The generators in these tests have fixed seeds, which makes a failing case come back on the next
// run.
std::string RandomBytes(std::mt19937& rng, unsigned n) {
  std::string s;
  for (unsigned i = 0; i < n; ++i) s.push_back(static_cast<char>(rng() & 0xFF));
  return s;
}

// Byte data that fills most of the symbol at that level.
unsigned ByteCapacity(unsigned version, int level) {
  // Versions and levels count from 1, the table from 0. The mode takes 4 bits and the length 8
  // bits up to version 9, 16 bits above, which rounds up to 2 or 3 codewords; one more is left
  // spare. Version 1 at level 1 has 19 data codewords, so the result is 16 bytes.
  const auto& e = QRCodeModel2ErrorCorrectTable::versions[version - 1][level - 1];
  return static_cast<unsigned>(e.data) - (version <= 9 ? 2u : 3u) - 1u;
}

TEST_F(Fixture, Model2MatricesOfEveryVersionLevelAndMaskDecodePlainAndTransposed) {
  std::mt19937 rng(7);
  for (unsigned version = 1; version <= 40; ++version) {
    for (int level = 1; level <= 4; ++level) {
      // Every mask on the small versions, one per version and level on the large ones.
      for (int mask = 0; mask < 8; ++mask) {
        // Version 7 at level 1 uses mask (7 + 1) % 8 = 0, level 2 uses mask 1, and so on, so the
        // masks keep changing over the large versions without encoding each of them eight times.
        if (version > 6 && mask != static_cast<int>(version + static_cast<unsigned>(level)) % 8) continue;
        SCOPED_TRACE(testing::Message() << "version " << version << " level " << level << " mask " << mask);
        const std::string data = RandomBytes(rng, ByteCapacity(version, level));
        const Matrix m = qrtest::Encode(BARCODE_QRCODE, data, level, static_cast<int>(version), mask);
        ASSERT_TRUE(m.ok);
        // Confirms that the encoder kept to the requested version; otherwise the loop would test
        // some other size under this name.
        ASSERT_EQ(m.n, static_cast<int>(4 * version + 17));
        ASSERT_TRUE(DecodeModel2(m, false));
        EXPECT_EQ(Text(), data);
        EXPECT_STREQ(label->identifier.aim, "]Q1");
        ASSERT_TRUE(DecodeModel2(qrtest::Transposed(m), true));
        EXPECT_EQ(Text(), data);
        // The transposed matrix read as if it were plain must not give the data by chance. The
        // read may fail or return other text, and both count as right; the text is looked at only
        // after a successful read, since label could still hold the earlier one.
        EXPECT_FALSE(DecodeModel2(qrtest::Transposed(m), false) && Text() == data);
      }
    }
  }
}

TEST_F(Fixture, MicroMatricesOfEveryVersionAndLevelDecodePlainAndTransposed) {
  struct Case {
    // The level is the encoder's number, not the value in the format word. Several rows fill their
    // symbol completely: five digits in M1, nine bytes in M3 at level 1 and fifteen bytes in M4 at
    // level 1, which leaves no room for padding and so tests the end of the data.
    int version, level;
    const char* data;
  };
  const Case cases[] = {
      {1, 1, "12345"},         {2, 1, "AB-12"},         {2, 2, "9876"},         {3, 1, "Hi there!"},
      {3, 2, "MICRO 3M"},      {3, 1, "1234567890123"}, {4, 1, "abcdefghijklmno"}, {4, 2, "MICRO QR M4 M"},
      {4, 3, "0123456789"},    {1, 1, "9"},             {3, 2, "12345678901"},
  };
  for (const Case& c : cases) {
    // Micro QR has four masks, against eight for Model 2.
    for (int mask = 0; mask < 4; ++mask) {
      SCOPED_TRACE(testing::Message() << "M" << c.version << " level " << c.level << " mask " << mask << " " << c.data);
      const Matrix m = qrtest::Encode(BARCODE_MICROQR, c.data, c.level, c.version, mask);
      ASSERT_TRUE(m.ok);
      ASSERT_EQ(m.n, 2 * c.version + 9);
      ASSERT_TRUE(DecodeMicro(m, false));
      EXPECT_EQ(Text(), c.data);
      EXPECT_STREQ(label->identifier.aim, "]Q1");
      EXPECT_EQ(label->identifier.codeId, 'j');
      ASSERT_TRUE(DecodeMicro(qrtest::Transposed(m), true));
      EXPECT_EQ(Text(), c.data);
    }
  }
}

TEST_F(Fixture, KanjiBecomesShiftJisBytes) {
  // zint takes UTF-8 and writes kanji mode; the label carries the Shift JIS pairs.
  const Matrix m = qrtest::Encode(BARCODE_QRCODE, "\xE6\xBC\xA2\xE5\xAD\x97\xE3\x81\x82", 2, 1, -1, UNICODE_MODE);
  ASSERT_TRUE(m.ok);
  // The encoder was given -1 instead of a mask number; the decoder does not need to know the
  // choice, because it takes the mask from the format word.
  ASSERT_TRUE(DecodeModel2(m, false));
  // Three characters of three UTF-8 bytes each come back as three pairs, six bytes in all.
  EXPECT_EQ(Text(), "\x8A\xBF\x8E\x9A\x82\xA0");
}

TEST_F(Fixture, MirroredMaskOneUnmasksByColumnParityInStoredOrientation) {
  // All modules are light, so after unmasking the output is the mask pattern itself.
  std::unique_ptr<bool[]> in(new bool[9]), out(new bool[9]);
  for (int i = 0; i < 9; ++i) in[i] = false;
  VirtualTable<bool> table{in.get(), 9, 3, 3};
  auto result = VariableSizeVirtualTable<bool>::Over(out.get(), 3, 3);
  // Mask 1 inverts the even rows. In a mirrored table the symbol's rows are stored as columns, so
  // the pattern has to follow x; the plain call below follows y on the same input.
  QRCodewordLayer::Masking(true, 1, table, result);
  for (unsigned y = 0; y < 3; ++y) {
    for (unsigned x = 0; x < 3; ++x) EXPECT_EQ(result.At(x, y), x % 2 == 0) << x << "," << y;
  }
  QRCodewordLayer::Masking(false, 1, table, result);
  for (unsigned y = 0; y < 3; ++y) {
    for (unsigned x = 0; x < 3; ++x) EXPECT_EQ(result.At(x, y), y % 2 == 0) << x << "," << y;
  }
}

TEST(QRMasking, OnePassStreamEqualsMaskingThenStream) {
  // The decoder's one-pass reading, and the reading by bit positions, against the two steps they
  // replace: the data sequences of every kind and a spread of versions, random sequences (negative
  // cells, cells past the count, bits shown twice or by no cell), sides past the positions' reach,
  // every mask (8 and up read as 7), both orientations, the full count and a short one.
  auto sequences = std::make_unique<CalcDataSequenceSubroutineForQRCode>();
  auto expected = std::make_unique<DataStreamForQRCode>(), stream = std::make_unique<DataStreamForQRCode>();
  std::vector<int> cells(200 * 200);
  std::vector<std::uint8_t> modules(200 * 200), unmasked(200 * 200);
  std::vector<std::uint16_t> positions(QRCodewordLayer::kPositions);
  std::vector<std::uint8_t> dark(QRCodewordLayer::kPositionSide * QRCodewordLayer::kPositionSide + 1);
  std::vector<std::uint16_t> levels(204 * 204);
  std::vector<BitAndLuminance> plainBits(QRCodewordLayer::kPositions + 8), fastBits(QRCodewordLayer::kPositions + 8);
  std::mt19937 rng(24);
  struct Row {
    // For kinds 3 and 4 the version field holds the side of the table directly and the level is
    // not used.
    int kind;  // 0 Model 2, 1 Model 1, 2 Micro, 3 random, 4 random without a bit shown twice
    unsigned version, level;
  };
  const Row rows[] = {{0, 1, 1},   {0, 2, 0},  {0, 7, 3},  {0, 13, 2},  {0, 40, 1},  {1, 1, 0},   {1, 6, 3},
                      {1, 14, 2},  {2, 1, 4},  {2, 2, 1},  {2, 3, 0},   {2, 4, 3},   {3, 21, 0},  {3, 30, 0},
                      {3, 177, 0}, {4, 21, 0}, {4, 57, 0}, {4, 177, 0}, {4, 192, 0}, {4, 193, 0}, {3, 200, 0}};
  for (const Row& r : rows) {
    auto table = VariableSizeVirtualTable<int>::Over(cells.data(), 200, 200);
    unsigned count = 0;
    if (r.kind == 0) {
      QRFormatInformation f{};
      f.level = r.level;
      ASSERT_TRUE(sequences->StartForModel2(r.version, f, table, count));
    } else if (r.kind == 1) {
      QRFormatInformation f{};
      f.level = r.level;
      ASSERT_TRUE(sequences->StartForModel1(r.version, f, table, count));
    } else if (r.kind == 2) {
      MicroQRFormatInformation f{};
      f.level = r.level;
      ASSERT_TRUE(sequences->StartForMicro(r.version, f, table, count));
    } else if (r.kind == 3) {
      ASSERT_TRUE(table.Reshape(r.version, r.version));
      count = std::min(r.version * r.version / 8, DataStreamForQRCode::kCapacity);
      // The values run from -count to 9 * count - 1, and only 0 to 8 * count - 1 name a bit. About
      // a tenth of the cells are therefore negative and a tenth too large. With side 21 and count
      // 55 that is -55 to 494, of which 0 to 439 are used, and repeats are common.
      for (unsigned i = 0; i < table.size; ++i) table.data[i] = static_cast<int>(rng() % (10 * count)) - static_cast<int>(count);
    } else {
      // Distinct values from a range wider than the table: some bits below the count have no cell.
      ASSERT_TRUE(table.Reshape(r.version, r.version));
      count = std::min(r.version * r.version / 8, DataStreamForQRCode::kCapacity);
      // For side 21 this makes 441 + 110 = 551 different values starting at -55, of which the
      // shuffled first 441 go into the table. Each value exists once, so no bit is shown twice,
      // yet some bits are left out.
      std::vector<int> values(table.size + table.size / 4);
      for (unsigned i = 0; i < values.size(); ++i) values[i] = static_cast<int>(i) - static_cast<int>(table.size / 8);
      std::shuffle(values.begin(), values.end(), rng);
      std::copy(values.begin(), values.begin() + table.size, table.data);
    }
    const unsigned n = table.columns;
    for (unsigned mask = 0; mask < 10; ++mask) {
      for (const bool mirrored : {false, true}) {
        // The table was laid out for the full count. With the short one, cells whose bits lie past
        // its end have to be passed over and not written behind the wanted codewords.
        for (const unsigned c : {count, count / 2 + 1}) {
          SCOPED_TRACE(testing::Message() << "kind " << r.kind << " size " << n << " mask " << mask << " mirrored "
                                          << mirrored << " count " << c);
          // The bytes are viewed as bool in the next line, so they may hold nothing but 0 and 1.
          for (unsigned i = 0; i < n * n; ++i) modules[i] = rng() % 2;
          const VirtualTable<bool> in{reinterpret_cast<bool*>(modules.data()), n * n, n, n};
          auto out = VariableSizeVirtualTable<bool>::Over(reinterpret_cast<bool*>(unmasked.data()), 200, 200);
          QRCodewordLayer::Masking(mirrored, mask, in, out);
          // This two-step result is the reference for the faster readings that follow. All of them
          // get the same modules, mask and count.
          ASSERT_TRUE(QRCodewordLayer::CalcDataStream(mirrored, table, out, c, *expected));
          for (std::uint16_t& w : stream->codewords) w = 0xFFFF;  // the reading clears what it fills
          ASSERT_TRUE(QRCodewordLayer::CalcMaskedDataStream(mirrored, mask, table, in, c, *stream));
          ASSERT_EQ(stream->count, expected->count);
          for (unsigned i = 0; i < c; ++i) ASSERT_EQ(stream->codewords[i], expected->codewords[i]) << "codeword " << i;
          // By positions: refused exactly for the sides past their reach and the tables showing a
          // bit twice (read in full by the one-pass form past that side).
          std::vector<unsigned> shown(8 * c, 0);
          for (unsigned i = 0; i < n * n; ++i) {
            // Counts how many cells show each wanted bit, leaving out negative cells and those
            // past the count, because a repeat outside the wanted range is no reason for a
            // refusal.
            if (table.data[i] >= 0 && static_cast<unsigned>(table.data[i]) < 8 * c) ++shown[table.data[i]];
          }
          const bool twice = std::any_of(shown.begin(), shown.end(), [](unsigned k) { return k > 1; });
          const bool built = QRCodewordLayer::CalcBitPositions(mirrored, table, c, positions.data());
          // Both directions matter: a refusal without a cause would lose the fast path unnoticed,
          // and acceptance of a repeated bit would keep only one of its cells.
          ASSERT_EQ(built, !twice && n <= QRCodewordLayer::kPositionSide);
          if (r.kind != 3) {
            ASSERT_FALSE(twice);
          }
          // Within the reach, a refusal means there are no usable positions, so the rest is
          // skipped. Past the reach the call below still goes ahead: positions then holds
          // leftovers of an earlier table, and the reading has to take its answer from the
          // sequence table instead.
          if (!built && n <= QRCodewordLayer::kPositionSide) continue;
          for (std::uint16_t& w : stream->codewords) w = 0xFFFF;
          // The scratch buffer is filled with a value that is neither light nor dark, so that a
          // reading which relied on old contents would show up.
          for (std::uint8_t& d : dark) d = 0xFF;
          ASSERT_TRUE(QRCodewordLayer::CalcMaskedDataStreamAt(mirrored, mask, positions.data(), table, in, c,
                                                              dark.data(), *stream));
          ASSERT_EQ(stream->count, expected->count);
          for (unsigned i = 0; i < c; ++i) ASSERT_EQ(stream->codewords[i], expected->codewords[i]) << "codeword " << i;
          // The bits with their levels (a sampled map two wider than the modules, or wider still).
          if (mask % 3 != 0) continue;
          // The map is n + 2 wide for masks 0, 6 and 9 and n + 3 for mask 3. With the largest side
          // of 200 that makes 203, which still fits the 204 by 204 buffer.
          const unsigned side = n + 2 + (mask == 9 ? 0 : mask % 2);
          auto map = CommonLuminanceMap::Over(levels.data(), 204, 204);
          ASSERT_TRUE(map.Reshape(side, side));
          // Random levels make almost every map cell distinct, so a bit paired with the level of a
          // neighbouring cell is noticed.
          for (unsigned i = 0; i < map.size; ++i) map.data[i] = static_cast<std::uint16_t>(rng());
          VariableLengthVirtualArray<BitAndLuminance> want{plainBits.data(), 0}, got{fastBits.data(), 0};
          // The fill value makes entries the reading failed to write stand out in the comparison.
          for (BitAndLuminance& b : fastBits) b = BitAndLuminance{true, 0xBEEF};
          // Mask 6 offers room for one bit less than the 8 * c wanted, to check that both forms
          // give the same answer at the limit.
          const unsigned capacity = mask == 6 ? 8 * c - 1 : QRCodewordLayer::kPositions;
          const bool plainRead = QRCodewordLayer::CalcBitAndLuminance(table, in, map, c, mirrored, want, capacity);
          ASSERT_EQ(QRCodewordLayer::CalcBitAndLuminanceAt(positions.data(), table, in, map, c, mirrored, got, capacity),
                    plainRead);
          // After a refusal there is no promise about the output, so only the answers are
          // compared.
          if (!plainRead) continue;
          ASSERT_EQ(got.length, want.length);
          for (unsigned i = 0; i < want.length; ++i) {
            ASSERT_EQ(got[i].bit, want[i].bit) << "bit " << i;
            ASSERT_EQ(got[i].luminance, want[i].luminance) << "bit " << i;
          }
        }
      }
    }
  }
  // Refused as the two steps refuse: a count past the stream's capacity, tables of other shapes.
  auto table = VariableSizeVirtualTable<int>::Over(cells.data(), 177, 177);
  ASSERT_TRUE(table.Reshape(21, 21));
  const VirtualTable<bool> square{reinterpret_cast<bool*>(modules.data()), 21 * 21, 21, 21};
  // The same buffer seen as 22 columns by 21 rows, to be refused once for differing from a 21 by
  // 21 sequence table and once, further down, for not being square although both tables agree.
  const VirtualTable<bool> wide{reinterpret_cast<bool*>(modules.data()), 22 * 21, 22, 21};
  EXPECT_FALSE(QRCodewordLayer::CalcMaskedDataStream(false, 0, table, square, DataStreamForQRCode::kCapacity + 1, *stream));
  EXPECT_FALSE(QRCodewordLayer::CalcMaskedDataStream(true, 0, table, wide, 26, *stream));
  ASSERT_TRUE(table.Reshape(22, 21));
  EXPECT_FALSE(QRCodewordLayer::CalcMaskedDataStream(false, 0, table, wide, 26, *stream));
  EXPECT_FALSE(QRCodewordLayer::CalcBitPositions(false, table, 26, positions.data()));
  EXPECT_FALSE(QRCodewordLayer::CalcMaskedDataStreamAt(false, 0, positions.data(), table, wide, 26, dark.data(), *stream));
  ASSERT_TRUE(table.Reshape(21, 21));
  // With every cell at -1 no bit is shown, so none can be shown twice. The positions can be built,
  // and the refusals that follow come from the count and the shape alone.
  for (int& cell : cells) cell = -1;
  EXPECT_FALSE(QRCodewordLayer::CalcBitPositions(false, table, DataStreamForQRCode::kCapacity + 1, positions.data()));
  // Bits without a cell are allowed, even when that is all of them.
  ASSERT_TRUE(QRCodewordLayer::CalcBitPositions(false, table, 26, positions.data()));
  EXPECT_FALSE(QRCodewordLayer::CalcMaskedDataStreamAt(false, 0, positions.data(), table, square,
                                                       DataStreamForQRCode::kCapacity + 1, dark.data(), *stream));
  EXPECT_FALSE(QRCodewordLayer::CalcMaskedDataStreamAt(true, 0, positions.data(), table, wide, 26, dark.data(), *stream));
}

// The data sequence tables written out plainly: the function modules, then the bits cell by cell in
// placement order (Model 2: the zigzag over column pairs from the right, column 6 skipped, bits by
// the interleaved codeword order; Model 1: the column groups from the right, bit 4 first).
void PlainSequence(int kind, unsigned version, unsigned level, VariableSizeVirtualTable<int>& t, unsigned& count) {
  const unsigned n = 4 * version + 17;
  ASSERT_TRUE(t.Reshape(n, n));
  // Cells start at 0 so that the -1 written by the function pattern call is the only mark of a
  // module that carries no data. The loops below skip those cells without using up a bit.
  for (unsigned i = 0; i < t.size; ++i) t.data[i] = 0;
  std::vector<int> order;
  if (kind == 2) {
    CalcDataSequenceSubroutineForQRCode::SetFunctionPatternModel2(version, t);
    // The level is an index into the table here, not the value from the format word; the caller
    // converts it.
    const auto& e = QRCodeModel2ErrorCorrectTable::versions[version - 1][level];
    const int blocks = e.blocks1 + e.blocks2;
    for (int i = 0; i < e.data1; ++i) {
      // Takes codeword i of each block in turn, as they lie in the symbol, and notes its place in
      // the block-by-block stream. With two blocks of 15 and two of 16, i = 0 gives 0, 15, 30 and
      // 46. The blocks of the first group come first, so the second group starts at 2 * 15 = 30.
      for (int j = 0; j < blocks; ++j) order.push_back(j < e.blocks1 ? j * e.data1 + i : e.blocks1 * e.data1 + (j - e.blocks1) * e.data2 + i);
    }
    // The second group's blocks are one codeword longer, and these last codewords follow once the
    // shorter blocks have run out: 45 and 61 in the same example.
    for (int k = 0; k < e.blocks2; ++k) order.push_back(e.blocks1 * e.data1 + k * e.data2 + e.data2 - 1);
    for (int i = 0; i < e.ec1; ++i) {
      // Error-correction codewords lie behind all data. With 62 data and 18 correction codewords
      // per block the order begins 62, 80, 98, 116, then 63.
      for (int j = 0; j < blocks; ++j) order.push_back(e.data + j * e.ec1 + i);
    }
    count = static_cast<unsigned>(order.size());
    unsigned k = 0;
    bool upward = true;
    for (int right = static_cast<int>(n) - 1; right >= 1; right -= 2) {
      // Column 6 holds the timing pattern. Moving from 6 to 5 shifts the remaining pairs to 5-4,
      // 3-2 and 1-0, so column 0 is still reached.
      if (right == 6) right = 5;
      for (unsigned step = 0; step < n; ++step) {
        const unsigned y = upward ? n - 1 - step : step;
        for (const int x : {right, right - 1}) {
          int& cell = t.At(static_cast<unsigned>(x), y);
          if (cell == -1) continue;
          // Bit k of the symbol belongs to the codeword at order[k / 8]. With the order 0, 15, 30,
          // 46, bit 8 opens the second codeword placed and gets the number 15 * 8 = 120. Cells
          // left over after the last codeword become -1 like the function modules.
          cell = k < 8 * count ? order[k / 8] * 8 + static_cast<int>(k % 8) : -1;
          ++k;
        }
      }
      // The direction turns after each pair of columns, not after each codeword.
      upward = !upward;
    }
  } else {
    CalcDataSequenceSubroutineForQRCode::SetFunctionPatternModel1(version, t);
    const auto& e = QRCodeModel1ErrorCorrectTable::versions[version - 1][level];
    count = static_cast<unsigned>(e.data + e.ec + e.remainder);
    const int m = static_cast<int>(n), limit = 8 * static_cast<int>(count);
    // Bits 0 to 3 get no cell. The remaining bits follow without gaps, and b goes on counting past
    // the limit so that the cells behind it are marked -1.
    int b = 4;
    auto place = [&](int x, int y) {
      int& cell = t.At(static_cast<unsigned>(x), static_cast<unsigned>(y));
      if (cell == -1) return;
      cell = b < limit ? b : -1;
      ++b;
    };
    // The two rightmost columns start two rows above the bottom edge. The pair after them uses the
    // full height.
    for (int y = m - 3; y >= 0; --y) {
      place(m - 1, y);
      place(m - 2, y);
    }
    for (int y = m - 1; y >= 0; --y) {
      place(m - 3, y);
      place(m - 4, y);
    }
    // Groups of four columns, read row by row from the bottom. The side is 4 * version + 17, so
    // the first group starts at 4 * version + 12 and the last at 12, which ends exactly at column
    // 9.
    for (int right = m - 5; right >= 9; right -= 4) {
      for (int y = m - 1; y >= 0; --y) {
        for (int x = right; x > right - 4; --x) place(x, y);
      }
    }
    // The left part is read in pairs again: 8-7, then 5-4, 3-2 and 1-0, leaving out column 6.
    for (int right : {8, 5, 3, 1}) {
      for (int y = m - 1; y >= 0; --y) {
        place(right, y);
        place(right - 1, y);
      }
    }
  }
}

TEST(QRMasking, PositionsWrittenWithTheTableEqualThoseReadFromIt) {
  // Every Model 2 and Model 1 version and level, both orientations: the table, built alone and
  // with its positions, the same as written out plainly, the positions the same as
  // CalcBitPositions reads from it (bits without a cell included).
  auto sequences = std::make_unique<CalcDataSequenceSubroutineForQRCode>();
  std::vector<int> plain(177 * 177);
  std::vector<int> alone(177 * 177), cells(177 * 177);
  std::vector<std::uint16_t> expected(QRCodewordLayer::kPositions), positions(QRCodewordLayer::kPositions);
  for (const int kind : {2, 1}) {
    // Model 1 goes up to version 14 and Model 2 up to 40, and the largest side, 4 * 40 + 17 = 177,
    // sets the size of the buffers.
    for (unsigned version = 1; version <= (kind == 2 ? 40u : 14u); ++version) {
      for (unsigned level = 0; level < 4; ++level) {
        for (const bool mirrored : {false, true}) {
          SCOPED_TRACE(testing::Message() << "model " << kind << " version " << version << " level " << level
                                          << " mirrored " << mirrored);
          QRFormatInformation f{};
          f.level = level;
          auto a = VariableSizeVirtualTable<int>::Over(alone.data(), 177, 177);
          auto t = VariableSizeVirtualTable<int>::Over(cells.data(), 177, 177);
          unsigned countAlone = 0, count = 0;
          // The fill shows up wherever the build leaves out a bit, in particular one without a
          // cell, which also needs an entry.
          for (std::uint16_t& p : positions) p = 0xABCD;
          if (kind == 2) {
            ASSERT_TRUE(sequences->StartForModel2(version, f, a, countAlone));
            // The extra arguments make the same call write the positions while it lays out the
            // table. They must not change the table, which is why it is built once without them.
            ASSERT_TRUE(sequences->StartForModel2(version, f, t, count, positions.data(), mirrored));
          } else {
            ASSERT_TRUE(sequences->StartForModel1(version, f, a, countAlone));
            ASSERT_TRUE(sequences->StartForModel1(version, f, t, count, positions.data(), mirrored));
          }
          auto p = VariableSizeVirtualTable<int>::Over(plain.data(), 177, 177);
          unsigned countPlain = 0;
          // The format word numbers the levels in another order than the error-correction table,
          // so the level is translated for the plain version, while the tested calls take it as it
          // stands.
          PlainSequence(kind, version, LevelIndexFromFormat(level), p, countPlain);
          ASSERT_EQ(countAlone, countPlain);
          ASSERT_EQ(count, countPlain);
          ASSERT_EQ(a.columns, p.columns);
          ASSERT_EQ(t.columns, p.columns);
          ASSERT_TRUE(std::equal(a.data, a.data + a.size, p.data));
          ASSERT_TRUE(std::equal(t.data, t.data + t.size, p.data));
          // Read from the table that was built alone, so that an error made while writing both
          // together cannot appear on both sides of the comparison.
          ASSERT_TRUE(QRCodewordLayer::CalcBitPositions(mirrored, a, count, expected.data()));
          for (unsigned b = 0; b < 8 * count; ++b) ASSERT_EQ(positions[b], expected[b]) << "bit " << b;
        }
      }
    }
  }
}

// A block straight from an encoded symbol, with its error-correction codewords.
struct Block {
  // The data codewords come first and the error-correction codewords directly behind them, which
  // is the layout CorrectErrors works on. Here k is the number of data codewords and p the
  // protection codewords taken off the correction budget.
  std::vector<std::uint16_t> words;
  unsigned k = 0, p = 0;
};

// Reads a symbol up to its codeword stream, without correcting it, and copies out block 0. The
// fixture's tables and stream are overwritten on the way.
Block FirstBlock(Fixture& f, unsigned version, int level, const std::string& data) {
  const Matrix m = qrtest::Encode(BARCODE_QRCODE, data, level, static_cast<int>(version), 0);
  f.tables.Load(m);
  QRFormatInformation format{};
  const std::uint16_t word = qrtest::TopLeftFormatWord(m, false);
  std::uint16_t codeword;
  unsigned corrected;
  EXPECT_TRUE(QRFormatCodes::CalcModel2FormatBits(word, codeword, corrected));
  QRFormatCodes::FillModel(codeword, corrected, format);
  unsigned count = 0;
  f.layer->dataSequence.StartForModel2(version, format, f.tables.sequence, count);
  QRCodewordLayer::Masking(false, format.mask, f.tables.modules, f.tables.unmasked);
  QRCodewordLayer::CalcDataStream(false, f.tables.sequence, f.tables.unmasked, count, *f.stream);
  const auto& e = QRCodeModel2ErrorCorrectTable::versions[version - 1][LevelIndexFromFormat(format.level)];
  Block b;
  b.k = static_cast<unsigned>(e.data1);
  b.p = static_cast<unsigned>(e.p1);
  for (int i = 0; i < e.data1; ++i) b.words.push_back(f.stream->codewords[i]);
  // The stream is already sorted by blocks, with all data before all error correction, so block
  // 0's correction codewords start at the data total and not behind its own data.
  for (int i = 0; i < e.ec1; ++i) b.words.push_back(f.stream->codewords[e.data + i]);
  return b;
}

TEST(QRMasking, PatternTablesEqualTheMaskConditions) {
  // Masking and the ideal table read 12 x 12 patterns; every condition repeats within them, for
  // every mask (8 and up read as 7) and either orientation, at every symbol size.
  for (unsigned mask = 0; mask < 10; ++mask) {
    for (unsigned i = 0; i < 256; ++i) {
      for (unsigned j = 0; j < 256; ++j) {
        // A mask row is a 12-bit pattern. The conditions divide by 2, 3, 4 and 6 at most, so they
        // repeat after 12 modules and j % 12 picks the right bit for every column.
        ASSERT_EQ(((QRCodewordLayer::MaskRow(mask, i) >> (j % 12)) & 1u) != 0, QRCodewordLayer::MaskCondition(mask, i, j))
            << "mask " << mask << " at " << i << ", " << j;
      }
    }
  }
  std::mt19937 rng(12);
  std::vector<std::uint8_t> in(177 * 177), out(177 * 177);
  for (unsigned n : {11u, 17u, 21u, 25u, 29u, 57u, 101u, 177u}) {
    for (unsigned mask = 0; mask < 10; ++mask) {
      for (bool mirrored : {false, true}) {
        for (unsigned i = 0; i < n * n; ++i) in[i] = rng() % 2;
        const VirtualTable<bool> table{reinterpret_cast<bool*>(in.data()), n * n, n, n};
        auto unmasked = VariableSizeVirtualTable<bool>::Over(reinterpret_cast<bool*>(out.data()), 177, 177);
        QRCodewordLayer::Masking(mirrored, mask, table, unmasked);
        ASSERT_EQ(unmasked.columns, n);
        for (unsigned y = 0; y < n; ++y) {
          for (unsigned x = 0; x < n; ++x) {
            // In a mirrored table x is the symbol's row and y its column, so the two arguments
            // change places.
            const bool c = mirrored ? QRCodewordLayer::MaskCondition(mask, x, y) : QRCodewordLayer::MaskCondition(mask, y, x);
            // Unmasking flips a module exactly where the condition holds, which is what the
            // comparison with != expresses.
            ASSERT_EQ(unmasked.At(x, y), table.At(x, y) != c) << n << " mask " << mask << " mirrored " << mirrored;
          }
        }
      }
    }
  }
}

TEST_F(Fixture, ErrorsAndErasuresCorrectWithinTheBudgetLessTheProtectionCodewords) {
  struct Case {
    unsigned version;
    int level;
  };
  for (const Case c : {Case{1, 1}, Case{1, 2}, Case{1, 4}, Case{2, 1}, Case{3, 1}, Case{5, 3}, Case{10, 2}}) {
    const Block clean = FirstBlock(*this, c.version, c.level, "0123456789AB");
    const unsigned n = static_cast<unsigned>(clean.words.size()), ec = n - clean.k;
    // Goes one past the erasure budget to see the first failure too. For 5-Q, with 18 correction
    // codewords and p = 0, that would be 19, but only 18 can be damaged, so the second condition
    // stops the loop there.
    for (unsigned k = 0; k <= ec - clean.p + 1 && k <= ec; ++k) {
      SCOPED_TRACE(testing::Message() << c.version << "-" << c.level << " damaged " << k);
      // Damage error-correction codewords only, so that the pad retry cannot help.
      std::vector<std::uint16_t> w = clean.words;
      std::vector<int> erasures;
      for (unsigned i = 0; i < k; ++i) {
        // Exclusive or with a value other than zero always changes the codeword, so k is the true
        // number of errors.
        w[clean.k + i] ^= 0x5A;
        erasures.push_back(static_cast<int>(clean.k + i));
      }
      int corrected = 0;
      // Copied before the first call, because CorrectErrors works in place and the erasure run
      // needs the same damage.
      std::vector<std::uint16_t> e = w;
      const bool errorsOk = layer->CorrectErrors(w.data(), n, clean.k, clean.p, corrected);
      // An unknown error costs two correction codewords and a known position one. With a budget of
      // 18, nine errors can be corrected, or 18 erasures. The test asks for exactly this border,
      // so correcting more than the budget allows fails it as well.
      EXPECT_EQ(errorsOk, 2 * k <= ec - clean.p);
      if (errorsOk) {
        EXPECT_EQ(w, clean.words);
      }
      const bool erasuresOk = layer->CorrectErrors(erasures.data(), k, e.data(), n, clean.k, clean.p, corrected);
      EXPECT_EQ(erasuresOk, k <= ec - clean.p);
      if (erasuresOk) {
        EXPECT_EQ(e, clean.words);
      }
    }
  }
}

TEST_F(Fixture, DamagedPadAreaAfterAnIntactFirstPadCodewordDecodes) {
  // 2-M: 28 data and 16 error-correction codewords, eight errors at most.
  const Block clean = FirstBlock(*this, 2, 2, "AB");
  const unsigned n = static_cast<unsigned>(clean.words.size());
  unsigned firstPad = 0;
  while (clean.words[firstPad] != 236) ++firstPad;
  std::vector<std::uint16_t> w = clean.words;
  // Ten damaged codewords are more than eight errors, so ordinary correction has to fail first.
  // The pad area always alternates between two known values, and the intact 236 shows where it
  // begins, so it can be written afresh and the block tried again.
  for (unsigned i = firstPad + 1; i < firstPad + 11; ++i) w[i] ^= 0xFF;
  int corrected = 0;
  EXPECT_TRUE(layer->CorrectErrors(w.data(), n, clean.k, clean.p, corrected));
  EXPECT_EQ(w, clean.words);
  // With no pad codeword left in the data the pad cannot be restored.
  w = clean.words;
  // Leaves no 236 among the data, so the retry has no place to start from.
  for (unsigned i = 0; i < clean.k; ++i) w[i] = 0x33;
  const std::vector<std::uint16_t> before = w;
  EXPECT_FALSE(layer->CorrectErrors(w.data(), n, clean.k, clean.p, corrected));
  // A failed correction, the retry included, must hand the block back as it came, because callers
  // try again with other erasures.
  EXPECT_EQ(w, before);
}

// The plain reading's codeword stream of a Model 2 matrix into the fixture's stream.
bool ReadStream(Fixture& f, const Matrix& m, unsigned version, QRFormatInformation& format, unsigned& count) {
  // Stops before correction and leaves format and count to the caller, who damages the stream
  // first. On a false return these outputs may be only partly filled.
  f.tables.Load(m);
  std::uint16_t codeword;
  unsigned corrected;
  if (!QRFormatCodes::CalcModel2FormatBits(qrtest::TopLeftFormatWord(m, false), codeword, corrected)) return false;
  QRFormatCodes::FillModel(codeword, corrected, format);
  if (!f.layer->dataSequence.StartForModel2(version, format, f.tables.sequence, count)) return false;
  QRCodewordLayer::Masking(false, format.mask, f.tables.modules, f.tables.unmasked);
  return QRCodewordLayer::CalcDataStream(false, f.tables.sequence, f.tables.unmasked, count, *f.stream);
}

TEST_F(Fixture, StreamCorrectionUsesErasureCandidatesBeyondTheErrorBudget) {
  // 5-Q: four blocks of 15/16 data and 18 error-correction codewords: nine errors or 18 erasures.
  const std::string data = "ERASURES AND ERRORS 0123456789";
  const Matrix m = qrtest::Encode(BARCODE_QRCODE, data, 3, 5, 2);
  QRFormatInformation format{};
  unsigned count = 0;
  ASSERT_TRUE(ReadStream(*this, m, 5, format, count));
  // Twelve wrong error-correction codewords of the first block: too many as errors.
  std::vector<unsigned short> list;
  for (unsigned i = 0; i < 12; ++i) {
    // Twelve errors exceed the nine that 18 correction codewords can mend, but as erasures they
    // stay below 18. Block 0 owns stream positions 62 to 79, so all twelve, 62 to 73, fall into
    // that one block.
    stream->codewords[62 + 4 * 0 + i] ^= 0xC3;  // block 0's error correction starts at the data total
    // Candidates are positions in the whole stream. The layer itself has to find the block and the
    // index within it.
    list.push_back(static_cast<unsigned short>(62 + i));
  }
  // Kept because the stream is restored from it: the second attempt must start from the same
  // damage, whatever the failed one has done.
  auto damaged = *stream;
  EXPECT_FALSE(layer->CorrectDataStreamModel2(5, format, *stream));
  *stream = damaged;
  VariableLengthVirtualArray<unsigned short> candidates{list.data(), static_cast<unsigned>(list.size())};
  ASSERT_TRUE(layer->CorrectDataStreamModel2(5, format, candidates, *stream));
  DataStreamConversionForQRCode conversion(settings);
  ASSERT_TRUE(conversion.Start(QRModel::kModel2, 5, VirtualArray<std::uint16_t>{stream->codewords, stream->count}, *label));
  EXPECT_EQ(Text(), data);
}

const QRCodeModel2ErrorCorrectTable::Entry& Model2Entry(unsigned version, const QRFormatInformation& format) {
  // The level has to be 0 to 4, as the array is read without a check. Level 3, for instance, leads
  // to index 2, the third row of the version.
  static const int kLevelIndex[5] = {1, 0, 3, 2, 0};  // format level: 0 M, 1 L, 2 H, 3 Q, 4 L
  return QRCodeModel2ErrorCorrectTable::versions[version - 1][kLevelIndex[format.level]];
}

// The stream correction with erasure candidates as first written: every erasure count tries the
// pad retry too.
bool PlainCorrectWithCandidates(QRCodewordLayer& layer, unsigned version, const QRFormatInformation& format,
                                const std::vector<unsigned short>& candidates, DataStreamForQRCode& stream) {
  const auto& e = Model2Entry(version, format);
  // The stream must still hold data and error correction. One that has been corrected before is
  // cut to its data and is refused here.
  if (stream.count < static_cast<unsigned>(e.data + e.ec)) return false;
  for (unsigned j = 0; j < static_cast<unsigned>(e.blocks1 + e.blocks2); ++j) {
    const bool first = j < static_cast<unsigned>(e.blocks1);
    const unsigned k = static_cast<unsigned>(first ? e.data1 : e.data2), ec = static_cast<unsigned>(e.ec1);
    const unsigned p = static_cast<unsigned>(first ? e.p1 : e.p2);
    // With two blocks of 15 and two of 16, the data of blocks 0 to 3 starts at 0, 15, 30 and 46;
    // the correction codewords of block j start at 62 + 18 * j.
    const unsigned dataStart = first ? j * k : static_cast<unsigned>(e.blocks1 * e.data1) + (j - e.blocks1) * k;
    const unsigned ecStart = static_cast<unsigned>(e.data) + j * ec;
    // Turns a stream position into an index within the block, or returns false if it belongs to
    // another one. For block 1 above, position 16 becomes 1 and position 80, its first correction
    // codeword, becomes 15.
    auto inBlockIndex = [&](unsigned q, int& index) {
      if (q >= dataStart && q < dataStart + k) index = static_cast<int>(q - dataStart);
      else if (q >= ecStart && q < ecStart + ec) index = static_cast<int>(k + q - ecStart);
      else return false;
      return true;
    };
    unsigned inBlock = 0;
    int index = 0;
    for (unsigned short q : candidates) inBlock += inBlockIndex(q, index) ? 1 : 0;
    bool ok = false;
    // The first round uses no erasures at all, and each further round takes one more candidate.
    // Small counts come first because each erasure spends budget that could mend an unknown error.
    for (unsigned t = 0; !ok; ++t) {
      // Gives up when the block has no more candidates or when fewer than three correction
      // codewords would be left over: with 18, at most 15 erasures are tried.
      if (t > 0 && (t + 2 >= ec || t > inBlock)) return false;
      std::vector<int> erasures;
      for (unsigned short q : candidates) {
        // Takes the first t candidates that lie in this block, in list order, so the order of the
        // list decides which are tried first.
        if (erasures.size() < t && inBlockIndex(q, index)) erasures.push_back(index);
      }
      // Built again from the stream in each round, so nothing a failed attempt did to the block
      // carries over.
      std::vector<std::uint16_t> block;
      for (unsigned i = 0; i < k; ++i) block.push_back(stream.codewords[dataStart + i]);
      for (unsigned i = 0; i < ec; ++i) block.push_back(stream.codewords[ecStart + i]);
      int corrected = 0;
      ok = layer.CorrectErrors(erasures.data(), static_cast<unsigned>(erasures.size()), block.data(), k + ec, k, p,
                               corrected);
      // Only a corrected block is written back. If a later block fails, the earlier ones stay
      // corrected and the count stays as it was, and the comparison with the layer includes that
      // state.
      if (ok) {
        for (unsigned i = 0; i < k; ++i) stream.codewords[dataStart + i] = block[i];
        for (unsigned i = 0; i < ec; ++i) stream.codewords[ecStart + i] = block[k + i];
      }
      if (!ok && candidates.empty()) return false;
    }
  }
  stream.count = static_cast<unsigned>(e.data);
  return true;
}

TEST_F(Fixture, StreamCorrectionSkipsOnlyRepeatedPadRetries) {
  // Damaged streams of short data (long pad areas) with candidate lists that reach into the pad
  // area: the same corrections, successes and failures as with every retry tried and nothing
  // refused before the root search.
  struct Case {
    // The level is the one in the format word and zintLevel the encoder's number for the same
    // thing: 0 there corresponds to 2 here. A check after reading the symbol confirms each pair.
    unsigned version;
    int level, zintLevel;
  };
  std::mt19937 rng(14);
  std::unique_ptr<QRCodewordLayer> plain(new QRCodewordLayer());
  std::unique_ptr<DataStreamForQRCode> copy(new DataStreamForQRCode());
  int successes = 0, failures = 0;
  for (const Case c : {Case{2, 0, 2}, Case{5, 3, 3}, Case{3, 1, 1}, Case{7, 2, 4}}) {
    const Matrix m = qrtest::Encode(BARCODE_QRCODE, "PAD", c.zintLevel, c.version, 2);
    QRFormatInformation format{};
    unsigned count = 0;
    ASSERT_TRUE(ReadStream(*this, m, c.version, format, count));
    ASSERT_EQ(format.level, static_cast<unsigned>(c.level));
    const auto clean = *stream;
    // The first block: its first pad codeword, its pad area and error-correction codewords.
    const auto& e = Model2Entry(c.version, format);
    const unsigned k = static_cast<unsigned>(e.data1), data = static_cast<unsigned>(e.data);
    unsigned firstPad = 0;
    while (firstPad < k && clean.codewords[firstPad] != 236) ++firstPad;
    // The second kind of trial needs a pad area of some length behind the first pad codeword, so a
    // symbol with less is not accepted as a test case.
    ASSERT_LT(firstPad + 4, k);
    for (int trial = 0; trial < 300; ++trial) {
      *stream = clean;
      std::vector<unsigned short> list;
      if (trial % 2 == 0) {
        // Random damage and candidates.
        const unsigned errors = rng() % (count / 2 + 1);
        // Adding 1 keeps the value between 1 and 255, so each hit changes its codeword. The same
        // codeword may be hit twice, and the candidates may also repeat.
        for (unsigned i = 0; i < errors; ++i) stream->codewords[rng() % count] ^= static_cast<std::uint16_t>(rng() % 255 + 1);
        const unsigned length = rng() % 40;
        for (unsigned i = 0; i < length; ++i) list.push_back(static_cast<unsigned short>(rng() % count));
      } else {
        // A wrecked pad area that only the pad retry mends, and a few damaged error-correction
        // codewords that it mends only once they are erasures; the candidates mix both.
        for (unsigned i = firstPad + 1; i < k; ++i) stream->codewords[i] ^= static_cast<std::uint16_t>(rng() % 255 + 1);
        // One or two errors more than correction can mend on its own. With a budget of 18 that is
        // 10 or 11, so even after the pad area has been restored the block fails until some of
        // them are named as erasures.
        const unsigned ec = static_cast<unsigned>(e.ec1), wrong = (ec - static_cast<unsigned>(e.p1)) / 2 + 1 + rng() % 2;
        std::vector<unsigned short> ecErrors, padArea;
        for (unsigned i = 0; i < wrong; ++i) {
          const unsigned q = data + i;
          stream->codewords[q] ^= 0x5A;
          ecErrors.push_back(static_cast<unsigned short>(q));
        }
        for (unsigned i = firstPad + 1; i < k; ++i) padArea.push_back(static_cast<unsigned short>(i));
        std::shuffle(padArea.begin(), padArea.end(), rng);
        // The damaged correction codewords keep their order, with a pad position in front of about
        // half of them. Those use up erasure counts without helping once the pad is restored, so
        // success comes at varying counts. The lower bound of three still offers pad positions
        // when there are few errors.
        for (unsigned i = 0; i < ecErrors.size() || i < 3; ++i) {
          if (i < padArea.size() && rng() % 2 == 0) list.push_back(padArea[i]);
          if (i < ecErrors.size()) list.push_back(ecErrors[i]);
        }
      }
      const auto damaged = *stream;
      *copy = *stream;
      // Runs on a layer of its own, so nothing the tested layer keeps between calls, its
      // refuseEarly switch included, can affect the reference.
      const bool expected = PlainCorrectWithCandidates(*plain, c.version, format, list, *copy);
      // With and without the corrector's refusal before the root search.
      for (const bool refuse : {true, false}) {
        *stream = damaged;
        // The switch may save work but must not change an outcome, so both settings are held to
        // the same expected result.
        layer->refuseEarly = refuse;
        VariableLengthVirtualArray<unsigned short> candidates{list.data(), static_cast<unsigned>(list.size())};
        const bool fast = layer->CorrectDataStreamModel2(c.version, format, candidates, *stream);
        ASSERT_EQ(fast, expected) << c.version << " trial " << trial << " refuse " << refuse;
        ASSERT_EQ(stream->count, copy->count);
        // Compares the whole original stream, error correction included, and does so after
        // failures too. A shortcut that corrected fewer or more blocks before giving up would
        // differ here.
        for (unsigned i = 0; i < count; ++i) ASSERT_EQ(stream->codewords[i], copy->codewords[i]) << "codeword " << i;
      }
      layer->refuseEarly = true;
      (expected ? successes : failures) += 1;
    }
  }
  // Guards the test itself: out of 1200 trials both outcomes have to occur often, or the agreement
  // above would prove little.
  EXPECT_GT(successes, 50);
  EXPECT_GT(failures, 50);
}

TEST(QRErasureCandidates, FlatCodewordsAndLowContrastComeFirst) {
  std::unique_ptr<CalcErasureIndexSubroutine> sub(new CalcErasureIndexSubroutine());
  std::vector<BitAndLuminance> bits;
  // Codeword contrasts: 600, 20, flat (all light), 580, 590; 450 for the rest.
  const int contrast[] = {600, 20, -1, 580, 590, 450, 450, 450};
  for (int c : contrast) {
    for (int b = 0; b < 8; ++b) {
      // Light and dark bits alternate at 500 plus and minus half the contrast: 600 gives 800 and
      // 200. The flat codeword has eight light bits at 500 and no dark one to compare with.
      const bool light = c < 0 ? true : (b % 2 == 0);
      const int half = c < 0 ? 0 : c / 2;
      bits.push_back(BitAndLuminance{light, static_cast<std::uint16_t>(light ? 500 + half : 500 - half)});
    }
  }
  std::vector<unsigned short> out(4096);
  VariableLengthVirtualArray<BitAndLuminance> in{bits.data(), static_cast<unsigned>(bits.size())};
  VariableLengthVirtualArray<unsigned short> candidates{out.data(), 0};
  ASSERT_TRUE(sub->Start(false, in, candidates));
  // Sorted, the contrasts are 0, 20, 450 three times, 580, 590 and 600. The median is 450 and a
  // quarter of it about 112, so only the first two lie below and they come out with the lowest
  // first.
  ASSERT_EQ(candidates.length, 2u);
  EXPECT_EQ(candidates[0], 2);  // the flat codeword, contrast 0
  EXPECT_EQ(candidates[1], 1);
  // Read as a negative symbol the contrasts change sign and the candidates run up to the first
  // codeword at a quarter of the (negative) median.
  ASSERT_TRUE(sub->Start(true, in, candidates));
  // The order is now -600, -590, -580 and three times -450. A quarter of the median -450 is about
  // -112, and the next value, -20, lies above it, which ends the list after six.
  EXPECT_EQ(candidates.length, 6u);
  EXPECT_EQ(candidates[0], 0);
  VariableLengthVirtualArray<BitAndLuminance> empty{bits.data(), 0};
  // Without bits there is no median to work from. The call still succeeds, and it has to reset the
  // length, which stands at 6 from the run before.
  ASSERT_TRUE(sub->Start(false, empty, candidates));
  EXPECT_EQ(candidates.length, 0u);
}

}  // namespace
}  // namespace qr_codeword_test
}  // namespace DEC2DZarn
