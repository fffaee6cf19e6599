/*
 * Checks how a table-driven font turns a measured character cell into a character and a
 * correlation. Each test builds a cell from a chosen 135-value profile, so the outcome depends on
 * known numbers and the image passed along stays empty. The cell is then compared with samples
 * from a small hand-made table or from the delivery-slip digit table. Covered are the lowest
 * correlation accepted, the shortcut for flat cells, the reading that gives three answers at once,
 * and the choice between equal samples.
 */
#include "ocr/static_font.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ocr/font_tables.h"

namespace DEC2DZarn {
namespace static_font_test {
namespace {

using Kind = CharacterFont::Kind;

// Owns both the structure and the values its profile points into, so a cell must live as long as
// its structure is in use.
struct Cell {
  std::unique_ptr<CharacterStructure> structure = std::make_unique<CharacterStructure>();
  std::vector<short> values = std::vector<short>(135, 0);

  // A measured cell of the given profile, 20 x 30.
  void Set(const std::vector<short>& v, int w = 20, int h = 30) {
    // The copy comes first because assigning to the vector may move its storage; the pointer taken
    // below must be the final one.
    values = v;
    structure->region = Region{{{0, 0}, {w, 0}, {w, h}, {0, h}}};
    structure->profile.profile = VirtualArray<const short>{values.data(), 135};
    // The power belongs to this profile and has to be worked out again whenever the values change.
    CharacterProfile2::CalcPower(structure->profile.profile, structure->profile.power);
    structure->profileReady = true;
  }
};

// The limit is 0.6 of 65536, which is 39321.6 and rounds down to 39321. A cell at exactly 39321
// must be read and one at 39320 refused.
TEST(CommonStaticFontTest, ProfileLimitIsSixTenthsRoundedDown) {
  // One sample along the first mesh value; a cell (x, y) correlates with it by x / |(x, y)|.
  std::vector<short> axis(135, 0);
  axis[0] = 1000;
  long long norm = 0;
  CharacterProfile2::CalcPower(VirtualArray<const short>{axis.data(), 135}, norm);
  const CharacterSample sample('5', axis.data(), norm, 135u);
  const CharacterSample* const table[] = {&sample};
  auto engine = std::make_unique<CalcCharacterCorrelation>();
  TableFont font(*engine, table, 1);
  Cell cell;
  GrayImage image{};
  for (int target : {39321, 39320}) {
    // Find a cell whose correlation is exactly the target: x along the sample, y across, with
    // floor(65536 x / n) = target for the cell's norm n.
    bool made = false;
    for (long long x = 1000; x < 24000 && !made; ++x) {
      // Solves target = 65536 x / n for the norm. For x = 1000 and target 39321 this gives n =
      // 1666, and y is then near 1333, the 3-4-5 triangle that belongs to a cosine of 0.6.
      // Rounding can miss the target, so the loop tries x after x until Compare itself returns it.
      const long long n = 65536 * x / target;
      if (n <= x) continue;
      long long y = static_cast<long long>(OcrSquareRoot(n * n - x * x));
      while (x * x + y * y < n * n) ++y;
      // The values are stored as short. As y is about 4x/3, it stays near 32000 even at the
      // largest x.
      if (y > 32767) break;
      std::vector<short> v(135, 0);
      v[0] = static_cast<short>(x);
      v[1] = static_cast<short>(y);
      long long p = 0;
      CharacterProfile2::CalcPower(VirtualArray<const short>{v.data(), 135}, p);
      int c = 0;
      CharacterProfile2::Compare(false, sample.profile, norm, VirtualArray<const short>{v.data(), 135}, p, c);
      if (c == target) {
        cell.Set(v);
        made = true;
      }
    }
    ASSERT_TRUE(made) << target;
    char character = 0;
    int correlation = 0;
    EXPECT_EQ(font.Start(image, false, *cell.structure, Kind::NUMERIC, character, correlation), target == 39321);
    if (target == 39321) {
      EXPECT_EQ(character, '5');
      EXPECT_EQ(correlation, 39321);
    }
  }
}

// The cell carries the profile of the table's first sample, a '0', but is 30 wide and 14 high. An
// answer of '-' therefore comes from its shape and not from its profile.
TEST(CommonStaticFontTest, FlatCellIsAHyphenWithoutComparing) {
  auto engine = std::make_unique<CalcCharacterCorrelation>();
  TableFont font(*engine, DeliverySlipsNumTable::sampleTable, DeliverySlipsNumTable::count);
  Cell cell;
  cell.Set(std::vector<short>(DeliverySlipsNumTable::sampleTable[0]->profile.data,
                              DeliverySlipsNumTable::sampleTable[0]->profile.data + 135),
           30, 14);
  GrayImage image{};
  char c = 0;
  int r = 0;
  ASSERT_TRUE(font.Start(image, false, *cell.structure, Kind::NUMERIC_SIGN, c, r));
  EXPECT_EQ(c, '-');
  EXPECT_EQ(r, 65535);
  // A plain numeric reading does not admit the hyphen, and the flat cell is not compared with the
  // digits instead.
  EXPECT_FALSE(font.Start(image, false, *cell.structure, Kind::NUMERIC, c, r));
  // Without the switch the same cell is compared and reads the '0' it looks like.
  TableFont plain(*engine, DeliverySlipsNumTable::sampleTable, DeliverySlipsNumTable::count, false);
  ASSERT_TRUE(plain.Start(image, false, *cell.structure, Kind::NUMERIC, c, r));
  EXPECT_EQ(c, '0');
}

TEST(CommonStaticFontTest, TripleReadingOfADigitFont) {
  auto engine = std::make_unique<CalcCharacterCorrelation>();
  TableFont font(*engine, DeliverySlipsNumTable::sampleTable, DeliverySlipsNumTable::count);
  GrayImage image{};
  for (unsigned i = 0; i < DeliverySlipsNumTable::count; ++i) {
    const CharacterSample& s = *DeliverySlipsNumTable::sampleTable[i];
    Cell cell;
    cell.Set(std::vector<short>(s.profile.data, s.profile.data + 135));
    char numeric = 0, alphabet = 0, any = 0;
    // A value no reading below should give, so an untouched correlation can be told from a written
    // one.
    int r = -5;
    ASSERT_TRUE(font.Start(image, false, *cell.structure, numeric, alphabet, any, r));
    EXPECT_EQ(any, s.character) << i;
    EXPECT_EQ(numeric, s.character) << i;
    EXPECT_EQ(alphabet, '\\') << i;  // no letters in the table
    // Each cell is compared with its own sample, so the result should be close to 65536; the
    // margin leaves room for rounding.
    EXPECT_GE(r, 65000) << i;
    // Inverted ink reads nothing: every reading '\', the correlation untouched, still true.
    r = -5;
    ASSERT_TRUE(font.Start(image, true, *cell.structure, numeric, alphabet, any, r));
    EXPECT_EQ(any, '\\');
    EXPECT_EQ(numeric, '\\');
    EXPECT_EQ(r, -5);
  }
}

// Two samples share one profile and differ only in their character, so their correlations tie and
// table order has to decide.
TEST(CommonStaticFontTest, EqualSamplesFirstWinsAndTheFixedAnswers) {
  std::vector<short> v(135);
  // Spreads the values between -50 and 50 without a simple slope: the first four are -50, -13, 24
  // and -40.
  for (unsigned i = 0; i < 135; ++i) v[i] = static_cast<short>((i * 37 % 101) - 50);
  long long norm = 0;
  CharacterProfile2::CalcPower(VirtualArray<const short>{v.data(), 135}, norm);
  // 'B' is placed before 'A' so that table order and alphabetical order give different winners.
  const CharacterSample b('B', v.data(), norm, 135u), a('A', v.data(), norm, 135u);
  const CharacterSample* const table[] = {&b, &a};
  auto engine = std::make_unique<CalcCharacterCorrelation>();
  TableFont font(*engine, table, 2);
  Cell cell;
  cell.Set(v);
  GrayImage image{};
  char c = 0;
  int r = 0;
  ASSERT_TRUE(font.Start(image, false, *cell.structure, Kind::ALPHABET, c, r));
  EXPECT_EQ(c, 'B');
  EXPECT_FALSE(font.Start(image, false, *cell.structure, Kind::NUMERIC, c, r));  // nothing admitted
  // The overload that takes a bare region instead of a measured structure reads nothing here,
  // though the same cell was read above.
  EXPECT_FALSE(font.Start(image, false, cell.structure->region, Kind::ALPHABET, c, r));
  EXPECT_EQ(font.GetVerticalCharVector(), (Vector{0, 1}));
  // Comparing addresses shows that two separate fonts return one shared vector, not a member of
  // each.
  EXPECT_EQ(&font.GetVerticalCharVector(), &TableFont(*engine, table, 1).GetVerticalCharVector());
  EXPECT_FALSE(font.IsSupportBlockSymbolReading());
  // The font hands back the caller's own table, not a copy, so the table must outlive the use of
  // this array.
  EXPECT_EQ(font.GetCharacterSampleArray().data, table);
  EXPECT_EQ(font.GetCharacterSampleArray().count, 2u);
}

}  // namespace
}  // namespace static_font_test
}  // namespace DEC2DZarn
