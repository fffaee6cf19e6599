// Han Xin codeword reading on zint's module matrices: function map, mask, de-interleave, the
// Reed-Solomon blocks and the text stage together.
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <zint.h>

#include "hanxin/china.h"
#include "legacy_core/engine_state.h"
#include "../legacy/bound_engine.h"
#include "legacy/engine.h"

namespace china_codewords_test {

namespace {

using namespace legacy;

struct Symbol {
  bool ok = false;
  int size = 0;
  std::vector<std::uint8_t> modules;  // zint's rows, top row first, 1 dark
  std::string error;
};

Symbol Encode(const std::string& data, int version, int level, int mask, int inputMode = UNICODE_MODE, int eci = 0) {
  Symbol s;
  zint_symbol* z = ZBarcode_Create();
  z->symbology = BARCODE_HANXIN;
  z->input_mode = inputMode;
  z->option_1 = level;
  z->option_2 = version;
  z->option_3 = (mask + 1) << 8;
  z->eci = eci;
  const int err = ZBarcode_Encode(z, reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
  if (err >= ZINT_ERROR) {
    s.error = z->errtxt;
  } else {
    s.size = z->width;
    s.ok = z->rows == z->width && s.size == 2 * version + 21;
    for (int r = 0; r < z->rows; ++r) {
      for (int c = 0; c < z->width; ++c) s.modules.push_back((z->encoded_data[r][c / 8] >> (c % 8)) & 1);
    }
  }
  ZBarcode_Delete(z);
  return s;
}

// The module map has zint's bottom row first: finder slot 3's outer corner at (0, 0).
void LoadMap(const std::vector<std::uint8_t>& modules, int size) {
  std::memset(Engine().CHINA_module_map, 0, sizeof Engine().CHINA_module_map);
  for (int r = 0; r < size; ++r) {
    for (int c = 0; c < size; ++c) {
      Engine().CHINA_module_map[r * kChinaMapStride + c] = modules[static_cast<std::size_t>((size - 1 - r) * size + c)];
    }
  }
}

CHINA_FUNCTION_INFO_st Info(int version, int level, int mask) {
  // Raw version field, level and mask as the function information carries them.
  const int raw = version + 20;
  const unsigned short word[8] = {static_cast<unsigned short>(raw / 16), static_cast<unsigned short>(raw % 16),
                                  static_cast<unsigned short>(level * 4 + mask), 0, 0, 0, 0, 0};
  CHINA_FUNCTION_INFO_st info{};
  set_CHINA_function_info(&info, word);
  return info;
}

class ChinaCodewordsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_multiple_label();
  }
  // Decodes the matrix; "" with *answer -1 when the reading fails.
  static std::string Read(const Symbol& s, int version, int level, int mask, int* answer = nullptr) {
    LoadMap(s.modules, s.size);
    const CHINA_FUNCTION_INFO_st info = Info(version, level, mask);
    const int a = read_CHINA_codewords(&info);
    if (answer != nullptr) *answer = a;
    if (a != 0) return "";
    develop_text_CHINA();
    return std::string(reinterpret_cast<const char*>(Engine().CHINA_final_data), Engine().CHINA_final_data_count);
  }
};

int CountDataModules(const CHINA_FUNCTION_INFO_st& info) {
  std::memset(Engine().CHINA_module_map, 0, sizeof Engine().CHINA_module_map);
  mark_CHINA_function_modules(&info);
  int n = 0;
  for (int r = 0; r < info.size; ++r) {
    for (int c = 0; c < info.size; ++c) n += Engine().CHINA_module_map[r * kChinaMapStride + c] != 2 ? 1 : 0;
  }
  return n;
}

TEST(ChinaFunctionMapTest, Version4Layout) {
  const CHINA_FUNCTION_INFO_st info = Info(4, 0, 0);
  std::memset(Engine().CHINA_module_map, 0, sizeof Engine().CHINA_module_map);
  ASSERT_EQ(mark_CHINA_function_modules(&info), 0);
  std::vector<std::vector<int>> expected(29, std::vector<int>(29, 0));
  auto mark = [&](int r0, int r1, int c0, int c1) {
    for (int r = r0; r <= r1; ++r) {
      for (int c = c0; c <= c1; ++c) expected[r][c] = expected[c][r] = 1;
    }
  };
  mark(0, 8, 0, 8);
  mark(0, 8, 20, 28);
  mark(20, 28, 0, 8);
  mark(20, 28, 20, 28);
  mark(13, 14, 0, 14);
  mark(0, 0, 13, 28);
  mark(27, 28, 13, 15);
  for (int r = 0; r < 29; ++r) {
    for (int c = 0; c < 29; ++c) {
      EXPECT_EQ(Engine().CHINA_module_map[r * kChinaMapStride + c] == 2, expected[r][c] == 1) << r << "," << c;
    }
  }
}

TEST(ChinaFunctionMapTest, DataModulesHoldTheCodewords) {
  for (int v = 1; v <= 84; ++v) {
    const CHINA_FUNCTION_INFO_st info = Info(v, 0, 0);
    const int spare = CountDataModules(info) - 8 * kChinaTotalCodewords[v - 1];
    EXPECT_GE(spare, 1) << v;
    EXPECT_LE(spare, 7) << v;
  }
}

TEST(ChinaFunctionMapTest, MaskAndDeinterleave) {
  // Mask 3 at the first row read: j mod 1 is 0, 1 mod j is 1 for j > 1.
  for (int j = 1; j <= 30; ++j) {
    const int sum = (j > 1 ? 1 : 0) + 0 + 1 + j % 3;
    EXPECT_EQ(CHINA_mask_bit(3, 1, j), sum % 2 == 0 ? 1 : 0) << j;
  }
  EXPECT_EQ(CHINA_mask_bit(0, 4, 7), 0);
  EXPECT_EQ(CHINA_mask_bit(1, 2, 4), 1);
  EXPECT_EQ(CHINA_mask_bit(1, 2, 5), 0);
  EXPECT_EQ(CHINA_mask_bit(2, 1, 1), 0);  // 2 + 1 odd
  EXPECT_EQ(CHINA_mask_bit(2, 1, 2), 1);  // 0 + 2 even
  EXPECT_EQ(CHINA_deinterleave_position(0, 25), 0);
  EXPECT_EQ(CHINA_deinterleave_position(1, 25), 13);
  EXPECT_EQ(CHINA_deinterleave_position(2, 25), 1);
  EXPECT_EQ(CHINA_deinterleave_position(23, 25), 24);
  EXPECT_EQ(CHINA_deinterleave_position(24, 25), 12);
  // A permutation of 0..T-1 for every version.
  for (int v = 1; v <= 84; ++v) {
    const int t = kChinaTotalCodewords[v - 1];
    std::vector<int> seen(static_cast<std::size_t>(t), 0);
    for (int n = 0; n < t; ++n) {
      const int p = CHINA_deinterleave_position(n, t);
      ASSERT_GE(p, 0);
      ASSERT_LT(p, t);
      ++seen[static_cast<std::size_t>(p)];
    }
    for (int p = 0; p < t; ++p) ASSERT_EQ(seen[static_cast<std::size_t>(p)], 1) << v;
  }
}

TEST_F(ChinaCodewordsTest, ZintSymbolsReadBack) {
  struct Case {
    std::string data;
    int mode;
    int eci;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"汉信码", UNICODE_MODE, 0, "\xBA\xBA\xD0\xC5\xC2\xEB"},
      {"亍亍亍", UNICODE_MODE, 0, "\xD8\xA1\xD8\xA1\xD8\xA1"},
      {"丂", UNICODE_MODE, 0, "\x81\x40"},
      {"㐀", UNICODE_MODE, 0, std::string("\x81\x39\xEE\x39", 4)},
      {"中文1234567890", UNICODE_MODE, 0, "\xD6\xD0\xCE\xC4" "1234567890"},
      {"12345678901234567", UNICODE_MODE, 0, "12345678901234567"},
      {"Hello, Han Xin! abc\\", UNICODE_MODE, 0, "Hello, Han Xin! abc\\"},
      {std::string("\x00\x01\xFE\xFF\x80", 5), DATA_MODE, 0, std::string("\x00\x01\xFE\xFF\x80", 5)},
      {"A\\B", DATA_MODE, 3, "\\000003A\\\\B"},
      {"ABC", DATA_MODE, 26, "\\000026ABC"},
  };
  std::mt19937 rng(11);
  const int versions[] = {1, 2, 3, 4, 5, 9, 10, 11, 12, 21, 22, 30, 31, 32, 40, 41, 48, 49, 57, 58, 65, 66, 74, 75,
                          81, 83, 84};
  int read = 0;
  for (int v : versions) {
    for (int level = 1; level <= 4; ++level) {
      const int mask = static_cast<int>(rng() % 4);
      const Case& c = cases[rng() % cases.size()];
      const Symbol s = Encode(c.data, v, level, mask, c.mode, c.eci);
      ASSERT_TRUE(s.ok) << v << " L" << level << " " << s.error;
      int answer = 0;
      EXPECT_EQ(Read(s, v, level - 1, mask, &answer), c.expected) << "v" << v << " L" << level << " mask " << mask;
      EXPECT_EQ(answer, 0);
      read += answer == 0 ? 1 : 0;
    }
  }
  EXPECT_EQ(read, static_cast<int>(sizeof versions / sizeof versions[0]) * 4);
}

TEST_F(ChinaCodewordsTest, EveryMaskEveryLevel) {
  for (int mask = 0; mask < 4; ++mask) {
    for (int level = 1; level <= 4; ++level) {
      const Symbol s = Encode("汉信码 Han Xin 12345", 7, level, mask);
      ASSERT_TRUE(s.ok) << s.error;
      EXPECT_EQ(Read(s, 7, level - 1, mask), "\xBA\xBA\xD0\xC5\xC2\xEB Han Xin 12345") << mask << " " << level;
      // The wrong mask leaves uncorrectable blocks.
      int answer = 0;
      Read(s, 7, level - 1, (mask + 1) % 4, &answer);
      EXPECT_EQ(answer, -1);
    }
  }
}

// A level read with fewer checks than the printed one (function information taken uncorrected from
// thin print): where its one block spans the printed level's blocks, each of them a codeword of every
// root the lower level has, the span passes as a codeword and its check codewords were read as data
// (a garbage tail). The symbol reads as printed, or not at all.
TEST_F(ChinaCodewordsTest, ALevelReadTooLowReadsAsPrintedOrNotAtAll) {
  const struct {
    int version;
    int level;  // printed, 1 to 4
    const char* data;
  } cases[] = {
      {5, 4, "Han Xin 5 L4 0123456789"},
      {6, 3, "Han Xin 6 L3 0123456789 abcdefgh"},
      {6, 4, "Han Xin 6 L4 0123456789"},
      {7, 3, "Han Xin 7 L3 0123456789 abcdefghij"},
      {7, 4, "Han Xin 7 L4 0123456789"},
      {8, 3, "Han Xin 8 L3 0123456789 abcdefghijklmnop"},
      {8, 4, "Han Xin 8 L4 0123456789 abc"},
  };
  for (const auto& c : cases) {
    for (int mask = 0; mask < 4; ++mask) {
      const Symbol s = Encode(c.data, c.version, c.level, mask);
      ASSERT_TRUE(s.ok) << s.error;
      for (int read = 1; read <= c.level; ++read) {
        int answer = 0;
        const std::string text = Read(s, c.version, read - 1, mask, &answer);
        if (answer == 0) {
          EXPECT_EQ(text, c.data) << "v" << c.version << " L" << c.level << " read as L" << read << " mask " << mask;
        }
        if (read == c.level) {
          EXPECT_EQ(answer, 0) << "v" << c.version << " L" << c.level << " mask " << mask;
        }
      }
    }
  }
}

TEST_F(ChinaCodewordsTest, DamagedModulesWithinAndBeyondTheCorrection) {
  // Version 1 at L1: one block of 25 codewords, 4 checks: one wrong codeword corrected, two refused.
  const Symbol s = Encode("HX", 1, 1, 0);
  ASSERT_TRUE(s.ok);
  auto flipCodeword = [&](Symbol& t, int n) {
    // Codeword n occupies data bits 8n .. 8n + 7 in reading order; flip its first bit.
    LoadMap(t.modules, t.size);
    const CHINA_FUNCTION_INFO_st info = Info(1, 0, 0);
    mark_CHINA_function_modules(&info);
    int bit = 0;
    for (int row = t.size - 1; row >= 0; --row) {
      for (int col = 0; col < t.size; ++col) {
        if (Engine().CHINA_module_map[row * kChinaMapStride + col] == 2) continue;
        if (bit++ == 8 * n) {
          t.modules[static_cast<std::size_t>((t.size - 1 - row) * t.size + col)] ^= 1;
          return;
        }
      }
    }
  };
  Symbol one = s;
  flipCodeword(one, 5);
  int answer = 0;
  EXPECT_EQ(Read(one, 1, 0, 0, &answer), "HX");
  Symbol two = one;
  flipCodeword(two, 17);
  const int before = Engine().multiple_label_count;
  Read(two, 1, 0, 0, &answer);
  EXPECT_EQ(answer, -1);
  // Located but not decoded: the failed label is not kept by the table.
  EXPECT_EQ(Engine().multiple_label_count, before);
}

// Every version and level filled to nine tenths with bytes: version 82's nine alignment lines, and
// the block layouts of version 30 at L3 and 61 at L4, included.
TEST_F(ChinaCodewordsTest, EveryVersionAndLevelFilled) {
  for (int v = 1; v <= 84; ++v) {
    for (int level = 1; level <= 4; ++level) {
      int data = 0;
      for (int g = 0; g < 3; ++g) {
        data += CHINA_rs_block_count[v - 1][level - 1][g] *
                (CHINA_rs_block_n[v - 1][level - 1][g] - CHINA_rs_block_2t[v - 1][level - 1][g]);
      }
      std::string bytes(static_cast<std::size_t>(data * 9 / 10 - 4), '\0');
      for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 37 + v) & 0xFF);
      const int mask = (v + level) % 4;
      const Symbol s = Encode(bytes, v, level, mask, DATA_MODE);
      ASSERT_TRUE(s.ok) << v << " L" << level << " " << s.error;
      int answer = 0;
      EXPECT_TRUE(Read(s, v, level - 1, mask, &answer) == bytes) << "v" << v << " L" << level;
      EXPECT_EQ(answer, 0) << "v" << v << " L" << level;
    }
  }
}

}  // namespace

}  // namespace china_codewords_test
