/*
 * Checks the mapping from short codes to byte values, the packing of code text into 32 bits and
 * the recognition of number tokens. The expected table is built separately from compact runs, then
 * compared with the lookup over every printable two- and three-character code, so both missing and
 * surplus codes are caught. Smaller tables pin single results and refusals.
 */
#include "commands/parameter_codes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

namespace zarn_configuration {
namespace parameter_codes_test {
namespace {

std::uint32_t Pack(std::string const& s) { return PackCode(s.data(), static_cast<unsigned>(s.size())); }

// The code table, written as runs of first and last code with the first byte, and single codes.
std::map<std::string, unsigned> ExpectedCodes() {
  // Both ends are included and only the second character advances, the byte rising with it: "9A"
  // to "9E" from 0x1B gives 0x1B to 0x1F.
  struct Run {
    char const* first;
    char const* last;
    unsigned byte;
  };
  Run const runs[] = {{"9G", "9G", 0x00}, {"1A", "1Z", 0x01}, {"9A", "9E", 0x1B}, {"5A", "5P", 0x20},
                      {"Q0", "Q9", 0x30}, {"6A", "6G", 0x3A}, {"0A", "0Z", 0x41}, {"7A", "7F", 0x5B},
                      {"$A", "$Z", 0x61}, {"9T", "9W", 0x7B}, {"9F", "9F", 0x7F}};
  std::map<std::string, unsigned> codes;
  for (Run const& run : runs) {
    unsigned byte = run.byte;
    for (char c = run.first[1]; c <= run.last[1]; ++c) codes[std::string{run.first[0], c}] = byte++;
  }
  std::pair<char const*, unsigned> const singles[] = {
      {"$1", 0xAD}, {"$2", 0xAF}, {"$3", 0xAE}, {"$6", 0xAB}, {"$8", 0xDF}, {"7H", 0xB1}, {"7I", 0xB2},
      {"7J", 0xB3}, {"7K", 0xB4}, {"7L", 0xF3}, {"7M", 0xB6}, {"7N", 0xB7}, {"7O", 0xBC}, {"7P", 0xEA},
      {"7Q", 0xD8}, {"7T", 0xB8}, {"7U", 0xD9}, {"7V", 0xDA}, {"7W", 0xDB}, {"7X", 0xDC}, {"7Y", 0x9F},
      {"7Z", 0xDE}, {"8J", 0xF0}, {"8K", 0xE2}, {"8L", 0xC9}, {"8M", 0xCA}, {"8N", 0xCB}, {"8O", 0xCC},
      {"8P", 0xCD}, {"8Q", 0xCE}, {"8R", 0xF2}, {"8S", 0xD0}, {"8T", 0xF1}, {"8U", 0xD2}, {"9S", 0xBE},
      {"9X", 0xB0}, {"VQ", 0xB9}, {"VR", 0xBA}, {"VS", 0xBB}, {"DDX", 0xAA}, {"DDY", 0xA8},
      {"DPS", 0xCF}, {"EDG", 0xE1}, {"EDJ", 0xE6}};
  for (auto const& single : singles) codes[single.first] = single.second;
  return codes;
}

TEST(ParameterCodes, EveryCodeMapsToItsByteAndNoOtherCodeMaps) {
  std::map<std::string, unsigned> const expected = ExpectedCodes();
  // The runs supply 128 codes and the singles 44. A duplicate key would overwrite an entry and
  // lower the sum.
  ASSERT_EQ(expected.size(), 172u);
  // Every printable two- and three-character code.
  unsigned found = 0;
  std::string code;
  for (int a = 0x20; a < 0x7F; ++a) {
    for (int b = 0x20; b < 0x7F; ++b) {
      // 0x1F lies just below the printable range and stands for "no third character", so one loop
      // covers both code lengths.
      for (int c = 0x1F; c < 0x7F; ++c) {
        code = c == 0x1F ? std::string{char(a), char(b)} : std::string{char(a), char(b), char(c)};
        // A marker value, so that a refused code can be shown to leave the output untouched.
        std::uint32_t byte = 0xDEADBEEF;
        bool const known = CheckParameterCode(Pack(code), byte);
        auto it = expected.find(code);
        ASSERT_EQ(known, it != expected.end()) << code;
        if (!known) {
          ASSERT_EQ(byte, 0xDEADBEEFu) << code;
          continue;
        }
        ++found;
        // Bytes from 0x80 up come back sign-extended: 0xAD is expected as 0xFFFFFFAD, while 0x3D
        // stays 0x3D.
        std::uint32_t const widened = static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(it->second)));
        ASSERT_EQ(byte, widened) << code;
      }
    }
  }
  EXPECT_EQ(found, 172u);
  // The 128 low codes cover every byte 0x00-0x7F once.
  bool seen[128] = {};
  for (auto const& entry : expected) {
    if (entry.second < 128) {
      // Fails if two codes share a low byte; the loop after this one finds bytes that no code
      // gives.
      EXPECT_FALSE(seen[entry.second]);
      seen[entry.second] = true;
    }
  }
  for (bool s : seen) EXPECT_TRUE(s);
}

TEST(ParameterCodes, PinnedBytesAndNonCodes) {
  struct Case {
    char const* code;
    std::uint32_t byte;
  };
  Case const known[] = {{"1C", 0x03}, {"6D", 0x3D}, {"$A", 0x61}, {"$1", 0xFFFFFFADu}, {"9G", 0x00}, {"1M", 0x0D},
                        {"9A", 0x1B}, {"5N", 0x2D}, {"DDX", 0xFFFFFFAAu}};
  for (Case const& c : known) {
    std::uint32_t byte = 0;
    EXPECT_TRUE(CheckParameterCode(Pack(c.code), byte)) << c.code;
    EXPECT_EQ(byte, c.byte) << c.code;
  }
  // Near misses: neighbours of a run such as "7G" after "7F", lower case "$a", the prefix "DD" of
  // "DDX", and lengths that no code has.
  char const* const unknown[] = {"7G", "7R", "7S", "8A", "8I", "9H", "9R", "9Y", "9Z", "$0", "$4", "$5",
                                 "$7", "$9", "$a", "DD", "Q", "", "ABCD", "DDZ"};
  for (char const* code : unknown) {
    std::uint32_t byte = 0;
    EXPECT_FALSE(CheckParameterCode(Pack(code), byte)) << code;
  }
}

TEST(ParameterCodes, PackingSignExtendsHighBytes) {
  EXPECT_EQ(Pack("ABCD"), 0x41424344u);
  EXPECT_EQ(Pack("C20"), 0x00433230u);
  EXPECT_EQ(Pack(""), 0u);
  // The first byte widens to 0xFFFFFF80; moved up by eight bits and joined with 0x41 it gives
  // 0xFFFF8041.
  char const high[] = {'\x80', 'A'};
  EXPECT_EQ(PackCode(high, 2), 0xFFFF8041u);
}

TEST(NumberTokens, Table) {
  struct Case {
    char const* text;
    bool number;
    unsigned long long value;
  };
  // A token needs at least two characters. A leading $ means upper-case hex digits, so "$FFF" is
  // 4095, and fifteen F digits fill 60 bits. Without it the digits are decimal, and leading zeros
  // are accepted.
  Case const cases[] = {
      {"07", true, 7},
      {"$0", true, 0},
      {"$7", true, 7},
      {"$FFFFFFFFFFFFFFF", true, (1ull << 60) - 1},
      {"9999999999999999", true, 9999999999999999ull},
      {"0042", true, 42},
      {"255", true, 255},
      {"$FFF", true, 0xFFF},
      {"7", false, 0},
      {"$", false, 0},
      {"$a", false, 0},
      {"$G1", false, 0},
      {"-123", false, 0},
      {"1A", false, 0},
      {"", false, 0},
  };
  for (Case const& c : cases) {
    // Preset to a number no row expects, so an accepted token whose value was never written would
    // fail.
    unsigned long long value = 12345;
    bool const number = CheckNumericalToken(c.text, static_cast<unsigned>(std::strlen(c.text)), value);
    EXPECT_EQ(number, c.number) << c.text;
    // For refused tokens only the answer is checked, not what is left in value.
    if (c.number) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

}  // namespace
}  // namespace parameter_codes_test
}  // namespace zarn_configuration
