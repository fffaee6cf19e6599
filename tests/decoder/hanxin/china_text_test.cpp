// Han Xin text stage on bit streams built here, and the two grid helpers of the Han Xin sampler.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hanxin/china.h"
#include "../legacy/bound_engine.h"
#include "legacy_core/settings_getters.h"

namespace china_text_test {

namespace {

using namespace legacy;

// Appends fields most significant bit first and loads them as the corrected data bytes.
class Bits {
 public:
  Bits& Put(int value, int n) {
    for (int b = n - 1; b >= 0; --b) bits_.push_back(static_cast<char>((value >> b) & 1));
    return *this;
  }
  std::string Decode(int* answer = nullptr) const {
    std::memset(Engine().CHINA_byte_sequence, 0, sizeof Engine().CHINA_byte_sequence);
    const int bytes = static_cast<int>((bits_.size() + 7) / 8);
    for (std::size_t i = 0; i < bits_.size(); ++i) {
      if (bits_[i]) Engine().CHINA_byte_sequence[i / 8] |= static_cast<unsigned char>(0x80 >> (i % 8));
    }
    Engine().CHINA_total_byte_count = bytes;
    const int a = develop_text_CHINA();
    if (answer != nullptr) *answer = a;
    return std::string(reinterpret_cast<const char*>(Engine().CHINA_final_data), Engine().CHINA_final_data_count);
  }

 private:
  std::vector<char> bits_;
};

std::string B(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s.push_back(static_cast<char>(b));
  return s;
}

TEST(ChinaTextTest, NumericGroupsAndTheirEnds) {
  EXPECT_EQ(Bits().Put(1, 4).Put(123, 10).Put(45, 10).Put(1022, 10).Decode(), "12345");
  EXPECT_EQ(Bits().Put(1, 4).Put(7, 10).Put(1023, 10).Decode(), "007");
  // Only the first digit of "123" is written for the one-digit end.
  EXPECT_EQ(Bits().Put(1, 4).Put(123, 10).Put(1021, 10).Decode(), "1");
  // A terminator at once writes nothing; the next mode goes on.
  EXPECT_EQ(Bits().Put(1, 4).Put(1022, 10).Put(2, 4).Put(10, 6).Put(63, 6).Decode(), "A");
  // A held group of 1000 or more ends the mode, the value just read dropped.
  EXPECT_EQ(Bits().Put(1, 4).Put(1000, 10).Put(5, 10).Put(2, 4).Put(11, 6).Put(63, 6).Decode(), "B");
}

// Data that ends inside a mode keeps the text decoded so far: the unfinished field (and a numeric
// group still held) is lost, and the symbol reads with what came before it.
TEST(ChinaTextTest, DataEndingInsideAModeKeepsWhatWasDecoded) {
  const struct {
    const char* name;
    Bits bits;
    std::string text;
  } cases[] = {
      {"numeric group held at the end", Bits().Put(1, 4).Put(999, 10).Put(888, 10), "999"},
      {"numeric group cut", Bits().Put(1, 4).Put(123, 10).Put(456, 10).Put(7, 4), "123"},
      {"text without its end", Bits().Put(2, 4).Put(10, 6).Put(11, 6), "AB"},
      {"byte count past the end", Bits().Put(3, 4).Put(5, 13).Put('x', 8), "x"},
      {"byte count cut", Bits().Put(2, 4).Put(12, 6).Put(63, 6).Put(3, 4).Put(5, 9), "C"},
      {"region 1 without its end", Bits().Put(4, 4).Put(0, 12), B({0xB0, 0xA1})},
      {"region 2 without its end", Bits().Put(5, 4).Put(0, 12).Put(1, 8), B({0xD8, 0xA1})},
      {"two-byte without its end", Bits().Put(6, 4).Put(63, 15), B({0x81, 0x80})},
      {"four-byte cut", Bits().Put(2, 4).Put(13, 6).Put(63, 6).Put(7, 4).Put(12600, 17), "D"},
      {"ECI number cut", Bits().Put(2, 4).Put(10, 6).Put(63, 6).Put(8, 4).Put(0, 1).Put(26, 3), "A"},
  };
  for (const auto& c : cases) {
    int answer = -1;
    EXPECT_EQ(c.bits.Decode(&answer), c.text) << c.name;
    EXPECT_EQ(answer, 0) << c.name;
  }
}

TEST(ChinaTextTest, TextSubmodes) {
  // 0-9, A-Z, a-z; 62 switches, twice returns; 63 ends.
  EXPECT_EQ(Bits().Put(2, 4).Put(0, 6).Put(35, 6).Put(36, 6).Put(61, 6).Put(63, 6).Decode(), "0Zaz");
  EXPECT_EQ(Bits()
                .Put(2, 4)
                .Put(62, 6)
                .Put(0, 6)
                .Put(27, 6)
                .Put(28, 6)
                .Put(43, 6)
                .Put(44, 6)
                .Put(50, 6)
                .Put(51, 6)
                .Put(56, 6)
                .Put(57, 6)
                .Put(61, 6)
                .Put(62, 6)
                .Put(1, 6)
                .Put(63, 6)
                .Decode(),
            B({0, 27, 32, 47, 58, 64, 91, 96, 123, 127, '1'}));
  // Entering text mode again starts in the first submode.
  EXPECT_EQ(Bits().Put(2, 4).Put(62, 6).Put(1, 6).Put(63, 6).Put(2, 4).Put(1, 6).Put(63, 6).Decode(), B({1, '1'}));
}

TEST(ChinaTextTest, ByteMode) {
  EXPECT_EQ(Bits().Put(3, 4).Put(3, 13).Put(0x00, 8).Put(0xFF, 8).Put('\\', 8).Decode(), B({0, 0xFF, '\\'}));
  EXPECT_EQ(Bits().Put(3, 4).Put(0, 13).Put(2, 4).Put(12, 6).Put(63, 6).Decode(), "C");
}

TEST(ChinaTextTest, Gb2312Regions) {
  EXPECT_EQ(Bits().Put(4, 4).Put(0, 12).Put(3759, 12).Put(3760, 12).Put(4041, 12).Put(4042, 12).Put(4093, 12)
                .Put(4095, 12).Decode(),
            B({0xB0, 0xA1, 0xB0 + 39, 0xA1 + 93, 0xA1, 0xA1, 0xA3, 0xA1 + 93, 0xA8, 0xA1, 0xA8, 0xA1 + 51}));
  EXPECT_EQ(Bits().Put(4, 4).Put(4094, 12).Put(0, 12).Put(4095, 12).Decode(), B({0xD8, 0xA1}));
  EXPECT_EQ(Bits().Put(5, 4).Put(95, 12).Put(4094, 12).Put(0, 12).Put(4095, 12).Decode(), B({0xD9, 0xA2, 0xB0, 0xA1}));
  // Bytes are taken modulo 256.
  EXPECT_EQ(Bits().Put(5, 4).Put(4093, 12).Put(4095, 12).Decode(), B({(0xD8 + 43) & 0xFF, 0xA1 + 51}));
}

TEST(ChinaTextTest, Gb18030TwoAndFourByte) {
  EXPECT_EQ(Bits().Put(6, 4).Put(63, 15).Put(62, 15).Put(190, 15).Put(32767, 15).Decode(),
            B({0x81, 0x80, 0x81, 0x7E, 0x82, 0x40}));
  EXPECT_EQ(Bits().Put(7, 4).Put(12600, 21).Decode(), B({0x82, 0x30, 0x81, 0x30}));
  EXPECT_EQ(Bits().Put(7, 4).Put(12599, 21).Put(7, 4).Put(0, 21).Decode(),
            B({0x81, 0x39, 0xFE, 0x39, 0x81, 0x30, 0x81, 0x30}));
}

TEST(ChinaTextTest, EciDoublesBackslashes) {
  int answer = 1;
  // Earlier backslash doubled, text submode 2's backslash written twice, then byte mode's too.
  const std::string s = Bits()
                            .Put(3, 4).Put(1, 13).Put('\\', 8)
                            .Put(8, 4).Put(0, 1).Put(26, 7)
                            .Put(2, 4).Put(62, 6).Put(51 + 1, 6).Put(63, 6)
                            .Put(3, 4).Put(1, 13).Put('\\', 8)
                            .Decode(&answer);
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(s, "\\\\\\000026\\\\\\\\");
  EXPECT_EQ(Engine().CHINA_ECI_flag, 1);
  // Two- and three-byte designators, and the 111 form for ECI 0; only the first ECI doubles.
  EXPECT_EQ(Bits().Put(8, 4).Put(2, 2).Put(9999, 14).Put(8, 4).Put(6, 3).Put(999999, 21).Put(8, 4).Put(7, 3)
                .Decode(),
            "\\009999\\999999\\000000");
  // One million or more fails the symbol.
  Bits().Put(8, 4).Put(6, 3).Put(1000000, 21).Decode(&answer);
  EXPECT_EQ(answer, -1);
  // Without an ECI a backslash of the second submode is written once.
  EXPECT_EQ(Bits().Put(2, 4).Put(62, 6).Put(52, 6).Put(63, 6).Decode(&answer), "\\");
  EXPECT_EQ(answer, 0);
}

class IgnoreEci final : public LegacySettingsSource {
 public:
  bool Flag(LegacyFlag which) const override { return which == LegacyFlag::kIgnoreEci; }
  bool Lengths(LegacyLengths, LegacyLengthRecord&) const override { return false; }
};

TEST(ChinaTextTest, IgnoredEciDesignatorsAreReadAndDropped) {
  const IgnoreEci ignore;
  SetLegacySettingsSource(&ignore);
  int answer = 1;
  // The designator's bits are consumed, nothing is written and no backslash is doubled.
  const std::string s = Bits()
                            .Put(3, 4).Put(1, 13).Put('\\', 8)
                            .Put(8, 4).Put(2, 2).Put(9999, 14)
                            .Put(2, 4).Put(62, 6).Put(51 + 1, 6).Put(63, 6)
                            .Put(8, 4).Put(7, 3)
                            .Put(3, 4).Put(1, 13).Put('\\', 8)
                            .Decode(&answer);
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(s, "\\\\\\");
  EXPECT_EQ(Engine().CHINA_ECI_flag, 0);
  // A number out of range still fails the symbol.
  Bits().Put(8, 4).Put(6, 3).Put(1000000, 21).Decode(&answer);
  EXPECT_EQ(answer, -1);
  SetLegacySettingsSource(nullptr);
}

TEST(ChinaTextTest, EndsOfDecoding) {
  EXPECT_EQ(Bits().Put(2, 4).Put(10, 6).Put(63, 6).Put(0, 4).Put(2, 4).Put(10, 6).Put(63, 6).Decode(), "A");
  for (int mode = 9; mode <= 15; ++mode) {
    EXPECT_EQ(Bits().Put(2, 4).Put(10, 6).Put(63, 6).Put(mode, 4).Put(2, 4).Put(10, 6).Decode(), "A") << mode;
  }
}

// n backslashes of the second text submode, then ECI 3 (its designator doubles them).
Bits BackslashesThenEci(int n) {
  Bits bits;
  bits.Put(2, 4).Put(62, 6);
  for (int i = 0; i < n; ++i) bits.Put(52, 6);
  bits.Put(63, 6).Put(8, 4).Put(0, 1).Put(3, 7);
  return bits;
}

TEST(ChinaTextTest, OutputFullFailsTheSymbol) {
  int answer = 1;
  std::string s = BackslashesThenEci(3990).Decode(&answer);
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(s.size(), 7980u + 7u);
  // Doubling 4,001 backslashes needs more room than the output has: checked before doubling.
  s = BackslashesThenEci(4001).Decode(&answer);
  EXPECT_EQ(answer, -1);
  EXPECT_EQ(s, std::string(4001, '\\'));
  // 7,999 bytes written, then two characters: the second fails the symbol at the capacity.
  Bits full = BackslashesThenEci(3996);
  full.Put(2, 4).Put(10, 6).Put(10, 6).Put(63, 6);
  s = full.Decode(&answer);
  EXPECT_EQ(answer, -1);
  EXPECT_EQ(Engine().CHINA_final_data_count, kAnsData);
  EXPECT_EQ(s.back(), 'A');
}

TEST(ChinaScaleTest, NearestUsableLatticeLines) {
  std::memset(Engine().CHINA_lattice_status, 0, sizeof Engine().CHINA_lattice_status);
  const int row = 4;
  Engine().CHINA_lattice_status[row * kChinaLattice + 8] = 2;
  Engine().CHINA_lattice_status[row * kChinaLattice + 9] = 3;
  Engine().CHINA_lattice_status[row * kChinaLattice + 12] = 2;
  Engine().CHINA_lattice_status[row * kChinaLattice + 11] = 4;  // filled from a fit: not usable
  int out[2] = {-1, -1};
  ASSERT_EQ(QR_get_2nn_index(6, 0, out, 10, row, 13), 0);
  EXPECT_EQ(out[0], 9);
  EXPECT_EQ(out[1], 12);
  // Column direction: lines 3 and 5 around row 4 of column 2.
  Engine().CHINA_lattice_status[3 * kChinaLattice + 2] = 2;
  Engine().CHINA_lattice_status[5 * kChinaLattice + 2] = 2;
  ASSERT_EQ(QR_get_2nn_index(6, 1, out, 2, 4, 13), 0);
  EXPECT_EQ(out[0], 3);
  EXPECT_EQ(out[1], 5);
  // One usable line only, or too few lines.
  EXPECT_EQ(QR_get_2nn_index(6, 0, out, 10, 0, 13), -1);
  EXPECT_EQ(QR_get_2nn_index(6, 0, out, 0, row, 1), -1);
  EXPECT_EQ(CHINA_get_lattice_status(8, row), 0);
  EXPECT_EQ(CHINA_get_lattice_status(11, row), -1);
  EXPECT_EQ(CHINA_get_lattice_status(13, row), -1);
}

TEST(ChinaScaleTest, CalcScale) {
  for (int mode : {0, 1}) {
    int coord[40] = {100, 100 + 7 * 96, 100 + 20 * 96};
    int index[3] = {0, 7, 20};
    ASSERT_EQ(QR_calc_scale(coord, index, 30, mode), 0) << mode;
    for (int k = 0; k <= 30; ++k) EXPECT_NEAR(coord[k], 100 + 96 * k, mode == 0 ? 0 : 1) << mode << " " << k;
  }
  // A perspective scale: module size shrinking along the line is followed exactly in mode 0.
  auto f = [](int k) { return (1000LL * k * 32) / (k + 40); };
  int coord[30] = {static_cast<int>(f(0)), static_cast<int>(f(6)), static_cast<int>(f(20))};
  int index[3] = {0, 6, 20};
  ASSERT_EQ(QR_calc_scale(coord, index, 26, 0), 0);
  for (int k = 0; k <= 26; ++k) EXPECT_NEAR(coord[k], f(k), 2) << k;  // inputs rounded
  // Singular: the same module twice.
  int same[4] = {0, 10, 10};
  int sameIndex[3] = {0, 3, 3};
  EXPECT_EQ(QR_calc_scale(same, sameIndex, 3, 0), -1);
  // Three equal coordinates fix no single map (the fit's null space is two-dimensional).
  int flat[4] = {5, 5, 5};
  int flatIndex[3] = {0, 1, 2};
  EXPECT_EQ(QR_calc_scale(flat, flatIndex, 3, 0), -1);
  EXPECT_EQ(flat[3], 0);
  // 100 / (5 - k) has its pole at module 5: refused when the range reaches it, coord untouched.
  int pole[8] = {20, 25, 50};
  int poleIndex[3] = {0, 1, 3};
  EXPECT_EQ(QR_calc_scale(pole, poleIndex, 6, 0), -1);
  EXPECT_EQ(pole[3], 0);
  ASSERT_EQ(QR_calc_scale(pole, poleIndex, 4, 0), 0);
  EXPECT_EQ(pole[2], 33);
  EXPECT_EQ(pole[4], 100);
  int wild[4] = {1 << 25, 0, 5};
  int wildIndex[3] = {0, 1, 2};
  EXPECT_EQ(QR_calc_scale(wild, wildIndex, 3, 0), -1);
  // The line fit takes no coordinate whose square leaves an int.
  int far[4] = {0, 30000, 60000};
  int farIndex[3] = {0, 5, 10};
  EXPECT_EQ(QR_calc_scale(far, farIndex, 3, 1), -1);
}

}  // namespace

}  // namespace china_text_test
