/*
 * Recognizes the short tokens that stand for a parameter byte or a number. PackCode folds a
 * token's characters into one integer, CheckParameterCode looks that integer up in the runs and
 * then the singles, and CheckNumericalToken reads digits. The evaluator asks for a parameter code
 * before a number, so "$1" yields its table byte although it is also a valid hexadecimal token. No
 * state is kept, and a miss is reported by returning false.
 */
#include "commands/parameter_codes.h"

namespace zarn_configuration {

namespace {

constexpr std::uint32_t Two(char a, char b) {
  return (static_cast<std::uint32_t>(static_cast<unsigned char>(a)) << 8) |
         static_cast<unsigned char>(b);
}
constexpr std::uint32_t Three(char a, char b, char c) { return (Two(a, b) << 8) | static_cast<unsigned char>(c); }

// Runs of codes whose second character and byte rise together.
struct Run {
  // Both ends of the range are inclusive, and byte belongs to the code whose second character is
  // from.
  char first;
  char from;
  char to;
  unsigned char byte;
};
constexpr Run kRuns[] = {
    {'9', 'G', 'G', 0x00}, {'1', 'A', 'Z', 0x01}, {'9', 'A', 'E', 0x1B}, {'5', 'A', 'P', 0x20},
    {'Q', '0', '9', 0x30}, {'6', 'A', 'G', 0x3A}, {'0', 'A', 'Z', 0x41}, {'7', 'A', 'F', 0x5B},
    {'$', 'A', 'Z', 0x61}, {'9', 'T', 'W', 0x7B}, {'9', 'F', 'F', 0x7F},
};

struct Single {
  std::uint32_t code;
  unsigned char byte;
};
constexpr Single kSingles[] = {
    {Two('$', '1'), 0xAD}, {Two('$', '2'), 0xAF}, {Two('$', '3'), 0xAE}, {Two('$', '6'), 0xAB},
    {Two('$', '8'), 0xDF}, {Two('7', 'H'), 0xB1}, {Two('7', 'I'), 0xB2}, {Two('7', 'J'), 0xB3},
    {Two('7', 'K'), 0xB4}, {Two('7', 'L'), 0xF3}, {Two('7', 'M'), 0xB6}, {Two('7', 'N'), 0xB7},
    {Two('7', 'O'), 0xBC}, {Two('7', 'P'), 0xEA}, {Two('7', 'Q'), 0xD8}, {Two('7', 'T'), 0xB8},
    {Two('7', 'U'), 0xD9}, {Two('7', 'V'), 0xDA}, {Two('7', 'W'), 0xDB}, {Two('7', 'X'), 0xDC},
    {Two('7', 'Y'), 0x9F}, {Two('7', 'Z'), 0xDE}, {Two('8', 'J'), 0xF0}, {Two('8', 'K'), 0xE2},
    {Two('8', 'L'), 0xC9}, {Two('8', 'M'), 0xCA}, {Two('8', 'N'), 0xCB}, {Two('8', 'O'), 0xCC},
    {Two('8', 'P'), 0xCD}, {Two('8', 'Q'), 0xCE}, {Two('8', 'R'), 0xF2}, {Two('8', 'S'), 0xD0},
    {Two('8', 'T'), 0xF1}, {Two('8', 'U'), 0xD2}, {Two('9', 'S'), 0xBE}, {Two('9', 'X'), 0xB0},
    {Two('V', 'Q'), 0xB9}, {Two('V', 'R'), 0xBA}, {Two('V', 'S'), 0xBB},
    {Three('D', 'D', 'X'), 0xAA}, {Three('D', 'D', 'Y'), 0xA8}, {Three('D', 'P', 'S'), 0xCF},
    {Three('E', 'D', 'G'), 0xE1}, {Three('E', 'D', 'J'), 0xE6},
};

// Sign-extends the byte, so 0x41 stays 0x41 but 0xAD becomes 0xFFFFFFAD. Code comparing parameter
// bytes must expect the extended form.
std::uint32_t Widen(unsigned char byte) {
  return static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(byte)));
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// The first character ends up in the highest used byte. A character of 0x80 or above is
// sign-extended and sets all the bits above it, which hides the characters before it. Beyond four
// characters the earliest are shifted out.
std::uint32_t PackCode(char const* bytes, unsigned length) {
  std::uint32_t code = 0;
  for (unsigned i = 0; i < length; ++i) {
    code = (code << 8) | static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(bytes[i])));
  }
  return code;
}

bool CheckParameterCode(std::uint32_t packedCode, std::uint32_t& parameterByte) {
  // Runs hold two-character codes only. A single character leaves first as 0, which matches no
  // run.
  if (packedCode <= 0xFFFFu) {
    char const first = static_cast<char>(packedCode >> 8);
    char const second = static_cast<char>(packedCode & 0xFF);
    for (Run const& run : kRuns) {
      if (first == run.first && second >= run.from && second <= run.to) {
        // For "0C" the run starts at 'A' with 0x41, so the result is 0x41 + 2 = 0x43.
        parameterByte = Widen(static_cast<unsigned char>(run.byte + (second - run.from)));
        return true;
      }
    }
  }
  for (Single const& single : kSingles) {
    if (single.code == packedCode) {
      parameterByte = Widen(single.byte);
      return true;
    }
  }
  return false;
}

// Reads decimal digits, or uppercase hexadecimal after '$': "25" gives 25 and "$1F" gives 31. Use
// value only when true is returned, since a bad character leaves a partial result in it. Numbers
// beyond 64 bits wrap around.
bool CheckNumericalToken(char const* chars, unsigned length, unsigned long long& value) {
  if (length < 2) return false;
  value = 0;
  if (chars[0] == '$') {
    for (unsigned i = 1; i < length; ++i) {
      int const digit = HexDigit(chars[i]);
      if (digit < 0) return false;
      value = value * 16 + static_cast<unsigned>(digit);
    }
    return true;
  }
  for (unsigned i = 0; i < length; ++i) {
    if (chars[i] < '0' || chars[i] > '9') return false;
    value = value * 10 + static_cast<unsigned>(chars[i] - '0');
  }
  return true;
}

}  // namespace zarn_configuration
